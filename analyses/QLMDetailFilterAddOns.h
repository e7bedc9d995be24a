// The add-ons of one account's detail filters: a range of dates, a stored
// selection, a category, a type of category, a stored filter and an allocation;
// and the bases the group's add-ons share with them: a criterion on one field
// of the lines, one record of a set under its name.
#pragma once

#include "account/QLMDetailFilterAddOn.h"
#include "account/selection/QLMStoredFilterAddOn.h"
#include "core/CPBroadcaster.h"
#include "core/CPDataFormat.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "records/CPRecordLayout.h"

class CPResourceSet;

// The name of a record of a set; empty for 0 or a record the set lacks.
void QLMReadRecordName(CPResourceSet* set, ResID id, CPPString& out);
// Whether an account's record (0: none) stands for the group's (0: none):
// by its name, ignoring case, since accounts number their records on their own.
bool QLMIsRecordNamed(CPResourceSet* own, ResID id, ResID groupId, const CPPString& groupName);

// Operations cleared (or, uncleared, dated) from the first date (0: any) to
// the last, by day.
class QLMDatesFilterAddOn : public QLMDetailFilterAddOn {
public:
    QLMDatesFilterAddOn(CPDate first, CPDate last) : fFirst(first), fLast(last) {}
    void AppendDescription(StringPtr text) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;

    CPDate GetFirstDate() const { return fFirst; }

private:
    CPDate fFirst;
    CPDate fLast;
};

// A stored selection under a name (which the description shows).
class QLMSelectionFilterAddOn : public QLMStoredSelectionAddOn {
public:
    QLMSelectionFilterAddOn(ConstStringPtr name, Handle selection, const CPDataFormat& format)
        : QLMStoredSelectionAddOn(selection, format), fName(name)
    {
    }
    void AppendDescription(StringPtr text) override { QLMAppendDescriptionPart(text, fName.View()); }

private:
    CPPString fName;
};

// Exactly one category id of the account.
class QLMCompteCategorieFilterAddOn : public QLMDetailFilterAddOn {
public:
    QLMCompteCategorieFilterAddOn(QLMCompte& compte, ResID categorie) : fCompte(compte), fCategorie(categorie) {}
    void AppendDescription(StringPtr text) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;

private:
    QLMCompte& fCompte;
    ResID fCategorie;
};

// The account's categories of one type (0: every category); an operation
// without category never passes. The description is left as it is.
class QLMCompteTypeOfCategorieFilterAddOn : public QLMDetailFilterAddOn {
public:
    QLMCompteTypeOfCategorieFilterAddOn(QLMCompte& compte, uint8_t type) : fCompte(compte), fType(type) {}
    void AppendDescription(StringPtr) override {}
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    bool IsMember(ResID categorie);

private:
    QLMCompte& fCompte;
    uint8_t fType;
};

// A stored filter of the account.
class QLMCompteFiltreFilterAddOn : public QLMStoredFilterAddOn {
public:
    QLMCompteFiltreFilterAddOn(QLMCompte& compte, ResID filter);
};

// A criterion on one field of the lines, a sub-operation tested on its own
// field, never on its operation's.
class QLMFieldFilterAddOn : public QLMDetailFilterAddOn {
public:
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;

protected:
    QLMFieldFilterAddOn(CPField<int16_t> opField, CPField<int16_t> sousOpField)
        : fOpField(opField), fSousOpField(sousOpField)
    {
    }
    // Whether a line holding that record (0: none) of the account passes.
    virtual bool AcceptsRecord(QLMCompte& compte, ResID record) = 0;

private:
    CPField<int16_t> fOpField, fSousOpField;
};

// One record of a set (0: the lines without one), or every record, the lines
// without one too when asked. Its name, which the description shows, follows
// the set: read again on any change, emptied when the record goes.
class QLMRecordFilterAddOn : public QLMFieldFilterAddOn, public CPListener {
public:
    ~QLMRecordFilterAddOn() override;

    // ", " and the name, for one record other than 0.
    void AppendDescription(StringPtr text) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    std::string_view GetRecordName() const { return fName.View(); }

protected:
    // Every record; with withoutRecord every line.
    QLMRecordFilterAddOn(CPResourceSet* set, CPField<int16_t> opField, CPField<int16_t> sousOpField,
                         bool withoutRecord);
    QLMRecordFilterAddOn(CPResourceSet* set, CPField<int16_t> opField, CPField<int16_t> sousOpField, ResID id);

    bool AcceptsRecord(QLMCompte& compte, ResID record) override;
    // Whether the account's record (0: none) is the one record: by its id here.
    virtual bool IsRecord(QLMCompte& compte, ResID record) const;

    CPResourceSet* GetSet() const { return fSet; }
    ResID GetRecordId() const { return fId; }
    const CPPString& GetName() const { return fName; }

private:
    CPResourceSet* fSet; // not owned
    bool fAny;
    bool fWithout;
    ResID fId = 0;
    CPPString fName;
};

// One allocation of the account (0: the records without allocation), or every one.
class QLMCompteAffectationFilterAddOn : public QLMRecordFilterAddOn {
public:
    // Every allocation, operations without one included.
    explicit QLMCompteAffectationFilterAddOn(QLMCompte& compte);
    QLMCompteAffectationFilterAddOn(QLMCompte& compte, ResID affectation);
};

// One record of the rows (a category) and one of the columns (an
// allocation) of a cross table, 0 taking the records without; the owner
// says how an account's records match them. The names follow the sets.
class QLMCrossFilterAddOn : public QLMDetailFilterAddOn, public CPListener {
public:
    ~QLMCrossFilterAddOn() override;

    void AppendDescription(StringPtr text) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    // A name is read again on any change of its set.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

protected:
    QLMCrossFilterAddOn(CPResourceSet* categories, ResID categorie, CPResourceSet* affectations, ResID affectation);
    // Whether a line's category and allocation are the add-on's.
    virtual bool Accepts(QLMCompte& compte, ResID categorie, ResID affectation) const = 0;

    ResID fCategorie;
    CPPString fCategorieName;
    ResID fAffectation;
    CPPString fAffectationName;

private:
    void ReadNames();

    CPResourceSet* fCategories;
    CPResourceSet* fAffectations;
};
