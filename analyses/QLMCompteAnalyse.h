// What the analysis tables of one account share beyond the frame of every
// analysis table: the module with its state and currency choices, its title
// and the commands on the resources of its rows, and the account's names
// of the shared table and headers.
#pragma once

#include "account/QLMCompteModule.h"
#include "analyses/QLMAnalyseFrame.h"

class CPMenuButton;
class QLMDetailFilter;

// The account's record of a table, over the defaults.
template <class Prefs>
Prefs QLMReadCompteAnalysePrefs(const QLMCompte& compte, void (QLMCompte::*get)(Prefs&) const,
                                void (*init)(Prefs&), void (*defaults)(Prefs&))
{
    Prefs prefs;
    init(prefs);
    defaults(prefs);
    (compte.*get)(prefs);
    return prefs;
}

// ---------------------------------------------------------------------------

class QLMCompteAnalyse : public QLMCompteModule, public QLMAnalyseFrame {
public:
    // registered: the account's current table of its kind, whose settings it writes back.
    QLMCompteAnalyse(QLMCompte& compte, int16_t moduleId, bool registered);
    ~QLMCompteAnalyse() override;

    const QLMCompteGroup* GetAnalyseGroup() const override;
    void Open(CPWindow* window) override;
    void SetOperationStates(bool planned, bool committed, bool cleared) override;
    bool IsPlannedShown() const override { return fSettings.prevu; }
    bool IsCommittedShown() const override { return fSettings.engage; }
    bool IsClearedShown() const override { return fSettings.pointe; }
    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The table view's pages between the module's header and footer bands.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    bool IsRegistered() const { return fRegistered; }

    // The window title: the pattern with the account's name, and the VAT suffix where there is a choice.
    virtual void GetTitle(StringPtr out) const;
    // What heads the printed pages: the window title.
    virtual void GetPrintTitle(StringPtr out) const { GetTitle(out); }
    void UpdateTitle();

    // Hooks for the display.
    virtual void TableViewMessage() {}
    virtual void OpenResourceSettings();
    // The display's currency pop-up; null without one.
    virtual CPMenuButton* GetCurrencyPopUp() { return nullptr; }

    // Opens the detail list of a cell's value line (0 the whole cell); false when there is none.
    bool OpenCellDetail(int16_t line, int16_t column, int16_t k);
    // A cell's detail in a window of its own; the list owns the filter.
    void OpenDetailWindow(QLMDetailFilter* filter);

protected:
    // The resource set the commands act on, the kind the account knows it by
    // and its texts (list 354 or 355); false when nothing is selected.
    struct Target {
        CPResourceSet* set = nullptr;
        QLMCompteResourceKind kind = QLMCompteResourceKind::kCategorie;
        int16_t texts = 0;
        bool rows = true; // on the rows header, else the columns header
    };
    virtual bool GetTarget(Target& out) const = 0;
    virtual int16_t GetTitleItem() const = 0;
    virtual bool HasVatChoice() const { return false; }
    virtual void VatChoiceChanged() {}
    virtual int16_t GetSettingsPage() const = 0;
    virtual void StoreSettings() = 0;

    // The ids of the chosen resources: the first selected one, or all of them.
    bool GetSelectedResource(const Target& target, ResID& out) const;
    std::vector<ResID> GetSelectedResources(const Target& target) const;
    void DeleteResource(const Target& target);
    void RenameResource(const Target& target);
    void MergeResources(const Target& target);

private:
    bool fRegistered;
};

// The account's names of the shared headers and table.
class QLMCompteAnalyseColumns : public QLMAnalyseColumns {
public:
    using QLMAnalyseColumns::QLMAnalyseColumns;
};

class QLMCompteAnalyseRows : public QLMAnalyseRows {
public:
    using QLMAnalyseRows::QLMAnalyseRows;
};

class QLMCompteAnalyseTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class QLMCompteAnalyseTable : public QLMAnalyseTable {
public:
    explicit QLMCompteAnalyseTable(QLMCompteAnalyse& module) : QLMAnalyseTable(module), fModule(module) {}

protected:
    QLMCompteAnalyse& fModule;
};
