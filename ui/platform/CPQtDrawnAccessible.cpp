/*
 * Gives widgets that draw their own text an accessible interface, made by a factory registered
 * with Qt. The texts are asked for at each query, so role and name follow what the view draws now.
 */
#include "ui/platform/CPQtDrawnAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
        // A name set on the widget itself wins over the drawn texts.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const QString drawn = fTexts.DrawnTexts(); !drawn.isEmpty())
                return drawn;
        return QAccessibleWidget::text(kind);
    }

private:
    const CPQtDrawnTexts& fTexts;
};

QAccessibleInterface* DrawnFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* texts = dynamic_cast<CPQtDrawnTexts*>(object);
    // Null leaves the object to Qt's other factories.
    return widget && texts ? new DrawnAccessible(widget, *texts) : nullptr;
}

} // namespace

void CPQtInstallDrawnAccessible()
{
    // The static's initialiser runs once, so repeated calls register a single factory.
    static const bool installed = (QAccessible::installFactory(DrawnFactory), true);
    (void)installed;
}
