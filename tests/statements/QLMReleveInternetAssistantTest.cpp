// The statement import settings assistant: its first page over the stored
// settings, the address kept across the pages, the month-first reading of
// the picked file, a cancelled file panel that stores nothing, and the
// stored record read back by an independent decoder of its layout.
#include "statements/reconcile/QLMCompteTel.h"
#include "statements/reconcile/QLMReleveInternetAssistant.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/statements/QLMStatementImportFixture.h"
#include "tests/ui/CPRecordingListPeer.h"

#include <cstring>
#include <fstream>

namespace {

// Lets the module run without its window: no card or colour menu to fill, and no group document to
// read preferences from.
class AssistantTel : public QLMCompteTel {
public:
    using QLMCompteTel::QLMCompteTel;
    CPMenuButton* GetCardPopUp() override { return nullptr; }
    CPMenuButton* GetColorPopUp() override { return nullptr; }
    QLMUserPreferences* GetGroupDocument() const override { return nullptr; }
};

// Goes through a Str255, so at most 255 characters come back.
std::string FieldText(CPTextField* field)
{
    Str255 text;
    return std::string(CPPStringView(field->GetText(text, 255)));
}

class QLMReleveInternetAssistantTest : public QLMStatementImportTest {
protected:
    QLMReleveInternetAssistantTest()
    {
        module = std::make_unique<AssistantTel>(*fCompte);
        module->OpenModule(nullptr);
    }
    // The module was built on the account held by the base fixture, so it goes first.
    ~QLMReleveInternetAssistantTest() override { module.reset(); }

    // The form is not deleted here or by the tests: it ends itself on quitting, on finishing or
    // when the file panel is cancelled, and the reference must not be used after that.
    QLMReleveInternetAssistantForm& OpenAssistant()
    {
        auto* form = new QLMReleveInternetAssistantForm(*fCompte, *module);
        form->Open(false);
        return *form;
    }
    // The cast doubles as a check of the navigation, since it fails when another page is shown. A
    // function that returns a value cannot use ASSERT_NE, hence the EXPECT.
    template <class Panel>
    static Panel& Page(QLMReleveInternetAssistantForm& form)
    {
        auto* page = dynamic_cast<Panel*>(form.GetCurrentPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // A click on a navigation button of the page shown.
    static void Click(QLMReleveInternetAssistantForm& form, CPFormViewButton* button)
    {
        // The navigation buttons belong to the form but the page shown handles them, so the change
        // is sent straight to that page.
        form.GetCurrentPage()->HandleItemChanged(form.GetCurrentPage(), button, 0);
    }
    // Returns the raw bytes of resource 904, or nothing when the account has no such record. The
    // buffer is cut to the size read, so a short record shows in the size checks.
    QLMBytes StoredRecord()
    {
        CPDataFormat format;
        QLMBytes bytes(2310);
        CPResourceSet* prefs = fCompte->GetPrefsSet();
        if (!prefs->HasResource(904))
            return {};
        bytes.resize(prefs->ReadResourceRaw(904, format, bytes.data(), int32_t(bytes.size())));
        return bytes;
    }

    CPRecordingListFactory peers;
    std::unique_ptr<AssistantTel> module;
};

TEST_F(QLMReleveInternetAssistantTest, FirstRunShowsTheDefaultsAndPage1KeepsWhatWasTyped)
{
    QLMReleveInternetAssistantForm& form = OpenAssistant();
    auto& welcome = Page<QLMReleveInternetAssistantFormWelcomePanel>(form);
    EXPECT_EQ(FieldText(welcome.GetAddressField()), "http://");
    EXPECT_EQ(FieldText(welcome.GetLoginField()), "");
    Str255 typed;
    welcome.GetAddressField()->SetText(CPSetPString(typed, "https://banque.example/"), 255, false);
    welcome.GetLoginField()->SetText(CPSetPString(typed, "dupont42"), 255, false);
    Click(form, form.GetNextButton());
    auto& format = Page<QLMReleveInternetAssistantFormFormatPanel>(form);
    EXPECT_TRUE(format.GetDayFirstButton()->GetIntValue());
    EXPECT_FALSE(format.GetMonthFirstButton()->GetIntValue());
    Click(form, form.GetBackButton());
    // The page is fetched anew after each move. What was typed comes back although nothing has
    // been stored yet, so the assistant itself carries it between the pages.
    auto& again = Page<QLMReleveInternetAssistantFormWelcomePanel>(form);
    EXPECT_EQ(FieldText(again.GetAddressField()), "https://banque.example/");
    EXPECT_EQ(FieldText(again.GetLoginField()), "dupont42");
    // Quitting stores nothing.
    Click(form, form.GetQuitButton());
    EXPECT_TRUE(StoredRecord().empty());
}

TEST_F(QLMReleveInternetAssistantTest, MonthFirstChoiceStoresType2AndReadsTheFileThatWay)
{
    // The date can be read in one order only: 31 cannot be a month, so day 31 and month 12 below
    // prove the month-first reading.
    WriteText("releve.qif", "!Type:Bank\r\nD12/31/2013\r\nT-12,50\r\nPRESTAURANT\r\n^\r\n");
    QLMTestFilePanels panels({Spec("releve.qif")});
    QLMReleveInternetAssistantForm& form = OpenAssistant();
    Str255 typed;
    Page<QLMReleveInternetAssistantFormWelcomePanel>(form).GetAddressField()->SetText(
        CPSetPString(typed, "https://banque.example/"), 255, false);
    Page<QLMReleveInternetAssistantFormWelcomePanel>(form).GetLoginField()->SetText(CPSetPString(typed, "dupont42"),
                                                                                   255, false);
    Click(form, form.GetNextButton());
    auto& format = Page<QLMReleveInternetAssistantFormFormatPanel>(form);
    // The last page's "Suite" (as its text says) finishes: a "Fin" could not be used.
    bool enabled = false, marked = false;
    EXPECT_TRUE(form.HasNext());
    EXPECT_TRUE(format.GetCommandStatus(kAssistantNextId, enabled, marked) && enabled);
    // Both buttons of the pair are set by hand, so that exactly one is on when the page is read.
    format.GetDayFirstButton()->SetIntValue(0);
    format.GetMonthFirstButton()->SetIntValue(1);
    Click(form, form.GetNextButton()); // finishes: the assistant is gone
    ASSERT_EQ(panels.asked.size(), 1u);
    EXPECT_EQ(panels.asked[0].substr(0, 6), "Ouvrir");

    QLMComptePointagePrefs stored;
    InitQLMComptePointagePrefs(stored);
    fCompte->GetPointagePrefs(stored);
    EXPECT_EQ(stored.Get(QLMComptePointagePrefs::type), 2);
    ASSERT_EQ(module->GetLines().size(), 1u);
    EXPECT_EQ(CPGetDay(module->GetLines()[0].date), 31);
    EXPECT_EQ(CPGetMonth(module->GetLines()[0].date), 12);
    EXPECT_EQ(CPGetYear(module->GetLines()[0].date), 2013);

    // The stored bytes, read by a decoder of the record's layout alone.
    const QLMBytes bytes = StoredRecord();
    ASSERT_EQ(bytes.size(), 2310u);
    const std::filesystem::path raw = Path("record904.bin");
    QLMWriteFile(raw, bytes);
    // The type is the byte at offset 0; the address and the identifier are Pascal strings, a
    // length byte and up to 255 characters, at offsets 2 and 1796. Python's strings use single
    // quotes because the shell command wraps the script in double ones.
    const std::string script = "import struct,sys; b=open(sys.argv[1],'rb').read(); "
                               "t=struct.unpack_from('>B',b,0)[0]; u=struct.unpack_from('256p',b,2)[0]; "
                               "l=struct.unpack_from('256p',b,1796)[0]; print(t, u.decode(), l.decode())";
    EXPECT_EQ(CPRunCommand("python3 -c \"" + script + "\" " + raw.string()),
              "2 https://banque.example/ dupont42\n");
}

TEST_F(QLMReleveInternetAssistantTest, CancellingTheFilePanelLeavesRecord904AsItWas)
{
    QLMComptePointagePrefs before;
    InitQLMComptePointagePrefs(before);
    before.SetText(QLMComptePointagePrefs::url, std::string_view("https://ancienne.example/"));
    // A record must exist beforehand: the test then shows that the old bytes survive, and not just
    // that none were written.
    fCompte->SetPointagePrefs(before);
    const QLMBytes stored = StoredRecord();
    ASSERT_EQ(stored.size(), 2310u);

    QLMTestFilePanels panels({});
    panels.cancelAll = true;
    QLMReleveInternetAssistantForm& form = OpenAssistant();
    Str255 typed;
    Page<QLMReleveInternetAssistantFormWelcomePanel>(form).GetAddressField()->SetText(
        CPSetPString(typed, "https://autre.example/"), 255, false);
    Click(form, form.GetNextButton());
    Click(form, form.GetNextButton()); // the panel is cancelled: the assistant ends
    EXPECT_EQ(panels.asked.size(), 1u);
    // Compared byte for byte: the address typed on the first page is dropped along with the
    // cancelled panel.
    EXPECT_EQ(StoredRecord(), stored);
    EXPECT_TRUE(module->GetLines().empty());
}

} // namespace
