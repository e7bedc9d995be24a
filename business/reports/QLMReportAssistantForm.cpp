/*
 * Builds the single page on which the user sets a report's period and, for some reports, an
 * option. A layout row picks the texts and tells whether the option exists; the panel creates its
 * controls from it and takes their first values from the form. Each change rechecks whether the
 * next button may be used, and a click on it writes the controls back into the form's record. The
 * four concrete forms differ only in their record type, layout and the getter that loads the
 * stored parameters.
 */
#include "business/reports/QLMReportAssistantForm.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "ui/CPAssistantFormItem.h"

namespace {

// The three zeros mean no option: the panel makes no radio buttons and its two button pointers
// stay null.
constexpr QLMReportAssistantLayout kHonorairesLayout{656, 72, 4, 0, 0, 0, false, 10};
constexpr QLMReportAssistantLayout kCategoriesLayout{652, 36, 4, 7, 8, 9, false, 13};
constexpr QLMReportAssistantLayout kTiersLayout{653, 36, 4, 7, 8, 9, false, 13};
constexpr QLMReportAssistantLayout kTVALayout{655, 36, 4, 10, 11, 12, true, 13};
// "Totaux par catégories"…: the window's, the assistant's title.
constexpr int16_t kTitleItem = 2, kPageTitleItem = 3, kFromItem = 5, kToItem = 6;

// A free function, because the title is needed while the base class is still being constructed. It
// returns a string object, since the local buffer ends with the call.
CPPString WindowTitle(const QLMReportAssistantLayout& layout)
{
    Str255 text;
    return CPPString(GetAppListString(layout.strings, kTitleItem, text));
}

} // namespace

QLMReportAssistantForm::QLMReportAssistantForm(QLMUserPreferences& group, const QLMReportAssistantLayout& layout)
    : CPAssistantForm(&group, WindowTitle(layout).GetPtr()), fGroup(group), fLayout(layout)
{
}

// Page 1 is the only one that exists; any other number gives null.
CPAssistantFormPanel* QLMReportAssistantForm::CreatePage(int16_t page)
{
    return page == 1 ? new QLMReportAssistantFormPanel(*this) : nullptr;
}

bool QLMReportAssistantForm::GetNextPage(int16_t& page)
{
    if (page != 1)
        return false;
    page = -1; // the last page: "Suite" finishes
    return true;
}

QLMReportAssistantFormPanel::QLMReportAssistantFormPanel(QLMReportAssistantForm& form)
    : CPAssistantFormPanel(&form, form.GetLayout().titleHeight), fForm(form)
{
    const QLMReportAssistantLayout& layout = form.GetLayout();
    Str255 text;
    // Each call refills the same buffer, so fetch a text right where it is used and do not hold
    // two at once.
    const auto item = [&](int16_t index) { return GetAppListString(layout.strings, index, text); };
    SetAssistantTitle(item(kTitleItem));
    SetPageTitle(item(kPageTitleItem));
    new CPAssistantFormStaticText(this, 2, 0, 0, 16, 15, 17, item(layout.question));
    new CPAssistantFormStaticText(this, 0, 10, 90, 16, 15, 17, item(kFromItem));
    fStart = new CPAssistantFormDateEditText(this, 14, 10, 70, 19, 1, 22, form.GetStart(), false, false);
    new CPAssistantFormStaticText(this, 14, 20, 70, 19, 0, 17, item(kToItem));
    fEnd = new CPAssistantFormDateEditText(this, 14, 10, 70, 19, 1, 22, form.GetEnd(), false, false);
    if (layout.optionTitle != 0) {
        new CPAssistantFormStaticText(this, 2, 0, 0, 16, 20, 17, item(layout.optionTitle));
        const bool option = form.GetOption() != 0;
        // An option of 1 turns on the first button for VAT but the second for categories and third
        // parties; 0 does the reverse.
        const bool firstOn = layout.optionIsFirst ? option : !option;
        fFirst = new CPAssistantFormRadioBtn(this, 2, 10, 0, 16, 10, 20, item(layout.firstOption), 1, firstOn);
        fSecond = new CPAssistantFormRadioBtn(this, 2, 10, 0, 16, 10, 20, item(layout.secondOption), 1, !firstOn);
    }
    new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 18, item(layout.preview));
    // Must come after both date fields are created, since it reads them.
    UpdateNext();
}

// A date of 0 counts as missing, so either one keeps the button disabled.
void QLMReportAssistantFormPanel::UpdateNext()
{
    SetButtonEnabled(kAssistantNextId, fStart->GetDate() != 0 && fEnd->GetDate() != 0);
}

void QLMReportAssistantFormPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // The record is filled before the base class handles the click, so whatever that sets off, the
    // end of the assistant included, finds the new values.
    if (item && item->GetId() == kAssistantNextId) {
        // The fees' record keeps its unused byte.
        uint8_t option = fForm.GetOption();
        // Reads the button whose state is the stored byte. With the second button on, categories
        // store 1 and VAT stores 0.
        if (fFirst)
            option = uint8_t((fForm.GetLayout().optionIsFirst ? fFirst : fSecond)->GetIntValue() != 0);
        fForm.Store(fStart->GetDate(), fEnd->GetDate(), option);
    }
    // Runs for every item, so filling or clearing a date takes effect at once.
    UpdateNext();
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

// The getter passed here fills the record in the template's constructor, before any page can ask
// for its dates.
QLMHonorairesReportAssistantForm::QLMHonorairesReportAssistantForm(
    QLMUserPreferences& group, CPDialogOwner_T<QLMHonorairesReportInfos>* owner, int16_t returnId)
    : QLMReportAssistantForm_T(group, owner, returnId, kHonorairesLayout, &QLMUserPreferences::GetHonorairesReportInfos)
{
}

QLMCategoriesReportAssistantForm::QLMCategoriesReportAssistantForm(
    QLMUserPreferences& group, CPDialogOwner_T<QLMCategoriesReportInfos>* owner, int16_t returnId)
    : QLMReportAssistantForm_T(group, owner, returnId, kCategoriesLayout, &QLMUserPreferences::GetCategoriesReportInfos)
{
}

QLMTiersReportAssistantForm::QLMTiersReportAssistantForm(QLMUserPreferences& group,
                                                         CPDialogOwner_T<QLMTiersReportInfos>* owner, int16_t returnId)
    : QLMReportAssistantForm_T(group, owner, returnId, kTiersLayout, &QLMUserPreferences::GetTiersReportInfos)
{
}

QLMTVAReportAssistantForm::QLMTVAReportAssistantForm(QLMUserPreferences& group,
                                                     CPDialogOwner_T<QLMTVAReportInfos>* owner, int16_t returnId)
    : QLMReportAssistantForm_T(group, owner, returnId, kTVALayout, &QLMUserPreferences::GetTVAReportInfos)
{
}

// The outcome does not come back from this call: the form's Finish passes the record and the ok
// flag to the owner. The form's pointer is not kept, so nothing here can use it after Open.
void QLMRunHonorairesReportAssistant(QLMUserPreferences& group, CPDialogOwner_T<QLMHonorairesReportInfos>* owner)
{
    (new QLMHonorairesReportAssistantForm(group, owner, 1))->Open(true);
}

void QLMRunCategoriesReportAssistant(QLMUserPreferences& group, CPDialogOwner_T<QLMCategoriesReportInfos>* owner)
{
    (new QLMCategoriesReportAssistantForm(group, owner, 1))->Open(true);
}

void QLMRunTiersReportAssistant(QLMUserPreferences& group, CPDialogOwner_T<QLMTiersReportInfos>* owner)
{
    (new QLMTiersReportAssistantForm(group, owner, 1))->Open(true);
}

void QLMRunTVAReportAssistant(QLMUserPreferences& group, CPDialogOwner_T<QLMTVAReportInfos>* owner)
{
    (new QLMTVAReportAssistantForm(group, owner, 1))->Open(true);
}
