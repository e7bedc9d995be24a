/*
 * Does the arithmetic of the amount types that is too long for the header, and converts their
 * stored byte order. The types consist of doubles alone, so one swapping loop serves them all,
 * reached through routines that a macro writes out for each type. Signed amounts are split over
 * two sides by their sign, and CompareMontants gives sorting its order.
 */
#include "records/MontantSet.h"

#include "core/CPDataFormat.h"
#include "core/CPMoney.h"

#include <cstring>

namespace {

// Swaps through a 64-bit integer, so that swapped bytes are never loaded as a double, where they
// could form a NaN. The count is in doubles, not bytes.
void FlipDoubles(void* p, size_t count)
{
    auto* bytes = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < count; ++i) {
        uint64_t v;
        std::memcpy(&v, bytes + 8 * i, 8);
        v = CPSwap64(v);
        std::memcpy(bytes + 8 * i, &v, 8);
    }
}

} // namespace

// Tests each state alone: 5 planned and -5 committed is not zero, although Total() gives 0.
bool MontantSet::IsZero() const { return CPAmountIsZero(prevu) && CPAmountIsZero(engage) && CPAmountIsZero(pointe); }

Montant MontantSet::AddToState(int state, Montant x)
{
    switch (state) {
    case 0: return prevu += x;
    case 1: return engage += x;
    case 2: return pointe += x;
    default: return x;
    }
}

void MontantSet::KeepStates(bool keepPrevu, bool keepEngage, bool keepPointe)
{
    if (!keepPrevu)
        prevu = 0.0;
    if (!keepEngage)
        engage = 0.0;
    if (!keepPointe)
        pointe = 0.0;
}

MontantSet operator/(const MontantSet& a, const MontantSet& b)
{
    auto div = [](double x, double y) { return CPAmountIsZero(y) ? 0.0 : x / y; };
    return {div(a.prevu, b.prevu), div(a.engage, b.engage), div(a.pointe, b.pointe)};
}

void ExtMontant::AddSigned(Montant x)
{
    if (x > 0)
        recette += x;
    else if (x < 0)
        depense -= x;
}

// Undoes AddSigned on the same side: subtracting -30 takes 30 off depense and leaves recette
// alone.
void ExtMontant::SubtractSigned(Montant x)
{
    if (x > 0)
        recette -= x;
    else if (x < 0)
        depense += x;
}

void YearExtMontant::Clear()
{
    for (ExtMontant& m : montants)
        m.Clear();
}

YearExtMontant YearExtMontant::operator-() const
{
    YearExtMontant r = *this;
    for (ExtMontant& m : r.montants)
        m.Negate();
    return r;
}

YearExtMontant operator+(const YearExtMontant& a, const YearExtMontant& b)
{
    YearExtMontant r;
    for (int i = 0; i < 12; ++i)
        r.montants[i] = a.montants[i] + b.montants[i];
    return r;
}

YearExtMontant operator*(Montant x, const YearExtMontant& v)
{
    YearExtMontant r;
    for (int i = 0; i < 12; ++i)
        r.montants[i] = x * v.montants[i];
    return r;
}

// Both conversions have the same body because a byte swap is its own inverse. The count sizeof(T)
// / 8 holds only while T has nothing but doubles in it.
#define QLM_AMOUNT_ROUTINES(T)                                                                 \
    void Init##T(T& v) { v = T{}; }                                                            \
    void Flip##T(T& v) { FlipDoubles(&v, sizeof(T) / 8); }                                     \
    void T##ToFormat(T& v, const CPDataFormat* f) { if (CPDataFormatNeedsSwap(f)) Flip##T(v); } \
    void T##FromFormat(T& v, const CPDataFormat* f) { if (CPDataFormatNeedsSwap(f)) Flip##T(v); }

QLM_AMOUNT_ROUTINES(MontantSet)
QLM_AMOUNT_ROUTINES(ExtMontantSet)
QLM_AMOUNT_ROUTINES(ExtMontant)
QLM_AMOUNT_ROUTINES(TvaMontant)
QLM_AMOUNT_ROUTINES(YearExtMontant)

#undef QLM_AMOUNT_ROUTINES

int CompareMontants(Montant a, Montant b)
{
    // Two negatives compare in reverse, so -5 comes before -20, and 0 comes after both.
    if (a < 0 && b < 0)
        return a > b ? -1 : (a < b ? 1 : 0);
    if (a < 0)
        return -1;
    if (b < 0)
        return 1;
    return a < b ? -1 : (a > b ? 1 : 0);
}
