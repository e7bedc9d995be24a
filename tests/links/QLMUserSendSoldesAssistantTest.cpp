// "Envoyer les soldes" on the recording peers over a group and a double of
// its outside world: the pages each destination leads to, what each "Suite"
// sends, the titles that tell how it went, and what reaches the group's
// record on finishing, on "Quitter" and when the phone service gives a key.
#include "links/QLMUserSendSoldesAssistantForm.h"

#include "core/CPDate.h"
#include "core/CPMail.h"
#include "core/CPPlatformUtils.h"
#include "links/QLMDesktopLinks.h"
#include "tests/core/CPRunCommand.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMUserLinksFixture.h"
#include "tests/ui/CPAssistantPageItems.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/CPAssistantFormItem.h"
#include "ui/CPTextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace {

using Form = QLMUserSendSoldesAssistantForm;
using Prefs = QLMUserSendSoldesPrefs;

// Walks the balance-sending assistant by firing its controls' actions, and checks the page shown,
// what reached the double in links and the preferences stored in the group. Open builds the form
// on the stored preferences, so a test writes them first and reads them with Stored afterwards.
// Next and Back let the form choose the page and do the sending. Finishing the last page stores
// the choices, while Quit drops them, except for the phone key, which is stored as soon as it is
// obtained.
std::string CPUTF8Of(ConstStringPtr text) { return CPPStringToUTF8String(text); }

// Reports the modifier keys found in a variable it refers to, so a test can press or release a key
// while the service is installed. That variable must outlive the service.
class HeldKeys : public CPPlatformServices {
public:
    explicit HeldKeys(uint16_t& held) : fHeld(held) {}
    uint16_t KeyModifiers() override { return fHeld; }

private:
    uint16_t& fHeld;
};

class SendSoldesTest : public QLMUserLinksTest {
protected:
    SendSoldesTest()
    {
        CPSetPlatformServices(std::make_unique<HeldKeys>(held));
        // The calendar file beside the group, as the program opens it without the desktop's store.
        links.systemCalendar = [this](std::string_view name) { return QLMOpenGroupCalendarFile(SpecOf(fDir), name); };
    }
    // A destructor's body runs before the members are destroyed, so the plain services are back
    // before held goes away.
    ~SendSoldesTest() override { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }

    // The form is made with new and left to close itself, by Quit or by Next on its last page. The
    // tests do not touch the reference after that.
    Form& Open()
    {
        // Plays the part of the phone service: it counts the requests and gives nextKey. An empty
        // nextKey is a refusal.
        auto* form = new Form(group, [this](std::string& out) {
            ++keysAsked;
            out = nextKey;
            return !nextKey.empty();
        });
        form->Open(false);
        return *form;
    }

    template <class Item>
    static std::vector<Item*> Items(Form& form)
    {
        return CPAssistantItemsOf<Item>(form);
    }
    // Lists the static texts in page order. The tests rely on positions: the first is the page's
    // title, and on the phone's last page the second is the code.
    static std::vector<std::string> Texts(Form& form)
    {
        std::vector<std::string> texts;
        for (auto* item : Items<CPAssistantFormStaticText>(form)) {
            Str255 text;
            item->GetTitle(text);
            texts.push_back(CPUTF8Of(text));
        }
        return texts;
    }
    static std::string StepTitle(Form& form)
    {
        Str255 text;
        form.GetStepTitle()->GetTitle(text);
        return CPUTF8Of(text);
    }
    static std::string PageTitle(Form& form) { return Texts(form).at(0); }
    // A missing item is reported here and returned as null. Click accepts null, so the test goes
    // on and fails instead of crashing.
    template <class Item>
    static Item* Titled(Form& form, const std::string& title)
    {
        Item* item = CPAssistantItemTitled<Item>(form, title);
        EXPECT_NE(item, nullptr) << title;
        return item;
    }
    template <class Item>
    static void Click(Item* item, bool on = true)
    {
        if (!item)
            return;
        // The value is set before the action fires, so the handler sees the new state.
        item->SetIntValue(on ? 1 : 0);
        item->ActionFromPeer();
    }
    static void Type(CPFormViewTextField* field, const char* text)
    {
        field->SetText(CPPString(text), 255, false);
        field->OnTextChanged(CPPString(text));
    }
    static void Next(Form& form) { form.GetNextButton()->ActionFromPeer(); }
    static void Back(Form& form) { form.GetBackButton()->ActionFromPeer(); }
    static void Quit(Form& form) { form.GetQuitButton()->ActionFromPeer(); }
    // Reads the group afresh on each call, into a record initialised first. What comes back is a
    // copy, so a change counts only once SetSendSoldesPrefs has stored it.
    Prefs Stored()
    {
        Prefs prefs;
        InitQLMUserSendSoldesPrefs(prefs);
        group.GetSendSoldesPrefs(prefs);
        return prefs;
    }
    void StorePhoneKey(const std::string& key)
    {
        // Starts from the stored record, so that writing it back changes the key and leaves the
        // other preferences alone.
        Prefs prefs = Stored();
        Form::SetPhoneKey(prefs, key);
        group.SetSendSoldesPrefs(prefs);
    }
    void AnswerPhone(const std::string& ack)
    {
        // In the POST template, ^1 is where the key goes, and PostedKey depends on the key coming
        // first.
        links.answers["iPhoneSoldesHTTP"] = {{"URL", "https://soldes.example.test/post"}, {"POST", "k=^1&s=^2"}};
        links.answers["iPhoneSoldesKEY"] = {{"ACK", ack}};
    }
    std::string PostedKey(size_t at) const
    {
        const std::string& body = links.posts.at(at).second;
        // Takes what lies between "k=" and the first "&". In "k=123456&s=..." the "&" is at 8, so
        // 8 - 2 = 6 characters are kept.
        return body.substr(2, body.find('&') - 2);
    }

    CPRecordingListFactory factory;
    uint16_t held = 0;
    std::string nextKey;
    int keysAsked = 0;
};

TEST_P(SendSoldesTest, ANewGroupOpensOnThePhoneAndTheMailRouteSendsWhatWasTyped)
{
    Form& form = Open();
    EXPECT_EQ(StepTitle(form), "O\xC3\xB9 que vous soyez, gardez un oeil sur vos soldes !");
    auto radios = Items<CPAssistantFormRadioBtn>(form);
    ASSERT_EQ(radios.size(), 4u);
    EXPECT_EQ(radios[0]->GetIntValue(), 1) << "phone";
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(radios[i]->GetIntValue(), 0);
    EXPECT_EQ(Stored().Get(Prefs::emailDelay), 8);

    Click(Titled<CPAssistantFormRadioBtn>(form, "Envoi par email"));
    Next(form);
    ASSERT_EQ(form.GetCurrentPageNumber(), 3);
    EXPECT_EQ(StepTitle(form), "Envoi des soldes par email");
    auto fields = Items<CPAssistantFormEditText>(form);
    ASSERT_EQ(fields.size(), 2u);
    // "Suite" needs both fields. It is checked with neither filled, with the address alone, with
    // both, and with the server alone.
    EXPECT_FALSE(form.GetNextButton()->IsEnabled());
    Type(fields[0], "moi@example.test");
    EXPECT_FALSE(form.GetNextButton()->IsEnabled());
    Type(fields[1], "smtp.example.test");
    EXPECT_TRUE(form.GetNextButton()->IsEnabled());
    Type(fields[0], "");
    EXPECT_FALSE(form.GetNextButton()->IsEnabled());
    Type(fields[0], "moi@example.test");

    // The mail sender of the double sends nothing.
    Next(form);
    ASSERT_EQ(form.GetCurrentPageNumber(), 4);
    EXPECT_EQ(StepTitle(form), "Une erreur est intervenue lors de l'envoi de l'email !");
    // One sending leaves two entries in mails, the second being the text of the balances.
    ASSERT_EQ(links.mails.size(), 2u);
    EXPECT_EQ(links.mails[1], group.MakeSoldesText());

    // Back to the address: what was typed is still there, and a second send goes well.
    Back(form);
    // The fields are looked up again because the earlier pointers were taken before the page was
    // left.
    fields = Items<CPAssistantFormEditText>(form);
    Str255 text;
    EXPECT_EQ(CPUTF8Of(fields[1]->GetText(text, 255)), "smtp.example.test");
    links.mailSent = true;
    Next(form);
    EXPECT_EQ(StepTitle(form), "L'email a \xC3\xA9t\xC3\xA9 envoy\xC3\xA9 avec succ\xC3\xA8s.");
    Quit(form);
    EXPECT_TRUE(Stored().TextView(Prefs::email).empty()) << "quitting stores nothing";
}

TEST_P(SendSoldesTest, TheMailDonePageSaysWhyTheServerRefused)
{
    // The sender the program installs keeps why the last message went nowhere.
    struct Refusing : CPMailSender {
        bool Send(const CPMailMessage&) override { return false; }
        std::string DescribeLastFailure() const override { return "Le serveur d'envoi smtp.example.test est injoignable."; }
    } refusing;
    CPMailSender* previous = CPSetMailSender(&refusing);
    Prefs prefs = Stored();
    prefs.SetText(Prefs::email, std::string_view("moi@example.test"));
    prefs.SetText(Prefs::emailSMTP, std::string_view("smtp.example.test"));
    group.SetSendSoldesPrefs(prefs);
    // Makes the double pass the message on to the installed sender, so the reason shown comes from
    // refusing.
    links.sendThrough = true;
    Form& form = Open();
    Click(Titled<CPAssistantFormRadioBtn>(form, "Envoi par email"));
    // The address page is already filled from the stored preferences, so the second Next can send
    // without any typing.
    Next(form);
    Next(form);
    // Put back before the first ASSERT. A failed one returns from the test, and the global sender
    // would still point to the local refusing.
    CPSetMailSender(previous);
    ASSERT_EQ(form.GetCurrentPageNumber(), 4);
    EXPECT_EQ(StepTitle(form), "Une erreur est intervenue lors de l'envoi de l'email !");
    const std::vector<std::string> texts = Texts(form);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Le serveur d'envoi smtp.example.test est injoignable."),
              texts.end());
    Quit(form);
}

TEST_P(SendSoldesTest, TheMailDonePageProposesTomorrowAndFinishingStoresTheSchedule)
{
    Prefs prefs = Stored();
    // With the mail method stored, the form opens with that choice made, and the first Next goes
    // straight to the address page.
    prefs.Set(Prefs::sendMethod, Form::kMethodMail);
    prefs.SetText(Prefs::email, std::string_view("moi@example.test"));
    prefs.SetText(Prefs::emailSMTP, std::string_view("smtp.example.test"));
    group.SetSendSoldesPrefs(prefs);

    Form& form = Open();
    Next(form);
    const CPDate before = CPGetCurrentDate();
    Next(form);
    const CPDate after = CPGetCurrentDate();
    ASSERT_EQ(form.GetCurrentPageNumber(), 4);
    Str255 title;
    form.GetNextButton()->GetTitle(title);
    EXPECT_EQ(CPUTF8Of(title), "Suite");
    // The field shows the day: tomorrow's, whichever side of midnight the pages were made.
    auto* date = Items<CPAssistantFormDateEditText>(form).at(0);
    // Compares year, month and day only, since a date also carries a time of day.
    const auto day = [](CPDate d) { return std::tuple(CPGetYear(d), CPGetMonth(d), CPGetDay(d)); };
    EXPECT_TRUE(day(date->GetDate()) == day(before + 86400) || day(date->GetDate()) == day(after + 86400));
    auto* interval = Items<CPAssistantFormLongEditText>(form).at(0);
    EXPECT_EQ(interval->GetValue(), 8);
    // Read now, because the next Next finishes the assistant and the field can no longer be asked.
    const CPDate proposed = date->GetDate();
    // 3 differs from the proposed 8, so the stored value can only have come from this field.
    interval->SetValue(3);
    Click(Titled<CPAssistantFormCheckBox>(form, "Envoyer les soldes automatiquement :"));
    Next(form);

    const Prefs stored = Stored();
    EXPECT_EQ(stored.Get(Prefs::emailAuto), 1);
    EXPECT_EQ(stored.Get(Prefs::emailDelay), 3);
    EXPECT_TRUE(day(stored.Get(Prefs::emailNextDate)) == day(proposed));
    EXPECT_EQ(stored.TextView(Prefs::emailSMTP), "smtp.example.test");
}

TEST_P(SendSoldesTest, TheCalendarToDoIsKeptOnFinishingAndLostOnQuitting)
{
    // The first run quits after sending: the to-do's id is not kept.
    Form& first = Open();
    // The literal is split after \xA2 because the c that follows is a hexadecimal digit and would
    // be read as part of the escape.
    Click(Titled<CPAssistantFormRadioBtn>(first, "Envoi par une t\xC3\xA2" "che du calendrier (iCal)"));
    Next(first);
    ASSERT_EQ(first.GetCurrentPageNumber(), 6);
    EXPECT_EQ(StepTitle(first), "Le calendrier a \xC3\xA9t\xC3\xA9 mis \xC3\xA0 jour avec succ\xC3\xA8s.");
    // The to-do is already in the file at this point. Quitting loses only its id, so the next run
    // cannot find it and makes another.
    Quit(first);
    EXPECT_TRUE(Stored().TextView(Prefs::taskID).empty());
    EXPECT_EQ(Stored().Get(Prefs::sendMethod), Form::kMethodPhone);

    // The second finishes: the id, the method and the automatic update are stored.
    Form& second = Open();
    Click(Titled<CPAssistantFormRadioBtn>(second, "Envoi par une t\xC3\xA2" "che du calendrier (iCal)"));
    Next(second);
    Click(Titled<CPAssistantFormCheckBox>(second, "Mise \xC3\xA0 jour automatique du calendrier"));
    Next(second);
    const std::string id(Stored().TextView(Prefs::taskID));
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(Stored().Get(Prefs::sendMethod), Form::kMethodCalendar);
    EXPECT_EQ(Stored().Get(Prefs::taskUpdateAuto), 1);

    // The third updates the same to-do: the file holds two, the one quit and the one kept.
    Form& third = Open();
    // The calendar method is stored by now, so no choice is needed: the first Next sends and the
    // second finishes.
    Next(third);
    Next(third);
    EXPECT_EQ(std::string(Stored().TextView(Prefs::taskID)), id);
    const std::string ics = ReadFile(Path("Soci\xC3\xA9t\xC3\xA9.soc.ics"));
    size_t todos = 0;
    // Moving one byte past each match lets the search go on to the next. A third to-do would mean
    // that the stored id had not been used.
    for (size_t at = 0; (at = ics.find("BEGIN:VTODO", at)) != std::string::npos; ++at)
        ++todos;
    EXPECT_EQ(todos, 2u);
}

TEST_P(SendSoldesTest, TheCalendarFilesTaskIsCreatedOnceThenUpdated)
{
    WriteFile(Path("Banque"), "");
    group.AddCompte(SpecOf(Path("Banque")), 0);
    Prefs prefs = Stored();
    prefs.Set(Prefs::sendMethod, Form::kMethodCalendar);
    // SendSoldes writes the new task's id into the record it is given. Passing the same record
    // again is what lets the second call update that task.
    ASSERT_TRUE(group.SendSoldes(prefs));
    const std::string taskID(prefs.TextView(Prefs::taskID));
    EXPECT_FALSE(taskID.empty());
    // A comma is a special character in iCalendar text, so this name shows that the notes are
    // escaped when written and come back unchanged.
    WriteFile(Path("Caisse, 2"), "");
    group.AddCompte(SpecOf(Path("Caisse, 2")), 0);
    ASSERT_TRUE(group.SendSoldes(prefs));
    EXPECT_EQ(prefs.TextView(Prefs::taskID), taskID);

    const std::filesystem::path ics = Path("Soci\xC3\xA9t\xC3\xA9.soc.ics");
    // Prints the number of to-dos, the first one's marker and summary and whether it has
    // LAST-MODIFIED, then its description. print adds the last line end expected below.
    const std::string parsed = CPRunCommand("/usr/bin/python3 -c \"import icalendar,sys\n"
                                            "c = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                                            "t = [x for x in c.walk('VTODO')]\n"
                                            "print(len(t), t[0]['X-QLMID'], t[0]['SUMMARY'], 'LAST-MODIFIED' in t[0])\n"
                                            "print(t[0]['DESCRIPTION'])\" '" + ics.string() + "'");
    // The notes' line ends come back as the format's own.
    std::string notes = group.MakeSoldesText();
    std::replace(notes.begin(), notes.end(), '\r', '\n');
    // Sent again, the task says it is a new revision.
    EXPECT_EQ(parsed, "1 " + taskID + " Soldes True\n" + notes + "\n");
    EXPECT_NE(notes.find("Caisse, 2:"), std::string::npos);
}

// Another program's calendar file cut short (no "END:VCALENDAR") does not
// read whole: the sending says it cannot reach the file, the page says the
// calendar was not updated, and the file keeps every byte.
TEST_P(SendSoldesTest, ACalendarFileThatDoesNotReadWholeIsToldAndKeptByteForByte)
{
    const std::string cut = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Autre//FR\r\n"
                            "BEGIN:VEVENT\r\nUID:a-1@autre\r\nDTSTART;VALUE=DATE:20260105\r\nSUMMARY:Dentiste\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:a-2@autre\r\nDTSTART;VALUE=DATE:20260112\r\nSUMMARY:R\xC3\xA9union\r\n"
                            "END:VEVENT\r\n";
    const std::filesystem::path ics = Path("Soci\xC3\xA9t\xC3\xA9.soc.ics");
    WriteFile(ics, cut);
    CPRecordingPresenter alerts;
    Prefs prefs = Stored();
    prefs.Set(Prefs::sendMethod, Form::kMethodCalendar);
    EXPECT_FALSE(group.SendSoldes(prefs));
    // The id stays empty after a failure, as it would otherwise name a task that the file does not
    // hold.
    EXPECT_TRUE(prefs.TextView(Prefs::taskID).empty());
    EXPECT_EQ(ReadFile(ics), cut);
    const std::vector<std::string> told = {"Impossible d'acc\xC3\xA9" "der \xC3\xA0 Soci\xC3\xA9t\xC3\xA9.soc.ics !"};
    EXPECT_EQ(UTF8(alerts.shown), told);

    Form& form = Open();
    Click(Titled<CPAssistantFormRadioBtn>(form, "Envoi par une t\xC3\xA2" "che du calendrier (iCal)"));
    Next(form);
    EXPECT_NE(StepTitle(form), "Le calendrier a \xC3\xA9t\xC3\xA9 mis \xC3\xA0 jour avec succ\xC3\xA8s.");
    Quit(form);
    EXPECT_EQ(ReadFile(ics), cut);
    // One alert for the direct sending and one for the sending from the page.
    EXPECT_EQ(alerts.shown.size(), 2u);
}

TEST_P(SendSoldesTest, TheAddressBookRouteTellsItsFailure)
{
    Form& form = Open();
    Click(Titled<CPAssistantFormRadioBtn>(form, "Envoi par une fiche du Carnet d'adresses (AddressBook)"));
    Next(form);
    ASSERT_EQ(form.GetCurrentPageNumber(), 5);
    EXPECT_EQ(StepTitle(form), "Erreur lors de la mise \xC3\xA0 jour du r\xC3\xA9pertoire !");
    EXPECT_EQ(PageTitle(form), "Un contact portant le nom du groupe de comptes n'a pu \xC3\xAAtre cr\xC3\xA9\xC3\xA9 ou mis "
                               "\xC3\xA0 jour.");
    // The update failed, yet finishing still stores the box and the method: keeping the choices
    // does not depend on the sending having worked.
    Click(Titled<CPAssistantFormCheckBox>(form, "Mise \xC3\xA0 jour automatique du r\xC3\xA9pertoire"));
    Next(form);
    EXPECT_EQ(Stored().Get(Prefs::addressUpdateAuto), 1);
    EXPECT_EQ(Stored().Get(Prefs::sendMethod), Form::kMethodAddressBook);
}

TEST_P(SendSoldesTest, ThePhoneKeyIsAskedWhenNeededStoredAtOnceAndShownAsUsed)
{
    // The acknowledgement differs from each key used below, so showing it in place of the key
    // would be noticed.
    AnswerPhone("999");
    struct Case {
        const char* stored;
        uint16_t held;
        bool asked;
    };
    // A key of digits stays unless Option is held; any other key is replaced.
    for (const Case c : {Case{"", 0, true}, Case{"12a4", 0, true}, Case{"424242", 0, false},
                         Case{"424242", kCPOptionKey, true}}) {
        SCOPED_TRACE(c.stored);
        StorePhoneKey(c.stored);
        // Cleared for each case, so that index 0 is the post made by this one.
        links.posts.clear();
        keysAsked = 0;
        nextKey = "123456";
        Form& form = Open();
        Next(form);
        ASSERT_EQ(form.GetCurrentPageNumber(), 7);
        // Option is down only for the Next that sends, the moment when the form decides whether to
        // ask for a key.
        held = c.held;
        Next(form);
        held = 0;
        ASSERT_EQ(form.GetCurrentPageNumber(), 8);
        // "12a4" holds a letter, so it is replaced by 123456. "424242" is used as it stands,
        // unless Option is held.
        const std::string used = c.asked ? "123456" : c.stored;
        EXPECT_EQ(keysAsked, c.asked ? 1 : 0);
        ASSERT_EQ(links.posts.size(), 1u);
        EXPECT_EQ(PostedKey(0), used);
        // The code shown is the key the balances went with, not the acknowledgement.
        EXPECT_EQ(Texts(form).at(1), used);
        // Quitting keeps only the key.
        Quit(form);
        EXPECT_EQ(Form::GetPhoneKey(Stored()), used);
        EXPECT_FALSE(Form::GetPhoneAuto(Stored()));
    }
}

TEST_P(SendSoldesTest, BackFromTheCodeSendsAgainWithTheSameKeyAndARefusedKeyKeepsThePage)
{
    AnswerPhone("123456");
    // An empty key makes the callback refuse, so the page must stay at 7 with nothing posted.
    nextKey = "";
    Form& form = Open();
    Next(form);
    Next(form);
    EXPECT_EQ(form.GetCurrentPageNumber(), 7);
    // The e is written \x65 because a plain e after \xA9 would be read as part of that escape.
    EXPECT_EQ(UTF8(presenter.shown), (std::vector<std::string>{"D\xC3\xA9sol\xC3\xA9, impossible d'obtenir la "
                                                                "cl\xC3\xA9, veuillez r\xC3\xA9\x65ssayer plus tard."}));
    EXPECT_TRUE(links.posts.empty());

    nextKey = "123456";
    Next(form);
    ASSERT_EQ(form.GetCurrentPageNumber(), 8);
    Back(form);
    Next(form);
    ASSERT_EQ(form.GetCurrentPageNumber(), 8);
    // One request was refused and one granted. The sending after Back uses the key already
    // obtained, otherwise there would be three.
    EXPECT_EQ(keysAsked, 2);
    ASSERT_EQ(links.posts.size(), 2u);
    EXPECT_EQ(PostedKey(1), "123456");
    Click(Titled<CPAssistantFormCheckBox>(form, "Envoi automatique des soldes \xC3\xA0 l'iPhone"));
    Next(form);
    EXPECT_TRUE(Form::GetPhoneAuto(Stored()));
    EXPECT_EQ(Stored().Get(Prefs::sendMethod), Form::kMethodPhone);
}

INSTANTIATE_TEST_SUITE_P(InMemory, SendSoldesTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace
