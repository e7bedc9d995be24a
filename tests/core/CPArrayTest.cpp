/*
 * Checks CPArray and its typed, object, broadcasting, encodable and preference variants, from
 * element access to flattened and streamed forms. Most tests fill an array with Make or AddItem,
 * act on it and compare the contents that Items reads back. The storage tests write in native and
 * swapped order, look at the raw header bytes, read the data into a fresh array and then try
 * headers that must be refused. The broadcasting tests attach an ArrayWatcher and compare the
 * exact message sequence. Byte literals assume a little-endian host, on which the Mac resource
 * format is the swapped one.
 */
#include "core/CPArray.h"
#include "core/CPBroadcastArray.h"
#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPrefsItem.h"

#include "CPTestStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Tests tell the two formats apart by address, as in format == &kSwapped, so pass these objects
// themselves and not copies.
const CPDataFormat kNative = CPNativeDataFormat();
const CPDataFormat kSwapped = CPMacResourceDataFormat();

// Three-way result: negative, zero or positive. Comparing instead of subtracting avoids overflow
// for values far apart.
int32_t CompareInts(const int32_t& a, const int32_t& b, uint32_t, void*) { return a < b ? -1 : a > b ? 1 : 0; }

// Reads through GetItem with indexes 1 to GetCount(), since index 0 is out of range.
std::vector<int32_t> Items(const CPArray_T<int32_t>& array)
{
    std::vector<int32_t> out;
    for (uint32_t i = 1; i <= array.GetCount(); ++i) {
        int32_t v;
        array.GetItem(i, v);
        out.push_back(v);
    }
    return out;
}

CPArray_T<int32_t> Make(std::initializer_list<int32_t> values, uint32_t growStep = 5)
{
    CPArray_T<int32_t> array(growStep);
    for (int32_t v : values)
        array.AddItem(v);
    return array;
}

template <class F>
int16_t BareCode(F&& f)
{
    // Accepts a bare CPErrorCode only. A CPException passes through and fails the test, so
    // BareCode and ExceptionCode also pin down which of the two error forms an operation uses.
    try {
        f();
    } catch (CPErrorCode code) {
        return code;
    }
    // Reached only when f returned normally; the failure is recorded here, and -1 just satisfies
    // the return type.
    ADD_FAILURE() << "no bare code raised";
    return -1;
}

template <class F>
int16_t ExceptionCode(F&& f)
{
    try {
        f();
    } catch (const CPException& e) {
        return e.GetCode();
    }
    ADD_FAILURE() << "no CPException raised";
    return -1;
}

// A record whose 32-bit field is converted to the data format by the array.
struct Rec {
    // The fields add up to 8 bytes with pad spelled out, so a stored record holds no unnamed
    // padding. The stream test relies on that 8 as the element size.
    int32_t value;
    uint16_t tag;
    uint16_t pad;
};

// Overriding a name hides the base class's other overloads of it; the using declarations keep them
// visible.
class RecArray : public CPArray_T<Rec> {
public:
    using CPArray_T<Rec>::FlipItemForWrite;
    using CPArray_T<Rec>::FlipItemAfterRead;
    void FlipItemForWrite(Rec& r, const CPDataFormat* f) override { Flip(r, f); }
    void FlipItemAfterRead(Rec& r, const CPDataFormat* f) override { Flip(r, f); }

private:
    // Swapping bytes is its own inverse, so one function serves both directions: 0x01020304
    // becomes 0x04030201 and then 0x01020304 again. pad is left as it is.
    static void Flip(Rec& r, const CPDataFormat* f)
    {
        if (f->byteOrder == kCPByteOrderSwapped) {
            r.value = int32_t(CPSwap32(uint32_t(r.value)));
            r.tag = CPSwap16(r.tag);
        }
    }
};

TEST(Array, GrowsByItsStepAndIndexesFromOne)
{
    CPArray_T<int32_t> array(5);
    // Nothing is allocated until the first element arrives.
    EXPECT_EQ(array.GetHandle(), nullptr);
    std::vector<uint32_t> allocated;
    for (int32_t v = 1; v <= 11; ++v) {
        uint32_t index = 0;
        array.AddItem(v * 10, &index);
        EXPECT_EQ(index, uint32_t(v));
        allocated.push_back(array.GetAllocatedCount());
    }
    // The block grows by 5 when an add finds it full: adds 1 to 5 fit in 5 slots, the sixth raises
    // it to 10 and the eleventh to 15. The handle covers all slots, here 15 * 4 = 60 bytes, not
    // just the 11 used.
    EXPECT_EQ(allocated, (std::vector<uint32_t>{5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15}));
    int32_t first, last;
    array.GetItem(1, first);
    array.GetItem(11, last);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 110);
    EXPECT_EQ(CPGetHandleSize(array.GetHandle()), 15u * 4);
    EXPECT_FALSE(CPIsHandleLocked(array.GetHandle())); // locked only during operations
}

TEST(Array, IndexOutOfRangeRaisesCodeSevenAndChangesNothing)
{
    auto array = Make({1, 2, 3});
    int32_t v = 9;
    // The indexes just outside the valid range 1 to 3. Both the source and the target position are
    // tried.
    for (uint32_t bad : {0u, 4u}) {
        try {
            array.GetItem(bad, v);
            ADD_FAILURE();
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), 7);
            EXPECT_EQ(CPPStringView(e.GetMessage()), "Une erreur est intervenue\xCA!");
        }
        EXPECT_EQ(ExceptionCode([&] { array.SetItem(bad, v); }), 7);
        EXPECT_EQ(ExceptionCode([&] { array.RemoveItemAt(bad); }), 7);
        EXPECT_EQ(ExceptionCode([&] { array.MoveItem(1, bad); }), 7);
        EXPECT_EQ(ExceptionCode([&] { array.SwapItems(bad, 1); }), 7);
    }
    // Insertion refuses only the low end: 0 raises, while an index beyond the count appends, as
    // the next test shows.
    EXPECT_EQ(ExceptionCode([&] { array.InsertItemAt(0, v); }), 7);
    EXPECT_EQ(Items(array), (std::vector<int32_t>{1, 2, 3}));
}

TEST(Array, InsertRemoveMoveSwap)
{
    auto array = Make({1, 2, 3});
    array.InsertItemAt(array.GetCount() + 5, 4); // past the end appends
    array.InsertItemAt(1, 0);
    array.InsertItemAt(3, 15);
    EXPECT_EQ(Items(array), (std::vector<int32_t>{0, 1, 15, 2, 3, 4}));
    // The higher index goes first, so that removing 15 at position 3 does not shift the 0 at
    // position 1.
    array.RemoveItemAt(3);
    array.RemoveItemAt(1);
    EXPECT_EQ(Items(array), (std::vector<int32_t>{1, 2, 3, 4}));
    array.SwapItems(1, 4);
    EXPECT_EQ(Items(array), (std::vector<int32_t>{4, 2, 3, 1}));

    auto abc = Make({'a', 'b', 'c'}, 3); // full: the move needs a spare slot
    // The target is the element's final position: moving 1 to 3 turns a b c into b c a. The two
    // moves from 3 to 1 then give a b c and c a b.
    abc.MoveItem(1, 3);
    EXPECT_EQ(Items(abc), (std::vector<int32_t>{'b', 'c', 'a'}));
    abc.MoveItem(3, 1);
    abc.MoveItem(3, 1);
    EXPECT_EQ(Items(abc), (std::vector<int32_t>{'c', 'a', 'b'}));
}

TEST(Array, RemoveShrinksToCountPlusStepAndSetCountNeverShrinks)
{
    auto array = Make({1, 2, 3});
    // SetCount returns the previous count, hence 3 and then 20. Lowering the count keeps all 20
    // slots; only a removal gives memory back, down to 2 + 5 = 7 slots here and 0 + 5 = 5 once the
    // array is empty.
    EXPECT_EQ(array.SetCount(20), 3u);
    EXPECT_EQ(array.SetCount(3), 20u);
    EXPECT_EQ(array.GetAllocatedCount(), 20u);
    array.RemoveItemAt(1);
    EXPECT_EQ(array.GetCount(), 2u);
    EXPECT_EQ(array.GetAllocatedCount(), 7u);
    EXPECT_EQ(Items(array), (std::vector<int32_t>{2, 3}));
    array.RemoveAllItems();
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetAllocatedCount(), 5u);
}

TEST(Array, AddingAnElementOfItsOwnBlockCopiesItFirst)
{
    auto array = Make({7, 8, 9, 10, 11}); // full: the next add moves the block
    CPHandleLock lock(nullptr);
    // Points at the 8 inside the array's own block. Growing may move that block and leave the
    // pointer dangling, so the value has to be saved before the resize for the appended element to
    // be 8.
    const int32_t* inside = reinterpret_cast<const int32_t*>(*array.GetHandle()) + 1;
    array.AddItem(static_cast<const void*>(inside));
    EXPECT_EQ(Items(array), (std::vector<int32_t>{7, 8, 9, 10, 11, 8}));
    // Appending an array to itself must use the count from before the call: 6 elements become 12
    // and the loop ends there.
    EXPECT_TRUE(array.AppendArray(array));
    EXPECT_EQ(array.GetCount(), 12u);
}

TEST(Array, SortsAscendingAndSurvivesAFailingComparison)
{
    // The fixed seed makes the run repeatable, and 300 values drawn from -25 to 24 guarantee many
    // duplicates.
    std::mt19937 random(7);
    CPArray_T<int32_t> array(5);
    std::vector<int32_t> expected;
    for (int i = 0; i < 300; ++i) {
        int32_t v = int32_t(random() % 50) - 25;
        array.AddItem(v);
        expected.push_back(v);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(array.Sort(nullptr, &CompareInts));
    EXPECT_EQ(Items(array), expected);

    CPArray_T<int32_t> empty;
    // With nothing to sort the result is false, the same answer as for a comparison that throws.
    EXPECT_FALSE(empty.Sort(nullptr, &CompareInts));

    auto throwing = Make({3, 1, 2});
    auto fail = [](const int32_t&, const int32_t&, uint32_t, void*) -> int32_t { CPThrowCode(1); };
    // Sort catches what the comparison throws and returns false. The order reached by then is not
    // specified, so only the count is checked.
    EXPECT_FALSE(throwing.Sort(nullptr, fail));
    EXPECT_EQ(throwing.GetCount(), 3u);

    // A comparison that contradicts itself must not send the scans out of range.
    auto liar = [](const int32_t&, const int32_t&, uint32_t, void*) -> int32_t { return 1; };
    // No order is right for this comparison; the test asks only that the sort ends with five
    // elements.
    auto other = Make({5, 4, 3, 2, 1});
    EXPECT_TRUE(other.Sort(nullptr, liar));
    EXPECT_EQ(other.GetCount(), 5u);
}

TEST(Array, SearchSortedAndInsertSorted)
{
    auto array = Make({10, 20, 30});
    struct Case {
        int32_t key;
        bool result;
        uint32_t index;
        bool found;
    };
    // The result is the position of the first element not below the key, with found telling
    // whether it is equal: 25 gives 3 and false. A key above the last element returns false and
    // leaves both outputs alone, so index keeps its 99.
    for (const Case& c : {Case{5, true, 1, false}, Case{10, true, 1, true}, Case{20, true, 2, true},
                          Case{25, true, 3, false}, Case{30, true, 3, true}, Case{31, false, 99, false}}) {
        uint32_t index = 99;
        bool found = false;
        EXPECT_EQ(array.SearchSorted(c.key, nullptr, &CompareInts, &index, &found), c.result) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
        EXPECT_EQ(found, c.found) << c.key;
    }
    EXPECT_EQ(array.InsertSorted(31, nullptr, &CompareInts), 4u);
    // An equal key goes in after the one already there: 20 sits at position 2, so the new one
    // lands at 3.
    EXPECT_EQ(array.InsertSorted(20, nullptr, &CompareInts), 3u);
    EXPECT_EQ(array.InsertSorted(1, nullptr, &CompareInts), 1u);
    EXPECT_EQ(Items(array), (std::vector<int32_t>{1, 10, 20, 20, 30, 31}));
}

TEST(Array, FindAndIterate)
{
    auto array = Make({1, 2, 3, 4, 5});
    // Returns a plain match, unlike the three-way comparisons above; the key is the first argument
    // and the array's element the second.
    auto equal = [](const int32_t& key, const int32_t& item, uint32_t, void*) { return key == item; };
    uint32_t index = 0;
    EXPECT_TRUE(array.FindItem(4, nullptr, equal, &index));
    EXPECT_EQ(index, 4u);
    EXPECT_FALSE(array.FindItem(9, nullptr, equal, &index));

    std::vector<uint32_t> visited;
    auto visit = [](int32_t&, uint32_t i, void* context, bool&) {
        static_cast<std::vector<uint32_t>*>(context)->push_back(i);
    };
    // Both ends of the range are brought back to the last element, so 7 to 9 visits item 5 once.
    EXPECT_TRUE(array.ForEachInRange(&visited, 7, 9, visit));
    EXPECT_EQ(visited, (std::vector<uint32_t>{5}));

    visited.clear();
    auto stopAtThree = [](int32_t& item, uint32_t i, void* context, bool& stop) {
        static_cast<std::vector<uint32_t>*>(context)->push_back(i);
        item *= 10;
        stop = i == 3;
    };
    // The false result means the walk was stopped. The flag is looked at after the visit, so item
    // 3 is still multiplied, and elements are changed in place.
    EXPECT_FALSE(array.ForEach(&visited, stopAtThree));
    EXPECT_EQ(visited, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(Items(array), (std::vector<int32_t>{10, 20, 30, 4, 5}));
    CPArray_T<int32_t> empty;
    // An empty walk counts as complete. visit would dereference the null context, so this also
    // shows that it is not called.
    EXPECT_TRUE(empty.ForEach(nullptr, visit));
}

TEST(Array, CopiesOwnTheirElements)
{
    auto array = Make({1, 2});
    CPArray_T<int32_t> copy(array);
    copy.SetItem(1, 100);
    EXPECT_EQ(Items(array), (std::vector<int32_t>{1, 2}));
    array = copy;
    EXPECT_EQ(Items(array), (std::vector<int32_t>{100, 2}));
    // Equal contents in separate blocks: assignment copies the elements and does not share the
    // handle.
    EXPECT_NE(array.GetHandle(), copy.GetHandle());
}

TEST(ArrayFlattened, SizesAndHeadersFollowTheElementSize)
{
    CPArray_T<int64_t> wide;
    for (int64_t v : {1LL << 40, -5LL, 7LL})
        wide.AddItem(v);
    for (int16_t kind : {kCPFlatCount4, kCPFlatCount2}) {
        Handle h = nullptr;
        wide.CopyToHandle(h, kind);
        // Three 8-byte elements take 24 bytes, so the forms measure 28 and 26. AppendFromHandle is
        // not told the kind and has to find the header's length from the sizes: 28 leaves 4 beyond
        // a multiple of 8, 26 leaves 2.
        EXPECT_EQ(CPGetHandleSize(h), (kind == kCPFlatCount4 ? 4u : 2u) + 24);
        CPArray_T<int64_t> back;
        back.AppendFromHandle(h);
        ASSERT_EQ(back.GetCount(), 3u);
        int64_t v;
        back.GetItem(1, v);
        // 1 << 40 does not fit in 32 bits, so an element cut to half its width would show up here.
        EXPECT_EQ(v, 1LL << 40);
        CPDisposeHandle(h);
    }

    // Element size 2 flattened with a 4-byte room keeps a 2-byte count.
    CPArray_T<int16_t> narrow;
    for (int16_t v : {11, 22, 33})
        narrow.AddItem(v);
    Handle h = nullptr;
    narrow.CopyToHandle(h, kCPFlatCount4);
    ASSERT_EQ(CPGetHandleSize(h), 4u + 6);
    uint16_t count;
    std::memcpy(&count, *h, 2);
    EXPECT_EQ(count, 3);
    CPArray_T<int16_t> back;
    back.AppendFromHandle(h);
    EXPECT_EQ(back.GetCount(), 3u);
    int16_t last;
    back.GetItem(3, last);
    EXPECT_EQ(last, 33);
    CPDisposeHandle(h);

    // 7 is not a known kind, and the answer is a size of 0 instead of an exception.
    EXPECT_EQ(narrow.GetFlatSize(7), 0u);
    EXPECT_EQ(narrow.GetStreamSize(), 6u + 16);
}

TEST(ArrayFlattened, FlippedFormsReadBackInBothByteOrders)
{
    RecArray array;
    array.AddItem(Rec{0x01020304, 0x0A0B, 0});
    array.AddItem(Rec{-2, 7, 0});
    for (const CPDataFormat* format : {&kNative, &kSwapped}) {
        // Two records of 8 bytes after a 2-byte count make 18 bytes.
        std::vector<unsigned char> buffer(array.GetFlatSize(kCPFlatCount2));
        array.CopyToBufferFlipped(buffer.data(), uint32_t(buffer.size()), format);
        // The array itself is left in host form.
        Rec r;
        array.GetItem(1, r);
        EXPECT_EQ(r.value, 0x01020304);

        uint16_t count;
        int32_t first;
        // Copied out with memcpy because the first record starts at offset 2, which is not aligned
        // for an int32_t.
        std::memcpy(&count, buffer.data(), 2);
        std::memcpy(&first, buffer.data() + 2, 4);
        if (format == &kSwapped) {
            EXPECT_EQ(count, CPSwap16(2));
            EXPECT_EQ(first, int32_t(CPSwap32(0x01020304)));
        } else {
            EXPECT_EQ(count, 2);
            EXPECT_EQ(first, 0x01020304);
        }

        RecArray back;
        back.AppendFromBufferFlipped(buffer.data(), uint32_t(buffer.size()), format);
        ASSERT_EQ(back.GetCount(), 2u);
        back.GetItem(1, r);
        EXPECT_EQ(r.value, 0x01020304);
        EXPECT_EQ(r.tag, 0x0A0B);
        back.GetItem(2, r);
        EXPECT_EQ(r.value, -2);
    }
}

TEST(ArrayFlattened, CorruptFormsAreRefusedWithCodeEight)
{
    // These helpers write the low byte first, the host order this test assumes.
    auto u16 = [](uint16_t v) { return std::vector<unsigned char>{uint8_t(v), uint8_t(v >> 8)}; };
    auto u32 = [](uint32_t v) {
        return std::vector<unsigned char>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    auto join = [](std::vector<unsigned char> a, const std::vector<unsigned char>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        uint32_t elementSize;
        std::vector<unsigned char> bytes;
        const CPDataFormat* format;
    };
    const std::vector<unsigned char> twoLongs(8, 0x55);
    // Each form contradicts its own size. 11 bytes leave 3 over for 8-byte elements, and a count
    // of 5 meets only two. 0xFFFFFFFF * 4 wraps in 32 bits, so the product cannot be trusted as a
    // check. In the last case 1 would fit as it stands, but read as swapped it means 0x01000000.
    const Case cases[] = {
        {"element size 1 has no header size", 1, {1, 0, 0x42}, nullptr},
        {"header of 3 bytes", 8, {1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, nullptr},
        {"element size 3 with a 4-byte count", 3, join(u32(1), {1, 2, 3}), nullptr},
        {"count above the elements there", 4, join(u32(5), twoLongs), nullptr},
        {"huge 4-byte count", 4, join(u32(0xFFFFFFFF), twoLongs), nullptr},
        {"huge 2-byte count", 2, join(u16(0xFFFF), {1, 2}), nullptr},
        {"swapped count above the elements", 4, join(u32(CPSwap32(3)), twoLongs), &kSwapped},
        {"count that only fits unswapped", 8, join(u32(1), twoLongs), &kSwapped},
    };
    // The same bytes go through the buffer and then the handle functions. Both use one array, so a
    // partial append by the first would still be seen after the second.
    for (const Case& c : cases) {
        CPArray array(c.elementSize, 5);
        uint32_t size = uint32_t(c.bytes.size());
        auto code = c.format ? BareCode([&] { array.AppendFromBufferFlipped(c.bytes.data(), size, c.format); })
                             : BareCode([&] { array.AppendFromBuffer(c.bytes.data(), size); });
        EXPECT_EQ(code, kCPErrBadArrayHeader) << c.what;
        EXPECT_EQ(array.GetCount(), 0u) << c.what;

        Handle h = CPNewHandleWithData(c.bytes.data(), size);
        code = c.format ? BareCode([&] { array.AppendFromHandleFlipped(h, c.format); })
                        : BareCode([&] { array.AppendFromHandle(h); });
        EXPECT_EQ(code, kCPErrBadArrayHeader) << c.what;
        EXPECT_EQ(array.GetCount(), 0u) << c.what;
        CPDisposeHandle(h);
    }
}

TEST(ArrayFlattened, CopiesThatCannotBeFormedWriteNothing)
{
    auto array = Make({1, 2, 3});
    std::vector<unsigned char> small(2 + 8, 0xEE); // room for two elements only
    // Three elements need 12 bytes before any header is counted, and only 10 are there. The
    // untouched 0xEE bytes show that the size is checked before the first write.
    EXPECT_EQ(BareCode([&] { array.CopyToBuffer(small.data(), uint32_t(small.size())); }), kCPErrBadArrayHeader);
    EXPECT_EQ(small, std::vector<unsigned char>(10, 0xEE));

    CPArray bytes(1, 5);
    bytes.AppendItems(3, "abc");
    Handle h = nullptr;
    // One-byte elements have no flattened form, and 3 is not a valid kind. The handle stays null
    // on each refusal, so there is nothing to dispose of.
    EXPECT_EQ(BareCode([&] { bytes.CopyToHandle(h, kCPFlatCount4); }), kCPErrBadArrayHeader);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(BareCode([&] { array.CopyToHandle(h, 3); }), kCPErrBadArrayHeader);

    // A 2-byte count cannot hold more than 65535 elements.
    CPArray_T<int16_t> many(5);
    many.SetCount(70000);
    EXPECT_EQ(BareCode([&] { many.CopyToHandle(h, kCPFlatCount2); }), kCPErrBadArrayHeader);
    EXPECT_EQ(h, nullptr);
}

TEST(ArrayStream, WritesAndReadsBackInBothByteOrders)
{
    RecArray array;
    array.AddItem(Rec{0x11223344, 0x5566, 0});
    array.AddItem(Rec{-1, 2, 0});
    for (const CPDataFormat* format : {&kNative, &kSwapped}) {
        CPTestStream stream;
        array.Write(stream, format);
        // The stream form starts with two 32-bit words, count and element size, followed by the
        // records: 8 + 2 * 8 = 24 bytes.
        EXPECT_EQ(stream.GetLength(), 8u + 16);
        uint32_t header[2];
        int32_t first;
        std::memcpy(header, stream.Data(), 8);
        std::memcpy(&first, stream.Data() + 8, 4);
        // The element size in the header is converted as well as the count, so a reader has to use
        // the same format to recognise either.
        bool swapped = format == &kSwapped;
        EXPECT_EQ(header[0], swapped ? CPSwap32(2) : 2u);
        EXPECT_EQ(header[1], swapped ? CPSwap32(8) : 8u);
        EXPECT_EQ(first, swapped ? int32_t(CPSwap32(0x11223344)) : 0x11223344);

        stream.SetMarker(0, kCPFromStart);
        RecArray back;
        back.AddItem(Rec{9, 9, 9}); // replaced by the read
        back.ReadFromStream(stream, format);
        EXPECT_EQ(stream.GetMarker(), 24u);
        ASSERT_EQ(back.GetCount(), 2u);
        // Reading allocates exactly the two slots it needs and adds no growth step.
        EXPECT_EQ(back.GetAllocatedCount(), 2u);
        Rec r;
        back.GetItem(1, r);
        EXPECT_EQ(r.value, 0x11223344);
        EXPECT_EQ(r.tag, 0x5566);
    }
}

TEST(ArrayStream, OtherElementSizeReadsAsEmpty)
{
    auto array = Make({1, 2, 3});
    CPTestStream stream;
    array.Write(stream, &kNative);
    stream.SetMarker(0, kCPFromStart);
    CPArray_T<int16_t> other;
    other.AddItem(int16_t(5));
    other.Read(stream, &kNative);
    // The stored element size is 4 and the reader's is 2. The old element is dropped and the
    // marker stays after the 8-byte header, so the 12 bytes of elements are left unread.
    EXPECT_EQ(other.GetCount(), 0u);
    EXPECT_EQ(stream.GetMarker(), 8u);
}

TEST(ArrayStream, CorruptOrShortStreamsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
    };
    // The first asks for 12 bytes where 8 remain. In 32 bits 0x40000000 * 4 wraps to 0 and
    // 0x80000001 * 4 wraps to 4, so the count has to be compared in a way that does not overflow.
    const Case cases[] = {
        {"count above the bytes there", {3, 4, 1, 2}},
        {"huge count", {0x40000000, 4, 1}},
        {"count overflowing 32 bits once multiplied", {0x80000001, 4}},
    };
    for (const Case& c : cases) {
        CPTestStream stream;
        stream.WriteBytes(c.words.data(), uint32_t(c.words.size() * 4));
        stream.SetMarker(0, kCPFromStart);
        CPArray_T<int32_t> array;
        EXPECT_EQ(BareCode([&] { array.Read(stream, &kNative); }), kCPErrBadArrayHeader) << c.what;
        EXPECT_EQ(array.GetCount(), 0u) << c.what;
    }
    CPTestStream shortHeader;
    shortHeader.WriteBytes("\1\0\0", 3);
    shortHeader.SetMarker(0, kCPFromStart);
    CPArray_T<int32_t> array;
    // A header cut short raises a CPException from reading, whereas a complete but impossible
    // header raises a bare code.
    EXPECT_EQ(ExceptionCode([&] { array.Read(shortHeader, &kNative); }), kCPErrShortRead);
}

TEST(ArrayStream, CollectionTransfersItsCountAlone)
{
    auto array = Make({1, 2, 3});
    CPTestStream stream;
    // The qualified call bypasses the array's own override, so just the 4-byte count is written,
    // in swapped order.
    array.CPCollection::Write(stream, &kSwapped);
    EXPECT_EQ(stream.GetLength(), 4u);
    stream.SetMarker(0, kCPFromStart);
    uint32_t word;
    stream.ReadBytes(&word, 4);
    EXPECT_EQ(word, CPSwap32(3));
}

TEST(ObjectArray, HoldsPointersWithoutOwningThem)
{
    // Locals on the stack: an array that deleted its objects would fail as soon as it let go of
    // one.
    int a = 1, b = 2;
    CPObjectArray_T<int> objects;
    objects.AddObject(&a);
    objects.AddObject(nullptr); // ignored
    EXPECT_TRUE(objects.AddObjectUnique(&b));
    EXPECT_FALSE(objects.AddObjectUnique(&a));
    EXPECT_EQ(objects.GetCount(), 2u);
    EXPECT_EQ(objects.GetObject(2), &b);

    // Slots added by SetCount hold null. FindObject can look for null and finds the first such
    // slot, 3, but RemoveObject refuses null even though it is present.
    objects.SetCount(4);
    EXPECT_EQ(objects.GetObject(3), nullptr);
    EXPECT_EQ(objects.GetObject(4), nullptr);
    uint32_t index = 0;
    EXPECT_TRUE(objects.FindObject(nullptr, &index));
    EXPECT_EQ(index, 3u);
    EXPECT_TRUE(objects.RemoveObject(&a));
    EXPECT_FALSE(objects.RemoveObject(&a));
    EXPECT_FALSE(objects.RemoveObject(nullptr));
    EXPECT_TRUE(objects.FindObject(&b, &index));
    EXPECT_EQ(index, 1u);
    // After a is removed, b is at position 1 with null slots behind it, so the predicate has to
    // test the pointer before reading through it.
    auto isTwo = [](const void*, int* object, uint32_t, void*) { return object && *object == 2; };
    EXPECT_TRUE(objects.FindObjectBy(nullptr, nullptr, isTwo, &index));
    EXPECT_EQ(index, 1u);
}

// ---- broadcasting arrays

struct Message {
    // One logged message; fields that a message does not use stay 0 so that whole logs can be
    // compared.
    int32_t sub;
    int32_t a;
    int32_t b;
    bool operator==(const Message&) const = default;
};

class ArrayWatcher : public CPListener {
public:
    // The type behind data depends on sub: one int32_t index for 5 to 8, two int16_t indexes for 9
    // and 10, null otherwise. The values are copied into the log at once, so the pointer is not
    // kept.
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t sub, void* data) override
    {
        EXPECT_EQ(code, kCPArrayMessage);
        Message m{sub, 0, 0};
        if (sub >= 5 && sub <= 8)
            m.a = *static_cast<int32_t*>(data);
        if (sub == 9 || sub == 10) {
            m.a = static_cast<int16_t*>(data)[0];
            m.b = static_cast<int16_t*>(data)[1];
        }
        if (sub < 5 || sub > 10) {
            EXPECT_EQ(data, nullptr);
        }
        log.push_back(m);
    }
    std::vector<Message> log;
};

TEST(BroadcastArray, AnnouncesEveryChangeAfterMakingIt)
{
    CPBroadcastArray_T<int32_t> array;
    ArrayWatcher w;
    array.AddListener(&w);
    array.AddItem(10);
    array.AddItem(20);
    array.AddItem(30);
    array.SetItem(2, 21);
    array.InsertItemAt(9, 40);
    array.InsertItemAt(1, 5);
    array.RemoveItemAt(2);
    array.MoveItem(1, 3);
    array.SwapItems(3, 1);
    EXPECT_EQ(ExceptionCode([&] { array.SetItem(9, 1); }), 7); // sends nothing
    array.RemoveAllItems();
    // The index sent is the one really used: inserting at 9 into three elements reports 4. Move
    // and swap keep the order of their arguments, so SwapItems(3, 1) sends 3, 1. Clearing the
    // array sends the pair 1 and 2.
    std::vector<Message> expected{{6, 1, 0}, {6, 2, 0}, {6, 3, 0}, {5, 2, 0}, {7, 4, 0},  {7, 1, 0},
                                  {8, 2, 0}, {9, 1, 3}, {10, 3, 1}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(w.log, expected);
}

TEST(BroadcastArray, BulkLoadsRunInsideOneBatch)
{
    CPBroadcastArray_T<int32_t> array;
    ArrayWatcher w;
    array.AddListener(&w);
    int32_t values[] = {1, 2, 3};
    array.AppendItems(3, values);
    // A bulk append sends only the batch's start and end, 3 and 4, with no 6 for each element.
    EXPECT_EQ(w.log, (std::vector<Message>{{3, 0, 0}, {4, 0, 0}}));
    EXPECT_FALSE(array.IsLoading());

    w.log.clear();
    {
        CPStackArrayLoad outer(array);
        CPStackArrayLoad inner(array);
        array.AppendItems(3, values);
        // BeginLoad answers true when a batch is already running. Batches do not count their
        // nesting: this call has no EndLoad of its own, yet the batch is over once the guards are
        // gone.
        EXPECT_TRUE(array.BeginLoad());
    }
    EXPECT_EQ(w.log, (std::vector<Message>{{3, 0, 0}, {4, 0, 0}}));
    EXPECT_FALSE(array.EndLoad());

    CPTestStream stream;
    array.Write(stream, &kNative);
    stream.SetMarker(0, kCPFromStart);
    w.log.clear();
    array.Read(stream, &kNative);
    // Reading first clears the array, so the pair 1 and 2 falls between 3 and 4. The count is 6
    // because the stored elements replace the present ones.
    EXPECT_EQ(w.log, (std::vector<Message>{{3, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
    EXPECT_EQ(array.GetCount(), 6u);

    // A failing read still ends its batch.
    CPTestStream bad;
    bad.WriteBytes("\1\0", 2);
    bad.SetMarker(0, kCPFromStart);
    w.log.clear();
    EXPECT_ANY_THROW(array.Read(bad, &kNative));
    EXPECT_FALSE(array.IsLoading());
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(w.log.back(), (Message{4, 0, 0}));
}

TEST(BroadcastArray, SortingSendsASwapForEveryExchange)
{
    CPBroadcastArray_T<int32_t> array;
    for (int32_t v : {3, 1, 2})
        array.AddItem(v);
    // Attached after filling, so that the log holds only what the sort sends.
    ArrayWatcher w;
    array.AddListener(&w);
    EXPECT_TRUE(array.Sort(nullptr, &CompareInts));
    EXPECT_FALSE(w.log.empty());
    for (const Message& m : w.log)
        EXPECT_EQ(m.sub, 10);
    int32_t first;
    array.GetItem(1, first);
    EXPECT_EQ(first, 1);
}

// ---- records converted by their own functions

struct Stamp {
    uint32_t seconds;
};
// Found through the Stamp argument when the array template is instantiated, so both functions must
// stay in Stamp's namespace. They have to be exact inverses; unsigned arithmetic wraps, which
// keeps the round trip exact for dates before 1970 too.
void CPItemToFormat(Stamp& s, const CPDataFormat* f)
{
    if (f->dateBase == kCPDateBase1970)
        s.seconds -= kCPSeconds1904To1970;
}
void CPItemFromFormat(Stamp& s, const CPDataFormat* f)
{
    if (f->dateBase == kCPDateBase1970)
        s.seconds += kCPSeconds1904To1970;
}

TEST(EncodableArray, ConvertsEachRecordThroughItsOwnFunctions)
{
    CPEncodableArray_T<Stamp> stamps;
    stamps.AddItem(Stamp{kCPSeconds1904To1970 + 100});
    CPDataFormat windows = CPWindowsDataFormat();
    CPTestStream stream;
    stamps.Write(stream, &windows);
    uint32_t stored;
    std::memcpy(&stored, stream.Data() + 8, 4);
    // The record begins after the 8-byte stream header, and with the base moved to 1970 only the
    // 100 is left.
    EXPECT_EQ(stored, 100u);
    stream.SetMarker(0, kCPFromStart);
    CPEncodableArray_T<Stamp> back;
    back.Read(stream, &windows);
    Stamp s;
    back.GetItem(1, s);
    EXPECT_EQ(s.seconds, kCPSeconds1904To1970 + 100);
}

TEST(PrefsItemArray, SortsByName)
{
    CPPrefsItemArray items;
    for (const char* name : {"banque", "Zoe", "achat"}) {
        Str255 text;
        CPSetPString(text, name);
        items.AddItem(CPPrefsItem(int32_t(items.GetCount() + 1), text));
    }
    EXPECT_TRUE(items.SortByName());
    std::vector<std::string> names;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPPrefsItem item;
        items.GetItem(i, item);
        // emplace_back builds a std::string from the view, so the name outlives item, which is
        // destroyed at the end of each turn.
        names.emplace_back(CPPStringView(item.name));
        EXPECT_EQ(item.object, nullptr);
    }
    // Capitals sort before small letters, so "Zoe" comes first; the order follows character codes,
    // not a dictionary.
    EXPECT_EQ(names, (std::vector<std::string>{"Zoe", "achat", "banque"}));
    CPPrefsItem empty;
    EXPECT_EQ(empty.id, 0);
    EXPECT_EQ(empty.name[0], 0);
}

} // namespace
