// The sets a reader of a closed account file builds over the file's
// resources to name the ids its operations hold: plain typed sets of one
// record kind, with no order of their own (position 1..count is the
// storage's order), no account and no dialogs; they only convert records
// from the file's data format.
#pragma once

#include "documents/QLMCompteSets.h"

template <class T, ResType kType>
class QLMCompteReaderSet_T : public QLMStoredSet_T<T, CPResourceSet_T<T>> {
public:
    explicit QLMCompteReaderSet_T(CPResourceStorage* storage) : QLMStoredSet_T<T, CPResourceSet_T<T>>(storage, kType) {}
};

using QLMCompteReaderCategoriesSet = QLMCompteReaderSet_T<Categorie, CPFourCC("CATE")>;
using QLMCompteReaderAffectationsSet = QLMCompteReaderSet_T<Affectation, CPFourCC("AFFE")>;
using QLMCompteReaderModesSet = QLMCompteReaderSet_T<Mode, CPFourCC("MODE")>;
using QLMCompteReaderTitresSet = QLMCompteReaderSet_T<Titre, CPFourCC("TITR")>;
using QLMCompteReaderAffairesSet = QLMCompteReaderSet_T<UserAffaire, CPFourCC("AFFA")>;
using QLMCompteReaderTiersSet = QLMCompteReaderSet_T<UserTiers, CPFourCC("CLFO")>;
