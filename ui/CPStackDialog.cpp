#include "ui/CPStackDialog.h"

#include "core/CPException.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPDialogItem.h"

#include <chrono>
#include <thread>

CPStackDialogPos::CPStackDialogPos(CPDialog& dialog, int32_t* savedPosition) : fDialog(dialog), fSaved(savedPosition)
{
    fDialog.MoveTo(*fSaved);
}

CPStackDialogPos::~CPStackDialogPos() { *fSaved = fDialog.GetPosition(); }

CPStackDialog::CPStackDialog(CPDialog* dialog) : fDialog(dialog)
{
    if (!dialog)
        throw CPException(kCPErrAlreadyExists);
}

CPSplashDialog::CPSplashDialog(int32_t dialogID, int32_t duration)
    : CPDialog(dialogID, 0, nullptr, 1, 0), fDuration(duration)
{
}

void CPSplashDialog::Run()
{
    fStartTime = CPTickCount();
    if (CPGetSystemVersion() >= CPMakeSystemVersion(10, 0, 0))
        GrowBy(-1, 0);
    HideItem(1);
    Show();
    if (fDuration <= 0) {
        while (WaitForAction() == -1) {
        }
        return;
    }
    // The panel stays up and events are handled, without a modal run.
    const uint32_t end = fStartTime + uint32_t(fDuration) * 60;
    while (CPTickCount() < end) {
        GetController()->ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
