#include "ui/CPTextField.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPSecretText.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "ui/CPPlatformValues.h"

#include <algorithm>
#include <cstring>

// ---- Label

CPStaticText::CPStaticText(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command,
                           CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                           int16_t width, int16_t height, uint64_t autoresize, ConstStringPtr text)
    : CPControl(supervisor, broadcaster)
{
    std::unique_ptr<CPStaticTextPeer> peer = CPGetPeerFactory().MakeStaticText(*this, CPFrameOf(left, top, width, height));
    fLabel = peer.get();
    InstallPeer(std::move(peer), true, command, window, container, id, left, top, width, height, autoresize);
    if (text)
        SetText(text, false);
}

void CPStaticText::SetText(ConstStringPtr text, bool sizeToFit)
{
    fLabel->SetTitle(CPPStringToUTF8String(text));
    if (sizeToFit)
        fLabel->SizeToFit();
}

void CPStaticText::SetWraps(bool wraps) { fLabel->SetWraps(wraps); }

void CPStaticText::SetFontSize(int16_t points, bool sizeToFit)
{
    fLabel->SetFontSize(points);
    if (sizeToFit)
        fLabel->SizeToFit();
}

void CPStaticText::SetTextColor(uint16_t red, uint16_t green, uint16_t blue)
{
    fLabel->SetTextColor(CPColorComponentToPlatform(red), CPColorComponentToPlatform(green),
                         CPColorComponentToPlatform(blue));
}

void CPStaticText::SetSelectable(bool selectable) { fLabel->SetSelectable(selectable); }

bool CPStaticText::IsSelectable() const { return fLabel->IsSelectable(); }

// ---- Editable fields

namespace {

// Where the first n characters of a UTF-8 text end, in bytes, the characters
// counted as the peer counts them.
size_t CharactersEnd(std::string_view utf8, size_t n)
{
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && characters++ == n)
            return i;
    return utf8.size();
}

} // namespace

CPTextControl::CPTextControl(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command,
                             CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                             int16_t width, int16_t height, uint64_t autoresize, ConstStringPtr text, bool selectAll,
                             int16_t maxLength, CPTextKind kind)
    : CPControl(supervisor, broadcaster), fKind(kind)
{
    std::unique_ptr<CPTextPeer> peer = CPGetPeerFactory().MakeTextField(*this, kind, CPFrameOf(left, top, width, height));
    fField = peer.get();
    InstallPeer(std::move(peer), kind != CPTextKind::multiLine, command, window, container, id, left, top, width,
                height, autoresize);
    if (selectAll)
        SelectAll();
    SetMaxLength(maxLength >= 0 ? maxLength : fMaxLength);
    if (text)
        SetText(text, -1, false);
}

void CPTextControl::SetMaxLength(int16_t length)
{
    fMaxLength = length;
    if (fKind == CPTextKind::multiLine)
        return;
    fField->SetMaxLength(Limit());
    CutPeerText();
}

int16_t CPTextControl::Limit() const
{
    return int16_t(std::clamp<int>(fMaxLength < 0 ? 255 : fMaxLength, 0, 255));
}

void CPTextControl::CutToMaxLength(StringPtr text) const
{
    if (fKind != CPTextKind::multiLine && text[0] > Limit())
        text[0] = uint8_t(Limit());
}

bool CPTextControl::CutPeerText()
{
    if (fKind == CPTextKind::multiLine)
        return false;
    // A password leaves no copy behind.
    std::string text = fField->GetText();
    const size_t cut = CharactersEnd(text, size_t(Limit()));
    const bool longer = cut < text.size();
    if (longer)
        fField->SetText(std::string_view(text).substr(0, cut));
    CPWipeString(text);
    return longer;
}

void CPTextControl::Clear()
{
    Str255 empty = {0};
    SetText(empty, -1, false);
}

void CPTextControl::SetText(ConstStringPtr text, int16_t maxLength, bool selectAll)
{
    if (maxLength != -1)
        SetMaxLength(maxLength);
    Str255 shown;
    std::memcpy(shown, text, size_t(text[0]) + 1);
    CutToMaxLength(shown);
    fField->SetText(CPPStringToUTF8String(shown));
    if (selectAll)
        SelectAll();
}

StringPtr CPTextControl::GetText(StringPtr out, int16_t capacity) const
{
    CPPlatformToPString(fField->GetText(), out);
    out[0] = uint8_t(std::clamp<int>(capacity, 0, out[0]));
    return out;
}

void CPTextControl::InsertText(ConstStringPtr text) { fField->InsertText(CPPStringToUTF8String(text)); }

void CPTextControl::InsertChar(unsigned char c)
{
    const unsigned char text[2] = {1, c};
    InsertText(text);
}

bool CPTextControl::GetSelection(int16_t& start, int16_t& end) const
{
    int from = 0;
    int to = 0;
    fField->GetSelection(from, to);
    start = int16_t(from);
    end = int16_t(to);
    return true;
}

StringPtr CPTextControl::GetSelectedText(StringPtr out) const
{
    out[0] = 0;
    int from = 0;
    int to = 0;
    fField->GetSelection(from, to);
    const std::u32string text = CPUTF8ToU32(fField->GetText());
    from = std::clamp<int>(from, 0, int(text.size()));
    to = std::clamp<int>(to, from, int(text.size()));
    return CPPlatformToPString(CPU32ToUTF8(text.substr(size_t(from), size_t(to - from))), out);
}

void CPTextControl::SelectText(int16_t from, int16_t to) { fField->SelectText(from, to - from); }

void CPTextControl::SelectAll() { fField->SelectAll(); }

bool CPTextControl::IsFocused() const { return fField->IsFirstResponder(); }

void CPTextControl::OnAction()
{
    if (fSendOnActionOnly)
        DoCommand(GetCommand());
}

void CPTextControl::OnTextChanged(ConstStringPtr)
{
    if (!fSendOnActionOnly)
        DoCommand(GetCommand());
}

bool CPTextControl::Validate(StringPtr message)
{
    if (!fRequired)
        return true;
    Str255 text;
    GetText(text, 255);
    const std::string_view view = CPPStringView(text);
    if (view.find_first_not_of(' ') != std::string_view::npos)
        return true;
    CPGetIndString(260, 1, message);
    return false;
}

void CPTextControl::ActionFromPeer()
{
    Guarded([this] { OnAction(); });
}

void CPTextControl::BeginEditingFromPeer()
{
    Guarded([this] { OnBeginEditing(); });
}

void CPTextControl::TextChangedFromPeer(std::string_view utf8)
{
    Guarded([&] {
        // A peer that took more than the field keeps is cut back to what is kept.
        if (fKind != CPTextKind::multiLine && CharactersEnd(utf8, size_t(Limit())) < utf8.size() && CutPeerText())
            CPBeep();
        Str255 text;
        CPPlatformToPString(utf8, text);
        CutToMaxLength(text);
        OnTextChanged(text);
    });
}

void CPTextControl::EndEditingFromPeer(std::string_view utf8)
{
    Guarded([&] {
        Str255 text;
        OnEndEditing(CPPlatformToPString(utf8, text));
    });
}

void CPTextControl::FocusedFromPeer()
{
    Guarded([this] { OnBecomeFocused(); });
}

void CPTextControl::FocusLostFromPeer()
{
    Guarded([this] { OnLoseFocus(); });
}

bool CPTextControl::KeyFromPeer(uint16_t modifiers, unsigned char key)
{
    bool accepted = true;
    Guarded([&] { accepted = KeyFilter(modifiers, key); });
    return accepted;
}

CPTextField::CPTextField(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command,
                         CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                         int16_t width, int16_t height, uint64_t autoresize, ConstStringPtr text, bool selectAll,
                         int16_t maxLength)
    : CPTextControl(supervisor, broadcaster, command, window, container, id, left, top, width, height, autoresize,
                    text, selectAll, maxLength, CPTextKind::line)
{
}

CPSecureTextField::CPSecureTextField(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command,
                                     CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                                     int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                     ConstStringPtr text, bool selectAll, int16_t maxLength)
    : CPTextControl(supervisor, broadcaster, command, window, container, id, left, top, width, height, autoresize,
                    text, selectAll, maxLength, CPTextKind::secure)
{
}

CPEditField::CPEditField(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command,
                         CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                         int16_t width, int16_t height, uint64_t autoresize, ConstStringPtr text, bool selectAll,
                         int16_t maxLength)
    : CPTextControl(supervisor, broadcaster, command, window, container, id, left, top, width, height, autoresize,
                    text, selectAll, maxLength, CPTextKind::multiLine)
{
}

void CPEditField::SetTextHandle(Handle text, int16_t maxLength, bool selectAll)
{
    GetTextField()->SetText(CPHandleToPlatform(text));
    if (maxLength != -1)
        SetMaxLength(maxLength);
    if (selectAll)
        SelectAll();
}

Handle CPEditField::GetTextHandle() const { return CPPlatformToHandle(GetTextField()->GetText()); }
