#include "editors/QLMAppliquerDialog.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteListApplyAction.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMOperationDialogItems.h"
#include "records/OperationRecords.h"
#include "records/QLMCompteListPrefs.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPStackDialog.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

constexpr int32_t kAppliquerDialog = 1304;

// A combo's check box either ticks when a value is chosen, or follows
// whether the hit changed the value.
enum class Follow { kChoice, kChange };

struct ComboField {
    int16_t box;
    CPDialogComboItem* combo;
    Follow follow;
    int32_t before = 0;
};

std::string TextOf(const CPDialogTextItem& item)
{
    Str255 text;
    item.GetText(text);
    return std::string(CPPStringView(text));
}

} // namespace

QLMAppliquerDialog::QLMAppliquerDialog(QLMEntryGroup& group, QLMCompte& compte)
    : CPDialog(kAppliquerDialog, 0, nullptr, 1, 2), fGroup(group), fCompte(compte)
{
}

QLMAppliquerDialog::~QLMAppliquerDialog() = default;

bool RunAppliquerDialog(QLMEntryGroup& group, QLMCompte& compte, ApplyInfos& params)
{
    QLMAppliquerDialog dialog(group, compte);
    return dialog.Run(params);
}

bool QLMAppliquerDialog::Run(ApplyInfos& params)
{
    CPDialog& dialog = *this;
    int32_t* chooser = fGroup.GetChooserPosition();
    const unsigned char empty[] = {0};
    auto categories = QLMMakeMenuSet(fCompte.GetCategoriesSet());
    auto modes = QLMMakeMenuSet(fCompte.GetModesSet());
    auto targets = QLMMakeMenuSet(fCompte.GetTargetsSet());
    auto affectations = QLMMakeMenuSet(fCompte.GetAffectationsSet());
    auto tiers = QLMMakeMenuSet(fCompte.GetTiersSet());
    auto rates = QLMMakeMenuSet(fCompte.GetTauxTVASet());
    auto affaires = QLMMakeMenuSet(fCompte.GetAffairesSet());

    CPDialogTextItem libelle(dialog, 4, params.applyLibelle ? params.libelle : empty, false, Operation::libelle.kLength);
    CPDialogDateTextItem date(dialog, 6, params.applyDate ? params.date : CPDate(0), false);
    CPDialogDateTextItem datePointe(dialog, 8, params.applyDatePointe ? params.datePointe : CPDate(0), false);
    CPDialogTextItem releve(dialog, 10, params.applyReleve ? params.releve : empty, false, 5);
    QLMDepRecComboItem type(dialog, 12, 13, 17, params.applySign ? params.sign + 1 : 0, chooser);
    CPResourceSetComboItem categorie(dialog, 15, 16, 16, *categories,
                                     params.applyCategorie ? params.categorie : ResID(0), false, false, false, false,
                                     chooser);
    CPResourceSetComboItem mode(dialog, 18, 19, 15, *modes, params.applyMode ? params.mode : ResID(0), false, false,
                                false, false, chooser);
    CPResourceSetComboItem virement(dialog, 21, 22, 55, *targets, params.applyVirement ? params.virementId : ResID(0),
                                    false, false, false, false, chooser);
    QLMOpStatusComboItem status(dialog, 24, 25, 18, params.applyStatus ? params.status + 1 : 0, chooser);
    CPResourceSetComboItem affectation(dialog, 27, 28, 70, *affectations,
                                       params.applyAffectation ? params.affectation : ResID(0), false, false, false,
                                       false, chooser);
    CPMonthsComboItem mois(dialog, 30, 31, 14, params.applyMois ? params.mois : 0, chooser);
    CPResourceSetComboItem tiersItem(dialog, 33, 34, 58, *tiers, params.applyTiers ? params.tiers : ResID(0), false,
                                     false, false, false, chooser);
    CPResourceSetComboItem tva(dialog, 36, 37, 13, *rates, params.applyTva ? params.tva : ResID(0), false, false, false,
                               false, chooser);
    CPResourceSetComboItem affaire(dialog, 39, 40, 59, *affaires, params.applyAffaire ? params.affaire : ResID(0),
                                   false, false, false, false, chooser);
    // The list fills only values the rows share; the rest start empty.
    if (!params.applyMois)
        mois.SetValue(0);

    std::array<CPDialogCheckBox, 14> boxes{
        CPDialogCheckBox(dialog, 3, false),  CPDialogCheckBox(dialog, 5, false),  CPDialogCheckBox(dialog, 7, false),
        CPDialogCheckBox(dialog, 9, false),  CPDialogCheckBox(dialog, 11, false), CPDialogCheckBox(dialog, 14, false),
        CPDialogCheckBox(dialog, 17, false), CPDialogCheckBox(dialog, 20, false), CPDialogCheckBox(dialog, 23, false),
        CPDialogCheckBox(dialog, 26, false), CPDialogCheckBox(dialog, 29, false), CPDialogCheckBox(dialog, 32, false),
        CPDialogCheckBox(dialog, 35, false), CPDialogCheckBox(dialog, 38, false)};
    auto box = [&](int16_t index) -> CPDialogCheckBox& {
        for (CPDialogCheckBox& b : boxes)
            if (b.GetIndex() == index)
                return b;
        return boxes[0];
    };
    struct TextField {
        int16_t box;
        CPDialogTextItem* item;
        std::string before;
    };
    std::array<TextField, 4> texts{
        TextField{3, &libelle, {}}, TextField{5, &date, {}}, TextField{7, &datePointe, {}}, TextField{9, &releve, {}}};
    std::array<ComboField, 10> combos{
        ComboField{11, &type, Follow::kChoice},       ComboField{14, &categorie, Follow::kChoice},
        ComboField{17, &mode, Follow::kChoice},       ComboField{20, &virement, Follow::kChange},
        ComboField{23, &status, Follow::kChoice},     ComboField{26, &affectation, Follow::kChoice},
        ComboField{29, &mois, Follow::kChoice},       ComboField{32, &tiersItem, Follow::kChange},
        ComboField{35, &tva, Follow::kChange},        ComboField{38, &affaire, Follow::kChange}};

    CPStackDialogPos position(dialog, fGroup.GetDialogPosition());
    dialog.Show();
    for (;;) {
        for (TextField& field : texts) {
            field.item->SetDirty(false);
            field.before = TextOf(*field.item);
        }
        for (ComboField& field : combos) {
            field.combo->SetDirty(false);
            if (box(field.box).GetValue() && field.combo->IsNone())
                field.combo->SetNone(false);
            field.before = field.combo->GetValue();
        }
        date.SetRequired(box(5).GetValue());
        datePointe.SetRequired(box(7).GetValue());

        const int16_t hit = dialog.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 2) {
            dialog.DoItemHit(hit);
            return false;
        }
        if (hit == 1) {
            if (!dialog.Validate())
                continue;
            break;
        }
        if (dialog.DoItemHit(hit))
            return false;
        for (const TextField& field : texts)
            if (field.item->IsDirty() || TextOf(*field.item) != field.before)
                box(field.box).SetValue(true);
        for (const ComboField& field : combos) {
            const int16_t comboIndex = field.combo->GetIndex();
            if (hit != comboIndex && hit != comboIndex + 1)
                continue;
            const bool changed = field.combo->GetValue() != field.before;
            if (field.follow == Follow::kChange)
                box(field.box).SetValue(changed);
            else if (!field.combo->IsNone())
                box(field.box).SetValue(true);
        }
    }

    params.applyLibelle = box(3).GetValue();
    libelle.GetText(params.libelle);
    params.applyDate = box(5).GetValue();
    params.date = date.GetDate(false);
    QLMCompteListPrefs prefs;
    fCompte.GetListPrefs(prefs);
    if (params.applyDate && prefs.Get(QLMCompteListPrefs::dateParDefautPassee) &&
        (params.date == 0 || CPCompareDates(params.date, CPGetCurrentDate(), false) > 0)) {
        if (const CPDate again = date.GetDate(true); again != 0)
            params.date = again;
    }
    params.applyDatePointe = box(7).GetValue();
    params.datePointe = datePointe.GetDate(false);
    params.applyReleve = box(9).GetValue();
    Str255 statement;
    releve.GetText(statement);
    statement[0] = std::min<unsigned char>(statement[0], 5);
    CPCopyPString(statement, params.releve);
    params.applySign = box(11).GetValue();
    params.sign = uint8_t(type.IsNone() ? 0 : type.GetDepRec());
    params.applyCategorie = box(14).GetValue();
    params.categorie = ResID(categorie.GetValue());
    params.applyMode = box(17).GetValue();
    params.mode = ResID(mode.GetValue());
    params.applyVirement = box(20).GetValue();
    params.virementId = ResID(virement.GetValue());
    params.applyStatus = box(23).GetValue();
    params.status = uint8_t(status.IsNone() ? 0 : status.GetValue() - 1);
    params.applyAffectation = box(26).GetValue();
    params.affectation = ResID(affectation.GetValue());
    params.applyMois = box(29).GetValue();
    params.mois = int16_t(mois.GetValue());
    params.applyTiers = box(32).GetValue();
    params.tiers = ResID(tiersItem.GetValue());
    params.applyTva = box(35).GetValue();
    params.tva = ResID(tva.GetValue());
    params.applyAffaire = box(38).GetValue();
    params.affaire = ResID(affaire.GetValue());
    return true;
}
