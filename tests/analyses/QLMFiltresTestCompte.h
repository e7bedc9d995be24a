// An account of the list fixture with real filters ('FLTR', masks stored as
// their criteria) and filter sheets ('FLTS' over them), and what a test of
// the filters table needs around it: the real criteria and matching, and
// dialogs that answer from a script.
#pragma once

#include "account/selection/QLMSelectionMaskEngine.h"
#include "documents/QLMCompteFiltersSet.h"
#include "documents/QLMCompteSetDialogs.h"
#include "documents/QLMSelectionMaskCriteria.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/core/CPTestAlerts.h"

#include <deque>

class QLMFiltresTestCompte : public QLMListTestCompte {
public:
    using QLMListTestCompte::QLMListTestCompte;
    CPResourceSet* GetFiltersSet() override { return &fFilters; }
    CPResourceSet* GetFiltersSetsSet() override { return &fSheets; }
    CPResourceSet* GetSetOfType(ResType type) override
    {
        if (type == fFilters.GetType())
            return &fFilters;
        if (type == fSheets.GetType())
            return &fSheets;
        return QLMListTestCompte::GetSetOfType(type);
    }

private:
    QLMCompteFiltersSet fFilters{this, &Storage()};
    QLMCompteFiltersSetsSet fSheets{this, &Storage(), &Indexes(), &fFilters};
};

// The real masks, installed as the program's entry installs them.
class QLMRealMasks {
public:
    QLMRealMasks() : fCriteria(QLMSetSelectionCriteria(&criteria)), fMatcher(QLMSetSelectionMatcher(&matcher)) {}
    ~QLMRealMasks()
    {
        QLMSetSelectionMatcher(fMatcher);
        QLMSetSelectionCriteria(fCriteria);
    }
    QLMSelectionMaskCriteria criteria;
    QLMSelectionMaskMatcher matcher;

private:
    QLMSelectionCriteria* fCriteria;
    QLMSelectionMatcher* fMatcher;
};

// The mask dialog confirms what the test prepared; the resource chooser answers as told.
class QLMFiltresTestDialogs : public QLMTestDialogs, public QLMCompteSetDialogs {
public:
    QLMFiltresTestDialogs() : fPrevious(QLMSetCompteSetDialogs(this)) {}
    ~QLMFiltresTestDialogs() override { QLMSetCompteSetDialogs(fPrevious); }

    bool RunSelectionMaskDialog(QLMCompte&, StringPtr, QLMSelectionMask& mask, int16_t, int16_t, int16_t,
                                int16_t) override
    {
        ++maskDialogs;
        if (editMask)
            editMask(mask);
        return confirmMask;
    }
    bool ChooseResource(QLMCompte&, ConstStringPtr prompt, CPResourceSet&, ResID& outId) override
    {
        prompts.push_back(Text(prompt));
        outId = chosenResource;
        return chosenResource != 0;
    }

    std::function<void(QLMSelectionMask&)> editMask;
    bool confirmMask = true;
    int maskDialogs = 0;
    ResID chosenResource = 0;

private:
    QLMCompteSetDialogs* fPrevious;
};

// Alerts recorded; texts asked answered in turn (an empty queue cancels).
class QLMScriptedPresenter : public CPRecordingPresenter {
public:
    bool AskText(ConstStringPtr question, StringPtr text) override
    {
        asked.emplace_back(CPPStringView(question));
        proposed.emplace_back(CPPStringView(text));
        if (answers.empty())
            return false;
        CPSetPString(text, answers.front());
        answers.pop_front();
        return true;
    }

    std::deque<std::string> answers;
};
