#include "prefs/QLMUserPrefsFlatFormView.h"

#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsText.h"
#include "prefs/QLMUserPrefsAchatFormView.h"
#include "prefs/QLMUserPrefsBackupFormView.h"
#include "prefs/QLMUserPrefsFacturesFormView.h"
#include "prefs/QLMUserPrefsGroupeFormView.h"
#include "prefs/QLMUserPrefsIdentityFormView.h"
#include "prefs/QLMUserPrefsListsFormView.h"
#include "prefs/QLMUserPrefsSynchroFormView.h"
#include "prefs/QLMUserPrefsTVAFormView.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewSubForm_T.h"

namespace {

constexpr int16_t kFlatBoxWidth = 750;
constexpr int16_t kFlatPageWidth = 730;
// Centred across the width.
constexpr uint64_t kFlatBoxResize = 14;

using MakeFlatPage = CPFormViewSubForm* (*)(QLMUserPreferences&, CPFormView*, CPFormViewBox*, int16_t);

template <class F>
CPFormViewSubForm* MakeFlat(QLMUserPreferences& group, CPFormView* form, CPFormViewBox* box, int16_t id)
{
    return new CPFormViewSubForm_T<QLMUserPreferences, F>(group, form, box, id, kFormPosMargin, kFormTopFirstLine,
                                                          kFlatPageWidth, 100, 12);
}

struct FlatBox {
    int16_t list;
    int16_t index;
    MakeFlatPage make;
};
// The identity first, then the numbers ("Groupe" page), then the others as in the tabs.
constexpr FlatBox kFlatBoxes[QLMUserPrefsFlatFormView::kBoxCount] = {
    {kPrefsGroupNames, 1, &MakeFlat<QLMUserPrefsIdentityFormView>},
    {kPrefsGroupNames, 2, &MakeFlat<QLMUserPrefsGroupeFormView>},
    {kPrefsPageNames, 20, &MakeFlat<QLMUserPrefsFacturesFormView>},
    {kPrefsPageNames, 19, &MakeFlat<QLMUserPrefsAchatFormView>},
    {kPrefsGroupNames, 12, &MakeFlat<QLMUserPrefsListsFormView>},
    {kPrefsPageNames, 13, &MakeFlat<QLMUserPrefsTVAFormView>},
    {kPrefsGroupNames, 11, &MakeFlat<QLMUserPrefsBackupFormView>},
    {kPrefsPageNames, 25, &MakeFlat<QLMUserPrefsSynchroFormView>},
};

} // namespace

QLMUserPrefsFlatFormView::QLMUserPrefsFlatFormView(QLMUserPreferences& group, CPWindow* window,
                                                   CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                                   int16_t width, int16_t height, uint64_t autoresize,
                                                   CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm)
{
    for (int16_t i = 0; i < kBoxCount; ++i) {
        const FlatBox& kind = kFlatBoxes[i];
        fBoxes[i] = new CPFormViewBox(this, this, QLMPrefsText(kind.list, kind.index), int32_t(100 + i + 1),
                                      kFormPosMargin, i == 0 ? kFormTopFirstLine : kFormTopBelow, kFlatBoxWidth, 100,
                                      kFlatBoxResize);
        fPages[i] = kind.make(group, this, fBoxes[i], int16_t(i + 1));
        fBoxes[i]->SizeHeightToItems(true);
    }
    SizeToItems(true);
}

CPFormViewBox* QLMUserPrefsFlatFormView::GetBox(int16_t index) const
{
    return index >= 1 && index <= kBoxCount ? fBoxes[index - 1] : nullptr;
}

CPFormViewSubForm* QLMUserPrefsFlatFormView::GetPage(int16_t index) const
{
    return index >= 1 && index <= kBoxCount ? fPages[index - 1] : nullptr;
}
