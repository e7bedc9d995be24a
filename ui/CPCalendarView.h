// One month as six weeks of seven days, Monday first, under a band of
// weekday names; today is marked and the user picks a day with the mouse, or
// with the keys: the arrows move the day they are on (framed, read by readers
// with its date and what it holds), Return or Space picks it as a click does.
// Dates are days at noon; columns run 1 (Monday) to 7, rows 1 to 6.
#pragma once

#include "ui/CPDrawnGrid.h"
#include "ui/CPView.h"

#include <string>

class CPCalendarView : public CPView, public CPDrawnGrid {
public:
    CPCalendarView(void* ownerData, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                   int16_t width, int16_t height, uint64_t autoresize);
    ~CPCalendarView() override { RemoveFromContainer(); }

    void Draw(CPGraphicEnv& env, const Rect& bounds) override;
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    bool AcceptsFirstResponder() const override { return true; }
    bool HandleKey(const CPKeyEvent& event) override;
    bool GetToolTip(Point where, StringPtr text, Rect& area) override;
    bool GetHelpTag(Point where, StringPtr text, Rect& area) override;
    virtual void DrawDay(CPGraphicEnv& env, const Rect& bounds, const Rect& cell, CPDate date, bool previousMonth,
                         bool nextMonth);
    virtual void DrawSelectedDay(CPGraphicEnv& env, const Rect& bounds, const Rect& cell, CPDate date,
                                 bool previousMonth, bool nextMonth);
    virtual bool GetDayToolTip(Point, CPDate, const Rect&, StringPtr, Rect&) { return false; }
    virtual bool GetDayHelpTag(Point, CPDate, const Rect&, StringPtr, Rect&) { return false; }

    CPDate GetMonth() const { return fMonth; }
    void SetMonth(CPDate month);
    CPDate GetSelectedDate() const { return fSelected; }
    void SetSelectedDate(CPDate date);
    // The day the keys are on: the one they moved to while it shows, else the selected day, today or the month's
    // first, whichever shows first.
    CPDate GetKeysDate() const;
    // What a reader hears of a day: its date; a view that lists things in its days adds them.
    virtual std::string GetDayText(CPDate date) const;

    // The grid as readers read it.
    int16_t CountGridRows() const override { return 6; }
    int16_t CountGridColumns() const override { return 7; }
    std::string GetGridCellText(int16_t row, int16_t column) const override;
    std::string GetGridColumnTitle(int16_t column) const override;
    Rect GetGridCellRect(int16_t row, int16_t column) const override;
    bool GetGridKeysCell(int16_t& row, int16_t& column) const override;
    bool IsGridCellSelected(int16_t row, int16_t column) const override;
    // False when the day has no cell in the shown grid; either flag may be null.
    bool GetDayCell(CPDate date, int16_t& column, int16_t& row, bool* previous, bool* next) const;
    void GetCellRect(const Rect& bounds, int16_t column, int16_t row, Rect& out) const;
    bool GetDayRect(const Rect& bounds, CPDate date, Rect& out, bool* previous, bool* next) const;
    void GetCellAtPoint(const Rect& bounds, Point where, int16_t& column, int16_t& row) const;
    CPDate GetDateAtPoint(const Rect& bounds, Point where) const;
    // Rows of 100 points or more.
    bool IsLarge(const Rect& bounds) const;
    void* GetOwnerData() const { return fOwnerData; }

private:
    using DayQuestion = bool (CPCalendarView::*)(Point, CPDate, const Rect&, StringPtr, Rect&);
    bool AskDay(Point where, StringPtr text, Rect& area, DayQuestion question);

    CPDate DateOfCell(int16_t column, int16_t row) const;

    void* fOwnerData;
    CPDate fMonth;
    CPDate fSelected = 0;
    CPDate fKeys = 0;
};

constexpr int16_t kCPCalendarHeaderHeight = 22;
