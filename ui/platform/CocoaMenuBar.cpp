/*
 * Builds one set of menus and shows it in each attached window's bar, then runs chosen items as
 * commands through a chain: focused pane, window owner, application. Records hold the menus in bar
 * order, sub-menus nested inside, and callers name a menu by its ref and an item by its index. A
 * change of the bar's menus calls Rebuild to refill the bars, and a change of keys calls
 * AssignShortcuts so that one item holds each key. Menus taken out are hidden at once but deleted
 * later, since the running command may have come from them.
 */
#include "ui/platform/CocoaMenuBar.h"

#include "ui/CPPane.h"
#include "ui/CPWindow.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CocoaViewController.h"
#include "ui/platform/CocoaWindowController.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {
// Set on items that stand for a command. Separators, sub-menu items and the quit item lack it, and
// the code that asks for status or looks up a command passes over them for that reason.
const char* const kCommandProperty = "qlmCommand";
// An item shown with a check mark when its command says so: it reads as one that may be checked.
const char* const kCheckableProperty = "qlmCheckable";

// The menus taken out whose deletion waits for the event loop, and those
// taken out while a command runs (from inside a dialog's own loop too), whose
// deletion waits for the command's end.
std::vector<QPointer<QMenu>> gLeaving;
// A menu here is in gLeaving as well, so the destructor needs to go through gLeaving alone.
std::vector<QPointer<QMenu>> gHeld;
// A depth, not a flag: a command may open a dialog whose loop runs another command. At 2 going
// back to 1 the held menus stay; at 0 they are released.
int gDispatching = 0;

// An item's own key is kept in its data; the active shortcut is the key only
// while the item owns it.
QKeySequence KeyOf(const QAction* action) { return action->data().value<QKeySequence>(); }

void SetKey(QAction* action, const QKeySequence& key) { action->setData(QVariant::fromValue(key)); }

// The item's title without the key shown after a tab.
QString BareText(const QAction* action)
{
    const QString text = action->text();
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? text : text.left(tab);
}

// The owner gets the active shortcut; another item shows the key in its text.
void ShowKey(QAction* action, const QKeySequence& key, bool owner)
{
    // For the owner Qt draws the key from the active shortcut, so a key left after a tab in the
    // text is taken off first. An item that holds the key already is left untouched, which spares
    // a change signal on each reassignment.
    if (owner) {
        if (action->shortcut() != key) {
            action->setText(BareText(action));
            action->setShortcut(key);
        }
        return;
    }
    const QString text = BareText(action) + u'\t' + key.toString(QKeySequence::NativeText);
    // Two enabled actions with the same active shortcut are ambiguous to Qt, and the key would
    // then trigger neither. The item that is not the owner gives up its shortcut and keeps the key
    // as text, as in "Copier", a tab, "Ctrl+C".
    if (!action->shortcut().isEmpty())
        action->setShortcut({});
    if (action->text() != text)
        action->setText(text);
}

// The pane that has the keyboard focus, or null.
CPPane* FocusedPane()
{
    // The focus is often on an inner widget of a peer, so the search climbs through the parents to
    // the nearest peer that still has a pane.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (CocoaViewController* peer = CocoaViewController::Of(w); peer && peer->cp_pane())
            return peer->cp_pane();
    return nullptr;
}

// The interface the toolkit keeps of an item, when it keeps one, goes: a reader holding it finds it gone.
void ForgetInterface(QAction* item)
{
    if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(item))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
}

// The menu's items leave the readers' tree: the interfaces of items that outlive their place (a sub-menu's
// item, owned by the sub-menu) would still lead a reader to them.
void ForgetItems(QMenu& menu)
{
    for (QAction* item : menu.actions())
        ForgetInterface(item);
}

// A menu put aside leaves the readers' tree at once, while its deletion waits: no bar or menu shows it any
// more, and the interfaces a reader holds of it, of its item and of its items are gone.
void LeaveReadersTree(QMenu& menu)
{
    // The order matters: readers are told while the menu is still whole, then its item leaves the
    // bars and menus showing it, and the interfaces go last.
    QAction* item = menu.menuAction();
    if (QAccessible::isActive()) {
        QAccessibleEvent left(&menu, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&left);
    }
    for (QObject* shown : item->associatedObjects())
        if (auto* widget = qobject_cast<QWidget*>(shown))
            widget->removeAction(item);
    ForgetItems(menu);
    ForgetInterface(item);
    if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(&menu))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
}

// The window around the focused pane decides, even if its owner is null. The active window is
// asked when no pane has the focus or the pane lies in no window.
CPWindowOwner* ActiveOwner(CPPane* focused)
{
    for (CPPaneContainer* c = focused; c; c = c->GetParentContainer())
        if (auto* window = dynamic_cast<CPWindow*>(c))
            return window->GetOwner();
    if (auto* events = dynamic_cast<CocoaWindowEvents*>(QApplication::activeWindow()))
        if (CocoaWindowController_* controller = events->controller())
            if (CPWindow* window = controller->cp_window())
                return window->GetOwner();
    return nullptr;
}
} // namespace

CocoaMenuBar::CocoaMenuBar() : fApplicationMenu(NewMenu("Quillmont"))
{
    struct Item {
        const char* title;
        int32_t command;
    };
    // The interface file: titles the system does not give are the program's own.
    const Item application[] = {{"À propos de Quillmont Vuvudoreve…", kCPAboutCommand},
                                {"", 0},
                                {"Préférences…", kCPPreferencesCommand},
                                {"Rechercher les mises à jour…", kCPCheckUpdatesCommand},
                                {"Assistance…", kCPSupportCommand},
                                {"", 0}};
    for (const Item& item : application) {
        if (!*item.title) {
            fApplicationMenu->addSeparator();
            continue;
        }
        QAction* action = fApplicationMenu->addAction(CPQtTitle(item.title));
        action->setProperty(kCommandProperty, qlonglong(item.command));
        const CPCommandID command = item.command;
        // The command is captured by value: the table of items ends with the constructor, while
        // the connection lives as long as the action.
        QObject::connect(action, &QAction::triggered, [this, command] { Dispatch(command); });
    }
    QAction* quit = fApplicationMenu->addAction(QString::fromUtf8("Quitter"));
    // The key is stored and made active by hand because no AssignShortcuts runs in the
    // constructor. Later passes start with the application menu, so this item keeps Ctrl+Q against
    // other menus' items.
    SetKey(quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcut(KeyOf(quit));
    QObject::connect(quit, &QAction::triggered, [] { QCoreApplication::quit(); });
    const char* titles[] = {"Fichier", "Édition", "Fenêtres", "Aide"};
    // The four standing menus get the ids 1 to 4 in title order. They show once Attach adds a bar.
    for (int16_t id = 1; id <= 4; ++id) {
        Record record;
        record.id = id;
        record.ref = ++fCounter;
        record.menu = NewMenu(titles[id - 1]);
        fRecords.push_back(std::move(record));
    }
}

CocoaMenuBar::~CocoaMenuBar()
{
    for (QPointer<QMenuBar>& bar : fBars)
        if (bar)
            bar->clear();
    // No event loop may run again: what waits for one goes now.
    DeleteNow(fRecords);
    // release() goes round the deleter, which would only queue the menu for an event loop.
    delete fApplicationMenu.release();
    // A menu that the loop has deleted meanwhile has left a null pointer here, and deleting null
    // does nothing.
    for (QPointer<QMenu>& menu : gLeaving)
        delete menu.data();
    gLeaving.clear();
    gHeld.clear();
}

// The deleter of every MenuPtr: dropping a record puts its menu aside instead of destroying it,
// since the menu's own item may have triggered the command that removes it.
void CocoaMenuBar::LaterDelete::operator()(QMenu* menu) const
{
    LeaveReadersTree(*menu);
    menu->hide();
    std::erase_if(gLeaving, [](const QPointer<QMenu>& gone) { return gone.isNull(); });
    gLeaving.emplace_back(menu);
    // During a command deleteLater must wait too: called inside a dialog's nested loop, it would
    // let that loop delete the menu while the outer command, perhaps triggered from it, is still
    // on the stack.
    if (gDispatching > 0)
        gHeld.emplace_back(menu);
    else
        menu->deleteLater();
}

// Deletes at once, sub-menus before their parent. Each pointer is released first so that the
// deferring deleter does not run.
void CocoaMenuBar::DeleteNow(std::vector<Record>& records)
{
    for (Record& record : records) {
        DeleteNow(record.subs);
        delete record.menu.release();
    }
    records.clear();
}

CocoaMenuBar::MenuPtr CocoaMenuBar::NewMenu(std::string_view title)
{
    MenuPtr menu(new QMenu(CPQtTitle(title)));
    // The connection ends with the menu but holds this, so no menu may outlive the bar; the
    // destructor therefore also deletes the menus still waiting.
    QMenu* raw = menu.get();
    // Qt enables what it is told: every item asks the chain when its menu opens.
    QObject::connect(raw, &QMenu::aboutToShow, [this, raw] {
        for (QAction* action : raw->actions()) {
            const QVariant command = action->property(kCommandProperty);
            if (!command.isValid())
                continue;
            // Fresh for each item, so that one item's answer does not carry over to the next.
            bool enabled = false, marked = false;
            const bool answered = Status(command.toLongLong(), enabled, marked);
            // An item that nobody in the chain answers for is greyed.
            action->setEnabled(answered && enabled);
            // An item declared checkable stays so while unmarked; another is checkable just as
            // long as its command reports a mark.
            action->setCheckable(action->property(kCheckableProperty).toBool() || (answered && marked));
            action->setChecked(answered && marked);
        }
    });
    return menu;
}

// Asks the focused pane, then the window's owner, then the application; the first that answers
// settles it. When the result is false, enabled and marked mean nothing.
bool CocoaMenuBar::Status(CPCommandID command, bool& enabled, bool& marked)
{
    bool answered = false;
    CPQtGuard([&] {
        CPPane* focused = FocusedPane();
        if (auto* handler = dynamic_cast<CPCommandHandler*>(focused);
            handler && handler->GetCommandStatus(command, enabled, marked)) {
            answered = true;
            return;
        }
        if (CPWindowOwner* owner = ActiveOwner(focused); owner && owner->GetCommandStatus(command, enabled, marked)) {
            answered = true;
            return;
        }
        answered = fApplication && fApplication->GetCommandStatus(command, enabled, marked);
    });
    return answered;
}

// Follows the same chain as Status but asks afresh, since the state may have changed since the
// menu opened. True means that a handler was enabled and its DoCommand returned true.
bool CocoaMenuBar::Dispatch(CPCommandID command)
{
    bool ran = false;
    ++gDispatching;
    // A destructor does the counting down, so the depth is restored and held menus are released
    // however the command ends.
    struct Done {
        ~Done()
        {
            if (--gDispatching > 0)
                return;
            for (QPointer<QMenu>& menu : gHeld)
                if (menu)
                    menu->deleteLater();
            gHeld.clear();
        }
    } done;
    CPQtGuard([&] {
        // Commands run from menus stop here whatever they raise.
        try {
            bool enabled = false, marked = false;
            CPPane* focused = FocusedPane();
            CPCommandHandler* chain[3] = {dynamic_cast<CPCommandHandler*>(focused), ActiveOwner(focused),
                                          fApplication};
            for (CPCommandHandler* handler : chain) {
                if (!handler || !handler->GetCommandStatus(command, enabled, marked))
                    continue;
                // The first handler that answers ends the search, even when it says disabled.
                // Returning here also means the remaining pointers, taken before the command ran,
                // are not used after it may have closed a window.
                if (enabled)
                    ran = handler->DoCommand(command);
                return;
            }
        } catch (...) {
        }
    });
    return ran;
}

// Searches every level, a record's sub-menus before the record itself. The result points into a
// vector, so adding or removing a menu may invalidate it.
const CocoaMenuBar::Record* CocoaMenuBar::FindIn(const std::vector<Record>& records, int32_t ref)
{
    for (const Record& record : records) {
        if (const Record* sub = FindIn(record.subs, ref))
            return sub;
        if (record.ref == ref)
            return &record;
    }
    return nullptr;
}

const CocoaMenuBar::Record* CocoaMenuBar::Find(int32_t ref) const { return FindIn(fRecords, ref); }

CocoaMenuBar::Record* CocoaMenuBar::Find(int32_t ref) { return const_cast<Record*>(FindIn(fRecords, ref)); }

// Looks among the bar's own menus and not in sub-menus. Callers using it, such as ClearMenu and
// SetMenuTitle, refuse a sub-menu's ref, while those using Find accept one.
const CocoaMenuBar::Record* CocoaMenuBar::Recorded(int32_t ref) const
{
    for (const Record& record : fRecords)
        if (record.ref == ref)
            return &record;
    return nullptr;
}

QMenu* CocoaMenuBar::MenuOf(int32_t ref) const
{
    const Record* record = Find(ref);
    return record ? record->menu.get() : nullptr;
}

int32_t CocoaMenuBar::AddMenu(std::string_view title, int16_t id)
{
    Record record;
    record.id = id;
    record.ref = ++fCounter;
    record.menu = NewMenu(title);
    fRecords.push_back(std::move(record));
    Rebuild();
    AssignShortcuts();
    return fCounter;
}

int32_t CocoaMenuBar::InsertMenu(std::string_view title, int16_t id, int16_t beforeId)
{
    const int index = GetMenuIndex(beforeId);
    // With no menu of that id nothing is added, and 0 says so.
    if (index < 0)
        return 0;
    Record record;
    record.id = id;
    record.ref = ++fCounter;
    record.menu = NewMenu(title);
    fRecords.insert(fRecords.begin() + index, std::move(record));
    Rebuild();
    AssignShortcuts();
    return fCounter;
}

bool CocoaMenuBar::RemoveMenu(int32_t ref)
{
    for (auto it = fRecords.begin(); it != fRecords.end(); ++it)
        if (it->ref == ref) {
            // Erasing puts the menu aside through its deleter and invalidates the iterator, hence
            // the return right after. The new assignment hands the menu's keys to other items that
            // carry them.
            fRecords.erase(it);
            Rebuild();
            AssignShortcuts();
            return true;
        }
    return false;
}

int16_t CocoaMenuBar::GetMenuID(int32_t ref) const
{
    const Record* record = Recorded(ref);
    return record ? record->id : 0;
}

int32_t CocoaMenuBar::GetMenuRef(int16_t id) const
{
    for (const Record& record : fRecords)
        if (record.id == id)
            return record.ref;
    return 0;
}

int CocoaMenuBar::GetMenuIndex(int16_t id) const
{
    for (size_t i = 0; i < fRecords.size(); ++i)
        if (fRecords[i].id == id)
            return int(i);
    return -1;
}

// Counts the recorded menus from 0; the application menu, though first in every bar, is not among
// them. An index outside the range gives 0.
int32_t CocoaMenuBar::MenuAtIndex(int index) const
{
    return index >= 0 && index < int(fRecords.size()) ? fRecords[size_t(index)].ref : 0;
}

bool CocoaMenuBar::ClearMenu(int32_t ref)
{
    auto* record = const_cast<Record*>(Recorded(ref));
    if (!record)
        return false;
    QMenu& menu = *record->menu;
    // Must come before clear(), which deletes the menu's own actions: their interfaces can be
    // looked up only while they live.
    ForgetItems(menu);
    menu.clear();
    // A sub-menu's item belongs to the sub-menu, so clear() merely detaches it; dropping the
    // records puts the sub-menus themselves aside.
    record->subs.clear();
    if (QAccessible::isActive()) {
        QAccessibleEvent renewed(&menu, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&renewed);
    }
    AssignShortcuts();
    return true;
}

bool CocoaMenuBar::SetMenuTitle(std::string_view title, int32_t ref)
{
    const Record* record = Recorded(ref);
    if (!record)
        return false;
    record->menu->setTitle(CPQtTitle(title));
    return true;
}

void CocoaMenuBar::SetMenuEnabled(int32_t ref, bool enabled)
{
    if (const Record* record = Find(ref))
        record->menu->menuAction()->setEnabled(enabled);
}

int32_t CocoaMenuBar::AddSubMenu(int32_t ref, std::string_view name)
{
    Record* parent = Find(ref);
    if (!parent)
        return 0;
    Record sub;
    // Refs are built from the parent's: under ref 5 the first sub-menu is 501 and the next 502,
    // and the first one under 501 is 50101. After ClearMenu the count starts again at 501.
    if (parent->subs.empty()) {
        sub.id = int16_t(parent->ref * 100 + 1);
        sub.ref = parent->ref * 100 + 1;
    } else {
        sub.id = int16_t(parent->subs.back().id + 1);
        sub.ref = parent->subs.back().ref + 1;
    }
    sub.menu = NewMenu(name);
    parent->menu->addMenu(sub.menu.get());
    const int32_t subRef = sub.ref;
    parent->subs.push_back(std::move(sub));
    return subRef;
}

// Only the key itself is taken from the text; modifiers come from the bits. "s" with 0x0300
// becomes "S" with Control (0x0100) and Shift (0x0200), so Ctrl+Shift+S. An empty text gives no
// key, whatever the bits.
QKeySequence CocoaMenuBar::KeySequence(std::string_view shortcut, uint16_t modifier)
{
    if (shortcut.empty())
        return {};
    const QString key = CPQtFromUTF8(shortcut).toUpper();
    QKeyCombination combination(QKeySequence(key)[0].key());
    Qt::KeyboardModifiers flags;
    if (modifier & 0x0100)
        flags |= Qt::ControlModifier;
    if (modifier & 0x0200)
        flags |= Qt::ShiftModifier;
    if (modifier & 0x0800)
        flags |= Qt::AltModifier;
    if (modifier & 0x1000)
        flags |= Qt::MetaModifier;
    return QKeySequence(QKeyCombination(flags, combination.key()));
}

int CocoaMenuBar::AddMenuItem(std::string_view title, int32_t ref, CPCommandID command, std::string_view shortcut,
                              uint16_t modifier)
{
    Record* record = Find(ref);
    if (!record)
        return -1;
    QMenu* menu = record->menu.get();
    // An empty title makes a separator, which takes an index like any item.
    if (title.empty()) {
        menu->addSeparator();
        return int(menu->actions().size()) - 1;
    }
    QAction* action = menu->addAction(CPQtTitle(title));
    action->setProperty(kCommandProperty, qlonglong(command));
    const QKeySequence key = KeySequence(shortcut, modifier);
    SetKey(action, key);
    // Has to follow SetKey and the adding to the menu, as the assignment reads the stored keys of
    // all items. If an earlier item has the key, this one shows it as text.
    if (!key.isEmpty())
        AssignShortcuts();
    QObject::connect(action, &QAction::triggered, [this, action] {
        // A shortcut fires without its menu opening: the chain is asked again here.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        // The command is read at this moment, so one changed by SetMenuItem takes effect without a
        // new connection.
        Dispatch(action->property(kCommandProperty).toLongLong());
    });
    return int(menu->actions().size()) - 1;
}

// The index counts separators and sub-menu items too. An unknown ref or an index out of range
// gives null, on which the setters do nothing.
QAction* CocoaMenuBar::ItemAt(int32_t ref, int index) const
{
    const Record* record = Find(ref);
    if (!record)
        return nullptr;
    const QList<QAction*> actions = record->menu->actions();
    return index >= 0 && index < actions.size() ? actions[index] : nullptr;
}

void CocoaMenuBar::SetMenuItem(int32_t ref, int index, CPCommandID command, std::string_view shortcut,
                               uint16_t modifier)
{
    if (QAction* action = ItemAt(ref, index)) {
        action->setProperty(kCommandProperty, qlonglong(command));
        SetKey(action, KeySequence(shortcut, modifier));
        // AssignShortcuts passes over items without a key, so an old key has to be cleared here,
        // both from the text and as the active shortcut.
        if (KeyOf(action).isEmpty()) {
            action->setText(BareText(action));
            action->setShortcut({});
        }
        AssignShortcuts();
    }
}

void CocoaMenuBar::RemoveMenuItem(int32_t ref, int index)
{
    if (QAction* action = ItemAt(ref, index)) {
        Record* record = Find(ref);
        ForgetInterface(action);
        record->menu->removeAction(action);
        // A sub-menu's item is owned by the sub-menu and is merely taken out of view: its record
        // stays with the parent and its ref can still be found.
        if (action->parent() == record->menu.get())
            delete action;
        AssignShortcuts();
    }
}

int CocoaMenuBar::NumberOfMenuItems(int32_t ref) const
{
    const Record* record = Find(ref);
    return record ? int(record->menu->actions().size()) : -1;
}

int CocoaMenuBar::FindMenuItem(int32_t ref, CPCommandID command) const
{
    const Record* record = Find(ref);
    if (!record)
        return -1;
    const QList<QAction*> actions = record->menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const QVariant tag = actions[i]->property(kCommandProperty);
        // The validity test matters for command 0: a separator's missing property would read as 0
        // and match. Sub-menus are not searched.
        if (tag.isValid() && !actions[i]->menu() && tag.toLongLong() == command)
            return i;
    }
    return -1;
}

CPCommandID CocoaMenuBar::GetMenuCommand(int32_t ref, int index) const
{
    QAction* action = ItemAt(ref, index);
    // No item gives -1; a separator or a sub-menu item gives 0, the value of an unset property.
    return action ? action->property(kCommandProperty).toLongLong() : -1;
}

std::string CocoaMenuBar::GetMenuName(int32_t ref, int index) const
{
    QAction* action = ItemAt(ref, index);
    return action ? CPQtFromTitle(BareText(action)) : std::string();
}

void CocoaMenuBar::SetMenuName(int32_t ref, int index, std::string_view name)
{
    if (QAction* action = ItemAt(ref, index)) {
        action->setText(CPQtTitle(name));
        // The new text has lost the key after the tab. The owner shows its key through the active
        // shortcut, but an item that merely shows it needs it put back.
        if (const QKeySequence key = KeyOf(action); !key.isEmpty() && action->shortcut().isEmpty())
            ShowKey(action, key, false);
    }
}

std::string CocoaMenuBar::GetMenuShortCut(int32_t ref, int index) const
{
    QAction* action = ItemAt(ref, index);
    if (!action || KeyOf(action).isEmpty())
        return {};
    const QKeyCombination key = KeyOf(action)[0];
    // The key alone, in lower case: Ctrl+Shift+S gives "s", and the modifiers come from
    // GetMenuModifier.
    return CPQtToUTF8(QKeySequence(key.key()).toString().toLower());
}

uint32_t CocoaMenuBar::GetMenuModifier(int32_t ref, int index) const
{
    QAction* action = ItemAt(ref, index);
    if (!action || KeyOf(action).isEmpty())
        return 0;
    // These are the bits of Qt::KeyboardModifiers.
    return uint32_t(KeyOf(action)[0].keyboardModifiers().toInt());
}

// For an item with a command this lasts until its menu next opens, when the chain's answer
// replaces it.
void CocoaMenuBar::SetMenuItemEnabled(int32_t ref, int index, bool enabled)
{
    if (QAction* action = ItemAt(ref, index))
        action->setEnabled(enabled);
}

// Like the enabled state, the mark of a command's item is set anew at each opening of the menu.
void CocoaMenuBar::SetMenuItemState(int32_t ref, int index, bool marked)
{
    if (QAction* action = ItemAt(ref, index)) {
        action->setCheckable(marked || action->property(kCheckableProperty).toBool());
        action->setChecked(marked);
    }
}

void CocoaMenuBar::SetMenuItemCheckable(int32_t ref, int index)
{
    if (QAction* action = ItemAt(ref, index)) {
        // The property outlasts the refresh at each opening, which would otherwise make an
        // unmarked item not checkable again.
        action->setProperty(kCheckableProperty, true);
        action->setCheckable(true);
    }
}

namespace {
// The title the keyboard is on (after Alt) is drawn highlighted, as the one whose menu is open: the
// desktop's style draws it so only with the menu open.
class CocoaMenuBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)) {
            // The option is const and belongs to the caller, so the pressed state is set on a
            // copy.
            QStyleOptionMenuItem item = *qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item.state |= State_Sunken;
            QProxyStyle::drawControl(element, &item, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};
} // namespace

void CocoaMenuBar::Attach(QMenuBar* bar)
{
    if (bar && !bar->findChild<CocoaMenuBarStyle*>()) {
        // Built from the style's name, the proxy gets a base style of its own; given the
        // application's style object, it would take ownership of it. The bar is made its parent
        // because setStyle does not take ownership.
        auto* style = new CocoaMenuBarStyle(QApplication::style()->name());
        style->setParent(bar);
        bar->setStyle(style);
    }
    // Bars of closed windows go.
    std::erase_if(fBars, [](const QPointer<QMenuBar>& b) { return b.isNull(); });
    fBars.push_back(bar);
    Rebuild();
}

// Clearing a bar detaches the menus' items without deleting them, as they belong to the menus. The
// same menus can thus stand in several bars, the application menu first and the others in record
// order.
void CocoaMenuBar::Rebuild()
{
    for (QPointer<QMenuBar>& bar : fBars) {
        if (!bar)
            continue;
        bar->clear();
        bar->addMenu(fApplicationMenu.get());
        for (const Record& record : fRecords)
            bar->addMenu(record.menu.get());
    }
}

// Starts from nothing taken, so ownership follows the present order: application menu, then the
// bar from its first menu. If two items carry Ctrl+N, the earlier gets the shortcut; once it is
// removed, the next pass gives it to the other.
void CocoaMenuBar::AssignShortcuts()
{
    std::vector<QKeySequence> taken;
    AssignShortcutsIn(fApplicationMenu.get(), taken);
    for (const Record& record : fRecords)
        AssignShortcutsIn(record.menu.get(), taken);
}

void CocoaMenuBar::AssignShortcutsIn(QMenu* menu, std::vector<QKeySequence>& taken)
{
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            // A sub-menu's items claim their keys at the sub-menu's place, ahead of the items
            // below it.
            AssignShortcutsIn(sub, taken);
            continue;
        }
        const QKeySequence key = KeyOf(action);
        if (key.isEmpty())
            continue;
        const bool owner = std::find(taken.begin(), taken.end(), key) == taken.end();
        if (owner)
            taken.push_back(key);
        ShowKey(action, key, owner);
    }
}
