// The typed sets of an account on a real account file: categories, modes,
// cheque books and destinations, automatic and predefined operations,
// securities and simulations, masks and sheets, and the smaller sets.
#include "account/QLMCompteTotaux.h"
#include "core/CPFilePanels.h"
#include "documents/QLMCompteCategoriesSet.h"
#include "documents/QLMCompteFiltersSet.h"
#include "documents/QLMCompteModesSet.h"
#include "documents/QLMCompteOpAutosSet.h"
#include "documents/QLMCompteOpPredsSet.h"
#include "documents/QLMCompteSetDialogs.h"
#include "documents/QLMCompteTauxTVASet.h"
#include "documents/QLMCompteTitresSet.h"
#include "documents/QLMCompteTiersSet.h"
#include "documents/QLMSelectionCriteria.h"
#include "records/OperationAuto.h"
#include "tests/documents/QLM3CompteFixture.h"

#include <deque>

namespace {

// Holds a C string as a Pascal string in a writable buffer. As a temporary, Name("x").b lives
// until the end of the full expression, long enough for the call it is passed to; tests that hand
// over a name to be reworked keep a named object instead.
struct Name {
    explicit Name(const char* text) { CPSetPString(b, text); }
    Str255 b;
};

// The editors answer as scripted; each run is noted.
class ScriptedSetDialogs : public QLMCompteSetDialogs {
public:
    // Installing the object returns the services that were in place, and the destructor puts them
    // back. Two such objects must therefore die in the reverse order of their creation, as locals
    // and members do.
    ScriptedSetDialogs() : fPrevious(QLMSetCompteSetDialogs(this)) {}
    ~ScriptedSetDialogs() override { QLMSetCompteSetDialogs(fPrevious); }

    // Keeps the decimals of the display it is given, so that a test can check what the set passed
    // on. Like the other editors it returns the scripted answer, where false stands for a
    // cancelled dialog.
    bool RunCategorieDialog(QLMCompte&, StringPtr, Categorie&, const QLMAmountDisplay& display) override
    {
        runs.push_back("categorie");
        decimals = display.decimals;
        return answer;
    }
    bool RunTauxTVADialog(StringPtr, TauxTVA&, int16_t, const QLMAmountDisplay&) override
    {
        runs.push_back("tva");
        return answer;
    }
    bool RunTiersDialog(QLMCompte&, StringPtr, UserTiers& record, const QLMAmountDisplay&) override
    {
        runs.push_back("tiers");
        // What only the company's dialog edits never reaches an account.
        record.Set(UserTiers::externLinkID, 4);
        // Unlike the link set just above, this field is expected back from the account: the dialog
        // test reads 500 here and 0 for the link.
        record.Set(UserTiers::objectif, 500.0);
        return answer;
    }
    bool RunAffaireDialog(QLMCompte&, StringPtr, UserAffaire& record, const QLMAmountDisplay&) override
    {
        runs.push_back("affaire");
        record.Set(UserAffaire::objectif, 250.0);
        return answer;
    }
    bool RunSelectionMaskDialog(QLMCompte&, StringPtr, QLMSelectionMask& mask, int16_t variant, int16_t, int16_t,
                                int16_t) override
    {
        runs.push_back("mask " + std::to_string(variant));
        // The label is the only criterion the script sets. Giving it the text "refus" makes
        // FlatCriteria reject the mask later, once the dialog has already been accepted.
        mask.SetText(QLMSelectionMask::libelle, std::string_view(maskLabel));
        return answer;
    }
    void GetColorEntry(QLMCompte&, int16_t colorId, CPRGBColor& out) override
    {
        // The colour is derived from the id so that a test can tell which entry was asked for: id
        // 3 gives a red of 3000.
        out = CPRGBColor{uint16_t(colorId * 1000), 0, 0};
    }
    std::vector<std::string> runs;
    // The answer holds for each later run until the test changes it; it is not reset after a
    // dialog.
    bool answer = true;
    // Starts at a value no display would give, so a dialog that did not run cannot pass for one
    // that received real decimals.
    int16_t decimals = -1;
    std::string maskLabel;

private:
    QLMCompteSetDialogs* fPrevious;
};

// Flattens a mask into its label (a Pascal string) and its category ids,
// big-endian; refuses the label "refus".
class FlatCriteria : public QLMSelectionCriteria {
public:
    FlatCriteria() : fPrevious(QLMSetSelectionCriteria(this)) {}
    ~FlatCriteria() override { QLMSetSelectionCriteria(fPrevious); }

    // Writes a length byte, the label, a two-byte count and then two bytes per id. A label of 31
    // characters with three ids takes 1 + 31 + 2 + 6 = 40 bytes, the size that the mask test looks
    // for in the storage.
    bool BuildRudavaRelection(const QLMSelectionMask& mask, std::vector<unsigned char>& out, const CPDataFormat&,
                              QLMCompte&) override
    {
        const std::string_view label = mask.TextView(QLMSelectionMask::libelle);
        if (label == "refus")
            return false;
        // The assign drops whatever the caller left in the vector. The length must fit in one
        // byte, so labels are limited to 255 characters.
        out.assign(1, uint8_t(label.size()));
        out.insert(out.end(), label.begin(), label.end());
        Handle ids = mask.Get(QLMSelectionMask::categories);
        // A mask without a category list has a null handle, which counts as zero ids. Otherwise
        // each id takes two bytes, so half the handle's size is their number.
        const uint32_t n = ids ? CPGetHandleSize(ids) / 2 : 0;
        out.push_back(uint8_t(n >> 8));
        out.push_back(uint8_t(n));
        for (uint32_t i = 0; i < n; ++i) {
            int16_t id;
            // The handle points to plain bytes, so the offset is 2 * i and the id is copied out
            // rather than read through a cast pointer.
            std::memcpy(&id, *ids + 2 * i, 2);
            out.push_back(uint8_t(uint16_t(id) >> 8));
            out.push_back(uint8_t(id));
        }
        return true;
    }
    // Mirrors the layout written above: with a label of len characters, the count starts at 1 +
    // len and the ids at 3 + len. The ids are rebuilt in the machine's own byte order, which lets
    // a test compare them with its original array.
    bool ReadRudavaRelection(QLMSelectionMask& mask, std::span<const unsigned char> block, const CPDataFormat&,
                             QLMCompte&) override
    {
        const size_t len = block[0];
        mask.SetText(QLMSelectionMask::libelle, std::string_view(reinterpret_cast<const char*>(&block[1]), len));
        const size_t n = size_t(block[1 + len] << 8 | block[2 + len]);
        std::vector<int16_t> ids;
        for (size_t i = 0; i < n; ++i)
            ids.push_back(int16_t(block[3 + len + 2 * i] << 8 | block[4 + len + 2 * i]));
        // With no ids the category list is left untouched instead of being set to an empty handle.
        if (n)
            mask.Set(QLMSelectionMask::categories, CPNewHandleWithData(ids.data(), uint32_t(n * 2)));
        return true;
    }

private:
    QLMSelectionCriteria* fPrevious;
};

// The file panel answers with the queued files, then cancels.
class QueuedFilePanels : public CPFilePanelServices {
public:
    QueuedFilePanels() : fPrevious(CPSetFilePanelServices(this)) {}
    ~QueuedFilePanels() override { CPSetFilePanelServices(fPrevious); }
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSelect(ConstStringPtr prompt, const CPFileSpec*, std::span<const OSType>, CPFileSpec& out) override
    {
        // The prompt is noted before the queue is looked at, so a panel that ends in a cancel is
        // counted too. One queued file that gets refused therefore leaves two prompts.
        prompts.push_back(Text(prompt));
        if (files.empty())
            return false;
        // Files are handed out in the order they were queued, each one once. The types and
        // starting folder asked for are ignored.
        out = files.front();
        files.pop_front();
        return true;
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec&) override { return false; }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }
    std::deque<CPFileSpec> files;
    std::vector<std::string> prompts;

private:
    CPFilePanelServices* fPrevious;
};

// 'RSRC' and 'CPTE' messages in the order they came, as "RSRC 4 (id)".
class MessageLog : public CPListener {
public:
    // Turns each message into a line of text, so that a test compares content and order in one
    // step. One log may listen to a set and to its account at the same time, which shows which of
    // the two spoke first.
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        if (code == kCPResourceMessage) {
            std::string line = "RSRC " + std::to_string(subCode);
            if (subCode == kRsrcMsgDeleted) {
                // The payload depends on the code. A deletion carries a structure with the former
                // position and the id, shown as "RSRC 8 (2,id)", while the codes handled below
                // carry a bare id. Casting one as the other would read the wrong data.
                auto* info = static_cast<CPRsrcDeletedInfo*>(data);
                line += " (" + std::to_string(info->position) + "," + std::to_string(info->id) + ")";
            } else if (data && subCode >= kRsrcMsgAdded && subCode <= kRsrcMsgWillDelete) {
                line += " (" + std::to_string(*static_cast<ResID*>(data)) + ")";
            }
            // Resource messages outside both cases are logged too, with their code alone, so an
            // unexpected message makes a comparison fail.
            lines.push_back(line);
        } else if (code == kQLMCompteMessage && subCode >= 15) {
            // Account messages with a code below 15 are dropped without a trace. An expected list
            // thus says nothing about them.
            lines.push_back("CPTE " + std::to_string(subCode));
        }
    }
    std::vector<std::string> lines;
};

// Gives each test a freshly created account and scripted dialogs. The account is declared first,
// so it is built before the dialogs are installed and is destroyed after the previous ones have
// been put back.
class TypedSetsTest : public QLM3CompteTest {
protected:
    std::unique_ptr<QLM3Compte> compte = Open(true);
    ScriptedSetDialogs setDialogs;

    // Gives access to the typed record calls that the base set does not offer. The check is an
    // EXPECT because the ASSERT macros need a function returning void.
    template <class Set>
    Set& SetOf(CPResourceSet* set)
    {
        auto* typed = dynamic_cast<Set*>(set);
        EXPECT_NE(typed, nullptr);
        return *typed;
    }
    static std::vector<std::string> Names(CPResourceSet& set)
    {
        std::vector<std::string> out;
        // Positions in a set run from 1 to the count, both included.
        for (int16_t i = 1; i <= set.CountResources(); ++i) {
            Str255 name;
            out.push_back(Text(set.GetNameAtIndex(i, name)));
        }
        return out;
    }
    // Adds a category of the given kind and colour and returns its new id. It does not ask for a
    // sort, so a test that depends on the sorted order calls SortIndex itself.
    ResID AddCategorie(const char* name, uint8_t type, int16_t color = 0)
    {
        CPResourceSet* set = compte->GetCategoriesSet();
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, type);
        c.Set(Categorie::colorID, color);
        const ResID id = set->NewUniqueId();
        set->AddResource(id, Name(name).b, &c, int32_t(sizeof(c)));
        return id;
    }
};

// The kinds come out in the order 9, 2, 1, 3, 0, which is neither rising nor falling. Inside kind
// 2 the names compare by byte value: B is 0x42, Z 0x5A, z 0x7A and the accented letter 0x8E.
// Capitals thus precede small letters and the accented name comes last, where a dictionary order
// would place it between B and Zeste.
TEST_F(TypedSetsTest, CategoriesSortByKindThenPlainCharacterOrder)
{
    AddCategorie("D", 0);
    AddCategorie("C", 3);
    AddCategorie("A", 1);
    AddCategorie("B", 2);
    AddCategorie("\216t\216", 2); // été
    AddCategorie("zoo", 2);
    AddCategorie("Zeste", 2);
    AddCategorie("X", 9);
    compte->GetCategoriesSet()->SortIndex();
    EXPECT_EQ(Names(*compte->GetCategoriesSet()),
              (std::vector<std::string>{"X", "B", "Zeste", "zoo", "\216t\216", "A", "C", "D"}));
}

TEST_F(TypedSetsTest, CategoryColourAddMessageRenameAndDeletion)
{
    CPResourceSet* set = compte->GetCategoriesSet();
    const ResID plain = AddCategorie("Loyer", 1, 0);
    const ResID coloured = AddCategorie("Salaire", 2, 3);
    CPRGBColor colour{7, 7, 7};
    // Colour 0 means that the category has none: the call returns false and leaves the caller's
    // value as it was. An id that is not in the set gives false as well.
    EXPECT_FALSE(set->GetResourceColor(plain, colour));
    EXPECT_EQ(colour, (CPRGBColor{7, 7, 7}));
    EXPECT_FALSE(set->GetResourceColor(999, colour));
    EXPECT_TRUE(set->GetResourceColor(coloured, colour));
    EXPECT_EQ(colour.red, 3000);

    // Through the dialog: the set's addition first, then the account's message, once.
    MessageLog log;
    // The same log listens to both objects, since the order between the set's message and the
    // account's is part of what is checked.
    set->AddListener(&log);
    compte->AddListener(&log);
    ResID id = 0;
    Name name("Nouvelle");
    ASSERT_TRUE(set->AddResourceWithDialog(id, name.b));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"RSRC 4 (" + std::to_string(id) + ")", "CPTE 15"}));
    EXPECT_EQ(setDialogs.decimals, 2);
    setDialogs.answer = false;
    ResID none = 0;
    EXPECT_FALSE(set->AddResourceWithDialog(none, Name("Refus").b));
    // The cancelled dialog adds nothing: the three are Loyer, Salaire and Nouvelle.
    EXPECT_EQ(set->CountResources(), 3);

    // Renaming onto another category's name makes it unique.
    Name clash("Loyer");
    set->SetResourceName(id, clash.b);
    Str255 stored;
    EXPECT_EQ(Text(set->GetResourceName(id, stored)), "Loyer 1");

    // A used category cannot be deleted; deleting it anyway clears it in the operations first.
    Operation op = MakeOp("Loyer avril", -500, kOpEngage, Day(1, 4, 2025));
    // Ties the operation to the category, which is the use that makes CanDelete answer false
    // below. The coloured category has no operation and stays deletable.
    op.Set(Operation::categorie, int16_t(plain));
    uint32_t position = 0;
    compte->AddOperation(op, position, false);
    EXPECT_FALSE(set->CanDelete(plain));
    EXPECT_TRUE(set->CanDelete(coloured));
    log.lines.clear();
    // CanDelete only advises; DeleteResource goes through regardless. The operation must then read
    // back with category 0, or it would name a record that is gone.
    set->DeleteResource(plain);
    compte->ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::categorie), 0);
    EXPECT_FALSE(set->HasResource(plain));
    // The log is a local while the account belongs to the fixture and outlives it, so the
    // registrations are ended here, before the log goes.
    set->RemoveListener(&log);
    compte->RemoveListener(&log);
}

// The two sub-sets are live views of one category set, split by kind: 1 for expenses and 2 for
// income. A change of kind written to the main set must reach each view as a plain deletion or
// addition, since the record has left one list and entered the other.
TEST_F(TypedSetsTest, CategoryChangingKindMovesBetweenSubSets)
{
    AddCategorie("Essence", 1);
    const ResID courses = AddCategorie("Courses", 1);
    QLMCompteDepensesCategoriesSet depenses(compte->GetCategoriesSet());
    QLMCompteRecettesCategoriesSet recettes(compte->GetCategoriesSet());
    EXPECT_EQ(depenses.CountResources(), 2);
    EXPECT_EQ(recettes.CountResources(), 0);
    MessageLog fromDepenses, fromRecettes;
    depenses.AddListener(&fromDepenses);
    recettes.AddListener(&fromRecettes);
    Categorie c;
    compte->GetCategoriesSet()->ReadResource(courses, &c, int32_t(sizeof(c)));
    c.Set(Categorie::type, uint8_t(2));
    compte->GetCategoriesSet()->WriteResource(courses, &c, int32_t(sizeof(c)));
    // Position 2 is the place Courses had before it left: the view lists the categories as they
    // were added, after Essence. The list is compared whole, so a second message about the same
    // change would fail the test.
    EXPECT_EQ(fromDepenses.lines, (std::vector<std::string>{"RSRC 8 (2," + std::to_string(courses) + ")"}));
    EXPECT_EQ(fromRecettes.lines, (std::vector<std::string>{"RSRC 4 (" + std::to_string(courses) + ")"}));
    EXPECT_EQ(recettes.CountResources(), 1);
}

TEST_F(TypedSetsTest, ModesChequeBooksAndAllocations)
{
    CPResourceSet* modes = compte->GetModesSet();
    CPResourceSet* chequiers = compte->GetChequiersSet();
    Chequier book;
    // The initial record proposes a book of 50 cheques starting at 1000000. This same record then
    // serves for the three books, which differ only by name and id.
    chequiers->InitRecord(1, &book);
    EXPECT_EQ(book.Get(Chequier::first), 1000000);
    EXPECT_EQ(book.Get(Chequier::number), 50);
    const ResID bound = chequiers->NewUniqueId();
    chequiers->AddResource(bound, Name("Carnet A").b, &book, int32_t(sizeof(book)));
    const ResID asked = chequiers->NewUniqueId();
    chequiers->AddResource(asked, Name("Carnet B").b, &book, int32_t(sizeof(book)));

    MessageLog log;
    // Listening starts after the first two books were added, so the expected list counts the two
    // modes and the third book alone.
    compte->AddListener(&log);
    struct Row {
        const char* name;
        uint8_t askForChequier;
        ResID chequier;
    };
    // The first mode is tied to its book, the second leaves the choice to the moment of entry
    // although it also stores a book id. That stored id is what tells the two cases apart when
    // deletion is tested.
    for (Row row : {Row{"Ch\217que", 0, bound}, Row{"Ch\217que au choix", 1, asked}}) {
        Mode m;
        InitMode(m);
        m.Set(Mode::askForChequier, row.askForChequier);
        m.Set(Mode::chequierID, int16_t(row.chequier));
        modes->AddResource(modes->NewUniqueId(), Name(row.name).b, &m, int32_t(sizeof(m)));
    }
    Affectation a;
    InitAffectation(a);
    // An allocation is added between the modes and the last book, yet no line for it appears in
    // the expected log: its addition sends the account no message numbered 15 or above.
    compte->GetAffectationsSet()->AddResource(1, Name("Maison").b, &a, int32_t(sizeof(a)));
    chequiers->AddResource(chequiers->NewUniqueId(), Name("Carnet C").b, &book, int32_t(sizeof(book)));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"CPTE 17", "CPTE 17", "CPTE 16"}));
    compte->RemoveListener(&log);

    // Bound at entry or not: only the fixed binding prevents the deletion.
    EXPECT_FALSE(chequiers->CanDelete(bound));
    EXPECT_TRUE(chequiers->CanDelete(asked));
    // Deletes the book in spite of the refusal above, to check that the mode bound to it is then
    // reset to 0 instead of keeping a dead id.
    chequiers->DeleteResource(bound);
    const ResID first = modes->GetIdAtIndex(1);
    Mode m;
    modes->ReadResource(first, &m, int32_t(sizeof(m)));
    EXPECT_EQ(m.Get(Mode::chequierID), 0);
}

// Both views follow the mode's type. Types 2 and 3 count as cards, and the narrower view also
// looks at the separate statement flag, so it holds one mode out of two.
TEST_F(TypedSetsTest, CardSubSetsFollowTheModesType)
{
    CPResourceSet* modes = compte->GetModesSet();
    QLMCartesResourceSet cartes(modes);
    QLMCartesSepareesResourceSet separees(modes);
    Mode m;
    InitMode(m);
    m.Set(Mode::type, uint8_t(3));
    m.Set(Mode::releveSepare, uint8_t(1));
    const ResID id = modes->NewUniqueId();
    modes->AddResource(id, Name("Carte").b, &m, int32_t(sizeof(m)));
    Mode other;
    InitMode(other);
    other.Set(Mode::type, uint8_t(2));
    modes->AddResource(modes->NewUniqueId(), Name("Carte 2").b, &other, int32_t(sizeof(other)));
    EXPECT_EQ(cartes.CountResources(), 2);
    EXPECT_EQ(separees.CountResources(), 1);
    MessageLog a, b;
    cartes.AddListener(&a);
    separees.AddListener(&b);
    // Only the type changes and releveSepare stays at 1. The mode must still leave both views,
    // which shows that the flag without a card type is not enough.
    m.Set(Mode::type, uint8_t(1));
    modes->WriteResource(id, &m, int32_t(sizeof(m)));
    EXPECT_EQ(a.lines, (std::vector<std::string>{"RSRC 8 (1," + std::to_string(id) + ")"}));
    EXPECT_EQ(b.lines, (std::vector<std::string>{"RSRC 8 (1," + std::to_string(id) + ")"}));
}

TEST_F(TypedSetsTest, ChoosingTheAccountsOwnFileAsDestinationIsRefusedAndAskedAgain)
{
    QueuedFilePanels panels;
    // The fixture's default file is the one the open account lives in, so this first choice
    // designates the account itself.
    panels.files.push_back(Spec());
    CPResourceSet* targets = compte->GetTargetsSet();
    ResID id = 0;
    Name name("Destination");
    // The refused file leads to a second panel, and the empty queue then answers it with a cancel.
    // That ends the loop and gives false, with one message shown, two prompts and no destination
    // added.
    EXPECT_FALSE(targets->AddResourceWithDialog(id, name.b));
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{"Vous ne pouvez \216tablir de virement d'un compte sur lui-m\220me !"}));
    EXPECT_EQ(panels.prompts.size(), 2u);
    EXPECT_EQ(targets->CountResources(), 0);

    // Another account file is taken, named after its file.
    { auto other = Open(true, "Epargne.cpt"); }
    panels.files.push_back(Spec("Epargne.cpt"));
    Name second("Destination");
    // The proposed name "Destination" is replaced by the name of the chosen file, as the stored
    // name shows.
    ASSERT_TRUE(targets->AddResourceWithDialog(id, second.b));
    Str255 stored;
    EXPECT_EQ(Text(targets->GetResourceName(id, stored)), "Epargne.cpt");
}

// An automatic operation owns two companions: a list of sub-operations stored under its own id,
// and a loan record found through placementEmpruntID. Renaming, duplicating and deleting must
// carry both along, or one of them would stay behind under an old name or without an owner.
TEST_F(TypedSetsTest, AutomaticOperationsKeepListAndLoanInStep)
{
    auto& autos = SetOf<QLMCompteOpAutosSet>(compte->GetOpAutosSet());
    CPResourceSet* lists = compte->GetAutosSsOpsSet();
    CPResourceSet* loans = compte->GetPlacementEmpruntSet();
    const ResID id = autos.NewUniqueId();
    OperationAuto record;
    autos.InitRecord(id, record);
    EXPECT_EQ(record.Get(OperationAuto::sousOpsID), id);
    PlacementEmprunt loan;
    InitPlacementEmprunt(loan);
    const ResID loanId = loans->NewUniqueId();
    loans->AddResource(loanId, Name("Pret").b, &loan, int32_t(sizeof(loan)));
    record.Set(OperationAuto::placementEmpruntID, int16_t(loanId));
    record.Set(OperationAuto::sousOpsID, int16_t(77)); // read back as the record's own id whatever is stored
    autos.AddRecord(id, Name("Pret").b, record);
    CPArray_T<int16_t> splits;
    splits.AddItem(int16_t(5));
    lists->WriteArrayResource(id, Name("Pret").b, splits);
    OperationAuto back;
    autos.ReadRecord(id, back);
    EXPECT_EQ(back.Get(OperationAuto::sousOpsID), id);

    // One call renames three records. The list is reached through the shared id and the loan
    // through the id kept in the operation.
    autos.SetResourceName(id, Name("Credit auto").b);
    Str255 stored;
    EXPECT_EQ(Text(lists->GetResourceName(id, stored)), "Credit auto");
    EXPECT_EQ(Text(loans->GetResourceName(loanId, stored)), "Credit auto");

    // The copy gets its own list and loan record, and no link.
    ResID copy = 0;
    Name copyName("Credit auto");
    ASSERT_TRUE(autos.DuplicateResource(id, copyName.b, false, copy));
    autos.ReadRecord(copy, back);
    EXPECT_TRUE(lists->HasResource(copy));
    EXPECT_NE(back.Get(OperationAuto::placementEmpruntID), loanId);
    EXPECT_TRUE(loans->HasResource(back.Get(OperationAuto::placementEmpruntID)));
    EXPECT_EQ(back.Get(OperationAuto::virementDestID), 0);
    // Exactly two loans, the source's and the copy's: sharing one would leave 1, and deleting
    // either operation would then take the other's loan away.
    EXPECT_EQ(loans->CountResources(), 2);

    // Deleting clears the generated operations' link and removes list and loan.
    Operation op = MakeOp("Echeance", -200, kOpPrevu, Day(5, 4, 2025));
    op.Set(Operation::automatique, int16_t(id));
    uint32_t position = 0;
    compte->AddOperation(op, position, false);
    // Removes the source with its own companions. The copy's list must survive, which holds
    // because it was stored under the copy's id.
    autos.DeleteResource(id);
    compte->ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::automatique), 0);
    EXPECT_FALSE(lists->HasResource(id));
    EXPECT_FALSE(loans->HasResource(loanId));
    EXPECT_TRUE(lists->HasResource(copy));
}

// Here a copy gets a new list but the list holds the same sub-operation ids, so the sub-operations
// themselves are shared. This is why their count stays at 3 both after the duplication and after
// the deletion of the source.
TEST_F(TypedSetsTest, PredefinedOperationCopiesShareTheirSubOperations)
{
    auto& preds = SetOf<QLMCompteOpPredsSet>(compte->GetOpPredsSet());
    CPResourceSet* lists = compte->GetPredSsOpsSet();
    CPResourceSet* ssOps = compte->GetSsOpPredsSet();
    CPArray_T<int16_t> ids;
    for (const char* n : {"TVA", "Port", "Remise"}) {
        SousOpPredefinie s;
        InitSousOpPredefinie(s);
        const ResID sid = ssOps->NewUniqueId();
        ssOps->AddResource(sid, Name(n).b, &s, int32_t(sizeof(s)));
        ids.AddItem(int16_t(sid));
    }
    const ResID id = preds.NewUniqueId();
    OpPredefinie record;
    preds.InitRecord(id, record);
    preds.AddRecord(id, Name("Facture").b, record);
    lists->WriteArrayResource(id, Name("Facture").b, ids);
    ResID copy = 0;
    Name copyName("Facture");
    ASSERT_TRUE(preds.DuplicateResource(id, copyName.b, false, copy));
    EXPECT_NE(copy, id);
    Str255 stored;
    // The requested name belongs to the source, so the copy takes the next free one.
    EXPECT_EQ(Text(preds.GetResourceName(copy, stored)), "Facture 1");
    CPArray_T<int16_t> copied;
    ASSERT_TRUE(lists->ReadArrayResource(copy, copied));
    ASSERT_EQ(copied.GetCount(), 3u);
    // Array items are numbered from 1. Comparing them one by one also checks that the copy keeps
    // their order.
    for (uint32_t i = 1; i <= 3; ++i) {
        int16_t a = 0, b = 0;
        ids.GetItem(i, a);
        copied.GetItem(i, b);
        EXPECT_EQ(a, b);
    }
    EXPECT_EQ(ssOps->CountResources(), 3);
    OpPredefinie back;
    preds.ReadRecord(copy, back);
    // As with the automatic operations, the list goes by the id of its owner, so the copied record
    // must point to the copy and not to the source.
    EXPECT_EQ(back.Get(OpPredefinie::sousOpsID), copy);
    // List and event records may share a name.
    EXPECT_FALSE(lists->WantsUniqueNames());
    EXPECT_FALSE(compte->GetEventsSet()->WantsUniqueNames());
    preds.DeleteResource(id);
    EXPECT_FALSE(lists->HasResource(id));
    EXPECT_EQ(ssOps->CountResources(), 3);
}

// The opening value of each security is part of the account's cleared opening balance, and changes
// to a security must apply as differences. Going from 1000 to 750 moves the balance by -250;
// writing the same record again moves it by 0.
TEST_F(TypedSetsTest, SecuritiesMoveTheClearedOpeningBalance)
{
    CPResourceSet* titres = compte->GetTitresSet();
    auto pointe = [&] {
        MontantSet report;
        compte->GetReport(report);
        return report.pointe;
    };
    Titre t;
    InitTitre(t);
    t.Set(Titre::initialSolde, 1000.0);
    const ResID id = titres->NewUniqueId();
    titres->AddResource(id, Name("Action A").b, &t, int32_t(sizeof(t)));
    EXPECT_DOUBLE_EQ(pointe(), 1000.0);
    t.Set(Titre::initialSolde, 750.0);
    titres->WriteResource(id, &t, int32_t(sizeof(t)));
    EXPECT_DOUBLE_EQ(pointe(), 750.0);
    titres->WriteResource(id, &t, int32_t(sizeof(t)));
    EXPECT_DOUBLE_EQ(pointe(), 750.0);
    // A duplicate leaves the balances as they are.
    ResID copy = 0;
    Name copyName("Action A");
    ASSERT_TRUE(titres->DuplicateResource(id, copyName.b, false, copy));
    // Counting the copy's opening value as well would give 1500 here.
    EXPECT_DOUBLE_EQ(pointe(), 750.0);

    InitTitre(t);
    t.Set(Titre::initialSolde, 300.0);
    const ResID held = titres->NewUniqueId();
    titres->AddResource(held, Name("Action B").b, &t, int32_t(sizeof(t)));
    Operation op = MakeOp("Achat", -300, kOpPointe, Day(2, 4, 2025));
    op.Set(Operation::isATitre, uint8_t(1));
    // Marks the security as used, which blocks CanDelete for it while the first security remains
    // deletable.
    op.Set(Operation::titre, int16_t(held));
    uint32_t position = 0;
    compte->AddOperation(op, position, false);
    EXPECT_FALSE(titres->CanDelete(held));
    EXPECT_TRUE(titres->CanDelete(id));
    titres->DeleteResource(held);
    // Adding the second security raised the balance by its 300, to 1050; deleting it takes the
    // same 300 back. The operation that named it stays in the account, with its link set to 0.
    EXPECT_DOUBLE_EQ(pointe(), 750.0);
    compte->ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::titre), 0);
}

// A security added at its own price moves the bank balance by its opening
// value alone, which the opening balances take; the account's real totals add
// to it the gain since, none until the price moves.
TEST_F(TypedSetsTest, ASecurityMovesTheBankBalanceByItsValueOnce)
{
    // The fixture's account is closed first, because the new one is opened on the same container
    // and group.
    compte.reset();
    // The factory passed here builds QLMCompteTotaux, so the balances read below are computed by
    // the account's own totals code.
    auto real = std::make_unique<QLM3Compte>(&container, &group,
                                             [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); },
                                             Spec("Titres.cpt"), QLM3CompteOptions{});
    real->OpenFile(true, true);
    MontantSet report;
    real->GetReport(report);
    // A starting balance other than zero shows that the security is added to it and does not
    // replace it.
    report.pointe = 2500;
    real->SetReport(report);
    const auto bank = [&] {
        MontantSet balances;
        real->GetSoldesCumules(balances);
        return balances.pointe;
    };
    const auto gain = [&] {
        MontantSet valuation;
        real->GetTitresValuation(valuation);
        return valuation.pointe;
    };
    EXPECT_DOUBLE_EQ(bank(), 2500.0);
    Titre t;
    InitTitre(t);
    t.Set(Titre::initialQuantity, 10.0);
    // Ten units at 50 are worth 500, the same as the opening value, so the gain starts at 0 and
    // the bank balance goes from 2500 to 3000.
    t.Set(Titre::initialSolde, 500.0);
    t.Set(Titre::coursVente, 50.0);
    const ResID acme = real->GetTitresSet()->NewUniqueId();
    real->GetTitresSet()->AddResource(acme, Name("ACME").b, &t, int32_t(sizeof(t)));
    EXPECT_DOUBLE_EQ(gain(), 0.0);
    EXPECT_DOUBLE_EQ(bank(), 3000.0);
    t.Set(Titre::coursVente, 56.0);
    real->GetTitresSet()->WriteResource(acme, &t, int32_t(sizeof(t)));
    // At 56 the ten units are worth 560, and 560 - 500 leaves a gain of 60. The balance adds that
    // gain alone, 3000 + 60; adding the full worth on top of the opening value would give 3560.
    EXPECT_DOUBLE_EQ(gain(), 60.0);
    EXPECT_DOUBLE_EQ(bank(), 3060.0);
}

TEST_F(TypedSetsTest, DeletingASimulationDeletesItsLoan)
{
    CPResourceSet* simulations = compte->GetSimulationsSet();
    CPResourceSet* loans = compte->GetPlacementEmpruntSet();
    PlacementEmprunt loan;
    InitPlacementEmprunt(loan);
    loans->AddResource(4, Name("Emprunt").b, &loan, int32_t(sizeof(loan)));
    Simulation s;
    InitSimulation(s);
    s.Set(Simulation::placementEmpruntID, int16_t(4));
    simulations->AddResource(1, Name("Maison").b, &s, int32_t(sizeof(s)));
    s.Set(Simulation::placementEmpruntID, int16_t(9)); // names no loan
    simulations->AddResource(2, Name("Voiture").b, &s, int32_t(sizeof(s)));
    // Loan 9 does not exist. The deletion must go through all the same and must not touch loan 4,
    // which belongs to the other simulation.
    simulations->DeleteResource(2);
    EXPECT_TRUE(loans->HasResource(4));
    simulations->DeleteResource(1);
    EXPECT_FALSE(loans->HasResource(4));
    EXPECT_EQ(simulations->CountResources(), 0);
}

TEST_F(TypedSetsTest, MasksAreStoredAsTheirCriteriaAndRebuiltWhenRead)
{
    // The criteria service must be in place before the first mask is added, because storing and
    // reading both go through it.
    FlatCriteria criteria;
    CPResourceSet* filters = compte->GetFiltersSet();
    QLMSelectionMaskHolder mask;
    const std::string label(31, 'x');
    mask.Get().SetText(QLMSelectionMask::libelle, std::string_view(label));
    const int16_t ids[] = {3, 5, 8};
    mask.Get().Set(QLMSelectionMask::categories, CPNewHandleWithData(ids, sizeof ids));
    filters->AddResource(1, Name("Courses").b, &mask.Get(), int32_t(sizeof(QLMSelectionMask)));
    EXPECT_EQ(compte->GetStorage()->GetResourceSize(compte->GetStorage()->OpenTypeKey(CPFourCC("FLTR")), 1), 40u);
    // The set gives the size of the mask in memory, which is what callers must allocate, whereas
    // the storage holds the 40 bytes of flattened criteria.
    EXPECT_EQ(filters->GetResourceSize(1), 564u);
    QLMSelectionMaskHolder back;
    ASSERT_TRUE(filters->TryReadResource(1, &back.Get(), int32_t(sizeof(QLMSelectionMask))));
    EXPECT_EQ(back.Get().TextView(QLMSelectionMask::libelle), label);
    Handle h = back.Get().Get(QLMSelectionMask::categories);
    ASSERT_EQ(CPGetHandleSize(h), 6u);
    EXPECT_EQ(std::memcmp(*h, ids, 6), 0);

    // A mask without criteria is not stored, and the store says so.
    QLMSelectionMaskHolder refused;
    refused.Get().SetText(QLMSelectionMask::libelle, std::string_view("refus"));
    MessageLog log;
    filters->AddListener(&log);
    EXPECT_THROW(filters->AddResource(2, Name("Refus").b, &refused.Get(), int32_t(sizeof(QLMSelectionMask))),
                 QLMMaskNotStored);
    EXPECT_THROW(filters->WriteResource(1, &refused.Get(), int32_t(sizeof(QLMSelectionMask))), QLMMaskNotStored);
    // Neither the failed addition nor the failed rewrite may be announced, or listeners would show
    // a record that was not stored.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(filters->HasResource(2));
    QLMSelectionMaskHolder unchanged;
    // The refused rewrite must leave the earlier criteria of mask 1 readable and unchanged.
    EXPECT_TRUE(filters->TryReadResource(1, &unchanged.Get(), int32_t(sizeof(QLMSelectionMask))));
    EXPECT_EQ(unchanged.Get().TextView(QLMSelectionMask::libelle), label);
    setDialogs.maskLabel = "refus";
    ResID id = 0;
    // Through the dialog the same refusal does not reach the caller as an exception: the call
    // returns false and the user sees one message.
    EXPECT_FALSE(filters->AddResourceWithDialog(id, Name("Nouveau").b));
    EXPECT_EQ(filters->CountResources(), 1);
    EXPECT_EQ(presenter.shown.size(), 1u);
    // An EXPECT does not stop the test, so the list is checked again before its first entry is
    // read.
    if (!presenter.shown.empty()) {
        EXPECT_NE(presenter.shown[0].find("Le filtre ou la s\216lection n'a pas \216t\216 enregistr\216 : ses "
                                          "crit\217res ne peuvent \220tre construits."),
                  std::string::npos);
    }
    // The editor ran once: after the refusal the user is not sent back to it, unlike the choice of
    // a destination file.
    EXPECT_EQ(setDialogs.runs, (std::vector<std::string>{"mask 0"}));
    filters->RemoveListener(&log);
}

// Filters are listed by name whereas selections keep the order the user gave them. The same three
// names go into both sets, which makes the difference visible.
TEST_F(TypedSetsTest, SelectionsKeepTheUsersOrderAndDuplicateWhole)
{
    FlatCriteria criteria;
    {
        CPResourceSet* selections = compte->GetSelectionsSet();
        CPResourceSet* filters = compte->GetFiltersSet();
        for (const char* n : {"B", "A", "C"}) {
            setDialogs.maskLabel = n;
            ResID id = 0;
            ASSERT_TRUE(selections->AddResourceWithDialog(id, Name(n).b));
            ASSERT_TRUE(filters->AddResourceWithDialog(id, Name(n).b));
        }
        EXPECT_EQ(Names(*filters), (std::vector<std::string>{"A", "B", "C"}));
        // Brings C from position 3 to the top, so B, A, C becomes C, B, A. Position 2 is then B,
        // the selection duplicated below.
        selections->MoveResource(3, 1);
        ResID copy = 0;
        Name copyName("B");
        const ResID source = selections->GetIdAtIndex(2);
        ASSERT_TRUE(selections->DuplicateResource(source, copyName.b, false, copy));
        const CPResourceTypeKey key = compte->GetStorage()->OpenTypeKey(CPFourCC("SEL "));
        // Equal stored sizes and equal labels show that the criteria were copied along with the
        // name.
        EXPECT_EQ(compte->GetStorage()->GetResourceSize(key, copy), compte->GetStorage()->GetResourceSize(key, source));
        QLMSelectionMaskHolder a, b;
        selections->ReadResource(source, &a.Get(), int32_t(sizeof(QLMSelectionMask)));
        selections->ReadResource(copy, &b.Get(), int32_t(sizeof(QLMSelectionMask)));
        EXPECT_EQ(a.Get().TextView(QLMSelectionMask::libelle), b.Get().TextView(QLMSelectionMask::libelle));
    }
    // The account is closed and opened again from its file, so the names below come from what was
    // saved. The moved order survives, and the copy stands last as "B 1".
    compte.reset();
    compte = Open(false);
    EXPECT_EQ(Names(*compte->GetSelectionsSet()), (std::vector<std::string>{"C", "B", "A", "B 1"}));
    EXPECT_TRUE(compte->GetResIndexesSet()->HasResource(1012));

    CPResourceSet* sheets = compte->GetFiltersSetsSet();
    Str255 name;
    // The base sheet answers to id 0 although the test has added no sheet, and it alone is refused
    // deletion here.
    EXPECT_EQ(Text(sheets->GetResourceName(0, name)), "Feuille de base");
    EXPECT_FALSE(sheets->CanDelete(0));
    EXPECT_TRUE(sheets->CanDelete(5));
}

TEST_F(TypedSetsTest, VATRatesPresentationsAndDictionary)
{
    CPResourceSet* taux = compte->GetTauxTVASet();
    MessageLog log;
    taux->AddListener(&log);
    compte->AddListener(&log);
    ResID id = 0;
    Name name("Taux normal");
    // An addition through the dialog is announced by the set and then by the account. The
    // duplication further down is announced by the set alone.
    ASSERT_TRUE(taux->AddResourceWithDialog(id, name.b));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"RSRC 4 (" + std::to_string(id) + ")", "CPTE 22"}));
    log.lines.clear();
    ResID copy = 0;
    Name copyName("Taux normal");
    ASSERT_TRUE(taux->DuplicateResource(id, copyName.b, false, copy));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"RSRC 4 (" + std::to_string(copy) + ")"}));
    taux->RemoveListener(&log);
    compte->RemoveListener(&log);

    // Named by the defaults and a predefined operation: cleared there on deletion.
    QLMCompteDefaultValues defaults;
    compte->GetDefaultValues(defaults);
    defaults.Set(QLMCompteDefaultValues::tvaDep, int16_t(id));
    compte->SetDefaultValues(defaults);
    CPResourceSet* preds = compte->GetOpPredsSet();
    OpPredefinie pred;
    preds->InitRecord(1, &pred);
    pred.Set(OpPredefinie::tva, int16_t(id));
    preds->AddResource(1, Name("Achat").b, &pred, int32_t(sizeof(pred)));
    // Being named by the defaults or by a predefined operation does not protect a rate. Deletion
    // resets both references to 0, so neither keeps the id of a missing rate.
    EXPECT_TRUE(taux->CanDelete(id));
    taux->DeleteResource(id);
    compte->GetDefaultValues(defaults);
    EXPECT_EQ(defaults.Get(QLMCompteDefaultValues::tvaDep), 0);
    preds->ReadResource(1, &pred, int32_t(sizeof(pred)));
    EXPECT_EQ(pred.Get(OpPredefinie::tva), 0);

    // A rate that only a sub-operation uses stays.
    uint32_t opPosition = Add(*compte, "Facture", -120);
    Operation op;
    compte->ReadOperation(opPosition, op);
    SousOperation s = MakeSousOp(op, -120);
    // The remaining rate is set on the sub-operation and not on its parent, so CanDelete must look
    // inside operations to find the use.
    s.Set(SousOperation::tva, int16_t(copy));
    uint32_t sp = 0;
    compte->AddSousOperation(opPosition, s, sp);
    EXPECT_FALSE(taux->CanDelete(copy));

    // Presentations list by name; a dictionary word is one byte.
    CPResourceSet* presentations = compte->GetSet(CPFourCC("LCOL"));
    for (const char* n : {"B", "A"}) {
        // The name typed in the presenter is the one kept, whatever name the call proposes. Typing
        // B before A shows that the list is sorted.
        presenter.typed = n;
        ResID pid = 0;
        ASSERT_TRUE(presentations->AddResourceWithDialog(pid, Name("").b));
    }
    EXPECT_EQ(Names(*presentations), (std::vector<std::string>{"A", "B"}));
    CPResourceSet* dico = compte->GetDicoSet();
    presenter.typed = "Loyer";
    ResID word = 0;
    ASSERT_TRUE(dico->AddResourceWithDialog(word, Name("Nouveau mot").b));
    EXPECT_EQ(compte->GetStorage()->GetResourceSize(compte->GetStorage()->OpenTypeKey(CPFourCC("TIER")), word), 1u);
    Str255 stored;
    EXPECT_EQ(Text(dico->GetResourceName(word, stored)), "Loyer");
}

TEST_F(TypedSetsTest, ThirdPartiesCarryNoDirectoryAndSortByKind)
{
    auto& tiers = SetOf<QLMCompteTiersSet>(compte->GetTiersSet());
    MessageLog log;
    compte->AddListener(&log);
    UserTiers t;
    InitUserTiers(t);
    t.Set(UserTiers::externLinkID, 3);
    t.Set(UserTiers::personExternID, 5);
    t.Set(UserTiers::companyExternID, 6);
    t.Set(UserTiers::type, 1);
    const ResID client = tiers.NewUniqueId();
    // The three directory links are set on purpose, to check that the account stores them as 0
    // when the record is added.
    tiers.AddRecord(client, Name("Dupont").b, t);
    EXPECT_EQ(log.lines, std::vector<std::string>{"CPTE 23"});
    compte->RemoveListener(&log);
    UserTiers read;
    tiers.ReadRecord(client, read);
    EXPECT_EQ(read.Get(UserTiers::externLinkID), 0);
    EXPECT_EQ(read.Get(UserTiers::personExternID), 0);
    EXPECT_EQ(read.Get(UserTiers::companyExternID), 0);
    // Writing is a separate path from adding and receives the same record with its links still
    // set, so it must clear them too.
    tiers.WriteRecord(client, t);
    tiers.ReadRecord(client, read);
    EXPECT_EQ(read.Get(UserTiers::personExternID), 0);

    t.Set(UserTiers::type, 3);
    tiers.AddRecord(tiers.NewUniqueId(), Name("Zo\216").b, t);
    tiers.SortIndex();
    // Kind 3 comes before kind 1, so Zo\216 precedes Dupont; by name alone the order would be the
    // opposite.
    EXPECT_EQ(Names(tiers), (std::vector<std::string>{"Zo\216", "Dupont"}));

    // A third party that an operation names stays.
    uint32_t position = Add(*compte, "Achat", -12);
    Operation op;
    compte->ReadOperation(position, op);
    // One operation naming the third party is enough to refuse its deletion.
    op.Set(Operation::tiers, client);
    compte->ChangeOperation(position, op);
    EXPECT_FALSE(tiers.CanDelete(client));
}

TEST_F(TypedSetsTest, ThirdPartiesAndDealsAreEditedInTheirDialogs)
{
    auto& tiers = SetOf<QLMCompteTiersSet>(compte->GetTiersSet());
    auto& affaires = SetOf<QLMCompteAffairesSet>(compte->GetAffairesSet());
    Str255 name;
    ResID client = 0, deal = 0;
    // The buffer is filled and returned by the same call, so one variable serves for both names,
    // one after the other.
    ASSERT_TRUE(tiers.AddResourceWithDialog(client, CPSetPString(name, "Dupont")));
    ASSERT_TRUE(affaires.AddResourceWithDialog(deal, CPSetPString(name, "Chantier")));
    EXPECT_EQ(setDialogs.runs, (std::vector<std::string>{"tiers", "affaire"}));
    UserTiers t;
    tiers.ReadRecord(client, t);
    EXPECT_EQ(t.Get(UserTiers::objectif), 500.0);
    // The scripted dialog set this link to 4, so the 0 shows that the set clears it on the way
    // from the dialog as well.
    EXPECT_EQ(t.Get(UserTiers::externLinkID), 0);
    UserAffaire a;
    affaires.ReadRecord(deal, a);
    EXPECT_EQ(a.Get(UserAffaire::objectif), 250.0);
    setDialogs.answer = false;
    // A cancelled edit returns false just as a cancelled addition does, and the cancelled addition
    // leaves the single deal alone.
    EXPECT_FALSE(tiers.EditResourceWithDialog(client, name));
    EXPECT_FALSE(affaires.AddResourceWithDialog(deal, CPSetPString(name, "Autre")));
    EXPECT_EQ(affaires.CountResources(), 1);
}

TEST_F(TypedSetsTest, ADealUsedByASubOperationStays)
{
    auto& affaires = SetOf<QLMCompteAffairesSet>(compte->GetAffairesSet());
    UserAffaire a;
    InitUserAffaire(a);
    const ResID id = affaires.NewUniqueId();
    affaires.AddRecord(id, Name("Chantier").b, a);
    uint32_t opPosition = Add(*compte, "Facture", -120);
    Operation op;
    compte->ReadOperation(opPosition, op);
    SousOperation s = MakeSousOp(op, -120);
    // The parent operation does not name the deal; the sub-operation does, and that alone must be
    // enough to refuse the deletion.
    s.Set(SousOperation::affaire, id);
    uint32_t sp = 0;
    compte->AddSousOperation(opPosition, s, sp);
    EXPECT_FALSE(affaires.CanDelete(id));
    Str255 text;
    EXPECT_EQ(Text(affaires.GetItemsLabel(text)), "Affaires");
}

} // namespace
