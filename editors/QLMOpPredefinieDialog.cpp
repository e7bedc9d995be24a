#include "editors/QLMOpPredefinieDialog.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteFormulas.h"
#include "core/CPPString.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMOperationDialogItems.h"
#include "records/Operation.h"
#include "records/OperationAutoRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogTextItem.h"

namespace {

constexpr int32_t kOpPredefinieDialog = 1206;

} // namespace

QLMOpPredefinieDialog::QLMOpPredefinieDialog(QLMEntryGroup& group, QLMCompte& compte)
    : CPDialog(kOpPredefinieDialog, 0, nullptr, 1, 2), fGroup(group), fCompte(compte)
{
}

QLMOpPredefinieDialog::~QLMOpPredefinieDialog() = default;

bool QLMRunOpPredDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr name, OpPredefinie& record,
                        CPArray_T<int16_t>& splits)
{
    QLMOpPredefinieDialog dialog(group, compte);
    return dialog.Run(name, record, splits);
}

bool QLMOpPredefinieDialog::Run(StringPtr name, OpPredefinie& record, CPArray_T<int16_t>& splits)
{
    CPDialog& d = *this;
    int32_t* chooser = fGroup.GetChooserPosition();
    Operation op;
    InitOperationForCompte(op, fCompte, false);
    QLMOperationFunctions functions(&fCompte, op);
    QLMOperationVariables variables(&fCompte, op);
    QLMDicoVariables dico(fCompte, &variables);
    auto modes = QLMMakeMenuSet(fCompte.GetModesSet());
    auto targets = QLMMakeMenuSet(fCompte.GetTargetsSet());
    auto categories = QLMMakeMenuSet(fCompte.GetCategoriesSet());
    auto affectations = QLMMakeMenuSet(fCompte.GetAffectationsSet());
    auto rates = QLMMakeMenuSet(fCompte.GetTauxTVASet());
    auto tiers = QLMMakeMenuSet(fCompte.GetTiersSet());
    auto affaires = QLMMakeMenuSet(fCompte.GetAffairesSet());
    CPResourceSet* ssOpPreds = fCompte.GetSsOpPredsSet();
    auto splitSet = QLMMakeMenuSet(ssOpPreds);

    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    CPDialogTabItem tabs(d, 5);
    tabs.SetTabRange(1, 6, 38);
    tabs.SetTabRange(2, 39, 48);
    tabs.SetTabRange(3, 49, 50);
    CPDialogTextItem libelle(d, 7, record.Text(OpPredefinie::libelle), false, 255);
    Str255 proposedName = {0};
    QLMVariablesButtonItem dicoButton(d, 8, 7, dico, fCompte.GetDicoSet(), proposedName, chooser);
    CPDialogCheckBox hasDate(d, 9, record.Get(OpPredefinie::askForDate) == 0);
    CPDialogDateTextItem date(d, 10, record.Get(OpPredefinie::date), false);
    QLMDepRecComboItem type(d, 12, 13, 17, record.Get(OpPredefinie::debCred) + 1, chooser);
    QLMOpStatusComboItem status(d, 15, 16, 21, record.Get(OpPredefinie::status) + 1, chooser);
    CPDialogCheckBox hasMontant(d, 17, record.Get(OpPredefinie::askForMontant) == 0);
    CPDialogTextItem montant(d, 18, record.Text(OpPredefinie::montant), false, 255);
    CPFunctionButtonItem functionButton(d, 21, 18, functions, chooser);
    CPResourceSetComboItem mode(d, 23, 24, 15, *modes, record.Get(OpPredefinie::mode), false, false, false, false,
                                chooser);
    CPResourceSetComboItem virement(d, 26, 27, 55, *targets, record.Get(OpPredefinie::virement), false, false, false,
                                    false, chooser);
    CPResourceSetComboItem categorie(d, 29, 30, 16, *categories, record.Get(OpPredefinie::categorie), false, false,
                                     false, false, chooser);
    QLMOpPredMonthComboItem mois(d, 32, 33, record.Get(OpPredefinie::mois), chooser);
    CPResourceSetComboItem affectation(d, 35, 36, 70, *affectations, record.Get(OpPredefinie::affectation), false,
                                       false, false, false, chooser);
    CPDialogCheckBox nulle(d, 37, record.Get(OpPredefinie::fictive) != 0);
    CPResourceSetComboItem tva(d, 40, 41, 13, *rates, record.Get(OpPredefinie::tva), false, false, false, false,
                               chooser);
    CPResourceSetComboItem tiersItem(d, 43, 44, 58, *tiers, record.Get(OpPredefinie::tiers), false, false, false,
                                     false, chooser);
    CPResourceSetComboItem affaire(d, 46, 47, 59, *affaires, record.Get(OpPredefinie::affaire), false, false, false,
                                   false, chooser);
    CPResourceSetListItem list(d, *splitSet, false, nullptr, 49);
    list.SetMarksEnabled(true);
    list.SelectIds(splits);
    tabs.SetValue(1);

    d.Show();
    for (;;) {
        const bool withDate = hasDate.GetValue(), withMontant = hasMontant.GetValue(), isNulle = nulle.GetValue();
        ShowItem(10, withDate);
        ShowItem(11, !withDate);
        date.SetRequired(withDate);
        ShowItem(18, withMontant && !isNulle);
        ShowItem(19, withMontant && isNulle);
        ShowItem(20, !withMontant);
        montant.SetRequired(withMontant && !isNulle);
        EnableItem(37, withMontant);
        EnableItem(21, withMontant);
        ShowItem(51, tabs.GetValue() == 3);

        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            if (!d.ValidateItems(3, 4))
                continue;
            if (!d.ValidateItems(6, 38)) {
                tabs.SetValue(1);
                continue;
            }
            if (!d.ValidateItems(39, 48)) {
                tabs.SetValue(2);
                continue;
            }
            break;
        }
        switch (hit) {
        case 5:
            d.DoItemHit(hit);
            if (tabs.GetValue() == 1)
                libelle.SelectText();
            else if (tabs.GetValue() == 3)
                nameItem.SelectText();
            continue;
        case 8:
            libelle.GetSelectedText(proposedName);
            dicoButton.HandleMouseDown();
            continue;
        case 51:
            QLMAddWithDialog(ssOpPreds);
            continue;
        default:
            break;
        }
        if (d.DoItemHit(hit))
            return false;
    }

    nameItem.GetText(name);
    Str255 text;
    libelle.GetText(text);
    record.SetText(OpPredefinie::libelle, text);
    record.Set(OpPredefinie::debCred, uint8_t(type.GetDepRec()));
    record.Set(OpPredefinie::askForMontant, uint8_t(!hasMontant.GetValue()));
    record.Set(OpPredefinie::fictive, uint8_t(nulle.GetValue()));
    record.Set(OpPredefinie::askForDate, uint8_t(!hasDate.GetValue()));
    record.Set(OpPredefinie::date, date.GetDate(false));
    record.Set(OpPredefinie::status, uint8_t(status.GetValue() - 1));
    record.Set(OpPredefinie::mode, int16_t(mode.GetValue()));
    record.Set(OpPredefinie::virement, int16_t(virement.GetValue()));
    record.Set(OpPredefinie::categorie, int16_t(categorie.GetValue()));
    record.Set(OpPredefinie::affectation, int16_t(affectation.GetValue()));
    record.Set(OpPredefinie::tva, int16_t(tva.GetValue()));
    record.Set(OpPredefinie::tiers, int16_t(tiersItem.GetValue()));
    record.Set(OpPredefinie::affaire, int16_t(affaire.GetValue()));
    record.Set(OpPredefinie::mois, int16_t(mois.GetValue()));
    if (nulle.GetValue())
        fGroup.FormatAmount(0.0, text);
    else
        montant.GetText(text);
    record.SetText(OpPredefinie::montant, text);
    list.GetSelectedIds(splits);
    return true;
}
