// Companions that owners declare on their stack around a dialog: the saved
// position that puts a dialog back where the user left it, the holder that
// deletes a dialog made on the heap, and the splash dialog that shows itself
// for a while or until the user acts.
#pragma once

#include "ui/CPDialog.h"

#include <memory>

// Declared after the dialog is built and before it is shown; the position
// packs x in the high and y in the low 16 bits, -1 centres.
class CPStackDialogPos {
public:
    CPStackDialogPos(CPDialog& dialog, int32_t* savedPosition);
    virtual ~CPStackDialogPos();
    CPStackDialogPos(const CPStackDialogPos&) = delete;
    CPStackDialogPos& operator=(const CPStackDialogPos&) = delete;

private:
    CPDialog& fDialog;
    int32_t* fSaved;
};

class CPStackDialog {
public:
    // A null dialog raises a CPException (2).
    explicit CPStackDialog(CPDialog* dialog);
    virtual ~CPStackDialog() = default;
    CPDialog* Get() const { return fDialog.get(); }

private:
    std::unique_ptr<CPDialog> fDialog;
};

class CPSplashDialog : public CPDialog {
public:
    // Seconds; 0 stays until the user acts.
    CPSplashDialog(int32_t dialogID, int32_t duration);
    CPSplashDialog(int32_t dialogID, int32_t duration, int32_t /*unused*/) : CPSplashDialog(dialogID, duration) {}

    // Shows the dialog, item 1 hidden, and returns when it is done.
    void Run();

private:
    int32_t fDuration;
    uint32_t fStartTime = 0;
};
