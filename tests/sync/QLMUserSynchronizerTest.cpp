// The group's change recorder: the event lines its changes and those of its
// open accounts give, the switch that mutes it, its log lines, and the two
// halves of a transfer kept linked.
#include "sync/QLMUserSynchronizer.h"

#include "core/CPFileUtils.h"
#include "records/Categorie.h"
#include "records/CategorieRecords.h"
#include "records/OperationRecords.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace file_qlm_user_synchronizer_test {

// Records the events a group's synchroniser announces and compares them with the changes made to
// the group and its accounts. Recorder takes the place of the real writer: it stores each event
// and, once its log path is set, also passes it to LogEvent, which finds the file through
// GetEventLogFile. The tests then cover which changes are heard, when muting applies, how a log
// line is laid out, and the keys that link two operations of a transfer.
std::optional<std::string> Text(ConstStringPtr p)
{
    // A null pointer gives no value at all, so an absent subject stays distinct from an empty one.
    return p ? std::optional<std::string>(std::string(CPPStringView(p))) : std::nullopt;
}

// Keeps every event line it is given; writes them to a log when given one.
class Recorder : public QLMUserSynchronizer {
public:
    using QLMUserSynchronizer::QLMUserSynchronizer;
    // Holds copies of the strings, so events can be examined after the call that brought them.
    struct Event {
        std::string format, place, name;
        std::optional<std::string> subject;
    };
    void RecordEvent(ConstStringPtr format, ConstStringPtr place, ConstStringPtr name, ConstStringPtr subject) override
    {
        // Format, place and name are dereferenced without a check and must not be null; only the
        // subject may be.
        events.push_back({*Text(format), *Text(place), *Text(name), Text(subject)});
        if (!log.empty())
            LogEvent(format, place, name, subject);
    }
    // With no path set, there is no log file and events stay in memory.
    bool GetEventLogFile(CPFileSpec& out) override { return !log.empty() && CPUTF8PathToFileSpec(log, out); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const Event& e : events)
            out.push_back(e.place + "|" + e.name + "|" + e.subject.value_or("<none>"));
        return out;
    }
    std::vector<Event> events;
    // Empty at construction; a test that wants a file sets it before making its changes.
    std::string log;
};

// Adds short helpers for the changes the recorder should hear, on top of the group and the two
// accounts of the base fixture.
class UserSynchronizer : public QLMTwoAccountsInRealGroup {
protected:
    ResID AddCategorie(CPResourceSet& set, const char* name)
    {
        Categorie c;
        InitCategorie(c);
        return AddGroupRecord(set, name, c);
    }
    ResID AddMode(CPResourceSet& set, const char* name)
    {
        Mode m;
        InitMode(m);
        return AddGroupRecord(set, name, m);
    }
    static void Rename(CPResourceSet& set, ResID id, const char* name)
    {
        Str255 text;
        set.SetResourceName(id, CPUTF8StringToPString(name, text));
    }
    uint32_t AddOp(QLMTestCompte& compte, const char* libelle, double montant)
    {
        Operation op = MakeOp(libelle, montant, 0);
        // Filled in by AddOperation and returned, so a test can read or change the same operation
        // later.
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
};

TEST_P(UserSynchronizer, TheGroupsAndTheOpenAccountsChangesGiveOneLineEach)
{
    // Opened before the recorder exists, so this also shows that accounts already open are
    // followed from its construction.
    courant.OpenDocument();
    Recorder recorder(group);
    const ResID loisirs = AddCategorie(*group.GetCategoriesSet(), "Loisirs");
    Rename(*group.GetCategoriesSet(), loisirs, "Sorties");
    // USD is added to the group here, so the account's later switch to it gives a single line; the
    // log test switches to a currency not yet known and gets one more.
    AddDevise(group, "USD", 1.1, 1.0);
    const ResID cheque = AddMode(*courant.GetModesSet(), "Chèque");
    courant.GetModesSet()->DeleteResource(cheque);
    const uint32_t position = AddOp(courant, "Loyer", -800.0);
    Operation op;
    // The stored operation is read back and only its label changed, so the modification carries
    // the rest as it was.
    courant.ReadOperation(position, op);
    op.SetText(Operation::libelle, std::string_view("Loyer mars"));
    courant.ChangeOperation(position, op);
    courant.SetDevise(DeviseCode::FromText("USD"));
    // Sets the recorder does not follow.
    AddCategorie(*courant.GetOpPredsSet(), "Prédéfinie");
    AddCategorie(*courant.GetTargetsSet(), "Ailleurs");
    // An account closed is followed no more.
    courant.Close();
    AddOp(courant, "Après", 1.0);

    // Fatal, because the next line reads the first event.
    ASSERT_FALSE(recorder.events.empty());
    // Events carry the pattern unfilled: ^1 stands for the place, ^2 for the name and ^3 for the
    // subject.
    EXPECT_EQ(recorder.events[0].format, "Event\t^1\t^2\t^3");
    // The order is checked too. Changes to the group's sets are placed under Groupe and those of
    // an account under its name; accented names stay in Mac Roman, hence the conversions.
    const std::vector<std::string> expected = {
        "Groupe|AddCategorie|Loisirs",
        "Groupe|RenameCategorie|Sorties",
        "Groupe|AddDevise|USD",
        "Compte Courant|AddMode|" + std::string(CPUTF8ToMacRomanBytes("Chèque")),
        // The set announces the deletion while the record is still there.
        "Compte Courant|DeleteMode|" + std::string(CPUTF8ToMacRomanBytes("Chèque")),
        "Compte Courant|AddOperation|Loyer",
        "Compte Courant|ModifyOperation|Loyer mars",
        "Compte Courant|CompteDeviseChanged|<none>",
    };
    EXPECT_EQ(recorder.Names(), expected);
}

TEST_P(UserSynchronizer, TheSwitchMutesTheRecorderAndNestsAndAnotherGroupIsNotHeard)
{
    Recorder recorder(group);
    {
        // The state object sets the switch for its scope and puts the former value back when
        // destroyed: off, then on inside, off again, and on at the end.
        QLMStackSynchronizeState off(recorder, false);
        AddCategorie(*group.GetCategoriesSet(), "Muette");
        {
            QLMStackSynchronizeState on(recorder, true);
            EXPECT_TRUE(recorder.IsRecording());
        }
        EXPECT_FALSE(recorder.IsRecording());
        // Opened while muted: never attached.
        courant.OpenDocument();
    }
    EXPECT_TRUE(recorder.IsRecording());
    // Recording is on again here, yet nothing is expected: the account was opened while muted and
    // turning the switch back on does not attach it.
    AddOp(courant, "Ignorée", 5.0);
    // Another group telling of the other account is not heard.
    QLMTestUserFile other(Services(), "/groupes/Autre.soc");
    carte.OpenDocument();
    // Detached first, so that if the other group's message below were obeyed, the account would be
    // attached again and the operation after it would appear.
    recorder.DetachCompte(carte);
    other.BroadcastMessage(kQLMUserMessage, kUserCompteOpened, &carte);
    AddOp(carte, "Ailleurs", 5.0);
    // A change that must be heard, so that the silence before it cannot come from a recorder that
    // has stopped altogether.
    AddCategorie(*group.GetCategoriesSet(), "Entendue");
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"Groupe|AddCategorie|Entendue"});
}

TEST_P(UserSynchronizer, LogLinesAreDateTimeAndTheFilledLineEndedByCR)
{
    courant.OpenDocument();
    Recorder recorder(group);
    recorder.log = (fTemp.Path() / "evenements.txt").string();
    // The group learns the new currency first.
    courant.SetDevise(DeviseCode::FromText("CHF"));
    AddOp(courant, "Loyer", -800.0);
    const std::string text = CPReadWholeFile(recorder.log).value_or("");
    // Three lines: the currency arriving in the group, the account changing to it, and the
    // operation.
    ASSERT_EQ(std::count(text.begin(), text.end(), '\r'), 3) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Skips the first line, about the group's currency, to look at the account's, whose event has
    // no subject.
    const size_t second = text.find('\r') + 1;
    const std::string first = text.substr(second, text.find('\r', second) - second);
    // date, time, then the line; an absent subject keeps its placeholder.
    const size_t tab1 = first.find('\t'), tab2 = first.find('\t', tab1 + 1);
    EXPECT_EQ(first.substr(tab2 + 1), "Event\tCompte Courant\tCompteDeviseChanged\t^3");
    EXPECT_EQ(first.substr(tab1 + 1, tab2 - tab1 - 1).size(), 8u) << first;
    EXPECT_NE(text.find("\tEvent\tCompte Courant\tAddOperation\tLoyer\r"), std::string::npos) << text;

    // A name that pushes the place past 255 bytes is cut there.
    Str255 place, format, line;
    // "Compte " is 7 bytes, and with 248 x makes 255, the most a Pascal string holds; the y and z
    // are what is cut.
    CPSetPString(place, "Compte " + std::string(248, 'x') + "yz");
    EXPECT_EQ(place[0], 255);
    // The pattern is the place alone, so a full 255-byte place must fill the line exactly, with no
    // byte lost or written past its end.
    QLMUserSynchronizer::FillEventLine(CPSetPString(format, "^1"), place, nullptr, nullptr, line);
    EXPECT_EQ(CPPStringView(line), CPPStringView(place));
}

TEST_P(UserSynchronizer, TheHalvesOfATransferAreLinkedCheckedAndUnlinked)
{
    OpenBoth();
    Recorder recorder(group);
    const uint32_t source = AddOp(courant, "Vers carte", -100.0);
    const uint32_t destination = AddOp(carte, "De courant", 100.0);
    Operation op, counterpart;
    carte.ReadOperation(destination, counterpart);
    // Taken from the stored operation: this data id, not the position, is how the link calls name
    // the counterpart.
    const int32_t dataId = counterpart.Get(Operation::header).Get(CompteDataHeader::dataID);

    courant.ReadOperation(source, op);
    recorder.LinkVirement(courant, source, op, carteId, dataId);
    // Both halves are read again after each call, so the checks bear on what was stored and not on
    // the local copies.
    courant.ReadOperation(source, op);
    carte.ReadOperation(destination, counterpart);
    ASSERT_NE(op.Get(Operation::virementId), 0);
    ASSERT_NE(op.Get(Operation::virementKey), 0u);
    // The link itself: the destination holds as its target key the key the source was given.
    EXPECT_EQ(counterpart.Get(Operation::virementTargetKey), op.Get(Operation::virementKey));
    // Linking added one target to the source account; the count must still be 1 after the checks
    // below.
    EXPECT_EQ(courant.GetTargetsSet()->CountResources(), 1);

    // A sound link stays as it is; the target found again is reused.
    const uint32_t key = op.Get(Operation::virementKey);
    recorder.CheckVirementLink(courant, source, op, carteId, dataId);
    courant.ReadOperation(source, op);
    EXPECT_EQ(op.Get(Operation::virementKey), key);
    // An id no operation of the other account has, to show that a failed search leaves the
    // source's key alone.
    recorder.CheckVirementLink(courant, source, op, carteId, dataId + 999);
    courant.ReadOperation(source, op);
    EXPECT_EQ(op.Get(Operation::virementKey), key) << "a missing counterpart: nothing written";
    EXPECT_EQ(courant.GetTargetsSet()->CountResources(), 1);

    recorder.UnlinkVirement(courant, source, op);
    courant.ReadOperation(source, op);
    carte.ReadOperation(destination, counterpart);
    EXPECT_EQ(op.Get(Operation::virementId), 0);
    EXPECT_EQ(op.Get(Operation::virementKey), 0u);

    // The destination closed: only the source side is cleared.
    recorder.LinkVirement(courant, source, op, carteId, dataId);
    courant.ReadOperation(source, op);
    const uint32_t linked = op.Get(Operation::virementKey);
    carte.Close();
    recorder.UnlinkVirement(courant, source, op);
    courant.ReadOperation(source, op);
    EXPECT_EQ(op.Get(Operation::virementKey), 0u);
    // The closed account could not be updated, so the destination still holds the key of the link
    // that the source has given up.
    carte.ReadOperation(destination, counterpart);
    EXPECT_EQ(counterpart.Get(Operation::virementTargetKey), linked);
}

// The suite is parameterised by the kind of group and runs here with the in-memory kind.
INSTANTIATE_TEST_SUITE_P(Groups, UserSynchronizer, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace file_qlm_user_synchronizer_test
