#include "links/QLMCalendarFile.h"

#include "core/CPException.h"

class QLMCalendarFile::Task : public QLMCalendarTask {
public:
    explicit Task(CPCalendarToDo* todo) : fToDo(todo) {}

    std::string GetIdentifier() const override { return Item().GetIdentifierText(); }
    void Set(CPDate date, std::string_view title, std::string_view notes) override
    {
        fToDo->SetDueDate(date);
        // The texts as they come, beyond the 255 bytes of a length-prefixed string.
        Item().SetTextProperty("SUMMARY", title);
        Item().SetTextProperty("DESCRIPTION", notes);
    }
    void Store() { fToDo->Save(); }

private:
    MacAppleiCalCalendarItem& Item() const { return *static_cast<MacAppleiCalCalendarToDo*>(fToDo.get()); }
    std::unique_ptr<CPCalendarToDo> fToDo;
};

QLMCalendarFile::QLMCalendarFile(const CPFileSpec& folder, std::string_view name)
    : fCalendar(folder, name, "X-QLMID")
{
}

QLMCalendarFile::~QLMCalendarFile() = default;

std::unique_ptr<QLMCalendarFile> QLMCalendarFile::Open(const CPFileSpec& folder, std::string_view name)
{
    std::unique_ptr<QLMCalendarFile> calendar(new QLMCalendarFile(folder, name));
    if (!calendar->fCalendar.Open())
        return nullptr;
    return calendar;
}

QLMCalendarTask* QLMCalendarFile::FindTask(std::string_view identifier)
{
    for (uint32_t i = 1; i <= fCalendar.CountToDos(); ++i) {
        CPCalendarToDo* todo = nullptr;
        if (!fCalendar.GetToDo(i, todo))
            continue;
        auto task = std::make_unique<Task>(todo);
        if (task->GetIdentifier() == identifier) {
            fTasks.push_back(std::move(task));
            return fTasks.back().get();
        }
    }
    return nullptr;
}

QLMCalendarTask* QLMCalendarFile::NewTask()
{
    CPCalendarToDo* todo = nullptr;
    fCalendar.NewToDo(todo);
    fTasks.push_back(std::make_unique<Task>(todo));
    return fTasks.back().get();
}

bool QLMCalendarFile::Save()
{
    for (const std::unique_ptr<Task>& task : fTasks)
        task->Store();
    try {
        fCalendar.Close();
    } catch (const CPException&) {
        return false;
    }
    return true;
}
