/*
 * Presents a QTabBar to screen readers as a list of tabs that read their title, place and state
 * from the live bar at each question. TabBarAccessible makes a TabAccessible for an index when it
 * is first asked for and remembers its registered id. Making the bar's interface also installs one
 * shared TabFocusTeller on it, which follows the bar's FocusIn with a focus event naming the
 * current tab's index.
 */
#include "ui/platform/CPQtAccessibleTabs.h"

#include "ui/platform/CPQtAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTabBar>
#include <QTimer>

#include <vector>

namespace {

// One tab, known by its index alone: if tabs are moved, the same object reads the tab now at that
// position. Once the bar is destroyed or the index is past its end, it answers as invalid, with
// empty texts and no actions.
class TabAccessible : public CPQtAccessibleLeaf, public QAccessibleActionInterface {
public:
    TabAccessible(QTabBar* bar, int index) : fBar(bar), fIndex(index) {}
    bool isValid() const override { return fBar && fIndex < fBar->count(); }
    QWindow* window() const override { return fBar ? fBar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return fBar ? QAccessible::queryAccessibleInterface(fBar) : nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return CPQtWithoutMarks(fBar->tabText(fIndex));
        return kind == QAccessible::Description ? fBar->tabToolTip(fIndex) : QString();
    }
    QRect rect() const override
    {
        if (!isValid() || !fBar->isVisible())
            return {};
        const QRect tab = fBar->tabRect(fIndex);
        return QRect(fBar->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool shown = fIndex == fBar->currentIndex();
        state.selectable = state.focusable = true;
        state.selected = shown;
        // The shown tab is the bar's current item: focused only with the bar.
        state.focused = shown && fBar->hasFocus();
        // A disabled bar disables its tabs, whatever their own setting.
        state.disabled = !fBar->isTabEnabled(fIndex) || !fBar->isEnabled();
        SetInView(state, fBar->isVisible() && fBar->isTabVisible(fIndex));
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The pointer must be that of the second base, which has its own address within the
        // object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return isValid() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString& action) override
    {
        // Checked again here, because the tab may have been removed or disabled since the reader
        // asked for its actions.
        if (action == pressAction() && isValid() && fBar->isTabEnabled(fIndex))
            fBar->setCurrentIndex(fIndex);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> fBar;
    int fIndex;
};

// The tabs are made when first asked for and registered with the toolkit; they go with the bar's
// interface, or when the count of tabs changes.
class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabBarAccessible() override { Forget(); }

    int childCount() const override { return Bar() ? Bar()->count() : 0; }
    QAccessibleInterface* child(int index) const override
    {
        const int count = childCount();
        if (index < 0 || index >= count)
            return nullptr;
        // A new count drops all the tabs' interfaces: going from 3 to 4, the three are deleted and
        // four empty places (id 0) are filled as they are asked for. Pointers taken from child()
        // before are then dead.
        if (int(fTabs.size()) != count) {
            Forget();
            fTabs.assign(size_t(count), 0);
        }
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(fTabs[size_t(index)]))
            return known;
        auto* tab = new TabAccessible(Bar(), index);
        fTabs[size_t(index)] = QAccessible::registerAccessibleInterface(tab);
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares with what child() gives, so the search also makes the tabs it passes that were
        // not made yet.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QTabBar* bar = Bar();
        if (!bar)
            return nullptr;
        // The reader's point is in screen coordinates and tabAt() wants the bar's own; it gives -1
        // where there is no tab.
        const int index = bar->tabAt(bar->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    QTabBar* Bar() const { return qobject_cast<QTabBar*>(widget()); }
    void Forget() const
    {
        // 0 marks a tab never asked for, and the toolkit may have deleted an interface already;
        // both are passed over.
        for (const QAccessible::Id id : fTabs)
            if (id && QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        fTabs.clear();
    }

    mutable std::vector<QAccessible::Id> fTabs;
};

// The bar given the focus tells the readers its shown tab has it, as it does when the tab changes.
class TabFocusTeller : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* bar = qobject_cast<QTabBar*>(watched);
        // Once the toolkit has told them of the bar itself.
        if (event->type() == QEvent::FocusIn && bar)
            QTimer::singleShot(0, bar, [bar] {
                // The focus may have moved on before the timer ran, and an empty bar has index -1.
                // The bare pointer holds because the timer is tied to the bar and dropped with it.
                if (!bar->hasFocus() || bar->currentIndex() < 0 || !QAccessible::isActive())
                    return;
                QAccessibleEvent focused(bar, QAccessible::Focus);
                // The child number is the tab's index, the same numbering as
                // TabBarAccessible::child().
                focused.setChild(bar->currentIndex());
                QAccessible::updateAccessibility(&focused);
            });
        // The event is only watched: the bar must still receive it.
        return false;
    }
};

} // namespace

QAccessibleInterface* CPQtMakeTabBarAccessible(QObject* object)
{
    auto* bar = qobject_cast<QTabBar*>(object);
    if (!bar)
        return nullptr;
    static TabFocusTeller* teller = new TabFocusTeller(qApp);
    // A bar can come here again when its interface is made anew; it still ends with the teller
    // installed once, and removing one that is not there does nothing.
    bar->removeEventFilter(teller);
    bar->installEventFilter(teller);
    return new TabBarAccessible(bar);
}
