/*
 * Prints the statement of one third party of the group, drawn from the operations and
 * sub-operations of the group's accounts. GatherItems collects the lines through Gather and Add,
 * sorts them by date, gives each settled pair a letter code and marks the lines that start a page.
 * DrawBody then takes them page by page, while the cursor carries the next line and the totals
 * from one page to the next. Amounts have the opposite sign to the operation's: positive ones are
 * credits, negative ones debits.
 */
#include "business/reports/QLMCompteTiersReport.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kStrings = 654;
constexpr int16_t kReportStrings = 655;
// Each value is an item's index in list 654, counted on from 4, so kPiece is 5 and kPayment 13.
// Inserting or moving a name shifts the texts of those after it.
enum : int16_t { kDate = 4, kPiece, kLabel, kLetters, kDebit, kCredit, kBalance, kTotalsText, kBy, kPayment };
// Running totals kept by the cursor.
enum : size_t { kDebitTotal = 0, kCreditTotal = 1, kRunningBalance = 2, kTotalsCount = 3 };
constexpr int16_t kLineHeight = 11;

std::string ListText(int16_t index)
{
    Str255 text;
    return std::string(CPPStringView(GetAppListString(kStrings, index, text)));
}

// A Str255 holds at most 255 bytes after its length byte, so longer text is cut before it is put
// into one.
std::string Clipped(std::string text)
{
    if (text.size() > 255)
        text.resize(255);
    return text;
}

} // namespace

// Both records are initialised because a line for a whole operation never fills its sub-operation.
QLMCompteTiersReportItem::QLMCompteTiersReportItem()
{
    InitOperation(operation);
    InitSousOperation(sousOperation);
}

QLMCompteTiersReport::QLMCompteTiersReport(QLMUserPreferences& group, const CPPrintFormat* format, int16_t header)
    : QLMReportFrame(group, format, {10, 10, 11}), fHeader(header)
{
}

// The 2 given when opening the accounts is the one GatherItems gives when going through them; keep
// the two equal.
QLMCompteTiersReport::QLMCompteTiersReport(QLMUserPreferences& group, ResID tiers, const CPPrintFormat* format,
                                           int16_t header)
    : QLMCompteTiersReport(group, format, header)
{
    fTiers = tiers;
    QLMOpenReportAccounts(group, 2);
}

// Without lines the count down is forced to 0, whatever the base found, so this must follow the
// base call.
void QLMCompteTiersReport::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    QLMReportFrame::GetPageCount(pageRect, across, down, acrossFirst);
    if (fItems.empty())
        down = 0;
    acrossFirst = true;
}

// Writes k, counted from 0, in base 26 with A as zero, at the width that count needs. For a count
// of 30 the width is 2: k 0 gives "AA", k 1 "AB" and k 27 "BB".
std::string QLMCompteTiersReport::LetterCode(int32_t k, int32_t count)
{
    size_t width = 0;
    for (int32_t n = count; n > 0; n /= 26)
        ++width;
    std::string code;
    for (int32_t n = k; n > 0; n /= 26)
        code.insert(code.begin(), char('A' + n % 26));
    // A is the digit zero, so padding on the left keeps the value and gives all the codes of a
    // report the same length.
    if (code.size() < width)
        code.insert(code.begin(), width - code.size(), 'A');
    return code.empty() ? "A" : code;
}

// Starts at 1, so the result is never 0 and GatherItems can divide by it even for a tiny page. A
// height of 129 leaves 44, the loop runs for 44, 33 and 22, and the page holds 4 lines.
size_t QLMCompteTiersReport::LinesPerPage(int32_t pageHeight)
{
    size_t lines = 1;
    for (int32_t space = pageHeight - 85; space >= 22; space -= kLineHeight)
        ++lines;
    return lines;
}

// The title stays empty when no third party is set or the group no longer has it; GatherItems
// tests the same conditions and then has no lines.
void QLMCompteTiersReport::GetTitle(StringPtr out) const
{
    out[0] = 0;
    CPResourceSet* tiers = GetGroup().GetTiersSet();
    if (fTiers == 0 || !tiers || !tiers->HasResource(fTiers))
        return;
    Str255 name;
    tiers->GetResourceName(fTiers, name);
    GetAppListString(kStrings, fHeader, out);
    CPReplaceParam(out, '1', name);
}

void QLMCompteTiersReport::GetFooterFormat(StringPtr out) const { GetAppListString(kReportStrings, 15, out); }

// A settled item becomes two lines with the same number: an amount of 120 is added at its own
// date, then -120 at the operation's pointed date, so the pair leaves the balance unchanged.
// Numbers start at 1 because 0 marks a line without letters.
void QLMCompteTiersReport::Add(QLMCompteTiersReportItem item, int32_t& letters)
{
    if (!item.settled) {
        fItems.push_back(std::move(item));
        return;
    }
    item.letterNumber = ++letters;
    fItems.push_back(item);
    item.amount = -item.amount;
    item.payment = true;
    item.date = GetOperationPointeDate(item.operation);
    fItems.push_back(std::move(item));
}

void QLMCompteTiersReport::Gather(QLMCompte& compte, ConstStringPtr name, int32_t& letters)
{
    CPResourceSet* own = compte.GetTiersSet();
    if (!own || !own->HasNamedResource(name))
        return;
    // The id is looked up by name in each account, since the group's own id means nothing there.
    const int16_t t = int16_t(own->GetIdOfName(name));
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        const uint8_t status = op.Get(Operation::status);
        const bool settled = status == kOpEngage || status == kOpPointe;
        const bool split = op.Get(Operation::sousOpsNbr) > 0;
        QLMCompteTiersReportItem item;
        item.date = op.Get(Operation::date);
        item.settled = settled;
        item.account = &compte;
        item.operationId = position;
        item.operation = op;
        SousOperation sous;
        uint32_t at = 0;
        // When the operation itself belongs to the third party it gives at most one line. An
        // operation of -100 with a sub-operation of -30 for someone else starts at 100 and ends at
        // 70.
        if (op.Get(Operation::tiers) == t) {
            // The operation's own line, less what its sub-operations give other third parties.
            double amount = -op.Get(Operation::montant);
            if (split)
                for (bool s = compte.GetFirstSousOperation(op, sous, at); s;
                     s = compte.GetNextSousOperation(op, sous, at))
                    if (sous.Get(SousOperation::tiers) != t)
                        amount += sous.Get(SousOperation::montant);
            // An amount wholly passed on to others can leave a tiny rounding remainder, hence a
            // tolerance rather than a test for 0. Leaving before Add also keeps a letter number
            // from being used up.
            if (std::fabs(amount) < 0.0001)
                continue;
            item.amount = amount;
            Add(std::move(item), letters);
            // Sub-operations of the same third party are already within this amount; going on to
            // the loop below would count them twice.
            continue;
        }
        if (!split)
            continue;
        // The operation belongs to someone else or to no one, so each matching sub-operation makes
        // its own line and, if settled, its own lettered pair.
        for (bool s = compte.GetFirstSousOperation(op, sous, at); s; s = compte.GetNextSousOperation(op, sous, at)) {
            if (sous.Get(SousOperation::tiers) != t)
                continue;
            QLMCompteTiersReportItem line = item;
            line.amount = -sous.Get(SousOperation::montant);
            line.sousOperationId = at;
            line.sousOperation = sous;
            Add(std::move(line), letters);
        }
    }
}

void QLMCompteTiersReport::GatherItems(const Rect& pageRect)
{
    fItems.clear();
    CPResourceSet* tiers = GetGroup().GetTiersSet();
    if (fTiers == 0 || !tiers || !tiers->HasResource(fTiers))
        return;
    Str255 name;
    tiers->GetResourceName(fTiers, name);
    // One counter runs through all the accounts, so a number names a single pair in the whole
    // report.
    int32_t letters = 0;
    QLMForEachReportAccount(GetGroup(), 2, [&](QLMCompte& compte) { Gather(compte, name, letters); });
    // On the same day a payment comes after the lines that are not payments. The stable sort
    // leaves other ties in the order they were gathered.
    std::stable_sort(fItems.begin(), fItems.end(),
                     [](const QLMCompteTiersReportItem& a, const QLMCompteTiersReportItem& b) {
                         const int32_t days = CPCompareDays(a.date, b.date);
                         return days != 0 ? days < 0 : !a.payment && b.payment;
                     });
    // A pair's code goes to its first line in date order.
    std::vector<std::string> codes(size_t(letters) + 1);
    // Codes follow the sorted lines, not the gathering numbers: if pair 3 comes first it takes the
    // first code. Entry 0 of codes stays unused.
    int32_t given = 0;
    for (QLMCompteTiersReportItem& item : fItems) {
        if (item.letterNumber == 0)
            continue;
        std::string& code = codes[size_t(item.letterNumber)];
        // An empty entry means the pair has not been met yet. LetterCode never returns an empty
        // string, so the second line finds the code of the first.
        if (code.empty())
            code = LetterCode(given++, letters);
        item.letters = code;
    }
    const size_t perPage = LinesPerPage(pageRect.bottom - pageRect.top);
    for (size_t n = 0; n < fItems.size(); ++n)
        fItems[n].newPage = n % perPage == 0;
}

std::string QLMCompteTiersReport::LineLabel(const QLMCompteTiersReportItem& item) const
{
    std::string label(item.operation.TextView(Operation::libelle));
    if (item.sousOperationId != 0)
        label += "/" + std::string(item.sousOperation.TextView(SousOperation::libelle));
    if (!item.payment)
        return Clipped(std::move(label));
    Str255 text, value;
    GetAppListString(kStrings, kPayment, text);
    // The label goes inside the payment text through a Str255, so it is clipped here and again
    // once the mode and cheque number are added.
    CPReplaceParam(text, '1', CPSetPString(value, Clipped(std::move(label))));
    label = std::string(CPPStringView(text));
    CPResourceSet* modes = item.account ? item.account->GetModesSet() : nullptr;
    const int16_t mode = item.operation.Get(Operation::mode);
    // Modes are the account's own, so the id is looked up there; 0 or an id the set lacks adds
    // nothing.
    if (modes && mode != 0 && modes->HasResource(ResID(mode))) {
        Str255 name;
        modes->GetResourceName(ResID(mode), name);
        label += ListText(kBy) + std::string(CPPStringView(name));
    }
    if (!item.operation.TextView(Operation::noCheque).empty())
        label += " " + std::string(item.operation.TextView(Operation::noCheque));
    return Clipped(std::move(label));
}

// A null env draws nothing but still moves the cursor and adds up the totals, so pages can be
// passed over without printing and the next one starts with the right balance.
void QLMCompteTiersReport::DrawBody(CPGraphicEnv* env, const Rect& r, Cursor& c)
{
    // The totals are set to zero only when they do not exist yet; later pages must keep what
    // earlier ones carried over.
    if (c.totals.size() != kTotalsCount)
        c.totals.assign(kTotalsCount, 0.0);
    const int16_t decimals = GetGroup().GetDecimals();
    const int16_t top = int16_t(r.top + kBodyTop), bottom = int16_t(r.bottom - kBodyBottom);
    Str255 text;
    // Both helpers use env without testing it and share one text buffer, so they are called only
    // when env is set, and each text is drawn before the next is made.
    const auto amount = [&](int16_t right, int16_t v, double value) {
        env->DrawStringRight(right, v, CPNumberToPString(text, 2, true, value));
    };
    const auto at = [&](int16_t h, int16_t v, const std::string& s) { env->DrawStringAt(h, v, CPSetPString(text, s)); };
    if (env) {
        env->FrameRect(Rect{top, r.left, bottom, r.right});
        env->SetFont(GetFont(), kBaseSize, kBold, 0);
        const int16_t v = int16_t(top + 12);
        at(int16_t(r.left + 5), v, ListText(kDate));
        at(int16_t(r.left + 55), v, ListText(kPiece));
        at(int16_t(r.left + 115), v, ListText(kLabel));
        env->DrawStringRight(int16_t(r.right - 10), v, CPSetPString(text, ListText(kBalance)));
        env->DrawStringRight(int16_t(r.right - 70), v, CPSetPString(text, ListText(kCredit)));
        env->DrawStringRight(int16_t(r.right - 130), v, CPSetPString(text, ListText(kDebit)));
        env->DrawStringRight(int16_t(r.right - 190), v, CPSetPString(text, ListText(kLetters)));
        env->MoveTo(r.left, int16_t(top + 19));
        env->LineTo(int16_t(r.right - 1), int16_t(top + 19));
        env->SetFont(GetFont(), kBaseSize, 0, 0);
    }
    int16_t y = int16_t(top + 20);
    for (bool first = true; c.next < fItems.size(); first = false) {
        const QLMCompteTiersReportItem& item = fItems[c.next];
        // The first line of a page is marked newPage as well. Without the test on first the loop
        // would stop at once and the cursor would never advance.
        if (item.newPage && !first)
            break;
        // Rounding at each step keeps small binary errors from building up along the balance.
        c.totals[kRunningBalance] = CPRoundToDecimals(decimals, c.totals[kRunningBalance] + item.amount);
        if (env) {
            const int16_t v = int16_t(y + 10);
            env->DrawStringAt(int16_t(r.left + 5), v, CPDateToPString(item.date, text));
            at(int16_t(r.left + 55), v, std::string(item.operation.TextView(Operation::noPiece)));
            amount(int16_t(r.right - 10), v, c.totals[kRunningBalance]);
            if (item.amount > 0)
                amount(int16_t(r.right - 70), v, item.amount);
            else if (item.amount < 0)
                amount(int16_t(r.right - 130), v, -item.amount);
            at(int16_t(r.right - 210), v, item.letters);
            // The label starts at 115 from the left and may be the width less 330, so it ends 5
            // short of the letters, drawn at 210 from the right.
            CPSetPString(text, LineLabel(item));
            env->DrawStringAt(int16_t(r.left + 115), v,
                              env->TruncateText(text, int16_t(r.right - r.left - 330), false, true));
        }
        // Kept outside the env test so that undrawn pages count too. Lines of 120 and -120 add 120
        // to both credit and debit.
        if (item.amount < 0)
            c.totals[kDebitTotal] -= item.amount;
        else if (item.amount > 0)
            c.totals[kCreditTotal] += item.amount;
        y = int16_t(y + kLineHeight);
        ++c.next;
    }
    if (!env)
        return;
    // The totals so far, at the foot of the body.
    env->SetFont(GetFont(), kBaseSize, kBold, 0);
    env->MoveTo(r.left, int16_t(bottom - 19));
    env->LineTo(int16_t(r.right - 1), int16_t(bottom - 19));
    const int16_t v = int16_t(bottom - 8);
    at(int16_t(r.left + 5), v, ListText(kTotalsText));
    amount(int16_t(r.right - 10), v, c.totals[kRunningBalance]);
    amount(int16_t(r.right - 70), v, c.totals[kCreditTotal]);
    amount(int16_t(r.right - 130), v, c.totals[kDebitTotal]);
}
