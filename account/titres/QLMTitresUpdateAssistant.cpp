/*
 * Builds the one page of choices about the quotes document and turns the checked choice into an
 * action number. The panel gives the form that number when it is built and again whenever an item
 * changes, and Finish passes it to the module after the assistant has closed.
 */
#include "account/titres/QLMTitresUpdateAssistant.h"

#include "account/titres/QLMCompteTitres.h"
#include "core/CPStringLists.h"
#include "ui/CPAssistantFormItem.h"

namespace {

constexpr int16_t kTexts = 439;

StringPtr Item(int16_t index, StringPtr out) { return GetAppListString(kTexts, index, out); }

// The title is read into a temporary that lives until the base constructor returns, so the text
// pointer stays valid for that call.
struct Title {
    Str255 text;
    Title() { Item(1, text); }
};

} // namespace

QLMTitresUpdateAssistantForm::QLMTitresUpdateAssistantForm(QLMCompteTitres& module)
    : CPAssistantForm(nullptr, Title().text), fModule(module)
{
}

CPAssistantFormPanel* QLMTitresUpdateAssistantForm::CreatePage(int16_t page)
{
    return page == 1 ? new QLMTitresUpdateAssistantPanel(*this) : nullptr;
}

bool QLMTitresUpdateAssistantForm::GetNextPage(int16_t& page)
{
    page = -1;
    return true;
}

void QLMTitresUpdateAssistantForm::Finish(bool ok)
{
    // The engine's finish deletes the assistant: what it runs is taken first.
    QLMCompteTitres& module = fModule;
    // Cancelling gives 0, which runs nothing.
    const int16_t action = ok ? fAction : 0;
    CPAssistantForm::Finish(ok);
    if (action != 0)
        module.RunUpdateAction(action);
}

// The panel works on its own copy of the preferences, so IsLinked keeps one answer while the page
// lives and the choices always match the table that RecordAction uses.
QLMTitresUpdateAssistantPanel::QLMTitresUpdateAssistantPanel(QLMTitresUpdateAssistantForm& form)
    : CPAssistantFormPanel(&form, 40), fForm(form), fPrefs(form.GetModule().GetPrefs())
{
    Str255 text;
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 4, 40, Item(3, text));
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 4, 40, Item(4, text));
    if (IsLinked()) {
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 8, 40, Item(10, text));
        // RecordAction maps choices by position, so the order of these buttons must follow
        // kLinked.
        for (int16_t i = 11; i <= 14; ++i)
            fChoices.push_back(new CPAssistantFormRadioBtn(this, 8, 20, 400, 10, 4, 18, Item(i, text), 1, i == 11));
    } else {
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 8, 40, Item(5, text));
        for (int16_t i = 6; i <= 7; ++i)
            fChoices.push_back(new CPAssistantFormRadioBtn(this, 8, 20, 400, 10, 4, 18, Item(i, text), 1, i == 7));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 8, 40, Item(8, text));
        fLinkBox = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 4, 18, Item(9, text), 0);
    }
    // The choice shown at first is the one finishing runs.
    RecordAction();
}

void QLMTitresUpdateAssistantPanel::RecordAction()
{
    int16_t chosen = 0;
    for (size_t i = 0; i < fChoices.size(); ++i)
        if (fChoices[i]->GetIntValue())
            chosen = int16_t(i + 1);
    if (IsLinked()) {
        // Index 0 means that nothing is checked. The second choice, for instance, gives action 7.
        static constexpr int16_t kLinked[] = {0, 5, 7, 4, 6};
        fForm.SetAction(kLinked[chosen]);
        return;
    }
    const bool link = fLinkBox && fLinkBox->GetIntValue();
    // The link box turns 1 into 2 and 3 into 4. At first the second choice is checked and the box
    // is clear, which gives 3.
    fForm.SetAction(chosen == 1 ? (link ? 2 : 1) : chosen == 2 ? (link ? 4 : 3) : 0);
}

void QLMTitresUpdateAssistantPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    RecordAction();
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}
