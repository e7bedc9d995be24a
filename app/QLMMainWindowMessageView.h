// The message bar above a display: a text and a button that sends its
// command to a handler.
#pragma once

#include "ui/CPScrollerView.h"

#include <memory>

class CPButton;
class CPStaticText;

class QLMMainWindowMessageView : public CPContainerView {
public:
    QLMMainWindowMessageView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                             int16_t width, int16_t height, uint64_t autoresize);
    ~QLMMainWindowMessageView() override;

    // UTF-8 texts; no button without a title or a handler.
    void SetMessage(std::string_view text, std::string_view buttonTitle, CPCommandHandler* handler,
                    CPCommandID command);
    const std::string& GetText() const { return fText; }

private:
    CPWindow* fWindow;
    std::unique_ptr<CPStaticText> fLabel;
    std::unique_ptr<CPButton> fButton;
    std::string fText;
};
