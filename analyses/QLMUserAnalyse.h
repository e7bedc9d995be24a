// What the group's analysis tables share beyond the frame of every analysis
// table: the group module with its state, currency and VAT choices kept in
// its settings, its window title over the group's name, printing, the
// drill-down of a cell into the group's operations, and the commands on the
// group's records of its rows or columns (edit, rename, regroup, delete).
// A registered table is the group's one of its slot and hands its settings
// back from its own destructor (StoreSettings).
#pragma once

#include "analyses/QLMAnalyseFrame.h"
#include "group/QLMCompteSharedLists.h"
#include "group/QLMUserModule.h"

class CPMenuButton;

class QLMUserAnalyse : public QLMUserModule, public QLMAnalyseFrame {
public:
    QLMUserAnalyse(QLMUserPreferences& group, uint8_t kind, int16_t moduleId, bool registered, QLMUserModuleSlot slot);
    ~QLMUserAnalyse() override;

    // Opens (its own window when none is given: restored and shown), applies
    // the stored line mode and VAT choice and sets the title.
    void OpenAnalyseWindow(CPWindow* window);

    const QLMCompteGroup* GetAnalyseGroup() const override;
    void SetOperationStates(bool planned, bool committed, bool cleared) override;
    bool IsPlannedShown() const override { return fSettings.prevu; }
    bool IsCommittedShown() const override { return fSettings.engage; }
    bool IsClearedShown() const override { return fSettings.pointe; }
    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    bool IsRegistered() const { return fRegistered; }
    // The line mode, with the table view's value lines.
    void SetDisplayMode(int16_t mode);
    int16_t GetDisplayMode() const { return GetLineMode(); }
    void SetDisplayTTC(bool ttc);
    bool GetDisplayTTC() const { return fSettings.ttc; }
    void SetShowObjectifs(bool shown);
    bool GetShowObjectifs() const { return fSettings.summary; }

    // The pattern of list 360 with the group's name, then " - HT" or " - TTC" when the title shows the choice.
    virtual void GetTitle(StringPtr out) const;
    void UpdateTitle();
    // Hooks for the display.
    virtual void SelectionChanged() {}
    // The display's currency pop-up.
    virtual CPMenuButton* GetCurrencyMenu() = 0;
    DeviseCode RunCurrencyMenu();
    void UpdateCurrencyMenu(DeviseCode code);
    // The group's settings on one of their pages.
    void ShowSettingsPage(int16_t page);

    // The detail of a cell's value line (0: the whole cell) in the group's
    // detail; false when the cell has none.
    bool OpenCellDetail(int16_t line, int16_t column, int16_t k);

protected:
    // The records a command acts on: the group's set, its shared kind, its
    // texts (list 354 or 355) and the header they head.
    // The records are chosen in set (the header's), and deleted, renamed and
    // regrouped in records when it is given (the whole list set shows a part of).
    struct Target {
        CPResourceSet* set = nullptr;
        QLMSharedList kind = QLMSharedList::kCategories;
        int16_t texts = 0;
        bool rows = true;
        CPResourceSet* records = nullptr;
        CPResourceSet* Records() const { return records ? records : set; }
    };
    virtual int16_t GetTitleItem() const = 0;
    // The HT/TTC commands (2107, 2108); the title shows the choice unless told.
    virtual bool HasVatChoice() const { return true; }
    virtual bool TitleShowsVat() const { return HasVatChoice(); }
    virtual void VatChoiceChanged() {}
    // Writes the settings back into the group's record (a registered table, from its destructor).
    virtual void StoreSettings() = 0;
    bool FollowsOtherGroups() const override { return false; }

    // The first selected record, or all of them, of whole selected rows (columns).
    bool GetSelectedResource(const Target& target, ResID& out) const;
    std::vector<ResID> GetSelectedResources(const Target& target) const;
    void EditResource(const Target& target);
    void DeleteResource(const Target& target);
    void RenameResource(const Target& target);
    void MergeResources(const Target& target);
    // The record the selected ones are regrouped with; false when cancelled.
    virtual bool ChooseResource(const Target& target, ConstStringPtr title, int16_t& id);
    // The commands on a table's records of one kind (15, 4100 to 4102 with
    // a selected record, 4110 and 4111 always); false for another command.
    bool GetRecordsCommandStatus(const Target& target, CPCommandID command, bool& enabled) const;
    bool DoRecordsCommand(const Target& target, CPCommandID command);
    // 4110: the settings of the records.
    virtual void ShowRecordsSettings() {}

private:
    bool fRegistered;
    QLMUserModuleSlot fSlot;
};
