/*
 * Lays out three boxes of items and moves their values to and from two records: the defaults for
 * new operations and the operation list's settings. The constructor reads both into members,
 * LoadValues shows those members, and SaveValues fills them from the items and stores them. The
 * list settings go through the open list if there is one, otherwise through the account, and are
 * read again just before saving. Category, mode, allocation and VAT pop-ups show menu sets that
 * the page owns, so the sets must outlive the pop-ups.
 */
#include "prefs/QLMComptePrefsListeFormView.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "editors/QLMEntrySets.h"
#include "prefs/QLMPrefsItems.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewContainerItem.h"

namespace {

// The first box has two columns: fields at 120 on the left, labels at 375 and fields at 495 on the
// right. Left labels start at the form's margin.
constexpr int16_t kLeftField = 120;
constexpr int16_t kRightLabel = 375;
constexpr int16_t kRightField = 495;
constexpr int16_t kPopUpWidth = 180;
constexpr uint8_t kSetOptions = 30;
// The string list that holds the titles of the relative months. It has the same number as
// kRightLabel, which is a coordinate; the two are unrelated.
constexpr int16_t kMonthTexts = 375;
// The number of items put ahead of the twelve months. The month pop-up shifts its item numbers by
// it, and the 4 used there for negative values is this count plus one.
constexpr int16_t kRelativeMonths = 3;

// The height of 100 is provisional: the constructor fits each box to its content once its items
// exist.
CPFormViewBox* Box(CPFormView* form, const char* title, int32_t id, bool first)
{
    return new CPFormViewBox(form, form, QLMPrefsText(title), id, kFormPosMargin,
                             first ? kFormTopFirstLineToo : kFormTopBelow, kFormSizeToMargin, 100, 12);
}

// A left label opens a line and a right one stays on the line already begun, so the labels have to
// be created left before right. first matters for left labels only.
void Label(CPFormView* form, CPFormViewBox* box, const char* text, int32_t id, bool left, bool first)
{
    const int16_t top = left ? (first ? kFormTopFirstLineToo : kFormTopNextLine) : kFormTopSameLine;
    QLMMakeLabel(form, box, QLMPrefsText(text), id, left ? int16_t(kFormPosMargin) : kRightLabel, top);
}

// Placed on the current line, so the matching Label call has to come just before.
CPFormViewResSetPopUpButton* SetPopUp(CPFormView* form, CPFormViewBox* box, CPMenuResourceSet& set, int16_t menu,
                                      int32_t id, bool left)
{
    return new CPFormViewResSetPopUpButton(form, box, set, menu, 0, kSetOptions, id, left ? kLeftField : kRightField,
                                           kFormTopSameLine, kPopUpWidth, kFormSizeDefault, 12);
}

CPFormViewCheckBox* Check(CPFormView* form, CPFormViewBox* box, const char* title, int32_t id, bool first)
{
    return new CPFormViewCheckBox(form, box, QLMPrefsText(title), 0, id, kFormPosMargin,
                                  first ? kFormTopFirstLineToo : kFormTopNextLine, kFormSizeToMargin,
                                  kFormSizeDefault, 12);
}

// Null when the account has no list module or one of another type; callers then turn to the
// account itself.
QLMCompteList* OpenList(const QLMCompte& compte) { return dynamic_cast<QLMCompteList*>(compte.GetListModule()); }

} // namespace

QLMComptePrefsListeMonthPopUpButton::QLMComptePrefsListeMonthPopUpButton(CPFormView* form,
                                                                         CPFormViewItemsArranger* arranger,
                                                                         int16_t menuId, int32_t value, int32_t id,
                                                                         int16_t left, int16_t top, int16_t width,
                                                                         int16_t height, uint64_t autoresize)
    : CPFormViewPopUpButton(form, arranger, menuId, 0, id, left, top, width, height, autoresize)
{
    // Positions in the string list, not month values: texts 1, 2 and 4 become items 1, 2 and 3,
    // and text 3 is skipped. Inserting them at the top moves the menu's own months down, so
    // January becomes item 4.
    const int16_t relative[kRelativeMonths] = {1, 2, 4};
    for (int16_t i = 0; i < kRelativeMonths; ++i) {
        Str255 text;
        InsertItem(int16_t(i + 1), CPGetIndString(kMonthTexts, relative[i], text), true, false, false, false, false);
    }
    // Has to follow the insertions, because SetMonth counts the three added items.
    SetMonth(int16_t(value));
}

// Maps a stored month to an item: 5 gives item 8, -3 gives item 1 and -1 gives item 3. Anything
// else, such as 0 or 13, selects item 2, which GetMonth reads back as -2, so saving replaces the
// odd value.
void QLMComptePrefsListeMonthPopUpButton::SetMonth(int16_t value)
{
    if (value >= 1 && value <= 12)
        SetIntValue(value + kRelativeMonths);
    else if (value >= -3 && value <= -1)
        SetIntValue(value + 4);
    else
        SetIntValue(2);
}

// The inverse of SetMonth: item 8 gives 8 - 3 = 5, and item 1 gives 1 - 4 = -3.
int16_t QLMComptePrefsListeMonthPopUpButton::GetMonth() const
{
    const int32_t item = GetIntValue();
    return int16_t(item > kRelativeMonths ? item - kRelativeMonths : item - 4);
}

QLMComptePrefsListeFormView::QLMComptePrefsListeFormView(QLMCompte& compte, CPWindow* window,
                                                         CPPaneContainer* container, int32_t id, int16_t left,
                                                         int16_t top, int16_t width, int16_t height,
                                                         uint64_t autoresize, CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm), fCompte(compte)
{
    // Both records get their defaults first, then the account's or the open list's values over
    // them.
    InitQLMCompteDefaultValues(fValues);
    InitQLMCompteListPrefs(fListPrefs);
    compte.GetDefaultValues(fValues);
    ReadListPrefs(fListPrefs);
    fSets[0] = QLMMakeMenuSet(compte.GetCategoriesSet());
    fSets[1] = QLMMakeMenuSet(compte.GetModesSet());
    fSets[2] = QLMMakeMenuSet(compte.GetAffectationsSet());
    // One VAT set serves two pop-ups, for expenses and for income, which is why four sets feed
    // five pop-ups.
    fSets[3] = QLMMakeMenuSet(compte.GetTauxTVASet());

    CPFormViewBox* values = Box(this, "Valeurs par défaut", 1, true);
    Label(this, values, "Type", 501, true, true);
    fType = new CPFormViewPopUpButton(this, values, 17, 1, 502, kLeftField, kFormTopSameLine, kPopUpWidth,
                                      kFormSizeDefault, 12);
    Label(this, values, "Catégorie", 503, false, false);
    fCategorie = SetPopUp(this, values, *fSets[0], 16, 504, false);
    Label(this, values, "Statut", 505, true, false);
    fStatus = new CPFormViewPopUpButton(this, values, 18, 2, 506, kLeftField, kFormTopSameLine, kPopUpWidth,
                                        kFormSizeDefault, 12);
    Label(this, values, "Mois", 507, false, false);
    fMois = new QLMComptePrefsListeMonthPopUpButton(this, values, 14, -2, 508, kRightField, kFormTopSameLine,
                                                    kPopUpWidth, kFormSizeDefault, 12);
    Label(this, values, "Mode", 509, true, false);
    fMode = SetPopUp(this, values, *fSets[1], 15, 510, true);
    Label(this, values, "Affectation", 511, false, false);
    fAffectation = SetPopUp(this, values, *fSets[2], 70, 512, false);
    Label(this, values, "TVA sur dépenses", 513, true, false);
    fTvaDep = SetPopUp(this, values, *fSets[3], 13, 514, true);
    Label(this, values, "TVA sur recettes", 515, false, false);
    fTvaRec = SetPopUp(this, values, *fSets[3], 13, 516, false);
    // Has to come after the box's last item and before the next box, which is placed below this
    // one and needs its final height. The same holds for the two boxes that follow.
    values->SizeHeightToItems(true);

    CPFormViewBox* saisie = Box(this, "Saisie", 2, false);
    fSaisieRapide = Check(this, saisie, "Saisie rapide des opérations avec les 3 premiers caractères du libellé", 517,
                          true);
    fDateParDefaut = Check(
        this, saisie, "Mois/année par défaut de la date d'opération toujours antérieurs à la date du jour", 518, false);
    fControleDate = Check(this, saisie,
                          "Contrôle de la date de pointage estimée (doit être postérieure à la date du dernier "
                          "relevé)",
                          519, false);
    saisie->SizeHeightToItems(true);

    CPFormViewBox* print = Box(this, "Impression", 3, false);
    fPrintTotaux = Check(this, print, "Impression des soldes en première page", 520, true);
    fRupture1 = Check(this, print, "Nouvelle page à chaque changement de tri principal des opérations (1)", 521, false);
    fRupture2 = Check(this, print, "Nouvelle page à chaque changement de tri secondaire des opérations (2)", 522,
                      false);
    new CPFormViewStaticText(this, print,
                             QLMPrefsText("(1)(2) Applicable uniquement au tri par Catégories, Affectations, Mois, "
                                          "Modes, Titres, Tiers et Affaires"),
                             523, kFormPosMargin, kFormTopNextLine, kFormSizeToMargin, kFormSizeDefault, 12);
    print->SizeHeightToItems(true);
    SizeToItems(true);
}

QLMComptePrefsListeFormView::~QLMComptePrefsListeFormView()
{
    // The pop-ups go before the sets they show.
    RemoveAllItems(true);
}

void QLMComptePrefsListeFormView::ReadListPrefs(QLMCompteListPrefs& out) const
{
    // Asked at each call, not remembered, since the list may be opened or closed while the page
    // exists.
    if (QLMCompteList* list = OpenList(fCompte))
        out = list->GetListPrefs();
    else
        fCompte.GetListPrefs(out);
}

void QLMComptePrefsListeFormView::ShowValues(const QLMCompteDefaultValues& values, const QLMCompteListPrefs& prefs,
                                             bool withPrint)
{
    // Type and status are stored from 0 while pop-up items count from 1: a stored 0 shows item 1,
    // and SaveValues takes the 1 off again. The set pop-ups take the stored number unchanged.
    fType->SetIntValue(values.Get(QLMCompteDefaultValues::debCred) + 1);
    fStatus->SetIntValue(values.Get(QLMCompteDefaultValues::status) + 1);
    fMois->SetMonth(values.Get(QLMCompteDefaultValues::mois));
    fCategorie->SetIntValue(values.Get(QLMCompteDefaultValues::categorie));
    fMode->SetIntValue(values.Get(QLMCompteDefaultValues::mode));
    fAffectation->SetIntValue(values.Get(QLMCompteDefaultValues::affectation));
    fTvaDep->SetIntValue(values.Get(QLMCompteDefaultValues::tvaDep));
    fTvaRec->SetIntValue(values.Get(QLMCompteDefaultValues::tvaRec));
    fSaisieRapide->SetIntValue(prefs.Get(QLMCompteListPrefs::saisieRapide) ? 1 : 0);
    fDateParDefaut->SetIntValue(prefs.Get(QLMCompteListPrefs::dateParDefautPassee) ? 1 : 0);
    fControleDate->SetIntValue(prefs.Get(QLMCompteListPrefs::controleDatePointage) ? 1 : 0);
    // ResetDefaults passes false, so the three print options keep what the user sees.
    if (!withPrint)
        return;
    fPrintTotaux->SetIntValue(prefs.Get(QLMCompteListPrefs::printTotaux) ? 1 : 0);
    fRupture1->SetIntValue(prefs.Get(QLMCompteListPrefs::rupture1) ? 1 : 0);
    fRupture2->SetIntValue(prefs.Get(QLMCompteListPrefs::rupture2) ? 1 : 0);
}

// Shows the members, not a new reading of the account: what the constructor read or the last save
// left there.
void QLMComptePrefsListeFormView::LoadValues() { ShowValues(fValues, fListPrefs, true); }

void QLMComptePrefsListeFormView::SaveValues()
{
    fValues.Set(QLMCompteDefaultValues::debCred, fType->GetIntValue() - 1);
    fValues.Set(QLMCompteDefaultValues::status, fStatus->GetIntValue() - 1);
    fValues.Set(QLMCompteDefaultValues::mois, fMois->GetMonth());
    fValues.Set(QLMCompteDefaultValues::categorie, fCategorie->GetIntValue());
    fValues.Set(QLMCompteDefaultValues::mode, fMode->GetIntValue());
    fValues.Set(QLMCompteDefaultValues::affectation, fAffectation->GetIntValue());
    fValues.Set(QLMCompteDefaultValues::tvaDep, fTvaDep->GetIntValue());
    fValues.Set(QLMCompteDefaultValues::tvaRec, fTvaRec->GetIntValue());
    // The record goes back whole: the eight fields set above, and the others as the constructor
    // read them.
    fCompte.SetDefaultValues(fValues);
    // The other settings as the list holds them now: a sort changed there meanwhile stays.
    ReadListPrefs(fListPrefs);
    // The page's six options must be set after the reading above, which would otherwise overwrite
    // them with the stored ones.
    fListPrefs.Set(QLMCompteListPrefs::saisieRapide, fSaisieRapide->GetIntValue() != 0);
    fListPrefs.Set(QLMCompteListPrefs::dateParDefautPassee, fDateParDefaut->GetIntValue() != 0);
    fListPrefs.Set(QLMCompteListPrefs::controleDatePointage, fControleDate->GetIntValue() != 0);
    fListPrefs.Set(QLMCompteListPrefs::printTotaux, fPrintTotaux->GetIntValue() != 0);
    fListPrefs.Set(QLMCompteListPrefs::rupture1, fRupture1->GetIntValue() != 0);
    fListPrefs.Set(QLMCompteListPrefs::rupture2, fRupture2->GetIntValue() != 0);
    // Stored where ReadListPrefs has just read them: in the open list if there is one, so that the
    // settings in use change, otherwise in the account.
    if (QLMCompteList* list = OpenList(fCompte))
        list->SetListPrefs(fListPrefs);
    else
        fCompte.SetListPrefs(fListPrefs);
}

void QLMComptePrefsListeFormView::ResetDefaults()
{
    // Local records keep fValues and fListPrefs out of the reset. The defaults are merely
    // displayed, and SaveValues picks them up from the items if the user goes on to save.
    QLMCompteDefaultValues values;
    InitQLMCompteDefaultValues(values);
    QLMCompteListPrefs prefs;
    InitQLMCompteListPrefs(prefs);
    ShowValues(values, prefs, false);
}
