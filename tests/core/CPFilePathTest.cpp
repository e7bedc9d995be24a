/*
 * Checks how a file spec is built from text, turned back into text, compared and used on disk.
 * Paths go in as UTF-8 or Mac Roman text and come out as UTF-8, as a Str255 or as a stored record.
 * The UTF-8 path stays whole where the two short forms cannot hold it, so several tests check that
 * those forms fail while the spec itself still works. File operations run in a temporary folder,
 * and the parent folder checks need /tmp to exist. The last test stands apart and covers the byte
 * order of an alias record.
 */
#include "core/CPAliasResource.h"
#include "core/CPDataFormat.h"
#include "core/CPFilePath.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"

#include "CPFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace CPFilePathTest {

namespace {

// Turns a length-prefixed string into a std::string, so that a failed comparison prints readable
// text.
std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// Uses EXPECT because an ASSERT returns without a value and cannot stand in a function that
// returns a spec. After a failed conversion the caller goes on with whatever the spec holds.
CPFileSpec Spec(const std::string& utf8)
{
    CPFileSpec spec;
    EXPECT_TRUE(CPUTF8PathToFileSpec(utf8, spec)) << utf8;
    return spec;
}

TEST(CPFileSpecTest, FileNamesWithAndWithoutExtension)
{
    // Only the last extension is cut, so report.tar.gz gives report.tar. In .profile the whole
    // name counts as extension and nothing is left. A slash at the end does not make the name
    // empty.
    const struct {
        const char* path;
        const char* withExtension;
        const char* without;
    } cases[] = {
        {"/a/b/report.tar.gz", "report.tar.gz", "report.tar"},
        {"/a/.profile", ".profile", ""},
        {"/a/b/folder/", "folder", "folder"},
        {"/a/noext", "noext", "noext"},
    };
    for (const auto& c : cases) {
        Str255 name;
        const CPFileSpec spec = Spec(c.path);
        EXPECT_TRUE(CPGetFileName(spec, name, true));
        EXPECT_EQ(Text(name), c.withExtension) << c.path;
        // The call succeeds even where the name comes out empty, as for .profile, so an empty
        // result is no sign of failure.
        EXPECT_TRUE(CPGetFileName(spec, name, false));
        EXPECT_EQ(Text(name), c.without) << c.path;
    }
}

TEST(CPFileSpecTest, MacRomanAndUTF8FormsOfAPath)
{
    // "café" typed in Mac Roman becomes the UTF-8 name on disk and back.
    CPFileSpec spec;
    // The é is the single byte 8E in Mac Roman and the two bytes C3 A9 in UTF-8.
    ASSERT_TRUE(CPPathToFileSpec(CPPString("/tmp/caf\x8E/r\x8Esum\x8E.txt"), spec));
    EXPECT_EQ(CPFileSpecToUTF8Path(spec), "/tmp/caf\xC3\xA9/r\xC3\xA9sum\xC3\xA9.txt");
    Str255 path;
    ASSERT_TRUE(CPGetFilePath(spec, path));
    EXPECT_EQ(Text(path), "/tmp/caf\x8E/r\x8Esum\x8E.txt");
    EXPECT_EQ(Text(CPPString(spec)), "/tmp/caf\x8E/r\x8Esum\x8E.txt");
    EXPECT_EQ(spec.reference, 0);

    CPStoredFileSpec stored;
    ASSERT_TRUE(CPFileSpecToStored(spec, stored));
    CPFileSpec back;
    ASSERT_TRUE(CPFileSpecFromStored(stored, back));
    EXPECT_TRUE(CPFileSpecsEqual(back, spec));

    // A spec whose Mac Roman field alone was filled still names its path.
    CPFileSpec legacy;
    // Fills the Mac Roman field directly, so the UTF-8 path must be worked out from it when asked
    // for.
    CPSetPString(legacy.path, "/tmp/caf\x8E");
    EXPECT_EQ(CPFileSpecToUTF8Path(legacy), "/tmp/caf\xC3\xA9");

    // The spec still holds the café path here, so this also shows that a refused path empties the
    // spec.
    EXPECT_FALSE(CPPathToFileSpec(CPPString(""), spec));
    EXPECT_TRUE(CPFileSpecIsEmpty(spec));
}

TEST(CPFileSpecTest, PathsWithoutAStoredFormFailClearlyButStayWhole)
{
    // The first path is short but has characters outside Mac Roman. The second is plain ASCII but
    // 5 + 300 + 9 = 314 bytes long, over the 255 a Str255 can hold.
    const std::string japanese = "/tmp/\xE6\x97\xA5\xE6\x9C\xAC/x.txt";
    const std::string longPath = "/tmp/" + std::string(300, 'a') + "/file.txt";
    for (const std::string& utf8 : {japanese, longPath}) {
        const CPFileSpec spec = Spec(utf8);
        EXPECT_EQ(CPFileSpecToUTF8Path(spec), utf8);
        EXPECT_FALSE(CPFileSpecHasStoredForm(spec));
        Str255 path;
        // A length of 3 is put in first, so the 0 found below must have been written by the
        // failing call.
        path[0] = 3;
        EXPECT_FALSE(CPFileSpecToPath(spec, false, path));
        EXPECT_EQ(path[0], 0);
        EXPECT_EQ(CPPString(spec).GetLength(), 0);
        CPStoredFileSpec stored;
        EXPECT_FALSE(CPFileSpecToStored(spec, stored));
        EXPECT_EQ(stored.path[0], 0);
    }
    // Appending keeps every byte instead of cutting the path at 255.
    CPFileSpec spec = Spec(longPath);
    // The text goes after the extension, at the very end: 314 + 9 = 323 bytes.
    ASSERT_TRUE(CPFileSpecAppendToName(spec, CPPString(" (Script)")));
    EXPECT_EQ(CPFileSpecToUTF8Path(spec), longPath + " (Script)");
    // Past the file system's limit nothing is made.
    CPFileSpec tooLong;
    EXPECT_FALSE(CPUTF8PathToFileSpec("/" + std::string(kCPMaxPathBytes, 'x'), tooLong));
    EXPECT_TRUE(CPFileSpecIsEmpty(tooLong));
    // The explicit length of 4 keeps the zero byte inside the string; without it the text would
    // end at "/a".
    EXPECT_FALSE(CPUTF8PathToFileSpec(std::string("/a\0b", 4), tooLong));
    // One slash and kCPMaxPathBytes - 2 letters make kCPMaxPathBytes - 1 bytes, which is accepted.
    // One byte more is refused, and the spec keeps its old path.
    const std::string limit = "/" + std::string(kCPMaxPathBytes - 2, 'x');
    ASSERT_TRUE(CPUTF8PathToFileSpec(limit, tooLong));
    EXPECT_FALSE(CPFileSpecAppendToName(tooLong, CPPString("y")));
    EXPECT_EQ(CPFileSpecToUTF8Path(tooLong), limit);
}

TEST(CPFileSpecTest, NamesInFoldersAndComparisons)
{
    CPFileSpec spec = Spec("/data/group/file.grp");
    ASSERT_TRUE(CPSetFileSpecName(spec, CPPString("other.txt")));
    EXPECT_EQ(CPFileSpecToUTF8Path(spec), "/data/group/other.txt");
    // The slash at the end does not make this a place to put a name in: "group" itself is
    // replaced, giving /data/sub.
    CPFileSpec folder = Spec("/data/group/");
    ASSERT_TRUE(CPSetFileSpecName(folder, CPPString("sub")));
    EXPECT_EQ(CPFileSpecToUTF8Path(folder), "/data/sub");
    // The two calls fail differently: the one that changes a spec leaves it as it was, the one
    // that makes a spec empties its output. Both specs start out filled so that this shows.
    for (const char* bad : {"", "..", ".", "a/b"}) {
        CPFileSpec kept = spec;
        EXPECT_FALSE(CPSetFileSpecName(kept, CPPString(bad))) << bad;
        EXPECT_TRUE(CPFileSpecsEqual(kept, spec));
        CPFileSpec out = spec;
        EXPECT_FALSE(CPMakeFileSpecInFolder(Spec("/tmp"), CPPString(bad), out)) << bad;
        EXPECT_TRUE(CPFileSpecIsEmpty(out)) << bad;
    }

    EXPECT_TRUE(CPFileNameEndsWith(spec, CPPString(".txt"), true));
    EXPECT_FALSE(CPFileNameEndsWith(spec, CPPString(".TXT"), true));
    EXPECT_TRUE(CPFileNameEndsWith(spec, CPPString(".TXT"), false));
    // With the last argument false accents are ignored as well as case, so "resume" matches
    // "Résumé".
    EXPECT_TRUE(CPFileNameEndsWith(Spec("/x/R\xC3\xA9sum\xC3\xA9"), CPPString("resume"), false));
    // The text has 40 characters and the path 21, so a comparison counted back from the end would
    // start before the path does.
    EXPECT_FALSE(CPFileNameEndsWith(spec, CPPString("a longer text than the whole path itself"), false));

    CPFileSpec a = Spec("/x/y");
    CPFileSpec b = Spec("/x/y");
    EXPECT_TRUE(CPFileSpecsEqual(a, b));
    b.reference = 1;
    EXPECT_FALSE(CPFileSpecsEqual(a, b));
    EXPECT_FALSE(CPFileSpecsEqual(a, Spec("/x/Y")));

    CPFileSpec parent;
    // The item itself may be missing, but its parent must exist: /tmp does, the folder in the last
    // case does not.
    EXPECT_TRUE(CPGetParentFolder(Spec("/tmp/nothing-here"), parent));
    EXPECT_EQ(CPFileSpecToUTF8Path(parent), "/tmp");
    EXPECT_TRUE(CPGetParentFolder(Spec("/tmp"), parent));
    EXPECT_EQ(CPFileSpecToUTF8Path(parent), "/");
    EXPECT_FALSE(CPGetParentFolder(Spec("/no-such-folder-qlm/x"), parent));
}

TEST(CPFileSpecTest, FileOperationsUseTheFullPath)
{
    // A name Mac Roman cannot hold still names the right item on disk.
    CPTemporaryFolder temp;
    CPFileSpec folder;
    ASSERT_TRUE(CPGetOrCreateSubfolderUTF8(temp.Spec(), "\xE6\x97\xA5\xE6\x9C\xAC", folder));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "\xE6\x97\xA5\xE6\x9C\xAC"));
    CPWriteTextFile(temp.Path() / "\xE6\x97\xA5\xE6\x9C\xAC" / "a.txt", "x");
    CPFileSpec file;
    // The name given is plain ASCII; the Japanese part comes from the folder's spec, which has to
    // pass on its full UTF-8 path.
    EXPECT_TRUE(CPMakeFileSpecInFolder(folder, CPPString("a.txt"), file));
    EXPECT_TRUE(CPFileExists(file));
    EXPECT_FALSE(CPFileSpecHasStoredForm(file));
    EXPECT_TRUE(CPDeleteFile(file));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "\xE6\x97\xA5\xE6\x9C\xAC" / "a.txt"));
    // An empty spec is acted on by nothing.
    CPFileSpec empty;
    EXPECT_FALSE(CPDeleteFile(empty));
    EXPECT_FALSE(CPFileExists(empty));
    EXPECT_FALSE(CPFolderExists(empty));
    EXPECT_FALSE(CPCreateFolder(empty));
}

TEST(CPFileSpecTest, AliasRecordConvertsItsAliasIdAlone)
{
    CPAliasResource record;
    // Fills the record with a known byte, which shows what CPInitAliasResource leaves alone
    // (fileSpec) and what it clears.
    std::memset(&record, 0xAB, sizeof record);
    CPInitAliasResource(record);
    EXPECT_EQ(record.fileSpec[0], 0xAB);
    EXPECT_EQ(record.fileSpec[69], 0xAB);
    EXPECT_EQ(OSType(record.fileCreator), 0u);
    EXPECT_EQ(record.hasAlias, 0);
    EXPECT_EQ(record.pad, 0);
    EXPECT_EQ(ResID(record.aliasID), 0);

    record.fileType = CPFourCC("TEXT");
    record.aliasID = 0x0102;
    // The values below need a machine whose own byte order differs from the Mac resource one:
    // 0x0102 then becomes 0x0201, while fileType keeps its value.
    const CPDataFormat swapped = CPMacResourceDataFormat();
    const CPDataFormat native = CPNativeDataFormat();
    CPAliasResourceToFormat(record, &native);
    EXPECT_EQ(ResID(record.aliasID), 0x0102);
    CPAliasResourceToFormat(record, &swapped);
    EXPECT_EQ(ResID(record.aliasID), 0x0201);
    EXPECT_EQ(OSType(record.fileType), CPFourCC("TEXT"));
    CPAliasResourceFromFormat(record, &swapped);
    EXPECT_EQ(ResID(record.aliasID), 0x0102);
    // Takes no format and swaps whatever it is given, so a second call would bring 0x0102 back.
    CPSwapAliasResource(record);
    EXPECT_EQ(ResID(record.aliasID), 0x0201);
}

} // namespace

} // namespace CPFilePathTest
