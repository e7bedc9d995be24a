// What screen readers read of the program's own widgets: a view the program
// draws (the company's home summary, a dialog's totals box) by the texts it
// draws, in order, as its name (one that draws no text stays a plain pane);
// a button that is one choice among several (the segments of a bar, a period
// selector) as a radio button, not a check box.
#pragma once

#include <QString>

class QAbstractButton;

class CPQtDrawnTexts {
public:
    virtual ~CPQtDrawnTexts() = default;
    // The texts the view would draw now, joined by blanks.
    virtual QString DrawnTexts() const = 0;
};

// Once: every widget that is also a CPQtDrawnTexts, and every button marked a choice, reads so.
void CPQtInstallAccessibleFactories();

// The button reads as one choice among several (role, checked state, its text or tool tip).
void CPQtMarkAsChoice(QAbstractButton& button);
