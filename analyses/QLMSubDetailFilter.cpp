/*
 * Builds a narrower detail list out of the rows of another one. The constructor fixes the states,
 * sign and basis to keep, limiting the states to those of the parent's filter. Load then walks the
 * parent's rows and adds those that AcceptsLine lets through. The kind name and long description
 * start from the parent's text and gain a suffix naming what this filter narrows further, while
 * the title is the parent's own.
 */
#include "analyses/QLMSubDetailFilter.h"

#include "analyses/QLMDetail.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"

#include <string>

namespace {

constexpr int16_t kSubDetailKind = 39;
constexpr int16_t kDetailTexts = 375, kTitleTexts = 360, kDetailSuffix = 71;

const QLMDetailFilter* ParentFilter(const QLMDetail& parent) { return parent.GetFilter(); }

} // namespace

// The states kept are the intersection of the request and the parent's: with 5 asked and 6 in the
// parent, only 4 remains. A parent without a filter counts as showing all states and splitting
// nothing.
QLMSubDetailFilter::QLMSubDetailFilter(QLMDetail& parent, int16_t states, uint8_t sign, uint8_t basis)
    : QLMDetailFilter(ParentFilter(parent) && ParentFilter(parent)->SplitsTva(),
                      ParentFilter(parent) && ParentFilter(parent)->SplitsSousOps(),
                      int16_t(states & (ParentFilter(parent) ? ParentFilter(parent)->GetStates() : int16_t(kDetailAllStates))),
                      sign, basis),
      fParent(parent)
{
    SetKind(kSubDetailKind);
    parent.GetDetailBroadcaster().AddListener(this, true);
}

void QLMSubDetailFilter::GetTitle(StringPtr out) { fParent.GetFilterTitle(out); }

void QLMSubDetailFilter::AppendDetail(StringPtr text)
{
    Str255 description, suffix;
    GetDescription(description);
    // Without a description the text stays as it is, so a sub-detail that narrows nothing reads
    // like its parent.
    if (description[0] == 0)
        return;
    CPGetIndString(kTitleTexts, kDetailSuffix, suffix);
    CPReplaceParam(suffix, '1', description);
    // The joined text is built outside the Pascal string and then cut at 255 bytes, the most its
    // length byte can count.
    std::string whole = std::string(CPPStringView(text)) + std::string(CPPStringView(suffix));
    CPSetPString(text, whole.substr(0, 255));
}

void QLMSubDetailFilter::GetKindName(StringPtr out)
{
    fParent.GetFilterKindName(out);
    AppendDetail(out);
}

void QLMSubDetailFilter::GetLongDescription(StringPtr out)
{
    fParent.GetFilterLongDescription(out);
    AppendDetail(out);
}

void QLMSubDetailFilter::GetDescription(StringPtr out)
{
    const QLMDetailFilter* parent = ParentFilter(fParent);
    const int16_t parentStates = parent ? parent->GetStates() : int16_t(kDetailAllStates);
    const uint8_t parentSign = parent ? parent->GetSign() : uint8_t(kDetailBothSides);
    const uint8_t parentBasis = parent ? parent->GetBasis() : uint8_t(kDetailTTC);
    std::string text;
    const auto part = [&text](int16_t item) {
        Str255 name;
        CPGetIndString(kDetailTexts, item, name);
        if (!text.empty())
            text += ',';
        text += CPPStringView(name);
    };
    if (GetStates() != kDetailAllStates && GetStates() != parentStates) {
        const int16_t names[] = {29, 30, 31};
        // Bit i selects names[i], so states 5 gives items 29 and 31, joined by a comma.
        for (int i = 0; i < 3; ++i)
            if (GetStates() & (1 << i))
                part(names[i]);
    }
    if (GetSign() != kDetailBothSides && GetSign() != parentSign)
        part(GetSign() == kDetailExpenses ? 8 : 9);
    if (GetBasis() != kDetailTTC && GetBasis() != parentBasis)
        part(GetBasis() == kDetailHT ? 48 : 49);
    CPSetPString(out, text.substr(0, 255));
}

bool QLMSubDetailFilter::AcceptsLine(int16_t kind, uint8_t state, double amount)
{
    if (!AcceptsState(state))
        return false;
    // A zero amount fails in each branch; -12.5 passes for expenses and fails for receipts.
    if (GetSign() == kDetailExpenses ? amount >= 0.0 : GetSign() == kDetailReceipts ? amount <= 0.0 : amount == 0.0)
        return false;
    // The basis test goes by the kind of the line, not by the tva flag that Load gets along with
    // the amount.
    const bool tva = kind == kDetailOperationTva || kind == kDetailSousOperationTva;
    switch (GetBasis()) {
    case kDetailTTC: return true;
    case kDetailTVA: return tva;
    case kDetailHT: return !tva;
    default: return false;
    }
}

void QLMSubDetailFilter::Load()
{
    CPBroadcastArray* items = GetItems();
    if (!items)
        return;
    CPStackArrayLoad batch(*items);
    for (uint32_t i = 1; i <= fParent.CountRows(); ++i) {
        const DetailItem row = fParent.GetRow(i);
        double amount = 0.0;
        bool credit = false, tva = false;
        fParent.GetRowAmount(row, amount, credit, tva);
        if (AcceptsLine(row.kind, row.state, amount))
            AddRow(row.kind, row.compte, row.operation, row.sousOperation, row.date, amount, row.state, tva, false);
    }
}

DeviseCode QLMSubDetailFilter::GetCompteDevise(QLMCompte& compte) { return fParent.GetAccountCurrency(compte); }
