// The totals engine of one account: the account's categories, filters,
// treasury and securities totals, kept current through the account's 'CPTE'
// messages, with a copy of the operation list's rows, all read and written
// as one stream (the totals cache the account file keeps while closed).
#pragma once

#include "account/QLMCompteServices.h"
#include "account/QLMOperationMessageSink.h"
#include "account/QLMTotaux.h"
#include "core/CPPersistent.h"
#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/OperationOrderingRecords.h"

#include <unordered_map>

inline void CPItemToFormat(ListDataItem& item, const CPDataFormat* format) { ListDataItemToFormat(item, format); }
inline void CPItemFromFormat(ListDataItem& item, const CPDataFormat* format) { ListDataItemFromFormat(item, format); }

class QLMCompteTotaux : public QLMTotaux,
                        public QLMCompteTotauxHooks,
                        public CPPersistent,
                        private QLMOperationMessageSink {
public:
    static constexpr uint32_t kStreamVersion = 3;

    explicit QLMCompteTotaux(QLMCompte& compte);
    ~QLMCompteTotaux() override;

    // Fetches the account's sets and listens to the account and to the
    // categories, allocations, securities, filters, third parties and deals sets.
    void Attach();

    CPResourceSet* GetCategoriesSet() override { return fCategoriesSet; }
    CPResourceSet* GetAffectationsSet() override { return fAffectationsSet; }
    CPResourceSet* GetModesSet() override { return fModesSet; }
    CPResourceSet* GetPostesSet() override { return nullptr; }
    CPResourceSet* GetFiltersSet() override { return fFiltersSet; }
    CPResourceSet* GetFiltersSetsSet() override { return fFiltersSetsSet; }
    CPResourceSet* GetTitresSet() override { return fTitresSet; }
    CPResourceSet* GetTiersSet() override { return fTiersSet; }
    CPResourceSet* GetAffairesSet() override { return fAffairesSet; }
    CPResourceSet* GetTauxTVASet() override { return fTauxTVASet; }

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void ClearAll() override;
    void RecomputeAll() override;
    bool BeginFedRecompute() override;
    void FeedOperation(const Operation& op, std::span<const SousOperation> sousOps) override;
    void EndFedRecompute() override;
    void InitTresorStart() override;
    void RecomputeFilters() override;
    void SetTitresPeriod(const CPPeriod& period) override;
    void AddTitreOperation(QLMCompte& compte, ResID id, CPDate date, uint8_t status, bool purchase, double quantity,
                           double amount, bool silent) override;
    void RecomputeKinds(const QLMTotauxKinds& kinds) override;
    void BeginRecompute(const QLMTotauxKinds& kinds) override;

    void GetTitrePeriodValues(const CPPeriod& period, ResID id, TitreTotalValues& out);
    void ComputeTitreTaxData(const CPPeriod& period, ResID id, double& outGain, float& outPercentage,
                             double& outOpeningCost, double& outClosingCost, bool prevu, bool engage, bool pointe);

    // The register's rows, kept while its display is away. Rows kept in this
    // session come back with the changes made since, which the display replays;
    // rows read back from the file come back only while no operation changed,
    // and only rows no change has touched since are written to the file.
    void StoreListRows(const CPArray_T<ListDataItem>& rows);
    // True once after the rows were stored or read back.
    bool TakeListRows(CPArray_T<ListDataItem>& out);
    // The operations of the rows stored in this session, as they were then:
    // taken back with the rows by the one who knows every change since (the
    // token the storing gave), they need not be read again. Rows read from
    // the file have none.
    struct ListOperations {
        std::unordered_map<uint32_t, Operation> operations;
        // The rows' totals and count as the list had them.
        ExtMontantSet amounts{};
        TvaMontant vat;
        int64_t count = 0;
    };
    uint64_t StoreListOperations(ListOperations&& operations);
    bool TakeListOperations(uint64_t token, ListOperations& out);

    // Raises bare code 5 for another version and "Problèmes de lecture du
    // compte !" for a wrong tag; the parts read so far stay as read.
    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    void WriteToStream(CPStream& stream, const CPDataFormat* format) override;
    // The account file's totals cache (the trailer of a closed file).
    void ReadFromStream(CPStream& stream, const CPDataFormat& format) override { ReadFromStream(stream, &format); }
    void WriteToStream(CPStream& stream, const CPDataFormat& format) override { WriteToStream(stream, &format); }
    // Reads the totals cache; when it cannot be read, nothing of it is kept and
    // the totals are computed again from the operations. False in that case.
    bool LoadFromCache(CPStream& stream, const CPDataFormat* format);
    // Clears and recomputes every kind from the operations.
    void Rebuild();
    bool IsComputed() const { return fComputed; }

    // The account's hooks.
    void BindToCompte(QLMCompte& compte) override;
    void ReportChanged(const MontantSet& cumulative) override;
    void GetTitresValuation(MontantSet& out) override;
    void GetTresorCumulation(QLMTresorKind kind, double& initial, std::vector<QLMTresorEntry>& entries) override;

    QLMCompte& GetCompte() const { return fCompte; }

private:
    void EnsureComputed();
    // The account's operation messages, every kind selected.
    void OperationAdded(const Operation& op) override;
    void OperationChanged(const Operation& oldOp, const Operation& newOp) override;
    void OperationDeleted(const Operation& op) override;
    void SousOperationAdded(const Operation& op, const SousOperation& sousOp) override;
    void SousOperationChanged(const Operation& op, const SousOperation& oldSousOp,
                              const SousOperation& newSousOp) override;
    void SousOperationDeleted(const Operation& op, const SousOperation& sousOp) override;

    QLMCompte& fCompte;
    CPResourceSet* fModesSet = nullptr;
    CPResourceSet* fCategoriesSet = nullptr;
    CPResourceSet* fAffectationsSet = nullptr;
    CPResourceSet* fFiltersSet = nullptr;
    CPResourceSet* fFiltersSetsSet = nullptr;
    CPResourceSet* fTitresSet = nullptr;
    CPResourceSet* fTiersSet = nullptr;
    CPResourceSet* fAffairesSet = nullptr;
    CPResourceSet* fTauxTVASet = nullptr;
    void RowsOutdated() { fRowsOutdated = true; }

    CPEncodableArray_T<ListDataItem> fRows{5};
    ListOperations fListOperations;
    uint64_t fListOperationsToken = 0;
    bool fRowsFilled = false;
    bool fRowsFromFile = false;
    bool fRowsOutdated = false;
    bool fComputed = false;
};
