// The account's smaller sets: VAT rates ('TVA ', order 1004; a rate in use
// may not be deleted, a deleted one is cleared everywhere first), the
// dictionary ('TIER', 1013; words that are only names), the bank-label
// rules ('LIBM', 1010) and the named list presentations ('LCOL', in name
// order, bodies written by the lists).
#pragma once

#include "documents/QLMCompteReferencedSet.h"

class QLMCompteTauxTVASet : public QLMCompteReferencedSet_T<TauxTVA, QLMCompteResourceKind::kTauxTVA> {
public:
    QLMCompteTauxTVASet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    // Then 'CPTE' 22 with the account; copies stored by InsertRecord send none.
    void AddRecord(ResID id, StringPtr name, const TauxTVA& record, int16_t* outPosition = nullptr) override;
    bool RunRecordEditDialog(StringPtr name, TauxTVA& record) override;
};

class QLMCompteDicoSet : public CPSortableResourceSet_T<CPNullStruct>, public QLMCompteSetLink {
public:
    QLMCompteDicoSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    // Asks for the word only; the record is left as it is.
    bool RunRecordEditDialog(StringPtr name, CPNullStruct& record) override;
};

class QLMCompteLibellesSet : public QLMCompteSortableSet_T<LibelleTelematique> {
public:
    QLMCompteLibellesSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    bool RunRecordEditDialog(StringPtr name, LibelleTelematique& record) override;
};

class QLMCompteListColumnsSet : public QLMCompteRawSortedSet {
public:
    QLMCompteListColumnsSet(QLMCompte* compte, CPResourceStorage* storage)
        : QLMCompteRawSortedSet(compte, storage, CPFourCC("LCOL"))
    {
    }
    StringPtr GetItemsLabel(StringPtr outLabel) override;
    // Asks for the presentation's name only; the body stays as it is.
    bool RunEditDialog(StringPtr name, void* record, uint32_t count) override;
};
