// The amount value types carried by records and totals: amounts by state
// (planned, committed, reconciled), by direction, with VAT, by month.
#pragma once

#include <cstdint>

using Montant = double;

// State index: 0 planned, 1 committed, 2 reconciled.
struct MontantSet {
    // The order of the three amounts matters: the operators below build their results by position,
    // and the conversions treat the set as an array of three doubles.
    Montant prevu = 0.0;
    Montant engage = 0.0;
    Montant pointe = 0.0;

    void Set(Montant p, Montant e, Montant r) { prevu = p; engage = e; pointe = r; }
    void Clear() { Set(0.0, 0.0, 0.0); }
    bool IsZero() const;
    // Returns the new amount of that state, not the total. With a state other than 0, 1 or 2 the
    // set stays as it is and x itself comes back.
    Montant AddToState(int state, Montant x);
    // Zeroes the states whose flag is false; the kept ones are not touched.
    void KeepStates(bool keepPrevu, bool keepEngage, bool keepPointe);
    Montant Total() const { return prevu + engage + pointe; }

    MontantSet operator-() const { return {-prevu, -engage, -pointe}; }
    friend MontantSet operator+(const MontantSet& a, const MontantSet& b) { return {a.prevu + b.prevu, a.engage + b.engage, a.pointe + b.pointe}; }
    friend MontantSet operator-(const MontantSet& a, const MontantSet& b) { return {a.prevu - b.prevu, a.engage - b.engage, a.pointe - b.pointe}; }
    // Multiplies state by state, which lets a set act as three separate factors: {10, 20, 30}
    // times {1, 0, 1} gives {10, 0, 30}.
    friend MontantSet operator*(const MontantSet& a, const MontantSet& b) { return {a.prevu * b.prevu, a.engage * b.engage, a.pointe * b.pointe}; }
    // A divisor within 0.0001 of zero gives 0 for that amount.
    friend MontantSet operator/(const MontantSet& a, const MontantSet& b);
    // Adds x to each of the three states, so Total() grows by 3x, not by x.
    friend MontantSet operator+(Montant x, const MontantSet& s) { return {x + s.prevu, x + s.engage, x + s.pointe}; }
    friend MontantSet operator-(const MontantSet& s, Montant x) { return {s.prevu - x, s.engage - x, s.pointe - x}; }
    friend MontantSet operator*(Montant x, const MontantSet& s) { return {x * s.prevu, x * s.engage, x * s.pointe}; }
    // Unlike the division by a set, this one does not test its divisor: x must not be 0.
    friend MontantSet operator/(const MontantSet& s, Montant x) { return {s.prevu / x, s.engage / x, s.pointe / x}; }
};

// Amounts by direction, and by state within each direction. Here depense comes first, while
// ExtMontant starts with recette, so brace lists cannot be carried over from one type to the
// other.
struct ExtMontantSet {
    MontantSet depense; // positive amounts of expenses
    MontantSet recette;

    void Clear() { depense.Clear(); recette.Clear(); }
    bool IsZero() const { return depense.IsZero() && recette.IsZero(); }
    // Swaps the two directions by position, as for the same movement seen from the opposite side;
    // the amounts keep their signs.
    ExtMontantSet Mirrored() const { return {recette, depense}; }
    // The direction comes from isIncome and not from the sign of x, so an expense of 30 is passed
    // as 30. Returns the new amount of the chosen state and direction.
    Montant Add(int state, bool isIncome, Montant x) { return (isIncome ? recette : depense).AddToState(state, x); }
    // Adds the two directions up instead of balancing them: an expense of 30 and an income of 100
    // give 130. The totals by state below work the same way.
    Montant Total() const { return depense.Total() + recette.Total(); }
    Montant TotalPrevu() const { return depense.prevu + recette.prevu; }
    Montant TotalEngage() const { return depense.engage + recette.engage; }
    Montant TotalPointe() const { return depense.pointe + recette.pointe; }
    MontantSet StateTotals() const { return {TotalPrevu(), TotalEngage(), TotalPointe()}; }
    friend ExtMontantSet operator+(const ExtMontantSet& a, const ExtMontantSet& b) { return {a.depense + b.depense, a.recette + b.recette}; }
    friend ExtMontantSet operator*(Montant x, const ExtMontantSet& s) { return {x * s.depense, x * s.recette}; }
};

// One amount for each direction, without states. An expense is held as a positive depense, which
// is why Balance() subtracts it.
struct ExtMontant {
    Montant recette = 0.0;
    Montant depense = 0.0;

    // Puts x on the side its sign selects: -30 becomes recette 0 and depense 30, and Balance()
    // gives -30 back. Zero leaves both sides at 0.
    static ExtMontant FromSigned(Montant x) { return {x > 0 ? x : 0.0, x < 0 ? -x : 0.0}; }
    void Set(Montant r, Montant d) { recette = r; depense = d; }
    void Clear() { Set(0.0, 0.0); }
    // Adds the magnitude of x to one side, so both sides keep growing: 100 and then -30 give
    // recette 100 and depense 30.
    void AddSigned(Montant x);
    void SubtractSigned(Montant x);
    Montant Balance() const { return recette - depense; }
    // Changes the sign of both sides without swapping them. Balance() is reversed, but the sides
    // of an ordinary amount become negative.
    void Negate() { recette = -recette; depense = -depense; }
    friend ExtMontant operator+(const ExtMontant& a, const ExtMontant& b) { return {a.recette + b.recette, a.depense + b.depense}; }
    friend ExtMontant operator*(Montant x, const ExtMontant& v) { return {x * v.recette, x * v.depense}; }
};

struct TvaMontant {
    Montant ht = 0.0;
    Montant tva = 0.0;

    void Set(Montant h, Montant t) { ht = h; tva = t; }
    void Clear() { Set(0.0, 0.0); }
    // Returns the object itself, so that calls can be chained.
    TvaMontant& Add(Montant h, Montant t) { ht += h; tva += t; return *this; }
    // The sum is worked out on each call and not stored: 100 and 20 give 120.
    Montant TotalTTC() const { return ht + tva; }
    friend TvaMontant operator+(const TvaMontant& a, const TvaMontant& b) { return {a.ht + b.ht, a.tva + b.tva}; }
    friend TvaMontant operator*(Montant x, const TvaMontant& v) { return {x * v.ht, x * v.tva}; }
};

struct YearExtMontant {
    ExtMontant montants[12];

    void Clear();
    // The index runs from 0 to 11 and is not checked, so a month numbered from 1 must be lowered
    // by one first.
    ExtMontant& Month(int i) { return montants[i]; }
    const ExtMontant& Month(int i) const { return montants[i]; }
    YearExtMontant operator-() const;
    friend YearExtMontant operator+(const YearExtMontant& a, const YearExtMontant& b);
    friend YearExtMontant operator*(Montant x, const YearExtMontant& v);
};

// These sizes prove that there is no padding between the amounts, for instance 12 months of 16
// bytes make 192. The flip routines rely on it when they walk a value as an array of doubles.
static_assert(sizeof(MontantSet) == 24 && sizeof(ExtMontantSet) == 48 && sizeof(ExtMontant) == 16 &&
              sizeof(TvaMontant) == 16 && sizeof(YearExtMontant) == 192);

// The four routines of each amount type; no type has texts or dates, so the
// conversions only flip, amount by amount, when the format asks for it.
struct CPDataFormat;
// Init sets all the amounts to zero. Flip swaps unconditionally, so a second call restores the
// value, while the two conversions first ask the format whether to swap.
void InitMontantSet(MontantSet& v);
void FlipMontantSet(MontantSet& v);
void MontantSetToFormat(MontantSet& v, const CPDataFormat* format);
void MontantSetFromFormat(MontantSet& v, const CPDataFormat* format);
void InitExtMontantSet(ExtMontantSet& v);
void FlipExtMontantSet(ExtMontantSet& v);
void ExtMontantSetToFormat(ExtMontantSet& v, const CPDataFormat* format);
void ExtMontantSetFromFormat(ExtMontantSet& v, const CPDataFormat* format);
void InitExtMontant(ExtMontant& v);
void FlipExtMontant(ExtMontant& v);
void ExtMontantToFormat(ExtMontant& v, const CPDataFormat* format);
void ExtMontantFromFormat(ExtMontant& v, const CPDataFormat* format);
void InitTvaMontant(TvaMontant& v);
void FlipTvaMontant(TvaMontant& v);
void TvaMontantToFormat(TvaMontant& v, const CPDataFormat* format);
void TvaMontantFromFormat(TvaMontant& v, const CPDataFormat* format);
void InitYearExtMontant(YearExtMontant& v);
void FlipYearExtMontant(YearExtMontant& v);
void YearExtMontantToFormat(YearExtMontant& v, const CPDataFormat* format);
void YearExtMontantFromFormat(YearExtMontant& v, const CPDataFormat* format);

// Sort order of amounts: negative ones by growing magnitude, then the others ascending.
int CompareMontants(Montant a, Montant b);
