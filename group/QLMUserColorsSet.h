// 'COLO': the group's 32 named colours. The set is its own storage and
// works on the colour table of the group's main settings record, which the
// group owns and saves: a colour's id is its entry (0 to 31), its position
// the id plus 1. Colours are renamed and recoloured, never added or deleted.
#pragma once

#include "group/QLMUserResourceSet.h"
#include "records/QLMReferenceDataStructures.h"

class QLMUserColorsSet : public QLMEmptyResourceStorage, public CPResourceSet_T<QLMColorRecord>, public QLMUserSetLink {
public:
    static constexpr int16_t kCount = 32;
    static constexpr uint8_t kNameLength = 20;

    // table: the 32 entries (not owned).
    QLMUserColorsSet(QLMUserPreferences* group, UserColorItem* table);

    // --- Set side, over the table.
    using CPResourceSet_T<QLMColorRecord>::HasResource;
    using CPResourceSet_T<QLMColorRecord>::HasNamedResource;
    using CPResourceSet_T<QLMColorRecord>::CountResources;
    using CPResourceSet_T<QLMColorRecord>::GetResourceSize;
    using CPResourceSet_T<QLMColorRecord>::GetResourceName;
    using CPResourceSet_T<QLMColorRecord>::GetIdOfName;
    using CPResourceSet_T<QLMColorRecord>::GetIdAtIndex;
    using CPResourceSet_T<QLMColorRecord>::SetResourceName;
    using CPResourceSet_T<QLMColorRecord>::AddResource;
    using CPResourceSet_T<QLMColorRecord>::DeleteResource;
    using CPResourceSet_T<QLMColorRecord>::ReadResource;
    using CPResourceSet_T<QLMColorRecord>::NewUniqueId;

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    int16_t CountResources() override { return kCount; }
    bool HasResource(ResID id) override { return uint16_t(id) < uint16_t(kCount); }
    bool HasNamedResource(ConstStringPtr name) override;
    ResID GetIdOfName(ConstStringPtr name) override;
    StringPtr GetResourceName(ResID id, StringPtr outName) override;
    uint32_t GetResourceSize(ResID) override { return 6; }
    bool CanAdd() override { return false; }
    bool CanDelete(ResID) override { return false; }
    void DeleteResourceAt(ResID, int16_t) override {}
    uint32_t ReadRecord(ResID id, QLMColorRecord& out) override;
    bool TryReadRecord(ResID id, QLMColorRecord& out) override;
    // The entry's colour; false for an id of no entry.
    bool ReadColor(ResID id, CPRGBColor& out);
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    void WriteRecord(ResID id, const QLMColorRecord& color) override;
    void SetResourceName(ResID id, StringPtr name) override;
    ResID GetIdAtIndex(int16_t position, bool useIndex = true) override { (void)useIndex; return ResID(position - 1); }
    StringPtr GetNameAtIndex(int16_t position, StringPtr outName) override;
    int16_t GetIndexOfId(ResID id) override { return int16_t(id + 1); }
    bool CanMoveResource(int16_t, int16_t) override { return false; }
    bool CanSortIndex() override { return false; }
    void InitRecord(ResID, QLMColorRecord& record) override { record.Clear(); }
    bool RunRecordEditDialog(StringPtr name, QLMColorRecord& color) override;
    bool EditResourceWithDialog(ResID id, StringPtr outName, int16_t* outPosition = nullptr) override;
    // Asked once an import starts: false matches the imported lines to the
    // colours by name, true writes the n-th line into the n-th colour.
    bool ImportsByPosition() override;
    void ConvertRecordToFormat(ResID, QLMColorRecord& color, const CPDataFormat& format) override;
    void ConvertRecordFromFormat(ResID, QLMColorRecord& color, const CPDataFormat& format) override;

private:
    UserColorItem* Entry(ResID id) const { return HasEntry(id) ? fTable + id : nullptr; }
    static bool HasEntry(ResID id) { return uint16_t(id) < uint16_t(kCount); }
    void Broadcast(int32_t subCode, ResID id)
    {
        ResID data = id;
        BroadcastMessage(kCPResourceMessage, subCode, &data);
    }

    UserColorItem* fTable; // not owned
};
