// The totals engine: for the operations of one account or of a whole group,
// running totals by category, budget poste, third party, deal and filter,
// the three treasury cumulations and the securities totals, kept current as
// operations and sub-operations come, change and go.
//
// The owner (an account's or the group's totals) supplies the sets, feeds
// the operations and caches the totals. A per-key update is one binary
// search and an in-place update or one insertion; while silent, keys not yet
// met wait aside and are merged into their array in one pass before the
// next read. A full load is silent and ends with one 'TOTO' 3 and one 'TOTO' 2.
#pragma once

#include <memory>
#include <span>

#include "account/FiltreItem.h"
#include "account/QLMTotauxItems.h"
#include "account/TresorCumul.h"
#include "core/CPBroadcaster.h"
#include "core/CPPeriod.h"
#include "records/Operation.h"
#include "storage/CPResourceRunHold.h"

#include <utility>
#include <vector>

class CPResourceSet;
class QLMCompte;

// Members: 0 categories, 1 filters, 2 treasury, 3 securities, 4 postes,
// 5 third parties, 6 deals, 7 and 8 kinds of a subclass.
struct QLMTotauxKinds {
    bool kind[9] = {};

    static QLMTotauxKinds All();
    // Kind codes: 1 treasury, 2 categories, 3 filters, 4 securities, 5 postes,
    // 6 third parties, 7 deals, 8 and 9 the subclass kinds; others select nothing.
    static QLMTotauxKinds FromCode(int16_t code);
    bool operator[](int member) const { return kind[member]; }
};

enum : int {
    kTotauxCategories = 0, kTotauxFiltres, kTotauxTresor, kTotauxTitres, kTotauxPostes, kTotauxTiers, kTotauxAffaires
};
enum : int16_t {
    kKindTresor = 1, kKindCategories, kKindFiltres, kKindTitres, kKindPostes, kKindTiers, kKindAffaires
};

enum class QLMTresorCumulKind : int16_t { kBank = 0, kReal = 1, kFinal = 2 };

// The vertical axis of the treasury curve and what it is drawn from.
struct QLMTresorCurveRequest {
    double verticalScale = 1.0; // pixels per currency unit
    int16_t horizontalScale = 1; // pixels per day
    bool showBank = true, showReal = true, showFinal = true;
    int16_t width = 0;  // out
    int16_t height = 0; // out
    CPPeriod period{0, 0};
    TresorCumul* extra = nullptr; // an additional curve, not owned
};
struct QLMTresorCurveScale {
    double verticalScale = 0.0;
    int16_t horizontalScale = 0;
    int16_t width = 0, height = 0;
    int16_t topPixels = 0;
    double minimum = 0.0, maximum = 0.0;
    double top = 0.0, bottom = 0.0, step = 0.0;
    CPDate start = 0, end = 0;
};

class QLMTotaux : public CPListener, public CPBroadcaster {
public:
    QLMTotaux();
    ~QLMTotaux() override;
    QLMTotaux(const QLMTotaux&) = delete;
    QLMTotaux& operator=(const QLMTotaux&) = delete;

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    virtual void ClearAll();
    virtual void ClearKind(int16_t code);
    virtual void RecomputeAll();
    virtual void RecomputeKind(int16_t code);
    virtual void LoadCompteAll(QLMCompte& compte, bool newFiltersOnly);
    virtual void LoadCompteKind(QLMCompte& compte, int16_t code, bool newFiltersOnly);

    virtual CPResourceSet* GetCategoriesSet() = 0;
    virtual CPResourceSet* GetAffectationsSet() = 0;
    virtual CPResourceSet* GetModesSet() = 0;
    virtual CPResourceSet* GetPostesSet() = 0;
    virtual CPResourceSet* GetFiltersSet() = 0;
    virtual CPResourceSet* GetFiltersSetsSet() = 0;
    virtual CPResourceSet* GetTitresSet() = 0;
    virtual CPResourceSet* GetTiersSet() = 0;
    virtual CPResourceSet* GetAffairesSet() = 0;
    virtual CPResourceSet* GetTauxTVASet() = 0;
    // Hands the owner's opening balances to SetInitialBalances.
    virtual void InitTresorStart() = 0;

    // --- Feeding; a kind is updated when selected and enabled.
    virtual void AddOperation(QLMCompte& compte, const Operation& op, const QLMTotauxKinds& kinds, bool silent,
                              bool newFiltersOnly);
    virtual void ReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp,
                                  const QLMTotauxKinds& kinds);
    virtual void RemoveOperation(QLMCompte& compte, const Operation& op, const QLMTotauxKinds& kinds);
    // Sub-operations never touch the treasury or the securities.
    virtual void AddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                  const QLMTotauxKinds& kinds, bool silent, bool newFiltersOnly);
    virtual void ReplaceSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& oldSousOp,
                                      const SousOperation& newSousOp, const QLMTotauxKinds& kinds);
    virtual void RemoveSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                     const QLMTotauxKinds& kinds);

    // --- Categories, postes, third parties, deals
    virtual void PurgeCategories();
    virtual void EnableCategories();
    virtual void AddCategorieAmount(uint8_t status, ResID categorie, CPDate date, int16_t month, double amount,
                                    bool credit, bool silent);
    virtual void PurgePostes();
    virtual void EnablePostes();
    // The id is a category; the poste holding it is looked up.
    virtual void AddPosteAmount(uint8_t status, ResID categorie, CPDate date, int16_t month, double amount,
                                bool credit, bool silent);
    virtual void PurgeTiers();
    virtual void EnableTiers();
    virtual void AddTiersAmount(uint8_t status, ResID tiers, CPDate date, int16_t month, double amount, bool credit,
                                bool silent);
    virtual void PurgeAffaires();
    virtual void EnableAffaires();
    virtual void AddAffaireAmount(uint8_t status, ResID affaire, CPDate date, int16_t month, double amount,
                                  bool credit, bool silent);
    // The poste of the postes set that holds the category; none by default.
    virtual bool FindPosteOfCategorie(ResID categorie, ResID& outPoste);

    void GetCategorieTotal(ResID categorie, uint16_t month, uint16_t year, ExtMontantSet& out);
    void GetPosteTotal(ResID poste, uint16_t month, uint16_t year, ExtMontantSet& out);
    void GetTiersTotal(ResID tiers, uint16_t month, uint16_t year, ExtMontantSet& out);
    void GetAffaireTotal(ResID affaire, uint16_t month, uint16_t year, ExtMontantSet& out);
    void GetCategorieTotalsByMonth(ResID categorie, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                   uint16_t lastYear, CPArray_T<CatTotalItem>& out, ExtMontantSet& total);
    void GetPosteTotalsByMonth(ResID poste, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                               uint16_t lastYear, CPArray_T<PosteTotalItem>& out, ExtMontantSet& total);
    void GetTiersTotalsByMonth(ResID tiers, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                               uint16_t lastYear, CPArray_T<TiersTotalItem>& out, ExtMontantSet& total);
    void GetAffaireTotalsByMonth(ResID affaire, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                 uint16_t lastYear, CPArray_T<AffaireTotalItem>& out, ExtMontantSet& total);
    const ExtMontantSet& GetCategoriesGrandTotal() const { return fCatTotal; }
    const ExtMontantSet& GetTiersGrandTotal() const { return fTiersTotal; }
    const ExtMontantSet& GetAffairesGrandTotal() const { return fAffairesTotal; }
    const CatTotalArray& GetCategorieItems() const;
    const TiersTotalArray& GetTiersItems() const;
    const AffaireTotalArray& GetAffaireItems() const;

    void SetTiersAmountsIncludeTVA(bool flag);
    bool TiersAmountsIncludeTVA() const { return fTiersWithTva; }
    void SetAffairesAmountsIncludeTVA(bool flag);
    bool AffairesAmountsIncludeTVA() const { return fAffairesWithTva; }

    // --- Filters
    virtual void RecomputeFilters();
    virtual void EnableFilters();
    void SetSelectionMatcher(QLMSelectionMatcher* matcher) { fMatcher = matcher; }
    QLMSelectionMatcher* GetSelectionMatcher() const { return fMatcher ? fMatcher : QLMGetSelectionMatcher(); }
    void BuildFilterItems();
    void AddOperationToFilters(QLMCompte& compte, const Operation& op, bool silent, bool newOnly);
    void RemoveOperationFromFilters(QLMCompte& compte, const Operation& op);
    void AddSousOperationToFilters(QLMCompte& compte, const Operation& op, const SousOperation& sousOp, bool silent,
                                   bool newOnly);
    void RemoveSousOperationFromFilters(QLMCompte& compte, const Operation& op, const SousOperation& sousOp);
    void AddFilterAmount(uint8_t status, uint32_t index, CPDate date, int16_t month, double amount, bool credit,
                         bool silent);
    void AddFiltre(ResID id);
    void ReplaceFiltre(ResID id);
    void PurgeFiltres();
    void ResetFilterNewFlags();
    bool FindFiltreItem(ResID id, FiltreItem& out);
    void GetFilterTotal(ResID id, uint16_t month, uint16_t year, ExtMontantSet& out);
    bool GetFirstFilterTotal(ResID id, uint16_t& month, uint16_t& year, ExtMontantSet& amounts, int32_t& index);
    bool GetNextFilterTotal(ResID id, uint16_t& month, uint16_t& year, ExtMontantSet& amounts, int32_t& index);
    void GetFilterTotalsByMonth(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                uint16_t lastYear, CPArray_T<FiltreTotalItem>& out, ExtMontantSet& total);
    const FiltresArray& GetFiltreItems() const { return fFiltres; }

    // --- Treasury
    virtual void EnableTreasury();
    void SetInitialBalances(const MontantSet& opening);
    void GetInitialBalances(MontantSet& out) const;
    TresorCumul& GetTresorCumul(QLMTresorCumulKind kind);
    // The balances the date's day ends with: pointe the bank balance, engage the real one, prevu the final one.
    void GetBalancesAt(CPDate date, MontantSet& out);
    void ComputeCurveScale(QLMTresorCurveRequest& request, QLMTresorCurveScale& out);
    // On the bank cumulation, the balance each day ends with; spread is the standard deviation.
    void GetDailyStatistics(CPDate first, CPDate last, double& outMin, double& outMax, double& outMean,
                            double& outSpread);

    // --- Securities
    virtual void SetTitresPeriod(const CPPeriod& period);
    virtual bool InitTitreTotalItem(ResID id, const Titre& titre, TitreTotalItem& item);
    virtual void AddTitreOperation(QLMCompte& compte, ResID id, CPDate date, uint8_t status, bool purchase,
                                   double quantity, double amount, bool silent) = 0;
    virtual void AddTitreOperationRecord(QLMCompte& compte, ResID id, const Titre& titre, CPDate date,
                                         uint8_t status, double quantity, double amount, bool purchase, bool silent);
    void GetTitrePeriodValues(QLMCompte& compte, const CPPeriod& period, ResID id, TitreTotalValues& out);
    void ComputeTitreTaxData(QLMCompte& compte, const CPPeriod& period, ResID id, double& outGain,
                             float& outPercentage, double& outOpeningCost, double& outClosingCost, bool prevu,
                             bool engage, bool pointe);
    void GetTitresPlusValue(MontantSet& out);
    const TitreTotalItem& GetTitresGrandTotal() const { return fTitresTotal; }
    const TitreTotalArray& GetTitreItems() const { return fTitres; }
    const CPPeriod& GetTitresPeriod() const { return fTitresPeriod; }

    // --- Kinds
    virtual void Clear(const QLMTotauxKinds& kinds);
    virtual void RecomputeKinds(const QLMTotauxKinds& kinds);
    virtual void BeginRecompute(const QLMTotauxKinds& kinds);
    virtual void EndRecompute(const QLMTotauxKinds& kinds);
    virtual void LoadCompte(QLMCompte& compte, const QLMTotauxKinds& kinds, bool silent, bool newFiltersOnly);
    // One operation of a load with its sub-operations; then, once all are in, EndLoadCompte.
    void LoadOperation(QLMCompte& compte, const Operation& op, std::span<const SousOperation> sousOps,
                       const QLMTotauxKinds& kinds, bool silent, bool newFiltersOnly);
    void EndLoadCompte(QLMCompte& compte);
    bool IsKindEnabled(int member) const { return fEnabled[member]; }

protected:
    // The keys a silent load left aside, merged into the keyed arrays; every
    // reader of those arrays calls it first.
    void MergePendingKeys() const;
    // The same for the treasury: the dates a silent load into empty
    // cumulations gathered, handed to them.
    void MergeTresorLoad();

    bool fEnabled[7] = {};
    bool fTiersWithTva = true;
    bool fAffairesWithTva = true;
    // Mutable: a const read merges the pending keys in first.
    mutable CatTotalArray fCategories;
    ExtMontantSet fCatTotal;
    mutable PosteTotalArray fPostes;
    FiltresArray fFiltres;
    CPPeriod fTitresPeriod{0, 0};
    TitreTotalArray fTitres;
    TitreTotalItem fTitresTotal;
    TresorCumul fTresor[3];
    TresorLoad fTresorLoad;
    mutable TiersTotalArray fTiers;
    ExtMontantSet fTiersTotal;
    mutable AffaireTotalArray fAffaires;
    ExtMontantSet fAffairesTotal;

private:
    // The keys met while silent and not in their sorted array, each summed in
    // place: inserting each into the array moved its tail every time, a cost
    // growing with the square of the keys.
    struct PendingKeys {
        // Six amounts as bytes, left unset until a key takes them.
        struct Amounts {
            unsigned char bytes[sizeof(ExtMontantSet)];
        };
        // Open addressing over the packed keys, at most half full: a load
        // looks one up for every amount, without a division or a node. A
        // slot's amounts lie at its own index, so that they are reached
        // without waiting for a position read first.
        std::vector<uint64_t> keys; // a power of two of them; 0 free, or the packed key with kTaken
        std::unique_ptr<Amounts[]> amounts;
        size_t count = 0;
        static constexpr uint64_t kTaken = uint64_t(1) << 63;
        unsigned char* Find(uint64_t key);
        // The zero amounts of a key not there yet.
        unsigned char* Add(uint64_t key);
        // The slots taken, in the order of their keys.
        void Sort(std::vector<std::pair<uint64_t, uint32_t>>& out) const;
        // Empties the keys; their storage goes to the next load's.
        void Release();
        // The storage last released, and the merges' scratch.
        struct Spare;
        static Spare& SpareStorage();
    };
    template <class Item>
    static void MergeInto(CPEncodableArray_T<Item>& array, PendingKeys& pending);
    template <class Item>
    void MergeKind(CPEncodableArray_T<Item>& array) const;
    PendingKeys& PendingOf(const void* array) const;
    mutable PendingKeys fPending[4]; // categories, postes, third parties, deals

    // The calendar year and month of the date of the operation a load is
    // adding, taken once for all its amounts and for the next operations of
    // the same date (a book holds several a day): each amount asked them
    // otherwise. A load leaves the time zone as it is; the load's end, a
    // recompute's start or a clearing drops them.
    struct LoadDate {
        CPDate date = 0;
        int16_t year = 0;
        int16_t month = 0;
        bool set = false;
    };
    LoadDate fLoadDate;
    // YearOfNearestMonth, from the load's date when it is that one.
    int16_t YearOfMonth(int16_t month, CPDate date) const;

    bool Updates(const QLMTotauxKinds& kinds, int member) const { return kinds[member] && fEnabled[member]; }
    template <class Item>
    void AddKeyedAmount(CPEncodableArray_T<Item>& array, ExtMontantSet* grandTotal, int32_t message,
                        uint8_t status, ResID id, CPDate date, int16_t month, double amount, bool credit,
                        bool silent);
    // The keyed kinds: categories, postes, third parties, deals.
    bool WithTva(int member) const;
    void AddByKind(int member, uint8_t status, ResID id, CPDate date, int16_t month, double amount, bool credit,
                   bool silent);
    // sign +1 moves the sub-operation out of its operation, -1 gives it back.
    void MoveSousOperation(int member, const Operation& op, const SousOperation& sousOp, double sign, bool silent);
    void AddTresor(const Operation& op, bool remove, bool silent);
    // Enabled, and the silent load's dates handed over: before any read of the cumulations.
    void ReadyTreasury();
    bool ReadTitre(ResID id, Titre& out);
    void EnsureTitres();
    CPResourceRunHold fTitresRun;
    CPResourceSet* fFiltersSetSeen = nullptr;
    QLMSelectionMatcher* fMatcher = nullptr;
};
