// Undoable changes to the group's sales documents: the action records each
// document it adds, modifies or deletes, so that Undo replays the changes
// backwards and Redo forwards, each time between 'USER' 3 and 'USER' 4. A
// document added again may get a new id: the item keeps the id it has now.
#pragma once

#include "core/CPAction.h"
#include "group/QLMUserFacture.h"

#include <vector>

class QLMUserPreferences;

struct QLMUserActionItem {
    enum : int32_t { kNone = 0, kAdded = 1, kModified = 2, kDeleted = 3 };
    int32_t kind = kNone;
    uint32_t id = 0;
    // Added or deleted: the document itself; modified: the other version.
    QLMUserFacture document;
};

// 'USER' 3 for its life's start, 'USER' 4 at its end, from the group.
class QLMUserBulkChange {
public:
    explicit QLMUserBulkChange(QLMUserPreferences& group);
    ~QLMUserBulkChange();
    QLMUserBulkChange(const QLMUserBulkChange&) = delete;
    QLMUserBulkChange& operator=(const QLMUserBulkChange&) = delete;

private:
    QLMUserPreferences& fGroup;
};

class QLMUserAction : public CPAction {
public:
    QLMUserAction(QLMUserPreferences& group, int16_t undoList, int16_t undoIndex, int16_t redoList, int16_t redoIndex);

    bool Undo() override;
    bool Redo() override;
    // The group's id of the new document (0: refused, nothing recorded).
    virtual void RecordAddDocument(const QLMUserFacture& document, uint32_t& outId);
    virtual void RecordModifyDocument(uint32_t id, const QLMUserFacture& document);
    virtual void RecordDeleteDocument(uint32_t id);

    const std::vector<QLMUserActionItem>& GetItems() const { return fItems; }
    QLMUserPreferences& GetGroup() const { return fGroup; }

private:
    void Replay(QLMUserActionItem& item, bool backwards);
    uint32_t Add(QLMUserFacture document);
    void Swap(QLMUserActionItem& item);

    QLMUserPreferences& fGroup;
    std::vector<QLMUserActionItem> fItems;
};

struct QLMUserActionData {
    int32_t kind = 1;
    int32_t value = 0;
};

// An action with small data items of its own.
class QLMUserDataAction : public QLMUserAction {
public:
    using QLMUserAction::QLMUserAction;
    virtual void AddData(const QLMUserActionData& item) { fData.push_back(item); }
    virtual int32_t CountData() const { return int32_t(fData.size()); }
    // 1-based; the item's kind, 0 beyond the items.
    virtual int32_t GetData(int32_t index, QLMUserActionData& out) const;

private:
    std::vector<QLMUserActionData> fData;
};
