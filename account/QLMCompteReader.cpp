/*
 * Walks the operations and sub-operations of an account and turns the IDs they hold into names.
 * Each Read step empties the names and the record, lets the matching Get method fill the record,
 * and passes the outcome to a Resolve method. That method looks the names up in the account's
 * sets, or resets the record when the walk has ended. The position carries the walk from one call
 * to the next, so the first-record call has to come before the next-record calls. Readers come
 * from an opener function that has to be installed beforehand.
 */
#include "account/QLMCompteReader.h"

#include "account/QLMCompteServices.h"
#include "storage/CPResourceSet.h"

namespace {

QLMCompteReaderOpener gReaderOpener = nullptr;

int32_t DataIdOf(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::dataID); }

void NameOf(CPResourceSet* set, ResID id, StringPtr out)
{
    out[0] = 0;
    // An ID of 0, a missing set and an ID that the set does not hold all give an empty name, not
    // an error.
    if (id != 0 && set && set->HasResource(id))
        set->GetResourceName(id, out);
}

void Clear(QLMCompteReaderNames& names) { names = QLMCompteReaderNames(); }

} // namespace

QLMCompteReaderOpener QLMSetCompteReaderOpener(QLMCompteReaderOpener opener)
{
    const QLMCompteReaderOpener previous = gReaderOpener;
    gReaderOpener = opener;
    return previous;
}

std::unique_ptr<QLMCompteReader> QLMOpenCompteReader(const CPFileSpec& spec)
{
    // Null when no opener is installed, so the caller has to test the result.
    return gReaderOpener ? gReaderOpener(spec) : nullptr;
}

bool QLMCompteReader::GetFirstSousOperation(const Operation& op, SousOperation& out, uint32_t& position)
{
    return GetFirstSousOperationOf(DataIdOf(op), out, position);
}

bool QLMCompteReader::GetNextSousOperation(const Operation& op, SousOperation& sousOp, uint32_t& position)
{
    return GetNextSousOperationOf(DataIdOf(op), sousOp, position);
}

bool QLMCompteReader::ResolveOperation(bool found, Operation& op, QLMCompteReaderNames& names)
{
    if (!found) {
        // Whatever the ended walk left in the record is wiped, so the caller gets an initial
        // record along with false.
        InitOperation(op);
        return false;
    }
    NameOf(GetCategoriesSet(), op.Get(Operation::categorie), names.categorie);
    NameOf(GetAffectationsSet(), op.Get(Operation::affectation), names.affectation);
    NameOf(GetModesSet(), op.Get(Operation::mode), names.mode);
    NameOf(GetTitresSet(), op.Get(Operation::titre), names.titre);
    NameOf(GetAffairesSet(), op.Get(Operation::affaire), names.affaire);
    NameOf(GetTiersSet(), op.Get(Operation::tiers), names.tiers);
    return true;
}

bool QLMCompteReader::ResolveSousOperation(bool found, SousOperation& sousOp, QLMCompteReaderNames& names)
{
    if (!found) {
        InitSousOperation(sousOp);
        return false;
    }
    // Only these three names are filled; mode, titre and tiers stay empty, as the calling Read
    // method cleared them.
    NameOf(GetCategoriesSet(), sousOp.Get(SousOperation::categorie), names.categorie);
    NameOf(GetAffectationsSet(), sousOp.Get(SousOperation::affectation), names.affectation);
    NameOf(GetAffairesSet(), sousOp.Get(SousOperation::affaire), names.affaire);
    return true;
}

bool QLMCompteReader::ReadFirstOperation(Operation& out, QLMCompteReaderNames& names, uint32_t& position)
{
    Clear(names);
    InitOperation(out);
    return ResolveOperation(GetFirstOperation(out, position), out, names);
}

bool QLMCompteReader::ReadNextOperation(Operation& op, QLMCompteReaderNames& names, uint32_t& position)
{
    Clear(names);
    // The previous operation is wiped before the step, so GetNextOperation has to find its place
    // in the walk from position alone.
    InitOperation(op);
    return ResolveOperation(GetNextOperation(op, position), op, names);
}

bool QLMCompteReader::ReadFirstSousOperationOf(int32_t opDataId, SousOperation& out, QLMCompteReaderNames& names,
                                               uint32_t& position)
{
    Clear(names);
    InitSousOperation(out);
    return ResolveSousOperation(GetFirstSousOperationOf(opDataId, out, position), out, names);
}

bool QLMCompteReader::ReadNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, QLMCompteReaderNames& names,
                                              uint32_t& position)
{
    Clear(names);
    InitSousOperation(sousOp);
    return ResolveSousOperation(GetNextSousOperationOf(opDataId, sousOp, position), sousOp, names);
}

bool QLMCompteReader::ReadFirstSousOperation(const Operation& op, SousOperation& out, QLMCompteReaderNames& names,
                                             uint32_t& position)
{
    return ReadFirstSousOperationOf(DataIdOf(op), out, names, position);
}

bool QLMCompteReader::ReadNextSousOperation(const Operation& op, SousOperation& sousOp, QLMCompteReaderNames& names,
                                            uint32_t& position)
{
    return ReadNextSousOperationOf(DataIdOf(op), sousOp, names, position);
}
