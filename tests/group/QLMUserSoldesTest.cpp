// Balances sent by e-mail, to a calendar task and to the phone application.
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "tests/group/QLMUserLinksFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Services that store log lines and count beeps in variables owned by someone else. It holds
// references only, so those variables must outlive it as long as it is installed.
class LogLines : public CPPlatformServices {
public:
    LogLines(std::vector<std::string>& lines, int& beeps) : fLines(lines), fBeeps(beeps) {}
    void Log(std::string_view line) override { fLines.emplace_back(line); }
    void Beep() override { ++fBeeps; }

private:
    std::vector<std::string>& fLines;
    int& fBeeps;
};

// Runs a shell command and returns its standard output. A non-zero exit status adds "<failed>" at
// the end, while a pipe that can't be opened gives an empty string without that mark, so callers
// must also look for the text they expect.
std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        // A read of 0 bytes ends the loop. Each piece is appended by its length, so zero bytes in
        // the output are kept.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        if (::pclose(pipe) != 0)
            out += "<failed>";
    }
    return out;
}

// Fixture that swaps the platform services for the length of one test, so that what the group logs
// and each beep can be checked.
class QLMUserSoldesTest : public QLMUserLinksTest {
protected:
    // The body runs once the members are built, so the references given to LogLines are already
    // valid.
    QLMUserSoldesTest() { CPSetPlatformServices(std::make_unique<LogLines>(logged, beeps)); }
    // Plain services go back in here because the body runs before logged and beeps are destroyed.
    // Without this the installed object would keep references to dead members.
    ~QLMUserSoldesTest() override { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }

    // A closed account of the group, from its stored totals.
    void AddClosed(const char* name, double pointe, double engage, double prevu)
    {
        // AddCompte answers an id, but records are read and written by position, hence the lookup
        // before the record can be changed.
        const ResID id = group.AddCompte(SpecOf(Path(name)), 0);
        int16_t position = 0;
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(group.GetCompteIndexById(id, position));
        UserCompte record;
        ASSERT_TRUE(group.ReadCompteRecord(position, record));
        MontantSet sums;
        // The order is the reverse of the helper's parameters: planned sum first, checked sum
        // last.
        sums.Set(prevu, engage, pointe);
        record.Set(UserCompte::sums, sums);
        record.Set(UserCompte::devise, 1);
        group.WriteCompteRecord(position, record);
        Str255 text;
        group.GetRudavarSet()->SetResourceName(id, CPUTF8StringToPString(name, text));
    }
    QLMUserSendSoldesPrefs Prefs(uint8_t method)
    {
        // The bytes are cleared first, so flags, dates and texts start at zero and a test sets
        // just what it is about.
        QLMUserSendSoldesPrefs prefs;
        std::memset(prefs.Bytes(), 0, sizeof prefs);
        prefs.Set(QLMUserSendSoldesPrefs::sendMethod, method);
        prefs.SetText(QLMUserSendSoldesPrefs::email, std::string_view("moi@exemple.fr"));
        return prefs;
    }
    static std::string PhoneKey(const QLMUserSendSoldesPrefs& prefs)
    {
        // The key is a length byte followed by its characters: "CLE-1" is stored as 5 and then
        // five characters.
        const unsigned char* key = prefs.Bytes() + 1037;
        return std::string(reinterpret_cast<const char*>(key + 1), key[0]);
    }
    // Writes the length and the characters without clearing the rest of the field, which PhoneKey
    // ignores since it reads by length. The length must fit in one byte, so a key has at most 255
    // characters.
    static void SetPhoneKey(QLMUserSendSoldesPrefs& prefs, const std::string& key)
    {
        unsigned char* field = prefs.Bytes() + 1037;
        field[0] = uint8_t(key.size());
        std::memcpy(field + 1, key.data(), key.size());
    }
    // The expected first line, built with the current date so that the tests hold on any day. It
    // ends with a return and each account starts with another, which leaves an empty line between
    // them.
    static std::string Heading()
    {
        Str255 date;
        return "Soldes au " + CPPStringToUTF8String(CPDateToPString(CPGetCurrentDate(), date)) + " :\r";
    }

    // Filled through LogLines. The table test empties it and resets beeps before each case.
    std::vector<std::string> logged;
    int beeps = 0;
};

TEST_P(QLMUserSoldesTest, TextFormByMailAndOtherMethods)
{
    // With no account the text is the heading alone.
    EXPECT_EQ(group.MakeSoldesText(), Heading());
    AddClosed("Banque", 100.4, -20, -30);
    // The balances add up from left to right and are shown without decimals: B = 100.4, R = 100.4
    // - 20 = 80.4, F = 80.4 - 30 = 50.4, giving 100, 80 and 50.
    EXPECT_EQ(group.MakeSoldesText(), Heading() + "\rBanque:\rB=100, R=80, F=50, E=0");

    QLMUserSendSoldesPrefs prefs = Prefs(1);
    // The mail sender sends nothing in this system.
    EXPECT_FALSE(group.SendSoldes(prefs));
    // The links record a mail as two strings, the group's file name and then the text, even though
    // the sending is answered as failed.
    EXPECT_EQ(links.mails, (std::vector<std::string>{"Soci\xC3\xA9t\xC3\xA9.soc", group.MakeSoldesText()}));

    // None of these methods mails or queries anything through SendSoldes, and each answers false.
    for (const uint8_t method : {0, 2, 5}) {
        prefs = Prefs(method);
        EXPECT_FALSE(group.SendSoldes(prefs));
    }
    // Two strings are still the single mail made above.
    EXPECT_EQ(links.mails.size(), 2u);
    EXPECT_TRUE(links.queries.empty());

    // A closed account's reference is named after its file: the text names the account.
    AddClosed("Caisse.cpt", 5, 0, 0);
    EXPECT_EQ(group.MakeSoldesText(), Heading() + "\rBanque:\rB=100, R=80, F=50, E=0\rCaisse:\rB=5, R=5, F=5, E=0");
}

// The calendar is the links' alone (the store's or the file, see the links'
// tests): without one nothing is written, not even a file of the group's own.
TEST_P(QLMUserSoldesTest, ACalendarTheLinksCannotOpenSendsNothing)
{
    AddClosed("Banque", 100.4, -20, -30);
    QLMUserSendSoldesPrefs prefs = Prefs(3);
    EXPECT_FALSE(group.SendSoldes(prefs));
    // The failed sending must not leave a task id behind, as a later sending would find it in the
    // settings.
    EXPECT_TRUE(prefs.TextView(QLMUserSendSoldesPrefs::taskID).empty());
    EXPECT_FALSE(std::filesystem::exists(Path("Soci\xC3\xA9t\xC3\xA9.soc.ics")));
}

// When the accounts close, the settings' own method is sent when its
// automatic flag is set, the e-mail once its date has come: the date then
// moves past today by its interval. What the sending gave (a task, a phone
// key) is stored; a failure beeps, is logged and leaves the settings as
// they were.
TEST_P(QLMUserSoldesTest, ClosingSendsTheMethodItsFlagAsksForAndMovesTheMailsDateOn)
{
    // Dates count seconds, so one day is 86400.
    constexpr CPDate kDay = 86400;
    const CPDate now = CPGetCurrentDate();
    // One row per situation. The first fields set up the settings and the channel, the last three
    // are what must be seen afterwards.
    struct Case {
        const char* what;
        uint8_t method;
        bool flag;
        CPDate next;    // e-mail's next date
        int16_t delay;  // e-mail's interval in days
        bool works;     // the channel's answer
        // A refused mail or post still counts as 1 because the links record the attempt; a refused
        // calendar saves no task and counts 0.
        int sent;       // mails, tasks or posts made
        CPDate movedTo; // e-mail's next date after (0: as it was)
        int beeps;
    };
    // The mail's date advances by whole intervals until it is past today: from 10 days ago with 7
    // days, -10 becomes -3 and then +4. An interval of 0 counts as one day, so a date of now moves
    // to now + 1 day. A refused mail keeps its date and is due again at the next closing.
    const Case cases[] = {
        {"mail, flag off", 1, false, now - kDay, 7, true, 0, 0, 0},
        {"mail, date to come", 1, true, now + kDay, 7, true, 0, 0, 0},
        {"mail, date come", 1, true, now - 10 * kDay, 7, true, 1, now + 4 * kDay, 0},
        {"mail, no interval", 1, true, now, 0, true, 1, now + kDay, 0},
        {"mail refused", 1, true, now - kDay, 7, false, 1, 0, 1},
        {"address book", 2, true, 0, 0, true, 0, 0, 0},
        {"calendar, flag off", 3, false, 0, 0, true, 0, 0, 0},
        {"calendar", 3, true, 0, 0, true, 1, 0, 0},
        {"calendar refused", 3, true, 0, 0, false, 0, 0, 1},
        {"phone", 4, true, 0, 0, true, 1, 0, 0},
        {"phone refused", 4, true, 0, 0, false, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLMUserSendSoldesPrefs prefs = Prefs(c.method);
        if (c.method == 1)
            prefs.Set(QLMUserSendSoldesPrefs::emailAuto, uint8_t(c.flag));
        // Each automatic flag is raised only for its own method, so a sending can't come from
        // another method's flag.
        prefs.Set(QLMUserSendSoldesPrefs::addressUpdateAuto, uint8_t(c.method == 2 && c.flag));
        prefs.Set(QLMUserSendSoldesPrefs::taskUpdateAuto, uint8_t(c.method == 3 && c.flag));
        // The phone's flag comes right after the key field: 1037 + 1 length byte + 255 characters
        // = 1293.
        prefs.Bytes()[1293] = uint8_t(c.method == 4 && c.flag);
        prefs.Set(QLMUserSendSoldesPrefs::emailNextDate, c.next);
        prefs.Set(QLMUserSendSoldesPrefs::emailDelay, c.delay);
        SetPhoneKey(prefs, "CLE-1");
        group.SetSendSoldesPrefs(prefs);
        links.mails.clear();
        links.posts.clear();
        links.mailSent = c.works;
        links.postSucceeds = c.works;
        // In the POST pattern ^1 stands for the key and ^2 for the encoded balances.
        links.answers["iPhoneSoldesHTTP"] = {{"URL", "https://soldes.example.test/post"}, {"POST", "k=^1&s=^2"}};
        links.answers["iPhoneSoldesKEY"] = {{"ACK", "CLE-2"}};
        int saves = 0;
        // The count lives outside the calendar because each opening makes a new calendar object,
        // which the sender may drop before the checks.
        links.systemCalendar = [&](std::string_view) { return std::make_unique<QLMTestCalendar>(saves, c.works); };
        // Emptied just before the sending, so that nothing logged by the preparation is counted.
        logged.clear();
        beeps = 0;

        group.SendSoldesIfEnabled();

        // Mails are halved since each one is two strings. The three channels can be summed because
        // a case uses one method.
        EXPECT_EQ(int(links.mails.size() / 2) + saves + int(links.posts.size()), c.sent);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(logged.empty(), c.beeps == 0) << (logged.empty() ? "" : logged.back());
        // Read back from the group, not from the local prefs, to check what was really stored.
        QLMUserSendSoldesPrefs stored;
        group.GetSendSoldesPrefs(stored);
        EXPECT_EQ(stored.Get(QLMUserSendSoldesPrefs::emailNextDate), c.movedTo ? c.movedTo : c.next);
        // Only a sending that was made and accepted may change the task id or the phone key.
        const bool gave = c.works && c.sent > 0;
        EXPECT_EQ(std::string(stored.TextView(QLMUserSendSoldesPrefs::taskID)), gave && c.method == 3 ? "tache-1" : "");
        EXPECT_EQ(PhoneKey(stored), gave && c.method == 4 ? "CLE-2" : "CLE-1");
    }
}

TEST_P(QLMUserSoldesTest, PhoneDocumentIsUTF8PropertyListInBase64)
{
    AddClosed("\xC3\x89pargne", 1234.5, 0, 0);
    links.answers["iPhoneSoldesHTTP"] = {{"URL", "https://service.exemple.fr/soldes/post.php"},
                                         {"POST", "cle=^1&soldes=^2"}};
    links.answers["iPhoneSoldesKEY"] = {{"ACK", "NOUVELLE-CLE"}};
    QLMUserSendSoldesPrefs prefs = Prefs(4);
    SetPhoneKey(prefs, "CLE-SECRETE");
    ASSERT_TRUE(group.SendSoldes(prefs));
    // SendSoldes updates the settings it is given: the key answered by the service replaces the
    // one just used.
    EXPECT_EQ(PhoneKey(prefs), "NOUVELLE-CLE");
    EXPECT_EQ(links.Param(0, "key"), "CLE-SECRETE");
    ASSERT_EQ(links.posts.size(), 1u);
    EXPECT_EQ(links.posts[0].first, "https://service.exemple.fr/soldes/post.php");
    const std::string& body = links.posts[0].second;
    // rfind from position 0 tests a prefix. It is an ASSERT because the substr below needs the
    // prefix to be there.
    ASSERT_EQ(body.rfind("cle=CLE-SECRETE&soldes=", 0), 0u);
    const std::string encoded = body.substr(std::strlen("cle=CLE-SECRETE&soldes="));
    // The base64 text must be one unbroken line to serve as a form value.
    EXPECT_EQ(encoded.find('\n'), std::string::npos);

    WriteFile(Path("corps.b64"), encoded);
    // Decodes the body and converts the property list to XML, so base64 and plistutil must be
    // installed. The && makes a failure of either one show as "<failed>".
    const std::string plist = RunCommand("base64 -d '" + Path("corps.b64").string() + "' > '" + Path("soldes.plist").string() +
                                  "' && plistutil -i '" + Path("soldes.plist").string() + "' -f xml");
    EXPECT_EQ(plist.find("<failed>"), std::string::npos) << plist;
    for (const char* expected :
         {"<key>version</key>", "<string>1.0</string>", "<key>date</key>", "<key>rudavar</key>",
          "<string>\xC3\x89pargne</string>", "<key>devise</key>", "<string> RUE</string>", "<key>solde_banque</key>",
          "<key>pointe.red</key>"})
        EXPECT_NE(plist.find(expected), std::string::npos) << expected << "\n" << plist;
}

TEST_P(QLMUserSoldesTest, PhoneFailuresKeepTheKeyAndLogNoSecret)
{
    links.answers["iPhoneSoldesHTTP"] = {{"URL", "https://service.exemple.fr/soldes"}, {"POST", "cle=^1&soldes=^2"}};
    QLMUserSendSoldesPrefs prefs = Prefs(4);
    SetPhoneKey(prefs, "CLE-SECRETE");

    links.postSucceeds = false;
    EXPECT_FALSE(group.SendSoldes(prefs));
    // One line per failure: it names the host and the reason, but neither the key nor the posted
    // form.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("service.exemple.fr"), std::string::npos);
    EXPECT_NE(logged[0].find("Connexion refus"), std::string::npos);
    EXPECT_EQ(logged[0].find("CLE-SECRETE"), std::string::npos);
    EXPECT_EQ(logged[0].find("soldes="), std::string::npos);

    // The key answered is taken only as printable text of at most 255 characters.
    links.postSucceeds = true;
    // The post itself succeeds here, so the answer alone causes the failure: a control character,
    // one character more than a length byte can count, and no key at all.
    for (const std::string& answer : {std::string("A\rB"), std::string(256, 'k'), std::string()}) {
        links.answers["iPhoneSoldesKEY"] = {{"ACK", answer}};
        EXPECT_FALSE(group.SendSoldes(prefs));
        EXPECT_EQ(PhoneKey(prefs), "CLE-SECRETE");
    }
    // Without an answer giving the address there is nowhere to post, and the sending fails.
    links.answers.erase("iPhoneSoldesHTTP");
    EXPECT_FALSE(group.SendSoldes(prefs));
}

} // namespace

QLM_GROUP_KINDS(QLMUserSoldesTest);
