// What screen readers read of the program's own widgets: a view the program
// draws (the company's home summary, a dialog's totals box) by the texts it
// draws, in order, as its name (one that draws no text stays a plain pane);
// a button that is one choice among several (the segments of a bar, a period
// selector, a radio button whose group the program keeps) as a radio button,
// not a check box.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// Mixed into the widget that draws the texts, after QWidget: it reads so for as long as it lives.
class CPQtDrawnTexts {
public:
    explicit CPQtDrawnTexts(QWidget& self);
    virtual ~CPQtDrawnTexts();
    CPQtDrawnTexts(const CPQtDrawnTexts&) = delete;
    CPQtDrawnTexts& operator=(const CPQtDrawnTexts&) = delete;
    // The texts the view would draw now, joined by blanks.
    virtual QString DrawnTexts() const = 0;

private:
    QWidget& fSelf;
};

// The button reads as one choice among several (role, checked state, its text or tool tip).
void CPQtMarkAsChoice(QAbstractButton& button);
