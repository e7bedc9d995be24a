/*
 * The status band keeps no totals of its own: each draw asks the module for them again, so a
 * message has only to invalidate the view. GetStatusTexts composes two Pascal strings, one for the
 * displayed documents and one for the selection; Draw sets the second right behind the first, and
 * GetStatusText joins the same pair as UTF-8. Wording comes from a string list and number
 * formatting from the group, while the counts and amounts come from the module.
 */
#include "business/invoicing/QLMUserFacturesBottomView.h"

#include "business/invoicing/QLMUserFactures.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserModule.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPGraphicEnv.h"

#include <cstring>

namespace {

constexpr int16_t kBandTextList = 639;

// Entry one or many of the list with ^1 the count and ^2, ^3 the amounts, appended to out.
void BandAppend(StringPtr out, int16_t single, uint32_t count, const double* amounts, int amountCount, int16_t decimals,
            bool thousands)
{
    Str255 text, value;
    // Entries go in pairs, singular first: with single 5, a count of 1 takes entry 5 and a count
    // of 3 takes entry 6.
    GetAppListString(kBandTextList, count == 1 ? single : int16_t(single + 1), text);
    CPNumberToPString(value, 0, false, double(count));
    CPReplaceParam(text, '1', value);
    for (int i = 0; i < amountCount; ++i) {
        // The first amount replaces ^2 and the second ^3, so a text with a single amount uses ^2.
        CPNumberToPString(value, decimals, thousands, amounts[i]);
        CPReplaceParam(text, char('2' + i), value);
    }
    // A Pascal string holds 255 bytes at most, so the addition is cut to what is left: with 250
    // bytes in out, 5 more are copied.
    const size_t room = 255 - out[0];
    const size_t n = std::min<size_t>(text[0], room);
    std::memcpy(out + 1 + out[0], text + 1, n);
    out[0] = uint8_t(out[0] + n);
}

} // namespace

QLMUserFacturesBottomView::QLMUserFacturesBottomView(QLMUserPreferences& group, QLMUserFactures& module,
                                                     CPWindow* window, CPPaneContainer* parent, int32_t id,
                                                     int16_t left, int16_t top, int16_t width, int16_t height,
                                                     uint64_t autoresize, bool drawBackground)
    : CPPlacardView(window, parent, id, left, top, width, height, autoresize), fGroup(group), fModule(module),
      fDrawBackground(drawBackground)
{
    module.AddListener(this, true);
}

void QLMUserFacturesBottomView::GetStatusTexts(StringPtr shown, StringPtr selected) const
{
    // Both lengths are cleared first: BandAppend adds to what is there, and the return for an
    // empty list must leave two empty strings.
    shown[0] = selected[0] = 0;
    double ht = 0, ttc = 0, due = 0;
    uint32_t unsettled = 0;
    const uint32_t count = fModule.GetDisplayedTotals(&ht, &ttc, &unsettled, &due);
    if (count < 1)
        return;
    const int16_t decimals = fGroup.GetDecimals();
    const bool thousands = fGroup.UsesThousandsSeparator();
    const double totals[] = {ht, ttc};
    BandAppend(shown, 5, count, totals, 2, decimals, thousands);
    if (unsettled >= 1)
        BandAppend(shown, 7, unsettled, &due, 1, decimals, thousands);
    double selectedHT = 0, selectedTTC = 0;
    if (const uint32_t s = fModule.GetSelectedTotals(&selectedHT, &selectedTTC); s >= 1) {
        const double chosen[] = {selectedHT, selectedTTC};
        BandAppend(selected, 9, s, chosen, 2, decimals, thousands);
    }
}

std::string QLMUserFacturesBottomView::GetStatusText() const
{
    Str255 shown, selected;
    GetStatusTexts(shown, selected);
    return CPPStringToUTF8String(shown) + CPPStringToUTF8String(selected);
}

void QLMUserFacturesBottomView::Draw(CPGraphicEnv& env, const Rect& area)
{
    if (fDrawBackground)
        CPPlacardView::Draw(env, area);
    env.SetStandardColors();
    env.SetFont(0, 10, 0, 0);
    env.SetForeColor(0, 0, 0);
    Str255 shown, selected;
    GetStatusTexts(shown, selected);
    if (shown[0] == 0)
        return;
    Rect frame{};
    GetBounds(frame);
    const int16_t left = int16_t(frame.left + 6), baseline = int16_t(frame.top + 14);
    env.DrawStringAt(left, baseline, shown);
    // The width is measured in the font set above; measuring before SetFont could leave a gap or
    // an overlap.
    if (selected[0])
        env.DrawStringAt(int16_t(left + env.TextWidth(shown)), baseline, selected);
}

void QLMUserFacturesBottomView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    // The cast compares addresses of the same base class, and messages from other broadcasters are
    // ignored.
    if (broadcaster != static_cast<CPBroadcaster*>(&fModule))
        return;
    if ((code == kQLMFacturesMessage && subCode == kFacturesSelectionChanged) ||
        (code == kQLMUserModuleMessage && subCode >= 2 && subCode <= 5))
        Invalidate();
}
