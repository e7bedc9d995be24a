#include "prefs/QLMCompteurPiecesDialog.h"

#include "prefs/QLMPrefsText.h"
#include "prefs/QLMUserPrefsSynchroFormView.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

namespace {

constexpr const char* kLabels[3] = {"Prochain numéro de devis", "Prochain numéro de BL",
                                    "Prochain numéro de Facture"};

QLMCompteurPiecesData DataOf(int32_t devis, int32_t bl, int32_t facture)
{
    QLMCompteurPiecesData data;
    data.devis = devis;
    data.bl = bl;
    data.facture = facture;
    return data;
}

} // namespace

QLMCompteurPiecesDialog::QLMCompteurPiecesDialog(ConstStringPtr title, QLMUserPrefsSynchroFormView* page,
                                                 int16_t source, int32_t devis, int32_t bl, int32_t facture)
    : CPSimpleFormViewDialog_T(DataOf(devis, bl, facture), title), fPage(page), fSource(source)
{
    for (int i = 0; i < 3; ++i) {
        new CPFormViewStaticText(this, this, QLMPrefsText(kLabels[i]), 1 + 2 * i, kFormPosMargin,
                                 i == 0 ? kFormTopFirstLine : kFormTopNextLine, 200, kFormSizeDefault, 12);
        fFields[i] = new CPFormViewPosLongField(this, this, 1, 2 + 2 * i, 250, kFormTopSameLine, 60,
                                                kFormSizeDefault, 12);
    }
    CPFormView* form = this;
    auto* ok = new CPFormViewButton(this, this, form, kFormCommandOK, false, QLMPrefsText("OK"), 10,
                                    kFormPosRightMargin, kFormTopNextLine, 120, kFormSizeDefault, 12);
    ok->SetDefault(true);
    auto* cancel = new CPFormViewButton(this, this, form, kFormCommandCancel, false, QLMPrefsText("Annuler"), 11,
                                        kFormPosBefore, kFormTopSame, 120, kFormSizeDefault, 12);
    cancel->SetCancel(true);
    SetFirstFocusField(fFields[0]);
    FitDialogToItems();
}

QLMCompteurPiecesDialog::~QLMCompteurPiecesDialog()
{
    if (fPage)
        fPage->CountersDialogGone(this);
}

void QLMCompteurPiecesDialog::LoadFromData(const QLMCompteurPiecesData& data)
{
    fFields[0]->SetValue(int32_t(data.devis));
    fFields[1]->SetValue(int32_t(data.bl));
    fFields[2]->SetValue(int32_t(data.facture));
}

void QLMCompteurPiecesDialog::SaveToData(QLMCompteurPiecesData& data)
{
    data.devis = fFields[0]->GetValue();
    data.bl = fFields[1]->GetValue();
    data.facture = fFields[2]->GetValue();
}

bool QLMCompteurPiecesDialog::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kFormCommandOK) {
        enabled = true;
        for (CPFormViewPosLongField* field : fFields)
            enabled = enabled && field && field->GetValue() >= 1;
        return true;
    }
    return CPSimpleFormViewDialog_T::GetCommandStatus(command, enabled, marked);
}

void QLMCompteurPiecesDialog::Accept()
{
    QLMCompteurPiecesData numbers;
    SaveToData(numbers);
    QLMUserPrefsSynchroFormView* page = fPage;
    const int16_t source = fSource;
    // The page no longer holds the dialog once it is gone.
    delete this;
    if (page)
        page->SaveCounters(source, int32_t(numbers.devis), int32_t(numbers.bl), int32_t(numbers.facture));
}
