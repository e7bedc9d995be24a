/*
 * Runs CocoaResourceStorage against real files in a temporary folder, and the property list reader
 * and writer directly on text. The CocoaStorage fixture routes platform log lines into fLog, so a
 * test can check what a failed save reported. A saved file is checked twice: by Python's plistlib,
 * which knows nothing of this library, and by a second storage opened on the same file. Resources
 * are reached through the key that OpenTypeKey returns for a type, so each storage opens its key
 * before any other call.
 */
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPPropertyListXML.h"
#include "storage/CocoaResourceStorage.h"

#include "tests/core/CPFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace CocoaResourceStorageTest {

namespace {

// The tests reuse one buffer for several names, and each P overwrites the previous one. A storage
// must therefore have copied a name it keeps before its call returns.
ConstStringPtr P(Str255& buffer, const std::string& text) { return CPSetPString(buffer, text); }

// Holds a reference to the caller's vector, which must outlive the recorder. Each line is copied
// into a string because a string_view does not own its characters.
class LogRecorder : public CPPlatformServices {
public:
    explicit LogRecorder(std::vector<std::string>& lines) : fLines(lines) {}
    void Log(std::string_view line) override { fLines.emplace_back(line); }

private:
    std::vector<std::string>& fLines;
};

// Returns what the command writes to standard output. The exit status is dropped and a failed
// popen gives an empty string, so a command that cannot run shows up as a text mismatch in the
// caller's comparison.
std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    return out;
}

class CocoaStorage : public ::testing::Test {
protected:
    void SetUp() override { CPSetPlatformServices(std::make_unique<LogRecorder>(fLog)); }
    // Runs before the fixture's members are destroyed, so the recorder is uninstalled while the
    // fLog it refers to still exists.
    void TearDown() override { CPSetPlatformServices(nullptr); }

    CPTemporaryFolder fFolder;
    std::vector<std::string> fLog;
};

TEST_F(CocoaStorage, SavedFileIsAPropertyListOthersRead)
{
    const CPFileSpec file = fFolder.Spec("scratch.plist");
    {
        // The block ends this storage before the file is reopened, so what is read back below
        // comes from the disk. With false as second argument, the change waits for Save.
        CocoaResourceStorage storage(file, false);
        const CPResourceTypeKey cate = storage.OpenTypeKey(CPFourCC("CATE"));
        const CPDataFormat mac = CPMacResourceDataFormat();
        Str255 name;
        storage.AddResource(cate, 128, &mac, P(name, "Loyer \x8E"), "\x01\x02\x03", 3);
        EXPECT_TRUE(storage.IsDirty());
        ASSERT_TRUE(storage.Save());
        EXPECT_FALSE(storage.IsDirty());
    }
    // The script is passed to the shell between double quotes, so it may use single quotes only.
    const std::string script =
        "import plistlib, sys\n"
        "r = plistlib.load(open(sys.argv[1], 'rb'))['CATE']['128']\n"
        "print(sorted(r), r['id'], r['name'], r['data'].hex(), r['size'], sorted(r['encoding'].items()))\n";
    // The name was added in Mac Roman, where 0x8E is é; the list holds it as Unicode and Python
    // prints it as the UTF-8 bytes C3 A9.
    EXPECT_EQ(RunCommand("/usr/bin/python3 -c \"" + script + "\" " + fFolder.Path().string() + "/scratch.plist"),
              "['data', 'encoding', 'id', 'name', 'size'] 128 Loyer \xC3\xA9 010203 3 "
              "[('date', 1), ('int', 2), ('str', 1)]\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fFolder.Path()), {}), 1); // no temporary left

    // Reopened, the resource comes back with its name and format.
    CocoaResourceStorage again(file, false);
    const CPResourceTypeKey cate = again.OpenTypeKey(CPFourCC("CATE"));
    char bytes[8] = {};
    CPDataFormat format;
    EXPECT_EQ(again.ReadResource(cate, 128, &format, bytes, sizeof bytes), 3u);
    EXPECT_EQ(std::string(bytes, 3), "\x01\x02\x03");
    EXPECT_EQ(format.byteOrder, 2);
    Str255 name;
    EXPECT_EQ(std::string(CPPStringView(again.GetResourceName(cate, 128, name))), "Loyer \x8E");
}

TEST_F(CocoaStorage, IdsNamesAndReplacement)
{
    CocoaResourceStorage storage(false);
    const CPResourceTypeKey key = storage.OpenTypeKey(CPFourCC("MODE"));
    EXPECT_EQ(storage.OpenTypeKey(CPFourCC("MODE")), key);
    EXPECT_EQ(storage.CountResources(storage.OpenTypeKey(CPFourCC("TIER"))), 0);
    Str255 name;
    // Ids start at 1 for an empty type. The names become autre, loyer, autre: ids 1 and 3 share a
    // name, which is allowed.
    for (ResID expected : {1, 2, 3}) {
        const ResID id = storage.NewUniqueId(key);
        EXPECT_EQ(id, expected);
        storage.AddResource(key, id, nullptr, P(name, expected == 2 ? "loyer" : "autre"), "ab", 2);
    }
    EXPECT_FALSE(storage.HasNamedResource(key, P(name, "Loyer")));
    EXPECT_TRUE(storage.HasNamedResource(key, P(name, "loyer")));
    EXPECT_EQ(storage.GetIdOfName(key, P(name, "loyer")), 2);

    int16_t count = 0;
    // Adding an id that exists replaces the resource in place: the count stays 3, the index stays
    // 2, the size goes from 2 to 3 bytes and the name changes too.
    storage.AddResource(key, 2, nullptr, P(name, "Loyer"), "xyz", 3, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(storage.GetResourceSize(key, 2), 3u);
    EXPECT_EQ(storage.GetIdAtIndex(key, 2), 2);
    // Zero-filled so that the three bytes read are followed by a terminator when the buffer is
    // turned into a string.
    char big[16] = {};
    EXPECT_EQ(storage.ReadResource(key, 2, nullptr, big, sizeof big), 3u);
    EXPECT_EQ(std::string(big), "xyz");
    // An id that does not exist reads as 0 bytes and raises nothing.
    EXPECT_EQ(storage.ReadResource(key, 9, nullptr, big, sizeof big), 0u);

    // Frees id 1, which NewUniqueId must not hand out again below.
    storage.DeleteResource(key, 1);
    EXPECT_FALSE(storage.HasResource(key, 1));
    EXPECT_EQ(storage.NewUniqueId(key), 4); // the last id handed out is remembered
    EXPECT_FALSE(storage.Save());           // no file: nothing was saved
    EXPECT_TRUE(storage.IsDirty());
}

TEST_F(CocoaStorage, FailedSaveStaysDirtyAndIsReported)
{
    const CPFileSpec nowhere = fFolder.Spec("missing/folder/scratch.plist");
    CocoaResourceStorage storage(nowhere, true);
    const CPResourceTypeKey key = storage.OpenTypeKey(CPFourCC("CATE"));
    Str255 name;
    storage.AddResource(key, 5, nullptr, P(name, "a"), "1", 1); // saved on change: fails
    EXPECT_TRUE(storage.IsDirty());
    EXPECT_FALSE(storage.Save());
    // One line comes from the automatic save and one from the explicit call. The whole log is
    // compared, so this stands before the second storage, whose own failed save could add to it.
    EXPECT_EQ(fLog, (std::vector<std::string>{"CocoaResourceStorage / save error", "CocoaResourceStorage / save error"}));

    // A name XML cannot hold fails the save too, and the old file stays whole.
    const CPFileSpec file = fFolder.Spec("kept.plist");
    CocoaResourceStorage other(file, false);
    const CPResourceTypeKey k = other.OpenTypeKey(CPFourCC("CATE"));
    other.AddResource(k, 1, nullptr, P(name, "ok"), "1", 1);
    ASSERT_TRUE(other.Save());
    const std::string before = CPReadTextFile(fFolder.Path() / "kept.plist");
    // XML 1.0 has no way to write the character U+0001, not even as a character reference. The new
    // name stays in memory, so the storage remains dirty while the file keeps "ok".
    other.SetResourceName(k, 1, P(name, "bad\x01"));
    EXPECT_FALSE(other.Save());
    EXPECT_TRUE(other.IsDirty());
    EXPECT_EQ(CPReadTextFile(fFolder.Path() / "kept.plist"), before);
}

TEST_F(CocoaStorage, ReaderRefusesEntitiesAndMalformedLists)
{
    // The file really exists, so the refusal of the first list cannot be put down to a missing
    // target.
    CPWriteTextFile(fFolder.Path() / "secret.txt", "secret");
    const std::string header = "<?xml version=\"1.0\"?>\n";
    const std::vector<std::string> refused = {
        header + "<!DOCTYPE plist [<!ENTITY e SYSTEM \"file://" + (fFolder.Path() / "secret.txt").string() +
            "\">]><plist><dict><key>a</key><string>&e;</string></dict></plist>",
        header + "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><string>&e;</string></plist>",
        header + "<plist><dict><key>a</key></dict></plist>",
        header + "<plist><integer>12abc</integer></plist>",
        header + "<plist><dict><string>a</string><string>b</string></dict></plist>",
        "not xml",
    };
    // The reader reports refusal by a null result; the text is streamed so that a failure shows
    // which list got through.
    for (const auto& text : refused)
        EXPECT_EQ(CPPropertyListFromXML(text), nullptr) << text;

    // One value of several kinds, chosen for what a round trip can lose: characters that need
    // escaping, a false, an empty array. 2.5 is exact in binary, so equality holds without a
    // tolerance.
    auto root = CPPropertyValue::NewDictionary();
    root->Set("t", CPPropertyValue::NewString("a & <b>"));
    root->Set("r", CPPropertyValue::NewReal(2.5));
    root->Set("d", CPPropertyValue::NewDate(1700000000));
    root->Set("b", CPPropertyValue::NewBoolean(false));
    root->Set("e", CPPropertyValue::NewArray());
    const auto xml = CPPropertyListToXML(*root);
    ASSERT_TRUE(xml.has_value());
    const auto back = CPPropertyListFromXML(*xml);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == *root);
}

}

} // namespace CocoaResourceStorageTest
