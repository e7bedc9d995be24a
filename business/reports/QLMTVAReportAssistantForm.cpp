/*
 * Lets the user choose a period and a sort date for a report, then passes the choice to the owner.
 * The form loads its parameters from the group, and its single panel shows them in edit fields and
 * radio buttons. Nothing typed reaches the parameters until the Next button is used; the panel
 * then copies its fields into the form, and Finish sends those parameters on. So the copy has to
 * happen before the base classes handle the button.
 */
#include "business/reports/QLMTVAReportAssistantForm.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPAssistantFormItem.h"

namespace {

constexpr int16_t kTVAReportStrings = 655;

StringPtr Text(int16_t index, StringPtr out) { return GetAppListString(kTVAReportStrings, index, out); }

// Returns an owning string, as the text buffer is local. The temporary lives until the base
// constructor it is passed to has returned.
CPPString WindowTitle()
{
    Str255 text;
    return CPPString(Text(2, text));
}

} // namespace

QLMTVAReportAssistantForm::QLMTVAReportAssistantForm(QLMUserPreferences& group,
                                                     CPDialogOwner_T<QLMTVAReportInfos>* owner, int16_t returnId)
    : CPAssistantForm(&group, WindowTitle().GetPtr()), CPDialogOwned_T<QLMTVAReportInfos>(owner, returnId), fGroup(group)
{
    // Defaults come first and the group's parameters second; the other way round the defaults
    // would wipe out the stored choice.
    InitQLMTVAReportInfos(fParams);
    group.GetTVAReportInfos(fParams);
}

CPAssistantFormPanel* QLMTVAReportAssistantForm::CreatePage(int16_t page)
{
    return page == 1 ? new QLMTVAReportAssistantFormPanel(*this) : nullptr;
}

// For a page other than 1 this returns false and leaves the number as it was.
bool QLMTVAReportAssistantForm::GetNextPage(int16_t& page)
{
    if (page != 1)
        return false;
    page = -1; // the last page: "Suite" finishes
    return true;
}

void QLMTVAReportAssistantForm::Finish(bool ok)
{
    // The owner hears of it once the assistant has closed.
    CPDialogOwnedStackReturn_T<QLMTVAReportInfos> answer(fDialogOwner, fParams, fKind, ok);
    CPAssistantForm::Finish(ok);
}

QLMTVAReportAssistantFormPanel::QLMTVAReportAssistantFormPanel(QLMTVAReportAssistantForm& form)
    : CPAssistantFormPanel(&form, 36), fForm(form)
{
    Str255 text;
    const QLMTVAReportInfos& infos = form.GetParams();
    SetAssistantTitle(Text(2, text));
    SetPageTitle(Text(3, text));
    new CPAssistantFormStaticText(this, 2, 0, 0, 16, 15, 17, Text(4, text));
    new CPAssistantFormStaticText(this, 0, 10, 90, 16, 15, 17, Text(5, text));
    fStart = new CPAssistantFormDateEditText(this, 14, 10, 70, 19, 1, 22, infos.Get(QLMTVAReportInfos::debut), false,
                                             false);
    new CPAssistantFormStaticText(this, 14, 20, 70, 19, 0, 17, Text(6, text));
    fEnd = new CPAssistantFormDateEditText(this, 14, 10, 70, 19, 1, 22, infos.Get(QLMTVAReportInfos::fin), false,
                                           false);
    new CPAssistantFormStaticText(this, 2, 0, 0, 16, 20, 17, Text(10, text));
    // One flag sets both buttons in opposite states, so exactly one starts selected.
    const bool byVATDate = infos.Get(QLMTVAReportInfos::sortByDateTva) != 0;
    fByVATDate = new CPAssistantFormRadioBtn(this, 2, 10, 0, 16, 10, 20, Text(11, text), 1, byVATDate);
    fByOperationDate = new CPAssistantFormRadioBtn(this, 2, 10, 0, 16, 10, 20, Text(12, text), 1, !byVATDate);
    new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 18, Text(13, text));
    // Must stay last: it reads both date fields, which have to exist by then.
    UpdateNext();
}

void QLMTVAReportAssistantFormPanel::UpdateNext()
{
    // A date of 0 counts as not filled in.
    SetButtonEnabled(kAssistantNextId, fStart->GetDate() != 0 && fEnd->GetDate() != 0);
}

void QLMTVAReportAssistantFormPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // The fields are saved before the base handler runs, because Finish sends whatever the
    // parameters hold at that moment.
    if (item && item->GetId() == kAssistantNextId) {
        QLMTVAReportInfos& infos = fForm.GetParams();
        infos.Set(QLMTVAReportInfos::debut, fStart->GetDate());
        infos.Set(QLMTVAReportInfos::fin, fEnd->GetDate());
        // Always the accounts with the `pro` flag, whatever was stored.
        infos.Set(QLMTVAReportInfos::whichRudavar, uint8_t(1));
        infos.Set(QLMTVAReportInfos::sortByDateTva, uint8_t(fByVATDate->GetIntValue() != 0));
    }
    UpdateNext();
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

void QLMRunTVAReportAssistant(QLMUserPreferences& group, CPDialogOwner_T<QLMTVAReportInfos>* owner)
{
    auto* assistant = new QLMTVAReportAssistantForm(group, owner, 1);
    assistant->Open(true);
}
