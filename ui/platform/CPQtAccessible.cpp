#include "ui/platform/CPQtAccessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* kChoiceProperty = "qlmChoice";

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

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* button = qobject_cast<QAbstractButton*>(object); button && button->property(kChoiceProperty).toBool())
        return new ChoiceAccessible(button);
    if (auto* texts = dynamic_cast<CPQtDrawnTexts*>(object))
        return new DrawnAccessible(widget, *texts);
    return nullptr;
}

} // namespace

void CPQtInstallAccessibleFactories()
{
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}

void CPQtMarkAsChoice(QAbstractButton& button)
{
    CPQtInstallAccessibleFactories();
    button.setProperty(kChoiceProperty, true);
}
