// An account on a real file with a few categories, the program's dialog and
// menu definitions, the real criteria engine (so saved selections are stored
// as the program stores them), prompts answered from a script, and the
// selection dialogs with waits that follow a script of steps: each step acts
// on the items as the user would and answers the hit the platform reports.
// The choosers the criteria open answer through functions the test sets.
#pragma once

#include "analyses/selection/QLMRudavaRelectionMaskDialog.h"
#include "analyses/selection/QLMSelectionMaskItem.h"
#include "definitions/QLMCocoaDialogs.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "documents/QLMSelectionMaskCriteria.h"
#include "records/Categorie.h"
#include "tests/documents/QLM3CompteFixture.h"
#include "ui/CPDialogTextItem.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The rows of the account dialog's criteria.
constexpr int16_t kLabelRow = 0;
// Rows count from 0, and the same number serves both GetCriterion and the list's SelectOnlyRow.
// Rows 4 and 5, which the account and group dialogs swap, have no constant here, so these hold for
// either dialog.
constexpr int16_t kAmountRow = 2;
constexpr int16_t kDateRow = 3;
constexpr int16_t kCategoryRow = 6;
constexpr int16_t kMonthRow = 10;
constexpr int16_t kStateRow = 11;
constexpr int16_t kSearchRow = 16;

// Prompts answered in turn: texts typed (an empty script cancels), OK or Cancel.
class QLMScriptedPrompts : public CPAlertPresenter {
public:
    // Construction installs this object as the presenter and keeps the one it displaced, which the
    // destructor puts back. Nested instances must therefore end in reverse order of creation.
    QLMScriptedPrompts() : fPrevious(CPSetAlertPresenter(this)) {}
    ~QLMScriptedPrompts() override { CPSetAlertPresenter(fPrevious); }

    void ShowAlert(ConstStringPtr message) override { shown.emplace_back(CPPStringView(message)); }
    bool AskYesNo(ConstStringPtr message) override { return AskOkCancel(message); }
    // AskYesNo comes through here too, so both kinds of question consume the same confirms queue
    // in the order they are asked. With the queue empty the answer is false.
    bool AskOkCancel(ConstStringPtr message) override
    {
        asked.emplace_back(CPPStringView(message));
        if (confirms.empty())
            return false;
        const bool answer = confirms.front();
        confirms.pop_front();
        return answer;
    }
    bool AskText(ConstStringPtr question, StringPtr text) override
    {
        // The question and the proposed text are recorded before the script is consulted, so a
        // cancelled prompt still counts in asked. On cancel, text keeps what the caller proposed.
        asked.emplace_back(CPPStringView(question));
        proposed.emplace_back(CPPStringView(text));
        if (typed.empty())
            return false;
        CPSetPString(text, typed.front());
        typed.pop_front();
        return true;
    }

    std::vector<std::string> shown;
    std::vector<std::string> asked;
    std::vector<std::string> proposed;
    std::deque<std::string> typed;
    std::deque<bool> confirms;

private:
    CPAlertPresenter* fPrevious;
};

// Overrides the wait and the choosers of dialog class D, whose constructors are inherited, so a
// test builds it exactly as it would build D.
template <class D>
class QLMScriptedMask : public D {
public:
    using D::D;
    using Step = std::function<int16_t(QLMScriptedMask&)>;

    int16_t WaitForAction() override
    {
        // Running out of steps answers 2, the hit that ends the dialog as cancelled, so a script
        // that is too short cannot leave Run waiting forever. ranOut records that this happened.
        if (steps.empty()) {
            ranOut = true;
            return 2;
        }
        // The step is moved out and removed before it runs, so it may itself push further steps
        // without destroying the function being executed.
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(*this);
    }
    bool ChooseResources(ConstStringPtr, CPResourceSet&, CPArray_T<int16_t>& ids, unsigned char,
                         uint16_t) override
    {
        // An unset chooseIds means the user cancelled, and ids is left alone. A set but empty
        // vector is different: ids is cleared and the choice is confirmed.
        if (!chooseIds)
            return false;
        ids.RemoveAllItems();
        for (int16_t id : *chooseIds)
            ids.AddItem(id);
        return true;
    }
    bool ChooseMonths(ConstStringPtr, bool months[12], unsigned char, uint16_t) override
    {
        // The same convention as ChooseResources: unset cancels and leaves the months untouched,
        // while a set array overwrites all twelve.
        if (!chooseMonths)
            return false;
        for (size_t m = 0; m < 12; ++m)
            months[m] = (*chooseMonths)[m];
        return true;
    }
    // This chooser cannot be cancelled: with deleteIds empty it confirms a choice of nothing.
    bool ChooseSelectionsToDelete(CPArray_T<int16_t>& ids) override
    {
        ids.RemoveAllItems();
        for (int16_t id : deleteIds)
            ids.AddItem(id);
        return true;
    }

    std::deque<Step> steps;
    bool ranOut = false;
    std::optional<std::vector<int16_t>> chooseIds;
    std::optional<std::array<bool, 12>> chooseMonths;
    std::vector<int16_t> deleteIds;
};

using QLMScriptedCompteMask = QLMScriptedMask<QLMRudavaRelectionMaskDialog>;

// What the user does, as steps' helpers; each answers the platform's hit.
inline int16_t QLMSelectRow(QLMSelectionMaskDialog& dialog, int16_t row)
{
    // Only the list selection changes here. The dialog shows the row's editor once it handles the
    // returned hit 5, so steps that touch the editor's items must come after this one.
    dialog.GetList().SelectOnlyRow(row);
    return 5;
}

inline int16_t QLMTypeIn(CPDialog& dialog, int16_t index, const std::string& text)
{
    Str255 bytes;
    // The cast is unchecked, so index must name a text item. The text passes through a Str255,
    // which holds at most 255 bytes.
    static_cast<CPDialogTextItem*>(dialog.GetItem(index))->SetText(CPSetPString(bytes, text));
    return index;
}

inline int16_t QLMChoose(CPDialog& dialog, int16_t index, int32_t value)
{
    // A check box has its platform value set before the click is reported. Other items, such as
    // pop-ups, receive the new value only through PlatformItemClicked.
    if (dynamic_cast<CPDialogCheckBox*>(dialog.GetItem(index)))
        dialog.GetPlatformItem(index)->SetValue(value);
    dialog.PlatformItemClicked(index, value);
    return index;
}

inline std::string QLMFieldText(CPDialog& dialog, int16_t index)
{
    // Starting from an empty string makes an item that is not a text field read as "".
    Str255 text = {0};
    if (auto* field = dynamic_cast<CPDialogTextItem*>(dialog.GetItem(index)))
        field->GetText(text);
    return std::string(CPPStringView(text));
}

class QLMSelectionMaskDialogTest : public QLM3CompteTest {
protected:
    // criteria is declared before fPreviousCriteria, so it is already constructed when its address
    // is installed here. The account is opened in the body, with this engine in place.
    QLMSelectionMaskDialogTest() : fPreviousCriteria(QLMSetSelectionCriteria(&criteria))
    {
        compte = Open(true);
        loyer = AddCategorie("Loyer");
        edf = AddCategorie("EDF");
    }
    ~QLMSelectionMaskDialogTest() override
    {
        // The account is closed while this fixture's criteria are still installed. Left to member
        // destruction, it would close only after the previous criteria had been restored.
        compte.reset();
        QLMSetSelectionCriteria(fPreviousCriteria);
    }

    ResID AddCategorie(const std::string& title)
    {
        Categorie category;
        InitCategorie(category);
        Str255 name;
        CPSetPString(name, title);
        const ResID id = compte->GetCategoriesSet()->NewUniqueId();
        compte->GetCategoriesSet()->AddResource(id, name, &category, int32_t(sizeof(category)));
        return id;
    }

    // A saved selection whose label criterion is libelle.
    ResID AddSelection(const std::string& title, const std::string& libelle)
    {
        QLMSelectionMaskHolder mask;
        // Only the label is set; the other criteria keep the values a new holder gives them.
        mask.Get().SetText(QLMSelectionMask::libelle, libelle);
        Str255 name;
        CPSetPString(name, title);
        CPResourceSet* set = compte->GetSelectionsSet();
        const ResID id = set->NewUniqueId();
        set->AddResource(id, name, &mask.Get(), int32_t(sizeof(QLMSelectionMask)));
        return id;
    }

    int CountSelectionsNamed(const std::string& title)
    {
        CPResourceSet* set = compte->GetSelectionsSet();
        int n = 0;
        // Resource indexes run from 1 to the count inclusive, unlike the dialog's rows.
        for (int16_t i = 1; i <= set->CountResources(); ++i) {
            Str255 name;
            if (std::string(CPPStringView(set->GetResourceName(set->GetIdAtIndex(i, true), name))) == title)
                ++n;
        }
        return n;
    }

    static std::string Summary(QLMSelectionMaskDialog& dialog, int16_t row)
    {
        return dialog.GetCriterion(row)->GetSummary(10000);
    }

    static std::string Bytes(const std::string& utf8)
    {
        // Accented text is converted to the dialogs' own byte encoding, so that expected strings
        // written in UTF-8 can be compared with names and summaries byte for byte.
        Str255 text;
        return std::string(CPPStringView(CPDialogTextFromPlatform(utf8, text)));
    }

    QLMCocoaDialogs dialogDefinitions;
    QLMMenuDefinitions menuDefinitions;
    QLMSelectionMaskCriteria criteria;
    QLMSelectionCriteria* fPreviousCriteria;
    QLMScriptedPrompts prompts;
    std::unique_ptr<QLM3Compte> compte;
    ResID loyer = 0;
    ResID edf = 0;
};
