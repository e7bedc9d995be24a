// What the account's typed sets ask of the record entry dialogs and of the
// group: one editor per record kind, and the group's colours and amount
// settings. The dialog engine installs an implementation; with none
// installed every editor answers cancel and no record has a colour.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPTypes.h"

class QLMCompte;
struct Categorie;
struct Affectation;
struct Mode;
struct Chequier;
struct OperationAuto;
struct PlacementEmprunt;
struct OpPredefinie;
struct SousOpPredefinie;
struct Simulation;
struct LibelleTelematique;
struct Titre;
struct TauxTVA;
struct UserTiers;
struct UserAffaire;
struct QLMSelectionMask;
struct CPRGBColor;

// The amount settings of the group that the editors show amounts with.
struct QLMAmountDisplay {
    int16_t decimals = 2;
    bool thousandsSeparator = false;
};

class QLMCompteSetDialogs {
public:
    virtual ~QLMCompteSetDialogs() = default;

    // Each editor answers true when the user confirms; name (256 bytes) and
    // record then hold the user's values. The category editor keeps the
    // group's remembered position of its enumeration dialog itself.
    virtual bool RunCategorieDialog(QLMCompte&, StringPtr, Categorie&, const QLMAmountDisplay&) { return false; }
    virtual bool RunAffectationDialog(QLMCompte&, StringPtr, Affectation&, const QLMAmountDisplay&) { return false; }
    virtual bool RunModeDialog(QLMCompte&, StringPtr, Mode&, const QLMAmountDisplay&) { return false; }
    virtual bool RunChequierDialog(StringPtr, Chequier&) { return false; }
    // splits: the ids of the predefined sub-operations; loan tells whether
    // the operation carries the loan record.
    virtual bool RunOpAutoDialog(QLMCompte&, StringPtr, OperationAuto&, CPArray_T<int16_t>& /*splits*/,
                                 bool& /*loan*/, PlacementEmprunt&)
    {
        return false;
    }
    virtual bool RunOpPredefinieDialog(QLMCompte&, StringPtr, OpPredefinie&, CPArray_T<int16_t>& /*list*/)
    {
        return false;
    }
    virtual bool RunSousOpPredefinieDialog(QLMCompte&, StringPtr, SousOpPredefinie&) { return false; }
    virtual bool RunSimulationDialog(QLMCompte&, StringPtr, Simulation&) { return false; }
    virtual bool RunLibelleTelematiqueDialog(QLMCompte&, StringPtr, LibelleTelematique&) { return false; }
    virtual bool RunTitreDialog(QLMCompte&, StringPtr, Titre&, int16_t /*flag*/) { return false; }
    virtual bool RunTauxTVADialog(StringPtr, TauxTVA&, int16_t /*flag*/, const QLMAmountDisplay&) { return false; }
    // Whether the VAT rate's, third party's and deal's editors are installed: they come with the
    // invoicing records, and without them the lists that would open one grey those commands.
    virtual bool HasInvoicingEditors() const { return false; }
    // An account's third party (no directory, no identifiers) and deal.
    virtual bool RunTiersDialog(QLMCompte&, StringPtr, UserTiers&, const QLMAmountDisplay&) { return false; }
    virtual bool RunAffaireDialog(QLMCompte&, StringPtr, UserAffaire&, const QLMAmountDisplay&) { return false; }
    // variant 0 for a filter, 1 for a saved selection.
    virtual bool RunSelectionMaskDialog(QLMCompte&, StringPtr, QLMSelectionMask&, int16_t /*variant*/,
                                        int16_t /*flag2*/, int16_t /*flag3*/, int16_t /*flag4*/)
    {
        return false;
    }

    // The colour of the group's colour set with that id.
    virtual void GetColorEntry(QLMCompte&, int16_t /*colorId*/, CPRGBColor&) {}
};

// Installs the dialogs (not owned; null removes them); returns the previous ones.
QLMCompteSetDialogs* QLMSetCompteSetDialogs(QLMCompteSetDialogs* dialogs);
// Never null: without an installed implementation, one that cancels.
QLMCompteSetDialogs& QLMGetCompteSetDialogs();

// The account's group settings for the editors (2 decimals without a group).
QLMAmountDisplay QLMGetAmountDisplay(const QLMCompte& compte);
// A record's colour: none for a colour id of 0 or less, otherwise the
// group's colour of that id (true whatever the group finds).
bool QLMGetRecordColor(QLMCompte& compte, int16_t colorId, CPRGBColor& out);
