#include "ui/platform/CocoaDialogItem.h"

#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogItem.h"
#include "ui/CPPlatformValues.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQuartzGraphicEnv.h"
#include "ui/platform/CocoaDialogController.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>

namespace {

QRect FrameOf(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

Rect RectOf(const QRect& frame)
{
    return Rect{int16_t(frame.y()), int16_t(frame.x()), int16_t(frame.y() + frame.height()),
                int16_t(frame.x() + frame.width())};
}

QColor ColorOf(const RGBColor& c)
{
    return QColor::fromRgbF(float(CPColorComponentToPlatform(c.red)), float(CPColorComponentToPlatform(c.green)),
                            float(CPColorComponentToPlatform(c.blue)));
}

RGBColor RGBOf(const QColor& c)
{
    return RGBColor{CPColorComponentFromPlatform(c.redF()), CPColorComponentFromPlatform(c.greenF()),
                    CPColorComponentFromPlatform(c.blueF())};
}

// Only the user's focus moves report a hit; the focus the window gives on
// activation does not.
bool UserFocus(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

} // namespace

// ---------------------------------------------------------------------------
// Common part

CocoaDialogItem::~CocoaDialogItem()
{
    if (fView)
        CPQtDisposeWidget(fView);
}

void CocoaDialogItem::SetView(QWidget* view, QWidget* container, const Rect& frame)
{
    fView = view;
    view->setParent(container);
    view->setGeometry(FrameOf(frame));
    view->show();
}

Rect CocoaDialogItem::GetRect() const { return fView ? RectOf(fView->geometry()) : Rect{}; }

void CocoaDialogItem::SetRect(const Rect& rect)
{
    if (fView)
        fView->setGeometry(FrameOf(rect));
}

void CocoaDialogItem::Show()
{
    if (fView)
        fView->setVisible(true);
}

void CocoaDialogItem::Hide()
{
    if (fView)
        fView->setVisible(false);
}

bool CocoaDialogItem::IsShown() const { return fView && !fView->isHidden(); }

void CocoaDialogItem::Refresh()
{
    if (fView)
        fView->update();
}

void CocoaDialogItem::SetEnabled(bool enabled)
{
    if (fView)
        fView->setEnabled(enabled);
}

bool CocoaDialogItem::IsEnabled() const { return fView && fView->isEnabled(); }

namespace {

// ---------------------------------------------------------------------------
// Buttons

class CocoaDialogButton : public CocoaDialogItem {
public:
    CocoaDialogButton(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type), fButtonType(load.buttonType)
    {
        auto* button = new QPushButton(CPQtFromUTF8(load.title));
        button->setAutoDefault(false);
        button->setProperty("qlmButtonType", int(fButtonType));
        Rect frame = load.rect;
        frame.bottom = int16_t(frame.top + 32);
        SetView(button, container, frame);
        QObject::connect(button, &QPushButton::clicked, button, [this] { CPQtGuard([this] { fController.ItemHit(*this); }); });
        fButton = button;
    }
    void SetTitle(std::string_view title) override { fButton->setText(CPQtFromUTF8(title)); }
    std::string GetTitle() const override { return CPQtToUTF8(fButton->text()); }

private:
    int16_t fButtonType;
    QPointer<QPushButton> fButton;
};

template <class Widget>
class CocoaDialogToggle : public CocoaDialogItem {
public:
    CocoaDialogToggle(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container, bool radio)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* button = new Widget(CPQtFromUTF8(load.title));
        if constexpr (std::is_same_v<Widget, QRadioButton>)
            button->setAutoExclusive(false);
        SetView(button, container, load.rect);
        fButton = button;
        QObject::connect(button, &Widget::clicked, button, [this, radio](bool checked) {
            if (fSettingValue)
                return;
            // A click always turns a radio button on.
            if (radio && !checked) {
                SetValue(1);
                checked = true;
            }
            CPQtGuard([this, checked] { fController.ItemClicked(*this, checked ? 1 : 0); });
        });
    }
    void SetValue(double value) override
    {
        fSettingValue = true;
        fButton->setChecked(value != 0);
        fSettingValue = false;
    }
    double GetValue() const override { return fButton->isChecked() ? 1 : 0; }
    void SetTitle(std::string_view title) override { fButton->setText(CPQtFromUTF8(title)); }
    std::string GetTitle() const override { return CPQtToUTF8(fButton->text()); }

private:
    QPointer<Widget> fButton;
};

// ---------------------------------------------------------------------------
// Texts

class CocoaDialogStaticText : public CocoaDialogItem {
public:
    CocoaDialogStaticText(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* label = new QLabel(CPQtFromUTF8(load.title));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Rect frame = load.rect;
        frame.top = int16_t(frame.top + 1);
        SetView(label, container, frame);
        fLabel = label;
    }
    void SetText(std::string_view text) override { fLabel->setText(CPQtFromUTF8(text)); }
    std::string GetText() const override { return CPQtToUTF8(fLabel->text()); }
    void SetTitle(std::string_view title) override { SetText(title); }
    std::string GetTitle() const override { return GetText(); }
    void SetTextColor(const RGBColor& color) override
    {
        QPalette palette = fLabel->palette();
        palette.setColor(QPalette::WindowText, ColorOf(color));
        fLabel->setPalette(palette);
    }

private:
    QPointer<QLabel> fLabel;
};

// The field editor of edit fields and combo boxes: typed characters and
// editing keys go through the item object's filter; Return, Enter and Escape
// end the wait; the command keys A, C, V, X edit, the others do nothing.
class CocoaDialogFieldEditor : public QObject {
public:
    CocoaDialogFieldEditor(CocoaDialogItem& item, QLineEdit& field, bool combo)
        : QObject(&field), fItem(item), fField(field), fCombo(combo)
    {
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        bool swallowed = false;
        CPQtGuard([&] { swallowed = Filter(key); });
        return swallowed;
    }

private:
    bool Filter(QKeyEvent& key)
    {
        CocoaDialogController& controller = fItem.controller();
        switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            controller.DidReceiveReturn();
            return true;
        case Qt::Key_Escape:
            controller.DidReceiveEscape();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
        }
        const uint16_t modifiers = CPQtModifiers(key.modifiers());
        if (!fCombo && (modifiers & kCPCommandKey)) {
            switch (key.key()) {
            case Qt::Key_A:
                fField.selectAll();
                break;
            case Qt::Key_C:
                fField.copy();
                break;
            // Pastes are not offered to the filter.
            case Qt::Key_V:
                fField.paste();
                break;
            case Qt::Key_X:
                fField.cut();
                break;
            default:
                break;
            }
            return true;
        }
        const int16_t code = CPQtKeyCode(key);
        const QString text = key.text();
        const bool typed = !text.isEmpty() && text.size() == 1 && text[0].isPrint();
        if (code == 0)
            return false;
        if (typed)
            return !controller.FieldKey(fItem, 0, (unsigned char)code);
        return !controller.FieldKey(fItem, modifiers, (unsigned char)code);
    }

    CocoaDialogItem& fItem;
    QLineEdit& fField;
    bool fCombo;
};

class CocoaDialogLineEdit : public QLineEdit {
public:
    explicit CocoaDialogLineEdit(CocoaDialogItem& item) : fItem(item) {}

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        const bool report = UserFocus(event->reason());
        CPQtGuard([this, report] { fItem.controller().FocusIn(fItem, report); });
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        CPQtGuard([this] { fItem.controller().FocusOut(fItem); });
    }

private:
    CocoaDialogItem& fItem;
};

class CocoaDialogEditField : public CocoaDialogItem {
public:
    CocoaDialogEditField(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container, bool secure)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* field = new CocoaDialogLineEdit(*this);
        Rect frame = load.rect;
        frame.bottom = int16_t(frame.top + 22);
        SetView(field, container, frame);
        fField = field;
        if (secure)
            field->setEchoMode(QLineEdit::Password);
        else
            new CocoaDialogFieldEditor(*this, *field, false);
        QObject::connect(field, &QLineEdit::textEdited, field,
                         [this] { CPQtGuard([this] { fController.ItemHit(*this); }); });
    }
    ~CocoaDialogEditField() override
    {
        // A password leaves no copy in the widget.
        if (fField)
            fField->clear();
    }
    void SetText(std::string_view text) override { fField->setText(CPQtFromUTF8(text)); }
    std::string GetText() const override { return CPQtToUTF8(fField->text()); }
    // As on the desktop the field whose text is selected takes the focus.
    void SelectText() override
    {
        fField->setFocus(Qt::OtherFocusReason);
        fField->selectAll();
    }
    void SetSelection(int start, int end) override { fField->setSelection(start, end - start); }
    void GetSelection(int& start, int& end) const override
    {
        if (fField->hasSelectedText()) {
            start = fField->selectionStart();
            end = fField->selectionEnd();
        } else
            start = end = fField->cursorPosition();
    }
    void InsertText(std::string_view text) override { fField->insert(CPQtFromUTF8(text)); }
    void SetTextColor(const RGBColor& color) override
    {
        QPalette palette = fField->palette();
        palette.setColor(QPalette::Text, ColorOf(color));
        fField->setPalette(palette);
    }
    void Focus() override { fField->setFocus(Qt::OtherFocusReason); }

private:
    QPointer<QLineEdit> fField;
};

// ---------------------------------------------------------------------------
// Pop-ups and combo boxes: choices count from 0 here.

class CocoaDialogComboWidget : public QComboBox {
public:
    explicit CocoaDialogComboWidget(CocoaDialogItem& item) : fItem(item) {}

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QComboBox::focusInEvent(event);
        const bool report = isEditable() && UserFocus(event->reason());
        CPQtGuard([this, report] { fItem.controller().FocusIn(fItem, report); });
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QComboBox::focusOutEvent(event);
        CPQtGuard([this] { fItem.controller().FocusOut(fItem); });
    }

private:
    CocoaDialogItem& fItem;
};

class CocoaDialogPopUp : public CocoaDialogItem {
public:
    CocoaDialogPopUp(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container, bool combo)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* box = new CocoaDialogComboWidget(*this);
        Rect frame = load.rect;
        if (combo) {
            box->setEditable(true);
            box->setMaxVisibleItems(20);
            box->setInsertPolicy(QComboBox::NoInsert);
            frame.top = int16_t(load.rect.top - 2);
            frame.bottom = int16_t(load.rect.top + 26);
            new CocoaDialogFieldEditor(*this, *box->lineEdit(), true);
        } else
            frame.bottom = int16_t(frame.top + 26);
        SetView(box, container, frame);
        fBox = box;
        QObject::connect(box, &QComboBox::activated, box, [this](int choice) {
            if (!fSettingValue)
                CPQtGuard([this, choice] { fController.ItemClicked(*this, choice + 1); });
        });
    }
    void SetValue(double value) override
    {
        fSettingValue = true;
        fBox->setCurrentIndex(std::max(0, int(value)));
        fSettingValue = false;
    }
    double GetValue() const override { return fBox->currentIndex(); }
    void SetText(std::string_view text) override
    {
        if (fBox->isEditable())
            fBox->setEditText(CPQtFromUTF8(text));
    }
    std::string GetText() const override { return CPQtToUTF8(fBox->currentText()); }
    void SelectText() override
    {
        if (fBox->lineEdit())
            fBox->lineEdit()->selectAll();
    }

private:
    QPointer<QComboBox> fBox;
};

// ---------------------------------------------------------------------------
// Colour, progress, tabs, boxes, user items, lists

class CocoaDialogColorSelector : public CocoaDialogItem {
public:
    CocoaDialogColorSelector(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* well = new QPushButton;
        SetView(well, container, load.rect);
        fWell = well;
        QObject::connect(well, &QPushButton::clicked, well, [this] {
            const QColor chosen = QColorDialog::getColor(fColor, fWell);
            if (chosen.isValid())
                Paint(chosen);
        });
        Paint(Qt::black);
    }
    void SetColor(const RGBColor& color) override { Paint(ColorOf(color)); }
    RGBColor GetColor() const override { return RGBOf(fColor); }

private:
    void Paint(const QColor& color)
    {
        fColor = color;
        fWell->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
    }
    QPointer<QPushButton> fWell;
    QColor fColor;
};

class CocoaDialogProgressBar : public CocoaDialogItem {
public:
    CocoaDialogProgressBar(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* bar = new QProgressBar;
        bar->setRange(0, load.maximum);
        bar->setTextVisible(false);
        SetView(bar, container, load.rect);
        fBar = bar;
    }
    void SetValue(double value) override { fBar->setValue(int(std::trunc(value))); }
    double GetValue() const override { return fBar->value(); }

private:
    QPointer<QProgressBar> fBar;
};

class CocoaDialogTabView : public CocoaDialogItem {
public:
    CocoaDialogTabView(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* tabs = new QTabWidget;
        SetView(tabs, container, load.rect);
        fTabs = tabs;
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int) {
            if (!fSettingValue)
                CPQtGuard([this] { fController.TabChanged(*this); });
        });
    }
    void AddTab(QWidget* page, const QString& title)
    {
        fSettingValue = true;
        fTabs->addTab(page, title);
        fSettingValue = false;
    }
    void SetValue(double value) override
    {
        fSettingValue = true;
        fTabs->setCurrentIndex(int(value));
        fSettingValue = false;
    }
    double GetValue() const override { return fTabs->currentIndex(); }
    int CountTabs() const override { return fTabs->count(); }
    void RemoveTab(int tab) override { fTabs->removeTab(tab); }
    void SetTabLabel(int tab, std::string_view text) override { fTabs->setTabText(tab, CPQtFromUTF8(text)); }
    std::string GetTabLabel(int tab) const override { return CPQtToUTF8(fTabs->tabText(tab)); }

private:
    QPointer<QTabWidget> fTabs;
};

// Its page belongs to the tab view; geometry and visibility do nothing.
class CocoaDialogTabItem : public CocoaDialogItem {
public:
    CocoaDialogTabItem(CocoaDialogController& c, const CPDialogItemLoad& load) : CocoaDialogItem(c, load.index, load.type)
    {
        auto* tabs = dynamic_cast<CocoaDialogTabView*>(c.item(load.tabIndex));
        auto* page = load.tabPage ? static_cast<CocoaDialogView*>(load.tabPage)->widget() : nullptr;
        if (tabs && page) {
            page->setProperty("qlmAuxiliary", false);
            tabs->AddTab(page, CPQtFromUTF8(load.title));
        }
    }
};

class CocoaDialogBox : public CocoaDialogItem {
public:
    CocoaDialogBox(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* box = new QGroupBox;
        SetView(box, container, load.rect);
        if (load.boxContent)
            if (QWidget* content = static_cast<CocoaDialogView*>(load.boxContent)->widget()) {
                content->setProperty("qlmAuxiliary", false);
                content->setParent(box);
                content->setGeometry(box->contentsRect());
                content->show();
            }
    }
};

class CocoaDialogUserItemView : public QWidget {
public:
    explicit CocoaDialogUserItemView(CocoaDialogItem& item) : fItem(item) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        CPDialog* dialog = fItem.controller().GetDialog();
        CPDialogItem* object = dialog ? dialog->GetItem(fItem.GetIndex()) : nullptr;
        if (!object)
            return;
        QPainter painter(this);
        const Rect area{0, 0, int16_t(height()), int16_t(width())};
        CPQtGuard([&] {
            CPQuartzGraphicEnv env(painter, area, true);
            object->Draw(env, area);
        });
    }

private:
    CocoaDialogItem& fItem;
};

class CocoaDialogUserItem : public CocoaDialogItem {
public:
    CocoaDialogUserItem(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        SetView(new CocoaDialogUserItemView(*this), container, load.rect);
    }
};

class CocoaDialogList : public CocoaDialogItem {
public:
    CocoaDialogList(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* list = new QListWidget;
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setAlternatingRowColors(true);
        SetView(list, container, load.rect);
        QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                         [this] { CPQtGuard([this] { fController.ItemHit(*this); }); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [this] { CPQtGuard([this] { fController.ListDoubleClick(*this); }); });
    }
};

} // namespace

std::unique_ptr<CocoaDialogItem> CocoaMakeDialogItem(CocoaDialogController& controller, const CPDialogItemLoad& load,
                                                     QWidget* container)
{
    switch (load.type) {
    case kItemTypeDefaultButton:
    case kItemTypeCancelButton:
    case kItemTypeButton:
        return std::make_unique<CocoaDialogButton>(controller, load, container);
    case kItemTypeCheckBox:
        return std::make_unique<CocoaDialogToggle<QCheckBox>>(controller, load, container, false);
    case kItemTypeRadioButton:
        return std::make_unique<CocoaDialogToggle<QRadioButton>>(controller, load, container, true);
    case kItemTypeStaticText:
        return std::make_unique<CocoaDialogStaticText>(controller, load, container);
    case kItemTypeEditText:
        return std::make_unique<CocoaDialogEditField>(controller, load, container, false);
    case kItemTypePasswordText:
        return std::make_unique<CocoaDialogEditField>(controller, load, container, true);
    case kItemTypePopUpItem:
        return std::make_unique<CocoaDialogPopUp>(controller, load, container, false);
    case kItemTypeComboItem:
        return std::make_unique<CocoaDialogPopUp>(controller, load, container, true);
    case kItemTypeProgressBar:
        return std::make_unique<CocoaDialogProgressBar>(controller, load, container);
    case kItemTypeList:
        return std::make_unique<CocoaDialogList>(controller, load, container);
    case kItemTypeTabView:
        return std::make_unique<CocoaDialogTabView>(controller, load, container);
    case kItemTypeTabItemEnd:
        return std::make_unique<CocoaDialogTabItem>(controller, load);
    case kItemTypeBoxItem:
        return std::make_unique<CocoaDialogBox>(controller, load, container);
    case kItemTypeUserItem:
        return std::make_unique<CocoaDialogUserItem>(controller, load, container);
    case kItemTypeColorSelector:
        return std::make_unique<CocoaDialogColorSelector>(controller, load, container);
    default:
        return nullptr;
    }
}
