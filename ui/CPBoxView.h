// A pane shown as a titled platform box: its children go into the box's
// content view, and -1 sizes of children reach the edges of that content.
#pragma once

#include "ui/CPPane.h"

#include <string>
#include <string_view>

// Box types of the constructor: 0 and 1 the primary box, 2 the secondary one.
enum : int16_t { kCPPrimaryBox = 0, kCPPrimaryBoxAlt = 1, kCPSecondaryBox = 2 };

class CPBoxPeer : public CPViewPeer {
public:
    // The empty title hides the title.
    virtual void SetTitle(std::string_view utf8) = 0;
    virtual std::string GetTitle() const = 0;
    // The title's face at a new size.
    virtual void SetTitleFontSize(int size) = 0;
    // The content view's frame, in the box's coordinates.
    virtual Rect GetContentFrame() const = 0;
};

class CPPlatformBoxView {};

class CPBoxView : public CPPane, public CPPlatformBoxView {
public:
    CPBoxView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
              int16_t height, uint64_t autoresize, int16_t boxType, ConstStringPtr title = nullptr);
    ~CPBoxView() override;

    void GetFrameRect(Rect& out) override;
    virtual void SetTitle(ConstStringPtr title);
    virtual void SetTitleFontSize(int16_t size);

    CPBoxPeer* GetBoxPeer() const { return fPeer; }

private:
    CPBoxPeer* fPeer = nullptr;
};
