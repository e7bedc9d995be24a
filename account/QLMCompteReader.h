// What a reader of an account file that is not open as an account gives:
// its currency and balances, its live operations and sub-operations in
// storage order, and the names behind the ids an operation holds. The file
// class's reader opens the file and builds the name sets; positions are its
// own and mean something only to it.
#pragma once

#include "core/CPTypes.h"
#include "records/MontantSet.h"
#include "records/Operation.h"

class CPResourceSet;

// The names of an operation's records; empty for an id that is 0 or not in its set.
struct QLMCompteReaderNames {
    Str255 categorie = {0};
    Str255 affectation = {0};
    Str255 affaire = {0};
    Str255 tiers = {0};
    Str255 mode = {0};
    Str255 titre = {0};
};

class QLMCompteReader {
public:
    virtual ~QLMCompteReader() = default;

    // The account's own currency; none when it keeps none.
    virtual DeviseCode GetDevise() = 0;
    virtual void GetReport(MontantSet& out) = 0;
    virtual void GetSoldes(MontantSet& out) = 0;
    virtual bool GetFirstOperation(Operation& out, uint32_t& position) = 0;
    virtual bool GetNextOperation(Operation& op, uint32_t& position) = 0;
    virtual bool GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) = 0;
    virtual bool GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position) = 0;
    // By the data id of the operation's record header.
    virtual bool GetFirstSousOperation(const Operation& op, SousOperation& out, uint32_t& position);
    virtual bool GetNextSousOperation(const Operation& op, SousOperation& sousOp, uint32_t& position);
    virtual CPResourceSet* GetCategoriesSet() = 0;
    virtual CPResourceSet* GetAffectationsSet() = 0;
    virtual CPResourceSet* GetModesSet() = 0;
    virtual CPResourceSet* GetTitresSet() = 0;
    virtual CPResourceSet* GetAffairesSet() = 0;
    virtual CPResourceSet* GetTiersSet() = 0;

    // The reads with the names resolved; false at the end, with the record
    // in its default state and every name empty.
    bool ReadFirstOperation(Operation& out, QLMCompteReaderNames& names, uint32_t& position);
    bool ReadNextOperation(Operation& op, QLMCompteReaderNames& names, uint32_t& position);
    // Sub-operations give the category, allocation and deal names only.
    bool ReadFirstSousOperationOf(int32_t opDataId, SousOperation& out, QLMCompteReaderNames& names,
                                  uint32_t& position);
    bool ReadNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, QLMCompteReaderNames& names,
                                 uint32_t& position);
    bool ReadFirstSousOperation(const Operation& op, SousOperation& out, QLMCompteReaderNames& names,
                                uint32_t& position);
    bool ReadNextSousOperation(const Operation& op, SousOperation& sousOp, QLMCompteReaderNames& names,
                               uint32_t& position);

private:
    bool ResolveOperation(bool found, Operation& op, QLMCompteReaderNames& names);
    bool ResolveSousOperation(bool found, SousOperation& sousOp, QLMCompteReaderNames& names);
};
