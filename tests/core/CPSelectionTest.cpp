// Stored selections: building, the evaluation rules, checking damaged blocks
// and a seeded mutation run that must stay inside the block.
#include "core/CPSelection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace CPSelectionTest {

namespace {

const CPDataFormat kBig = CPMacResourceDataFormat();

std::vector<unsigned char> BytesOf(Handle h)
{
    return std::vector<unsigned char>(reinterpret_cast<unsigned char*>(*h),
                                      reinterpret_cast<unsigned char*>(*h) + CPGetHandleSize(h));
}

Handle ShortParam(int16_t v)
{
    unsigned char b[2] = {uint8_t(uint16_t(v) >> 8), uint8_t(v)};
    return CPSelection::NewParam(kBig, kCPSelParamShort, b, 2);
}

// The record is one number; comparator 1 equal, 2 greater, 3 greater or
// equal, against a short. Every call is counted.
struct Probe {
    int16_t value = 0;
    int calls = 0;
};

bool CompareShort(void* context, void*, Handle block, const CPDataFormat& format, int16_t, bool negative,
                  uint8_t comparator, const CPSelectionParam& param, uint32_t& pos)
{
    Probe& probe = *static_cast<Probe*>(context);
    ++probe.calls;
    unsigned char b[2] = {0, 0};
    CPSelection::ReadParamData(block, param, kCPSelParamShort, b, 2, pos);
    int16_t limit = int16_t(b[0] << 8 | b[1]);
    (void)format;
    bool r = comparator == 1 ? probe.value == limit : comparator == 2 ? probe.value > limit
             : comparator == 3 ? probe.value >= limit : false;
    return negative ? !r : r;
}

// A selection of criteria given as (op, negative, comparator, parameter).
struct Crit {
    uint8_t op;
    bool negative;
    uint8_t comparator;
    Handle param;
};

CPStackHandle Build(std::initializer_list<Crit> criteria)
{
    CPStackHandle sel(CPSelection::Create(kBig));
    for (const Crit& c : criteria) {
        CPStackHandle param(c.param);
        CPStackHandle crit(CPSelection::NewCriteria(kBig, c.op, 1, c.negative, c.comparator, param.GetHandle()));
        CPSelection::AddCriteria(kBig, sel.GetHandle(), crit.GetHandle());
    }
    return CPStackHandle(sel.Detach());
}

Handle Range(bool include, int16_t low, int16_t high)
{
    Handle range = CPSelection::NewRange(kBig, include);
    CPStackHandle a(ShortParam(low)), b(ShortParam(high));
    CPSelection::AddRangeItem(kBig, range, a.GetHandle());
    CPSelection::AddRangeItem(kBig, range, b.GetHandle());
    return range;
}

Handle List(uint8_t op, std::initializer_list<int16_t> items)
{
    Handle list = CPSelection::NewList(kBig, op);
    for (int16_t v : items) {
        CPStackHandle item(ShortParam(v));
        CPSelection::AddListItem(kBig, list, item.GetHandle());
    }
    return list;
}

bool Matches(Handle sel, int16_t value, int* calls = nullptr)
{
    Probe probe{value, 0};
    CPSelection header;
    uint32_t pos = 0;
    EXPECT_TRUE(CPSelection::ReadHeader(sel, kBig, header, pos));
    const bool r = CPSelection::Evaluate(&probe, nullptr, sel, kBig, header, pos, &CompareShort);
    if (calls)
        *calls = probe.calls;
    return r;
}

TEST(CPSelectionTest, BuildsTheDocumentLayout)
{
    CPStackHandle sel(CPSelection::Create(kBig));
    EXPECT_EQ(BytesOf(sel.GetHandle()), (std::vector<unsigned char>{0, 0, 0, 0}));
    CPStackHandle list(List(1, {7, 9}));
    // size 4 + two items of 8; count 2.
    EXPECT_EQ(BytesOf(list.GetHandle()), (std::vector<unsigned char>{0, 1, 0, 0, 0, 20, 0, 1, 0, 2, 0, 6, 0, 0,
                                                                     0, 2, 0, 7, 0, 6, 0, 0, 0, 2, 0, 9}));
    CPStackHandle crit(CPSelection::NewCriteria(kBig, 1, 1005, true, 1, list.GetHandle()));
    CPSelection::AddCriteria(kBig, sel.GetHandle(), crit.GetHandle());
    const std::vector<unsigned char> bytes = BytesOf(sel.GetHandle());
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 10),
              (std::vector<unsigned char>{0, 0, 0, 1, 0, 1, 0x03, 0xED, 1, 1}));
    EXPECT_TRUE(CPSelection::Check(sel.GetHandle(), kBig));

    // The same selection in host order reads back the same.
    const CPDataFormat native = CPNativeDataFormat();
    CPStackHandle copy(CPSelection::CopyToFormat(sel.GetHandle(), kBig, native));
    ASSERT_TRUE(CPSelection::Check(copy.GetHandle(), native));
    CPSelectionCriteria c;
    uint32_t pos = 0;
    ASSERT_TRUE(CPSelection::FindCriteria(copy.GetHandle(), native, 1005, c, pos));
    EXPECT_EQ(c.param.size, 20);
    CPStackHandle back(CPSelection::CopyToFormat(copy.GetHandle(), native, kBig));
    EXPECT_EQ(BytesOf(back.GetHandle()), bytes);
}

TEST(CPSelectionTest, EvaluationRules)
{
    struct Case {
        const char* what;
        std::vector<Crit> criteria;
        int16_t value;
        bool expected;
    };
    const auto make = [](std::vector<Crit> v) { return v; };
    const Case cases[] = {
        {"empty matches", make({}), 5, true},
        {"and not first leaves true", make({{2, false, 1, ShortParam(5)}}), 5, true},
        {"and not later excludes", make({{0, false, 3, ShortParam(0)}, {2, false, 1, ShortParam(5)}}), 5, false},
        {"range with limits takes low", make({{0, false, 0, Range(true, 5, 9)}}), 5, true},
        {"range with limits takes high", make({{0, false, 0, Range(true, 5, 9)}}), 9, true},
        {"range without limits refuses low", make({{0, false, 0, Range(false, 5, 9)}}), 5, false},
        {"range without limits refuses high", make({{0, false, 0, Range(false, 5, 9)}}), 9, false},
        {"range without limits takes inside", make({{0, false, 0, Range(false, 5, 9)}}), 7, true},
        {"negated range takes outside", make({{0, true, 0, Range(true, 5, 9)}}), 10, true},
        {"negated open range takes bound", make({{0, true, 0, Range(false, 5, 9)}}), 9, true},
        {"all list needs every item", make({{0, false, 3, List(0, {1, 9})}}), 5, false},
        {"any list needs one item", make({{0, false, 3, List(1, {9, 1})}}), 5, true},
        {"empty any list matches nothing", make({{0, false, 1, List(1, {})}}), 5, false},
        {"empty all list matches everything", make({{0, false, 1, List(0, {})}}), 5, true},
        {"or after false", make({{0, false, 1, ShortParam(1)}, {1, false, 1, ShortParam(5)}}), 5, true},
        {"unknown first operator fails", make({{7, false, 1, ShortParam(5)}}), 5, false},
    };
    for (const Case& c : cases) {
        CPStackHandle sel(CPSelection::Create(kBig));
        for (const Crit& k : c.criteria) {
            CPStackHandle param(k.param);
            CPStackHandle crit(CPSelection::NewCriteria(kBig, k.op, 1, k.negative, k.comparator, param.GetHandle()));
            CPSelection::AddCriteria(kBig, sel.GetHandle(), crit.GetHandle());
        }
        ASSERT_TRUE(CPSelection::Check(sel.GetHandle(), kBig)) << c.what;
        EXPECT_EQ(Matches(sel.GetHandle(), c.value), c.expected) << c.what;
    }
}

TEST(CPSelectionTest, ListsStopAtTheirAnswerAndSettledCriteriaAreSkipped)
{
    // Each list is followed by a criterion that counts as one call.
    int calls = 0;
    CPStackHandle all = Build({{0, false, 1, List(0, {1, 5, 5})}, {1, false, 1, ShortParam(5)}});
    EXPECT_TRUE(Matches(all.GetHandle(), 5, &calls));
    EXPECT_EQ(calls, 2); // stopped at the first false item, then the or was asked
    CPStackHandle any = Build({{0, false, 1, List(1, {5, 1, 1})}, {0, false, 1, ShortParam(5)}});
    EXPECT_TRUE(Matches(any.GetHandle(), 5, &calls));
    EXPECT_EQ(calls, 2); // stopped at the first true item, and the next criterion was read from the same end
    CPStackHandle settled = Build({{0, false, 1, ShortParam(1)}, {0, false, 1, List(1, {5, 5})}});
    EXPECT_FALSE(Matches(settled.GetHandle(), 5, &calls));
    EXPECT_EQ(calls, 1);
}

TEST(CPSelectionTest, ReadsAmountsDataAndRemovesCriteria)
{
    double cents = 12345.0;
    uint64_t bits;
    std::memcpy(&bits, &cents, 8);
    bits = CPSwap64(bits);
    const int64_t wide = 12345;
    unsigned char w[8];
    for (int i = 0; i < 8; ++i)
        w[i] = uint8_t(uint64_t(wide) >> (56 - 8 * i));
    for (Handle param : {CPSelection::NewParam(kBig, kCPSelParamDouble, &bits, 8),
                         CPSelection::NewParam(kBig, kCPSelParamWide, w, 8)}) {
        CPStackHandle holder(param);
        uint32_t pos = 0;
        CPSelectionParam p;
        CPSelection::ReadParam(param, kBig, p, pos);
        EXPECT_DOUBLE_EQ(CPSelection::ReadAmount(param, kBig, p, pos), 123.45);
        EXPECT_EQ(pos, 14u);
    }
    // A wanted type that differs copies nothing and still advances.
    CPStackHandle s(ShortParam(7));
    uint32_t pos = 0;
    CPSelectionParam p;
    CPSelection::ReadParam(s.GetHandle(), kBig, p, pos);
    unsigned char out[2] = {0xAA, 0xAA};
    CPSelection::ReadParamData(s.GetHandle(), p, kCPSelParamLong, out, 2, pos);
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(pos, 8u);

    CPStackHandle sel = Build({{0, false, 1, ShortParam(3)}});
    CPSelectionCriteria c;
    ASSERT_TRUE(CPSelection::FindCriteria(sel.GetHandle(), kBig, 1, c, pos));
    CPSelection::RemoveCriteria(sel.GetHandle(), kBig, c, pos);
    EXPECT_EQ(BytesOf(sel.GetHandle()), (std::vector<unsigned char>{0, 0, 0, 0}));
}

TEST(CPSelectionTest, CheckRefusesDamagedBlocks)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"short header", {0, 0, 0}},
        {"version 1", {1, 0, 0, 0}},
        {"criterion outside", {0, 0, 0, 1, 0, 0, 0, 1}},
        {"criterion version", {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 6, 0, 0, 0, 2, 0, 7}},
        {"negative size", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 6, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"data past the block", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 6, 0, 0, 0, 9, 0, 7}},
        {"short of wrong size", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 6, 0, 0, 0, 1, 7}},
        {"text longer than its field", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 9, 0, 0, 0, 2, 5, 'a'}},
        {"list item outside its list",
         {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 6, 0, 1, 0, 1, 0, 6, 0, 0, 0, 2, 0, 1}},
        {"range with one bound", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 10, 0, 1, 0, 6, 0, 0, 0, 2, 0, 1}},
        {"nested selection version", {0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 3, 0, 0, 0, 4, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CPStackHandle h(c.bytes.data(), uint32_t(c.bytes.size()));
        EXPECT_FALSE(CPSelection::Check(h.GetHandle(), kBig)) << c.what;
    }
    EXPECT_FALSE(CPSelection::Check(nullptr, kBig));
    const std::vector<unsigned char> negativeCount = {0, 0, 0x80, 0};
    CPStackHandle h(negativeCount.data(), 4);
    EXPECT_TRUE(CPSelection::Check(h.GetHandle(), kBig));
    EXPECT_TRUE(Matches(h.GetHandle(), 1));

    // Nesting past the limit fails.
    CPStackHandle deep(CPSelection::Create(kBig));
    for (int i = 0; i <= CPSelection::kMaxDepth; ++i) {
        CPStackHandle param(CPSelection::NewParamFromHandle(kBig, kCPSelParamSelection, deep.GetHandle()));
        CPStackHandle crit(CPSelection::NewCriteria(kBig, 1, 1900, false, 0, param.GetHandle()));
        CPStackHandle outer(CPSelection::Create(kBig));
        CPSelection::AddCriteria(kBig, outer.GetHandle(), crit.GetHandle());
        if (i + 1 == CPSelection::kMaxDepth) {
            EXPECT_TRUE(CPSelection::Check(outer.GetHandle(), kBig));
        }
        std::swap(deep.GetHandleRef(), outer.GetHandleRef());
    }
    EXPECT_FALSE(CPSelection::Check(deep.GetHandle(), kBig));
}

// Any comparison reads through the evaluator's reading operations only.
bool ReadEverything(void*, void*, Handle block, const CPDataFormat& format, int16_t, bool, uint8_t,
                    const CPSelectionParam& param, uint32_t& pos)
{
    Str255 text;
    uint32_t at = pos;
    CPSelection::ReadText(block, format, param, text, at);
    at = pos;
    (void)CPSelection::ReadAmount(block, format, param, at);
    CPSelection::SkipParamData(param, pos);
    return text[0] % 2 == 0;
}

TEST(CPSelectionTest, SeededMutationsStayInsideTheBlock)
{
    CPStackHandle nested = Build({{0, false, 1, List(1, {1, 2, 3})}, {0, true, 0, Range(true, 1, 4)}});
    CPStackHandle seed = Build({{0, false, 1, ShortParam(4)},
                                {1, false, 0, CPSelection::NewParamFromHandle(kBig, kCPSelParamSelection,
                                                                              nested.GetHandle())},
                                {0, false, 1, List(0, {5, 6})}});
    const std::vector<unsigned char> base = BytesOf(seed.GetHandle());
    std::mt19937 random(20241216);
    int valid = 0;
    for (int round = 0; round < 100000; ++round) {
        std::vector<unsigned char> bytes = base;
        switch (random() % 4) {
        case 0: bytes.resize(random() % bytes.size()); break;
        case 1: bytes.resize(bytes.size() + random() % 16, uint8_t(random())); break;
        case 2: {
            // a size field made negative or huge
            const size_t at = random() % bytes.size();
            for (size_t k = at; k < at + 4 && k < bytes.size(); ++k)
                bytes[k] = (random() % 2) ? 0xFF : 0x7F;
            break;
        }
        default:
            for (int k = 0; k < 3; ++k)
                bytes[random() % bytes.size()] = uint8_t(random());
        }
        CPStackHandle h(bytes.data(), uint32_t(bytes.size()));
        if (!CPSelection::Check(h.GetHandle(), kBig))
            continue;
        ++valid;
        CPSelection header;
        uint32_t pos = 0;
        CPSelection::ReadHeader(h.GetHandle(), kBig, header, pos);
        (void)CPSelection::Evaluate(nullptr, nullptr, h.GetHandle(), kBig, header, pos, &ReadEverything);
        CPStackHandle copy(CPSelection::CopyToFormat(h.GetHandle(), kBig, CPNativeDataFormat()));
        EXPECT_TRUE(CPSelection::Check(copy.GetHandle(), CPNativeDataFormat()));
    }
    EXPECT_GT(valid, 100);
}

} // namespace

} // namespace CPSelectionTest
