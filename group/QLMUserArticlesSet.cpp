/*
 * Ties the company's business records to the sales documents that name them by id. One walk over
 * the stored documents serves both sides: CanDelete runs it dry to learn whether a reference
 * exists, and DeleteResourceAt runs it again to write zeros in place of the id. Rates and deals
 * also involve the open accounts through the group, and rates the articles. References are cleared
 * before the base set drops the record. The edit methods hand the record to the dialogs host with
 * the group's number settings.
 */
#include "group/QLMUserArticlesSet.h"

#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserTiersSet.h"

#include <functional>

namespace {

constexpr ResID kArticlesOrderId = 1019, kTauxTVAOrderId = 1004, kAffairesOrderId = 1018,
                kImmobilisationsOrderId = 1020, kDeclarationsOrderId = 1017;

// Each stored document, in store order; one that the change answers true
// for is written back. Answers whether a change answered true.
bool ChangeFactures(QLMUserPreferences* group, const std::function<bool(QLMUserFacture&)>& change, bool write)
{
    // No group means no documents, so nothing is in use and nothing needs clearing.
    if (!group)
        return false;
    bool any = false;
    FactureHeader header;
    uint32_t position = 0;
    // The header only drives the walk; position is what identifies the document to read and,
    // later, to save.
    for (bool more = group->GetFirstFactureHeader(header, position); more;
         more = group->GetNextFactureHeader(header, position)) {
        QLMUserFacture facture;
        // A document that cannot be read is passed over: it neither counts as a use nor gets
        // written. The change works on the local copy, so the store is untouched until
        // SaveFacture.
        if (!group->ReadFacture(position, facture) || !change(facture))
            continue;
        any = true;
        // The dry run stops at the first hit and lets its altered copy go. With three documents of
        // which the second names the record, two are read, none is saved and the answer is true.
        if (!write)
            return true;
        group->SaveFacture(position, facture);
    }
    return any;
}

// The lines naming the record through a field get nothing there.
std::function<bool(QLMUserFacture&)> ClearLines(CPField<int16_t> field, ResID id)
{
    // Field and id are captured by value because the function is called after ClearLines has
    // returned.
    return [field, id](QLMUserFacture& facture) {
        bool changed = false;
        // Every line is visited, since a document may name the record more than once: with id 7,
        // lines naming 7, 12 and 7 become 0, 12 and 0. The id must not be 0, which stands for no
        // record and would match the lines that name nothing.
        for (LigneFacture& line : facture.lignes)
            if (line.Get(field) == id) {
                line.Set(field, 0);
                changed = true;
            }
        return changed;
    };
}

} // namespace

QLMUserArticlesSet::QLMUserArticlesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMUserSortableSet_T<Article>(group, {15, 16, kQLMBusinessSetLabelsList}, storage, CPFourCC("ARTI"), indexes,
                                    kArticlesOrderId)
{
}

// The clearing function is used here as a test only: with write false its edits stay in a
// temporary copy. Without a group the answer is true.
bool QLMUserArticlesSet::CanDelete(ResID id) { return !ChangeFactures(GetGroup(), ClearLines(LigneFacture::article, id), false); }

void QLMUserArticlesSet::DeleteResourceAt(ResID id, int16_t position)
{
    // An id the set does not hold spares the walk through the documents. For one it holds, the
    // references go before the record, so that no readable document is left naming a missing
    // article.
    if (HasResource(id))
        ChangeFactures(GetGroup(), ClearLines(LigneFacture::article, id), true);
    QLMUserSortableSet_T<Article>::DeleteResourceAt(id, position);
}

bool QLMUserArticlesSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    Article record;
    return TryReadRecord(id, record) && GetColorOfId(record.Get(Article::colorID), outColor);
}

QLMUserTauxTVASet::QLMUserTauxTVASet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMUserSortableSet_T<TauxTVA>(group, {9, 10, kQLMBusinessSetLabelsList}, storage, CPFourCC("TVA "), indexes,
                                    kTauxTVAOrderId)
{
}

namespace {

// The articles of the company whose rate is the id; with clear, they lose it.
bool ArticlesOfRate(QLMUserPreferences* group, ResID id, bool clear)
{
    // Without a group or an articles set, no article can hold the rate.
    CPResourceSet* articles = group ? group->GetArticlesSet() : nullptr;
    if (!articles)
        return false;
    bool any = false;
    // Positions are 1-based, hence the inclusive upper bound.
    for (int16_t i = 1; i <= articles->CountResources(); ++i) {
        const ResID articleId = articles->GetIdAtIndex(i, true);
        Article article;
        // An article that cannot be read is skipped, so it does not keep the rate from being
        // deleted.
        if (!articles->TryReadResource(articleId, &article, int32_t(sizeof article)) || article.Get(Article::tva) != id)
            continue;
        any = true;
        // As with the documents, asking stops at the first match, while clearing must go on to the
        // last article.
        if (!clear)
            return true;
        article.Set(Article::tva, 0);
        // The whole record is written back, so the article's other fields keep the values just
        // read.
        articles->WriteResource(articleId, &article, int32_t(sizeof article));
    }
    return any;
}

} // namespace

bool QLMUserTauxTVASet::CanDelete(ResID id)
{
    // The accounts' rates of the same name count too.
    Str255 place;
    // Three places can hold a rate: document lines, articles and the accounts. The first use found
    // ends the search.
    return !ChangeFactures(GetGroup(), ClearLines(LigneFacture::tauxTVA, id), false) &&
           !ArticlesOfRate(GetGroup(), id, false) && !(GetGroup() && GetGroup()->IsTauxTVAUsed(id, place));
}

void QLMUserTauxTVASet::DeleteResourceAt(ResID id, int16_t position)
{
    // The documents and articles name the rate by id, so both are cleared while that id still
    // belongs to it.
    ChangeFactures(GetGroup(), ClearLines(LigneFacture::tauxTVA, id), true);
    ArticlesOfRate(GetGroup(), id, true);
    // The open accounts drop their rate of that name when they do not use it.
    if (GetGroup())
        GetGroup()->DeleteTauxTVA(id);
    QLMUserSortableSet_T<TauxTVA>::DeleteResourceAt(id, position);
}

QLMUserAffairesSet::QLMUserAffairesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMUserSortableSet_T<UserAffaire>(group, {13, 14, kQLMBusinessSetLabelsList}, storage, CPFourCC("AFFA"),
                                        indexes, kAffairesOrderId)
{
}

namespace {

std::function<bool(QLMUserFacture&)> ClearAffaire(ResID id)
{
    // A document has one deal, in its header, so a single comparison replaces the loop over the
    // lines. With id 4, a document of deal 4 gets 0 and is saved; one of deal 9 answers false and
    // is not.
    return [id](QLMUserFacture& facture) {
        if (facture.header.Get(FactureHeader::affaire) != id)
            return false;
        facture.header.Set(FactureHeader::affaire, 0);
        return true;
    };
}

} // namespace

bool QLMUserAffairesSet::CanDelete(ResID id)
{
    Str255 place;
    // The documents refer to the deal by id; the group is asked about the other uses only when no
    // document has it.
    return !ChangeFactures(GetGroup(), ClearAffaire(id), false) &&
           !(GetGroup() && GetGroup()->IsAffaireUsed(id, place));
}

void QLMUserAffairesSet::DeleteResourceAt(ResID id, int16_t position)
{
    // Same order as for a rate: the documents, then the group, and the record itself last, because
    // the first two steps still work from its id.
    ChangeFactures(GetGroup(), ClearAffaire(id), true);
    if (GetGroup())
        GetGroup()->DeleteAffaire(id);
    QLMUserSortableSet_T<UserAffaire>::DeleteResourceAt(id, position);
}

bool QLMUserAffairesSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    UserAffaire record;
    return TryReadRecord(id, record) && GetColorOfId(record.Get(UserAffaire::colorID), outColor);
}

QLMUserImmobilisationsSet::QLMUserImmobilisationsSet(QLMUserPreferences* group, CPResourceStorage* storage,
                                                     CPResourceSet* indexes)
    : QLMUserSortableSet_T<Immobilisation>(group, {18, 17, kQLMBusinessSetLabelsList}, storage, CPFourCC("IMMO"),
                                           indexes, kImmobilisationsOrderId)
{
}

bool QLMUserImmobilisationsSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    // The colour is looked up only after a successful read, so a failed one leaves outColor
    // unchanged.
    Immobilisation record;
    return TryReadRecord(id, record) && GetColorOfId(record.Get(Immobilisation::colorID), outColor);
}

QLMUserDeclarationsTVASet::QLMUserDeclarationsTVASet(QLMUserPreferences* group, CPResourceStorage* storage,
                                                     CPResourceSet* indexes)
    : QLMUserSortableSet_T<DeclarationTVA>(group, {11, 12, kQLMBusinessSetLabelsList}, storage, CPFourCC("DTVA"),
                                           indexes, kDeclarationsOrderId)
{
}

bool QLMUserArticlesSet::RunRecordEditDialog(StringPtr name, Article& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    // The 4 is fixed, whatever number of decimals the group uses for its amounts, as the rate and
    // fixed asset dialogs do take the group's.
    return dialogs && group &&
           dialogs->RunArticleDialog(*group, name, record, 4, group->UsesThousandsSeparator());
}

bool QLMUserTauxTVASet::RunRecordEditDialog(StringPtr name, TauxTVA& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    // False covers a missing dialogs host, a missing group and a dialog that answered false; the
    // caller cannot tell them apart.
    return dialogs && group &&
           dialogs->RunTauxTVADialog(*group, name, record, group->GetDecimals(), group->UsesThousandsSeparator());
}

bool QLMUserAffairesSet::RunRecordEditDialog(StringPtr name, UserAffaire& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    // No number of decimals is passed for a deal, only the separator setting.
    return dialogs && group &&
           dialogs->RunAffaireDialog(*group, name, record, group->UsesThousandsSeparator());
}

bool QLMUserImmobilisationsSet::RunRecordEditDialog(StringPtr name, Immobilisation& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    return dialogs && group &&
           dialogs->RunImmobilisationDialog(*group, name, record, group->GetDecimals(),
                                            group->UsesThousandsSeparator());
}

bool QLMUserDeclarationsTVASet::RunRecordEditDialog(StringPtr name, DeclarationTVA& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    // The argument order differs from the other dialogs: the record comes before the name.
    return dialogs && group && dialogs->RunDeclarationTVADialog(*group, record, name);
}
