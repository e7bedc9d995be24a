// The scoped holder that switches a view off while a tracking loop runs and
// gives it back its previous state (a scrolling view is a view as well).
#pragma once

class CPView;

class CPStackViewActive {
public:
    explicit CPStackViewActive(CPView* view);
    ~CPStackViewActive();
    CPStackViewActive(const CPStackViewActive&) = delete;
    CPStackViewActive& operator=(const CPStackViewActive&) = delete;

private:
    CPView* fView;
    bool fWasActive;
};
