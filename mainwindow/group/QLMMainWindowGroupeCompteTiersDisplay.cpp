/*
 * Shows the statement of one client or supplier, with one template serving both and a small traits
 * struct supplying what differs. Refresh and ApplyDisplayState decide where the third party comes
 * from, and every route ends in ShowTiers, which sets it in the report, opens the accounts and
 * renders. The report itself holds the current third party: the choice dialog preselects from it
 * and NewDisplayState saves from it.
 */
#include "mainwindow/group/QLMMainWindowGroupeCompteTiersDisplay.h"

#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserListes.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/lists/CPListLayouts.h"

namespace {

constexpr uint8_t kEveryAccountKind = 1;
constexpr int16_t kPrompts = 628;

// What sets the two statements apart: the title, the third parties' type and the prompt's item.
template <class R>
struct Statement;
// The primary template has no body, so a report type without its own specialisation fails to
// compile instead of getting a wrong title.
template <>
struct Statement<QLMCompteClientReport> {
    static constexpr const char* kTitle = "Situation Client";
    static constexpr uint8_t kType = 1;
    static constexpr int16_t kPrompt = 3;
};
template <>
struct Statement<QLMCompteFournisseurReport> {
    static constexpr const char* kTitle = "Situation Fournisseur";
    static constexpr uint8_t kType = 2;
    static constexpr int16_t kPrompt = 6;
};

// The group's remembered place of its choose dialogs, as the dialog takes it (-1 centred).
int32_t PackedPosition(const CPPoint* point)
{
    // A point at 0,0 counts as no remembered place, just like a null pointer.
    if (!point || (point->v == 0 && point->h == 0))
        return -1;
    // Horizontal goes in the high half, vertical in the low: h 100 and v 50 give 0x00640032. The
    // uint16_t casts keep a negative v from spreading its sign bits over h.
    return int32_t((uint32_t(uint16_t(point->h)) << 16) | uint16_t(point->v));
}

} // namespace

template <class R>
QLMMainWindowGroupeCompteTiersDisplay_T<R>::QLMMainWindowGroupeCompteTiersDisplay_T(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : Base(window, itemId, displayId, container, QLMContainerOfWindow(window), group, &group, nullptr,
           CPPString(Statement<R>::kTitle)),
      fGroup(group), fFace(&face)
{
}

template <class R>
QLMMainWindowGroupeCompteTiersDisplay_T<R>::~QLMMainWindowGroupeCompteTiersDisplay_T()
{
    this->LeaveMainWindow();
}

template <class R>
bool QLMMainWindowGroupeCompteTiersDisplay_T<R>::AskTiers(ConstStringPtr prompt, CPMenuResourceSet& subset,
                                                           int16_t& id)
{
    CPPoint* kept = QLMUserPreferences::GetEnumDialogPos();
    int32_t position = PackedPosition(kept);
    const bool chosen = CPChooseResourceSetDialog::ChooseResource(prompt, subset, id, false, &position);
    // The place is kept even when the choice is cancelled; a position still at -1 leaves the old
    // point alone. The halves are unpacked as PackedPosition packed them, low half to v.
    if (kept && position != -1) {
        const auto packed = uint32_t(position);
        *kept = CPPoint{int16_t(uint16_t(packed & 0xFFFF)), int16_t(uint16_t(packed >> 16))};
    }
    return chosen;
}

template <class R>
void QLMMainWindowGroupeCompteTiersDisplay_T<R>::ChooseParameters()
{
    CPResourceSet* tiers = fGroup.GetTiersSet();
    // Without a set of third parties no dialog opens and the report stays as it is.
    if (!tiers)
        return;
    QLMUserTiersTypeSet subset(tiers, Statement<R>::kType);
    CPMenuResourceSetOf face(subset);
    Str255 prompt;
    GetAppListString(kPrompts, Statement<R>::kPrompt, prompt);
    int16_t id = int16_t(this->GetReport().GetTiers());
    // Id 0 means no third party, so accepting the dialog on it changes nothing either.
    if (AskTiers(prompt, face, id) && id != 0)
        ShowTiers(ResID(id));
}

template <class R>
void QLMMainWindowGroupeCompteTiersDisplay_T<R>::ShowTiers(ResID tiers)
{
    // Zero is not filtered here: a restored state may carry no third party, and that goes to the
    // report too.
    this->GetReport().SetTiers(tiers);
    fGroup.OpenRudavarOfKind(kEveryAccountKind, false);
    this->Render();
}

template <class R>
void QLMMainWindowGroupeCompteTiersDisplay_T<R>::Refresh()
{
    QLMMainWindowPrintPreviewDisplay::Refresh();
    int16_t pending = 0;
    if (this->GetMainWindow().TakeHandOverId(pending))
        ShowTiers(ResID(pending));
    else
        this->GetMainWindow().AskOnceShown(*this, [this] { ChooseParameters(); });
}

template <class R>
void QLMMainWindowGroupeCompteTiersDisplay_T<R>::ApplyDisplayState(const QLMDisplayState& state)
{
    QLMMainWindowPrintPreviewDisplay::ApplyDisplayState(state);
    // The hand-over is taken before the state is looked at, so it wins: with 12 handed over and 7
    // in the state, 12 is shown.
    int16_t pending = 0;
    if (this->GetMainWindow().TakeHandOverId(pending))
        ShowTiers(ResID(pending));
    else if (state.tiersFlag)
        ShowTiers(ResID(state.tiers));
    else
        this->GetMainWindow().AskOnceShown(*this, [this] { ChooseParameters(); });
}

template <class R>
std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeCompteTiersDisplay_T<R>::NewDisplayState()
{
    std::unique_ptr<QLMDisplayState> state = QLMMainWindowPrintPreviewDisplay::NewDisplayState();
    // The base may give no state; the third party still needs one to be kept in.
    if (!state)
        state = std::make_unique<QLMDisplayState>();
    // The flag is set even when the id is 0, so coming back shows the empty statement again
    // instead of asking.
    state->tiersFlag = 1;
    state->tiers = int16_t(this->GetReport().GetTiers());
    return state;
}

// The member bodies live in this file, so these two lines emit the code that the header's extern
// template declarations promise. Another report type needs its line here and its Statement.
template class QLMMainWindowGroupeCompteTiersDisplay_T<QLMCompteClientReport>;
template class QLMMainWindowGroupeCompteTiersDisplay_T<QLMCompteFournisseurReport>;

void QLMMainWindowGroupeCompteClientDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeCompteClientDisplay>(makers,
                                                                     "QLMMainWindowGroupeCompteClientDisplay");
}

void QLMMainWindowGroupeCompteFournisseurDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeCompteFournisseurDisplay>(makers,
                                                                          "QLMMainWindowGroupeCompteFournisseurDisplay");
}
