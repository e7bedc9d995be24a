/*
 * Shows the account's reminder and alert thresholds as four pairs of a check box and an amount, in
 * two framed boxes. The constructor reads the account's record into fData and builds the items;
 * LoadFromRecord and SaveToRecord then move the same eight values between a record and the
 * controls. Saving also hands the record to the account, so a threshold added here needs its line
 * in both methods.
 */
#include "prefs/QLMComptePrefsEcheancierFormView.h"

#include "account/QLMCompte.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

namespace {

constexpr int16_t kFieldLeft = 200;

// The first check of a box starts on the box's first line and later ones open a new row; the
// amount made next joins that row through kFormTopSameLine.
CPFormViewCheckBox* Check(CPFormView* form, CPFormViewBox* box, const char* title, int32_t id, bool first)
{
    return new CPFormViewCheckBox(form, box, QLMPrefsText(title), 0, id, kFormPosMargin,
                                  first ? kFormTopFirstLineToo : kFormTopNextLine, 180, kFormSizeDefault, 12);
}

// The field class is a parameter because the operation thresholds use CPFormViewPosOrNullNumField
// and the balance thresholds CPFormViewNumField. Both kinds are kept in CPFormViewNumField
// pointers.
template <class Field>
Field* Amount(CPFormView* form, CPFormViewBox* box, int32_t id, int16_t decimals, bool thousands)
{
    return new Field(form, box, decimals, thousands, 0.0, id, kFieldLeft, kFormTopSameLine, 80, kFormSizeDefault, 12);
}

} // namespace

QLMComptePrefsEcheancierFormView::QLMComptePrefsEcheancierFormView(QLMCompte& compte, CPWindow* window,
                                                                   CPPaneContainer* container, int32_t id,
                                                                   int16_t left, int16_t top, int16_t width,
                                                                   int16_t height, uint64_t autoresize,
                                                                   CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(compte, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    // Initialised first, so that fData has defined contents before the account's preferences are
    // read over it.
    InitQLMCompteEcheancierPrefs(fData);
    compte.GetEcheancierPrefs(fData);
    // Without a group, amounts have two decimals and no thousands separator.
    const int16_t decimals = compte.GetGroup() ? compte.GetGroup()->GetDecimals() : int16_t(2);
    const bool thousands = compte.GetGroup() && compte.GetGroup()->UsesThousandsSeparator();
    auto* ops = new CPFormViewBox(this, this, QLMPrefsText("Rappel des opérations prévues ou engagées"), 701,
                                  kFormPosMargin, kFormTopFirstLineToo, kFormSizeToMargin, 100, 12);
    fHasOpNegatif = Check(this, ops, "Dépenses supérieures à", 702, true);
    fOpNegatif = Amount<CPFormViewPosOrNullNumField>(this, ops, 703, decimals, thousands);
    fHasOpPositif = Check(this, ops, "Recettes supérieures à", 704, false);
    fOpPositif = Amount<CPFormViewPosOrNullNumField>(this, ops, 705, decimals, thousands);
    // The height of 100 given at construction is provisional. It is replaced once the box has its
    // items, and before the next box is made, because that one is placed on the line below.
    ops->SizeHeightToItems(true);
    auto* soldes = new CPFormViewBox(this, this, QLMPrefsText("Alerte sur les soldes"), 706, kFormPosMargin,
                                     kFormTopNextLine, kFormSizeToMargin, 100, 12);
    fHasSoldeNegatif = Check(this, soldes, "Solde réel inférieur à", 707, true);
    fSoldeNegatif = Amount<CPFormViewNumField>(this, soldes, 708, decimals, thousands);
    fHasSoldePositif = Check(this, soldes, "Solde réel supérieur à", 709, false);
    fSoldePositif = Amount<CPFormViewNumField>(this, soldes, 710, decimals, thousands);
    soldes->SizeHeightToItems(true);
    // Comes after both boxes have their final heights, which decide the height of the page.
    SizeToItems(true);
}

// Amounts are loaded whether or not their box is on, so a threshold that is switched off still
// shows its stored value.
void QLMComptePrefsEcheancierFormView::LoadFromRecord(const QLMCompteEcheancierPrefs& r)
{
    using E = QLMCompteEcheancierPrefs;
    fHasOpNegatif->SetIntValue(r.Get(E::hasSeuilOpNegatif) ? 1 : 0);
    fOpNegatif->SetValue(r.Get(E::seuilOpNegatif));
    fHasOpPositif->SetIntValue(r.Get(E::hasSeuilOpPositif) ? 1 : 0);
    fOpPositif->SetValue(r.Get(E::seuilOpPositif));
    fHasSoldeNegatif->SetIntValue(r.Get(E::hasSeuilSoldeNegatif) ? 1 : 0);
    fSoldeNegatif->SetValue(r.Get(E::seuilSoldeNegatif));
    fHasSoldePositif->SetIntValue(r.Get(E::hasSeuilSoldePositif) ? 1 : 0);
    fSoldePositif->SetValue(r.Get(E::seuilSoldePositif));
}

void QLMComptePrefsEcheancierFormView::SaveToRecord(QLMCompteEcheancierPrefs& r)
{
    using E = QLMCompteEcheancierPrefs;
    r.Set(E::hasSeuilOpNegatif, fHasOpNegatif->GetIntValue() != 0);
    r.Set(E::seuilOpNegatif, fOpNegatif->GetValue());
    r.Set(E::hasSeuilOpPositif, fHasOpPositif->GetIntValue() != 0);
    r.Set(E::seuilOpPositif, fOpPositif->GetValue());
    r.Set(E::hasSeuilSoldeNegatif, fHasSoldeNegatif->GetIntValue() != 0);
    r.Set(E::seuilSoldeNegatif, fSoldeNegatif->GetValue());
    r.Set(E::hasSeuilSoldePositif, fHasSoldePositif->GetIntValue() != 0);
    r.Set(E::seuilSoldePositif, fSoldePositif->GetValue());
    // Must stay last: the account receives the record as it stands at this call, so a field set
    // afterwards would not be in what is passed.
    fOwner.SetEcheancierPrefs(r);
}
