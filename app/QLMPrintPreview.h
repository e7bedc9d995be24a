// The application's print preview: it lives as long as the document or
// module it was made for, opens in an application window of its own when it
// is given none (at least 1000 x 500 points, its frame kept under position
// 1015), is titled "<title> {Aperçu}", and greys out the document commands
// that make no sense in a preview.
#pragma once

#include "ui/CPPrintPreview.h"

#include "core/CPLifeControler.h"
#include "documents/QLMSharedDocumentSets.h"

class QLMContainer;

class QLMPrintPreview : public CPPrintPreview, public CPLifeDependant {
public:
    QLMPrintPreview(QLMContainer& application, void* context, CPLifeControler* controler, CPPrintable* printable,
                    const CPPrintFormat& format, ConstStringPtr title, QLMWindowPosSet* positions);
    ~QLMPrintPreview() override;

    // Without a window: an application window of its own. The container
    // view, when there is one, is the preview's from then on.
    bool Open(CPPaneContainer* container, CPPane* containerView, bool render) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    // "^1 {Aperçu}" with the title.
    static void MakeTitle(ConstStringPtr title, StringPtr out);

private:
    QLMContainer& fApplication;
    QLMWindowPosSet* fPositions;
    CPPane* fContainer = nullptr;
    CPPrintPreviewScrollerView* fScrollerView = nullptr;
};
