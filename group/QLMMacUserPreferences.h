// The file side of a group: QLMMacUserPreferences keeps the group file's spec
// and its main stream and names the document after its file;
// QLMCarbonUserSociete adds the three resource storages (the group file's
// resources, "Tiers.rsrc" and "Articles.rsrc" beside it). QLM3UserPreferences
// (group/QLM3UserPreferences.h) completes them.
#pragma once

#include "documents/CMacFileStream.h"
#include "documents/MacResourceStorage.h"
#include "group/QLMUserPreferences.h"

#include <memory>

class QLMMacUserPreferences : public QLMUserPreferences {
public:
    QLMMacUserPreferences(const QLMUserServices& services, const CPFileSpec& spec,
                          CPFunctionsProvider* nextFunctions = nullptr, CPVariablesProvider* nextVariables = nullptr);

    // The file name with its extension.
    void GetFileName(StringPtr out) const override;
    void GetFileSpec(CPFileSpec& out) const override { out = fSpec; }
    void CopyFileSpec(CPFileSpec& out) const override { out = fSpec; }
    CMacFileStream* GetFileStream() const { return fStream.get(); }

protected:
    CPFileSpec fSpec;
    std::unique_ptr<CMacFileStream> fStream;
};

class QLMCarbonUserSociete : public QLMMacUserPreferences {
public:
    using QLMMacUserPreferences::QLMMacUserPreferences;

    CPResourceStorage* GetStorage() const override { return &fStorage; }
    CPResourceStorage* GetMainStorage() const { return &fStorage; }
    // File references are 'FILR' records with aliases in the main storage.
    int32_t GetFileRefKind() const override { return 1; }
    CPResourceStorage* GetFileRefStorage() const override { return &fStorage; }

protected:
    mutable MacResourceStorage fStorage;
    mutable MacResourceStorage fTiersStorage;
    mutable MacResourceStorage fArticlesStorage;
};
