/*
 * Runs a two-page assistant that collects the export settings, then writes the accounting file for
 * one account or for a whole group. Start opens the form on a reset copy of the settings, and each
 * page stores its fields into the form's infos when Next is pressed. Finish copies the settings,
 * accounts and names into a Run before the base class deletes the form; Export then works from
 * that Run alone, asking for the file, running the export and offering to lock the period. The two
 * forms differ in how they find their accounts, and the install function at the end hooks both
 * into the program.
 */
#include "business/accounting/QLMExportComptableAssistant.h"

#include "account/QLMCompte.h"
#include "account/QLMDocTemplateChooser.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListExportComptable.h"
#include "app/QLMAppUserCommands.h"
#include "business/accounting/CPComptaEcritureStructure.h"
#include "business/accounting/CPComptaText.h"
#include "business/accounting/QLMComptaExport.h"
#include "business/accounting/QLMComptaFormats.h"
#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPDate.h"
#include "core/CPFilePanels.h"
#include "core/CPFilePath.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/QLMExportComptableInfos.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

using Infos = QLMExportComptableInfos;

constexpr int16_t kTexts = 646;
constexpr int16_t kFormatLabels = 644;
// Kinds passed to the group's account calls. They are not the values of whichRudavar, whose 1 and
// 2 are translated into these in the group's Finish.
constexpr uint8_t kUsePro = 12, kUseAll = 1;
// Limit for proposed file names, in characters of the string; the names of the free layouts and
// those built from a siren are not cut.
constexpr size_t kNameLength = 31;
// "Aucune écriture n'a été exportée, rien n'a été écrit : ^1".
constexpr int16_t kNothingWritten = 41;

StringPtr Item(int16_t index, StringPtr out) { return CPGetIndString(kTexts, index, out); }
std::string ItemText(int16_t index)
{
    Str255 text;
    return std::string(CPPStringView(Item(index, text)));
}

// Gives the title a buffer that lasts through the call of the base constructor, at a time when the
// form has no members of its own yet.
struct Title {
    Str255 text;
    Title() { Item(1, text); }
};

// Replaces the first occurrence only, and returns the text unchanged when the marker is not in it.
std::string Replace(std::string text, std::string_view marker, std::string_view by)
{
    if (const size_t at = text.find(marker); at != std::string::npos)
        text.replace(at, marker.size(), by);
    return text;
}


// Layouts whose columns the user picks; Export asks for them and passes columns for these codes
// alone.
bool IsFree(uint8_t code) { return code == 16 || code == 17; }
// Layouts whose file name is made from the siren and the end date when a siren is known.
bool IsFec(uint8_t code) { return code == 18 || code == 19; }

// The columns of the free layouts, chosen in the export dialog; false when cancelled.
bool ChooseColumns(CPComptaColumns& out)
{
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    // Having no dialog to show counts as a cancel, so the export stops there.
    if (!presenter)
        return false;
    const CPComptaEcritureStructure structure;
    std::vector<std::string> fields;
    for (int16_t n = 1; n <= CPComptaEcritureStructure::kFieldCount; ++n)
        fields.push_back(structure.GetFieldName(n));
    // Field numbers start at 1. All are proposed, in their natural order.
    std::vector<int16_t> chosen;
    for (int16_t n = 1; n <= CPComptaEcritureStructure::kFieldCount; ++n)
        chosen.push_back(n);
    Str255 title;
    bool titles = true;
    if (!presenter->RunExport(Item(22, title), nullptr, fields, titles, false, chosen))
        return false;
    out.titles = titles;
    // The order chosen is the order of the columns. A number outside the range gives an empty name
    // that holds its place: 2, 0, 1 gives the second field, an empty column, then the first field.
    for (const int16_t n : chosen)
        out.names.push_back(n > 0 && n <= CPComptaEcritureStructure::kFieldCount ? fields[size_t(n - 1)] : "");
    return true;
}

bool AskFile(ConstStringPtr prompt, const std::string& proposed, CPFileSpec& out)
{
    Str255 name;
    CPSetPString(name, proposed);
    return CPAskFileToSave(prompt, name, nullptr, CPFourCC("TEXT"), out);
}

// The report's first problem, its fields (account, message, details) in one sentence.
std::string FirstLine(const QLMComptaReport& report)
{
    // Lines end with a carriage return; a report without one is taken whole, and an empty report
    // gives an empty sentence.
    const std::string first = report.GetText().substr(0, report.GetText().find('\r'));
    std::string line;
    for (size_t start = 0; start < first.size();) {
        // The last field has no tab after it, so its end is the end of the line.
        const size_t end = std::min(first.find('\t', start), first.size());
        // Empty fields are left out along with their separator: "Compte", nothing, "Erreur" gives
        // "Compte : Erreur".
        if (end > start)
            line += (line.empty() ? "" : " : ") + first.substr(start, end - start);
        start = end + 1;
    }
    return line;
}

void SaveReport(const std::string& name, const QLMComptaReport& report)
{
    Str255 prompt;
    CPSetPString(prompt, QLMComptaTexts::rapportPrompt);
    // The name is cut after the replacement, so a long account or group name loses its end rather
    // than making the proposal too long.
    std::string reportName = Replace(std::string(QLMComptaTexts::rapportName), "^1", name);
    if (reportName.size() > kNameLength)
        reportName.resize(kNameLength);
    CPFileSpec file;
    if (AskFile(prompt, reportName, file) && CPWriteFileAtomically(CPFileSpecToUTF8Path(file), report.GetUserText()))
        QLMOpenDocumentOrSayWhere(file);
}

} // namespace

// Chooses between two patterns of name. Without a siren, even codes 18 and 19 fall back to the
// ordinary name.
std::string QLMComptaProposedName(uint8_t code, std::string_view name, std::string_view siren, CPDate upto)
{
    if (IsFec(code) && !siren.empty()) {
        char day[32];
        // The remainders bound the digits of each part so that the text fits the buffer. 31 March
        // 2024 gives 20240331.
        std::snprintf(day, sizeof day, "%04d%02d%02d", int(CPGetYear(upto)) % 10000, int(CPGetMonth(upto)) % 100,
                      int(CPGetDay(upto)) % 100);
        return Replace(Replace(std::string(QLMComptaTexts::fecName), "^1", siren), "^2", day);
    }
    std::string proposed = Replace(ItemText(25), "^1", name);
    if (!IsFree(code) && proposed.size() > kNameLength)
        proposed.resize(kNameLength);
    return proposed;
}

// Gives the codes in menu order; the menu is filled from this list and its selection is read back
// through it, so a code's index plus one is its entry before separators are counted.
std::vector<uint8_t> QLMComptaMenuCodes(bool group)
{
    std::vector<std::pair<int8_t, uint8_t>> places;
    for (const QLMComptaFormat& f : QLMComptaFormats()) {
        const int8_t place = group ? f.userMenuPlace : f.compteMenuPlace;
        // A place of zero or less keeps the format out of this menu.
        if (place > 0)
            places.emplace_back(place, f.code);
    }
    // Pairs sort by place, then by code when two formats share a place.
    std::sort(places.begin(), places.end());
    std::vector<uint8_t> codes;
    for (const auto& p : places)
        codes.push_back(p.second);
    return codes;
}

// Entries start at 1. A code that is not in this menu selects the first entry.
int16_t QLMComptaMenuEntry(bool group, uint8_t code)
{
    const std::vector<uint8_t> codes = QLMComptaMenuCodes(group);
    const auto found = std::find(codes.begin(), codes.end(), code);
    return found == codes.end() ? 1 : int16_t(found - codes.begin() + 1);
}

// ---- The forms

QLMExportComptableAssistantForm::QLMExportComptableAssistantForm(bool group, const QLMExportComptableInfos& infos)
    : CPAssistantForm(nullptr, Title().text), fGroup(group), fInfos(infos)
{
}

CPAssistantFormPanel* QLMExportComptableAssistantForm::CreatePage(int16_t page)
{
    if (page == 1)
        return new QLMExportComptableStartPanel(*this);
    if (page == 2)
        return new QLMExportComptableInfosPanel(*this);
    return nullptr;
}

bool QLMExportComptableAssistantForm::GetNextPage(int16_t& page)
{
    // From page 2 the answer is still true, with -1 to say that no page follows; GetPreviousPage
    // instead answers false and leaves page as it was.
    page = page == 1 ? 2 : -1;
    return true;
}

bool QLMExportComptableAssistantForm::GetPreviousPage(int16_t& page)
{
    if (page != 2)
        return false;
    page = 1;
    return true;
}

// Uses nothing but run, because the form has already been deleted when Finish calls this. Each
// cancel or failure returns early, so the lock is offered only once a file has been written.
void QLMExportComptableAssistantForm::Export(const Run& run)
{
    const uint8_t code = run.infos.Get(Infos::formatEcritures);
    CPComptaColumns columns;
    // The columns are settled before the file is asked for, so cancelling them leaves no file
    // chosen.
    if (IsFree(code) && !ChooseColumns(columns))
        return;
    const std::string proposed = QLMComptaProposedName(code, run.name, run.siren, run.infos.Get(Infos::exportUpto));
    Str255 prompt;
    CPFileSpec file;
    if (!AskFile(Item(24, prompt), proposed, file))
        return;
    QLMComptaReport report;
    const QLMComptaExportResult result =
        QLMRunComptaExport(run.comptes, run.group, run.infos, IsFree(code) ? &columns : nullptr,
                           CPGetLocaleDecimalSeparator(), CPFileSpecToUTF8Path(file), report);
    if (result == QLMComptaExportResult::kWriteFailed) {
        Str255 name;
        CPGetFileName(file, name, true);
        // When the failure left no system error number, EIO gives the alert a code to show.
        CPShowErrorAlert(int16_t(errno != 0 ? errno : EIO), name);
        return;
    }
    const CPDate upto = run.infos.Get(Infos::exportUpto);
    // No file holds the period: the user reads why, and is not asked to lock it.
    const auto sayNothingWritten = [](const std::string& why) {
        Str255 message;
        CPSetPString(message, Replace(ItemText(kNothingWritten), "^1", why));
        CPShowAlert(message);
    };
    if (result == QLMComptaExportResult::kBuildFailed) {
        sayNothingWritten(FirstLine(report));
        // The message above quotes one problem only; the complete report can be saved here.
        if (CPAskYesNoFromList(kTexts, 36))
            SaveReport(run.name, report);
        return;
    }
    if (result == QLMComptaExportResult::kNothingExported) {
        // "Du … au …": the period that has no entry.
        sayNothingWritten(ItemText(12) + " " + CPComptaShortDate(run.infos.Get(Infos::exportFrom)) + " " +
                          ItemText(13) + " " + CPComptaShortDate(upto));
        return;
    }
    // Without an end date there is nothing to lock up to.
    if (upto == 0)
        return;
    // A single account already locked at this date is not asked about again. The test on run.group
    // comes first because front() needs a non-empty list, which the account's Finish provides.
    if (!run.group && CPCompareDates(run.comptes.front()->GetLockDate(), upto, false) == 0)
        return;
    Str255 question;
    CPSetPString(question, Replace(ItemText(37), "^1", CPComptaShortDate(upto)));
    if (!CPAskYesNo(question))
        return;
    // One answer locks all the exported accounts at the same date.
    for (QLMCompte* compte : run.comptes)
        compte->SetLockDate(upto);
}

QLMCompteExportEcrituresComptablesAssistantForm::QLMCompteExportEcrituresComptablesAssistantForm(
    QLMCompte& compte, const QLMExportComptableInfos& infos)
    : QLMExportComptableAssistantForm(false, infos), fCompte(compte)
{
}

QLMCompteExportEcrituresComptablesAssistantForm* QLMCompteExportEcrituresComptablesAssistantForm::Start(
    QLMCompteList& list)
{
    QLMCompte& compte = list.GetCompte();
    QLMExportComptableInfos infos;
    // The order counts: defaults first, then what the account has kept, then the reset, which has
    // the last word.
    InitQLMExportComptableInfos(infos, false);
    compte.GetExportComptableInfos(infos);
    ResetExportComptableInfos(infos);
    // Not for the caller to delete: the form goes away through its own Finish.
    auto* assistant = new QLMCompteExportEcrituresComptablesAssistantForm(compte, infos);
    assistant->Open(true);
    return assistant;
}

void QLMCompteExportEcrituresComptablesAssistantForm::Finish(bool ok)
{
    // The base's finish deletes the assistant: what the export needs is taken first.
    Run run;
    run.infos = GetInfos();
    // The account outlives the form, so its address remains usable after the form is deleted.
    run.comptes = {&fCompte};
    Str255 name;
    fCompte.GetName(name);
    run.name = std::string(CPPStringView(name));
    CPAssistantForm::Finish(ok);
    // On a cancel, neither the account's settings nor any file changes.
    if (!ok)
        return;
    // Reached through run and not through fCompte, since the members are gone after the base's
    // Finish.
    run.comptes.front()->SetExportComptableInfos(run.infos);
    Export(run);
}

QLMUserExportEcrituresComptablesAssistantForm::QLMUserExportEcrituresComptablesAssistantForm(
    QLMUserPreferences& group, const QLMExportComptableInfos& infos)
    : QLMExportComptableAssistantForm(true, infos), fGroupDoc(group)
{
}

QLMUserExportEcrituresComptablesAssistantForm* QLMUserExportEcrituresComptablesAssistantForm::Start(
    QLMUserPreferences& group, const QLMExportComptableInfos& infos)
{
    // The caller's settings are const and stay as they are; the reset works on the copy.
    QLMExportComptableInfos copy = infos;
    ResetExportComptableInfos(copy);
    auto* assistant = new QLMUserExportEcrituresComptablesAssistantForm(group, copy);
    assistant->Open(true);
    return assistant;
}

// Gives the upper bound for the n of GetCompte: for 1 the accounts of kind kUsePro, for 0 and 2
// every account of the group, open or not. The two methods must read whichRudavar the same way.
int16_t QLMUserExportEcrituresComptablesAssistantForm::CountRudavar() const
{
    switch (GetInfos().Get(Infos::whichRudavar)) {
    case 1: return fGroupDoc.CountRudavarOfKind(kUsePro);
    case 0:
    case 2: return fGroupDoc.GetCompteCount();
    default: return 0;
    }
}

bool QLMUserExportEcrituresComptablesAssistantForm::GetCompte(int16_t n, QLMCompte*& out) const
{
    // With whichRudavar at 1, n is a rank among the accounts of that kind and is turned into a
    // position in the whole list: if accounts 2 and 5 are of the kind, n = 2 gives 5. Otherwise n
    // is already the position.
    int16_t position = n;
    if (GetInfos().Get(Infos::whichRudavar) == 1 && !fGroupDoc.GetCompteOfKind(n, kUsePro, position))
        return false;
    out = nullptr;
    // False for an account that is not open, which lets the caller skip it and go on.
    return fGroupDoc.FindOpenCompte(position, out, false) && out;
}

void QLMUserExportEcrituresComptablesAssistantForm::Finish(bool ok)
{
    QLMUserPreferences& group = fGroupDoc;
    Run run;
    run.infos = GetInfos();
    run.group = true;
    CPFileSpec spec;
    group.GetFileSpec(spec);
    Str255 name;
    // Starts empty so that run.name is defined even if the call below writes nothing.
    name[0] = 0;
    CPGetFileName(spec, name, false);
    run.name = std::string(CPPStringView(name));
    QLMUserAddress address;
    group.GetUserAddress(address);
    run.siren = std::string(address.TextView(QLMUserAddress::siren));
    // Spaces typed between groups of digits are taken out, as the siren goes into the file name.
    run.siren.erase(std::remove(run.siren.begin(), run.siren.end(), ' '), run.siren.end());
    // Has to happen before the base's Finish, because CountRudavar and GetCompte are methods of
    // the form; on a cancel no account is opened.
    if (ok) {
        const uint8_t which = run.infos.Get(Infos::whichRudavar);
        // With 0 nothing is opened, and the export takes just the accounts that are open already.
        if (which == 1 || which == 2)
            group.OpenRudavarOfKind(which == 1 ? kUsePro : kUseAll, false);
        // Closed accounts stay out of the export.
        for (int16_t n = 1, count = CountRudavar(); n <= count; ++n)
            if (QLMCompte* compte = nullptr; GetCompte(n, compte))
                run.comptes.push_back(compte);
    }
    CPAssistantForm::Finish(ok);
    if (ok)
        Export(run);
}

// ---- The pages

QLMExportComptableStartPanel::QLMExportComptableStartPanel(QLMExportComptableAssistantForm& form)
    : CPAssistantFormPanel(&form, 40), fForm(form)
{
    // One buffer serves all the texts of the page, so each must be used by its call before the
    // next Item overwrites it.
    Str255 text;
    SetAssistantTitle(Item(2, text));
    SetPageTitle(Item(3, text));
    const QLMExportComptableInfos& infos = form.GetInfos();
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 20, Item(4, text));
    fAchatVente = new CPAssistantFormCheckBox(this, 8, 20, 380, 10, 4, 20, Item(5, text),
                                              infos.Get(Infos::exportAchatVente) ? 1 : 0);
    fBanque = new CPAssistantFormCheckBox(this, 8, 20, 380, 10, 4, 20, Item(6, text),
                                          infos.Get(Infos::exportBanque) ? 1 : 0);
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 15, 20, Item(7, text));
    fFormat = new CPAssistantFormPopUp(this, 8, 20, 240, 10, 4, 24);
    const bool group = form.IsGroup();
    Str255 label;
    for (const uint8_t code : QLMComptaMenuCodes(group)) {
        // In the group's menu a separator goes in just before code 18.
        if (group && code == 18)
            fFormat->AppendSeparator(false);
        const QLMComptaFormat* format = QLMFindComptaFormat(code);
        fFormat->AppendItem(CPGetIndString(kFormatLabels, format->labelItem, label), true, false, false);
    }
    // The separator takes an entry of its own in the menu.
    const int16_t entry = QLMComptaMenuEntry(group, infos.Get(Infos::formatEcritures));
    // The separator is expected at entry 15: format 14 stays at 14 while format 15 moves to 16.
    // HandleItemChanged undoes the shift, so both tests must change if the group's menu gains or
    // loses a format before it.
    fFormat->SetValue(group && entry >= 15 ? entry + 1 : entry);
    new CPAssistantFormStaticText(this, 2, 0, 0, 11, 0, 20, Item(35, text));
}

void QLMExportComptableStartPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // The fields reach the form's infos on Next only, and before the base class acts on the
    // button.
    if (item && item->GetId() == kAssistantNextId) {
        QLMExportComptableInfos& infos = fForm.GetInfos();
        infos.Set(Infos::exportAchatVente, fAchatVente->GetIntValue() ? 1 : 0);
        infos.Set(Infos::exportBanque, fBanque->GetIntValue() ? 1 : 0);
        const std::vector<uint8_t> codes = QLMComptaMenuCodes(fForm.IsGroup());
        int32_t entry = fFormat->GetValue();
        // Takes the separator out again: entry 16 goes back to format 15.
        if (fForm.IsGroup() && entry > 15)
            --entry;
        // A value outside the list leaves the format that was set before.
        if (entry >= 1 && size_t(entry) <= codes.size())
            infos.Set(Infos::formatEcritures, codes[size_t(entry - 1)]);
    }
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

namespace {

// What the fields of a journal's code and of an account's number take and keep.
constexpr int16_t kJournalLength = 4, kNumberLength = 14;

// Returns the field alone, since its text is read back later; the label needs no further handling.
CPAssistantFormEditText* Labelled(CPAssistantFormPanel* page, int16_t label, std::string_view value, int16_t width,
                                  int16_t maxLength)
{
    Str255 text, field;
    new CPAssistantFormStaticText(page, 3, 20, 110, 10, 4, 20, Item(label, text));
    CPSetPString(field, value);
    return new CPAssistantFormEditText(page, 14, 10, width, 12, 0, 20, field, false, maxLength);
}

// The field takes no more than its record keeps.
std::string FieldText(const CPAssistantFormEditText* field)
{
    Str255 text;
    return std::string(CPPStringView(field->GetText(text, 255)));
}

} // namespace

QLMExportComptableInfosPanel::QLMExportComptableInfosPanel(QLMExportComptableAssistantForm& form)
    : CPAssistantFormPanel(&form, 40), fForm(form)
{
    Str255 text;
    SetAssistantTitle(Item(8, text));
    SetPageTitle(Item(9, text));
    const QLMExportComptableInfos& infos = form.GetInfos();
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 6, 20, Item(10, text));
    new CPAssistantFormStaticText(this, 3, 20, 30, 10, 4, 20, Item(12, text));
    fFrom = new CPAssistantFormDateEditText(this, 14, 6, 90, 12, 0, 20, infos.Get(Infos::exportFrom), true, false);
    new CPAssistantFormStaticText(this, 14, 10, 25, 12, 0, 20, Item(13, text));
    fUpto = new CPAssistantFormDateEditText(this, 14, 6, 90, 12, 0, 20, infos.Get(Infos::exportUpto), true, false);
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 20, Item(14, text));
    // The journals and the labels go together by index, and Store lists the journals in the same
    // order: changing one list alone would put a code in the wrong journal.
    const CPText<5> journals[4] = {Infos::journalAchat, Infos::journalVente, Infos::journalANBanque, Infos::journalOD};
    const int16_t labels[4] = {15, 16, 17, 23};
    for (int i = 0; i < 4; ++i)
        fJournals[i] = Labelled(this, labels[i], infos.TextView(journals[i]), 60, kJournalLength);
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 20, Item(18, text));
    // Returns a copy of the text, so that it does not depend on how long the record given by Get
    // lives.
    const auto number = [&](CPField<CPComptaCompte> f) {
        return std::string(infos.Get(f).TextView(CPComptaCompte::numero));
    };
    fClient = Labelled(this, 19, number(Infos::compteClient), 130, kNumberLength);
    fFournisseur = Labelled(this, 20, number(Infos::compteFournisseur), 130, kNumberLength);
    // A group has no single bank account to ask for; Store tests this pointer for that reason.
    if (!form.IsGroup())
        fBanqueNumber = Labelled(this, 21, number(Infos::compteBanque), 130, kNumberLength);
    // Comes last because it reads both date fields, which must exist by then.
    UpdateNext();
}

void QLMExportComptableInfosPanel::UpdateNext()
{
    // A date of 0 is a missing one: Next stays disabled until both ends of the period are filled.
    SetButtonEnabled(kAssistantNextId, fFrom->GetDate() != 0 && fUpto->GetDate() != 0);
}

void QLMExportComptableInfosPanel::Store()
{
    QLMExportComptableInfos& infos = fForm.GetInfos();
    // Fixed here whatever the settings held, so a group's Finish opens and exports the accounts of
    // kind kUsePro.
    infos.Set(Infos::whichRudavar, 1);
    infos.Set(Infos::exportSelection, 0);
    infos.Set(Infos::exportFrom, fFrom->GetDate());
    infos.Set(Infos::exportUpto, fUpto->GetDate());
    const CPText<5> journals[4] = {Infos::journalAchat, Infos::journalVente, Infos::journalANBanque, Infos::journalOD};
    for (int i = 0; i < 4; ++i)
        infos.SetText(journals[i], FieldText(fJournals[i]));
    const auto setNumber = [&](CPField<CPComptaCompte> f, const CPAssistantFormEditText* field) {
        // The whole account record is read, changed and put back, so that its other fields, such
        // as the name, are kept.
        CPComptaCompte compte = infos.Get(f);
        compte.SetText(CPComptaCompte::numero, FieldText(field));
        infos.Set(f, compte);
    };
    setNumber(Infos::compteClient, fClient);
    setNumber(Infos::compteFournisseur, fFournisseur);
    if (fBanqueNumber)
        setNumber(Infos::compteBanque, fBanqueNumber);
}

void QLMExportComptableInfosPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // Stored before the base class handles the button, because Finish takes its copy from the
    // form's infos.
    if (item && item->GetId() == kAssistantNextId)
        Store();
    // Run on each event, so the button follows the dates as they are typed or erased.
    UpdateNext();
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

namespace {

class RegisterExport : public QLMCompteExportComptable {
public:
    void OpenExportComptable(QLMCompteList& list) override
    {
        // The returned pointer is dropped on purpose: the assistant lives until its Finish.
        QLMCompteExportEcrituresComptablesAssistantForm::Start(list);
    }
};

void OpenGroupExport(QLMUserPreferences& group, const QLMExportComptableInfos& infos)
{
    QLMUserExportEcrituresComptablesAssistantForm::Start(group, infos);
}

} // namespace

void QLMInstallExportComptableAssistants()
{
    // Static because only its address is handed over, which must stay valid after this function
    // returns.
    static RegisterExport registerExport;
    QLMSetCompteExportComptable(&registerExport);
    QLMSetUserExportComptableOpener(&OpenGroupExport);
}
