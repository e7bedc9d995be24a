// The two untyped sets of an account: 'HIER' keeps the user order of every
// sortable set (one array record by the set's order id), 'PREF' the
// settings records, each converted by the layout its id names.
#pragma once

#include "storage/CPResourceSet.h"

class QLMCompte;

class QLMCompteResIndexesSet : public CPResourceSet {
public:
    QLMCompteResIndexesSet(QLMCompte* compte, CPResourceStorage* storage);
    QLMCompte* GetCompte() const { return fCompte; }
    bool WantsUniqueNames() override { return false; }
    // The order arrays convert their own items.
    void ConvertToFormat(ResID, void*, int32_t, const CPDataFormat&) override {}
    void ConvertFromFormat(ResID, void*, int32_t, const CPDataFormat&) override {}
    void SetResource(ResID id, ConstStringPtr name, const void* data, int32_t count) override;

private:
    QLMCompte* fCompte; // not owned
};

class QLMComptePreferencesSet : public CPResourceSet {
public:
    QLMComptePreferencesSet(QLMCompte* compte, CPResourceStorage* storage);
    QLMCompte* GetCompte() const { return fCompte; }
    bool WantsUniqueNames() override { return false; }
    // An id that names no layout is stored as it is, with the alert sound.
    void ConvertToFormat(ResID id, void* record, int32_t count, const CPDataFormat& format) override;
    void ConvertFromFormat(ResID id, void* record, int32_t count, const CPDataFormat& format) override;
    void SetResource(ResID id, ConstStringPtr name, const void* data, int32_t count) override;

private:
    void Convert(ResID id, void* record, int32_t count, const CPDataFormat& format, bool toFormat);
    QLMCompte* fCompte; // not owned
};
