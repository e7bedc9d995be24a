/*
 * Shows values from two account records, the reconciliation preferences and the Internet
 * preferences, and merges the page's changes back into them. Loading keeps a copy of both records;
 * saving starts from these copies, sets the page's values in them and hands the results to the
 * kept records for writing back. LoadValues therefore has to run before SaveValues. Resetting
 * changes items alone, so nothing reaches the account until a save.
 */
#include "prefs/QLMComptePrefsInternetFormView.h"

#include "account/QLMCompte.h"
#include "core/CPUnicode.h"
#include "ui/CPPeerFactory.h"
#include "prefs/QLMPrefsItems.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

namespace {

// A field's whole text up to the record's 255 characters (the control's own reading stops short of them).
ConstStringPtr WholeText(CPFormViewTextField* field, StringPtr out)
{
    return CPUTF8StringToPString(field->GetTextField()->GetText(), out);
}

CPFormViewCheckBox* Check(CPFormView* form, const char* title, int32_t id)
{
    return new CPFormViewCheckBox(form, form, QLMPrefsText(title), 0, id, kFormPosMargin, kFormTopNextLine,
                                  kFormSizeToMargin, kFormSizeDefault, 12);
}

Rect FrameOf(const CPPane& pane)
{
    Rect r;
    pane.GetFrame(r);
    return r;
}

} // namespace

QLMComptePrefsInternetFormView::QLMComptePrefsInternetFormView(QLMCompte& compte, CPWindow* window,
                                                               CPPaneContainer* container, int32_t id, int16_t left,
                                                               int16_t top, int16_t width, int16_t height,
                                                               uint64_t autoresize, CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm), fCompte(compte)
{
    QLMMakeLabel(this, this, QLMPrefsText("Site web de votre banque"), 601, kFormPosMargin, kFormTopFirstLineToo);
    fSite = new CPFormViewTextField(this, this, nullptr, 602, kFormPosAfter, kFormTopSameLine, kFormSizeToMargin,
                                    kFormSizeDefault, 12);
    // The site field is placed right after its label, so its left edge depends on the label's
    // width. Reading the frame once it is laid out lets the login and date fields line up with it.
    const int16_t fieldLeft = FrameOf(*fSite).left;
    QLMMakeLabel(this, this, QLMPrefsText("Votre identifiant"), 603, kFormPosMargin, kFormTopNextLine);
    fLogin = new CPFormViewTextField(this, this, nullptr, 604, fieldLeft, kFormTopSameLine, 200, kFormSizeDefault, 12);
    QLMMakeLabel(this, this, QLMPrefsText("Date de filtrage"), 605, kFormPosMargin, kFormTopNextLine);
    fDate = new CPFormViewDateField(this, this, 0, 606, fieldLeft, kFormTopSameLine, 70, kFormSizeDefault, 12);
    QLMMakeLabel(this, this, QLMPrefsText("(date de l'écriture lue sur Internet la plus récente)"), 607,
                 kFormPosAfter, kFormTopSameLine);
    fAmericanDates = Check(this, "Relevé internet avec dates américaines", 608);
    fAskSolde = Check(this, "Saisir le solde Internet manuellement après importation du relevé", 609);
    fDeleteFile = Check(this, "Supprimer le fichier d'import après importation", 610);
    SizeToItems(true);
}

void QLMComptePrefsInternetFormView::LoadValues()
{
    QLMComptePointagePrefs pointage;
    InitQLMComptePointagePrefs(pointage);
    fCompte.GetPointagePrefs(pointage);
    QLMCompteInternetPrefs internet;
    InitQLMCompteInternetPrefs(internet);
    fCompte.GetInternetPrefs(internet);
    // Kept as the point of comparison for saving: a value that still equals this copy was not
    // changed on the page.
    fPointage.Take(pointage);
    fInternet.Take(internet);
    fSite->SetText(pointage.Text(QLMComptePointagePrefs::url), -1, false);
    fLogin->SetText(pointage.Text(QLMComptePointagePrefs::login), -1, false);
    fDate->SetDate(internet.Get(QLMCompteInternetPrefs::importDate));
    // Turns any nonzero flag into 1, the checked state.
    fAskSolde->SetIntValue(internet.Get(QLMCompteInternetPrefs::askImportSolde) ? 1 : 0);
    fDeleteFile->SetIntValue(internet.Get(QLMCompteInternetPrefs::deleteImportFile) ? 1 : 0);
    fAmericanDates->SetIntValue(internet.Get(QLMCompteInternetPrefs::americanDates) ? 1 : 0);
}

void QLMComptePrefsInternetFormView::SaveValues()
{
    // Starting from the kept copies leaves the fields without an item equal to what was loaded, so
    // they don't count as changes.
    QLMComptePointagePrefs pointage = fPointage.Read();
    QLMCompteInternetPrefs internet = fInternet.Read();
    // The page has no items for these three options, and each save sets them to 1. Where the
    // loaded record held another value, this counts as a change like an edit on the page.
    internet.Set(QLMCompteInternetPrefs::showPrevu, 1);
    internet.Set(QLMCompteInternetPrefs::defaultActionPointer, 1);
    internet.Set(QLMCompteInternetPrefs::deleteAfterDater, 1);
    internet.Set(QLMCompteInternetPrefs::importDate, fDate->GetDate());
    internet.Set(QLMCompteInternetPrefs::askImportSolde, fAskSolde->GetIntValue() != 0);
    internet.Set(QLMCompteInternetPrefs::deleteImportFile, fDeleteFile->GetIntValue() != 0);
    internet.Set(QLMCompteInternetPrefs::americanDates, fAmericanDates->GetIntValue() != 0);
    // One buffer serves both texts, so the site has to be stored before the login is read into it.
    Str255 text;
    pointage.SetText(QLMComptePointagePrefs::url, WholeText(fSite, text));
    pointage.SetText(QLMComptePointagePrefs::login, WholeText(fLogin, text));
    // The getter lets the kept record fetch the account's present values before the setter stores
    // the merge. If an import moves the date from the 3rd to the 10th while the page still shows
    // the 3rd, the page's date equals the kept one and the 10th stays. A date edited on the page
    // replaces it.
    fPointage.WriteBack(fCompte, &QLMCompte::GetPointagePrefs, &QLMCompte::SetPointagePrefs, pointage);
    fInternet.WriteBack(fCompte, &QLMCompte::GetInternetPrefs, &QLMCompte::SetInternetPrefs, internet);
}

void QLMComptePrefsInternetFormView::ResetDefaults()
{
    // The defaults come from a freshly initialised record. The kept copies are left alone, so a
    // default that differs from the loaded value is written as a change at the next save.
    QLMCompteInternetPrefs internet;
    InitQLMCompteInternetPrefs(internet);
    fDate->SetDate(internet.Get(QLMCompteInternetPrefs::importDate));
    fAskSolde->SetIntValue(internet.Get(QLMCompteInternetPrefs::askImportSolde) ? 1 : 0);
    fDeleteFile->SetIntValue(internet.Get(QLMCompteInternetPrefs::deleteImportFile) ? 1 : 0);
    fAmericanDates->SetIntValue(internet.Get(QLMCompteInternetPrefs::americanDates) ? 1 : 0);
}
