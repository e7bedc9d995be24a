/*
 * Records changes to a group's documents so that they can be undone and redone. Each Record method
 * changes the group and then stores an item with what is needed to reverse the change; Undo and
 * Redo pass the items through Replay. Both do so inside a QLMUserBulkChange, which broadcasts one
 * message before the changes and one after, even when an exception ends the replay.
 */
#include "group/QLMUserAction.h"

#include "core/CPException.h"
#include "group/QLMUserPreferences.h"

QLMUserBulkChange::QLMUserBulkChange(QLMUserPreferences& group) : fGroup(group)
{
    fGroup.BroadcastMessage(kQLMUserMessage, kUserFacturesChanging, &fGroup);
}

QLMUserBulkChange::~QLMUserBulkChange() { fGroup.BroadcastMessage(kQLMUserMessage, kUserFacturesChangesDone, &fGroup); }

QLMUserAction::QLMUserAction(QLMUserPreferences& group, int16_t undoList, int16_t undoIndex, int16_t redoList,
                             int16_t redoIndex)
    : CPAction(undoList, undoIndex, redoList, redoIndex), fGroup(group)
{
}

// Takes its own copy, so whatever AddNewFacture does to the document leaves the recorded one
// alone. 0 means that nothing was added.
uint32_t QLMUserAction::Add(QLMUserFacture document)
{
    uint32_t id = 0;
    if (!fGroup.AddNewFacture(document, id))
        id = 0;
    return id;
}

void QLMUserAction::RecordAddDocument(const QLMUserFacture& document, uint32_t& outId)
{
    outId = Add(document);
    if (outId != 0)
        fItems.push_back({QLMUserActionItem::kAdded, outId, document});
}

void QLMUserAction::RecordModifyDocument(uint32_t id, const QLMUserFacture& document)
{
    // The old contents must be read before the save overwrites them; they are what Undo puts back.
    QLMUserFacture previous;
    if (!fGroup.ReadFacture(id, previous))
        CPThrowCode(kCPErrNotFound);
    fGroup.SaveFacture(id, document);
    fItems.push_back({QLMUserActionItem::kModified, id, std::move(previous)});
}

void QLMUserAction::RecordDeleteDocument(uint32_t id)
{
    QLMUserFacture deleted;
    if (!fGroup.ReadFacture(id, deleted))
        CPThrowCode(kCPErrNotFound);
    fGroup.DeleteFacture(id);
    fItems.push_back({QLMUserActionItem::kDeleted, id, std::move(deleted)});
}

// One exchange serves both directions: after an undo the item holds the newer contents, ready for
// the redo.
void QLMUserAction::Swap(QLMUserActionItem& item)
{
    QLMUserFacture current;
    if (!fGroup.ReadFacture(item.id, current))
        CPThrowCode(kCPErrNotFound);
    fGroup.SaveFacture(item.id, item.document);
    item.document = std::move(current);
}

void QLMUserAction::Replay(QLMUserActionItem& item, bool backwards)
{
    // Undoing a deletion and redoing an addition both add the document; the two opposite cases
    // delete it.
    const bool adds = backwards ? item.kind == QLMUserActionItem::kDeleted : item.kind == QLMUserActionItem::kAdded;
    if (item.kind == QLMUserActionItem::kModified)
        Swap(item);
    else if (adds)
        item.id = Add(item.document);
    else if (item.kind == QLMUserActionItem::kAdded || item.kind == QLMUserActionItem::kDeleted)
        fGroup.DeleteFacture(item.id);
}

bool QLMUserAction::Undo()
{
    QLMUserBulkChange bulk(fGroup);
    // Last change first, so that each step finds the group as that change left it.
    for (auto item = fItems.rbegin(); item != fItems.rend(); ++item)
        Replay(*item, true);
    return true;
}

bool QLMUserAction::Redo()
{
    QLMUserBulkChange bulk(fGroup);
    for (QLMUserActionItem& item : fItems)
        Replay(item, false);
    return true;
}

int32_t QLMUserDataAction::GetData(int32_t index, QLMUserActionData& out) const
{
    // Indexes run from 1 to CountData; outside that range the result is 0 and out is left alone.
    if (index < 1 || index > CountData())
        return 0;
    out = fData[size_t(index - 1)];
    return out.kind;
}
