// Transfers an older version left pending in an account file: an events
// record named by its action letter and key, whose body is the tab/CR text
// of the operation and its sub-operations. The account carries it out at
// its opening, once.
#include "account/QLMCompteTextExport.h"
#include "account/QLMOpenEvent.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPTabCrStream.h"
#include "tests/documents/QLM3CompteFixture.h"

namespace {

// The tests write event records into Destination.cpt by hand, close it, then let an opening carry
// them out. Body makes the record's bytes and OpenAndRun returns what the account holds
// afterwards.
class PendingTransfers : public QLM3CompteTest {
protected:
    // The body as the transfer writer of older versions made it: the
    // operation's line, then one line per sub-operation.
    std::vector<unsigned char> Body(QLM3Compte& writer, const Operation& op, const std::vector<SousOperation>& sousOps)
    {
        // The columns are built on the writer's model and serve for the operation and its
        // sub-operations alike, so all the lines share one layout.
        CPHandleStream stream;
        QLMOpDataStructure schema(&writer.GetModelObject());
        CPImExStructure columns(&schema, false);
        CPTabCrStream text(stream, true);
        QLMWriteOperationFields(writer, op, columns, text);
        for (const SousOperation& s : sousOps)
            QLMWriteSousOperationFields(writer, s, columns, text);
        std::vector<unsigned char> bytes(stream.GetLength());
        // Writing leaves the marker at the end of the stream; without going back to the start, the
        // read would find no bytes left.
        stream.SetMarker(0, kCPFromStart);
        stream.ReadBytes(bytes.data(), uint32_t(bytes.size()));
        return bytes;
    }

    // Opens the account and confirms every event due.
    std::vector<std::string> OpenAndRun(int& events)
    {
        // The hook answers in place of the user, and returning true accepts the events. It alone
        // sets the count, so a caller resets its variable before a second run. It stays installed
        // after the return and refers to that variable, which must outlive later openings.
        dialogs.openEvents = [&](QLMCompte&, QLMOpenEvents& due) {
            events = int(due.GetCount());
            return true;
        };
        auto compte = Open(false, "Destination.cpt");
        compte->RunOpenEvents(true, Day(30, 4, 2025));
        std::vector<std::string> out = Contents(*compte);
        Operation op;
        uint32_t position = 0;
        // The keys are added after all the contents lines, so an expected list gives the
        // operations first, then one key for each in the same order.
        for (bool more = compte->GetFirstOperation(op, position); more; more = compte->GetNextOperation(op, position))
            out.push_back("key " + std::to_string(uint32_t(op.Get(Operation::virementTargetKey))));
        return out;
    }
};

TEST_F(PendingTransfers, AnAdditionLeftByAnOlderVersionIsCarriedOutAtOpeningOnce)
{
    {
        // Both accounts close at the end of this block, which writes the record to the file before
        // the account is opened to run it.
        auto writer = Open(true, "Source.cpt");
        auto destination = Open(true, "Destination.cpt");
        Operation op = MakeOp("Virement loyer", -450, kOpEngage, Day(12, 4, 2025));
        std::vector<SousOperation> sousOps{MakeSousOp(op, -400), MakeSousOp(op, -50)};
        const std::vector<unsigned char> body = Body(*writer, op, sousOps);
        Str255 name;
        // The name is the letter A followed by the key in decimal. The operation's line never sets
        // a key, so the 305419896 expected below can only come from this name.
        destination->GetEventsSet()->AddResource(1, CPSetPString(name, "A305419896"), body.data(),
                                                 int32_t(body.size()));
    }
    int events = 0;
    EXPECT_EQ(OpenAndRun(events),
              (std::vector<std::string>{"Virement loyer -450 [-400] [-50]", "key 305419896"}));
    EXPECT_EQ(events, 1);
    // The record went with it: the next opening finds nothing to do.
    events = 0;
    // Had the record stayed, this second opening would add the same transfer again and the list
    // would hold two.
    EXPECT_EQ(OpenAndRun(events),
              (std::vector<std::string>{"Virement loyer -450 [-400] [-50]", "key 305419896"}));
    EXPECT_EQ(events, 0);
}

TEST_F(PendingTransfers, ChangesCommitsAndDeletionsFindTheirOperationByItsKey)
{
    {
        auto writer = Open(true, "Source.cpt");
        auto destination = Open(true, "Destination.cpt");
        // Keys 11, 12 and 13 give amounts of 110, 120 and 130, all in status kOpPrevu, so each
        // action's effect can be told apart.
        for (int32_t key : {11, 12, 13}) {
            Operation op = MakeOp(("Virement " + std::to_string(key)).c_str(), 10.0 * key, kOpPrevu, Day(1, 4, 2025));
            op.Set(Operation::virementTargetKey, key);
            uint32_t position = 0;
            destination->AddOperation(op, position, false);
        }
        Operation changed = MakeOp("Virement 11 bis", 111, kOpPrevu, Day(2, 4, 2025));
        // All four records share this body, though only the change should use it: a commit or
        // deletion that applied it would show "Virement 11 bis" in the wrong place.
        const std::vector<unsigned char> body = Body(*writer, changed, {});
        Str255 name;
        CPResourceSet* set = destination->GetEventsSet();
        set->AddResource(1, CPSetPString(name, "M11"), body.data(), int32_t(body.size()));
        set->AddResource(2, CPSetPString(name, "C12"), body.data(), int32_t(body.size()));
        set->AddResource(3, CPSetPString(name, "D13"), body.data(), int32_t(body.size()));
        set->AddResource(4, CPSetPString(name, "D99"), body.data(), int32_t(body.size())); // no such operation
    }
    int events = 0;
    // M11 replaces the label and turns 110 into 111 but keeps key 11, C12 leaves label and amount
    // alone, and D13 removes its operation.
    EXPECT_EQ(OpenAndRun(events), (std::vector<std::string>{"Virement 11 bis 111", "Virement 12 120", "key 11",
                                                            "key 12"}));
    EXPECT_EQ(events, 4);
    auto compte = Open(false, "Destination.cpt");
    // The record for key 99 goes too, although it matched nothing; otherwise it would come up at
    // each opening.
    EXPECT_EQ(compte->GetEventsSet()->CountResources(), 0);
    Operation op;
    uint32_t position = 0;
    // The contents lines don't show the status, so the commit is checked here: the operation went
    // from kOpPrevu to kOpEngage.
    ASSERT_TRUE(compte->FindVirementCounterpart(12, position, op));
    EXPECT_EQ(op.Get(Operation::status), kOpEngage);
}

} // namespace
