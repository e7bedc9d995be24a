#include "core/CPFilePanels.h"

namespace {

CPFilePanelServices* gServices = nullptr;

std::span<const OSType> TypeList(const OSType* types, int16_t typeCount)
{
    if (types == nullptr || typeCount <= 0)
        return {};
    return {types, size_t(typeCount)};
}

} // namespace

CPFilePanelServices* CPSetFilePanelServices(CPFilePanelServices* services)
{
    CPFilePanelServices* previous = gServices;
    gServices = services;
    return previous;
}

CPFilePanelServices* CPGetFilePanelServices() { return gServices; }

struct CPDesktopAnswers::State {
    std::function<void()> notShown;
    int awaited = 0;
    bool failed = false;
    bool handed = false;

    // Said once, when the command is done and nothing is awaited any more.
    void SayWhenDone()
    {
        if (!handed || awaited > 0 || !failed || !notShown)
            return;
        const std::function<void()> say = std::move(notShown);
        notShown = nullptr;
        say();
    }
};

CPDesktopAnswers::CPDesktopAnswers(std::function<void()> notShown) : fState(std::make_shared<State>())
{
    fState->notShown = std::move(notShown);
}

CPDesktopAnswers::~CPDesktopAnswers()
{
    fState->handed = true;
    try {
        fState->SayWhenDone();
    } catch (...) {
        // Saying it failed: nothing more can be said from here.
    }
}

CPDesktopAnswer CPDesktopAnswers::Await(CPDesktopAnswer each)
{
    ++fState->awaited;
    // Whichever holds the answer last keeps the state: the opener may answer after the command.
    return [state = fState, each = std::move(each), answered = std::make_shared<bool>(false)](bool shown) {
        if (*answered)
            return;
        *answered = true;
        if (each)
            each(shown);
        state->failed = state->failed || !shown;
        --state->awaited;
        state->SayWhenDone();
    };
}

void CPDesktopAnswers::NotShown() { fState->failed = true; }

bool CPAskFileToOpen(ConstStringPtr prompt, const CPFileSpec* start, const OSType* types, int16_t typeCount,
                     CPFileSpec& out)
{
    return gServices != nullptr && gServices->AskFileToOpen(prompt, start, TypeList(types, typeCount), out);
}

bool CPAskFileToSelect(ConstStringPtr prompt, const CPFileSpec* startFolder, const OSType* types,
                       int16_t typeCount, CPFileSpec& out)
{
    return gServices != nullptr && gServices->AskFileToSelect(prompt, startFolder, TypeList(types, typeCount), out);
}

bool CPAskFileToSave(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder, OSType type,
                     CPFileSpec& out)
{
    return gServices != nullptr && gServices->AskFileToSave(message, proposedName, startFolder, type, out);
}

bool CPAskFolder(ConstStringPtr message, const CPFileSpec* startFolder, CPFileSpec& out)
{
    return gServices != nullptr && gServices->AskFolder(message, startFolder, out);
}
