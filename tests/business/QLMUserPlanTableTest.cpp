// The group's chart of accounts as a table: its sections and rows, the
// cells of the group and of each account, and the commands that copy,
// clear, rename and delete numbers and records across them.
#include "business/analysis/QLMUserPlan.h"
#include "core/CPUnicode.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "records/UserTiers.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace file_qlm_user_plan_table_test {

// One cell as a test compares it: the text in UTF-8 and the marks decoded from the colour and
// style that the table returns.
struct Cell {
    std::string text;
    bool red = false;
    bool italic = false;
    uint8_t align = 0;
};

// Column 1 is the group, column 2 Courant and column 3 Carte. Rows mix section titles with
// records, so a record's row is looked up by name just before use, while a title row is addressed
// by its number.
class UserPlanTable : public QLMTwoAccountsInRealGroup {
protected:
    UserPlanTable()
    {
        // Both accounts are opened before the table is built, so their cells show records from the
        // start.
        OpenBoth();
        plan = std::make_unique<QLMUserPlan>(group);
        plan->OpenView(nullptr);
    }
    // The table goes before the group and the accounts that the base class holds.
    ~UserPlanTable() override { plan.reset(); }

    template <class T>
    static ResID Add(CPResourceSet& set, const char* name, T record)
    {
        return AddGroupRecord(set, name, record);
    }
    // The type decides the section: 1 is a client, 2 a supplier, 4 another third party and 5 an
    // associate. A type outside the sections, such as 9, puts the record above the first title.
    static UserTiers Tiers(uint8_t type, const char* number)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        t.SetText(UserTiers::noCompte, std::string_view(number));
        return t;
    }
    // Types 1, 2 and 3 fall under charge, produit and épargne. A non-zero dontExport is what turns
    // the number italic in the cells.
    static Categorie Cat(uint8_t type, const char* number, uint8_t dontExport = 0)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, type);
        c.SetText(Categorie::noCompte, std::string_view(number));
        c.Set(Categorie::dontExportTiers, dontExport);
        return c;
    }
    // The rows' titles, in the table's order, in UTF-8.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> out;
        for (int16_t r = 1, n = plan->GetRows().CountItems(); r <= n; ++r) {
            Str255 text;
            plan->GetRows().GetItemTitle(r, text, nullptr, nullptr);
            out.push_back(CPMacRomanBytesToUTF8(CPPStringView(text)));
        }
        return out;
    }
    // Title rows are skipped, so a record named like a section would still be found. A missing
    // name fails the test without stopping it and gives 0, which is no row of the table.
    int16_t RowOf(const char* name)
    {
        const std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == name && !plan->GetItem(int16_t(i + 1))->isHeader)
                return int16_t(i + 1);
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    Cell At(const char* name, int16_t column) { return At(RowOf(name), column); }
    // This overload takes any row, titles included; the one by name goes through RowOf and reaches
    // records alone.
    Cell At(int16_t row, int16_t column)
    {
        Str255 text;
        RGBColor colour{};
        uint8_t style = 0, align = 0;
        plan->GetTable().PrepareLine(row);
        plan->GetTable().GetCellText(row, column, 1, text, &colour, &style, &align);
        Cell c;
        c.text = CPMacRomanBytesToUTF8(CPPStringView(text));
        // Red means this exact colour, so another shade would read as not red.
        c.red = colour.red == 0xDD6B && colour.green == 0x08C2 && colour.blue == 0x06A2;
        // Italic is one bit of the style, tested alone so that bold or another style does not
        // disturb the answer.
        c.italic = (style & 2) != 0;
        c.align = align;
        return c;
    }
    // A coordinate that the kind does not use is passed as 0: the column for a row, the row for a
    // column.
    void Select(QLMPlanSelection::Kind kind, int16_t row, int16_t column)
    {
        QLMPlanSelection s;
        s.kind = kind;
        s.row = row;
        s.column = column;
        plan->SetSelection(s);
    }
    static std::string NumberIn(CPResourceSet& set, const char* name)
    {
        Str255 text;
        CPUTF8StringToPString(name, text);
        if (!set.HasNamedResource(text))
            return "<none>";
        UserTiers t;
        set.TryReadResource(set.GetIdOfName(text), &t, int32_t(sizeof t));
        return std::string(t.TextView(UserTiers::noCompte));
    }
    // Does nothing when the name is absent, so a test can make sure a record is missing whatever
    // the set held before.
    static void Remove(CPResourceSet& set, const char* name)
    {
        Str255 text;
        CPUTF8StringToPString(name, text);
        if (set.HasNamedResource(text))
            set.DeleteResource(set.GetIdOfName(text));
    }

    std::unique_ptr<QLMUserPlan> plan;
};

TEST_P(UserPlanTable, AGroupWithoutRecordsShowsTheTenSectionsAndItsColumns)
{
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Compte de banque", "Rudavar clients", "Rudavar fournisseurs",
                                                "Employés", "Rudavar associés", "Rudavar autres tiers",
                                                "Rudavar de TVA", "Rudavar de charge", "Rudavar de produit",
                                                "Rudavar d'épargne"}));
    for (int16_t r = 1; r <= 10; ++r)
        EXPECT_TRUE(plan->GetRows().IsBold(r) && plan->GetRows().HasSeparator(r));
    // One column for the group and one for each of the two accounts.
    EXPECT_EQ(plan->GetColumns().CountItems(), 3);
    EXPECT_EQ(QLMUserPlan::Of(group), plan.get());
    // The bank row: the account's number, "?" when it has none, nothing for the group.
    QLMExportComptableInfos infos;
    InitQLMExportComptableInfos(infos, false);
    courant.GetExportComptableInfos(infos);
    CPComptaCompte banque = infos.Get(QLMExportComptableInfos::compteBanque);
    banque.SetText(CPComptaCompte::numero, std::string_view("512100"));
    infos.Set(QLMExportComptableInfos::compteBanque, banque);
    courant.SetExportComptableInfos(infos);
    banque.SetText(CPComptaCompte::numero, std::string_view(""));
    infos.Set(QLMExportComptableInfos::compteBanque, banque);
    // Carte receives Courant's whole record with just the bank number emptied, so "?" comes from
    // the empty number and not from a missing record.
    carte.SetExportComptableInfos(infos);
    EXPECT_EQ(At(1, 1).text, "");
    EXPECT_EQ(At(1, 2).text, "512100");
    EXPECT_EQ(At(1, 3).text, "?");
    EXPECT_EQ(At(1, 3).align, kCPTableAlignCentre);
    // Row 2 is a section title, which shows no number in an account's column, unlike the bank row
    // above it.
    EXPECT_EQ(At(2, 2).text, "");
}

TEST_P(UserPlanTable, RecordsFallInTheirSectionsInOrderAndFollowTheSets)
{
    // The records are added out of order on purpose: Martin before Durand, and Ventes before Loyer
    // although its section comes later.
    CPResourceSet& tiers = *group.GetTiersSet();
    Add(tiers, "Martin", Tiers(1, "411002"));
    Add(tiers, "Durand", Tiers(1, "411001"));
    Add(tiers, "Bureau Plus", Tiers(2, "401001"));
    Add(tiers, "Associé A", Tiers(5, "455000"));
    Add(tiers, "Autre", Tiers(4, ""));
    Add(tiers, "Sans type", Tiers(9, "1"));
    TauxTVA rate;
    InitTauxTVA(rate);
    rate.Set(TauxTVA::taux, 20.0);
    Add(*group.GetTauxTVASet(), "TVA 20", rate);
    Add(*group.GetCategoriesSet(), "Ventes", Cat(2, "706000"));
    Add(*group.GetCategoriesSet(), "Loyer", Cat(1, "613200"));
    Add(*group.GetCategoriesSet(), "Livret", Cat(3, "508000"));
    // A record outside the sections comes first, under no title.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Sans type", "Compte de banque", "Rudavar clients", "Durand",
                                                "Martin", "Rudavar fournisseurs", "Bureau Plus", "Employés",
                                                "Rudavar associés", "Associé A", "Rudavar autres tiers", "Autre",
                                                "Rudavar de TVA", "TVA 20", "Rudavar de charge", "Loyer",
                                                "Rudavar de produit", "Ventes", "Rudavar d'épargne", "Livret"}));
    // A rename moves the row; a delete removes it.
    Str255 name;
    CPUTF8StringToPString("Albert", name);
    tiers.SetResourceName(tiers.GetIdOfName(CPPString("Martin")), name);
    // Albert keeps the number 411002, higher than Durand's 411001, yet comes first: rows within a
    // section follow the name and not the number.
    EXPECT_LT(RowOf("Albert"), RowOf("Durand"));
    tiers.DeleteResource(tiers.GetIdOfName(CPPString("Albert")));
    // Ten titles and ten records made twenty rows, and one record is gone.
    EXPECT_EQ(Rows().size(), 19u);
}

TEST_P(UserPlanTable, CellsShowEachColumnsNumberMarked)
{
    CPResourceSet& tiers = *group.GetTiersSet();
    Add(tiers, "Durand", Tiers(1, "411001"));
    Add(tiers, "Vide", Tiers(1, ""));
    // The last argument is the dontExport flag, expected as italic in the group's column and in
    // Courant's.
    Add(*group.GetCategoriesSet(), "Dons", Cat(1, "671000", 1));
    // Courant holds Durand as a supplier with the same number, and no "Vide".
    Add(*courant.GetTiersSet(), "Durand", Tiers(2, "411001"));
    Add(*carte.GetTiersSet(), "Durand", Tiers(1, "411009"));
    // Makes the record absent, which must read "-", whereas Carte's copy without a number must
    // read "?".
    Remove(*courant.GetTiersSet(), "Vide");
    Add(*carte.GetTiersSet(), "Vide", Tiers(1, ""));
    Add(*courant.GetCategoriesSet(), "Dons", Cat(1, "671000", 1));
    struct Case {
        const char* row;
        int16_t column;
        std::string text;
        bool red, italic;
        uint8_t align;
    };
    // Red marks a type that differs from the group's, not a number: Courant's Durand has the same
    // number but is a supplier and turns red, while Carte's has another number under the same type
    // and does not.
    const Case cases[] = {
        {"Durand", 1, "411001", false, false, kCPTableAlignLeft},
        {"Durand", 2, "411001", true, false, kCPTableAlignLeft}, // another type, same number
        {"Durand", 3, "411009", false, false, kCPTableAlignLeft},
        {"Vide", 1, "?", false, false, kCPTableAlignCentre},
        {"Vide", 2, "-", false, false, kCPTableAlignCentre},
        {"Vide", 3, "?", false, false, kCPTableAlignCentre},
        {"Dons", 1, "671000", false, true, kCPTableAlignLeft},
        {"Dons", 2, "671000", false, true, kCPTableAlignLeft},
        {"Dons", 3, "-", false, false, kCPTableAlignCentre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.column));
        const Cell cell = At(c.row, c.column);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.red, c.red);
        EXPECT_EQ(cell.italic, c.italic);
        EXPECT_EQ(cell.align, c.align);
    }
    // An account that is not open shows "-" everywhere.
    carte.Close();
    // Carte showed 411009 before it was closed. The column itself stays, as the count below
    // confirms.
    EXPECT_EQ(At("Durand", 3).text, "-");
    EXPECT_EQ(plan->GetColumns().CountItems(), 3);
}

TEST_P(UserPlanTable, CopyingANumberCreatesTheRecordOnlyWhenAsked)
{
    Add(*group.GetTiersSet(), "Durand", Tiers(1, "411001"));
    Remove(*courant.GetTiersSet(), "Durand");
    Remove(*carte.GetTiersSet(), "Durand");
    // Carte's copy differs from the group's in both type and number, so the copy can be seen to
    // overwrite the two together.
    Add(*carte.GetTiersSet(), "Durand", Tiers(2, "999"));
    EXPECT_EQ(At("Durand", 2).text, "-");
    Select(QLMPlanSelection::kRow, RowOf("Durand"), 0);
    // The row command takes the group's number to the accounts that already hold the record. Carte
    // changes, and Courant, which has none, stays without.
    EXPECT_TRUE(plan->DoCommand(kPlanCopyNumberCommand));
    EXPECT_EQ(NumberIn(*courant.GetTiersSet(), "Durand"), "<none>");
    EXPECT_EQ(NumberIn(*carte.GetTiersSet(), "Durand"), "411001");
    EXPECT_FALSE(At("Durand", 3).red); // the type came with the number
    Select(QLMPlanSelection::kRow, RowOf("Durand"), 0);
    // The creating variant of the command adds the record where it is missing, here in Courant.
    plan->DoCommand(kPlanCreateNumberCommand);
    EXPECT_EQ(NumberIn(*courant.GetTiersSet(), "Durand"), "411001");
    EXPECT_EQ(At("Durand", 2).text, "411001");
    // A column's numbers go to every column.
    UserTiers t = Tiers(1, "411777");
    CPResourceSet& own = *courant.GetTiersSet();
    // Courant's record is overwritten under its existing id, so the three columns disagree before
    // the column is copied.
    own.WriteResource(own.GetIdOfName(CPPString("Durand")), &t, int32_t(sizeof t));
    // Column 2 is the source, so Courant's 411777 must reach both the group and Carte.
    Select(QLMPlanSelection::kColumn, 0, 2);
    plan->DoCommand(kPlanCopyColumnCommand);
    EXPECT_EQ(NumberIn(*group.GetTiersSet(), "Durand"), "411777");
    EXPECT_EQ(NumberIn(*carte.GetTiersSet(), "Durand"), "411777");
    // A title row has nothing to copy.
    Select(QLMPlanSelection::kRow, 2, 0);
    plan->DoCommand(kPlanCopyNumberCommand);
    EXPECT_EQ(NumberIn(*group.GetTiersSet(), "Durand"), "411777");
}

TEST_P(UserPlanTable, ClearingStopsAtTheFirstMissingRecord)
{
    Add(*group.GetTiersSet(), "Durand", Tiers(1, "411001"));
    Add(*courant.GetTiersSet(), "Durand", Tiers(1, "411001"));
    Remove(*carte.GetTiersSet(), "Durand");
    // From the last account towards the group: the missing one stops it all.
    Select(QLMPlanSelection::kRow, RowOf("Durand"), 0);
    // Carte, the last column, has no record, so the command stops before it reaches Courant or the
    // group. Starting from the group instead would have emptied its number before the gap was met.
    plan->DoCommand(kPlanClearCommand);
    EXPECT_EQ(NumberIn(*group.GetTiersSet(), "Durand"), "411001");
    EXPECT_EQ(NumberIn(*courant.GetTiersSet(), "Durand"), "411001");
    Select(QLMPlanSelection::kCell, RowOf("Durand"), 2);
    // With a cell selected, Courant's number alone is emptied. The record stays, hence "?" and not
    // "-".
    plan->DoCommand(kPlanClearCommand);
    EXPECT_EQ(NumberIn(*courant.GetTiersSet(), "Durand"), "");
    EXPECT_EQ(At("Durand", 2).text, "?");
    EXPECT_EQ(NumberIn(*group.GetTiersSet(), "Durand"), "411001");
}

TEST_P(UserPlanTable, TheBankNumberTypedIsCutTo14Characters)
{
    // Fifteen characters are typed, and the final 9 is the one dropped.
    presenter.typed = "512000123456789";
    // Row 1 is the bank row and column 2 Courant, so the answer goes into that account's export
    // settings, which are read back below.
    plan->OpenCell(1, 2);
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.asked[0]), "Numéro de compte :");
    QLMExportComptableInfos infos;
    InitQLMExportComptableInfos(infos, false);
    courant.GetExportComptableInfos(infos);
    EXPECT_EQ(infos.Get(QLMExportComptableInfos::compteBanque).TextView(CPComptaCompte::numero), "51200012345678");
    EXPECT_EQ(At(1, 2).text, "51200012345678");
    // The group's column and other titles ask nothing.
    plan->OpenCell(1, 1);
    plan->OpenCell(2, 2);
    // The count is still 1: neither of the two cells opened last put a question.
    EXPECT_EQ(presenter.asked.size(), 1u);
}

TEST_P(UserPlanTable, RenamingOntoAnotherClientMergesAfterTheQuestion)
{
    Add(*group.GetTiersSet(), "Durand", Tiers(1, "411001"));
    Add(*group.GetTiersSet(), "Dupont", Tiers(1, "411002"));
    Add(*courant.GetTiersSet(), "Durand", Tiers(1, "411001"));
    Select(QLMPlanSelection::kRow, RowOf("Durand"), 0);
    // The new name, then the merge refused: nothing changes.
    struct NoToMerge : CPRecordingPresenter {
        bool AskYesNo(ConstStringPtr message) override
        {
            asked.emplace_back(CPPStringView(message));
            return merge;
        }
        bool AskText(ConstStringPtr question, StringPtr text) override
        {
            asked.emplace_back(CPPStringView(question));
            // The typed name replaces whatever was proposed, and the question counts as confirmed.
            CPSetPString(text, typed);
            return true;
        }
        bool merge = false;
    } answers;
    answers.typed = "Dupont";
    plan->DoCommand(kPlanRenameCommand);
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(answers.asked[0]), "Nouveau nom pour le tiers ?");
    EXPECT_EQ(CPMacRomanBytesToUTF8(answers.asked[1]),
              "Attention, le nouveau tiers existe déjà, regrouper les deux tiers ensemble ?");
    // Ten titles and two clients: the refused merge left both in place.
    EXPECT_EQ(Rows().size(), 12u);
    answers.merge = true;
    Select(QLMPlanSelection::kRow, RowOf("Durand"), 0);
    plan->DoCommand(kPlanRenameCommand);
    // One client row is left once the two are merged.
    EXPECT_EQ(Rows().size(), 11u);
    EXPECT_EQ(NumberIn(*group.GetTiersSet(), "Durand"), "<none>");
    EXPECT_EQ(NumberIn(*courant.GetTiersSet(), "Durand"), "<none>");
    // Courant was given Durand alone, and its record lives on as Dupont with its own number
    // 411001. The group's Dupont keeps 411002, as the last check shows.
    EXPECT_EQ(NumberIn(*courant.GetTiersSet(), "Dupont"), "411001");
    // A plain rename asks once.
    answers.asked.clear();
    answers.typed = "Dupont SA";
    Select(QLMPlanSelection::kRow, RowOf("Dupont"), 0);
    plan->DoCommand(kPlanRenameCommand);
    // No third party has the new name yet, so there is no merge to confirm. The list was emptied
    // just before, which makes this count the rename's own.
    EXPECT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(NumberIn(*group.GetTiersSet(), "Dupont SA"), "411002");
}

TEST_P(UserPlanTable, ARecordInUseIsNotDeletedAndTheRowGoesOn)
{
    // The ids are kept because the operation refers to Courant's record by id, and the group's
    // record is later checked by id as well.
    const ResID durand = Add(*group.GetTiersSet(), "Durand", Tiers(1, "411001"));
    const ResID own = Add(*courant.GetTiersSet(), "Durand", Tiers(1, "411001"));
    Add(*carte.GetTiersSet(), "Durand", Tiers(1, "411001"));
    Operation op = MakeOp("Facture", 100, 1);
    op.Set(Operation::tiers, own);
    uint32_t position = 0;
    // The position filled in here is needed to delete the operation further down.
    courant.AddOperation(op, position, false);
    Select(QLMPlanSelection::kRow, RowOf("Durand"), 0);
    plan->DoCommand(kPlanDeleteCommand);
    // Carte's copy goes; Courant's and the group's, which Courant uses, stay.
    ASSERT_EQ(presenter.shown.size(), 2u);
    for (const std::string& shown : presenter.shown)
        EXPECT_EQ(CPMacRomanBytesToUTF8(shown), "Impossible de supprimer ce tiers, il est utilisé dans Courant !");
    EXPECT_EQ(NumberIn(*courant.GetTiersSet(), "Durand"), "411001");
    EXPECT_EQ(NumberIn(*carte.GetTiersSet(), "Durand"), "<none>");
    EXPECT_TRUE(group.GetTiersSet()->HasResource(durand));
    // Once unused, a cell's delete removes the group's record.
    courant.DeleteOperation(position);
    Select(QLMPlanSelection::kCell, RowOf("Durand"), 1);
    // With a cell of column 1 selected, the command aims at the group's record alone.
    plan->DoCommand(kPlanDeleteCommand);
    EXPECT_FALSE(group.GetTiersSet()->HasResource(durand));
    // No message was added to the two from the first attempt.
    EXPECT_EQ(presenter.shown.size(), 2u);
}

TEST_P(UserPlanTable, NumberingGivesTheUnnumberedThirdPartiesTheirNumbers)
{
    Add(*group.GetTiersSet(), "Durand", Tiers(1, "411001"));
    Add(*group.GetTiersSet(), "Neuf", Tiers(1, ""));
    bool enabled = false, marked = false;
    // Nothing is selected at this point: numbering works on the whole table and needs no
    // selection.
    ASSERT_TRUE(plan->GetCommandStatus(kPlanNumberingCommand, enabled, marked));
    EXPECT_TRUE(enabled);
    plan->DoCommand(kPlanNumberingCommand);
    // Neuf receives the number that follows Durand's 411001.
    EXPECT_EQ(At("Neuf", 1).text, "411002");
    // What a selection enables.
    Select(QLMPlanSelection::kColumn, 0, 2);
    plan->GetCommandStatus(kPlanRenameCommand, enabled, marked);
    // A selected column allows its numbers to be copied but names no record, so the commands that
    // need a row, renaming and copying a number, stay disabled.
    EXPECT_FALSE(enabled);
    plan->GetCommandStatus(kPlanCopyColumnCommand, enabled, marked);
    EXPECT_TRUE(enabled);
    plan->GetCommandStatus(kPlanCopyNumberCommand, enabled, marked);
    EXPECT_FALSE(enabled);
}

// Parameterised tests run just for the kinds listed here, so each one runs once, with a group kept
// on disk.
INSTANTIATE_TEST_SUITE_P(OnDisk, UserPlanTable, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace file_qlm_user_plan_table_test
