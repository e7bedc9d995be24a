// The alerts and simple questions on Qt: a small modal QDialog with an icon,
// the message, an optional text or secure field and its buttons in order;
// Return uses the first button, Escape the second (or the only one). While
// a CocoaAlertAutoAnswer is installed, alerts are not shown: each is
// recorded and answered with the next scripted reply (the first button when
// none is left).
#pragma once

#include "core/CPAlerts.h"

#include <deque>
#include <string>
#include <vector>

class CocoaAlertPresenter : public CPAlertPresenter {
public:
    // Installs itself for its lifetime.
    CocoaAlertPresenter();
    ~CocoaAlertPresenter() override;
    CocoaAlertPresenter(const CocoaAlertPresenter&) = delete;
    CocoaAlertPresenter& operator=(const CocoaAlertPresenter&) = delete;

    void ShowAlert(ConstStringPtr message) override;
    void ShowNote(ConstStringPtr message) override;
    bool AskYesNo(ConstStringPtr message) override;
    bool AskOkCancel(ConstStringPtr message) override;
    bool AskText(ConstStringPtr question, StringPtr answer) override;
    bool AskPassword(ConstStringPtr prompt, CPSecretText& password) override;
    // The dialog engine's progress window.
    std::unique_ptr<CPProgress> MakeProgress(ConstStringPtr message, int16_t percent, int16_t delay) override;

private:
    CPAlertPresenter* fPrevious;
};

enum class CocoaAlertKind { note, warning, question, text, password };

struct CocoaAlertReply {
    // 1 the first button, 2 the second.
    int button = 1;
    // What the user types into the field, when there is one.
    std::string text;
};

struct CocoaAlertRecord {
    CocoaAlertKind kind;
    // UTF-8; a password's text is never recorded.
    std::string message;
    std::vector<std::string> buttons;
};

class CocoaAlertAutoAnswer {
public:
    CocoaAlertAutoAnswer();
    ~CocoaAlertAutoAnswer();
    CocoaAlertAutoAnswer(const CocoaAlertAutoAnswer&) = delete;
    CocoaAlertAutoAnswer& operator=(const CocoaAlertAutoAnswer&) = delete;

    void Push(CocoaAlertReply reply) { fReplies.push_back(std::move(reply)); }
    const std::vector<CocoaAlertRecord>& Shown() const { return fShown; }
    std::vector<std::string> Messages() const;

    // The installed one, or null.
    static CocoaAlertAutoAnswer* Current();
    CocoaAlertReply Answer(CocoaAlertRecord record);

private:
    CocoaAlertAutoAnswer* fPrevious;
    std::deque<CocoaAlertReply> fReplies;
    std::vector<CocoaAlertRecord> fShown;
};
