// A main window of a fresh container with a display area of 800 x 500, and
// printables of a number of pages one under the other, for the print-preview
// display's tests (on the recording peers and on the Qt peers).
#pragma once

#include "mainwindow/framework/QLMMainWindowPrintPreviewDisplay.h"

#include "app/QLMContainer.h"
#include "app/QLMMainWindow.h"
#include "core/CPPString.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindow.h"

#include "tests/app/QLMTestSettingsFolder.h"

#include <memory>

// Each page with a line on it.
class QLMTestPages : public CPPrintable {
public:
    explicit QLMTestPages(int16_t count) : fCount(count) {}
    void GetPageCount(const Rect&, int16_t& across, int16_t& down, bool& acrossFirst) override
    {
        across = 1;
        down = fCount;
        acrossFirst = true;
    }
    void DrawPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv* env, const Rect& pageRect) override
    {
        env->MoveTo(pageRect.left, pageRect.top);
        env->LineTo(pageRect.right, pageRect.bottom);
    }

private:
    int16_t fCount;
};

class QLMPreviewDisplayWindow {
public:
    explicit QLMPreviewDisplayWindow(const std::string& prefix) : folder(prefix)
    {
        application = std::make_unique<QLM6Container>(folder.AppFolder(), "");
        window = new QLMMainWindow(*application);
        window->GetWindow()->Show();
        area = std::make_unique<CPContainerView>(window->GetWindow(), nullptr, 90, 0, 0, 800, 500, 0);
    }
    ~QLMPreviewDisplayWindow()
    {
        area.reset();
        application.reset();
    }
    std::unique_ptr<QLMMainWindowPrintPreviewDisplay> Make(QLMTestPages& printable)
    {
        return std::make_unique<QLMMainWindowPrintPreviewDisplay>(*window, 6, 3150, *area, *application, nullptr,
                                                                  nullptr, &printable, format, CPPString("Ventes"),
                                                                  nullptr);
    }

    QLMTestSettingsFolder folder;
    CPPrintFormat format{nullptr};
    std::unique_ptr<QLM6Container> application;
    // Deleted with the application.
    QLMMainWindow* window = nullptr;
    std::unique_ptr<CPContainerView> area;
};
