// An application window: a window that the application container keeps in
// its windows list for its whole life, that becomes the container's front
// window when it becomes main, and that keeps its frame in the document's
// window-positions set under its position id (which also tells its kind:
// 1004 charts, 1015 print previews, 1014 the group's accounts list).
#pragma once

#include "ui/CPWindow.h"

#include "documents/QLMSharedDocumentSets.h"
#include "storage/CPModelObject.h"

class QLMContainer;

// The display number that keeps the first position of the container's list.
constexpr int16_t kQLMFirstWindowDisplay = 1014;
// The display the accounts list answers for the example company.
constexpr int64_t kQLMExampleAccountsListDisplay = 998;
constexpr int16_t kQLMChartWindowPosition = 1004;
constexpr int16_t kQLMPrintPreviewWindowPosition = 1015;

// In the object model a window answers for itself, by its title.
class QLMWindow : public CPWindow, public CPDefinedModelObject {
public:
    // Registered with the container at once; title and frame may be null.
    QLMWindow(QLMContainer& application, CPWindowOwner* owner, int16_t kind, ConstStringPtr title,
              uint32_t attributes, const Rect* frame, int16_t displayNumber = 0);
    // With the set its frame is kept in (may be null) and its position id.
    QLMWindow(QLMContainer& application, QLMWindowPosSet* positions, int16_t positionId, CPWindowOwner* owner,
              int16_t kind, ConstStringPtr title, uint32_t attributes, const Rect* frame);
    ~QLMWindow() override;

    void BecameMain() override;
    void ResignedMain() override;
    void SetTitle(ConstStringPtr title) override;
    // The frame and the title go to the window-positions set.
    void SavePosition() override;
    // The stored frame, or the current one (false), brought onto the screen.
    bool RestorePosition() override;
    void Killed() override;

    CPModelObject* GetModelObject() override { return this; }
    StringPtr GetName(StringPtr out) override
    {
        GetTitle(out);
        return out;
    }

    void SetDisplayId(int64_t id) { fDisplayId = id; }
    // 998 for the accounts list of the example company.
    int64_t GetDisplayId() const;
    bool IsAccountsListKind() const { return fPositionId == kQLMFirstWindowDisplay; }
    int16_t GetPositionId() const { return fPositionId; }

    // At least 4 points inside the screen; a height under 100 becomes 300,
    // a width under 50 becomes 200.
    static Rect ConstrainFrame(const Rect& frame, const Rect& screen);

private:
    QLMContainer& fApplication;
    int16_t fPositionId;
    int64_t fDisplayId;
    QLMWindowPosSet* fPositions = nullptr;
    bool fRegistered = false;
};

// Where the gathering puts a window of that frame on that screen (both
// top, left, bottom, right in screen coordinates).
Rect QLMGatheredFrame(const Rect& frame, const Rect& screen);
