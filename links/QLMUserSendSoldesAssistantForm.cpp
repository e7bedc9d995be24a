/*
 * Runs a step-by-step assistant that sends balances by e-mail, to the address book, to the
 * calendar or to a phone application. The pages share one working copy of the preferences, held by
 * the form: each page writes its items there when its next button is pressed, and the form's
 * GetNextPage then picks the route from the stored method. Sending happens inside those button
 * handlers, before the move to the following page, because pages 4, 5 and 6 read the outcome while
 * they are being built. The group gets the working copy back when the assistant finishes with
 * success, or earlier when a new phone key is taken.
 */
#include "links/QLMUserSendSoldesAssistantForm.h"

#include "app/QLMContainer.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPMail.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPAssistantFormItem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using Form = QLMUserSendSoldesAssistantForm;
using Prefs = QLMUserSendSoldesPrefs;

// The string list all the pages draw on; the bare numbers handed to Text, AddCheckBox and the page
// constructors are indexes into it.
constexpr int16_t kTexts = 429;
constexpr int16_t kOptionHint = 34;
constexpr int16_t kKeyRefused = 40;
// The phone key and its flag lie past the record's named fields.
constexpr size_t kPhoneKeyOffset = 1037;
// Directly behind the key, which takes a length byte and 255 characters: 1037 + 256 = 1293. Moving
// one offset means moving the other.
constexpr size_t kPhoneAutoOffset = 1293;
constexpr CPDate kOneDay = 86400;

// Placement codes of the pages' items.
enum : int16_t {
    kCentred = 1, kFullWidth = 2, kAtLeft = 3, kAfterPrevious = 14, // horizontal
    kAtBottom = 6, kBelow = 10, kBesidePrevious = 12,               // vertical
};

// Returns the string as well as filling the buffer, so a call can stand inside an item's argument
// list. Pages reuse one buffer, and each call overwrites the text before it.
StringPtr Text(int16_t index, Str255& out) { return CPGetIndString(kTexts, index, out); }

// An empty key fails, since all_of alone would accept it. "0042" passes; "12 34" and "+42" do not.
bool IsDigits(std::string_view key)
{
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Looks at the keyboard at the moment of the call, so Option has to be down while the button press
// is being handled.
bool OptionKeyDown() { return (CPGetCurrentKeyModifiers() & kCPOptionKey) != 0; }

// A page of the assistant, with its step title and, when given, its page title.
class SoldesPage : public CPAssistantFormPanel {
public:
    SoldesPage(Form* form, int16_t titleHeight, int16_t stepTitle, int16_t pageTitle)
        : CPAssistantFormPanel(form, titleHeight), fForm(*form)
    {
        Str255 text;
        SetAssistantTitle(Text(stepTitle, text));
        // Index 0 means no page title, as the phone sending page asks for.
        if (pageTitle > 0)
            SetPageTitle(Text(pageTitle, text));
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // When OnNext refuses, the event stops here: the base class never sees the button, so the
        // page stays. Events of other items go straight on.
        if (item && item->GetId() == kAssistantNextId && !OnNext())
            return;
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

protected:
    // What "Suite" (or the finishing button) takes before the engine moves on;
    // false keeps the page.
    virtual bool OnNext() { return true; }

    // The short cut's reminder at the bottom.
    void AddOptionHint()
    {
        Str255 text;
        new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kAtBottom, 0, 54, Text(kOptionHint, text));
    }
    CPAssistantFormCheckBox* AddCheckBox(int16_t index, int16_t offset, int16_t height, bool on)
    {
        Str255 text;
        return new CPAssistantFormCheckBox(this, kFullWidth, 0, 0, kBelow, offset, height, Text(index, text),
                                           on ? 1 : 0);
    }

    Form& fForm;
};

// Page 1: the destination.
class QLMUserSendSoldesMainPanel : public SoldesPage {
public:
    explicit QLMUserSendSoldesMainPanel(Form* form) : SoldesPage(form, 72, 2, 3)
    {
        Str255 text;
        new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kBelow, 5, 18, Text(4, text));
        // The method used last is preselected. A stored value matching none of the four leaves
        // every button off.
        const uint8_t method = form->GetPrefs().Get(Prefs::sendMethod);
        const auto radio = [&](int16_t index, int16_t offset, uint8_t which) {
            return new CPAssistantFormRadioBtn(this, kFullWidth, 0, 0, kBelow, offset, 20, Text(index, text), 1,
                                               method == which ? 1 : 0);
        };
        fPhone = radio(8, 10, Form::kMethodPhone);
        fMail = radio(5, 8, Form::kMethodMail);
        fAddressBook = radio(6, 8, Form::kMethodAddressBook);
        fCalendar = radio(7, 8, Form::kMethodCalendar);
        new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kAtBottom, 0, 18, Text(9, text));
    }

private:
    // Mail and phone are only noted here, as their own pages still have something to ask. Address
    // book and calendar need nothing more, so they are sent at once and the next page shows the
    // result. With no button on, the stored method stays as it was.
    bool OnNext() override
    {
        Prefs& prefs = fForm.GetPrefs();
        if (fMail->GetIntValue() != 0) {
            prefs.Set(Prefs::sendMethod, Form::kMethodMail);
        } else if (fAddressBook->GetIntValue() != 0 || fCalendar->GetIntValue() != 0) {
            // The method has to be in the record before Send, which hands that record to the group
            // and reads the method again afterwards.
            prefs.Set(Prefs::sendMethod,
                      fAddressBook->GetIntValue() != 0 ? Form::kMethodAddressBook : Form::kMethodCalendar);
            fForm.Send();
        } else if (fPhone->GetIntValue() != 0) {
            prefs.Set(Prefs::sendMethod, Form::kMethodPhone);
        }
        return true;
    }

    CPAssistantFormRadioBtn* fPhone;
    CPAssistantFormRadioBtn* fMail;
    CPAssistantFormRadioBtn* fAddressBook;
    CPAssistantFormRadioBtn* fCalendar;
};

// Page 3: the address and the server of the e-mail.
class QLMUserSendSoldesEmailPanel : public SoldesPage {
public:
    explicit QLMUserSendSoldesEmailPanel(Form* form) : SoldesPage(form, 36, 22, 23)
    {
        Str255 text;
        Prefs& prefs = form->GetPrefs();
        new CPAssistantFormStaticText(this, kAtLeft, 5, 120, kBelow, 36, 18, Text(24, text));
        fAddress = new CPAssistantFormEditText(this, kAfterPrevious, 10, 220, kBesidePrevious, 1, 22,
                                               prefs.Text(Prefs::email), true);
        new CPAssistantFormStaticText(this, kAtLeft, 5, 120, kBelow, 18, 18, Text(25, text));
        fServer = new CPAssistantFormEditText(this, kAfterPrevious, 10, 220, kBesidePrevious, 1, 22,
                                              prefs.Text(Prefs::emailSMTP), false);
        new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kAtBottom, 0, 18, Text(26, text));
        SetFirstFocusField(fAddress);
        // Sets the button for the stored texts; otherwise it would wait for a first edit to get
        // its right state.
        UpdateNext();
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // Recomputed for each event except the press of the next button itself, including events
        // that come without an item.
        if (!item || item->GetId() != kAssistantNextId)
            UpdateNext();
        SoldesPage::HandleItemChanged(form, item, flag);
    }

private:
    bool OnNext() override
    {
        Str255 address, server;
        fAddress->GetText(address, 255);
        fServer->GetText(server, 255);
        Prefs& prefs = fForm.GetPrefs();
        // Both texts go into the record first, because Send works from the record and not from the
        // fields.
        prefs.SetText(Prefs::email, address);
        prefs.SetText(Prefs::emailSMTP, server);
        fForm.Send();
        // True even when the mail failed: the next page is the one that reports it.
        return true;
    }
    void UpdateNext()
    {
        Str255 address, server;
        fAddress->GetText(address, 255);
        fServer->GetText(server, 255);
        // Tests the two length bytes only. Whether the address or server is well formed is not
        // looked at here.
        SetButtonEnabled(kAssistantNextId, address[0] > 0 && server[0] > 0);
    }

    CPAssistantFormEditText* fAddress;
    CPAssistantFormEditText* fServer;
};

// Page 4: how the e-mail went, and its automatic sending.
class QLMUserSendSoldesEmailDonePanel : public SoldesPage {
public:
    // The step title depends on the outcome, 33 for a failure and 27 for a success; the page title
    // is 28 in both cases.
    explicit QLMUserSendSoldesEmailDonePanel(Form* form) : SoldesPage(form, 36, form->HasFailed() ? 33 : 27, 28)
    {
        Str255 text;
        Prefs& prefs = form->GetPrefs();
        // What the server refused, in its own words.
        const bool told = form->HasFailed() && !form->GetMailFailure().empty();
        if (told)
            new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kBelow, 5, 36,
                                          CPUTF8StringToPString(form->GetMailFailure(), text));
        // With a reason shown above, the box sits 10 below it; without one, 36 keeps a gap under
        // the title.
        fAuto = AddCheckBox(29, told ? 10 : 36, 20, prefs.Get(Prefs::emailAuto) != 0);
        new CPAssistantFormStaticText(this, kAtLeft, 0, 120, kBelow, 17, 17, Text(30, text));
        CPDate next = prefs.Get(Prefs::emailNextDate);
        // Zero stands for no date chosen yet; the field then proposes the same time tomorrow.
        if (next == 0)
            next = CPGetCurrentDate() + kOneDay;
        fDate = new CPAssistantFormDateEditText(this, kAfterPrevious, 5, 70, kBesidePrevious, 1, 22, next, true,
                                                false);
        new CPAssistantFormStaticText(this, kAfterPrevious, 10, 70, kBesidePrevious, 0, 17, Text(31, text));
        fInterval = new CPAssistantFormLongEditText(this, kAfterPrevious, 0, 20, kBesidePrevious, 1, 22,
                                                    prefs.Get(Prefs::emailDelay), false);
        new CPAssistantFormStaticText(this, kAfterPrevious, 10, 40, kBesidePrevious, 0, 17, Text(32, text));
        AddOptionHint();
    }

private:
    bool OnNext() override
    {
        Prefs& prefs = fForm.GetPrefs();
        prefs.Set(Prefs::emailAuto, uint8_t(fAuto->GetIntValue() != 0));
        prefs.Set(Prefs::emailNextDate, fDate->GetDate());
        // The record takes an int16_t while the field gives 32 bits. Typing 40000 stores 32767; a
        // bare cast would turn it into -25536.
        prefs.Set(Prefs::emailDelay, int16_t(std::clamp<int32_t>(fInterval->GetValue(), INT16_MIN, INT16_MAX)));
        return true;
    }

    CPAssistantFormCheckBox* fAuto;
    CPAssistantFormDateEditText* fDate;
    CPAssistantFormLongEditText* fInterval;
};

// Pages 5 and 6: how the contact or the to-do went, and its automatic update;
// the texts of a failure follow those of a success by four.
class UpdateDonePage : public SoldesPage {
public:
    // HasFailed counts as 0 or 1, so only the two titles shift. With first = 10, a success uses 10
    // and 11 and a failure 14 and 15, while the body text 12 and the check box 13 serve both. The
    // calendar's 16 gives 16 and 17 or 20 and 21, with 18 and 19 shared.
    UpdateDonePage(Form* form, int16_t first, CPField<uint8_t> flag)
        : SoldesPage(form, 36, int16_t(first + 4 * form->HasFailed()), int16_t(first + 1 + 4 * form->HasFailed())),
          fFlag(flag)
    {
        Str255 text;
        new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kBelow, 15, 36, Text(int16_t(first + 2), text));
        fAuto = AddCheckBox(int16_t(first + 3), 10, 18, form->GetPrefs().Get(flag) != 0);
        AddOptionHint();
    }

private:
    bool OnNext() override
    {
        fForm.GetPrefs().Set(fFlag, uint8_t(fAuto->GetIntValue() != 0));
        return true;
    }

    // The record field behind the check box, chosen by the derived page: it is read when the page
    // is built and written when the page is left.
    CPField<uint8_t> fFlag;
    CPAssistantFormCheckBox* fAuto;
};

class QLMUserSendSoldesAddressBookDonePanel : public UpdateDonePage {
public:
    explicit QLMUserSendSoldesAddressBookDonePanel(Form* form) : UpdateDonePage(form, 10, Prefs::addressUpdateAuto) {}
};

class QLMUserSendSoldesCalendarDonePanel : public UpdateDonePage {
public:
    explicit QLMUserSendSoldesCalendarDonePanel(Form* form) : UpdateDonePage(form, 16, Prefs::taskUpdateAuto)
    {
        // Which calendar it was: the desktop's own or the file beside the group.
        const std::string& place = form->GetGroup().GetSoldesCalendarPlace();
        // With no place to name, the page simply goes without this line.
        if (place.empty())
            return;
        Str255 text;
        new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kBelow, 10, 36,
                                      CPUTF8StringToPString("Calendrier : " + place + ".", text));
    }
};

// Page 7: the key asked, the balances sent.
class QLMUserSendSoldesiPhoneSendPanel : public SoldesPage {
public:
    explicit QLMUserSendSoldesiPhoneSendPanel(Form* form) : SoldesPage(form, 36, 36, 0)
    {
        Str255 text;
        new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kBelow, 20, 54, Text(39, text));
        new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kAtBottom, 0, 36, Text(41, text));
    }

private:
    bool OnNext() override
    {
        // A key of digits is kept unless Option asks for a new one.
        if (!IsDigits(Form::GetPhoneKey(fForm.GetPrefs())) || OptionKeyDown()) {
            if (!fForm.TakeNewPhoneKey()) {
                CPShowAlertFromList(kTexts, kKeyRefused);
                // The page stays up after the alert, so the button can be pressed again.
                return false;
            }
        }
        if (!Form::GetPhoneKey(fForm.GetPrefs()).empty())
            fForm.Send();
        return true;
    }
};

// Page 8: the code to type into the phone application.
class QLMUserSendSoldesiPhoneReceivePanel : public SoldesPage {
public:
    explicit QLMUserSendSoldesiPhoneReceivePanel(Form* form) : SoldesPage(form, 54, 42, 43)
    {
        Str255 text;
        Prefs& prefs = form->GetPrefs();
        // Shows the key from the working record, which Send has put back to the one used for
        // sending.
        new CPAssistantFormStaticText(this, kCentred, 0, 140, kBelow, 0, 18,
                                      CPSetPString(text, Form::GetPhoneKey(prefs)));
        new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kBelow, 15, 54, Text(44, text));
        new CPAssistantFormStaticText(this, kFullWidth, 0, 0, kBelow, 15, 36, Text(45, text));
        fAuto = AddCheckBox(46, 10, 18, Form::GetPhoneAuto(prefs));
        AddOptionHint();
    }

private:
    bool OnNext() override
    {
        // Changes the working copy only; the group receives it in Finish.
        Form::SetPhoneAuto(fForm.GetPrefs(), fAuto->GetIntValue() != 0);
        return true;
    }

    CPAssistantFormCheckBox* fAuto;
};

} // namespace

// ---------------------------------------------------------------------------

QLMUserSendSoldesAssistantForm::QLMUserSendSoldesAssistantForm(QLMUserPreferences& group, PhoneKeySource phoneKey)
    : CPAssistantForm(&group, CPPString(kTexts, 1).GetPtr()),
      fGroup(group), fPhoneKey(std::move(phoneKey))
{
    // The initialiser goes first so that it cannot overwrite what the group supplies.
    InitQLMUserSendSoldesPrefs(fPrefs);
    fGroup.GetSendSoldesPrefs(fPrefs);
}

std::string QLMUserSendSoldesAssistantForm::GetPhoneKey(const QLMUserSendSoldesPrefs& prefs)
{
    // The field is a Pascal string, a length byte followed by the characters. The result is a
    // copy, which lets Send hold on to a key while the field is rewritten.
    const unsigned char* key = prefs.Bytes() + kPhoneKeyOffset;
    return std::string(reinterpret_cast<const char*>(key + 1), key[0]);
}

void QLMUserSendSoldesAssistantForm::SetPhoneKey(QLMUserSendSoldesPrefs& prefs, std::string_view key)
{
    unsigned char* field = prefs.Bytes() + kPhoneKeyOffset;
    // The length must fit one byte, so a longer key is cut to 255 characters.
    const size_t n = std::min<size_t>(key.size(), 255);
    // Clearing all 256 bytes leaves nothing of a longer former key behind: "42" over "123456"
    // gives the length 2, the two digits and zeros. As this happens before the copy, the key
    // passed in must not point into the field itself.
    std::memset(field, 0, 256);
    field[0] = uint8_t(n);
    std::memcpy(field + 1, key.data(), n);
}

bool QLMUserSendSoldesAssistantForm::GetPhoneAuto(const QLMUserSendSoldesPrefs& prefs)
{
    // Any non-zero byte counts as on, while SetPhoneAuto writes only 0 or 1.
    return prefs.Bytes()[kPhoneAutoOffset] != 0;
}

void QLMUserSendSoldesAssistantForm::SetPhoneAuto(QLMUserSendSoldesPrefs& prefs, bool on)
{
    prefs.Bytes()[kPhoneAutoOffset] = on ? 1 : 0;
}

void QLMUserSendSoldesAssistantForm::Send()
{
    // The phone's acknowledgement may rewrite the key; the one the phone
    // application is told on the next page is the one the balances went with.
    const std::string key = GetPhoneKey(fPrefs);
    // Both the outcome and the mail reason are set afresh on each call, so going back and sending
    // another way does not show the earlier failure.
    fFailed = !fGroup.SendSoldes(fPrefs);
    // The mail sender's reason is the page's to tell, not a later mailing's.
    fMailFailure = fPrefs.Get(Prefs::sendMethod) == kMethodMail ? CPTakeMailFailure() : std::string();
    if (fPrefs.Get(Prefs::sendMethod) == kMethodPhone)
        SetPhoneKey(fPrefs, key);
}

bool QLMUserSendSoldesAssistantForm::TakeNewPhoneKey()
{
    std::string key;
    // The tests run in order and stop at the first that fails: no source, a source that gives no
    // key, a key with something other than digits, a key too long for its length byte. The record
    // is untouched in all these cases.
    if (!fPhoneKey || !fPhoneKey(key) || !IsDigits(key) || key.size() > 255)
        return false;
    SetPhoneKey(fPrefs, key);
    // Stored at once rather than in Finish, so the group has the new key even if the assistant is
    // then cancelled. The whole record goes along, including the method chosen on page 1.
    fGroup.SetSendSoldesPrefs(fPrefs);
    return true;
}

void QLMUserSendSoldesAssistantForm::Finish(bool ok)
{
    // Cancelling skips this store, so choices made on the pages are dropped unless TakeNewPhoneKey
    // has already stored them.
    if (ok)
        fGroup.SetSendSoldesPrefs(fPrefs);
    CPAssistantForm::Finish(ok);
}

// Builds a new page for the caller from the preferences and outcome as they are now, so a result
// page must not be created before Send has run. Numbers without a page, 2 among them, give null.
CPAssistantFormPanel* QLMUserSendSoldesAssistantForm::CreatePage(int16_t page)
{
    switch (page) {
    case 1: return new QLMUserSendSoldesMainPanel(this);
    case 3: return new QLMUserSendSoldesEmailPanel(this);
    case 4: return new QLMUserSendSoldesEmailDonePanel(this);
    case 5: return new QLMUserSendSoldesAddressBookDonePanel(this);
    case 6: return new QLMUserSendSoldesCalendarDonePanel(this);
    case 7: return new QLMUserSendSoldesiPhoneSendPanel(this);
    case 8: return new QLMUserSendSoldesiPhoneReceivePanel(this);
    default: return nullptr;
    }
}

bool QLMUserSendSoldesAssistantForm::GetNextPage(int16_t& page)
{
    switch (page) {
    case 1:
        // Relies on page 1 having written the method just before. An unknown method returns false
        // and leaves the page number alone.
        switch (fPrefs.Get(Prefs::sendMethod)) {
        case kMethodMail: page = 3; return true;
        case kMethodAddressBook: page = 5; return true;
        case kMethodCalendar: page = 6; return true;
        case kMethodPhone: page = 7; return true;
        default: return false;
        }
    case 3: page = 4; return true;
    case 7: page = 8; return true;
    case 4:
    case 5:
    case 6:
    // These four pages close their routes; -1 stands in for a following page.
    case 8: page = -1; return true;
    default: return false;
    }
}

// The way back along the same routes: 8 to 7, 4 to 3, and the first page of each route to page 1,
// which itself has none before it. Pressing the next button again on an earlier page runs its
// OnNext again, so the balances can be sent a second time.
bool QLMUserSendSoldesAssistantForm::GetPreviousPage(int16_t& page)
{
    switch (page) {
    case 3:
    case 5:
    case 6:
    case 7: page = 1; return true;
    case 4: page = 3; return true;
    case 8: page = 7; return true;
    default: return false;
    }
}

void QLMRunUserSendSoldesAssistant(QLMUserPreferences& group)
{
    auto* assistant = new QLMUserSendSoldesAssistantForm(
        group, [](std::string& out) { return gApplication != nullptr && gApplication->GetPhoneKey(out); });
    assistant->Open(true);
}
