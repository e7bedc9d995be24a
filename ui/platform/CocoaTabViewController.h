// The peer of a tab pane: a QTabWidget whose pages are content views, each
// known by its tab id. A selection change reaches the pane's TabSelected.
#pragma once

#include "ui/CPTabView.h"
#include "ui/platform/CocoaViewController.h"

#include <QTabWidget>

#include <memory>
#include <vector>

class CocoaTabViewController;

// Also the dialogs' tab views, without a controller.
class CocoaTabView : public QTabWidget {
public:
    explicit CocoaTabView(CocoaTabViewController* controller) : fController(controller) {}
    void forget() { fController = nullptr; }
    QRect contentArea() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The toolkit's tab bar interface keeps its tabs by position: it is made anew.
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    CocoaTabViewController* fController;
};

class CocoaTabViewController : public CocoaViewControllerT<CPTabPeer> {
public:
    CocoaTabViewController(CPTabView& tabs, const CPPeerFrame& frame);
    ~CocoaTabViewController() override;

    void SetPane(CPPane* pane) override;
    void AddTab(int16_t id, std::string_view utf8) override;
    bool InsertTab(int16_t id, int16_t beforeId, std::string_view utf8) override;
    bool RemoveTab(int16_t id) override;
    void SetTabTitle(int16_t id, std::string_view utf8) override;
    int16_t CountTabs() const override;
    int16_t GetTabIdAt(int16_t index) const override;
    int16_t IndexOfTab(int16_t id) const override;
    void SelectTab(int16_t id) override;
    int16_t GetSelectedTab() const override;
    CPViewPeer* GetTabContent(int16_t id) override;
    Rect GetContentFrame() const override;

    // Selection by 1-based index, which the portable side does not use.
    void SelectTabWithIndex(int16_t index);
    int16_t GetSelectedTabIndex() const;

private:
    struct Tab {
        int16_t id;
        std::unique_ptr<CocoaCustomViewController> content;
    };
    CocoaTabView* Tabs() const { return static_cast<CocoaTabView*>(view()); }
    Tab* Find(int16_t id);
    const Tab* FindAt(int index) const;
    std::unique_ptr<CocoaCustomViewController> MakeContent() const;
    void Selected();

    CPTabView* fTabView;
    std::vector<Tab> fTabs;
    // Tabs added or removed by the program are not the user's selection.
    bool fChanging = false;
};
