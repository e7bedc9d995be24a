// The group's totals: the totals engine over every account of the group,
// each amount converted into the main currency and each category, third
// party, deal and security matched by name to the group's record, plus the
// two kinds only the group has: the sales by article and by client, and the
// dashboard's months. Kept current by the accounts', the group's and the
// group sets' messages; nothing of it is stored with the group.
#pragma once

#include "account/QLMTotaux.h"
#include "core/CPDate.h"
#include "core/CPPersistent.h"
#include "records/FactureHeader.h"
#include "records/UserCompteRecords.h"
#include "storage/CPResourceRunHold.h"

#include <memory>
#include <unordered_map>
#include <vector>

class QLMCompte;
class QLMUserPreferences;

inline void CPItemToFormat(FacturesDataItem& item, const CPDataFormat* format) { FacturesDataItemToFormat(item, format); }
inline void CPItemFromFormat(FacturesDataItem& item, const CPDataFormat* format)
{
    FacturesDataItemFromFormat(item, format);
}
struct QLMUserFacture;

// The two kinds of the group, beside the engine's seven (QLMTotauxKinds members).
enum : int { kTotauxVentes = 7, kTotauxTableauDeBord = 8 };
enum : int16_t { kKindVentes = 8, kKindTableauDeBord = 9 };

enum : int32_t {
    kTotoVenteChanged = 11,       // data: QLMTotalKey {month, year, id}
    kTotoTableauDeBordChanged = 12, // data: two 16-bit values {month, year}
};

struct VentesTotalItem {
    uint16_t month = 0;
    uint16_t year = 0;
    int16_t id = 0; // the group's article, or the client's third party; 0 for none
    double quantity = 0.0;
    double amount = 0.0;
};

struct TdBTotalItem {
    uint16_t month = 0;
    uint16_t year = 0;
    ExtMontantSet expenses, receipts, savings, allCategorised;
    ExtMontantSet clients, suppliers, partners, otherThirdParties, allWithThirdParty;
    int64_t invoiceCount = 0;
    double invoiceTotal = 0.0;
    int64_t quoteCount = 0;
    double quoteTotal = 0.0;
    int64_t convertedQuoteCount = 0;
    double convertedQuoteTotal = 0.0;
    int64_t unpaidCount = 0;
    double unpaidTotal = 0.0;
    int64_t overdueCount = 0;
    double overdueTotal = 0.0;

    // Every block, count and total added; month and year left 0.
    void Accumulate(const TdBTotalItem& other);
};

class QLMUserTotaux : public QLMTotaux, public CPPersistent {
public:
    static constexpr uint32_t kStreamVersion = 2;
    static constexpr uint32_t kStreamMarker = 0xAF6AB7E8;
    static constexpr uint32_t kStreamEndMarker = 0xD43E190D;

    explicit QLMUserTotaux(QLMUserPreferences& group);
    ~QLMUserTotaux() override;

    // Takes the group's sets and listens to the group and to them; once.
    void Open();
    bool IsOpened() const { return fOpened; }

    CPResourceSet* GetCategoriesSet() override { return fCategoriesSet; }
    CPResourceSet* GetAffectationsSet() override { return fAffectationsSet; }
    CPResourceSet* GetModesSet() override { return fModesSet; }
    CPResourceSet* GetPostesSet() override { return fPostesSet; }
    CPResourceSet* GetFiltersSet() override { return fFiltersSet; }
    CPResourceSet* GetFiltersSetsSet() override { return fFilterSetsSet; }
    CPResourceSet* GetTitresSet() override { return fTitresSet; }
    CPResourceSet* GetTiersSet() override { return fTiersSet; }
    CPResourceSet* GetAffairesSet() override { return fAffairesSet; }
    CPResourceSet* GetTauxTVASet() override { return fTauxTVASet; }
    virtual CPResourceSet* GetArticlesSet() { return fArticlesSet; }
    void InitTresorStart() override { ComputeTreasuryStart(); }

    // --- Budgeted amounts, kept in the budget items' records: a month without one holds 0.
    double GetBudget(ResID poste, int16_t month, int16_t year);
    // Replaces the month's amount or inserts it in order, then 'TOTO' 5 with its key.
    void SetBudget(ResID poste, int16_t month, int16_t year, double amount);
    // One item a month from the first to the last, and their sum.
    void GetBudgetsByMonth(ResID poste, int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                           std::vector<BudgetItem>& out, double& total);

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // --- Feeding: the account's records, converted and keyed here.
    void AddOperation(QLMCompte& compte, const Operation& op, const QLMTotauxKinds& kinds, bool silent,
                      bool newFiltersOnly) override;
    void ReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp,
                          const QLMTotauxKinds& kinds) override;
    void RemoveOperation(QLMCompte& compte, const Operation& op, const QLMTotauxKinds& kinds) override;
    void AddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                          const QLMTotauxKinds& kinds, bool silent, bool newFiltersOnly) override;
    void ReplaceSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& oldSousOp,
                              const SousOperation& newSousOp, const QLMTotauxKinds& kinds) override;
    void RemoveSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                             const QLMTotauxKinds& kinds) override;
    // The ids given are the current account's; they are totalled under the group's.
    void AddCategorieAmount(uint8_t status, ResID categorie, CPDate date, int16_t month, double amount, bool credit,
                            bool silent) override;
    void AddPosteAmount(uint8_t status, ResID categorie, CPDate date, int16_t month, double amount, bool credit,
                        bool silent) override;
    void AddTiersAmount(uint8_t status, ResID tiers, CPDate date, int16_t month, double amount, bool credit,
                        bool silent) override;
    void AddAffaireAmount(uint8_t status, ResID affaire, CPDate date, int16_t month, double amount, bool credit,
                          bool silent) override;
    // The group category id: its budget item in the group's items tree.
    bool FindPosteOfCategorie(ResID categorie, ResID& outPoste) override;
    void AddTitreOperation(QLMCompte& compte, ResID id, CPDate date, uint8_t status, bool purchase, double quantity,
                           double amount, bool silent) override;

    // --- Kinds
    void Clear(const QLMTotauxKinds& kinds) override;
    void RecomputeKinds(const QLMTotauxKinds& kinds) override;
    void LoadCompte(QLMCompte& compte, const QLMTotauxKinds& kinds, bool silent, bool newFiltersOnly) override;
    void RecomputeFilters() override;
    void EnableCategories() override;
    void EnablePostes() override;
    void EnableTiers() override;
    void EnableAffaires() override;
    void EnableFilters() override;
    void EnableTreasury() override;
    void SetTitresPeriod(const CPPeriod& period) override;
    // Module kinds 5, 6, 4, 7, 8, 16, 17, 20, 21: the one kind of totals each feeds; 12, 13 and 25, the
    // professional flag, the three it decides.
    static QLMTotauxKinds KindsOfModule(uint8_t moduleKind);
    void LoadCompteForKind(QLMCompte& compte, uint8_t moduleKind, bool flag);
    void ComputeTreasuryStart();
    bool IsSalesEnabled() const { return fSalesEnabled; }
    // Between the start of a recompute and its 'TOTO' 2.
    bool IsRecomputing() const { return fRecomputing; }
    bool IsDashboardEnabled() const { return fDashboardEnabled; }

    // --- Account events
    void OnCompteOpened(QLMCompte& compte);
    void OnCompteClosed(QLMCompte& compte);
    void OnCompteKindChanged(int16_t position, uint8_t moduleKind, bool value);
    // The open accounts the group now has join the totals; those it no longer has leave them.
    void OnCompteAdded();
    void OnCompteRemoved();

    // --- Sales
    void AddSalesDocument(const QLMUserFacture& document, bool silent);
    void ReplaceSalesDocument(const QLMUserFacture& oldDocument, const QLMUserFacture& newDocument);
    void RemoveSalesDocument(const QLMUserFacture& document);
    // One item a month of the range, zero for the months without sales.
    void GetSalesByArticle(int16_t article, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                           std::vector<VentesTotalItem>& out, double& outAmount, double& outQuantity);
    void GetSalesByClient(int16_t client, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                          std::vector<VentesTotalItem>& out, double& outAmount, double& outQuantity);
    void PurgeSalesTotals();

    // --- Dashboard: one item a month of the range and their sum.
    void GetDashboard(uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                      std::vector<TdBTotalItem>& out, TdBTotalItem& outSum);
    // The day against which due dates are judged (today unless told, for tests).
    void SetToday(CPDate today) { fToday = today; }

    // --- The sales-documents list's rows, parked here.
    void StoreSalesListRows(const CPArray_T<FacturesDataItem>& rows);
    // The rows in place of those kept, whether or not they were taken.
    void ReplaceSalesListRows(const CPArray_T<FacturesDataItem>& rows);
    bool TakeSalesListRows(CPArray_T<FacturesDataItem>& out);

    // Version 2, marker, rows, end marker. Another version raises bare code 5;
    // a wrong marker, count or end marker "Problèmes de lecture du compte !",
    // leaving the rows empty and not loaded.
    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    void WriteToStream(CPStream& stream, const CPDataFormat* format) override;

    DeviseCode GetCurrentDeviseCode() const { return fCurrentDeviseCode; }
    ResID GetCurrentDeviseId() const { return fCurrentDeviseId; }

private:
    // An account's ids to the group's, by name, built once and rebuilt when
    // a set of either side changes.
    struct CompteIds {
        std::unordered_map<ResID, ResID> categories, tiers, affaires;
        std::vector<CPResourceSet*> sets; // the account's sets listened to
        bool built = false;
    };
    CompteIds& IdsOf(QLMCompte& compte);
    void BuildIds(QLMCompte& compte, CompteIds& ids);
    void ForgetIds(QLMCompte& compte);
    void InvalidateIds();
    static ResID MapId(const std::unordered_map<ResID, ResID>& map, ResID id);
    // Sets the current account, its currency and its maps; false when the
    // account is not one of the group's.
    bool SetCurrentCompte(QLMCompte& compte);
    double Convert(double amount) const;
    // The open accounts by their position in the group (index 0 unused).
    std::vector<QLMCompte*> OpenComptesByPosition();
    Operation Converted(const Operation& op) const;
    SousOperation Converted(const SousOperation& sousOp) const;
    bool ReadParticipation(QLMCompte& compte, UserCompte& record, int16_t* outPosition = nullptr);
    // The account's position in the group, kept until the group's accounts change.
    bool PositionOf(QLMCompte& compte, int16_t& outPosition);
    static QLMTotauxKinds KindsOf(const UserCompte& record);
    bool IsComptesKind(const QLMTotauxKinds& kinds) const;
    bool Wants(const QLMTotauxKinds& kinds, int member) const;
    void RecomputeKeyedBy(CPResourceSet* set);
    void RecomputeWhole();
    void RegisterOn(QLMCompte& compte);
    void UnregisterFrom(QLMCompte& compte);
    bool ListensTo(const CPBroadcaster* broadcaster) const;

    // The dashboard part of an amount already converted, under the keys of
    // the record (group ids).
    void AddDashboardAmount(double amount, uint8_t status, ResID categorie, ResID tiers, int16_t month, CPDate date,
                            bool receipt, bool silent);
    void AddDashboardOperation(const Operation& op, double sign, bool silent);
    void MoveDashboardSousOperation(const Operation& op, const SousOperation& sousOp, double sign, bool silent);
    TdBTotalItem& DashboardItem(uint16_t month, uint16_t year);
    // sign +1 adds the document, -1 takes it back; sales and dashboard say which kinds.
    void AddSalesDocumentKinds(const QLMUserFacture& document, double sign, bool silent, bool sales, bool dashboard);
    void AddSalesItem(std::vector<VentesTotalItem>& array, int16_t id, uint16_t month, uint16_t year, double quantity,
                      double amount, bool silent);
    void AddDashboardDocument(const QLMUserFacture& document, double sign, bool silent);
    void GetSales(const std::vector<VentesTotalItem>& array, int16_t id, uint16_t fromMonth, uint16_t fromYear,
                  uint16_t toMonth, uint16_t toYear, std::vector<VentesTotalItem>& out, double& outAmount,
                  double& outQuantity);
    void EnsureSales();
    void EnsureDashboard();
    CPDate Today() const;

    QLMUserPreferences& fGroup;
    bool fOpened = false;
    CPResourceSet* fRudavarSet = nullptr;
    CPResourceSet* fDevisesSet = nullptr;
    CPResourceSet* fCategoriesSet = nullptr;
    CPResourceSet* fAffectationsSet = nullptr;
    CPResourceSet* fModesSet = nullptr;
    CPResourceSet* fFiltersSet = nullptr;
    CPResourceSet* fFilterSetsSet = nullptr;
    CPResourceSet* fTitresSet = nullptr;
    CPResourceSet* fPostesSet = nullptr;
    CPResourceSet* fTiersSet = nullptr;
    CPResourceSet* fAffairesSet = nullptr;
    CPResourceSet* fArticlesSet = nullptr;
    CPResourceSet* fTauxTVASet = nullptr;

    bool fSalesEnabled = false;
    bool fDashboardEnabled = false;
    std::vector<VentesTotalItem> fSalesByArticle;
    std::vector<VentesTotalItem> fSalesByClient;
    std::vector<TdBTotalItem> fDashboard;
    CPDate fDashboardDay = 0; // the day its unpaid and overdue counts were judged on
    CPDate fToday = 0;
    CPEncodableArray_T<FacturesDataItem> fSalesListCache;
    bool fSalesListCacheLoaded = false;

    DeviseCode fCurrentDeviseCode{};
    ResID fCurrentDeviseId = 0;
    // The current account's rate and the group's decimals, read once while an
    // account is loaded whole (fRateKept), and the budget items of the
    // categories met; otherwise every amount asks the group.
    double fCurrentRate = 1.0;
    int16_t fCurrentDecimals = 2;
    bool fRateKept = false;
    std::unordered_map<ResID, ResID> fPosteOfCategorie; // group category to budget item (0 none), that load's
    CompteIds* fCurrentIds = nullptr;
    QLMCompte* fCurrentCompte = nullptr;
    std::unordered_map<QLMCompte*, std::unique_ptr<CompteIds>> fIds;
    // The kinds of the group's categories and third parties, the dashboard's keys.
    std::unordered_map<ResID, uint8_t> fCategoryKinds, fTiersKinds;
    std::unordered_map<const QLMCompte*, int16_t> fPositions;
    std::vector<QLMCompte*> fClosing; // accounts whose close is under way, left out of the walks
    bool fRecomputing = false;
    // The runs of changes of the categories, third parties and deals.
    CPResourceRunHold fKeyedRuns[3];
};
