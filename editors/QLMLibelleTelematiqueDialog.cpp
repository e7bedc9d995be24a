/*
 * Splits a rule's name into two fields, lets the user edit them with the record's values, and
 * joins them again on OK. Run builds the items, loops until item 1 passes validation or another
 * item ends the dialog, and writes name and record after the loop. A cancel returns from inside
 * the loop, before either is touched.
 */
#include "editors/QLMLibelleTelematiqueDialog.h"

#include "account/QLMCompte.h"
#include "core/CPPString.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMOperationDialogItems.h"
#include "records/CategorieRecords.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogTextItem.h"

#include <string>

namespace {

constexpr int32_t kLibelleTelematiqueDialog = 1212;

} // namespace

QLMLibelleTelematiqueDialog::QLMLibelleTelematiqueDialog(QLMEntryGroup& group, QLMCompte& compte)
    : CPDialog(kLibelleTelematiqueDialog, 0, nullptr, 1, 2), fGroup(group), fCompte(compte)
{
}

QLMLibelleTelematiqueDialog::~QLMLibelleTelematiqueDialog() = default;

bool QLMRunLibelleTelDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr name, LibelleTelematique& record)
{
    QLMLibelleTelematiqueDialog dialog(group, compte);
    return dialog.Run(name, record);
}

bool QLMLibelleTelematiqueDialog::Run(StringPtr name, LibelleTelematique& record)
{
    using R = LibelleTelematique;
    CPDialog& d = *this;
    int32_t* chooser = fGroup.GetChooserPosition();
    // These faces are declared before the combos built on them, so that they are destroyed after
    // them.
    auto modes = QLMMakeMenuSet(fCompte.GetModesSet());
    auto categories = QLMMakeMenuSet(fCompte.GetCategoriesSet());
    auto affectations = QLMMakeMenuSet(fCompte.GetAffectationsSet());
    auto tiers = QLMMakeMenuSet(fCompte.GetTiersSet());
    auto affaires = QLMMakeMenuSet(fCompte.GetAffairesSet());
    auto rates = QLMMakeMenuSet(fCompte.GetTauxTVASet());

    const std::string whole(CPPStringView(name));
    // The first backslash separates the parts: "VIR\LOYER" gives "VIR" and "LOYER", and a later
    // backslash stays in the word. Without one, the whole name is the start and the word is empty.
    const size_t cut = whole.find('\\');
    Str255 start, word;
    CPSetPString(start, whole.substr(0, cut));
    CPSetPString(word, cut == std::string::npos ? std::string() : whole.substr(cut + 1));
    CPDialogTextItem startItem(d, 4, start, true, true, 255);
    CPDialogTextItem wordItem(d, 6, word, false, 255);
    CPDialogTextItem libelle(d, 9, record.Text(R::libelle), false, 255);
    CPResourceSetComboItem mode(d, 11, 12, 15, *modes, record.Get(R::mode), false, false, false, false, chooser);
    QLMCompteTelLibMonthItem mois(d, 14, 15, record.Get(R::mois), chooser);
    CPResourceSetComboItem categorie(d, 17, 18, 16, *categories, record.Get(R::categorie), false, false, false, false,
                                     chooser);
    CPResourceSetComboItem affectation(d, 20, 21, 70, *affectations, record.Get(R::affectation), false, false, false,
                                       false, chooser);
    CPResourceSetComboItem tiersItem(d, 23, 24, 58, *tiers, record.Get(R::tiers), false, false, false, false,
                                     chooser);
    CPResourceSetComboItem affaire(d, 26, 27, 59, *affaires, record.Get(R::affaire), false, false, false, false,
                                   chooser);
    CPResourceSetComboItem tva(d, 29, 30, 13, *rates, record.Get(R::tva), false, false, false, false, chooser);

    d.Show();
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            if (!d.Validate())
                continue;
            break;
        }
        if (d.DoItemHit(hit))
            return false;
    }

    startItem.GetText(start);
    wordItem.GetText(word);
    std::string joined(CPPStringView(start));
    // The name is a Pascal string of at most 255 characters. A start of 200 takes the backslash
    // and 54 characters of the word; a start of 255 leaves no room and stands alone. An empty word
    // still adds the backslash, so "VIR" becomes "VIR\", which splits into the same two parts.
    if (joined.size() < 255) {
        joined += '\\';
        joined += std::string(CPPStringView(word)).substr(0, 255 - joined.size());
    }
    CPSetPString(name, joined);
    Str255 text;
    libelle.GetText(text);
    record.SetText(R::libelle, text);
    // The record is updated in place, so fields without an item here keep their values.
    record.Set(R::mode, int16_t(mode.GetValue()));
    record.Set(R::mois, int16_t(mois.GetValue()));
    record.Set(R::categorie, int16_t(categorie.GetValue()));
    record.Set(R::affectation, int16_t(affectation.GetValue()));
    record.Set(R::tiers, int16_t(tiersItem.GetValue()));
    record.Set(R::affaire, int16_t(affaire.GetValue()));
    record.Set(R::tva, int16_t(tva.GetValue()));
    return true;
}
