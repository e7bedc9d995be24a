/*
 * Tests relocatable memory blocks reached through a Handle, then the link that makes a
 * CPLifeControler delete its dependants. A Handle points to the block's address, which may change
 * when the block grows, so the tests watch *h as well as size and content. Locking forbids the
 * move, and the growth that needs one then fails. The lifetime tests give each Dependant a shared
 * log and read the order of destruction from it.
 */
#include "core/CPHandle.h"
#include "core/CPException.h"
#include "core/CPLifeControler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Bytes(Handle h)
{
    // The lock holds the block in place while it is copied. The length is given explicitly because
    // the content may include zero bytes.
    CPHandleLock lock(h);
    return std::string(lock.GetPtr(), CPGetHandleSize(h));
}

TEST(Handle, NewHandlesAreZeroFilledAndGrowZeroFilled)
{
    CPStackHandle holder(uint32_t(8));
    Handle h = holder.GetHandle();
    EXPECT_EQ(Bytes(h), std::string(8, '\0'));
    std::memset(*h, 'x', 8);
    // Shrinking leaves old x bytes behind the new end; growing back to 6 must show zeros there,
    // not those bytes.
    CPSetHandleSize(h, 3);
    CPSetHandleSize(h, 6);
    EXPECT_EQ(Bytes(h), std::string("xxx\0\0\0", 6));
    CPSetHandleSize(h, 4000);
    EXPECT_EQ(CPGetHandleSize(h), 4000u);
    EXPECT_EQ(Bytes(h).substr(3), std::string(3997, '\0'));
}

TEST(Handle, NullHandlesAreHarmless)
{
    EXPECT_EQ(CPGetHandleSize(nullptr), 0u);
    EXPECT_EQ(CPSetHandleSize(nullptr, 10), nullptr);
    EXPECT_EQ(CPDuplicateHandle(nullptr), nullptr);
    Handle h = nullptr;
    // Disposing takes the variable itself and sets it to null, so a null one must pass through as
    // well.
    CPDisposeHandle(h);
    CPHandleLock lock(nullptr);
    EXPECT_EQ(lock.GetPtr(), nullptr);
    { CPStackHandle none(Handle(nullptr)); }
}

TEST(Handle, LockRestoresTheStateItFound)
{
    CPStackHandle holder(uint32_t(4));
    Handle h = holder.GetHandle();
    {
        CPHandleLock lock(h);
        EXPECT_TRUE(CPIsHandleLocked(h));
        EXPECT_EQ(lock.GetPtr(), *h);
    }
    EXPECT_FALSE(CPIsHandleLocked(h));

    // The block is locked by hand before the guard comes. If the guard simply unlocked at its end,
    // an inner guard would free a block that an outer one still relies on.
    CPHLock(h);
    { CPHandleLock lock(h); }
    EXPECT_TRUE(CPIsHandleLocked(h));
    EXPECT_EQ(CPHGetState(h) & kCPHandleLockedBit, kCPHandleLockedBit);
    CPHUnlock(h);
}

TEST(Handle, LockedBlockKeepsItsAddressOrRefusesToGrow)
{
    CPStackHandle holder(uint32_t(16));
    Handle h = holder.GetHandle();
    std::memcpy(*h, "0123456789abcdef", 16);
    CPHandleLock lock(h);
    char* address = lock.GetPtr();
    // The block was made for 16 bytes, so going down to 8 and back up to 12 needs no move and is
    // allowed under the lock.
    CPSetHandleSize(h, 8);
    CPSetHandleSize(h, 12); // within the block: stays in place
    EXPECT_EQ(*h, address);
    try {
        // 1 MiB does not fit in place, and the lock forbids moving, so the call must throw and
        // leave address, size and content alone.
        CPSetHandleSize(h, 1 << 20);
        ADD_FAILURE() << "a locked block grew";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), kCPMemFullErr);
        EXPECT_EQ(CPPStringView(e.GetMessage()), "Une erreur de m\x8Emoire est intervenue\xCA!");
    }
    EXPECT_EQ(*h, address);
    EXPECT_EQ(CPGetHandleSize(h), 12u); // left as it was
    // Only the first 8 bytes are compared, since the rest was cut off by the shrink.
    EXPECT_EQ(std::string(address, 8), "01234567");
}

TEST(Handle, ReservedRoomTakesAppendsInPlace)
{
    CPStackHandle holder(uint32_t(4));
    Handle h = holder.GetHandle();
    std::memcpy(*h, "abcd", 4);
    // Reserving changes the room, not the size, which stays 4. The appends reach 4 + 1000 * 10 =
    // 10004 bytes, well within 65536, so the block has no reason to move.
    CPReserveHandleRaw(h, 1 << 16);
    EXPECT_EQ(CPMemError(), kCPMemNoErr);
    EXPECT_EQ(CPGetHandleSize(h), 4u);
    const char* block = *h;
    for (int i = 0; i < 1000; ++i)
        CPAppendToHandle(h, "0123456789", 10);
    EXPECT_EQ(*h, block); // never moved, never copied
    EXPECT_EQ(CPGetHandleSize(h), 10004u);
    EXPECT_EQ(std::string(*h, 14), "abcd0123456789");
    // A locked block gets no room, and keeps its place and size.
    CPHandleLock lock(h);
    CPReserveHandleRaw(h, 1 << 20);
    // A failed reservation is reported through CPMemError, without the exception that
    // CPSetHandleSize throws on a locked block.
    EXPECT_EQ(CPMemError(), kCPMemFullErr);
    EXPECT_EQ(*h, block);
    EXPECT_EQ(CPGetHandleSize(h), 10004u);
}

TEST(Handle, CopiesAndAppends)
{
    CPStackHandle a("abc", 3);
    CPStackHandle copy(CPDuplicateHandle(a.GetHandle()));
    CPAppendToHandle(a.GetHandle(), "de", 2);
    EXPECT_EQ(Bytes(a.GetHandle()), "abcde");
    EXPECT_EQ(Bytes(copy.GetHandle()), "abc");

    CPAppendHandleToHandle(copy.GetHandle(), a.GetHandle());
    EXPECT_EQ(Bytes(copy.GetHandle()), "abcabcde");
    // The source must come back unlocked, or it could no longer grow in the appends below.
    EXPECT_FALSE(CPIsHandleLocked(a.GetHandle()));

    // Appending a handle (or its own bytes) to itself, across a move of the block.
    CPAppendHandleToHandle(a.GetHandle(), a.GetHandle());
    EXPECT_EQ(Bytes(a.GetHandle()), "abcdeabcde");
    // The source lies inside the block being grown. If the block moves, the old pointer is stale,
    // so the append has to find the bytes again in the new place.
    CPAppendToHandle(a.GetHandle(), *a.GetHandle() + 5, 5);
    EXPECT_EQ(Bytes(a.GetHandle()), "abcdeabcdeabcde");

    // Unlike the size and copy calls, which accept a null handle, an append has nowhere to put its
    // bytes and throws.
    EXPECT_THROW(CPAppendToHandle(nullptr, "x", 1), CPException);
}

TEST(Handle, HoldersOwnTheirBlocks)
{
    CPStackPtr block("xyz", 3);
    EXPECT_EQ(std::string(block.GetPtr(), 3), "xyz");
    EXPECT_EQ(block.GetSize(), 3u);
    CPStackPtr zeros(5);
    EXPECT_EQ(std::string(zeros.GetPtr(), 5), std::string(5, '\0'));

    Handle kept;
    {
        CPStackHandle holder;
        EXPECT_EQ(CPGetHandleSize(holder.GetHandle()), 0u);
        // Detach hands the block over: the holder's destructor no longer frees it, and the caller
        // must dispose of it.
        kept = holder.Detach();
        EXPECT_EQ(holder.GetHandle(), nullptr);
    }
    EXPECT_EQ(CPGetHandleSize(kept), 0u);
    CPDisposeHandle(kept);
    EXPECT_EQ(kept, nullptr);
}

// ---- lifetime link

class Dependant : public CPLifeDependant {
public:
    // The base constructor registers the object with c. log is kept by reference and must outlive
    // the object, so the tests declare it before the controller.
    Dependant(CPLifeControler* c, std::string name, std::vector<std::string>& log)
        : CPLifeDependant(c), fName(std::move(name)), fLog(log)
    {
    }
    ~Dependant() override
    {
        // The name is logged before onDelete runs, so a dependant that deletes another appears
        // ahead of it.
        fLog.push_back(fName);
        if (onDelete)
            onDelete();
    }
    std::function<void()> onDelete;

private:
    std::string fName;
    std::vector<std::string>& fLog;
};

TEST(LifeControler, DeletesDependantsFirstRegisteredFirst)
{
    std::vector<std::string> log;
    auto controler = std::make_unique<CPLifeControler>();
    new Dependant(controler.get(), "A", log); // owned by the controller from here on
    auto* b = new Dependant(controler.get(), "B", log);
    new Dependant(controler.get(), "C", log);
    // Neither a second registration nor a null may add an entry; b listed twice would be deleted
    // twice.
    controler->AddDependant(b);
    controler->AddDependant(nullptr);
    EXPECT_EQ(controler->GetDependants().GetCount(), 3u);
    controler.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(LifeControler, ADependantDeletedEarlyLeavesTheList)
{
    std::vector<std::string> log;
    CPLifeControler controler;
    auto* a = new Dependant(&controler, "A", log);
    std::unique_ptr<Dependant> b(new Dependant(&controler, "B", log));
    auto* c = new Dependant(&controler, "C", log);
    // Deleting b must take it off the list, or the controller would delete it again at the end of
    // the test. The entries behind it move up, so C becomes number 2.
    b.reset();
    ASSERT_EQ(controler.GetDependants().GetCount(), 2u);
    EXPECT_EQ(controler.GetDependants().GetObject(1), a);
    EXPECT_EQ(controler.GetDependants().GetObject(2), c);
    EXPECT_FALSE(controler.RemoveDependant(nullptr));
}

TEST(LifeControler, DependantsThatDeleteOrAddOthersDuringTheirDestruction)
{
    std::vector<std::string> log;
    auto controler = std::make_unique<CPLifeControler>();
    auto* a = new Dependant(controler.get(), "A", log);
    auto* b = new Dependant(controler.get(), "B", log);
    new Dependant(controler.get(), "C", log);
    // The callback needs a plain pointer, because reset() empties the unique_ptr before it deletes
    // the controller.
    CPLifeControler* raw = controler.get();
    // B disappears while the controller is working through its list, so the controller must not
    // hold on to a copy of the list or to a next entry taken beforehand.
    a->onDelete = [b] { delete b; };
    // C, while dying, registers a late dependant, which goes the same way.
    static_cast<Dependant*>(controler->GetDependants().GetObject(3))->onDelete = [raw, &log] {
        new Dependant(raw, "D", log);
    };
    // A logs itself and deletes B, then C logs itself and adds D. The controller has to go on
    // until the list is empty, or D would never be deleted.
    controler.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "D"}));
}

} // namespace
