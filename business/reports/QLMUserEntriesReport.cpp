/*
 * Builds and prints the two reports as one template, with kLedger switching between them.
 * GatherItems merges and nets the opening lines, adds the period's lines, sorts the whole and ends
 * in MarkPages, which flags the lines that must start a page. DrawBody then prints one page per
 * call and keeps its place, its last line and three levels of debit and credit sums in the cursor,
 * so pages must be drawn in order with the same cursor. The heights added up in MarkPages repeat
 * the steps of y in DrawBody; a change to one needs the same change in the other.
 */
#include "business/reports/QLMUserEntriesReport.h"

#include "business/accounting/QLMComptaReportLines.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"

#include <algorithm>
#include <map>

namespace {

enum : int16_t { kEntriesGrandTotal = 31, kEntriesOuterHeading = 35, kEntriesOuterTotal = 36,
                 kEntriesInnerHeading = 37, kEntriesInnerTotal = 38 };
constexpr int16_t kEntriesColumnStrings = 350;
enum : int16_t { kEntriesDebitTitle = 10, kEntriesCreditTitle = 13, kEntriesBalanceTitle = 48 };
// The cursor's totals: inner debit and credit, outer, grand.
enum : size_t { kEntriesInner = 0, kEntriesOuter = 2, kEntriesGrand = 4, kEntriesTotalsCount = 6 };
// The cursor's key: the current line (1-based, 0 none).
enum : size_t { kEntriesCurrent = 0, kEntriesKeysCount = 1 };

std::string EntriesNumber(const CPComptaEcriture& e) { return std::string(e.compte.TextView(CPComptaCompte::numero)); }

// The first character of the account number is its class: "411000" gives '4'. An empty number
// gives '\0', so such accounts form a class of their own.
char EntriesClassOf(const CPComptaEcriture& e)
{
    const std::string_view n = e.compte.TextView(CPComptaCompte::numero);
    return n.empty() ? '\0' : n[0];
}

bool EntriesSameNumber(const CPComptaEcriture& a, const CPComptaEcriture& b)
{
    Str255 na, nb;
    CPSetPString(na, a.compte.TextView(CPComptaCompte::numero));
    CPSetPString(nb, b.compte.TextView(CPComptaCompte::numero));
    return CPEqualPStrings(na, nb, false);
}

} // namespace

// The report's order; of external linkage, as the report's members keep maps of it.
template <class Item>
struct QLMUserEntriesLess {
    bool operator()(const Item& a, const Item& b) const { return Item::Compare(a, b) < 0; }
};

// Ledger lines group by account number, journal lines by journal. Two lines of one journal in
// different months are also the same here, so callers must ask SameOuter as well.
template <class Item>
bool QLMUserEntriesReport<Item>::SameInner(const Item& a, const Item& b)
{
    if constexpr (kLedger)
        return EntriesSameNumber(a.ecriture, b.ecriture);
    else
        return CPEqualPStrings(a.ecriture.journal, b.ecriture.journal, false);
}

template <class Item>
bool QLMUserEntriesReport<Item>::SameOuter(const Item& a, const Item& b)
{
    if constexpr (kLedger)
        return EntriesClassOf(a.ecriture) == EntriesClassOf(b.ecriture);
    else
        return CPGetYear(a.ecriture.date) == CPGetYear(b.ecriture.date) &&
               CPGetMonth(a.ecriture.date) == CPGetMonth(b.ecriture.date);
}

template <class Item>
void QLMUserEntriesReport<Item>::GatherItems(const Rect& pageRect)
{
    fItems.clear();
    // Opening lines merge by the report's order (an account's, in a month for
    // the journals); the period's lines keep the order they were built in
    // among equals.
    std::map<Item, Item, QLMUserEntriesLess<Item>> openings;
    std::vector<Item> period;
    QLMComptaReportLines lines(GetGroup(), fParams, Strings());
    lines.LabelFileLines(kLedger);
    const bool ok = lines.Gather([&](const CPComptaEcriture& e, QLMComptaLineSource source) {
        Item item(e);
        if (source == QLMComptaLineSource::kPeriod) {
            period.push_back(item);
            return;
        }
        item.aNouveau = true;
        const auto found = openings.find(item);
        // The first opening line of a key is stored whatever its source; after that, only kOpening
        // lines add to it and others are dropped.
        if (found == openings.end())
            openings.emplace(item, item);
        else if (source == QLMComptaLineSource::kOpening) {
            found->second.ecriture.debit += e.debit;
            found->second.ecriture.credit += e.credit;
        }
    });
    // A failed gathering does not stop the report: it goes on with the lines received so far.
    if (!ok)
        lines.OfferReport();
    fItems.reserve(openings.size() + period.size());
    for (auto& [key, item] : openings) {
        CPComptaEcriture& e = item.ecriture;
        // One opening line keeps the difference on one side: debit 120 and credit 200 leave debit
        // 0 and credit 80. The map's keys are separate copies, so changing the value does not
        // disturb its order.
        const double d = e.debit - e.credit;
        if (QLMComptaReportLines::IsZero(d))
            continue;
        if (d > 0.0001) {
            e.debit = d;
            e.credit = 0;
        } else {
            e.credit = e.credit - e.debit;
            e.debit = 0;
        }
        fItems.push_back(item);
    }
    fItems.insert(fItems.end(), period.begin(), period.end());
    // The openings stand before the period's lines at this point, and a stable sort leaves them so
    // where the two compare equal.
    std::stable_sort(fItems.begin(), fItems.end(), QLMUserEntriesLess<Item>());
    MarkPages(pageRect);
}

// Walks the sorted lines one inner group at a time and measures the group as a block, headings and
// totals included. Three lines that open an outer group and are followed by another inner group
// take 21 + 15 + 3 × 11 + 15 = 84.
template <class Item>
void QLMUserEntriesReport<Item>::MarkPages(const Rect& r)
{
    QLMReportPageRoom room(r);
    bool newOuter = true, innerChanged = true;
    size_t current = 0;
    for (size_t s = 0; s < fItems.size();) {
        int32_t h = (newOuter ? 21 : 0) + (newOuter || innerChanged ? 15 : 10);
        bool outerChanged = false;
        innerChanged = false;
        size_t k = s;
        for (; k < fItems.size(); ++k) {
            if (k == 0) {
                current = 0;
            } else {
                // current is the first line of the block, so at k == s a line is compared with
                // itself and the block holds at least one line.
                outerChanged = !SameOuter(fItems[k], fItems[current]);
                innerChanged = !SameInner(fItems[k], fItems[current]);
                if (outerChanged || innerChanged)
                    break;
            }
            h += 11;
        }
        // The end of the lines closes both groups, and 21 more keeps room for the grand total.
        if (k == fItems.size()) {
            outerChanged = innerChanged = true;
            h += 21;
        }
        if (innerChanged || outerChanged)
            h += 15;
        if (outerChanged)
            h += 21;
        if (k < fItems.size())
            current = k;
        if (room.Place(h, newOuter))
            fItems[s].pageStart = true;
        room.Gap((innerChanged ? 10 : 0) + (outerChanged ? 10 : 0));
        newOuter = outerChanged;
        s = k;
    }
}

// Lays out one page, from c.next to the next page start or the bottom limit. With a null env the
// text is skipped while y, the sums and the cursor advance alike, so a dry run breaks pages at the
// same lines.
template <class Item>
void QLMUserEntriesReport<Item>::DrawBody(CPGraphicEnv* env, const Rect& r, Cursor& c)
{
    if (c.totals.size() != kEntriesTotalsCount)
        c.totals.assign(kEntriesTotalsCount, 0.0);
    if (c.keys.size() != kEntriesKeysCount)
        c.keys.assign(kEntriesKeysCount, 0);
    const int16_t decimals = GetGroup().GetDecimals();
    const int16_t limit = int16_t(r.bottom - kBodyBottom);
    int16_t y = int16_t(r.top + kBodyTop), frameTop = y, frameBottom = limit;
    Str255 text, value, other;
    // Amount columns end at these distances from the right edge.
    const int16_t debitX = int16_t(r.right - (kLedger ? 145 : 75)), creditX = int16_t(r.right - (kLedger ? 75 : 10));
    const int16_t balanceX = int16_t(r.right - 10);

    const auto font = [&](int16_t size, bool bold) { Font(env, size, bold); };
    const auto frame = [&](int top, int bottom) { Box(env, r, top, bottom); };
    const auto right = [&](int16_t x, int16_t v, double amount, bool always) {
        if (env && (always || !QLMComptaReportLines::IsZero(amount))) {
            AmountText(amount, value);
            env->DrawStringRight(x, v, value);
        }
    };
    // The template is read into text first, so a and b must point at other buffers.
    const auto titled = [&](int16_t index, int16_t v, ConstStringPtr a, ConstStringPtr b) {
        if (!env)
            return;
        GetAppListString(Strings(), index, text);
        ReplaceNumberedParams(text, '1', a, '2', b);
        env->DrawStringAt(int16_t(r.left + 5), v, text);
    };
    // Needs a key of 1 or more; the tests on hasCurrent below keep it from being called with 0.
    const auto current = [&]() -> const Item& { return fItems[size_t(c.keys[kEntriesCurrent] - 1)]; };
    // The outer group's texts: month name and year, or the class character.
    const auto outerTitled = [&](int16_t index, int16_t v) {
        const CPComptaEcriture& e = current().ecriture;
        if (kLedger) {
            const char cls = EntriesClassOf(e);
            CPSetPString(value, cls ? std::string(1, cls) : std::string());
            titled(index, v, value, value);
        } else {
            Str255 month, year;
            titled(index, v, CPGetMonthName(int16_t(CPGetMonth(e.date)), month), CPNumToPString(CPGetYear(e.date), year));
        }
    };
    const auto innerText = [&](StringPtr out) {
        const CPComptaEcriture& e = current().ecriture;
        return kLedger ? CPSetPString(out, e.compte.TextView(CPComptaCompte::numero)) : CPSetPString(out, e.journal.View());
    };
    // Rounding at each addition keeps binary remainders from building up over a long list.
    const auto add = [&](size_t to, double debit, double credit) {
        c.totals[to] = CPRoundToDecimals(decimals, c.totals[to] + debit);
        c.totals[to + 1] = CPRoundToDecimals(decimals, c.totals[to + 1] + credit);
    };
    // Moves a level up and empties it: inner sums of 120 and 80 are added to the outer pair, then
    // the inner pair restarts at 0. Each line thus counts once per level.
    const auto carry = [&](size_t to, size_t from) {
        add(to, c.totals[from], c.totals[from + 1]);
        c.totals[from] = c.totals[from + 1] = 0;
    };
    const auto amounts = [&](int16_t v, size_t level, bool always) {
        right(debitX, v, c.totals[level], always);
        right(creditX, v, c.totals[level + 1], always);
        if (kLedger)
            right(balanceX, v, CPRoundToDecimals(decimals, c.totals[level] - c.totals[level + 1]), true);
    };
    const auto innerTotal = [&](int16_t at) {
        font(kBaseSize, true);
        titled(kEntriesInnerTotal, int16_t(at + 11), innerText(other), other);
        amounts(int16_t(at + 11), kEntriesInner, !kLedger);
        return int16_t(at + 15);
    };
    const auto boxed = [&](int16_t at, size_t level, bool grand) {
        frame(at, at + 16);
        font(9, true);
        if (grand) {
            if (env)
                env->DrawStringAt(int16_t(r.left + 5), int16_t(at + 11), GetAppListString(Strings(), kEntriesGrandTotal, text));
        } else {
            outerTitled(kEntriesOuterTotal, int16_t(at + 11));
        }
        amounts(int16_t(at + 11), level, true);
        return int16_t(at + 21);
    };
    const auto outerHeading = [&] {
        frame(y, y + 16);
        font(9, true);
        outerTitled(kEntriesOuterHeading, int16_t(y + 11));
        y = int16_t(y + 21);
    };
    const auto innerHeading = [&] {
        font(kBaseSize, true);
        const int16_t v = int16_t(y + 12);
        if (kLedger) {
            Str255 label;
            CPSetPString(label, current().ecriture.compte.TextView(CPComptaCompte::nom));
            titled(kEntriesInnerHeading, v, innerText(other), label);
        } else {
            titled(kEntriesInnerHeading, v, innerText(other), other);
        }
        if (env) {
            env->DrawStringRight(debitX, v, GetAppListString(kEntriesColumnStrings, kEntriesDebitTitle, text));
            env->DrawStringRight(creditX, v, GetAppListString(kEntriesColumnStrings, kEntriesCreditTitle, text));
            if (kLedger)
                env->DrawStringRight(balanceX, v, GetAppListString(kEntriesColumnStrings, kEntriesBalanceTitle, text));
        }
        y = int16_t(y + 15);
    };

    // first is true until this call has printed a line. The previous page closed its groups before
    // it returned, so a page start neither closes them again nor stops on its own pageStart mark.
    bool first = true;
    while (c.next < fItems.size()) {
        const Item& a = fItems[c.next];
        const bool hasCurrent = c.keys[kEntriesCurrent] != 0;
        const bool innerDiffers = !hasCurrent || !SameInner(a, current());
        const bool outerDiffers = !hasCurrent || !SameOuter(a, current());
        if (!first && (a.pageStart || innerDiffers || outerDiffers)) {
            // Totals are printed for the current line's group, so this must run before the key
            // moves to the new line. Inner sums are carried before the outer total prints them.
            if (innerDiffers || outerDiffers) {
                y = int16_t(innerTotal(y) + 10);
                carry(kEntriesOuter, kEntriesInner);
            }
            if (outerDiffers) {
                frameBottom = int16_t(y + 1);
                frame(frameTop, frameBottom);
                y = int16_t(boxed(y, kEntriesOuter, false) + 10);
                carry(kEntriesGrand, kEntriesOuter);
            }
            // c.next has not moved: this line is the first one of the next page.
            if (a.pageStart) {
                frame(frameTop, frameBottom);
                return;
            }
        }
        c.keys[kEntriesCurrent] = int32_t(c.next + 1);
        if (outerDiffers) {
            frameTop = y;
            outerHeading();
            innerHeading();
        } else if (innerDiffers) {
            innerHeading();
        }
        // A page too short for one line under nothing else still takes it, so none is lost.
        if (limit < y + 11 && y != r.top + kBodyTop) {
            frame(frameTop, frameBottom);
            return;
        }
        const CPComptaEcriture& e = a.ecriture;
        // Added before drawing, so the ledger's running balance includes the line: an opening
        // debit of 100 followed by a credit of 30 shows 100, then 70.
        add(kEntriesInner, e.debit, e.credit);
        if (env) {
            font(kBaseSize, false);
            const int16_t v = int16_t(y + 10);
            env->DrawStringAt(int16_t(r.left + 10), v, CPDateToPString(e.date, text));
            if (kLedger)
                env->DrawStringAt(int16_t(r.left + 60), v, CPSetPString(text, e.journal.View()));
            else
                env->DrawStringAt(int16_t(r.left + 60), v, CPSetPString(text, EntriesNumber(e)));
            env->DrawStringAt(int16_t(r.left + 115), v, CPSetPString(text, e.noPiece.View()));
            CPSetPString(text, e.libelle.View());
            env->DrawStringAt(int16_t(r.left + 165), v,
                              env->TruncateText(text, int16_t(r.right - r.left - (kLedger ? 300 : 230)), false, true));
            right(debitX, v, e.debit, false);
            right(creditX, v, e.credit, false);
            if (kLedger)
                right(balanceX, v, CPRoundToDecimals(decimals, c.totals[kEntriesInner] - c.totals[kEntriesInner + 1]), true);
        }
        y = int16_t(y + 11);
        ++c.next;
        first = false;
    }
    if (fItems.empty() || c.started)
        return;
    c.started = true; // the closing totals are drawn once
    // The last groups have no following line to close them, so it is done here. MarkPages counted
    // these totals in the height of the last block.
    const int16_t total = innerTotal(y);
    carry(kEntriesOuter, kEntriesInner);
    frame(frameTop, total + 11);
    const int16_t outer = boxed(int16_t(total + 10), kEntriesOuter, false);
    carry(kEntriesGrand, kEntriesOuter);
    boxed(outer, kEntriesGrand, true);
}

// The header declares these two as extern, so the member code is generated here; another item type
// needs its own line in both places.
template class QLMUserEntriesReport<QLMJournauxItem>;
template class QLMUserEntriesReport<QLMGrandLivreItem>;
