/*
 * Gives the balances their tasks over a calendar. FindTask and NewTask wrap the calendar's to-dos
 * in Task objects kept in fTasks, the caller fills them through Set, and Save then stores them one
 * after the other and closes the calendar. QLMCalendarFile::Open supplies a calendar that lives in
 * a file.
 */
#include "links/QLMCalendarFile.h"

#include "core/CPException.h"
#include "core/CPUnicode.h"
#include "links/MacAppleiCalCalendar.h"

class QLMCalendarTasks::Task : public QLMCalendarTask {
public:
    explicit Task(CPCalendarToDo* todo) : fToDo(todo) {}

    std::string GetIdentifier() const override
    {
        Str255 id = {0};
        fToDo->GetIdentifier(id);
        return CPPStringToUTF8String(id);
    }
    void Set(CPDate date, std::string_view title, std::string_view notes) override
    {
        fToDo->SetDueDate(date);
        // The texts as they come, beyond the 255 bytes of a length-prefixed string.
        fToDo->SetTitleText(title);
        fToDo->SetNotesText(notes);
    }
    bool Store() { return fToDo->Save(); }

private:
    std::unique_ptr<CPCalendarToDo> fToDo;
};

QLMCalendarTasks::QLMCalendarTasks(std::unique_ptr<CPCalendar> calendar) : fCalendar(std::move(calendar)) {}

std::string QLMCalendarTasks::GetPlace() const { return fCalendar->GetPlace(); }

// Defined here, where Task is complete, as the header only declares it.
QLMCalendarTasks::~QLMCalendarTasks() = default;

QLMCalendarTask* QLMCalendarTasks::FindTask(std::string_view identifier)
{
    Str255 wanted;
    CPCalendarToDo* todo = nullptr;
    if (identifier.empty() || !fCalendar->FindToDo(CPUTF8StringToPString(identifier, wanted), todo) || !todo)
        return nullptr;
    // The vector holds pointers, so the task handed out keeps its address when fTasks grows, and
    // it lives as long as this object.
    fTasks.push_back(std::make_unique<Task>(todo));
    return fTasks.back().get();
}

QLMCalendarTask* QLMCalendarTasks::NewTask()
{
    CPCalendarToDo* todo = nullptr;
    if (!fCalendar->NewToDo(todo) || !todo)
        return nullptr;
    fTasks.push_back(std::make_unique<Task>(todo));
    return fTasks.back().get();
}

bool QLMCalendarTasks::Save()
{
    bool stored = true;
    // Store comes before the && so that a failed task does not keep the later ones from being
    // stored.
    for (const std::unique_ptr<Task>& task : fTasks)
        stored = task->Store() && stored;
    try {
        fCalendar->Close();
    } catch (const CPException&) {
        return false;
    }
    return stored;
}

std::unique_ptr<QLMCalendarFile> QLMCalendarFile::Open(const CPFileSpec& folder, std::string_view name)
{
    auto calendar = std::make_unique<MacAppleiCalCalendar>(folder, name, "X-QLMID");
    if (!calendar->Open())
        return nullptr;
    return std::unique_ptr<QLMCalendarFile>(new QLMCalendarFile(std::move(calendar)));
}
