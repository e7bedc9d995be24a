#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPZip.h"

#include "CPCraftedZip.h"
#include "CPFileTestSupport.h"
#include "CPForkedRun.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <cstdlib>
#include <string>
#include <tuple>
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

// An archive written by libzip itself, each entry stored or deflated, read
// back as bytes so that a test can patch them.
std::string LibzipArchive(const fs::path& archive, const std::vector<std::pair<std::string, std::string>>& entries,
                          bool deflate)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr)
        return {};
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW);
        if (index < 0)
            zip_source_free(source); // still ours: the archive did not take it
        const zip_int32_t method = deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), method, 0) != 0) {
            zip_discard(zip);
            return {};
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return {};
    }
    return CPReadTextFile(archive);
}

uint32_t Get32(const std::string& bytes, size_t at)
{
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

void Put32(std::string& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

// The offsets of the first entry's headers: its local header and its
// record in the central directory.
struct Headers {
    size_t local, central;
};

Headers FirstHeaders(const std::string& bytes)
{
    return {bytes.find("PK\x03\x04"), bytes.find("PK\x01\x02")};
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

    // A missing source, a missing or broken archive fail.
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

// The file kept from an archive is its first file that lands at the top of
// the folder, in the archive's order, under the name it lands with; nothing
// else is left beside the archive. An archive that a whole extraction would
// refuse is refused all the same, though its other files are never unpacked:
// two entries landing in one place, a file where another entry makes a
// folder, a name no file system holds, another file's data damaged.
TEST_F(CPZipTest, TheFirstFileAtTheTopIsKeptAndAnArchiveExtractionRefusesIsRefused)
{
    const CPCraftedEntry folder = CPCraftedStored("dossier/", "");
    CPCraftedEntry damaged = CPCraftedStored("suite.csv", "02/02/2024;EDF;50,00");
    damaged.crc ^= 1;
    const struct {
        const char* what;
        std::vector<CPCraftedEntry> entries;
        const char* kept; // its name beside the archive, nullptr when refused
        std::string bytes;
    } cases[] = {
        {"after a folder and a file in it, before another one",
         {folder, CPCraftedStored("dossier/dans.csv", "dedans"), CPCraftedStored("zebre.csv", "premier"),
          CPCraftedStored("alpha.csv", "second")},
         "zebre.csv", "premier"},
        {"a \"..\" among \".\" parts", {CPCraftedStored("./d//../x", "y"), CPCraftedStored("./releve.csv", "r")},
         nullptr, ""},
        {"its name through \".\" and a double slash",
         {CPCraftedStored("dossier//a.csv", "dedans"), CPCraftedStored(".//releve.csv", "r")}, "releve.csv", "r"},
        {"files in folders alone", {folder, CPCraftedStored("dossier/dans.csv", "dedans")}, nullptr, ""},
        {"two entries landing in one place", {CPCraftedStored("releve.csv", "a"), CPCraftedStored("./releve.csv", "b")},
         nullptr, ""},
        {"a file where a later entry makes a folder",
         {CPCraftedStored("releve.csv", "a"), CPCraftedStored("releve.csv/x", "b")}, nullptr, ""},
        {"a file where an earlier entry made a folder",
         {CPCraftedStored("d/x", "b"), CPCraftedStored("releve.csv", "a"), CPCraftedStored("d", "c")}, nullptr, ""},
        {"a folder entry where a file is", {CPCraftedStored("releve.csv", "a"), CPCraftedStored("releve.csv/", "")},
         nullptr, ""},
        {"a name longer than a file system holds",
         {CPCraftedStored("releve.csv", "a"), CPCraftedStored(std::string(256, 'n') + "/x", "b")}, nullptr, ""},
        {"a later file's data damaged", {CPCraftedStored("releve.csv", "a"), damaged}, nullptr, ""},
        {"an earlier file's data damaged", {damaged, CPCraftedStored("releve.csv", "a")}, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(fTemp.Path());
        fs::create_directories(fTemp.Path());
        CPWriteTextFile(fTemp.Path() / "releve.zip", CPCraftedZip(c.entries));
        CPFileSpec out;
        ASSERT_EQ(CPUnzipSingleFile(Spec("releve.zip"), out), c.kept != nullptr);
        std::vector<std::string> left = {"releve.zip"};
        if (c.kept) {
            EXPECT_EQ(CPFileSpecToUTF8Path(out), (fTemp.Path() / c.kept).string());
            EXPECT_EQ(CPReadTextFile(fTemp.Path() / c.kept), c.bytes);
            left.push_back(c.kept);
            std::sort(left.begin(), left.end());
        }
        EXPECT_EQ(FolderNames(fTemp.Path()), left);
    }
}

// The first file is unpacked only while the entries' declared sizes stay
// within the limit, the sum said either way; an archive that does not read
// declares nothing.
TEST_F(CPZipTest, TheFirstFileIsUnpackedWithinTheDeclaredLimit)
{
    const std::string empty("\x03\x00", 2); // a deflate stream of nothing
    const std::vector<CPCraftedEntry> plain = {CPCraftedStored("releve.csv", "01/02/2024;EDF;50,00"),
                                               CPCraftedStored("dossier/suite.csv", "02/02")};
    const struct {
        const char* what;
        std::string bytes;
        uint64_t limit, declared;
        bool kept;
    } cases[] = {
        {"at the limit", CPCraftedZip(plain), 25, 25, true},
        {"a byte past it", CPCraftedZip(plain), 24, 25, false},
        {"sizes past 64 bits",
         CPCraftedZip({plain[0], {"a", empty, 0, uint64_t(INT64_MAX)}, {"b", empty, 0, uint64_t(INT64_MAX)}}),
         uint64_t(1) << 30, UINT64_MAX, false},
        {"not an archive", "01/02/2024;EDF;50,00", UINT64_MAX, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(fTemp.Path());
        fs::create_directories(fTemp.Path());
        CPWriteTextFile(fTemp.Path() / "releve.zip", c.bytes);
        CPFileSpec out;
        uint64_t declared = 1;
        EXPECT_EQ(CPUnzipSingleFile(Spec("releve.zip"), c.limit, out, declared), c.kept);
        EXPECT_EQ(declared, c.declared);
        EXPECT_EQ(FolderNames(fTemp.Path()), c.kept ? (std::vector<std::string>{"releve.csv", "releve.zip"})
                                                    : (std::vector<std::string>{"releve.zip"}));
    }
}

// Entries and a directory larger than what the reader holds of the file at
// once read whole: a directory of 2,000 entries (about 1.3 MiB), then files of
// a few MiB stored and deflated whose pieces straddle what it holds.
TEST_F(CPZipTest, LargeEntriesAndDirectoriesReadWhole)
{
    std::vector<uint8_t> noise(size_t(5) << 19), text;
    uint32_t seed = 172;
    for (uint8_t& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    static const char* const kWords[] = {"relevé ", "virement ", "solde ", "1250,00 ", "prélèvement ", "frais "};
    while (text.size() < (size_t(3) << 20)) {
        seed = seed * 1103515245u + 12345u;
        const char* word = kWords[(seed >> 16) % 6];
        text.insert(text.end(), word, word + std::strlen(word));
    }
    std::vector<CPZipEntry> entries = {{"releve.bin", noise, true}, {"texte.txt", text, false}};
    const std::string part(200, 'x'); // a file system holds names of 255 bytes at most
    for (int i = 1; i <= 2000; ++i)
        entries.push_back({part + "/" + part + "/" + part + "-" + std::to_string(i) + "/", {}, false});
    entries.push_back({"fin.txt", {'f', 'i', 'n'}, false});
    std::string bytes;
    ASSERT_TRUE(CPMakeZipArchive(entries, bytes));
    CPWriteTextFile(fTemp.Path() / "grand.zip", bytes);
    std::vector<CPZipEntry> read;
    ASSERT_TRUE(CPReadZipEntries(Spec("grand.zip"), UINT64_MAX, read));
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(read[i].name, entries[i].name);
        EXPECT_TRUE(read[i].bytes == entries[i].bytes) << entries[i].name;
    }
    CPFileSpec out;
    ASSERT_TRUE(CPUnzipSingleFile(Spec("grand.zip"), out));
    EXPECT_TRUE(CPReadTextFile(fTemp.Path() / "releve.bin") == std::string(noise.begin(), noise.end()));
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

// A name is judged on its raw bytes: a control character anywhere in it
// refuses the archive (a listing that escapes it must not let it pass).
TEST_F(CPZipTest, RefusesControlCharactersInNames)
{
    fs::create_directories(fTemp.Path() / "dest");
    const char* names[] = {"a\x01" "b.txt", "line\nbreak.txt", "tab\there.txt", "del\x7F.txt", "dir\x1B/x.txt"};
    int n = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string file = "ctl" + std::to_string(++n) + ".zip";
        ASSERT_FALSE(LibzipArchive(fTemp.Path() / file, {{"ok.txt", "fine"}, {name, "hidden"}}, true).empty());
        std::vector<std::string> listed;
        ASSERT_TRUE(CPListZipEntries(Spec(file), listed));
        EXPECT_EQ(listed, (std::vector<std::string>{"ok.txt", name})); // seen as it is, not escaped
        EXPECT_FALSE(CPZipEntriesAreSafe(Spec(file)));
        EXPECT_FALSE(CPUnzipFile(Spec(file), Spec("dest")));
        CPFileSpec out;
        EXPECT_FALSE(CPUnzipSingleFile(Spec(file), out));
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(CPReadZipEntry(Spec(file), "ok.txt", bytes));
        EXPECT_FALSE(CPExtractFileFromZip(Spec(file), CPPString("ok.txt"), Spec("dest"), CPPString("e")));
        EXPECT_TRUE(fs::is_empty(fTemp.Path() / "dest"));
        EXPECT_FALSE(fs::exists(fTemp.Path() / "ok.txt"));
    }
}

// Archives whose headers lie about an entry's size, or whose data was
// damaged, are refused by every reader, and nothing is left behind.
TEST_F(CPZipTest, RefusesSizesTheDataContradicts)
{
    const std::string shortText = "the real content of the entry";
    // Words in a seeded order: a few hundred bytes of deflate data.
    std::string longText;
    uint32_t seed = 136;
    for (int i = 0; i < 160; ++i) {
        seed = seed * 1103515245u + 12345u;
        static const char* const kWords[] = {"relevé ", "facture ", "montant ", "TVA ", "ligne ", "compte ",
                                             "solde ", "date ", "2500,00 ", "82,9 ", "quantité ", "total "};
        longText += kWords[(seed >> 16) % 12];
    }
    const struct {
        const char* file;
        bool deflate;
        int64_t sizeChange;       // added to the declared size in both headers
        bool damage;              // one data byte changed
        int64_t compressedChange; // added to the declared compressed size in both headers
    } cases[] = {
        {"smaller.zip", true, -10, false, 0},
        {"larger.zip", true, +1000, false, 0},
        {"stored-smaller.zip", false, -1, false, 0},
        {"stored-larger.zip", false, +1, false, 0},
        {"damaged.zip", false, 0, true, 0},
        // Sizes and check sum right, the deflate data one byte longer than declared, or shorter.
        {"compressed-one-short.zip", true, 0, false, -1},
        {"compressed-one-long.zip", true, 0, false, +1},
    };
    fs::create_directories(fTemp.Path() / "dest");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = fTemp.Path() / c.file;
        const std::string& data = c.compressedChange != 0 ? longText : shortText;
        std::string bytes = LibzipArchive(path, {{"report.txt", data}}, c.deflate);
        ASSERT_FALSE(bytes.empty());
        const Headers h = FirstHeaders(bytes);
        ASSERT_NE(h.local, std::string::npos);
        ASSERT_NE(h.central, std::string::npos);
        ASSERT_EQ(Get32(bytes, h.local + 22), data.size());
        ASSERT_EQ(Get32(bytes, h.central + 24), data.size());

        // Untouched, the archive reads.
        std::vector<uint8_t> read;
        ASSERT_TRUE(CPReadZipEntry(Spec(c.file), "report.txt", read));
        EXPECT_EQ(std::string(read.begin(), read.end()), data);

        const uint32_t declared = uint32_t(int64_t(data.size()) + c.sizeChange);
        Put32(bytes, h.local + 22, declared);
        Put32(bytes, h.central + 24, declared);
        if (!c.deflate) { // a stored entry's compressed size is its size
            Put32(bytes, h.local + 18, declared);
            Put32(bytes, h.central + 20, declared);
        }
        if (c.damage)
            bytes[h.local + 30 + std::strlen("report.txt")] ^= 0x20;
        if (c.compressedChange != 0) {
            const uint32_t compressed = Get32(bytes, h.local + 18);
            EXPECT_GT(compressed, 200u);
            EXPECT_LT(compressed, data.size());
            Put32(bytes, h.local + 18, uint32_t(int64_t(compressed) + c.compressedChange));
            Put32(bytes, h.central + 20, uint32_t(int64_t(compressed) + c.compressedChange));
        }
        CPWriteTextFile(path, bytes);

        EXPECT_FALSE(CPReadZipEntry(Spec(c.file), "report.txt", read));
        EXPECT_TRUE(read.empty());
        EXPECT_FALSE(CPUnzipFile(Spec(c.file), Spec("dest")));
        CPFileSpec out;
        EXPECT_FALSE(CPUnzipSingleFile(Spec(c.file), out));
        EXPECT_FALSE(CPExtractFileFromZip(Spec(c.file), CPPString("report.txt"), Spec("dest"), CPPString("r.txt")));
        EXPECT_TRUE(fs::is_empty(fTemp.Path() / "dest"));
        EXPECT_FALSE(fs::exists(fTemp.Path() / "report.txt"));
        EXPECT_FALSE(fs::exists(fTemp.Path() / (std::string(c.file) + "_1")));
    }
}

// The forms archives come in read whole: data descriptors after the data (a
// writer that cannot seek back), zip64 end records, a name in code page 437.
// An archive whose headers do not agree with its directory, or whose
// directory does not hold together, is read by none of the readers; an
// encrypted entry, or one packed in another way, does not read.
TEST_F(CPZipTest, ArchivesReadAsTheirDirectoryAndHeadersAgree)
{
    const std::string text = "01/02/2024;EDF;50,00\r\n02/02/2024;Loyer;700,00\r\n";
    // A writer that cannot seek: python's zipfile puts each entry's sizes after its data.
    const std::string script = "import zipfile, sys\n"
                               "class Out:\n"
                               "    def __init__(self, f): self.f = f\n"
                               "    def write(self, b): return self.f.write(b)\n"
                               "    def flush(self): self.f.flush()\n"
                               "with open(sys.argv[1], 'wb') as f:\n"
                               "    with zipfile.ZipFile(Out(f), 'w', zipfile.ZIP_DEFLATED) as z:\n"
                               "        z.writestr('releve.csv', '" + std::string("01/02/2024;EDF;50,00\\r\\n02/02/2024;Loyer;700,00\\r\\n") + "')\n"
                               "        z.writestr('vide.txt', '')\n";
    CPWriteTextFile(fTemp.Path() / "descripteurs.py", script);
    ASSERT_EQ(std::system(("python3 '" + (fTemp.Path() / "descripteurs.py").string() + "' '" +
                           (fTemp.Path() / "descripteurs.zip").string() + "'").c_str()),
              0);
    const std::string described = CPReadTextFile(fTemp.Path() / "descripteurs.zip");
    ASSERT_NE(described.find("PK\x07\x08"), std::string::npos);

    const std::string plain = CPCraftedZip({CPCraftedStored("releve.csv", text), CPCraftedStored("vide.txt", "")});
    const size_t local = plain.find("PK\x03\x04"), central = plain.find("PK\x01\x02"), end = plain.find("PK\x05\x06");
    auto patched = [&](size_t at, std::string bytes) {
        std::string out = plain;
        out.replace(at, bytes.size(), bytes);
        return out;
    };
    auto le = [](uint64_t value, int bytes) {
        std::string out;
        CPPutLE(out, value, bytes);
        return out;
    };
    // The end record's fields at their largest, and the zip64 record and its locator before it.
    std::string zip64 = plain.substr(0, end);
    CPPutLE(zip64, 0x06064B50, 4);
    CPPutLE(zip64, 44, 8);
    CPPutLE(zip64, 45, 2);
    CPPutLE(zip64, 45, 2);
    CPPutLE(zip64, 0, 4);
    CPPutLE(zip64, 0, 4);
    CPPutLE(zip64, 2, 8);
    CPPutLE(zip64, 2, 8);
    CPPutLE(zip64, end - central, 8);
    CPPutLE(zip64, central, 8);
    CPPutLE(zip64, 0x07064B50, 4);
    CPPutLE(zip64, 0, 4);
    CPPutLE(zip64, end, 8);
    CPPutLE(zip64, 1, 4);
    zip64 += plain.substr(end, 8) + le(0xFFFF, 2) + le(0xFFFF, 2) + le(0xFFFFFFFF, 4) + le(0xFFFFFFFF, 4) +
             plain.substr(end + 20);

    std::string cp437 = CPCraftedZip({CPCraftedStored("caf\x82.csv", text)});
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> names; // empty: not read
    } cases[] = {
        {"as made", plain, {"releve.csv", "vide.txt"}},
        {"its sizes after the data", described, {"releve.csv", "vide.txt"}},
        {"zip64 end records", zip64, {"releve.csv", "vide.txt"}},
        {"a name in code page 437", cp437, {"caf\xC3\xA9.csv"}},
        {"a name in its header other than the directory's", patched(local + 30, "R"), {}},
        {"a check sum in its header other than the directory's", patched(local + 14, le(1, 4)), {}},
        {"a packing in its header other than the directory's", patched(local + 8, le(8, 2)), {}},
        {"its header past the directory", patched(central + 42, le(end, 4)), {}},
        {"its header not where the directory says", patched(central + 42, le(1, 4)), {}},
        {"the directory one byte longer than its end says", patched(end + 12, le(end - central + 1, 4)), {}},
        {"on a second disk", patched(end + 4, le(1, 2) + le(1, 2)), {}},
        {"fewer entries than the directory holds", patched(end + 8, le(1, 2) + le(1, 2)), {}},
        {"an extra field that runs past its block", patched(central + 30, le(3, 2)), {}},
        {"no end record", plain.substr(0, end), {}},
        {"an empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPWriteTextFile(fTemp.Path() / "lu.zip", c.bytes);
        std::vector<std::string> names;
        EXPECT_EQ(CPListZipEntries(Spec("lu.zip"), names), !c.names.empty());
        EXPECT_EQ(names, c.names);
        std::vector<CPZipEntry> entries;
        EXPECT_EQ(CPReadZipEntries(Spec("lu.zip"), 1 << 20, entries), !c.names.empty());
        uint64_t total = 0;
        EXPECT_EQ(CPZipUnpackedSize(Spec("lu.zip"), total), !c.names.empty());
        CPFileSpec out;
        EXPECT_EQ(CPUnzipSingleFile(Spec("lu.zip"), out), !c.names.empty());
        if (c.names.empty())
            continue;
        EXPECT_EQ(total, text.size());
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(std::string(entries[0].bytes.begin(), entries[0].bytes.end()), text);
        EXPECT_EQ(CPReadTextFile(fTemp.Path() / c.names[0]), text);
        fs::remove(fTemp.Path() / c.names[0]);
    }
    // An entry encrypted, or packed otherwise than stored or deflated, is listed and does not read.
    for (const auto& [what, at, value] :
         {std::tuple{"encrypted", size_t(6), uint64_t(1)}, std::tuple{"packed with bzip2", size_t(8), uint64_t(12)}}) {
        SCOPED_TRACE(what);
        std::string bytes = plain;
        for (size_t header : {local, central + 2})
            bytes.replace(header + at, 2, le(value, 2));
        CPWriteTextFile(fTemp.Path() / "lu.zip", bytes);
        std::vector<std::string> names;
        EXPECT_TRUE(CPListZipEntries(Spec("lu.zip"), names));
        std::vector<uint8_t> read;
        EXPECT_FALSE(CPReadZipEntry(Spec("lu.zip"), "releve.csv", read));
        EXPECT_TRUE(CPReadZipEntry(Spec("lu.zip"), "vide.txt", read));
        CPFileSpec out;
        EXPECT_FALSE(CPUnzipSingleFile(Spec("lu.zip"), out));
    }
    EXPECT_EQ(FolderNames(fTemp.Path()), (std::vector<std::string>{"descripteurs.py", "descripteurs.zip", "lu.zip"}));
}

TEST_F(CPZipTest, WritingRefusesTwoFilesOfOneName)
{
    // Without their folders, both would be "same.txt": one would hide the other.
    CPWriteTextFile(fTemp.Path() / "src" / "same.txt", "one");
    CPWriteTextFile(fTemp.Path() / "src" / "sub" / "same.txt", "two");
    EXPECT_FALSE(CPZipFiles(Spec("src"), Spec(), CPPString("pack.zip")));
    EXPECT_FALSE(fs::exists(fTemp.Path() / "pack.zip"));

    // An existing archive is updated in place: same names replaced, others kept.
    fs::remove(fTemp.Path() / "src" / "sub" / "same.txt");
    CPWriteTextFile(fTemp.Path() / "src" / "new.txt", "three");
    ASSERT_FALSE(
        LibzipArchive(fTemp.Path() / "pack.zip", {{"old.txt", "kept"}, {"same.txt", "replaced"}}, true).empty());
    ASSERT_TRUE(CPZipFiles(Spec("src"), Spec(), CPPString("pack.zip")));
    std::vector<std::string> names;
    ASSERT_TRUE(CPListZipEntries(Spec("pack.zip"), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.txt", "old.txt", "same.txt"}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CPReadZipEntry(Spec("pack.zip"), "same.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one");
}

// An archive made in memory reads back entry by entry, in its order, each
// stored or deflated as it was asked, within the reader's limit only.
TEST_F(CPZipTest, AnArchiveMadeInMemoryReadsBackWholeWithinItsLimit)
{
    const std::string text(5000, 'a');
    const std::vector<CPZipEntry> entries = {{"premier", {'1', '2'}, true},
                                             {"dossier/", {}, false},
                                             {"dossier/texte.xml", std::vector<uint8_t>(text.begin(), text.end()), false}};
    std::string bytes;
    ASSERT_TRUE(CPMakeZipArchive(entries, bytes));
    CPWriteTextFile(fTemp.Path() / "fait.zip", bytes);
    EXPECT_EQ(std::system(("unzip -tq '" + (fTemp.Path() / "fait.zip").string() + "' > /dev/null").c_str()), 0);
    std::vector<CPZipEntry> read;
    ASSERT_TRUE(CPReadZipEntries(Spec("fait.zip"), 5002, read));
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(read[i].name, entries[i].name);
        EXPECT_TRUE(read[i].bytes == entries[i].bytes) << entries[i].name;
        EXPECT_EQ(read[i].stored, entries[i].stored || entries[i].bytes.empty()) << entries[i].name;
    }
    EXPECT_LT(bytes.size(), text.size()); // deflated
    EXPECT_FALSE(CPReadZipEntries(Spec("fait.zip"), 5001, read));
    EXPECT_TRUE(read.empty());
}

// zip64 sizes reach 2^63 each: declared sizes whose sum passes 64 bits add up
// to past any limit, never to the few bytes their wrapped sum would be.
TEST_F(CPZipTest, DeclaredSizesPastSixtyFourBitsAreOverAnyLimit)
{
    const std::string empty("\x03\x00", 2); // a deflate stream of nothing
    const CPCraftedEntry text = CPCraftedStored("texte.txt", "Livraison");
    const struct {
        const char* what;
        std::vector<CPCraftedEntry> entries;
        uint64_t total;
    } cases[] = {
        {"as declared", {text, {"vide", empty, 0, 0}}, 9},
        {"two halves of 2^64 and some bytes",
         {text, {"a", empty, 0, uint64_t(INT64_MAX)}, {"b", empty, 0, uint64_t(INT64_MAX)}}, UINT64_MAX},
        {"three halves", {{"a", empty, 0, uint64_t(INT64_MAX)}, {"b", empty, 0, uint64_t(INT64_MAX)},
                          {"c", empty, 0, uint64_t(INT64_MAX)}}, UINT64_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPWriteTextFile(fTemp.Path() / "tailles.zip", CPCraftedZip(c.entries));
        uint64_t total = 0;
        ASSERT_TRUE(CPZipUnpackedSize(Spec("tailles.zip"), total));
        EXPECT_EQ(total, c.total);
        std::vector<CPZipEntry> read;
        EXPECT_EQ(CPReadZipEntries(Spec("tailles.zip"), uint64_t(1) << 30, read), c.total == 9);
    }
}

// An entry of ten megabytes whose stream inflates to 10 GiB of zeros, both
// headers declaring 1 KiB: every reader refuses it once the stream gives more
// than that, in a child allowed two seconds of processor time (inflating it
// whole takes about twenty), nothing written, no working folder left.
TEST_F(CPZipTest, AStreamGivingMoreThanItsSizeIsRefusedThere)
{
    uint32_t crc = 0;
    const std::string zeros = CPDeflatedZeros(10240, crc);
    CPWriteTextFile(fTemp.Path() / "zeros.zip",
                    CPCraftedZip({CPCraftedStored("releve.csv", "01/02/2024;EDF;50,00\r\n"),
                                  {"zeros.bin", zeros, crc, 1024}}));
    ASSERT_LT(fs::file_size(fTemp.Path() / "zeros.zip"), uint64_t(16) << 20);
    fs::create_directories(fTemp.Path() / "dest");
    const CPFileSpec archive = Spec("zeros.zip");
    const struct {
        const char* reader;
        std::function<bool()> read; // true when it read
    } readers[] = {
        {"one entry",
         [&] {
             std::vector<uint8_t> bytes;
             return CPReadZipEntry(archive, "zeros.bin", bytes) || !bytes.empty();
         }},
        {"every entry",
         [&] {
             std::vector<CPZipEntry> entries;
             return CPReadZipEntries(archive, uint64_t(1) << 30, entries) || !entries.empty();
         }},
        {"unzipped into a folder", [&] { return CPUnzipFile(archive, Spec("dest")); }},
        {"its first file", [&] {
             CPFileSpec out;
             return CPUnzipSingleFile(archive, out);
         }},
        {"one entry into a file",
         [&] { return CPExtractFileFromZip(archive, CPPString("zeros.bin"), Spec("dest"), CPPString("z.bin")); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        const CPForkedOutcome outcome = CPRunForked([&] { return r.read() ? 1 : 0; }, 100, 0, 2);
        EXPECT_TRUE(outcome.exited && outcome.code == 0)
            << "code " << outcome.code << ", signal " << outcome.signal
            << (outcome.OverProcessorTime() ? " (past its processor time)" : "");
        EXPECT_TRUE(fs::is_empty(fTemp.Path() / "dest"));
        EXPECT_EQ(FolderNames(fTemp.Path()), (std::vector<std::string>{"dest", "zeros.zip"}));
    }
}

} // namespace
