// The calendar interface's generic operations over a small in-memory
// calendar, and its defaults.
#include "core/CPCalendar.h"

#include "core/CPPString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CPCalendarTest {

namespace {

// Overrides the identifier alone, so its other answers are those of the base class, which the last
// test reads.
class Event : public CPCalendarEvent {
public:
    explicit Event(std::string id) : fId(std::move(id)) {}
    StringPtr GetIdentifier(StringPtr out) override { return CPSetPString(out, fId); }

private:
    std::string fId;
};

// Events by identifier; removals fail once failAfter of them succeeded.
class Calendar : public CPCalendar {
public:
    std::vector<std::string> ids;
    int failAfter = 1000;
    // Counts failed fetches too, so zero means that GetEvent was not called.
    int fetched = 0;

    uint32_t CountEvents() override { return uint32_t(ids.size()); }
    bool GetEvent(uint32_t index, CPCalendarEvent*& out) override
    {
        ++fetched;
        // Indexes start at 1. The identifier "broken" stands for an event that cannot be fetched,
        // and out is then left as it was.
        if (index < 1 || index > ids.size() || ids[index - 1] == "broken")
            return false;
        out = new Event(ids[index - 1]);
        return true;
    }
    bool RemoveEvent(uint32_t index) override
    {
        // The count is tested before it drops: with failAfter at 1 the first call succeeds and the
        // second fails.
        if (failAfter-- <= 0 || index < 1 || index > ids.size())
            return false;
        ids.erase(ids.begin() + (index - 1));
        return true;
    }
};

} // namespace

TEST(CPCalendarTest, FindingComparesIdentifiersExactly)
{
    Calendar calendar;
    // The search has to go on past the failed fetch and past a name that differs in case alone.
    calendar.ids = {"broken", "Rent-1", "rent-1"};
    CPCalendarEvent* found = nullptr;
    ASSERT_TRUE(calendar.FindEvent(CPPString("rent-1"), found));
    Str255 id;
    EXPECT_EQ(std::string(CPPStringView(found->GetIdentifier(id))), "rent-1");
    // GetEvent made this object with new, and the caller of FindEvent has to delete it.
    delete found;
    found = nullptr;
    EXPECT_FALSE(calendar.FindEvent(CPPString("RENT-1"), found));
    EXPECT_EQ(found, nullptr);

    CPCalendar defaults;
    EXPECT_FALSE(defaults.FindEvent(CPPString("x"), found));
    CPCalendarToDo* todo = nullptr;
    EXPECT_FALSE(defaults.FindToDo(CPPString("x"), todo));
    EXPECT_FALSE(defaults.Open());
    EXPECT_TRUE(defaults.RemoveAllEvents()) << "an empty calendar is emptied";
    EXPECT_TRUE(defaults.RemoveAllToDos());
    Calendar empty;
    EXPECT_FALSE(empty.FindEvent(CPPString("x"), found));
    EXPECT_EQ(empty.fetched, 0) << "nothing fetched without events";
}

TEST(CPCalendarTest, RemovingAllStopsAtTheFirstFailure)
{
    Calendar calendar;
    calendar.ids = {"a", "b", "c", "d"};
    calendar.failAfter = 1;
    EXPECT_FALSE(calendar.RemoveAllEvents());
    // Removal works from the front: "a" went before the second call failed, and the rest keep
    // their order.
    EXPECT_EQ(calendar.ids, (std::vector<std::string>{"b", "c", "d"}));
    calendar.failAfter = 1000;
    EXPECT_TRUE(calendar.RemoveAllEvents());
    EXPECT_TRUE(calendar.ids.empty());
}

TEST(CPCalendarTest, EventDefaults)
{
    Event event("e");
    // Filled beforehand, so a length of 0 shows that GetTitle wrote an empty title.
    Str255 text = {3, 'a', 'b', 'c'};
    EXPECT_EQ(event.GetStartDate(), 0u);
    EXPECT_TRUE(event.IsAllDay());
    EXPECT_EQ(event.GetTitle(text)[0], 0);
    EXPECT_FALSE(event.Save());
}

} // namespace CPCalendarTest
