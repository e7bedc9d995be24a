/*
 * Answers the requests for dialogs that come from accounts, their record sets, the group and the
 * register. The object installs itself on construction and puts the previous handlers back on
 * destruction. Most methods follow one path: derive the entry group or the colour set from the
 * account, build or call the dialog, and return its result, where false means nothing was
 * accepted. The window positions in fPositions are shared, so a chooser opened from one dialog can
 * reappear where another left it.
 */
#include "editors/QLMEntryDialogs.h"

#include "editors/QLMAppliquerDialog.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPUnicode.h"
#include "editors/QLM3CompteImportAssistant.h"
#include "editors/QLMAppliquerDialog.h"
#include "editors/QLMCategorieDialog.h"
#include "editors/QLMChequierDialog.h"
#include "editors/QLMCompteConvertDeviseAssistant.h"
#include "editors/QLMCompteHistoriqueAssistant.h"
#include "editors/QLMCompteOperationDialog.h"
#include "editors/QLMDeviseDialog.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMLibelleTelematiqueDialog.h"
#include "editors/QLMModeDialog.h"
#include "editors/QLMOpAutoDialog.h"
#include "editors/QLMOpPredefinieDialog.h"
#include "editors/QLMOpenEventsDialog.h"
#include "editors/QLMPieceNumbers.h"
#include "editors/QLMRudavaRetupAssistant.h"
#include "editors/QLMRecordChoosers.h"
#include "editors/QLMRudavaRsOperationDialog.h"
#include "editors/QLMSimulationDialog.h"
#include "editors/QLMTitreDialog.h"
#include "editors/QLMVirementDestinationChooser.h"
#include "editors/QLMSousOpPredefinieDialog.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPChooseItemDialog.h"
// The register's dialogs.
#include "account/list/QLMCompteList.h"
#include "editors/QLMEchelonnementDialog.h"
#include "editors/QLMGrouperDialog.h"
#include "editors/QLMPointageDialog.h"
#include "editors/QLMReglementDialog.h"
#include "editors/QLMRemiseDialog.h"
#include "editors/QLMVirementOptionsDialog.h"

#include <vector>

// Each setter returns the handler it replaces, which is kept for the destructor. From here on
// other code can call this object through its two interfaces, so it must stay at the same address;
// copying is deleted in the class.
QLMEntryDialogs::QLMEntryDialogs()
    : fPreviousDialogs(QLMSetCompteDialogs(this)), fPreviousSetDialogs(QLMSetCompteSetDialogs(this))
{
}

// Restores the handlers in the opposite order. If several of these objects exist, they must be
// destroyed last made first, or a handler already gone would be installed again.
QLMEntryDialogs::~QLMEntryDialogs()
{
    QLMSetCompteSetDialogs(fPreviousSetDialogs);
    QLMSetCompteDialogs(fPreviousDialogs);
}

// Gives dialogs one view of the group, whatever its real type. A QLMUserPreferences group is
// wrapped whole; any other group lends only its decimals, and an account without a group gets 2.
// The cast also yields null for a null group, so both cases reach the fallback. The result is
// never null, which is why callers dereference it unchecked.
std::unique_ptr<QLMEntryGroup> QLMEntryDialogs::GroupOf(QLMCompte& compte)
{
    if (auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup()))
        return std::make_unique<QLMUserEntryGroup>(*group, fPositions);
    const int16_t decimals = compte.GetGroup() ? compte.GetGroup()->GetDecimals() : int16_t(2);
    return std::make_unique<QLMPlainEntryGroup>(fPositions, decimals);
}

void QLMEntryDialogs::RunPrefsDialog(QLMCompte&, int16_t&)
{
    Str255 text;
    CPShowAlert(CPUTF8StringToPString("La fenêtre des préférences du compte n'est pas installée. Ses listes "
                                      "(catégories, modes de paiement, chéquiers…) se modifient dans « Paramètres "
                                      "du compte » de la barre latérale.",
                                      text));
}

bool QLMEntryDialogs::ChooseChequier(QLMCompte& compte, ConstStringPtr, ResID& outId)
{
    return QLMChooseChequier(compte, false, outId, &fPositions.chooser);
}

// The set is shown through the menu set made from it, which is declared before the chooser so that
// it outlives it. The incoming outId is the starting choice, and it is overwritten only when the
// user accepts. The typed key and modifiers are required by Choose but not used.
bool QLMEntryDialogs::ChooseResource(QLMCompte&, ConstStringPtr prompt, CPResourceSet& set, ResID& outId)
{
    auto face = QLMMakeMenuSet(&set);
    CPChooseResourceSetDialog chooser(prompt, nullptr, *face, false, nullptr, false);
    int16_t chosen = int16_t(outId);
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    if (!chooser.Choose(chosen, typed, modifiers, fPositions.chooser))
        return false;
    outId = chosen;
    return true;
}

bool QLMEntryDialogs::RunChooseDestination(QLMCompte& compte, ConstStringPtr, ResID& outId, CPFileSpec&, StringPtr)
{
    // Only a QLMUserPreferences group can list its account files. For any other group the list
    // stays empty and the chooser is run without them.
    std::vector<CPFileSpec> groupFiles;
    if (auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup()))
        group->GetCompteFileSpecs(groupFiles, false);
    return ChooseVirementDestination(compte, false, groupFiles, {}, outId, &fPositions.chooser);
}

bool QLMEntryDialogs::RunOpenEventsList(QLMCompte& compte, QLMOpenEvents& events)
{
    // The group is held in a local declared before the dialog, so it is destroyed after it. The
    // other methods that build a dialog on a group keep the same order.
    auto group = GroupOf(compte);
    QLMOpenEventsDialog dialog;
    return dialog.Run(compte, events, group.get());
}

bool QLMEntryDialogs::RunOperationDialog(QLMCompte& compte, QLMOperationDialogRun& run)
{
    auto group = GroupOf(compte);
    // fTvaEditor is null until SetTVAMultipleEditor is called, and the dialog receives it as it
    // is.
    QLMCompteOperationDialog dialog(*group, compte, fTvaEditor);
    QLMOperationDialogOptions options;
    options.isDuplicate = run.isDuplicate;
    options.predefinie = run.startPredefinie;
    return dialog.Run(run, options);
}

bool QLMEntryDialogs::RunSousOperationDialog(QLMCompte& compte, const QLMSousOperationDialogMode& mode,
                                             const Operation& op, SousOperation& sousOp)
{
    auto group = GroupOf(compte);
    QLMRudavaRsOperationDialog dialog(*group, compte);
    return dialog.Run(mode.isNew, mode.isDuplicate, op, mode.predefinie, sousOp);
}

bool QLMEntryDialogs::RunChequierDialog(StringPtr name, Chequier& book) { return QLMRunChequierDialog(name, book); }

void QLMEntryDialogs::RunSetupAssistant(QLMCompte& compte) { QLMRunRudavaRetupAssistant(compte); }

void QLMEntryDialogs::RunHistoriqueAssistant(QLMCompte& compte) { QLMRunCompteHistoriqueAssistant(compte); }

void QLMEntryDialogs::RunConvertDeviseAssistant(QLMCompte& compte) { QLMRunCompteConvertDeviseAssistant(compte); }
void QLMEntryDialogs::RunRepairAssistant(QLMCompte& compte) { QLMOpenRepairAssistant(compte); }

void QLMEntryDialogs::RunImportAssistant(QLMCompte& compte) { QLMRunCompteImportAssistant(compte); }

// Null when the account has no group or one of another type. The dialogs and QLMGetColorInfo are
// handed that null directly.
CPResourceSet* QLMEntryDialogs::ColorsOf(QLMCompte& compte)
{
    auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup());
    return group ? group->GetColorsSet() : nullptr;
}

bool QLMEntryDialogs::RunCategorieDialog(QLMCompte& compte, StringPtr name, Categorie& record,
                                         const QLMAmountDisplay& display)
{
    // An account's category has neither budget item nor family.
    QLMUserCategorieDialogRun run;
    // The run carries pointers to the caller's name and record, so the dialog edits them in place
    // and nothing is copied back afterwards.
    run.name = name;
    run.record = &record;
    run.decimals = display.decimals;
    run.thousands = display.thousandsSeparator;
    QLMCategorieDialog dialog(ColorsOf(compte), &fPositions.chooser);
    return dialog.Run(run);
}

bool QLMEntryDialogs::RunAffectationDialog(QLMCompte& compte, StringPtr name, Affectation& record,
                                           const QLMAmountDisplay& display)
{
    QLMAffectationDialog dialog(ColorsOf(compte), &fPositions.chooser);
    return dialog.Run(name, record, display.decimals, display.thousandsSeparator);
}

bool QLMEntryDialogs::RunModeDialog(QLMCompte& compte, StringPtr name, Mode& record, const QLMAmountDisplay&)
{
    QLMModeDialog dialog(compte, ColorsOf(compte), &fPositions.chooser);
    return dialog.Run(name, record);
}

void QLMEntryDialogs::GetColorEntry(QLMCompte& compte, int16_t colorId, CPRGBColor& out)
{
    QLMGetColorInfo(ColorsOf(compte), colorId, out, nullptr);
}

bool QLMEntryDialogs::RunOpAutoDialog(QLMCompte& compte, StringPtr name, OperationAuto& record,
                                      CPArray_T<int16_t>& splits, bool& loan, PlacementEmprunt& pe)
{
    auto group = GroupOf(compte);
    return QLMRunOpAutoDialog(*group, compte, name, record, splits, loan, pe);
}

bool QLMEntryDialogs::RunOpPredefinieDialog(QLMCompte& compte, StringPtr name, OpPredefinie& record,
                                            CPArray_T<int16_t>& splits)
{
    auto group = GroupOf(compte);
    return QLMRunOpPredDialog(*group, compte, name, record, splits);
}

bool QLMEntryDialogs::RunSousOpPredefinieDialog(QLMCompte& compte, StringPtr name, SousOpPredefinie& record)
{
    auto group = GroupOf(compte);
    return QLMRunSousOpPredDialog(*group, compte, name, record);
}

bool QLMEntryDialogs::RunAppliquerDialog(QLMCompte& compte, ApplyInfos& infos)
{
    auto group = GroupOf(compte);
    // The :: is needed: without it the name would find this member first, whose parameters differ,
    // and the call would not compile. The register's dialogs below do the same.
    return ::RunAppliquerDialog(*group, compte, infos);
}

bool QLMEntryDialogs::RunSimulationDialog(QLMCompte& compte, StringPtr name, Simulation& record)
{
    auto group = GroupOf(compte);
    return QLMRunSimulationDialog(*group, compte, name, record);
}

bool QLMEntryDialogs::RunLibelleTelematiqueDialog(QLMCompte& compte, StringPtr name, LibelleTelematique& record)
{
    auto group = GroupOf(compte);
    return QLMRunLibelleTelDialog(*group, compte, name, record);
}

bool QLMEntryDialogs::RunTitreDialog(QLMCompte& compte, StringPtr name, Titre& record, int16_t fromPortfolio)
{
    auto group = GroupOf(compte);
    // The account serves only to find the group. Any non-zero fromPortfolio counts as true.
    return QLMRunTitreDialog(*group, name, record, fromPortfolio != 0);
}

// No account comes with this request, so the colours are taken from the global group, or null when
// there is none. The affectation dialog below does the same.
bool QLMEntryDialogs::RunCategorieDialog(QLMUserCategorieDialogRun& run)
{
    QLMUserPreferences* group = gUserPreferences;
    QLMCategorieDialog dialog(group ? group->GetColorsSet() : nullptr, &fPositions.chooser);
    return dialog.Run(run);
}

// The position passed in is ignored; the shared chooser position is used instead.
bool QLMEntryDialogs::RunAffectationDialog(StringPtr name, Affectation& record, int16_t decimals, bool thousands,
                                           CPPoint*)
{
    QLMUserPreferences* group = gUserPreferences;
    QLMAffectationDialog dialog(group ? group->GetColorsSet() : nullptr, &fPositions.chooser);
    return dialog.Run(name, record, decimals, thousands);
}

// files is both the list offered and the answer. It is copied into listed first and cleared only
// after the user accepts, so a cancel leaves the caller's list whole.
bool QLMEntryDialogs::ChooseCompteFiles(QLMUserPreferences&, std::vector<CPFileSpec>& files)
{
    CPArray_T<CPFileSpec> listed, chosen;
    for (const CPFileSpec& file : files)
        listed.AddItem(file);
    if (!QLMChooseCompteFiles(listed, chosen))
        return false;
    files.clear();
    // CPArray_T counts its items from 1, unlike the vector, hence the loop from 1 up to and
    // including the count.
    for (uint32_t i = 1; i <= chosen.GetCount(); ++i) {
        CPFileSpec file;
        chosen.GetItem(i, file);
        files.push_back(file);
    }
    return true;
}

bool QLMEntryDialogs::RunDeviseDialog(QLMUserPreferences& group, StringPtr code, Devise& record, bool thousands)
{
    QLMDeviseDialog dialog(group);
    return dialog.Run(code, record, thousands);
}

bool QLMEntryDialogs::RunCompteRefDialog(QLMUserPreferences& group, StringPtr name, UserCompte& record,
                                         const CPFileSpec& groupFile)
{
    // Passing the shared dialog position lets the account dialog open where the last one was
    // closed.
    QLMUserCompteDialog dialog(group, &fPositions.dialog);
    return dialog.Run(name, record, groupFile);
}

bool QLMEntryDialogs::RunColorDialog(StringPtr name, CPRGBColor& color)
{
    QLMCouleurDialog dialog;
    return dialog.Run(name, color);
}

bool QLMEntryDialogs::RunPosteDialog(StringPtr name, Poste& record, CPResourceSet& colors)
{
    // The colours come from the caller as a reference, so here, unlike in the dialogs above, the
    // set is never null.
    QLMPosteDialog dialog(&colors, &fPositions.chooser);
    return dialog.Run(name, record);
}

// ---- The register's dialogs

bool QLMEntryDialogs::RunReglementDialog(QLMCompteList& list, QLMReglementChecks& checks, QLMReglementRun& run)
{
    // The register's list supplies the account, and through it the group.
    auto group = GroupOf(list.GetCompte());
    return ::RunReglementDialog(*group, list.GetCompte(), list, checks, run);
}

bool QLMEntryDialogs::RunPointageDialog(QLMCompteList& list, CPDate firstDate, int32_t count, double& amount,
                                        double total)
{
    auto group = GroupOf(list.GetCompte());
    return ::RunPointageDialog(*group, list, firstDate, count, amount, total);
}

bool QLMEntryDialogs::RunRemiseDialog(QLMCompte& compte, int32_t count, double total, QLMRemiseRun& run)
{
    auto group = GroupOf(compte);
    return ::RunRemiseDialog(*group, compte, count, total, run);
}

bool QLMEntryDialogs::RunGrouperDialog(QLMCompte& compte, StringPtr libelle, CPDate& date, ResID& mode)
{
    auto group = GroupOf(compte);
    return ::RunGrouperDialog(*group, compte, libelle, date, mode);
}

bool QLMEntryDialogs::RunVirementOptionsDialog(bool& keepAmount, bool& keepLink)
{
    return ::RunVirementOptionsDialog(keepAmount, keepLink);
}

bool QLMEntryDialogs::RunEchelonnementDialog(CPDate& date, int16_t& interval, uint8_t& unit, int16_t& count)
{
    return QLMRunEchelonnementDialog(date, interval, unit, count);
}

// Translates between the caller's index from 1 and the list's rows from 0. With outIndex 3, row 2
// is selected at the start; accepting row 4 returns 5. An outIndex of 0 or less starts on the
// first row. When the method returns false, outIndex is unchanged.
bool QLMEntryDialogs::ChooseItem(ConstStringPtr title, std::span<const CPPString> choices, int16_t& outIndex)
{
    if (choices.empty())
        return false;
    // The choice says what it asks within the dialog.
    std::unique_ptr<CPChooseItemListDialog> owned;
    // A title that is null or empty gets the plain list; otherwise the question dialog shows it.
    // Both are then filled and run through the same base reference.
    if (title && title[0] > 0)
        owned = std::make_unique<CPChooseItemQuestionDialog>(title);
    else
        owned = std::make_unique<CPChooseItemListDialog>(title, nullptr, false);
    CPChooseItemListDialog& chooser = *owned;
    for (const CPPString& choice : choices)
        chooser.List().AddTextRow(choice.GetPtr(), false);
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    // A local position, so this chooser does not move the shared one.
    int32_t position = -1;
    // The list's rows count from 0.
    int16_t row = outIndex > 0 ? int16_t(outIndex - 1) : int16_t(0);
    // The row is checked even after an accepted choice, so the index handed back always points at
    // one of the choices.
    if (!chooser.Choose(row, typed, modifiers, position) || row < 0 || size_t(row) >= choices.size())
        return false;
    outIndex = int16_t(row + 1);
    return true;
}
