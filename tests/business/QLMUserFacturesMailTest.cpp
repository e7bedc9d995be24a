// The sales documents' reminder letters and e-mails: letters named after the
// document's number and count, made from the reminder template and counted;
// one message a document to its client with its document file, sent through
// the SMTP sender to a loopback server with the document's variables.
#include "business/invoicing/QLMUserFactureMailVarProvider.h"
#include "business/invoicing/QLMUserFactures.h"


#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"
#include "platform/CPSMTPMailSender.h"
#include "tests/business/QLMTestMailServices.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/platform/CPSMTPStub.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/ui/CPRecordingListPeer.h"

#include <filesystem>
#include <fstream>

namespace file_qlm_user_factures_mail_test {

using H = FactureHeader;

class QLMUserFacturesMailTest : public QLMTwoAccountsInRealGroup {
protected:
    QLMUserFacturesMailTest() : view(nullptr, nullptr, 1, 0, 0, 300, 200, 0), list(group, false)
    {
        desktop.opens = true;
        group.SetDecimals(2);
        OpenBoth();
        list.Open(nullptr);
        list.SetListView(&view);
    }
    static void SetUpTestSuite() { sServers.Start(); }
    static void TearDownTestSuite() { sServers.Stop(); }

    ResID Client(const char* name, const char* prenom, const char* nom, const char* email)
    {
        return QLMAddMailTiers(group, name, prenom, nom, email);
    }
    uint32_t Store(const char* number, uint8_t etat, ResID client = 0, int16_t reminders = 0, bool settled = false)
    {
        QLMUserFacture f;
        InitFactureHeader(f.header);
        f.header.SetText(etat == kEtatDevis ? H::no_devis : etat == kEtatBonLivraison ? H::no_bl : H::numero,
                         std::string_view(number));
        f.header.Set(H::etat, etat);
        f.header.Set(H::client, client);
        f.header.Set(H::date, CPMakeDate(15, 3, 2026));
        f.header.Set(H::total_ht, 100.0);
        f.header.Set(H::total_tva, 20.0);
        f.header.Set(H::total_ttc, 1234.5);
        f.header.Set(H::relances, reminders);
        f.header.Set(H::soldee, uint8_t(settled));
        return StoreFacture(f);
    }
    void SelectAll()
    {
        factory.lastList->lines = int32_t(list.CountRows());
        factory.lastList->selected.clear();
        for (int32_t line = 0; line < int32_t(list.CountRows()); ++line)
            factory.lastList->selected.insert(line);
    }
    std::filesystem::path Folder(bool reminders)
    {
        CPFileSpec folder;
        EXPECT_TRUE(reminders ? group.GetRemindersFolder(folder) : group.GetInvoicesFolder(folder));
        return CPFileSpecToUTF8Path(folder);
    }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> out;
        for (const std::string& s : presenter.shown)
            out.push_back(CPMacRomanBytesToUTF8(s));
        return out;
    }

    static inline qlm_smtp::Servers sServers;
    QLMTestFilePanels desktop{{}};
    CPRecordingListFactory factory;
    CPListView view;
    QLMUserFactures list;
    QLMTestMailServices dialog;
};

// Letters are named after the number of the document's stage and the new count, with the template's extension
// (the desktop opens a file by it), made from the only template
// and counted with the date of the first three; the note of documents that are no unsettled invoices is shown
// once. A letter whose file exists is skipped and not counted; a number that is no file name makes no letter.
TEST_P(QLMUserFacturesMailTest, EachReminderIsNamedByNumberAndCountAndStoresItsCount)
{
    CPFileSpec templates;
    ASSERT_TRUE(group.GetTemplateFolder(21, templates));
    std::ofstream(CPFileSpecToUTF8Path(templates) + "/Relance.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
           "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body><w:p><w:r>"
           "<w:t>Relance \xC2\xAB" "F_NUM\xC2\xBB</w:t></w:r></w:p></w:body></w:wordDocument>\n";
    const uint32_t second = Store("F26030001", kEtatFacture, 0, 1);
    const uint32_t quote = Store("D26030001", kEtatDevis);
    const uint32_t fourth = Store("F26030004", kEtatFacture, 0, 3, true);
    const uint32_t path = Store("F/5", kEtatFacture);
    QLMUserFacture before = Facture(fourth);
    SelectAll();
    ASSERT_TRUE(list.DoCommand(6125));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Certains éléments ne sont pas des factures ou sont des factures soldées !"});
    ASSERT_FALSE(presenter.asked.empty());
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.asked.back()), "Générer 4 lettre(s) de relance ?");
    const std::filesystem::path folder = Folder(true);
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        made.push_back(entry.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"D26030001 - Relance 1.xml", "F26030001 - Relance 2.xml",
                                              "F26030004 - Relance 4.xml"}));
    EXPECT_EQ(desktop.opened.size(), 3u) << "each letter made is opened";
    const std::string letter = CPReadTextFile(folder / "F26030001 - Relance 2.xml");
    EXPECT_NE(letter.find("Relance F26030001"), std::string::npos) << letter;
    const CPDate today = CPGetCurrentDate();
    const FactureHeader s = Facture(second).header, q = Facture(quote).header, f = Facture(fourth).header;
    EXPECT_EQ(s.Get(H::relances), 2);
    EXPECT_EQ(CPGetDay(s.Get(H::relance2)), CPGetDay(today));
    EXPECT_EQ(q.Get(H::relances), 1);
    EXPECT_EQ(CPGetDay(q.Get(H::relance1)), CPGetDay(today));
    EXPECT_EQ(f.Get(H::relances), 4);
    EXPECT_EQ(std::tuple(f.Get(H::relance1), f.Get(H::relance2), f.Get(H::relance3)),
              std::tuple(before.header.Get(H::relance1), before.header.Get(H::relance2),
                         before.header.Get(H::relance3)))
        << "no date past the third";
    EXPECT_EQ(Facture(path).header.Get(H::relances), 0) << "a number that is no file name makes no letter";

    // Again, with the next letter of the first invoice already there: it keeps its count.
    std::ofstream(folder / "F26030001 - Relance 3.xml") << "d\xC3\xA9j\xC3\xA0";
    SelectAll();
    ASSERT_TRUE(list.DoCommand(6125));
    EXPECT_EQ(Facture(second).header.Get(H::relances), 2);
    EXPECT_EQ(Facture(quote).header.Get(H::relances), 2);
    EXPECT_TRUE(std::filesystem::exists(folder / "D26030001 - Relance 2.xml"));
    EXPECT_EQ(CPReadTextFile(folder / "F26030001 - Relance 3.xml"), "d\xC3\xA9j\xC3\xA0");

    // Cancelled at the question: nothing more.
    presenter.answer = false;
    SelectAll();
    ASSERT_TRUE(list.DoCommand(6125));
    EXPECT_EQ(Facture(quote).header.Get(H::relances), 2);
}

// A template that cannot make the letters: said once for the command, no
// letter made, no count stored.
TEST_P(QLMUserFacturesMailTest, ATemplateThatCannotMakeTheLettersIsSaidOnceAndCountsNothing)
{
    CPFileSpec templates;
    ASSERT_TRUE(group.GetTemplateFolder(21, templates));
    std::ofstream(CPFileSpecToUTF8Path(templates) + "/Relance.xml")
        << "<?xml version=\"1.0\"?><relance>\xC2\xAB" "F_NUM\xC2\xBB</relance>";
    const uint32_t first = Store("F26030001", kEtatFacture);
    const uint32_t second = Store("F26030002", kEtatFacture, 0, 2);
    SelectAll();
    ASSERT_TRUE(list.DoCommand(6125));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Le modèle « Relance.xml » ne peut pas être rempli : ce fichier XML "
                                                "n'est ni un document Word ou Excel enregistré en XML, ni un document "
                                                "OpenDocument à plat."});
    EXPECT_TRUE(std::filesystem::is_empty(Folder(true)));
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_EQ(Facture(first).header.Get(H::relances), 0);
    EXPECT_EQ(Facture(second).header.Get(H::relances), 2);
}

// With no reminder template the command says so, naming the folder to put one in, and makes nothing.
TEST_P(QLMUserFacturesMailTest, WithoutATemplateNoReminderIsMadeAndTheFolderIsNamed)
{
    CPFileSpec templates;
    ASSERT_TRUE(group.GetTemplateFolder(21, templates));
    const uint32_t invoice = Store("F26030001", kEtatFacture);
    SelectAll();
    ASSERT_TRUE(list.DoCommand(6125));
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "Aucun modèle de ce document n'a été trouvé. Placez-en un dans le dossier « " +
                                  CPFileSpecToUTF8Path(templates) + " ».");
    EXPECT_TRUE(std::filesystem::is_empty(Folder(true)));
    EXPECT_EQ(Facture(invoice).header.Get(H::relances), 0);
}

// Two invoices of clients with addresses and files: two recipients, each file tied to its own, then one message
// each with its variables filled and its file, and "2 mails envoyés.".
TEST_P(QLMUserFacturesMailTest, EachDocumentGoesToItsClientWithItsFileAndVariables)
{
    ASSERT_TRUE(sServers.Ready()) << "no loopback SMTP server (python3-aiosmtpd)";
    const ResID paul = Client("Martin", "Paul", "Martin", "paul@example.org");
    const ResID dupont = Client("Dupont SA", "", "", " contact@dupont.example ");
    Store("F1", kEtatFacture, paul);
    Store("F2", kEtatFacture, dupont);
    const std::filesystem::path invoices = Folder(false);
    std::ofstream(invoices / "F1.pdf") << "%PDF-1.4 un";
    std::ofstream(invoices / "F2.pdf") << "%PDF-1.4 deux";
    SelectAll();
    ASSERT_TRUE(list.SendDocumentsByMail());
    EXPECT_EQ(dialog.title, "Envoi de documents par email");
    std::vector<std::string> recipients = dialog.recipients;
    std::sort(recipients.begin(), recipients.end());
    EXPECT_EQ(recipients, (std::vector<std::string>{"Dupont SA <contact@dupont.example>", "Paul Martin <paul@example.org>"}));
    ASSERT_EQ(dialog.enclosures.size(), 2u);
    EXPECT_EQ(dialog.variableCount, 10) << "items 5 to 14";
    EXPECT_FALSE(dialog.copyOn);

    CPSMTPMailSender sender([](CPSMTPAccount& out) {
        out.server = "127.0.0.1";
        out.port = sServers.plain.port;
    });
    CPMailSender* previous = CPSetMailSender(&sender);
    dialog.Send("Facture <NO FACTURE>", "Bonjour <NOM COMPLET>, <TOTAL TTC> pour <NO DOCUMENT> <XYZ>");
    CPSetMailSender(previous);
    EXPECT_EQ(Shown(), std::vector<std::string>{"2 mails envoyés."});
    ASSERT_EQ(sServers.plain.MessageCount(), 2) << sender.GetLastError();
    std::map<std::string, nlohmann::json> byTo;
    for (int n = 1; n <= 2; ++n) {
        const nlohmann::json mail = qlm_smtp::ReadMail(sServers.plain.Message(n));
        byTo[mail["to"]] = mail;
    }
    const nlohmann::json& first = byTo["Paul Martin <paul@example.org>"];
    EXPECT_EQ(first["subject"], "Facture F1");
    EXPECT_EQ(first["text"], "Bonjour Paul Martin, 1234,50 pour F1 <XYZ>");
    ASSERT_EQ(first["enclosures"].size(), 1u);
    EXPECT_EQ(first["enclosures"][0]["name"], "F1.pdf");
    const nlohmann::json& second = byTo["Dupont SA <contact@dupont.example>"];
    EXPECT_EQ(second["subject"], "Facture F2");
    ASSERT_EQ(second["enclosures"].size(), 1u);
    EXPECT_EQ(second["enclosures"][0]["name"], "F2.pdf");
}

// Each document's e-mail carries its own file, found by the document: two invoices of one number, as files written
// before may hold them, each with a file named after its number and id, beside the file of that number alone that
// neither can tell its own; an invoice of a number of its own takes the file of its number.
TEST_P(QLMUserFacturesMailTest, EachDocumentsMailCarriesItsOwnFileEvenWhenAnotherHoldsItsNumber)
{
    const ResID paul = Client("Martin", "Paul", "Martin", "paul@example.org");
    const ResID dupont = Client("Dupont SA", "", "", "contact@dupont.example");
    const uint32_t first = Store("F1", kEtatFacture, paul);
    const uint32_t second = Store("F1", kEtatFacture, dupont);
    const uint32_t alone = Store("F2", kEtatFacture, dupont);
    const std::filesystem::path invoices = Folder(false);
    const auto idOf = [this](uint32_t reference) {
        return std::to_string(Facture(reference).header.Get(H::header).Get(UserDataHeader::dataID));
    };
    std::ofstream(invoices / "F1.pdf") << "%PDF-1.4 l'une ou l'autre";
    std::ofstream(invoices / ("F1 (" + idOf(first) + ").pdf")) << "%PDF-1.4 Martin";
    std::ofstream(invoices / ("F1 (" + idOf(second) + ").pdf")) << "%PDF-1.4 Dupont";
    std::ofstream(invoices / "F2.pdf") << "%PDF-1.4 seule";
    for (const auto& [reference, content] : {std::pair{first, "%PDF-1.4 Martin"}, std::pair{second, "%PDF-1.4 Dupont"},
                                             std::pair{alone, "%PDF-1.4 seule"}}) {
        uint32_t row = 0;
        ASSERT_TRUE(list.FindRow(reference, row));
        factory.lastList->lines = int32_t(list.CountRows());
        factory.lastList->selected = {int32_t(row) - 1};
        ASSERT_TRUE(list.SendDocumentsByMail()) << content;
        ASSERT_EQ(dialog.enclosures.size(), 1u) << content;
        EXPECT_EQ(CPReadTextFile(CPFileSpecToUTF8Path(dialog.enclosures[0])), content);
    }
    // Without a file of its own, the note says so, whatever the file of its number alone.
    std::filesystem::remove(invoices / ("F1 (" + idOf(second) + ").pdf"));
    uint32_t row = 0;
    ASSERT_TRUE(list.FindRow(second, row));
    factory.lastList->selected = {int32_t(row) - 1};
    presenter.shown.clear();
    EXPECT_FALSE(list.SendDocumentsByMail());
    EXPECT_EQ(Shown(), std::vector<std::string>{"La facture F1 n'a pas de document associé !"});
}

// The dialog's "copy" choice: the sender gets the same message, its file included, not counted.
TEST_P(QLMUserFacturesMailTest, TheSendersCopyIsTheSameMessageAndIsNotCounted)
{
    ASSERT_TRUE(sServers.Ready()) << "no loopback SMTP server (python3-aiosmtpd)";
    sServers.plain.Clear();
    Store("F1", kEtatFacture, Client("Martin", "Paul", "Martin", "paul@example.org"));
    std::ofstream(Folder(false) / "F1.pdf") << "%PDF-1.4 un";
    SelectAll();
    ASSERT_TRUE(list.SendDocumentsByMail());
    CPSMTPMailSender sender([](CPSMTPAccount& out) {
        out.server = "127.0.0.1";
        out.port = sServers.plain.port;
    });
    CPMailSender* previous = CPSetMailSender(&sender);
    std::vector<QLMMailRecipient> back(1);
    back[0].position = 1;
    Str255 text;
    back[0].address.Assign(CPUTF8StringToPString(dialog.recipients[0].c_str(), text));
    dialog.SendAs(back, "Facture <NO FACTURE>", "Bonjour", true);
    CPSetMailSender(previous);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Mail envoyé."}) << "the copy is not counted";
    ASSERT_EQ(sServers.plain.MessageCount(), 2) << sender.GetLastError();
    std::map<std::string, nlohmann::json> byTo;
    for (int n = 1; n <= 2; ++n) {
        const nlohmann::json mail = qlm_smtp::ReadMail(sServers.plain.Message(n));
        byTo[mail["to"]] = mail;
    }
    ASSERT_EQ(byTo.count("compta@pelvarion.test"), 1u);
    const nlohmann::json& copy = byTo["compta@pelvarion.test"];
    EXPECT_EQ(copy["subject"], "Facture F1");
    ASSERT_EQ(copy["enclosures"].size(), 1u);
    EXPECT_EQ(copy["enclosures"][0]["name"], "F1.pdf");
    EXPECT_EQ(byTo["Paul Martin <paul@example.org>"]["subject"], "Facture F1");
}

// A document without client, a client without address, a document without file: each is named in a note and
// no dialog opens.
TEST_P(QLMUserFacturesMailTest, AMissingClientAddressOrFileStopsTheMailingWithItsNote)
{
    const ResID blanc = Client("Blanc", "", "Blanc", "   ");
    const ResID paul = Client("Martin", "Paul", "Martin", "paul@example.org");
    struct Case {
        const char* number;
        uint8_t etat;
        ResID client;
        const char* note;
    } cases[] = {
        {"D7", kEtatDevis, 0, "Le devis D7 n'a pas de client associé et donc pas d'email !"},
        {"B7", kEtatBonLivraison, 0, "Le bon de livraison B7 n'a pas de client associé et donc pas d'email !"},
        {"F7", kEtatFacture, blanc, "Le client Blanc n'a pas d'email !"},
        {"F8", kEtatFacture, paul, "La facture F8 n'a pas de document associé !"},
    };
    for (const Case& c : cases) {
        const uint32_t reference = Store(c.number, c.etat, c.client);
        SelectAll();
        presenter.shown.clear();
        EXPECT_FALSE(list.SendDocumentsByMail()) << c.number;
        EXPECT_EQ(Shown(), std::vector<std::string>{c.note});
        group.DeleteFacture(reference);
    }
    EXPECT_EQ(dialog.opened, 0);
}

// The variables of a document: numbers and dates by stage, the names of its client, exact names only.
TEST_P(QLMUserFacturesMailTest, TheDocumentVariablesFollowItsStage)
{
    const ResID paul = Client("Martin", "Paul", "Martin", "paul@example.org");
    FactureHeader h;
    InitFactureHeader(h);
    h.Set(H::etat, uint8_t(kEtatBonLivraison));
    h.SetText(H::no_bl, std::string_view("B12"));
    h.SetText(H::numero, std::string_view("F12"));
    h.Set(H::date_bl, CPMakeDate(2, 3, 2026));
    h.Set(H::client, paul);
    QLMUserFactureMailVarProvider variables(group, &h);
    struct Case {
        const char* name;
        bool answered;
        const char* value;
    } cases[] = {
        {"NO DOCUMENT", true, "B12"}, {"NO FACTURE", true, "F12"},        {"NO BL", true, "B12"},
        {"DATE DOCUMENT", true, "02/03/26"}, {"NOM COMPLET", true, "Paul Martin"}, {"EMAIL", true, "paul@example.org"},
        {"nom", false, ""},
    };
    for (const Case& c : cases) {
        Str255 name, value = {0};
        EXPECT_EQ(variables.GetVariableValue(CPSetPString(name, c.name), false, value), c.answered) << c.name;
        if (c.answered) {
            EXPECT_EQ(CPPStringToUTF8String(value), c.value) << c.name;
        }
    }
    h.Set(H::etat, uint8_t(0));
    Str255 name, value = {0};
    EXPECT_FALSE(variables.GetVariableValue(CPSetPString(name, "NO DOCUMENT"), false, value))
        << "another state leaves the text as written";
}

INSTANTIATE_TEST_SUITE_P(Groups, QLMUserFacturesMailTest, ::testing::Values(QLMTestGroupKind::kOnDisk),
                         QLMTestGroupKindName);

} // namespace file_qlm_user_factures_mail_test
