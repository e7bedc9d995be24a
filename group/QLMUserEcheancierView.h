// The group's schedule as a month calendar: each day cell lists its events,
// one 15-point line each (icon, label, amount in the group's colour of its
// state); the lines that do not fit are left out. Hovering over a line tells
// the event's account and alert. Commands 4300, 4301 and 4302 move a month
// back, to today's month and a month on.
#pragma once

#include "core/CPCommandHandler.h"
#include "ui/CPCalendarView.h"

#include <string>

class QLMUserEcheancier;
struct QLMUserEcheancierItem;

class QLMUserEcheancierView : public CPCalendarView {
public:
    enum : CPCommandID { kPreviousMonthCommand = 4300, kCurrentMonthCommand = 4301, kNextMonthCommand = 4302 };
    static constexpr int16_t kLineHeight = 15;
    static constexpr int16_t kFirstLine = 30;

    QLMUserEcheancierView(QLMUserEcheancier& schedule, CPWindow* window, CPPaneContainer* parent, int32_t id,
                          int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMUserEcheancierView() override;

    void Draw(CPGraphicEnv& env, const Rect& bounds) override;
    void DrawDay(CPGraphicEnv& env, const Rect& bounds, const Rect& cell, CPDate date, bool previousMonth,
                 bool nextMonth) override;
    bool GetDayHelpTag(Point where, CPDate date, const Rect& cell, StringPtr text, Rect& area) override;
    // The date, then each event of the day as its line reads: "label amount", all of them (a cell shows those
    // that fit).
    std::string GetDayText(CPDate date) const override;

    // 4300..4302 enabled; others not answered.
    virtual bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked);
    virtual bool DoCommand(CPCommandID command);

    // The icon of an event's line; empty for none.
    static const char* IconOf(const QLMUserEcheancierItem& item, bool overdue);
    // The hovered line's text: "account, label : alert."
    std::string MakeHelpText(const QLMUserEcheancierItem& item) const;

private:
    void DrawLine(CPGraphicEnv& env, const Rect& cell, int16_t baseline, const QLMUserEcheancierItem& item,
                  bool overdue);

    QLMUserEcheancier& fSchedule;
};
