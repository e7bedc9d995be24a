// The reader of a closed account file: the file opened read-only, its
// header, its live operations and sub-operations (those an opening of the
// account would walk: after the history area, up to the totals trailer),
// and six name sets over its resources.
#pragma once

#include "account/QLMCompteReader.h"
#include "core/CPFilePath.h"
#include "documents/CMacFileStream.h"
#include "documents/MacResourceStorage.h"
#include "documents/QLM3SlotWalker.h"
#include "records/OperationRecords.h"

#include <memory>

class QLM3CompteReader : public QLMCompteReader {
public:
    // Raises the platform's error for a file that cannot be opened, and the
    // damaged-file message (list 351 item 12) for one without an account header.
    explicit QLM3CompteReader(const CPFileSpec& spec);
    ~QLM3CompteReader() override;
    QLM3CompteReader(const QLM3CompteReader&) = delete;
    QLM3CompteReader& operator=(const QLM3CompteReader&) = delete;

    DeviseCode GetDevise() override;
    void GetReport(MontantSet& out) override;
    void GetSoldes(MontantSet& out) override;
    bool GetFirstOperation(Operation& out, uint32_t& position) override;
    bool GetNextOperation(Operation& op, uint32_t& position) override;
    bool GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) override;
    bool GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position) override;
    CPResourceSet* GetCategoriesSet() override { return fCategories.get(); }
    CPResourceSet* GetAffectationsSet() override { return fAffectations.get(); }
    CPResourceSet* GetModesSet() override { return fModes.get(); }
    CPResourceSet* GetTitresSet() override { return fTitres.get(); }
    CPResourceSet* GetAffairesSet() override { return fAffaires.get(); }
    CPResourceSet* GetTiersSet() override { return fTiers.get(); }

private:
    std::unique_ptr<CMacFileStream> fStream;
    MacResourceStorage fStorage;
    CompteInfos fInfos;
    QLM3SlotWalker fSlots;
    bool fLoaded = false;
    std::unique_ptr<CPResourceSet> fCategories, fAffectations, fModes, fTitres, fAffaires, fTiers;
};
