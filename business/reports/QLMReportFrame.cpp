/*
 * Walks accounts and operations for the reports and turns a report's items into numbered pages.
 * GetPageCount runs DrawBody with a null environment and saves a copy of the cursor before each
 * page; DrawPage later runs the same DrawBody with a real environment from that copy. The layout
 * must therefore have run before a page is drawn, and a report's DrawBody must advance the cursor
 * alike with and without an environment.
 */
#include "business/reports/QLMReportFrame.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/Operation.h"
#include "records/UserCompteRecords.h"
#include "ui/CPGraphicContextBuilder.h"

#include <algorithm>
#include <cstring>

namespace {


// Byte 0 of these strings is the length. The result is built apart and copied back, so lengths may
// differ: "a^1b" with "xyz" copies "a", then "xyz", then resumes two bytes after the caret, giving
// "axyzb" and length 5. Stopping before the last byte keeps the look at i + 1 inside the text.
void ReplaceFirst(StringPtr text, char digit, ConstStringPtr value)
{
    for (int i = 1; i < text[0]; ++i) {
        if (text[i] != '^' || text[i + 1] != static_cast<unsigned char>(digit))
            continue;
        unsigned char out[256];
        int n = 0;
        for (int k = 1; k < i && n < 255; ++k)
            out[++n] = text[k];
        for (int k = 1; k <= value[0] && n < 255; ++k)
            out[++n] = value[k];
        for (int k = i + 2; k <= text[0] && n < 255; ++k)
            out[++n] = text[k];
        out[0] = static_cast<unsigned char>(n);
        std::memcpy(text, out, size_t(n) + 1);
        return;
    }
}

} // namespace

void ReplaceNumberedParams(StringPtr text, char first, ConstStringPtr firstValue, char second,
                           ConstStringPtr secondValue)
{
    if (text[0] <= 1)
        return;
    ReplaceFirst(text, first, firstValue);
    // This pass scans the result of the first one, so a second marker brought in by firstValue
    // counts as a match too.
    ReplaceFirst(text, second, secondValue);
}

void QLMForEachReportAccount(QLMUserPreferences& group, uint8_t choice, const std::function<void(QLMCompte&)>& visit)
{
    const int16_t count = choice == 1 ? group.CountRudavarOfKind(QLMReportFrame::kProAccounts)
                          : choice == 0 || choice == 2 ? group.GetCompteCount()
                                                       : 0;
    for (int16_t n = 1; n <= count; ++n) {
        int16_t position = n;
        // For choice 1, n is a rank among the accounts of that kind and must be turned into a
        // position in the group; for the other choices n is the position itself.
        if (choice == 1 && !group.GetCompteOfKind(n, QLMReportFrame::kProAccounts, position))
            continue;
        QLMCompte* compte = nullptr;
        if (group.FindOpenCompte(position, compte, false) && compte && !compte->IsClosed())
            visit(*compte);
    }
}

void QLMForEachOperationPart(QLMCompte& compte, const std::function<bool(const Operation&)>& skip,
                             const std::function<void(const Operation& op, uint32_t position, const SousOperation* sous,
                                                      uint32_t sousPosition)>& visit)
{
    Operation op;
    uint32_t position = 0;
    // One op and one sous are refilled at each step, so a visitor that needs them after it returns
    // must copy them.
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        if (skip && skip(op))
            continue;
        visit(op, position, nullptr, 0);
        if (op.Get(Operation::sousOpsNbr) <= 0)
            continue;
        SousOperation sous;
        uint32_t at = 0;
        for (bool s = compte.GetFirstSousOperation(op, sous, at); s; s = compte.GetNextSousOperation(op, sous, at))
            visit(op, position, &sous, at);
    }
}

void QLMGetReportCompanyName(const QLMUserPreferences& group, StringPtr out)
{
    QLMUserAddress address;
    group.GetUserAddress(address);
    if (address.TextView(QLMUserAddress::company).empty())
        group.GetFileName(out);
    else
        CPSetPString(out, address.TextView(QLMUserAddress::company));
}

// Choice 0 opens nothing, so such a report covers just the accounts already open, although the
// walk over accounts treats 0 and 2 alike.
void QLMOpenReportAccounts(QLMUserPreferences& group, uint8_t choice)
{
    if (choice == 1)
        group.OpenRudavarOfKind(QLMReportFrame::kProAccounts, true);
    else if (choice == 2)
        group.OpenRudavarOfKind(QLMReportFrame::kAllAccounts, true);
}

QLMReportFrame::QLMReportFrame(QLMUserPreferences& group, const CPPrintFormat* format, QLMReportFrameSizes sizes)
    : CPPrintHandler(this, format), fGroup(group), fSizes(sizes)
{
    Str255 arial;
    CPSetPString(arial, "Arial");
    fFont = int16_t(CPGetFontIdByName(arial));
}

void QLMReportFrame::AmountText(double value, StringPtr out) const
{
    CPNumberToPString(out, fGroup.GetDecimals(), fGroup.UsesThousandsSeparator(), value);
}

void QLMReportFrame::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    // Gathering comes first because CountItems and DrawBody work on its result.
    GatherItems(pageRect);
    fPageStarts.clear();
    Cursor cursor;
    // A report without item still has its page of header and footer.
    do {
        fPageStarts.push_back(cursor);
        const Cursor before = cursor;
        DrawBody(nullptr, pageRect, cursor);
        // A page that moved nothing on, not even a heading, would come again
        // for ever: its item is left out rather than looping.
        if (cursor.next == before.next && cursor.started == before.started && cursor.keys == before.keys &&
            cursor.totals == before.totals && cursor.next < CountItems())
            ++cursor.next;
    } while (cursor.next < CountItems());
    across = 1;
    down = CountPages();
    acrossFirst = false;
}

void QLMReportFrame::DrawHeader(CPGraphicEnv& env, const Rect& r, int16_t number)
{
    // The buffer text serves the company, title, date and footer in turn, so each must be drawn
    // before the next is fetched.
    env.SetStandardColors();
    Str255 text;
    QLMGetReportCompanyName(fGroup, text);
    env.SetFont(fFont, fSizes.companySize, kBold, 0);
    env.DrawStringAt(r.left, int16_t(r.top + 15), text);
    env.SetFont(fFont, 9, 0, 0);
    GetTitle(text);
    env.DrawStringCentered(r.left, r.right, int16_t(r.top + 15), text);
    env.SetFont(fFont, fSizes.dateSize, 0, 0);
    env.DrawStringRight(r.right, int16_t(r.top + 15), CPDateToPString(CPGetCurrentDate(), text));
    // The footer: "- n -".
    Str255 number_;
    env.SetFont(fFont, fSizes.footerSize, 0, 0);
    GetFooterFormat(text);
    CPReplaceParam(text, '1', CPNumToPString(number, number_));
    env.DrawStringCentered(r.left, r.right, int16_t(r.bottom - 5), text);
}

void QLMReportFrame::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    const int16_t number = page ? page->number : 1;
    // Before any layout CountPages is 0, so nothing is drawn and fPageStarts is not indexed.
    if (!env || number < 1 || number > CountPages())
        return;
    DrawHeader(*env, pageRect, number);
    // DrawBody changes its cursor; working on a copy lets the same page be drawn again.
    Cursor cursor = fPageStarts[size_t(number - 1)];
    DrawBody(env, pageRect, cursor);
}
