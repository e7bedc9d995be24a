/*
 * Provides the common base of several accounting reports, with their parameters, texts, drawing
 * helpers and the count of room left on a page. A derived report passes its string list to the
 * constructor and supplies CountItems, which decides whether there is any page at all.
 */
#include "business/reports/QLMUserComptaReport.h"

#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/QLMExportComptableInfos.h"

// A block that would fill the room exactly does not fit, and fSpace starts at 0, so the first
// block begins a page. With 700 usable, a block of 1500 keeps 1499 % 700 + 1 = 100 of its last
// page, leaving 590; one of 1400 keeps 700, not 0.
bool QLMReportPageRoom::Place(int32_t h, bool force)
{
    if (!force && h < fSpace) {
        fSpace -= h;
        return false;
    }
    // What the block's last page keeps of it; a page too short for a line keeps nothing.
    if (fUsable > 0 && h > fUsable)
        h = (h - 1) % fUsable + 1;
    fSpace = (fUsable - 10) - h;
    return true;
}

QLMUserComptaReport::QLMUserComptaReport(QLMUserPreferences& group, const CPPrintFormat* format, int16_t strings)
    : QLMReportFrame(group, format, {}), fStrings(strings)
{
    InitQLMExportComptableInfos(fParams, false);
}

QLMUserComptaReport::QLMUserComptaReport(QLMUserPreferences& group, const QLMExportComptableInfos& params,
                                         const CPPrintFormat* format, int16_t strings)
    : QLMUserComptaReport(group, format, strings)
{
    // Replaces the defaults that the delegated constructor has just set.
    fParams = params;
    QLMOpenReportAccounts(group, params.Get(QLMExportComptableInfos::whichRudavar));
}

void QLMUserComptaReport::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    QLMReportFrame::GetPageCount(pageRect, across, down, acrossFirst);
    if (CountItems() == 0)
        down = 0;
}

void QLMUserComptaReport::GetTitle(StringPtr out) const
{
    Str255 from, to;
    GetAppListString(fStrings, 29, out);
    ReplaceNumberedParams(out, '1', CPDateToPString(fParams.Get(QLMExportComptableInfos::exportFrom), from), '2',
                          CPDateToPString(fParams.Get(QLMExportComptableInfos::exportUpto), to));
}

void QLMUserComptaReport::GetFooterFormat(StringPtr out) const { GetAppListString(fStrings, 30, out); }

void QLMUserComptaReport::Font(CPGraphicEnv* env, int16_t size, bool bold) const
{
    if (env)
        env->SetFont(GetFont(), size, bold ? kBold : 0, 0);
}

void QLMUserComptaReport::Box(CPGraphicEnv* env, const Rect& r, int top, int bottom)
{
    if (env)
        env->FrameRect(Rect{int16_t(top), r.left, int16_t(bottom), r.right});
}
