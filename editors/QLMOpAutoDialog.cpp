#include "editors/QLMOpAutoDialog.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteFormulas.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMOperationDialogItems.h"
#include "editors/QLMPlacementEmpruntDialog.h"
#include "editors/QLMScheduleItems.h"
#include "records/Operation.h"
#include "records/OperationAutoRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <array>

namespace {

constexpr int32_t kOpAutoDialog = 1204;
constexpr int16_t kTimeUnitsMenu = 19;

} // namespace

QLMOpAutoDialog::QLMOpAutoDialog(QLMEntryGroup& group, QLMCompte& compte)
    : CPDialog(kOpAutoDialog, 0, nullptr, 1, 2), fGroup(group), fCompte(compte)
{
}

QLMOpAutoDialog::~QLMOpAutoDialog() = default;

bool QLMOpAutoDialog::RunPlacementEmprunt(PlacementEmprunt& pe)
{
    return QLMRunPlacementEmpruntDialog(fGroup, pe, false);
}

bool QLMRunOpAutoDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr name, OperationAuto& record,
                        CPArray_T<int16_t>& splits, bool& loan, PlacementEmprunt& pe)
{
    QLMOpAutoDialog dialog(group, compte);
    return dialog.Run(name, record, splits, loan, pe);
}

bool QLMOpAutoDialog::Run(StringPtr name, OperationAuto& record, CPArray_T<int16_t>& splits, bool& loan,
                          PlacementEmprunt& pe)
{
    using R = OperationAuto;
    CPDialog& d = *this;
    int32_t* chooser = fGroup.GetChooserPosition();
    Operation op;
    InitOperationForCompte(op, fCompte, false);
    QLMOpAutoFunctions functions(fCompte, record);
    QLMOperationVariables opVariables(&fCompte, op);
    QLMOpAutoVariables autoVariables(fCompte, &opVariables, record);
    QLMDicoVariables dico(fCompte, &autoVariables);
    auto modes = QLMMakeMenuSet(fCompte.GetModesSet());
    auto targets = QLMMakeMenuSet(fCompte.GetTargetsSet());
    auto categories = QLMMakeMenuSet(fCompte.GetCategoriesSet());
    auto affectations = QLMMakeMenuSet(fCompte.GetAffectationsSet());
    auto rates = QLMMakeMenuSet(fCompte.GetTauxTVASet());
    auto tiers = QLMMakeMenuSet(fCompte.GetTiersSet());
    auto affaires = QLMMakeMenuSet(fCompte.GetAffairesSet());
    CPResourceSet* ssOpPreds = fCompte.GetSsOpPredsSet();
    auto splitSet = QLMMakeMenuSet(ssOpPreds);
    PlacementEmprunt working = pe;
    bool workingLoan = loan;

    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    CPDialogTabItem tabs(d, 5);
    tabs.SetTabRange(1, 6, 35);
    tabs.SetTabRange(2, 36, 60);
    tabs.SetTabRange(3, 62, 71);
    tabs.SetTabRange(4, 72, 73);
    // Page 1: the schedule.
    QLMScheduleItems schedule(d, QLMScheduleLayout{7, 9, 10, 12, 29, 30, 31, 32}, record);
    CPDialogCheckBox createBefore(d, 24, record.Get(R::createBefore) != 0);
    CPDialogMinMaxLongTextItem before(d, 25, record.Get(R::before), 1, 32000, false);
    CPDialogPopUpItem beforeUnit(d, 26, kTimeUnitsMenu, record.Get(R::beforeUnit) - 2);
    CPDialogCheckBox convert(d, 28, record.Get(R::doNotConvert) == 0);
    CPDialogMinMaxLongTextItem number(d, 34, record.Get(R::number), 0, 32000, false);
    // Page 2: the operation.
    CPDialogTextItem libelle(d, 37, record.Text(R::libelle), false, 255);
    Str255 proposedName = {0};
    QLMVariablesButtonItem dicoButton(d, 38, 37, dico, fCompte.GetDicoSet(), proposedName, chooser);
    QLMDepRecComboItem type(d, 39, 40, 17, record.Get(R::debCred) + 1, chooser);
    CPDialogTextItem montant(d, 42, record.Text(R::montant), false, 255);
    CPFunctionButtonItem functionButton(d, 43, 42, functions, chooser);
    CPResourceSetComboItem mode(d, 45, 46, 15, *modes, record.Get(R::mode), false, false, false, false, chooser);
    CPResourceSetComboItem virement(d, 48, 49, 55, *targets, record.Get(R::virement), false, false, false, false,
                                    chooser);
    CPResourceSetComboItem categorie(d, 51, 52, 16, *categories, record.Get(R::categorie), false, false, false, false,
                                     chooser);
    QLMOpAutoMonthComboItem mois(d, 54, 55, record.Get(R::mois), chooser);
    CPResourceSetComboItem affectation(d, 57, 58, 70, *affectations, record.Get(R::affectation), false, false, false,
                                       false, chooser);
    CPDialogCheckBox fictive(d, 59, record.Get(R::fictive) != 0);
    // Page 3: the business fields.
    CPResourceSetComboItem tva(d, 63, 64, 13, *rates, record.Get(R::tva), false, false, false, false, chooser);
    CPResourceSetComboItem tiersItem(d, 66, 67, 58, *tiers, record.Get(R::tiers), false, false, false, false,
                                     chooser);
    CPResourceSetComboItem affaire(d, 69, 70, 59, *affaires, record.Get(R::affaire), false, false, false, false,
                                   chooser);
    // Page 4: the predefined sub-operations.
    CPResourceSetListItem list(d, *splitSet, false, nullptr, 72);
    list.SetMarksEnabled(true);
    list.SelectIds(splits);
    tabs.SetValue(1);

    d.Show();
    for (;;) {
        schedule.BeforeWait();
        EnableItem(28, createBefore.GetValue());
        ShowItem(61, tabs.GetValue() == 2);
        ShowItem(74, tabs.GetValue() == 4);

        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            if (!d.ValidateItems(3, 4))
                continue;
            bool passed = true;
            const std::array<std::array<int16_t, 3>, 3> pages{{{1, 6, 35}, {2, 36, 60}, {3, 62, 71}}};
            for (const auto& [page, first, last] : pages)
                if (!d.ValidateItems(first, last)) {
                    tabs.SetValue(page);
                    passed = false;
                    break;
                }
            if (passed)
                break;
            continue;
        }
        switch (hit) {
        case 5:
            d.DoItemHit(hit);
            if (tabs.GetValue() == 1)
                schedule.SelectNext();
            else if (tabs.GetValue() == 2)
                libelle.SelectText();
            else if (tabs.GetValue() == 4)
                nameItem.SelectText();
            continue;
        case 24:
            d.DoItemHit(hit);
            if (createBefore.GetValue())
                before.SelectText();
            continue;
        case 29:
            d.DoItemHit(hit);
            schedule.DateBoxHit();
            continue;
        case 38:
            libelle.GetSelectedText(proposedName);
            dicoButton.HandleMouseDown();
            continue;
        case 61:
            if (RunPlacementEmprunt(working)) {
                schedule.ApplyLoan(working, type, montant, fGroup);
                workingLoan = true;
            }
            continue;
        case 74:
            QLMAddWithDialog(ssOpPreds);
            continue;
        default:
            break;
        }
        if (d.DoItemHit(hit))
            return false;
    }

    nameItem.GetText(name);
    schedule.Write(record);
    record.Set(R::createBefore, uint8_t(createBefore.GetValue()));
    record.Set(R::before, int16_t(before.GetValue()));
    record.Set(R::beforeUnit, uint8_t(beforeUnit.GetValue() + 2));
    record.Set(R::doNotConvert, uint8_t(!convert.GetValue()));
    record.Set(R::number, int16_t(number.GetValue()));
    record.Set(R::debCred, uint8_t(type.GetDepRec()));
    record.Set(R::fictive, uint8_t(fictive.GetValue()));
    Str255 text;
    libelle.GetText(text);
    record.SetText(R::libelle, text);
    montant.GetText(text);
    record.SetText(R::montant, text);
    record.Set(R::mode, int16_t(mode.GetValue()));
    record.Set(R::virement, int16_t(virement.GetValue()));
    record.Set(R::categorie, int16_t(categorie.GetValue()));
    record.Set(R::affectation, int16_t(affectation.GetValue()));
    record.Set(R::tva, int16_t(tva.GetValue()));
    record.Set(R::tiers, int16_t(tiersItem.GetValue()));
    record.Set(R::affaire, int16_t(affaire.GetValue()));
    record.Set(R::mois, int16_t(mois.GetValue()));
    list.GetSelectedIds(splits);
    if (workingLoan) {
        loan = true;
        pe = working;
    }
    return true;
}
