/*
 * Holds the filter for sales documents as a record of fixed layout, turns that record into a
 * stream of criteria and back, and tests a document against such a stream. WriteCriteria builds
 * the stream from the mask and ReadCriteria rebuilds a mask from it, while
 * MatchesFacturesSelection works on the stream alone and hands each criterion to CompareFacture.
 * The kSel subject codes tie the three together, so a new criterion needs a writer, a reader and a
 * comparison. The mask owns four list handles: it goes through Init or FlipFromFile before use and
 * Dispose at the end. The two Flip methods convert the record itself for storage and have no part
 * in the stream.
 */
#include "group/QLMFacturesSelMask.h"

#include "account/selection/QLMSelCriteria.h"
#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

#include <cstring>

namespace {

using M = QLMFacturesSelMask;

// The 16-bit fields, used both by Init, which sets each to 1, and by the two Flip methods, which
// swap their bytes. A new operator field has to be listed here, or it gets neither its starting
// value nor its byte swap.
constexpr CPField<int16_t> kShorts[] = {M::version,    M::dateMode,   M::numeroMode,      M::libelleMode,
                                        M::dateDevisMode, M::noDevisMode, M::dateBLMode,   M::noBLMode,
                                        M::dateFactureMode, M::noFactureMode, M::htMode,   M::ttcMode,
                                        M::echeanceMode, M::soldeMode, M::relancesMode};

// Place of one Pascal text inside the record. The size counts the length byte, so a slot of 13
// holds at most twelve characters.
struct TextSlot {
    uint16_t offset;
    uint16_t size;
};
// Offsets are written by hand and must follow the layout of the mask. The first two slots cover
// bytes 4 to 69 and the third begins at 72; moving a field without changing this table would
// convert the wrong bytes as text.
constexpr TextSlot kTexts[] = {
    {4, 33},   {37, 33},  {72, 13},  {85, 13},  {101, 256}, {366, 33}, {399, 33}, {434, 13}, {447, 13},
    {462, 33}, {495, 33}, {530, 13}, {543, 13}, {558, 33},  {591, 33}, {626, 13}, {639, 13}, {652, 14},
    {714, 33}, {747, 33},
};

// Stores the low 32 bits of the value, highest byte first, in the first half of an eight-byte
// field and zeroes the other half. 258 becomes 00 00 01 02 00 00 00 00. The order is the same on
// every machine, which is why these fields need no test of the format.
void PutBig32(unsigned char* p, int64_t value)
{
    const uint32_t v = uint32_t(int32_t(value));
    const unsigned char bytes[8] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 0, 0, 0, 0};
    std::memcpy(p, bytes, 8);
}

// Reads back the first four bytes written by PutBig32. Going through int32_t keeps the sign when
// the result widens: FF FF FF FF gives -1, not 4294967295.
int64_t GetBig32(const unsigned char* p)
{
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

// Forgets the handles without disposing of them. Use it only when the fields hold no handle the
// mask owns, otherwise the lists leak.
void ClearLists(M& mask)
{
    for (CPField<Handle> list : M::kLists)
        mask.Set(list, Handle(nullptr));
}

} // namespace

// Starts with both sides of each choice ticked: every state, settled and unsettled, all twelve
// months. ReadCriteria relies on this, since a subject absent from the stream keeps these values.
void QLMFacturesSelMask::Init(QLMFacturesSelMask& mask)
{
    mask.Clear();
    for (CPField<int16_t> f : kShorts)
        mask.Set(f, int16_t(1));
    mask.Set(libelleFlag, uint8_t(1));
    for (size_t i = 0; i < 3; ++i) {
        mask.Set(etats[i], uint8_t(1));
        mask.Set(etats2[i], uint8_t(1));
    }
    mask.Set(soldee, uint8_t(1));
    mask.Set(nonSoldee, uint8_t(1));
    for (size_t i = 0; i < 12; ++i)
        mask.Set(mois[i], uint8_t(1));
}

// Frees the four lists and stores back what the disposal leaves in h, so the record follows the
// state of its handles. The other fields are left as they are.
void QLMFacturesSelMask::Dispose(QLMFacturesSelMask& mask)
{
    for (CPField<Handle> list : kLists) {
        Handle h = mask.Get(list);
        CPDisposeHandle(h);
        mask.Set(list, h);
    }
}

// Makes a deep copy: each mask ends up with its own lists and each must be disposed of separately.
void QLMFacturesSelMask::CopyFrom(QLMFacturesSelMask& mask, const QLMFacturesSelMask& other)
{
    if (&mask == &other)
        return;
    Handle copies[4];
    // The duplicates are made before anything in the target is freed, so an exception here leaves
    // the target's fields as they were.
    for (size_t i = 0; i < 4; ++i)
        copies[i] = CPDuplicateHandle(other.Get(kLists[i]));
    Dispose(mask);
    // This also copies the other mask's handles. The loop below must replace all four, or both
    // records would own the same lists and dispose of them twice.
    std::memcpy(mask.Bytes(), other.Bytes(), sizeof(QLMFacturesSelMask));
    for (size_t i = 0; i < 4; ++i)
        mask.Set(kLists[i], copies[i]);
}

// Converts the record in place to its stored form. It is then no longer usable as a mask until
// FlipFromFile has run on it, and the list handles are dropped without being freed, so their owner
// has to keep them elsewhere or dispose of them first.
void QLMFacturesSelMask::FlipToFile(QLMFacturesSelMask& mask, const CPDataFormat& format)
{
    for (const TextSlot& t : kTexts)
        CPConvertTextFieldToFormat(mask.Bytes() + t.offset, t.size, &format);
    if (CPDataFormatNeedsSwap(&format))
        for (CPField<int16_t> f : kShorts)
            CPSwapBytes16(mask.Bytes() + f.offset);
    // Both bounds are read as native 64-bit numbers before their bytes are rewritten in the stored
    // form.
    const int64_t least = mask.Get(relancesMin), most = mask.Get(relancesMax);
    PutBig32(mask.Bytes() + relancesMin.offset, least);
    PutBig32(mask.Bytes() + relancesMax.offset, most);
    // A pointer means nothing once stored.
    std::memset(mask.Bytes() + modes.offset, 0, 32);
}

// Undoes FlipToFile on a record just loaded. The lists come back empty, as they are not part of
// the stored record; any handle the mask held before loading must already have been dealt with.
void QLMFacturesSelMask::FlipFromFile(QLMFacturesSelMask& mask, const CPDataFormat& format)
{
    for (const TextSlot& t : kTexts)
        CPConvertTextFieldFromFormat(mask.Bytes() + t.offset, t.size, &format);
    if (CPDataFormatNeedsSwap(&format))
        for (CPField<int16_t> f : kShorts)
            CPSwapBytes16(mask.Bytes() + f.offset);
    // The source bytes and the target field are the same place. GetBig32 returns the whole value
    // before Set writes over it.
    mask.Set(relancesMin, GetBig32(mask.Bytes() + relancesMin.offset));
    mask.Set(relancesMax, GetBig32(mask.Bytes() + relancesMax.offset));
    // Whatever the file held there, the record owns no list yet.
    ClearLists(mask);
}

namespace {

// Codes written into the stream as each criterion's subject, numbered in sequence from 1000:
// kSelReference is 1010 and kSelEtat2 is 1022. Inserting one in the middle would renumber those
// after it and change the meaning of streams already written, so new ones go at the end.
enum : int16_t {
    kSelDate = 1000, kSelNumero, kSelLibelle, kSelEtat, kSelDateDevis, kSelNoDevis, kSelDateBL, kSelNoBL, kSelDateFacture, kSelNoFacture,
    kSelReference, kSelHT, kSelTTC, kSelEcheance, kSelSolde, kSelSoldee, kSelRelances, kSelMois, kSelTiers, kSelAffaires, kSelModes, kSelAffectations,
    kSelEtat2,
};

// The date form: operator and two texts, each cut to 31 characters.
void AddDate(Handle sel, const CPDataFormat& f, const M& mask, CPField<int16_t> mode, CPText<33> min, CPText<33> max,
             int16_t subject)
{
    Str255 a, b;
    CPSetPString(a, mask.TextView(min).substr(0, 31));
    CPSetPString(b, mask.TextView(max).substr(0, 31));
    QLMSelAddDateTextCriterion(sel, f, 0, subject, mask.Get(mode), a, b);
}

// The number form: operator and two texts of at most 12 characters.
void AddNumber(Handle sel, const CPDataFormat& f, const M& mask, CPField<int16_t> mode, CPText<13> min,
               CPText<13> max, int16_t subject)
{
    Str255 a, b;
    CPSetPString(a, mask.TextView(min));
    CPSetPString(b, mask.TextView(max));
    QLMSelAddTextCriterion(sel, f, 0, subject, mask.Get(mode), a, b, 13);
}

// Passes the three flags in order; the first stands for state code 1 and the third for code 3, the
// numbering ReadStates uses on the way back.
void AddStates(Handle sel, const CPDataFormat& f, const M& mask, CPFieldArray<uint8_t, 3> flags, int16_t subject)
{
    QLMSelAddStateCodeCriterion(sel, f, subject, mask.Get(flags[0]) != 0, mask.Get(flags[1]) != 0,
                                mask.Get(flags[2]) != 0);
}

// Reads an operator and two texts into slots of S bytes. The values go through locals that start
// from what the mask holds, since the readers work on plain variables and Str255 buffers rather
// than on the record's fields.
template <uint16_t S>
void ReadTexts(Handle sel, const CPDataFormat& f, const CPSelectionCriteria& c, uint32_t& pos, M& mask,
               CPField<int16_t> mode, CPText<S> min, CPText<S> max, bool dates)
{
    int16_t m = mask.Get(mode);
    Str255 a, b;
    CPCopyPString(mask.Text(min), a);
    CPCopyPString(mask.Text(max), b);
    if (dates)
        QLMSelReadDateTextCriterion(sel, f, c, pos, m, a, b);
    else
        QLMSelReadTextCriterion(sel, f, c, pos, m, S, a, b);
    mask.Set(mode, m);
    mask.SetText(min, a);
    mask.SetText(max, b);
}

// Numeric counterpart of ReadTexts. The kind the reader also reports has no field in the mask and
// is dropped.
void ReadAmounts(Handle sel, const CPDataFormat& f, const CPSelectionCriteria& c, uint32_t& pos, M& mask,
                 CPField<int16_t> mode, CPField<double> min, CPField<double> max)
{
    int16_t m = mask.Get(mode), kind = 0;
    double a = mask.Get(min), b = mask.Get(max);
    QLMSelReadPlainAmountCriterion(sel, f, c, pos, m, kind, a, b);
    mask.Set(mode, m);
    mask.Set(min, a);
    mask.Set(max, b);
}

// Rebuilds three flags from one state code. Code 2 gives 0, 1, 0; the same code in a negative
// criterion gives 1, 0, 1, meaning every state but the second. Each such criterion replaces all
// three flags.
void ReadStates(Handle sel, const CPSelectionCriteria& c, uint32_t& pos, M& mask, CPFieldArray<uint8_t, 3> flags)
{
    uint8_t code = 0;
    CPSelection::ReadParamData(sel, c.param, kCPSelParamByte, &code, 1, pos);
    for (uint8_t k = 1; k <= 3; ++k)
        mask.Set(flags[k - 1], uint8_t((code == k) != c.negative));
}

// The mask becomes owner of the list read. The previous one is freed first, so a stream naming the
// same subject twice does not leak the earlier list.
void ReadList(Handle sel, const CPDataFormat& f, const CPSelectionCriteria& c, uint32_t& pos, M& mask,
              CPField<Handle> field, CPResourceSet* set)
{
    Handle previous = mask.Get(field);
    CPDisposeHandle(previous);
    mask.Set(field, QLMSelReadResourceCriterion(sel, f, c, pos, set));
}

} // namespace

// On success the caller owns the handle in out; on failure out is null and the result false. The
// group supplies the record sets from which the four lists are written as names.
bool QLMFacturesSelMask::WriteCriteria(const QLMFacturesSelMask& mask, Handle& out, const CPDataFormat& f,
                                       const QLMUserPreferences& group)
{
    out = nullptr;
    try {
        // Owns the stream while it is being filled, so an exception from any of the calls below
        // frees it. h is only borrowed from it.
        CPStackHandle sel(CPSelection::Create(f));
        Handle h = sel.GetHandle();
        AddDate(h, f, mask, dateMode, dateMin, dateMax, kSelDate);
        AddNumber(h, f, mask, numeroMode, numeroMin, numeroMax, kSelNumero);
        Str255 text;
        CPCopyPString(mask.Text(libelle), text);
        QLMSelAddLabelsCriterion(h, f, 0, kSelLibelle, text, mask.Get(libelleFlag));
        AddStates(h, f, mask, etats, kSelEtat);
        AddStates(h, f, mask, etats2, kSelEtat2);
        AddDate(h, f, mask, dateDevisMode, dateDevisMin, dateDevisMax, kSelDateDevis);
        AddNumber(h, f, mask, noDevisMode, noDevisMin, noDevisMax, kSelNoDevis);
        AddDate(h, f, mask, dateBLMode, dateBLMin, dateBLMax, kSelDateBL);
        AddNumber(h, f, mask, noBLMode, noBLMin, noBLMax, kSelNoBL);
        AddDate(h, f, mask, dateFactureMode, dateFactureMin, dateFactureMax, kSelDateFacture);
        AddNumber(h, f, mask, noFactureMode, noFactureMin, noFactureMax, kSelNoFacture);
        CPCopyPString(mask.Text(reference), text);
        // The reference has no flag of its own in the mask, unlike libelle, so a fixed 0 is
        // written.
        QLMSelAddLabelsCriterion(h, f, 0, kSelReference, text, 0);
        QLMSelAddDoubleCriterion(h, f, 0, kSelHT, mask.Get(htMode), mask.Get(htMin), mask.Get(htMax));
        QLMSelAddDoubleCriterion(h, f, 0, kSelTTC, mask.Get(ttcMode), mask.Get(ttcMin), mask.Get(ttcMax));
        AddDate(h, f, mask, echeanceMode, echeanceMin, echeanceMax, kSelEcheance);
        QLMSelAddDoubleCriterion(h, f, 0, kSelSolde, mask.Get(soldeMode), mask.Get(soldeMin), mask.Get(soldeMax));
        QLMSelAddYesNoCriterion(h, f, kSelSoldee, mask.Get(soldee) != 0, mask.Get(nonSoldee) != 0);
        // The mask keeps these bounds in 64 bits, but the criterion carries shorts, the size
        // ReadCriteria reads back.
        QLMSelAddShortCriterion(h, f, 0, kSelRelances, mask.Get(relancesMode), int16_t(mask.Get(relancesMin)),
                                int16_t(mask.Get(relancesMax)));
        uint8_t months[12];
        for (size_t m = 0; m < 12; ++m)
            months[m] = mask.Get(mois[m]);
        QLMSelAddMonthsCriterion(h, f, kSelMois, months);
        QLMSelAddResourceNamesCriterion(h, f, kSelTiers, group.GetTiersSet(), mask.Get(tiers));
        QLMSelAddResourceNamesCriterion(h, f, kSelAffaires, group.GetAffairesSet(), mask.Get(affaires));
        QLMSelAddResourceNamesCriterion(h, f, kSelAffectations, group.GetAffectationsSet(), mask.Get(affectations));
        QLMSelAddResourceNamesCriterion(h, f, kSelModes, group.GetModesSet(), mask.Get(modes));
        // Ownership passes to the caller only here, once every criterion has been added; without
        // Detach the stream would be freed on return.
        out = sel.Detach();
        return true;
    } catch (const CPException&) {
        return false;
    } catch (const CPErrorCode&) {
        return false;
    }
}

// Replaces the whole mask with what the stream says. A stream that fails the check leaves the mask
// untouched, lists included.
bool QLMFacturesSelMask::ReadCriteria(QLMFacturesSelMask& mask, Handle sel, const CPDataFormat& f,
                                      const QLMUserPreferences& group)
{
    if (!CPSelection::Check(sel, f))
        return false;
    // The lists are freed before Init resets the record, because their handles would be lost
    // afterwards.
    Dispose(mask);
    Init(mask);
    CPSelection header;
    uint32_t pos = 0;
    CPSelection::ReadHeader(sel, f, header, pos);
    for (int16_t i = 0; i < header.count; ++i) {
        CPSelectionCriteria c;
        CPSelection::ReadCriteria(sel, f, c, pos);
        // Position just past this criterion's data, worked out before any reader moves pos. With
        // pos at 40 and a size of 6 the next criterion starts at 46; a size of zero or less counts
        // as no data.
        const uint32_t end = pos + (c.param.size > 0 ? uint32_t(c.param.size) : 0);
        switch (c.subject) {
        case kSelDate: ReadTexts(sel, f, c, pos, mask, dateMode, dateMin, dateMax, true); break;
        case kSelNumero: ReadTexts(sel, f, c, pos, mask, numeroMode, numeroMin, numeroMax, false); break;
        case kSelLibelle:
        case kSelReference: {
            const bool label = c.subject == kSelLibelle;
            Str255 text;
            CPCopyPString(label ? mask.Text(libelle) : mask.Text(reference), text);
            // The reader wants an operator in both cases, but only libelle stores it. For the
            // reference it is read and dropped.
            uint8_t op = mask.Get(libelleFlag);
            QLMSelReadLabelsCriterion(sel, f, c, pos, text, &op);
            if (label) {
                mask.SetText(libelle, text);
                mask.Set(libelleFlag, op);
            } else {
                mask.SetText(reference, text);
            }
            break;
        }
        case kSelEtat: ReadStates(sel, c, pos, mask, etats); break;
        case kSelEtat2: ReadStates(sel, c, pos, mask, etats2); break;
        case kSelDateDevis: ReadTexts(sel, f, c, pos, mask, dateDevisMode, dateDevisMin, dateDevisMax, true); break;
        case kSelNoDevis: ReadTexts(sel, f, c, pos, mask, noDevisMode, noDevisMin, noDevisMax, false); break;
        case kSelDateBL: ReadTexts(sel, f, c, pos, mask, dateBLMode, dateBLMin, dateBLMax, true); break;
        case kSelNoBL: ReadTexts(sel, f, c, pos, mask, noBLMode, noBLMin, noBLMax, false); break;
        case kSelDateFacture:
            ReadTexts(sel, f, c, pos, mask, dateFactureMode, dateFactureMin, dateFactureMax, true);
            break;
        case kSelNoFacture: ReadTexts(sel, f, c, pos, mask, noFactureMode, noFactureMin, noFactureMax, false); break;
        case kSelHT: ReadAmounts(sel, f, c, pos, mask, htMode, htMin, htMax); break;
        case kSelTTC: ReadAmounts(sel, f, c, pos, mask, ttcMode, ttcMin, ttcMax); break;
        case kSelSolde: ReadAmounts(sel, f, c, pos, mask, soldeMode, soldeMin, soldeMax); break;
        case kSelEcheance: ReadTexts(sel, f, c, pos, mask, echeanceMode, echeanceMin, echeanceMax, true); break;
        case kSelSoldee: {
            // Init leaves both boxes ticked, which sets no condition. A criterion present in the
            // stream ticks exactly one of them.
            bool flag = true;
            QLMSelReadYesNoCriterion(sel, f, c, pos, flag);
            mask.Set(soldee, uint8_t(flag));
            mask.Set(nonSoldee, uint8_t(!flag));
            break;
        }
        case kSelRelances: {
            int16_t m = mask.Get(relancesMode);
            unsigned char a[2] = {0, 0}, b[2] = {0, 0};
            QLMSelReadValueCriterion(sel, f, c, pos, m, kCPSelParamShort, 2, a, b);
            // The reader fills a and b with bytes in the stream's order, so they are swapped
            // before being taken as numbers.
            if (CPDataFormatNeedsSwap(&f)) {
                CPSwapBytes16(a);
                CPSwapBytes16(b);
            }
            int16_t least = 0, most = 0;
            std::memcpy(&least, a, 2);
            std::memcpy(&most, b, 2);
            mask.Set(relancesMode, m);
            mask.Set(relancesMin, int64_t(least));
            mask.Set(relancesMax, int64_t(most));
            break;
        }
        case kSelMois: {
            uint8_t months[12];
            QLMSelReadMonthsCriterion(sel, f, c, pos, months);
            for (size_t m = 0; m < 12; ++m)
                mask.Set(mois[m], months[m]);
            break;
        }
        case kSelTiers: ReadList(sel, f, c, pos, mask, tiers, group.GetTiersSet()); break;
        case kSelAffaires: ReadList(sel, f, c, pos, mask, affaires, group.GetAffairesSet()); break;
        case kSelAffectations: ReadList(sel, f, c, pos, mask, affectations, group.GetAffectationsSet()); break;
        case kSelModes: ReadList(sel, f, c, pos, mask, modes, group.GetModesSet()); break;
        default: break;
        }
        // Moves to the computed end whatever the reader consumed. This is also what steps over
        // unknown subjects, so one odd criterion does not shift the reading of those that follow.
        pos = end;
    }
    return true;
}

namespace {

// What CompareFacture needs, passed through the evaluator as an untyped pointer. It holds
// references only, so the group and the document must outlive the evaluation.
struct FactureContext {
    const QLMUserPreferences& group;
    const FactureHeader& document;
};

// Reads one 16-bit parameter in the stream's byte order and moves pos past it. The buffer starts
// at zero.
int16_t ReadShort(Handle block, const CPDataFormat& format, const CPSelectionParam& p, uint32_t& pos)
{
    unsigned char b[2] = {0, 0};
    CPSelection::ReadParamData(block, p, kCPSelParamShort, b, 2, pos);
    if (CPDataFormatNeedsSwap(&format))
        CPSwapBytes16(b);
    int16_t value = 0;
    std::memcpy(&value, b, 2);
    return value;
}

// The value starts at 0xFF, which is none of the state codes 1 to 3, so it cannot pass for one of
// them.
uint8_t ReadByte(Handle block, const CPSelectionParam& p, uint8_t wanted, uint32_t& pos)
{
    uint8_t value = 0xFF;
    CPSelection::ReadParamData(block, p, wanted, &value, 1, pos);
    return value;
}

// The document's text goes first and the stream's limit second; the order matters for comparators
// that are not symmetrical.
bool CompareText(std::string_view value, Handle block, const CPDataFormat& format, const CPSelectionParam& p,
                 uint32_t& pos, uint8_t comparator)
{
    Str255 own, limit;
    CPSetPString(own, value);
    CPSelection::ReadText(block, format, p, limit, pos);
    return QLMSelCompareTexts(own, limit, comparator);
}

// By name in the group's set (an empty name: a document without one), or by id.
bool CompareRecord(CPResourceSet* set, ResID id, Handle block, const CPDataFormat& format, const CPSelectionParam& p,
                   uint32_t& pos, uint8_t comparator)
{
    // The id is stored as a short, so the parameter is relabelled as one for ReadShort. Ids are
    // tested for equality only and the comparator plays no part.
    if (p.pType == kCPSelParamResID)
        return ReadShort(block, format, CPSelectionParam{p.version, kCPSelParamShort, p.size}, pos) == id;
    if (p.pType != kCPSelParamText) {
        CPSelection::SkipParamData(p, pos);
        return false;
    }
    Str255 name, own;
    CPSelection::ReadText(block, format, p, name, pos);
    if (name[0] == 0)
        return id == 0;
    // A document without a record, or whose record is gone from the set, matches no name.
    // CompareFacture negates afterwards, so "not this client" accepts a document with no client.
    if (id == 0 || !set || !set->HasResource(id))
        return false;
    set->GetResourceName(id, own);
    return QLMSelCompareTexts(own, name, comparator);
}

// Tests one criterion against the document. Each case reads or skips its parameter exactly once,
// because pos is shared with the evaluator; a case that returned without doing so would leave the
// next criterion read from the wrong place.
bool CompareFacture(void* context, void*, Handle block, const CPDataFormat& format, int16_t subject, bool negative,
                    uint8_t comparator, const CPSelectionParam& p, uint32_t& pos)
{
    const FactureContext& c = *static_cast<const FactureContext*>(context);
    const FactureHeader& d = c.document;
    using H = FactureHeader;
    const auto date = [&](CPDate value) {
        return QLMSelCompareDates(value, CPSelection::ReadLong(block, format, p, pos), comparator);
    };
    // Amounts are compared with the group's number of decimals rather than as raw doubles.
    const auto amount = [&](double value) {
        return QLMSelCompareAmounts(comparator, value, CPSelection::ReadAmount(block, format, p, pos),
                                    c.group.GetDecimals());
    };
    bool r = false;
    switch (subject) {
    // This date and the number below come from helpers that take the whole document, whereas
    // kSelDateFacture and kSelNoFacture look at the date and numero fields directly.
    case kSelDate: r = date(GetFactureDate(d)); break;
    case kSelNumero: {
        Str255 numero;
        GetFactureNumero(d, numero);
        r = CompareText(CPPStringView(numero), block, format, p, pos, comparator);
        break;
    }
    case kSelLibelle: r = CompareText(d.TextView(H::libelle), block, format, p, pos, comparator); break;
    case kSelReference: r = CompareText(d.TextView(H::reference), block, format, p, pos, comparator); break;
    // States and months are tested for equality, without regard to the comparator; exclusion goes
    // through the negative flag.
    case kSelEtat: r = d.Get(H::etat) == ReadByte(block, p, kCPSelParamByte, pos); break;
    case kSelEtat2: r = d.Get(H::etatDevis) == ReadByte(block, p, kCPSelParamByte, pos); break;
    case kSelDateDevis: r = date(d.Get(H::date_devis)); break;
    case kSelDateBL: r = date(d.Get(H::date_bl)); break;
    case kSelDateFacture: r = date(d.Get(H::date)); break;
    case kSelEcheance: r = date(d.Get(H::echeance)); break;
    case kSelNoDevis: r = CompareText(d.TextView(H::no_devis), block, format, p, pos, comparator); break;
    case kSelNoBL: r = CompareText(d.TextView(H::no_bl), block, format, p, pos, comparator); break;
    case kSelNoFacture: r = CompareText(d.TextView(H::numero), block, format, p, pos, comparator); break;
    case kSelHT: r = amount(d.Get(H::total_ht)); break;
    case kSelTTC: r = amount(d.Get(H::total_ttc)); break;
    case kSelSolde: r = amount(d.Get(H::solde)); break;
    case kSelSoldee: r = (d.Get(H::soldee) != 0) == (ReadByte(block, p, kCPSelParamBoolean, pos) != 0); break;
    case kSelRelances:
        r = QLMSelCompareIntegers(d.Get(H::relances), ReadShort(block, format, p, pos), comparator);
        break;
    case kSelMois: r = d.Get(H::mois) == ReadShort(block, format, p, pos); break;
    case kSelTiers:
        r = CompareRecord(c.group.GetTiersSet(), d.Get(H::client), block, format, p, pos, comparator);
        break;
    case kSelAffaires:
        r = CompareRecord(c.group.GetAffairesSet(), d.Get(H::affaire), block, format, p, pos, comparator);
        break;
    case kSelModes:
        r = CompareRecord(c.group.GetModesSet(), d.Get(H::mode), block, format, p, pos, comparator);
        break;
    case kSelAffectations:
        r = CompareRecord(c.group.GetAffectationsSet(), d.Get(H::affectation), block, format, p, pos, comparator);
        break;
    default:
        // A criterion of another kind says nothing of sales documents.
        CPSelection::SkipParamData(p, pos);
        // Returns before the negation below, so a negative criterion of a foreign kind does not
        // reject the document either.
        return true;
    }
    return negative ? !r : r;
}

} // namespace

// Needs no mask: the stream is evaluated directly. A stream that fails the check selects nothing.
bool MatchesFacturesSelection(const QLMUserPreferences& group, const FactureHeader& document, Handle stream,
                              const CPDataFormat& format)
{
    if (!CPSelection::Check(stream, format))
        return false;
    CPSelection header;
    uint32_t pos = 0;
    CPSelection::ReadHeader(stream, format, header, pos);
    // Lives on the stack for the length of the Evaluate call, which is as long as CompareFacture
    // uses it.
    FactureContext context{group, document};
    return CPSelection::Evaluate(&context, nullptr, stream, format, header, pos, &CompareFacture);
}
