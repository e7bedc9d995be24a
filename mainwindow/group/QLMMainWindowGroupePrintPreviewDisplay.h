// One printed report of the group shown as a print preview in the main
// window: a strip of nine buttons on top (page setup, print, the report's
// settings, the pages, the zoom), the rendered pages below it, and the menu
// "Aperçu" while the display is current. The report R is built with the
// document and the display's page format, which is the application's shared
// one; a concrete display gives the title and how the report's parameters
// are chosen ("Réglages"), sets them into R and renders.
#pragma once

#include "mainwindow/framework/QLMMainWindowPrintPreviewDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMContainer.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPException.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "ui/CPButton.h"
#include "ui/CPGeometry.h"
#include "ui/CPMenuBar.h"
#include "ui/CPScrollerView.h"
#include "ui/CPViewToolbarView.h"

#include <memory>

// The container a main window's application is; the group's previews are made in one.
inline QLMContainer& QLMContainerOfWindow(QLMMainWindow& window)
{
    auto* container = dynamic_cast<QLMContainer*>(&window.GetApplication());
    if (!container)
        throw CPException(kCPErrNotFound);
    return *container;
}

template <class R, class Document>
class QLMMainWindowGroupePrintPreviewDisplay_T : public CPPrintFormat,
                                                 public R,
                                                 public QLMMainWindowPrintPreviewDisplay {
public:
    static constexpr int16_t kPreviewMenu = 9100;
    static constexpr int16_t kMenusBefore = 3;
    static constexpr int16_t kEditMenu = 2;
    static constexpr int16_t kStandardEditMenu = 130;
    static constexpr CPCommandID kPageSetup = 8;
    static constexpr CPCommandID kSettings = 941;
    static constexpr int kButtonCount = 9;

    // Strip and pages in the container, the pages not rendered yet: the
    // concrete display renders once it has its parameters.
    QLMMainWindowGroupePrintPreviewDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                             CPPane& container, QLMContainer& application, Document& document,
                                             CPLifeControler* controler, QLMWindowPosSet* positions,
                                             ConstStringPtr title)
        : CPPrintFormat(),
          R(document, static_cast<const CPPrintFormat*>(this)),
          QLMMainWindowPrintPreviewDisplay(window, itemId, displayId, container, application, &document, controler,
                                           static_cast<R*>(this), *static_cast<const CPPrintFormat*>(this), title,
                                           positions, OpenLater{})
    {
        CPWindow* cpWindow = window.GetWindow();
        auto* parent = dynamic_cast<CPPaneContainer*>(&container);
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, parent, 1, 0, 0, -1, CPViewToolbarView::kHeight,
                                                       kCPWidthFollows, false);
        fPreviewContainer = new CPContainerView(cpWindow, parent, 2, 0, CPViewToolbarView::kHeight, -1, -1,
                                                kCPWidthFollows | kCPHeightFollows);
        BuildToolbar(*fToolbar);
        QLMPrintPreview::Open(parent, fPreviewContainer, false);
    }
    ~QLMMainWindowGroupePrintPreviewDisplay_T() override
    {
        LeaveMainWindow();
        QLMDeletePane(fToolbar);
    }

    // The strip's nine buttons, the preview their handler and their source of command states.
    void BuildToolbar(CPViewToolbarView& strip) override
    {
        QLMCompteToolbarPeers peers;
        peers.module = static_cast<QLMPrintPreview*>(this);
        peers.broadcaster = static_cast<QLMPrintPreview*>(this);
        const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
        int count = 0;
        for (const QLMCompteToolbarItem& item : QLMCompteToolbar("preview"))
            if (count < kButtonCount)
                fButtons[count++] = &maker.AddButton(item);
    }
    void InstallMenus() override
    {
        QLMMainWindowDisplay::InstallMenus();
        CPMenuBar bar;
        int32_t ref = 0;
        if (bar.GetMenuRef(kEditMenu, ref))
            bar.ClearMenu(ref, kStandardEditMenu);
        fPageMenu = bar.InsertMenu(kPreviewMenu, kPreviewMenu, kMenusBefore);
    }
    void RemoveMenus() override
    {
        CPMenuBar bar;
        int32_t ref = 0;
        if (bar.GetMenuRef(kEditMenu, ref))
            bar.ClearMenu(ref, kStandardEditMenu);
        if (fPageMenu)
            bar.RemoveMenu(fPageMenu);
        fPageMenu = 0;
        QLMMainWindowDisplay::RemoveMenus();
    }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        if (command == kSettings) {
            enabled = true;
            return true;
        }
        if (QLMPrintPreview::GetCommandStatus(command, enabled, marked))
            return true;
        return QLMMainWindowPrintPreviewDisplay::GetCommandStatus(command, enabled, marked);
    }
    bool ExecuteCommand(CPCommandID command) override
    {
        if (command == kPageSetup) {
            // Rendered again whether the panel was confirmed or cancelled.
            QLMPrintPreview::DoCommand(command);
            Render();
            return true;
        }
        if (command == kSettings) {
            ChooseParameters();
            return true;
        }
        if (QLMPrintPreview::DoCommand(command))
            return true;
        return QLMMainWindowPrintPreviewDisplay::ExecuteCommand(command);
    }
    // Lets the user give the report's parameters, sets them into R and renders.
    virtual void ChooseParameters() = 0;

    R& GetReport() { return *this; }
    CPViewToolbarView* GetToolbar() const { return fToolbar.get(); }
    CPButton* GetButton(int index) const { return index >= 0 && index < kButtonCount ? fButtons[index] : nullptr; }
    int32_t GetPageMenu() const { return fPageMenu; }

private:
    std::unique_ptr<CPViewToolbarView> fToolbar;
    // The preview's from its opening: it deletes it.
    CPContainerView* fPreviewContainer = nullptr;
    CPButton* fButtons[kButtonCount] = {};
    int32_t fPageMenu = 0;
};
