#include "group/QLMCompteSharedLists.h"

#include "account/QLMCompte.h"
#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

#include <vector>

namespace {

// The field of an operation that names an element of the kind; false for
// articles, which operations do not name.
bool OperationField(QLMSharedList kind, CPField<int16_t>& out)
{
    switch (kind) {
    case QLMSharedList::kCategories: out = Operation::categorie; return true;
    case QLMSharedList::kAffectations: out = Operation::affectation; return true;
    case QLMSharedList::kModes: out = Operation::mode; return true;
    case QLMSharedList::kTauxTVA: out = Operation::tva; return true;
    case QLMSharedList::kTiers: out = Operation::tiers; return true;
    case QLMSharedList::kAffaires: out = Operation::affaire; return true;
    case QLMSharedList::kArticles: return false;
    }
    return false;
}

// The same for a sub-operation, which has no payment mode.
bool SousOperationField(QLMSharedList kind, CPField<int16_t>& out)
{
    switch (kind) {
    case QLMSharedList::kCategories: out = SousOperation::categorie; return true;
    case QLMSharedList::kAffectations: out = SousOperation::affectation; return true;
    case QLMSharedList::kTauxTVA: out = SousOperation::tva; return true;
    case QLMSharedList::kTiers: out = SousOperation::tiers; return true;
    case QLMSharedList::kAffaires: out = SousOperation::affaire; return true;
    case QLMSharedList::kModes:
    case QLMSharedList::kArticles: return false;
    }
    return false;
}

} // namespace

CPResourceSet* QLMCompteSharedLists::GetSet(QLMSharedList kind) const
{
    switch (kind) {
    case QLMSharedList::kCategories: return fCompte.GetCategoriesSet();
    case QLMSharedList::kModes: return fCompte.GetModesSet();
    case QLMSharedList::kTauxTVA: return fCompte.GetTauxTVASet();
    default: return nullptr;
    }
}

bool QLMCompteSharedLists::IsUsed(QLMSharedList kind, ResID id) const
{
    CPField<int16_t> opField{0}, sousField{0};
    const bool hasOp = OperationField(kind, opField);
    const bool hasSous = SousOperationField(kind, sousField);
    if (!hasOp || id == 0)
        return false;
    Operation op;
    uint32_t position = 0;
    for (bool more = fCompte.GetFirstOperation(op, position); more; more = fCompte.GetNextOperation(op, position)) {
        if (op.Get(opField) == id)
            return true;
        if (!hasSous)
            continue;
        SousOperation sousOp;
        uint32_t sousPosition = 0;
        for (bool s = fCompte.GetFirstSousOperation(op, sousOp, sousPosition); s;
             s = fCompte.GetNextSousOperation(op, sousOp, sousPosition))
            if (sousOp.Get(sousField) == id)
                return true;
    }
    return false;
}

void QLMCompteSharedLists::Replace(QLMSharedList kind, ResID id, ResID newId)
{
    CPField<int16_t> opField{0}, sousField{0};
    if (!OperationField(kind, opField))
        return;
    const bool hasSous = SousOperationField(kind, sousField);
    // Positions first: the changes must not disturb the walk.
    std::vector<uint32_t> positions;
    Operation op;
    uint32_t position = 0;
    for (bool more = fCompte.GetFirstOperation(op, position); more; more = fCompte.GetNextOperation(op, position))
        positions.push_back(position);
    for (uint32_t p : positions) {
        fCompte.ReadOperation(p, op);
        if (hasSous) {
            std::vector<std::pair<uint32_t, SousOperation>> changed;
            SousOperation sousOp;
            uint32_t sousPosition = 0;
            for (bool s = fCompte.GetFirstSousOperation(op, sousOp, sousPosition); s;
                 s = fCompte.GetNextSousOperation(op, sousOp, sousPosition))
                if (sousOp.Get(sousField) == id) {
                    sousOp.Set(sousField, newId);
                    changed.emplace_back(sousPosition, sousOp);
                }
            for (auto& [sp, s] : changed)
                fCompte.ChangeSousOperation(p, s, sp);
            fCompte.ReadOperation(p, op);
        }
        if (op.Get(opField) == id) {
            op.Set(opField, newId);
            fCompte.ChangeOperation(p, op);
        }
    }
}

void QLMCompteSharedLists::Rename(QLMSharedList kind, ResID id, ConstStringPtr name)
{
    CPResourceSet* set = GetSet(kind);
    if (!set || !set->HasResource(id))
        return;
    if (set->HasNamedResource(name)) {
        const ResID other = set->GetIdOfName(name);
        if (other == id)
            return;
        Replace(kind, id, other);
        set->DeleteResource(id);
        return;
    }
    Str255 text;
    CPCopyPString(name, text);
    set->SetResourceName(id, text);
}

ResID QLMCompteSharedLists::MatchGroup(QLMSharedList kind, QLMUserPreferences& group, ResID groupId, bool create)
{
    CPResourceSet* set = GetSet(kind);
    CPResourceSet* groupSet = group.GetSharedSet(kind);
    if (groupId == 0 || !set || !groupSet || !groupSet->HasResource(groupId))
        return 0;
    Str255 name;
    groupSet->GetResourceName(groupId, name);
    if (set->HasNamedResource(name))
        return set->GetIdOfName(name);
    if (!create)
        return 0;
    std::vector<unsigned char> record(size_t(set->GetRecordSizeOrZero()), 0);
    if (!record.empty())
        groupSet->TryReadResource(groupId, record.data(), int32_t(record.size()));
    const ResID id = set->NewUniqueId();
    set->AddResource(id, name, record.empty() ? nullptr : record.data(), int32_t(record.size()));
    return id;
}
