// The fake dialog peer with a factory that makes it, on top of the form
// tests' recording factory.
#pragma once

#include "tests/ui/CPFakeDialogPeer.h"
#include "tests/ui/CPFormTestSupport.h"

#include <memory>

class CPFakeDialogFactory : public CPFormRecordingFactory {
public:
    std::unique_ptr<CPDialogPeer> MakeDialog(CPDialog&) override
    {
        auto peer = std::make_unique<CPFakeDialog>();
        peer->modalAnswer = modalAnswer;
        last = peer.get();
        return peer;
    }
    CPFakeDialog* last = nullptr;
    // What the dialogs made from now on answer a modal run.
    int modalAnswer = kCPModalAbort;
};
