/*
 * Stores references to real files in an in-memory storage, as bookmark archives or as alias
 * records, and checks which file they lead back to. A test makes files in a temporary folder, adds
 * a reference, then renames or removes things on disk and resolves again. The recording presenter
 * stands for the user's answer and the scripted panels for the file picked, so their counts tell
 * whether a resolve stayed silent. Both must exist before the resolve that is being watched.
 */
#include "storage/CPAliasResourceSet.h"

#include "../core/CPFileTestSupport.h"
#include "../core/CPTestAlerts.h"
#include "MemoryResourceStorage.h"
#include "ResourceSetTestSupport.h"
#include "core/CPFilePanels.h"
#include "storage/CPBookmarkArchive.h"
#include "storage/CPStoredFileRef.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Answers the open and select panels with a scripted file.
class ScriptedPanels : public CPFilePanelServices {
public:
    // Installing returns the services in force until now, and the destructor puts them back.
    // Instances must therefore end in the reverse order of their creation, as locals do.
    ScriptedPanels() : fPrevious(CPSetFilePanelServices(this)) {}
    ~ScriptedPanels() override { CPSetFilePanelServices(fPrevious); }

    bool AskFileToOpen(ConstStringPtr prompt, const CPFileSpec*, std::span<const OSType>, CPFileSpec& out) override
    {
        return Answer(prompt, out);
    }
    bool AskFileToSelect(ConstStringPtr prompt, const CPFileSpec*, std::span<const OSType>, CPFileSpec& out) override
    {
        return Answer(prompt, out);
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec&) override
    {
        return false;
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }

    std::string chosen; // empty: cancel
    // Counts open and select requests, cancelled ones included; save, reveal and open-item calls
    // are refused without being counted.
    int asked = 0;

private:
    // The count goes up before the script is looked at. With an empty `chosen` the conversion is
    // skipped, so `out` keeps what the caller had in it.
    bool Answer(ConstStringPtr, CPFileSpec& out)
    {
        ++asked;
        return !chosen.empty() && CPUTF8PathToFileSpec(chosen, out);
    }
    CPFilePanelServices* fPrevious;
};

// Returns what the command prints on standard output, gathered in pieces of up to 255 characters.
// If the pipe can't be opened the result is empty, and the exit status is not reported. The
// deleter closes the pipe on return.
std::string RunCommand(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

struct Files {
    CPTemporaryFolder folder;
    MemoryResourceStorage storage;

    // Returns a spec for a file that exists by then. Tests pass paths such as "base/compte.cpt"
    // without creating the folder first, so the write has to create it.
    CPFileSpec Make(const std::string& relative, const std::string& text = "x")
    {
        CPWriteTextFile(folder.Path() / relative, text);
        return folder.Spec(relative);
    }
    std::string Bookmark(ResID id) { return storage.Bytes(kCPBookmarkType, id); }
    std::string Path(const CPFileSpec& spec) { return CPFileSpecToUTF8Path(spec); }
};

TEST(AliasResourceSet, BookmarksStoreRelativeOrAbsolutePathsThatPlistlibReads)
{
    Files f;
    CPFileSpec base = f.Make("base/compte.cpt");
    CPFileSpec inside = f.Make("base/relev\xC3\xA9.pdf");
    // "base2" begins with the same letters as "base". A test of the path by plain text prefix
    // would take this file as lying inside the base folder; it must be stored with an absolute
    // path.
    CPFileSpec sibling = f.Make("base2/facture.pdf");
    ResID a = 0, b = 0;
    ASSERT_TRUE(CPAliasResourceSet::AddFileReference(&base, inside, &f.storage, a, kCPBookmarkReference));
    ASSERT_TRUE(CPAliasResourceSet::AddFileReference(&base, sibling, &f.storage, b, kCPBookmarkReference));
    EXPECT_NE(a, b);
    // Resource names are in Mac Roman while paths are in UTF-8: the é is the two bytes C3 A9 on
    // disk and the single byte 8E here.
    EXPECT_EQ(NameOf(*std::make_unique<CPResourceSet>(&f.storage, kCPBookmarkType, -1), a), "relev\x8E.pdf");

    auto decode = [&](ResID id) {
        std::string bytes = f.Bookmark(id);
        return CPDecodeBookmarkArchive(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    };
    // The base folder is stored without the document's name. A file below it is kept relative to
    // that folder; one outside leaves the base empty and holds its full path.
    std::string baseFolder = (f.folder.Path() / "base").string();
    EXPECT_EQ(decode(a), (CPBookmarkFields{"baseURL", baseFolder, "relev\xC3\xA9.pdf"}));
    EXPECT_EQ(decode(b), (CPBookmarkFields{"absoluteURL", "", f.Path(sibling)}));

    CPWriteTextFile(f.folder.Path() / "a.plist", f.Bookmark(a));
    // An independent reader follows the archive's links: the root entry of $top is an index into
    // $objects, and the dictionary found there holds its keys and values as two parallel lists of
    // indexes. Printing them in list order also pins the order in which the keys are written.
    std::string script = "import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); o=d['$objects'];"
                         "r=o[d['$top']['root'].data];"
                         "print(d['$archiver'], d['$version'], *[o[k.data]+'='+o[v.data] "
                         "for k,v in zip(r['NS.keys'], r['NS.objects'])], sep='|')";
    CPWriteTextFile(f.folder.Path() / "read.py", script);
    std::string printed = RunCommand("python3 '" + (f.folder.Path() / "read.py").string() + "' '" +
                                     (f.folder.Path() / "a.plist").string() + "'");
    // python3 is needed here: without it the output is empty and the comparison fails.
    EXPECT_EQ(printed, "NSKeyedArchiver|100000|relativeTo=baseURL|baseURL=" + baseFolder + "|URL=relevé.pdf\n");

    CPFileSpec out;
    ASSERT_TRUE(CPAliasResourceSet::ResolveFileReference(&f.storage, a, false, nullptr, nullptr, 0, &base, out,
                                                         kCPBookmarkReference));
    EXPECT_EQ(f.Path(out), f.Path(inside));
}

TEST(AliasResourceSet, MissingBookmarkTargetsAskOnlyWhenTold)
{
    Files f;
    CPFileSpec base = f.Make("base/compte.cpt");
    CPFileSpec target = f.Make("base/note.txt");
    CPFileSpec other = f.Make("ailleurs/note.txt");
    CPStoredFileRef ref(&f.storage, kCPBookmarkReference);
    EXPECT_FALSE(ref.Exists());
    ref.Store(&base, target);
    EXPECT_TRUE(ref.Exists());

    // The stored base folder counts, not the document's folder of today.
    fs::rename(f.folder.Path() / "base", f.folder.Path() / "renamed");
    CPFileSpec movedBase = f.folder.Spec("renamed/compte.cpt");
    CPRecordingPresenter presenter;
    ScriptedPanels panels;
    CPFileSpec out = target;
    // The renamed folder does hold a note.txt beside the document. A resolve that went by the
    // document's present folder would find it, so the failure shows that the stored folder
    // decides.
    EXPECT_FALSE(ref.Resolve(false, nullptr, nullptr, 0, &movedBase, out));
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_EQ(panels.asked, 0);

    panels.chosen = f.Path(other);
    ASSERT_TRUE(ref.Resolve(true, nullptr, nullptr, 0, &movedBase, out));
    EXPECT_EQ(f.Path(out), f.Path(other));
    ASSERT_EQ(presenter.asked.size(), 1u);
    // With no prompt given, the question is built from the name of the lost file. 9D is ù in Mac
    // Roman.
    EXPECT_EQ(presenter.asked[0], "Impossible de trouver le ficher note.txt, cliquez sur OK et indiquez o\x9D il se "
                                  "trouve.");
    // The file picked above still exists, yet the reference fails again once the question is
    // refused: for a bookmark the pick is returned but not stored. The panel count stays at 1
    // because a refusal comes before any panel.
    presenter.answer = false;
    EXPECT_FALSE(ref.Resolve(true, nullptr, nullptr, 0, &movedBase, out));
    EXPECT_EQ(panels.asked, 1);

    EXPECT_TRUE(ref.Delete());
    EXPECT_FALSE(ref.Exists());
    EXPECT_FALSE(ref.Delete());
}

TEST(AliasResourceSet, StrictArchiveReaderAndPathChecks)
{
    // The literal is split after A8 because the "ce" of "ces" would otherwise be read as further
    // hex digits.
    CPBookmarkFields fields{"baseURL", "/home/u/Comptes", "Pi\xC3\xA8" "ces/2026/f.pdf"};
    std::vector<unsigned char> good = CPEncodeBookmarkArchive(fields);
    EXPECT_EQ(CPDecodeBookmarkArchive(good.data(), good.size()), fields);

    // Each replacement is as long as the text it replaces, so the offsets in the archive stay
    // right and only the meaning is wrong. A text that isn't found makes the replace throw.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s(good.begin(), good.end());
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        return std::vector<unsigned char>(s.begin(), s.end());
    };
    std::vector<unsigned char> cut(good.begin(), good.end() - 5);
    ASSERT_GT(good.size(), 5u);
    // The last bytes of a binary property list give the position of its offset table, high byte
    // first, so changing the final byte moves that position.
    std::vector<unsigned char> badTrailer = good;
    badTrailer.back() = 0xF0; // the offset table past the end
    std::vector<unsigned char> bad[] = {
        cut,
        badTrailer,
        replaced("NSKeyedArchiver", "NSKeyedArchivez"),
        replaced("relativeTo", "relativeXo"),
        replaced("NSDictionary", "NSDictionarz"),
        {},
    };
    for (const auto& bytes : bad)
        EXPECT_FALSE(CPDecodeBookmarkArchive(bytes.data(), bytes.size()).has_value());

    // A stored relative path never leads outside its base folder.
    Files f;
    // The file really exists one level above the base folder, so following ".." would succeed. The
    // empty path would give the base folder itself.
    CPWriteTextFile(f.folder.Path() / "secret.txt", "s");
    CPFileSpec base = f.Make("base/compte.cpt");
    for (const std::string& url : {std::string("../secret.txt"), std::string("./../secret.txt"), std::string("")}) {
        std::vector<unsigned char> archive =
            CPEncodeBookmarkArchive({"baseURL", (f.folder.Path() / "base").string(), url});
        // The archive is stored by hand under id 7, each round replacing the last, so the reader
        // meets paths that did not come from AddFileReference.
        CPResourceSet bookmarks(&f.storage, kCPBookmarkType, -1);
        bookmarks.SetResource(7, CPPString("x"), archive.data(), int32_t(archive.size()));
        CPFileSpec out;
        EXPECT_FALSE(CPAliasResourceSet::ResolveFileReference(&f.storage, 7, false, nullptr, nullptr, 0, &base, out,
                                                              kCPBookmarkReference))
            << url;
    }
}

TEST(AliasResourceSet, AliasReferencesFollowTheDocumentAndItsFolder)
{
    Files f;
    CPFileSpec base = f.Make("dossier/compte.cpt");
    CPFileSpec target = f.Make("dossier/pieces/facture.pdf", "pdf");
    ResID id = 0;
    ASSERT_TRUE(CPAliasResourceSet::AddFileReference(&base, target, &f.storage, id, 1));
    CPAliasResourceSet references(&f.storage);
    CPAliasResource record;
    // An alias reference is two resources: a record, and an alias whose id stands in that record.
    // Both have to be found, updated and deleted together.
    ASSERT_TRUE(references.TryReadRecord(id, record));
    ResID aliasId = record.aliasID;
    EXPECT_EQ(record.hasAlias, 1);
    EXPECT_TRUE(f.storage.HasResource(kCPAliasType, aliasId));
    EXPECT_EQ(NameOf(references, id), "facture.pdf");

    // Document and target move together, so the target keeps its place relative to the document
    // although its old full path is gone.
    fs::rename(f.folder.Path() / "dossier", f.folder.Path() / "deplace");
    CPFileSpec movedBase = f.folder.Spec("deplace/compte.cpt");
    CPRecordingPresenter presenter;
    ScriptedPanels panels;
    CPFileSpec out;
    ASSERT_TRUE(CPAliasResourceSet::ResolveFileReference(&f.storage, id, false, nullptr, nullptr, 0, &movedBase, out,
                                                         1));
    EXPECT_EQ(f.Path(out), (f.folder.Path() / "deplace/pieces/facture.pdf").string());

    // Gone: no dialog without the ask flag; with it, the chosen file is stored.
    fs::remove(f.folder.Path() / "deplace/pieces/facture.pdf");
    EXPECT_FALSE(CPAliasResourceSet::ResolveFileReference(&f.storage, id, false, nullptr, nullptr, 0, &movedBase, out,
                                                          1));
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_EQ(panels.asked, 0);
    CPFileSpec chosen = f.Make("autre/devis.pdf");
    panels.chosen = f.Path(chosen);
    ASSERT_TRUE(CPAliasResourceSet::ResolveFileReference(&f.storage, id, true, CPPString("O\x9D est-il ?"), nullptr,
                                                         0, &movedBase, out, 1));
    EXPECT_EQ(NameOf(references, id), "devis.pdf");
    CPFileSpec again;
    // Resolving again without the ask flag succeeds only if the pick was stored in the reference.
    ASSERT_TRUE(CPAliasResourceSet::ResolveFileReference(&f.storage, id, false, nullptr, nullptr, 0, &movedBase,
                                                         again, 1));
    EXPECT_EQ(f.Path(again), f.Path(chosen));

    // `aliasId` was read before the pick replaced the target, so the checks below also show that
    // the first alias is not left behind.
    EXPECT_TRUE(CPAliasResourceSet::DeleteFileReference(&f.storage, id, 1));
    EXPECT_FALSE(f.storage.HasResource(kCPFileRefType, id));
    EXPECT_FALSE(f.storage.HasResource(kCPAliasType, aliasId));
    EXPECT_FALSE(CPAliasResourceSet::DeleteFileReference(&f.storage, id, 1));
}

} // namespace
