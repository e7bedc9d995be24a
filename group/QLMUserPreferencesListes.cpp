// Shared lists of the group and its accounts (matched by name), budget items,
// colours and the links of third parties.
#include "group/QLMUserPreferences.h"

#include "account/QLMCompte.h"
#include "core/CPArray_T.h"
#include "storage/CPResourceSet.h"

#include <cstring>

namespace {

// The group-level reference of a kind in a sales document header.
bool HeaderField(QLMSharedList kind, CPField<int16_t>& out)
{
    // `out` is written only when the kind has a field here. On false it keeps the caller's value,
    // so callers test the result before using it.
    switch (kind) {
    case QLMSharedList::kModes: out = FactureHeader::mode; return true;
    case QLMSharedList::kTiers: out = FactureHeader::client; return true;
    case QLMSharedList::kAffaires: out = FactureHeader::affaire; return true;
    default: return false;
    }
}
// Same contract as HeaderField, for a reference held by each document line. A VAT rate or an
// article is never looked for in the header.
bool LineField(QLMSharedList kind, CPField<int16_t>& out)
{
    switch (kind) {
    case QLMSharedList::kTauxTVA: out = LigneFacture::tauxTVA; return true;
    case QLMSharedList::kArticles: out = LigneFacture::article; return true;
    default: return false;
    }
}
// References held by an article record. VAT rates appear here and in LineField, so a search or a
// replacement for that kind has to go through both.
bool ArticleField(QLMSharedList kind, CPField<int16_t>& out)
{
    switch (kind) {
    case QLMSharedList::kCategories: out = Article::categorie; return true;
    case QLMSharedList::kTauxTVA: out = Article::tva; return true;
    default: return false;
    }
}

// Budget items of a line: a header followed by the items, ordered by year then month.
struct BudgetItems {
    PosteExtra header;
    std::vector<PosteExtraItem> items;
};
// Unpacks the stored record into `out`. Returns false with `out` untouched when there is no set or
// no record, which lets SetBudgetItem tell a missing record from one without items.
bool ReadBudgetItems(CPResourceSet* set, ResID id, BudgetItems& out)
{
    if (!set || !set->HasResource(id))
        return false;
    const uint32_t size = set->GetResourceSize(id);
    std::vector<unsigned char> bytes(size, 0);
    if (size)
        set->ReadResource(id, bytes.data(), int32_t(size));
    // Cleared first because a record shorter than the header fills only its beginning; the other
    // fields then stay cleared instead of keeping old values.
    out.header.Clear();
    std::memcpy(&out.header, bytes.data(), std::min<size_t>(size, sizeof(PosteExtra)));
    out.items.clear();
    // Only whole items are taken: a header, two items and one stray byte give two items, and the
    // stray byte is dropped.
    for (size_t at = sizeof(PosteExtra); at + sizeof(PosteExtraItem) <= size; at += sizeof(PosteExtraItem)) {
        PosteExtraItem item;
        std::memcpy(&item, bytes.data() + at, sizeof(item));
        out.items.push_back(item);
    }
    return true;
}
// Negative when the item comes before the month asked for, 0 when it is that month, positive
// after. The year decides first: December 2023 against January 2024 gives -1, although 12 is
// greater than 1.
int CompareItemKey(const PosteExtraItem& item, int16_t month, int16_t year)
{
    const int16_t y = item.Get(PosteExtraItem::year), m = item.Get(PosteExtraItem::month);
    return y != year ? (y < year ? -1 : 1) : (m != month ? (m < month ? -1 : 1) : 0);
}

} // namespace

// A value outside the listed kinds gives null; callers test for it before using the set.
CPResourceSet* QLMUserPreferences::GetSharedSet(QLMSharedList kind) const
{
    switch (kind) {
    case QLMSharedList::kCategories: return GetCategoriesSet();
    case QLMSharedList::kAffectations: return GetAffectationsSet();
    case QLMSharedList::kModes: return GetModesSet();
    case QLMSharedList::kTauxTVA: return GetTauxTVASet();
    case QLMSharedList::kTiers: return GetTiersSet();
    case QLMSharedList::kAffaires: return GetAffairesSet();
    case QLMSharedList::kArticles: return GetArticlesSet();
    }
    return nullptr;
}

// Visits the accounts by position, from 1 to the count read at the start, until `visit` returns
// false. That is the only case where the result is false: an account skipped on the way does not
// show in it. Without `openClosed`, accounts that are not already open are passed over.
bool QLMUserPreferences::WalkOpenAccounts(const std::function<bool(QLMCompte&)>& visit, bool openClosed)
{
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p) {
        QLMCompte* compte = nullptr;
        if (!FindOpenCompte(p, compte, false)) {
            if (!openClosed)
                continue;
            // A cancelled or failed opening skips the account.
            compte = OpenCompteAt(p, false, false);
            if (!compte)
                continue;
        }
        if (!visit(*compte))
            return false;
    }
    return true;
}

// Looks for a use of the item in the group's documents, then its articles, then the accounts.
// `outName` receives the group's file name or the name of the account concerned; it means
// something only when the result is true, as the group's name is written before the search starts.
bool QLMUserPreferences::IsSharedUsed(QLMSharedList kind, ResID id, StringPtr outName)
{
    CPResourceSet* set = GetSharedSet(kind);
    if (!set || !set->HasResource(id))
        return false;
    GetFileName(outName);
    CPField<int16_t> field{0};
    const bool inHeader = HeaderField(kind, field);
    CPField<int16_t> lineField{0};
    const bool inLines = LineField(kind, lineField);
    if (inHeader || inLines) {
        FactureHeader header;
        uint32_t identifier = 0;
        for (bool more = GetFirstFactureHeader(header, identifier); more;
             more = GetNextFactureHeader(header, identifier)) {
            if (inHeader && header.Get(field) == id)
                return true;
            // The lines are only in the full document, so it is read just for the kinds that lines
            // hold. A document that cannot be read counts as not using the item.
            if (inLines) {
                QLMUserFacture facture;
                if (ReadFacture(identifier, facture))
                    for (const LigneFacture& line : facture.lignes)
                        if (line.Get(lineField) == id)
                            return true;
            }
        }
    }
    // The search for an article ends with the group's documents; no account is opened for it.
    if (kind == QLMSharedList::kArticles)
        return false;
    // `field` is reused for the article's reference, so the header test must be over by now.
    if (ArticleField(kind, field)) {
        if (CPResourceSet* articles = GetArticlesSet())
            for (int16_t i = 1, n = articles->CountResources(); i <= n; ++i) {
                Article article;
                if (articles->TryReadResource(articles->GetIdAtIndex(i), &article, sizeof(article)) &&
                    article.Get(field) == id)
                    return true;
            }
    }
    // An id has a meaning only inside its own set: item 12 of the group may be item 5 in an
    // account. The name links them, and the account's id is found from it before IsUsed is asked.
    Str255 name;
    set->GetResourceName(id, name);
    bool used = false;
    // Closed accounts are opened too, since a use there counts as well. The visitor returns false
    // at the first use to end the walk.
    WalkOpenAccounts(
        [&](QLMCompte& compte) {
            QLMCompteSharedLists lists = GetCompteLists(compte);
            CPResourceSet* compteSet = lists.GetSet(kind);
            if (compteSet && compteSet->HasNamedResource(name) && lists.IsUsed(kind, compteSet->GetIdOfName(name))) {
                compte.GetName(outName);
                used = true;
                return false;
            }
            return true;
        },
        true);
    return used;
}

// Moves the references in the group's documents and articles from `id` to `newId`; DeleteShared
// passes 0 to clear them. Accounts are not touched here, their callers handle them by name.
void QLMUserPreferences::ReplaceShared(QLMSharedList kind, ResID id, ResID newId)
{
    CPField<int16_t> field{0}, lineField{0};
    const bool inHeader = HeaderField(kind, field);
    const bool inLines = LineField(kind, lineField);
    if (inHeader || inLines) {
        // The identifiers are gathered before any document is saved, so that saving cannot disturb
        // the first/next walk.
        std::vector<uint32_t> identifiers;
        FactureHeader header;
        uint32_t identifier = 0;
        for (bool more = GetFirstFactureHeader(header, identifier); more;
             more = GetNextFactureHeader(header, identifier))
            identifiers.push_back(identifier);
        for (uint32_t d : identifiers) {
            QLMUserFacture facture;
            if (!ReadFacture(d, facture))
                continue;
            bool changed = false;
            if (inHeader && facture.header.Get(field) == id) {
                facture.header.Set(field, newId);
                changed = true;
            }
            if (inLines)
                for (LigneFacture& line : facture.lignes)
                    if (line.Get(lineField) == id) {
                        line.Set(lineField, newId);
                        changed = true;
                    }
            if (changed)
                SaveFacture(d, facture);
        }
    }
    if (ArticleField(kind, field))
        if (CPResourceSet* articles = GetArticlesSet())
            for (int16_t i = 1, n = articles->CountResources(); i <= n; ++i) {
                const ResID articleId = articles->GetIdAtIndex(i);
                Article article;
                if (articles->TryReadResource(articleId, &article, sizeof(article)) && article.Get(field) == id) {
                    article.Set(field, newId);
                    articles->WriteResource(articleId, &article, sizeof(article));
                }
            }
}

// Renames the item in the group and in the accounts already open. If another item has the new
// name, the two are merged. An item without a name is left alone, since its copies in the accounts
// are found by that name.
void QLMUserPreferences::RenameShared(QLMSharedList kind, ResID id, ConstStringPtr newName)
{
    CPResourceSet* set = GetSharedSet(kind);
    Str255 oldName, text;
    if (!set || !set->HasResource(id) || set->GetResourceName(id, oldName)[0] == 0)
        return;
    bool merge = false;
    if (set->HasNamedResource(newName)) {
        const ResID other = set->GetIdOfName(newName);
        if (other == id)
            return;
        // With item 4 "Resto" renamed to "Restaurant", already the name of item 9, references to 4
        // become 9, the accounts rename their "Resto", and item 4 is deleted at the end.
        ReplaceShared(kind, id, other);
        merge = true;
    } else {
        CPCopyPString(newName, text);
        set->SetResourceName(id, text);
    }
    if (kind != QLMSharedList::kArticles)
        WalkOpenAccounts(
            [&](QLMCompte& compte) {
                QLMCompteSharedLists lists = GetCompteLists(compte);
                CPResourceSet* compteSet = lists.GetSet(kind);
                // `oldName` was read before the group's item changed; it is still the key to the
                // account's copy.
                if (compteSet && compteSet->HasNamedResource(oldName))
                    lists.Rename(kind, compteSet->GetIdOfName(oldName), newName);
                return true;
            },
            false);
    // Deleted last, once the group's documents and articles have been pointed at the other item.
    if (merge)
        set->DeleteResource(id);
}

// Clears the group's references to the item, then removes the copies in open accounts. The group's
// own record is not deleted here, so its name can still be read after the replacement.
void QLMUserPreferences::DeleteShared(QLMSharedList kind, ResID id)
{
    CPResourceSet* set = GetSharedSet(kind);
    if (!set || !set->HasResource(id))
        return;
    ReplaceShared(kind, id, 0);
    if (kind == QLMSharedList::kArticles)
        return;
    Str255 name;
    set->GetResourceName(id, name);
    WalkOpenAccounts(
        [&](QLMCompte& compte) {
            QLMCompteSharedLists lists = GetCompteLists(compte);
            CPResourceSet* compteSet = lists.GetSet(kind);
            if (compteSet && compteSet->HasNamedResource(name)) {
                const ResID compteId = compteSet->GetIdOfName(name);
                // A copy the account still uses stays, so that the account's references keep their
                // target.
                if (!lists.IsUsed(kind, compteId))
                    compteSet->DeleteResource(compteId);
            }
            return true;
        },
        false);
}

// Copies the item into the accounts that have none of that name, opening closed ones; an existing
// one keeps its own record. A group without the item gives true, with nothing done. An exception
// gives false, and the accounts already visited keep their new copy.
bool QLMUserPreferences::AddToEveryAccount(QLMSharedList kind, ResID id, const void* record, int32_t size)
{
    CPResourceSet* set = GetSharedSet(kind);
    if (!set || !set->HasResource(id))
        return true;
    Str255 name;
    set->GetResourceName(id, name);
    try {
        return WalkOpenAccounts(
            [&](QLMCompte& compte) {
                CPResourceSet* compteSet = GetCompteLists(compte).GetSet(kind);
                if (compteSet && !compteSet->HasNamedResource(name)) {
                    Str255 text;
                    CPCopyPString(name, text);
                    // The copy takes an id free in the account's set, because the group's id may
                    // be in use there for another item.
                    compteSet->AddResource(compteSet->NewUniqueId(), text, record, size);
                }
                return true;
            },
            true);
    } catch (...) {
        return false;
    }
}

// The reverse of AddToEveryAccount, with the same results. Call it while the group still has the
// item: the name is read from there, and once the item is gone this returns true without visiting
// an account.
bool QLMUserPreferences::DeleteFromEveryAccount(QLMSharedList kind, ResID id)
{
    CPResourceSet* set = GetSharedSet(kind);
    if (!set || !set->HasResource(id))
        return true;
    Str255 name;
    set->GetResourceName(id, name);
    try {
        return WalkOpenAccounts(
            [&](QLMCompte& compte) {
                CPResourceSet* compteSet = GetCompteLists(compte).GetSet(kind);
                if (compteSet && compteSet->HasNamedResource(name)) {
                    const ResID compteId = compteSet->GetIdOfName(name);
                    // The account's set has the last word: a copy it will not give up stays, and
                    // the walk goes on.
                    if (compteSet->CanDelete(compteId))
                        compteSet->DeleteResource(compteId);
                }
                return true;
            },
            true);
    } catch (...) {
        return false;
    }
}

bool QLMUserPreferences::AddCategorieToRudavar(ResID id, const Categorie& record)
{
    return AddToEveryAccount(QLMSharedList::kCategories, id, &record, int32_t(sizeof(record)));
}

bool QLMUserPreferences::AddTiersToRudavar(ResID id, const UserTiers& record)
{
    return AddToEveryAccount(QLMSharedList::kTiers, id, &record, int32_t(sizeof(record)));
}

bool QLMUserPreferences::DeleteCategorieFromRudavar(ResID id)
{
    return DeleteFromEveryAccount(QLMSharedList::kCategories, id);
}

bool QLMUserPreferences::DeleteTiersFromRudavar(ResID id) { return DeleteFromEveryAccount(QLMSharedList::kTiers, id); }

// True when a third party holds the key in either of its two link fields. Records that cannot be
// read are passed over.
bool QLMUserPreferences::IsTiersLinkUsed(ResID key)
{
    CPResourceSet* set = GetTiersSet();
    if (!set)
        return false;
    for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
        UserTiers tiers;
        if (set->TryReadResource(set->GetIdAtIndex(i), &tiers, sizeof(tiers)) &&
            (tiers.Get(UserTiers::externLinkID) == key || tiers.Get(UserTiers::directoryID) == key))
            return true;
    }
    return false;
}

// Removes the key from both fields that IsTiersLinkUsed looks at, and writes back only the records
// that changed.
void QLMUserPreferences::ClearTiersLink(ResID key)
{
    CPResourceSet* set = GetTiersSet();
    if (!set)
        return;
    for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
        const ResID id = set->GetIdAtIndex(i);
        UserTiers tiers;
        if (!set->TryReadResource(id, &tiers, sizeof(tiers)))
            continue;
        bool changed = false;
        if (tiers.Get(UserTiers::externLinkID) == key) {
            tiers.Set(UserTiers::externLinkID, 0);
            // The person and company ids depend on the external link, so their records are deleted
            // with it. The fields are zeroed even when no record was found, so that neither keeps
            // a dead id.
            for (CPField<int16_t> f : {UserTiers::personExternID, UserTiers::companyExternID}) {
                const ResID ext = tiers.Get(f);
                if (ext != 0 && GetExternIDSet() && GetExternIDSet()->HasResource(ext))
                    GetExternIDSet()->DeleteResource(ext);
                tiers.Set(f, 0);
            }
            changed = true;
        }
        if (tiers.Get(UserTiers::directoryID) == key) {
            tiers.Set(UserTiers::directoryID, 0);
            changed = true;
        }
        if (changed)
            set->WriteResource(id, &tiers, sizeof(tiers));
    }
}

bool QLMUserPreferences::GetBudgetItem(ResID posteId, int16_t month, int16_t year, PosteExtraItem& out)
{
    BudgetItems items;
    if (!ReadBudgetItems(GetPostesExtraSet(), posteId, items))
        return false;
    // Binary search, which relies on the order SetBudgetItem keeps. The 0 is a dummy: the lambda
    // compares with `month` and `year` instead. The result is the first item not before that
    // month, so the test below is needed to tell a match from a later month.
    auto it = std::lower_bound(items.items.begin(), items.items.end(), 0, [&](const PosteExtraItem& item, int) {
        return CompareItemKey(item, month, year) < 0;
    });
    if (it == items.items.end() || CompareItemKey(*it, month, year) != 0)
        return false;
    out = *it;
    return true;
}

// Replaces or inserts the month's item, then writes the whole record again; the first item of a
// budget line creates its record.
void QLMUserPreferences::SetBudgetItem(ResID posteId, int16_t month, int16_t year, const PosteExtraItem& item)
{
    CPResourceSet* set = GetPostesExtraSet();
    if (!set)
        return;
    BudgetItems items;
    const bool exists = ReadBudgetItems(set, posteId, items);
    if (!exists)
        items.header.Clear();
    // The arguments overrule the month and year inside `item`; otherwise the stored key could
    // disagree with the position found for it and break the order.
    PosteExtraItem stored = item;
    stored.Set(PosteExtraItem::month, month);
    stored.Set(PosteExtraItem::year, year);
    auto it = std::lower_bound(items.items.begin(), items.items.end(), 0, [&](const PosteExtraItem& i, int) {
        return CompareItemKey(i, month, year) < 0;
    });
    // With January and March 2024 stored, February finds March and is inserted before it; a second
    // February replaces the first.
    if (it != items.items.end() && CompareItemKey(*it, month, year) == 0)
        *it = stored;
    else
        items.items.insert(it, stored);
    // Header, then the items end to end: the layout ReadBudgetItems expects.
    std::vector<unsigned char> bytes(sizeof(PosteExtra) + items.items.size() * sizeof(PosteExtraItem));
    std::memcpy(bytes.data(), &items.header, sizeof(PosteExtra));
    for (size_t i = 0; i < items.items.size(); ++i)
        std::memcpy(bytes.data() + sizeof(PosteExtra) + i * sizeof(PosteExtraItem), &items.items[i],
                    sizeof(PosteExtraItem));
    if (exists) {
        set->WriteResource(posteId, bytes.data(), int32_t(bytes.size()));
    } else {
        // The new record takes the budget line's id and name; the name stays empty when the line
        // is not found.
        Str255 name = {0};
        if (CPResourceSet* postes = GetPostesSet(); postes && postes->HasResource(posteId))
            postes->GetResourceName(posteId, name);
        set->AddResource(posteId, name, bytes.data(), int32_t(bytes.size()));
    }
}

// Copies one of 32 entries out of the raw preference bytes: entry 0 starts at byte 314, entry 2
// two item sizes further. `outName` may be null. An index outside 0 to 31 returns false and leaves
// both outputs untouched.
bool QLMUserPreferences::GetColorEntry(int16_t index, CPRGBColor& outColor, StringPtr outName) const
{
    if (index < 0 || index >= 32)
        return false;
    UserColorItem item;
    std::memcpy(&item, fPrefs.Bytes() + 314 + size_t(index) * sizeof(UserColorItem), sizeof(item));
    outColor = item.Get(UserColorItem::color);
    if (outName)
        CPCopyPString(item.Text(UserColorItem::name), outName);
    return true;
}
