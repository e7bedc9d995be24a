// The message bar above a display: a white text over its background, an
// optional button that sends its command to a handler, and a close box that
// asks the main window to hide the bar.
#pragma once

#include "core/CPCommandHandler.h"
#include "ui/CPView.h"

#include <memory>
#include <string>
#include <string_view>

class CPButton;
class CPPictureButton;
class CPStaticText;
class QLMMainWindow;

class QLMMainWindowMessageView : public CPView, public CPCommandHandler {
public:
    // The bar's own commands.
    enum : CPCommandID { kButtonCommand = 1, kCloseCommand = 2 };

    QLMMainWindowMessageView(QLMMainWindow& mainWindow, CPWindow* window, CPPaneContainer* parent, int32_t id,
                             int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMMainWindowMessageView() override;

    // UTF-8 texts; no button without a title.
    void SetMessage(std::string_view text, std::string_view buttonTitle, CPCommandHandler* handler,
                    CPCommandID command);
    const std::string& GetText() const { return fText; }
    CPStaticText* GetLabel() const { return fLabel.get(); }
    CPButton* GetButton() const { return fButton.get(); }
    CPPictureButton* GetCloseBox() const { return fCloseBox.get(); }
    // Who the button speaks to, null once the bar has been hidden: a hidden bar reaches nothing.
    CPCommandHandler* GetHandler() const { return fHandler; }
    void ForgetHandler() { fHandler = nullptr; }

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

private:
    QLMMainWindow& fMainWindow;
    CPWindow* fWindow;
    std::unique_ptr<CPStaticText> fLabel;
    std::unique_ptr<CPButton> fButton;
    std::unique_ptr<CPPictureButton> fCloseBox;
    std::string fText;
    CPCommandHandler* fHandler = nullptr;
    CPCommandID fCommand = 0;
};
