// The plain lists of an account's allocations and of its categories: each is
// the record schema of the account's set and the data viewer's provider over
// it, with its chosen columns and widths (the others hidden), the category
// type as a word, and the detail list of a line's record.
#pragma once

#include "records/QLMReferenceDataStructures.h"
#include "ui/dataviewer/CPDataViewerResourceProvider.h"

#include <algorithm>
#include <span>

class QLMCompte;
class QLMDetailFilter;

class QLMCompteResourceListe : public CPDataViewerResourceProvider {
public:
    // A shown column and its width (0: the structure's).
    struct Column {
        CPListHeaderColumnID id;
        uint16_t width;
    };

    QLMCompteResourceListe(QLMCompte& compte, CPResourceSet& set, CPDataStructure* structure,
                           std::span<const Column> shown);

    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override;
    // The filter of a line's record (all states, both signs, with VAT, its
    // running balance shown); null outside the list.
    QLMDetailFilter* MakeLineDetail(int32_t index);
    // Opens the detail list of the line; false without one.
    bool OpenLine(int32_t index);

protected:
    virtual QLMDetailFilter* MakeFilter(ResID id) = 0;

    QLMCompte& fCompte;

private:
    std::span<const Column> fShown;
};

class QLMCompteAffectationsListe : public QLMAffectationDataStructure, public QLMCompteResourceListe {
public:
    static constexpr int16_t kViewerIds[3] = {1058, 1068, 10024};
    // Drawn as a swatch of the group colour it names.
    static constexpr CPListHeaderColumnID kColourColumn = 3;

    explicit QLMCompteAffectationsListe(QLMCompte& compte);

protected:
    QLMDetailFilter* MakeFilter(ResID id) override;
};

class QLMCompteCategoriesListe : public QLMCategorieDataStructure, public QLMCompteResourceListe {
public:
    static constexpr int16_t kViewerIds[3] = {1057, 1067, 10023};
    static constexpr CPListHeaderColumnID kColourColumn = 5;

    // group: the group document of the headings and families (may be null).
    QLMCompteCategoriesListe(QLMCompte& compte, QLMCategoryGroup* group);

    // The type column shows "Dépense", "Recette" or "Epargne" for types 1 to 3.
    StringPtr GetCellText(int32_t index, CPListHeaderColumnID column, StringPtr out) override;

protected:
    QLMDetailFilter* MakeFilter(ResID id) override;
};
