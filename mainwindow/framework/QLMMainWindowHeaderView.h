// The header strip of a display built on a form: a title and, after it, a
// grey subtitle, on the header picture.
#pragma once

#include "ui/CPImageView.h"

#include <memory>

class CPStaticText;

class QLMMainWindowHeaderView : public CPImageView {
public:
    // Texts may be null.
    QLMMainWindowHeaderView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                            int16_t width, int16_t height, uint64_t autoresize, ConstStringPtr title,
                            ConstStringPtr subtitle);
    ~QLMMainWindowHeaderView() override;

    // Both texts are sized to fit; the subtitle follows the title.
    void SetTitles(ConstStringPtr title, ConstStringPtr subtitle);
    CPStaticText& GetTitle() const { return *fTitle; }
    CPStaticText& GetSubtitle() const { return *fSubtitle; }

private:
    std::unique_ptr<CPStaticText> fTitle;
    std::unique_ptr<CPStaticText> fSubtitle;
};
