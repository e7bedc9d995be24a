/*
 * Builds and draws a trial balance: entries are summed into one line per account, the lines are
 * split into pages, and each page is drawn on request. GatherItems fills fItems in account order
 * and ends with MarkPages, which flags the lines that open a page. DrawBody walks fItems from the
 * cursor's position and stops at a flagged line, so a height changed in one of the two must be
 * changed in the other. Running totals and the current account live in the cursor, which lets a
 * class span several pages but requires the pages to be drawn in order with the same cursor.
 */
#include "business/reports/QLMUserBalance.h"

#include "business/accounting/QLMComptaReportLines.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/QLMExportComptableInfos.h"

#include <map>

namespace {

enum : int16_t { kBalanceGrandTotal = 31, kBalanceClassHeading = 32, kBalanceClassTotal = 38,
                 kBalanceSubClassTotal = 40 };
// The column titles in the order of the columns.
constexpr int16_t kBalanceColumnTitles[] = {33, 34, 36, 37, 35};
// The journals' list holds the texts of the opening lines and of the result account.
constexpr int16_t kBalanceLineStrings = 647;
// The cursor's totals: sub-class, class and grand, each opening debit and
// credit, debit and credit.
enum : size_t { kBalanceSub = 0, kBalanceClass = 4, kBalanceGrand = 8, kBalanceTotalsCount = 12 };
// The index in fItems of the last account taken up, plus one, so that 0 means none yet.
enum : size_t { kBalanceCurrent = 0, kBalanceKeysCount = 1 };

struct BalanceLess {
    bool operator()(const QLMBalanceItem& a, const QLMBalanceItem& b) const { return QLMBalanceItem::Compare(a, b) < 0; }
};

} // namespace

// An account without a number gets '\0', so such accounts form a class of their own. Number 411000
// has class '4' and sub-class "41"; a one-character number is its own sub-class, since substr
// stops at the end.
char QLMUserBalance::ClassOf(const QLMBalanceItem& item)
{
    const std::string_view n = item.compte.TextView(CPComptaCompte::numero);
    return n.empty() ? '\0' : n[0];
}

std::string QLMUserBalance::SubClassOf(const QLMBalanceItem& item)
{
    return std::string(item.compte.TextView(CPComptaCompte::numero).substr(0, 2));
}

bool QLMUserBalance::SameSubClass(const QLMBalanceItem& a, const QLMBalanceItem& b)
{
    Str255 sa, sb;
    CPSetPString(sa, SubClassOf(a));
    CPSetPString(sb, SubClassOf(b));
    return CPEqualPStrings(sa, sb, false);
}

void QLMUserBalance::GatherItems(const Rect& pageRect)
{
    fItems.clear();
    std::map<QLMBalanceItem, QLMBalanceItem, BalanceLess> accounts;
    QLMComptaReportLines lines(GetGroup(), fParams, kBalanceLineStrings);
    const bool ok = lines.Gather([&](const CPComptaEcriture& e, QLMComptaLineSource source) {
        QLMBalanceItem item;
        item.compte = e.compte;
        auto found = accounts.find(item);
        // An account's first entry creates its line and is then added below like any other. An
        // opening from the file is dropped when the account already has a line, so it cannot add
        // to amounts gathered before it.
        if (found == accounts.end())
            found = accounts.emplace(item, item).first;
        else if (source == QLMComptaLineSource::kFile)
            return;
        QLMBalanceItem& line = found->second;
        if (source == QLMComptaLineSource::kPeriod) {
            line.debit += e.debit;
            line.credit += e.credit;
        } else {
            line.anDebit += e.debit;
            line.anCredit += e.credit;
        }
    });
    // After a failed walk, the lines gathered so far are still netted and paged.
    if (!ok)
        lines.OfferReport();
    fItems.reserve(accounts.size());
    for (auto& [key, line] : accounts) {
        // The opening is netted to one side: debit 120 and credit 200 give d = -80, kept as
        // anCredit 80 and anDebit 0. An account with a zero net opening and no movement gets no
        // line, while movements of 50 and 50 keep theirs.
        const double d = line.anDebit - line.anCredit;
        if (QLMComptaReportLines::IsZero(d)) {
            if (QLMComptaReportLines::IsZero(line.debit) && QLMComptaReportLines::IsZero(line.credit))
                continue;
            line.anDebit = line.anCredit = 0;
        } else if (d > 0.0001) {
            line.anDebit = d;
            line.anCredit = 0;
        } else {
            line.anCredit = line.anCredit - line.anDebit;
            line.anDebit = 0;
        }
        fItems.push_back(line);
    }
    MarkPages(pageRect);
}

// Lays out one block per run of accounts of the same sub-class, with the totals that close it.
// Three accounts that open a class and are followed by another of its sub-classes take 21 for the
// heading, 3 x 11 for the lines and 15 for the total, 69 in all, then a gap of 10.
void QLMUserBalance::MarkPages(const Rect& r)
{
    QLMReportPageRoom room(r);
    bool classChanged = true, subChanged = true;
    size_t current = 0;
    for (size_t s = 0; s < fItems.size();) {
        int32_t h = classChanged ? 21 : subChanged ? 0 : 10;
        classChanged = subChanged = false;
        size_t k = s;
        for (; k < fItems.size(); ++k) {
            if (k == 0) {
                current = 0;
            } else {
                classChanged = ClassOf(fItems[k]) != ClassOf(fItems[current]);
                subChanged = !SameSubClass(fItems[k], fItems[current]);
                if (classChanged || subChanged)
                    break;
            }
            h += 11;
        }
        if (k == fItems.size()) {
            classChanged = subChanged = true;
            h += 36;
        }
        if (classChanged || subChanged)
            h += 15;
        if (classChanged)
            h += 21;
        // The next block starts at k and is compared with k itself first, so it holds at least one
        // line and the outer loop moves on.
        if (k < fItems.size())
            current = k;
        // A new class does not by itself begin a page.
        if (room.Place(h, false))
            fItems[s].pageStart = true;
        // Taken after Place, so the gap below a total cannot push the block itself to a new page.
        room.Gap((subChanged ? 10 : 0) + (classChanged ? 10 : 0));
        s = k;
    }
}

// Draws one page and leaves c at the first account not yet drawn. With a null env nothing is
// drawn, but positions, totals and c advance in the same way.
void QLMUserBalance::DrawBody(CPGraphicEnv* env, const Rect& r, Cursor& c)
{
    // The size is wrong only on a cursor not yet used here; later pages keep their running totals.
    if (c.totals.size() != kBalanceTotalsCount)
        c.totals.assign(kBalanceTotalsCount, 0.0);
    if (c.keys.size() != kBalanceKeysCount)
        c.keys.assign(kBalanceKeysCount, 0);
    const int16_t decimals = GetGroup().GetDecimals();
    const int16_t limit = int16_t(r.bottom - kBodyBottom);
    int16_t y = int16_t(r.top + kBodyTop), frameTop = y, frameBottom = limit;
    Str255 text, value;
    const int16_t columns[] = {int16_t(r.right - 285), int16_t(r.right - 215), int16_t(r.right - 145),
                               int16_t(r.right - 75), int16_t(r.right - 10)};

    const auto font = [&](int16_t size, bool bold) { Font(env, size, bold); };
    const auto frame = [&](int top, int bottom) { Box(env, r, top, bottom); };
    const auto amount = [&](int16_t x, int16_t v, double a) {
        if (env) {
            AmountText(a, value);
            env->DrawStringRight(x, v, value);
        }
    };
    const auto five = [&](int16_t v, const double* a) {
        for (size_t k = 0; k < 4; ++k)
            amount(columns[k], v, a[k]);
        // Debit less credit over opening and period: 0, 80, 200 and 50 give 70. A credit balance
        // is negative.
        amount(columns[4], v, CPRoundToDecimals(decimals, a[0] - a[1] + a[2] - a[3]));
    };
    const auto current = [&]() -> const QLMBalanceItem& { return fItems[size_t(c.keys[kBalanceCurrent] - 1)]; };
    const auto titled = [&](int16_t index, int16_t v, std::string_view param) {
        if (!env)
            return;
        GetAppListString(kStrings, index, text);
        CPSetPString(value, param);
        ReplaceNumberedParams(text, '1', value, '2', value);
        env->DrawStringAt(int16_t(r.left + 5), v, text);
    };
    const auto classText = [&] {
        const char cls = ClassOf(current());
        return cls ? std::string(1, cls) : std::string();
    };
    // Adds four totals to the level above and clears them for the next group. It must come after
    // the lower total is drawn, which reads the same slots.
    const auto carry = [&](size_t to, size_t from) {
        for (size_t k = 0; k < 4; ++k) {
            c.totals[to + k] = CPRoundToDecimals(decimals, c.totals[to + k] + c.totals[from + k]);
            c.totals[from + k] = 0;
        }
    };
    const auto subTotal = [&](int16_t at) {
        font(kBaseSize, true);
        titled(kBalanceSubClassTotal, int16_t(at + 11), SubClassOf(current()));
        five(int16_t(at + 11), &c.totals[kBalanceSub]);
        return int16_t(at + 15);
    };
    const auto classTotal = [&](int16_t at) {
        frame(at, at + 16);
        font(9, true);
        titled(kBalanceClassTotal, int16_t(at + 11), classText());
        five(int16_t(at + 11), &c.totals[kBalanceClass]);
        return int16_t(at + 21);
    };

    bool first = true;
    while (c.next < fItems.size()) {
        const QLMBalanceItem& a = fItems[c.next];
        const bool hasCurrent = c.keys[kBalanceCurrent] != 0;
        const bool subDiffers = !hasCurrent || !SameSubClass(a, current());
        const bool classDiffers = !hasCurrent || ClassOf(a) != ClassOf(current());
        // first stays true until a line is drawn on this page, so totals printed at the foot of
        // the previous page are not repeated at the top.
        if (!first && (a.pageStart || subDiffers || classDiffers)) {
            if (subDiffers || classDiffers) {
                const int16_t end = subTotal(y);
                frameBottom = int16_t(end + 11);
                carry(kBalanceClass, kBalanceSub);
                y = int16_t(end + 10);
            }
            if (classDiffers) {
                frameBottom = int16_t(y + 1);
                frame(frameTop, frameBottom);
                y = int16_t(classTotal(y) + 10);
                carry(kBalanceGrand, kBalanceClass);
            }
            // c.keys still names the previous account here, so the next page sees a change of
            // class and prints its heading.
            if (a.pageStart) {
                frame(frameTop, frameBottom);
                return;
            }
        }
        // Set only after the totals above, whose titles take their class and sub-class from the
        // previous account.
        c.keys[kBalanceCurrent] = int32_t(c.next + 1);
        if (classDiffers) {
            frameTop = y;
            frame(y, y + 16);
            font(9, true);
            titled(kBalanceClassHeading, int16_t(y + 11), classText());
            if (env)
                for (size_t k = 0; k < 5; ++k)
                    env->DrawStringRight(columns[k], int16_t(y + 11), GetAppListString(kStrings, kBalanceColumnTitles[k], text));
            y = int16_t(y + 21);
        }
        // A page too short for one line under nothing else still takes it, so none is lost.
        if (limit < y + 11 && y != r.top + kBodyTop) {
            frame(frameTop, frameBottom);
            return;
        }
        const double values[] = {a.anDebit, a.anCredit, a.debit, a.credit};
        for (size_t k = 0; k < 4; ++k)
            c.totals[kBalanceSub + k] = CPRoundToDecimals(decimals, c.totals[kBalanceSub + k] + values[k]);
        if (env) {
            font(kBaseSize, false);
            env->DrawStringAt(int16_t(r.left + 5), int16_t(y + 10), CPSetPString(text, a.compte.TextView(CPComptaCompte::numero)));
            CPSetPString(text, a.compte.TextView(CPComptaCompte::nom));
            env->DrawStringAt(int16_t(r.left + 55), int16_t(y + 10),
                              env->TruncateText(text, int16_t(r.right - r.left - 330), false, true));
            five(int16_t(y + 11), values);
        }
        y = int16_t(y + 11);
        ++c.next;
        first = false;
    }
    // With no items current() would have no account to return, and started lets the closing totals
    // print only once per cursor.
    if (fItems.empty() || c.started)
        return;
    c.started = true;
    const int16_t sub = subTotal(y);
    carry(kBalanceClass, kBalanceSub);
    frame(frameTop, sub + 11);
    const int16_t cls = classTotal(int16_t(sub + 10));
    carry(kBalanceGrand, kBalanceClass);
    frame(cls, cls + 31);
    font(9, true);
    if (env) {
        env->DrawStringAt(int16_t(r.left + 5), int16_t(cls + 11), GetAppListString(kStrings, kBalanceGrandTotal, text));
        five(int16_t(cls + 11), &c.totals[kBalanceGrand]);
        const double* g = &c.totals[kBalanceGrand];
        // Openings of 100 and 40 with movements of 50 and 60 give 150, 100 and a balance of 50 on
        // this row.
        amount(columns[2], int16_t(cls + 26), CPRoundToDecimals(decimals, g[0] + g[2]));
        amount(columns[3], int16_t(cls + 26), CPRoundToDecimals(decimals, g[1] + g[3]));
        amount(columns[4], int16_t(cls + 26), CPRoundToDecimals(decimals, g[0] - g[1] + g[2] - g[3]));
    }
}
