/*
 * Collects one item for each operation part that counts for VAT in the period, sorts the items and
 * draws them with headings and totals. GatherItems fills and sorts fItems, then MarkPages flags
 * the items that open a page; DrawBody compares each item with the current one to find where a
 * kind or month ends. Totals roll from month to kind to grand inside the cursor, which also
 * remembers the current item and how far it is closed, so a block split over two pages goes on
 * with the right sums. The heights in MarkPages must follow the steps of y in DrawBody.
 */
#include "business/reports/QLMTVAReport.h"

#include "account/QLMCompte.h"
#include "business/vat/QLMCalculTVAItem.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/Operation.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr int16_t kReportStrings = 655;

// Running totals kept by the cursor: month, kind, grand, each HT, TVA, TTC.
enum : size_t { kMonth = 0, kKind = 3, kGrand = 6, kTotalsCount = 9 };
// The cursor's keys: the current item (1-based, 0 none) and how far it is closed.
enum : size_t { kCurrent = 0, kClosed = 1, kKeysCount = 2 };
// The order of the values matters: the closing steps test with >=, so a closed kind counts as a
// closed month too and its totals are not drawn twice.
enum : int32_t { kOpen = 0, kMonthClosed = 1, kKindClosed = 2 };

// Returns a copy, so several list texts can be joined in one expression without sharing a buffer.
std::string ListText(int16_t list, int16_t index)
{
    Str255 text;
    return std::string(CPPStringView(GetAppListString(list, index, text)));
}

} // namespace

QLMTVAReport::QLMTVAReport(QLMUserPreferences& group, const CPPrintFormat* format)
    : QLMReportFrame(group, format, {10, 10, 11})
{
    InitQLMTVAReportInfos(fInfos);
    group.GetCalculTVAPrefs(fPrefs);
}

QLMTVAReport::QLMTVAReport(QLMUserPreferences& group, const QLMTVAReportInfos& infos, const CPPrintFormat* format)
    : QLMTVAReport(group, format)
{
    // The delegated constructor has already set the defaults and read the preferences; here the
    // infos are replaced. The accounts are opened now because gathering passes over those that are
    // not open.
    fInfos = infos;
    QLMOpenReportAccounts(group, infos.Get(QLMTVAReportInfos::whichRudavar));
}

void QLMTVAReport::GetTitle(StringPtr out) const
{
    // Both dates are read within one call, so each needs a buffer of its own.
    Str255 from, to;
    GetAppListString(kReportStrings, 14, out);
    ReplaceNumberedParams(out, '1', CPDateToPString(fInfos.Get(QLMTVAReportInfos::debut), from), '2',
                          CPDateToPString(fInfos.Get(QLMTVAReportInfos::fin), to));
}

void QLMTVAReport::GetFooterFormat(StringPtr out) const { GetAppListString(kReportStrings, 15, out); }

// What splits a kind depends on the assignment: with 1, rate types 1 and 2 are two kinds; with 4
// or 5, only the fixedAssets flag divides; with 2, the rate type makes no difference.
bool QLMTVAReport::SameKind(const QLMTVAReportItem& a, const QLMTVAReportItem& b)
{
    if (a.assignment != b.assignment)
        return false;
    switch (a.assignment) {
    case 1: return a.rateType == b.rateType;
    case 4: case 5: return a.fixedAssets == b.fixedAssets;
    case 2: case 3: case 6: case 8: case 9: return true;
    default: return false; // every line a kind of its own
    }
}

// The year counts too, so March of two different years makes two blocks. The date compared is
// sortDate, which the infos choose in Gather.
bool QLMTVAReport::SameMonth(const QLMTVAReportItem& a, const QLMTVAReportItem& b)
{
    return CPGetMonth(a.sortDate) == CPGetMonth(b.sortDate) && CPGetYear(a.sortDate) == CPGetYear(b.sortDate);
}

StringPtr QLMTVAReport::GetKindLabel(const QLMTVAReportItem& item, StringPtr out)
{
    std::string label;
    switch (item.assignment) {
    case 1:
        // Two independent choices make the four labels: rate type 1 takes strings 8 and 31, 2
        // takes 11 and 31, 3 takes 8 and 32, and other values take 11 and 32.
        label = ListText(kTVAStrings, 1) + " - " +
                ListText(kTVAStrings, item.rateType == 1 || item.rateType == 3 ? 8 : 11) + " " +
                ListText(kTVAStrings, item.rateType == 1 || item.rateType == 2 ? 31 : 32);
        break;
    case 2: label = ListText(kTVAStrings, 5); break;
    case 3: label = ListText(kTVAStrings, 4); break;
    case 4: label = ListText(kTVAStrings, item.fixedAssets ? 21 : 20); break;
    case 5: label = ListText(kTVAStrings, 2); break;
    case 6: label = ListText(kTVAStrings, 30); break;
    case 8: label = ListText(kTVAStrings, 3); break;
    case 9: label = ListText(kTVAStrings, 6); break;
    // An unlisted assignment gives an empty label.
    default: break;
    }
    return CPSetPString(out, label);
}

void QLMTVAReport::Gather(QLMCompte& compte, size_t order)
{
    CPResourceSet* rates = compte.GetTauxTVASet();
    CPResourceSet* groupRates = GetGroup().GetTauxTVASet();
    // Every item needs its rate read from the account's own set, so an account without one adds
    // nothing.
    if (!rates)
        return;
    const CPDate from = fInfos.Get(QLMTVAReportInfos::debut), to = fInfos.Get(QLMTVAReportInfos::fin);
    const bool onDebits = fPrefs.Get(QLMUserCalculTVAPrefs::tvaSurDebits) != 0;
    const auto add = [&](const Operation& op, uint32_t position, uint32_t sousPosition, ResID rateId, double ttc,
                         double tva, std::string label) {
        TauxTVA rate;
        // A part with no rate, a rate that is absent or unreadable, or a rate of assignment 7
        // makes no item.
        if (rateId == 0 || !rates->HasResource(rateId) || !rates->TryReadResource(rateId, &rate, int32_t(sizeof rate)) ||
            rate.Get(TauxTVA::affectation) == 7)
            return;
        QLMTVAReportItem item;
        // On debits the operation's own date counts. Otherwise the operation must have status
        // kOpPointe and its pointed date counts: one dated 28 March and pointed on 4 April falls
        // in an April report on receipts, but in March on debits.
        if (onDebits || rate.Get(TauxTVA::typeOfTVA) == 1) {
            item.vatDate = op.Get(Operation::date);
        } else {
            if (op.Get(Operation::status) != kOpPointe)
                return;
            item.vatDate = GetOperationPointeDate(op);
            item.onReceipts = 1;
        }
        // Both bounds are included, and the test uses the VAT date even when the lines are sorted
        // by operation date.
        if (item.vatDate < from || item.vatDate > to)
            return;
        // The base is derived, not stored: 120 with 20 of VAT gives 100. A line is dropped only
        // when all three amounts are zero, so VAT with no base still shows.
        const double ht = ttc - tva;
        if (CPAmountIsZero(ht) && CPAmountIsZero(tva) && CPAmountIsZero(ttc))
            return;
        Str255 name;
        // The item points to the account without owning it, so the account must outlive any use of
        // this pointer.
        item.account = &compte;
        item.accountOrder = order;
        item.operation = position;
        item.sousOperation = sousPosition;
        item.operationDate = op.Get(Operation::date);
        // This date decides the month heading. Sorted by operation date, a line dated March and
        // pointed in April stands under March in an April report.
        item.sortDate = fInfos.Get(QLMTVAReportInfos::sortByDateTva) ? item.vatDate : item.operationDate;
        item.rate = rateId;
        rates->GetResourceName(rateId, name);
        item.rateName = std::string(CPPStringView(name));
        // The group's rate is matched by name, not by the account's id; 0 means that the group has
        // no rate of that name.
        item.groupRate = groupRates && groupRates->HasNamedResource(name) ? groupRates->GetIdOfName(name) : 0;
        item.assignment = rate.Get(TauxTVA::affectation);
        item.rateType = rate.Get(TauxTVA::typeOfTaux);
        // Reduced to 0 or 1 so that sorting and SameKind compare a flag, not the stored value.
        item.fixedAssets = rate.Get(TauxTVA::immobilisation) ? 1 : 0;
        item.ht = ht;
        item.tva = tva;
        item.ttc = ttc;
        item.label = std::move(label);
        fItems.push_back(std::move(item));
    };
    // Kept outside the callback because an operation's own part is visited before its
    // sub-operations, which add to its label: piece "F12" and "Paper" give "F12 - Paper", then
    // "F12 - Paper/Ink" for a sub-operation "Ink".
    std::string label;
    QLMForEachOperationPart(compte, nullptr,
                            [&](const Operation& op, uint32_t position, const SousOperation* sous, uint32_t at) {
                                if (!sous) {
                                    label = std::string(op.TextView(Operation::libelle));
                                    if (!op.TextView(Operation::noPiece).empty())
                                        label = std::string(op.TextView(Operation::noPiece)) + " - " + label;
                                    // Only what the sub-operations leave belongs to the operation
                                    // itself: 120 with 48 in sub-operations counts as 72 here, and
                                    // the 48 comes in through their own lines. If nothing is left,
                                    // add drops the part.
                                    add(op, position, 0, op.Get(Operation::tva),
                                        op.Get(Operation::montant) - op.Get(Operation::montantSousOp),
                                        op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp), label);
                                    return;
                                }
                                add(op, position, at, sous->Get(SousOperation::tva), sous->Get(SousOperation::montant),
                                    sous->Get(SousOperation::montantTva),
                                    label + "/" + std::string(sous->TextView(SousOperation::libelle)));
                            });
}

void QLMTVAReport::GatherItems(const Rect& pageRect)
{
    fItems.clear();
    size_t order = 0;
    QLMForEachReportAccount(GetGroup(), fInfos.Get(QLMTVAReportInfos::whichRudavar),
                            [&](QLMCompte& compte) { Gather(compte, order++); });
    // Headings come from comparing neighbours, so the assignment leads the key and the date comes
    // before the account. The account order and positions at the end settle ties the same way at
    // each layout.
    std::stable_sort(fItems.begin(), fItems.end(), [](const QLMTVAReportItem& a, const QLMTVAReportItem& b) {
        return std::tie(a.assignment, a.rateType, a.fixedAssets, a.sortDate, a.onReceipts, a.accountOrder, a.operation,
                        a.sousOperation) < std::tie(b.assignment, b.rateType, b.fixedAssets, b.sortDate, b.onReceipts,
                                                    b.accountOrder, b.operation, b.sousOperation);
    });
    // Must follow the sort, since it compares neighbouring items and sets its flags on them.
    MarkPages(pageRect);
}

void QLMTVAReport::MarkPages(const Rect& r)
{
    // Blocks: runs of one kind and month. Every kind opens a page; a block
    // that does not fit in what is left opens one too.
    const int32_t usable = r.bottom - r.top - 45;
    // Height left on the current page. The first block starts a kind, so it sets this before it is
    // compared.
    int32_t space = 0;
    for (size_t first = 0; first < fItems.size();) {
        size_t end = first + 1;
        while (end < fItems.size() && SameKind(fItems[end], fItems[first]) && SameMonth(fItems[end], fItems[first]))
            ++end;
        const bool startsKind = first == 0 || !SameKind(fItems[first], fItems[first - 1]);
        const bool last = end == fItems.size();
        const bool endsKind = last || !SameKind(fItems[end], fItems[first]);
        // A new kind takes 21 for its heading and 15 for column titles; a new month within a kind
        // takes the titles alone. DrawBody checks for room before lines only, so totals are
        // allowed for here: three lines in mid-kind need 15 + 33 + 15 = 63, plus the gap taken off
        // below.
        int32_t height = startsKind ? 36 : 15;
        height += 11 * int32_t(end - first) + (endsKind ? 36 : 15) + (last ? 21 : 0);
        if (startsKind || height >= space) {
            fItems[first].newPage = 1;
            // What the block's last page keeps of it; a page too short for a line keeps nothing.
            if (usable > 0 && height > usable)
                height = (height - 1) % usable + 1;
            // With 700 usable, a block of 1500 leaves 100 on its last page and so 600 free. Taking
            // 1 off before the remainder and adding it back makes a block of 1400 fill its last
            // page with 700 instead of counting as 0.
            space = usable - height;
        } else {
            space -= height;
        }
        // The gap is taken off after the fit test, so it cannot push its own block over. With it
        // the sums match DrawBody: 15 + 10 for a month's total, 36 + 20 for month, kind and the
        // space before the next kind. Space may go negative, and then the next block opens a page.
        space -= endsKind ? 20 : 10;
        first = end;
    }
}

void QLMTVAReport::DrawBody(CPGraphicEnv* env, const Rect& r, Cursor& c)
{
    // The first page comes with an empty cursor; later pages bring sized vectors whose running
    // values must be kept.
    if (c.totals.size() != kTotalsCount)
        c.totals.assign(kTotalsCount, 0.0);
    if (c.keys.size() != kKeysCount)
        c.keys.assign(kKeysCount, 0);
    const int16_t decimals = GetGroup().GetDecimals();
    const int16_t limit = int16_t(r.bottom - kBodyBottom);
    int16_t y = int16_t(r.top + kBodyTop), kindTop = y, frameBottom = limit;
    bool drawnHere = false;
    Str255 text, number;

    const auto at = [&](int16_t h, int16_t v, std::string_view s) {
        if (env)
            env->DrawStringAt(h, v, CPSetPString(text, s));
    };
    // Percentage, HT and TVA of a row.
    const auto amounts = [&](int16_t v, size_t level) {
        if (!env)
            return;
        // The rate shown is worked out from the totals, so 20 on 100 gives 20.00. With a zero base
        // it is left blank, as there is nothing to divide by.
        const double ht = c.totals[level], tva = c.totals[level + 1];
        if (ht != 0)
            env->DrawStringRight(int16_t(r.right - 105), v, CPNumberToPString(number, 2, false, tva * 100 / ht));
        AmountText(ht, number);
        env->DrawStringRight(int16_t(r.right - 50), v, number);
        AmountText(tva, number);
        env->DrawStringRight(int16_t(r.right - 5), v, number);
    };
    // Moves three totals up one level and clears the source, so the next month or kind starts from
    // zero. Rounding at each addition keeps floating-point residue from building up in the sums.
    const auto addInto = [&](size_t to, size_t from) {
        for (size_t k = 0; k < 3; ++k) {
            c.totals[to + k] = CPRoundToDecimals(decimals, c.totals[to + k] + c.totals[from + k]);
            c.totals[from + k] = 0;
        }
    };
    const auto current = [&]() -> const QLMTVAReportItem* {
        // The key is one more than the index, so 5 means fItems[4] and the initial 0 means that no
        // item has been taken yet.
        return c.keys[kCurrent] ? &fItems[size_t(c.keys[kCurrent] - 1)] : nullptr;
    };
    const auto closeMonth = [&] {
        if (c.keys[kClosed] >= kMonthClosed)
            return;
        // The month named is that of the item last taken, not of the one about to be drawn.
        // Callers make sure there is a current item.
        const QLMTVAReportItem& item = *current();
        SetBodyFont(env, kBaseSize, true);
        Str255 month, year;
        GetAppListString(kReportStrings, 28, text);
        CPReplaceCaretParams(text, CPGetMonthName(CPGetMonth(item.sortDate), month),
                             CPNumToPString(CPGetYear(item.sortDate), year));
        if (env)
            env->DrawStringAt(int16_t(r.left + 5), int16_t(y + 11), text);
        amounts(int16_t(y + 11), kMonth);
        y = int16_t(y + 25);
        addInto(kKind, kMonth);
        c.keys[kClosed] = kMonthClosed;
    };
    // Runs after closeMonth, which has just added the last month into the kind's totals; the
    // reverse order would leave that month out of the kind.
    const auto closeKind = [&](bool gap) {
        if (c.keys[kClosed] >= kKindClosed)
            return;
        // A page that ends after this total frames the kind down to here instead of to the foot of
        // the page.
        frameBottom = int16_t(y + 1);
        StrokeBand(env, r, kindTop, y + 1);
        StrokeBand(env, r, y, y + 16);
        SetBodyFont(env, 9, true);
        Str255 label;
        GetAppListString(kReportStrings, 25, text);
        CPReplaceParam(text, '1', GetKindLabel(*current(), label));
        if (env)
            env->DrawStringAt(int16_t(r.left + 5), int16_t(y + 12), text);
        amounts(int16_t(y + 12), kKind);
        y = int16_t(y + 21 + (gap ? 10 : 0));
        addInto(kGrand, kKind);
        c.keys[kClosed] = kKindClosed;
    };
    const auto columnTitles = [&] {
        SetBodyFont(env, kBaseSize, true);
        const int16_t v = int16_t(y + 12);
        at(int16_t(r.left + 5), v, ListText(kReportStrings, 16));
        at(int16_t(r.left + 55), v, ListText(kReportStrings, 17));
        if (env) {
            env->DrawStringCentered(int16_t(r.left + 105), int16_t(r.left + 105), v,
                                    CPSetPString(text, ListText(kReportStrings, 18)));
            at(int16_t(r.left + 125), v, ListText(kReportStrings, 19));
            at(int16_t(r.right - 195), v, ListText(kReportStrings, 22));
            env->DrawStringRight(int16_t(r.right - 105), v, CPSetPString(text, ListText(kReportStrings, 21)));
            env->DrawStringRight(int16_t(r.right - 50), v, CPSetPString(text, ListText(kReportStrings, 20)));
            env->DrawStringRight(int16_t(r.right - 5), v, CPSetPString(text, ListText(kReportStrings, 23)));
        }
        // y moves on without an environment too, otherwise the layout would break pages elsewhere
        // than the drawing does.
        y = int16_t(y + 15);
    };

    while (c.next < fItems.size()) {
        const QLMTVAReportItem& item = fItems[c.next];
        const QLMTVAReportItem* cur = current();
        const bool kindDiffers = !cur || !SameKind(item, *cur);
        const bool monthDiffers = !cur || !SameMonth(item, *cur);
        if (cur) {
            // Closing comes before the page-break test, so a finished block's totals stay on the
            // page of its last line even when the next block opens a new page.
            if (monthDiffers || kindDiffers)
                closeMonth();
            if (kindDiffers)
                closeKind(true);
            // Without drawnHere the flagged item would end the page again as soon as it came up at
            // the top of its own page.
            if (drawnHere && item.newPage) {
                StrokeBand(env, r, kindTop, frameBottom);
                return;
            }
        }
        // Headings of a new kind, or the column titles of a new month.
        if (kindDiffers) {
            kindTop = y;
            StrokeBand(env, r, y, y + 16);
            SetBodyFont(env, 9, true);
            if (env)
                env->DrawStringAt(int16_t(r.left + 5), int16_t(y + 12), GetKindLabel(item, text));
            y = int16_t(y + 21);
            columnTitles();
        } else if (monthDiffers) {
            columnTitles();
        }
        if (kindDiffers || monthDiffers) {
            // The item becomes current as soon as its heading is drawn, before the test for room.
            // If its line moves to the next page, the comparison there is with the item itself,
            // not with the previous one whose totals are already closed.
            c.keys[kCurrent] = int32_t(c.next + 1);
            c.keys[kClosed] = kOpen;
        }
        // With limit at 780, a line starting at 769 still fits and one starting at 770 does not.
        if (y + 11 > limit && y != r.top + kBodyTop) {
            // The line goes first on the next page, under no heading again; a
            // page too short for one line still takes it, so none is lost.
            StrokeBand(env, r, kindTop, frameBottom);
            return;
        }
        // Summed during the layout as well, since the totals saved for the next page come from
        // here.
        for (size_t k = 0; k < 3; ++k)
            c.totals[kMonth + k] = CPRoundToDecimals(decimals, c.totals[kMonth + k] + (k == 0 ? item.ht
                                                                                       : k == 1 ? item.tva
                                                                                                : item.ttc));
        if (env) {
            SetBodyFont(env, kBaseSize, false);
            const int16_t v = int16_t(y + 10);
            env->DrawStringAt(int16_t(r.left + 5), v, CPDateToPString(item.operationDate, text));
            env->DrawStringAt(int16_t(r.left + 55), v, CPDateToPString(item.vatDate, text));
            env->DrawStringCentered(int16_t(r.left + 105), int16_t(r.left + 105), v,
                                    CPSetPString(text, ListText(kReportStrings, item.onReceipts ? 27 : 26)));
            CPSetPString(text, item.label);
            // The label starts at left + 125 and the rate's name at right - 195, which leaves the
            // width less 320; cutting at the width less 330 keeps 10 between them.
            env->DrawStringAt(int16_t(r.left + 125), v, env->TruncateText(text, int16_t(r.right - r.left - 330), false, true));
            CPSetPString(text, item.rateName);
            env->DrawStringAt(int16_t(r.right - 195), v, env->TruncateText(text, 150, false, true));
            if (item.ht != 0)
                env->DrawStringRight(int16_t(r.right - 105), v, CPNumberToPString(number, 2, false, item.tva * 100 / item.ht));
            AmountText(item.ht, number);
            env->DrawStringRight(int16_t(r.right - 50), v, number);
            AmountText(item.tva, number);
            env->DrawStringRight(int16_t(r.right - 5), v, number);
        }
        y = int16_t(y + 11);
        c.keys[kCurrent] = int32_t(c.next + 1);
        c.keys[kClosed] = kOpen;
        ++c.next;
        drawnHere = true;
    }
    // With no item there is no kind to close, and the page keeps just its header and footer.
    if (!current() || c.keys[kClosed] == kKindClosed)
        return;
    // Each step feeds the next: the month goes into the kind, the kind into the grand total, which
    // is then complete. No gap is asked for, so the grand total's band follows closely.
    closeMonth();
    closeKind(false);
    StrokeBand(env, r, y, y + 16);
    SetBodyFont(env, 9, true);
    at(int16_t(r.left + 5), int16_t(y + 11), ListText(kReportStrings, 29));
    amounts(int16_t(y + 11), kGrand);
}
