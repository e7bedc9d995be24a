/*
 * Puts the group's balances in a window: a band with the currency pop-up on top, the table view
 * below. OpenSoldesWindow lets the base open the window, builds the views once and then hands the
 * table view to the base, whose settings are applied to it. The table view reads the module's
 * table data through pointers and asks for window and currencies through a small host, so both the
 * module and the host must outlive it. The destructor keeps to that order.
 */
#include "mainwindow/group/QLMUserSoldesWindow.h"

#include "app/QLMContainer.h"
#include "app/QLMTableView.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"

namespace {

// The pop-up, at 3 and 26 high, ends at 29 and so fits in the band.
constexpr int16_t kBandHeight = 32;
constexpr int32_t kBandPane = 1, kCurrencyPane = 2, kTablePane = 3;

// What the table view asks of the balances: their window and currencies by id.
class TableHost : public QLMTableModule {
public:
    // Only keeps the reference, which is why the window's constructor can pass itself while still
    // being built.
    explicit TableHost(QLMUserSoldes& soldes) : fSoldes(soldes) {}
    CPWindowOwner* GetWindowOwner() override { return &fSoldes; }
    int16_t GetReferenceCurrency() const override
    {
        return fSoldes.GetGroup().GetDeviseIdByCode(fSoldes.GetReferenceCurrency());
    }
    // Looked up at each call, so a change of currency needs no notice to the host.
    int16_t GetCurrency() const override { return fSoldes.GetGroup().GetDeviseIdByCode(fSoldes.GetCurrency()); }

private:
    QLMUserSoldes& fSoldes;
};

// A cell opens its detail through the module, in the module's currencies.
class SoldesTableView : public QLMTableView {
public:
    SoldesTableView(QLMUserSoldes& soldes, QLMTableModule& host, QLMContainer* application, CPWindow* window,
                    const Rect& frame)
        : QLMTableView(host, application, nullptr, soldes.GetModuleId(), nullptr, nullptr, &soldes.GetTable(),
                       &soldes.GetTopLeft(), &soldes.GetColumns(), &soldes.GetRows(), window, window, kTablePane,
                       frame.left, frame.top, int16_t(frame.right - frame.left), int16_t(frame.bottom - frame.top),
                       kCPWidthFollows | kCPHeightFollows),
          fSoldes(soldes)
    {
    }
    int32_t OpenCell(int16_t column, int16_t line, int16_t value, bool) override
    {
        const CPTableCell cell = ToTableCell(column, line);
        return fSoldes.OpenCellDetail(cell.first, cell.second, value) ? column + int32_t(line) * CountColumns() : 0;
    }

private:
    QLMUserSoldes& fSoldes;
};

} // namespace

QLMUserSoldesWindow::QLMUserSoldesWindow(QLMUserPreferences& group, QLMContainer* application)
    : QLMUserSoldes(group, true), fApplication(application), fHost(std::make_unique<TableHost>(*this))
{
}

QLMUserSoldesWindow::~QLMUserSoldesWindow()
{
    // The views go before the module's window and table.
    SetTableView(nullptr);
    fView.reset();
    // The pop-up was made with the band as its parent, so it goes before the band.
    fCurrency.reset();
    fTopView.reset();
}

void QLMUserSoldesWindow::OpenSoldesWindow(CPWindow* window)
{
    QLMUserSoldes::OpenSoldesWindow(window);
    CPWindow* own = GetWindow();
    // A second call reaches the base again but builds no second set of views.
    if (!own || fView)
        return;
    Rect frame;
    own->GetFrameRect(frame);
    const int16_t width = int16_t(frame.right - frame.left), height = int16_t(frame.bottom - frame.top);
    fTopView = std::make_unique<QLMUserSoldesTopView>(own, own, kBandPane, 0, 0, width, kBandHeight,
                                                      kCPWidthFollows | kCPBottomFlexible);
    fCurrency = std::make_unique<QLMDevisesPopUpButton>(&GetGroup(), this, nullptr, kUserSoldesCurrencyCommand, own,
                                                        fTopView.get(), kCurrencyPane, 8, 3,
                                                        QLMDevisesPopUpButton::kWidth, 26,
                                                        kCPRightFlexible | kCPBottomFlexible);
    // The table takes what the band leaves: in a window 400 high it starts at 32 and is 368 high.
    const Rect table = CPMakeRect(0, kBandHeight, width, height - kBandHeight);
    fView = std::make_unique<SoldesTableView>(*this, *fHost, fApplication, own, table);
    fView->CreateViews(own, own);
    SetTableView(fView.get());
    UpdateCurrencyMenu(GetCurrency());
    // Gives the module its present setting once more, now that a table view is attached to receive
    // it.
    SetShowStates(ShowsStates());
}

// Null until the window's views are built.
CPMenuButton* QLMUserSoldesWindow::GetCurrencyMenu() { return fCurrency.get(); }

QLMUserSoldes* QLMUserSoldesWindows::OpenSoldes(QLMUserPreferences& group)
{
    // Owned by its window once that is open, and by the group in any case.
    auto* soldes = new QLMUserSoldesWindow(group, gApplication);
    // The balances are returned even when no window came; they then have no views.
    soldes->OpenSoldesWindow(nullptr);
    return soldes;
}
