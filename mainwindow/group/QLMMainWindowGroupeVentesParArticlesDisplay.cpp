/*
 * Builds the sales tables by article and by client from one template whose object is the model,
 * the display and the cell viewer at once. Its constructor builds the strip and the table, then
 * opens the model. The strip's lines item becomes two segmented controls showing the model's
 * display mode, and a later mode change reaches them through SelectMode. The strip owns these
 * controls while the display keeps plain pointers, so the pointers are cleared before the views
 * are deleted.
 */
#include "mainwindow/group/QLMMainWindowGroupeVentesParArticlesDisplay.h"

#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/QLMVentesLinesSegmentedControl.h"
#include "mainwindow/group/QLMSalesDocumentsRequest.h"
#include "ui/CPMenuBar.h"
#include "ui/CPViewToolbarView.h"

namespace {
// kInnerPane and kVentesTablePane are both 2 without meeting: a display uses either the plain pair
// 1 and 2, or container 2 with 21 and 22 inside it.
enum : int32_t { kVentesStripPane = 1, kVentesTablePane = 2, kInnerPane = 2, kInnerStripPane = 21, kInnerTablePane = 22 };
constexpr int16_t kArticlesLayout = 1027, kClientsLayout = 1074;
constexpr int16_t kSelectorsGap = 6;
} // namespace

// ---------------------------------------------------------------------------
// The parts

void QLMGroupeVentesDisplayParts::AddLineSelectors(CPViewToolbarView& strip, const QLMCompteToolbarItem& item,
                                                   CPCommandHandler* module, CPWindow* window, int16_t mode)
{
    // The plain pointer is taken before the move, because the unique_ptr is null once the strip
    // has the control.
    auto amounts = std::make_unique<QLMVentesLinesMQSegmentedControl>(module, window, &strip, item.pane, item.left,
                                                                      item.top, item.height, item.autoresize);
    fAmounts = amounts.get();
    CPControl& first = strip.AddControl(std::move(amounts), item.placement);
    // SizeBy takes differences, not sizes: a control that came out 20 high for an item height of
    // 26 gets +6, and one already right gets 0.
    first.SizeBy(int16_t(QLMVentesLinesMQSegmentedControl::kWidth - first.GetWidth()),
                 int16_t(item.height - first.GetHeight()), false);
    // The second control derives its place from the same item: with pane 5 and left 40 it gets
    // pane 105 and left 46.
    auto years = std::make_unique<QLMVentesLinesPeriodSegmentedControl>(
        module, window, &strip, item.pane + 100, int16_t(item.left + kSelectorsGap), item.top, item.height,
        item.autoresize);
    fYears = years.get();
    CPControl& second = strip.AddControl(std::move(years), item.placement);
    second.SizeBy(int16_t(QLMVentesLinesPeriodSegmentedControl::kWidth - second.GetWidth()),
                  int16_t(item.height - second.GetHeight()), false);
    SelectMode(mode);
}

void QLMGroupeVentesDisplayParts::SelectMode(int16_t mode)
{
    // Either pointer can be null, before the strip is built or after ForgetControls, and a mode
    // change from the model may come then.
    if (fAmounts)
        fAmounts->SelectMode(mode);
    if (fYears)
        fYears->SelectMode(mode);
}

void QLMGroupeVentesDisplayParts::InsertVentesMenu()
{
    // This overwrites the reference, so an earlier menu must be gone first; InstallMenus sees to
    // that by calling RemoveMenus before it.
    fMenuRef = CPMenuBar().InsertMenu(kVentesMenu, kVentesMenu, QLMMainWindowGroupeDisplay::kMenusBefore);
}

void QLMGroupeVentesDisplayParts::RemoveVentesMenu()
{
    // Zero means no menu is in the bar, which makes a repeated removal harmless.
    if (fMenuRef)
        CPMenuBar().RemoveMenu(fMenuRef);
    fMenuRef = 0;
}

// ---------------------------------------------------------------------------
// The template

template <class Ventes>
QLMMainWindowGroupeVentesDisplay_T<Ventes>::QLMMainWindowGroupeVentesDisplay_T(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group, int16_t layoutKey, bool inner)
    : Table(window, itemId, displayId, container, face, group, true),
      QLMMainWindowCellViewer(static_cast<Model*>(this))
{
    auto* parent = dynamic_cast<CPContainerView*>(&this->QLMMainWindowDisplay::GetContainer());
    try {
        // The client table gets a container of its own, and its strip and table are then built
        // inside that instead of directly in the parent.
        if (inner) {
            fInner = std::make_unique<CPContainerView>(window.GetWindow(), parent, kInnerPane, 0, 0, -1, -1,
                                                       kCPWidthFollows | kCPHeightFollows);
            this->BuildTableViews(fInner.get(), this, layoutKey, kInnerStripPane, kInnerTablePane);
        } else {
            this->BuildTableViews(parent, this, layoutKey, kVentesStripPane, kVentesTablePane);
        }
        this->OpenModel();
    } catch (...) {
        // A constructor that throws never reaches its own destructor, so the cleaning is repeated
        // here in the same order: pointers, table views, then the container they stand in.
        ForgetControls();
        this->DeleteTableViews();
        QLMDeletePane(fInner);
        throw;
    }
}

template <class Ventes>
void QLMMainWindowGroupeVentesDisplay_T<Ventes>::ShowInvoices(const QLMFacturesQuickFilter& filter)
{
    QLMPostSalesDocuments(this->GetMainWindow(), filter);
}

template <class Ventes>
void QLMMainWindowGroupeVentesDisplay_T<Ventes>::BuildToolbar(CPViewToolbarView& strip)
{
    Model* model = static_cast<Model*>(this);
    CPWindow* window = this->GetMainWindow().GetWindow();
    // The callback receives the lines item with its position, and reads the mode when it runs, so
    // the new selectors start on the model's current mode.
    this->BuildStandardToolbar(strip, [this, model, window](CPViewToolbarView& bar, const QLMCompteToolbarItem& item) {
        AddLineSelectors(bar, item, model, window, model->GetDisplayMode());
    });
}

// The constructor, ShowInvoices and BuildToolbar have their bodies in this source, so these lines
// provide them to the rest of the program; another model type would need its own line.
template class QLMMainWindowGroupeVentesDisplay_T<QLMUserVentesParArticles>;
template class QLMMainWindowGroupeVentesDisplay_T<QLMUserVentesParClients>;

// ---------------------------------------------------------------------------
// The twins

QLMMainWindowGroupeVentesParArticlesDisplay::QLMMainWindowGroupeVentesParArticlesDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeVentesDisplay_T(window, itemId, displayId, container, face, group, kArticlesLayout, false)
{
}

// Leaves the main window while the object is still a complete twin. The template's destructor
// calls LeaveMainWindow again, so it has to bear a second call.
QLMMainWindowGroupeVentesParArticlesDisplay::~QLMMainWindowGroupeVentesParArticlesDisplay() { LeaveMainWindow(); }

QLMMainWindowGroupeVentesParClientsDisplay::QLMMainWindowGroupeVentesParClientsDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeVentesDisplay_T(window, itemId, displayId, container, face, group, kClientsLayout, true)
{
}

QLMMainWindowGroupeVentesParClientsDisplay::~QLMMainWindowGroupeVentesParClientsDisplay() { LeaveMainWindow(); }

void QLMRegisterGroupeVentesDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeVentesParArticlesDisplay>(makers,
                                                                          "QLMMainWindowGroupeVentesParArticlesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeVentesParClientsDisplay>(makers,
                                                                         "QLMMainWindowGroupeVentesParClientsDisplay");
}
