// What the form tests share: peers for lists and boxes on top of the
// recording factory, a beep counter, and a form that records what reaches
// HandleItemChanged and how often its values were loaded and saved.
#pragma once

#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPScopedBeeps.h"
#include "ui/CPBoxView.h"
#include "ui/CPFormView.h"
#include "ui/CPFormViewItem.h"
#include "ui/lists/CPListWithHeaderView.h"
#include "ui/CPPlatformValues.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// Keeps the title it is given so that tests can read it back, and drops the font size.
class CPRecordingBoxPeer : public CPRecordingViewT<CPBoxPeer> {
public:
    CPRecordingBoxPeer(const CPPeerFrame& f, int16_t type) : CPRecordingViewT(f), boxType(type) {}
    void SetTitle(std::string_view utf8) override { title = utf8; }
    std::string GetTitle() const override { return title; }
    void SetTitleFontSize(int) override {}
    // The whole frame moved to the origin: no room is taken for a title or a border, so the
    // content area is as large as the box.
    Rect GetContentFrame() const override { return CPMakeRect(0, 0, frame.Width(), frame.Height()); }

    int16_t boxType;
    std::string title;
};

class CPFormRecordingFactory : public CPRecordingListFactory {
public:
    std::unique_ptr<CPBoxPeer> MakeBoxView(CPBoxView&, const CPPeerFrame& f, int16_t type) override
    {
        auto peer = std::make_unique<CPRecordingBoxPeer>(f, type);
        // The raw pointer is noted before the return, which hands ownership of the peer to the
        // caller.
        boxes.push_back(peer.get());
        return peer;
    }

    // In order of creation and not owned: an entry dangles once its peer is destroyed.
    std::vector<CPRecordingBoxPeer*> boxes;
};

struct CPItemChange {
    CPFormViewItem* item;
    // Copied when the change arrives, so it stays readable after the item is deleted; -1 stands
    // for a null item.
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
        // Recorded before the base class handles the change, so a change set off by that handling
        // comes later in the list.
        changes.push_back({item, item ? item->GetId() : -1, flag});
        CPFormView::HandleItemChanged(form, item, flag);
    }

    bool Enabled(CPCommandID command)
    {
        bool enabled = false;
        bool marked = false;
        // A command the form does not answer for counts as disabled, whatever was left in the
        // flag.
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
    // Opening the form adds a replay here, which is why tests clear the list after Open and before
    // they count.
    std::vector<CPItemChange> changes;
};

inline std::string CPUTF8Of(ConstStringPtr text) { return CPPStringToUTF8String(text); }

// A Mac Roman text from UTF-8, for the constructors.
struct CPText {
    // The converted text lives in this object. A temporary lasts until the end of the full
    // expression, which suits a constructor argument, but the pointer must not be kept after that.
    explicit CPText(std::string_view utf8) { CPPlatformToPString(utf8, text); }
    operator ConstStringPtr() const { return text; }
    Str255 text;
};
