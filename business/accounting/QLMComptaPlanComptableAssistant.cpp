/*
 * Carries the chart of accounts between the group and a file, from the page's controls to the
 * exchange itself. Start loads the group's settings into the form's own copy; the page sets its
 * controls from that copy and writes them back on the Next item, before the base class moves on to
 * Finish. Finish takes what it needs, lets the base delete the form, stores the settings in the
 * group and only then works on the file through QLMComptaPlanExchange. The import's file is chosen
 * while the page is up, the export's once the form is gone. Only the "Texte PC" layout asks for
 * columns.
 */
#include "business/accounting/QLMComptaPlanComptableAssistant.h"

#include "business/accounting/CPComptaPlan.h"
#include "business/accounting/QLMComptaPlanExchange.h"
#include "business/accounting/QLMComptaProgress.h"
#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/QLMExportComptableInfos.h"
#include "storage/CPPtrStream.h"
#include "storage/CPTabCrStream.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

namespace {

// List 644 is shared with the entry formats, whose labelItem indexes the same list.
constexpr int16_t kPlanImportTexts = 645, kPlanExportTexts = 646, kPlanFormatLabels = 644;
constexpr int16_t kPlanFormatGroup = 1;

using PlanImport = QLMImportComptableInfos;
using PlanExport = QLMExportComptableInfos;

StringPtr PlanText(int16_t list, int16_t index, StringPtr out) { return CPGetIndString(list, index, out); }

// Owns the buffer for a title passed to a base constructor. The temporary dies when that
// constructor returns, so the pointer to its text holds no longer than that.
struct PlanTitle {
    Str255 text;
    PlanTitle(int16_t list, int16_t index) { PlanText(list, index, text); }
};

// Each code QLMPlanComptableCodes offers needs its case here; any other falls to item 0, which is
// no label of a layout.
int16_t PlanLabelItem(uint8_t code)
{
    switch (code) {
    case kCPPlanCielMac: return 1;
    case kCPPlanEBP: return 4;
    case kCPPlanCEGI: return 10;
    case kCPPlanCoala: return 13;
    case kCPPlanTextePC: return 16;
    default: return 0;
    }
}

// The order matters: the column dialogs answer with positions in this list, counted from 1.
std::vector<std::string> PlanFields() { return {CPComptaPlanNumberField(), CPComptaPlanLabelField()}; }

// The columns of "Texte PC" chosen in the export dialog; none when cancelled.
std::optional<CPComptaColumns> PlanExportColumns()
{
    // Without a presenter the answer is the same as for a cancelled dialog, so the caller stops
    // without an alert.
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    if (!presenter)
        return std::nullopt;
    const std::vector<std::string> fields = PlanFields();
    // The dialog opens with both fields chosen, number then label, and the title line on.
    std::vector<int16_t> chosen{1, 2};
    bool titles = true;
    Str255 title;
    if (!presenter->RunExport(PlanText(kPlanExportTexts, 32, title), nullptr, fields, titles, false, chosen))
        return std::nullopt;
    CPComptaColumns columns;
    columns.titles = titles;
    // A position outside the list still adds an entry, so the columns after it keep their place:
    // {2, 0, 1} gives the label, a column tied to no field, then the number.
    for (const int16_t n : chosen)
        columns.names.push_back(n > 0 && size_t(n) <= fields.size() ? fields[size_t(n - 1)] : "");
    return columns;
}

// The file's columns linked to the account's fields in the import dialog;
// none when cancelled.
std::optional<CPComptaColumns> PlanImportColumns(std::string& bytes)
{
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    if (!presenter)
        return std::nullopt;
    CPPtrStream memory(bytes.data(), uint32_t(bytes.size()));
    CPTabCrStream records(memory);
    const uint32_t count = records.CountRecords(false);
    // The dialog must get the records from the first one, wherever the count left the marker.
    records.SetMarker(0, kCPFromStart);
    const std::vector<std::string> fields = PlanFields();
    std::vector<int16_t> links;
    bool titleLine = false;
    Str255 title;
    if (!presenter->RunImportWithOptions(PlanText(kPlanImportTexts, 11, title), nullptr, records, count, fields, links,
                                         titleLine, false))
        return std::nullopt;
    CPComptaColumns columns;
    // One entry for each link, in the order the dialog gives them; a link outside 1 to 2 ties its
    // column to no field.
    for (const int16_t n : links)
        columns.names.push_back(n > 0 && size_t(n) <= fields.size() ? fields[size_t(n - 1)] : "");
    return columns;
}

// Callers set errno to 0 just before the file work, so an older error is not shown as this one. If
// it is still 0 after a failure, the alert falls back to EIO.
void PlanFileError(const CPFileSpec& file)
{
    Str255 name;
    CPGetFileName(file, name, true);
    CPShowErrorAlert(int16_t(errno != 0 ? errno : EIO), name);
}

} // namespace

std::vector<uint8_t> QLMPlanComptableCodes(bool export_)
{
    if (export_)
        return {kCPPlanCielMac, kCPPlanEBP, kCPPlanCEGI, kCPPlanCoala, kCPPlanTextePC};
    return {kCPPlanCielMac, kCPPlanEBP, kCPPlanCEGI, kCPPlanTextePC};
}

// Stored values 0 and 1 both show "Ciel Mac". An import page given the code of "Coala", which it
// does not offer, gets 0: no button is on, and GetCode then answers the stored code until the user
// picks another.
uint8_t QLMPlanComptableShownCode(bool export_, uint8_t stored)
{
    if (stored < 2)
        return kCPPlanCielMac;
    const std::vector<uint8_t> codes = QLMPlanComptableCodes(export_);
    return std::find(codes.begin(), codes.end(), stored) != codes.end() ? stored : 0;
}

// ---- The layout buttons

void QLMPlanComptableFormatButtons::Build(CPAssistantFormPanel* page, bool export_, uint8_t stored)
{
    // fCodes is replaced while fButtons is appended to, and the two are matched by index, so Build
    // is for one call on each object.
    fCodes = QLMPlanComptableCodes(export_);
    const uint8_t shown = QLMPlanComptableShownCode(export_, stored);
    Str255 label;
    for (const uint8_t code : fCodes)
        fButtons.push_back(new CPAssistantFormRadioBtn(page, 3, 20, 300, 10, 2, 20,
                                                       PlanText(kPlanFormatLabels, PlanLabelItem(code), label), kPlanFormatGroup,
                                                       code == shown ? 1 : 0));
}

uint8_t QLMPlanComptableFormatButtons::GetCode(uint8_t stored) const
{
    for (size_t i = 0; i < fButtons.size(); ++i)
        if (fButtons[i]->GetIntValue())
            return fCodes[i];
    return stored;
}

// Null for a layout the page does not offer.
CPAssistantFormRadioBtn* QLMPlanComptableFormatButtons::GetButton(uint8_t code) const
{
    const auto at = std::find(fCodes.begin(), fCodes.end(), code);
    return at == fCodes.end() ? nullptr : fButtons[size_t(at - fCodes.begin())];
}

// ---- The import

QLMComptaImportPlanComptableAssistantForm::QLMComptaImportPlanComptableAssistantForm(
    QLMUserPreferences& group, const QLMImportComptableInfos& infos)
    : QLMPlanComptableAssistantForm_T(group, infos, PlanTitle(kPlanImportTexts, 1).text)
{
}

QLMComptaImportPlanComptableAssistantForm* QLMComptaImportPlanComptableAssistantForm::Start(QLMUserPreferences& group,
                                                                                            bool modal)
{
    QLMImportComptableInfos infos;
    // The order counts: the record is initialised, then given its defaults, and the group's stored
    // values are read last so that they win.
    InitQLMImportComptableInfos(infos);
    InitQLMImportComptableInfosDefaults(infos);
    group.ReadImportComptableInfos(infos);
    // Nothing here deletes the assistant: its Finish does, so the pointer returned is good only
    // until then.
    auto* assistant = new QLMComptaImportPlanComptableAssistantForm(group, infos);
    assistant->Open(modal);
    return assistant;
}

CPAssistantFormPanel* QLMComptaImportPlanComptableAssistantForm::CreatePage(int16_t page)
{
    return page == 1 ? new QLMComptaImportPlanComptableAssistantPanel(*this) : nullptr;
}

void QLMComptaImportPlanComptableAssistantForm::Finish(bool ok)
{
    // The base's finish deletes the assistant: what the import needs is taken first.
    QLMUserPreferences& group = fGroupDoc;
    const QLMImportComptableInfos infos = fInfos;
    const CPFileSpec file = fFile;
    // From here on the members are gone; only the locals above may be used. The group is not part
    // of the assistant, so its reference stays good.
    CPAssistantForm::Finish(ok);
    if (!ok)
        return;
    // A cancelled assistant has already left, so the group's settings change only on a real
    // finish.
    group.WriteImportComptableInfos(infos);
    errno = 0;
    std::optional<std::string> bytes = CPReadWholeFile(CPFileSpecToUTF8Path(file));
    if (!bytes) {
        PlanFileError(file);
        return;
    }
    const uint8_t code = infos.Get(PlanImport::formatPlan);
    std::optional<CPComptaColumns> columns;
    // The columns are asked for only with "Texte PC", after the file is read, since the dialog
    // shows its records. With other layouts columns stays unset and the exchange gets null.
    if (code == kCPPlanTextePC && !(columns = PlanImportColumns(*bytes)))
        return;
    std::unique_ptr<QLMComptaProgress> progress;
    QLMComptaPlanExchange::Import(group, code, *bytes, columns ? &*columns : nullptr,
                                  infos.Get(PlanImport::importExistingRudavar) != 0, infos.Get(PlanImport::createTva) != 0,
                                  [&](size_t count) {
                                      // The window is made at the first call, when the total is
                                      // known, so an import that never calls back shows none. It
                                      // goes away when Finish returns.
                                      if (!progress)
                                          progress = std::make_unique<QLMComptaProgress>(kPlanImportTexts, 12,
                                                                                         int64_t(count));
                                      progress->Step();
                                  });
}

QLMComptaImportPlanComptableAssistantPanel::QLMComptaImportPlanComptableAssistantPanel(
    QLMComptaImportPlanComptableAssistantForm& form)
    : CPAssistantFormPanel(&form, 40), fForm(form)
{
    Str255 text;
    SetAssistantTitle(PlanText(kPlanImportTexts, 2, text));
    SetPageTitle(PlanText(kPlanImportTexts, 3, text));
    const QLMImportComptableInfos& infos = form.GetInfos();
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 6, 36, PlanText(kPlanImportTexts, 4, text));
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 20, PlanText(kPlanImportTexts, 5, text));
    // The buttons land below the items added so far, so this call has to stay between the texts
    // above and below it.
    fFormats.Build(this, false, infos.Get(PlanImport::formatPlan));
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 12, 20, PlanText(kPlanImportTexts, 6, text));
    fUpdate = new CPAssistantFormCheckBox(this, 3, 20, 380, 10, 2, 20, PlanText(kPlanImportTexts, 7, text),
                                          infos.Get(PlanImport::importExistingRudavar) ? 1 : 0);
    fCreateTva = new CPAssistantFormCheckBox(this, 3, 20, 380, 10, 2, 20, PlanText(kPlanImportTexts, 8, text),
                                             infos.Get(PlanImport::createTva) ? 1 : 0);
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 12, 20, PlanText(kPlanImportTexts, 9, text));
}

void QLMComptaImportPlanComptableAssistantPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item,
                                                                   int16_t flag)
{
    if (item && item->GetId() == kAssistantNextId) {
        QLMImportComptableInfos& infos = fForm.GetInfos();
        // With no button on, GetCode gives back the value passed in, so the setting is kept rather
        // than cleared.
        infos.Set(PlanImport::formatPlan, fFormats.GetCode(infos.Get(PlanImport::formatPlan)));
        infos.Set(PlanImport::importExistingRudavar, fUpdate->GetIntValue() ? 1 : 0);
        infos.Set(PlanImport::createTva, fCreateTva->GetIntValue() ? 1 : 0);
        Str255 prompt;
        const OSType type = CPFourCC("TEXT");
        CPFileSpec file;
        // Leaving without the base call is what keeps the page up. The choices just made stay in
        // the form's copy, but the group has not received them yet.
        if (!CPAskFileToSelect(PlanText(kPlanImportTexts, 10, prompt), nullptr, &type, 1, file))
            return;
        // Must come before the base call, whose finish reads the file from the form.
        fForm.SetFile(file);
    }
    // Comes last: on the Next item the base finishes the assistant, which deletes it, so nothing
    // of the form or page may be used afterwards.
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

// ---- The export

QLMComptaExportPlanComptableAssistantForm::QLMComptaExportPlanComptableAssistantForm(
    QLMUserPreferences& group, const QLMExportComptableInfos& infos)
    : QLMPlanComptableAssistantForm_T(group, infos, PlanTitle(kPlanExportTexts, 28).text)
{
}

QLMComptaExportPlanComptableAssistantForm* QLMComptaExportPlanComptableAssistantForm::Start(QLMUserPreferences& group,
                                                                                            bool modal)
{
    QLMExportComptableInfos infos;
    // Same layering as for the import: initial values, defaults, then what the group has stored.
    InitQLMExportComptableInfos(infos);
    InitQLMExportComptableInfosDefaults(infos);
    group.ReadExportComptableInfos(infos);
    auto* assistant = new QLMComptaExportPlanComptableAssistantForm(group, infos);
    assistant->Open(modal);
    return assistant;
}

CPAssistantFormPanel* QLMComptaExportPlanComptableAssistantForm::CreatePage(int16_t page)
{
    return page == 1 ? new QLMComptaExportPlanComptableAssistantPanel(*this) : nullptr;
}

void QLMComptaExportPlanComptableAssistantForm::Finish(bool ok)
{
    // Both are taken before the base call below, which deletes the assistant along with fInfos.
    QLMUserPreferences& group = fGroupDoc;
    const QLMExportComptableInfos infos = fInfos;
    CPAssistantForm::Finish(ok);
    if (!ok)
        return;
    group.WriteExportComptableInfos(infos);
    const uint8_t code = infos.Get(PlanExport::formatPlan);
    std::optional<CPComptaColumns> columns;
    // Cancelling here or in the file panel below ends the export with no file written, though the
    // settings are already stored.
    if (code == kCPPlanTextePC && !(columns = PlanExportColumns()))
        return;
    Str255 prompt, proposed;
    CPFileSpec file;
    if (!CPAskFileToSave(PlanText(kPlanExportTexts, 33, prompt), PlanText(kPlanExportTexts, 34, proposed), nullptr,
                         CPFourCC("TEXT"), file))
        return;
    // Cleared after the dialogs, not before them, so that only the export's own error can reach
    // the alert.
    errno = 0;
    if (!QLMComptaPlanExchange::Export(group, code, columns ? &*columns : nullptr, CPFileSpecToUTF8Path(file)))
        PlanFileError(file);
}

QLMComptaExportPlanComptableAssistantPanel::QLMComptaExportPlanComptableAssistantPanel(
    QLMComptaExportPlanComptableAssistantForm& form)
    : CPAssistantFormPanel(&form, 40), fForm(form)
{
    Str255 text;
    SetAssistantTitle(PlanText(kPlanExportTexts, 29, text));
    SetPageTitle(PlanText(kPlanExportTexts, 30, text));
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 20, PlanText(kPlanExportTexts, 31, text));
    fFormats.Build(this, true, form.GetInfos().Get(PlanExport::formatPlan));
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 12, 20, PlanText(kPlanExportTexts, 35, text));
}

void QLMComptaExportPlanComptableAssistantPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item,
                                                                   int16_t flag)
{
    if (item && item->GetId() == kAssistantNextId) {
        QLMExportComptableInfos& infos = fForm.GetInfos();
        // Has to precede the base call, as Finish copies these settings. Unlike the import page,
        // this one asks for no file, so nothing here holds the page back.
        infos.Set(PlanExport::formatPlan, fFormats.GetCode(infos.Get(PlanExport::formatPlan)));
    }
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}
