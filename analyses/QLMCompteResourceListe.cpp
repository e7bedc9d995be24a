/*
 * Lists an account's allocations or categories as rows of a data viewer and opens the operations
 * behind a row. The common class sets the default columns and turns a row into a detail: the row
 * gives a resource id, MakeFilter of the concrete list builds the filter, and OpenLine hands it to
 * a new detail. The categories list also replaces the type number by a word.
 */
#include "analyses/QLMCompteResourceListe.h"

#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetail.h"
#include "core/CPStringLists.h"
#include "records/Categorie.h"
#include "storage/CPResourceSet.h"

namespace {

// Pairs of column id and width; a width of 0 shows the column but keeps the structure's own width,
// as for category column 8.
constexpr QLMCompteResourceListe::Column kAffectationColumns[] = {{1, 250}, {2, 120}, {3, 80}};
constexpr QLMCompteResourceListe::Column kCategorieColumns[] = {{1, 250}, {2, 100}, {4, 120}, {5, 80}, {8, 0}};
constexpr CPListHeaderColumnID kTypeColumn = 2;
constexpr int16_t kTypeWords = 350;
// Indexed by type - 1, so types 1, 2 and 3 read items 4, 7 and 70.
constexpr int16_t kTypeWordItems[3] = {4, 7, 70};

} // namespace

QLMCompteResourceListe::QLMCompteResourceListe(QLMCompte& compte, CPResourceSet& set, CPDataStructure* structure,
                                               std::span<const Column> shown)
    : CPDataViewerResourceProvider(set, structure), fCompte(compte), fShown(shown)
{
}

// A column missing from fShown stays available but is hidden by default.
bool QLMCompteResourceListe::GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info)
{
    if (!CPDataViewerResourceProvider::GetColumnInfo(id, info))
        return false;
    const auto shown = std::find_if(fShown.begin(), fShown.end(), [id](const Column& c) { return c.id == id; });
    info.visibleByDefault = shown != fShown.end();
    if (shown != fShown.end() && shown->width != 0)
        info.width = shown->width;
    return true;
}

// Rows count from 1; an index outside the list gives null, which OpenLine turns into false.
QLMDetailFilter* QLMCompteResourceListe::MakeLineDetail(int32_t index)
{
    if (index < 1 || index > CountItems())
        return nullptr;
    QLMDetailFilter* filter = MakeFilter(ResID(GetIdAt(index)));
    if (filter)
        filter->SetShowsSolde(true);
    return filter;
}

bool QLMCompteResourceListe::OpenLine(int32_t index)
{
    QLMDetailFilter* filter = MakeLineDetail(index);
    if (!filter)
        return false;
    NewDetail(nullptr, nullptr, filter, DeviseCode{}, DeviseCode{}, kDetailTotalsBySign, fCompte.GetGroup(), nullptr,
              true);
    return true;
}

// Dereferences the allocations set, so the account must have one.
QLMCompteAffectationsListe::QLMCompteAffectationsListe(QLMCompte& compte)
    : QLMAffectationDataStructure(compte.GetAffectationsSet()),
      QLMCompteResourceListe(compte, *compte.GetAffectationsSet(), this, kAffectationColumns)
{
}

QLMDetailFilter* QLMCompteAffectationsListe::MakeFilter(ResID id)
{
    return new QLMCompteAffectationDetailFilter(fCompte, false, true, 7, 2, 2, id);
}

QLMCompteCategoriesListe::QLMCompteCategoriesListe(QLMCompte& compte, QLMCategoryGroup* group)
    : QLMCategorieDataStructure(compte.GetCategoriesSet(), group),
      QLMCompteResourceListe(compte, *compte.GetCategoriesSet(), this, kCategorieColumns)
{
}

// A failed read counts as type 0 and, like any type outside 1 to 3, falls back to the inherited
// text.
StringPtr QLMCompteCategoriesListe::GetCellText(int32_t index, CPListHeaderColumnID column, StringPtr out)
{
    if (column == kTypeColumn && index >= 1 && index <= CountItems()) {
        Categorie categorie;
        InitCategorie(categorie);
        const uint8_t type = QLMCompteResourceListe::GetResourceSet().TryReadResource(ResID(GetIdAt(index)), &categorie,
                                                              int32_t(sizeof(categorie)))
                                 ? categorie.Get(Categorie::type)
                                 : uint8_t(0);
        if (type >= 1 && type <= 3)
            return GetAppListString(kTypeWords, kTypeWordItems[type - 1], out);
    }
    return QLMCompteResourceListe::GetCellText(index, column, out);
}

// Same arguments as for allocations, so both lists open comparable details.
QLMDetailFilter* QLMCompteCategoriesListe::MakeFilter(ResID id)
{
    return new QLMCompteCategorieDetailFilter(fCompte, false, true, 7, 2, 2, id);
}
