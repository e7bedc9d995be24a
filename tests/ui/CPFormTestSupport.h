// What the form tests share: peers for lists and boxes on top of the
// recording factory, a beep counter, and a form that records what reaches
// HandleItemChanged and how often its values were loaded and saved.
#pragma once

#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPBoxView.h"
#include "ui/CPFormView.h"
#include "ui/CPFormViewItem.h"
#include "ui/lists/CPListWithHeaderView.h"
#include "ui/CPPlatformValues.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CPRecordingListPeer : public CPRecordingViewT<CPListPeer> {
public:
    using CPRecordingViewT::CPRecordingViewT;
    void UseWithHeaderView(CPListWithHeaderView*) override {}
    void SetUsesAlternatingRowBackground(bool on) override { alternating = on; }
    void SetLineSeparator(bool) override {}
    void SetColumnSeparator(bool) override {}
    void Refresh() override {}
    void SetNbOfLines(int32_t count) override { lines = std::max(count, 0); }
    void AddLines(int32_t count) override { lines += count; }
    void RemoveLines(int32_t count) override { lines = std::max(lines - count, 0); }
    int32_t NumberOfLines() const override { return lines; }
    int16_t LineHeight() const override { return lineHeight; }
    void SetLineHeight(int16_t height) override { lineHeight = height; }
    int32_t FirstVisibleLine() const override { return 0; }
    int32_t LastVisibleLine() const override { return lines - 1; }
    void ScrollTo(int32_t) override {}
    void ScrollToTop() override {}
    void ScrollToBottom() override {}
    void ScrollBy(int32_t) override {}
    void SetSingleSelection(bool on) override { single = on; }
    void SetFocusRing(bool) override {}
    void UseFullWidthStyle() override {}
    int16_t ColumnSpacing() const override { return 0; }
    void SetCornerView(CPViewPeer* view) override { corner = view; }
    // Rows from the top of the pane, lineHeight each.
    int32_t RowAtPoint(Point where) const override
    {
        const int32_t row = lineHeight > 0 && where.v >= 0 ? where.v / lineHeight : -1;
        return row < lines ? row : -1;
    }
    Rect RowRect(int32_t row) const override
    {
        if (row < 0 || row >= lines)
            return Rect{};
        return CPMakeRect(0, int16_t(row * lineHeight), int16_t(frame.Width()), lineHeight);
    }
    void SaveScrollPosition() override {}
    void RestoreScrollPosition() override {}
    void ShowSelection() override {}
    void SelectLine(int32_t row, bool on) override
    {
        if (single && on)
            selected.clear();
        if (on)
            selected.insert(row);
        else
            selected.erase(row);
    }
    void SelectOneLine(int32_t row, bool on) override
    {
        selected.clear();
        SelectLine(row, on);
    }
    void SelectAllLines(bool on) override
    {
        selected.clear();
        if (on)
            for (int32_t r = 0; r < lines; ++r)
                selected.insert(r);
    }
    bool IsLineSelected(int32_t row) const override { return selected.count(row) > 0; }
    int32_t FirstSelectedLine() const override { return selected.empty() ? -1 : *selected.begin(); }
    void SortColumn(int16_t, bool) override {}
    void ResetAllColumns() override { ++columnResets; }
    void SetDrawingEnabled(bool) override {}

    int32_t lines = 0;
    int16_t lineHeight = 16;
    bool single = false;
    CPViewPeer* corner = nullptr;
    std::set<int32_t> selected;
    bool alternating = false;
    int columnResets = 0;
};

class CPRecordingBoxPeer : public CPRecordingViewT<CPBoxPeer> {
public:
    CPRecordingBoxPeer(const CPPeerFrame& f, int16_t type) : CPRecordingViewT(f), boxType(type) {}
    void SetTitle(std::string_view utf8) override { title = utf8; }
    std::string GetTitle() const override { return title; }
    void SetTitleFontSize(int) override {}
    Rect GetContentFrame() const override { return CPMakeRect(0, 0, frame.Width(), frame.Height()); }

    int16_t boxType;
    std::string title;
};

class CPFormRecordingFactory : public CPRecordingFactory {
public:
    std::unique_ptr<CPListPeer> MakeListView(CPListView&, CPListHeader*, const CPPeerFrame& f) override
    {
        auto peer = std::make_unique<CPRecordingListPeer>(f);
        lastList = peer.get();
        return peer;
    }
    std::unique_ptr<CPBoxPeer> MakeBoxView(CPBoxView&, const CPPeerFrame& f, int16_t type) override
    {
        auto peer = std::make_unique<CPRecordingBoxPeer>(f, type);
        boxes.push_back(peer.get());
        return peer;
    }

    CPRecordingListPeer* lastList = nullptr;
    std::vector<CPRecordingBoxPeer*> boxes;
};

class CPBeepCounter : public CPPlatformServices {
public:
    explicit CPBeepCounter(int& beeps) : fBeeps(beeps) {}
    void Beep() override { ++fBeeps; }

private:
    int& fBeeps;
};

// Installs the counter for its lifetime.
struct CPScopedBeeps {
    CPScopedBeeps() { CPSetPlatformServices(std::make_unique<CPBeepCounter>(count)); }
    ~CPScopedBeeps() { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }
    int count = 0;
};

struct CPItemChange {
    CPFormViewItem* item;
    int32_t id;
    int16_t flag;
};

class CPTestForm : public CPFormView {
public:
    CPTestForm(CPWindow* window, CPPaneContainer* container, int16_t width = 400, int16_t height = 300,
               CPFormView* owner = nullptr)
        : CPFormView(window, container, 1, 0, 0, width, height, 0, owner)
    {
    }

    void LoadValues() override
    {
        ++loads;
        CPFormView::LoadValues();
    }
    void SaveValues() override
    {
        ++saves;
        CPFormView::SaveValues();
    }
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        changes.push_back({item, item ? item->GetId() : -1, flag});
        CPFormView::HandleItemChanged(form, item, flag);
    }

    bool Enabled(CPCommandID command)
    {
        bool enabled = false;
        bool marked = false;
        return GetCommandStatus(command, enabled, marked) && enabled;
    }
    std::vector<int16_t> Flags() const
    {
        std::vector<int16_t> flags;
        for (const CPItemChange& c : changes)
            flags.push_back(c.flag);
        return flags;
    }

    int loads = 0;
    int saves = 0;
    std::vector<CPItemChange> changes;
};

inline std::string CPUTF8Of(ConstStringPtr text) { return CPPStringToUTF8String(text); }

// A Mac Roman text from UTF-8, for the constructors.
struct CPText {
    explicit CPText(std::string_view utf8) { CPPlatformToPString(utf8, text); }
    operator ConstStringPtr() const { return text; }
    Str255 text;
};
