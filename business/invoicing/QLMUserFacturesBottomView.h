// The band under the sales-document list: how many documents are shown, their
// totals and what is still due on the unsettled invoices, then the selection's
// count and totals. It redraws on the module's selection and rows messages.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPWindowHeaderView.h"

#include <string>

class QLMUserFactures;
class QLMUserPreferences;

class QLMUserFacturesBottomView : public CPPlacardView, public CPListener {
public:
    QLMUserFacturesBottomView(QLMUserPreferences& group, QLMUserFactures& module, CPWindow* window,
                              CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                              int16_t height, uint64_t autoresize, bool drawBackground);

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The two texts drawn one after the other, Mac Roman; both empty when nothing is shown.
    void GetStatusTexts(StringPtr shown, StringPtr selected) const;
    // Both as UTF-8, for tests and the program's checks.
    std::string GetStatusText() const;

private:
    QLMUserPreferences& fGroup;
    QLMUserFactures& fModule;
    bool fDrawBackground;
};
