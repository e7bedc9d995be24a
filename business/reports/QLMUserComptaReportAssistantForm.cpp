/*
 * Asks for a report's parameters on two pages and hands them to the owner. The form's constructor
 * fills fParams, each panel shows its fields from it and writes them back when the Next button is
 * pressed, before the base class handles that press. The second panel needs the start date stored
 * by the first to locate the opening-balances file. Finish passes fParams and the outcome on. The
 * string list number selects the texts and some layout values, so the lists must keep matching
 * texts at the same index.
 */
#include "business/reports/QLMUserComptaReportAssistantForm.h"

#include "account/QLMDocTemplateChooser.h"
#include "business/accounting/QLMANouveauxFile.h"
#include "core/CPAlerts.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/QLMExportComptableInfos.h"
#include "ui/CPAssistantFormItem.h"

namespace {

// The journals' assistant is titled as the accounting exports are.
CPPString AssistantWindowTitle(int16_t strings)
{
    Str255 text;
    return strings == 647 ? CPPString(GetAppListString(646, 1, text)) : CPPString(GetAppListString(strings, 1, text));
}

// The std::string supplies the terminating null that c_str() promises and a string_view does not.
CPPString AssistantNumber(const CPComptaCompte& c) { return CPPString(std::string(c.TextView(CPComptaCompte::numero)).c_str()); }

// What the fields of a journal's code and of an account's number take and keep.
constexpr int16_t kJournalLength = 4, kNumberLength = 14;

// The field takes no more than its record keeps.
std::string AssistantFieldText(CPAssistantFormEditText* field)
{
    // The text is returned as a copy because the view points into this local buffer. 255 is the
    // most a Str255 holds besides its length byte.
    Str255 text;
    return std::string(CPPStringView(field->GetText(text, 255)));
}

} // namespace

QLMUserComptaReportAssistantForm::QLMUserComptaReportAssistantForm(QLMUserPreferences& group,
                                                                   CPDialogOwner_T<QLMExportComptableInfos>* owner,
                                                                   int16_t returnId, int16_t strings)
    : CPAssistantForm(&group, AssistantWindowTitle(strings).GetPtr()),
      CPDialogOwned_T<QLMExportComptableInfos>(owner, returnId), fGroup(group), fStrings(strings)
{
    // The three calls work on fParams in turn: stored values are read over the defaults and the
    // reset comes last, so the pages show what it leaves.
    InitQLMExportComptableInfos(fParams, false);
    group.ReadExportComptableInfos(fParams);
    ResetExportComptableInfos(fParams);
}

// Pages count from 1. A new panel takes its values from fParams as they are at this moment, and
// any other number gives null.
CPAssistantFormPanel* QLMUserComptaReportAssistantForm::CreatePage(int16_t page)
{
    if (page == 1)
        return new QLMUserComptaReportInfosPanel(*this);
    if (page == 2)
        return new QLMUserComptaReportANouveauxPanel(*this);
    return nullptr;
}

// page comes in as the current page and goes out as the next one; for an unknown number it is left
// unchanged and the result is false.
bool QLMUserComptaReportAssistantForm::GetNextPage(int16_t& page)
{
    if (page == 1) {
        page = 2;
        return true;
    }
    if (page == 2) {
        page = -1; // the last page: "Suite" finishes
        return true;
    }
    return false;
}

bool QLMUserComptaReportAssistantForm::GetPreviousPage(int16_t& page)
{
    if (page != 2)
        return false;
    page = 1;
    return true;
}

// The answer is a local that goes out of scope after CPAssistantForm::Finish has returned, which
// is what delays the reply. Its declaration must stay above that call, so that the members it is
// built from are read before the form closes. A cancelled form is reported too, through ok.
void QLMUserComptaReportAssistantForm::Finish(bool ok)
{
    // The owner hears of it once the assistant has closed.
    CPDialogOwnedStackReturn_T<QLMExportComptableInfos> answer(fDialogOwner, fParams, fKind, ok);
    CPAssistantForm::Finish(ok);
}

QLMUserComptaReportInfosPanel::QLMUserComptaReportInfosPanel(QLMUserComptaReportAssistantForm& form)
    : CPAssistantFormPanel(&form, form.GetStrings() == 649 ? 36 : 18), fForm(form)
{
    const int16_t list = form.GetStrings();
    const bool journals = list == 647;
    const auto text = [&](int16_t index, StringPtr out) { return GetAppListString(list, index, out); };
    Str255 t;
    const QLMExportComptableInfos& p = form.GetParams();
    SetAssistantTitle(text(2, t));
    SetPageTitle(text(3, t));
    new CPAssistantFormStaticText(this, 2, 0, 0, 16, journals ? 25 : 20, 17, text(7, t));
    new CPAssistantFormStaticText(this, 0, 10, 90, 16, 10, 17, text(8, t));
    fStart = new CPAssistantFormDateEditText(this, 14, 0, 70, 19, 1, 22, p.Get(QLMExportComptableInfos::exportFrom),
                                             false, true);
    new CPAssistantFormStaticText(this, 14, 20, 70, 19, 0, 17, text(9, t));
    fEnd = new CPAssistantFormDateEditText(this, 14, 0, 70, 19, 1, 22, p.Get(QLMExportComptableInfos::exportUpto),
                                           false, false);
    new CPAssistantFormStaticText(this, 2, 0, 0, 16, journals ? 25 : 15, 17, text(10, t));
    // The order ties four things together: the label 11 + i, values[i], fJournals[i] and the
    // fields stored in HandleItemChanged. For i = 2 these are label 13 and journalANBanque, so a
    // reordering must be made in all of them.
    const std::string_view values[] = {p.TextView(QLMExportComptableInfos::journalAchat),
                                       p.TextView(QLMExportComptableInfos::journalVente),
                                       p.TextView(QLMExportComptableInfos::journalANBanque),
                                       p.TextView(QLMExportComptableInfos::journalOD)};
    for (int16_t i = 0; i < 4; ++i) {
        if (i == 0)
            new CPAssistantFormStaticText(this, 0, 10, 50, 16, 10, 17, text(11, t));
        else
            new CPAssistantFormStaticText(this, 14, 15, 50, 19, 0, 17, text(int16_t(11 + i), t));
        Str255 value;
        fJournals[i] = new CPAssistantFormEditText(this, 14, 0, 30, 19, 1, 22, CPSetPString(value, values[i]), false,
                                                   kJournalLength);
    }
    new CPAssistantFormStaticText(this, 2, 0, 0, 16, journals ? 25 : 15, 17, text(15, t));
    new CPAssistantFormStaticText(this, 0, 10, 80, 16, 10, 17, text(16, t));
    // AssistantNumber returns a temporary that lives until the end of this statement, so GetPtr()
    // stays valid throughout the constructor call.
    fClient = new CPAssistantFormEditText(this, 14, 0, 80, 19, 1, 22,
                                          AssistantNumber(p.Get(QLMExportComptableInfos::compteClient)).GetPtr(), false,
                                          kNumberLength);
    new CPAssistantFormStaticText(this, 14, 20, 100, 19, 0, 17, text(17, t));
    fSupplier = new CPAssistantFormEditText(this, 14, 5, 80, 19, 1, 22,
                                            AssistantNumber(p.Get(QLMExportComptableInfos::compteFournisseur)).GetPtr(),
                                            false, kNumberLength);
    // A date of 0 counts as none, and the Next button stays disabled until both dates are there.
    SetButtonEnabled(kAssistantNextId, fStart->GetDate() != 0 && fEnd->GetDate() != 0);
}

// The steps depend on their order: the date field just left is checked and perhaps rewritten, the
// Next button is set from the resulting dates, the fields are stored if that button was pressed,
// and only then does the base class see the event.
void QLMUserComptaReportInfosPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // A date field left is checked: rewritten from the date it reads, or its
    // text selected under the check's message.
    CPAssistantFormDateEditText* left = nullptr;
    if (fLast == static_cast<CPFormViewItem*>(fStart) && item != fLast)
        left = fStart;
    else if (fLast == static_cast<CPFormViewItem*>(fEnd) && item != fLast)
        left = fEnd;
    // A null item leaves fLast as it is, so the field last used is still known at the next call.
    if (item)
        fLast = item;
    if (left) {
        Str255 message = {0};
        if (left->ValidateDate(message)) {
            left->SetDate(left->GetDate());
        } else {
            left->SelectAll();
            CPShowAlert(message);
        }
    }
    SetButtonEnabled(kAssistantNextId, fStart->GetDate() != 0 && fEnd->GetDate() != 0);
    if (item && item->GetId() == kAssistantNextId) {
        QLMExportComptableInfos& p = fForm.GetParams();
        // QLMUserComptaReport's constructor passes whichRudavar to QLMOpenReportAccounts, so this
        // fixed value determines what it is asked to open.
        p.Set(QLMExportComptableInfos::whichRudavar, uint8_t(1));
        p.Set(QLMExportComptableInfos::exportSelection, uint8_t(0));
        p.Set(QLMExportComptableInfos::exportFrom, fStart->GetDate());
        p.Set(QLMExportComptableInfos::exportUpto, fEnd->GetDate());
        p.SetText(QLMExportComptableInfos::journalAchat, AssistantFieldText(fJournals[0]));
        p.SetText(QLMExportComptableInfos::journalVente, AssistantFieldText(fJournals[1]));
        p.SetText(QLMExportComptableInfos::journalANBanque, AssistantFieldText(fJournals[2]));
        p.SetText(QLMExportComptableInfos::journalOD, AssistantFieldText(fJournals[3]));
        for (auto [field, edit] : {std::pair{QLMExportComptableInfos::compteClient, fClient},
                                   std::pair{QLMExportComptableInfos::compteFournisseur, fSupplier}}) {
            // The account is read, changed and stored whole, so only its number changes and its
            // other fields, such as nom, are kept.
            CPComptaCompte c = p.Get(field);
            c.SetText(CPComptaCompte::numero, AssistantFieldText(edit));
            p.Set(field, c);
        }
    }
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

QLMUserComptaReportANouveauxPanel::QLMUserComptaReportANouveauxPanel(QLMUserComptaReportAssistantForm& form)
    : CPAssistantFormPanel(&form, form.GetStrings() == 647 ? 18 : 36), fForm(form)
{
    const int16_t list = form.GetStrings();
    const auto text = [&](int16_t index, StringPtr out) { return GetAppListString(list, index, out); };
    Str255 t;
    // Any value other than 1 selects the operations, and the two file buttons then start disabled.
    const bool fromFile = form.GetParams().Get(QLMExportComptableInfos::aNouveaux) == 1;
    SetAssistantTitle(text(2, t));
    SetPageTitle(text(18, t));
    new CPAssistantFormStaticText(this, 2, 0, 0, 16, 15, 17, text(19, t));
    fFromOperations = new CPAssistantFormRadioBtn(this, 2, 0, 0, 16, 5, 20, text(20, t), 1, !fromFile);
    fFromFile = new CPAssistantFormRadioBtn(this, 2, 0, 0, 16, 5, 20, text(21, t), 1, fromFile);
    new CPAssistantFormStaticText(this, 2, 20, 0, 16, 15, 17, text(22, t));
    fModify = new CPAssistantFormButton(this, 1, 0, 140, 16, 10, 24, text(23, t));
    new CPAssistantFormStaticText(this, 2, 20, 0, 16, 15, 17, text(24, t));
    fShow = new CPAssistantFormButton(this, 1, 0, 140, 16, 10, 24, text(25, t));
    fModify->SetEnabled(fromFile);
    fShow->SetEnabled(fromFile);
}

// The two file buttons follow the radio button at each event, whichever item caused it.
void QLMUserComptaReportANouveauxPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    const bool fromFile = fFromFile->GetIntValue() != 0;
    fModify->SetEnabled(fromFile);
    fShow->SetEnabled(fromFile);
    QLMExportComptableInfos& p = fForm.GetParams();
    // The choice is stored only when Next is pressed; switching the radio buttons alone does not
    // touch fParams.
    if (item && item->GetId() == kAssistantNextId)
        p.Set(QLMExportComptableInfos::aNouveaux, uint8_t(fromFile ? 1 : 0));
    const bool modify = item == static_cast<CPFormViewItem*>(fModify), show = item == static_cast<CPFormViewItem*>(fShow);
    CPFileSpec spec;
    // The order of the tests matters: the file's place is worked out only when one of the two
    // buttons was pressed, from the start date page 1 stored, and Create runs only if that
    // succeeded. If either step fails, nothing is opened or shown.
    if ((modify || show) && fForm.GetGroup().MakeOpeningEntriesFileSpec(p.Get(QLMExportComptableInfos::exportFrom), spec) &&
        QLMANouveauxFile::Create(spec)) {
        if (modify)
            QLMOpenDocumentOrSayWhere(spec);
        else
            QLMRevealOrSayWhere({&spec, 1});
    }
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}
