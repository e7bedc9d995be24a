// Titles that may be wider than their room: a push button, a check box, a radio button of a dialog or a form, and a
// one-line label of a form or a strip, draw a title their room cannot hold cut at its end with "…", its start
// kept, where the style would draw it whole and let the edges cut it without a mark. The text stays whole:
// readers read it.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStyleOptionButton>
#include <QStylePainter>

class QFontMetrics;

// The title (mnemonic marks "&" doubled) as it fits room pixels: whole, or cut at its end with "…".
QString CPQtTitleForRoom(const QString& title, const QFontMetrics& metrics, int room);
// The option's title cut to the room the style gives it in the button's contents, less a picture or a menu's arrow.
void CPQtFitButtonTitle(const QWidget& button, QStyleOptionButton& option, QStyle::SubElement contents);

// The button drawn as the style draws it, its title cut to its room.
template <class Button, QStyle::SubElement kContents, QStyle::ControlElement kControl>
class CPQtCutTitleButton_T : public Button {
public:
    using Button::Button;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        CPQtFitButtonTitle(*this, option, kContents);
        painter.drawControl(kControl, option);
    }
};

using CPQtPushButton = CPQtCutTitleButton_T<QPushButton, QStyle::SE_PushButtonContents, QStyle::CE_PushButton>;
using CPQtCheckBox = CPQtCutTitleButton_T<QCheckBox, QStyle::SE_CheckBoxContents, QStyle::CE_CheckBox>;
using CPQtRadioButton = CPQtCutTitleButton_T<QRadioButton, QStyle::SE_RadioButtonContents, QStyle::CE_RadioButton>;

class CPQtCutLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
