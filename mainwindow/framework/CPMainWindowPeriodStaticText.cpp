#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"

#include "core/CPDate.h"
#include "core/CPPeriod.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>

namespace {
constexpr uint16_t kGrey = 0x5555;
// What the label's frame keeps beside its text; the smallest size its dates take.
constexpr int16_t kMargin = 4, kSmallestSize = 9;
} // namespace

CPMainWindowPeriodStaticText::CPMainWindowPeriodStaticText(const CPPeriod& period, CPCommandHandler* handler,
                                                           CPBroadcaster* owner, CPCommandID command,
                                                           CPWindow* window, CPPaneContainer* parent, int32_t id,
                                                           int16_t left, int16_t top, int16_t width, int16_t height,
                                                           uint64_t autoresize, ConstStringPtr text)
    : CPStaticText(handler, owner, command, window, parent, id, left, top, width, height, autoresize, text),
      fPeriod(period), fHeight(height)
{
    SetTextColor(kGrey, kGrey, kGrey);
}

void CPMainWindowPeriodStaticText::SetFontSize(int16_t points, bool sizeToFit)
{
    fFontSize = points;
    CPStaticText::SetFontSize(points, sizeToFit);
}

void CPMainWindowPeriodStaticText::HookFrameChanged(int16_t width, int16_t height)
{
    CPStaticText::HookFrameChanged(width, height);
    if (!fUpdating)
        UpdateText();
}

int16_t CPMainWindowPeriodStaticText::GetLeastWidth()
{
    Str255 start, end;
    CPDateToPString(fPeriod.GetStart(), start);
    CPDateToPString(fPeriod.GetEnd(), end);
    CPGraphicContextBuilder measure(*this);
    CPGraphicEnv& env = measure.GetEnv();
    env.SetFont(0, kSmallestSize, 0, 0);
    return int16_t(std::max(env.TextWidth(start), env.TextWidth(end)) + kMargin);
}

void CPMainWindowPeriodStaticText::UpdateText()
{
    Str255 start;
    Str255 end;
    CPDateToPString(fPeriod.GetStart(), start);
    CPDateToPString(fPeriod.GetEnd(), end);
    // The caption's two lines as the label wraps them, "Période du <start>" and "au <end>", or the dates alone.
    Str255 first, second, caption;
    CPUTF8StringToPString("Période du ^1", first);
    CPReplaceParam(first, '1', start);
    CPUTF8StringToPString("au ^1", second);
    CPReplaceParam(second, '1', end);
    bool fits = true;
    int16_t size = fFontSize;
    {
        CPGraphicContextBuilder measure(*this);
        CPGraphicEnv& env = measure.GetEnv();
        env.SetFont(0, fFontSize, 0, 0);
        const int16_t room = int16_t(GetWidth() - kMargin);
        // An environment that measures nothing (no view yet) keeps the whole caption.
        fits = std::max(env.TextWidth(first), env.TextWidth(second)) <= room;
        // The dates alone, smaller where they need it, down to the smallest size a date reads in; one that does not
        // fit even so is cut at its end with "…": a caption is a text, and "#" says a figure.
        const int16_t dates = std::max(env.TextWidth(start), env.TextWidth(end));
        if (!fits && dates > room && room > 0) {
            size = int16_t(std::max<int>(kSmallestSize, fFontSize * room / dates));
            env.SetFont(0, size, 0, 0);
            env.TruncateTextWithMark(start, room, false, true);
            env.TruncateTextWithMark(end, room, false, true);
        }
    }
    if (fits) {
        CPUTF8StringToPString("Période du ^1 au ^2", caption);
        CPReplaceParam(caption, '1', start);
        CPReplaceParam(caption, '2', end);
    } else {
        CPUTF8StringToPString("^1 ^2", caption);
        CPReplaceParam(caption, '1', start);
        CPReplaceParam(caption, '2', end);
    }
    fUpdating = true;
    // Back to its place's height, which the label leaves only for a text that needs more.
    if (GetHeight() != fHeight)
        SizeBy(0, int16_t(fHeight - GetHeight()), false);
    CPStaticText::SetFontSize(size, false);
    SetText(caption, false);
    fUpdating = false;
}
