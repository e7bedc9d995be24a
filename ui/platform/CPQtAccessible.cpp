#include "ui/platform/CPQtAccessible.h"

#include "ui/platform/CPQtAccessibleGrid.h"
#include "ui/platform/CPQtAccessiblePopUp.h"
#include "ui/platform/CPQtAccessibleTabs.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

namespace {

// The widgets that read otherwise, by their address: the toolkit asks the factory of every object,
// some (the web view's) not yet or no longer whole, so an object is never looked into before it is
// found here. An entry goes with its widget, or as soon as the widget is disposed.
struct Marked {
    bool choice = false;
    const CPQtDrawnTexts* texts = nullptr;
    const CPQtGridTexts* grid = nullptr;
};

QHash<const QObject*, Marked>& MarkedWidgets()
{
    static QHash<const QObject*, Marked> marked;
    return marked;
}

// The texts mixed into that object, null when it has none (or none any more).
const CPQtDrawnTexts* TextsOf(const QObject* object)
{
    const auto found = MarkedWidgets().constFind(object);
    return found == MarkedWidgets().cend() ? nullptr : found->texts;
}

bool IsChoice(const QObject* object)
{
    const auto found = MarkedWidgets().constFind(object);
    return found != MarkedWidgets().cend() && found->choice;
}

// A control a view draws, by its place among them: registered with the toolkit, which hands out its id; the view's
// interface deletes it when it goes, or when the view's count of controls changes.
class DrawnControlLeaf : public CPQtAccessibleLeaf, public QAccessibleActionInterface {
public:
    DrawnControlLeaf(QWidget* widget, int index) : fWidget(widget), fIndex(index) {}
    bool isValid() const override
    {
        const CPQtDrawnTexts* texts = Texts();
        return texts && fIndex < texts->DrawnControlCount();
    }
    QWindow* window() const override { return fWidget ? fWidget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return fWidget ? QAccessible::queryAccessibleInterface(fWidget) : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? Texts()->DrawnControlAt(fIndex).name : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        return Texts()->DrawnControlAt(fIndex).rect.translated(fWidget->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return isValid() && Texts()->DrawnControlAt(fIndex).tab ? QAccessible::PageTab : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invalid = !isValid();
        if (state.invalid)
            return state;
        const CPQtDrawnControl control = Texts()->DrawnControlAt(fIndex);
        state.focusable = true;
        state.focused = fWidget->hasFocus() && Texts()->KeysControl() == fIndex;
        if (control.tab) {
            state.selectable = true;
            state.selected = control.chosen;
        }
        SetInView(state, fWidget->isVisible() && rect().intersects(CPQtRectInView(*fWidget)));
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return isValid() ? QStringList{pressAction()} : QStringList(); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Out of the reader's call: a press may open a window of its own.
    void doAction(const QString& action) override
    {
        if (action != pressAction() || !isValid())
            return;
        QTimer::singleShot(0, fWidget, [widget = fWidget, index = fIndex] {
            if (const CPQtDrawnTexts* texts = widget ? TextsOf(widget) : nullptr; texts && index < texts->DrawnControlCount())
                const_cast<CPQtDrawnTexts*>(texts)->PressDrawnControl(index);
        });
    }

private:
    const CPQtDrawnTexts* Texts() const { return fWidget ? TextsOf(fWidget) : nullptr; }

    QPointer<QWidget> fWidget;
    int fIndex;
};

// Both interfaces read their widget anew at each question, through the toolkit's guarded pointer, and
// answer nothing once it is gone: the toolkit's cache drops them when their widget goes, and a question
// in between finds no widget rather than one that is gone. The controls a view draws follow its widgets among
// its children.
class DrawnAccessible : public QAccessibleWidget {
public:
    explicit DrawnAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}
    ~DrawnAccessible() override { Forget(); }
    int childCount() const override { return QAccessibleWidget::childCount() + Controls(); }
    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        return index < widgets ? QAccessibleWidget::child(index) : Control(index - widgets);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = fControls.cbegin(); it != fControls.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return QAccessibleWidget::childCount() + it.key();
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int index = 0; index < Controls(); ++index)
            if (QAccessibleInterface* control = Control(index); control && control->rect().contains(x, y))
                return control;
        return QAccessibleWidget::childAt(x, y);
    }
    // The control the keys are on, while the view has them.
    QAccessibleInterface* focusChild() const override
    {
        const CPQtDrawnTexts* texts = TextsOf(object());
        const int keys = texts && widget()->hasFocus() ? texts->KeysControl() : -1;
        return keys >= 0 ? Control(keys) : QAccessibleWidget::focusChild();
    }
    // Made when first asked for.
    QAccessibleInterface* Control(int index) const
    {
        const int count = Controls();
        if (count != fCount) {
            Forget();
            fCount = count;
        }
        if (index < 0 || index >= count)
            return nullptr;
        if (const QAccessible::Id id = fControls.value(index))
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(id))
                return known;
        auto* control = new DrawnControlLeaf(widget(), index);
        fControls.insert(index, QAccessible::registerAccessibleInterface(control));
        return control;
    }
    QAccessible::Role role() const override
    {
        if (OpensMenu())
            return QAccessible::ButtonMenu;
        return Drawn().isEmpty() ? QAccessible::Client : QAccessible::StaticText;
    }
    QStringList actionNames() const override
    {
        return OpensMenu() ? QStringList{showMenuAction(), pressAction()} : QAccessibleWidget::actionNames();
    }
    // Out of the reader's call: the menu runs a loop of its own.
    void doAction(const QString& action) override
    {
        if (!OpensMenu() || (action != showMenuAction() && action != pressAction())) {
            QAccessibleWidget::doAction(action);
            return;
        }
        QTimer::singleShot(0, widget(), [self = QPointer(widget())] {
            if (const CPQtDrawnTexts* texts = self ? TextsOf(self) : nullptr; texts && texts->OpensMenu())
                const_cast<CPQtDrawnTexts*>(texts)->OpenMenu();
        });
    }
    QString text(QAccessible::Text kind) const override
    {
        const QWidget* self = widget();
        if (!self)
            return {};
        if (kind == QAccessible::Name && self->accessibleName().isEmpty())
            if (const QString drawn = Drawn(); !drawn.isEmpty())
                return drawn;
        return QAccessibleWidget::text(kind);
    }

private:
    int Controls() const
    {
        const CPQtDrawnTexts* texts = widget() ? TextsOf(object()) : nullptr;
        return texts ? texts->DrawnControlCount() : 0;
    }
    void Forget() const
    {
        for (const QAccessible::Id id : std::as_const(fControls))
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        fControls.clear();
    }
    QString Drawn() const
    {
        const CPQtDrawnTexts* texts = TextsOf(object());
        return texts ? texts->DrawnTexts() : QString();
    }
    mutable QHash<int, QAccessible::Id> fControls;
    mutable int fCount = -1;
    bool OpensMenu() const
    {
        const CPQtDrawnTexts* texts = TextsOf(object());
        return texts && texts->OpensMenu();
    }
};

class ChoiceAccessible : public QAccessibleWidget {
public:
    explicit ChoiceAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}
    QAccessible::State state() const override
    {
        const QAbstractButton* button = Button();
        if (!button) {
            QAccessible::State gone;
            gone.invalid = true;
            return gone;
        }
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button->isChecked();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        const QAbstractButton* button = Button();
        if (!button)
            return {};
        if (kind == QAccessible::Name && button->accessibleName().isEmpty()) {
            // A segment's title carries the blanks that space it out.
            QString name = button->text().trimmed();
            name.remove(u'&');
            if (name.isEmpty())
                name = button->toolTip();
            if (!name.isEmpty())
                return name;
        }
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return Button() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString& action) override
    {
        QAbstractButton* button = Button();
        if (!button)
            return;
        if (action == pressAction())
            button->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // Null once the widget is gone, or no longer a button (in its destructor).
    QAbstractButton* Button() const { return qobject_cast<QAbstractButton*>(object()); }
};

// A scroll area's children: its viewport, the holders of its shown scroll bars and its shown corner widget.
// The toolkit's own interface reads them by position without looking whether the position still holds one
// (a scroll bar hidden between a reader's count and its question reads past the list's end); this one
// answers no child there.
class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}
    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QWidgetList children = Children();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(Children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (QWidget* child : Children())
            if (child->isVisible() && QRect(child->mapToGlobal(QPoint(0, 0)), child->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(child);
        return nullptr;
    }

private:
    QWidgetList Children() const
    {
        const auto* area = qobject_cast<QAbstractScrollArea*>(object());
        if (!area)
            return {};
        QWidgetList children;
        if (QWidget* viewport = area->viewport())
            children << viewport;
        for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            if (bar && bar->isVisible() && bar->parentWidget() && bar->parentWidget() != area)
                children << bar->parentWidget();
        if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible())
            children << corner;
        return children;
    }
};

// A widget whose focus proxy has the keys reads as focused only when it has them itself: a tab view gives them
// to its bar, a scroll area's viewport to the area, which read as focused; neither is a second one.
class OwnFocusAccessible : public QAccessibleWidget {
public:
    explicit OwnFocusAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = widget() && QApplication::focusWidget() == widget();
        return state;
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    // By the class the toolkit asks for: a list or a text view answers as its own kind before its scroll area.
    if (className == QLatin1String("QScrollArea") || className == QLatin1String("QAbstractScrollArea"))
        if (auto* area = qobject_cast<QAbstractScrollArea*>(object))
            return new ScrollAreaAccessible(area);
    if (className == QLatin1String("QTabWidget"))
        if (auto* widget = qobject_cast<QWidget*>(object))
            return new OwnFocusAccessible(widget);
    if (className == QLatin1String("QTabBar"))
        if (QAccessibleInterface* tabs = CPQtMakeTabBarAccessible(object))
            return tabs;
    if (className == QLatin1String("QComboBoxListView"))
        if (QAccessibleInterface* list = CPQtMakePopUpListAccessible(object))
            return list;
    if (className == QLatin1String("QComboBox"))
        if (QAccessibleInterface* box = CPQtMakeNamedBoxAccessible(object))
            return box;
    if (CPQtGridOf(object))
        if (auto* widget = qobject_cast<QWidget*>(object))
            return CPQtMakeGridAccessible(*widget);
    if (IsChoice(object))
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            return new ChoiceAccessible(button);
    // A radio button whose group the program keeps (the toolkit's would read it as a check box).
    if (className == QLatin1String("QRadioButton"))
        if (auto* radio = qobject_cast<QRadioButton*>(object); radio && !radio->autoExclusive())
            return new ChoiceAccessible(radio);
    if (TextsOf(object))
        if (auto* widget = qobject_cast<QWidget*>(object))
            return new DrawnAccessible(widget);
    if (className == QLatin1String("QWidget"))
        if (auto* widget = qobject_cast<QWidget*>(object))
            if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget()); area && area->viewport() == widget)
                return new OwnFocusAccessible(widget);
    return nullptr;
}

// The bus delivers a reader's request as a call posted to the bridge's object, which the bus's thread waits
// for: dropped, it is answered as a request for an object that is gone.
class HoldReaders : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        return event->type() == QEvent::MetaCall && receiver->inherits("QDBusVirtualObject");
    }
};

const char* const kTellsGridFocus = "qlmTellsGridFocus";

class GridFocusTeller : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* widget = qobject_cast<QWidget*>(watched))
                CPQtTellGridCurrentCell(*widget);
        return false;
    }
};

int gReadersHeldOff = 0;

HoldReaders& Holder()
{
    static HoldReaders holder;
    return holder;
}

void InstallFactory()
{
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}

} // namespace

void CPQtInstallAccessibility() { InstallFactory(); }

CPQtDrawnTexts::CPQtDrawnTexts(QWidget& self) : fSelf(self)
{
    InstallFactory();
    MarkedWidgets()[&self].texts = this;
}

CPQtDrawnTexts::~CPQtDrawnTexts()
{
    const auto found = MarkedWidgets().find(&fSelf);
    if (found == MarkedWidgets().end())
        return;
    found->texts = nullptr;
    if (!found->choice)
        MarkedWidgets().erase(found);
}

const CPQtDrawnTexts* CPQtDrawnTextsOf(const QObject* object) { return TextsOf(object); }

void CPQtTellFocusChild(QWidget& widget)
{
    static const char* const kPending = "qlmFocusChildTold";
    if (!widget.hasFocus() || widget.property(kPending).toBool())
        return;
    // Posted, once for the changes of one move: the toolkit tells readers of the widget's focus after its own
    // focus event, and a move deselects before it selects.
    widget.setProperty(kPending, true);
    QTimer::singleShot(0, &widget, [view = QPointer<QWidget>(&widget)] {
        if (view)
            view->setProperty(kPending, false);
        QAccessibleInterface* reader = view && view->hasFocus() ? QAccessible::queryAccessibleInterface(view) : nullptr;
        QAccessibleInterface* part = reader ? reader->focusChild() : nullptr;
        if (part && part != reader && !part->object()) {
            QAccessibleEvent focus(part, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    });
}

void CPQtTellKeysControl(QWidget& widget)
{
    if (TextsOf(&widget))
        CPQtTellFocusChild(widget);
}

void CPQtReadNoDrawnTexts(QWidget& widget)
{
    const auto found = MarkedWidgets().find(&widget);
    if (found == MarkedWidgets().end() || !found->texts)
        return;
    found->texts = nullptr;
    if (!found->choice && !found->grid)
        MarkedWidgets().erase(found);
    CPQtChildrenRenewed(widget);
}

QString CPQtWithoutMarks(QString title)
{
    title.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    title.remove(u'&');
    return title.replace(u'\x01', u'&');
}

void CPQtMarkAsChoice(QAbstractButton& button)
{
    InstallFactory();
    const bool known = MarkedWidgets().contains(&button);
    MarkedWidgets()[&button].choice = true;
    if (!known)
        QObject::connect(&button, &QObject::destroyed, [object = static_cast<const QObject*>(&button)] {
            MarkedWidgets().remove(object);
        });
}

void CPQtMarkAsGrid(QWidget& widget, const CPQtGridTexts* grid)
{
    InstallFactory();
    if (grid == CPQtGridOf(&widget))
        return;
    // Readers hear the cell the keys are on as the grid takes them.
    static GridFocusTeller* teller = new GridFocusTeller(qApp);
    if (grid && !widget.property(kTellsGridFocus).toBool()) {
        widget.setProperty(kTellsGridFocus, true);
        widget.installEventFilter(teller);
    }
    if (grid)
        MarkedWidgets()[&widget].grid = grid;
    else if (const auto found = MarkedWidgets().find(&widget); found != MarkedWidgets().end())
        found->grid = nullptr;
    // The interface made before reads otherwise: made anew when next asked.
    CPQtChildrenRenewed(widget);
}

const CPQtGridTexts* CPQtGridOf(const QObject* object)
{
    const auto found = MarkedWidgets().constFind(object);
    return found == MarkedWidgets().cend() ? nullptr : found->grid;
}

void CPQtJoinAccessibleTree(QWidget& widget)
{
    if (!QAccessible::isActive() || !widget.parentWidget())
        return;
    QAccessibleEvent joined(&widget, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&joined);
}

void CPQtLeaveAccessibleTree(QWidget& widget, bool detach)
{
    if (!widget.parentWidget())
        return;
    if (QAccessible::isActive()) {
        QAccessibleEvent left(&widget, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&left);
    }
    if (detach)
        widget.setParent(nullptr);
}

void CPQtChildrenRenewed(QWidget& widget)
{
    if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(&widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
    if (QAccessible::isActive()) {
        QAccessibleEvent reordered(&widget, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
    }
}

QRect CPQtRectInView(const QWidget& widget)
{
    if (!widget.isVisible())
        return {};
    QRect shown(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    for (const QWidget* in = &widget; !in->isWindow() && in->parentWidget(); in = in->parentWidget())
        shown &= QRect(in->parentWidget()->mapToGlobal(QPoint(0, 0)), in->parentWidget()->size());
    if (const QScreen* screen = widget.screen())
        shown &= screen->geometry();
    return shown;
}

void CPQtForgetAccessibleMarks(QWidget& widget)
{
    if (MarkedWidgets().isEmpty())
        return;
    MarkedWidgets().remove(&widget);
    for (const QWidget* child : widget.findChildren<QWidget*>())
        MarkedWidgets().remove(child);
}

CPQtReadersHeldOff::CPQtReadersHeldOff()
{
    if (gReadersHeldOff++ == 0 && qApp)
        qApp->installEventFilter(&Holder());
}

CPQtReadersHeldOff::~CPQtReadersHeldOff()
{
    if (--gReadersHeldOff == 0 && qApp)
        qApp->removeEventFilter(&Holder());
}
