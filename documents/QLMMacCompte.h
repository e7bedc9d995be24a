// The file side of an account: QLMMacCompte keeps the file spec and the
// document's stream (data fork and resources) and reads the balances of a
// closed account file; QLMCarbonCompte adds the resource storages (the main
// one on the file's resources, the alias one on the ".alias.rsrc" side file
// when there is one). QLM3Compte (documents/QLM3Compte.h) completes them.
#pragma once

#include "account/QLMCompte.h"
#include "documents/CMacFileStream.h"
#include "documents/MacResourceStorage.h"

#include <memory>

class QLMMacCompte : public QLMCompte {
public:
    QLMMacCompte(QLMCompteContainer* container, QLMCompteGroup* group, const QLMCompteTotauxFactory& makeTotaux,
                 const CPFileSpec& spec);

    // The file name without its extension.
    void GetName(StringPtr out) const override;
    void GetFileSpec(CPFileSpec& out) const override { out = fSpec; }
    bool IsSameFile(const CPFileSpec& spec) const override;
    CMacFileStream* GetFileStream() const { return fStream.get(); }

    // The report and movement balances of a closed account file, read from
    // its header without opening it as an account; false when the file is
    // missing, no account file or damaged.
    static bool ReadClosedFileHeader(const CPFileSpec& spec, MontantSet& report, MontantSet& soldes);

protected:
    // False for an account open in the group; errors are shown, then false.
    bool ReadClosedFileSoldes(const CPFileSpec& spec, MontantSet& report, MontantSet& soldes) override;

    CPFileSpec fSpec;
    std::unique_ptr<CMacFileStream> fStream;
    std::unique_ptr<CMacFileStream> fAliasStream;
};

class QLMCarbonCompte : public QLMMacCompte {
public:
    using QLMMacCompte::QLMMacCompte;

    CPResourceStorage* GetStorage() override { return &fStorage; }
    MacResourceStorage& GetResourceStorage() { return fStorage; }
    // The alias records' storage: the side file's when it is open.
    CPResourceStorage* GetAliasStorage() override { return fAliasStorage ? fAliasStorage.get() : &fStorage; }
    bool CanStoreAliases() const { return true; }

protected:
    MacResourceStorage fStorage;
    std::unique_ptr<MacResourceStorage> fAliasStorage;
};
