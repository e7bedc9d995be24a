// The group's calendar as the balances write it: a calendar file in a
// folder, its tasks the file's to-dos marked by "X-QLMID".
#pragma once

#include "group/QLMUserLinks.h"
#include "links/MacAppleiCalCalendar.h"

#include <memory>
#include <string_view>
#include <vector>

class QLMCalendarFile : public QLMCalendar {
public:
    // Null when the calendar cannot be opened (its folder missing, its file not a calendar).
    static std::unique_ptr<QLMCalendarFile> Open(const CPFileSpec& folder, std::string_view name);
    ~QLMCalendarFile() override;

    QLMCalendarTask* FindTask(std::string_view identifier) override;
    QLMCalendarTask* NewTask() override;
    // Stores the tasks and writes the file, which closes the calendar; false
    // when it could not be written.
    bool Save() override;

private:
    class Task;
    QLMCalendarFile(const CPFileSpec& folder, std::string_view name);

    MacAppleiCalCalendar fCalendar;
    std::vector<std::unique_ptr<Task>> fTasks;
};
