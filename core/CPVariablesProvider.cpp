/*
 * Answers variable names through a linked chain of providers and rewrites texts by putting the
 * answers in place of the marked names. A provider counts and describes its own variables first,
 * then hands the rest of the request to the next one, so numbering runs through the whole chain.
 * Both replacement functions share one scan, which asks the head of the chain for each name and
 * copies the answer out of a 255-character Pascal string. Inserted values are not scanned again,
 * so marks inside a value stay as plain text.
 */
#include "core/CPVariablesProvider.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"

#include <string>
#include <string_view>

CPVariablesProvider::CPVariablesProvider(CPVariablesProvider* next, int16_t count) : fNext(next), fCount(count) {}

CPVariablesProvider::CPVariablesProvider(CPVariablesProvider* next, int16_t list, int16_t first, int16_t last)
    : fNext(next), fCount(int16_t(last - first + 1)), fListId(list), fFirstItem(first), fLastItem(last)
{
}

int16_t CPVariablesProvider::GetVariableCount()
{
    return int16_t(fCount + (fNext != nullptr ? fNext->GetVariableCount() : 0));
}

void CPVariablesProvider::GetVariableInfo(int16_t n, CPVariableInfo& info)
{
    info = CPVariableInfo();
    // Numbers past this provider's own are shifted for the next: with 3 variables here, n = 5 asks
    // the next provider for its number 2.
    if (n > fCount) {
        if (fNext != nullptr)
            fNext->GetVariableInfo(int16_t(n - fCount), info);
        return;
    }
    // A provider built from a bare count has list 0: its variables are counted, but their records
    // stay empty with valid false.
    if (n < 1 || fListId == 0)
        return;
    Str255 item;
    const std::string_view text = CPPStringView(CPGetIndString(fListId, int16_t(fFirstItem + n - 1), item));
    const size_t bar = text.find('|');
    // Without a bar, find gives npos and substr keeps the whole text. The cut at 31 fits Str31.
    CPSetPString(info.name, text.substr(0, bar).substr(0, 31));
    if (bar != std::string_view::npos) {
        const std::string_view rest = text.substr(bar + 1);
        CPSetPString(info.description, rest.substr(0, rest.find('|')).substr(0, 31));
    }
    info.valid = true;
}

bool CPVariablesProvider::GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value)
{
    return ForwardValue(name, askAllowed, value);
}

bool CPVariablesProvider::ForwardValue(ConstStringPtr name, bool askAllowed, StringPtr value)
{
    return fNext != nullptr && fNext->GetVariableValue(name, askAllowed, value);
}

CPStandardVariables::CPStandardVariables() : CPVariablesProvider(nullptr, kCPVariablesList, 1, 4) {}

bool CPStandardVariables::GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value)
{
    if (CPMatchesListItemName(name, kCPVariablesList, 1)) {
        CPDateToPString(CPGetCurrentDate(), value);
        return true;
    }
    if (CPMatchesListItemName(name, kCPVariablesList, 2)) {
        CPGetMonthName(CPGetCurrentMonth(), value);
        return true;
    }
    if (CPMatchesListItemName(name, kCPVariablesList, 3)) {
        CPNumToPString(CPGetCurrentYear(), value);
        return true;
    }
    // Byte 0 is the length, so a lone question mark is no question. With askAllowed false the name
    // counts as unknown and stays in the text, marks included.
    if (askAllowed && name[0] >= 2 && name[1] == kCPQuestionMark) {
        Str255 question;
        CPSetPString(question, CPPStringView(name).substr(1));
        Str255 answer = {0};
        if (CPAskText(question, answer))
            CPCopyPString(answer, value);
        else
            CPSetPString(value, std::string_view("\xC0", 1)); // shows where an answer is missing
        // True even without an answer, so the marked question is still replaced.
        return true;
    }
    return false;
}

bool CPMatchesItemName(ConstStringPtr name, ConstStringPtr text)
{
    const std::string_view t = CPPStringView(text);
    return CPPStringView(name) == t.substr(0, t.find('|'));
}

bool CPMatchesListItemName(ConstStringPtr name, int16_t list, int16_t index)
{
    Str255 item;
    return CPMatchesItemName(name, CPGetIndString(list, index, item));
}

namespace {
bool LookUp(CPVariablesProvider* provider, std::string_view name, bool askAllowed, std::string& value)
{
    Str255 pname, found = {0};
    CPSetPString(pname, name);
    if (provider == nullptr || !provider->GetVariableValue(pname, askAllowed, found))
        return false;
    value.assign(CPPStringView(found));
    return true;
}

// The walk shared by both forms. Names are collected up to 255 characters.
// closeOpenEnd: a variable left open at the end is looked up and closed;
// otherwise it is dropped.
std::string Replace(std::string_view text, bool askAllowed, CPVariablesProvider* provider, unsigned char open,
                    unsigned char close, bool closeOpenEnd)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) != open) {
            out += text[i];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && static_cast<unsigned char>(text[end]) != close)
            ++end;
        const bool closed = end < text.size();
        const std::string_view name = text.substr(i + 1, end - i - 1).substr(0, 255);
        // Resumes after the closing mark: in "a<b>c", i goes from 1 to 3 and the loop's increment
        // moves it to "c".
        i = end;
        if (!closed && !closeOpenEnd)
            break;
        std::string value;
        if (LookUp(provider, name, askAllowed, value)) {
            out += value;
        } else {
            // An unknown name gets both marks back, so with closeOpenEnd an unclosed "<x" at the
            // end comes out as "<x>".
            out += char(open);
            out += name;
            out += char(close);
        }
    }
    return out;
}
}

void CPReplaceVariables(StringPtr text, bool askAllowed, CPVariablesProvider* provider, unsigned char openMark,
                        unsigned char closeMark)
{
    // The result is built apart because text is both the source being read and the destination.
    const std::string out = Replace(CPPStringView(text), askAllowed, provider, openMark, closeMark, true);
    CPSetPString(text, out); // cut at 255
}

Handle CPReplaceVariablesInHandle(Handle text, bool askAllowed, CPVariablesProvider* provider,
                                  unsigned char openMark, unsigned char closeMark)
{
    std::string out;
    {
        // The view points into the handle's block, so the lock must last until the scan ends. The
        // source handle is not freed here.
        CPHandleLock lock(text);
        const std::string_view source(lock.GetPtr(), CPGetHandleSize(text));
        out = Replace(source, askAllowed, provider, openMark, closeMark, false);
    }
    return CPNewHandleWithData(out.data(), uint32_t(out.size()));
}
