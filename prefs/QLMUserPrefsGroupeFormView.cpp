#include "prefs/QLMUserPrefsGroupeFormView.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPSecretText.h"
#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsItems.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

#include <cstring>

namespace {

constexpr int16_t kGroupeFieldLeft = 350;
constexpr int16_t kLabelWidth = 320;

using Password = QLMPrefsPassword;

bool Ask(int16_t index, Password& out) { return QLMAskPrefsPassword(index, out.text); }

CPFormViewBox* MakeBox(CPFormView* form, ConstStringPtr title, int32_t id, bool first)
{
    return new CPFormViewBox(form, form, title, id, kQLMPrefsBoxLeft, first ? kFormTopFirstLine : kFormTopBelow, kQLMPrefsBoxWidth,
                             100, 12);
}

CPFormViewMinMaxLongField* MakeDecimals(CPFormView* form, CPFormViewBox* box, const char* label, int32_t labelId,
                                        int32_t maximum)
{
    new CPFormViewStaticText(form, box, QLMPrefsText(label), labelId, kFormPosMargin, kFormTopNextLine, kLabelWidth,
                             kFormSizeDefault, 12);
    return new CPFormViewMinMaxLongField(form, box, 2, 0, maximum, labelId + 1, kGroupeFieldLeft, kFormTopSameLine, 30,
                                         kFormSizeDefault, 12);
}

} // namespace

QLMUserPrefsGroupeFormView::QLMUserPrefsGroupeFormView(QLMUserPreferences& group, CPWindow* window,
                                                       CPPaneContainer* container, int32_t id, int16_t left,
                                                       int16_t top, int16_t width, int16_t height,
                                                       uint64_t autoresize, CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm), fGroup(group)
{
    CPFormViewBox* numbers = MakeBox(this, QLMPrefsText("Nombres"), 200, true);
    fThousands = new CPFormViewCheckBox(this, numbers, QLMPrefsText("Séparateur de milliers"), 0, 201,
                                        kFormPosMargin, kFormTopFirstLine, 400, kFormSizeDefault, 12);
    fDecimals = MakeDecimals(this, numbers, "Nombre de décimales par défaut", 202, 4);
    fAnalysisDecimals = MakeDecimals(this, numbers, "Nombre de décimales pour les montants d'analyse", 204, 4);
    fQuantityDecimals = MakeDecimals(this, numbers, "Nombre de décimales pour les quantités de titres", 206, 5);
    numbers->SizeHeightToItems(true);

    CPFormViewBox* opening = MakeBox(this, QLMPrefsText("Ouverture"), 210, false);
    fPassword = new CPFormViewButton(this, opening, false, QLMPrefsText("Mot de passe"), 211, kFormPosMargin,
                                     kFormTopFirstLine, 140, kFormSizeDefault, 12);
    opening->SizeHeightToItems(true);

    CPFormViewBox* activity = MakeBox(this, QLMPrefsText("Activité"), 220, false);
    new CPFormViewStaticText(this, activity, QLMPrefsText("Date de fin d'exercice"), 221, kFormPosMargin,
                             kFormTopFirstLine, kLabelWidth, kFormSizeDefault, 12);
    fYearEnd = new CPFormViewDateField(this, activity, CPGetCurrentDate(), 222, kGroupeFieldLeft, kFormTopSameLine, 70,
                                       kFormSizeDefault, 12);
    activity->SizeHeightToItems(true);
    SizeToItems(true);
}

void QLMUserPrefsGroupeFormView::LoadValues()
{
    fThousands->SetIntValue(fGroup.UsesThousandsSeparator() ? 1 : 0);
    fDecimals->SetValue(fGroup.GetDecimals());
    fAnalysisDecimals->SetValue(fGroup.GetAnalysisDecimals());
    fQuantityDecimals->SetValue(fGroup.GetTitreQuantityDecimals());
    QLMUserImmosPrefs immos;
    fGroup.GetImmosPrefs(immos);
    fImmos.Take(immos);
    fYearEnd->SetDate(immos.Get(QLMUserImmosPrefs::finExercice));
}

void QLMUserPrefsGroupeFormView::SaveValues()
{
    fGroup.SetUsesThousandsSeparator(fThousands->GetIntValue() != 0);
    fGroup.SetDecimals(int16_t(fDecimals->GetValue()));
    fGroup.SetAnalysisDecimals(int16_t(fAnalysisDecimals->GetValue()));
    fGroup.SetTitreQuantityDecimals(int16_t(fQuantityDecimals->GetValue()));
    // The year's end only once changed here: the one the summary moved meanwhile stays.
    QLMUserImmosPrefs immos = fImmos.Read();
    immos.Set(QLMUserImmosPrefs::finExercice, fYearEnd->GetDate());
    fImmos.WriteBack(fGroup, &QLMUserPreferences::GetImmosPrefs, &QLMUserPreferences::SetImmosPrefs, immos);
}

void QLMUserPrefsGroupeFormView::ResetDefaults()
{
    QLMProUserPrefs prefs;
    InitQLMProUserPrefs(prefs);
    InitQLMProUserPrefsDefaults(prefs);
    fThousands->SetIntValue(prefs.Get(QLMProUserPrefs::milliers) != 0 ? 1 : 0);
    fDecimals->SetValue(prefs.Get(QLMProUserPrefs::decimales));
    fAnalysisDecimals->SetValue(prefs.Get(QLMProUserPrefs::resultDecimals));
    fQuantityDecimals->SetValue(prefs.Get(QLMProUserPrefs::titresQtyDecimals));
    QLMUserImmosPrefs immos;
    InitQLMUserImmosPrefs(immos);
    InitQLMUserImmosPrefsDefaults(immos);
    fYearEnd->SetDate(immos.Get(QLMUserImmosPrefs::finExercice));
}

void QLMUserPrefsGroupeFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    if (item == fPassword && flag == kFormChangeClicked)
        ChangePassword();
    CPFormView::HandleItemChanged(form, item, flag);
}

void QLMUserPrefsGroupeFormView::ChangePassword()
{
    Password stored;
    if (fGroup.GetPassword(stored.text) && stored.text[0] != 0) {
        Password current;
        if (!Ask(4, current))
            return;
        // Exactly, as the opening check compares: ignoring case or accents
        // would let a near miss through the group's only access check.
        if (!CPEqualPStrings(stored.text, current.text, true)) {
            CPShowAlertFromList(kPrefsPasswordTexts, 3);
            return;
        }
    }
    Password first;
    if (Ask(5, first) && first.text[0] != 0) {
        Password second;
        if (!Ask(6, second))
            return;
        if (!CPEqualPStrings(first.text, second.text, true)) {
            CPShowAlertFromList(kPrefsPasswordTexts, 7);
            return;
        }
        CPShowNoteFromList(kPrefsGroupNotes, 9);
        fGroup.SetPassword(first.text);
        return;
    }
    CPShowAlertFromList(kPrefsGroupNotes, 10);
    const Str255 none = {0};
    fGroup.SetPassword(none);
}
