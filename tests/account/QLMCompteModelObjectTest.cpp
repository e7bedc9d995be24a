// The account, its operations, sub-operations, categories and balances in
// the object model.
#include "account/QLMCompteModelObject.h"
#include "account/QLMOperationModelObject.h"
#include "records/QLMModelValue.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/storage/ResourceSetTestSupport.h"

#include <algorithm>

namespace {

// Works on courant, the account of the shared fixture, through its model object. The helpers hide
// the out-parameters of the model interface, so that a test compares plain values, and they check
// each call on the way. The recorder holds the codes the account has sent out; a test clears it
// just before the step whose messages it counts.
class CompteModelTest : public QLMTwoAccountsInOneGroup {
protected:
    CPModelObject& Model() { return courant.GetModelObject(); }

    // Returns the position the account gave the new operation. That is what ReadOperation,
    // AddSousOperation and DeleteOperation take; it is not the index of an element, which starts
    // at 1 and moves when an earlier operation is deleted.
    uint32_t AddOp(const char* libelle, double montant, uint8_t status = kOpEngage)
    {
        Operation op = MakeOp(libelle, montant, status, Day(10, 3, 2025));
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        return position;
    }
    void AddSousOp(uint32_t opPosition, double montant, const char* libelle)
    {
        Operation op;
        // The parent is read back from the account, because MakeSousOp builds the new record from
        // the stored operation.
        courant.ReadOperation(opPosition, op);
        SousOperation s = MakeSousOp(op, montant);
        s.SetText(SousOperation::libelle, std::string_view(libelle));
        uint32_t position = 0;
        courant.AddSousOperation(opPosition, s, position);
    }
    std::unique_ptr<CPModelObject> Element(CPModelObject& parent, OSType classCode, int32_t n)
    {
        // A function that returns a value cannot use ASSERT_TRUE, which leaves with a bare return.
        // The failure is recorded with the index asked for and the test runs on.
        std::unique_ptr<CPModelObject> e;
        EXPECT_TRUE(parent.GetElementByIndex(classCode, n, e)) << n;
        return e;
    }
    static std::string TextProp(CPModelObject& o, OSType code)
    {
        CPModelValue v;
        std::string text;
        EXPECT_TRUE(o.GetPropertyValue(code, v));
        EXPECT_TRUE(QLMModelGetText(v, text));
        return text;
    }
    static double NumberProp(CPModelObject& o, OSType code)
    {
        CPModelValue v;
        // Starts at a number that no test here expects from this helper, so a conversion that
        // leaves it untouched cannot pass as a result.
        double d = -1;
        EXPECT_TRUE(o.GetPropertyValue(code, v));
        EXPECT_TRUE(QLMModelGetDouble(v, d));
        return d;
    }
    static std::string NameOf(CPModelObject& o)
    {
        Str255 name;
        return Text(o.GetName(name));
    }
    // Counts since the last clear of the recorder, so the clear has to come before the call under
    // test.
    size_t CountOf(int32_t code) { return size_t(std::count(recorder.codes.begin(), recorder.codes.end(), code)); }
};

// The categories show one element more than there are records: it stands for "no category". Five
// records therefore count as 6, and element 6, any asked index beyond it tried here, and an
// unknown name all lead to that same element. It has a name, the id 0 and an index, but no fields
// to read or write, and it cannot be deleted.
TEST_F(CompteModelTest, CategoriesCountOneMoreThanTheirRecords)
{
    Categorie cat;
    InitCategorie(cat);
    const char* names[] = {"Loyer", "Courses", "Essence", "Salaire", "Loisirs"};
    for (const char* n : names)
        AddRecord(static_cast<CPResourceSet_T<Categorie>&>(*courant.GetCategoriesSet()), n, cat);
    int32_t count = 0;
    ASSERT_TRUE(Model().CountElements(kQLMClassCategorie, count));
    EXPECT_EQ(count, 6);

    // Elements are numbered from 1 in the order of the records, so 3 is the third name of the list
    // above.
    auto third = Element(Model(), kQLMClassCategorie, 3);
    EXPECT_EQ(NameOf(*third), "Essence");
    EXPECT_EQ(TextProp(*third, CPFourCC("name")), "Essence");

    // Past the records: the element of no record, still answered.
    PName missing("Voyages");
    std::unique_ptr<CPModelObject> byName;
    ASSERT_TRUE(Model().GetElementByName(kQLMClassCategorie, missing, byName));
    // An initializer list hands out const elements, from which a unique_ptr cannot be moved, so
    // raw pointers go in and the first line of the body takes ownership again. The body keeps to
    // EXPECT: an ASSERT returning early would leave the remaining pointers without an owner.
    for (CPModelObject* o : {Element(Model(), kQLMClassCategorie, 6).release(),
                             Element(Model(), kQLMClassCategorie, 7).release(), byName.release()}) {
        std::unique_ptr<CPModelObject> owned(o);
        // The octal escape 216 is the byte 0x8E, which is é in Mac Roman. An octal escape ends
        // after three digits, so the letters that follow need no separation.
        EXPECT_EQ(NameOf(*o), "Non d\216fini");
        // Both start at values other than the expected 0 and 6, which shows that the calls really
        // write them.
        int32_t id = -1, index = 0;
        EXPECT_TRUE(o->GetUniqueID(id));
        EXPECT_EQ(id, 0);
        EXPECT_TRUE(o->GetIndex(index));
        EXPECT_EQ(index, 6);
        CPModelValue v;
        EXPECT_FALSE(o->GetPropertyValue(CPFourCC("objt"), v));
        EXPECT_FALSE(o->SetPropertyValue(CPFourCC("name"), QLMModelText("x")));
        EXPECT_FALSE(o->Delete());
    }
}

// Two ways to rename a category: kCPPropName goes through the search for a free name, while the
// field 'name' stores the text as given, without looking at the other records.
TEST_F(CompteModelTest, RenamingByNameMakesItUniqueWhileTheNameFieldSetsItExactly)
{
    Categorie cat;
    InitCategorie(cat);
    auto& set = static_cast<CPResourceSet_T<Categorie>&>(*courant.GetCategoriesSet());
    AddRecord(set, "Loyer", cat);
    const ResID courses = AddRecord(set, "Courses", cat);
    auto second = Element(Model(), kQLMClassCategorie, 2);

    // The first category already holds "Loyer", so the second ends up as "Loyer 1" and the call
    // still succeeds.
    ASSERT_TRUE(second->SetPropertyValue(kCPPropName, QLMModelText("Loyer")));
    Str255 name;
    EXPECT_EQ(Text(set.GetResourceName(courses, name)), "Loyer 1");
    // Its own current name is taken too, while the name field takes it as it is.
    ASSERT_TRUE(second->SetPropertyValue(kCPPropName, QLMModelText("Loyer 1")));
    // Fixes just that the name has changed; which suffix is picked when "Loyer 1" is taken is left
    // open.
    EXPECT_NE(Text(set.GetResourceName(courses, name)), "Loyer 1");
    ASSERT_TRUE(second->SetPropertyValue(CPFourCC("name"), QLMModelText("Loyer 1")));
    EXPECT_EQ(Text(set.GetResourceName(courses, name)), "Loyer 1");
    // The same field is refused by the "no category" element; on a real record the amount is
    // stored and read back.
    ASSERT_TRUE(second->SetPropertyValue(CPFourCC("objt"), QLMModelDouble(250.0)));
    EXPECT_EQ(NumberProp(*second, CPFourCC("objt")), 250.0);
    CPModelValue v;
    EXPECT_FALSE(second->GetPropertyValue(CPFourCC("dep "), v)) << "an enum field is no property";
}

TEST_F(CompteModelTest, OperationsByIndexAndCreation)
{
    AddOp("a", -1);
    AddOp("b", -2);
    int32_t count = 0;
    ASSERT_TRUE(Model().CountElements(kQLMClassOperation, count));
    EXPECT_EQ(count, 2);
    std::unique_ptr<CPModelObject> none;
    // With two operations the valid indexes are 1 and 2, so 0 and 3 are the nearest values outside
    // on either side. Unlike categories, operations have no extra element to answer for a wrong
    // index.
    EXPECT_FALSE(Model().GetElementByIndex(kQLMClassOperation, 0, none));
    EXPECT_FALSE(Model().GetElementByIndex(kQLMClassOperation, 3, none));
    // Operations cannot be looked up by name, even though one labelled "a" exists.
    EXPECT_FALSE(Model().GetElementByName(kQLMClassOperation, PName("a"), none));
    EXPECT_EQ(NameOf(*Element(Model(), kQLMClassOperation, 2)), "b");

    // Drops the messages of the two operations added above, so the single kCpteOperationAdded
    // counted below belongs to CreateElement.
    recorder.codes.clear();
    std::unique_ptr<CPModelObject> created;
    ASSERT_TRUE(Model().CreateElement(kQLMClassOperation, created));
    EXPECT_EQ(courant.GetOperationCount(), 3);
    EXPECT_EQ(CountOf(kCpteOperationAdded), 1u);
    int32_t index = 0;
    EXPECT_TRUE(created->GetIndex(index));
    // The created element is already bound to the stored operation, which comes last: two before
    // it make its index 3.
    EXPECT_EQ(index, 3);

    // A locked account refuses the new operation, and nothing is handed out.
    courant.SetLockDate(CPGetCurrentDate() + 86400 * 10);
    std::unique_ptr<CPModelObject> refused;
    EXPECT_THROW(Model().CreateElement(kQLMClassOperation, refused), CPException);
    EXPECT_FALSE(refused);
}

// An operation is itself a container, whose elements are its sub-operations. They are numbered
// from 1 like those of the account, and 0 and 3 are refused when there are two.
TEST_F(CompteModelTest, SubOperationsAreWalkedFromOne)
{
    const uint32_t p = AddOp("Courses", -30);
    AddSousOp(p, -10, "pain");
    AddSousOp(p, -20, "lait");
    auto op = Element(Model(), kQLMClassOperation, 1);
    int32_t count = 0;
    ASSERT_TRUE(op->CountElements(kQLMClassSousOperation, count));
    EXPECT_EQ(count, 2);
    // An operation answers for its sub-operations but refuses the class of operations, which
    // belongs to the account.
    EXPECT_FALSE(op->CountElements(kQLMClassOperation, count));
    std::unique_ptr<CPModelObject> none;
    EXPECT_FALSE(op->GetElementByIndex(kQLMClassSousOperation, 0, none));
    EXPECT_FALSE(op->GetElementByIndex(kQLMClassSousOperation, 3, none));
    auto second = Element(*op, kQLMClassSousOperation, 2);
    EXPECT_EQ(NameOf(*second), "lait");
    EXPECT_EQ(NumberProp(*second, CPFourCC("mont")), -20.0);
    int32_t index = 0;
    EXPECT_TRUE(second->GetIndex(index));
    EXPECT_EQ(index, 2);
    CPModelValue v;
    // A sub-operation has no date of its own to read, and 'devO' is closed for the sub-operation
    // as well as for its parent.
    EXPECT_FALSE(second->GetPropertyValue(CPFourCC("date"), v));
    EXPECT_FALSE(second->GetPropertyValue(CPFourCC("devO"), v));
    EXPECT_FALSE(op->GetPropertyValue(CPFourCC("devO"), v));

    // Writing a sub-operation goes through the account; a new one is blank.
    ASSERT_TRUE(second->SetPropertyValue(CPFourCC("libl"), QLMModelText("lait frais")));
    // A fresh element is fetched on purpose: it shows that the text reached the account's record
    // and not just the element that was written through.
    EXPECT_EQ(NameOf(*Element(*op, kQLMClassSousOperation, 2)), "lait frais");
    std::unique_ptr<CPModelObject> third;
    ASSERT_TRUE(op->CreateElement(kQLMClassSousOperation, third));
    EXPECT_TRUE(op->CountElements(kQLMClassSousOperation, count));
    EXPECT_EQ(count, 3);
    // Deleting through the element takes the sub-operation out of its parent, whose count falls
    // from 3 back to 2.
    EXPECT_TRUE(third->Delete());
    EXPECT_TRUE(op->CountElements(kQLMClassSousOperation, count));
    EXPECT_EQ(count, 2);
    // The count is the account's own.
    EXPECT_FALSE(op->SetPropertyValue(CPFourCC("ssop"), QLMModelShort(7)));
}

// An operation has no resource name; its label stands in when the name is read. Writing must go
// through the field 'libl', and a refused write must leave the account silent.
TEST_F(CompteModelTest, TheLabelIsReadAsTheNameAndWrittenOnlyAsAField)
{
    AddOp("Loyer", -500);
    auto op = Element(Model(), kQLMClassOperation, 1);
    EXPECT_EQ(TextProp(*op, kCPPropName), "Loyer");
    recorder.codes.clear();
    EXPECT_FALSE(op->SetPropertyValue(kCPPropName, QLMModelText("Bail")));
    EXPECT_FALSE(op->SetPropertyValue(CPFourCC("devO"), QLMModelText("USD ")));
    // Neither refused write above may announce a change; the accepted one below announces exactly
    // one.
    EXPECT_EQ(CountOf(kCpteOperationChanged), 0u);
    EXPECT_TRUE(op->SetPropertyValue(CPFourCC("libl"), QLMModelText("Bail")));
    EXPECT_EQ(CountOf(kCpteOperationChanged), 1u);
    EXPECT_EQ(TextProp(*op, CPFourCC("libl")), "Bail");
    EXPECT_TRUE(op->SetPropertyValue(CPFourCC("mont"), QLMModelDouble(-550.0)));
    EXPECT_EQ(NumberProp(*op, CPFourCC("mont")), -550.0);
    // The amount went through the account, so its total follows: the one operation moves it from
    // -500 to -550.
    EXPECT_EQ(Total(courant).engage, -550.0);
}

// The state is exchanged as text. "Pointé" and "Prévu" are recognised, and a text that is neither
// gives "Engagé" instead of an error.
TEST_F(CompteModelTest, StatusReadsAndWritesItsThreeTexts)
{
    AddOp("a", -1, kOpPrevu);
    auto op = Element(Model(), kQLMClassOperation, 1);
    EXPECT_EQ(TextProp(*op, CPFourCC("stat")), "Pr\216vu");
    struct Case {
        const char* text;
        // What is read afterwards can differ from what was written, as in the last case. It
        // follows "Prévu", so reading "Engagé" proves that the unknown text changed the state and
        // did not leave it alone.
        const char* reads;
    } cases[] = {{"Point\216", "Point\216"}, {"Pr\216vu", "Pr\216vu"}, {"autre", "Engag\216"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(op->SetPropertyValue(CPFourCC("stat"), QLMModelText(c.text)));
        EXPECT_EQ(TextProp(*op, CPFourCC("stat")), c.reads) << c.text;
    }
}

// An element stays bound to its operation, not to a place in the list. Its index is worked out
// from the operations still present, whereas its unique id does not move.
TEST_F(CompteModelTest, IndexFollowsTheLiveOperations)
{
    const uint32_t first = AddOp("a", -1);
    AddOp("b", -2);
    AddOp("c", -3);
    auto third = Element(Model(), kQLMClassOperation, 3);
    int32_t index = 0, id = 0;
    ASSERT_TRUE(third->GetIndex(index));
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(third->GetUniqueID(id));
    // With the first of three gone, the operation that was third is now second, and the element
    // held since before the deletion has to say so.
    courant.DeleteOperation(first);
    ASSERT_TRUE(third->GetIndex(index));
    EXPECT_EQ(index, 2);
    CPModelValue v;
    ASSERT_TRUE(third->GetPropertyValue(kCPPropUniqueID, v));
    int32_t viaProperty = 0;
    EXPECT_TRUE(QLMModelGetLong(v, viaProperty));
    // The id read before the deletion is compared with the one read after it, this time through
    // the property.
    EXPECT_EQ(viaProperty, id);
    EXPECT_TRUE(third->Delete());
    EXPECT_EQ(courant.GetOperationCount(), 1);
    // The element object outlives its operation; asked for an index it now reports failure instead
    // of an old number.
    EXPECT_FALSE(third->GetIndex(index));
}

// The three balances build on one another. Cleared is 300; adding the committed -20 gives 280;
// adding the planned -1 gives 279. Each state therefore includes the ones that are more certain
// than itself.
TEST_F(CompteModelTest, BalancesAsAmountObjects)
{
    AddOp("prévue", -1, kOpPrevu);
    AddOp("engagée", -20, kOpEngage);
    AddOp("pointée", 300, kOpPointe);
    std::unique_ptr<CPModelObject> soldes;
    ASSERT_TRUE(Model().GetPropertyObject(kQLMPropSoldesCumules, soldes));
    EXPECT_EQ(NumberProp(*soldes, kQLMPropPointe), 300.0); // bank
    EXPECT_EQ(NumberProp(*soldes, kQLMPropEngage), 280.0); // real
    EXPECT_EQ(NumberProp(*soldes, kQLMPropPrevu), 279.0);  // final
    std::unique_ptr<CPModelObject> none;
    EXPECT_FALSE(Model().GetPropertyObject(CPFourCC("cXXX"), none));
    EXPECT_EQ(TextProp(Model(), kCPPropName), "Courant");
    CPModelValue v;
    // The account has no index property, and its name can be read here but not written.
    EXPECT_FALSE(Model().GetPropertyValue(kCPPropIndex, v));
    EXPECT_FALSE(Model().SetPropertyValue(kCPPropName, QLMModelText("x")));
}

// The opening balance is one record of three amounts. Writing one of them must read the triple,
// change the one and store the whole, or the other two would be lost. The sum, 1 + 2 + 3 = 6, is
// derived and refuses to be written.
TEST_F(CompteModelTest, WritingAnOpeningBalanceStoresTheTriple)
{
    MontantSet report;
    report.Set(1, 2, 3);
    courant.SetReport(report);
    std::unique_ptr<CPModelObject> reports;
    ASSERT_TRUE(Model().GetPropertyObject(kQLMPropReports, reports));
    EXPECT_EQ(NumberProp(*reports, kQLMPropSommePEP), 6.0);
    recorder.codes.clear();
    ASSERT_TRUE(reports->SetPropertyValue(kQLMPropEngage, QLMModelDouble(20.0)));
    // One property written gives one message, although all three amounts are stored again.
    EXPECT_EQ(CountOf(kCpteReportChanged), 1u);
    courant.GetReport(report);
    EXPECT_EQ(report.prevu, 1.0);
    EXPECT_EQ(report.engage, 20.0);
    EXPECT_EQ(report.pointe, 3.0);
    EXPECT_FALSE(reports->SetPropertyValue(kQLMPropSommePEP, QLMModelDouble(1.0)));
}

TEST_F(CompteModelTest, VATRatesAreElementsWithTheirFields)
{
    AddTauxTVA(courant, "Normal", 20.0);
    // The literal is split because a hexadecimal escape has no fixed length: the "d" after it is a
    // hex digit and would be read as part of the escape.
    AddTauxTVA(courant, "R\x8E" "duit", 5.5);
    int32_t count = 0;
    ASSERT_TRUE(Model().CountElements(kQLMClassTauxTva, count));
    // No extra element here, in contrast to categories: two rates count as 2.
    EXPECT_EQ(count, 2);
    auto second = Element(Model(), kQLMClassTauxTva, 2);
    EXPECT_EQ(NameOf(*second), "R\x8E" "duit");
    EXPECT_EQ(NumberProp(*second, CPFourCC("taux")), 5.5);
    int32_t index = 0;
    ASSERT_TRUE(second->GetIndex(index));
    EXPECT_EQ(index, 2);
    std::unique_ptr<CPModelObject> byName;
    PName normal("Normal");
    ASSERT_TRUE(Model().GetElementByName(kQLMClassTauxTva, normal, byName));
    EXPECT_EQ(NumberProp(*byName, CPFourCC("taux")), 20.0);
    // An element found by name is bound to its record just as one found by index, so deleting it
    // removes the rate.
    EXPECT_TRUE(byName->Delete());
    ASSERT_TRUE(Model().CountElements(kQLMClassTauxTva, count));
    EXPECT_EQ(count, 1);
}

TEST_F(CompteModelTest, ClassesWithoutElements)
{
    // Starts at -1, so the 0 found after the refused call shows that the count is set even when
    // the class is unknown.
    int32_t count = -1;
    EXPECT_FALSE(Model().CountElements(CPFourCC("Zzzz"), count));
    EXPECT_EQ(count, 0);
    // The account's allocations set answers.
    EXPECT_TRUE(Model().CountElements(kQLMClassAffectation, count));
    std::unique_ptr<CPModelObject> none;
    EXPECT_FALSE(Model().GetElementByIndex(kQLMClassModule, 0, none));
    // A known class without elements succeeds with a count of 0, which a caller can tell from the
    // failure given for an unknown class.
    EXPECT_TRUE(Model().CountElements(kQLMClassModule, count));
    EXPECT_EQ(count, 0);
}

} // namespace
