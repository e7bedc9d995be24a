/*
 * Decides whether an operation or sub-operation meets one criterion (dates, category, type,
 * allocation or a pair of these) and appends that criterion's text to a description. Most classes
 * reduce both tests to one: dates are judged on the operation alone, the other criteria on the
 * line's own field. Add-ons built on a record or a pair of records keep copies of the names, read
 * at construction and again whenever a set they listen to reports a change. Those sets are not
 * owned, and the destructors stop listening to them.
 */
#include "analyses/QLMDetailFilterAddOns.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "records/Categorie.h"
#include "storage/CPResourceSet.h"

#include <string>

// Clearing first means that id 0, a null set and a deleted record all give an empty name.
// Listeners that read again after a change rely on this to drop a stale name.
void QLMReadRecordName(CPResourceSet* set, ResID id, CPPString& out)
{
    out.Clear();
    if (id != 0 && set && set->HasResource(id)) {
        Str255 name;
        set->GetResourceName(id, name);
        out = name;
    }
}

// Id 0 matches only group id 0. Otherwise the names decide: account record 4 "loisirs" stands for
// group record 130 "Loisirs", whatever the numbers. A group record whose name is empty matches no
// account record except through the 0/0 case, which is settled first.
bool QLMIsRecordNamed(CPResourceSet* own, ResID id, ResID groupId, const CPPString& groupName)
{
    if (id == 0)
        return groupId == 0;
    if (groupId == 0 || groupName.View().empty() || !own || !own->HasResource(id))
        return false;
    Str255 name;
    own->GetResourceName(id, name);
    return CPEqualPStrings(name, groupName.GetPtr(), false);
}

void QLMDatesFilterAddOn::AppendDescription(StringPtr text)
{
    // The text is both input and output, so it is copied, extended and written back in one go at
    // the end.
    std::string out(CPPStringView(text));
    Str255 date;
    if (!out.empty())
        out += ", ";
    // A first date of 0 leaves the start open: only the last date is shown, without the arrow.
    if (fFirst != 0) {
        out += CPPStringView(CPDateToLocalePString(fFirst, date));
        out += "->";
    }
    out += CPPStringView(CPDateToLocalePString(fLast, date));
    CPSetPString(text, out);
}

bool QLMDatesFilterAddOn::AcceptsOperation(QLMCompte&, uint32_t, const Operation& op)
{
    // The clearing date wins over the operation's date. For a range of 1 to 30 April, an operation
    // dated 28 March and cleared on 3 April passes; uncleared, it is tested on 28 March and fails.
    CPDate date = op.Get(Operation::datePointe);
    if (date == 0)
        date = op.Get(Operation::date);
    // Both ends of the range are included.
    return (fFirst == 0 || CPCompareDates(date, fFirst, false) >= 0) && CPCompareDates(date, fLast, false) <= 0;
}

bool QLMDatesFilterAddOn::AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t,
                                               const SousOperation&)
{
    // A sub-operation has no date test of its own, so all parts of an operation pass or fail
    // together with it.
    return AcceptsOperation(compte, id, op);
}

void QLMCompteCategorieFilterAddOn::AppendDescription(StringPtr text)
{
    QLMAppendNameOf(text, fCompte.GetCategoriesSet(), fCategorie);
}

bool QLMCompteCategorieFilterAddOn::AcceptsOperation(QLMCompte&, uint32_t, const Operation& op)
{
    return op.Get(Operation::categorie) == fCategorie;
}

bool QLMCompteCategorieFilterAddOn::AcceptsSousOperation(QLMCompte&, uint32_t, const Operation&, uint32_t,
                                                         const SousOperation& sousOp)
{
    // The operation's category plays no part here: a split operation can fail while one of its
    // parts passes, or the reverse.
    return sousOp.Get(SousOperation::categorie) == fCategorie;
}

bool QLMCompteTypeOfCategorieFilterAddOn::IsMember(ResID categorie)
{
    CPResourceSet* set = fCompte.GetCategoriesSet();
    // This comes before the type 0 shortcut, so even "every category" refuses lines without a
    // category or with one the set no longer holds.
    if (categorie == 0 || !set || !set->HasResource(categorie))
        return false;
    if (fType == 0)
        return true;
    Categorie record;
    // A record that cannot be read is refused, and its type is looked at only after a successful
    // read.
    return set->TryReadResource(categorie, &record, int32_t(sizeof(record))) && record.Get(Categorie::type) == fType;
}

bool QLMCompteTypeOfCategorieFilterAddOn::AcceptsOperation(QLMCompte&, uint32_t, const Operation& op)
{
    return IsMember(op.Get(Operation::categorie));
}

bool QLMCompteTypeOfCategorieFilterAddOn::AcceptsSousOperation(QLMCompte&, uint32_t, const Operation&, uint32_t,
                                                               const SousOperation& sousOp)
{
    return IsMember(sousOp.Get(SousOperation::categorie));
}

QLMCompteFiltreFilterAddOn::QLMCompteFiltreFilterAddOn(QLMCompte& compte, ResID filter)
    : QLMStoredFilterAddOn(compte.GetFiltersSet(), filter)
{
}

bool QLMFieldFilterAddOn::AcceptsOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    return AcceptsRecord(compte, op.Get(fOpField));
}

bool QLMFieldFilterAddOn::AcceptsSousOperation(QLMCompte& compte, uint32_t, const Operation&, uint32_t,
                                               const SousOperation& sousOp)
{
    return AcceptsRecord(compte, sousOp.Get(fSousOpField));
}

// The id keeps its default of 0, so no name is read and the description is left unchanged.
QLMRecordFilterAddOn::QLMRecordFilterAddOn(CPResourceSet* set, CPField<int16_t> opField,
                                           CPField<int16_t> sousOpField, bool withoutRecord)
    : QLMFieldFilterAddOn(opField, sousOpField), fSet(set), fAny(true), fWithout(withoutRecord)
{
    if (fSet)
        fSet->AddListener(this);
}

QLMRecordFilterAddOn::QLMRecordFilterAddOn(CPResourceSet* set, CPField<int16_t> opField,
                                           CPField<int16_t> sousOpField, ResID id)
    : QLMFieldFilterAddOn(opField, sousOpField), fSet(set), fAny(false), fWithout(false), fId(id)
{
    QLMReadRecordName(fSet, fId, fName);
    if (fSet)
        fSet->AddListener(this);
}

QLMRecordFilterAddOn::~QLMRecordFilterAddOn() { StopListening(); }

void QLMRecordFilterAddOn::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t, void*)
{
    // The kind of change is not examined: any resource message from this set causes a new read,
    // which covers renaming and deletion alike.
    if (code == kCPResourceMessage && fSet && broadcaster == static_cast<CPBroadcaster*>(fSet) && fId != 0)
        QLMReadRecordName(fSet, fId, fName);
}

void QLMRecordFilterAddOn::AppendDescription(StringPtr text)
{
    if (fId != 0)
        QLMAppendDescriptionPart(text, fName.View());
}

bool QLMRecordFilterAddOn::AcceptsRecord(QLMCompte& compte, ResID record)
{
    // Without a single record to match, a line holding record 0 passes only if lines without one
    // were asked for; any other record passes.
    if (fAny)
        return fWithout || record != 0;
    // This virtual call lets a derived class match by something other than the id while keeping
    // the rest.
    return IsRecord(compte, record);
}

// With an id of 0 this selects exactly the lines without a record.
bool QLMRecordFilterAddOn::IsRecord(QLMCompte&, ResID record) const { return record == fId; }

QLMCompteAffectationFilterAddOn::QLMCompteAffectationFilterAddOn(QLMCompte& compte)
    : QLMRecordFilterAddOn(compte.GetAffectationsSet(), Operation::affectation, SousOperation::affectation, true)
{
}

QLMCompteAffectationFilterAddOn::QLMCompteAffectationFilterAddOn(QLMCompte& compte, ResID affectation)
    : QLMRecordFilterAddOn(compte.GetAffectationsSet(), Operation::affectation, SousOperation::affectation,
                           affectation)
{
}

// ---------------------------------------------------------------------------
// A cross table's pair

QLMCrossFilterAddOn::QLMCrossFilterAddOn(CPResourceSet* categories, ResID categorie, CPResourceSet* affectations,
                                         ResID affectation)
    : fCategorie(categorie), fAffectation(affectation), fCategories(categories), fAffectations(affectations)
{
    // The names are read here because listening only brings later changes.
    ReadNames();
    if (fCategories)
        fCategories->AddListener(this);
    if (fAffectations)
        fAffectations->AddListener(this);
}

QLMCrossFilterAddOn::~QLMCrossFilterAddOn() { StopListening(); }

void QLMCrossFilterAddOn::ReadNames()
{
    QLMReadRecordName(fCategories, fCategorie, fCategorieName);
    QLMReadRecordName(fAffectations, fAffectation, fAffectationName);
}

void QLMCrossFilterAddOn::AppendDescription(StringPtr text)
{
    // A 0 side adds nothing: the pair (12, 0) shows the category's name alone, though lines
    // without an allocation are what it stands for.
    if (fCategorie != 0)
        QLMAppendDescriptionPart(text, fCategorieName.View());
    if (fAffectation != 0)
        QLMAppendDescriptionPart(text, fAffectationName.View());
}

bool QLMCrossFilterAddOn::AcceptsOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    return Accepts(compte, op.Get(Operation::categorie), op.Get(Operation::affectation));
}

bool QLMCrossFilterAddOn::AcceptsSousOperation(QLMCompte& compte, uint32_t, const Operation&, uint32_t,
                                               const SousOperation& sousOp)
{
    // Both halves of the pair come from the sub-operation, never one from it and one from its
    // operation.
    return Accepts(compte, sousOp.Get(SousOperation::categorie), sousOp.Get(SousOperation::affectation));
}

void QLMCrossFilterAddOn::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t, void*)
{
    // A change in either set reads both names again.
    if (code == kCPResourceMessage &&
        (broadcaster == static_cast<CPBroadcaster*>(fCategories) ||
         broadcaster == static_cast<CPBroadcaster*>(fAffectations)))
        ReadNames();
}
