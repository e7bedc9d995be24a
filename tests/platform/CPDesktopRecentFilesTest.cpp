// The desktop's recent files list: a new list, another program's list kept
// whole around the entries added, a list that is no list left alone.
#include "platform/CPDesktopRecentFiles.h"

#include "core/CPAtomicFile.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both strings come back from the list unchanged: the first as the application's name attribute,
// the second as its exec, which the new list's test compares with no quotes added around it.
const CPDesktopApplication kApp{"org.quillmont.quillmont", "quillmont %u"};

// Values that XPath finds in the list, with the freedesktop prefixes.
std::vector<std::string> Find(const std::string& path, const std::string& expression)
{
    std::vector<std::string> values;
    // XML_PARSE_NONET keeps libxml from going to the network for anything the list refers to.
    xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    // A list that does not parse gives one odd value instead of none, so a comparison fails with a
    // telling text and cannot pass for a list without matches.
    if (!doc)
        return {"(unreadable)"};
    xmlXPathContext* context = xmlXPathNewContext(doc);
    // XPath matches the namespace's address, not its prefix: "bookmark:group" here also finds an
    // element written "bk:group" in the file. Without the two registrations, every expression with
    // a prefix would fail to evaluate.
    xmlXPathRegisterNs(context, BAD_CAST "bookmark", BAD_CAST "http://www.freedesktop.org/standards/desktop-bookmarks");
    xmlXPathRegisterNs(context, BAD_CAST "mime", BAD_CAST "http://www.freedesktop.org/standards/shared-mime-info");
    xmlXPathObject* result = xmlXPathEvalExpression(BAD_CAST expression.c_str(), context);
    // An expression that fails gives no result, and one that matches nothing may give no node set;
    // both end as an empty vector.
    if (result && result->nodesetval)
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            // Works for attributes and elements alike and returns an allocated copy, which xmlFree
            // must release once the string has its own.
            xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
            values.emplace_back(reinterpret_cast<const char*>(text));
            xmlFree(text);
        }
    // The result's nodes point into the document, so the document is freed last.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    xmlFreeDoc(doc);
    return values;
}

// Gives each test a temporary folder of its own. The list's path lies in a "share" folder that
// SetUp does not make: a test either makes it first or relies on CPNoteDesktopRecentFile to do so.
struct DesktopRecentFiles : ::testing::Test {
    void SetUp() override
    {
        // mkdtemp writes the folder's name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/qlm-xbel-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        list = (dir / "share" / "recently-used.xbel").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string list;
};

TEST(CPDesktopRecentFilesPathTest, FromTheEnvironment)
{
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. From then on the
    // two old pointers only tell whether the variable was set.
    const std::string savedData = oldData ? oldData : "", savedHome = oldHome ? oldHome : "";
    // An absolute data folder is used as it is; an empty or relative one counts as unset and gives
    // way to .local/share under the home folder. With neither a data folder nor a home, the path
    // is empty.
    struct Case {
        const char* data;
        const char* home;
        std::string path;
    } cases[] = {
        {"/x/data", "/home/u", "/x/data/recently-used.xbel"},
        {"", "/home/u", "/home/u/.local/share/recently-used.xbel"},
        {"relative/data", "/home/u", "/home/u/.local/share/recently-used.xbel"},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        if (c.data)
            setenv("XDG_DATA_HOME", c.data, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(CPDesktopRecentFilesPath(), c.path) << (c.data ? c.data : "(none)");
    }
    // A variable that was unset is unset again and not left empty, so later tests find the
    // environment as it was.
    oldData ? setenv("XDG_DATA_HOME", savedData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST(CPFileURLTest, ReservedBytesAreEncoded)
{
    // Encoding goes byte by byte: "è" is C3 A8 in UTF-8 and becomes %C3%A8. Slashes, letters,
    // digits and - . _ ~ stay as they are, while & and ' are encoded too. A percent sign in a name
    // becomes %25, or a reader would take it for the start of an escape.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/Pelvarion.soc", "file:///home/u/Pelvarion.soc"},
        {"/a b/Compte courant.cpt", "file:///a%20b/Compte%20courant.cpt"},
        {"/Mod\xC3\xA8les/x#y?z%", "file:///Mod%C3%A8les/x%23y%3Fz%25"},
        {"/r&d/<a>'\"", "file:///r%26d/%3Ca%3E%27%22"},
        {"/~user/a-b_c.d", "file:///~user/a-b_c.d"},
    };
    for (const auto& [path, url] : cases)
        EXPECT_EQ(CPFileURL(path), url) << path;
}

TEST_F(DesktopRecentFiles, ANewListIsPrivateAndHoldsTheFile)
{
    ASSERT_TRUE(CPNoteDesktopRecentFile(list, "/d/Compte courant.cpt", "application/x-quillmont-compte", kApp));
    struct stat status {};
    ASSERT_EQ(stat(list.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions: read and
    // write for the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(Find(list, "/xbel/bookmark/@href"), std::vector<std::string>{"file:///d/Compte%20courant.cpt"});
    EXPECT_EQ(Find(list, "//mime:mime-type/@type"), std::vector<std::string>{"application/x-quillmont-compte"});
    EXPECT_EQ(Find(list, "//bookmark:application/@name"), std::vector<std::string>{"org.quillmont.quillmont"});
    EXPECT_EQ(Find(list, "//bookmark:application/@exec"), std::vector<std::string>{"quillmont %u"});
    EXPECT_EQ(Find(list, "//bookmark:application/@count"), std::vector<std::string>{"1"});
    const std::vector<std::string> added = Find(list, "/xbel/bookmark/@added");
    ASSERT_EQ(added.size(), 1u);
    // Twenty characters is a UTC time to the second, such as 2025-01-02T03:04:05Z: ten for the
    // date, the T, eight for the time and the Z.
    EXPECT_EQ(added[0].size(), 20u) << added[0];
    EXPECT_EQ(added[0].back(), 'Z');
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "share"), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(DesktopRecentFiles, AnotherProgramsEntriesStayWhole)
{
    fs::create_directories(dir / "share");
    // Another program's list, with its own prefixes, groups and private flag.
    const std::string other =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbel version=\"1.0\" xmlns:bk=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
        "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <bookmark href=\"file:///d/photo.png\" added=\"2025-01-02T03:04:05.000006Z\"\n"
        "            modified=\"2025-01-02T03:04:05.000006Z\" visited=\"2025-01-02T03:04:05.000006Z\">\n"
        "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"image/png\"/>\n"
        "      <bk:groups><bk:group>Graphics</bk:group></bk:groups>\n"
        "      <bk:applications><bk:application name=\"Eye of GNOME\" exec=\"&apos;eog %u&apos;\"\n"
        "        modified=\"2025-01-02T03:04:05Z\" count=\"7\"/></bk:applications><bk:private/></metadata></info>\n"
        "  </bookmark>\n"
        "  <bookmark href=\"file:///d/Pelvarion.soc\" added=\"2025-01-02T03:04:05Z\" modified=\"2025-01-02T03:04:05Z\"\n"
        "            visited=\"2025-01-02T03:04:05Z\">\n"
        "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"application/octet-stream\"/>\n"
        "      <bk:applications><bk:application name=\"Fichiers\" exec=\"&apos;nautilus %u&apos;\"\n"
        "        modified=\"2025-01-02T03:04:05Z\" count=\"2\"/></bk:applications></metadata></info>\n"
        "  </bookmark>\n"
        "</xbel>\n";
    ASSERT_TRUE(CPWriteFileAtomically(list, other));
    // A mode other than the 0600 of a new list, so that a list replaced by a fresh file without
    // its old mode would show at the end.
    ASSERT_EQ(chmod(list.c_str(), 0640), 0);
    // Noted twice on purpose: the second call must raise the count of the entry the first one
    // changed, not add another. The third call names a file the list does not hold, which goes at
    // the end.
    ASSERT_TRUE(CPNoteDesktopRecentFile(list, "/d/Pelvarion.soc", "application/x-quillmont-groupe", kApp));
    ASSERT_TRUE(CPNoteDesktopRecentFile(list, "/d/Pelvarion.soc", "application/x-quillmont-groupe", kApp));
    ASSERT_TRUE(CPNoteDesktopRecentFile(list, "/d/Caisse.cpt", "application/x-quillmont-compte", kApp));

    EXPECT_EQ(Find(list, "/xbel/bookmark/@href"),
              (std::vector<std::string>{"file:///d/photo.png", "file:///d/Pelvarion.soc", "file:///d/Caisse.cpt"}));
    // The photo's entry as it was.
    EXPECT_EQ(Find(list, "/xbel/bookmark[1]/@added | /xbel/bookmark[1]/@visited"),
              (std::vector<std::string>{"2025-01-02T03:04:05.000006Z", "2025-01-02T03:04:05.000006Z"}));
    EXPECT_EQ(Find(list, "//bookmark:group"), std::vector<std::string>{"Graphics"});
    EXPECT_EQ(Find(list, "/xbel/bookmark[1]//bookmark:application/@count"), std::vector<std::string>{"7"});
    // The parser turns &apos; back into a quote, so this compares the command's meaning and not
    // the way it is escaped in the file.
    EXPECT_EQ(Find(list, "/xbel/bookmark[1]//bookmark:application/@exec"), std::vector<std::string>{"'eog %u'"});
    EXPECT_EQ(Find(list, "/xbel/bookmark[1]//bookmark:private").size(), 1u);
    // The company: the file manager's use kept beside ours, counted twice; its kind now known.
    EXPECT_EQ(Find(list, "/xbel/bookmark[2]/@added"), std::vector<std::string>{"2025-01-02T03:04:05Z"});
    EXPECT_EQ(Find(list, "/xbel/bookmark[2]//bookmark:application/@name"),
              (std::vector<std::string>{"Fichiers", "org.quillmont.quillmont"}));
    // The two values are equal for different reasons: the file manager's 2 was in the list and is
    // untouched, ours comes from the two calls above.
    EXPECT_EQ(Find(list, "/xbel/bookmark[2]//bookmark:application/@count"), (std::vector<std::string>{"2", "2"}));
    // A single value is expected: the given type takes the place of application/octet-stream and
    // is not added beside it.
    EXPECT_EQ(Find(list, "/xbel/bookmark[2]//mime:mime-type/@type"),
              std::vector<std::string>{"application/x-quillmont-groupe"});
    EXPECT_EQ(Find(list, "/xbel/bookmark[3]//bookmark:application/@count"), std::vector<std::string>{"1"});
    struct stat status {};
    ASSERT_EQ(stat(list.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u) << "the list keeps its mode";
}

TEST_F(DesktopRecentFiles, AListThatIsNoListIsLeftAlone)
{
    fs::create_directories(dir / "share");
    // Three ways to be no list: XML cut off before its end, sound XML whose root is not xbel, and
    // bytes that are not XML. The last has its length given because the string would otherwise end
    // at its leading zero byte.
    for (const std::string& text : {std::string("<xbel><bookmark href=\"file:///a\">"), std::string("<?xml version=\"1.0\"?><html/>"),
                                   std::string("\x00\x01 binaire", 9)}) {
        ASSERT_TRUE(CPWriteFileAtomically(list, text));
        EXPECT_FALSE(CPNoteDesktopRecentFile(list, "/d/Pelvarion.soc", "application/x-quillmont-groupe", kApp));
        // Refusing is not enough: the bytes must be the same as before, since the file may belong
        // to another program.
        EXPECT_EQ(CPReadWholeFile(list), text);
    }
    // An empty file is an empty list.
    ASSERT_TRUE(CPWriteFileAtomically(list, ""));
    EXPECT_TRUE(CPNoteDesktopRecentFile(list, "/d/Pelvarion.soc", "application/x-quillmont-groupe", kApp));
    // The list is now an ordinary file, which the last case uses as if it were a folder: nothing
    // can be created below it, so the call must return false.
    EXPECT_EQ(Find(list, "/xbel/bookmark/@href"), std::vector<std::string>{"file:///d/Pelvarion.soc"});
    // A folder that cannot be made.
    EXPECT_FALSE(CPNoteDesktopRecentFile((fs::path(list) / "sous" / "recently-used.xbel").string(), "/d/a.soc",
                                         "application/x-quillmont-groupe", kApp));
}

} // namespace
