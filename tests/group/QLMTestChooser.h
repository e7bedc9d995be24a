// A choose-resource presenter that chooses the given id and notes the prompts
// (UTF-8); nothing chosen when the id is 0.
#pragma once

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "storage/CPSetDialogs.h"

#include <string>
#include <vector>

// Installs itself as the presenter of the set dialogs on construction and puts the one it replaced
// back on destruction, so overlapping instances must end in reverse order of creation.
class QLMTestChooser : public CPSetDialogPresenter {
public:
    QLMTestChooser() : fPrevious(CPSetSetDialogPresenter(this)) {}
    ~QLMTestChooser() override { CPSetSetDialogPresenter(fPrevious); }
    QLMTestChooser(const QLMTestChooser&) = delete;
    QLMTestChooser& operator=(const QLMTestChooser&) = delete;
    bool ChooseResources(ConstStringPtr prompt, CPResourceSet&, bool, std::vector<ResID>& out) override
    {
        prompts.push_back(CPPStringToUTF8String(prompt));
        if (chosen == 0)
            return false;
        // Replaces whatever the caller had in out; on the refusal above out is left as it came, so
        // the return value decides.
        out = {chosen};
        return true;
    }
    void OpenProgress(ConstStringPtr, int16_t) override {}
    void SetProgress(int16_t) override {}
    void SetProgressMessage(ConstStringPtr) override {}
    void CloseProgress() override {}
    ResID chosen = 0;
    std::vector<std::string> prompts;

private:
    CPSetDialogPresenter* fPrevious;
};
