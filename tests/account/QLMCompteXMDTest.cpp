// The account's XMD exchange file: what it writes, that another account
// reads it back whole, and that a block refused for any reason leaves the
// reading account as it was.
#include "QLMTwoAccountsFixture.h"

#include "account/QLMCompteXMDForm.h"
#include "core/CPFilePanels.h"
#include "storage/CPFileStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPXMD.h"
#include "tests/core/CPFileTestSupport.h"

#include <cstdlib>
#include <sstream>

namespace file_qlm_compte_xmd_test {

namespace {

namespace fs = std::filesystem;

// Answers the save panel with a file of the temporary folder.
class SavePanel : public CPFilePanelServices {
public:
    // The constructor installs this object and keeps the services that were in place; the
    // destructor puts them back. The panel must therefore outlive every save command meant for it,
    // and two of them have to be destroyed in the reverse order of their creation.
    SavePanel() : fPrevious(CPSetFilePanelServices(this)) {}
    ~SavePanel() override { CPSetFilePanelServices(fPrevious); }

    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override { return false; }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr proposed, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        // The proposed name is noted before the answer is decided, so a test can read it even when
        // the panel declines.
        proposedName = Text(proposed);
        // An empty path, the state before the first Export, stands for a user who cancels: the
        // method returns false and leaves out untouched.
        if (chosen.empty())
            return false;
        CPUTF8PathToFileSpec(chosen.string(), out);
        return true;
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }

    fs::path chosen;
    std::string proposedName;

private:
    CPFilePanelServices* fPrevious;
};

CPFileSpec Spec(const fs::path& path)
{
    // The path goes through its string form into the UTF-8 conversion, the same road the save
    // panel takes, so export and import name a file in the same way.
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path.string(), spec);
    return spec;
}

// One operation as the tests compare them, with its sub-operations and notes.
std::string Describe(QLMTestCompte& compte, const Operation& op, uint32_t position)
{
    Str255 name;
    std::string out = std::string(op.TextView(Operation::libelle)) + "|" +
                      std::to_string(op.Get(Operation::montant)) + "|" + std::to_string(op.Get(Operation::date)) +
                      "|" + std::string(op.TextView(Operation::noPiece)) + "|" +
                      std::string(op.TextView(Operation::noCheque)) + "|" +
                      std::to_string(int(op.Get(Operation::status)));
    // When the record has no name the right-hand side runs and zeroes the length byte, so Text
    // gives an empty string. It matters again two lines below, where the buffer still holds the
    // category's name: without the reset, an operation with no third party would seem to bear its
    // category's name.
    compte.GetRecordName(QLMRecordSetKind::kCategories, op.Get(Operation::categorie), name) || (name[0] = 0);
    out += "|" + Text(name);
    compte.GetRecordName(QLMRecordSetKind::kTiers, op.Get(Operation::tiers), name) || (name[0] = 0);
    out += "|" + Text(name);
    QLMSmallNoteText note;
    QLMSmallNoteInfos infos;
    // Notes are found by the operation's position plus a sub-operation number, and 0 there means
    // the operation itself. Just the text enters the description; the note's infos are read but
    // not compared.
    if (compte.GetNote(kQLMNoteOperation, position, 0, note, infos))
        out += "|note:" + note.text;
    SousOperation s;
    uint32_t sub = 0;
    // The First/Next pair moves sub along, and that number with the parent's position finds the
    // sub-operation's note. The order of the sub-operations is part of the text, so two accounts
    // that hold them in a different order compare as different.
    for (bool more = compte.GetFirstSousOperation(op, s, sub); more; more = compte.GetNextSousOperation(op, s, sub)) {
        out += "|sous:" + std::string(s.TextView(SousOperation::libelle)) + "=" +
               std::to_string(s.Get(SousOperation::montant));
        if (compte.GetNote(kQLMNoteSousOperation, position, sub, note, infos))
            out += "/note:" + note.text;
    }
    // The stored count is added beside the sub-operations actually walked, so a wrong count shows
    // up even when the list itself is right.
    return out + "|count:" + std::to_string(op.Get(Operation::sousOpsNbr));
}

std::vector<std::string> Operations(QLMTestCompte& compte)
{
    std::vector<std::string> out;
    Operation op;
    uint32_t position = 0;
    // The position is updated by each step of the walk and handed to Describe, which needs it to
    // find the notes. The vector keeps the order of the walk, so comparing two of them checks the
    // order of the operations as well as their content.
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
        out.push_back(Describe(compte, op, position));
    return out;
}

// Everything an import may change in an account, for "nothing changed".
std::string State(QLMTestCompte& compte)
{
    std::string out;
    for (const std::string& op : Operations(compte))
        out += op + "\n";
    MemoryResourceStorage& storage = compte.Storage();
    // Resources are compared by type, id, name and raw bytes, so a record that was merely renamed
    // or given another id counts as a change. Indexes run from 1 to the count, both ends included.
    for (ResType type : {CPFourCC("CATE"), CPFourCC("CLFO"), CPFourCC("TVA "), CPFourCC("TEXT"), CPFourCC("NINF"),
                         CPFourCC("PREF")})
        for (int16_t i = 1, n = storage.CountResources(type); i <= n; ++i) {
            const ResID id = storage.GetIdAtIndex(type, i);
            Str255 name;
            storage.GetResourceName(type, id, name);
            out += std::to_string(type) + ":" + std::to_string(id) + ":" + Text(name) + ":" + storage.Bytes(type, id) + "\n";
        }
    QLMUserAddress address;
    compte.GetAddress(address);
    out += std::string(address.TextView(QLMUserAddress::company)) + "|" + std::to_string(compte.GetLockDate()) + "|" +
           std::to_string(compte.IsCompteTVA()) + std::to_string(compte.IsCompteTitres()) + "|" + compte.fPassword;
    // Of the report, pointe alone enters the text. Totals are left out of the state altogether,
    // which is why the test of a failed import compares them separately.
    MontantSet report;
    compte.GetReport(report);
    return out + "|" + std::to_string(report.pointe) + "|" + std::to_string(int(compte.GetType()));
}

// The first account, courant, is the source and is filled here; carte is left as it comes for the
// tests to read into. The three operations differ on purpose in what they carry: one has a cheque
// number and no piece number, one has a piece number, a split and notes, and the last has neither
// number nor third party nor category.
class AccountXMD : public QLMTwoAccountsInOneGroup {
protected:
    AccountXMD()
    {
        Categorie cat;
        InitCategorie(cat);
        alimentation = AddRecord(courant.CategoriesSet(), "Alimentation", cat);
        loyer = AddRecord(courant.CategoriesSet(), "Loyer", cat);
        UserTiers tiers;
        InitUserTiers(tiers);
        tiers.SetText(UserTiers::noCompte, std::string_view("401DUP"));
        Str255 name;
        // The id is drawn first and kept, because the operation below refers to the third party by
        // it and the tests look the record up by the same id in the reading account. The record is
        // stored as the bytes of the structure, hence the explicit size.
        dupont = courant.GetTiersSet()->NewUniqueId();
        courant.GetTiersSet()->AddResource(dupont, CPSetPString(name, "Dupont"), &tiers, int32_t(sizeof(tiers)));
        AddTauxTVA(courant, "Normal", 20.0);

        Operation courses = MakeOp("Courses", -52.5, kOpPointe, Day(3, 3, 2024), Day(5, 3, 2024));
        courses.Set(Operation::categorie, alimentation);
        courses.Set(Operation::tiers, dupont);
        courses.SetText(Operation::noCheque, std::string_view("1234567"));
        uint32_t position = 0;
        courant.AddOperation(courses, position, false);

        Operation loyerOp = MakeOp("Loyer de mars", -800.0, kOpEngage, Day(4, 3, 2024));
        loyerOp.Set(Operation::categorie, loyer);
        loyerOp.SetText(Operation::noPiece, std::string_view("P-12"));
        courant.AddOperation(loyerOp, splitPosition, false);
        // The two parts, -500 and -300, add up to the -800 of their operation, so the split is
        // balanced.
        SousOperation a = MakeSousOp(loyerOp, -500.0);
        a.SetText(SousOperation::libelle, std::string_view("Part A"));
        SousOperation b = MakeSousOp(loyerOp, -300.0);
        b.SetText(SousOperation::libelle, std::string_view("Part B"));
        uint32_t sub = 0;
        courant.AddSousOperation(splitPosition, a, sub);
        courant.AddSousOperation(splitPosition, b, sub);
        QLMSmallNoteInfos infos;
        InitQLMSmallNoteInfos(infos);
        // With pieces of 200 characters, 450 gives two full pieces and one of 50, so the export
        // has to cut twice and the import has to join three pieces.
        longNote = std::string(450, 'n');
        courant.SetNote(kQLMNoteOperation, splitPosition, 0, {longNote, {}}, infos);
        // After the two additions sub designates the last part, so this note belongs to Part B.
        // Its carriage return cannot go into the file as it is, since that character ends the
        // file's lines; it is written as an escape.
        courant.SetNote(kQLMNoteSousOperation, splitPosition, sub, {"sous\rnote", {}}, infos);

        Operation salaire = MakeOp("Salaire", 2100.0, kOpPrevu, Day(28, 3, 2024));
        courant.AddOperation(salaire, position, false);

        QLMUserAddress address;
        InitQLMUserAddress(address);
        address.SetText(QLMUserAddress::company, std::string_view("ACME"));
        courant.SetAddress(address);
        courant.SetCompteTVA(true);
        MontantSet report;
        report.Set(0, 0, -12.5);
        courant.SetReport(report);
        // The password lets the tests check two things: the file says that there is one without
        // giving it, and the import asks for another.
        courant.SetPassword(true, PStr("secret"));
    }

    // Writes the first account to a file as its export command does.
    std::string Export(bool version2, const char* file = "compte.xmd")
    {
        // The path stays in panel.chosen after the call, and tests import from there. The default
        // name is the same each time, so a second export in one test replaces the first file.
        panel.chosen = folder.Path() / file;
        // The method returns a value, so a fatal ASSERT cannot be used here; a refused export is
        // recorded as a failure and the reading goes on.
        EXPECT_TRUE(courant.ExportXMD(version2));
        return CPReadTextFile(panel.chosen);
    }

    // The block of a text file into the second account.
    bool ImportText(const std::string& text)
    {
        // One file name serves all the calls and is overwritten by each. The result of the import
        // is returned unchecked, because some tests expect a refusal.
        const fs::path path = folder.Path() / "lu.xmd";
        CPWriteTextFile(path, text);
        return carte.ImportXMD(Spec(path));
    }

    CPTemporaryFolder folder;
    SavePanel panel;
    ResID alimentation = 0, loyer = 0, dupont = 0;
    uint32_t splitPosition = 0;
    std::string longNote;
};

std::vector<std::string> TextElements(const std::string& file, size_t from)
{
    std::vector<std::string> pieces;
    const std::string open = "<TEXT>", close = "</TEXT>";
    // The search stops at the first end of a note after from, so the pieces of later notes are not
    // collected. If there is no such end, the limit is npos and the rest of the text is searched.
    const size_t end = file.find("</NOTE>", from);
    for (size_t at = file.find(open, from); at != std::string::npos && at < end; at = file.find(open, at + 1)) {
        const size_t stop = file.find(close, at);
        pieces.push_back(file.substr(at + open.size(), stop - at - open.size()));
    }
    return pieces;
}

TEST_F(AccountXMD, TheFileHasItsHeaderMacRomanLinesWithCREndsAndNoPassword)
{
    const std::string file = Export(false);
    EXPECT_EQ(panel.proposedName, "Courant.xmd");
    EXPECT_EQ(file.find('\n'), std::string::npos);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test of the file's first bytes.
    EXPECT_EQ(file.rfind("<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r"
                         "\t\t<CREATOR>QLM3</CREATOR>\r\t\t<CONTENT_TYPE>COMPTE</CONTENT_TYPE>\r"
                         "\t\t<CONTENT_VERS>3</CONTENT_VERS>\r",
                         0),
              0u);
    EXPECT_NE(file.find("\r\t<COMPTE>\r\t\t<NOM>Courant</NOM>\r\t\t<TYPE>1</TYPE>\r\t\t<MOTDEPASSE>YES</MOTDEPASSE>\r"
                        "\t\t<DEVISE>EUR </DEVISE>\r"),
              std::string::npos);
    EXPECT_EQ(file.find("secret"), std::string::npos);
    EXPECT_NE(file.find("<REPORT_POINTE>-12,50</REPORT_POINTE>"), std::string::npos);
    EXPECT_NE(file.find("\t\t<TVA >\r\t\t\t<COUNT>1</COUNT>"), std::string::npos);
    // A section without records is still written, with a count of zero. The tags are
    // four-character types, so the trailing space of "SEL " and "TVA " belongs to the tag, in the
    // closing one too.
    EXPECT_NE(file.find("\t\t<SEL >\r\t\t\t<COUNT>0</COUNT>\r\t\t</SEL >\r"), std::string::npos);
    EXPECT_NE(file.find("<OPERATIONS>\r\t\t\t<COUNT>3</COUNT>"), std::string::npos);
    // The amounts of the DATA blocks keep two decimals whatever the group's setting.
    EXPECT_NE(file.find("<Montant>-52,50</Montant>"), std::string::npos);
    EXPECT_TRUE(file.ends_with("\t</COMPTE>\r</XMD>\r"));
    // Mac Roman bytes as stored ("Libell\216" for "Libellé").
    EXPECT_NE(file.find("<Libell\216>Courses</Libell\216>"), std::string::npos);
    // The conversion succeeds, with status 0, if iconv accepts the whole file as Mac Roman. The
    // test needs that tool on the machine: a missing command gives a nonzero status as well.
    const std::string command = "iconv -f MACINTOSH -t UTF-8 '" + panel.chosen.string() + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(AccountXMD, NotesAreCutIntoPiecesOfTwoHundredCharacters)
{
    std::string file = Export(false);
    // The search starts at the split operation, which keeps the pieces of another operation's note
    // out of the count.
    const size_t split = file.find("<Libell\216>Loyer de mars</Libell\216>");
    ASSERT_NE(split, std::string::npos);
    std::vector<std::string> pieces = TextElements(file, split);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 200u);
    EXPECT_EQ(pieces[1].size(), 200u);
    EXPECT_EQ(pieces[2].size(), 50u);
    EXPECT_NE(file.find("<COUNT>0</COUNT>\r\t\t\t\t</NOTE>"), std::string::npos); // an operation without note
    EXPECT_NE(file.find("<TEXT>sous<CR>note</TEXT>"), std::string::npos);

    // A tab as 199th character closes the first piece after its escape.
    std::string tabbed = std::string(198, 'a') + "\t" + std::string(10, 'b');
    // The piece stands at 198 characters when the tab arrives; its five-character escape brings it
    // to 203 and closes it. An escape is thus kept whole rather than cut at 200, and a piece may
    // run slightly over the limit.
    std::vector<std::string> cut = QLMCutNotePieces(tabbed);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].size(), 203u);
    EXPECT_TRUE(cut[0].ends_with("<TAB>"));
    EXPECT_EQ(cut[1], std::string(10, 'b'));
    EXPECT_TRUE(QLMCutNotePieces("").empty());
}

TEST_F(AccountXMD, AFreshAccountReadsBothVersionsBackWhole)
{
    for (bool version2 : {false, true}) {
        SCOPED_TRACE(version2);
        // Each version is read into an account of its own, so the second pass cannot succeed
        // thanks to records left by the first.
        QLMTestCompte fresh(&container, &group, version2 ? "Neuf2" : "Neuf3");
        fresh.OpenDocument();
        // The answer must be queued before the import, which asks for a password because the block
        // says that the source had one. The answer, not the source's "secret", becomes the new
        // account's password.
        dialogs.passwords = {"autre"};
        const std::string file = Export(version2);
        if (version2) {
            // Version 2 writes the cheque number under the piece number's title.
            EXPECT_NE(file.find("<CONTENT_VERS>2</CONTENT_VERS>"), std::string::npos);
            // An octal escape takes at most three digits, so the "ce" after \217 stays text. A
            // hexadecimal escape would swallow those two letters as further digits.
            EXPECT_NE(file.find("<No pi\217ce></No pi\217ce>"), std::string::npos);
            EXPECT_NE(file.find("<No pi\217ce>1234567</No pi\217ce>"), std::string::npos);
            // Only the two sub-operations keep the cheque number's own title.
            size_t titles = 0;
            for (size_t at = file.find("<No ch\217que>"); at != std::string::npos; at = file.find("<No ch\217que>", at + 1))
                ++titles;
            EXPECT_EQ(titles, 2u);
        }
        ASSERT_TRUE(fresh.ImportXMD(Spec(panel.chosen)));
        if (version2) {
            // Both "No pièce" go to the piece number, the later one last; the cheque number stays as it was.
            std::vector<std::string> expected;
            Operation op;
            uint32_t position = 0;
            for (bool more = courant.GetFirstOperation(op, position); more; more = courant.GetNextOperation(op, position)) {
                // The expected result is built from a copy of the source operation. "Courses" has
                // no piece number and the cheque number 1234567, so it reads back with 1234567 as
                // piece number. "Loyer de mars" has P-12 and no cheque number: the later, empty
                // element wins and P-12 is lost.
                Operation read = op;
                read.SetText(Operation::noPiece, op.TextView(Operation::noCheque));
                read.SetText(Operation::noCheque, std::string_view(""));
                // The description is made with the source account, since the names and the notes
                // are looked up there by the operation's ids and position.
                expected.push_back(Describe(courant, read, position));
            }
            EXPECT_EQ(Operations(fresh), expected);
        } else {
            EXPECT_EQ(Operations(fresh), Operations(courant));
        }
        QLMUserAddress address;
        fresh.GetAddress(address);
        EXPECT_EQ(address.TextView(QLMUserAddress::company), "ACME");
        EXPECT_TRUE(fresh.IsCompteTVA());
        MontantSet report;
        fresh.GetReport(report);
        EXPECT_DOUBLE_EQ(report.pointe, -12.5);
        EXPECT_EQ(fresh.fPassword, "autre");
        // The prompt names the account of the file, not the one being filled. \312 is the Mac
        // Roman non-breaking space.
        EXPECT_EQ(dialogs.prompts.back(), "Mot de passe pour Courant\312:");
        Str255 name;
        // The source's id is used on the new account, so this also checks that the records keep
        // their ids; the operations would otherwise point to other records.
        ASSERT_TRUE(fresh.GetRecordName(QLMRecordSetKind::kTiers, dupont, name));
        EXPECT_EQ(Text(name), "Dupont");
        UserTiers tiers;
        fresh.GetTiersSet()->ReadResource(dupont, &tiers, int32_t(sizeof(tiers)));
        EXPECT_EQ(tiers.TextView(UserTiers::noCompte), "401DUP");
    }
}

TEST_F(AccountXMD, ASubOperationCountThatDiffersIsAlertedAndTheBlocksAreCounted)
{
    // The stored count says three where two sub-operations live.
    Operation op;
    courant.ReadOperation(splitPosition, op);
    op.Set(Operation::sousOpsNbr, int16_t(3));
    // The operation is written straight into the storage, under its position as resource id, so
    // that the wrong count of 3 gets there without a third sub-operation being added.
    courant.Storage().WriteResourceData(QLMTestCompte::kOperType, ResID(splitPosition), nullptr, &op, sizeof(op));
    const std::string file = Export(false);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], "Nombre de sous-op\216rations incorrect pour Loyer de mars !");
    // The export warns but still succeeds, and it writes the number of blocks it really produces.
    // That keeps the file readable, since the import refuses a count above its blocks.
    EXPECT_NE(file.find("<SOUSOPS>\r\t\t\t\t\t<COUNT>2</COUNT>"), std::string::npos);
    dialogs.passwords = {"x"};
    EXPECT_TRUE(ImportText(file));
    EXPECT_EQ(Operations(carte).size(), 3u);
}

// Each refused block leaves the reading account exactly as it was.
TEST_F(AccountXMD, ARefusedBlockChangesNothing)
{
    const std::string good = Export(false);
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    // The reading account gets an operation, a note and a lock date of its own, so that there is
    // something to lose if a refused block went in.
    Operation mine = MakeOp("A moi", -10.0, kOpEngage, Day(10, 6, 2024));
    uint32_t position = 0;
    carte.AddOperation(mine, position, false);
    carte.SetNote(kQLMNoteOperation, position, 0, {"ma note", {}}, infos);
    // The exported operations are dated 3, 4 and 28 March 2024, all after this lock date. The date
    // therefore refuses nothing until the last case moves one of them to 1 February.
    carte.SetLockDate(Day(1, 3, 2024));

    // The edit receives its own copy of the good file, so the cases do not add up. The flag tells
    // whether the refusal is announced: a wrong content type or content version is, damaged data
    // is refused silently.
    struct Case {
        const char* what;
        std::function<std::string(std::string)> edit;
        bool alert;
    };
    // Just the first occurrence is changed. A text that is not found is reported as a failure, so
    // a case whose edit no longer matches the file does not go unnoticed; the early return also
    // avoids replace at npos, which would throw.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::vector<Case> cases = {
        {"group content", [&](std::string t) { return replace(t, ">COMPTE</CONTENT_TYPE>", ">GROUPE</CONTENT_TYPE>"); }, true},
        {"version 4", [&](std::string t) { return replace(t, ">3</CONTENT_VERS>", ">4</CONTENT_VERS>"); }, true},
        {"a format version with a letter", [&](std::string t) { return replace(t, "<VERSION>1<", "<VERSION>1x<"); },
         false},
        {"cut file", [](std::string t) { return t.substr(0, t.size() * 2 / 3); }, false},
        {"cut before its end", [](std::string t) { return t.substr(0, t.rfind("\t</COMPTE>")) + "</XMD>\r"; }, false},
        {"sub-operation count above its blocks",
         [&](std::string t) { return replace(t, "<SOUSOPS>\r\t\t\t\t\t<COUNT>2<", "<SOUSOPS>\r\t\t\t\t\t<COUNT>3<"); }, false},
        {"bad number", [&](std::string t) { return replace(t, "<Montant>2100,00<", "<Montant>deux mille<"); }, false},
        {"bad number in a section",
         [&](std::string t) { return replace(t, "<Objectif>0,00</Objectif>", "<Objectif>x</Objectif>"); }, false},
        // Read as the file writes them: a figure or a day of another reading is no value.
        {"a letter after a number", [&](std::string t) { return replace(t, "<Montant>2100,00<", "<Montant>2100,0x<"); },
         false},
        {"a letter inside a number", [&](std::string t) { return replace(t, "<Montant>2100,00<", "<Montant>21x0,00<"); },
         false},
        {"a letter after a section's number",
         [&](std::string t) { return replace(t, "<Objectif>0,00</Objectif>", "<Objectif>0,0x</Objectif>"); }, false},
        {"31 September",
         [&](std::string t) {
             // The date is formatted by the application's own function, so the search follows
             // whatever form the export uses. It aims at the operation of 28 March and gives it a
             // day that September does not have.
             Str255 date;
             CPDateToPString(Day(28, 3, 2024), date);
             return replace(t, "<Date>" + Text(date) + "<", "<Date>31/09/24<");
         },
         false},
        {"operation before the lock date",
         [&](std::string t) {
             Str255 date;
             CPDateToPString(Day(28, 3, 2024), date);
             Str255 old;
             CPDateToPString(Day(1, 2, 2024), old);
             return replace(t, "<Date>" + Text(date) + "<", "<Date>" + Text(old) + "<");
         },
         false},
    };
    // The state is taken once, for all the cases: a case that altered the account would also make
    // the following ones fail.
    const std::string before = State(carte);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.shown.clear();
        // The password is queued anew each time, so a case does not depend on whether the one
        // before got as far as asking for it.
        dialogs.passwords = {"x"};
        EXPECT_FALSE(ImportText(c.edit(good)));
        EXPECT_TRUE(State(carte) == before);
        EXPECT_EQ(presenter.shown.size(), c.alert ? 1u : 0u);
        // The size check above does not stop the test, so the list is tested again before its
        // first element is read.
        if (c.alert && !presenter.shown.empty()) {
            EXPECT_EQ(presenter.shown[0],
                      "Le contenu ou la version de ce fichier ne correspondent pas \210 ce qui est attendu.");
        }
    }
}

TEST_F(AccountXMD, AFailureWhileApplyingIsUndone)
{
    const std::string good = Export(false);
    const std::string before = State(carte);
    // Totals are compared on their own because State does not include them; an undo that removed
    // the operations but kept their amounts would show here.
    const std::vector<double> totals = AllTotals(carte);
    // Everything of the block is in when the settings start to be applied.
    group.failSetDevise = true;
    dialogs.passwords = {"x"};
    EXPECT_FALSE(ImportText(good));
    group.failSetDevise = false;
    const std::string after = State(carte);
    // Only the pairs of lines that differ are reported, cut to 80 characters, since the states
    // contain raw resource bytes and long notes.
    if (after != before) {
        std::istringstream a(after), b(before);
        for (std::string la, lb; std::getline(a, la) && std::getline(b, lb);)
            if (la != lb)
                ADD_FAILURE() << la.substr(0, 80) << " / " << lb.substr(0, 80);
    }
    EXPECT_EQ(AllTotals(carte), totals);
    // The account had no operation and no password before the import, so both must be back to
    // nothing although the whole block had been read in.
    EXPECT_EQ(carte.GetOperationCount(), 0);
    EXPECT_EQ(carte.fPassword, "");
}

TEST_F(AccountXMD, ResourcesMergeByIdAndAnEmptyLockDateKeepsTheLockDate)
{
    const std::string file = Export(false);
    // The reading account's category of the same id bears another name.
    Categorie cat;
    InitCategorie(cat);
    cat.SetText(Categorie::noCompte, std::string_view("999"));
    // The record takes the very id the file uses, with another name and the account number 999.
    // After the import both come from the file, the number being empty again: the incoming record
    // replaces the old one whole instead of filling its gaps.
    carte.CategoriesSet().AddRecord(alimentation, CPPString("Divers"), cat);
    carte.SetLockDate(Day(1, 1, 2020));
    dialogs.passwords = {"x"};
    ASSERT_TRUE(ImportText(file));
    Str255 name;
    carte.CategoriesSet().GetResourceName(alimentation, name);
    EXPECT_EQ(Text(name), "Alimentation");
    Categorie read;
    carte.CategoriesSet().ReadRecord(alimentation, read);
    EXPECT_EQ(read.TextView(Categorie::noCompte), "");
    // The source account was given no lock date, so the one set here survives the import. The
    // operations read are of March 2024, after it, and are accepted.
    EXPECT_EQ(carte.GetLockDate(), Day(1, 1, 2020));
    EXPECT_EQ(carte.GetOperationCount(), 3);
}

// A category's two export flags are both tagged "Ne pas exporter", the
// first element the first flag, the second the second; a file that tags the
// second "Ne pas exporter le tiers" reads back the same.
TEST_F(AccountXMD, ACategorysTwoExportFlagsShareOneTagAndEachReadsBack)
{
    // The two categories have opposite pairs, 1/0 and 0/1. A reader that swapped the flags, or
    // used one element for both, would fail on these values where equal flags would hide it.
    const std::pair<ResID, std::pair<uint8_t, uint8_t>> flags[] = {{alimentation, {1, 0}}, {loyer, {0, 1}}};
    for (const auto& [id, value] : flags) {
        Categorie cat;
        courant.CategoriesSet().ReadRecord(id, cat);
        cat.Set(Categorie::dontExportAchatVente, value.first);
        cat.Set(Categorie::dontExportTiers, value.second);
        courant.CategoriesSet().WriteRecord(id, cat);
    }
    const std::string file = Export(false);
    // The search is confined to the categories' section, up to its closing tag, so the tags of
    // other records cannot satisfy or spoil the checks.
    const std::string section = file.substr(file.find("<CATE>"), file.find("</CATE>") - file.find("<CATE>"));
    EXPECT_NE(section.find("<Famille></Famille>\r\t\t\t\t\t<Ne pas exporter>Oui</Ne pas exporter>\r"
                           "\t\t\t\t\t<Ne pas exporter>Non</Ne pas exporter>\r\t\t\t\t</DATA>"),
              std::string::npos)
        << section;
    EXPECT_EQ(section.find("le tiers"), std::string::npos) << section;
    std::string former = file;
    // The pattern is the end of a first flag followed by the start of a second, so the first
    // element of each pair keeps its tag. The lengths 17 and 18 are those of the opening and
    // closing tags replaced. A retagged pair no longer matches, so the search moves on to the next
    // category.
    for (size_t at = former.find("</Ne pas exporter>\r\t\t\t\t\t<Ne pas exporter>"); at != std::string::npos;
         at = former.find("</Ne pas exporter>\r\t\t\t\t\t<Ne pas exporter>", at + 1)) {
        const size_t second = former.find("<Ne pas exporter>", at + 1);
        former.replace(second, 17, "<Ne pas exporter le tiers>");
        former.replace(former.find("</Ne pas exporter>", second), 18, "</Ne pas exporter le tiers>");
    }
    ASSERT_TRUE(former != file);
    // The cast gives both pointers the type pointer to const string; the braced list needs a
    // single element type and former is not const.
    for (const std::string* written : {&file, static_cast<const std::string*>(&former)}) {
        SCOPED_TRACE(written == &file ? "as written" : "the second tagged as before");
        QLMTestCompte fresh(&container, &group, written == &file ? "Neuf" : "Ancien");
        fresh.OpenDocument();
        dialogs.passwords = {"x"};
        const fs::path path = folder.Path() / "lu.xmd";
        CPWriteTextFile(path, *written);
        ASSERT_TRUE(fresh.ImportXMD(Spec(path)));
        for (const auto& [id, value] : flags) {
            Categorie read;
            fresh.CategoriesSet().ReadRecord(id, read);
            EXPECT_EQ(read.Get(Categorie::dontExportAchatVente), value.first) << id;
            EXPECT_EQ(read.Get(Categorie::dontExportTiers), value.second) << id;
        }
    }
}

} // namespace

}  // namespace file_qlm_compte_xmd_test
