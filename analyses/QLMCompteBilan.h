// The balance table ("Suivi") of an account: its operations by category and
// by month, over all categories or those of one kind (expenses, income,
// savings), from the account's totals engine. The four kinds share one
// preference record; opening guesses the kind of the categories without one.
#pragma once

#include "analyses/QLMCompteAnalyse.h"
#include "records/CPKeptRecord_T.h"
#include "records/Categorie.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPSubResourceSet.h"

class QLMCompteBilan;
class QLMTotaux;

// The categories of one type, reading and writing through the account's set.
class QLMCompteBilanKindSet : public CPSubResourceSet_T<Categorie> {
public:
    QLMCompteBilanKindSet(CPResourceSet* categories, uint8_t type)
        : CPSubResourceSet_T<Categorie>(categories), fType(type)
    {
    }
    bool IsMemberRecord(ConstStringPtr, const Categorie& record) override
    {
        return record.Get(Categorie::type) == fType;
    }

private:
    uint8_t fType;
};

class QLMCompteBilanTable : public QLMCompteAnalyseTable {
public:
    explicit QLMCompteBilanTable(QLMCompteBilan& module);
    ~QLMCompteBilanTable() override;

protected:
    void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                 Slot& out) override;
    DeviseCode GetAmountsCurrency() const override;
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override { return totalsCode == kTotoCategorieChanged; }

private:
    QLMCompteBilan& fBilan;
};

class QLMCompteBilan : public QLMCompteAnalyse {
public:
    static constexpr int16_t kModuleId = 1001;
    enum : uint8_t { kAll = 0, kExpenses = 1, kIncome = 2, kSavings = 3 };

    QLMCompteBilan(QLMCompte& compte, uint8_t kind, bool registered);
    ~QLMCompteBilan() override;

    // Guesses the kinds of the categories without one, then opens.
    void Open(CPWindow* window) override;
    OSType GetElementCode() const override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    // A category of type 0 becomes income when its 24 months from the
    // current month two years before today sum above zero, else expense.
    void GuessCategoryKinds(CPDate today);
    uint8_t GetKind() const { return fKind; }
    // The settings over the record as the table read it.
    QLMCompteBilanPrefs GetPrefs() const;
    // The account's totals engine; null when it has none.
    QLMTotaux* GetTotaux() const;
    CPResourceSet* GetRowSet() const { return fRowSet; }

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }
    double ReadObjective(ResID id) const override;
    void WriteObjective(ResID id, double objective) override;

protected:
    bool GetTarget(Target& out) const override;
    int16_t GetTitleItem() const override { return int16_t(5 + (fKind <= kSavings ? fKind : 0)); }
    int16_t GetSettingsPage() const override { return 4; }
    void StoreSettings() override;
    // A registered one writes the four kinds' record at every change, so that
    // the kind shown next opens on it.
    void SettingsChanged() override;
    void ObjectiveRefused(int16_t position) override;

private:
    CPKeptRecord_T<QLMCompteBilanPrefs> fKept; // the account's record as the table read it
    QLMCompteModuleSlot GetSlot() const;
    // The account's record as it is now.
    QLMCompteBilanPrefs ReadSharedPrefs() const;

    uint8_t fKind;
    std::unique_ptr<QLMCompteBilanKindSet> fKindSet;
    CPResourceSet* fRowSet;
    QLMCompteBilanTable fTable;
    QLMCompteAnalyseTopLeft fTopLeft;
    QLMCompteAnalyseColumns fColumns;
    QLMCompteAnalyseRows fRows;
};
