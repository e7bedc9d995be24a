// The dialogs of resource sets behind presenters that the user interface
// installs: the choose-resource dialog and the progress dialog. Without a
// presenter nothing is chosen and progress goes nowhere.
#pragma once

#include "core/CPTypes.h"

#include <vector>

class CPResourceSet;

class CPSetDialogPresenter {
public:
    virtual ~CPSetDialogPresenter() = default;

    // The members of the set listed for a single or a multiple choice;
    // true when the user chose, the ids chosen in out.
    virtual bool ChooseResources(ConstStringPtr prompt, CPResourceSet& set, bool multiple,
                                 std::vector<ResID>& out) = 0;
    // Progress dialog: shown after delay ticks, value 0..100.
    virtual void OpenProgress(ConstStringPtr message, int16_t delay) = 0;
    virtual void SetProgress(int16_t value) = 0;
    virtual void SetProgressMessage(ConstStringPtr message) = 0;
    virtual void CloseProgress() = 0;
};

// Installs the presenter (not owned; null removes it); returns the previous one.
CPSetDialogPresenter* CPSetSetDialogPresenter(CPSetDialogPresenter* presenter);
CPSetDialogPresenter* CPGetSetDialogPresenter();

// The progress dialog for the life of the object.
class CPSetProgressDialog {
public:
    CPSetProgressDialog(ConstStringPtr message, int16_t initialValue, int16_t delay);
    ~CPSetProgressDialog();
    CPSetProgressDialog(const CPSetProgressDialog&) = delete;
    CPSetProgressDialog& operator=(const CPSetProgressDialog&) = delete;

    // Moves the bar when it moved by 2 or more.
    void SetValue(int16_t value);
    void SetMessage(ConstStringPtr message);

private:
    int16_t fValue;
};

// The resource choosers of the sets, answered by the alerts presenter.
class CPSetResourceChooser {
public:
    static bool ChooseResource(ConstStringPtr prompt, CPResourceSet& set, ResID& outId);
    static bool ChooseResources(ConstStringPtr prompt, CPResourceSet& set, std::vector<ResID>& outIds);
};
