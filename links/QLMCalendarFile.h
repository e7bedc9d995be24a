// The group's calendar as the balances write it: its tasks are the to-dos
// of a calendar, found again by the identifier the group keeps. The
// calendar is the desktop store's task list named after the group or, where
// no store runs, the group's calendar file beside the group file, its
// to-dos marked by "X-QLMID".
#pragma once

#include "group/QLMUserLinks.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLMCalendarTasks : public QLMCalendar {
public:
    // An opened calendar.
    explicit QLMCalendarTasks(std::unique_ptr<CPCalendar> calendar);
    ~QLMCalendarTasks() override;

    QLMCalendarTask* FindTask(std::string_view identifier) override;
    QLMCalendarTask* NewTask() override;
    // Stores the tasks and closes the calendar; false when one could not be
    // stored or the calendar written.
    bool Save() override;
    std::string GetPlace() const override;

private:
    class Task;
    std::unique_ptr<CPCalendar> fCalendar;
    std::vector<std::unique_ptr<Task>> fTasks;
};

// The calendar file "<name>.ics" in a folder.
class QLMCalendarFile : public QLMCalendarTasks {
public:
    // Null when it cannot be opened (its folder missing, its file not a calendar).
    static std::unique_ptr<QLMCalendarFile> Open(const CPFileSpec& folder, std::string_view name);

private:
    using QLMCalendarTasks::QLMCalendarTasks;
};
