/*
 * Lists the fees paid to suppliers over a period, gathered from the group's accounts and laid out
 * as one framed block per supplier: a box with its identity, its lines, its total. GatherItems
 * collects the lines account by account and sorts them by supplier and date, then MarkPages flags
 * the blocks that start a page. DrawBody draws one page at a time from the cursor, which carries
 * the next line, the open supplier and its running total over to the following page. A cursor must
 * therefore go through the pages in order.
 */
#include "business/reports/QLMHonorairesReport.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/Operation.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr int16_t kFeesStrings = 656;
enum : int16_t { kFeesTitle = 11, kFeesFooter = 12, kFeesSiret = 13, kFeesSiren = 14, kFeesTotal = 15 };
// A block of 3 lines takes 33 + 3 x 15 + 15 = 93, the last 15 for its total, then a gap of 15
// before the next block.
constexpr int16_t kFeesBoxHeight = 33, kFeesLineHeight = 15, kFeesGap = 15;
// The cursor's keys: the current supplier, and whether its box is open (its total not drawn yet).
enum : size_t { kFeesSupplierKey = 0, kFeesOpenKey = 1, kFeesKeysCount = 2 };

std::string FeesNameOf(CPResourceSet& set, ResID id)
{
    Str255 name;
    return std::string(CPPStringView(set.GetResourceName(id, name)));
}

} // namespace

QLMHonorairesReport::QLMHonorairesReport(QLMUserPreferences& group, const CPPrintFormat* format)
    : QLMReportFrame(group, format, {})
{
    InitQLMHonorairesReportInfos(fInfos);
}

QLMHonorairesReport::QLMHonorairesReport(QLMUserPreferences& group, const QLMHonorairesReportInfos& infos,
                                         const CPPrintFormat* format)
    : QLMHonorairesReport(group, format)
{
    fInfos = infos;
    QLMOpenReportAccounts(group, infos.Get(QLMHonorairesReportInfos::whichRudavar));
}

void QLMHonorairesReport::GetTitle(StringPtr out) const
{
    Str255 from, to;
    GetAppListString(kFeesStrings, kFeesTitle, out);
    ReplaceNumberedParams(out, '1', CPDateToPString(fInfos.Get(QLMHonorairesReportInfos::debut), from), '2',
                          CPDateToPString(fInfos.Get(QLMHonorairesReportInfos::fin), to));
}

void QLMHonorairesReport::GetFooterFormat(StringPtr out) const { GetAppListString(kFeesStrings, kFeesFooter, out); }

void QLMHonorairesReport::Gather(QLMCompte& compte, size_t order)
{
    // The account has its own set of third parties and the group another, each with its own ids;
    // the name is the link between the two. Without both sets the account gives no line.
    CPResourceSet* own = compte.GetTiersSet();
    CPResourceSet* groups = GetGroup().GetTiersSet();
    if (!own || !groups)
        return;
    const CPDate from = fInfos.Get(QLMHonorairesReportInfos::debut), to = fInfos.Get(QLMHonorairesReportInfos::fin);
    // The account's third party as the group's fees supplier: its group id and name, or false.
    const auto supplierOf = [&](ResID accountId, ResID& groupId, std::string& name) {
        if (accountId == 0 || !own->HasResource(accountId))
            return false;
        Str255 text;
        own->GetResourceName(accountId, text);
        if (!groups->HasNamedResource(text))
            return false;
        groupId = groups->GetIdOfName(text);
        UserTiers t;
        if (!groups->TryReadResource(groupId, &t, int32_t(sizeof t)) || t.Get(UserTiers::type) != 2 ||
            t.Get(UserTiers::honoraires) != 1)
            return false;
        // The group's name and id, not the account's, so that one supplier's lines from several
        // accounts come under one heading.
        name = FeesNameOf(*groups, groupId);
        return true;
    };
    const auto add = [&](const Operation& op, uint32_t position, uint32_t sous, ResID accountId, double amount,
                         std::string label) {
        QLMHonorairesReportItem item;
        // Money paid out is below zero, so zero and credits are dropped. When supplierOf succeeds
        // it has also filled in the item's supplier and name.
        if (!(amount < 0) || !supplierOf(accountId, item.supplier, item.supplierName))
            return;
        item.account = &compte;
        item.accountOrder = order;
        item.operation = position;
        item.sousOperation = sous;
        item.accountSupplier = accountId;
        // The same date as the period is tested on, so no line shows a date outside the period in
        // the title.
        item.date = GetOperationPointeDate(op);
        item.amount = amount;
        item.label = std::move(label);
        fItems.push_back(std::move(item));
    };
    const auto outside = [&](const Operation& op) {
        // The result is true for an operation to leave out: not cleared, or cleared before the
        // first day or after the last; both of these days are in the period.
        const CPDate cleared = GetOperationPointeDate(op);
        return op.Get(Operation::status) != kOpPointe || cleared < from || cleared > to;
    };
    QLMForEachOperationPart(compte, outside,
                            [&](const Operation& op, uint32_t position, const SousOperation* sous, uint32_t at) {
                                const std::string label(op.TextView(Operation::libelle));
                                // The operation's own share is what its sub-operations leave: -100
                                // with -80 in sub-operations gives -20. Split in full it gives 0,
                                // which add drops, so nothing is counted twice.
                                if (!sous)
                                    add(op, position, 0, op.Get(Operation::tiers),
                                        op.Get(Operation::montant) - op.Get(Operation::montantSousOp), label);
                                else
                                    add(op, position, at, sous->Get(SousOperation::tiers),
                                        sous->Get(SousOperation::montant),
                                        label + "/" + std::string(sous->TextView(SousOperation::libelle)));
                            });
}

void QLMHonorairesReport::GatherItems(const Rect& pageRect)
{
    // Emptied first, or a second gathering would double the lines.
    fItems.clear();
    size_t order = 0;
    QLMForEachReportAccount(GetGroup(), fInfos.Get(QLMHonorairesReportInfos::whichRudavar),
                            [&](QLMCompte& compte) { Gather(compte, order++); });
    // MarkPages and DrawBody take a change of supplier id for the end of a block, so the supplier
    // rules the order and the date comes second. The account's rank, the operation and the
    // sub-operation settle equal dates; an operation's own line, at 0, goes before its
    // sub-operations.
    std::stable_sort(fItems.begin(), fItems.end(), [](const QLMHonorairesReportItem& a, const QLMHonorairesReportItem& b) {
        if (a.supplierName != b.supplierName) {
            Str255 x, y;
            const int c = CPComparePStrings(CPSetPString(x, a.supplierName), CPSetPString(y, b.supplierName));
            if (c != 0)
                return c < 0;
        }
        return std::tie(a.date, a.accountOrder, a.operation, a.sousOperation) <
               std::tie(b.date, b.accountOrder, b.operation, b.sousOperation);
    });
    MarkPages(pageRect);
}

// Keeps a supplier's block whole where it can. With 600 usable, a first block of 3 lines (93)
// leaves 507, or 492 after the gap; one of 30 lines needs 498 and starts a page, leaving 87; a
// last block of one line needs 63 + 20 = 83 and stays on it.
void QLMHonorairesReport::MarkPages(const Rect& r)
{
    const int32_t usable = r.bottom - r.top - kBodyTop - kBodyBottom;
    // No room to begin with, so that the first block is flagged as a page start.
    int32_t space = 0;
    for (size_t first = 0; first < fItems.size();) {
        size_t end = first + 1;
        while (end < fItems.size() && fItems[end].supplier == fItems[first].supplier)
            ++end;
        int32_t height = kFeesBoxHeight + kFeesLineHeight * int32_t(end - first) + kFeesLineHeight + (end == fItems.size() ? 20 : 0);
        if (height >= space) {
            fItems[first].newPage = 1;
            // A block taller than a page runs over several: whole pages are taken off to find what
            // it fills of its last one, 1300 on 600 leaving 100. Without the test on usable, a
            // page with no usable height would loop for ever.
            while (usable > 0 && height > usable)
                height -= usable;
            space = usable - height;
        } else {
            space -= height;
        }
        space -= kFeesGap;
        first = end;
    }
}

// Draws from c.next until the page is full or the next block is flagged, and leaves the cursor
// where the next page takes over. Positions and totals move on with a null env too, so a pass
// without drawing ends at the same line.
void QLMHonorairesReport::DrawBody(CPGraphicEnv* env, const Rect& r, Cursor& c)
{
    // A fresh cursor comes without these slots; one from the page before keeps its open supplier
    // and partial total.
    if (c.totals.size() != 1)
        c.totals.assign(1, 0.0);
    if (c.keys.size() != kFeesKeysCount)
        c.keys.assign(kFeesKeysCount, 0);
    const int16_t decimals = GetGroup().GetDecimals();
    const int16_t limit = int16_t(r.bottom - kBodyBottom);
    int16_t y = int16_t(r.top + kBodyTop), blockTop = y;
    // Set once a line is on this page. The page breaks wait for it, so a page takes at least one
    // line and the layout moves on however short the page.
    bool drawnHere = false;
    Str255 text;
    CPResourceSet* groups = GetGroup().GetTiersSet();

    // Frames the lines since blockTop, draws the total under them and clears it, so it must come
    // before the next supplier's first amount.
    const auto closeSupplier = [&] {
        StrokeBand(env, r, blockTop - 1, y + 1);
        StrokeBand(env, r, y, y + kFeesLineHeight);
        SetBodyFont(env, kBaseSize, true);
        if (env) {
            env->DrawStringAt(int16_t(r.left + 5), int16_t(y + 11), GetAppListString(kFeesStrings, kFeesTotal, text));
            AmountText(c.totals[0], text);
            env->DrawStringRight(int16_t(r.right - 5), int16_t(y + 11), text);
        }
        y = int16_t(y + kFeesLineHeight);
        c.totals[0] = 0;
        c.keys[kFeesOpenKey] = 0;
    };
    const auto drawBox = [&](const QLMHonorairesReportItem& item) {
        StrokeBand(env, r, y, y + kFeesBoxHeight);
        if (env) {
            UserTiers t;
            InitUserTiers(t);
            if (groups)
                groups->TryReadResource(item.supplier, &t, int32_t(sizeof t));
            const FactureAddress a = t.Get(UserTiers::facturation);
            // The billing company, else the first and last names, else the name gathered with the
            // line.
            std::string name(a.TextView(FactureAddress::societe));
            if (name.empty()) {
                name = std::string(a.TextView(FactureAddress::prenom));
                if (!name.empty())
                    name += ' ';
                name += a.TextView(FactureAddress::nom);
            }
            if (name.empty())
                name = item.supplierName;
            const int16_t left = int16_t(r.left + 5);
            env->SetFont(GetFont(), 9, kBold, 0);
            env->DrawStringAt(left, int16_t(y + 14), CPSetPString(text, name));
            // Measured while text still holds the name and the bold font is still set; the account
            // number then follows it in plain type.
            const int16_t after = int16_t(left + env->TextWidth(text));
            if (!t.TextView(UserTiers::noCompte).empty()) {
                env->SetFont(GetFont(), 9, 0, 0);
                env->DrawStringAt(after, int16_t(y + 14),
                                  CPSetPString(text, " (" + std::string(t.TextView(UserTiers::noCompte)) + ")"));
            }
            env->SetFont(GetFont(), kBaseSize, 0, 0);
            if (!t.TextView(UserTiers::siren).empty()) {
                Str255 label;
                const bool siret = !t.TextView(UserTiers::etablissement).empty();
                GetAppListString(kFeesStrings, siret ? kFeesSiret : kFeesSiren, label);
                std::string line = std::string(CPPStringView(label)) + std::string(t.TextView(UserTiers::siren)) + " " +
                                   std::string(t.TextView(UserTiers::etablissement));
                env->DrawStringAt(left, int16_t(y + (name.empty() ? 14 : 27)), CPSetPString(text, line));
            }
            const int16_t address = int16_t(r.left + 250);
            env->DrawStringAt(address, int16_t(y + 14),
                              CPSetPString(text, std::string(a.TextView(FactureAddress::adresse1)) + " " +
                                                     std::string(a.TextView(FactureAddress::adresse2))));
            env->DrawStringAt(address, int16_t(y + 27),
                              CPSetPString(text, std::string(a.TextView(FactureAddress::cp)) + " " +
                                                     std::string(a.TextView(FactureAddress::ville)) + " " +
                                                     std::string(a.TextView(FactureAddress::pays))));
        }
        y = int16_t(y + kFeesBoxHeight);
        blockTop = y;
        c.keys[kFeesSupplierKey] = item.supplier;
        c.keys[kFeesOpenKey] = 1;
    };

    while (c.next < fItems.size()) {
        const QLMHonorairesReportItem& item = fItems[c.next];
        const bool other = c.keys[kFeesOpenKey] && item.supplier != c.keys[kFeesSupplierKey];
        if (other || (drawnHere && item.newPage && c.keys[kFeesOpenKey])) {
            // Closing before leaving means a flagged block finds the next page with no open box
            // and a zero total.
            closeSupplier();
            if (drawnHere && item.newPage)
                return;
            y = int16_t(y + kFeesGap);
        } else if (drawnHere && item.newPage) {
            return;
        }
        // A new supplier, or one going on from the page before: its box.
        if (!c.keys[kFeesOpenKey] || !drawnHere) {
            // A box needs room for itself and one line, 33 + 15 = 48, or it waits for the next
            // page rather than stand alone at the foot.
            if (drawnHere && y + kFeesBoxHeight + kFeesLineHeight > limit)
                return;
            drawBox(item);
        }
        // The open key and the partial total stay in the cursor, so the next page repeats the box
        // and adds to the same total.
        if (drawnHere && y + kFeesLineHeight > limit) {
            // The supplier goes on over the next page: its lines framed here, its total there.
            StrokeBand(env, r, blockTop - 1, y + 1);
            return;
        }
        // Outside the env test, so that pages not drawn count as well. Rounding at each step keeps
        // binary residue out: with two decimals, -0.1 and -0.2 give -0.3, not
        // -0.30000000000000004.
        c.totals[0] = CPRoundToDecimals(decimals, c.totals[0] + item.amount);
        if (env) {
            SetBodyFont(env, kBaseSize, false);
            const int16_t v = int16_t(y + 10);
            env->DrawStringAt(int16_t(r.left + 5), v, CPDateToPString(item.date, text));
            CPSetPString(text, item.label);
            // The label is cut rather than run into the amount: 70 on its left stay for the date
            // and 100 on its right for the amount.
            env->DrawStringAt(int16_t(r.left + 70), v, env->TruncateText(text, int16_t(r.right - r.left - 170), false, true));
            AmountText(item.amount, text);
            env->DrawStringRight(int16_t(r.right - 5), v, text);
        }
        y = int16_t(y + kFeesLineHeight);
        ++c.next;
        drawnHere = true;
    }
    // The last supplier has no successor to close it. With no line drawn on this page there is no
    // total either, so an empty report leaves the body blank.
    if (c.keys[kFeesOpenKey] && drawnHere)
        closeSupplier();
}
