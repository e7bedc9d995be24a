/*
 * Builds the page's items, shows the group's VAT record in them and writes back the fields that
 * changed. The constructor reads the record into both fData and fKept, the latter being the
 * baseline for later comparison. SaveToRecord starts from that baseline, puts the items' values
 * over it and lets fKept merge the difference into the group's record. Loading leaves the baseline
 * alone; a save moves it.
 */
#include "prefs/QLMUserPrefsTVAFormView.h"

#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

namespace {

constexpr int16_t kFrequencyMenu = 44;

} // namespace

QLMUserPrefsTVAFormView::QLMUserPrefsTVAFormView(QLMUserPreferences& group, CPWindow* window,
                                                 CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                                 int16_t width, int16_t height, uint64_t autoresize,
                                                 CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(group, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    group.GetCalculTVAPrefs(fData);
    fKept.Take(fData);
    new CPFormViewStaticText(this, this, QLMPrefsText("Fréquence des déclarations"), 700, kFormPosMargin,
                             kFormTopFirstLine, 210, kFormSizeDefault, 12);
    fFrequency = new CPFormViewPopUpButton(this, this, kFrequencyMenu, 1, 701, kFormPosAfter, kFormTopSameLine, 150,
                                           kFormSizeDefault, 12);
    // The pop-up is placed after its label, so its left edge is read back here to line the amount
    // up under it.
    Rect under;
    fFrequency->GetFrame(under);
    new CPFormViewStaticText(this, this, QLMPrefsText("Encours de TVA"), 702, kFormPosMargin, kFormTopNextLine, 200,
                             kFormSizeDefault, 12);
    fEncours = new CPFormViewNumField(this, this, group.GetDecimals(), group.UsesThousandsSeparator(), 0.0, 703,
                                      under.left, kFormTopSameLine, 100, kFormSizeDefault, 12);
    fDebits = new CPFormViewCheckBox(this, this, QLMPrefsText("TVA sur les débits"), 0, 704, kFormPosMargin,
                                     kFormTopNextLine, 300, kFormSizeDefault, 12);
    fDom = new CPFormViewCheckBox(this, this, QLMPrefsText("Opérations réalisées dans les DOM"), 0, 705,
                                  kFormPosMargin, kFormTopNextLine, 300, kFormSizeDefault, 12);
    SizeToItems(true);
}

void QLMUserPrefsTVAFormView::LoadFromRecord(const QLMUserCalculTVAPrefs& record)
{
    // The record counts frequencies from 0 and the pop-up its entries from 1: a stored 2 selects
    // entry 3, which SaveToRecord turns back into 2.
    fFrequency->SetIntValue(record.Get(QLMUserCalculTVAPrefs::frequence) + 1);
    fEncours->SetValue(record.Get(QLMUserCalculTVAPrefs::encours));
    fDebits->SetIntValue(record.Get(QLMUserCalculTVAPrefs::tvaSurDebits) != 0 ? 1 : 0);
    fDom->SetIntValue(record.Get(QLMUserCalculTVAPrefs::dom) != 0 ? 1 : 0);
}

void QLMUserPrefsTVAFormView::SaveToRecord(QLMUserCalculTVAPrefs& record)
{
    // Over the record as the group holds it now: the VAT return writes its display options meanwhile, and a
    // field left as shown keeps what another window made of it.
    record = fKept.Read();
    // A pop-up showing no entry keeps the frequency stored.
    if (const int32_t item = fFrequency->GetIntValue(); item >= 1 && item <= 3)
        record.Set(QLMUserCalculTVAPrefs::frequence, uint8_t(item - 1));
    record.Set(QLMUserCalculTVAPrefs::encours, fEncours->GetValue());
    record.Set(QLMUserCalculTVAPrefs::tvaSurDebits, fDebits->GetIntValue() != 0 ? 1 : 0);
    record.Set(QLMUserCalculTVAPrefs::dom, fDom->GetIntValue() != 0 ? 1 : 0);
    // Example: the page read frequency 0 and dom 0, the user picks entry 3, and another window has
    // since set dom to 1. Only the frequency differs from the baseline, so the group gets
    // frequency 2 and keeps dom 1.
    fKept.WriteBack(fOwner, &QLMUserPreferences::GetCalculTVAPrefs, &QLMUserPreferences::SetCalculTVAPrefs, record);
}
