// Tabs of the display tests that keep their ids, titles, content views and
// the one selected, so that tab forms work over the recording peers.
#pragma once

#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPTabView.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Keeps each tab as an id, a title and an owned content view in one vector, in the order of
// adding. Find resolves an id for the title and content calls, IndexOfTab for the selection, and
// both stop at the first match. Positions count from 1, which leaves 0 to mean no tab, as an
// index, as a looked-up id and as the initial selection. AddTab does not touch the selection: a
// tab becomes selected only through SelectTab.
class QLMRecordingTabs : public CPRecordingViewT<CPTabPeer> {
public:
    using CPRecordingViewT::CPRecordingViewT;
    // The title of the tab of that id, empty for none.
    std::string TitleOf(int16_t id)
    {
        Tab* tab = Find(id);
        return tab ? tab->title : std::string();
    }
    void AddTab(int16_t id, std::string_view utf8) override
    {
        // The view sits behind a unique_ptr, so its address stays good for the parent and for
        // callers of GetTabContent when the vector grows and moves its tabs.
        tabs.push_back({id, std::string(utf8), std::make_unique<CPRecordingView>(ContentFrame())});
        AddSubview(*tabs.back().content);
    }
    bool InsertTab(int16_t, int16_t, std::string_view) override { return false; }
    bool RemoveTab(int16_t) override { return false; }
    void SetTabTitle(int16_t id, std::string_view utf8) override
    {
        if (Tab* tab = Find(id))
            tab->title = utf8;
    }
    int16_t CountTabs() const override { return int16_t(tabs.size()); }
    int16_t GetTabIdAt(int16_t index) const override
    {
        return index >= 1 && index <= CountTabs() ? tabs[size_t(index - 1)].id : 0;
    }
    int16_t IndexOfTab(int16_t id) const override
    {
        for (size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i].id == id)
                return int16_t(i + 1);
        return 0;
    }
    // An unknown id leaves the selection as it was.
    void SelectTab(int16_t id) override { selected = IndexOfTab(id) ? id : selected; }
    int16_t GetSelectedTab() const override { return selected; }
    CPViewPeer* GetTabContent(int16_t id) override
    {
        Tab* tab = Find(id);
        return tab ? tab->content.get() : nullptr;
    }
    Rect GetContentFrame() const override { return CPMakeRect(0, 30, frame.Width(), frame.Height() - 30); }

private:
    struct Tab {
        int16_t id;
        std::string title;
        std::unique_ptr<CPRecordingView> content;
    };
    CPPeerFrame ContentFrame() const
    {
        // The height stops at 0: a frame 20 high gives 0 here, not -10.
        return CPPeerFrame{0, 30, double(frame.Width()), double(std::max(0, int(frame.Height()) - 30))};
    }
    Tab* Find(int16_t id)
    {
        for (Tab& tab : tabs)
            if (tab.id == id)
                return &tab;
        return nullptr;
    }
    std::vector<Tab> tabs;
    int16_t selected = 0;
};

