// A presenter that records the alerts shown and answers prompts as told.
#pragma once

#include "core/CPAlerts.h"
#include "core/CPPString.h"

#include <string>
#include <vector>

class CPRecordingPresenter : public CPAlertPresenter {
public:
    CPRecordingPresenter() : fPrevious(CPSetAlertPresenter(this)) {}
    ~CPRecordingPresenter() override { CPSetAlertPresenter(fPrevious); }

    void ShowAlert(ConstStringPtr message) override { shown.emplace_back(CPPStringView(message)); }
    // Shown as alerts are, and kept apart too: a note says what went well, with the information icon.
    void ShowNote(ConstStringPtr message) override
    {
        ShowAlert(message);
        notes.emplace_back(CPPStringView(message));
    }
    bool AskYesNo(ConstStringPtr message) override
    {
        asked.emplace_back(CPPStringView(message));
        return answer;
    }
    bool AskOkCancel(ConstStringPtr message) override { return AskYesNo(message); }
    bool AskText(ConstStringPtr question, StringPtr text) override
    {
        asked.emplace_back(CPPStringView(question));
        proposed.emplace_back(CPPStringView(text));
        CPSetPString(text, typed);
        return answer;
    }

    std::vector<std::string> shown;
    std::vector<std::string> notes;
    std::vector<std::string> asked;
    // The texts AskText was given to show.
    std::vector<std::string> proposed;
    bool answer = true;
    std::string typed;

private:
    CPAlertPresenter* fPrevious;
};
