/*
 * Builds and prints two reports of amounts before tax, tax and total, with three levels of totals.
 * Each account's operations become items carrying two keys from the derived class; the items are
 * sorted so that equal keys lie side by side, and page starts are then marked on them. DrawBody
 * walks that list one page per call and keeps its place and running totals in the cursor, so a
 * later page resumes where the last one stopped. The heights in MarkPages mirror the steps
 * DrawBody takes, and the two must change together.
 */
#include "business/reports/QLMTotauxReport.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/CategorieRecords.h"
#include "records/Operation.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <tuple>
#include <cmath>

namespace {

// The running totals of the cursor: sub-group, group, grand, each HT, TVA, TTC.
enum : size_t { kTotauxSub = 0, kTotauxGroup = 3, kTotauxGrand = 6, kTotauxCount = 9 };
// The cursor's keys: the current item (1-based, 0 none) and how far it is closed.
enum : size_t { kTotauxCurrent = 0, kTotauxClosed = 1, kTotauxKeys = 2 };
// The order of the values matters: the closing steps test with >=, so a closed group also counts
// as a closed sub-group.
enum : int32_t { kTotauxOpen = 0, kTotauxSubClosed = 1, kTotauxGroupClosed = 2 };
// Positions in the report's own string list, so both lists must keep these texts at the same
// places. The grand total is the exception: both reports read it from the categories list.
enum : int16_t {
    kTotauxTitle = 14, kTotauxFooter = 16, kTotauxHT = 17, kTotauxRate = 18, kTotauxTVA = 19, kTotauxTTC = 20,
    kTotauxGrandTotal = 25
};
constexpr int16_t kCategoriesStrings = 652, kTiersStrings = 653;

// Gives an empty name for a null set, id 0 or an id the set does not have, so callers can pass a
// key of 0 without testing it.
std::string TotauxNameOf(CPResourceSet* set, ResID id)
{
    if (!set || id == 0 || !set->HasResource(id))
        return {};
    Str255 name;
    return std::string(CPPStringView(set->GetResourceName(id, name)));
}

// Replaces the first ^1 only; a text without it comes back unchanged.
std::string TotauxReplace(std::string text, std::string_view value)
{
    const size_t at = text.find("^1");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

int TotauxCompareTexts(const std::string& a, const std::string& b)
{
    Str255 x, y;
    return CPComparePStrings(CPSetPString(x, a), CPSetPString(y, b));
}

} // namespace

// ---------------------------------------------------------------------------
// The engine

QLMTotauxReport::QLMTotauxReport(QLMUserPreferences& group, const CPPrintFormat* format, int16_t strings)
    : QLMReportFrame(group, format, {10, 10, 11}), fStrings(strings)
{
}

std::string QLMTotauxReport::Text(int16_t index) const
{
    Str255 text;
    return std::string(CPPStringView(GetAppListString(fStrings, index, text)));
}

void QLMTotauxReport::GetTitle(StringPtr out) const
{
    const Period p = GetPeriod();
    Str255 from, to;
    // Entry 14 is the title by operation date, entry 15 the one by clearing date.
    GetAppListString(fStrings, int16_t(kTotauxTitle + (p.cleared ? 1 : 0)), out);
    ReplaceNumberedParams(out, '1', CPDateToPString(p.from, from), '2', CPDateToPString(p.to, to));
}

void QLMTotauxReport::GetFooterFormat(StringPtr out) const { GetAppListString(fStrings, kTotauxFooter, out); }

// Turns one account's operations into items and appends them to fItems. The order argument is the
// account's rank, used later to separate items of the same date.
void QLMTotauxReport::Gather(QLMCompte& compte, size_t order)
{
    const Period p = GetPeriod();
    CPResourceSet* rates = compte.GetTauxTVASet();
    // The same date serves for the period test and for the item, so a line is sorted and shown by
    // the date that let it in. Both ends of the period are included.
    const auto dateOf = [&](const Operation& op) { return p.cleared ? GetOperationPointeDate(op) : op.Get(Operation::date); };
    const auto outside = [&](const Operation& op) {
        const CPDate d = dateOf(op);
        return d < p.from || d > p.to;
    };
    std::string label;
    const int16_t decimals = GetGroup().GetDecimals();
    const auto add = [&](const Operation& op, uint32_t position, uint32_t sous, ResID categorie, ResID tiers,
                         ResID rate, double ttc, double tva, const std::string& text) {
        // Each line rounded, its amount without VAT the rest, so that every total adds up.
        ttc = CPRoundToDecimals(decimals, ttc);
        tva = CPRoundToDecimals(decimals, tva);
        // With two decimals, a total of 10.00 and a tax of 1.639 give a tax of 1.64 and 8.36
        // before tax, which add up to 10.00 again. Rounding the three separately could leave a
        // cent over.
        const double ht = CPRoundToDecimals(decimals, ttc - tva);
        // Drops a part with no amounts, such as the remainder of an operation wholly divided into
        // sub-operations.
        if (std::fabs(ht) < 0.0001 && std::fabs(tva) < 0.0001 && std::fabs(ttc) < 0.0001)
            return;
        QLMTotauxReportItem item;
        // The derived class may refuse the line here, before anything is added to the list.
        if (!KeysOf(compte, categorie, tiers, item.subKey, item.groupKey))
            return;
        item.account = &compte;
        item.accountOrder = order;
        item.operation = position;
        item.sousOperation = sous;
        item.date = dateOf(op);
        item.rate = rate;
        item.ht = ht;
        item.tva = tva;
        item.ttc = ttc;
        item.label = text;
        // The rate id belongs to this account's set, so the name is looked up now, while that set
        // is at hand.
        if (rates && rate != 0 && rates->HasResource(rate))
            item.rateName = TotauxNameOf(rates, rate);
        fItems.push_back(std::move(item));
    };
    QLMForEachOperationPart(compte, outside,
                            [&](const Operation& op, uint32_t position, const SousOperation* sous, uint32_t at) {
                                // The operation itself stands for what its sub-operations do not
                                // cover: an amount of 100 with 60 in sub-operations gives a line
                                // of 40.
                                if (!sous) {
                                    // The label is kept outside the callback because the
                                    // sub-operations put it before their own text. The call
                                    // without a sub-operation must therefore come first for each
                                    // operation, even when its own line is dropped as zero.
                                    label = std::string(op.TextView(Operation::libelle));
                                    if (!op.TextView(Operation::noPiece).empty())
                                        label = std::string(op.TextView(Operation::noPiece)) + " - " + label;
                                    add(op, position, 0, op.Get(Operation::categorie), op.Get(Operation::tiers),
                                        op.Get(Operation::tva),
                                        op.Get(Operation::montant) - op.Get(Operation::montantSousOp),
                                        op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp), label);
                                    return;
                                }
                                add(op, position, at, sous->Get(SousOperation::categorie),
                                    sous->Get(SousOperation::tiers), sous->Get(SousOperation::tva),
                                    sous->Get(SousOperation::montant), sous->Get(SousOperation::montantTva),
                                    label + "/" + std::string(sous->TextView(SousOperation::libelle)));
                            });
}

void QLMTotauxReport::GatherItems(const Rect& pageRect)
{
    fItems.clear();
    size_t order = 0;
    QLMForEachReportAccount(GetGroup(), GetPeriod().accounts, [&](QLMCompte& compte) { Gather(compte, order++); });
    // Keys come first, since DrawBody and MarkPages take a change of key between neighbours as the
    // end of a block. Within a block the order is date, account, operation, then sub-operation.
    std::stable_sort(fItems.begin(), fItems.end(), [this](const QLMTotauxReportItem& a, const QLMTotauxReportItem& b) {
        if (const int c = CompareKeys(a, b); c != 0)
            return c < 0;
        return std::tie(a.date, a.accountOrder, a.operation, a.sousOperation) <
               std::tie(b.date, b.accountOrder, b.operation, b.sousOperation);
    });
    // Runs after the sort, because the marks depend on which items are neighbours.
    MarkPages(pageRect);
}

// Decides which blocks open a page, a block being a run of items with the same two keys. Take 700
// usable units and a margin of 10: a first block of 20 lines, its group going on, takes 36 + 220 +
// 15 = 271 and leaves 419, then 409 after the gap. A block of 30 lines that ends the group takes
// 15 + 330 + 15 + 21 = 381 and stays on the page.
void QLMTotauxReport::MarkPages(const Rect& r)
{
    const int32_t usable = r.bottom - r.top - 45;
    int32_t space = 0;
    const auto sameGroup = [](const QLMTotauxReportItem& a, const QLMTotauxReportItem& b) {
        return a.groupKey == b.groupKey;
    };
    const auto sameBlock = [&](const QLMTotauxReportItem& a, const QLMTotauxReportItem& b) {
        return sameGroup(a, b) && a.subKey == b.subKey;
    };
    for (size_t first = 0; first < fItems.size();) {
        size_t end = first + 1;
        while (end < fItems.size() && sameBlock(fItems[end], fItems[first]))
            ++end;
        const bool last = end == fItems.size();
        const bool startsGroup = first == 0 || !sameGroup(fItems[first], fItems[first - 1]);
        const bool endsGroup = last || !sameGroup(fItems[end], fItems[first]);
        // Blocks are runs of one sub-group: each ends its sub-group.
        int32_t height = startsGroup ? 36 : 15;
        height += 11 * int32_t(end - first) + 15 + (endsGroup ? 21 : 0) + (last ? 21 : 0);
        // A block exactly as high as the space left also moves on.
        if (startsGroup || height >= space) {
            fItems[first].newPage = 1;
            // A block longer than a page leaves only its tail on the last one: 1500 units on pages
            // of 700 come down to 100, and the room left is counted from there.
            while (usable > 0 && height > usable)
                height -= usable;
            space = usable - PageMargin() - height;
        } else {
            space -= height;
        }
        // The gaps DrawBody leaves: 10 after a sub-total and 10 more after a group total.
        space -= 10 + (endsGroup ? 10 : 0);
        first = end;
    }
}

// Draws one page, starting from the cursor. Without an env the strings are skipped, but positions,
// totals and keys advance just the same, so a pass that draws nothing breaks the pages at the same
// places.
void QLMTotauxReport::DrawBody(CPGraphicEnv* env, const Rect& r, Cursor& c)
{
    // A cursor whose arrays lack the expected size starts from zero totals and no current item; on
    // later pages the sizes match and the values are kept.
    if (c.totals.size() != kTotauxCount)
        c.totals.assign(kTotauxCount, 0.0);
    if (c.keys.size() != kTotauxKeys)
        c.keys.assign(kTotauxKeys, 0);
    const int16_t decimals = GetGroup().GetDecimals();
    const int16_t limit = int16_t(r.bottom - kBodyBottom);
    int16_t y = int16_t(r.top + kBodyTop), groupTop = y, frameBottom = limit;
    bool drawnHere = false;
    Str255 text;

    const auto left = [&](int16_t v, const std::string& s) {
        if (env)
            env->DrawStringAt(int16_t(r.left + 5), v, CPSetPString(text, s));
    };
    const auto right = [&](int16_t h, int16_t v, const std::string& s) {
        if (env)
            env->DrawStringRight(h, v, CPSetPString(text, s));
    };
    const auto amounts = [&](int16_t v, double ht, double tva, double ttc) {
        if (!env)
            return;
        AmountText(ht, text);
        env->DrawStringRight(int16_t(r.right - 135), v, text);
        AmountText(tva, text);
        env->DrawStringRight(int16_t(r.right - 70), v, text);
        AmountText(ttc, text);
        env->DrawStringRight(int16_t(r.right - 5), v, text);
    };
    // Moves three totals up one level and zeroes the source, so each amount enters the next level
    // once and the next block starts from nothing. Rounding at each step keeps binary fractions
    // from building up.
    const auto addInto = [&](size_t to, size_t from) {
        for (size_t k = 0; k < 3; ++k) {
            c.totals[to + k] = CPRoundToDecimals(decimals, c.totals[to + k] + c.totals[from + k]);
            c.totals[from + k] = 0;
        }
    };
    // The stored number is one more than the index, which lets 0 mean that nothing has been
    // started.
    const auto current = [&]() -> const QLMTotauxReportItem* {
        return c.keys[kTotauxCurrent] ? &fItems[size_t(c.keys[kTotauxCurrent] - 1)] : nullptr;
    };
    // Writes the sub-total of the current item's block. It does nothing when already closed, so a
    // page break after the total does not print it twice. The current key must still point into
    // the old block, as the text comes from it.
    const auto closeSub = [&] {
        if (c.keys[kTotauxClosed] >= kTotauxSubClosed)
            return;
        SetBodyFont(env, kBaseSize, true);
        left(int16_t(y + 11), SubTotalText(*current()));
        amounts(int16_t(y + 11), c.totals[kTotauxSub], c.totals[kTotauxSub + 1], c.totals[kTotauxSub + 2]);
        y = int16_t(y + 15 + 10);
        addInto(kTotauxGroup, kTotauxSub);
        c.keys[kTotauxClosed] = kTotauxSubClosed;
    };
    // Needs the sub-group closed first, because that step brings its amounts into the group
    // totals. The gap separates this group from a following one.
    const auto closeGroup = [&](bool gap) {
        if (c.keys[kTotauxClosed] >= kTotauxGroupClosed)
            return;
        // Remembered for the caller: if the page ends right after this total, the frame stops here
        // and not at the page limit.
        frameBottom = int16_t(y + 1);
        StrokeBand(env, r, groupTop, y + 1);
        StrokeBand(env, r, y, y + 16);
        SetBodyFont(env, GroupTotalSize(), true);
        left(int16_t(y + 11), GroupTotalText(*current()));
        amounts(int16_t(y + 11), c.totals[kTotauxGroup], c.totals[kTotauxGroup + 1], c.totals[kTotauxGroup + 2]);
        y = int16_t(y + 21 + (gap ? 10 : 0));
        addInto(kTotauxGrand, kTotauxGroup);
        c.keys[kTotauxClosed] = kTotauxGroupClosed;
    };
    // Repeats the column titles with each sub-group's name. The height of 15 is used even when the
    // name is empty.
    const auto subHeading = [&](const QLMTotauxReportItem& item) {
        SetBodyFont(env, kBaseSize, true);
        const int16_t v = int16_t(y + 12);
        left(v, SubHeading(item));
        if (env) {
            env->DrawStringAt(int16_t(r.right - 215), v, CPSetPString(text, Text(kTotauxRate)));
            right(int16_t(r.right - 135), v, Text(kTotauxHT));
            right(int16_t(r.right - 70), v, Text(kTotauxTVA));
            right(int16_t(r.right - 5), v, Text(kTotauxTTC));
        }
        y = int16_t(y + 15);
    };

    while (c.next < fItems.size()) {
        const QLMTotauxReportItem& item = fItems[c.next];
        const QLMTotauxReportItem* cur = current();
        // A first item has no predecessor and counts as a change of both keys; a change of group
        // always implies a change of sub-group, even when the sub-keys are equal.
        const bool groupDiffers = !cur || item.groupKey != cur->groupKey;
        const bool subDiffers = groupDiffers || item.subKey != cur->subKey;
        if (cur) {
            // Totals of the finished block are written before the page test below, so they stay
            // with their lines and do not open the next page.
            if (subDiffers)
                closeSub();
            if (groupDiffers)
                closeGroup(true);
            // The mark is obeyed only after a line has been drawn here. On the next call the same
            // item is met again with drawnHere false; without that test it would end every page
            // before being drawn.
            if (drawnHere && item.newPage) {
                StrokeBand(env, r, groupTop, frameBottom);
                return;
            }
        }
        if (groupDiffers) {
            groupTop = y;
            StrokeBand(env, r, y, y + 16);
            SetBodyFont(env, 9, true);
            left(int16_t(y + 11), GroupHeading(item));
            y = int16_t(y + 21);
            subHeading(item);
        } else if (subDiffers) {
            subHeading(item);
        }
        if (subDiffers) {
            // Recorded before the test of the remaining height: if the line has to wait for the
            // next page, it is then its own current item, and its headings are not drawn again.
            c.keys[kTotauxCurrent] = int32_t(c.next + 1);
            c.keys[kTotauxClosed] = kTotauxOpen;
        }
        if (y + 11 > limit) {
            // The line goes first on the next page, under no heading again.
            StrokeBand(env, r, groupTop, frameBottom);
            return;
        }
        // Added only once the line is known to fit; done earlier, a line put off to the next page
        // would be counted twice.
        c.totals[kTotauxSub] = CPRoundToDecimals(decimals, c.totals[kTotauxSub] + item.ht);
        c.totals[kTotauxSub + 1] = CPRoundToDecimals(decimals, c.totals[kTotauxSub + 1] + item.tva);
        c.totals[kTotauxSub + 2] = CPRoundToDecimals(decimals, c.totals[kTotauxSub + 2] + item.ttc);
        if (env) {
            SetBodyFont(env, kBaseSize, false);
            const int16_t v = int16_t(y + 10);
            env->DrawStringAt(int16_t(r.left + 5), v, CPDateToPString(item.date, text));
            CPSetPString(text, item.label);
            // The label starts 55 from the left and is cut to the width less 280, so it ends 10
            // before the rate column at 215 from the right.
            env->DrawStringAt(int16_t(r.left + 55), v, env->TruncateText(text, int16_t(r.right - r.left - 280), false, true));
            if (!item.rateName.empty()) {
                CPSetPString(text, item.rateName);
                env->DrawStringAt(int16_t(r.right - 215), v, env->TruncateText(text, 150, false, true));
            }
            amounts(v, item.ht, item.tva, item.ttc);
        }
        y = int16_t(y + 11);
        c.keys[kTotauxCurrent] = int32_t(c.next + 1);
        c.keys[kTotauxClosed] = kTotauxOpen;
        ++c.next;
        drawnHere = true;
    }
    // Nothing to total when no item was ever started. A closed group at the end of the list means
    // the grand total has already been written, so a further call adds nothing.
    if (!current() || c.keys[kTotauxClosed] == kTotauxGroupClosed)
        return;
    // Both closings must precede the grand total, as they carry the last amounts up into it.
    closeSub();
    closeGroup(false);
    StrokeBand(env, r, y, y + 16);
    SetBodyFont(env, 9, true);
    const int16_t v = int16_t(y + GrandTotalBaseline());
    if (env)
        env->DrawStringAt(int16_t(r.left + 5), v, GetAppListString(kCategoriesStrings, kTotauxGrandTotal, text));
    amounts(v, c.totals[kTotauxGrand], c.totals[kTotauxGrand + 1], c.totals[kTotauxGrand + 2]);
}

// ---------------------------------------------------------------------------
// By category

QLMCategoriesReport::QLMCategoriesReport(QLMUserPreferences& group, const CPPrintFormat* format)
    : QLMTotauxReport(group, format, kCategoriesStrings)
{
    InitQLMCategoriesReportInfos(fInfos);
}

// Starts from the defaults through the other constructor, then replaces them and opens the
// accounts chosen.
QLMCategoriesReport::QLMCategoriesReport(QLMUserPreferences& group, const QLMCategoriesReportInfos& infos,
                                         const CPPrintFormat* format)
    : QLMCategoriesReport(group, format)
{
    fInfos = infos;
    QLMOpenReportAccounts(group, infos.Get(QLMCategoriesReportInfos::whichRudavar));
}

QLMTotauxReport::Period QLMCategoriesReport::GetPeriod() const
{
    return {fInfos.Get(QLMCategoriesReportInfos::debut), fInfos.Get(QLMCategoriesReportInfos::fin),
            fInfos.Get(QLMCategoriesReportInfos::whichRudavar), fInfos.Get(QLMCategoriesReportInfos::datePointage) == 1};
}

// Leaves out a line whose category is missing or unreadable in the account, or whose type is
// neither 1 nor 2. The other lines get the group's own ids.
bool QLMCategoriesReport::KeysOf(QLMCompte& compte, ResID categorie, ResID, int16_t& subKey, int16_t& groupKey)
{
    CPResourceSet* own = compte.GetCategoriesSet();
    Categorie c;
    if (categorie == 0 || !own || !own->HasResource(categorie) || !own->TryReadResource(categorie, &c, int32_t(sizeof c)))
        return false;
    const uint8_t type = c.Get(Categorie::type);
    if (type != 1 && type != 2)
        return false;
    Str255 name;
    own->GetResourceName(categorie, name);
    CPResourceSet* groupSet = GetGroup().GetCategoriesSet();
    // Ids differ between an account's set and the group's, so the name links the two. A name the
    // group lacks gives 0.
    subKey = groupSet && groupSet->HasNamedResource(name) ? int16_t(groupSet->GetIdOfName(name)) : int16_t(0);
    groupKey = 0;
    CPResourceSet* families = GetGroup().GetFamiliesSet();
    ResID family = 0;
    // A failed family search must not stop the report: the line then goes to the group without a
    // family.
    try {
        if (subKey != 0 && families && families->HasLinkedSet() && families->FindParentOfSubItem(subKey, family))
            groupKey = int16_t(family);
    } catch (...) {
        groupKey = 0;
    }
    return true;
}

// Empty when the family is 0, cannot be read or has no number; the callers treat these cases
// alike.
std::string QLMCategoriesReport::FamilyNumber(int16_t family) const
{
    UserCatFamily f;
    CPResourceSet* families = GetGroup().GetFamiliesSet();
    if (family == 0 || !families || !families->TryReadResource(family, &f, int32_t(sizeof f)))
        return {};
    return std::string(f.TextView(UserCatFamily::noCompte));
}

std::string QLMCategoriesReport::CategoryNumber(int16_t category) const
{
    Categorie c;
    CPResourceSet* set = GetGroup().GetCategoriesSet();
    if (category == 0 || !set || !set->TryReadResource(category, &c, int32_t(sizeof c)))
        return {};
    return std::string(c.TextView(Categorie::noCompte));
}

int QLMCategoriesReport::CompareKeys(const QLMTotauxReportItem& a, const QLMTotauxReportItem& b) const
{
    // Lines without a family come after all the families.
    if ((a.groupKey != 0) != (b.groupKey != 0))
        return a.groupKey != 0 ? -1 : 1;
    CPResourceSet* families = GetGroup().GetFamiliesSet();
    if (a.groupKey != b.groupKey) {
        const std::string x = FamilyNumber(a.groupKey), y = FamilyNumber(b.groupKey);
        // Numbers decide only when both families have one and they differ. Otherwise the position
        // in the set decides, then the id, so two families do not tie at this point.
        if (!x.empty() && !y.empty() && x != y)
            return TotauxCompareTexts(x, y);
        const int16_t px = families ? families->GetIndexOfId(a.groupKey) : 0;
        const int16_t py = families ? families->GetIndexOfId(b.groupKey) : 0;
        return px != py ? px - py : a.groupKey - b.groupKey;
    }
    // A name the group does not know comes after the known categories of its
    // group: placed among them by its date, it would cut one category into
    // several blocks, each with its total, and leave the order without rule.
    if (a.subKey != b.subKey && (a.subKey == 0 || b.subKey == 0))
        return a.subKey == 0 ? 1 : -1;
    if (a.subKey != b.subKey) {
        const std::string x = CategoryNumber(a.subKey), y = CategoryNumber(b.subKey);
        // Different numbers may still compare as equal texts; the plain byte order then settles
        // it, since a result of 0 would let dates mix two categories.
        if (x != y)
            return TotauxCompareTexts(x, y) != 0 ? TotauxCompareTexts(x, y) : (x < y ? -1 : 1);
        int16_t px = 0, py = 0;
        // Inside a family its own arrangement of categories counts; without one, the order of the
        // group's set does.
        if (families && a.groupKey != 0) {
            families->GetSubItemPosition(a.groupKey, a.subKey, px);
            families->GetSubItemPosition(b.groupKey, b.subKey, py);
        } else if (CPResourceSet* set = GetGroup().GetCategoriesSet()) {
            px = set->GetIndexOfId(a.subKey);
            py = set->GetIndexOfId(b.subKey);
        }
        return px != py ? px - py : a.subKey - b.subKey;
    }
    return 0;
}

std::string QLMCategoriesReport::GroupHeading(const QLMTotauxReportItem& item) const
{
    if (item.groupKey == 0)
        return Text(21);
    const std::string number = FamilyNumber(item.groupKey);
    const std::string name = TotauxNameOf(GetGroup().GetFamiliesSet(), item.groupKey);
    return number.empty() ? name : number + " - " + name;
}

std::string QLMCategoriesReport::SubHeading(const QLMTotauxReportItem& item) const
{
    if (item.subKey == 0)
        return {};
    return CategoryNumber(item.subKey) + " - " + TotauxNameOf(GetGroup().GetCategoriesSet(), item.subKey);
}

std::string QLMCategoriesReport::SubTotalText(const QLMTotauxReportItem& item) const
{
    // For an unknown category the name is empty, and the ^1 simply disappears from the text.
    return TotauxReplace(Text(24), TotauxNameOf(GetGroup().GetCategoriesSet(), item.subKey));
}

std::string QLMCategoriesReport::GroupTotalText(const QLMTotauxReportItem& item) const
{
    if (item.groupKey == 0)
        return Text(23);
    return TotauxReplace(Text(22), TotauxNameOf(GetGroup().GetFamiliesSet(), item.groupKey));
}

// ---------------------------------------------------------------------------
// By third party

QLMTiersReport::QLMTiersReport(QLMUserPreferences& group, const CPPrintFormat* format)
    : QLMTotauxReport(group, format, kTiersStrings)
{
    InitQLMTiersReportInfos(fInfos);
}

// Same course as for the categories: defaults, then the given choice, then the accounts it needs.
QLMTiersReport::QLMTiersReport(QLMUserPreferences& group, const QLMTiersReportInfos& infos,
                               const CPPrintFormat* format)
    : QLMTiersReport(group, format)
{
    fInfos = infos;
    QLMOpenReportAccounts(group, infos.Get(QLMTiersReportInfos::whichRudavar));
}

QLMTotauxReport::Period QLMTiersReport::GetPeriod() const
{
    // The option is the record's last byte, as the assistant keeps it.
    return {fInfos.Get(QLMTiersReportInfos::debut), fInfos.Get(QLMTiersReportInfos::fin),
            fInfos.Get(QLMTiersReportInfos::whichRudavar), fInfos.Bytes()[sizeof fInfos - 1] == 1};
}

// Never leaves a line out, unlike the categories. Without a readable third party both keys stay 0;
// with one that the group does not know by name, the type is kept and only subKey is 0.
bool QLMTiersReport::KeysOf(QLMCompte& compte, ResID, ResID tiers, int16_t& subKey, int16_t& groupKey)
{
    subKey = groupKey = 0;
    CPResourceSet* own = compte.GetTiersSet();
    UserTiers t;
    if (tiers == 0 || !own || !own->HasResource(tiers) || !own->TryReadResource(tiers, &t, int32_t(sizeof t)))
        return true;
    groupKey = t.Get(UserTiers::type);
    Str255 name;
    own->GetResourceName(tiers, name);
    CPResourceSet* groupSet = GetGroup().GetTiersSet();
    subKey = groupSet && groupSet->HasNamedResource(name) ? int16_t(groupSet->GetIdOfName(name)) : int16_t(0);
    return true;
}

std::string QLMTiersReport::TiersNumber(int16_t tiers) const
{
    UserTiers t;
    CPResourceSet* set = GetGroup().GetTiersSet();
    if (tiers == 0 || !set || !set->TryReadResource(tiers, &t, int32_t(sizeof t)))
        return {};
    return std::string(t.TextView(UserTiers::noCompte));
}

int QLMTiersReport::CompareKeys(const QLMTotauxReportItem& a, const QLMTotauxReportItem& b) const
{
    // Lines without a third party known to the group come last, whatever their type; the type
    // orders the lines only after that.
    if ((a.subKey != 0) != (b.subKey != 0))
        return a.subKey != 0 ? -1 : 1;
    if (a.groupKey != b.groupKey)
        return a.groupKey - b.groupKey;
    // Same rule as for categories: number, byte order for texts that compare equal, position in
    // the set, then id. Two lines with subKey 0 and the same type tie here, leaving their order to
    // the dates.
    if (a.subKey != b.subKey && a.subKey != 0 && b.subKey != 0) {
        const std::string x = TiersNumber(a.subKey), y = TiersNumber(b.subKey);
        if (x != y)
            return TotauxCompareTexts(x, y) != 0 ? TotauxCompareTexts(x, y) : (x < y ? -1 : 1);
        CPResourceSet* set = GetGroup().GetTiersSet();
        const int px = set ? set->GetIndexOfId(a.subKey) : 0, py = set ? set->GetIndexOfId(b.subKey) : 0;
        return px != py ? px - py : a.subKey - b.subKey;
    }
    return 0;
}

// Also serves as the text of the group total. A type other than 1, 2, 4 or 5, including 0, gets
// the report's entry 23.
std::string QLMTiersReport::GroupHeading(const QLMTotauxReportItem& item) const
{
    Str255 text;
    switch (item.groupKey) {
    case 1: return std::string(CPPStringView(GetAppListString(600, 21, text)));
    case 2: return std::string(CPPStringView(GetAppListString(600, 25, text)));
    case 4: return std::string(CPPStringView(GetAppListString(600, 37, text)));
    case 5: return std::string(CPPStringView(GetAppListString(600, 29, text)));
    default: return Text(23);
    }
}

std::string QLMTiersReport::SubHeading(const QLMTotauxReportItem& item) const
{
    if (item.subKey == 0)
        return Text(23);
    return TiersNumber(item.subKey) + " - " + TotauxNameOf(GetGroup().GetTiersSet(), item.subKey);
}

std::string QLMTiersReport::SubTotalText(const QLMTotauxReportItem& item) const
{
    // Lines without a known third party have a text of their own, as there is no name to put into
    // the usual one.
    if (item.subKey == 0)
        return Text(24);
    return TotauxReplace(Text(22), TotauxNameOf(GetGroup().GetTiersSet(), item.subKey));
}
