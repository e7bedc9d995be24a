// The lists an account shares with its group by name (categories,
// allocations, payment modes, VAT rates, third parties, deals), as the group
// uses them: the account's set of a kind, whether an element is used by an
// operation, its renaming with the merge of references, and the element that
// matches a group element. Usage, replacement and renaming are the account's
// own; a kind whose set the account does not keep is answered as empty.
#pragma once

#include "core/CPTypes.h"

class CPResourceSet;
class QLMCompte;
class QLMUserPreferences;

enum class QLMSharedList : uint8_t { kCategories, kAffectations, kModes, kTauxTVA, kTiers, kAffaires, kArticles };

class QLMCompteSharedLists {
public:
    explicit QLMCompteSharedLists(QLMCompte& compte) : fCompte(compte) {}

    // The account's set of the kind, or null (articles live in the group only).
    CPResourceSet* GetSet(QLMSharedList kind) const;
    // Some live operation or sub-operation refers to the element.
    bool IsUsed(QLMSharedList kind, ResID id) const;
    // Every operation and sub-operation referring to id refers to newId.
    void Replace(QLMSharedList kind, ResID id, ResID newId);
    // Takes the name; when another element bears it, the references move to
    // that one and the element is deleted. Nothing when it bears it already.
    void Rename(QLMSharedList kind, ResID id, ConstStringPtr name);
    // The account's element bearing the group element's name, added with the
    // group's record when absent and create is set; 0 for group id 0.
    ResID MatchGroup(QLMSharedList kind, QLMUserPreferences& group, ResID groupId, bool create);

private:
    QLMCompte& fCompte;
};
