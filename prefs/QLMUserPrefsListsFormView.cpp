/*
 * Keeps one table of label, getter and setter, and lets the page build, load and save its three
 * check boxes by walking it. The table index ties everything together: entry i is served by
 * fBoxes[i]. Loading copies the group's flags into the boxes and saving copies the boxes back, so
 * nothing typed reaches the group before a save.
 */
#include "prefs/QLMUserPrefsListsFormView.h"

#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewItem.h"

namespace {

// Plain function pointers are enough because the lambdas below capture nothing; the group is
// passed in at each call.
struct ListOption {
    const char* label;
    bool (*get)(const QLMUserPreferences&);
    void (*set)(QLMUserPreferences&, bool);
};
// The order is also the order on screen and the index GetBox takes. The count 3 is repeated in the
// loops and in fBoxes, so a further option has to change them too.
const ListOption kOptions[3] = {
    {"Séparateur de colonnes", [](const QLMUserPreferences& g) { return g.ShowsColumnSeparators(); },
     [](QLMUserPreferences& g, bool on) { g.SetShowsColumnSeparators(on); }},
    {"Séparateur de lignes", [](const QLMUserPreferences& g) { return g.ShowsLineSeparators(); },
     [](QLMUserPreferences& g, bool on) { g.SetShowsLineSeparators(on); }},
    {"Effet listing", [](const QLMUserPreferences& g) { return g.ShowsListingEffect(); },
     [](QLMUserPreferences& g, bool on) { g.SetShowsListingEffect(on); }},
};

} // namespace

QLMUserPrefsListsFormView::QLMUserPrefsListsFormView(QLMUserPreferences& group, CPWindow* window,
                                                     CPPaneContainer* container, int32_t id, int16_t left,
                                                     int16_t top, int16_t width, int16_t height,
                                                     uint64_t autoresize, CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm), fGroup(group)
{
    // Gives ids 301 to 303. The first box opens the line at the margin and the next two follow it
    // on that same line.
    for (int i = 0; i < 3; ++i)
        fBoxes[i] = new CPFormViewCheckBox(this, this, QLMPrefsText(kOptions[i].label), 1, 301 + i,
                                           i == 0 ? kFormPosMargin : kFormPosAfter,
                                           i == 0 ? kFormTopFirstLine : kFormTopSameLine, 200, kFormSizeDefault, 12);
    SizeToItems(true);
}

void QLMUserPrefsListsFormView::LoadValues()
{
    for (int i = 0; i < 3; ++i)
        fBoxes[i]->SetIntValue(kOptions[i].get(fGroup) ? 1 : 0);
}

void QLMUserPrefsListsFormView::SaveValues()
{
    for (int i = 0; i < 3; ++i)
        kOptions[i].set(fGroup, fBoxes[i]->GetIntValue() != 0);
}

void QLMUserPrefsListsFormView::ResetDefaults()
{
    // Only the boxes change; the group keeps its flags until SaveValues runs.
    for (CPFormViewCheckBox* box : fBoxes)
        box->SetIntValue(1);
}
