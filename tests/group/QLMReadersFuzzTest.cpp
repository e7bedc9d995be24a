// Every reader fed a few hundred mutations of files the program writes
// itself, in child processes with a time limit a case and a memory limit: a
// case that crashes, trips a sanitizer, runs past its time, or is refused yet
// changes a byte of what it read into, fails.
#include "account/QLMCompteXMDForm.h"
#include "core/CPZip.h"
#include "documents/QLM3Compte.h"
#include "platform/MacErrors.h"
#include "platform/MacResourceFile.h"
#include "storage/CPFileStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPQIFStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPStreamResourceStorage.h"
#include "storage/CPTabCrStream.h"
#include "storage/CPXMD.h"
#include "storage/CPXMLDocument.h"
#include "storage/CPXMLWriterDocument.h"
#include "storage/CocoaResourceStorage.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPFuzzHarness.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Bytes = CPFuzzBytes;

// Short names for the harness's outcome codes, which every read function in these tests returns as
// a plain int.
enum : int { kAccepted = kCPFuzzAccepted, kRefused = kCPFuzzRefused, kRefusedButChanged = kCPFuzzRefusedButChanged };

Bytes ReadBytes(const fs::path& path)
{
    return CPReadFileBytes<Bytes>(path);
}

void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    // Truncating matters because a mutation can be shorter than the file it replaces, and the old
    // tail would otherwise remain. The stream closes on return, so a reader opened next finds all
    // the bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes BytesOf(CPHandleStream& stream)
{
    // The bytes are copied out, so the result stays valid after the stream and its handle are
    // gone. The length is the stream's own.
    const auto* p = reinterpret_cast<const unsigned char*>(*stream.GetHandle());
    return Bytes(p, p + stream.GetLength());
}

// Every file below a folder, by relative name, with its bytes.
std::map<std::string, Bytes> FolderBytes(const fs::path& folder)
{
    // The map is sorted by name, which gives PartsOf a stable order. Comparing two maps detects a
    // file added or removed as well as a changed byte.
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
    return files;
}

void CopyFolder(const fs::path& from, const fs::path& to)
{
    // The target has to be cleared first: without an overwrite option, the copy below throws on a
    // file that already exists, and files added by an earlier case would stay.
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

CPFileSpec SpecOf(const fs::path& path)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path.string(), spec);
    return spec;
}

// Common ground for the reader tests: it builds valid seed files, hands them to the fuzz harness
// and classifies what a read did to the files on disk.
class QLMReadersFuzzTest : public QLM3UserTest {
protected:
    // Runs cases mutations of seed through read, each in its own empty case
    // folder, a run of them in each child; read answers one of the outcomes
    // above.
    void Fuzz(const Bytes& seed, uint32_t seedValue, int cases, const std::function<int(const Bytes&)>& read)
    {
        // A single seed is passed on as a list of one part. Capturing read by reference is enough
        // because the lambda is used only during this call.
        FuzzParts({seed}, seedValue, cases, [&](const std::vector<Bytes>& parts) { return read(parts[0]); });
    }
    // The same over a seed of several parts (the files of a document): a
    // case mutates one of them.
    void FuzzParts(const std::vector<Bytes>& seed, uint32_t seedValue, int cases,
                   const std::function<int(const std::vector<Bytes>&)>& read)
    {
        CPFuzzRunParts(seed, seedValue, cases, CaseDir(), Name(), read);
    }
    // The files of a folder as the parts of a seed, and back.
    static std::vector<Bytes> PartsOf(const fs::path& folder, std::vector<std::string>& names)
    {
        // Both lists are filled in step, so names[k] stays the file name of parts[k]. WriteParts
        // relies on that pairing to put a mutated part back under its own name.
        std::vector<Bytes> parts;
        names.clear();
        for (auto& [name, bytes] : FolderBytes(folder)) {
            names.push_back(name);
            parts.push_back(bytes);
        }
        return parts;
    }
    static void WriteParts(const fs::path& folder, const std::vector<std::string>& names,
                           const std::vector<Bytes>& parts)
    {
        // No folder is created here. The target must already exist, which holds for the empty case
        // folder each case is given.
        for (size_t k = 0; k < names.size(); ++k)
            WriteBytes(folder / names[k], parts[k]);
    }

    static const char* Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
    fs::path CaseDir() const { return fDir / "case"; }
    // Filled once before the cases run, then copied into the case folder by the tests whose reader
    // writes to its target.
    fs::path TemplateDir() const { return fDir / "template"; }

    // An account file with categories, third parties and operations.
    void MakeAccount(const fs::path& path)
    {
        fs::create_directories(path.parent_path());
        QLM3Compte compte(&accountContainer, &accountGroup, QLMFileTotauxFactory(), SpecOf(path));
        // The first argument is true where the file is being created and false wherever a test
        // reopens an existing one.
        compte.OpenFile(true, true);
        FillAccount(compte);
    }
    static void FillAccount(QLMCompte& compte)
    {
        CPResourceSet* categories = compte.GetCategoriesSet();
        for (const char* name : {"Alimentation", "Loyer", "Salaire", "Impôts"}) {
            QLMXMDSection section;
            QLMMakeXMDSection(compte, CPFourCC("CATE"), section);
            // The record is zero-filled and takes its size from the set itself, so it always has
            // the length the set expects.
            std::vector<unsigned char> record(categories->GetRecordSizeOrZero());
            Str255 text;
            categories->AddResource(categories->NewUniqueId(), CPSetPString(text, name), record.data(),
                                    int32_t(record.size()));
        }
        // Six operations that alternate between a credit of 1200 and debits of 42.5 times the
        // index: -42.5, -127.5 and -212.5.
        for (int i = 0; i < 6; ++i) {
            Operation op;
            InitOperationForCompte(op, compte, false);
            op.SetText(Operation::libelle, std::string_view(i % 2 ? "Courses" : "Virement reçu"));
            op.Set(Operation::montant, i % 2 ? -42.5 * i : 1200.0);
            op.Set(Operation::date, CPMakeDate(int16_t(1 + i), 3, 2025));
            uint32_t position = 0;
            compte.AddOperation(op, position, false);
            // Only the operation of -127.5 gets a sub-operation, so the seed holds operations both
            // with and without one.
            if (i == 3) {
                SousOperation sous;
                InitSousOperationFromOperation(sous, op);
                sous.Set(SousOperation::montant, -20.0);
                uint32_t sub = 0;
                // AddOperation has put the parent's place in position, so this call has to follow
                // it.
                compte.AddSousOperation(position, sous, sub);
            }
        }
    }
    Bytes AccountXMD()
    {
        // The source account lies beside the template folder and not in it, so it isn't copied
        // into the cases.
        const fs::path path = fDir / "Source.cpt";
        QLM3Compte compte(&accountContainer, &accountGroup, QLMFileTotauxFactory(), SpecOf(path));
        compte.OpenFile(true, true);
        FillAccount(compte);
        CPHandleStream stream;
        // The header, the body and the footer must be written in this order to form one complete
        // exchange file.
        CPXMD_ExportHeader(stream, CPPString("QLM3"), CPPString("COMPTE"), CPPString("3"), 1);
        compte.WriteXMD(stream, 1, 1, false);
        CPXMD_ExportFooter(stream, 1);
        return BytesOf(stream);
    }
    // A company file with settings, categories and two sales documents.
    void MakeGroup(const std::string& name)
    {
        auto group = Open(true, name);
        QLMUserAddressPrefs address;
        group->GetAddress(address);
        // This is a copy of the address. The change reaches the file only after it is set back
        // into the preferences and those are given to the group.
        QLMUserAddress a = address.Get(QLMUserAddressPrefs::address);
        a.SetText(QLMUserAddress::company, std::string_view("Atelier Dupont"));
        address.Set(QLMUserAddressPrefs::address, a);
        group->SetAddress(address);
        if (CPResourceSet* categories = group->GetCategoriesSet()) {
            for (const char* cat : {"Achats", "Ventes", "Frais"}) {
                std::vector<unsigned char> record(categories->GetRecordSizeOrZero());
                Str255 text;
                categories->AddResource(categories->NewUniqueId(), CPSetPString(text, cat), record.data(),
                                        int32_t(record.size()));
            }
        }
        for (const char* numero : {"FA-1", "FA-2"}) {
            QLMUserFacture f = MakeFacture(numero, "Martin", {100.0, 20.25, 3.5});
            uint32_t position = 0;
            group->AddFacture(f, position, false);
        }
    }
    Bytes GroupXMD()
    {
        // MakeGroup closes its group when it returns, so the export below works from what was
        // stored in the file.
        MakeGroup("Source.soc");
        auto group = Open(false, "Source.soc");
        CPHandleStream stream;
        CPXMD_ExportHeader(stream, CPPString("QLM3"), CPPString("GROUPE"), CPPString("2"), 1);
        int16_t depth = 1;
        group->WriteXMD(stream, depth, 1, false, false, false);
        CPXMD_ExportFooter(stream, 1);
        return BytesOf(stream);
    }

    // The case folder's files before and after a read into them: refused
    // with a byte changed or a file added is its own failure.
    static int Judge(bool accepted, const std::map<std::string, Bytes>& before, const fs::path& folder)
    {
        // An accepted read may change the files as it likes; only a refusal has to leave every
        // byte in place.
        if (accepted)
            return kAccepted;
        return FolderBytes(folder) == before ? kRefused : kRefusedButChanged;
    }

    // Each account in these tests is given pointers to these two objects. As members of the
    // fixture they outlive every account a test opens.
    QLMTestGroup accountGroup;
    QLMTestContainer accountContainer;
};

// ---------------------------------------------------------------- text streams

TEST_F(QLMReadersFuzzTest, QIFStatements)
{
    // The seed has 40 records of four fields, with amounts from -0,50 to -390,50 using a decimal
    // comma and a payee containing quotation marks.
    CPHandleStream memory;
    CPQIFStream writer(memory);
    for (int i = 0; i < 40; ++i) {
        for (const std::string& field : {std::string("D0") + std::to_string(1 + i % 28) + "/03/2025",
                                         std::string("T-") + std::to_string(10 * i) + ",50", std::string("PCourses \"bio\""),
                                         std::string("LAlimentation")})
            writer.WriteField(CPPString(field.c_str()), true);
        // A caret on its own line ends a QIF record.
        writer.WriteField(CPPString("^"), true);
    }
    Fuzz(BytesOf(memory), 1, 300, [this](const Bytes& input) {
        const fs::path path = CaseDir() / "releve.qif";
        WriteBytes(path, input);
        CPFileStream file(SpecOf(path));
        file.Open(kCPReadPermission);
        CPQIFStream qif(file);
        // Records are numbered from 1. The count comes from damaged input, so a failed seek ends
        // the loop instead of being taken as impossible.
        const uint32_t records = qif.CountRecords(true);
        for (uint32_t r = 1; r <= records; ++r) {
            if (!qif.SeekRecord(r))
                break;
            bool endOfStream = false;
            qif.CountFields(true, endOfStream);
            Str255 text;
            bool endOfRecord = false;
            // The loop stops when ReadField returns true or the record ends. The guard bounds it
            // when damaged input leads to neither.
            for (int guard = 0; guard < 100000 && !qif.ReadField(text, endOfRecord) && !endOfRecord; ++guard) {
            }
        }
        // This reader only reads, so there is no refusal to judge: a case fails through a crash, a
        // sanitizer report or the time limit.
        return kAccepted;
    });
}

TEST_F(QLMReadersFuzzTest, TabCrSetImports)
{
    MakeAccount(TemplateDir() / "Courant.cpt");
    Bytes seed;
    {
        // The inner block closes the template account before any case copies its files.
        QLM3Compte compte(&accountContainer, &accountGroup, QLMFileTotauxFactory(),
                          SpecOf(TemplateDir() / "Courant.cpt"));
        compte.OpenFile(false, true);
        QLMXMDSection section;
        // Asserted because the schema is dereferenced just below, and because an empty seed would
        // leave the import nothing to work on.
        ASSERT_TRUE(QLMMakeXMDSection(compte, CPFourCC("CATE"), section) && section.schema);
        CPHandleStream memory;
        CPTabCrStream text(memory, true);
        CPImExStructure columns(section.schema.get(), true);
        CPExportAllToStream(*section.set, text, *section.schema, columns);
        seed = BytesOf(memory);
    }
    Fuzz(seed, 2, 200, [this](const Bytes& input) {
        // The import writes into the account, so each case needs an untouched copy of the
        // template.
        CopyFolder(TemplateDir(), CaseDir());
        const fs::path path = CaseDir() / "categories.txt";
        WriteBytes(path, input);
        QLM3Compte compte(&accountContainer, &accountGroup, QLMFileTotauxFactory(), SpecOf(CaseDir() / "Courant.cpt"));
        compte.OpenFile(false, true);
        QLMXMDSection section;
        QLMMakeXMDSection(compte, CPFourCC("CATE"), section);
        CPFileStream file(SpecOf(path));
        file.Open(kCPReadPermission);
        CPTabCrStream text(file, true);
        // The columns and the text stream are built with the same arguments as for the export, so
        // an unmutated seed would match what the import expects.
        CPImExStructure columns(section.schema.get(), true);
        CPImportSetFromStream(*section.set, text, *section.schema, columns, true, false);
        return kAccepted;
    });
}

// ---------------------------------------------------------------- exchange files

TEST_F(QLMReadersFuzzTest, AccountXMDImports)
{
    const Bytes seed = AccountXMD();
    {
        // The target is a new account without the source's categories and operations, so the
        // import has records to add.
        QLM3Compte empty(&accountContainer, &accountGroup, QLMFileTotauxFactory(), SpecOf(TemplateDir() / "Cible.cpt"));
        fs::create_directories(TemplateDir());
        empty.OpenFile(true, true);
    }
    Fuzz(seed, 3, 200, [this](const Bytes& input) {
        CopyFolder(TemplateDir(), CaseDir());
        // The exchange file stays outside the case folder; inside, it would be counted among the
        // files that must not change.
        const fs::path path = fDir / "import.xmd";
        WriteBytes(path, input);
        QLM3Compte compte(&accountContainer, &accountGroup, QLMFileTotauxFactory(), SpecOf(CaseDir() / "Cible.cpt"));
        compte.OpenFile(false, true);
        // Taken after the account is opened, so anything the opening itself writes isn't blamed on
        // the import.
        const auto before = FolderBytes(CaseDir());
        // The import runs while the arguments are evaluated, so Judge sees the folder as the
        // import left it.
        return Judge(compte.ImportXMD(SpecOf(path)), before, CaseDir());
    });
}

TEST_F(QLMReadersFuzzTest, GroupXMDImports)
{
    const Bytes seed = GroupXMD();
    fs::create_directories(TemplateDir());
    // Released at once, so the file is closed before the cases copy it.
    Open(true, "template/Cible.soc").reset();
    Fuzz(seed, 4, 200, [this](const Bytes& input) {
        CopyFolder(TemplateDir(), CaseDir());
        const fs::path path = fDir / "import.xmd";
        WriteBytes(path, input);
        auto group = Open(false, "case/Cible.soc");
        const auto before = FolderBytes(CaseDir());
        const bool accepted = group->ImportXMD(SpecOf(path));
        // Judged while the group is still open, so anything written on closing doesn't count
        // against a refusal.
        const int outcome = Judge(accepted, before, CaseDir());
        group.reset();
        return outcome;
    });
}

TEST_F(QLMReadersFuzzTest, XMLDocuments)
{
    CPHandleStream memory;
    {
        QLM3Compte compte(&accountContainer, &accountGroup, QLMFileTotauxFactory(), SpecOf(fDir / "Xml.cpt"));
        compte.OpenFile(true, true);
        FillAccount(compte);
        CPXMLWriterDocument document(memory, "export");
        document.Begin();
        CPXMLWriterNode node(&document, "COMPTE_GROUPE", true, false);
        node.Begin();
        compte.WriteXML(node);
        document.End();
    }
    Fuzz(BytesOf(memory), 5, 300, [](const Bytes& input) {
        const std::string text(input.begin(), input.end());
        // Each input is parsed with and without tidying. A failure in one mode moves on to the
        // other instead of ending the case.
        for (bool tidy : {false, true}) {
            CPXMLDocument document(text, tidy);
            if (!document.IsValid())
                continue;
            // Every node walked by index and by name.
            std::function<void(CPXMLTree&, int)> walk = [&](CPXMLTree& tree, int depth) {
                // Mutations can nest elements very deeply. Stopping beyond level 64 keeps the
                // walk's own recursion from exhausting the stack, which would look like a fault in
                // the reader.
                if (depth > 64)
                    return;
                for (int32_t i = 1, n = tree.CountChildren(); i <= n; ++i) {
                    std::unique_ptr<CPXMLNode> child;
                    // A child that can't be fetched is skipped, since child would then hold no
                    // node to walk.
                    if (!tree.GetChildAt(i, child))
                        continue;
                    Str255 name, value;
                    child->GetName(name);
                    // The results of the lookups are dropped; the point is to run them with
                    // whatever name the damaged document gives.
                    tree.CountChildrenNamed(name);
                    tree.GetChildTextAt(i, name, value);
                    walk(*child, depth + 1);
                }
            };
            walk(document, 0);
        }
        return kAccepted;
    });
}

// The third parties' section of an account's exchange file with its one
// record repeated count times under new ids.
std::string WithThirdParties(const std::string& text, int count)
{
    const size_t section = text.find("<CLFO>");
    const size_t counted = text.find("<COUNT>", section);
    // Takes the start of the line holding the record's opening tag. When nothing is found, npos +
    // 1 wraps to 0, which is why the check below tests first and last against 0.
    const size_t first = text.rfind('\r', text.find("<RESOURCE>", section)) + 1;
    const size_t last = text.find('\r', text.find("</RESOURCE>", section)) + 1;
    if (section == std::string::npos || counted == std::string::npos || first == 0 || last == 0)
        return {};
    const std::string record = text.substr(first, last - first);
    // The new id replaces what lies between these tags. Skipping the four characters of the
    // opening tag gives <ID>1001</ID> for the first copy and <ID>1300</ID> for the last of 300.
    const size_t idAt = record.find("<ID>"), idEnd = record.find("</ID>");
    std::string records;
    for (int i = 1; i <= count; ++i)
        records += record.substr(0, idAt + 4) + std::to_string(1000 + i) + record.substr(idEnd);
    std::string out = text.substr(0, first) + records + text.substr(last);
    // The count is patched last. It stands before the records, so its offset from the original
    // text still holds after they have been replaced. Skipping the seven characters of its tag
    // gives <COUNT>300</COUNT>.
    const size_t countEnd = out.find("</COUNT>", counted);
    return out.substr(0, counted + 7) + std::to_string(count) + out.substr(countEnd);
}

TEST_F(QLMReadersFuzzTest, AnAccountImportThatDoesNotFitItsFileIsRefusedWithNothingWritten)
{
    const fs::path source = fDir / "Tiers.cpt";
    {
        QLM3Compte compte(&accountContainer, &accountGroup, QLMFileTotauxFactory(), SpecOf(source));
        compte.OpenFile(true, true);
        FillAccount(compte);
        std::vector<unsigned char> record(compte.GetTiersSet()->GetRecordSizeOrZero());
        // The one third party that WithThirdParties repeats. Without it the section would have no
        // record to copy.
        compte.GetTiersSet()->AddResource(1, CPPString("Martin").GetPtr(), record.data(), int32_t(record.size()));
        CPHandleStream stream;
        CPXMD_ExportHeader(stream, CPPString("QLM3"), CPPString("COMPTE"), CPPString("3"), 1);
        compte.WriteXMD(stream, 1, 1, false);
        CPXMD_ExportFooter(stream, 1);
        const Bytes bytes = BytesOf(stream);
        const std::string text(bytes.begin(), bytes.end());
        // More references than a resource file's map can hold.
        const std::string big = WithThirdParties(text, 5600);
        // An empty result means that a tag wasn't found. Without this check the import below could
        // be refused for an empty file and the test would pass for the wrong reason.
        ASSERT_FALSE(big.empty());
        WriteBytes(fDir / "tiers.xmd", Bytes(big.begin(), big.end()));
        // Made from the same text by the same function, so the two files differ only in the number
        // of third parties.
        const std::string fits = WithThirdParties(text, 300);
        WriteBytes(fDir / "quelques-tiers.xmd", Bytes(fits.begin(), fits.end()));
    }
    // This test runs directly and not through the harness, so it has to make the case folder
    // itself.
    fs::create_directories(CaseDir());
    const fs::path target = CaseDir() / "Cible.cpt";
    {
        QLM3Compte compte(&accountContainer, &accountGroup, QLMFileTotauxFactory(), SpecOf(target));
        compte.OpenFile(true, true);
    }
    {
        QLM3Compte compte(&accountContainer, &accountGroup, QLMFileTotauxFactory(), SpecOf(target));
        compte.OpenFile(false, true);
        const auto before = FolderBytes(CaseDir());
        const int16_t tiers = compte.GetTiersSet()->CountResources();
        const int16_t categories = compte.GetCategoriesSet()->CountResources();
        EXPECT_FALSE(compte.ImportXMD(SpecOf(fDir / "tiers.xmd")));
        // The open account's counts are checked as well as the files, since records added only in
        // memory wouldn't show on disk.
        EXPECT_EQ(compte.GetTiersSet()->CountResources(), tiers);
        EXPECT_EQ(compte.GetCategoriesSet()->CountResources(), categories);
        // Both forks are as they were, and no file was added.
        EXPECT_TRUE(FolderBytes(CaseDir()) == before);
        // The same account takes a file that fits.
        EXPECT_TRUE(compte.ImportXMD(SpecOf(fDir / "quelques-tiers.xmd")));
        // The new ids run from 1001 to 1300, so none of them replaces another and the count rises
        // by exactly 300.
        EXPECT_EQ(compte.GetTiersSet()->CountResources(), tiers + 300);
        EXPECT_GT(compte.GetCategoriesSet()->CountResources(), categories);
    }
}

// ---------------------------------------------------------------- storages

TEST_F(QLMReadersFuzzTest, StreamResourceStorage)
{
    const fs::path seedPath = fDir / "seed.store";
    {
        // Creates an empty file, since the storage is built on a file that already exists.
        std::ofstream(seedPath).close();
        CPFileStream file(SpecOf(seedPath));
        file.Open(kCPReadWritePermission);
        CPStreamResourceStorage storage(file);
        for (ResID id = 1; id <= 6; ++id) {
            // The size follows the id: 10 bytes for record 1 and 60 for record 6, so a mix-up
            // between records would change the length too.
            const std::string data(size_t(10 * id), char('a' + id));
            storage.AddResource(CPFourCC("TEST"), id, nullptr, CPPString(("nom " + std::to_string(id)).c_str()), data.data(),
                                uint32_t(data.size()));
        }
        // Removing a record from the middle leaves its space behind, so the mutations also reach
        // the handling of free blocks.
        storage.DeleteResource(CPFourCC("TEST"), 2);
        file.Close();
    }
    Fuzz(ReadBytes(seedPath), 6, 200, [this](const Bytes& input) {
        const fs::path path = CaseDir() / "case.store";
        WriteBytes(path, input);
        CPFileStream file(SpecOf(path));
        file.Open(kCPReadWritePermission);
        // Declared outside the try so that it can be used after it. The constructor refuses a
        // damaged file by throwing.
        std::unique_ptr<CPStreamResourceStorage> storage;
        try {
            storage = std::make_unique<CPStreamResourceStorage>(file);
        } catch (...) {
            // Closed before the bytes are compared, so the comparison covers what closing writes.
            file.Close();
            return ReadBytes(path) == input ? kRefused : kRefusedButChanged;
        }
        const CPResourceTypeKey key = storage->OpenTypeKey(CPFourCC("TEST"));
        for (int32_t i = 1, n = storage->CountResources(key); i <= n; ++i) {
            const ResID id = storage->GetIdAtIndex(key, i);
            // The size comes from mutated input. Capping the buffer at 1 MiB keeps a huge claimed
            // length from hitting the memory limit, and the read is told the buffer's real size.
            std::vector<unsigned char> bytes(std::min<uint32_t>(storage->GetResourceSize(key, id), 1u << 20));
            storage->ReadResource(key, id, nullptr, bytes.data(), uint32_t(bytes.size()));
        }
        // A write that grows a record into a free block or past the end.
        const std::string grown(70, 'z');
        // Record 3 had 30 bytes in the seed, so writing 70 makes it outgrow its place. A mutation
        // may have removed it, hence the test.
        if (storage->HasResource(key, 3))
            storage->WriteResourceData(key, 3, nullptr, grown.data(), uint32_t(grown.size()));
        return kAccepted;
    });
}

TEST_F(QLMReadersFuzzTest, PropertyListStorage)
{
    const fs::path seedPath = fDir / "seed.plist";
    {
        // Built in memory without a file and written out once by SaveTo.
        CocoaResourceStorage storage(false);
        const CPResourceTypeKey key = storage.OpenTypeKey(CPFourCC("PREF"));
        for (ResID id = 1; id <= 4; ++id) {
            const std::string data(size_t(8 * id), char('0' + id));
            storage.AddResource(key, id, nullptr, CPPString(("pref " + std::to_string(id)).c_str()), data.data(),
                                uint32_t(data.size()));
        }
        ASSERT_TRUE(storage.SaveTo(SpecOf(seedPath)));
    }
    Fuzz(ReadBytes(seedPath), 7, 200, [this](const Bytes& input) {
        const fs::path path = CaseDir() / "case.plist";
        WriteBytes(path, input);
        // There is no refusal to report here: whatever could be loaded from the damaged list is
        // simply walked.
        CocoaResourceStorage storage(SpecOf(path), false);
        const CPResourceTypeKey key = storage.OpenTypeKey(CPFourCC("PREF"));
        for (int32_t i = 1, n = storage.CountResources(key); i <= n; ++i) {
            const ResID id = storage.GetIdAtIndex(key, i);
            std::vector<unsigned char> bytes(std::min<uint32_t>(storage.GetResourceSize(key, id), 1u << 20));
            storage.ReadResource(key, id, nullptr, bytes.data(), uint32_t(bytes.size()));
            Str255 name;
            storage.GetResourceName(key, id, name);
        }
        // Nothing here asks for a save, so any change to the file is a failure even though the
        // input was not refused.
        return ReadBytes(path) == input ? kAccepted : kRefusedButChanged;
    });
}

TEST_F(QLMReadersFuzzTest, ZipArchives)
{
    const fs::path source = fDir / "pack";
    fs::create_directories(source);
    // One entry repeats a single byte 300 times and the other has 8 different bytes, which gives
    // the archive two unlike contents.
    WriteBytes(source / "a.txt", Bytes(300, 'a'));
    WriteBytes(source / "b.bin", Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(CPZipFiles(SpecOf(source), SpecOf(fDir), CPPString("pack.zip")));
    Fuzz(ReadBytes(fDir / "pack.zip"), 8, 200, [this](const Bytes& input) {
        const fs::path path = CaseDir() / "case.zip";
        WriteBytes(path, input);
        std::vector<std::string> names;
        // An archive whose entries can't be listed counts as refused, and there is nothing further
        // to read.
        if (!CPListZipEntries(SpecOf(path), names))
            return kRefused;
        // The answer is ignored and the entries are read either way; the call is there to run the
        // check on damaged input.
        CPZipEntriesAreSafe(SpecOf(path));
        for (const std::string& name : names) {
            std::vector<uint8_t> bytes;
            CPReadZipEntry(SpecOf(path), name, bytes);
        }
        return kAccepted;
    });
}

// ---------------------------------------------------------------- documents

TEST_F(QLMReadersFuzzTest, ResourceFiles)
{
    MakeAccount(TemplateDir() / "Courant.cpt");
    // Only the resource file that lies beside the account is mutated here. AccountFiles below
    // covers the account's files together.
    Fuzz(ReadBytes(TemplateDir() / "Courant.cpt.rsrc"), 9, 300, [this](const Bytes& input) {
        const fs::path path = CaseDir() / "case.rsrc";
        WriteBytes(path, input);
        std::unique_ptr<MacResourceFile> file;
        // The file is opened for writing, so the comparison also shows whether a refused open had
        // already altered it.
        if (MacResourceFile::Open(path, MacResourceFile::kReadWritePermission, file) != kMacNoErr)
            return ReadBytes(path) == input ? kRefused : kRefusedButChanged;
        file->Close();
        return kAccepted;
    });
}

TEST_F(QLMReadersFuzzTest, AccountFiles)
{
    MakeAccount(TemplateDir() / "Courant.cpt");
    std::vector<std::string> names;
    const std::vector<Bytes> seed = PartsOf(TemplateDir(), names);
    FuzzParts(seed, 10, 200, [&](const std::vector<Bytes>& input) {
        WriteParts(CaseDir(), names, input);
        // Taken before the open, unlike in the import tests, because here the open itself is what
        // must leave a refused file alone.
        const auto before = FolderBytes(CaseDir());
        bool opened = false;
        try {
            QLM3Compte compte(&accountContainer, &accountGroup, QLMFileTotauxFactory(),
                              SpecOf(CaseDir() / "Courant.cpt"));
            compte.OpenFile(false, true);
            // Set as soon as the open succeeds. An exception during the reading that follows
            // therefore still counts as accepted, and the files aren't compared.
            opened = true;
            Operation op;
            uint32_t position = 0;
            // There is no counter here: a damaged file that makes the walk go round forever is
            // caught by the harness's time limit.
            for (bool more = compte.GetFirstOperation(op, position); more;
                 more = compte.GetNextOperation(op, position)) {
                SousOperation sous;
                uint32_t sub = 0;
                for (bool m = compte.GetFirstSousOperation(op, sous, sub); m;
                     m = compte.GetNextSousOperation(op, sous, sub)) {
                }
            }
        } catch (...) {
        }
        // The account was destroyed at the end of the try block, on the exception path too, so
        // what its closing writes is part of the comparison.
        return Judge(opened, before, CaseDir());
    });
}

TEST_F(QLMReadersFuzzTest, CompanyFiles)
{
    // Has to come first, because MakeGroup opens its file by a name inside this folder and doesn't
    // create the folder.
    fs::create_directories(TemplateDir());
    MakeGroup("template/Maison.soc");
    std::vector<std::string> names;
    const std::vector<Bytes> seed = PartsOf(TemplateDir(), names);
    FuzzParts(seed, 11, 200, [&](const std::vector<Bytes>& input) {
        WriteParts(CaseDir(), names, input);
        const auto before = FolderBytes(CaseDir());
        bool opened = false;
        try {
            auto group = Open(false, "case/Maison.soc");
            opened = true;
            FactureHeader header;
            uint32_t position = 0;
            for (bool more = group->GetFirstFactureHeader(header, position); more;
                 more = group->GetNextFactureHeader(header, position)) {
                // The position found by the header walk selects the document to read in full, so
                // damage in its body is reached as well as damage in its header.
                QLMUserFacture f;
                group->ReadFacture(position, f);
            }
        } catch (...) {
        }
        return Judge(opened, before, CaseDir());
    });
}

} // namespace
