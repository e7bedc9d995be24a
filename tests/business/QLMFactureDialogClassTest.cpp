// The sales-document editor driven as the user would: its due dates, its
// numbers proposed and taken only on confirmation, its title and automatic
// libellé, and the limit of a divided invoice.
#include "business/invoicing/QLMFactureDialogClass.h"

#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "definitions/QLMCocoaDialogs.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "group/QLMFactureDataStructure.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "records/UserTiers.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogTextItem.h"

#include <deque>
#include <functional>
#include <stdexcept>

namespace file_qlm_facture_dialog_class_test {

using H = FactureHeader;

class ScriptedEditor : public QLMFactureDialogClass {
public:
    using QLMFactureDialogClass::QLMFactureDialogClass;
    using Step = std::function<int16_t(ScriptedEditor&)>;
    int16_t WaitForAction() override
    {
        // Out of steps: a dialog that would not close.
        if (steps.empty())
            throw std::runtime_error("the editor stays open");
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(*this);
    }
    std::string Title() const
    {
        Str255 title;
        GetTitle(title);
        return CPMacRomanBytesToUTF8(std::string(CPPStringView(title)));
    }
    std::string Text(int16_t item) const
    {
        Str255 text;
        static_cast<CPDialogTextItem*>(GetItem(item))->GetText(text);
        return CPMacRomanBytesToUTF8(std::string(CPPStringView(text)));
    }
    std::deque<Step> steps;
};

TEST(QLMFactureDialogClass, DueDatesFollowThePaymentTerms)
{
    struct Case {
        uint8_t code;
        CPDate base, current, due;
        const char* what;
    };
    const Case cases[] = {
        {4, CPMakeDate(15, 1, 2026), 0, CPMakeDate(28, 2, 2026), "30 days end of month"},
        {4, CPMakeDate(15, 1, 2028), 0, CPMakeDate(29, 2, 2028), "in a leap year"},
        {4, CPMakeDate(1, 2, 2026), 0, CPMakeDate(31, 3, 2026), "from the 1st: the end of the month reached"},
        {5, CPMakeDate(15, 1, 2026), 0, CPMakeDate(10, 3, 2026), "30 days the 10th"},
        {5, CPMakeDate(5, 1, 2026), 0, CPMakeDate(10, 2, 2026), "the 10th already reached"},
        {15, CPMakeDate(1, 3, 2026), 0, CPMakeDate(15, 4, 2026), "45 days"},
        {10, CPMakeDate(30, 11, 2026), 0, CPMakeDate(28, 2, 2027), "90 days end of month"},
        {1, CPMakeDate(1, 3, 2026), CPMakeDate(9, 9, 2026), CPMakeDate(9, 9, 2026), "a date entered is kept"},
        {1, CPMakeDate(1, 3, 2026), 0, CPMakeDate(1, 3, 2026), "none entered: the base"},
        {2, CPMakeDate(1, 3, 2026), 0, CPMakeDate(1, 3, 2026), "on receipt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPGetDay(QLMFactureDialogClass::DueDate(c.code, c.base, c.current)) * 100 +
                      CPGetMonth(QLMFactureDialogClass::DueDate(c.code, c.base, c.current)),
                  CPGetDay(c.due) * 100 + CPGetMonth(c.due))
            << c.what;
    // The pop-up's entries and the codes, both ways.
    for (int32_t entry = 1; entry <= 15; ++entry)
        EXPECT_EQ(QLMFactureDialogClass::EntryOfTerms(QLMFactureDialogClass::TermsOfEntry(entry)), entry);
}

class QLMFactureDialogClassTest : public QLM3UserTest {
protected:
    QLMFactureDialogClassTest() : group(Open(true)) {}

    Facture NewInvoice(double price)
    {
        Facture f(group.get());
        f.header.Set(H::etat, kEtatFacture);
        f.header.Set(H::date, CPMakeDate(15, 3, 2026));
        LigneFacture l;
        InitLigneFacture(l);
        l.Set(LigneFacture::article, 1);
        l.SetText(LigneFacture::reference, std::string_view("A"));
        l.Set(LigneFacture::quantity, 1.0);
        l.Set(LigneFacture::pu, price);
        f.lignes.push_back(l);
        return f;
    }
    std::string Proposal(int64_t& counter)
    {
        Str255 text;
        return std::string(CPPStringView(group->GetNextFactureNumber(counter, CPMakeDate(15, 3, 2026), text, false)));
    }

    QLMCocoaDialogs dialogDefinitions;
    QLMMenuDefinitions menuDefinitions;
    std::unique_ptr<QLM3UserPreferences> group;
};

TEST_F(QLMFactureDialogClassTest, ANewInvoiceTakesItsNumberOnlyWhenConfirmed)
{
    int64_t counter = 0;
    const std::string proposed = Proposal(counter);
    ASSERT_FALSE(proposed.empty());
    Facture document = NewInvoice(10);
    QLMFactureEditOptions options(document);
    std::string title, libelle;
    {
        ScriptedEditor editor(*group);
        editor.steps = {[&](ScriptedEditor& e) {
            title = e.Title();
            libelle = e.Text(12);
            return int16_t(2);
        }};
        EXPECT_FALSE(editor.Run(document, true, nullptr, options, false, 0));
    }
    EXPECT_EQ(title, "Facture n° " + proposed + " du 15/03/26");
    EXPECT_EQ(libelle, "Facture");
    int64_t after = 0;
    EXPECT_EQ(Proposal(after), proposed) << "a cancelled document uses no number";
    EXPECT_EQ(document.header.TextView(H::numero), "");

    ScriptedEditor editor(*group);
    editor.steps = {[](ScriptedEditor&) { return int16_t(1); }};
    ASSERT_TRUE(editor.Run(document, true, nullptr, options, false, 0));
    EXPECT_EQ(document.header.TextView(H::numero), proposed);
    EXPECT_EQ(document.header.TextView(H::libelle), "Facture");
    EXPECT_DOUBLE_EQ(document.header.Get(H::total_ttc), 10.0);
    EXPECT_EQ(document.header.Get(H::modalite), 1);
    EXPECT_EQ(document.header.Get(H::echeance), CPMakeDate(15, 3, 2026)) << "terms 1 without a date: the invoice's";
    Proposal(after);
    EXPECT_EQ(after, counter + 1);
    EXPECT_EQ(options.planned, 1);
}

TEST_F(QLMFactureDialogClassTest, ANumberTakenMeanwhileIsReplacedWithOneWarning)
{
    Facture document = NewInvoice(10);
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    std::string before, after;
    editor.steps = {[&](ScriptedEditor& e) {
                        before = e.Text(7);
                        Str255 date;
                        CPSetPString(date, "16/03/2026");
                        static_cast<CPDialogTextItem*>(e.GetItem(5))->SetText(date);
                        // Another document takes the number proposed.
                        int64_t counter = 0;
                        Str255 text;
                        group->GetNextFactureNumber(counter, CPMakeDate(15, 3, 2026), text, true);
                        return int16_t(5);
                    },
                    [](ScriptedEditor&) { return int16_t(14); },
                    [&](ScriptedEditor& e) {
                        // Leaving the date proposed again.
                        after = e.Text(7);
                        return int16_t(1);
                    }};
    ASSERT_TRUE(editor.Run(document, true, nullptr, options, false, 0));
    EXPECT_NE(before, after);
    EXPECT_EQ(document.header.TextView(H::numero), after);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Attention, le numéro de facture a changé car le précédent a été utilisé !");
}

TEST_F(QLMFactureDialogClassTest, TheClientNamesTheLibelleAndGivesItsAddress)
{
    UserTiers tiers;
    tiers.Clear();
    tiers.Set(UserTiers::type, uint8_t(1));
    FactureAddress address;
    address.Clear();
    address.SetText(FactureAddress::ville, std::string_view("Lyon"));
    tiers.Set(UserTiers::facturation, address);
    const ResID dupont = AddGroupRecord(*group->GetTiersSet(), "Dupont SA", tiers);
    Facture document = NewInvoice(10);
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    std::string named, town;
    editor.steps = {[&](ScriptedEditor& e) {
                        static_cast<CPResourceSetComboItem*>(e.GetItem(9))->SetValue(dupont);
                        return int16_t(-1);
                    },
                    [&](ScriptedEditor& e) {
                        named = e.Text(12);
                        town = e.Text(30);
                        return int16_t(1);
                    }};
    ASSERT_TRUE(editor.Run(document, true, nullptr, options, false, 0));
    EXPECT_EQ(named, "Facture - Dupont SA");
    EXPECT_EQ(town, "Lyon");
    EXPECT_EQ(document.header.Get(H::client), dupont);
    EXPECT_EQ(document.client.TextView(FactureAddress::ville), "Lyon");
}

TEST_F(QLMFactureDialogClassTest, ADividedPartCannotExceedWhatIsStillDue)
{
    Facture document = NewInvoice(20);
    document.header.SetText(H::libelle, std::string_view("Travaux"));
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    bool stayed = false;
    editor.steps = {[](ScriptedEditor&) { return int16_t(1); },
                    [&](ScriptedEditor&) {
                        stayed = true;
                        return int16_t(2);
                    }};
    // The number was taken by the first OK: Cancel is refused too.
    EXPECT_THROW(editor.Run(document, true, nullptr, options, true, 10), std::runtime_error);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Vous ne pouvez pas diviser une facture sur la partie déjà payée !");
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[1]), "Vous ne pouvez pas annuler une pièce déjà éditée !");
}

} // namespace file_qlm_facture_dialog_class_test
