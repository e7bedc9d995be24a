// The VAT return of the group: every operation and sub-operation of the
// professional accounts (module kind 13) that carries a VAT rate feeds,
// through the rate's allocation, the boxes of its declaration period.
//
// Invariants: the periods stay sorted by year then period number and
// exist only when something fell in them or a declaration names them; the
// found VAT (`constatee`) is kept current operation by operation in the
// group's main currency, while the declared and running figures, and every
// credit carried, are computed again from the found VAT and the stored
// declarations by Recompute after each change, never kept from a pass
// before. The settings are a copy of the group's; when the module goes,
// the display options it changed go back (not the rate rows).
#pragma once

#include "account/QLMOperationMessageSink.h"
#include "business/vat/QLMCalculTVAItem.h"
#include "business/vat/QLMUserTVATable.h"
#include "group/QLMUserModule.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "records/QLMUserFacturesPrefsRecords.h"

#include <memory>
#include <set>
#include <vector>

class CPMenuButton;
class CPResourceSet;
class CPTableView;
struct TauxTVA;

enum : CPCommandID {
    kTVAShowDeclarationsCommand = 3900,
    kTVAShowEncoursCommand = 3901,
    kTVADeclarationsCommand = 3902,
    kTVANewDeclarationCommand = 3903,
    kTVAShowTauxCommand = 3904,
    kTVAEditDeclarationCommand = 3950,
    kTVAPrevisionnelCommand = 3951,
    kTVAGenerateCommand = 3952,
    kTVAJustificationCommand = 3953,
    kTVADoNotReportCommand = 3954,
    kTVACurrencyCommand = 9200,
};

// The declaration dialog and the VAT page of the group's settings, made
// above. Without one installed a declaration is edited in the group's own
// declaration dialog (its record dialogs), and none there edits nothing.
class QLMTVADeclarationDialog {
public:
    virtual ~QLMTVADeclarationDialog() = default;
    // Edits the declaration; on acceptance its totals are those of the
    // dialog and name holds the name it gives (empty: the module names it).
    virtual bool Edit(QLMUserPreferences& group, DeclarationTVA& declaration, StringPtr name) = 0;
    virtual void ShowSettings(QLMUserPreferences&) {}
};
// Not owned; null removes it. Returns the previous one.
QLMTVADeclarationDialog* QLMSetTVADeclarationDialog(QLMTVADeclarationDialog* dialog);

class QLMUserTVA : public QLMUserModule {
public:
    static constexpr uint8_t kKind = 13;
    static constexpr int16_t kModuleId = 1021;

    explicit QLMUserTVA(QLMUserPreferences& group);
    ~QLMUserTVA() override;

    // --- Overrides of the module bases
    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override;
    OSType GetElementCode() const override { return CPFourCC("eTva"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void ClearAccounts() override;
    void LoadAccounts() override;
    void AddAccount(QLMCompte& compte) override;
    void OnAccountOpened(QLMCompte& compte) override;
    void OnAccountClosed(QLMCompte& compte) override;
    // The printout is the table as the view shows it, on as many pages across and down as it takes.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // --- The module
    // Opens (no window: its own, titled "^1 (TVA)"), computes, follows the declarations.
    virtual void OpenModule(CPWindow* window);
    // "^1 (TVA)", or its projected form: the window's and the printout's title.
    void GetTitle(StringPtr out) const;
    virtual void RemoveAccount(QLMCompte& compte);
    int32_t CountPeriods() const { return int32_t(fPeriods.size()); }
    // 1-based; false outside the array.
    bool GetPeriod(int32_t index, QLMCalculTVAItem& out) const;
    // The period of column index (1-based), null outside: the table reads every cell through it, without a copy.
    const QLMCalculTVAItem* FindPeriod(int32_t index) const
    {
        return index >= 1 && index <= CountPeriods() ? &fPeriods[size_t(index - 1)] : nullptr;
    }
    const std::vector<QLMCalculTVAItem>& GetPeriods() const { return fPeriods; }
    const QLMUserCalculTVAPrefs& GetSettings() const { return fSettings; }
    QLMUserCalculTVAPrefs& Settings() { return fSettings; }
    bool HasDomAmounts() const { return fHasDomAmounts; }
    // The four passes: declarations linked, found VAT with its credit,
    // declared VAT, projection and running differences.
    void Recompute();
    // The table's whole content changed (the table follows 'MODU' 2).
    virtual void TableChanged();
    // The view's values per period from the settings, then the whole table.
    void UpdateSubColumns();
    QLMUserTVATable& GetTable() const { return *fTable; }
    QLMUserTVARows& GetRows() const { return *fRows; }
    QLMUserTVAColumns& GetColumns() const { return *fColumns; }
    QLMUserTVATopLeft& GetTopLeft() const { return *fTopLeft; }
    virtual void SetTableView(CPTableView* view);
    CPTableView* GetTableView() const { return fTableView; }

    // The amount rule and the payment rule (remove: the amounts negated).
    void AddAmount(const TauxTVA& rate, CPDate date, bool noRefresh, double amount, double vat);
    void AddPayment(const TauxTVA& rate, CPDate date, int16_t month, bool isPayment, bool noRefresh, double amount);
    void OperationAdded(const Operation& op, bool noRefresh = false) { OperationRule(op, false, noRefresh); }
    void OperationRemoved(const Operation& op) { OperationRule(op, true, false); }
    void SousOperationAdded(const Operation& op, const SousOperation& sous, bool noRefresh = false)
    {
        SousOperationRule(op, sous, false, noRefresh);
    }
    void SousOperationRemoved(const Operation& op, const SousOperation& sous) { SousOperationRule(op, sous, true, false); }

    // --- Commands
    void NewDeclaration();
    void EditSelectedDeclaration();
    // The first selected period's justification, both options 1.
    void ShowJustification();
    // A display shows the period's justification itself; alone, the module previews it in a window.
    virtual void ShowJustification(const QLMTVAReportInfos& infos) { PrintVATReport(infos); }
    // "Déclarations…": a display shows the declarations; alone, the module the group's VAT settings.
    virtual void ShowDeclarations() { ShowDeclarationSettings(); }
    // The table view reported a changed selection.
    virtual void SelectionChanged() {}
    void ToggleDoNotReportEcart();
    void GeneratePlannedPayments();
    virtual void ShowDeclarationSettings();
    // The justification report of the parameters, previewed; false when nothing shows.
    virtual bool PrintVATReport(const QLMTVAReportInfos& infos);
    // The page layout dialog on the format; false when cancelled.
    virtual bool AskPageLayout(CPPrintFormat& format);
    // The first selected column when it is a period (1-based).
    bool GetSelectedPeriod(int32_t& outIndex) const;
    bool GetSelectedDeclaredPeriod(int32_t& outIndex) const;
    // The period taken as selected without a table view.
    void SelectPeriod(int32_t index) { fSelectedPeriod = index; }
    // The period a new declaration is for.
    bool FindNewDeclarationPeriod(QLMCalculTVAItem& out) const;
    // The display's currency pop-up (none here) and the currency chosen there.
    virtual CPMenuButton* GetCurrencyPopUp() { return nullptr; }
    DeviseCode GetPopUpCurrency() { return GetCurrencyOfPopUp(GetCurrencyPopUp()); }
    void SelectPopUpCurrency(DeviseCode code) { SelectCurrencyInPopUp(GetCurrencyPopUp(), code); }

    // The day taken as today (the current date unless set, for tests).
    CPDate Today() const;
    void SetToday(CPDate today) { fToday = today; }
    // The group's declarations set (records DeclarationTVA).
    CPResourceSet* GetDeclarationsSet() const;
    // The date that makes the VAT of a line due, 0 when it is not due yet.
    static CPDate GetEffectDate(const TauxTVA& rate, const QLMUserCalculTVAPrefs& settings, uint8_t status,
                                CPDate date, CPDate pointeDate, bool projected, CPDate today);

private:
    class Sink;
    // The accounts' clearing checked up to the period's end; false when the user stops.
    bool CheckAccountsCleared(const QLMCalculTVAItem& item);
    // The chosen open account and its VAT-payment rate; false when there is none.
    bool ChoosePaymentAccount(QLMCompte*& outCompte, ResID& outRate);
    // The first stored declaration of the period, in set order.
    bool FindStoredDeclaration(const QLMCalculTVAItem& item, ResID& outId, DeclarationTVA& out) const;
    bool IsPlannedPaymentOf(QLMCompte& compte, const Operation& op, const QLMCalculTVAItem& item) const;
    void AddPlannedPayment(QLMCompte& compte, ResID rate, const QLMCalculTVAItem& item, double amount,
                           int32_t dateOffset);
    void OperationRule(const Operation& op, bool remove, bool noRefresh);
    void SousOperationRule(const Operation& op, const SousOperation& sous, bool remove, bool noRefresh);
    // payment: a VAT payment on the line's rate is paid, not refunded (its
    // line's own amount, the operation's or the sub-operation's, is not above 0).
    void LineRule(ResID rateId, const Operation& op, int16_t month, double amount, double vat, bool payment,
                  bool noRefresh);
    bool ReadRate(ResID id, TauxTVA& out) const;
    void SetCurrentAccount(QLMCompte& compte);
    // The period of the year and number, inserted in its place when missing.
    QLMCalculTVAItem& FindOrInsert(uint16_t year, int16_t period);
    QLMCalculTVAItem* Find(int32_t year, int16_t period);
    void Refresh(bool noRefresh);

    std::vector<QLMCalculTVAItem> fPeriods;
    std::unique_ptr<QLMUserTVATable> fTable;
    std::unique_ptr<QLMUserTVATopLeft> fTopLeft;
    std::unique_ptr<QLMUserTVAColumns> fColumns;
    std::unique_ptr<QLMUserTVARows> fRows;
    CPTableView* fTableView = nullptr; // not owned
    QLMUserCalculTVAPrefs fSettings;
    CPKeptRecord_T<QLMUserCalculTVAPrefs> fKept; // the group's settings as the module read them
    bool fHasDomAmounts = false;
    DeviseCode fAccountCurrency;
    ResID fAccountCurrencyId = 0;
    CPResourceSet* fAccountRates = nullptr; // of the account whose lines are added
    CPResourceSet* fDeclarations = nullptr; // listened to once opened
    CPDate fToday = 0;
    int32_t fSelectedPeriod = 0;
    QLMCompte* fLeaving = nullptr; // the account closing, left out of the reload
    std::set<const QLMCompte*> fLoaded; // the accounts whose lines are in
};
