// The document item of the group: its tree of displays in the displays list
// (the group's follow-ups, invoicing, the online shop, activity with the
// filter sheets, third parties, extras and the group's settings), built from
// the table in app/tables/QLMGroupeOutline.tsv, the headers left expanded kept
// in the group file, and the first display shown when the group becomes current.
#pragma once

#include "app/QLMMainWindowDocumentItem.h"

#include <span>
#include <vector>

class QLMMainWindowGroup;

// One line of the group's tree, generated from its data file.
struct QLMGroupeOutlineRow {
    enum Kind : uint8_t { spacer, header, entry, sheets };
    enum Condition : uint8_t { always, shop, noSheets, hasSheets, tva };
    Kind kind;
    // 0 for a spacer; sheets: the first sheet's id, the others follow.
    int16_t id;
    // UTF-8; null: item listItem of string list listId, or none.
    const char* title;
    int16_t listId;
    int16_t listItem;
    // The entry's icon, the spacer's height.
    uint16_t icon;
    // The header the line goes under; 0: the top level.
    int16_t parent;
    Condition condition;
};
// The display shown for a display in first..last (the range maps in order).
struct QLMGroupeDisplayChoice {
    int16_t first;
    int16_t last;
    int16_t shown;
};
std::span<const QLMGroupeOutlineRow> QLMGroupeOutlineRows();
std::span<const QLMGroupeDisplayChoice> QLMGroupeDisplayChoices();

class QLMMainWindowGroupeItem : public QLMMainWindowDocumentItem {
public:
    // Listens to the group (its closing) and to the application (the group's file going).
    QLMMainWindowGroupeItem(QLMMainWindow& window, QLMMainWindowDisplayView& displays, QLMMainWindowGroup& group);
    ~QLMMainWindowGroupeItem() override;

    void BuildOutline(bool select, int16_t previousItemId, int16_t displayId) override;
    // Keeps the expanded headers in the group, then removes the lines.
    void RemoveOutline() override;
    void Notify(int16_t a, int16_t b) override { UpdateOutline(a, b); }
    // itemId 1301: the filter sheets changed; selectId: the entry to select, 0 none.
    void UpdateOutline(int16_t itemId, int16_t selectId);
    void ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* data) override;

    // Null once the group was closed.
    QLMMainWindowGroup* GetGroup() const { return fGroup; }
    // The display the group shows first, coming from that item and display.
    static int16_t FirstDisplay(int16_t previousItemId, int16_t displayId);

private:
    // The filters line (an entry, or a header with the sheets) at that position of "Activité", 0: at the end.
    void InsertFilterLines(int32_t position);
    void StoreExpandedState();
    void ForgetGroup();

    QLMMainWindowGroup* fGroup;
    // Top-level lines in the order inserted.
    std::vector<int64_t> fTopLines;
    int64_t fComptes = 0;
    int64_t fActivite = 0;
    int64_t fFilters = 0;
    int64_t fSettings = 0;
};
