// A calendar kept as an iCalendar (.ics) file: its tasks (VTODO) carry their
// identifier in the property "X-QLMID". The file is read when opened and
// written whole by Save.
#pragma once

#include "group/QLMUserLinks.h"

#include <memory>
#include <string>
#include <vector>

class QLMIcsCalendar : public QLMCalendar {
public:
    // Null when the file exists and cannot be read.
    static std::unique_ptr<QLMIcsCalendar> Open(const CPFileSpec& file, std::string_view name);

    ~QLMIcsCalendar() override;

    QLMCalendarTask* FindTask(std::string_view identifier) override;
    QLMCalendarTask* NewTask() override;
    bool Save() override;

    // The whole file's text.
    std::string ToText() const;

private:
    class Task;
    QLMIcsCalendar(const CPFileSpec& file, std::string_view name);
    bool Parse(std::string_view text);

    CPFileSpec fFile;
    std::string fName;
    std::vector<std::unique_ptr<Task>> fTasks;
};
