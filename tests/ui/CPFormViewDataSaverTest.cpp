/*
 * Checks how form values are kept by key in memory, exchanged with a preference store and archived
 * as named snapshots. A saver answers from its own records first, turns to the store for a missing
 * key, and writes to it only when asked. JsonStore plays the store in memory, so a test can look
 * at either side separately. Archives are encoded as one data entry each; their layout is checked
 * by size, by damaged entries, and by a Python script that decodes a JSON copy of the store, so
 * python3 must be installed.
 */
#include "core/CPException.h"
#include "core/CPUnicode.h"
#include "ui/CPFormViewDataSaver.h"
#include "ui/CPPlatformValues.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

namespace {

// Holds the Pascal string a call needs; as a temporary it lasts until that call is over.
struct Key {
    explicit Key(std::string_view utf8) { CPPlatformToPString(utf8, text); }
    operator ConstStringPtr() const { return text; }
    Str255 text;
};

std::string Utf8(ConstStringPtr text) { return CPPStringToUTF8String(text); }

// A preference store held in memory and written out as JSON, data in hexadecimal.
class JsonStore : public CPPreferencesSource {
public:
    using Value = std::variant<bool, int32_t, double, std::string, std::vector<uint8_t>>;

    // Keys are compared here as exact UTF-8 text, unlike in the saver, which takes Devise and
    // devise for one key. Setting a key again replaces its value even if the type differs.
    void SetBool(ConstStringPtr key, bool value) override { values[Utf8(key)] = value; }
    void SetInt(ConstStringPtr key, int32_t value) override { values[Utf8(key)] = value; }
    void SetDouble(ConstStringPtr key, double value) override { values[Utf8(key)] = value; }
    void SetString(ConstStringPtr key, ConstStringPtr text) override { values[Utf8(key)] = Utf8(text); }
    void SetData(ConstStringPtr key, std::span<const uint8_t> data) override
    {
        values[Utf8(key)] = std::vector<uint8_t>(data.begin(), data.end());
    }
    template <class T>
    const T* Find(ConstStringPtr key) const
    {
        // Null means either that the key is absent or that its value has another type. The pointer
        // leads into the map and is lost when the entry is erased or given another type.
        auto it = values.find(Utf8(key));
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }
    bool GetBool(ConstStringPtr key, bool defaultValue, bool& out) override
    {
        // The default is written first, so the output is set even when the result is false. The
        // other getters with a default do the same.
        out = defaultValue;
        const bool* v = Find<bool>(key);
        if (v)
            out = *v;
        return v != nullptr;
    }
    bool GetInt(ConstStringPtr key, int32_t defaultValue, int32_t& out) override
    {
        out = defaultValue;
        const int32_t* v = Find<int32_t>(key);
        if (v)
            out = *v;
        return v != nullptr;
    }
    bool GetString(ConstStringPtr key, ConstStringPtr defaultText, StringPtr out) override
    {
        CPCopyPString(defaultText, out);
        const std::string* v = Find<std::string>(key);
        if (v)
            CPPlatformToPString(*v, out);
        return v != nullptr;
    }
    bool GetDouble(ConstStringPtr key, double& out, double defaultValue) override
    {
        out = defaultValue;
        const double* v = Find<double>(key);
        if (v)
            out = *v;
        return v != nullptr;
    }
    std::optional<std::vector<uint8_t>> GetData(ConstStringPtr key) override
    {
        if (const auto* v = Find<std::vector<uint8_t>>(key))
            return *v;
        return std::nullopt;
    }

    void WriteJson(const std::filesystem::path& path) const
    {
        // The stream is closed when the function returns, so the file is complete before another
        // program opens it.
        std::ofstream out(path);
        out << "{";
        const char* separator = "";
        for (const auto& [key, value] : values) {
            out << separator << "\"" << key << "\": ";
            separator = ", ";
            if (const auto* i = std::get_if<int32_t>(&value)) {
                out << "{\"int\": " << *i << "}";
            } else if (const auto* d = std::get_if<std::vector<uint8_t>>(&value)) {
                out << "{\"data\": \"";
                for (uint8_t b : *d) {
                    // Two digits and the terminating zero; a small byte keeps its leading zero, 7
                    // giving 07, so the reader can take the digits in pairs.
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02x", b);
                    out << hex;
                }
                out << "\"}";
            } else {
                // Texts, doubles and booleans keep only their key: the decoder needs the count and
                // the data entries.
                out << "{\"other\": 0}";
            }
        }
        out << "}";
    }

    std::map<std::string, Value> values;
};

TEST(FormDataSaver, OneRecordPerKeyKeepsEveryFieldAndTheLastKind)
{
    CPFormViewArrayDataSaver saver;
    saver.SetString(Key("Devise"), Key("EUR"));
    // Same key in another case: the record is reused, its kind becomes integer and its text stays,
    // as the next lines read both.
    saver.SetInt(Key("devise"), 978);
    ASSERT_EQ(saver.GetRecords().GetCount(), 1u);
    CPFormViewArrayDataItem record;
    saver.GetRecords().GetItem(1, record);
    EXPECT_EQ(record.kind, kFormDataInteger);
    Str255 text;
    // The key matches despite both the case and the accent.
    saver.GetString(Key("DÉVISE"), text, Key("défaut"));
    EXPECT_EQ(Utf8(text), "EUR");
    EXPECT_EQ(saver.GetInt(Key("Devise"), 0), 978);
    // A key set only as an integer has an empty text, not the default.
    saver.SetInt(Key("Jours"), 30);
    saver.GetString(Key("jours"), text, Key("défaut"));
    EXPECT_EQ(Utf8(text), "");
    saver.SetBool(Key("Actif"), true);
    saver.SetDouble(Key("Taux"), 2.5);
    EXPECT_TRUE(saver.GetBool(Key("actif"), false));
    EXPECT_DOUBLE_EQ(saver.GetDouble(Key("taux"), 0), 2.5);
    // Devise, Jours, Actif and Taux; the other spellings added nothing.
    EXPECT_EQ(saver.GetRecords().GetCount(), 4u);
}

TEST(FormDataSaver, WithoutAStoreGettersGiveTheirDefaultsAndNothingIsWritten)
{
    CPFormViewArrayDataSaver saver;
    EXPECT_EQ(saver.GetInt(Key("absent"), 7), 7);
    EXPECT_TRUE(saver.GetBool(Key("absent"), true));
    Str255 text;
    saver.GetString(Key("absent"), text, Key("défaut"));
    EXPECT_EQ(Utf8(text), "défaut");
    // Asking for a missing key must not create a record for it.
    EXPECT_EQ(saver.GetRecords().GetCount(), 0u);
    saver.StoreArchive(Key("A"));
    EXPECT_NO_THROW(saver.SaveArchives(Key("B")));
    EXPECT_NO_THROW(saver.WriteToSource());
    // Loading drops the archive stored above even though there is no store to read from.
    saver.LoadArchives(Key("B"));
    EXPECT_EQ(saver.CountArchives(), 0u);
}

TEST(FormDataSaver, TheStoreIsReadForMissingKeysAndWrittenOnlyOnRequest)
{
    JsonStore store;
    store.SetInt(Key("Jours"), 45);
    CPFormViewArrayDataSaver saver(&store);
    // The saver has no record yet, so the value comes from the store.
    EXPECT_EQ(saver.GetInt(Key("Jours"), 0), 45);
    saver.SetInt(Key("Jours"), 10);
    saver.SetString(Key("Nom"), Key("Société"));
    // The new values are still in the saver alone; the store changes at WriteToSource.
    EXPECT_EQ(*store.Find<int32_t>(Key("Jours")), 45);
    EXPECT_EQ(store.Find<std::string>(Key("Nom")), nullptr);
    saver.WriteToSource();
    EXPECT_EQ(*store.Find<int32_t>(Key("Jours")), 10);
    EXPECT_EQ(*store.Find<std::string>(Key("Nom")), "Société");
    // Changes the store behind the saver's back: one key gets a new value, the other disappears.
    store.SetInt(Key("Jours"), 60);
    store.values.erase("Nom");
    saver.ReloadFromSource();
    EXPECT_EQ(saver.GetInt(Key("Jours"), 0), 60);
    Str255 text;
    saver.GetString(Key("Nom"), text, Key(""));
    // Reloading replaces the records whose key the store still has. A key gone from the store
    // keeps the value the saver held.
    EXPECT_EQ(Utf8(text), "Société");
}

TEST(FormDataSaver, ArchivesAreSnapshotsUnderTheirNames)
{
    CPFormViewArrayDataSaver saver;
    saver.SetInt(Key("N"), 1);
    EXPECT_EQ(saver.StoreArchive(Key("Jeu")), 1u);
    saver.SetInt(Key("N"), 2);
    // Names ignore case, so this replaces the first snapshot at position 1 instead of adding a
    // second one.
    EXPECT_EQ(saver.StoreArchive(Key("jeu")), 1u);
    EXPECT_EQ(saver.CountArchives(), 1u);
    saver.SetInt(Key("N"), 3);
    saver.RestoreArchiveAt(1);
    // The value is 2, from the second snapshot: neither the 1 it replaced nor the 3 set
    // afterwards.
    EXPECT_EQ(saver.GetInt(Key("N"), 0), 2);
    Str255 name;
    saver.GetArchiveName(1, name);
    // The replaced archive keeps the spelling under which it was first stored.
    EXPECT_EQ(Utf8(name), "Jeu");
    try {
        // Archive positions count from 1, so with a single archive both 2 and 0 are out of range.
        saver.GetArchiveName(2, name);
        FAIL();
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 7);
    }
    EXPECT_THROW(saver.RemoveArchiveAt(0), CPException);
    saver.RemoveArchiveAt(1);
    EXPECT_EQ(saver.CountArchives(), 0u);
}

TEST(FormDataSaver, SavedArchivesReadBackInOrderAndByAnIndependentDecoder)
{
    JsonStore store;
    CPFormViewArrayDataSaver saver(&store);
    saver.SetString(Key("Compte"), Key("Caisse"));
    saver.StoreArchive(Key("Premier"));
    saver.SetInt(Key("Jours"), 30);
    saver.StoreArchive(Key("Été"));
    saver.SaveArchives(Key("B"));
    // The prefix given to SaveArchives forms the names of the entries: one for the count, then one
    // per archive numbered from 1.
    EXPECT_EQ(*store.Find<int32_t>(Key("B_Count")), 2);
    ASSERT_NE(store.Find<std::vector<uint8_t>>(Key("B_1")), nullptr);
    // A length byte, the 7 letters of the name, 8 bytes for the record count and record size, then
    // one record of 536 bytes: 552 in all.
    EXPECT_EQ(store.Find<std::vector<uint8_t>>(Key("B_1"))->size(), 1u + 7 + 8 + 536);

    // A second saver on the same store, so that what it returns can only have come from the saved
    // entries.
    CPFormViewArrayDataSaver loaded(&store);
    loaded.LoadArchives(Key("B"));
    ASSERT_EQ(loaded.CountArchives(), 2u);
    Str255 name;
    loaded.GetArchiveName(2, name);
    EXPECT_EQ(Utf8(name), "Été");
    // A snapshot takes all the records present, so the second archive holds Compte as well as
    // Jours.
    ASSERT_EQ(loaded.GetArchiveRecords(2)->GetCount(), 2u);
    loaded.RestoreArchiveAt(2);
    EXPECT_EQ(loaded.GetInt(Key("Jours"), 0), 30);

    const std::filesystem::path path = std::filesystem::temp_directory_path() / "qlm_form_archives.json";
    store.WriteJson(path);
    // The macro is a string literal joined to its neighbours at compile time; the quotes keep a
    // path with spaces in one piece.
    const std::string command = "python3 \"" QLM_TEST_SOURCE_DIR "/data/decode_form_archives.py\" \"" + path.string() +
                                "\" B";
    // Closing is tied to the pointer, so the pipe is closed even when an assertion leaves the test
    // early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer;
    // Reads until the script closes its output, which is why the file can be removed right after
    // the loop. A line longer than the buffer arrives in pieces and is joined again.
    while (fgets(buffer.data(), int(buffer.size()), pipe.get()))
        output += buffer.data();
    std::filesystem::remove(path);
    // Name, number of records, record size, then the records. Jours has kind 3, an empty text and
    // the integer 30.
    EXPECT_EQ(output, "Premier|1|536|Compte:1:Caisse:0:0\n"
                      "Été|2|536|Compte:1:Caisse:0:0|Jours:3::30:0\n");
}

TEST(FormDataSaver, ShortOrOddArchiveEntriesLoadNoRecords)
{
    CPFormViewArrayDataItems records;
    CPFormViewArrayDataItem one;
    one.kind = kFormDataInteger;
    records.AddItem(one);
    records.AddItem(one);
    // The first byte is the length, 1, followed by the one letter of the name.
    const unsigned char name[] = "\x01N";
    const std::vector<uint8_t> good = CPEncodeFormDataArchive(name, records);

    std::vector<uint8_t> oddSize = good;
    // The name takes bytes 0 and 1, the count 2 to 5 and the record size 6 to 9, low byte first.
    // 536 is 0x218, so 0x17 in byte 6 makes it 535.
    oddSize[6] = 0x17; // 535
    // Two records need 1072 bytes and 972 remain: the first is still whole, yet none may be
    // loaded.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 100);
    std::vector<uint8_t> countBeyond = good;
    // The low byte of the count: the entry now announces 255 records and holds two.
    countBeyond[2] = 0xFF;
    // The length byte promises 40 characters and two follow.
    const std::vector<uint8_t> nameBeyond = {40, 'a', 'b'};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t records;
    };
    const Case cases[] = {{"good", good, 2},           {"size 535", oddSize, 0},        {"truncated", truncated, 0},
                          {"count beyond", countBeyond, 0}, {"name beyond", nameBeyond, 0}, {"empty", {}, 0}};
    for (const Case& c : cases) {
        CPFormViewArrayDataItems read;
        Str255 readName;
        // Each case gets its own exact-size copy, so a read past it is caught.
        auto exact = std::make_unique<uint8_t[]>(c.bytes.size() + 1);
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        CPDecodeFormDataArchive(std::span<const uint8_t>(exact.get(), c.bytes.size()), readName, read);
        EXPECT_EQ(read.GetCount(), c.records) << c.what;
    }
    JsonStore store;
    // Announces three archives while B_2 is left out: the gap is skipped, and loading goes on to
    // B_3.
    store.SetInt(Key("B_Count"), 3);
    store.SetData(Key("B_1"), oddSize);
    store.SetData(Key("B_3"), truncated);
    CPFormViewArrayDataSaver saver(&store);
    saver.LoadArchives(Key("B"));
    ASSERT_EQ(saver.CountArchives(), 2u);
    Str255 archiveName;
    // Only the records of a refused entry are lost; its name is still read and it keeps its place
    // in the list.
    saver.GetArchiveName(1, archiveName);
    EXPECT_EQ(Utf8(archiveName), "N");
    EXPECT_EQ(saver.GetArchiveRecords(1)->GetCount(), 0u);
}

} // namespace
