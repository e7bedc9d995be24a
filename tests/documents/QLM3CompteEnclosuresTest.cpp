// Files enclosed with operations and sub-operations on a real account file,
// and what a deletion and its Undo do to notes and enclosures.
#include "account/QLMCompteAction.h"
#include "core/CPFilePath.h"
#include "tests/documents/QLM3CompteFixture.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Attaches small scan files to operations and sub-operations of a real account file, then checks
// which file each record resolves to. The fixture creates the scans beside the account and turns
// every lookup into a bare file name or "none", so that assertions compare plain strings. One test
// follows the references through replacement, closing, reopening and detaching. The other deletes
// an operation through an undoable action and looks for its note and enclosure after Undo.
class QLM3CompteEnclosuresTest : public QLM3CompteTest {
protected:
    CPFileSpec Scan(const std::string& name)
    {
        // The temporary stream is destroyed at the end of this statement, so the file is closed
        // with its content on disk before its spec is taken.
        std::ofstream(Path(name)) << "scan";
        return Spec(name);
    }
    static std::string Resolved(QLM3Compte& compte, uint32_t position, uint32_t sub = 0)
    {
        CPFileSpec out;
        // A `sub` of 0 selects the operation itself; any other value is the position of one of its
        // sub-operations.
        const bool found = sub ? compte.ResolveSousOperationEnclosure(position, sub, out, false, nullptr, nullptr, 0)
                               : compte.ResolveOperationEnclosure(position, out, false, nullptr, nullptr, 0);
        return found ? fs::path(CPFileSpecToUTF8Path(out)).filename().string() : "none";
    }
};

TEST_F(QLM3CompteEnclosuresTest, AnEnclosureIsKeptUnderOneIdAndDetachingLeavesTheFile)
{
    uint32_t position = 0;
    uint32_t sub = 0;
    ResID first = 0;
    {
        // The account lives only in this block: its destruction closes the file, so the checks
        // after it read what was stored, not what was in memory.
        auto compte = Open(true);
        position = Add(*compte, "Facture garage", -250);
        Operation op;
        compte->ReadOperation(position, op);
        SousOperation s = MakeSousOp(op, -50);
        compte->AddSousOperation(position, s, sub);
        EXPECT_FALSE(compte->HasOperationEnclosure(position));
        EXPECT_EQ(Resolved(*compte, position), "none");

        compte->SetOperationEnclosure(position, Scan("ticket.pdf"));
        compte->ReadOperation(position, op);
        // Kept outside the block because detaching sets `pj` to 0, and the stored reference must
        // still be looked up by its old id afterwards.
        first = op.Get(Operation::pj);
        EXPECT_NE(first, 0);
        EXPECT_TRUE(compte->HasOperationEnclosure(position));
        // A second file keeps the id and moves the reference.
        compte->SetOperationEnclosure(position, Scan("facture.pdf"));
        compte->ReadOperation(position, op);
        EXPECT_EQ(op.Get(Operation::pj), first);
        EXPECT_EQ(Resolved(*compte, position), "facture.pdf");

        compte->SetSousOperationEnclosure(position, sub, Scan("pneu.jpg"));
        EXPECT_TRUE(compte->HasSousOperationEnclosure(position, sub));
    }
    // The references are in the file, relative to it.
    auto compte = Open(false);
    EXPECT_EQ(Resolved(*compte, position), "facture.pdf");
    EXPECT_EQ(Resolved(*compte, position, sub), "pneu.jpg");

    compte->DeleteOperationEnclosure(position);
    Operation op;
    compte->ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::pj), 0);
    EXPECT_EQ(Resolved(*compte, position), "none");
    // A zero `pj` only shows that the record let go; this shows that the reference itself is gone
    // from the account.
    CPStoredFileRef ref = compte->MakeStoredFileRef();
    ref.SetId(first);
    EXPECT_FALSE(ref.Exists());
    EXPECT_TRUE(fs::exists(Path("facture.pdf")));
    EXPECT_EQ(Resolved(*compte, position, sub), "pneu.jpg");
    compte->DeleteSousOperationEnclosure(position, sub);
    EXPECT_FALSE(compte->HasSousOperationEnclosure(position, sub));
    EXPECT_TRUE(fs::exists(Path("pneu.jpg")));
}

class DeleteAction : public QLMCompteAction {
public:
    DeleteAction(QLMCompte& compte, uint32_t position) : QLMCompteAction(437, 18, 437, 19, compte), fPosition(position)
    {
    }

protected:
    bool DoChanges() override
    {
        // Calls the action's inherited deletion, not the account's, so that the change belongs to
        // the action that Undo reverses.
        DeleteOperation(fPosition);
        return true;
    }

private:
    uint32_t fPosition;
};

// Undo re-creates the record with its `note` and `pj`: what they name must
// still be there.
TEST_F(QLM3CompteEnclosuresTest, AnUndoneDeletionFindsItsNoteAndEnclosureAgain)
{
    auto compte = Open(true);
    const uint32_t position = Add(*compte, "Loyer", -700);
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    compte->SetNote(kQLMNoteOperation, position, 0, {"quittance de mars", {}}, infos);
    compte->SetOperationEnclosure(position, Scan("quittance.pdf"));

    DeleteAction action(*compte, position);
    ASSERT_TRUE(action.Do());
    EXPECT_TRUE(Contents(*compte).empty());
    ASSERT_TRUE(action.Undo());
    Operation op;
    // The position is read afresh, as the restored record need not be in the slot it was deleted
    // from.
    uint32_t again = 0;
    ASSERT_TRUE(compte->GetFirstOperation(op, again));
    QLMSmallNoteText text;
    ASSERT_TRUE(compte->GetNote(kQLMNoteOperation, again, 0, text, infos));
    EXPECT_EQ(text.text, "quittance de mars");
    EXPECT_EQ(Resolved(*compte, again), "quittance.pdf");
}

} // namespace
