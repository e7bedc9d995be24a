#include "core/CPDocVariablesProvider.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"

#include "CPFileTestSupport.h"
#include "CPTestAlerts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Values by name (Mac Roman); records the kinds it was asked with.
class Values : public CPDocVariablesProvider {
public:
    bool GetDocVariableValue(ConstStringPtr name, StringPtr value, int16_t kind) override
    {
        kinds.push_back(kind);
        const auto it = values.find(std::string(CPPStringView(name)));
        if (it == values.end())
            return false;
        CPSetPString(value, it->second);
        return true;
    }
    std::map<std::string, std::string> values;
    std::vector<int16_t> kinds;
};

class RecordingOpener : public CPFilePanelServices {
public:
    RecordingOpener() : fPrevious(CPSetFilePanelServices(this)) {}
    ~RecordingOpener() override { CPSetFilePanelServices(fPrevious); }
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override { return false; }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override { return false; }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec&) override { return false; }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec& spec) override
    {
        opened.push_back(CPFileSpecToUTF8Path(spec));
        return true;
    }
    std::vector<std::string> opened;

private:
    CPFilePanelServices* fPrevious;
};

int Shell(const std::string& command) { return std::system(command.c_str()); }

class Templates : public ::testing::Test {
protected:
    // Fills a template written with these bytes; the output's bytes, or
    // "<failed>".
    std::string Fill(const std::string& templateName, const std::string& bytes, const std::string& outputName,
                     const std::string& filledName = {})
    {
        CPWriteTextFile(fFolder.Path() / templateName, bytes);
        if (!CPFillDocTemplate(fFolder.Spec(templateName), fFolder.Spec(outputName), Callback, &fValues))
            return "<failed>";
        return CPReadTextFile(fFolder.Path() / (filledName.empty() ? outputName : filledName));
    }
    static bool Callback(ConstStringPtr name, StringPtr value, void* data, int16_t kind)
    {
        return static_cast<Values*>(data)->GetDocVariableValue(name, value, kind);
    }
    std::string Path(const std::string& name) const { return (fFolder.Path() / name).string(); }

    CPTemporaryFolder fFolder;
    Values fValues;
};

TEST_F(Templates, BinaryDocumentsAreFilledInPlace)
{
    fValues.values = {{"Client", "Durand"}, {"Ville", "Orl\x8E" "ans"},
                      {"Prenom", "Jean"}, {"Nom", "Dupont"}};
    const struct {
        std::string bytes, expected;
    } cases[] = {
        {"A\xAB" "Client\xBBZ", "ADurand  Z"},
        {"\xAB#Client\xBB", "   Durand"},
        {"\xABVille\xBB!", "Orl\xE9" "ans!"},   // Windows Latin
        {"\xABPrenom#Nom\xBB", "Jean Dupont "},
        {"\xAB\xBB \xABPr\xE9nom\xBB", "\xAB\xBB \xABPr\xE9nom\xBB"}, // no variables
        {std::string("\xAB\0C\0l\0i\0e\0n\0t\0\xBB\0", 16), std::string("D\0u\0r\0a\0n\0d\0 \0 \0", 16)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fill("lettre.doc", c.bytes, "sortie", "sortie.doc"), c.expected) << c.bytes;
    fValues.values["Client"] = "Dupont-Durand";
    EXPECT_EQ(Fill("lettre.doc", "\xAB" "Client\xBB", "sortie", "sortie.doc"), "Dupont-D");
    for (int16_t kind : fValues.kinds)
        EXPECT_EQ(kind, kCPTemplateInPlace);
}

TEST_F(Templates, FilledDocReadsBackInAWordReader)
{
    fValues.values = {{"Client", "Durand"}};
    ASSERT_EQ(Fill("modele.doc", "Madame, Monsieur \xAB" "Client\xBB,\r", "lettre.doc").size(), 27u);
    CPWriteTextFile(fFolder.Path() / "read.sh", "catdoc '" + Path("lettre.doc") + "' > '" + Path("text.txt") + "'");
    ASSERT_EQ(Shell("sh '" + Path("read.sh") + "'"), 0);
    EXPECT_NE(CPReadTextFile(fFolder.Path() / "text.txt").find("Durand"), std::string::npos);
}

TEST_F(Templates, MacRomanTextAndQuestions)
{
    CPRecordingPresenter user;
    user.typed = "Martin";
    fValues.values = {{"Nom", "Dur"}};
    EXPECT_EQ(Fill("lettre.txt", "\xC7Nom du client\xC8 \xC7\xC0Nom du client ?\xC8 \xC7Nom\xC8", "sortie.txt"),
              "\xC7Nom du client\xC8 Martin" + std::string(12, ' ') + " Dur  ");
    EXPECT_EQ(user.asked, std::vector<std::string>{"Nom du client ?"});
}

TEST_F(Templates, PackageIndexIsExpandedFilledAndEscaped)
{
    fValues.values = {{"Ville", "Orl\x8E" "ans"}, {"Client", "Dupont & Fils"}, {"Titre", "Le \"Petit\" <1>"}};
    const fs::path package = fFolder.Path() / "modele.pages";
    CPWriteTextFile(package / "index.xml",
                    "<?xml version=\"1.0\"?>\n<sf:doc xmlns:sf=\"urn:sf\"><sf:p sf:t=\"\xC7Titre\xC8\">"
                    "&#xAB;Ville&#xBB; &#xAB;Client&#xBB; [&#xAB;Inconnu&#xBB;] &amp; fin</sf:p></sf:doc>\n");
    ASSERT_EQ(Shell("gzip '" + (package / "index.xml").string() + "'"), 0);
    CPWriteTextFile(package / "Contents" / "PkgInfo", "????????");
    CPWriteTextFile(fFolder.Path() / "sortie.pages" / "old", "remplacé"); // an earlier output

    ASSERT_TRUE(CPFillDocTemplate(fFolder.Spec("modele.pages"), fFolder.Spec("sortie"), Callback, &fValues));
    const fs::path out = fFolder.Path() / "sortie.pages";
    EXPECT_FALSE(fs::exists(out / "index.xml.gz"));
    EXPECT_FALSE(fs::exists(out / "old"));
    EXPECT_TRUE(fs::exists(out / "Contents" / "PkgInfo"));
    const std::string index = CPReadTextFile(out / "index.xml");
    EXPECT_NE(index.find("sf:t=\"Le &quot;Petit&quot; &lt;1&gt;\""), std::string::npos) << index;
    EXPECT_NE(index.find(">Orl&#x00E9;ans Dupont &amp; Fils [] &amp; fin<"), std::string::npos) << index;
    EXPECT_EQ(Shell("xmllint --noout '" + (out / "index.xml").string() + "'"), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder.Path()), {}), 2); // no work copy left
    for (int16_t kind : fValues.kinds)
        EXPECT_EQ(kind, kCPTemplatePackage);

    // Not a ".pages" package: refused.
    fs::create_directories(fFolder.Path() / "dossier");
    EXPECT_FALSE(CPFillDocTemplate(fFolder.Spec("dossier"), fFolder.Spec("x"), Callback, &fValues));
}

TEST_F(Templates, WordXMLIsFilledInUTF8AndStaysWellFormed)
{
    fValues.values = {{"Client", "Dupont & Fils"}, {"Ville", "Orl\x8E" "ans"}};
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
                             "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">";
    const std::string filled =
        Fill("lettre.xml", head + "<w:t>\xC2\xAB" "Client\xC2\xBB \xC2\xAB" "Ville\xC2\xBB \xC2\xAB\xC2\xBB</w:t></w:wordDocument>\n",
             "sortie.xml");
    EXPECT_NE(filled.find("<w:t>Dupont &amp; Fils Orl\xC3\xA9" "ans </w:t>"), std::string::npos) << filled;
    EXPECT_EQ(Shell("xmllint --noout '" + Path("sortie.xml") + "'"), 0);

    // An unfinished variable at the end stays as written.
    const std::string open = Fill("fin.xml", head + "</w:wordDocument>\xC2\xAB" "Nom", "fin-sortie.xml");
    EXPECT_EQ(open.substr(open.size() - 5), "\xC2\xAB" "Nom");
}

TEST_F(Templates, FlatOpenDocumentIsFilledInUTF8WholeAndStaysWellFormed)
{
    fValues.values = {{"F_CLIENT", "\x83tablissements Dupont & Fils, Orl\x8E" "ans"}, {"F_TOTALTTC", "637,55"}};
    // The mime type comes after the namespaces, past the first 255 bytes.
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>";
    ASSERT_GT(head.find("office:mimetype"), 255u);
    const std::string body = "<text:p>\xC2\xAB" "F_CLIENT\xC2\xBB</text:p><text:p>Total\xC2\xA0: \xC2\xAB"
                             "F_TOTALTTC\xC2\xBB \xE2\x82\xAC \xC2\xAB" "F_INCONNU\xC2\xBB</text:p>"
                             "</office:text></office:body></office:document>\n";
    for (const char* name : {"facture.fodt", "facture.xml"}) {
        const std::string filled = Fill(name, head + body, std::string("sortie-") + name);
        // Not cut to the variable's width, escaped, in UTF-8; an unknown name goes.
        EXPECT_NE(filled.find("<text:p>\xC3\x89tablissements Dupont &amp; Fils, Orl\xC3\xA9" "ans</text:p>"),
                  std::string::npos)
            << filled;
        EXPECT_NE(filled.find("Total\xC2\xA0: 637,55 \xE2\x82\xAC </text:p>"), std::string::npos)
            << filled;
        EXPECT_EQ(Shell("xmllint --noout '" + Path(std::string("sortie-") + name) + "'"), 0);
    }
    for (int16_t kind : fValues.kinds)
        EXPECT_EQ(kind, kCPTemplateWordXML);
    EXPECT_FALSE(CPIsFlatOpenDocument("<?xml version=\"1.0\"?><office:document-content/>"));
}

TEST_F(Templates, FailedFillingKeepsAnExistingOutput)
{
    CPWriteTextFile(fFolder.Path() / "sortie.xml", "ancien");
    EXPECT_EQ(Fill("autre.xml", "<?xml version=\"1.0\"?><racine/>", "sortie.xml"), "<failed>");
    EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.xml"), "ancien");
    EXPECT_FALSE(CPFillDocTemplate(fFolder.Spec("absent.doc"), fFolder.Spec("sortie.xml"), Callback, &fValues));
    EXPECT_FALSE(CPFillDocTemplate(fFolder.Spec("a.txt"), fFolder.Spec("nulle/part/sortie.txt"), Callback, &fValues));
    EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.xml"), "ancien");
}

TEST_F(Templates, ScriptCompanionIsOpenedNeverRun)
{
    RecordingOpener opener;
    CPWriteTextFile(fFolder.Path() / "modele.doc", "\xAB" "Client\xBB");
    CPWriteTextFile(fFolder.Path() / "modele.doc (Script)", "#!/bin/sh\n: > '" + Path("ran") + "'\n");
    chmod(Path("modele.doc (Script)").c_str(), 0644);

    EXPECT_FALSE(fValues.MakeDocument(fFolder.Spec("modele.doc"), fFolder.Spec("absent/sortie.doc")));
    EXPECT_TRUE(opener.opened.empty());

    ASSERT_TRUE(fValues.MakeDocument(fFolder.Spec("modele.doc"), fFolder.Spec("sortie.doc")));
    EXPECT_EQ(opener.opened, (std::vector<std::string>{Path("sortie.doc"), Path("modele.doc (Script)")}));
    EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.doc"), "\xAB" "Client\xBB"); // copied, not filled
    EXPECT_FALSE(fs::exists(fFolder.Path() / "ran"));
    struct stat info {};
    ASSERT_EQ(stat(Path("modele.doc (Script)").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    // The script's questions reach the provider being edited.
    EXPECT_EQ(CPGetEditedDocProvider(), &fValues);
    fValues.values = {{"Client", "Durand"}};
    Str255 value;
    EXPECT_TRUE(CPGetEditedDocProvider()->GetDocVariableValue(CPPString("Client"), value, kCPTemplateInPlace));
    EXPECT_EQ(std::string(CPPStringView(value)), "Durand");
    {
        Values other;
        EXPECT_FALSE(other.MakeDocument(fFolder.Spec("modele.doc"), fFolder.Spec("sortie.doc"))); // copy refused
    }
    EXPECT_EQ(CPGetEditedDocProvider(), &fValues);
}

TEST_F(Templates, TemplateWithoutScriptIsFilled)
{
    fValues.values = {{"Client", "Durand"}};
    CPWriteTextFile(fFolder.Path() / "modele.doc", "\xAB" "Client\xBB");
    ASSERT_TRUE(fValues.MakeDocument(fFolder.Spec("modele.doc"), fFolder.Spec("sortie")));
    EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.doc"), "Durand  ");
}

}
