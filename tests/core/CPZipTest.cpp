#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPZip.h"

#include "CPFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds an archive with python3's zipfile: each entry a name, its bytes and
// whether it is a symbolic link (its bytes then the link's target).
struct Entry {
    std::string name;
    std::string data;
    bool link = false;
};

bool MakeArchive(const fs::path& archive, const std::vector<Entry>& entries, const fs::path& scriptFolder)
{
    std::string script = "import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
    for (const Entry& e : entries) {
        script += "i = zipfile.ZipInfo(" + std::string("'") + e.name + "')\n";
        if (e.link) {
            script += "i.create_system = 3\ni.external_attr = 0o120777 << 16\n";
        } else {
            script += "i.create_system = 3\ni.external_attr = 0o100644 << 16\n";
        }
        script += "z.writestr(i, '" + e.data + "')\n";
    }
    script += "z.close()\n";
    const fs::path scriptPath = scriptFolder / "make_zip.py";
    CPWriteTextFile(scriptPath, script);
    const std::string command = "python3 '" + scriptPath.string() + "' '" + archive.string() + "'";
    return std::system(command.c_str()) == 0;
}

std::vector<std::string> FolderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

class CPZipTest : public ::testing::Test {
protected:
    CPFileSpec Spec(const std::string& relative = {}) { return fTemp.Spec(relative); }
    CPTemporaryFolder fTemp;
};

TEST_F(CPZipTest, ZipAndUnzipRoundTrip)
{
    CPWriteTextFile(fTemp.Path() / "src" / "a.txt", "alpha");
    CPWriteTextFile(fTemp.Path() / "src" / "sub" / "b.txt", "beta");
    CPWriteTextFile(fTemp.Path() / "src" / "caf\xC3\xA9.txt", "utf8");
    fs::create_directories(fTemp.Path() / "out");
    ASSERT_TRUE(CPZipFiles(Spec("src"), Spec("out"), CPPString("pack.zip")));
    ASSERT_TRUE(fs::exists(fTemp.Path() / "out" / "pack.zip"));

    std::vector<std::string> names;
    ASSERT_TRUE(CPListZipEntries(Spec("out/pack.zip"), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "caf\xC3\xA9.txt"}));
    EXPECT_TRUE(CPZipEntriesAreSafe(Spec("out/pack.zip")));

    fs::create_directories(fTemp.Path() / "dest");
    ASSERT_TRUE(CPUnzipFile(Spec("out/pack.zip"), Spec("dest")));
    EXPECT_EQ(FolderNames(fTemp.Path() / "dest"), (std::vector<std::string>{"a.txt", "b.txt", "caf\xC3\xA9.txt"}));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "dest" / "b.txt"), "beta");

    // A second extraction would replace a.txt: refused, the folder as it was.
    CPWriteTextFile(fTemp.Path() / "dest" / "a.txt", "changed");
    EXPECT_FALSE(CPUnzipFile(Spec("out/pack.zip"), Spec("dest")));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "dest" / "a.txt"), "changed");
    EXPECT_EQ(FolderNames(fTemp.Path() / "dest"), (std::vector<std::string>{"a.txt", "b.txt", "caf\xC3\xA9.txt"}));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CPReadZipEntry(Spec("out/pack.zip"), "a.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "alpha");
    EXPECT_FALSE(CPReadZipEntry(Spec("out/pack.zip"), "*", bytes));
    EXPECT_FALSE(CPReadZipEntry(Spec("out/pack.zip"), "missing", bytes));

    // Failures of the tools are failures: a missing source, a missing or broken archive.
    EXPECT_FALSE(CPZipFiles(Spec("missing"), Spec("out"), CPPString("none.zip")));
    EXPECT_FALSE(fs::exists(fTemp.Path() / "out" / "none.zip"));
    EXPECT_FALSE(CPUnzipFile(Spec("out/missing.zip"), Spec("dest")));
    CPWriteTextFile(fTemp.Path() / "out" / "broken.zip", "not a zip archive");
    EXPECT_FALSE(CPUnzipFile(Spec("out/broken.zip"), Spec("dest")));
    EXPECT_EQ(FolderNames(fTemp.Path() / "dest"), (std::vector<std::string>{"a.txt", "b.txt", "caf\xC3\xA9.txt"}));
}

TEST_F(CPZipTest, SingleFileUsesAFreshWorkingFolder)
{
    ASSERT_TRUE(MakeArchive(fTemp.Path() / "archive.zip", {{"report.txt", "one"}}, fTemp.Path()));
    fs::create_directories(fTemp.Path() / "archive.zip_1");
    CPWriteTextFile(fTemp.Path() / "archive.zip_1" / "keep.txt", "mine");

    CPFileSpec out;
    ASSERT_TRUE(CPUnzipSingleFile(Spec("archive.zip"), out));
    EXPECT_EQ(CPFileSpecToUTF8Path(out), (fTemp.Path() / "report.txt").string());
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "report.txt"), "one");
    EXPECT_FALSE(fs::exists(fTemp.Path() / "archive.zip_2"));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "archive.zip_1" / "keep.txt"), "mine");

    // The copy would replace the file now beside the archive: refused.
    CPWriteTextFile(fTemp.Path() / "report.txt", "edited");
    EXPECT_FALSE(CPUnzipSingleFile(Spec("archive.zip"), out));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "report.txt"), "edited");
    EXPECT_FALSE(fs::exists(fTemp.Path() / "archive.zip_2"));
}

TEST_F(CPZipTest, ExtractsOneEntryWithoutReplacingFiles)
{
    ASSERT_TRUE(MakeArchive(fTemp.Path() / "a.zip", {{"dir/data.bin", "payload"}, {"x[1].txt", "bracket"}},
                            fTemp.Path()));
    fs::create_directories(fTemp.Path() / "to");
    ASSERT_TRUE(CPExtractFileFromZip(Spec("a.zip"), CPPString("dir/data.bin"), Spec("to"), CPPString("copy.bin")));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "to" / "copy.bin"), "payload");
    ASSERT_TRUE(CPExtractFileFromZip(Spec("a.zip"), CPPString("x[1].txt"), Spec("to"), CPPString("b.txt")));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "to" / "b.txt"), "bracket");
    EXPECT_FALSE(CPExtractFileFromZip(Spec("a.zip"), CPPString("x[1].txt"), Spec("to"), CPPString("copy.bin")));
    EXPECT_EQ(CPReadTextFile(fTemp.Path() / "to" / "copy.bin"), "payload");
    EXPECT_FALSE(CPExtractFileFromZip(Spec("a.zip"), CPPString("nothing"), Spec("to"), CPPString("n.bin")));
    EXPECT_EQ(FolderNames(fTemp.Path() / "to"), (std::vector<std::string>{"b.txt", "copy.bin"}));
}

TEST_F(CPZipTest, RefusesMaliciousArchives)
{
    const struct {
        const char* file;
        std::vector<Entry> entries;
    } archives[] = {
        {"parent.zip", {{"ok.txt", "fine"}, {"../evil", "escaped"}}},
        {"nested.zip", {{"a/../../evil", "escaped"}}},
        {"absolute.zip", {{"/abs", "absolute"}}},
        {"link.zip", {{"link", "..", true}, {"link/evil", "through the link"}}},
        {"onlylink.zip", {{"passwd", "/etc/passwd", true}}},
    };
    fs::create_directories(fTemp.Path() / "dest" / "inside");
    for (const auto& a : archives) {
        const fs::path archive = fTemp.Path() / a.file;
        ASSERT_TRUE(MakeArchive(archive, a.entries, fTemp.Path())) << a.file;
        const CPFileSpec spec = Spec(a.file);
        EXPECT_FALSE(CPZipEntriesAreSafe(spec)) << a.file;
        EXPECT_FALSE(CPUnzipFile(spec, Spec("dest/inside"))) << a.file;
        CPFileSpec out;
        EXPECT_FALSE(CPUnzipSingleFile(spec, out)) << a.file;
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(CPReadZipEntry(spec, a.entries.back().name, bytes)) << a.file;
        EXPECT_FALSE(CPExtractFileFromZip(spec, CPPString(a.entries.back().name.c_str()), Spec("dest"),
                                          CPPString("e")))
            << a.file;
        // Nothing written anywhere, working folders gone.
        EXPECT_TRUE(fs::is_empty(fTemp.Path() / "dest" / "inside")) << a.file;
        EXPECT_EQ(FolderNames(fTemp.Path() / "dest"), (std::vector<std::string>{"inside"})) << a.file;
        EXPECT_FALSE(fs::exists(fTemp.Path() / "evil")) << a.file;
        EXPECT_FALSE(fs::exists(fTemp.Path().parent_path() / "evil")) << a.file;
        EXPECT_FALSE(fs::exists(fs::path("/abs"))) << a.file;
        EXPECT_FALSE(fs::exists(fTemp.Path() / (std::string(a.file) + "_1"))) << a.file;
    }
}

} // namespace
