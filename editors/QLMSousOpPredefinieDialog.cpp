/*
 * Edits a SousOpPredefinie through a two-page dialog in which seven check boxes choose between a
 * control and the item shown in its place. The loop starts by matching the visible items to the
 * current page and boxes, then waits and handles one hit, so a handler only has to change a box or
 * page and go round again. The items are filled from the record before the loop, and it is written
 * after a validated OK; cancelling returns before any write.
 */
#include "editors/QLMSousOpPredefinieDialog.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteFormulas.h"
#include "core/CPPString.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMOperationDialogItems.h"
#include "records/Operation.h"
#include "records/OperationAutoRecords.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"

#include <array>

namespace {

constexpr int32_t kSousOpPredefinieDialog = 1207;

// A check box with the control it gives (and the control's arrow, if any),
// and what stands in the control's place while it is unticked.
struct Pair {
    CPDialogCheckBox* box;
    int16_t page;
    // first and last are an inclusive range, so a control without an arrow has the same index in
    // both.
    int16_t first;
    int16_t last;
    int16_t stand;
};

} // namespace

QLMSousOpPredefinieDialog::QLMSousOpPredefinieDialog(QLMEntryGroup& group, QLMCompte& compte)
    : CPDialog(kSousOpPredefinieDialog, 0, nullptr, 1, 2), fGroup(group), fCompte(compte)
{
}

QLMSousOpPredefinieDialog::~QLMSousOpPredefinieDialog() = default;

bool QLMRunSousOpPredDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr name, SousOpPredefinie& record)
{
    QLMSousOpPredefinieDialog dialog(group, compte);
    return dialog.Run(name, record);
}

bool QLMSousOpPredefinieDialog::Run(StringPtr name, SousOpPredefinie& record)
{
    using R = SousOpPredefinie;
    CPDialog& d = *this;
    int32_t* chooser = fGroup.GetChooserPosition();
    // An operation and a sub-operation initialised for the account give the function and variable
    // providers something to work on; neither is written to the template.
    Operation op;
    InitOperationForCompte(op, fCompte, false);
    SousOperation sousOp;
    InitSousOperationFromOperation(sousOp, op);
    QLMOperationFunctions opFunctions(&fCompte, op);
    QLMSsOperationFunctions functions(&opFunctions, op, sousOp, 0.0);
    QLMOperationVariables opVariables(&fCompte, op);
    QLMSsOperationVariables variables(&opVariables, op, sousOp);
    QLMDicoVariables dico(fCompte, &variables);
    auto categories = QLMMakeMenuSet(fCompte.GetCategoriesSet());
    auto affectations = QLMMakeMenuSet(fCompte.GetAffectationsSet());
    auto rates = QLMMakeMenuSet(fCompte.GetTauxTVASet());
    auto tiers = QLMMakeMenuSet(fCompte.GetTiersSet());
    auto affaires = QLMMakeMenuSet(fCompte.GetAffairesSet());

    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    CPDialogTabItem tabs(d, 5);
    tabs.SetTabRange(1, 6, 28);
    tabs.SetTabRange(2, 29, 41);
    CPDialogTextItem libelle(d, 7, record.Text(R::libelle), false, 255);
    Str255 proposedName = {0};
    QLMVariablesButtonItem dicoButton(d, 8, 7, dico, fCompte.GetDicoSet(), proposedName, chooser);
    const uint8_t debCred = record.Get(R::debCred);
    // A stored 2 means no type of its own: the box starts unticked and the combo falls back to 1.
    // A stored 1 ticks the box and gives the combo 2.
    CPDialogCheckBox hasType(d, 9, debCred != 2);
    QLMDepRecComboItem type(d, 10, 11, 17, debCred == 2 ? 1 : debCred + 1, chooser);
    QLMSsOpPredMonthComboItem mois(d, 14, 15, record.Get(R::mois), chooser);
    CPDialogCheckBox hasMontant(d, 16, record.Get(R::askForMontant) == 0);
    CPDialogTextItem montant(d, 17, record.Text(R::montant), false, 255);
    CPFunctionButtonItem functionButton(d, 19, 17, functions, chooser);
    // The op flags are the reverse of the boxes: 0 means the template's own value, so the box
    // starts ticked. askForMontant is reversed the same way.
    CPDialogCheckBox ownCategorie(d, 20, record.Get(R::opCategorie) == 0);
    CPResourceSetComboItem categorie(d, 22, 23, 16, *categories, record.Get(R::categorie), false, false, false, false,
                                     chooser);
    CPDialogCheckBox ownAffectation(d, 24, record.Get(R::opAffectation) == 0);
    CPResourceSetComboItem affectation(d, 26, 27, 70, *affectations, record.Get(R::affectation), false, false, false,
                                       false, chooser);
    CPDialogCheckBox ownTva(d, 29, record.Get(R::opTva) == 0);
    CPResourceSetComboItem tva(d, 31, 32, 13, *rates, record.Get(R::tva), false, false, false, false, chooser);
    CPDialogCheckBox ownTiers(d, 33, record.Get(R::opTiers) == 0);
    CPResourceSetComboItem tiersItem(d, 35, 36, 58, *tiers, record.Get(R::tiers), false, false, false, false,
                                     chooser);
    CPDialogCheckBox ownAffaire(d, 37, record.Get(R::opAffaire) == 0);
    CPResourceSetComboItem affaire(d, 39, 40, 59, *affaires, record.Get(R::affaire), false, false, false, false,
                                   chooser);
    const std::array<Pair, 7> pairs{Pair{&hasType, 1, 10, 11, 12},       Pair{&hasMontant, 1, 17, 17, 18},
                                    Pair{&ownCategorie, 1, 22, 23, 21},  Pair{&ownAffectation, 1, 26, 27, 25},
                                    Pair{&ownTva, 2, 31, 32, 30},        Pair{&ownTiers, 2, 35, 36, 34},
                                    Pair{&ownAffaire, 2, 39, 40, 38}};
    tabs.SetValue(1);

    d.Show();
    for (;;) {
        const int16_t page = tabs.GetValue();
        for (const Pair& pair : pairs) {
            // Items of the other page are left alone, since showing them here would put them over
            // the visible page.
            if (pair.page != page)
                continue;
            ShowItems(pair.first, pair.last, pair.box->GetValue());
            ShowItem(pair.stand, !pair.box->GetValue());
        }
        EnableItem(19, hasMontant.GetValue());
        // An unticked box hides the amount, so it must not be required then, or an empty one would
        // block OK out of sight.
        montant.SetRequired(hasMontant.GetValue());

        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            if (!d.Validate())
                continue;
            break;
        }
        if (hit == 5) {
            d.DoItemHit(hit);
            // Page 1 puts the focus in the label. On page 2 the name takes it only when all three
            // boxes are unticked, as no combo is shown there then.
            if (tabs.GetValue() == 1)
                libelle.SelectText();
            else if (!ownTva.GetValue() && !ownTiers.GetValue() && !ownAffaire.GetValue())
                nameItem.SelectText();
            continue;
        }
        if (hit == 8) {
            // The button was built on this buffer, so the selection has to be in it before the
            // mouse is handled.
            libelle.GetSelectedText(proposedName);
            dicoButton.HandleMouseDown();
            continue;
        }
        // The text beside a box toggles it.
        bool toggled = false;
        // Boxes 9 and 16 are below 20, so hits on the texts 12 and 18 go on to DoItemHit. A hit on
        // 21 flips box 20, and the next pass swaps the items.
        for (const Pair& pair : pairs)
            if (pair.box->GetIndex() >= 20 && hit == pair.stand) {
                pair.box->SetValue(!pair.box->GetValue());
                toggled = true;
            }
        if (toggled)
            continue;
        if (d.DoItemHit(hit))
            return false;
    }

    nameItem.GetText(name);
    Str255 text;
    libelle.GetText(text);
    record.SetText(R::libelle, text);
    // An unticked box writes 2 whatever the combo holds.
    record.Set(R::debCred, uint8_t(hasType.GetValue() ? type.GetDepRec() : 2));
    record.Set(R::askForMontant, uint8_t(!hasMontant.GetValue()));
    montant.GetText(text);
    // The amount is stored even when its box is unticked, as are the classification ids below; the
    // flags alone record the state of the boxes.
    record.SetText(R::montant, text);
    record.Set(R::opCategorie, uint8_t(!ownCategorie.GetValue()));
    record.Set(R::opAffectation, uint8_t(!ownAffectation.GetValue()));
    record.Set(R::opTva, uint8_t(!ownTva.GetValue()));
    record.Set(R::opTiers, uint8_t(!ownTiers.GetValue()));
    record.Set(R::opAffaire, uint8_t(!ownAffaire.GetValue()));
    record.Set(R::categorie, int16_t(categorie.GetValue()));
    record.Set(R::affectation, int16_t(affectation.GetValue()));
    record.Set(R::tva, int16_t(tva.GetValue()));
    record.Set(R::tiers, int16_t(tiersItem.GetValue()));
    record.Set(R::affaire, int16_t(affaire.GetValue()));
    record.Set(R::mois, int16_t(mois.GetValue()));
    return true;
}
