// Transfers between accounts: the counterpart made, kept and deleted in the
// destination, its amounts, currency, state and classifications, transfer
// keys, and a destination that cannot be reached.
#include "core/CPCharset.h"
#include "tests/account/QLMTwoAccountsFixture.h"

#include <set>

namespace file_qlm_compte_transfers_test {

namespace {

// The conversion passes through a Str255, a Pascal string whose length byte limits the text to 255
// bytes. The tests need it because the presenter's texts are Mac Roman while their own literals
// are UTF-8, and comparing accented text byte for byte would fail.
std::string Utf8(const std::string& mac)
{
    Str255 text;
    CPSetPString(text, mac);
    return Text(CPMacRomanToUTF8(text));
}

// Courant is the source and carte the destination in most of these tests. GoogleTest builds a new
// fixture for each test, so accounts, recorded questions and keys do not carry over from one to
// the next.
class TransferTest : public QLMTwoAccountsInOneGroup {
protected:
    TransferTest() { destination = Link(courant, carte); }

    // Registers one account among the destinations of the other, under its own name and file. The
    // id comes back through a reference and belongs to the list of the source account. EXPECT is
    // used because ASSERT cannot return from a function that has a result.
    static ResID Link(QLMTestCompte& from, QLMTestCompte& to)
    {
        CPFileSpec spec;
        to.GetFileSpec(spec);
        Str255 name;
        to.GetName(name);
        CompteTarget record;
        ResID id = 0;
        EXPECT_TRUE(from.AddDestination(spec, name, id, record));
        return id;
    }

    // A transfer stored in courant; its position in position.
    Operation Store(Operation op, uint32_t& position)
    {
        // The id has to be set before the record is added, or the stored operation would not point
        // to a destination. Since op is a copy, callers must take the returned value to have the
        // id in their own record.
        op.Set(Operation::virementId, int16_t(destination));
        courant.AddOperation(op, position, false);
        return op;
    }

    // Returns copies taken at the time of the call, so a test has to call it again after a change
    // to see the new state. The position p is set by the first read and carried forward by the
    // following ones.
    std::vector<Operation> Live(QLMTestCompte& compte)
    {
        std::vector<Operation> out;
        Operation op;
        uint32_t p = 0;
        for (bool more = compte.GetFirstOperation(op, p); more; more = compte.GetNextOperation(op, p))
            out.push_back(op);
        return out;
    }

    // Walks the sub-operations of one parent, which is passed again at each step together with the
    // position reached.
    int CountSous(QLMTestCompte& compte, const Operation& op)
    {
        int n = 0;
        SousOperation s;
        uint32_t p = 0;
        for (bool more = compte.GetFirstSousOperation(op, s, p); more; more = compte.GetNextSousOperation(op, s, p))
            ++n;
        return n;
    }

    // Id of carte within courant's destinations. The tests put it in operations, modes and
    // automatic operations alike, and it means nothing in another source account.
    ResID destination = 0;
};

// Record ids are local to an account, so a category id cannot be copied across; its name is what
// joins the two sides. The test covers a name missing in carte, which is created, and one already
// there, which is reused.
TEST_F(TransferTest, ExpenseBecomesAnIncomeWithItsClassificationsMappedByName)
{
    const ResID courses = AddRecord(courant.Categories(), "Courses", Categorie());
    const ResID loisirs = AddRecord(courant.Categories(), "Loisirs", Categorie());
    AddRecord(carte.Categories(), "Autre", Categorie());
    const ResID existing = AddRecord(carte.Categories(), "Loisirs", Categorie());
    const ResID mode = AddMode(courant, 1, false);

    uint32_t position = 0;
    Operation op = MakeOp("Virement", -100.0, kOpEngage, Day(3, 4, 2025));
    op.Set(Operation::categorie, int16_t(courses));
    op.Set(Operation::mode, int16_t(mode));
    op = Store(op, position);
    // The answer is true when a counterpart is created; updating an existing one gives false, as
    // later tests show. The new key is put into op, which is passed by reference.
    ASSERT_TRUE(courant.UpdateVirement(position, op, true, false, true, true));
    ASSERT_NE(op.Get(Operation::virementKey), 0);

    std::vector<Operation> in = Live(carte);
    ASSERT_EQ(in.size(), 1u);
    // The sign turns over between the accounts: -100 leaves courant and +100 enters carte. Both
    // use the same currency here, so no original currency or amount is recorded.
    EXPECT_DOUBLE_EQ(in[0].Get(Operation::montant), 100.0);
    EXPECT_TRUE(in[0].Get(Operation::deviseOrigine).IsNone());
    EXPECT_DOUBLE_EQ(in[0].Get(Operation::montantOrigine), 0.0);
    // This pair of keys is the link between the two sides: the virementKey of the source equals
    // the virementTargetKey of the counterpart.
    EXPECT_EQ(in[0].Get(Operation::virementTargetKey), op.Get(Operation::virementKey));
    Str255 name;
    carte.Categories().GetResourceName(in[0].Get(Operation::categorie), name);
    EXPECT_EQ(Text(name), "Courses"); // created in the destination
    EXPECT_NE(carte.Modes().CountResources(), 0);

    // A second transfer classified under a name the destination has uses its record.
    uint32_t second = 0;
    Operation other = MakeOp("Cinéma", -12.0, kOpEngage, Day(4, 4, 2025));
    other.Set(Operation::categorie, int16_t(loisirs));
    other = Store(other, second);
    ASSERT_TRUE(courant.UpdateVirement(second, other, true, false, false, true));
    EXPECT_EQ(Live(carte)[1].Get(Operation::categorie), existing);
    // Autre, Loisirs and the Courses created by the first transfer make three. A second Loisirs
    // would make four.
    EXPECT_EQ(carte.Categories().CountResources(), 3);
}

TEST_F(TransferTest, IntoAnotherCurrencyThroughTheMainCurrency)
{
    group.rates["USD "] = 0.8; // one dollar is 0.80 euro
    carte.SetDevise(DeviseCode::FromText("USD "));
    uint32_t position = 0;
    Operation op = Store(MakeOp("Virement", -100.0, kOpEngage, Day(3, 4, 2025)), position);
    ASSERT_TRUE(courant.UpdateVirement(position, op, true, false, false, true));
    const Operation in = Live(carte).at(0);
    // The rate gives the value of one dollar in the main currency, so the amount is divided by it:
    // 100 / 0.8 = 125. The original amount stays 100 in courant's currency, with the sign already
    // turned.
    EXPECT_DOUBLE_EQ(in.Get(Operation::montant), 125.0);
    EXPECT_EQ(in.Get(Operation::deviseOrigine), courant.GetDevise());
    EXPECT_DOUBLE_EQ(in.Get(Operation::montantOrigine), 100.0);
}

TEST_F(TransferTest, StateOfTheCounterpartByStateOfTheSourceAndKindOfDestination)
{
    struct Case {
        uint8_t source;
        uint8_t destinationType;
        uint8_t expected;
    };
    // A planned source stays planned for both types. A cleared or a committed source gives a
    // committed counterpart in type 1 and a cleared one in type 5, so the destination decides and
    // not the source.
    const Case cases[] = {
        {kOpPointe, 1, kOpEngage}, {kOpPointe, 5, kOpPointe}, {kOpPrevu, 1, kOpPrevu},
        {kOpPrevu, 5, kOpPrevu},   {kOpEngage, 5, kOpPointe}, {kOpEngage, 1, kOpEngage},
    };
    // The accounts are shared by the cases, so counterparts pile up in carte. That is why the
    // right one is looked up by the key of its source and not by its place in the list.
    for (const Case& c : cases) {
        carte.SetType(c.destinationType);
        uint32_t position = 0;
        Operation op = Store(MakeOp("Virement", -10.0, c.source, Day(3, 4, 2025), Day(3, 4, 2025)), position);
        ASSERT_TRUE(courant.UpdateVirement(position, op, true, false, false, true));
        courant.ChangeOperation(position, op);
        uint32_t at = 0;
        Operation in;
        ASSERT_TRUE(carte.FindVirementCounterpart(uint32_t(op.Get(Operation::virementKey)), at, in));
        // The casts make the values print as numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(in.Get(Operation::status), c.expected) << int(c.source) << " into type " << int(c.destinationType);
    }
}

TEST_F(TransferTest, AClearedCounterpartStaysClearedAndIsNotDeletedWithItsSource)
{
    uint32_t position = 0;
    Operation op = Store(MakeOp("Virement", -10.0, kOpEngage, Day(3, 4, 2025)), position);
    ASSERT_TRUE(courant.UpdateVirement(position, op, true, false, false, true));
    courant.ChangeOperation(position, op);
    uint32_t at = 0;
    Operation in;
    ASSERT_TRUE(carte.FindVirementCounterpart(uint32_t(op.Get(Operation::virementKey)), at, in));
    in.Set(Operation::status, uint8_t(kOpPointe));
    carte.ChangeOperation(at, in);

    op.Set(Operation::montant, -15.0);
    courant.ChangeOperation(position, op);
    // False because the counterpart exists and is updated, not created. Its amount follows the
    // source, from 10 to 15, while its cleared state is kept.
    EXPECT_FALSE(courant.UpdateVirement(position, op, true, false, false, true));
    carte.ReadOperation(at, in);
    EXPECT_DOUBLE_EQ(in.Get(Operation::montant), 15.0);
    EXPECT_EQ(in.Get(Operation::status), kOpPointe);

    presenter.asked.clear();
    // The cleared state stops the deletion before any question is put, so the list emptied just
    // above must still be empty.
    EXPECT_FALSE(courant.DeleteVirement(position, op, true, true));
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_EQ(Live(carte).size(), 1u);

    // A counterpart not cleared goes, after the question.
    in.Set(Operation::status, uint8_t(kOpEngage));
    // The record was read again after the update, so writing it back changes the state and keeps
    // the amount of 15.
    carte.ChangeOperation(at, in);
    EXPECT_TRUE(courant.DeleteVirement(position, op, true, true));
    EXPECT_EQ(presenter.asked.size(), 1u);
    EXPECT_TRUE(Live(carte).empty());
}

TEST_F(TransferTest, SubOperationsAreCarriedOnceAndLeftAloneByUpdates)
{
    uint32_t position = 0;
    Operation op = Store(MakeOp("Courses", -90.0, kOpEngage, Day(3, 4, 2025)), position);
    for (double part : {-30.0, -40.0, -20.0}) {
        SousOperation s = MakeSousOp(op, part);
        uint32_t sp = 0;
        courant.AddSousOperation(position, s, sp);
    }
    // The parts were added through the position, so the copy in op predates them. It is read again
    // before the transfer uses it.
    courant.ReadOperation(position, op);
    ASSERT_TRUE(courant.UpdateVirement(position, op, true, false, false, true));
    courant.ChangeOperation(position, op);
    Operation in = Live(carte).at(0);
    EXPECT_EQ(CountSous(carte, in), 3);
    // The parts turn sign like the parent: 30 + 40 + 20 = 90.
    EXPECT_DOUBLE_EQ(in.Get(Operation::montantSousOp), 90.0);

    QLMCpteRecorder destination;
    // Listening starts once the counterpart exists, so the recorder sees the update alone. The
    // expected list holds a single change of the operation, with no code for sub-operations added
    // again. This local also hides the fixture member of the same name.
    carte.AddListener(&destination);
    op.Set(Operation::montant, -95.0);
    EXPECT_FALSE(courant.UpdateVirement(position, op, true, false, false, true));
    EXPECT_EQ(destination.codes, std::vector<int32_t>{kCpteOperationChanged});
    in = Live(carte).at(0);
    EXPECT_EQ(CountSous(carte, in), 3);
}

TEST_F(TransferTest, ConvertingCommitsOnlyAPlannedCounterpart)
{
    uint32_t position = 0;
    Operation op = Store(MakeOp("Loyer", -500.0, kOpPrevu, Day(3, 4, 2025)), position);
    ASSERT_TRUE(courant.UpdateVirement(position, op, true, false, false, true));
    courant.ChangeOperation(position, op);
    presenter.asked.clear();
    // The test leaves op planned; it is the arguments of this call that ask for the conversion.
    // One question is put and the counterpart becomes committed, so the same call repeated below
    // finds nothing planned and asks nothing.
    EXPECT_FALSE(courant.UpdateVirement(position, op, true, true, true, true));
    EXPECT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(Live(carte).at(0).Get(Operation::status), kOpEngage);
    presenter.asked.clear();
    EXPECT_FALSE(courant.UpdateVirement(position, op, true, true, true, true));
    EXPECT_TRUE(presenter.asked.empty());
}

TEST_F(TransferTest, AnUnknownDestinationChangesNothing)
{
    uint32_t position = 0;
    Operation op = MakeOp("Virement", -10.0, kOpEngage, Day(3, 4, 2025));
    // An id that Link did not return. Store is not used here because it would overwrite it with
    // the valid one.
    op.Set(Operation::virementId, int16_t(destination + 7));
    courant.AddOperation(op, position, false);
    EXPECT_FALSE(courant.UpdateVirement(position, op, true, false, true, true));
    EXPECT_EQ(op.Get(Operation::virementKey), 0);
    EXPECT_FALSE(courant.DeleteVirement(position, op, true, true));
    EXPECT_TRUE(Live(carte).empty());
}

// A destination that cannot be opened: nothing can be posted to it, so no
// posting question is put, the user is told, and the source keeps no key;
// the next save with the destination reachable creates the counterpart.
TEST_F(TransferTest, ADestinationThatCannotBeOpenedIsToldAndCreatedLater)
{
    // Replaces the whole list of open accounts, which leaves carte out.
    container.open = {&courant};
    uint32_t position = 0;
    Operation op = Store(MakeOp("Virement", -10.0, kOpEngage, Day(3, 4, 2025)), position);
    presenter.asked.clear();
    EXPECT_FALSE(courant.UpdateVirement(position, op, true, false, true, true));
    EXPECT_EQ(op.Get(Operation::virementKey), 0);
    EXPECT_TRUE(presenter.asked.empty());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(Utf8(presenter.shown[0]),
              "L'opération “Virement” n'a pas été créée dans le compte “Carte”, qui ne peut être ouvert.");
    EXPECT_TRUE(Live(carte).empty());

    // Carte is still not open, but can now be opened on demand. The key was left at zero by the
    // failed attempt, so this call creates the counterpart, and the last container event shows
    // that the account was opened for it.
    container.openable = {&carte};
    EXPECT_TRUE(courant.UpdateVirement(position, op, true, false, true, true));
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(Utf8(presenter.asked[0]), "Créer l'opération “Virement” dans le compte Carte\u00a0?");
    EXPECT_EQ(container.events.back(), "open");
    EXPECT_EQ(Live(carte).size(), 1u);
    EXPECT_NE(op.Get(Operation::virementKey), 0);

    // Deleting while it cannot be reached says so and answers false.
    courant.ChangeOperation(position, op);
    container.open = {&courant};
    EXPECT_FALSE(courant.DeleteVirement(position, op, true, true));
    // One message from the failed creation and one from this deletion; the list is not emptied in
    // between.
    EXPECT_EQ(presenter.shown.size(), 2u);
}

TEST_F(TransferTest, KeysNeverRepeatAndAreNeverZero)
{
    std::set<uint32_t> keys;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t key = courant.NewVirementKey();
        EXPECT_NE(key, 0u);
        // The set drops duplicates, so a single repeated key would leave it with fewer than 20000
        // entries.
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 20000u);
}

// A key the destination already holds as a counterpart's target is drawn again.
class ScriptedKeysCompte : public QLMTestCompte {
public:
    using QLMTestCompte::QLMTestCompte;
    // Replaces the key source used by the transfer code, so a test can decide which keys are drawn
    // and in which order.
    uint32_t NewVirementKey() override
    {
        const uint32_t key = keys.front();
        keys.erase(keys.begin());
        return key;
    }
    // Must hold at least as many keys as will be drawn, since front on an empty vector is
    // undefined.
    std::vector<uint32_t> keys;
};

TEST_F(TransferTest, AKeyHeldInTheDestinationIsDrawnAgain)
{
    Operation taken = MakeOp("Ancien", 5.0, kOpEngage, Day(1, 4, 2025));
    // Makes 4242 a key in use in carte, though no transfer of this test created it.
    taken.Set(Operation::virementTargetKey, int32_t(4242));
    uint32_t p = 0;
    carte.AddOperation(taken, p, false);

    ScriptedKeysCompte source(&container, &group, "Epargne");
    source.OpenDocument();
    container.open.push_back(&source);
    const ResID id = Link(source, carte);
    // The first key is refused because carte holds it as a target key, and the second is taken, so
    // op ends with 777.
    source.keys = {4242, 777};
    Operation op = MakeOp("Virement", -10.0, kOpEngage, Day(3, 4, 2025));
    op.Set(Operation::virementId, int16_t(id));
    uint32_t position = 0;
    source.AddOperation(op, position, false);
    ASSERT_TRUE(source.UpdateVirement(position, op, true, false, false, true));
    EXPECT_EQ(op.Get(Operation::virementKey), 777);
    // The container holds a pointer to a local account, which has to leave the list before that
    // account is destroyed.
    container.open.pop_back();
}

TEST_F(TransferTest, ModeDestinationWithoutOrWithTheChooser)
{
    const ResID mode = AddMode(courant, 1, false);
    Mode record;
    courant.Modes().ReadRecord(mode, record);
    record.Set(Mode::virementID, int16_t(destination));
    courant.Modes().WriteRecord(mode, record);
    int runs = 0;
    // Stands in for the dialog and counts its runs, which tells a destination taken straight from
    // the mode from one that was chosen.
    dialogs.chooseDestination = [&](QLMCompte&, ResID& id, CPFileSpec&, StringPtr) {
        ++runs;
        id = destination;
        return true;
    };
    ResID out = 0;
    EXPECT_TRUE(courant.GetModeDestination(mode, out, true));
    EXPECT_EQ(out, destination);
    EXPECT_EQ(runs, 0);

    // The mode still names its destination; this flag alone makes the chooser run.
    record.Set(Mode::askForVirement, uint8_t(1));
    courant.Modes().WriteRecord(mode, record);
    EXPECT_TRUE(courant.GetModeDestination(mode, out, true));
    EXPECT_EQ(runs, 1);

    // An account that is not a destination yet is added under its name.
    dialogs.chooseDestination = [&](QLMCompte&, ResID& id, CPFileSpec& spec, StringPtr name) {
        // A zero id with a file and a name filled in describes an account not yet among the
        // destinations. The new record gets the name as given, extension included.
        id = 0;
        CPUTF8PathToFileSpec("/comptes/Livret.cpt", spec);
        CPSetPString(name, "Livret.cpt");
        return true;
    };
    EXPECT_TRUE(courant.ChooseDestination(out, true));
    Str255 name;
    courant.Destinations().GetResourceName(out, name);
    EXPECT_EQ(Text(name), "Livret.cpt");
    // With false as the second argument the answer is false, even though the chooser set above
    // would accept.
    EXPECT_FALSE(courant.ChooseDestination(out, false));
}

// ---- Automatic operations carried into the destination ----

class AutoTransferTest : public TransferTest {
protected:
    // A debit repeated every month, next due on 5 April 2025. The amount is stored as text and has
    // no sign; debCred carries the direction.
    OperationAuto Monthly(const char* montant, ResID categorie)
    {
        OperationAuto record;
        InitOperationAuto(record, 0);
        record.Set(OperationAuto::next, Day(5, 4, 2025));
        record.Set(OperationAuto::periode, int16_t(1));
        record.Set(OperationAuto::periodeUnit, uint8_t(kTimeUnitMonths));
        record.Set(OperationAuto::monthFilter, int32_t(0xFFF));
        record.Set(OperationAuto::debCred, uint8_t(0));
        record.SetText(OperationAuto::montant, std::string_view(montant));
        record.SetText(OperationAuto::libelle, std::string_view("Epargne"));
        record.Set(OperationAuto::categorie, int16_t(categorie));
        record.Set(OperationAuto::virement, int16_t(destination));
        return record;
    }
    // An operation the destination generated from the counterpart.
    uint32_t Generated(ResID counterpart, CPDate date, uint8_t status, double amount)
    {
        Operation op = MakeOp("Epargne", amount, status, date);
        // The id of the counterpart in carte ties the operation to the automatic one, and is how
        // an update can find what was generated from it.
        op.Set(Operation::automatique, int16_t(counterpart));
        uint32_t p = 0;
        carte.AddOperation(op, p, false);
        return p;
    }
};

TEST_F(AutoTransferTest, MonthlyDebitGetsACreditCounterpartAndItsAmountsFollowAfterAsking)
{
    const ResID epargne = AddRecord(courant.Categories(), "Epargne", Categorie());
    OperationAuto source = Monthly("500", epargne);
    CPPString name("Epargne");
    // A null previous record means there is nothing to compare with, so the counterpart is created
    // and its id is written into source.
    ASSERT_TRUE(courant.UpdateVirementOpAuto(name, nullptr, source, false, true));
    const ResID counterpartId = source.Get(OperationAuto::virementDestID);
    ASSERT_NE(counterpartId, 0);
    OperationAuto counterpart;
    carte.OpAutos().ReadRecord(counterpartId, counterpart);
    // The direction turns from 0 to 1 while the amount text stays "500", unlike plain operations,
    // where the sign of the amount changes.
    EXPECT_EQ(counterpart.Get(OperationAuto::debCred), 1);
    EXPECT_EQ(counterpart.TextView(OperationAuto::montant), "500");
    EXPECT_EQ(counterpart.Get(OperationAuto::next), source.Get(OperationAuto::next));
    Str255 categorie;
    carte.Categories().GetResourceName(counterpart.Get(OperationAuto::categorie), categorie);
    EXPECT_EQ(Text(categorie), "Epargne");

    // Generated in the destination: one before next, one cleared, two due later.
    const uint32_t earlier = Generated(counterpartId, Day(5, 3, 2025), kOpEngage, 500.0);
    const uint32_t cleared = Generated(counterpartId, Day(5, 4, 2025), kOpPointe, 500.0);
    const uint32_t due = Generated(counterpartId, Day(5, 4, 2025), kOpEngage, 500.0);
    const uint32_t planned = Generated(counterpartId, Day(5, 5, 2025), kOpPrevu, 500.0);

    // The user moves the counterpart to a category of their own.
    const ResID own = AddRecord(carte.Categories(), "Placements", Categorie());
    carte.OpAutos().ReadRecord(counterpartId, counterpart);
    counterpart.Set(OperationAuto::categorie, int16_t(own));
    carte.OpAutos().WriteRecord(counterpartId, counterpart);

    // The old values must be copied before the edits, because the update compares both records to
    // see what changed.
    const OperationAuto before = source;
    source.SetText(OperationAuto::montant, std::string_view("520"));
    source.Set(OperationAuto::categorie, int16_t(AddRecord(courant.Categories(), "Divers", Categorie())));
    presenter.asked.clear();
    ASSERT_TRUE(courant.UpdateVirementOpAuto(name, &before, source, false, true));
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(Utf8(presenter.asked[0]),
              "Mettre à jour le montant des opérations générées dans le compte de destination\u00a0?");
    Operation op;
    // The next date is 5 April. The March operation lies before it and the cleared one is settled,
    // so both keep 500. The open one due on 5 April itself and the planned one of 5 May move to
    // 520.
    for (auto [position, amount] : {std::pair{earlier, 500.0}, std::pair{cleared, 500.0}, std::pair{due, 520.0},
                                    std::pair{planned, 520.0}}) {
        carte.ReadOperation(position, op);
        EXPECT_DOUBLE_EQ(op.Get(Operation::montant), amount) << position;
    }
    carte.OpAutos().ReadRecord(counterpartId, counterpart);
    // The source changed its category to Divers in the same edit, yet the category the user chose
    // in carte stays. The amount does follow.
    EXPECT_EQ(counterpart.Get(OperationAuto::categorie), own);
    EXPECT_EQ(counterpart.TextView(OperationAuto::montant), "520");

    // Only the period changes: the generated operations are left alone.
    const OperationAuto again = source;
    source.Set(OperationAuto::periode, int16_t(2));
    presenter.asked.clear();
    ASSERT_TRUE(courant.UpdateVirementOpAuto(name, &again, source, false, true));
    EXPECT_TRUE(presenter.asked.empty());

    // The two ids belong to different accounts: destination is a record of courant, counterpartId
    // one of carte.
    EXPECT_TRUE(courant.DeleteVirementOpAuto(name, destination, counterpartId, false, true));
    EXPECT_FALSE(carte.OpAutos().HasResource(counterpartId));
}

} // namespace

}  // namespace file_qlm_compte_transfers_test
