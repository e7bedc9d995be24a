/*
 * Builds a QToolBar in the main window from the portable toolbar's items and reports clicks,
 * choices and searches back to that toolbar. Install creates the bar and starts a timer; Build
 * empties and refills it from ShownItems, which reads the saved choice or the default set.
 * ItemChanged updates one item in place or rebuilds, and Validate asks again which buttons are
 * enabled. Customize stores a new choice through SetShownItems, which ends in Build. Changes to
 * items that are not on the bar have no visible effect.
 */
#include "ui/platform/CocoaToolbarController.h"

#include "ui/CPWindow.h"
#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CocoaPopUpButtonController.h"
#include "ui/platform/CocoaWindowController.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The length is passed because a string_view need not end in a zero.
QString ToQt(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// The pictures behind the toolbar's image names: the program's own, else the
// desktop theme's icons, else the style's.
QIcon IconNamed(const std::string& name)
{
    if (QIcon own = CPQtImageNamed(name); !own.isNull())
        return own;
    struct Entry {
        const char* prefix;
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    // The first prefix that matches wins, so a longer name must stand before its own beginning:
    // with print first, print_preview would get the icon of print.
    static const Entry kIcons[] = {
        {"home", "go-home", QStyle::SP_DirHomeIcon},
        {"tb_nav_previous", "go-previous", QStyle::SP_ArrowBack},
        {"tb_nav_next", "go-next", QStyle::SP_ArrowForward},
        {"app.", "window-new", QStyle::SP_TitleBarNormalButton},
        {"tb_frame_left", "view-split-left-right", QStyle::SP_ToolBarHorizontalExtensionButton},
        {"tb_frame_noleft", "view-fullscreen", QStyle::SP_TitleBarMaxButton},
        {"tb_frame_one", "view-restore", QStyle::SP_TitleBarNormalButton},
        {"tb_frame_two", "view-split-top-bottom", QStyle::SP_ToolBarVerticalExtensionButton},
        {"print_preview", "document-print-preview", QStyle::SP_FileDialogContentsView},
        {"print", "document-print", QStyle::SP_DialogSaveButton},
        {"cut", "edit-cut", QStyle::SP_DialogDiscardButton},
        {"copy", "edit-copy", QStyle::SP_FileLinkIcon},
        {"paste", "edit-paste", QStyle::SP_DialogApplyButton},
        {"delete", "edit-delete", QStyle::SP_TrashIcon},
        {"tb_open_groupe", "folder-open", QStyle::SP_DirOpenIcon},
        {"tb_open_compte", "document-open", QStyle::SP_DialogOpenButton},
        {"file_edit", "x-office-document", QStyle::SP_FileIcon},
        {"app_options", "view-list-details", QStyle::SP_FileDialogDetailedView},
        {"web", "internet-web-browser", QStyle::SP_DriveNetIcon},
        {"app_chart", "office-chart-line", QStyle::SP_FileDialogInfoView},
        {"synchro", "view-refresh", QStyle::SP_BrowserReload},
        {"calculator", "accessories-calculator", QStyle::SP_ComputerIcon},
        {"help", "help-contents", QStyle::SP_DialogHelpButton},
    };
    for (const Entry& entry : kIcons)
        if (name.rfind(entry.prefix, 0) == 0)
            return QIcon::fromTheme(entry.theme, QApplication::style()->standardIcon(entry.fallback));
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}
} // namespace

CocoaToolbarController::CocoaToolbarController(CPWindow& window, CPToolbar& toolbar)
    : fWindow(window), fToolbar(toolbar)
{
    // Without a QMainWindow behind the window, Install makes no bar, and the methods that need one
    // do nothing.
    if (auto* controller = dynamic_cast<CocoaWindowController_*>(window.GetNSWindow()))
        fMainWindow = qobject_cast<QMainWindow*>(controller->window());
}

CocoaToolbarController::~CocoaToolbarController()
{
    // The bar takes its children with it, the timer among them, and ends the connections made on
    // it, whose handlers use this object.
    delete fBar.data();
}

QString CocoaToolbarController::SettingsKey() const
{
    return QStringLiteral("toolbars/") + ToQt(fToolbar.GetIdentifier());
}

// A saved list counts as soon as its key exists, so an empty one shows an empty bar and not the
// default set. Saved identifiers that the toolbar does not know are dropped; space is kept without
// a lookup.
std::vector<std::string> CocoaToolbarController::ShownItems() const
{
    QSettings settings;
    if (settings.contains(SettingsKey())) {
        std::vector<std::string> shown;
        for (const QString& identifier : settings.value(SettingsKey()).toStringList())
            if (identifier == "space" || fToolbar.FindItem(identifier.toStdString()))
                shown.push_back(identifier.toStdString());
        return shown;
    }
    return fToolbar.GetDefaultItems();
}

void CocoaToolbarController::SetShownItems(const std::vector<std::string>& identifiers)
{
    QStringList list;
    for (const std::string& identifier : identifiers)
        list << ToQt(identifier);
    // Stored before Build, which reads the list back through ShownItems.
    QSettings().setValue(SettingsKey(), list);
    Build();
}

void CocoaToolbarController::Install()
{
    if (!fMainWindow)
        return;
    fBar = new QToolBar(ToQt(fToolbar.GetIdentifier()), fMainWindow);
    fBar->setObjectName(QStringLiteral("toolbar"));
    fBar->setMovable(false);
    fBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Labels in the small font and pictures of 24 pixels, as a toolbar shows
    // them, so that the default items fit a window of 1024 pixels.
    QFont small = fBar->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    fBar->setFont(small);
    fBar->setIconSize(QSize(24, 24));
    // Otherwise a right click would reach the main window's own menu, which can hide the bar.
    fBar->setContextMenuPolicy(Qt::PreventContextMenu);
    fMainWindow->addToolBar(fBar);
    Build();
    // Plain buttons have no case in ItemChanged, so their state is asked for twice a second. As a
    // child of the bar the timer ends with it.
    fTimer = new QTimer(fBar);
    QObject::connect(fTimer, &QTimer::timeout, fBar, [this] { Validate(); });
    fTimer->start(500);
}

void CocoaToolbarController::Build()
{
    if (!fBar)
        return;
    fBar->clear();
    // Emptied together with the bar, so that a number does not lead to a button of the former
    // build; ItemChanged and Validate look items up here.
    fButtons.clear();
    fSegments.clear();
    fSegmentRows.clear();
    fPopUps.clear();
    fSearch = nullptr;
    for (const std::string& identifier : ShownItems()) {
        // An identifier without an item, in a default set for instance, becomes a spacer too. The
        // spacer expands and takes the free room between its neighbours.
        const CPToolbarItem* item = identifier == "space" ? nullptr : fToolbar.FindItem(identifier);
        if (!item) {
            auto* spacer = new QWidget(fBar);
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            fBar->addWidget(spacer);
            continue;
        }
        // The handlers copy the number, since they run long after this pass of the loop.
        const int32_t number = item->number;
        switch (item->kind) {
        case CPToolbarItem::button: {
            QAction* action = fBar->addAction(IconNamed(item->icon), CPQtTitle(item->label));
            action->setToolTip(ToQt(item->toolTip));
            action->setObjectName(ToQt(identifier));
            QObject::connect(action, &QAction::triggered, fBar, [this, number] { fToolbar.ItemActivated(number); });
            fButtons[number] = action;
            break;
        }
        case CPToolbarItem::segmented:
            fBar->addWidget(MakeSegments(*item));
            break;
        case CPToolbarItem::popUp: {
            auto* combo = new CocoaPopUpBox(fBar);
            combo->setObjectName(ToQt(identifier));
            combo->setToolTip(ToQt(item->label));
            combo->setAccessibleName(ToQt(item->label));
            for (const std::string& entry : item->popUpEntries)
                combo->addItem(ToQt(entry));
            // activated comes only from the user's choice, so the refill in ItemChanged reports
            // nothing.
            QObject::connect(combo, &QComboBox::activated, fBar, [this, number] { fToolbar.ItemActivated(number); });
            fPopUps[number] = combo;
            fBar->addWidget(combo);
            break;
        }
        case CPToolbarItem::search: {
            fSearch = new QLineEdit(fBar);
            fSearch->setObjectName(ToQt(identifier));
            fSearch->setFixedWidth(fSearch->fontMetrics().averageCharWidth() * 22);
            fSearch->setPlaceholderText(ToQt(item->label));
            fSearch->setToolTip(ToQt(item->label));
            fSearch->setAccessibleName(ToQt(item->label));
            // Makes the action that is looked up by name further down, so it has to come first.
            fSearch->setClearButtonEnabled(true);
            QObject::connect(fSearch, &QLineEdit::returnPressed, fBar,
                             [this] { fToolbar.SearchEntered(fSearch->text().toStdString()); });
            // Whether there is a menu is decided at build time; its lines are filled in at each
            // opening, so the recent searches are current.
            if (!fToolbar.GetSearchMenu().empty()) {
                fSearchMenu = new QMenu(fSearch);
                QAction* menuAction = fSearch->addAction(QApplication::style()->standardIcon(QStyle::SP_ArrowDown),
                                                         QLineEdit::LeadingPosition);
                // Its button reads as its help tag; Alt+Down in the field opens it, as a pop-up's list.
                menuAction->setText(ToQt(item->label));
                menuAction->setToolTip(ToQt(item->label));
                menuAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
                // Limits the shortcut to the time when the field has the focus.
                menuAction->setShortcutContext(Qt::WidgetShortcut);
                QObject::connect(menuAction, &QAction::triggered, fBar, [this] {
                    FillSearchMenu();
                    fSearchMenu->popup(fSearch->mapToGlobal(QPoint(0, fSearch->height())));
                });
            }
            // The toolkit's button that empties the field reads what it does.
            if (QAction* clear = fSearch->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
                clear->setText(QStringLiteral("Effacer"));
                clear->setToolTip(QStringLiteral("Effacer"));
            }
            fBar->addWidget(fSearch);
            break;
        }
        // Reached by an item of this kind under another identifier than space; it adds nothing.
        case CPToolbarItem::space:
            break;
        }
    }
    // F6 reaches the bar, the arrows its items: every place of it the pointer reaches, the keys do.
    CPQtWalkWithArrows(*fBar);
    // New buttons get their state now and not at the timer's next tick.
    Validate();
}

// Makes one row widget with a button for each segment. The buttons are stored in segment order,
// which UpdateSegments relies on, and segments count from 1 towards the toolbar: the first reports
// 1.
QWidget* CocoaToolbarController::MakeSegments(const CPToolbarItem& item)
{
    auto* row = new QWidget(fBar);
    row->setObjectName(ToQt(item.Identifier()));
    row->setToolTip(ToQt(item.label));
    row->setAccessibleName(ToQt(item.label));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int32_t number = item.number;
    std::vector<QPointer<QToolButton>>& buttons = fSegments[number];
    for (size_t i = 0; i < item.segments.size(); ++i) {
        const CPToolbarSegment& segment = item.segments[i];
        auto* button = new QToolButton(row);
        button->setAutoRaise(true);
        CPQtPressedByReturn(*button);
        if (!segment.image.empty())
            button->setIcon(IconNamed(segment.image));
        if (!segment.label.empty())
            button->setText(CPQtTitle(segment.label));
        button->setToolTip(ToQt(item.label));
        // An unnamed segment reads as the label and its place: the second one of an item labelled
        // View is View 2.
        button->setAccessibleName(segment.name.empty() ? ToQt(item.label) + QStringLiteral(" ") + QString::number(i + 1)
                                                       : ToQt(segment.name));
        // Modes 1 and 2 let a button stay down; in any other a click only reports.
        button->setCheckable(item.selectionMode == 1 || item.selectionMode == 2);
        if (item.selectionMode == 1)
            CPQtMarkAsChoice(*button);
        const int index = int(i) + 1;
        // clicked does not fire on setChecked, so UpdateSegments reports nothing back.
        QObject::connect(button, &QToolButton::clicked, row,
                         [this, number, index] { fToolbar.SegmentActivated(number, index); });
        layout->addWidget(button);
        buttons.push_back(button);
    }
    auto* label = new QLabel(ToQt(item.label), row);
    label->setVisible(false);
    fSegmentRows[number] = row;
    UpdateSegments(item);
    return row;
}

void CocoaToolbarController::UpdateSegments(const CPToolbarItem& item)
{
    auto found = fSegments.find(item.number);
    if (found == fSegments.end())
        return;
    for (size_t i = 0; i < found->second.size() && i < item.segments.size(); ++i)
        if (QToolButton* button = found->second[i]) {
            button->setEnabled(item.enabled && item.segments[i].enabled);
            // selected counts from 1, so 2 checks the second button alone and 0 leaves them all
            // unchecked.
            if (button->isCheckable())
                button->setChecked(item.selected == int(i) + 1);
        }
}

void CocoaToolbarController::ItemChanged(const CPToolbarItem& item)
{
    switch (item.kind) {
    case CPToolbarItem::segmented: {
        // Segments added after the row was made need a new row.
        auto found = fSegments.find(item.number);
        // UpdateSegments only sets the buttons it has, so a different count rebuilds the whole
        // bar.
        if (found != fSegments.end() && found->second.size() != item.segments.size())
            Build();
        else
            UpdateSegments(item);
        break;
    }
    case CPToolbarItem::popUp:
        // A pop-up that is not on the bar yields null here and is left alone.
        if (QComboBox* combo = fPopUps[item.number]) {
            combo->clear();
            for (const std::string& entry : item.popUpEntries)
                combo->addItem(ToQt(entry));
        }
        break;
    default:
        break;
    }
}

// An entry gives one line, except that the recents tag gives one for each recent search and an
// unknown tag none.
void CocoaToolbarController::FillSearchMenu()
{
    fSearchMenu->clear();
    for (const CPSearchMenuEntry& entry : fToolbar.GetSearchMenu()) {
        if (entry.separator) {
            fSearchMenu->addSeparator();
            continue;
        }
        switch (entry.tag) {
        case kCPSearchAllTag:
            QObject::connect(fSearchMenu->addAction(CPQtTitle(entry.title)), &QAction::triggered, fSearchMenu,
                             [this] { fToolbar.SearchAll(); });
            break;
        case kCPSearchRecentsTitleTag:
            fSearchMenu->addAction(CPQtTitle(entry.title))->setEnabled(false);
            break;
        case kCPSearchRecentsTag:
            for (const std::string& recent : fToolbar.GetRecentSearches()) {
                const QString text = ToQt(recent);
                QObject::connect(fSearchMenu->addAction(text), &QAction::triggered, fSearchMenu, [this, text] {
                    // setText does not raise returnPressed, so the search is started by the call
                    // that follows.
                    fSearch->setText(text);
                    fToolbar.SearchEntered(text.toStdString());
                });
            }
            break;
        case kCPSearchClearRecentsTag: {
            QAction* clear = fSearchMenu->addAction(CPQtTitle(entry.title));
            clear->setEnabled(!fToolbar.GetRecentSearches().empty());
            QObject::connect(clear, &QAction::triggered, fSearchMenu, [this] { fToolbar.ClearRecentSearches(); });
            break;
        }
        default:
            break;
        }
    }
}

// Only shows the text; no search starts. Without a search item on the bar the text is dropped.
void CocoaToolbarController::SetSearchText(std::string_view utf8)
{
    if (fSearch)
        fSearch->setText(ToQt(utf8));
}

void CocoaToolbarController::Validate()
{
    for (auto& [number, action] : fButtons)
        if (action)
            action->setEnabled(fToolbar.ValidateItem(number));
}

void CocoaToolbarController::SetShown(bool shown)
{
    if (fBar)
        fBar->setVisible(shown);
}

// False also while the window itself is hidden, since isVisible counts the parents.
bool CocoaToolbarController::IsShown() const { return fBar && fBar->isVisible(); }

// Runs a modal dialog with a checkable line for each item that is not a space. Cancel leaves the
// setting and the bar untouched. The list belongs to the dialog, so the choice is read before this
// returns.
void CocoaToolbarController::Customize()
{
    QDialog dialog(fMainWindow);
    dialog.setWindowTitle(QStringLiteral("Personnaliser la barre d'outils"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    const std::vector<std::string> shown = ShownItems();
    for (const CPToolbarItem& item : fToolbar.GetItems()) {
        if (item.kind == CPToolbarItem::space)
            continue;
        auto* row = new QListWidgetItem(ToQt(item.label), list);
        row->setData(Qt::UserRole, ToQt(item.Identifier()));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        const bool on = std::find(shown.begin(), shown.end(), item.Identifier()) != shown.end();
        row->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The chosen items keep the order of the full list; spaces stay where the default set had them.
    std::vector<std::string> chosen;
    for (const CPToolbarItem& item : fToolbar.GetItems()) {
        if (item.kind == CPToolbarItem::space) {
            // No space comes first or follows another. With A and C ticked out of A, space, B,
            // space, C, the result is A, space, C; with only A ticked, the space after it stays.
            if (!chosen.empty() && chosen.back() != "space")
                chosen.push_back("space");
            continue;
        }
        // Matched by identifier and not by position, because the list has no lines for spaces.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString().toStdString() == item.Identifier() &&
                list->item(i)->checkState() == Qt::Checked)
                chosen.push_back(item.Identifier());
    }
    SetShownItems(chosen);
}
