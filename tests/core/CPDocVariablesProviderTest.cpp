#include "core/CPDocVariablesProvider.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "core/CPZip.h"

#include "CPCraftedZip.h"
#include "CPFileTestSupport.h"
#include "CPForkedRun.h"
#include "CPTestAlerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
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

// How LibreOffice is asked for a text document's text and a sheet's cells.
const char* const kAsText = "'txt:Text (encoded):UTF8'";
const char* const kAsCSV = "'csv:Text - txt - csv (StarCalc):44,34,76'";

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

    static bool HasLibreOffice() { return Shell("command -v soffice > /dev/null 2>&1") == 0; }
    // LibreOffice converts the files (quoted, each after a blank) into "lu", under their
    // names less the extension; it refuses a document that is not well-formed. A
    // profile of its own: a LibreOffice already running would take the conversion over.
    int ConvertWithLibreOffice(const std::string& format, const std::string& files) const
    {
        return Shell("soffice -env:UserInstallation=file://" + Path("profil") + " --headless --convert-to " + format +
                     " --outdir '" + Path("lu") + "'" + files + " >> '" + Path("soffice.txt") + "' 2>&1");
    }

    // Where LibreOffice is installed, what it reads of each document of the folder (named with whether
    // it is a sheet): a text's text, a sheet's cells as CSV; nothing where it is not.
    std::vector<std::pair<std::string, std::string>>
    ReadWithLibreOffice(const std::vector<std::pair<std::string, bool>>& documents) const
    {
        std::vector<std::pair<std::string, std::string>> read;
        if (!HasLibreOffice())
            return read;
        std::string texts, sheets;
        for (const auto& [name, sheet] : documents)
            (sheet ? sheets : texts) += " '" + Path(name) + "'";
        EXPECT_EQ(texts.empty() ? 0 : ConvertWithLibreOffice(kAsText, texts), 0);
        EXPECT_EQ(sheets.empty() ? 0 : ConvertWithLibreOffice(kAsCSV, sheets), 0);
        // LibreOffice names what it writes after the document, its extension left out.
        for (const auto& [name, sheet] : documents)
            read.emplace_back(name, CPReadTextFile(fFolder.Path() / "lu" /
                                                   (name.substr(0, name.rfind('.')) + (sheet ? ".csv" : ".txt"))));
        return read;
    }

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

// A text template (any file but Word's and Excel's binaries) grows where a
// value is longer than its variable: nothing is cut; a shorter value is still
// padded to the variable's length.
TEST_F(Templates, ATextTemplateKeepsLongValuesWhole)
{
    fValues.values = {{"Banque", "Banque du Port"}, {"Nom", "Dur"}};
    EXPECT_EQ(Fill("lettre.txt", "Chez \xC7" "Banque\xC8, \xC7Nom\xC8.\r", "sortie.txt"), "Chez Banque du Port, Dur  .\r");
    // A binary document keeps its length.
    EXPECT_EQ(Fill("lettre.doc", "\xAB" "Banque\xBB", "sortie", "sortie.doc"), "Banque d");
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

// A package whose index.xml.gz ends before its member's check sum and length
// (RFC 1952), or whose check sum or length does not hold, is refused as a
// damaged archive: nothing asked or written, an earlier output kept. The
// same index whole fills.
TEST_F(Templates, ACutOrDamagedPackageIndexIsRefusedAndNothingWritten)
{
    const fs::path package = fFolder.Path() / "modele.pages";
    std::string xml = "<?xml version=\"1.0\"?>\n<sf:doc xmlns:sf=\"urn:sf\">";
    for (int i = 1; i <= 4000; ++i)
        xml += "<sf:p>Paragraphe " + std::to_string(i) + " du mod\xC3\xA8le</sf:p>";
    xml += "<sf:p>&#xAB;Ville&#xBB;</sf:p></sf:doc>\n";
    CPWriteTextFile(package / "index.xml", xml);
    ASSERT_EQ(Shell("gzip -n '" + (package / "index.xml").string() + "'"), 0);
    const std::string whole = CPReadTextFile(package / "index.xml.gz");
    ASSERT_GT(whole.size(), 100u);
    auto flipped = [&](size_t fromEnd) {
        std::string bytes = whole;
        bytes[bytes.size() - fromEnd] ^= 0x01;
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut to three quarters", whole.substr(0, whole.size() * 3 / 4)},
        {"cut before its check sum", whole.substr(0, whole.size() - 8)},
        {"cut inside its length", whole.substr(0, whole.size() - 2)},
        {"a check sum that does not hold", flipped(8)},
        {"a length that does not hold", flipped(4)},
    };
    const std::vector<std::string> refused = {CPUTF8ToMacRomanBytes(
        "Le modèle « modele.pages » ne peut pas être rempli : son archive est endommagée ou illisible.")};
    fValues.values = {{"Ville", "Orl\x8E" "ans"}};
    CPWriteTextFile(fFolder.Path() / "sortie.pages" / "index.xml", "ancien");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fValues.kinds.clear();
        CPWriteTextFile(package / "index.xml.gz", c.bytes);
        CPRecordingPresenter user;
        EXPECT_FALSE(CPFillDocTemplate(fFolder.Spec("modele.pages"), fFolder.Spec("sortie.pages"), Callback, &fValues));
        EXPECT_EQ(user.shown, refused);
        EXPECT_TRUE(fValues.kinds.empty());
        EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.pages" / "index.xml"), "ancien");
        EXPECT_EQ(std::distance(fs::directory_iterator(fFolder.Path()), {}), 2); // nothing beside them
    }
    CPWriteTextFile(package / "index.xml.gz", whole);
    CPRecordingPresenter user;
    ASSERT_TRUE(CPFillDocTemplate(fFolder.Spec("modele.pages"), fFolder.Spec("sortie.pages"), Callback, &fValues));
    EXPECT_TRUE(user.shown.empty());
    const std::string filled = CPReadTextFile(fFolder.Path() / "sortie.pages" / "index.xml");
    EXPECT_NE(filled.find("Paragraphe 4000 du mod\xC3\xA8le</sf:p><sf:p>Orl&#x00E9;ans</sf:p></sf:doc>"),
              std::string::npos);
    // A file of two members (RFC 1952 allows more than one) is their texts one after the other.
    const fs::path halves = fFolder.Path() / "moities";
    CPWriteTextFile(halves / "a", xml.substr(0, xml.size() / 2));
    CPWriteTextFile(halves / "b", xml.substr(xml.size() / 2));
    ASSERT_EQ(Shell("gzip -nc '" + (halves / "a").string() + "' > '" + (package / "index.xml.gz").string() +
                    "' && gzip -nc '" + (halves / "b").string() + "' >> '" + (package / "index.xml.gz").string() + "'"),
              0);
    fs::remove_all(halves);
    ASSERT_TRUE(CPFillDocTemplate(fFolder.Spec("modele.pages"), fFolder.Spec("sortie.pages"), Callback, &fValues));
    EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.pages" / "index.xml"), filled);
}

// A folder package holding a link, to a file or a folder outside it or to
// itself, is refused as a zip package holding one is, before anything is
// asked or written: an output already there stays as it was, no work copy is
// left, and what the link points to reaches no document. So is the package
// a script fills, before it is copied.
TEST_F(Templates, AFolderPackageHoldingALinkIsRefusedBeforeAnythingIsWritten)
{
    const fs::path package = fFolder.Path() / "modele.pages";
    CPWriteTextFile(fFolder.Path() / "ailleurs" / "secret.txt", "mot de passe");
    const struct {
        const char* what;
        std::string link, target;
    } links[] = {
        {"a file outside", "Data/image.jpg", (fFolder.Path() / "ailleurs" / "secret.txt").string()},
        {"a folder outside", "Data", (fFolder.Path() / "ailleurs").string()},
        {"the package itself", "Data/boucle", package.string()},
    };
    const std::vector<std::string> refused = {CPUTF8ToMacRomanBytes(
        "Le modèle « modele.pages » ne peut pas être rempli : son archive est endommagée ou illisible.")};
    fValues.values = {{"F_CLIENT", "Durand"}};
    for (const auto& l : links) {
        SCOPED_TRACE(l.what);
        fValues.kinds.clear();
        fs::remove_all(package);
        CPWriteTextFile(package / "index.xml", "<?xml version=\"1.0\"?>\n<sf:p>&#xAB;F_CLIENT&#xBB;</sf:p>\n");
        fs::create_directories((package / l.link).parent_path());
        fs::create_symlink(l.target, package / l.link);
        CPWriteTextFile(fFolder.Path() / "sortie.pages" / "index.xml", "ancien");
        CPRecordingPresenter user;
        EXPECT_FALSE(CPFillDocTemplate(fFolder.Spec("modele.pages"), fFolder.Spec("sortie.pages"), Callback, &fValues));
        EXPECT_EQ(user.shown, refused);
        EXPECT_TRUE(fValues.kinds.empty());
        std::vector<std::string> left;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(fFolder.Path() / "sortie.pages"))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"index.xml"});
        EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.pages" / "index.xml"), "ancien");
        EXPECT_EQ(std::distance(fs::directory_iterator(fFolder.Path()), {}), 3); // nothing beside them
    }

    RecordingOpener opener;
    CPWriteTextFile(fFolder.Path() / "modele.pages (Script)", "tell application \"Pages\"\n");
    CPRecordingPresenter user;
    EXPECT_FALSE(fValues.MakeDocument(fFolder.Spec("modele.pages"), fFolder.Spec("copie.pages")));
    EXPECT_EQ(user.shown, refused);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(fFolder.Path() / "copie.pages")));
}

// A flat OpenDocument text whose one paragraph is «F_CLIENT».
std::string FlatTextWithClient()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body>"
           "<office:text><text:p>\xC2\xAB" "F_CLIENT\xC2\xBB</text:p></office:text></office:body></office:document>\n";
}

// A filling that an exception ends (a value whose reading fails, memory
// that runs out) leaves nothing beside the output, the output there before
// kept, and says so in one alert naming the document and its template, in
// each kind of template.
TEST_F(Templates, AFillingThatAnExceptionEndsLeavesNothingAndNamesItsTemplate)
{
    static const std::function<void()>* gThrow = nullptr;
    const auto throwing = [](ConstStringPtr, StringPtr, void*, int16_t) -> bool {
        (*gThrow)();
        return false;
    };
    const std::string flat = FlatTextWithClient();
    const struct {
        const char* what;
        std::string templateName, outputName;
        std::function<void(const fs::path&)> make;
        std::function<void(const fs::path&)> keep; // writes the output there before
        std::function<std::string(const fs::path&)> read;
    } kinds[] = {
        {"a package", "modele.pages", "sortie.pages",
         [](const fs::path& at) {
             CPWriteTextFile(at / "index.xml", "<?xml version=\"1.0\"?>\n<sf:p>&#xAB;F_CLIENT&#xBB;</sf:p>\n");
             ASSERT_EQ(Shell("gzip '" + (at / "index.xml").string() + "'"), 0);
         },
         [](const fs::path& at) { CPWriteTextFile(at / "index.xml", "ancien"); },
         [](const fs::path& at) { return CPReadTextFile(at / "index.xml"); }},
        {"a flat OpenDocument", "modele.fodt", "sortie.fodt",
         [&](const fs::path& at) { CPWriteTextFile(at, flat); }, [](const fs::path& at) { CPWriteTextFile(at, "ancien"); },
         [](const fs::path& at) { return CPReadTextFile(at); }},
        {"a text", "modele.txt", "sortie.txt",
         [](const fs::path& at) { CPWriteTextFile(at, "Client : \xC7" "F_CLIENT\xC8\n"); },
         [](const fs::path& at) { CPWriteTextFile(at, "ancien"); }, [](const fs::path& at) { return CPReadTextFile(at); }},
    };
    const struct {
        const char* what;
        std::function<void()> raise;
        std::string shown; // before the text that names the document and its template
    } throws[] = {
        {"a CPException with a code", [] { throw CPException(int16_t(5)); }, "Erreur : 5, "},
        {"another exception", [] { throw std::runtime_error("lecture"); }, ""},
        {"memory run out", [] { throw std::bad_alloc(); }, ""},
    };
    for (const auto& kind : kinds) {
        for (const auto& t : throws) {
            SCOPED_TRACE(std::string(kind.what) + ", " + t.what);
            fs::remove_all(fFolder.Path());
            fs::create_directories(fFolder.Path());
            kind.make(fFolder.Path() / kind.templateName);
            kind.keep(fFolder.Path() / kind.outputName);
            gThrow = &t.raise;
            CPRecordingPresenter user;
            EXPECT_FALSE(CPFillDocTemplate(fFolder.Spec(kind.templateName), fFolder.Spec(kind.outputName), throwing,
                                           nullptr));
            EXPECT_EQ(user.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                      t.shown + "Une erreur est intervenue\u00A0! Le document « " + kind.outputName +
                                      " » n'a pas pu être fait à partir du modèle « " + kind.templateName +
                                      " » : rien n'en a été gardé.")});
            EXPECT_EQ(kind.read(fFolder.Path() / kind.outputName), "ancien");
            std::vector<std::string> beside;
            for (const fs::directory_entry& e : fs::directory_iterator(fFolder.Path()))
                beside.push_back(e.path().filename().string());
            std::sort(beside.begin(), beside.end());
            EXPECT_EQ(beside, (std::vector<std::string>{kind.templateName, kind.outputName}));
        }
    }
    gThrow = nullptr;
}

// An output whose name has the 255 bytes a name may hold is filled, made
// and made again over itself, in each kind of template: the temporaries
// beside it take shorter names, cut where a character begins, and none stays.
TEST_F(Templates, AnOutputNamedWithTheLongestNameIsFilled)
{
    fValues.values = {{"F_CLIENT", "Durand"}};
    const std::string flat = FlatTextWithClient();
    // "é" is two bytes: an odd cut falls inside one.
    auto named = [](const std::string& extension) {
        std::string name;
        while (name.size() + 2 + extension.size() <= 255)
            name += "\xC3\xA9";
        return name + std::string(255 - name.size() - extension.size(), 'x') + extension;
    };
    const struct {
        const char* what;
        std::string templateName, extension, filled;
        std::function<void(const fs::path&)> make;
        std::function<std::string(const fs::path&)> read;
    } kinds[] = {
        {"a package", "modele.pages", ".pages", "<sf:p>Durand</sf:p>",
         [](const fs::path& at) {
             CPWriteTextFile(at / "index.xml", "<?xml version=\"1.0\"?>\n<sf:p>&#xAB;F_CLIENT&#xBB;</sf:p>\n");
         },
         [](const fs::path& at) { return CPReadTextFile(at / "index.xml"); }},
        {"a flat OpenDocument", "modele.fodt", ".fodt", "<text:p>Durand</text:p>",
         [&](const fs::path& at) { CPWriteTextFile(at, flat); }, [](const fs::path& at) { return CPReadTextFile(at); }},
        {"a text", "modele.txt", ".txt", "Client : Durand ",
         [](const fs::path& at) { CPWriteTextFile(at, "Client : \xC7" "F_CLIENT\xC8\n"); },
         [](const fs::path& at) { return CPReadTextFile(at); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string output = named(kind.extension);
        ASSERT_EQ(output.size(), 255u);
        fs::remove_all(fFolder.Path());
        fs::create_directories(fFolder.Path());
        kind.make(fFolder.Path() / kind.templateName);
        for (const char* time : {"made", "made again"}) {
            SCOPED_TRACE(time);
            CPRecordingPresenter user;
            EXPECT_TRUE(CPFillDocTemplate(fFolder.Spec(kind.templateName), fFolder.Spec(output), Callback, &fValues));
            EXPECT_TRUE(user.shown.empty()) << (user.shown.empty() ? "" : CPMacRomanBytesToUTF8(user.shown[0]));
            EXPECT_NE(kind.read(fFolder.Path() / output).find(kind.filled), std::string::npos);
            EXPECT_EQ(std::distance(fs::directory_iterator(fFolder.Path()), {}), 2); // nothing beside them
        }
    }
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

// The OpenDocument templates of tests/core/data, as LibreOffice saved them
// (README.md there): a text and a sheet, each with its content.xml deflated
// and stored.
const char* const kPackages[] = {"Modele.odt", "Modele-stocke.odt", "Modele.ods", "Modele-stocke.ods"};

fs::path Fixture(const std::string& name) { return fs::path(QLM_TEST_SOURCE_DIR) / "data" / name; }

std::string EntryText(const fs::path& archive, const std::string& name)
{
    std::vector<uint8_t> bytes;
    CPFileSpec spec;
    CPUTF8PathToFileSpec(archive.string(), spec);
    CPReadZipEntry(spec, name, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<CPZipEntry> Entries(const fs::path& archive)
{
    std::vector<CPZipEntry> entries;
    CPFileSpec spec;
    CPUTF8PathToFileSpec(archive.string(), spec);
    EXPECT_TRUE(CPReadZipEntries(spec, uint64_t(1) << 30, entries)) << archive;
    return entries;
}

// The fixture's package written at path, its content.xml made xml.
void WritePackageWithContent(const std::string& fixture, const std::string& xml, const fs::path& path)
{
    std::vector<CPZipEntry> entries = Entries(Fixture(fixture));
    for (CPZipEntry& entry : entries)
        if (entry.name == "content.xml")
            entry.bytes.assign(xml.begin(), xml.end());
    std::string bytes;
    EXPECT_TRUE(CPMakeZipArchive(entries, bytes));
    CPWriteTextFile(path, bytes);
}

// A template saved by LibreOffice is filled inside its archive: its text and
// its header or footer as the flat kinds are, the package written anew whole,
// every other entry as it was, and its "mimetype" first, stored, where
// readers look for it.
TEST_F(Templates, OpenDocumentPackagesAreFilledInsideTheirArchiveWhole)
{
    fValues.values = {{"F_NUMERO", "F2026-007"},
                      {"F_CLIENT", "\x83tablissements Dupont & Fils, Orl\x8E" "ans"},
                      {"F_LLIB1", "Vis <M6> \"inox\""},
                      {"F_LTOTAL1", "12,50"},
                      {"F_TOTALTTC", "1 234,56"},
                      {"S_SOCIETE", "Pelvarion SARL"}};
    for (const std::string name : kPackages) {
        SCOPED_TRACE(name);
        const std::string output = "sortie-" + name;
        fs::copy_file(Fixture(name), fFolder.Path() / name);
        ASSERT_TRUE(CPFillDocTemplate(fFolder.Spec(name), fFolder.Spec(output), Callback, &fValues));
        EXPECT_EQ(Shell("unzip -tq '" + Path(output) + "' > /dev/null"), 0);
        const std::string bytes = CPReadTextFile(fFolder.Path() / output);
        ASSERT_GT(bytes.size(), 38u);
        const std::string mimetype = EntryText(Fixture(name), "mimetype");
        EXPECT_EQ(bytes.substr(30, 8 + mimetype.size()), "mimetype" + mimetype);
        EXPECT_EQ(bytes[8], 0); // stored

        const std::vector<CPZipEntry> before = Entries(Fixture(name)), after = Entries(fFolder.Path() / output);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(before[i].name);
            EXPECT_EQ(after[i].name, before[i].name);
            EXPECT_EQ(after[i].stored, before[i].stored);
            if (before[i].name != "content.xml" && before[i].name != "styles.xml") {
                EXPECT_TRUE(after[i].bytes == before[i].bytes);
            }
        }
        const std::string content = EntryText(fFolder.Path() / output, "content.xml");
        std::vector<std::string> shown = {"F2026-007", "\xC3\x89tablissements Dupont &amp; Fils, Orl\xC3\xA9" "ans",
                                          "1 234,56"};
        if (name.ends_with(".odt")) // the sheet has no line
            shown.push_back("Vis &lt;M6&gt; \"inox\"");
        for (const std::string& text : shown)
            EXPECT_NE(content.find(text), std::string::npos) << text << "\n" << content;
        EXPECT_EQ(content.find("\xC2\xAB"), std::string::npos);
        const std::string styles = EntryText(fFolder.Path() / output, "styles.xml");
        EXPECT_NE(styles.find("Pelvarion SARL"), std::string::npos);
        EXPECT_EQ(styles.find("\xC2\xAB"), std::string::npos);
        for (const auto& [part, text] : {std::pair{"content.xml", content}, {"styles.xml", styles}}) {
            CPWriteTextFile(fFolder.Path() / part, text);
            EXPECT_EQ(Shell("xmllint --noout '" + Path(part) + "'"), 0) << part;
        }
    }
    for (int16_t kind : fValues.kinds)
        EXPECT_EQ(kind, kCPTemplateWordXML);
}

// A package the program cannot fill whole is refused with why, before any
// value is asked or a byte written: an output already there stays as it was.
TEST_F(Templates, APackageThatCannotBeFilledWholeIsRefusedBeforeAnythingIsWritten)
{
    const std::vector<CPZipEntry> text = Entries(Fixture("Modele.odt"));
    auto with = [&](const std::function<void(std::vector<CPZipEntry>&)>& change) {
        std::vector<CPZipEntry> entries = text;
        change(entries);
        std::string bytes;
        EXPECT_TRUE(CPMakeZipArchive(entries, bytes));
        return bytes;
    };
    auto part = [](std::vector<CPZipEntry>& entries, const std::string& name) -> CPZipEntry& {
        for (CPZipEntry& entry : entries)
            if (entry.name == name)
                return entry;
        return entries.front();
    };
    std::string damaged = CPReadTextFile(Fixture("Modele-stocke.odt"));
    damaged[damaged.find("F_CLIENT")] = 'G'; // its check sum no longer holds
    const std::string whole = CPReadTextFile(Fixture("Modele.odt"));
    const std::string unreadable = "son archive est endommagée ou illisible.";
    const std::string notOpenDocument = "seuls les documents OpenDocument (.odt, .ods) sont remplis dans leur archive.";
    const struct {
        const char* what;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"a damaged entry", damaged, unreadable},
        {"an archive cut short", whole.substr(0, whole.size() / 2), unreadable},
        {"no archive", "\xC7" "F_CLIENT\xC8", unreadable},
        {"an unsafe entry name", with([](auto& e) { e.push_back({"../../ailleurs.xml", {'x'}, false}); }), unreadable},
        {"no mime type", with([](auto& e) { e.erase(e.begin()); }), notOpenDocument},
        {"another mime type",
         with([&](auto& e) {
             const std::string word = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
             part(e, "mimetype").bytes.assign(word.begin(), word.end());
         }),
         notOpenDocument},
        {"no content", with([](auto& e) { std::erase_if(e, [](const CPZipEntry& x) { return x.name == "content.xml"; }); }),
         notOpenDocument},
        {"a password",
         with([&](auto& e) {
             std::vector<uint8_t>& manifest = part(e, "META-INF/manifest.xml").bytes;
             const std::string data = "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\"/>";
             manifest.insert(manifest.end() - 1, data.begin(), data.end());
         }),
         "il est protégé par un mot de passe."},
        {"a variable whose formatting changes",
         with([&](auto& e) {
             std::vector<uint8_t>& content = part(e, "content.xml").bytes;
             std::string xml(content.begin(), content.end());
             const size_t at = xml.find("F_CLIENT");
             xml.replace(at, 8, "F_<text:span text:style-name=\"T1\">CLIENT</text:span>");
             content.assign(xml.begin(), xml.end());
         }),
         "la variable «F_CLIENT» change de mise en forme en son milieu ; retapez-la d'un seul tenant."},
    };
    fValues.values = {{"F_CLIENT", "Durand"}};
    CPWriteTextFile(fFolder.Path() / "sortie.odt", "ancien");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPWriteTextFile(fFolder.Path() / "modele.odt", c.bytes);
        CPRecordingPresenter user;
        EXPECT_FALSE(CPFillDocTemplate(fFolder.Spec("modele.odt"), fFolder.Spec("sortie.odt"), Callback, &fValues));
        EXPECT_EQ(user.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                  "Le modèle « modele.odt » ne peut pas être rempli : " + c.why)});
        EXPECT_TRUE(fValues.kinds.empty());
        EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.odt"), "ancien");
        EXPECT_EQ(std::distance(fs::directory_iterator(fFolder.Path()), {}), 2); // nothing beside them
    }
    // Any zip but a package is refused whatever its name: nothing in it can be filled in place.
    CPWriteTextFile(fFolder.Path() / "lettre.docx", with([](auto& e) { e.erase(e.begin()); }));
    CPRecordingPresenter user;
    EXPECT_FALSE(CPFillDocTemplate(fFolder.Spec("lettre.docx"), fFolder.Spec("sortie.docx"), Callback, &fValues));
    EXPECT_EQ(user.shown.size(), 1u);
    EXPECT_FALSE(fs::exists(fFolder.Path() / "sortie.docx"));
}

// Packages that declare more than a package may hold, a gigabyte of zeros
// among their entries (a megabyte deflated): zip64 sizes whose sum wraps past
// 64 bits to a few bytes, or the zeros' own size. Each is refused as the
// damaged archive it is before anything is inflated, the filling run in a
// child given 64 MiB beyond what it holds.
TEST_F(Templates, APackageDeclaringMoreThanItMayHoldIsRefusedBeforeAnythingIsInflated)
{
    uint32_t crc = 0;
    const std::string zeros = CPDeflatedZeros(1024, crc);
    const uint64_t gigabyte = uint64_t(1) << 30, half = uint64_t(INT64_MAX);
    const std::string empty("\x03\x00", 2);
    const CPCraftedEntry mimetype = CPCraftedStored("mimetype", "application/vnd.oasis.opendocument.text");
    const CPCraftedEntry content = CPCraftedStored("content.xml", EntryText(Fixture("Modele.odt"), "content.xml"));
    const struct {
        const char* what;
        std::vector<CPCraftedEntry> entries;
    } cases[] = {
        {"the zeros and another declared 2^63 - 1",
         {mimetype, content, {"zeros.bin", zeros, crc, half}, {"vide.bin", empty, 0, half}}},
        {"the zeros as they are, two others making up past 2^64",
         {mimetype, content, {"zeros.bin", zeros, crc, gigabyte}, {"a.bin", empty, 0, half},
          {"b.bin", empty, 0, half - gigabyte + 2}}},
        {"the zeros alone as they are", {mimetype, content, {"zeros.bin", zeros, crc, gigabyte}}},
    };
    fValues.values = {{"F_CLIENT", "Durand"}};
    CPWriteTextFile(fFolder.Path() / "sortie.odt", "ancien");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPWriteTextFile(fFolder.Path() / "modele.odt", CPCraftedZip(c.entries));
        ASSERT_LT(fs::file_size(fFolder.Path() / "modele.odt"), uint64_t(2) << 20);
        const CPForkedOutcome outcome = CPRunForked(
            [&] {
                CPRecordingPresenter user;
                const bool filled =
                    CPFillDocTemplate(fFolder.Spec("modele.odt"), fFolder.Spec("sortie.odt"), Callback, &fValues);
                std::string shown;
                for (const std::string& text : user.shown)
                    shown += text + "\n";
                CPWriteTextFile(fFolder.Path() / "alertes.txt", shown);
                return filled ? 1 : fValues.kinds.empty() ? 0 : 2;
            },
            100, uint64_t(64) << 20);
        EXPECT_TRUE(outcome.exited && outcome.code == 0)
            << "code " << outcome.code << ", signal " << outcome.signal;
        EXPECT_EQ(CPReadTextFile(fFolder.Path() / "alertes.txt"),
                  CPUTF8ToMacRomanBytes("Le modèle « modele.odt » ne peut pas être rempli : son archive est "
                                        "endommagée ou illisible.\n"));
        EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.odt"), "ancien");
        fs::remove(fFolder.Path() / "alertes.txt");
        EXPECT_EQ(std::distance(fs::directory_iterator(fFolder.Path()), {}), 2); // nothing beside them
    }
}

// A package whose entry of ten megabytes inflates to 10 GiB of zeros, both
// headers declaring 1 KiB: refused as damaged once the stream gives more than
// that, in a child allowed two seconds of processor time (inflating it whole
// takes about twenty), nothing asked, nothing written.
TEST_F(Templates, APackageWhoseStreamGivesMoreThanItDeclaresIsRefusedThere)
{
    uint32_t crc = 0;
    const std::string zeros = CPDeflatedZeros(10240, crc);
    CPWriteTextFile(fFolder.Path() / "modele.odt",
                    CPCraftedZip({CPCraftedStored("mimetype", "application/vnd.oasis.opendocument.text"),
                                  CPCraftedStored("content.xml", EntryText(Fixture("Modele.odt"), "content.xml")),
                                  {"Pictures/logo.png", zeros, crc, 1024}}));
    CPWriteTextFile(fFolder.Path() / "sortie.odt", "ancien");
    fValues.values = {{"F_CLIENT", "Durand"}};
    const CPForkedOutcome outcome = CPRunForked(
        [&] {
            CPRecordingPresenter user;
            const bool filled =
                CPFillDocTemplate(fFolder.Spec("modele.odt"), fFolder.Spec("sortie.odt"), Callback, &fValues);
            const std::vector<std::string> refused = {CPUTF8ToMacRomanBytes(
                "Le modèle « modele.odt » ne peut pas être rempli : son archive est endommagée ou illisible.")};
            return filled ? 1 : !fValues.kinds.empty() ? 2 : user.shown != refused ? 3 : 0;
        },
        100, 0, 2);
    EXPECT_TRUE(outcome.exited && outcome.code == 0)
        << "code " << outcome.code << ", signal " << outcome.signal
        << (outcome.OverProcessorTime() ? " (past its processor time)" : "");
    EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.odt"), "ancien");
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder.Path()), {}), 2); // nothing beside them
}

// A remark holding every control character, as a third party's may: "\x0B"
// where a word processor breaks a line, "\x01" of a paste.
std::string Remark()
{
    std::string text = "Livraison un\x0B" "Livraison deux\x01 :";
    for (char c = 0; c < 0x20; ++c)
        text += std::string(1, c) + "-";
    return text + "fin\r\nsuite \x8E";
}

// The remark as a document holds it, or as a program reads it back: the
// characters XML has no room for gone, the others kept, tab and line breaks
// in the document's own form (CR LF one line break).
std::string RemarkAsWritten(const std::string& tab, const std::string& lineBreak)
{
    std::string text = "Livraison unLivraison deux :";
    for (char c = 0; c < 0x20; ++c)
        text += (c == '\t' ? tab : c == '\n' || c == '\r' ? lineBreak : std::string()) + "-";
    return text + "fin" + lineBreak + "suite \xC3\xA9";
}

// The kinds of XML template, each with the remark's variable: the text as
// its filled document holds the remark, and whether it is a sheet.
struct XMLKind {
    std::string name, bytes; // bytes empty: the fixture of that name
    std::string part;        // the XML part of a package
    std::string written;
    bool sheet;
};

std::vector<XMLKind> XMLKinds()
{
    const std::string word =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
        "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body><w:p><w:r>"
        "<w:t>Note : \xC2\xAB" "F_CLIENT\xC2\xBB.</w:t></w:r></w:p></w:body></w:wordDocument>\n";
    const std::string excel =
        "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"F\"><Table><Row><Cell>"
        "<Data ss:Type=\"String\">\xC2\xAB" "F_CLIENT\xC2\xBB</Data></Cell></Row></Table></Worksheet></Workbook>\n";
    const std::string tab = "<text:tab/>", lineBreak = "<text:line-break/>";
    return {
        {"Modele.odt", "", "content.xml", RemarkAsWritten(tab, lineBreak), false},
        // A sheet's cell holds a paragraph a line, and its tab as it is: what Calc reads.
        {"Modele.ods", "", "content.xml", RemarkAsWritten("\t", "</text:p><text:p>"), true},
        {"Modele.fodt", "", "", RemarkAsWritten(tab, lineBreak), false},
        {"Modele.fods", "", "", RemarkAsWritten("\t", "</text:p><text:p>"), true},
        {"lettre.xml", word, "", RemarkAsWritten("</w:t><w:tab/><w:t>", "</w:t><w:br/><w:t>"), false},
        {"tableau.xml", excel, "", RemarkAsWritten("&#9;", "&#10;"), true},
    };
}

// Each kind of XML template filled with the remark: every result is a
// document libxml2 reads, the remark's other characters there, its tab and
// line breaks as the kind writes them.
TEST_F(Templates, ControlCharactersOfAValueNeverMakeADocumentNoReaderTakes)
{
    fValues.values = {{"F_CLIENT", Remark()}};
    for (const XMLKind& k : XMLKinds()) {
        SCOPED_TRACE(k.name);
        const std::string output = "sortie-" + k.name;
        if (k.bytes.empty())
            fs::copy_file(Fixture(k.name), fFolder.Path() / k.name);
        else
            CPWriteTextFile(fFolder.Path() / k.name, k.bytes);
        ASSERT_TRUE(CPFillDocTemplate(fFolder.Spec(k.name), fFolder.Spec(output), Callback, &fValues));
        std::string xml = CPReadTextFile(fFolder.Path() / output);
        if (!k.part.empty()) {
            xml = EntryText(fFolder.Path() / output, k.part);
            CPWriteTextFile(fFolder.Path() / ("partie-" + k.name), xml);
        }
        EXPECT_NE(xml.find(k.written), std::string::npos) << xml;
        EXPECT_EQ(Shell("xmllint --noout '" + Path(k.part.empty() ? output : "partie-" + k.name) + "'"), 0);
    }

    // The package index writes its tab and line breaks as they are, and as
    // references in an attribute, where a reader would make them blanks.
    const fs::path package = fFolder.Path() / "modele.pages";
    CPWriteTextFile(package / "index.xml", "<?xml version=\"1.0\"?>\n<sf:doc xmlns:sf=\"urn:sf\"><sf:p sf:t=\"\xC7"
                                           "F_CLIENT\xC8\">&#xAB;F_CLIENT&#xBB;</sf:p></sf:doc>\n");
    ASSERT_TRUE(CPFillDocTemplate(fFolder.Spec("modele.pages"), fFolder.Spec("sortie.pages"), Callback, &fValues));
    const std::string index = CPReadTextFile(fFolder.Path() / "sortie.pages" / "index.xml");
    std::string inText = RemarkAsWritten("\t", "\n"), inAttribute = RemarkAsWritten("&#x0009;", "&#x000A;");
    inText.replace(inText.size() - 2, 2, "&#x00E9;");
    inAttribute.replace(inAttribute.size() - 2, 2, "&#x00E9;");
    EXPECT_NE(index.find("sf:t=\"" + inAttribute + "\">" + inText + "</sf:p>"), std::string::npos) << index;
    EXPECT_EQ(Shell("xmllint --noout '" + (fFolder.Path() / "sortie.pages" / "index.xml").string() + "'"), 0);
}

// Where LibreOffice is installed, it opens each filled document (it refuses
// one that is not well-formed), and reads the remark's tab and line breaks
// back as such: as text from the text documents, a sheet's cell as CSV.
TEST_F(Templates, LibreOfficeOpensADocumentFilledWithControlCharacters)
{
    if (!HasLibreOffice())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    fValues.values = {{"F_CLIENT", Remark()}};
    std::string texts, sheets;
    std::vector<std::string> names;
    for (const XMLKind& k : XMLKinds()) {
        if (k.bytes.empty())
            fs::copy_file(Fixture(k.name), fFolder.Path() / k.name);
        else
            CPWriteTextFile(fFolder.Path() / k.name, k.bytes);
        // Named apart: LibreOffice names what it writes after the document, extension left out.
        const std::string output = "rempli-" + std::to_string(names.size() + 1) + "-" + k.name;
        ASSERT_TRUE(CPFillDocTemplate(fFolder.Spec(k.name), fFolder.Spec(output), Callback, &fValues)) << k.name;
        (k.sheet ? sheets : texts) += " '" + Path(output) + "'";
        names.push_back(output.substr(0, output.rfind('.')));
    }
    ASSERT_EQ(ConvertWithLibreOffice("pdf", texts + sheets), 0);
    ASSERT_EQ(ConvertWithLibreOffice(kAsText, texts), 0);
    ASSERT_EQ(ConvertWithLibreOffice(kAsCSV, sheets), 0);
    size_t n = 0;
    for (const XMLKind& k : XMLKinds()) {
        SCOPED_TRACE(k.name);
        const fs::path read = fFolder.Path() / "lu" / names[n++];
        EXPECT_GT(fs::exists(read.string() + ".pdf") ? fs::file_size(read.string() + ".pdf") : 0, 0u)
            << CPReadTextFile(fFolder.Path() / "soffice.txt");
        const std::string text = CPReadTextFile(read.string() + (k.sheet ? ".csv" : ".txt"));
        EXPECT_NE(text.find(RemarkAsWritten("\t", "\n")), std::string::npos) << text;
    }
}

// A « typed as a quotation mark and never closed opens no variable: the
// mark is written back with every byte after it, unchanged, whether the data
// ends first or another variable's mark comes, past the 255 bytes a name may
// hold. The text as its user sees it, and a sheet: every other variable is
// filled, the rest is the template's byte for byte, and where LibreOffice is
// installed it opens each document and reads the paragraphs after the mark.
TEST_F(Templates, AMarkThatOpensNoVariableKeepsEveryByteAfterIt)
{
    fValues.values = {{"F_NUMERO", "F2026-007"}, {"F_CLIENT", "Durand"}, {"F_LLIB1", "Vis"},
                      {"F_LTOTAL1", "12,50"},    {"F_TOTALTTC", "637,55"}, {"S_SOCIETE", "Pelvarion SARL"}};
    auto filledAsExpected = [&](std::string xml) {
        for (const auto& [name, value] : fValues.values)
            for (size_t at; (at = xml.find("\xC2\xAB" + name + "\xC2\xBB")) != std::string::npos;)
                xml.replace(at, name.size() + 4, value);
        return xml;
    };
    // The paragraph (or a sheet's row) holding the mark, and ten after it.
    auto conditions = [](const std::string& before, const std::string& after) {
        std::string text = before + "Conditions : voir \xC2\xAB Conditions g\xC3\xA9n\xC3\xA9rales " + after;
        for (int n = 1; n <= 10; ++n)
            text += before + "Article " + std::to_string(n) + " : paiement \xC3\xA0 trente jours." + after;
        return text;
    };
    const std::string paragraphs = conditions("<text:p>", "</text:p>");
    const std::string rows = conditions("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>",
                                        "</text:p></table:table-cell></table:table-row>");
    const struct {
        const char* name;
        std::string inserted, unit; // the unit before or after which it goes
    } kinds[] = {{"Modele.fodt", paragraphs, "<text:p"}, {"Modele.odt", paragraphs, "<text:p"},
                 {"Modele.ods", rows, "<table:table-row"}};
    std::vector<std::pair<std::string, bool>> documents; // for LibreOffice, with whether each is a sheet
    int made = 0;
    for (const auto& k : kinds)
        for (const bool last : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (last ? ", the mark after the variables" : ", before them"));
            const bool package = !std::string(k.name).ends_with(".fodt");
            std::string xml = package ? EntryText(Fixture(k.name), "content.xml") : CPReadTextFile(Fixture(k.name));
            // After the unit holding the last variable, or before the one holding the first.
            const size_t variable = xml.find(last ? "F_TOTALTTC" : "F_NUMERO");
            const size_t unitStart = xml.rfind(k.unit, variable);
            const std::string end = "</" + k.unit.substr(1) + ">";
            const size_t at = last ? xml.find(end, variable) + end.size() : unitStart;
            ASSERT_NE(unitStart, std::string::npos);
            xml.insert(at, k.inserted);
            const std::string templateName = "modele-" + std::to_string(++made) + "-" + k.name;
            if (package)
                WritePackageWithContent(k.name, xml, fFolder.Path() / templateName);
            else
                CPWriteTextFile(fFolder.Path() / templateName, xml);
            const std::string output = "rempli-" + std::to_string(made) + "-" + k.name;
            ASSERT_TRUE(CPFillDocTemplate(fFolder.Spec(templateName), fFolder.Spec(output), Callback, &fValues));
            const std::string filled =
                package ? EntryText(fFolder.Path() / output, "content.xml") : CPReadTextFile(fFolder.Path() / output);
            EXPECT_EQ(filled, filledAsExpected(xml));
            CPWriteTextFile(fFolder.Path() / "lu-par-xmllint.xml", filled);
            EXPECT_EQ(Shell("xmllint --noout '" + Path("lu-par-xmllint.xml") + "'"), 0);
            documents.emplace_back(output, std::string(k.name).ends_with(".ods"));
        }

    // The package index keeps every byte after an open mark, in its text or in an attribute.
    const std::pair<std::string, std::string> marks[] = {{"<sf:p>&#xAB; suite ", "</sf:p>"},
                                                         {"<sf:p sf:t=\"\xC7 suite ", "\"></sf:p>"}};
    for (const auto& [mark, close] : marks) {
        SCOPED_TRACE(mark);
        const std::string index = "<?xml version=\"1.0\"?>\n<sf:doc xmlns:sf=\"urn:sf\"><sf:p>&#xAB;F_CLIENT&#xBB;</sf:p>" +
                                  mark + std::string(300, 'x') + close + "</sf:doc>\n";
        fs::remove_all(fFolder.Path() / "sortie.pages");
        CPWriteTextFile(fFolder.Path() / "modele.pages" / "index.xml", index);
        ASSERT_TRUE(CPFillDocTemplate(fFolder.Spec("modele.pages"), fFolder.Spec("sortie.pages"), Callback, &fValues));
        std::string expected = index;
        expected.replace(expected.find("&#xAB;F_CLIENT&#xBB;"), 20, "Durand");
        EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.pages" / "index.xml"), expected);
    }

    for (const auto& [name, text] : ReadWithLibreOffice(documents)) {
        SCOPED_TRACE(name);
        EXPECT_NE(text.find("Conditions : voir \xC2\xAB Conditions g\xC3\xA9n\xC3\xA9rales"), std::string::npos)
            << text << CPReadTextFile(fFolder.Path() / "soffice.txt");
        EXPECT_NE(text.find("Article 10 : paiement \xC3\xA0 trente jours."), std::string::npos) << text;
        EXPECT_NE(text.find("637,55"), std::string::npos) << text;
    }
}

// Ten paragraphs of a kind's text: a « left open in the first, a » in the
// ninth, a variable after it; open, close, the variable and "à" as the kind
// writes them.
std::string AcrossParagraphs(const std::string& before, const std::string& after, const std::string& open,
                             const std::string& close, const std::string& variable, const std::string& a)
{
    std::string text = before + "Conditions : voir " + open + " Conditions de vente" + after;
    for (int n = 2; n <= 8; ++n)
        text += before + "Article " + std::to_string(n) + " : paiement " + a + " trente jours." + after;
    return text + before + "fin des conditions " + close + ", client " + variable + "." + after;
}

// A « in one paragraph and a » in a later one name no variable: what lies
// between them is kept byte for byte in every kind of template, each other
// variable filled, every XML kind still well-formed and, where LibreOffice is
// installed, read back with every paragraph.
TEST_F(Templates, MarksAcrossParagraphsNameNoVariableAndKeepEveryParagraphInEveryKind)
{
    fValues.values = {{"F_NUMERO", "F2026-007"}, {"F_CLIENT", "Durand"}, {"F_LLIB1", "Vis"},
                      {"F_LTOTAL1", "12,50"},    {"F_TOTALTTC", "637,55"}, {"S_SOCIETE", "Pelvarion SARL"}};
    auto utf8 = [](const std::string& before, const std::string& after) {
        return AcrossParagraphs(before, after, "\xC2\xAB", "\xC2\xBB", "\xC2\xAB" "F_CLIENT\xC2\xBB", "\xC3\xA0");
    };
    const std::string cell = "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>";
    const std::string cellEnd = "</text:p></table:table-cell></table:table-row>";
    const std::string word =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
        "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>" +
        utf8("<w:p><w:r><w:t>", "</w:t></w:r></w:p>") + "</w:body></w:wordDocument>\n";
    const std::string excel =
        "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"F\"><Table>" +
        utf8("<Row><Cell><Data ss:Type=\"String\">", "</Data></Cell></Row>") + "</Table></Worksheet></Workbook>\n";
    const std::string index = "<?xml version=\"1.0\"?>\n<sf:doc xmlns:sf=\"urn:sf\">" +
                              AcrossParagraphs("<sf:p>", "</sf:p>", "&#xAB;", "&#xBB;", "&#xAB;F_CLIENT&#xBB;", "&#x00E0;") +
                              "</sf:doc>\n";
    const struct {
        std::string name;
        std::string bytes;     // the template's text, or the paragraphs put in the fixture of that name
        std::string open, close;
        bool xml, sheet;
        bool inPlace;          // a value padded to its variable's length
    } kinds[] = {
        {"Modele.fodt", utf8("<text:p>", "</text:p>"), "\xC2\xAB", "\xC2\xBB", true, false, false},
        {"Modele.odt", utf8("<text:p>", "</text:p>"), "\xC2\xAB", "\xC2\xBB", true, false, false},
        {"Modele.fods", utf8(cell, cellEnd), "\xC2\xAB", "\xC2\xBB", true, true, false},
        {"Modele.ods", utf8(cell, cellEnd), "\xC2\xAB", "\xC2\xBB", true, true, false},
        {"lettre.xml", word, "\xC2\xAB", "\xC2\xBB", true, false, false},
        {"tableau.xml", excel, "\xC2\xAB", "\xC2\xBB", true, true, false},
        {"index.xml", index, "&#xAB;", "&#xBB;", true, false, false},
        {"index.xml.gz", index, "&#xAB;", "&#xBB;", true, false, false},
        {"lettre.txt", AcrossParagraphs("", "\r", "\xC7", "\xC8", "\xC7" "F_CLIENT\xC8", "\x88"), "\xC7", "\xC8", false,
         false, true},
        {"lettre.doc", AcrossParagraphs("", "\r", "\xAB", "\xBB", "\xAB" "F_CLIENT\xBB", "\xE0"), "\xAB", "\xBB", false,
         false, true},
    };
    std::vector<std::pair<std::string, bool>> documents; // for LibreOffice, with whether each is a sheet
    int made = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const bool fixture = k.name.starts_with("Modele.");
        const bool package = k.name.ends_with(".odt") || k.name.ends_with(".ods");
        const bool index = k.name.starts_with("index.");
        std::string xml = k.bytes;
        if (fixture) {
            // After the paragraph or the row that holds the last variable.
            xml = package ? EntryText(Fixture(k.name), "content.xml") : CPReadTextFile(Fixture(k.name));
            const std::string end = k.sheet ? "</table:table-row>" : "</text:p>";
            xml.insert(xml.find(end, xml.find("F_TOTALTTC")) + end.size(), k.bytes);
        }
        const std::string templateName = "modele-" + std::to_string(++made) + (index ? ".pages" : "-" + k.name);
        const std::string output = "rempli-" + std::to_string(made) + (index ? ".pages" : "-" + k.name);
        if (package) {
            WritePackageWithContent(k.name, xml, fFolder.Path() / templateName);
        } else if (index) {
            CPWriteTextFile(fFolder.Path() / templateName / "index.xml", xml);
            if (k.name.ends_with(".gz")) {
                ASSERT_EQ(Shell("gzip '" + Path(templateName + "/index.xml") + "'"), 0);
            }
        } else {
            CPWriteTextFile(fFolder.Path() / templateName, xml);
        }
        CPRecordingPresenter user;
        if (!CPFillDocTemplate(fFolder.Spec(templateName), fFolder.Spec(output), Callback, &fValues)) {
            ADD_FAILURE() << "not filled";
            continue;
        }
        EXPECT_TRUE(user.shown.empty());
        const std::string filledPath = index ? output + "/index.xml" : output;
        const std::string filled = package ? EntryText(fFolder.Path() / output, "content.xml")
                                           : CPReadTextFile(fFolder.Path() / filledPath);
        std::string expected = xml;
        for (const auto& [name, value] : fValues.values) {
            const std::string variable = k.open + name + k.close;
            std::string written = value;
            if (k.inPlace)
                written.resize(std::max(value.size(), name.size() + 2), ' ');
            for (size_t at; (at = expected.find(variable)) != std::string::npos;)
                expected.replace(at, variable.size(), written);
        }
        EXPECT_EQ(filled, expected);
        if (k.xml) {
            CPWriteTextFile(fFolder.Path() / "lu-par-xmllint.xml", filled);
            EXPECT_EQ(Shell("xmllint --noout '" + Path("lu-par-xmllint.xml") + "'"), 0);
        }
        if (k.xml && !index)
            documents.emplace_back(output, k.sheet);
    }

    for (const auto& [name, text] : ReadWithLibreOffice(documents)) {
        SCOPED_TRACE(name);
        EXPECT_NE(text.find("Conditions : voir \xC2\xAB Conditions de vente"), std::string::npos)
            << text << CPReadTextFile(fFolder.Path() / "soffice.txt");
        for (int n = 2; n <= 8; ++n)
            EXPECT_NE(text.find("Article " + std::to_string(n) + " : paiement \xC3\xA0 trente jours."),
                      std::string::npos)
                << text;
        EXPECT_NE(text.find("fin des conditions \xC2\xBB, client Durand."), std::string::npos) << text;
    }
}

// In a package's index, a mark that a second one follows before any close,
// in the text or in an attribute (0xC7, the first byte of "Ǎ" in UTF-8),
// opened no variable: the text from it is kept, the second one is filled, and
// the index stays well-formed, its "Ȁ" (0xC8 0x80) whole; at the start, past
// 255 bytes and past 65,536, expanded or not.
TEST_F(Templates, APackageIndexKeepsTheTextFromAMarkThatASecondOneFollows)
{
    fValues.values = {{"Nom", "ABCDE"}};
    const std::pair<const char*, std::string> bodies[] = {
        {"in the text", "<sf:p>&#xAB;APRES premier paragraphe</sf:p><sf:p>Client &#xAB;Nom&#xBB; ici</sf:p>"},
        {"in an attribute", "<sf:p sf:style=\"Titre \xC7\x8D\">Client &#xAB;Nom&#xBB; ici</sf:p>"},
        {"in an attribute, Ȁ after it", "<sf:p sf:style=\"\xC7\x8Dx \xC8\x80\">Client &#xAB;Nom&#xBB; ici</sf:p>"},
    };
    for (const auto& [what, body] : bodies)
        for (const size_t before : {size_t(0), size_t(300), size_t(70000)})
            for (const bool gz : {false, true}) {
                SCOPED_TRACE(std::string(what) + ", after " + std::to_string(before) + (gz ? ", gzipped" : ""));
                const std::string index = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sl:document xmlns:sl=\"urn:sl\" "
                                          "xmlns:sf=\"urn:sf\"><sf:p>" + std::string(before, 'x') + "</sf:p>" + body +
                                          "</sl:document>\n";
                fs::remove_all(fFolder.Path() / "modele.pages");
                fs::remove_all(fFolder.Path() / "sortie.pages");
                CPWriteTextFile(fFolder.Path() / "modele.pages" / "index.xml", index);
                if (gz) {
                    ASSERT_EQ(Shell("gzip '" + Path("modele.pages/index.xml") + "'"), 0);
                }
                ASSERT_TRUE(
                    CPFillDocTemplate(fFolder.Spec("modele.pages"), fFolder.Spec("sortie.pages"), Callback, &fValues));
                std::string expected = index;
                expected.replace(expected.find("&#xAB;Nom&#xBB;"), 15, "ABCDE");
                EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.pages" / "index.xml"), expected);
                EXPECT_EQ(Shell("xmllint --noout '" + Path("sortie.pages/index.xml") + "'"), 0);
            }
}

// Every item of a folder, by its path inside it, with its bytes.
std::map<std::string, std::string> FolderItems(const fs::path& folder)
{
    std::map<std::string, std::string> items;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder, ec))
        items[fs::relative(e.path(), folder).string()] = e.is_directory() ? "<dossier>" : CPReadTextFile(e.path());
    return items;
}

// A folder template's items keep their own names, whatever their characters
// (an accent decomposed, Chinese), filled or copied beside its script, into
// an output of such a name too.
TEST_F(Templates, AFolderTemplateKeepsTheNamesOfItsItemsOutsideMacRoman)
{
    fValues.values = {{"Nom", "Durand"}};
    const fs::path package = fFolder.Path() / "D.pages";
    const std::string index = "<?xml version=\"1.0\"?>\n<sf:p>&#xAB;Nom&#xBB;</sf:p>\n";
    CPWriteTextFile(package / "index.xml", index);
    for (const char* name : {"Data/a.jpg", "Data/Donne\xCC\x81" "es.txt", "plan-\xE4\xB8\xAD.txt",
                             "Donne\xCC\x81" "es/b.txt"})
        CPWriteTextFile(package / name, name);
    std::map<std::string, std::string> items = FolderItems(package);
    ASSERT_EQ(items.size(), 7u);

    CPRecordingPresenter user;
    const std::string filled = "rempli-\xE4\xB8\xAD.pages";
    ASSERT_TRUE(CPFillDocTemplate(fFolder.Spec("D.pages"), fFolder.Spec(filled), Callback, &fValues));
    std::map<std::string, std::string> expected = items;
    expected["index.xml"] = "<?xml version=\"1.0\"?>\n<sf:p>Durand</sf:p>\n";
    EXPECT_EQ(FolderItems(fFolder.Path() / filled), expected);

    RecordingOpener opener;
    CPWriteTextFile(fFolder.Path() / "D.pages (Script)", "tell application \"Pages\"\n");
    const std::string copied = "copie-Donne\xCC\x81" "es.pages";
    ASSERT_TRUE(fValues.MakeDocument(fFolder.Spec("D.pages"), fFolder.Spec(copied)));
    EXPECT_EQ(FolderItems(fFolder.Path() / copied), items);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{Path(copied), Path("D.pages (Script)")}));
    EXPECT_TRUE(user.shown.empty());
}

// A package filled or copied beside its script that fails midway (here at an
// item whose copy's path would be longer than a path may be) takes back every
// item it made: the output's folder is left as it was, an output already
// there kept, and the user is told once.
TEST_F(Templates, APackageThatFailsMidwayLeavesTheOutputsFolderAsItWasAndSaysSoOnce)
{
    const fs::path package = fFolder.Path() / "D.pages";
    CPWriteTextFile(package / "index.xml", "<?xml version=\"1.0\"?>\n<sf:p>&#xAB;Nom&#xBB;</sf:p>\n");
    CPWriteTextFile(package / "Data" / "a.jpg", "jpg");
    fs::path deep = package / "Data";
    while ((deep / std::string(100, 'p')).native().size() < kCPMaxPathBytes - 200)
        deep /= std::string(100, 'p');
    CPWriteTextFile(deep / "z.txt", "z");
    // The same item 250 bytes deeper has no path.
    const fs::path out = fFolder.Path() / std::string(250, 'o');
    fs::create_directories(out);
    CPFileSpec output;
    ASSERT_TRUE(CPUTF8PathToFileSpec((out / "copie.pages").string(), output));
    const std::string notMade = CPUTF8ToMacRomanBytes(
        "Le document « copie.pages » n'a pas pu être fait à partir du modèle « D.pages » : rien n'en a été gardé.");
    const fs::path script = fFolder.Path() / "D.pages (Script)";
    for (const bool withScript : {false, true}) {
        SCOPED_TRACE(withScript ? "copied beside its script" : "filled");
        if (withScript)
            CPWriteTextFile(script, "tell application \"Pages\"\n");
        CPRecordingPresenter user;
        EXPECT_FALSE(fValues.MakeDocument(fFolder.Spec("D.pages"), output));
        EXPECT_EQ(user.shown, std::vector<std::string>{notMade});
        EXPECT_TRUE(fs::is_empty(out));
    }
    // Filled, it would take the place of the output there; copied, it goes neither over it nor into it.
    CPWriteTextFile(out / "copie.pages" / "index.xml", "ancien");
    const std::map<std::string, std::string> before = FolderItems(out);
    for (const bool withScript : {false, true}) {
        SCOPED_TRACE(withScript ? "copied beside its script" : "filled");
        if (withScript)
            CPWriteTextFile(script, "tell application \"Pages\"\n");
        else
            fs::remove(script);
        CPRecordingPresenter user;
        EXPECT_FALSE(fValues.MakeDocument(fFolder.Spec("D.pages"), output));
        EXPECT_EQ(user.shown, std::vector<std::string>{withScript ? CPUTF8ToMacRomanBytes(
                                                                        "Le document « copie.pages » existe déjà : il "
                                                                        "est gardé tel quel.")
                                                                  : notMade});
        EXPECT_EQ(FolderItems(out), before);
    }
}

// Each filling that fails says so once, naming the template it refuses or
// the document it could not write, whatever its name holds ("^2" among it);
// an output already there is kept and nothing is left beside it.
TEST_F(Templates, AFillingThatFailsSaysSoOnceWithItsNameAndKeepsAnExistingOutput)
{
    const std::string word = "<?xml version=\"1.0\"?><?mso-application progid=\"Word.Document\"?><w:t>«Nom»</w:t>";
    auto refused = [](const std::string& name, const std::string& why) {
        return "Le modèle « " + name + " » ne peut pas être rempli : " + why;
    };
    auto notMade = [](const std::string& document, const std::string& name) {
        return "Le document « " + document + " » n'a pas pu être fait à partir du modèle « " + name +
               " » : rien n'en a été gardé.";
    };
    const std::string otherXML =
        "ce fichier XML n'est ni un document Word ou Excel enregistré en XML, ni un document OpenDocument à plat.";
    const std::string unreadable = "il est introuvable ou illisible.";
    // A file of the disk that is there and that no read gives anything of, even to root.
    const fs::path noRead = "/proc/self/mem";
    const struct {
        const char* what;
        std::string templ, bytes, output, said;
        bool link = false;
    } cases[] = {
        {"an XML file of another kind", "autre.xml", "<?xml version=\"1.0\"?><racine>«Nom»</racine>", "sortie.xml",
         refused("autre.xml", otherXML)},
        {"its name holding a place of the text", "prix^2.xml", "<?xml version=\"1.0\"?><racine/>", "sortie.xml",
         refused("prix^2.xml", otherXML)},
        {"a missing template", "absent.doc", "", "sortie.doc", refused("absent.doc", unreadable)},
        {"an XML template that cannot be read", "illisible.xml", "", "sortie.xml", refused("illisible.xml", unreadable),
         true},
        {"a text template that cannot be read", "illisible.txt", "", "sortie.txt", refused("illisible.txt", unreadable),
         true},
        {"a folder not named .pages", "dossier", "", "sortie.pages",
         refused("dossier", "seuls les dossiers dont le nom finit par « .pages » sont remplis.")},
        {"a text into a folder that is not there", "a.txt", "«Nom»", "nulle/part/copie^2.txt",
         notMade("copie^2.txt", "a.txt")},
        {"a Word binary into it", "a.doc", "\xAB" "Nom\xBB", "nulle/part/sortie.doc", notMade("sortie.doc", "a.doc")},
        {"a Word XML into it", "a.xml", word, "nulle/part/sortie.xml", notMade("sortie.xml", "a.xml")},
        {"an OpenDocument package into it", "a.odt", CPReadTextFile(Fixture("Modele.odt")), "nulle/part/sortie.odt",
         notMade("sortie.odt", "a.odt")},
    };
    fValues.values = {{"Nom", "Durand"}};
    for (const char* kept : {"sortie.xml", "sortie.doc", "sortie.txt", "sortie.pages/index.xml"})
        CPWriteTextFile(fFolder.Path() / kept, "ancien");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path templ = fFolder.Path() / c.templ;
        if (c.link)
            fs::create_symlink(noRead, templ);
        else if (c.templ == "dossier")
            CPWriteTextFile(templ / "index.xml", "<sf:p>&#xAB;Nom&#xBB;</sf:p>");
        else if (c.templ != "absent.doc")
            CPWriteTextFile(templ, c.bytes);
        const std::map<std::string, std::string> before = FolderItems(fFolder.Path());
        CPRecordingPresenter user;
        EXPECT_FALSE(CPFillDocTemplate(fFolder.Spec(c.templ), fFolder.Spec(c.output), Callback, &fValues));
        EXPECT_EQ(user.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(c.said)});
        EXPECT_EQ(FolderItems(fFolder.Path()), before);
        fs::remove_all(templ);
    }
}

TEST_F(Templates, ScriptCompanionIsOpenedNeverRun)
{
    RecordingOpener opener;
    CPWriteTextFile(fFolder.Path() / "modele.doc", "\xAB" "Client\xBB");
    CPWriteTextFile(fFolder.Path() / "modele.doc (Script)", "#!/bin/sh\n: > '" + Path("ran") + "'\n");
    chmod(Path("modele.doc (Script)").c_str(), 0644);

    CPRecordingPresenter user;
    EXPECT_FALSE(fValues.MakeDocument(fFolder.Spec("modele.doc"), fFolder.Spec("absent/sortie.doc")));
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(user.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                              "Le document « sortie.doc » n'a pas pu être fait à partir du modèle « modele.doc » : "
                              "rien n'en a été gardé.")});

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
    EXPECT_EQ(user.shown.back(), CPUTF8ToMacRomanBytes("Le document « sortie.doc » existe déjà : il est gardé tel quel."));
    EXPECT_EQ(CPReadTextFile(fFolder.Path() / "sortie.doc"), "\xAB" "Client\xBB");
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
