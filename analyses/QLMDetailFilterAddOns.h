// The add-ons of one account's detail filters: a range of dates, a stored
// selection, a category, a type of category, a stored filter and an allocation.
#pragma once

#include "account/QLMDetailFilterAddOn.h"
#include "account/selection/QLMStoredFilterAddOn.h"
#include "core/CPBroadcaster.h"
#include "core/CPDataFormat.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"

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

// One allocation (0: the records without allocation), or every one.
class QLMCompteAffectationFilterAddOn : public QLMDetailFilterAddOn, public CPListener {
public:
    // Every allocation, operations without one included.
    explicit QLMCompteAffectationFilterAddOn(QLMCompte& compte);
    QLMCompteAffectationFilterAddOn(QLMCompte& compte, ResID affectation);
    ~QLMCompteAffectationFilterAddOn() override;
    void AppendDescription(StringPtr text) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    bool Accepts(ResID affectation) const;
    void ReadName();

    CPResourceSet* fSet;
    bool fAny;
    bool fWithout;
    ResID fAffectation;
    CPPString fName;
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
