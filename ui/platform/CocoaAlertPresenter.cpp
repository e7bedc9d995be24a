#include "ui/platform/CocoaAlertPresenter.h"

#include "core/CPSecretText.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "ui/CPPlatformValues.h"
#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

CocoaAlertAutoAnswer* gAutoAnswer = nullptr;

constexpr const char* kAlertObjectName = "quillmont-alert";
// The widest a message runs before it wraps, and the least, in pixels.
constexpr int kWrapWidth = 440, kLeastWidth = 300;

// Screen readers announce the panel as an alert, its name the message.
// Every factory is asked of every object, the toolkit's own among them and
// objects half made or half gone: only the panel's class is looked at.
QAccessibleInterface* AlertAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("QDialog"))
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->objectName() == QLatin1String(kAlertObjectName))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    return nullptr;
}

std::string ListText(int16_t index)
{
    Str255 text;
    return CPPStringToUTF8String(CPGetIndString(257, index, text));
}

// The alert panel: the focus starts on the first button, the default, and Return answers the button the focus is
// on, as the desktop's own panels do (from the field, the first); Escape the second or the only one.
class CocoaAlertPanel : public QDialog {
public:
    CocoaAlertPanel(CocoaAlertKind kind, const std::string& message, const std::vector<std::string>& buttons)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setModal(true);
        static const bool installed = (QAccessible::installFactory(AlertAccessible), true);
        (void)installed;
        setObjectName(QLatin1String(kAlertObjectName));
        setAccessibleName(CPQtFromUTF8(message));
        setAccessibleDescription(CPQtFromUTF8(message));
        auto* layout = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        auto* icon = new QLabel;
        const auto pixmap = kind == CocoaAlertKind::warning ? QStyle::SP_MessageBoxWarning
                                                            : QStyle::SP_MessageBoxInformation;
        icon->setPixmap(style()->standardIcon(pixmap).pixmap(48, 48));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
        auto* column = new QVBoxLayout;
        auto* text = new QLabel(CPQtFromUTF8(message));
        text->setWordWrap(true);
        QFont bold = text->font();
        bold.setBold(true);
        text->setFont(bold);
        // A wrapped label asks for little room: it gets the width its text
        // needs up to the wrapping width, so that no line is cut.
        const int needed = QFontMetrics(bold).horizontalAdvance(text->text()) + 2;
        text->setMinimumWidth(std::clamp(needed, kLeastWidth, kWrapWidth));
        column->addWidget(text);
        if (kind == CocoaAlertKind::text || kind == CocoaAlertKind::password) {
            fField = new QLineEdit;
            if (kind == CocoaAlertKind::password) {
                fField->setEchoMode(QLineEdit::Password);
                fField->setFixedSize(200, 24);
            } else
                fField->setFixedSize(400, 22);
            // Named by the question above it.
            fField->setAccessibleName(CPQtFromUTF8(message));
            column->addWidget(fField);
        }
        top->addLayout(column);
        layout->addLayout(top);
        auto* row = new QHBoxLayout;
        row->addStretch();
        // The first button stands rightmost, as alerts do.
        for (size_t i = buttons.size(); i-- > 0;) {
            auto* button = new QPushButton(CPQtFromUTF8(buttons[i]));
            button->setAutoDefault(false);
            CPQtPressedByReturn(*button);
            const int number = int(i) + 1;
            connect(button, &QPushButton::clicked, this, [this, number] { done(number); });
            row->addWidget(button);
            fButtons.insert(fButtons.begin(), button);
        }
        layout->addLayout(row);
        if (!fButtons.empty())
            fButtons.front()->setDefault(true);
        if (fField)
            fField->setFocus();
        else if (!fButtons.empty())
            fButtons.front()->setFocus();
    }

    QLineEdit* field() const { return fField; }
    void reject() override { done(fButtons.size() >= 2 ? 2 : 1); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            done(1);
        else if (event->key() == Qt::Key_Escape)
            reject();
        else
            QDialog::keyPressEvent(event);
    }

private:
    QLineEdit* fField = nullptr;
    std::vector<QPushButton*> fButtons;
};

// Answers the button used, 1 for the first; field receives the typed text.
int RunAlert(CocoaAlertKind kind, ConstStringPtr message, std::vector<std::string> buttons, std::string* field,
             const std::string& initial = {})
{
    const std::string text = message ? CPPStringToUTF8String(message) : std::string();
    if (CocoaAlertAutoAnswer* script = CocoaAlertAutoAnswer::Current()) {
        CocoaAlertReply reply = script->Answer({kind, text, buttons});
        if (field)
            *field = reply.text;
        CPWipeString(reply.text);
        return reply.button;
    }
    CocoaAlertPanel panel(kind, text, buttons);
    if (panel.field())
        panel.field()->setText(CPQtFromUTF8(initial));
    CPQtEnterModalLoop();
    const int result = panel.exec();
    CPQtLeaveModalLoop();
    if (field && panel.field()) {
        *field = CPQtToUTF8(panel.field()->text());
        panel.field()->clear();
    }
    return result;
}

} // namespace

// ---------------------------------------------------------------------------
// Auto answers

CocoaAlertAutoAnswer::CocoaAlertAutoAnswer() : fPrevious(gAutoAnswer) { gAutoAnswer = this; }

CocoaAlertAutoAnswer::~CocoaAlertAutoAnswer()
{
    for (CocoaAlertReply& reply : fReplies)
        CPWipeString(reply.text);
    gAutoAnswer = fPrevious;
}

CocoaAlertAutoAnswer* CocoaAlertAutoAnswer::Current() { return gAutoAnswer; }

CocoaAlertReply CocoaAlertAutoAnswer::Answer(CocoaAlertRecord record)
{
    fShown.push_back(std::move(record));
    if (fReplies.empty())
        return {};
    CocoaAlertReply reply = std::move(fReplies.front());
    fReplies.pop_front();
    return reply;
}

std::vector<std::string> CocoaAlertAutoAnswer::Messages() const
{
    std::vector<std::string> messages;
    for (const CocoaAlertRecord& record : fShown)
        messages.push_back(record.message);
    return messages;
}

// ---------------------------------------------------------------------------
// Presenter

CocoaAlertPresenter::CocoaAlertPresenter() : fPrevious(CPSetAlertPresenter(this)) {}

CocoaAlertPresenter::~CocoaAlertPresenter() { CPSetAlertPresenter(fPrevious); }

void CocoaAlertPresenter::ShowAlert(ConstStringPtr message)
{
    RunAlert(CocoaAlertKind::warning, message, {ListText(3)}, nullptr);
}

void CocoaAlertPresenter::ShowNote(ConstStringPtr message)
{
    RunAlert(CocoaAlertKind::note, message, {ListText(3)}, nullptr);
}

bool CocoaAlertPresenter::AskYesNo(ConstStringPtr message)
{
    return RunAlert(CocoaAlertKind::question, message, {ListText(1), ListText(2)}, nullptr) == 1;
}

bool CocoaAlertPresenter::AskOkCancel(ConstStringPtr message)
{
    return RunAlert(CocoaAlertKind::question, message, {ListText(3), ListText(4)}, nullptr) == 1;
}

bool CocoaAlertPresenter::AskText(ConstStringPtr question, StringPtr answer)
{
    std::string typed;
    const int button = RunAlert(CocoaAlertKind::text, question, {ListText(3), ListText(4)}, &typed,
                                CPPStringToUTF8String(answer));
    // The typed text comes back whichever button closed the alert.
    CPPlatformToPString(typed, answer);
    return button == 1;
}

bool CocoaAlertPresenter::AskPassword(ConstStringPtr prompt, CPSecretText& password)
{
    std::string typed;
    const int button = RunAlert(CocoaAlertKind::password, prompt, {"OK", "Annuler"}, &typed);
    if (button == 1)
        password.Assign(typed);
    CPWipeString(typed);
    return button == 1;
}

namespace {

// A window of Qt's own: the program also links the documents' progress
// stand-in, which bears the dialog engine's progress window's name.
class CocoaProgress final : public CPProgress {
public:
    CocoaProgress(ConstStringPtr message, int16_t percent, int16_t delay)
        : fDialog(CPQtFromUTF8(message ? CPPStringToUTF8String(message) : std::string()), QString(), 0, 100)
    {
        fDialog.setWindowModality(Qt::ApplicationModal);
        fDialog.setCancelButton(nullptr);
        // A negative delay never shows the window; the delay counts ticks of 1/60 s.
        fDialog.setMinimumDuration(delay < 0 ? std::numeric_limits<int>::max() : delay * 1000 / 60);
        fDialog.setValue(percent);
    }
    // Both loops run inside the computation (the dialog's own while it is modal): no reader is answered there.
    void SetValue(int16_t percent) override
    {
        const CPQtReadersHeldOff readers;
        fDialog.setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressDialog fDialog;
};

} // namespace

std::unique_ptr<CPProgress> CocoaAlertPresenter::MakeProgress(ConstStringPtr message, int16_t percent, int16_t delay)
{
    return std::make_unique<CocoaProgress>(message, percent, delay);
}
