/*
 * Checks listing, copying, moving, deleting, the file panels and the search for standard folders
 * against real files. Each test starts from the same small tree in a temporary folder of its own,
 * acts on it through file specs, and reads the result back with std::filesystem or CPReadTextFile,
 * so the calls under test do not vouch for themselves. Steps within a test build on one another: a
 * file renamed or rewritten in one is the input of a later one, so their order matters. Two tests
 * change state of the whole process, the installed panel services and HOME, and have to put it
 * back.
 */
#include "core/CPArray_T.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"

#include "CPFileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Name(const CPFileSpec& spec) { return CPGetUTF8FileName(spec, true); }

// GoogleTest makes a new fixture object for each test, so no test sees what another did to the
// tree, and fTemp removes the folder when the object goes.
class CPFileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The top level ends up with five items: four files, one of them hidden, and the folder
        // sub. The tests below count on these numbers, so an item added here changes them.
        // CPWriteTextFile makes sub and deeper on its way.
        CPWriteTextFile(fTemp.Path() / "b.txt", "bee");
        CPWriteTextFile(fTemp.Path() / "a.txt", "ay");
        CPWriteTextFile(fTemp.Path() / "C.txt", "cee");
        CPWriteTextFile(fTemp.Path() / "sub" / "inner.txt", "inner");
        CPWriteTextFile(fTemp.Path() / "sub" / "deeper" / "deep.txt", "deep");
        CPWriteTextFile(fTemp.Path() / ".hidden", "h");
    }
    // Without an argument this is the temporary folder itself.
    CPFileSpec Spec(const std::string& relative = {}) { return fTemp.Spec(relative); }
    CPTemporaryFolder fTemp;
};

TEST_F(CPFileUtilsTest, TestsAndListing)
{
    EXPECT_TRUE(CPFileExists(Spec("a.txt")));
    EXPECT_FALSE(CPFileExists(Spec("sub")));
    EXPECT_TRUE(CPFolderExists(Spec("sub")));
    EXPECT_FALSE(CPFolderExists(Spec("a.txt")));
    EXPECT_FALSE(CPFileExists(Spec("missing")));

    CPArray_T<CPFileSpec> items;
    // The third argument says whether folders are listed too: false gives the four files, true
    // adds sub and gives five.
    CPListFolder(Spec(), items, false, true);
    std::vector<std::string> names;
    // CPArray_T counts its items from 1, so the loop runs up to and including GetCount().
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPFileSpec item;
        items.GetItem(i, item);
        names.push_back(Name(item));
    }
    // The order is that of the bytes, not of the alphabet: the dot (2E) comes before C (43), and C
    // before a (61).
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "C.txt", "a.txt", "b.txt"}));
    CPListFolder(Spec(), items, true, true);
    EXPECT_EQ(items.GetCount(), 5u);
    // The array still holds five items from the call before, so a count of 0 shows that listing a
    // missing folder clears it.
    CPListFolder(Spec("missing"), items, true, true);
    EXPECT_EQ(items.GetCount(), 0u);

    CPFileSpec item;
    bool isFolder = true;
    // Items are numbered from 1 to 5 here, so 0 and 6 fall just outside on either side.
    EXPECT_FALSE(CPGetFolderItem(Spec(), 0, item, isFolder));
    EXPECT_FALSE(CPGetFolderItem(Spec(), 6, item, isFolder));
    EXPECT_FALSE(CPGetFolderItem(Spec("missing"), 1, item, isFolder));
    int folders = 0;
    // The first number without an item ends the loop, here 6, after sub has been counted as the
    // one folder.
    for (int32_t n = 1; CPGetFolderItem(Spec(), n, item, isFolder); ++n)
        folders += isFolder ? 1 : 0;
    EXPECT_EQ(folders, 1);
    ASSERT_TRUE(CPGetNthFolder(Spec(), 1, item));
    EXPECT_EQ(Name(item), "sub");
    EXPECT_FALSE(CPGetNthFolder(Spec(), 2, item));
    // CPGetNthFile and CPGetNthFolder number their own kind alone: the hidden file counts as one
    // of the four files, and sub is folder 1.
    EXPECT_TRUE(CPGetNthFile(Spec(), 4, item));
    EXPECT_FALSE(CPGetNthFile(Spec(), 5, item));

    EXPECT_FALSE(CPIsFileVisible(Spec(".hidden")));
    EXPECT_TRUE(CPIsFileVisible(Spec("a.txt")));
    EXPECT_EQ(CPGetFileType(Spec("a.txt")), 0u);
    EXPECT_FALSE(CPIsPackage(Spec("sub")));

    EXPECT_TRUE(CPDatesEqual(CPGetFileModificationDate(Spec("a.txt")), CPGetCurrentDate(), false));
    EXPECT_EQ(CPGetFileModificationDate(Spec("missing")), 0u);
    EXPECT_EQ(CPCompareFileModificationDates(Spec("a.txt"), Spec("b.txt")), 0);
}

TEST_F(CPFileUtilsTest, CopiesNeverReplaceExistingItems)
{
    CPFileSpec target;
    // Expects a refusal: the name must be that of a single subfolder, so a slash in it is not
    // taken as a path to create.
    ASSERT_TRUE(CPGetOrCreateSubfolder(Spec(), CPPString("x/y"), target) == false);
    ASSERT_TRUE(CPGetOrCreateSubfolder(Spec(), CPPString("target"), target));

    EXPECT_TRUE(CPCopyFileToFolder(Spec("a.txt"), target, CPPString("copy.txt")));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "target" / "copy.txt"), "ay");
    // The source holds "bee" and the copy already there "ay", so the text read next tells whether
    // the refused call wrote anything.
    EXPECT_FALSE(CPCopyFileToFolder(Spec("b.txt"), target, CPPString("copy.txt")));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "target" / "copy.txt"), "ay");
    EXPECT_FALSE(CPCopyFileToFolder(Spec("missing"), target, CPPString("m.txt")));

    EXPECT_TRUE(CPCopyFolder(Spec("sub"), target, CPPString("sub copy")));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "target" / "sub copy" / "inner.txt"), "inner");
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "target" / "sub copy" / "deeper" / "deep.txt"), "deep");
    // A second copy into the same place stops at the first existing file.
    EXPECT_FALSE(CPCopyFolder(Spec("sub"), target, CPPString("sub copy")));
    EXPECT_TRUE(CPCopyFolderAsPackage(Spec("sub"), target, CPPString("pkg")));
    // A package is copied as what it holds: one holding a link is refused, nothing written.
    fs::create_symlink(fTemp.Path() / "a.txt", fTemp.Path() / "sub" / "deeper" / "lien.txt");
    // The link lies one level down, in deeper, so the check has to go through the whole tree and
    // not just the top of sub.
    EXPECT_FALSE(CPFolderHoldsOnlyFilesAndFolders(Spec("sub")));
    EXPECT_FALSE(CPCopyFolderAsPackage(Spec("sub"), target, CPPString("pkg2")));
    EXPECT_FALSE(fs::exists(fTemp.Path() / "target" / "pkg2"));
    // Takes the link away again, since sub is renamed further down and should be plain files and
    // folders by then.
    fs::remove(fTemp.Path() / "sub" / "deeper" / "lien.txt");
    EXPECT_TRUE(CPFolderHoldsOnlyFilesAndFolders(Spec("sub")));

    EXPECT_TRUE(CPMoveFileToFolder(Spec("b.txt"), target));
    EXPECT_FALSE(fs::exists(fTemp.Path() / "b.txt"));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "target" / "b.txt"), "bee");
    // The new text differs from the "bee" that was moved, so the refused second move can be told
    // from one that replaced the file. This file is then the source for the renaming.
    CPWriteTextFile(fTemp.Path() / "b.txt", "second");
    EXPECT_FALSE(CPMoveFileToFolder(Spec("b.txt"), target));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "target" / "b.txt"), "bee");

    EXPECT_TRUE(CPRenameFile(Spec("b.txt"), CPPString("renamed.txt")));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "renamed.txt"), "second");
    EXPECT_FALSE(CPRenameFile(Spec("renamed.txt"), CPPString("a.txt")));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "a.txt"), "ay");
    // A folder is refused by CPRenameFile and has to go through CPRenameFolder, even though the
    // new name is free.
    EXPECT_FALSE(CPRenameFile(Spec("sub"), CPPString("folder")));
    EXPECT_TRUE(CPRenameFolder(Spec("sub"), CPPString("folder")));
    EXPECT_TRUE(fs::is_directory(fTemp.Path() / "folder"));

    // The first spec is the file replaced and the second the one that supplies the contents: a.txt
    // goes from "ay" to "second".
    EXPECT_TRUE(CPReplaceFile(Spec("a.txt"), Spec("renamed.txt")));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "a.txt"), "second");
    EXPECT_FALSE(CPReplaceFile(Spec("a.txt"), Spec("folder")));
}

// A folder's items are copied under their own names, whatever their
// characters; a copy that fails takes back every item it made, and what the
// place held before stays as it was.
TEST_F(CPFileUtilsTest, AFolderCopyKeepsItsItemsNamesAndTakesBackAFailedOne)
{
    // The first name spells é as a plain e followed by the combining accent CC 81. The literal is
    // cut in two because a hex escape takes in every hex digit after it, and the e of "es" would
    // be read as part of it.
    const std::string decomposed = "Donne\xCC\x81" "es.txt", chinese = "plan-\xE4\xB8\xAD";
    CPWriteTextFile(fTemp.Path() / "sub" / decomposed, "d");
    CPWriteTextFile(fTemp.Path() / "sub" / chinese / "b.txt", "b");
    ASSERT_TRUE(CPCopyFolder(Spec("sub"), Spec(), CPPString("copie")));
    // Looks for the file under the same decomposed bytes, so a copy that rewrote its name with a
    // single é would be missed on a file system that compares names byte by byte.
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "copie" / decomposed), "d");
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "copie" / chinese / "b.txt"), "b");
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "copie" / "deeper" / "deep.txt"), "deep");

    // Lists a folder's whole tree as path=contents, with nothing after the sign for a folder.
    // Comparing two such lists shows an item added, lost or changed.
    auto items = [this](const std::string& folder) {
        std::vector<std::string> found;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(fTemp.Path() / folder))
            found.push_back(fs::relative(e.path(), fTemp.Path() / folder).string() + "=" +
                            (e.is_directory() ? "" : CPReadTextFile(e.path())));
        // The directory iterator promises no order, so two lists of the same tree can be compared
        // only once sorted.
        std::sort(found.begin(), found.end());
        return found;
    };
    // Into a place that holds one of its files already: refused there, the rest it copied taken back.
    CPWriteTextFile(fTemp.Path() / "place" / "deeper" / "deep.txt", "mine");
    CPWriteTextFile(fTemp.Path() / "place" / "autre.txt", "autre");
    // Holds autre.txt=autre, deeper/deep.txt=mine and deeper=, in that order because a slash sorts
    // before the equals sign.
    const std::vector<std::string> before = items("place");
    EXPECT_FALSE(CPCopyFolder(Spec("sub"), Spec(), CPPString("place")));
    EXPECT_EQ(items("place"), before);
    // A place made for the copy goes with it, and the missing folders above it: here a pipe is no file to copy.
    ASSERT_EQ(mkfifo((fTemp.Path() / "sub" / "tube").c_str(), 0600), 0);
    // Neither neuf nor dans exists, so the copy has to make both before it can fail. Opening a
    // pipe for reading waits for a writer, so the copy must look at what kind of item it has
    // before opening it, or this test would hang.
    EXPECT_FALSE(CPCopyFolder(Spec("sub"), Spec("neuf/dans"), CPPString("copie")));
    EXPECT_FALSE(fs::exists(fTemp.Path() / "neuf"));
}

TEST_F(CPFileUtilsTest, DeletingAndEmptying)
{
    EXPECT_FALSE(CPDeleteFolder(Spec("a.txt")));
    EXPECT_TRUE(CPDeleteFile(Spec("a.txt")));
    // The file went with the line before: deleting what is not there counts as a failure.
    EXPECT_FALSE(CPDeleteFile(Spec("a.txt")));
    EXPECT_TRUE(CPDeleteFolder(Spec("sub")));
    EXPECT_FALSE(fs::exists(fTemp.Path() / "sub"));
    CPFileSpec created;
    // Unlike CPGetOrCreateSubfolder, this makes the missing folders on the way as well: n1, then
    // n2, then n3.
    EXPECT_TRUE(CPCreateFolder(Spec("n1/n2/n3"), created));
    EXPECT_TRUE(CPFolderExists(created));
    // Clears out the hidden file and the nested folders too, but keeps the folder itself: is_empty
    // would throw if it were gone.
    EXPECT_TRUE(CPEmptyFolder(Spec()));
    EXPECT_TRUE(fs::is_empty(fTemp.Path()));
    EXPECT_FALSE(CPEmptyFolder(Spec("missing")));
}

// Answers in place of real panels with fixed results and notes what it was given, so a test can
// see both what reached the services and what came back through the calls.
class RecordingServices : public CPFilePanelServices {
public:
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType> types, CPFileSpec& out) override
    {
        typeCount = types.size();
        return CPUTF8PathToFileSpec("/chosen", out);
    }
    // Declines where AskFileToOpen accepts, so a call passed on to the wrong one of the two gives
    // the wrong answer.
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr name, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        // Builds the path from the proposed name, which shows that the name came through: x.grp
        // comes back as /save/x.grp.
        return CPUTF8PathToFileSpec("/save/" + std::string(CPPStringView(name)), out);
    }
    bool RevealItem(const CPFileSpec& spec) override
    {
        revealed = CPFileSpecToUTF8Path(spec);
        return true;
    }
    bool OpenItem(const CPFileSpec& spec) override
    {
        opened = CPFileSpecToUTF8Path(spec);
        return true;
    }
    // Starts at a number the test does not expect, so a count that was not recorded cannot pass
    // for the right one.
    size_t typeCount = 99;
    std::string revealed, opened;
};

TEST_F(CPFileUtilsTest, PanelsAndWorkspaceGoThroughTheInstalledServices)
{
    CPFileSpec out;
    // No services are installed yet, so both calls have to fail by themselves.
    EXPECT_FALSE(CPAskFileToOpen(CPPString("?"), nullptr, nullptr, -1, out));
    EXPECT_FALSE(CPRevealInFinder(Spec("a.txt")));

    RecordingServices services;
    // The services object lives on this test's stack, so the previous pointer must be put back
    // before the test ends. The checks in between are all EXPECT: a failing ASSERT would return at
    // once and leave a pointer to a dead object installed.
    CPFilePanelServices* previous = CPSetFilePanelServices(&services);
    const OSType types[] = {CPFourCC("USR3"), CPFourCC("SOC3")};
    EXPECT_TRUE(CPAskFileToOpen(CPPString("?"), nullptr, types, 2, out));
    EXPECT_EQ(services.typeCount, 2u);
    // A count of -1 reaches the services as an empty list, even though the array passed with it is
    // not null.
    EXPECT_TRUE(CPAskFileToOpen(CPPString("?"), nullptr, types, -1, out));
    EXPECT_EQ(services.typeCount, 0u);
    EXPECT_FALSE(CPAskFileToSelect(CPPString("?"), nullptr, nullptr, 0, out));
    EXPECT_TRUE(CPAskFileToSave(CPPString("?"), CPPString("x.grp"), nullptr, 0, out));
    EXPECT_EQ(CPFileSpecToUTF8Path(out), "/save/x.grp");
    EXPECT_TRUE(CPRevealInFinder(Spec("a.txt")));
    EXPECT_EQ(services.revealed, (fTemp.Path() / "a.txt").string());
    // OpenItem above returns true whatever it gets, so the false here and on the next line comes
    // from a check made before the services are asked.
    EXPECT_FALSE(CPOpenFileSpec(Spec("missing")));
    EXPECT_FALSE(CPOpenFolder(Spec("a.txt")));
    EXPECT_TRUE(CPOpenFolder(Spec("sub")));
    EXPECT_EQ(services.opened, (fTemp.Path() / "sub").string());
    CPSetFilePanelServices(previous);
}

// HOME set for a test, put back after.
class ScopedHome {
public:
    explicit ScopedHome(const fs::path& home)
    {
        // The text is copied, since the pointer from getenv may no longer be good after setenv.
        if (const char* old = std::getenv("HOME"))
            fPrevious = old;
        setenv("HOME", home.c_str(), 1);
    }
    ~ScopedHome()
    {
        if (fPrevious)
            setenv("HOME", fPrevious->c_str(), 1);
        else
            unsetenv("HOME");
    }

private:
    // Empty when HOME was not set at all, which the destructor answers with unsetenv; a HOME set
    // to an empty string is put back as such.
    std::optional<std::string> fPrevious;
};

TEST_F(CPFileUtilsTest, StandardFoldersAndDropbox)
{
    // With HOME in the temporary folder, the search reads the .dropbox and DropBox made here and
    // not those of the person running the tests.
    ScopedHome home(fTemp.Path());
    CPFileSpec out;
    ASSERT_TRUE(CPGetHomeFolder(out));
    EXPECT_EQ(CPFileSpecToUTF8Path(out), fTemp.Path().string());
    EXPECT_TRUE(CPGetTemporaryFolder(out));
    EXPECT_TRUE(CPFolderExists(out));
    EXPECT_TRUE(CPGetApplicationFolder(out));
    EXPECT_TRUE(CPFolderExists(out));

    // No host.db, no DropBox folder: nothing found.
    EXPECT_FALSE(CPFindDropboxFolder(out));
    fs::create_directories(fTemp.Path() / "DropBox");
    // A host.db whose second line is empty leads to the DropBox folder.
    CPWriteTextFile(fTemp.Path() / ".dropbox" / "host.db", "0123456789\n\n");
    ASSERT_TRUE(CPFindDropboxFolder(out));
    EXPECT_EQ(CPFileSpecToUTF8Path(out), (fTemp.Path() / "DropBox").string());
    // Its second line is the Base64 of the folder's UTF-8 path, taken only when that is an existing folder of
    // the user's: a missing one, a file or another user's folder lead to the DropBox folder.
    const std::string path = (fTemp.Path() / "Dropbox \xC3\xA9t\xC3\xA9").string();
    // Writes a new host.db naming the given folder, in place of the one before. Its lines end in a
    // carriage return where the first host.db used line feeds, so both line endings get read.
    const auto name = [&](const std::string& named) {
        const std::string line = CPEncodeBase64(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(named.data()), named.size()), false);
        CPWriteTextFile(fTemp.Path() / ".dropbox" / "host.db", "0123456789\r" + line + "\r");
    };
    // Named once, then looked up three times while the path changes from missing to a file to a
    // folder: host.db stays the same, so only the state of the disk decides.
    name(path);
    ASSERT_TRUE(CPFindDropboxFolder(out));
    EXPECT_EQ(CPFileSpecToUTF8Path(out), (fTemp.Path() / "DropBox").string()) << "missing";
    CPWriteTextFile(path, "not a folder");
    ASSERT_TRUE(CPFindDropboxFolder(out));
    EXPECT_EQ(CPFileSpecToUTF8Path(out), (fTemp.Path() / "DropBox").string()) << "a file";
    // The file has to go first, as a folder cannot be created where a file of that name stands.
    fs::remove(path);
    fs::create_directories(path);
    ASSERT_TRUE(CPFindDropboxFolder(out));
    EXPECT_EQ(CPFileSpecToUTF8Path(out), path);
    // Another user's: a folder given away (as root), else the root folder.
    std::string other = (fTemp.Path() / "Autre").string();
    fs::create_directories(other);
    // Only root may give a folder away, so an ordinary user takes "/", which already exists and
    // normally belongs to root. Either way the folder is there, and its owner is the one reason to
    // refuse it.
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
    else
        other = "/";
    name(other);
    ASSERT_TRUE(CPFindDropboxFolder(out));
    EXPECT_EQ(CPFileSpecToUTF8Path(out), (fTemp.Path() / "DropBox").string()) << "another user's";
}

} // namespace
