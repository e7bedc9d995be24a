// A pane shown as a platform tab view. Each child pane added to it gets a
// tab of its own, under the pane's id, and goes into that tab's content
// view. Tab ids are 16-bit; indexes count from 1.
#pragma once

#include "ui/CPPane.h"

#include <string_view>

class CPTabView;

class CPTabPeer : public CPViewPeer {
public:
    // A tab with an empty content view of the tab view's content size.
    virtual void AddTab(int16_t id, std::string_view utf8) = 0;
    // False, adding nothing, when no tab has the id to insert before.
    virtual bool InsertTab(int16_t id, int16_t beforeId, std::string_view utf8) = 0;
    virtual bool RemoveTab(int16_t id) = 0;
    virtual void SetTabTitle(int16_t id, std::string_view utf8) = 0;
    virtual int16_t CountTabs() const = 0;
    // Index between 1 and CountTabs.
    virtual int16_t GetTabIdAt(int16_t index) const = 0;
    // 0 when no tab has the id.
    virtual int16_t IndexOfTab(int16_t id) const = 0;
    virtual void SelectTab(int16_t id) = 0;
    // 0 when none.
    virtual int16_t GetSelectedTab() const = 0;
    // The content view of a tab, null when there is none.
    virtual CPViewPeer* GetTabContent(int16_t id) = 0;
    // The content rectangle of the tabs, in the tab view's coordinates.
    virtual Rect GetContentFrame() const = 0;
};

class CPPlatformTabView {};

class CPTabView : public CPPane, public CPPlatformTabView {
public:
    CPTabView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
              int16_t height, uint64_t autoresize);
    ~CPTabView() override;

    void GetFrameRect(Rect& out) override;
    CPViewPeer* GetContentNSView(int32_t id) override;
    // A new tab of the pane's id with an empty title, then the pane goes into it.
    void AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint64_t autoresize) override;

    virtual void AddTab(int16_t id, ConstStringPtr title);
    virtual bool InsertTab(int16_t id, int16_t beforeId, ConstStringPtr title);
    virtual bool RemoveTab(int16_t id);
    virtual void SetTabTitle(int16_t id, ConstStringPtr title);
    virtual int16_t CountTabs() const;
    virtual int16_t GetTabIdAt(int16_t index) const;
    virtual int16_t IndexOfTab(int16_t id) const;
    virtual void SelectTab(int16_t id);
    virtual int16_t GetSelectedTab() const;
    // The user selected a tab; forms override it.
    virtual void TabSelected() {}

    CPTabPeer* GetTabPeer() const { return fPeer; }

private:
    CPTabPeer* fPeer = nullptr;
};
