#include "prefs/QLMUserPrefsFacturesFormView.h"

#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsItems.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

#include <string>

namespace {


struct FactureCounter {
    const char* number;
    const char* format;
    CPField<int32_t> next;
    CPText<32> text;
};
const FactureCounter kFactureCounters[3] = {
    {"Prochain devis", "Format n° devis", QLMUserFacturesPrefs::nextNoDevis, QLMUserFacturesPrefs::formatNoDevis},
    {"Prochain BL", "Format n° BL", QLMUserFacturesPrefs::nextNoBL, QLMUserFacturesPrefs::formatNoBL},
    {"Prochaine facture", "Format n° facture", QLMUserFacturesPrefs::nextNoFacture,
     QLMUserFacturesPrefs::formatNoFacture},
};
constexpr CPText<32> kFactureLabels[4] = {QLMUserFacturesPrefs::libelle1, QLMUserFacturesPrefs::libelle2,
                                   QLMUserFacturesPrefs::libelle3, QLMUserFacturesPrefs::libelle4};

CPFormViewBox* MakeBox(CPFormView* form, const char* title, int32_t id, bool first)
{
    return new CPFormViewBox(form, form, QLMPrefsText(title), id, kQLMPrefsBoxLeft, first ? kFormTopFirstLine : kFormTopBelow,
                             kQLMPrefsBoxWidth, 100, 12);
}

} // namespace

QLMUserPrefsFacturesFormView::QLMUserPrefsFacturesFormView(QLMUserPreferences& group, CPWindow* window,
                                                           CPPaneContainer* container, int32_t id, int16_t left,
                                                           int16_t top, int16_t width, int16_t height,
                                                           uint64_t autoresize, CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(group, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    group.GetFacturesPrefs(fData);
    fKept.Take(fData);
    CPFormViewBox* numbering = MakeBox(this, "Numérotation", 600, true);
    for (int i = 0; i < 3; ++i)
        fRows[i] = QLMMakeCounterRow(this, numbering, QLMPrefsText(kFactureCounters[i].number),
                                     QLMPrefsText(kFactureCounters[i].format), 601 + 4 * i, i == 0);
    numbering->SizeHeightToItems(true);

    CPFormViewBox* labels = MakeBox(this, "Libellés", 613, false);
    const auto leftOf = [](CPPane* pane) {
        Rect r;
        pane->GetFrame(r);
        return r.left;
    };
    // The fields under the counters' two fields, each label before its own.
    const int16_t columns[2] = {leftOf(fRows[0].number), leftOf(fRows[0].format)};
    for (int i = 0; i < 4; ++i) {
        const bool newRow = i % 2 == 0;
        new CPFormViewStaticText(this, labels, QLMPrefsText("Libellé " + std::to_string(i + 1)), 614 + 2 * i,
                                 newRow ? kFormPosMargin : kFormPosAfter,
                                 newRow ? (i == 0 ? kFormTopFirstLine : kFormTopNextLine) : kFormTopSameLine,
                                 newRow ? kQLMCounterLabelWidth : int16_t(100), kFormSizeDefault, 12);
        fLabels[i] = new CPFormViewTextField(this, labels, nullptr, 615 + 2 * i, columns[i % 2], kFormTopSameLine, 150,
                                             kFormSizeDefault, 12);
        fLabels[i]->SetMaxLength(31);
    }
    labels->SizeHeightToItems(true);

    CPFormViewBox* operations = MakeBox(this, "Création des opérations", 622, false);
    fPlanned = new CPFormViewCheckBox(this, operations, QLMPrefsText("Opération prévue sur BL"), 0, 623,
                                      kFormPosMargin, kFormTopFirstLine, 200, kFormSizeDefault, 12);
    operations->SizeHeightToItems(true);
    SizeToItems(true);
}

void QLMUserPrefsFacturesFormView::InitData(QLMUserFacturesPrefs& record)
{
    InitQLMUserFacturesPrefs(record);
    InitQLMUserFacturesPrefsDefaults(record);
}

void QLMUserPrefsFacturesFormView::LoadFromRecord(const QLMUserFacturesPrefs& record)
{
    for (int i = 0; i < 3; ++i) {
        fRows[i].number->SetValue(record.Get(kFactureCounters[i].next));
        QLMShowRecordText(fRows[i].format, record.Text(kFactureCounters[i].text));
    }
    for (int i = 0; i < 4; ++i)
        QLMShowRecordText(fLabels[i], record.Text(kFactureLabels[i]));
    fPlanned->SetIntValue(record.Get(QLMUserFacturesPrefs::createOpPrevuSiBL) != 0 ? 1 : 0);
}

void QLMUserPrefsFacturesFormView::SaveToRecord(QLMUserFacturesPrefs& record)
{
    // What the page changed, over the record as the group holds it now: the invoicing's fields are its own, and a
    // counter is the page's only once the user changed it from the one the page read, since the editors take
    // numbers meanwhile.
    record = fKept.Read();
    for (int i = 0; i < 3; ++i) {
        record.Set(kFactureCounters[i].next, int32_t(fRows[i].number->GetValue()));
        QLMStoreRecordText(fRows[i].format, record.Text(kFactureCounters[i].text));
    }
    for (int i = 0; i < 4; ++i)
        QLMStoreRecordText(fLabels[i], record.Text(kFactureLabels[i]));
    record.Set(QLMUserFacturesPrefs::createOpPrevuSiBL, fPlanned->GetIntValue() != 0 ? 1 : 0);
    fKept.WriteBack(fOwner, &QLMUserPreferences::GetFacturesPrefs, &QLMUserPreferences::SetFacturesPrefs, record);
}
