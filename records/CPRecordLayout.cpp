#include "records/CPRecordLayout.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

unsigned char* At(void* record, const CPFieldDesc& f, size_t i)
{
    return static_cast<unsigned char*>(record) + f.offset + i * f.size;
}

CPDate LoadDate(const unsigned char* p)
{
    CPDate d;
    std::memcpy(&d, p, 4);
    return d;
}

void StoreDate(unsigned char* p, CPDate d) { std::memcpy(p, &d, 4); }

// The byte swap of one element of a number or date field; others stay.
void SwapElement(CPFieldType type, unsigned char* p)
{
    switch (type) {
    case CPFieldType::kShort: CPSwapBytes16(p); break;
    case CPFieldType::kLong:
    case CPFieldType::kDate: CPSwapBytes32(p); break;
    case CPFieldType::kDouble: CPSwapBytes64(p); break;
    default: break;
    }
}

void FlipOwnFields(const CPRecordLayout& layout, void* record, bool withNested)
{
    for (const CPFieldDesc& f : layout.fields) {
        if (!f.converted)
            continue;
        for (size_t i = 0; i < f.count; ++i) {
            unsigned char* p = At(record, f, i);
            if (f.type != CPFieldType::kRecord)
                SwapElement(f.type, p);
            else if (withNested)
                CPFlipRecord(*f.nested, p);
        }
    }
    if (layout.hooks && layout.hooks->flip)
        layout.hooks->flip(static_cast<unsigned char*>(record));
}

void ConvertTexts(const CPRecordLayout& layout, void* record, const CPDataFormat* format, bool toFormat)
{
    for (const CPFieldDesc& f : layout.fields) {
        if (!f.converted || f.type != CPFieldType::kText)
            continue;
        for (size_t i = 0; i < f.count; ++i) {
            if (toFormat)
                CPConvertTextFieldToFormat(At(record, f, i), f.size, format);
            else
                CPConvertTextFieldFromFormat(At(record, f, i), f.size, format);
        }
    }
    if (layout.hooks && layout.hooks->texts)
        layout.hooks->texts(static_cast<unsigned char*>(record), format, toFormat);
}

void ConvertDates(const CPRecordLayout& layout, void* record, const CPDataFormat* format, bool toFormat)
{
    for (const CPFieldDesc& f : layout.fields) {
        if (!f.converted || f.type != CPFieldType::kDate)
            continue;
        for (size_t i = 0; i < f.count; ++i) {
            unsigned char* p = At(record, f, i);
            const CPDate d = LoadDate(p);
            if (d == 0)
                continue;
            StoreDate(p, toFormat ? CPDateToFormat(d, format) : CPDateFromFormat(d, format));
        }
    }
}

void ConvertNested(const CPRecordLayout& layout, void* record, const CPDataFormat* format, bool toFormat)
{
    for (const CPFieldDesc& f : layout.fields) {
        if (!f.converted || f.type != CPFieldType::kRecord)
            continue;
        for (size_t i = 0; i < f.count; ++i) {
            if (toFormat)
                CPRecordToFormat(*f.nested, At(record, f, i), format);
            else
                CPRecordFromFormat(*f.nested, At(record, f, i), format);
        }
    }
}

// A text cut to fit its field must not end inside a multi-byte character.
size_t ClipLength(const unsigned char* text, size_t length, size_t max, uint8_t charset)
{
    if (length <= max)
        return length;
    size_t n = max;
    if (charset == kCPCharsetUTF8) {
        while (n > 0 && (text[1 + n] & 0xC0) == 0x80)
            --n;
    } else if (charset == kCPCharsetUTF16LE) {
        n &= ~size_t(1);
    }
    return n;
}

void ConvertTextField(unsigned char* text, size_t size, const CPDataFormat* format, bool toFormat)
{
    // Mac Roman is the host character set: nothing to do, not even clipping.
    if (size < 1 || format->charset == kCPCharsetMacRoman)
        return;
    Str255 buffer;
    const size_t max = size - 1;
    const size_t length = text[0] <= max ? text[0] : max;
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer + 1, text + 1, length);
    if (toFormat)
        CPConvertStringToFormat(buffer, format);
    else
        CPConvertStringFromFormat(buffer, format);
    const uint8_t charset = toFormat ? format->charset : uint8_t(kCPCharsetMacRoman);
    const size_t n = ClipLength(buffer, buffer[0], max, charset);
    text[0] = static_cast<unsigned char>(n);
    std::memcpy(text + 1, buffer + 1, n);
}

} // namespace

void CPSwapBytes16(unsigned char* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    v = CPSwap16(v);
    std::memcpy(p, &v, 2);
}

void CPSwapBytes32(unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    v = CPSwap32(v);
    std::memcpy(p, &v, 4);
}

void CPSwapBytes64(unsigned char* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    v = CPSwap64(v);
    std::memcpy(p, &v, 8);
}

void CPConvertTextFieldToFormat(unsigned char* text, size_t size, const CPDataFormat* format)
{
    ConvertTextField(text, size, format, true);
}

void CPConvertTextFieldFromFormat(unsigned char* text, size_t size, const CPDataFormat* format)
{
    ConvertTextField(text, size, format, false);
}

void CPClearRecord(const CPRecordLayout& layout, void* record) { std::memset(record, 0, layout.size); }

void CPFlipRecord(const CPRecordLayout& layout, void* record) { FlipOwnFields(layout, record, true); }

void CPRecordToFormat(const CPRecordLayout& layout, void* record, const CPDataFormat* format)
{
    ConvertNested(layout, record, format, true);
    ConvertTexts(layout, record, format, true);
    ConvertDates(layout, record, format, true);
    if (CPDataFormatNeedsSwap(format))
        FlipOwnFields(layout, record, false);
}

namespace {

// The swaps of a layout without hooks, nested records flattened in: a record
// read from a file whose texts and dates need nothing is only swapped.
struct SwapPlan {
    bool plain = true;         // no layout of the record has hooks
    bool nestedHooks = false;  // a nested record's layout has hooks
    std::vector<std::pair<uint16_t, uint8_t>> swaps; // offset, width
};

void AddSwaps(const CPRecordLayout& layout, size_t base, SwapPlan& plan, bool nested = false)
{
    if (layout.hooks) {
        plan.plain = false;
        plan.nestedHooks = plan.nestedHooks || nested;
    }
    for (const CPFieldDesc& f : layout.fields) {
        if (!f.converted)
            continue;
        for (size_t i = 0; i < f.count; ++i) {
            const size_t at = base + f.offset + i * f.size;
            switch (f.type) {
            case CPFieldType::kShort: plan.swaps.emplace_back(uint16_t(at), uint8_t(2)); break;
            case CPFieldType::kLong:
            case CPFieldType::kDate: plan.swaps.emplace_back(uint16_t(at), uint8_t(4)); break;
            case CPFieldType::kDouble: plan.swaps.emplace_back(uint16_t(at), uint8_t(8)); break;
            case CPFieldType::kRecord: AddSwaps(*f.nested, at, plan, true); break;
            default: break;
            }
        }
    }
}

// Layouts are tables of the program: their addresses key their plans.
const SwapPlan& PlanOf(const CPRecordLayout& layout)
{
    thread_local std::unordered_map<const CPRecordLayout*, SwapPlan> plans;
    thread_local const CPRecordLayout* last = nullptr;
    thread_local const SwapPlan* lastPlan = nullptr;
    if (last == &layout)
        return *lastPlan;
    auto [at, added] = plans.try_emplace(&layout);
    if (added)
        AddSwaps(layout, 0, at->second);
    last = &layout;
    lastPlan = &at->second;
    return at->second;
}

} // namespace

// One walk over the fields: every record read from a file passes here, and
// the fields are disjoint, so each is taken whole in turn. The hooks keep
// their place: the flip after the own fields, the texts last.
void CPRecordFromFormat(const CPRecordLayout& layout, void* record, const CPDataFormat* format)
{
    const bool swap = CPDataFormatNeedsSwap(format);
    const bool texts = format->charset != kCPCharsetMacRoman;
    const bool dates = format->dateBase != kCPDateBase1904;
    if (!texts && !dates) {
        // Only swaps: the plan's, then the record's own hooks (an operation's
        // has some); the hooks of a nested record keep the walk below.
        if (const SwapPlan& plan = PlanOf(layout); !plan.nestedHooks) {
            auto* bytes = static_cast<unsigned char*>(record);
            if (swap)
                for (const auto& [offset, width] : plan.swaps) {
                    if (width == 2)
                        CPSwapBytes16(bytes + offset);
                    else if (width == 4)
                        CPSwapBytes32(bytes + offset);
                    else
                        CPSwapBytes64(bytes + offset);
                }
            if (swap && layout.hooks && layout.hooks->flip)
                layout.hooks->flip(bytes);
            if (layout.hooks && layout.hooks->texts)
                layout.hooks->texts(bytes, format, false);
            return;
        }
    }
    for (const CPFieldDesc& f : layout.fields) {
        if (!f.converted)
            continue;
        for (size_t i = 0; i < f.count; ++i) {
            unsigned char* p = At(record, f, i);
            if (f.type == CPFieldType::kRecord) {
                CPRecordFromFormat(*f.nested, p, format);
                continue;
            }
            if (swap)
                SwapElement(f.type, p);
            if (f.type == CPFieldType::kDate && dates) {
                const CPDate d = LoadDate(p);
                if (d != 0)
                    StoreDate(p, CPDateFromFormat(d, format));
            } else if (f.type == CPFieldType::kText && texts) {
                CPConvertTextFieldFromFormat(p, f.size, format);
            }
        }
    }
    if (swap && layout.hooks && layout.hooks->flip)
        layout.hooks->flip(static_cast<unsigned char*>(record));
    if (layout.hooks && layout.hooks->texts)
        layout.hooks->texts(static_cast<unsigned char*>(record), format, false);
}

bool CPIsSecretOffset(const CPRecordLayout& layout, size_t offset)
{
    for (const CPFieldDesc& f : layout.fields) {
        const size_t end = size_t(f.offset) + size_t(f.size) * f.count;
        if (offset < f.offset || offset >= end)
            continue;
        if (f.secret)
            return true;
        if (f.type == CPFieldType::kRecord)
            return CPIsSecretOffset(*f.nested, (offset - f.offset) % f.size);
        return false;
    }
    return false;
}
