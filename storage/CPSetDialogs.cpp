/*
 * Passes resource choices and progress reports on to the one presenter in gPresenter, which is
 * read afresh on each call, so a presenter installed while a progress object lives receives the
 * rest of its calls, the close included.
 */
#include "storage/CPSetDialogs.h"

#include <cstdlib>

namespace {

CPSetDialogPresenter* gPresenter = nullptr;

} // namespace

CPSetDialogPresenter* CPSetSetDialogPresenter(CPSetDialogPresenter* presenter)
{
    CPSetDialogPresenter* previous = gPresenter;
    gPresenter = presenter;
    return previous;
}

CPSetDialogPresenter* CPGetSetDialogPresenter() { return gPresenter; }

CPSetProgressDialog::CPSetProgressDialog(ConstStringPtr message, int16_t initialValue, int16_t delay) : fValue(initialValue)
{
    if (gPresenter)
        gPresenter->OpenProgress(message, delay);
}

CPSetProgressDialog::~CPSetProgressDialog()
{
    if (gPresenter)
        gPresenter->CloseProgress();
}

void CPSetProgressDialog::SetValue(int16_t value)
{
    // fValue is the last value let through, so small steps add up: after 10, an 11 is dropped and
    // a 12 goes on.
    if (std::abs(value - fValue) < 2)
        return;
    fValue = value;
    if (gPresenter)
        gPresenter->SetProgress(value);
}

void CPSetProgressDialog::SetMessage(ConstStringPtr message)
{
    if (gPresenter)
        gPresenter->SetProgressMessage(message);
}

bool CPSetResourceChooser::ChooseResource(ConstStringPtr prompt, CPResourceSet& set, ResID& outId)
{
    std::vector<ResID> ids;
    if (!gPresenter || !gPresenter->ChooseResources(prompt, set, false, ids) || ids.empty())
        return false;
    // outId is written only on success; a presenter that answers true with an empty list counts as
    // no choice.
    outId = ids.front();
    return true;
}

bool CPSetResourceChooser::ChooseResources(ConstStringPtr prompt, CPResourceSet& set, std::vector<ResID>& outIds)
{
    outIds.clear();
    return gPresenter && gPresenter->ChooseResources(prompt, set, true, outIds);
}
