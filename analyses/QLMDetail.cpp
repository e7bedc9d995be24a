#include "analyses/QLMDetail.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteEditActions.h"
#include "account/QLMModulePeriod.h"
#include "account/list/QLMListWithHeaderActions.h"
#include "core/CPKeyEvent.h"
#include "account/selection/QLMSelectionMaskEngine.h"
#include "core/CPHandle.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserSelection.h"
#include "analyses/QLMDetailActions.h"
#include "analyses/QLMDetailDeleteAction.h"
#include "analyses/QLMDetailListView.h"
#include "analyses/QLMSubDetailFilter.h"
#include "core/CPDate.h"
#include "group/QLMUserPreferences.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/OperationOrdering.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPrintHandler.h"

#include <algorithm>
#include <map>

namespace {

// The totals panel's and the status line's heights.
constexpr int16_t kTotals = 35, kStatus = 16;
constexpr int16_t kStatusList = 376;
constexpr int16_t kOneLineItem = 13;
constexpr int16_t kLinesItem = 14;
// "Atteindre...".
constexpr int16_t kFindTitleList = 271;
constexpr int16_t kFindTitleItem = 14;

constexpr CPCommandID kCopyCommand = 13;
constexpr CPCommandID kSelectAllCommand = 16;
constexpr CPCommandID kExportCommand = 501;
constexpr CPCommandID kEditCommand = 9000;
constexpr CPCommandID kShowInListCommand = 9001;
constexpr CPCommandID kFindCommand = 9002;
constexpr CPCommandID kFindNextCommand = 9003;
constexpr CPCommandID kTotalsCommand = 9004;
constexpr CPCommandID kShowEnclosureCommand = 9005;
constexpr CPCommandID kRemoveEnclosureCommand = 9010;
constexpr CPCommandID kEnclosureChoiceCommand = 9011;
constexpr CPCommandID kNoteChoiceCommand = 9012;
constexpr CPCommandID kDeleteCommand = 9013;
constexpr CPCommandID kCurrencyCommand = 9200;

bool IsBalanceRow(int16_t kind) { return kind < kDetailOperation || kind > kDetailSousOperationTva; }
bool IsOperationRow(int16_t kind) { return !IsBalanceRow(kind); }
bool IsSousOperationRow(int16_t kind) { return kind == kDetailSousOperation || kind == kDetailSousOperationTva; }
bool IsTvaRow(int16_t kind) { return kind == kDetailOperationTva || kind == kDetailSousOperationTva; }

int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// The row's records, read from its account: an operation row its operation,
// a sub-operation row both.
struct RowRecords {
    Operation op;
    SousOperation sousOp;
    RowRecords(const DetailItem& row)
    {
        row.compte->ReadOperation(row.operation, op);
        if (IsSousOperationRow(row.kind))
            row.compte->ReadSousOperation(row.sousOperation, sousOp);
    }
};

} // namespace

double QLMDetailTotals::Sum() const
{
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += expenses[i] + receipts[i];
    return sum;
}

QLMDetail::QLMDetail(void* supervisor, CPModelObject* container, QLMDetailFilter* filter, DeviseCode reference,
                     DeviseCode display, uint8_t totalsMode, QLMCompteGroup* group, CPResourceSet* pageSetups,
                     bool ownsFilter)
    : QLMModule(supervisor, container, kDetailModuleId, group, nullptr, pageSetups), fFilter(filter),
      fOwnsFilter(ownsFilter), fReference(reference), fTotalsMode(totalsMode), fPageSetups(pageSetups)
{
    QLMModule::SetCurrency(display);
    fHeader = std::make_unique<QLMDetailListHeader>(*this);
    if (fFilter)
        fFilter->AttachDetail(*this);
}

QLMDetail::~QLMDetail()
{
    fClosing = true;
    if (fInsertedMenu)
        RemoveMenus();
    // A sub-detail never outlives the list it was opened on.
    delete fDisplayView;
    delete fListView;
    delete fTotauxView;
    delete fBottomView;
    std::vector<QLMDetail*> children = fSubDetails;
    for (QLMDetail* child : children)
        child->CloseList();
    if (fParent) {
        auto& siblings = fParent->fSubDetails;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    if (fOwnsFilter)
        delete fFilter;
}

void QLMDetail::ReplaceFilter(QLMDetailFilter* filter)
{
    QLMDetailFilter* previous = fFilter;
    fFilter = filter;
    if (previous && previous != filter) {
        if (fOwnsFilter)
            delete previous;
        else
            previous->DetachDetail();
    }
    fOwnsFilter = true;
    if (fFilter)
        fFilter->AttachDetail(*this);
}

CPResourceSet* QLMDetail::GetListColumnsSet() const
{
    if (fColumnsSet)
        return fColumnsSet;
    auto* user = dynamic_cast<QLMUserPreferences*>(GetModuleGroup());
    return user ? user->GetListColumnsSet() : nullptr;
}

void QLMDetail::Open(CPWindow* window, CPPaneContainer* container, CPPaneContainer* bottom)
{
    OpenWindow(window);
    if (CPWindow* shown = GetWindow())
        MakeViews(*shown, container ? *container : *shown, bottom);
    fHeader->Reset();
    fHeader->LoadLayout(GetListColumnsSet());
    if (CPWindow* own = GetWindow(); own && OwnsWindow()) {
        Str255 title;
        GetFilterLongDescription(title);
        own->SetTitle(title);
        if (!own->RestorePosition())
            own->SetZoomed(true);
        own->Show();
    }
    Clear();
    Reload();
}

void QLMDetail::MakeViews(CPWindow& window, CPPaneContainer& container, CPPaneContainer* bottom)
{
    Rect frame{};
    container.GetFrameRect(frame);
    const int16_t width = int16_t(frame.right - frame.left), height = int16_t(frame.bottom - frame.top);
    // The list keeps the status line's room only when the line is under it.
    const int16_t listHeight = int16_t(height - kTotals - (bottom ? 0 : kStatus));
    fTotauxView = new QLMDetailTotauxView(*this, &window, &container, 1, 0, 0, width, kTotals);
    fListView = new QLMDetailListView(*this, &window, &container, 2, 0, kTotals, width, listHeight);
    if (bottom) {
        Rect strip{};
        bottom->GetFrameRect(strip);
        fBottomView = new QLMDetailBottomView(*this, &window, bottom, 4, 0, 0, int16_t(strip.right - strip.left),
                                              kStatus);
    } else {
        fBottomView = new QLMDetailBottomView(*this, &window, &container, 4, 0, int16_t(height - kStatus), width,
                                              kStatus);
    }
    fListView->SetBottomView(fBottomView);
    fDisplayView = new QLMDetailDisplayView(*this, *fListView, 3);
    fListView->SetLineHeight(int16_t(fFontSize + 5));
}

void QLMDetail::TakeFont(int16_t font, int16_t size)
{
    fFont = font;
    fFontSize = size;
    if (fListView)
        fListView->SetLineHeight(int16_t(size + 5));
}

void QLMDetail::SetFont(int16_t font)
{
    fFont = font;
    Str255 name;
    CPGetFontName(uint16_t(font), name);
    fHeader->SetFont(name, fHeader->GetFontSize(11));
    GetDetailBroadcaster().BroadcastMessage(kQLMDetailMessage, kDetailFontChanged, nullptr);
}

void QLMDetail::SetFontByName(ConstStringPtr name)
{
    fFont = int16_t(CPGetFontIdByName(name));
    fHeader->SetFont(name, fHeader->GetFontSize(11));
    GetDetailBroadcaster().BroadcastMessage(kQLMDetailMessage, kDetailFontChanged, nullptr);
}

void QLMDetail::SetFontSize(int16_t size)
{
    fFontSize = size;
    Str255 name;
    CPListHeaderItem item;
    const uint32_t fontItem = fHeader->FindColumn(kCPListFontItemId);
    if (fontItem && fHeader->GetColumn(fontItem, item) && item.title[0])
        CPCopyPString(item.title, name);
    else
        CPSetPString(name, "Lucida Grande");
    fHeader->SetFont(name, uint16_t(size));
    if (fListView)
        fListView->SetLineHeight(int16_t(size + 5));
    GetDetailBroadcaster().BroadcastMessage(kQLMDetailMessage, kDetailFontChanged, nullptr);
}

void QLMDetail::GetPrintBands(const Rect& pageRect, Rect& header, Rect& totals, Rect& list) const
{
    header = GetPrintHeaderBand(pageRect);
    const Rect footer = GetPrintFooterBand(pageRect);
    totals = Rect{header.bottom, pageRect.left, int16_t(header.bottom + kTotals), pageRect.right};
    list = Rect{totals.bottom, pageRect.left, footer.top, pageRect.right};
}

void QLMDetail::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    across = down = 1;
    acrossFirst = true;
    if (!fListView)
        return;
    Rect header{}, totals{}, list{};
    GetPrintBands(pageRect, header, totals, list);
    Rect later = list;
    later.top = totals.top;
    const int32_t first = fListView->CountPrintLines(list), others = fListView->CountPrintLines(later);
    fListView->SetPrintCapacity(first, others);
    const int32_t rows = int32_t(fRows.GetCount());
    if (rows > first && others > 0)
        down = int16_t(1 + (rows - first + others - 1) / others);
}

void QLMDetail::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    Rect header{}, totals{}, list{};
    GetPrintBands(pageRect, header, totals, list);
    Str255 title;
    GetFilterLongDescription(title);
    DrawModulePrintHeader(*env, page, header, title, nullptr);
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
    const int16_t number = page ? page->number : 1;
    if (number <= 1) {
        if (fTotauxView)
            fTotauxView->PrintPanels(page, *env, totals);
    } else {
        list.top = totals.top;
    }
    if (fListView)
        fListView->DrawPage(doc, page, env, list);
}

CPPrintPreview* QLMDetail::NewPrintPreview(CPPrintable* printable, const CPPrintFormat& format)
{
    if (!QLMDetailPreviewMaker::IsInstalled())
        return nullptr;
    Str255 title = {0};
    if (CPWindow* window = GetWindow())
        window->GetTitle(title);
    if (title[0] == 0)
        GetFilterLongDescription(title);
    return QLMDetailPreviewMaker::Make(*this, printable, format, title);
}

void QLMDetail::AddToTotals(const DetailItem& item, double sign)
{
    const double amount = sign * item.amount;
    const int state = std::min<int>(item.state, 2);
    (item.amount > 0 ? fTotals.receipts : fTotals.expenses)[state] += amount;
    (item.tva ? fVatTotals.tva : fVatTotals.ht) += amount;
}

uint32_t QLMDetail::InsertionPoint(const DetailItem& item) const
{
    // After every row that is not greater: equal rows keep their arrival order.
    uint32_t low = 1, high = fRows.GetCount() + 1;
    while (low < high) {
        const uint32_t mid = (low + high) / 2;
        if (CompareItems(GetRow(mid), item) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void QLMDetail::AddItem(const DetailItem& item, bool quiet)
{
    AddToTotals(item, 1.0);
    fBalancesValid = false;
    if (quiet && fReloading && fRows.IsLoading()) {
        // A load is sorted once as it ends, not row by row.
        fRows.AddItem(item);
        fLoadUnsorted = true;
        return;
    }
    const uint32_t position = InsertionPoint(item);
    fRows.InsertItemAt(position, &item);
    if (!quiet) {
        QLMDetailItemMessage message{item, item.state, item.amount, position};
        GetDetailBroadcaster().BroadcastMessage(kQLMDetailMessage, kDetailItemAdded, &message);
    }
}

void QLMDetail::RemoveItem(const DetailItem& item)
{
    for (uint32_t i = 1; i <= fRows.GetCount(); ++i) {
        const DetailItem row = GetRow(i);
        if (row.kind != item.kind || row.compte != item.compte || row.operation != item.operation ||
            row.sousOperation != item.sousOperation)
            continue;
        fRows.RemoveItemAt(i);
        AddToTotals(item, -1.0);
        fBalancesValid = false;
        QLMDetailItemMessage message{item, item.state, item.amount, 0};
        GetDetailBroadcaster().BroadcastMessage(kQLMDetailMessage, kDetailItemRemoved, &message);
        return;
    }
}

void QLMDetail::Clear()
{
    fTotals = {};
    fVatTotals = {};
    fRows.RemoveAllItems();
    fBalancesValid = false;
}

void QLMDetail::Reload()
{
    if (fFilter) {
        CPCursorHolder wait;
        CPStackArrayLoad batch(fRows);
        fReloading = true;
        try {
            fFilter->Load();
        } catch (...) {
            fReloading = false;
            SortRows();
            throw;
        }
        fReloading = false;
        if (fLoadUnsorted)
            SortRows();
    }
    GetDetailBroadcaster().BroadcastMessage(kQLMDetailMessage, kDetailReloaded, nullptr);
}

void QLMDetail::CloseList()
{
    if (!fClosing)
        Close();
}

void QLMDetail::GetFilterTitle(StringPtr out) const
{
    out[0] = 0;
    if (fFilter)
        fFilter->GetTitle(out);
}

void QLMDetail::GetFilterKindName(StringPtr out) const
{
    out[0] = 0;
    if (fFilter)
        fFilter->GetKindName(out);
}

void QLMDetail::GetFilterDescription(StringPtr out) const
{
    out[0] = 0;
    if (fFilter)
        fFilter->GetDescription(out);
}

void QLMDetail::GetFilterLongDescription(StringPtr out) const
{
    out[0] = 0;
    if (fFilter)
        fFilter->GetLongDescription(out);
}

void QLMDetail::SetTotalsMode(uint8_t mode)
{
    fTotalsMode = mode;
    GetDetailBroadcaster().BroadcastMessage(kQLMDetailMessage, kDetailTotalsModeChanged, &mode);
}

void QLMDetail::ShowTotals(bool show)
{
    if (show == fTotalsShown)
        return;
    fTotalsShown = show;
    if (!fTotauxView || !fListView)
        return;
    // The list takes the panel's room, less the point they share.
    Rect panel{}, list{};
    fTotauxView->GetFrame(panel);
    fListView->GetFrame(list);
    const int16_t room = int16_t(panel.bottom - panel.top - 1);
    list.top = int16_t(list.top + (show ? room : -room));
    fListView->SetFrame(list, true);
    show ? fTotauxView->Show() : fTotauxView->Hide();
}

void QLMDetail::SetCurrency(DeviseCode code)
{
    QLMModule::SetCurrency(code);
    ShowCurrency(code);
}

DeviseCode QLMDetail::GetChosenCurrency() const { return QLMGetPopUpCurrency(GetGroup(), GetCurrencyControl()); }

void QLMDetail::ShowCurrency(DeviseCode code) { QLMSetPopUpCurrency(GetGroup(), GetCurrencyControl(), code); }

DeviseCode QLMDetail::GetAccountCurrency(QLMCompte& compte) const
{
    return fFilter ? fFilter->GetCompteDevise(compte) : DeviseCode{};
}

namespace {

bool KeyReadsRecords(uint8_t key)
{
    return key != kClassementDate && key != kClassementMontant && key != kClassementMontantTva &&
           key != kClassementMontantHT && key != kClassementStatus;
}

// Before the direction is applied.
int CompareRows(const DetailItem& a, const Operation& opA, const SousOperation& sousA, const DetailItem& b,
                const Operation& opB, const SousOperation& sousB, uint8_t key)
{
    if (IsBalanceRow(a.kind) || IsBalanceRow(b.kind))
        return a.kind - b.kind;
    int result = 0;
    switch (key) {
    case kClassementDate: result = CPCompareDays(a.date, b.date); break;
    case kClassementMontant:
    case kClassementMontantTva:
    case kClassementMontantHT: result = Sign(a.amount - b.amount); break;
    case kClassementStatus: result = int(a.state) - int(b.state); break;
    default: {
        const bool sa = IsSousOperationRow(a.kind), sb = IsSousOperationRow(b.kind);
        if (!sa && !sb)
            result = CompareOperations(*a.compte, opA, *b.compte, opB, key);
        else if (!sa)
            result = CompareOperationWithSousOperation(*a.compte, opA, *b.compte, opB, sousB, key);
        else if (!sb)
            result = CompareSousOperationWithOperation(*a.compte, opA, sousA, *b.compte, opB, key);
        else
            result = CompareOperationLines(*a.compte, opA, sousA, *b.compte, opB, sousB, key);
    }
    }
    return result != 0 ? result : a.kind - b.kind;
}

} // namespace

int QLMDetail::CompareItems(const DetailItem& a, const DetailItem& b) const
{
    int result = 0;
    if (KeyReadsRecords(fSortKey) && !IsBalanceRow(a.kind) && !IsBalanceRow(b.kind)) {
        const RowRecords ra(a), rb(b);
        result = CompareRows(a, ra.op, ra.sousOp, b, rb.op, rb.sousOp, fSortKey);
    } else {
        static const Operation kNoOp{};
        static const SousOperation kNoSousOp{};
        result = CompareRows(a, kNoOp, kNoSousOp, b, kNoOp, kNoSousOp, fSortKey);
    }
    return fAscending ? result : -result;
}

void QLMDetail::SetSort(uint8_t key, bool ascending)
{
    fSortKey = key;
    fAscending = ascending;
    SortRows();
    GetDetailBroadcaster().BroadcastMessage(kQLMDetailMessage, kDetailSortChanged, &key);
}

void QLMDetail::SortRows()
{
    const uint8_t key = fSortKey;
    const bool ascending = fAscending;
    fLoadUnsorted = false;
    fBalancesValid = false;
    CPCursorHolder wait;
    const uint32_t count = fRows.GetCount();
    std::vector<DetailItem> rows(count);
    for (uint32_t i = 1; i <= count; ++i)
        fRows.GetItem(i, rows[i - 1]);
    // The records a key compares, read once each; the rows move as indexes.
    std::vector<Operation> ops;
    std::vector<SousOperation> sousOps;
    static const Operation kNoOp{};
    static const SousOperation kNoSousOp{};
    if (KeyReadsRecords(key)) {
        ops.resize(count);
        sousOps.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const DetailItem& row = rows[i];
            if (IsBalanceRow(row.kind) || !row.compte)
                continue;
            row.compte->ReadOperation(row.operation, ops[i]);
            if (IsSousOperationRow(row.kind))
                row.compte->ReadSousOperation(row.sousOperation, sousOps[i]);
        }
    }
    // By date, each row's day once rather than at every comparison.
    std::vector<int32_t> days;
    if (key == kClassementDate) {
        days.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const CPDateParts parts = CPGetDateParts(rows[i].date);
            days[i] = int32_t(parts.year) * 10000 + parts.month * 100 + parts.day;
        }
    }
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i)
        order[i] = i;
    const bool records = !ops.empty();
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if (!days.empty() && !IsBalanceRow(rows[a].kind) && !IsBalanceRow(rows[b].kind)) {
            const int result = days[a] != days[b] ? (days[a] < days[b] ? -1 : 1) : rows[a].kind - rows[b].kind;
            return (ascending ? result : -result) < 0;
        }
        const int result = CompareRows(rows[a], records ? ops[a] : kNoOp, records ? sousOps[a] : kNoSousOp, rows[b],
                                       records ? ops[b] : kNoOp, records ? sousOps[b] : kNoSousOp, key);
        return (ascending ? result : -result) < 0;
    });
    {
        CPStackArrayLoad batch(fRows);
        fRows.RemoveAllItems();
        for (uint32_t i : order)
            fRows.AddItem(rows[i]);
    }
}

void QLMDetail::GetRowAmount(const DetailItem& row, double& amount, bool& credit, bool& tva) const
{
    amount = row.amount;
    tva = IsTvaRow(row.kind);
    if (amount != 0.0 || IsBalanceRow(row.kind) || !row.compte) {
        credit = amount >= 0.0;
        return;
    }
    // A row of 0 takes the side of its operation (of its VAT for a VAT row).
    Operation op;
    row.compte->ReadOperation(row.operation, op);
    credit = (row.kind == kDetailOperationTva ? op.Get(Operation::montantTva) : op.Get(Operation::montant)) >= 0.0;
}

DetailItem QLMDetail::GetRow(uint32_t index) const
{
    DetailItem row;
    fRows.GetItem(index, row);
    return row;
}

double QLMDetail::GetRunningBalance(uint32_t index) const
{
    const uint32_t count = fRows.GetCount();
    if (index < 1 || index > count)
        return 0.0;
    if (!fBalancesValid || fBalances.size() != count) {
        // From the first row ascending, from the last one descending.
        fBalances.assign(count, 0.0);
        double sum = 0.0;
        for (uint32_t n = 0; n < count; ++n) {
            const uint32_t i = fAscending ? n + 1 : count - n;
            sum += GetRow(i).amount;
            fBalances[i - 1] = sum;
        }
        fBalancesValid = true;
    }
    return fBalances[index - 1];
}

bool QLMDetail::OpenSubDetail(int16_t total)
{
    struct Narrowing {
        int16_t states;
        uint8_t sign, basis;
    };
    static constexpr Narrowing kByState[3] = {{kDetailStatePointe, kDetailBothSides, kDetailTTC},
                                              {kDetailStateEngage, kDetailBothSides, kDetailTTC},
                                              {kDetailStatePrevu, kDetailBothSides, kDetailTTC}};
    static constexpr Narrowing kBySign[2] = {{kDetailAllStates, kDetailExpenses, kDetailTTC},
                                             {kDetailAllStates, kDetailReceipts, kDetailTTC}};
    static constexpr Narrowing kByTva[2] = {{kDetailAllStates, kDetailBothSides, kDetailHT},
                                            {kDetailAllStates, kDetailBothSides, kDetailTVA}};
    const Narrowing* narrowing = nullptr;
    if (fTotalsMode == kDetailTotalsByState && total >= 1 && total <= 3)
        narrowing = &kByState[total - 1];
    else if (fTotalsMode == kDetailTotalsBySign && total >= 1 && total <= 2)
        narrowing = &kBySign[total - 1];
    else if (fTotalsMode == kDetailTotalsByTva && total >= 1 && total <= 2)
        narrowing = &kByTva[total - 1];
    if (!narrowing) {
        Beep();
        return false;
    }
    auto* filter = new QLMSubDetailFilter(*this, narrowing->states, narrowing->sign, narrowing->basis);
    auto* child = new QLMDetail(static_cast<CPPrintableWindowOwner*>(this), static_cast<CPModelObject*>(this), filter,
                                fReference, GetDisplayCurrency(), fTotalsMode, GetModuleGroup(), fPageSetups, true);
    child->fParent = this;
    fSubDetails.push_back(child);
    child->Open(nullptr);
    return true;
}

std::vector<DetailItem> QLMDetail::GetSelectedRows() const
{
    std::vector<DetailItem> rows;
    if (!fSelection)
        return rows;
    for (uint32_t line : fSelection->GetSelectedLines())
        if (line < fRows.GetCount())
            rows.push_back(GetRow(line + 1));
    return rows;
}

uint32_t QLMDetail::CountSelected() const { return fSelection ? uint32_t(fSelection->GetSelectedLines().size()) : 0; }

void QLMDetail::SumSelected(double& receipts, double& expenses) const
{
    receipts = expenses = 0.0;
    for (const DetailItem& row : GetSelectedRows())
        (row.amount > 0 ? receipts : expenses) += row.amount > 0 ? row.amount : -row.amount;
}

int16_t QLMDetail::GetDecimals() const { return GetModuleGroup() ? GetModuleGroup()->GetDecimals() : 2; }

void QLMDetail::GetStatusText(StringPtr out) const
{
    const uint32_t count = fRows.GetCount();
    CPGetIndString(kStatusList, count < 2 ? kOneLineItem : kLinesItem, out);
    double receipts = 0.0, expenses = 0.0;
    SumSelected(receipts, expenses);
    const bool grouping = GetModuleGroup() && GetModuleGroup()->UsesThousandsSeparator();
    const int16_t decimals = GetDecimals();
    Str255 text;
    CPReplaceParam(out, '1', CPNumberToPString(text, 0, false, double(count)));
    CPReplaceParam(out, '2', CPNumberToPString(text, 0, false, double(CountSelected())));
    CPReplaceParam(out, '3', CPNumberToPString(text, decimals, grouping, receipts - expenses));
    CPReplaceParam(out, '4', CPNumberToPString(text, decimals, grouping, expenses));
    CPReplaceParam(out, '5', CPNumberToPString(text, decimals, grouping, receipts));
}

bool QLMDetail::FirstSelectedRow(DetailItem& out) const
{
    const std::vector<DetailItem> rows = GetSelectedRows();
    if (rows.empty())
        return false;
    out = rows.front();
    return true;
}

void QLMDetail::Beep() const { CPBeep(); }

void QLMDetail::EditSelected(bool option)
{
    if (option) {
        ShowSelectedInList();
        return;
    }
    DetailItem row;
    if (!FirstSelectedRow(row) || !row.compte)
        return;
    if (row.kind <= kDetailReportPrevu) {
        row.compte->EditReport();
    } else if (IsSousOperationRow(row.kind)) {
        std::unique_ptr<CPAction> action =
            std::make_unique<QLMCompteEditSsOperationAction>(*row.compte, row.operation, row.sousOperation);
        GetUndoHandler().PostAction(action);
    } else if (IsOperationRow(row.kind)) {
        static int16_t navigation = 0;
        navigation = 0;
        std::unique_ptr<CPAction> action =
            std::make_unique<QLMCompteEditOperationAction>(*row.compte, row.operation, navigation);
        GetUndoHandler().PostAction(action);
    } else {
        Beep();
    }
}

void QLMDetail::ShowSelectedInList()
{
    DetailItem row;
    if (!FirstSelectedRow(row))
        return;
    if (!IsOperationRow(row.kind) || !row.compte) {
        Beep();
        return;
    }
    ShowOperationInList(*row.compte, row.operation);
}

void QLMDetail::ShowOperationInList(QLMCompte& compte, uint32_t opId) { compte.ShowOperation(opId, true); }

namespace {
constexpr int16_t kEditMenu = 2;
constexpr int16_t kStandardEditMenu = 130;
constexpr int16_t kDetailEditMenu = 9001;
constexpr int16_t kDetailMenu = 9000;
constexpr int16_t kMenusBefore = 3;

void RefillEditMenu(int16_t definition)
{
    CPMenuBar bar;
    int32_t ref = 0;
    if (bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, definition);
}
} // namespace

void QLMDetail::InstallMenus()
{
    RefillEditMenu(kDetailEditMenu);
    // One "Détail" in the bar: a display may have put it there for its lower pane.
    CPMenuBar bar;
    int32_t shown = 0;
    if (!fInsertedMenu && !bar.GetMenuRef(kDetailMenu, shown))
        fInsertedMenu = bar.InsertMenu(kDetailMenu, kDetailMenu, kMenusBefore);
}

void QLMDetail::RemoveMenus()
{
    RefillEditMenu(kStandardEditMenu);
    if (fInsertedMenu)
        CPMenuBar().RemoveMenu(fInsertedMenu);
    fInsertedMenu = 0;
}

void QLMDetail::OnActivate()
{
    QLMModule::OnActivate();
    InstallMenus();
}

void QLMDetail::OnDeactivate()
{
    RemoveMenus();
    QLMModule::OnDeactivate();
}

bool QLMDetail::RunFindDialog(StringPtr title, QLMSelectionMask& mask)
{
    auto* group = dynamic_cast<QLMUserPreferences*>(GetModuleGroup());
    QLMUserRecordDialogs* dialogs = group ? group->GetServices().dialogs : nullptr;
    return dialogs && dialogs->RunSelectionMaskDialog(*group, title, mask, kQLMUserMaskFind);
}

void QLMDetail::Find()
{
    QLMSelectionMaskHolder copy;
    QLMSelectionMask::Copy(fFindMask.Get(), copy.Get());
    Str255 title;
    CPGetIndString(kFindTitleList, kFindTitleItem, title);
    if (RunFindDialog(title, copy.Get()))
        SetFindMask(copy.Get());
}

void QLMDetail::SetFindMask(const QLMSelectionMask& mask)
{
    QLMSelectionMask::Copy(mask, fFindMask.Get());
    fFindMaskSet = true;
    FindNext(0, true);
}

namespace {

// The find mask's criteria, freed when they go; null when they cannot be
// built. They name records, so the group's sets (or the first account's)
// serve for every account of the list.
class FindCriteria {
public:
    FindCriteria(const QLMSelectionMask& mask, QLMCompteGroup* group, QLMCompte* compte)
    {
        bool built = false;
        if (auto* user = dynamic_cast<QLMUserPreferences*>(group))
            built = QLMSelectionMaskEngine::BuildSelection(mask, fHandle, CPNativeDataFormat(),
                                                           QLMUserSelectionSets(*user));
        else if (compte)
            built = QLMSelectionMaskEngine::BuildRudavaRelection(mask, fHandle, CPNativeDataFormat(), *compte);
        if (!built)
            fHandle = nullptr;
    }
    ~FindCriteria()
    {
        if (fHandle)
            CPDisposeHandle(fHandle);
    }
    FindCriteria(const FindCriteria&) = delete;
    FindCriteria& operator=(const FindCriteria&) = delete;
    Handle Get() const { return fHandle; }

private:
    Handle fHandle = nullptr;
};

} // namespace

void QLMDetail::FindNext(uint32_t line, bool fromStart)
{
    const uint32_t count = fRows.GetCount();
    QLMCompte* first = nullptr;
    for (uint32_t i = 1; i <= count && !first; ++i)
        first = GetRow(i).compte;
    FindCriteria criteria(fFindMask.Get(), GetModuleGroup(), first);
    if (!criteria.Get()) {
        Beep();
        return;
    }
    for (uint32_t i = fromStart ? 1 : line + 2; i <= count; ++i) {
        const DetailItem row = GetRow(i);
        if (IsBalanceRow(row.kind) || !row.compte)
            continue;
        const RowRecords records(row);
        const bool matches =
            IsSousOperationRow(row.kind)
                ? QLMSelectionMaskEngine::MatchSousOperation(*row.compte, records.op, records.sousOp, criteria.Get(),
                                                             CPNativeDataFormat())
                : QLMSelectionMaskEngine::MatchOperation(*row.compte, records.op, criteria.Get(),
                                                         CPNativeDataFormat());
        if (matches) {
            if (fSelection)
                fSelection->SelectOnly(i - 1);
            return;
        }
    }
    Beep();
}

void QLMDetail::FindAfterSelection()
{
    if (!fSelection)
        return;
    const std::vector<uint32_t> lines = fSelection->GetSelectedLines();
    if (!lines.empty())
        FindNext(*std::min_element(lines.begin(), lines.end()), false);
}

void QLMDetail::DeleteSelected()
{
    std::vector<DetailItem> rows;
    for (const DetailItem& row : GetSelectedRows())
        if (IsOperationRow(row.kind) && row.compte)
            rows.push_back(row);
    if (rows.empty())
        return;
    std::unique_ptr<CPAction> action = std::make_unique<QLMDetailDeleteAction>(rows);
    GetUndoHandler().PostAction(action);
}

bool QLMDetail::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    marked = false;
    DetailItem first;
    const bool selected = FirstSelectedRow(first);
    switch (command) {
    case kCopyCommand:
    case kExportCommand: enabled = selected; return true;
    case kSelectAllCommand:
    case kFindCommand: enabled = true; return true;
    case kDetailNewSearchCommand:
    case kDetailNewWindowCommand: enabled = false; return true;
    case kEditCommand:
    case kShowInListCommand:
    case kDeleteCommand: enabled = selected && IsOperationRow(first.kind); return true;
    case kFindNextCommand: enabled = selected && fFindMaskSet; return true;
    case kShowEnclosureCommand: case 9006: case 9007: case 9008: case 9009: case kRemoveEnclosureCommand:
    case kEnclosureChoiceCommand: case kNoteChoiceCommand:
        enabled = selected;
        return true;
    case kTotalsCommand:
        enabled = true;
        marked = fTotalsShown;
        return true;
    case 5: case 6: case 12: case 14: case 18: case 500: enabled = false; return true;
    default: return QLMModule::GetCommandStatus(command, enabled, marked);
    }
}

bool QLMDetail::DoCommand(CPCommandID command)
{
    switch (command) {
    case kEditCommand: EditSelected(CPGetCurrentKeyModifiers() & kCPOptionKey); return true;
    case kShowInListCommand: ShowSelectedInList(); return true;
    case kDeleteCommand: DeleteSelected(); return true;
    case kTotalsCommand: ToggleTotals(); return true;
    case kFindCommand: Find(); return true;
    case kCopyCommand: Copy(); return true;
    case kExportCommand: Export(); return true;
    case kFindNextCommand: FindAfterSelection(); return true;
    case kDetailNewSearchCommand: NewSearch(); return true;
    case kDetailNewWindowCommand: NewSearchWindow(); return true;
    case kSelectAllCommand:
        if (fListView)
            fListView->SelectAllLines(true);
        return true;
    case kCurrencyCommand: SetCurrency(GetChosenCurrency()); return true;
    case kEnclosureChoiceCommand: {
        static constexpr CPCommandID kByItem[] = {9009, kShowEnclosureCommand, 9006, kRemoveEnclosureCommand};
        const int16_t item = GetEnclosureChoice();
        return item >= 1 && item <= 4 ? DoCommand(kByItem[item - 1]) : true;
    }
    case kNoteChoiceCommand: {
        const int16_t item = GetNoteChoice();
        return item == 1 || item == 2 ? DoCommand(item == 1 ? 9007 : 9008) : true;
    }
    case kShowEnclosureCommand: case 9006: case 9007: case 9008: case 9009: case kRemoveEnclosureCommand: {
        std::unique_ptr<CPAction> action;
        std::vector<DetailItem> rows = GetSelectedRows();
        switch (command) {
        case 9005: action = std::make_unique<QLMDetailShowEnclosureAction>(std::move(rows)); break;
        case 9006: action = std::make_unique<QLMDetailOpenEnclosureAction>(std::move(rows)); break;
        case 9007: action = std::make_unique<QLMDetailShowNoteAction>(std::move(rows)); break;
        case 9008: action = std::make_unique<QLMDetailRemoveNoteAction>(std::move(rows)); break;
        case 9009: action = std::make_unique<QLMDetailSetEnclosureAction>(std::move(rows)); break;
        default: action = std::make_unique<QLMDetailRemoveEnclosureAction>(std::move(rows)); break;
        }
        GetUndoHandler().PostAction(action);
        return true;
    }
    default: return QLMModule::DoCommand(command);
    }
}

bool QLMDetail::HandleKey(const CPKeyEvent& event)
{
    constexpr int16_t kReturn = 13, kEnter = 3;
    constexpr CPCommandID kEffacerCommand = 15;
    if (event.charCode == kReturn || event.charCode == kEnter) {
        ProcessCommand((event.modifiers & kCPOptionKey) ? kShowInListCommand : kEditCommand);
        return true;
    }
    if (event.charCode == kCPKeyDelete) {
        ProcessCommand(kEffacerCommand);
        return true;
    }
    return fListView && fListView->HandleKey(event.charCode, event.modifiers);
}

void QLMDetail::Copy()
{
    if (!fListView)
        return;
    std::unique_ptr<CPAction> action = std::make_unique<QLMListWithHeaderCopyAction>(*fListView);
    GetUndoHandler().PostAction(action);
}

void QLMDetail::Export()
{
    if (!fListView)
        return;
    Str255 name;
    GetFilterLongDescription(name);
    std::unique_ptr<CPAction> action = std::make_unique<QLMListWithHeaderExportAction>(*fListView, name);
    GetUndoHandler().PostAction(action);
}

QLMDetail* NewDetail(void* supervisor, CPModelObject* container, QLMDetailFilter* filter, DeviseCode reference,
                     DeviseCode display, uint8_t totalsMode, QLMCompteGroup* group, CPResourceSet* pageSetups,
                     bool ownsFilter)
{
    auto* detail =
        new QLMDetail(supervisor, container, filter, reference, display, totalsMode, group, pageSetups, ownsFilter);
    detail->Open(nullptr);
    return detail;
}
