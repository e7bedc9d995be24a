// What a screen reader reads of a view the program draws (the company's home
// summary, a dialog's totals box): the texts the view draws, in order, as its
// name. A view that draws no text stays a plain pane.
#pragma once

#include <QString>

class CPQtDrawnTexts {
public:
    virtual ~CPQtDrawnTexts() = default;
    // The texts the view would draw now, joined by blanks.
    virtual QString DrawnTexts() const = 0;
};

// Once: every widget that is also a CPQtDrawnTexts reads so.
void CPQtInstallDrawnAccessible();
