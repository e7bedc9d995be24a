// The view animation of the Qt peers: each step animates the widget's
// geometry and, for a fade, its opacity, all steps in one parallel group
// of Qt's default duration.
#pragma once

#include "ui/CPPeerFactory.h"

class CocoaViewAnimator : public CPViewAnimator {
public:
    void Animate(const std::vector<CPViewAnimationStep>& steps) override;
};
