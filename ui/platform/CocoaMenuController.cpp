/*
 * Builds a QMenu from the portable side's calls and carries the user's choice back. Positions
 * count from 1 in the order of fMenu's actions, separators and hidden items included, so an
 * insertion or removal shifts those after it. A triggered action records itself in gLastChosen,
 * which all instances share, then the choice hook and ItemChosen get its position. Display clears
 * that record, runs the menu and turns the record into a choice.
 */
#include "ui/platform/CocoaMenuController.h"

#include "ui/CPPane.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CocoaViewController.h"

#include <QCursor>

namespace {
// A guarded pointer, since a command may delete the chosen item while it runs: it then reads null
// and Display returns an empty choice.
QPointer<QAction> gLastChosen;
}

QAction* CocoaMenuController::LastChosen() { return gLastChosen.data(); }

CocoaMenuController::CocoaMenuController(bool autoEnabling) : fMenu(std::make_unique<QMenu>()), fAutoEnabling(autoEnabling)
{
    QObject::connect(fMenu.get(), &QMenu::aboutToShow, [this] { Validate(); });
}

CocoaMenuController::~CocoaMenuController() = default;

void CocoaMenuController::Validate()
{
    // Without auto-enabling, the states given by NewItem and EnableItem stand.
    if (!fAutoEnabling)
        return;
    const QList<QAction*> actions = fMenu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        bool enabled = false, marked = false;
        bool answered = false;
        if (CPMenu* menu = fCPMenu)
            CPQtGuard([&] { answered = menu->GetItemStatus(int16_t(i + 1), enabled, marked); });
        // An item nobody answers for is disabled, so with auto-enabling each opening overwrites
        // what EnableItem set.
        actions[i]->setEnabled(answered && enabled);
    }
}

QAction* CocoaMenuController::NewItem(std::string_view utf8, bool enabled, bool checked, int32_t tag)
{
    // The menu is the parent and so owns the action, though the item shows only once it is added
    // or inserted.
    auto* action = new QAction(CPQtTitle(utf8), fMenu.get());
    action->setData(tag);
    action->setEnabled(enabled);
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    QObject::connect(action, &QAction::triggered, [this, action] {
        gLastChosen = action;
        // The mark is the portable side's: Qt's toggle is undone.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        // Counted at the click, not at creation: an item made second reports 3 after an insertion
        // above it.
        const int position = int(fMenu->actions().indexOf(action)) + 1;
        if (fChoiceHook)
            fChoiceHook(position);
        if (CPMenu* menu = fCPMenu)
            CPQtGuard([&] { menu->ItemChosen(int16_t(position)); });
    });
    return action;
}

QAction* CocoaMenuController::At(int position) const
{
    const QList<QAction*> actions = fMenu->actions();
    return position >= 1 && position <= actions.size() ? actions[position - 1] : nullptr;
}

void CocoaMenuController::Insert(int position, QAction* action)
{
    // Past the end there is no item to insert before, and Qt then appends: with three items,
    // position 2 goes before the second and 4 goes last.
    QAction* before = At(position);
    fMenu->insertAction(before, action);
}

int CocoaMenuController::CountItems() const { return int(fMenu->actions().size()); }

int CocoaMenuController::AddItem(std::string_view utf8, bool enabled, bool checked, int32_t tag)
{
    fMenu->addAction(NewItem(utf8, enabled, checked, tag));
    return CountItems();
}

int CocoaMenuController::AddSubMenu(CPMenuPeer& sub, std::string_view utf8, bool enabled, int32_t tag)
{
    return InsertSubMenu(sub, CountItems() + 1, utf8, enabled, tag);
}

int CocoaMenuController::AddSeparator()
{
    fMenu->addSeparator();
    return CountItems();
}

int CocoaMenuController::InsertItem(int position, std::string_view utf8, bool enabled, bool checked, int32_t tag)
{
    Insert(position, NewItem(utf8, enabled, checked, tag));
    return CountItems();
}

int CocoaMenuController::InsertSubMenu(CPMenuPeer& sub, int position, std::string_view utf8, bool enabled,
                                       int32_t tag)
{
    // A peer of another class throws std::bad_cast here, before any item is made.
    auto& platform = dynamic_cast<CocoaMenuController&>(sub);
    QAction* holder = NewItem(utf8, enabled, false, tag);
    platform.menu()->setTitle(CPQtTitle(utf8));
    // The holder takes no ownership: the sub-menu still belongs to its own controller.
    holder->setMenu(platform.menu());
    Insert(position, holder);
    return CountItems();
}

int CocoaMenuController::InsertSeparator(int position)
{
    auto* separator = new QAction(fMenu.get());
    separator->setSeparator(true);
    Insert(position, separator);
    return CountItems();
}

int32_t CocoaMenuController::TagAt(int position) const
{
    QAction* action = At(position);
    // A separator carries no data and gives 0, as does a position outside the menu.
    return action ? action->data().toInt() : 0;
}

void CocoaMenuController::RemoveItemAt(int position)
{
    if (QAction* action = At(position)) {
        fMenu->removeAction(action);
        // Removing only detaches the action; without the delete it would live as long as the menu.
        delete action;
    }
}

void CocoaMenuController::RemoveItemsFrom(int index)
{
    // The index is the number of items kept: with five items, 2 removes positions 5, 4 and 3, from
    // the end so that the others keep theirs.
    if (index < 0)
        return;
    while (CountItems() > index)
        RemoveItemAt(CountItems());
}

void CocoaMenuController::RemoveAllItems() { RemoveItemsFrom(0); }

void CocoaMenuController::EnableItem(int position, bool enabled)
{
    if (QAction* action = At(position))
        action->setEnabled(enabled);
}

void CocoaMenuController::CheckItem(int position, bool checked)
{
    if (QAction* action = At(position)) {
        if (checked)
            action->setCheckable(true);
        action->setChecked(checked);
    }
}

bool CocoaMenuController::IsItemEnabled(int position) const
{
    QAction* action = At(position);
    return action && action->isEnabled();
}

bool CocoaMenuController::IsItemChecked(int position) const
{
    QAction* action = At(position);
    return action && action->isChecked();
}

void CocoaMenuController::UncheckAllItems()
{
    for (QAction* action : fMenu->actions())
        action->setChecked(false);
}

void CocoaMenuController::SetItemText(int position, std::string_view utf8)
{
    if (QAction* action = At(position))
        action->setText(CPQtTitle(utf8));
}

bool CocoaMenuController::GetItemText(int position, std::string& utf8) const
{
    QAction* action = At(position);
    if (!action)
        return false;
    utf8 = CPQtFromTitle(action->text());
    return true;
}

CPMenuChoice CocoaMenuController::Display(CPPane* pane)
{
    // A choice left from an earlier tracking would otherwise be returned when this menu is
    // dismissed.
    gLastChosen = nullptr;
    // Over the pane's view when the mouse is outside it: a keyboard-opened menu.
    QPoint at = QCursor::pos();
    if (pane)
        if (auto* peer = dynamic_cast<CocoaViewController*>(pane->GetNSView()); peer && peer->view())
            if (!peer->view()->rect().contains(peer->view()->mapFromGlobal(at)))
                at = peer->view()->mapToGlobal(QPoint(0, 0));
    CPQtEnterModalLoop();
    // Blocks until the menu closes.
    fMenu->exec(at, nullptr);
    CPQtLeaveModalLoop();
    CPMenuChoice choice;
    QAction* chosen = gLastChosen.data();
    if (!chosen)
        return choice;
    const QList<QAction*> actions = fMenu->actions();
    const qsizetype own = actions.indexOf(chosen);
    if (own >= 0) {
        choice.position = int16_t(own + 1);
        return choice;
    }
    // The choice may lie in a direct sub-menu: the third item under the second holder gives
    // position 2, subPosition 3 and the holder's tag.
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QMenu* sub = actions[i]->menu();
        const qsizetype inside = sub ? sub->actions().indexOf(chosen) : -1;
        if (inside >= 0) {
            choice.position = int16_t(i + 1);
            choice.holderTag = actions[i]->data().toInt();
            choice.subPosition = int16_t(inside + 1);
            break;
        }
    }
    return choice;
}
