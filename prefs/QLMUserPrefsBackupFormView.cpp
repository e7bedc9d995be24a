#include "prefs/QLMUserPrefsBackupFormView.h"

#include "core/CPDate.h"
#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

QLMUserPrefsBackupFormView::QLMUserPrefsBackupFormView(QLMUserPreferences& group, CPWindow* window,
                                                       CPPaneContainer* container, int32_t id, int16_t left,
                                                       int16_t top, int16_t width, int16_t height,
                                                       uint64_t autoresize, CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(group, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    group.GetBackupPrefs(fData);
    fKept.Take(fData);
    fEnabled = new CPFormViewCheckBox(this, this, QLMPrefsText("Activer la sauvegarde automatique"), 0, 401,
                                      kFormPosMargin, kFormTopFirstLine, 400, kFormSizeDefault, 12);
    new CPFormViewStaticText(this, this, QLMPrefsText("Prochaine sauvegarde le"), 402, kFormPosMargin,
                             kFormTopNextLine, 150, kFormSizeDefault, 12);
    fNext = new CPFormViewDateField(this, this, CPGetCurrentDate(), 403, kFormPosAfter, kFormTopSameLine, 70,
                                    kFormSizeDefault, 12);
    new CPFormViewStaticText(this, this, QLMPrefsText("puis tous les"), 404, kFormPosAfter, kFormTopSameLine,
                             kFormSizeDefault, kFormSizeDefault, 12);
    fDays = new CPFormViewMinMaxLongField(this, this, 1, 1, 90, 405, kFormPosAfter, kFormTopSameLine, 30,
                                          kFormSizeDefault, 12);
    new CPFormViewStaticText(this, this, QLMPrefsText("jours"), 406, kFormPosAfter, kFormTopSameLine,
                             kFormSizeDefault, kFormSizeDefault, 12);
    SizeToItems(true);
}

void QLMUserPrefsBackupFormView::LoadFromRecord(const QLMUserBackupPrefs& record)
{
    fEnabled->SetIntValue(record.Get(QLMUserBackupPrefs::enabled) != 0 ? 1 : 0);
    fNext->SetDate(record.Get(QLMUserBackupPrefs::nextDate));
    fDays->SetValue(int32_t(record.Get(QLMUserBackupPrefs::delay)));
}

void QLMUserPrefsBackupFormView::SaveToRecord(QLMUserBackupPrefs& record)
{
    // The next date a backup moved meanwhile stays, unless typed here.
    record = fKept.Read();
    record.Set(QLMUserBackupPrefs::enabled, fEnabled->GetIntValue() != 0 ? 1 : 0);
    record.Set(QLMUserBackupPrefs::nextDate, fNext->GetDate());
    record.Set(QLMUserBackupPrefs::delay, uint32_t(fDays->GetValue()));
    fKept.WriteBack(fOwner, &QLMUserPreferences::GetBackupPrefs, &QLMUserPreferences::SetBackupPrefs, record);
}
