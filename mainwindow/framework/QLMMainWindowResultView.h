// A result of a form: a white text on the result picture.
#pragma once

#include "ui/CPFormViewContainerItem.h"

#include <memory>

class CPStaticText;

class QLMMainWindowResultView : public CPFormViewImage {
public:
    QLMMainWindowResultView(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, int16_t left,
                            int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMMainWindowResultView() override;

    // Sized to fit.
    void SetResult(ConstStringPtr text);
    CPStaticText& GetText() const { return *fText; }

private:
    std::unique_ptr<CPStaticText> fText;
};
