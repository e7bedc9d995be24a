/*
 * Draws the schedule's events into the cells of a month calendar and answers month commands, hover
 * help and day text from the same list. The list belongs to the schedule, which this view holds by
 * reference and must not outlive. Drawing first reloads stale accounts, then places the lines of a
 * day and stores each one's row back in the schedule; hover help finds its event through those
 * rows, so it depends on the last drawing. Days are matched on the shown date, which puts an
 * overdue operation under today.
 */
#include "group/QLMUserEcheancierView.h"

#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"
#include "core/CPRGBColor.h"
#include "core/CPUnicode.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserEcheancier.h"
#include "group/QLMUserPreferences.h"

#include <algorithm>

namespace {

constexpr int16_t kScheduleIconSize = 16;
constexpr int16_t kScheduleLabelSize = 11;

// A zero date stands for no day, so it matches nothing, not even another zero.
bool SameScheduleDay(CPDate a, CPDate b) { return a != 0 && b != 0 && CPDatesEqual(a, b, false); }

// The group's colour of that name; black when it has none.
RGBColor ScheduleNamedColor(const QLMUserPreferences& group, const char* utf8)
{
    Str255 name;
    CPUTF8StringToPString(utf8, name);
    CPRGBColor color;
    if (QLMUserColorsSet* colors = group.GetColorsSet()) {
        const ResID id = colors->GetIdOfName(name);
        // An id of 0 means the set has no such name; that, a missing set and a failed lookup all
        // end in black.
        if (id != 0 && group.GetColor(id, color))
            return RGBColor{color.red, color.green, color.blue};
    }
    return RGBColor{0, 0, 0};
}

} // namespace

QLMUserEcheancierView::QLMUserEcheancierView(QLMUserEcheancier& schedule, CPWindow* window,
                                             CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                             int16_t width, int16_t height, uint64_t autoresize)
    : CPCalendarView(&schedule, window, parent, id, left, top, width, height, autoresize), fSchedule(schedule)
{
    fSchedule.SetView(this);
}

QLMUserEcheancierView::~QLMUserEcheancierView()
{
    // Another view may have registered since, and its registration must survive this one's end.
    if (fSchedule.GetView() == this)
        fSchedule.SetView(nullptr);
}

bool QLMUserEcheancierView::GetCommandStatus(CPCommandID command, bool& enabled, bool&)
{
    // The range test relies on the three command numbers being consecutive.
    if (command < kPreviousMonthCommand || command > kNextMonthCommand)
        return false;
    enabled = true;
    return true;
}

bool QLMUserEcheancierView::DoCommand(CPCommandID command)
{
    CPDate month = GetMonth();
    if (command == kCurrentMonthCommand) {
        month = fSchedule.GetToday();
    } else if (command == kPreviousMonthCommand || command == kNextMonthCommand) {
        int16_t m = 0, y = 0;
        // The step uses month and year alone and lands on day 1, so a date such as the 31st is
        // never carried into a shorter month.
        CPAddMonths(CPGetMonth(month), CPGetYear(month), command == kNextMonthCommand ? 1 : -1, m, y);
        month = CPMakeDate(1, m, y);
    } else {
        return false;
    }
    SetMonth(month);
    fSchedule.UpdateTitle();
    Invalidate();
    return true;
}

void QLMUserEcheancierView::Draw(CPGraphicEnv& env, const Rect& bounds)
{
    // This must precede the base drawing: DrawDay walks the list by index and writes rows into it,
    // so the list has to be settled by then.
    fSchedule.ReloadStaleAccounts();
    CPCalendarView::Draw(env, bounds);
}

void QLMUserEcheancierView::DrawDay(CPGraphicEnv& env, const Rect& bounds, const Rect& cell, CPDate date,
                                    bool previousMonth, bool nextMonth)
{
    CPCalendarView::DrawDay(env, bounds, cell, date, previousMonth, nextMonth);
    int16_t baseline = int16_t(cell.top + kFirstLine);
    const std::vector<QLMUserEcheancierItem>& items = fSchedule.GetItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!SameScheduleDay(fSchedule.GetShownDate(items[i]), date))
            continue;
        // The baseline advances even for hidden lines, so once one misses, the day's later ones do
        // too. In a cell 70 high, baselines 30, 45 and 60 are drawn and 75 gets row -1.
        if (baseline > cell.bottom) {
            fSchedule.SetItemRow(i, -1);
        } else {
            DrawLine(env, cell, baseline, items[i], fSchedule.IsOverdue(items[i]));
            // The row is the line's top relative to the cell: the first baseline, 30, gives 15 and
            // the second gives 30.
            fSchedule.SetItemRow(i, int16_t(baseline - cell.top - kLineHeight));
        }
        baseline = int16_t(baseline + kLineHeight);
    }
}

const char* QLMUserEcheancierView::IconOf(const QLMUserEcheancierItem& item, bool overdue)
{
    // Balance events are settled first, so the overdue flag and the amount never affect their
    // icon.
    if (item.Get(QLMUserEcheancierItem::type) == QLMUserEcheancier::kBalanceEvent)
        return item.Get(QLMUserEcheancierItem::extra) < 1 ? "icon_echeancier_seilNeg.tiff"
                                                           : "icon_echeancier_seilPos.tiff";
    if (overdue)
        return "icon_echeancier_alert.tiff";
    const double amount = item.Get(QLMUserEcheancierItem::montant);
    if (amount > 0)
        return "icon_echeancier_montantPos.tiff";
    if (amount < 0)
        return "icon_echeancier_montantNeg.tiff";
    // A zero amount has no icon, and DrawLine then starts the label further left.
    return "";
}

void QLMUserEcheancierView::DrawLine(CPGraphicEnv& env, const Rect& cell, int16_t baseline,
                                     const QLMUserEcheancierItem& item, bool overdue)
{
    const QLMUserPreferences& group = fSchedule.GetGroup();
    Str255 amount;
    CPNumberToPString(amount, 0, group.UsesThousandsSeparator(), item.Get(QLMUserEcheancierItem::montant));
    const uint8_t state = item.Get(QLMUserEcheancierItem::status);
    env.SetForeColor(ScheduleNamedColor(group, state == 0 ? "Prévu" : state == 1 ? "Engagé" : "Pointé"));
    const char* icon = IconOf(item, overdue);
    const bool hasIcon = *icon != 0;
    if (hasIcon) {
        const int16_t left = int16_t(cell.left + 2), top = int16_t(baseline - 10);
        env.DrawImageNamed(CPPString(icon).GetPtr(),
                           Rect{top, left, int16_t(top + kScheduleIconSize), int16_t(left + kScheduleIconSize)});
    }
    env.SetFont(0, kScheduleLabelSize, 0, 0);
    // The line's room, from the label's start to the amount's end: an amount wider is marked, never drawn over the
    // picture or cut into a shorter number; a reader, measuring nothing, still reads it whole.
    const int16_t line = int16_t(cell.Width() - (hasIcon ? 22 : 10));
    CPMarkFigureCut(env, amount, std::max<int16_t>(line, 0));
    // Measured after the marking, which can change the text, and in the font set above.
    const int16_t amountWidth = env.TextWidth(amount);
    Str255 label;
    CPSetPString(label, CPPStringView(item.Text(QLMUserEcheancierItem::libelle)));
    // The 22 is the label's start at 17 plus the right margin of 5; without an icon, 10 is 5 plus
    // 5. In a cell 100 wide with an icon, the line has 78; an amount 30 wide leaves the label 48,
    // from 17 to 65, where the amount begins.
    const int16_t room = int16_t(line - amountWidth);
    // Room goes negative when the amount fills a narrow cell, hence the floor at 0.
    CPTruncateTextToWidth(env, label, std::max<int16_t>(room, 0), false, true);
    env.DrawStringAt(int16_t(cell.left + (hasIcon ? 17 : 5)), baseline, label);
    env.DrawStringRight(int16_t(cell.right - 5), baseline, amount);
}

std::string QLMUserEcheancierView::GetDayText(CPDate date) const
{
    std::string text = CPCalendarView::GetDayText(date);
    for (const QLMUserEcheancierItem& item : fSchedule.GetItems()) {
        // Stored rows are not consulted here, so events hidden for want of height are included.
        if (!SameScheduleDay(fSchedule.GetShownDate(item), date))
            continue;
        Str255 amount;
        CPNumberToPString(amount, 0, fSchedule.GetGroup().UsesThousandsSeparator(),
                          item.Get(QLMUserEcheancierItem::montant));
        text += ", " + CPPStringToUTF8String(item.Text(QLMUserEcheancierItem::libelle)) + " " +
                CPPStringToUTF8String(amount);
    }
    return text;
}

std::string QLMUserEcheancierView::MakeHelpText(const QLMUserEcheancierItem& item) const
{
    std::string text = fSchedule.GetAccountName(item.Get(QLMUserEcheancierItem::compteID));
    // A balance event gives no label, only the account and the alert. Each separator is added only
    // after some text, so an unnamed account leaves no leading comma or colon.
    if (item.Get(QLMUserEcheancierItem::type) == QLMUserEcheancier::kOperationEvent) {
        if (!text.empty())
            text += ", ";
        text += CPPStringToUTF8String(item.Text(QLMUserEcheancierItem::libelle));
    }
    if (!text.empty())
        text += " : ";
    return text + fSchedule.GetAlertText(item) + ".";
}

bool QLMUserEcheancierView::GetDayHelpTag(Point where, CPDate date, const Rect& cell, StringPtr text, Rect& area)
{
    for (const QLMUserEcheancierItem& item : fSchedule.GetItems()) {
        const int16_t row = item.Get(QLMUserEcheancierItem::position);
        // Rows that were drawn start at 15, so this test drops the -1 of hidden lines. The date is
        // still needed, since events of different days share the same row values.
        if (!SameScheduleDay(fSchedule.GetShownDate(item), date) || row <= 0)
            continue;
        const int16_t top = int16_t(cell.top + row);
        // The bottom edge is excluded so that adjoining lines never both match: row 15 covers
        // offsets 15 to 29, and 30 belongs to the next line.
        if (where.v < top || where.v >= top + kLineHeight)
            continue;
        CPUTF8StringToPString(MakeHelpText(item), text);
        area = Rect{top, cell.left, int16_t(top + kLineHeight), cell.right};
        return true;
    }
    return false;
}
