#include "records/CPRecordLayout.h"

#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

void CPMergeChangedFields(const CPRecordLayout& layout, const void* read, const void* mine, void* current)
{
    const auto* before = static_cast<const unsigned char*>(read);
    const auto* after = static_cast<const unsigned char*>(mine);
    auto* now = static_cast<unsigned char*>(current);
    for (const CPFieldDesc& f : layout.fields) {
        const size_t bytes = size_t(f.size) * f.count;
        if (std::memcmp(before + f.offset, after + f.offset, bytes) != 0)
            std::memcpy(now + f.offset, after + f.offset, bytes);
    }
}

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
    // The offsets of the 2-, 4- and 8-byte swaps: the fields are disjoint, so
    // each width's run goes in one tight loop, without a test a field.
    std::vector<uint16_t> swaps[3];
    // The record copied and swapped in 16-byte shuffles from where it lies, in
    // windows that end before any field they would cut, then a scalar tail:
    // read from the source, not from a copy just written, which would stall.
    struct Window {
        uint16_t at;
        uint8_t order[16]; // the byte of the window each byte takes
    };
    std::vector<Window> windows;
    uint16_t tail = 0;                  // where the windows end
    std::vector<uint16_t> tailSwaps[3]; // the swaps past it
};

void AddWindows(SwapPlan& plan, size_t size)
{
    std::vector<uint16_t> from(size), fieldStart(size);
    for (size_t i = 0; i < size; ++i)
        from[i] = fieldStart[i] = uint16_t(i);
    static constexpr size_t kWidths[3] = {2, 4, 8};
    for (int k = 0; k < 3; ++k)
        for (const uint16_t at : plan.swaps[k])
            for (size_t j = 0; j < kWidths[k]; ++j) {
                from[at + j] = uint16_t(at + kWidths[k] - 1 - j);
                fieldStart[at + j] = at;
            }
    size_t start = 0;
    while (start + 16 <= size) {
        size_t end = start + 16;
        if (end < size && fieldStart[end] != end)
            end = fieldStart[end]; // the field at the end goes to the next window
        SwapPlan::Window w{uint16_t(start), {}};
        for (size_t j = 0; j < 16; ++j)
            w.order[j] = uint8_t(start + j < end ? from[start + j] - start : j);
        plan.windows.push_back(w);
        start = end;
    }
    plan.tail = uint16_t(start);
    for (int k = 0; k < 3; ++k)
        for (const uint16_t at : plan.swaps[k])
            if (at >= start)
                plan.tailSwaps[k].push_back(at);
}

void SwapAt(const std::vector<uint16_t> (&swaps)[3], unsigned char* bytes)
{
    for (const uint16_t offset : swaps[0])
        CPSwapBytes16(bytes + offset);
    for (const uint16_t offset : swaps[1])
        CPSwapBytes32(bytes + offset);
    for (const uint16_t offset : swaps[2])
        CPSwapBytes64(bytes + offset);
}

#if defined(__x86_64__)
__attribute__((target("ssse3")))
void ShuffleCopy(const SwapPlan& plan, unsigned char* bytes, const unsigned char* source, size_t size)
{
    // Each window writes 16 bytes; the next one (or the tail) rewrites those past its own.
    for (const SwapPlan::Window& w : plan.windows) {
        const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.order));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + w.at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + w.at), _mm_shuffle_epi8(v, order));
    }
    std::memcpy(bytes + plan.tail, source + plan.tail, size - plan.tail);
    SwapAt(plan.tailSwaps, bytes);
}

bool CanShuffle()
{
    static const bool can = __builtin_cpu_supports("ssse3");
    return can;
}
#endif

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
            case CPFieldType::kShort: plan.swaps[0].push_back(uint16_t(at)); break;
            case CPFieldType::kLong:
            case CPFieldType::kDate: plan.swaps[1].push_back(uint16_t(at)); break;
            case CPFieldType::kDouble: plan.swaps[2].push_back(uint16_t(at)); break;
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
    if (added) {
        AddSwaps(layout, 0, at->second);
        AddWindows(at->second, layout.size);
    }
    last = &layout;
    lastPlan = &at->second;
    return at->second;
}

// The record's own hooks after the plan's swaps, as the walk below has them.
void PlanHooks(const CPRecordLayout& layout, unsigned char* bytes, const CPDataFormat* format, bool swap)
{
    if (swap && layout.hooks && layout.hooks->flip)
        layout.hooks->flip(bytes);
    if (layout.hooks && layout.hooks->texts)
        layout.hooks->texts(bytes, format, false);
}

} // namespace

void CPRecordFromFormatOf(const CPRecordLayout& layout, void* record, const void* source, const CPDataFormat* format)
{
    auto* bytes = static_cast<unsigned char*>(record);
#if defined(__x86_64__)
    if (CPDataFormatNeedsSwap(format) && format->charset == kCPCharsetMacRoman &&
        format->dateBase == kCPDateBase1904 && CanShuffle()) {
        if (const SwapPlan& plan = PlanOf(layout); !plan.nestedHooks) {
            ShuffleCopy(plan, bytes, static_cast<const unsigned char*>(source), layout.size);
            PlanHooks(layout, bytes, format, true);
            return;
        }
    }
#endif
    std::memcpy(bytes, source, layout.size);
    CPRecordFromFormat(layout, record, format);
}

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
                SwapAt(plan.swaps, bytes);
            PlanHooks(layout, bytes, format, swap);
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
