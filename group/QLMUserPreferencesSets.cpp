// The group's sets as the group file makes them: the shared document sets,
// typed sets over the records the group knows, raw sets for the others.
#include "group/QLMUserPreferences.h"

#include "documents/QLMCompteSets.h"
#include "documents/QLMSharedDocumentSets.h"
#include "group/QLMUserArticlesSet.h"
#include "group/QLMUserExternLinksSet.h"
#include "group/QLMUserFacturesSelSet.h"
#include "group/QLMUserTiersSet.h"
#include "records/ImmobilisationRecords.h"
#include "records/UserCompteRecords.h"

namespace {

// For record types that need nothing but their storage: the record type T alone sets one such set
// apart from another.
template <class T>
std::unique_ptr<CPResourceSet> Typed(CPResourceStorage* storage, ResType type)
{
    return std::make_unique<QLMStoredSet_T<T, CPResourceSet_T<T>>>(storage, type);
}

} // namespace

// Chooses the class of a set from its four-character type and gives the caller ownership.
// `storage` is handed on to the set whatever the type. A new typed record needs its case here, or
// its set will be a raw one.
std::unique_ptr<CPResourceSet> QLMUserPreferences::NewGroupSet(ResType type, CPResourceStorage* storage)
{
    switch (type) {
    case CPFourCC("CPTE"): return Typed<UserCompte>(storage, type);
    case CPFourCC("DEVI"): return Typed<Devise>(storage, type);
    case CPFourCC("MODE"): return Typed<Mode>(storage, type);
    case CPFourCC("CATE"): return Typed<Categorie>(storage, type);
    case CPFourCC("AFFE"): return Typed<Affectation>(storage, type);
    case CPFourCC("PBDG"): return Typed<Poste>(storage, type);
    // The code has four characters, so the trailing space is part of the type. From here on,
    // several sets also receive the group and sibling sets. These are fetched at this moment, so
    // the new set gets whatever the group holds when it is made: the siblings have to be in place
    // first.
    case CPFourCC("TVA "): return std::make_unique<QLMUserTauxTVASet>(this, storage, GetResIndexesSet());
    case CPFourCC("AFFA"): return std::make_unique<QLMUserAffairesSet>(this, storage, GetResIndexesSet());
    case CPFourCC("CLFO"):
        return std::make_unique<QLMUserTiersSet>(this, storage, GetResIndexesSet(), GetExternIDSet());
    case CPFourCC("ARTI"): return std::make_unique<QLMUserArticlesSet>(this, storage, GetResIndexesSet());
    case CPFourCC("IMMO"): return std::make_unique<QLMUserImmobilisationsSet>(this, storage, GetResIndexesSet());
    case CPFourCC("DTVA"): return std::make_unique<QLMUserDeclarationsTVASet>(this, storage, GetResIndexesSet());
    case CPFourCC("EXTL"): return std::make_unique<QLMUserExternLinksSet>(this, storage);
    case CPFourCC("FCAT"):
        // Besides the index set, this one is given the group's categories, which must therefore be
        // made before it.
        return std::make_unique<QLMUserFamiliesSet>(this, storage, GetResIndexesSet(), GetCategoriesSet());
    case CPFourCC("FSEL"): return std::make_unique<QLMUserFacturesSelSet>(this, storage, GetResIndexesSet());
    case CPFourCC("FCOL"): return std::make_unique<QLMUserFacturesColumnsSet>(this, storage);
    case CPFourCC("MODD"): return std::make_unique<QLMModuleDisplayPrefsSet>(storage);
    case CPFourCC("CALC"): return std::make_unique<QLMTablePrefsSet>(storage);
    case CPFourCC("WPOS"): return std::make_unique<QLMWindowPosSet>(storage);
    case CPFourCC("DPOS"): return std::make_unique<QLMDialogPosSet>(storage);
    case CPFourCC("FMTX"): return std::make_unique<QLMPageSetupSet>(storage);
    case CPFourCC("NotT"): return std::make_unique<QLMSmallNotesTextSet>(storage);
    case CPFourCC("NotS"): return std::make_unique<QLMSmallNotesStyleSet>(storage);
    case CPFourCC("NotI"): return std::make_unique<QLMSmallNotesInfosSet>(storage);
    // An unlisted type is not an error: it gets a plain set, without a record type.
    default: return std::make_unique<CPResourceSet>(storage, type, -1);
    }
}
