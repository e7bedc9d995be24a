// Moves, resizes and fades of form items batched into one platform view
// animation. Where the platform does not animate views, or the object is
// built with the flag false, every change is made at once. Effects: 1 fade
// in (the item ends shown), 2 fade out (it ends hidden), other values leave
// the visibility alone.
#pragma once

#include "ui/CPGeometry.h"
#include "ui/CPPeerFactory.h"

#include <vector>

class CPFormViewItem;

enum : uint8_t { kFormFadeIn = 1, kFormFadeOut = 2 };

class CPFormViewAnimation {
public:
    explicit CPFormViewAnimation(bool enabled);
    CPFormViewAnimation(const CPFormViewAnimation&) = delete;
    CPFormViewAnimation& operator=(const CPFormViewAnimation&) = delete;
    virtual ~CPFormViewAnimation() = default;

    virtual void MoveBy(CPFormViewItem* item, int16_t dx, int16_t dy, uint8_t effect);
    virtual void MoveTo(CPFormViewItem* item, int16_t x, int16_t y, uint8_t effect);
    virtual void SizeBy(CPFormViewItem* item, int16_t dw, int16_t dh, uint8_t effect);
    virtual void SizeTo(CPFormViewItem* item, int16_t width, int16_t height, uint8_t effect);
    virtual void SetFrame(CPFormViewItem* item, const Rect& frame, uint8_t effect);
    virtual void Fade(CPFormViewItem* item, uint8_t effect);
    // Hides the first, shows the second.
    virtual void Swap(CPFormViewItem* hidden, CPFormViewItem* shown);
    // Plays every change asked so far; a second Run plays them again.
    virtual void Run();

    bool IsEnabled() const { return fAnimator != nullptr; }
    size_t CountSteps() const { return fSteps.size(); }

private:
    // The change at once, or one step of the animation.
    void Change(CPFormViewItem* item, const Rect& end, uint8_t effect, bool redraw);

    CPViewAnimator* fAnimator = nullptr;
    std::vector<CPViewAnimationStep> fSteps;
};
