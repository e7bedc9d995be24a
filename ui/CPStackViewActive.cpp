#include "ui/CPStackViewActive.h"

#include "ui/CPView.h"

CPStackViewActive::CPStackViewActive(CPView* view) : fView(view), fWasActive(view && view->SetActive(false)) {}

CPStackViewActive::~CPStackViewActive()
{
    if (fView)
        fView->SetActive(fWasActive);
}
