/*
 * Writes search settings as criteria of a binary selection held in a handle, reads such criteria
 * back into settings, and compares values by the same comparator codes. The Add functions bring
 * values to the format's byte order and character set, build a parameter, list or range, and
 * finish in Append. The Read functions are given a criterion whose header is already read, with
 * pos at the start of its data; ForBounds and ForItems leave pos after that data, however much of
 * it was used. A setting that would exclude nothing, such as twelve months ticked, can add no
 * criterion at all.
 */
#include "account/selection/QLMSelCriteria.h"

#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "storage/CPResourceSet.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsAmountSubject(int16_t subject) { return subject == kQLMSelSignedAmount || subject == kQLMSelAmountWithoutSign; }

void PutShort(unsigned char* p, int16_t v, const CPDataFormat& format)
{
    uint16_t u = uint16_t(v);
    if (CPDataFormatNeedsSwap(&format))
        u = CPSwap16(u);
    std::memcpy(p, &u, 2);
}

int16_t GetShort(const unsigned char* p, const CPDataFormat& format)
{
    uint16_t u;
    std::memcpy(&u, p, 2);
    return int16_t(CPDataFormatNeedsSwap(&format) ? CPSwap16(u) : u);
}

// Takes over param, so callers pass a fresh handle or one let go with Detach; a handle still held
// elsewhere would have two owners.
void Append(const CPDataFormat& format, Handle sel, uint8_t connector, int16_t subject, bool negative,
            uint8_t comparator, Handle param)
{
    CPStackHandle holder(param);
    CPStackHandle criteria(CPSelection::NewCriteria(format, connector, subject, negative, comparator, param));
    CPSelection::AddCriteria(format, sel, criteria.GetHandle());
}

// A text in the format's character set as a parameter of size bytes (at
// least its length + 1), the bytes after it zero.
Handle TextParam(const CPDataFormat& format, ConstStringPtr text, int32_t size, int32_t maxChars)
{
    Str255 t;
    CPCopyPString(text, t);
    if (t[0] > maxChars)
        t[0] = uint8_t(maxChars);
    // The cut above counts characters before conversion. The size is looked at afterwards, because
    // the converted text may have another length. Size 0 means as long as needed: a text of 3
    // converted bytes takes 4, its length byte included.
    CPConvertStringToFormat(t, &format);
    if (size < t[0] + 1)
        size = t[0] + 1;
    std::vector<unsigned char> field(size_t(size), 0);
    std::memcpy(field.data(), t, t[0] + 1u);
    return CPSelection::NewParam(format, kCPSelParamText, field.data(), size);
}

// The parameter of one state code (type 5) written by the two state writers.
void AddStateCode(Handle sel, const CPDataFormat& format, int16_t subject, const bool included[3],
                  const uint8_t codes[3], bool noneWritesFirst)
{
    // Three states ticked exclude nothing, so no criterion is needed. Two are written as not the
    // third: with codes 0, 1, 2 and the middle one off, the criterion is not equal to 1. One is
    // written as equal to its code. With none, noneWritesFirst decides between no criterion and
    // equal to codes[0].
    const int n = int(included[0]) + int(included[1]) + int(included[2]);
    if (n == 3 || (n == 0 && !noneWritesFirst))
        return;
    uint8_t code = codes[0];
    bool negative = false;
    for (int i = 0; i < 3; ++i) {
        if (n == 1 && included[i])
            code = codes[i];
        if (n == 2 && !included[i]) {
            code = codes[i];
            negative = true;
        }
    }
    Append(format, sel, 0, subject, negative, 1, CPSelection::NewParam(format, kCPSelParamByte, &code, 1));
}

void DoubleBytes(double value, unsigned char out[8], const CPDataFormat& format)
{
    // The bits are swapped as an integer, since a swapped pattern held in a double could be
    // altered on the way.
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    if (CPDataFormatNeedsSwap(&format))
        bits = CPSwap64(bits);
    std::memcpy(out, &bits, 8);
}

// A negative size counts as 0, so the end cannot lie before pos.
uint32_t DataEnd(const CPSelectionCriteria& c, uint32_t pos) { return pos + (c.param.size > 0 ? uint32_t(c.param.size) : 0); }

// Calls read for the single parameter, or for the low then the high bound of a range.
template <class F>
void ForBounds(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c, uint32_t& pos, F read)
{
    // Taken before reading, as the range header and the bounds move pos; the final pos = end then
    // holds even if read took nothing.
    const uint32_t end = DataEnd(c, pos);
    if (c.param.pType == kCPSelParamRange) {
        CPSelectionRangeHeader range;
        CPSelection::ReadRangeHeader(sel, range, pos);
        for (int i = 0; i < 2; ++i) {
            CPSelectionParam p;
            CPSelection::ReadParam(sel, format, p, pos);
            // read may use less than the parameter's data, or none when the type is not what it
            // expects. Setting pos from the size keeps the high bound in step.
            const uint32_t next = pos + (p.size > 0 ? uint32_t(p.size) : 0);
            read(i, p, pos);
            pos = next;
        }
    } else {
        read(0, c.param, pos);
    }
    pos = end;
}

// Calls read for the single parameter or each item of a list.
template <class F>
void ForItems(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c, uint32_t& pos, F read)
{
    const uint32_t end = DataEnd(c, pos);
    if (c.param.pType == kCPSelParamList) {
        CPSelectionListHeader list;
        CPSelection::ReadListHeader(sel, format, list, pos);
        for (int16_t i = 0; i < list.count; ++i) {
            CPSelectionParam p;
            CPSelection::ReadParam(sel, format, p, pos);
            const uint32_t next = pos + (p.size > 0 ? uint32_t(p.size) : 0);
            read(p, pos);
            pos = next;
        }
    } else {
        read(c.param, pos);
    }
    pos = end;
}

void ClipText(StringPtr text, uint32_t maxChars)
{
    if (text[0] > maxChars)
        text[0] = uint8_t(maxChars);
}

} // namespace

void QLMSelAddStatusCriterion(Handle sel, const CPDataFormat& format, bool prevu, bool engage, bool pointe)
{
    const bool included[3] = {prevu, engage, pointe};
    const uint8_t codes[3] = {0, 1, 2};
    AddStateCode(sel, format, kQLMSelStatus, included, codes, false);
}

void QLMSelAddStateCodeCriterion(Handle sel, const CPDataFormat& format, int16_t subject, bool first, bool second,
                                 bool third)
{
    const bool included[3] = {first, second, third};
    const uint8_t codes[3] = {1, 2, 3};
    AddStateCode(sel, format, subject, included, codes, true);
}

void QLMSelAddLabelsCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                              ConstStringPtr label, uint8_t anyOperator)
{
    if (label[0] == 0)
        return;
    const std::string_view text = CPPStringView(label);
    // A label without a separator becomes a plain text parameter, one with it a list. Writing the
    // separator as |, "a||b" gives the items a and b, the empty piece dropped; separators alone
    // give an empty list.
    if (text.find(char(kQLMSelLabelSeparator)) == std::string_view::npos) {
        Append(format, sel, connector, subject, false, 4, TextParam(format, label, 0, 255));
        return;
    }
    CPStackHandle list(CPSelection::NewList(format, anyOperator));
    std::string piece;
    const auto flush = [&] {
        if (!piece.empty()) {
            Str255 p;
            CPSetPString(p, piece);
            CPStackHandle item(TextParam(format, p, 0, 255));
            CPSelection::AddListItem(format, list.GetHandle(), item.GetHandle());
        }
        piece.clear();
    };
    for (char c : text) {
        if (uint8_t(c) == kQLMSelLabelSeparator)
            flush();
        else if (c != 3 && c != 13)
            piece += c;
    }
    flush();
    Append(format, sel, connector, subject, false, 4, list.Detach());
}

// first and second point to size bytes already in the format's byte order. second is looked at in
// the two range modes alone. A mode not listed in the switch adds no criterion.
void QLMSelAddComparisonCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                                  int16_t mode, uint8_t pType, const void* first, const void* second, int32_t size)
{
    const bool amount = IsAmountSubject(subject);
    switch (mode) {
    case kQLMSelModeEqual:
    case kQLMSelModeDifferent:
        Append(format, sel, connector, subject, mode == kQLMSelModeDifferent, 1,
               CPSelection::NewParam(format, pType, first, size));
        break;
    case kQLMSelModeFrom:
        // The codes are those of the compare functions below: 3 and 5 both mean at least for
        // numbers, but for texts 5 means begins with.
        Append(format, sel, connector, subject, false, amount ? 3 : 5, CPSelection::NewParam(format, pType, first, size));
        break;
    case kQLMSelModeUpTo:
        // For an amount, up to 100 is written as not greater than 100: comparator 2 with the
        // negative flag. Other subjects use 6.
        Append(format, sel, connector, subject, amount, amount ? 2 : 6, CPSelection::NewParam(format, pType, first, size));
        break;
    case kQLMSelModeBetween:
    case kQLMSelModeNotBetween: {
        CPStackHandle range(CPSelection::NewRange(format, true));
        for (const void* bound : {first, second}) {
            CPStackHandle p(CPSelection::NewParam(format, pType, bound, size));
            CPSelection::AddRangeItem(format, range.GetHandle(), p.GetHandle());
        }
        // The comparator is 0 because the range itself carries the test, which is why
        // QLMSelReadMode looks at the parameter's type before the comparator.
        Append(format, sel, connector, subject, mode == kQLMSelModeNotBetween, 0, range.Detach());
        break;
    }
    default:
        break;
    }
}

void QLMSelAddShortCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                             int16_t mode, int16_t first, int16_t second)
{
    unsigned char a[2], b[2];
    PutShort(a, first, format);
    PutShort(b, second, format);
    QLMSelAddComparisonCriterion(sel, format, connector, subject, mode, kCPSelParamShort, a, b, 2);
}

void QLMSelAddTextCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                            int16_t mode, ConstStringPtr first, ConstStringPtr second, int32_t size)
{
    if (mode < kQLMSelModeEqual || mode > kQLMSelModeUpTo || size < 1)
        return;
    std::vector<unsigned char> a(size_t(size), 0), b(size_t(size), 0);
    for (auto [text, field] : {std::pair{first, &a}, std::pair{second, &b}}) {
        Str255 t;
        CPCopyPString(text, t);
        // Cut before conversion and again after it, since conversion may lengthen the text. With
        // size 32 at most 31 characters remain, and the copy of t[0] + 1 bytes just fits.
        ClipText(t, uint32_t(size - 1));
        CPConvertStringToFormat(t, &format);
        ClipText(t, uint32_t(size - 1));
        std::memcpy(field->data(), t, t[0] + 1u);
    }
    QLMSelAddComparisonCriterion(sel, format, connector, subject, mode, kCPSelParamText, a.data(), b.data(), size);
}

void QLMSelAddDateCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                            int16_t mode, CPDate first, CPDate second)
{
    unsigned char a[4], b[4];
    for (auto [date, out] : {std::pair{first, a}, std::pair{second, b}}) {
        uint32_t v = CPDateToFormat(date, &format);
        if (CPDataFormatNeedsSwap(&format))
            v = CPSwap32(v);
        std::memcpy(out, &v, 4);
    }
    QLMSelAddComparisonCriterion(sel, format, connector, subject, mode, kCPSelParamLong, a, b, 4);
}

namespace {

// An empty text counts as a date, 0, so a bound left blank does not turn the pair into texts.
bool PlainDate(ConstStringPtr text, CPDate& out)
{
    out = 0;
    if (text[0] == 0)
        return true;
    return CPIsDateText(text) && CPPStringToDate(text, out, false);
}

} // namespace

void QLMSelAddDateTextCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                                int16_t mode, ConstStringPtr first, ConstStringPtr second)
{
    CPDate a = 0, b = 0;
    // Both texts must be dates. With a date and a word, the two go out as text in fields of 32
    // bytes, the length QLMSelReadDateTextCriterion clips back to.
    if (PlainDate(first, a) && PlainDate(second, b))
        QLMSelAddDateCriterion(sel, format, connector, subject, mode, a, b);
    else
        QLMSelAddTextCriterion(sel, format, connector, subject, mode, first, second, 32);
}

void QLMSelAddDoubleCriterion(Handle sel, const CPDataFormat& format, uint8_t connector, int16_t subject,
                              int16_t mode, double first, double second)
{
    unsigned char a[8], b[8];
    DoubleBytes(CPAmountToCents(first), a, format);
    DoubleBytes(CPAmountToCents(second), b, format);
    QLMSelAddComparisonCriterion(sel, format, connector, subject, mode, kCPSelParamDouble, a, b, 8);
}

void QLMSelAddAmountCriterion(Handle sel, const CPDataFormat& format, int16_t unsignedSubject,
                              int16_t signedSubject, int16_t mode, int16_t kind, double first, double second)
{
    // Receipts are positive and expenses negative, so a kind is expressed through the sign. A
    // receipt up to 100 becomes between 0 and 100. An expense from -50, meaning 50 or more spent,
    // becomes up to -50; an expense up to -50 becomes between -50 and 0. Without a mode, a receipt
    // means from 0 and an expense up to 0.
    int16_t subject = signedSubject;
    if (kind == kQLMSelReceipt) {
        if (mode == kQLMSelModeNone)
            mode = kQLMSelModeFrom, first = 0.0;
        else if (mode == kQLMSelModeUpTo)
            mode = kQLMSelModeBetween, second = first, first = 0.0;
    } else if (kind == kQLMSelExpense) {
        // The tests form one chain, so that a From turned into UpTo is not turned again into
        // Between.
        if (mode == kQLMSelModeNone)
            mode = kQLMSelModeUpTo, first = 0.0;
        else if (mode == kQLMSelModeFrom)
            mode = kQLMSelModeUpTo;
        else if (mode == kQLMSelModeUpTo)
            mode = kQLMSelModeBetween, second = 0.0;
    } else if (kind == kQLMSelAmount) {
        // The unsigned subject is taken when the bounds in use are not negative. second counts in
        // the range modes alone, as it means nothing otherwise. A negative bound keeps the signed
        // subject.
        const bool ranged = mode == kQLMSelModeBetween || mode == kQLMSelModeNotBetween;
        if (first >= 0.0 && (!ranged || second >= 0.0))
            subject = unsignedSubject;
    }
    QLMSelAddDoubleCriterion(sel, format, 0, subject, mode, first, second);
}

void QLMSelAddMonthsCriterion(Handle sel, const CPDataFormat& format, int16_t subject, const uint8_t months[12])
{
    bool all = true;
    for (int m = 0; m < 12; ++m)
        all = all && months[m];
    if (all)
        return;
    CPStackHandle list(CPSelection::NewList(format, 1));
    // Months are stored as 1 to 12 for the indexes 0 to 11. With none ticked the criterion is
    // still written, with an empty list.
    for (int m = 0; m < 12; ++m) {
        if (!months[m])
            continue;
        unsigned char b[2];
        PutShort(b, int16_t(m + 1), format);
        CPStackHandle item(CPSelection::NewParam(format, kCPSelParamShort, b, 2));
        CPSelection::AddListItem(format, list.GetHandle(), item.GetHandle());
    }
    Append(format, sel, 0, subject, false, 1, list.Detach());
}

void QLMSelAddResourceNamesCriterion(Handle sel, const CPDataFormat& format, int16_t subject, CPResourceSet* set,
                                     Handle ids)
{
    const uint32_t n = ids ? CPGetHandleSize(ids) / 2 : 0;
    if (n == 0)
        return;
    std::vector<ResID> list(n);
    std::memcpy(list.data(), *ids, n * 2);
    CPStackHandle items(CPSelection::NewList(format, 1));
    int16_t kept = 0;
    Handle single = nullptr;
    for (ResID id : list) {
        Str255 name;
        name[0] = 0;
        // Id 0 is kept as an empty name, which QLMSelReadResourceCriterion turns back into 0; an
        // id whose resource is gone is left out.
        if (id != 0) {
            if (!set || !set->HasResource(id))
                continue;
            set->GetResourceName(id, name);
        }
        CPStackHandle item(TextParam(format, name, 0, 255));
        CPSelection::AddListItem(format, items.GetHandle(), item.GetHandle());
        // Tested against n, the ids given, not those kept: of two ids with one gone, the result
        // stays a list of one. Detach keeps item from holding on to the handle that Append takes
        // over.
        if (++kept == 1 && n == 1)
            single = item.Detach();
    }
    // One id still present: its name alone. Otherwise the list, empty when
    // every resource is gone, so that the criterion still matches nothing.
    if (single)
        Append(format, sel, 0, subject, false, 1, single);
    else
        Append(format, sel, 0, subject, false, 1, items.Detach());
}

void QLMSelAddYesNoCriterion(Handle sel, const CPDataFormat& format, int16_t subject, bool yes, bool no)
{
    if (yes && no)
        return;
    const uint8_t flag = yes ? 1 : 0;
    Append(format, sel, 0, subject, false, 1, CPSelection::NewParam(format, kCPSelParamBoolean, &flag, 1));
}

void QLMSelAddSubOperationsCriterion(Handle sel, const CPDataFormat& format, bool flag)
{
    if (!flag)
        return;
    // sel is both the source of the nested selection and the place it is added to. The parameter
    // is made before Append runs, so it is built from the criteria added so far; call this after
    // those it has to cover.
    Append(format, sel, 1, kQLMSelSousOps, false, 0, CPSelection::NewParamFromHandle(format, kCPSelParamSelection, sel));
}

int16_t QLMSelReadMode(const CPSelectionCriteria& c, int16_t mode)
{
    if (c.param.pType == kCPSelParamRange)
        return c.negative ? kQLMSelModeNotBetween : kQLMSelModeBetween;
    switch (c.comparator) {
    case 1: return c.negative ? kQLMSelModeDifferent : kQLMSelModeEqual;
    case 2:
    case 6: return kQLMSelModeUpTo;
    case 3:
    case 5: return kQLMSelModeFrom;
    default: return mode;
    }
}

void QLMSelReadValueCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c, uint32_t& pos,
                              int16_t& mode, uint8_t pType, uint32_t size, void* first, void* second)
{
    mode = QLMSelReadMode(c, mode);
    ForBounds(sel, format, c, pos, [&](int i, const CPSelectionParam& p, uint32_t& at) {
        CPSelection::ReadParamData(sel, p, pType, i == 0 ? first : second, size, at);
    });
}

void QLMSelReadTextCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c, uint32_t& pos,
                             int16_t& mode, uint32_t maxBytes, StringPtr first, StringPtr second)
{
    mode = QLMSelReadMode(c, mode);
    ForBounds(sel, format, c, pos, [&](int i, const CPSelectionParam& p, uint32_t& at) {
        if (p.pType != kCPSelParamText)
            return;
        StringPtr out = i == 0 ? first : second;
        CPSelection::ReadText(sel, format, p, out, at);
        // maxBytes counts the length byte, hence one less; 0 gives an empty text. ReadText is not
        // told this limit, so the buffers must take the text before it is clipped.
        ClipText(out, maxBytes > 0 ? maxBytes - 1 : 0);
    });
}

void QLMSelReadDateTextCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c,
                                 uint32_t& pos, int16_t& mode, StringPtr first, StringPtr second)
{
    mode = QLMSelReadMode(c, mode);
    ForBounds(sel, format, c, pos, [&](int i, const CPSelectionParam& p, uint32_t& at) {
        StringPtr out = i == 0 ? first : second;
        // Undoes either form of QLMSelAddDateTextCriterion: a long is a date, 0 being the blank
        // bound, and a text is kept to the 31 characters of a 32-byte field.
        if (p.pType == kCPSelParamLong) {
            const CPDate date = CPSelection::ReadLong(sel, format, p, at);
            out[0] = 0;
            if (date != 0)
                CPDateToPString(date, out);
        } else if (p.pType == kCPSelParamText) {
            CPSelection::ReadText(sel, format, p, out, at);
            ClipText(out, 31);
        }
    });
}

void QLMSelReadLabelsCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c, uint32_t& pos,
                               StringPtr label, uint8_t* anyOperator)
{
    const uint32_t end = DataEnd(c, pos);
    if (c.param.pType == kCPSelParamText) {
        CPSelection::ReadText(sel, format, c.param, label, pos);
    } else if (c.param.pType == kCPSelParamList) {
        // The header is read through a copy of pos to get its operator, because ForItems reads it
        // again from the start.
        uint32_t at = pos;
        CPSelectionListHeader list;
        CPSelection::ReadListHeader(sel, format, list, at);
        if (anyOperator)
            *anyOperator = list.op;
        std::string joined;
        ForItems(sel, format, c, pos, [&](const CPSelectionParam& p, uint32_t& item) {
            if (p.pType != kCPSelParamText)
                return;
            Str255 text;
            CPSelection::ReadText(sel, format, p, text, item);
            if (!joined.empty())
                joined += char(kQLMSelLabelSeparator);
            joined += CPPStringView(text);
        });
        CPSetPString(label, joined);
    }
    pos = end;
}

void QLMSelReadPlainAmountCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c,
                                    uint32_t& pos, int16_t& mode, int16_t& kind, double& first, double& second)
{
    mode = QLMSelReadMode(c, mode);
    kind = kQLMSelAmount;
    ForBounds(sel, format, c, pos, [&](int i, const CPSelectionParam& p, uint32_t& at) {
        if (p.pType == kCPSelParamDouble || p.pType == kCPSelParamWide)
            (i == 0 ? first : second) = CPSelection::ReadAmount(sel, format, p, at);
    });
}

void QLMSelReadAmountCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c, uint32_t& pos,
                               int16_t& mode, int16_t& kind, double& first, double& second)
{
    double a = 0.0, b = 0.0;
    QLMSelReadPlainAmountCriterion(sel, format, c, pos, mode, kind, a, b);
    if (c.param.pType == kCPSelParamRange) {
        if (a > b)
            std::swap(a, b);
        first = a, second = b;
        // Reverses what QLMSelAddAmountCriterion made of a kind: between -50 and 0 is an expense
        // up to -50, between 0 and 100 a receipt up to 100, with the 100 moved into first. 0 to 0
        // becomes equal to 0. A negated range, or one without 0 at either end, keeps its mode and
        // takes its kind from the signs: -5 to 5 is a plain amount.
        if (!c.negative && a == 0.0 && b == 0.0)
            kind = kQLMSelAmount, mode = kQLMSelModeEqual;
        else if (!c.negative && b == 0.0 && a < 0.0)
            kind = kQLMSelExpense, mode = kQLMSelModeUpTo;
        else if (!c.negative && a == 0.0 && b > 0.0)
            kind = kQLMSelReceipt, mode = kQLMSelModeUpTo, first = b;
        else
            kind = b <= 0.0 ? kQLMSelExpense : a >= 0.0 ? kQLMSelReceipt : kQLMSelAmount;
        return;
    }
    first = a;
    switch (c.comparator) {
    case 3:
    case 5:
        kind = kQLMSelReceipt;
        // From 0 is how a receipt without a mode was written, so it reads back as no mode.
        mode = a == 0.0 ? kQLMSelModeNone : kQLMSelModeFrom;
        break;
    case 2:
    case 6:
        // At most 0 was an expense without a mode, and at most -50 an expense from -50. At most
        // 100 does not come from an expense, so it reads as a receipt.
        if (a == 0.0)
            kind = kQLMSelExpense, mode = kQLMSelModeNone;
        else if (a < 0.0)
            kind = kQLMSelExpense, mode = kQLMSelModeFrom;
        else
            kind = kQLMSelReceipt, mode = kQLMSelModeUpTo;
        break;
    case 1:
        kind = a > 0.0 ? kQLMSelReceipt : a < 0.0 ? kQLMSelExpense : kQLMSelAmount;
        break;
    default:
        break;
    }
}

Handle QLMSelReadResourceCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c,
                                   uint32_t& pos, CPResourceSet* set)
{
    // Ids stored as such are taken without a look at set; names are looked up, and one that set
    // does not know is dropped. The caller gets a new handle, or null when nothing was found.
    std::vector<ResID> ids;
    ForItems(sel, format, c, pos, [&](const CPSelectionParam& p, uint32_t& at) {
        if (p.pType == kCPSelParamResID) {
            unsigned char b[2] = {0, 0};
            CPSelection::ReadParamData(sel, p, kCPSelParamResID, b, 2, at);
            ids.push_back(GetShort(b, format));
        } else if (p.pType == kCPSelParamText) {
            Str255 name;
            CPSelection::ReadText(sel, format, p, name, at);
            if (name[0] == 0)
                ids.push_back(0);
            else if (set && set->HasNamedResource(name))
                ids.push_back(set->GetIdOfName(name));
        }
    });
    if (ids.empty())
        return nullptr;
    return CPNewHandleWithData(ids.data(), uint32_t(ids.size() * 2));
}

void QLMSelReadYesNoCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c, uint32_t& pos,
                              bool& flag)
{
    (void)format;
    uint8_t b = flag ? 1 : 0;
    CPSelection::ReadParamData(sel, c.param, kCPSelParamBoolean, &b, 1, pos);
    flag = b != 0;
}

void QLMSelReadMonthsCriterion(Handle sel, const CPDataFormat& format, const CPSelectionCriteria& c, uint32_t& pos,
                               uint8_t months[12])
{
    std::memset(months, 0, 12);
    ForItems(sel, format, c, pos, [&](const CPSelectionParam& p, uint32_t& at) {
        unsigned char b[2] = {0, 0};
        if (p.pType != kCPSelParamShort)
            return;
        CPSelection::ReadParamData(sel, p, kCPSelParamShort, b, 2, at);
        const int16_t m = GetShort(b, format);
        // A number outside 1 to 12 would write beyond the array, so it is passed over.
        if (m >= 1 && m <= 12)
            months[m - 1] = 1;
    });
}

bool QLMSelCompareIntegers(int64_t a, int64_t b, uint8_t comparator)
{
    switch (comparator) {
    case 1: return a == b;
    case 2: return a > b;
    case 3:
    case 5: return a >= b;
    case 6: return a <= b;
    default: return false;
    }
}

bool QLMSelCompareDates(CPDate a, CPDate b, uint8_t comparator)
{
    // The result of the date comparison is itself compared with 0: when a is the later date it is
    // above 0, so comparator 2 is true and 6 false.
    return QLMSelCompareIntegers(CPCompareDates(a, b, false), 0, comparator);
}

bool QLMSelCompareTexts(ConstStringPtr a, ConstStringPtr b, uint8_t comparator)
{
    switch (comparator) {
    case 1: return CPEqualPStrings(a, b, false);
    case 2: return CPComparePStrings(a, b) > 0;
    case 3: return CPComparePStrings(a, b) >= 0;
    case 4: {
        // Spaces around the text looked for do not count: "  ab " looks for "ab". A blank text
        // matches nothing, rather than everything.
        std::string_view limit = CPPStringView(b);
        while (!limit.empty() && limit.front() == ' ')
            limit.remove_prefix(1);
        while (!limit.empty() && limit.back() == ' ')
            limit.remove_suffix(1);
        if (limit.empty())
            return false;
        Str255 trimmed;
        CPSetPString(trimmed, limit);
        return CPFindInPString(a, trimmed, false) > 0;
    }
    case 5: return a[0] >= b[0] && CPPStringBeginsWith(a, b, false);
    case 6: return a[0] >= b[0] && CPPStringEndsWith(a, b, false);
    default: return false;
    }
}

bool QLMSelCompareAmounts(uint8_t comparator, double a, double b, int16_t decimals)
{
    // b alone is rounded. With 2 decimals, 10.00 against 10.004 gives a difference of 0, so equal,
    // at least and at most hold and greater does not. The tolerance widens 3, 5 and 6 and narrows
    // 2, so that tiny floating-point differences do not part equal amounts.
    const double d = a - CPRoundToDecimals(decimals, b);
    switch (comparator) {
    case 1: return std::fabs(d) < kCPAmountTolerance;
    case 2: return d > kCPAmountTolerance;
    case 3:
    case 5: return d > -kCPAmountTolerance;
    case 6: return d < kCPAmountTolerance;
    default: return false;
    }
}
