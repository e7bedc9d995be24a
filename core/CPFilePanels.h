// The open and save panels and the desktop workspace (reveal, open with the
// default application), behind services that the user interface installs.
// With none installed, panels answer cancel and the workspace false.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"

#include <functional>
#include <memory>
#include <span>

// The desktop's answer for one item handed to it: whether an application took it.
using CPDesktopAnswer = std::function<void(bool)>;

class CPFilePanelServices {
public:
    virtual ~CPFilePanelServices() = default;

    // One existing file; types empty for any file.
    virtual bool AskFileToOpen(ConstStringPtr prompt, const CPFileSpec* start, std::span<const OSType> types,
                               CPFileSpec& out) = 0;
    // One file (no folder), button "Select".
    virtual bool AskFileToSelect(ConstStringPtr prompt, const CPFileSpec* startFolder,
                                 std::span<const OSType> types, CPFileSpec& out) = 0;
    // The type code filters nothing.
    virtual bool AskFileToSave(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder,
                               OSType type, CPFileSpec& out) = 0;
    // One folder, button "Choisir"; none where the services have no such dialog.
    virtual bool AskFolder(ConstStringPtr /*message*/, const CPFileSpec* /*startFolder*/, CPFileSpec& /*out*/)
    {
        return false;
    }
    virtual bool RevealItem(const CPFileSpec& spec) = 0;
    virtual bool OpenItem(const CPFileSpec& spec) = 0;
    // The same, answered once whether it was shown: at once, or from the event loop once the desktop's opener has
    // said whether it found an application (the window goes on meanwhile). An empty answer is not called.
    virtual void RevealItemAnswering(const CPFileSpec& spec, CPDesktopAnswer answer)
    {
        const bool shown = RevealItem(spec);
        if (answer)
            answer(shown);
    }
    virtual void OpenItemAnswering(const CPFileSpec& spec, CPDesktopAnswer answer)
    {
        const bool shown = OpenItem(spec);
        if (answer)
            answer(shown);
    }
    // Printed by the desktop's application for its kind; false where none prints it.
    virtual bool PrintItem(const CPFileSpec& /*spec*/) { return false; }
};

// Installs the services (not owned; null removes them); returns the previous ones.
CPFilePanelServices* CPSetFilePanelServices(CPFilePanelServices* services);
CPFilePanelServices* CPGetFilePanelServices();

// start may be null; typeCount -1 (or 0 or less) for any type.
bool CPAskFileToOpen(ConstStringPtr prompt, const CPFileSpec* start, const OSType* types, int16_t typeCount,
                     CPFileSpec& out);
bool CPAskFileToSelect(ConstStringPtr prompt, const CPFileSpec* startFolder, const OSType* types,
                       int16_t typeCount, CPFileSpec& out);
bool CPAskFileToSave(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder, OSType type,
                     CPFileSpec& out);
bool CPAskFolder(ConstStringPtr message, const CPFileSpec* startFolder, CPFileSpec& out);

// The answers for the items one command hands to the desktop, gathered: once the command has handed them all (the
// gatherer's end) and every one awaited has answered, notShown is called once when any was not shown, whether the
// last answer came at once or later.
class CPDesktopAnswers {
public:
    explicit CPDesktopAnswers(std::function<void()> notShown);
    // Answers still awaited are gathered after it; notShown runs here when all are in.
    ~CPDesktopAnswers();
    CPDesktopAnswers(const CPDesktopAnswers&) = delete;
    CPDesktopAnswers& operator=(const CPDesktopAnswers&) = delete;

    // The answer of one more item, handed to the desktop; each, when given, hears that item's answer first.
    CPDesktopAnswer Await(CPDesktopAnswer each = {});
    // An item that could not be handed at all.
    void NotShown();

private:
    struct State;
    std::shared_ptr<State> fState;
};
