/*
 * Sends alerts, notes, questions, prompts and progress to the one installed presenter, or falls
 * back to stderr, a refusing answer or a silent progress object when there is none. The variants
 * that take a list and an index load the text into a local buffer and pass it on, so that text
 * lives no longer than the call. Error alerts are first assembled by CPMakeErrorAlertText and then
 * go the way of plain alerts. The shared state is a single global pointer, read again at each
 * call.
 */
#include "core/CPAlerts.h"

#include "core/CPCharset.h"
#include "core/CPStringLists.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

CPAlertPresenter* gPresenter = nullptr;

// Without a presenter: one line on stderr, in UTF-8.
void LogAlert(const char* kind, ConstStringPtr message)
{
    std::string text;
    // Byte 0 is the length and the characters start at 1; a null message logs as an empty text.
    for (int i = 1; message && i <= message[0]; ++i) {
        uint8_t b[4];
        CPMacToUTF8Char(message[i], b[0], b[1], b[2], b[3]);
        for (uint8_t byte : b)
            if (byte)
                text += char(byte);
    }
    std::fprintf(stderr, "[%s] %s\n", kind, text.c_str());
}

} // namespace

CPAlertPresenter* CPSetAlertPresenter(CPAlertPresenter* presenter)
{
    // Handing back the previous presenter lets a caller install its own for a while and then
    // restore the old one.
    CPAlertPresenter* previous = gPresenter;
    gPresenter = presenter;
    return previous;
}

CPAlertPresenter* CPGetAlertPresenter() { return gPresenter; }

void CPShowAlert(ConstStringPtr message)
{
    if (gPresenter)
        gPresenter->ShowAlert(message);
    else
        LogAlert("alert", message);
}

void CPShowAlertFromList(int16_t list, int16_t index)
{
    Str255 text;
    CPShowAlert(CPGetIndString(list, index, text));
}

StringPtr CPMakeErrorAlertText(int16_t code, ConstStringPtr message, StringPtr out)
{
    Str255 part;
    std::string text;
    CPGetIndString(262, 3, part);
    text.append(reinterpret_cast<const char*>(part + 1), part[0]);
    text += std::to_string(code);
    CPGetIndString(262, 4, part);
    text.append(reinterpret_cast<const char*>(part + 1), part[0]);
    // Start of the message, kept for the blank test below. With a prefix of 12 bytes, "x !" gives
    // 15 bytes and the blank at offset 13 is replaced; "!" gives 13 bytes, less than 12 + 2, and
    // nothing changes.
    const size_t prefix = text.size();
    if (message)
        text.append(reinterpret_cast<const char*>(message + 1), message[0]);
    // The length byte of a Pascal string holds at most 255. Cutting before the blank test makes
    // that test look at the characters really shown last.
    if (text.size() > 255)
        text.resize(255);
    // French punctuation: the blank before the text's final mark ("x !")
    // must not break the line; the separator before a one-letter text stays.
    if (text.size() >= prefix + 2 && text[text.size() - 2] == ' ')
        text[text.size() - 2] = char(0xCA);
    out[0] = uint8_t(text.size());
    std::memcpy(out + 1, text.data(), text.size());
    return out;
}

void CPShowErrorAlert(int16_t code, ConstStringPtr message)
{
    Str255 text;
    CPShowAlert(CPMakeErrorAlertText(code, message, text));
}

void CPShowErrorAlertFromList(int16_t code, int16_t list, int16_t index)
{
    Str255 message;
    CPShowErrorAlert(code, CPGetIndString(list, index, message));
}

void CPShowNote(ConstStringPtr message)
{
    if (gPresenter)
        gPresenter->ShowNote(message);
    else
        LogAlert("note", message);
}

void CPShowNoteFromList(int16_t list, int16_t index)
{
    Str255 text;
    CPShowNote(CPGetIndString(list, index, text));
}

bool CPAskYesNo(ConstStringPtr message)
{
    if (gPresenter)
        return gPresenter->AskYesNo(message);
    LogAlert("question, answered no", message);
    return false;
}

bool CPAskYesNoFromList(int16_t list, int16_t index)
{
    Str255 text;
    return CPAskYesNo(CPGetIndString(list, index, text));
}

bool CPAskOkCancelFromList(int16_t list, int16_t index)
{
    Str255 text;
    return CPAskOkCancel(CPGetIndString(list, index, text));
}

bool CPAskPassword(ConstStringPtr prompt, CPSecretText& password)
{
    if (gPresenter)
        return gPresenter->AskPassword(prompt, password);
    // Logs the prompt alone; password is neither read nor changed.
    LogAlert("password, cancelled", prompt);
    return false;
}

bool CPAskPasswordFromList(int16_t list, int16_t index, CPSecretText& password)
{
    Str255 text;
    return CPAskPassword(CPGetIndString(list, index, text), password);
}

namespace {

// Drops the percentages, so a task can report progress without testing whether a window exists.
class CPNoProgress final : public CPProgress {
public:
    void SetValue(int16_t) override {}
};

} // namespace

std::unique_ptr<CPProgress> CPMakeProgressFromList(int16_t list, int16_t index, int16_t percent, int16_t delay)
{
    if (gPresenter) {
        Str255 text;
        // A null result means that the presenter shows no progress, and the silent object below
        // takes its place.
        if (auto progress = gPresenter->MakeProgress(CPGetIndString(list, index, text), percent, delay))
            return progress;
    }
    return std::make_unique<CPNoProgress>();
}

bool CPAskOkCancel(ConstStringPtr message)
{
    if (gPresenter)
        return gPresenter->AskOkCancel(message);
    LogAlert("question, cancelled", message);
    return false;
}

bool CPAskText(ConstStringPtr question, StringPtr answer)
{
    if (gPresenter)
        return gPresenter->AskText(question, answer);
    // answer stays as the caller filled it, so the result, not the text, tells whether it was
    // confirmed.
    LogAlert("question, cancelled", question);
    return false;
}

bool CPAskTextFromList(int16_t list, int16_t index, StringPtr answer)
{
    Str255 text;
    return CPAskText(CPGetIndString(list, index, text), answer);
}
