/*
 * Shows and edits three counters of the group's purchase preferences, each a next number with its
 * format. The constructor reads the record, keeps a copy of it in fKept and builds the rows;
 * LoadFromRecord and SaveToRecord then move values between rows and record through one shared
 * table. Saving goes by way of fKept, because the group's own record can change while the form is
 * open.
 */
#include "prefs/QLMUserPrefsAchatFormView.h"

#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

#include <string>

namespace {

// Ties the number field of a counter to the text field of its format, so that loading and saving
// can loop instead of naming the fields.
struct AchatCounter {
    CPField<int32_t> next;
    CPText<32> format;
};
// Entry i belongs to fRows[i], so the order here must match the order of the rows on the form.
constexpr AchatCounter kCounters[3] = {
    {QLMUserAchatsPrefs::next1, QLMUserAchatsPrefs::format1},
    {QLMUserAchatsPrefs::next2, QLMUserAchatsPrefs::format2},
    {QLMUserAchatsPrefs::next3, QLMUserAchatsPrefs::format3},
};

// The note under the rows, as wide as they are: each of its two lines wraps once.
constexpr int16_t kNoteWidth = 630;
constexpr int16_t kNoteHeight = 72;

} // namespace

QLMUserPrefsAchatFormView::QLMUserPrefsAchatFormView(QLMUserPreferences& group, CPWindow* window,
                                                     CPPaneContainer* container, int32_t id, int16_t left,
                                                     int16_t top, int16_t width, int16_t height,
                                                     uint64_t autoresize, CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(group, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    group.GetAchatsPrefs(fData);
    // Taken straight after the read, so the copy holds the values as they were before any editing.
    fKept.Take(fData);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // Each row is given a block of four ids: the rows start at 501, 505 and 509, and the note
        // below takes the next one, 513.
        fRows[i] = QLMMakeCounterRow(this, this, QLMPrefsText("Compteur " + n), QLMPrefsText("Format " + n),
                                     501 + 4 * i, i == 0);
    }
    AdvanceLines(1.0f);
    auto* note = new CPFormViewStaticText(this, this,
                             QLMPrefsText("Les formats des compteurs doivent commencer par une lettre à saisir dans le "
                                          "champ \"No de pièce\" pour afficher\rle prochain numéro. N'oubliez pas de "
                                          "cocher \"Saisie no de pièce\" dans les préférences Compte du compte."),
                             513, kFormPosMargin, kFormTopNextLine, kNoteWidth, kNoteHeight, 12);
    note->SetWraps(true);
    // Comes last so that the note is counted in the size.
    SizeToItems(true);
}

void QLMUserPrefsAchatFormView::InitData(QLMUserAchatsPrefs& record)
{
    // The defaults are laid over a record already initialised, so the order of these two calls
    // matters.
    InitQLMUserAchatsPrefs(record);
    InitQLMUserAchatsPrefsDefaults(record);
}

void QLMUserPrefsAchatFormView::LoadFromRecord(const QLMUserAchatsPrefs& record)
{
    for (int i = 0; i < 3; ++i) {
        fRows[i].number->SetValue(record.Get(kCounters[i].next));
        QLMShowRecordText(fRows[i].format, record.Text(kCounters[i].format));
    }
}

void QLMUserPrefsAchatFormView::SaveToRecord(QLMUserAchatsPrefs& record)
{
    // A counter is the page's only once typed: the purchases take numbers meanwhile.
    record = fKept.Read();
    // Only the six fields of the rows are overwritten; the rest of the record stays as fKept gave
    // it.
    for (int i = 0; i < 3; ++i) {
        record.Set(kCounters[i].next, fRows[i].number->GetValue());
        QLMStoreRecordText(fRows[i].format, record.Text(kCounters[i].format));
    }
    // The getter gives access to the group's present record. If the form opened with 12, a
    // purchase has since moved the counter to 13 and the user typed no number, the 13 stays.
    fKept.WriteBack(fOwner, &QLMUserPreferences::GetAchatsPrefs, &QLMUserPreferences::SetAchatsPrefs, record);
}
