#include "ui/platform/CPQtAccessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace {

class DrawnAccessible : public QAccessibleWidget {
public:
    DrawnAccessible(QWidget* widget, const CPQtDrawnTexts& texts)
        : QAccessibleWidget(widget, QAccessible::Client), fTexts(texts)
    {
    }
    QAccessible::Role role() const override
    {
        return fTexts.DrawnTexts().isEmpty() ? QAccessible::Client : QAccessible::StaticText;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const QString drawn = fTexts.DrawnTexts(); !drawn.isEmpty())
                return drawn;
        return QAccessibleWidget::text(kind);
    }

private:
    const CPQtDrawnTexts& fTexts;
};

class ChoiceAccessible : public QAccessibleWidget {
public:
    explicit ChoiceAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString name = Button()->text();
            name.remove(u'&');
            if (name.isEmpty())
                name = Button()->toolTip();
            if (!name.isEmpty())
                return name;
        }
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// The widgets that read otherwise, by their address: the toolkit asks the factory of every object,
// some (the web view's) not yet or no longer whole, so an object is never looked into before it is
// found here.
struct Marked {
    QAbstractButton* choice = nullptr;
    QWidget* drawn = nullptr;
    const CPQtDrawnTexts* texts = nullptr;
};

QHash<const QObject*, Marked>& MarkedWidgets()
{
    static QHash<const QObject*, Marked> marked;
    return marked;
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    const auto found = MarkedWidgets().constFind(object);
    if (found == MarkedWidgets().cend())
        return nullptr;
    if (found->choice)
        return new ChoiceAccessible(found->choice);
    if (found->drawn && found->texts)
        return new DrawnAccessible(found->drawn, *found->texts);
    return nullptr;
}

void InstallFactory()
{
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}

} // namespace

CPQtDrawnTexts::CPQtDrawnTexts(QWidget& self) : fSelf(self)
{
    InstallFactory();
    Marked& marked = MarkedWidgets()[&self];
    marked.drawn = &self;
    marked.texts = this;
}

CPQtDrawnTexts::~CPQtDrawnTexts() { MarkedWidgets().remove(&fSelf); }

void CPQtMarkAsChoice(QAbstractButton& button)
{
    InstallFactory();
    const bool known = MarkedWidgets().contains(&button);
    MarkedWidgets()[&button].choice = &button;
    if (!known)
        QObject::connect(&button, &QObject::destroyed, [object = static_cast<const QObject*>(&button)] {
            MarkedWidgets().remove(object);
        });
}
