#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"

#include "core/CPDate.h"
#include "core/CPPeriod.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

namespace {
constexpr uint16_t kGrey = 0x5555;
} // namespace

CPMainWindowPeriodStaticText::CPMainWindowPeriodStaticText(const CPPeriod& period, CPCommandHandler* handler,
                                                           CPBroadcaster* owner, CPCommandID command,
                                                           CPWindow* window, CPPaneContainer* parent, int32_t id,
                                                           int16_t left, int16_t top, int16_t width, int16_t height,
                                                           uint64_t autoresize, ConstStringPtr text)
    : CPStaticText(handler, owner, command, window, parent, id, left, top, width, height, autoresize, text),
      fPeriod(period)
{
    SetTextColor(kGrey, kGrey, kGrey);
}

void CPMainWindowPeriodStaticText::UpdateText()
{
    Str255 caption;
    Str255 start;
    Str255 end;
    CPUTF8StringToPString("Période du ^1 au ^2", caption);
    CPReplaceParam(caption, '1', CPDateToPString(fPeriod.GetStart(), start));
    CPReplaceParam(caption, '2', CPDateToPString(fPeriod.GetEnd(), end));
    SetText(caption, false);
}
