// The sales-document editor driven as the user would: its due dates, its
// numbers proposed and taken only on confirmation, its title and automatic
// libellé, and the limit of a divided invoice.
#include "business/invoicing/QLMFactureDialogClass.h"
#include "business/records/QLMTiersAddressBook.h"
#include "business/invoicing/QLMFactureLignesListItem.h"
#include "business/invoicing/QLMPaymentTerms.h"

#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPUnicode.h"
#include "definitions/QLMCocoaDialogs.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "editors/QLMEntrySets.h"
#include "group/QLMFactureDataStructure.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserTiersSet.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/business/QLMScriptedFactureDialog.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiers.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

namespace file_qlm_facture_dialog_class_test {

using H = FactureHeader;

using ScriptedEditor = QLMScriptedFactureDialog;

// Checks the due date computed from a terms code alone, without the editor, then the mapping
// between codes and pop-up entries. "30 days" is one calendar month here, whereas "45 days" counts
// days.
TEST(QLMFactureDialogClass, DueDatesFollowThePaymentTerms)
{
    // The current field is the due date already held, 0 for none. The two rows with code 1 show
    // its effect: 9 September is kept, and 0 gives the base.
    struct Case {
        uint8_t code;
        CPDate base, current, due;
        const char* what;
    };
    // The end of month is taken after the months are added: 15 January becomes 15 February, then
    // the 28th. For "the 10th", 15 February is already past it and goes to 10 March, while 5
    // February goes to 10 February.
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
    // Day and month are folded into one number so that a single check covers both: 28 February
    // gives 2802.
    for (const Case& c : cases)
        EXPECT_EQ(CPGetDay(QLMPaymentTermsDueDate(c.code, c.base, c.current)) * 100 +
                      CPGetMonth(QLMPaymentTermsDueDate(c.code, c.base, c.current)),
                  CPGetDay(c.due) * 100 + CPGetMonth(c.due))
            << c.what;
    // The pop-up's entries and the codes, both ways; a code never set shows the first entry, an entry out of
    // range reads as its code.
    for (int32_t entry = 1; entry <= 15; ++entry)
        EXPECT_EQ(QLMPaymentTermsEntry(QLMPaymentTermsCode(entry)), entry);
    EXPECT_EQ(QLMPaymentTermsEntry(0), 1);
    // One below the first entry, one above the last of the 15, and a negative: each reads as code
    // 1 rather than as a neighbour's code.
    for (int32_t entry : {0, 16, -1})
        EXPECT_EQ(QLMPaymentTermsCode(entry), 1) << entry;
}

// Opens a user's group and gives the tests their invoices. The tests hand a ScriptedEditor a list
// of steps, call Run, and compare the document, the group's counter and the recorded messages.
class QLMFactureDialogClassTest : public QLM3UserTest {
protected:
    QLMFactureDialogClassTest() : group(Open(true)) {}

    // An article line, counted in the totals.
    static LigneFacture Line(double quantity, double price)
    {
        LigneFacture l;
        InitLigneFacture(l);
        l.Set(LigneFacture::article, 1);
        l.SetText(LigneFacture::reference, std::string_view("A"));
        l.Set(LigneFacture::quantity, quantity);
        l.Set(LigneFacture::pu, price);
        return l;
    }
    // One line of quantity 1 with no VAT rate, so the total is the price itself. The date is the
    // one Proposal asks about, which lets a test compare the editor's number with the counter's.
    Facture NewInvoice(double price)
    {
        Facture f(group.get());
        f.header.Set(H::etat, kEtatFacture);
        f.header.Set(H::date, CPMakeDate(15, 3, 2026));
        f.lignes.push_back(Line(1, price));
        return f;
    }
    // Looks at the next number without taking it, because the last argument is false: two calls in
    // a row give the same text. The counter's value comes back through the parameter, for
    // measuring whether a document used a number.
    std::string Proposal(int64_t& counter)
    {
        Str255 text;
        return std::string(CPPStringView(group->GetNextFactureNumber(counter, CPMakeDate(15, 3, 2026), text, false)));
    }

    // The dialog and menu definitions are declared before the group, so they exist when the
    // constructor opens it and are destroyed after it.
    QLMCocoaDialogs dialogDefinitions;
    QLMMenuDefinitions menuDefinitions;
    std::unique_ptr<QLM3UserPreferences> group;
};

// Runs the same new document twice, cancelled and then confirmed, and compares the group's counter
// before and after each.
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
        // Each step plays one turn of the user: it may read or change items, and returns the
        // number of the item hit. 1 is OK and 2 is Cancel; item 12 is the libellé.
        editor.steps = {[&](ScriptedEditor& e) {
            title = e.Title();
            libelle = e.Text(12);
            return int16_t(2);
        }};
        // The second argument says that the document is new, which is what makes the editor
        // propose a number. Run answers false on Cancel.
        EXPECT_FALSE(editor.Run(document, true, nullptr, options, false, 0));
    }
    EXPECT_EQ(title, "Facture n° " + proposed + " du 15/03/26");
    EXPECT_EQ(libelle, "Facture");
    int64_t after = 0;
    EXPECT_EQ(Proposal(after), proposed) << "a cancelled document uses no number";
    // The proposal was visible in the title, yet the cancelled document itself still has no
    // number.
    EXPECT_EQ(document.header.TextView(H::numero), "");

    // A second editor on the same document. Since nothing was taken by the cancelled run, it is
    // offered, and keeps, the very number proposed at the start.
    ScriptedEditor editor(*group);
    editor.steps = {[](ScriptedEditor&) { return int16_t(1); }};
    ASSERT_TRUE(editor.Run(document, true, nullptr, options, false, 0));
    EXPECT_EQ(document.header.TextView(H::numero), proposed);
    EXPECT_EQ(document.header.TextView(H::libelle), "Facture");
    EXPECT_DOUBLE_EQ(document.header.Get(H::total_ttc), 10.0);
    EXPECT_EQ(document.header.Get(H::modalite), 1);
    EXPECT_EQ(document.header.Get(H::echeance), CPMakeDate(15, 3, 2026)) << "terms 1 without a date: the invoice's";
    Proposal(after);
    // One number used for one document confirmed, the cancelled run included in the count.
    EXPECT_EQ(after, counter + 1);
    EXPECT_EQ(options.planned, 1);
}

// Each entry of the terms' pop-up, chosen as the user does on a new invoice, gives its own due date, from the
// middle and from the ends of months; the code stored is read back as the same entry.
TEST_F(QLMFactureDialogClassTest, EveryPaymentTermGivesItsOwnDueDateAndReopensAsChosen)
{
    // The middle of a month, a 31st, a leap day and a 30th. The 31st shows the clipping to a
    // shorter month, and the leap day shows that the 29th is kept rather than moved to the month's
    // end.
    const CPDate bases[] = {CPMakeDate(15, 1, 2027), CPMakeDate(31, 1, 2027), CPMakeDate(29, 2, 2028),
                            CPMakeDate(30, 4, 2027)};
    // One due date per base, in the order of the bases array, so due[b] belongs to bases[b].
    struct Term {
        const char* entry;
        uint8_t code;
        CPDate due[4];
    };
    // Lets the table be written with plain integers: the narrowing to the 16-bit parameters of
    // CPMakeDate is done here once.
    const auto d = [](int day, int month, int year) { return CPMakeDate(int16_t(day), int16_t(month), int16_t(year)); };
    // Rows stand in pop-up order, not code order: code 15 comes sixth, between 5 and 6. From 31
    // January, "30 jours" is clipped to 28 February and "30 jours le 10" goes on to 10 March,
    // while 45 counted days end on 17 March.
    const Term terms[] = {
        {"En date du", 1, {d(15, 1, 2027), d(31, 1, 2027), d(29, 2, 2028), d(30, 4, 2027)}},
        {"A réception de facture", 2, {d(15, 1, 2027), d(31, 1, 2027), d(29, 2, 2028), d(30, 4, 2027)}},
        {"A 30 jours", 3, {d(15, 2, 2027), d(28, 2, 2027), d(29, 3, 2028), d(30, 5, 2027)}},
        {"A 30 jours fin de mois", 4, {d(28, 2, 2027), d(28, 2, 2027), d(31, 3, 2028), d(31, 5, 2027)}},
        {"A 30 jours le 10", 5, {d(10, 3, 2027), d(10, 3, 2027), d(10, 4, 2028), d(10, 6, 2027)}},
        {"À 45 jours", 15, {d(1, 3, 2027), d(17, 3, 2027), d(14, 4, 2028), d(14, 6, 2027)}},
        {"A 60 jours", 6, {d(15, 3, 2027), d(31, 3, 2027), d(29, 4, 2028), d(30, 6, 2027)}},
        {"A 60 jours fin de mois", 7, {d(31, 3, 2027), d(31, 3, 2027), d(30, 4, 2028), d(30, 6, 2027)}},
        {"A 60 jours le 10", 8, {d(10, 4, 2027), d(10, 4, 2027), d(10, 5, 2028), d(10, 7, 2027)}},
        {"A 90 jours", 9, {d(15, 4, 2027), d(30, 4, 2027), d(29, 5, 2028), d(30, 7, 2027)}},
        {"A 90 jours fin de mois", 10, {d(30, 4, 2027), d(30, 4, 2027), d(31, 5, 2028), d(31, 7, 2027)}},
        {"A 90 jours le 10", 11, {d(10, 5, 2027), d(10, 5, 2027), d(10, 6, 2028), d(10, 8, 2027)}},
        {"Solde à la livraison", 12, {d(15, 1, 2027), d(31, 1, 2027), d(29, 2, 2028), d(30, 4, 2027)}},
        {"Solde à l'installation", 13, {d(15, 1, 2027), d(31, 1, 2027), d(29, 2, 2028), d(30, 4, 2027)}},
        {"Soldée", 14, {d(15, 1, 2027), d(31, 1, 2027), d(29, 2, 2028), d(30, 4, 2027)}},
    };
    // Dates are compared as printed text, so that a failure shows a readable day and not a packed
    // number.
    const auto day = [](CPDate date) {
        Str255 text;
        CPDateToPString(date, text);
        return std::string(CPPStringView(text));
    };
    // Reads the entry the pop-up displays, not its code. The item keeps Mac Roman bytes, converted
    // here because the expected entries are UTF-8 literals.
    const auto chosen = [](ScriptedEditor& e) {
        Str255 text;
        static_cast<CPDialogPopUpItem*>(e.GetItem(61))->GetChosenText(text);
        return CPMacRomanBytesToUTF8(std::string(CPPStringView(text)));
    };
    // Filled by the first editor that opens and reused by the later ones to find an entry's
    // position; at the end it is also compared with the whole table.
    std::vector<std::string> entries;
    for (size_t b = 0; b < std::size(bases); ++b)
        for (const Term& term : terms) {
            SCOPED_TRACE(std::string(term.entry) + " from " + day(bases[b]));
            Facture document = NewInvoice(10);
            document.header.Set(H::date, bases[b]);
            QLMFactureEditOptions options(document);
            CPDate shown = 0;
            {
                ScriptedEditor editor(*group);
                editor.steps = {[&](ScriptedEditor& e) {
                                    auto* popUp = static_cast<CPDialogPopUpItem*>(e.GetItem(61));
                                    // Entries are numbered from 1 to CountItems, both included.
                                    // Later passes skip this loop since the list is no longer
                                    // empty.
                                    if (entries.empty())
                                        for (int16_t n = 1; n <= popUp->CountItems(); ++n) {
                                            Str255 text;
                                            popUp->GetItemText(n, text);
                                            entries.push_back(CPMacRomanBytesToUTF8(std::string(CPPStringView(text))));
                                        }
                                    const auto at = std::find(entries.begin(), entries.end(), term.entry);
                                    // Iterators count from 0 and entries from 1, hence the added
                                    // one. A term that is not in the pop-up falls back to entry 1,
                                    // and the code check below then fails for any other term
                                    // instead of reading past the list.
                                    e.PlatformItemClicked(61, at == entries.end() ? 1 : int32_t(at - entries.begin() + 1));
                                    // Returning the pop-up's own number tells the editor that it
                                    // was hit, which is when the due date is worked out again.
                                    return int16_t(61);
                                },
                                [&](ScriptedEditor& e) {
                                    // Read on the following turn, once the editor has dealt with
                                    // the pop-up, and before OK: this is the date the user sees,
                                    // checked separately from the one stored.
                                    shown = static_cast<CPDialogDateTextItem*>(e.GetItem(63))->GetDate(false);
                                    return int16_t(1);
                                }};
                ASSERT_TRUE(editor.Run(document, true, nullptr, options, false, 0));
            }
            EXPECT_EQ(day(shown), day(term.due[b]));
            EXPECT_EQ(int(document.header.Get(H::modalite)), int(term.code));
            EXPECT_EQ(day(document.header.Get(H::echeance)), day(term.due[b]));
            // Reopened, the stored code shows the entry chosen and keeps the date.
            std::string reopened;
            CPDate kept = 0;
            ScriptedEditor editor(*group);
            editor.steps = {[&](ScriptedEditor& e) {
                reopened = chosen(e);
                kept = static_cast<CPDialogDateTextItem*>(e.GetItem(63))->GetDate(false);
                return int16_t(2);
            }};
            // Reopened as an existing document and left with Cancel, so this pass reads the stored
            // terms without changing them.
            EXPECT_FALSE(editor.Run(document, false, nullptr, options, false, 0));
            EXPECT_EQ(reopened, term.entry);
            EXPECT_EQ(day(kept), day(term.due[b]));
        }
    // Compares order as well as content, so an entry added, dropped or moved in the pop-up fails
    // here even if its dates are right.
    std::vector<std::string> listed;
    for (const Term& term : terms)
        listed.emplace_back(term.entry);
    EXPECT_EQ(entries, listed) << "the pop-up holds every term, in this order";
}

// "En date du" keeps a due date the user entered and no other: one the terms gave follows the document's date as
// it moves, one entered stays unless the date moves past it, and none is before the document's date, typed so or
// stored so by an earlier editor.
TEST_F(QLMFactureDialogClassTest, EnDateDuFollowsTheDateUnlessADueDateWasEntered)
{
    using Step = ScriptedEditor::Step;
    // Puts a text in a field and reports that same field as hit, as typing does. The step captures
    // its arguments by value because it runs long after this helper has returned.
    const auto type = [](int16_t item, const char* text) {
        return Step([item, text](ScriptedEditor& e) {
            Str255 p;
            CPSetPString(p, text);
            static_cast<CPDialogTextItem*>(e.GetItem(item))->SetText(p);
            return item;
        });
    };
    // Picks an entry of the terms' pop-up, item 61, by its position.
    const auto terms = [](int32_t entry) {
        return Step([entry](ScriptedEditor& e) {
            e.PlatformItemClicked(61, entry);
            return int16_t(61);
        });
    };
    // A turn in which the user does nothing but hit an item. Hitting another item after typing is
    // how these scripts leave a field.
    const auto hit = [](int16_t item) { return Step([item](ScriptedEditor&) { return item; }); };
    // Each document starts on 3 January 2027 with terms code 1. Item 5 is its date and 63 its due
    // date. Entered as 28 February, the due date survives a move to 15 February; entered as 20
    // January, it is overtaken and becomes 15 February.
    const struct {
        const char* what;
        CPDate stored; // the due date the document holds when opened
        std::vector<Step> steps;
        CPDate due;
    } cases[] = {
        {"the date typed, Tab", 0, {type(5, "15/02/2027"), hit(7), hit(1)}, CPMakeDate(15, 2, 2027)},
        {"the date typed, OK", 0, {type(5, "15/02/2027"), hit(1)}, CPMakeDate(15, 2, 2027)},
        {"a due date entered, then the date moved before it", 0,
         {type(63, "28/02/2027"), hit(14), type(5, "15/02/2027"), hit(7), hit(1)}, CPMakeDate(28, 2, 2027)},
        {"a due date entered, then the date moved past it", 0,
         {type(63, "20/01/2027"), hit(14), type(5, "15/02/2027"), hit(7), hit(1)}, CPMakeDate(15, 2, 2027)},
        {"a due date typed before the document's date", 0, {type(63, "01/01/2027"), hit(1)}, CPMakeDate(3, 1, 2027)},
        {"\"A 30 jours\", then \"En date du\"", 0, {terms(3), terms(1), hit(1)}, CPMakeDate(3, 1, 2027)},
        {"stored before the document's date", CPMakeDate(2, 12, 2026), {hit(1)}, CPMakeDate(3, 1, 2027)},
        {"an entered one stored, the date moved before it", CPMakeDate(31, 3, 2027),
         {type(5, "15/02/2027"), hit(7), hit(1)}, CPMakeDate(31, 3, 2027)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Facture document = NewInvoice(10);
        document.header.Set(H::date, CPMakeDate(3, 1, 2027));
        document.header.Set(H::modalite, uint8_t(1));
        document.header.Set(H::echeance, c.stored);
        QLMFactureEditOptions options(document);
        ScriptedEditor editor(*group);
        // The steps are copied into the editor, so the const table is left as it was.
        editor.steps.assign(c.steps.begin(), c.steps.end());
        // A case without a stored due date is opened as a new document; one that holds a date is
        // opened as an existing one.
        ASSERT_TRUE(editor.Run(document, c.stored == 0, nullptr, options, false, 0));
        // Whatever happens to the due date, the terms end on code 1, also in the case that goes
        // through "A 30 jours" and back.
        EXPECT_EQ(document.header.Get(H::modalite), 1);
        // Two buffers, because both views are alive in the one comparison: a shared buffer would
        // hold the second date twice and the check would always pass.
        Str255 due, expected;
        EXPECT_EQ(CPPStringView(CPDateToPString(document.header.Get(H::echeance), due)),
                  CPPStringView(CPDateToPString(c.due, expected)));
    }
}

// Moved, cancelled, reopened where it was left; a document without a VAT regime takes the group's default.
TEST_F(QLMFactureDialogClassTest, TheEditorReopensWhereItWasLeftAndGivesTheDefaultVATRegime)
{
    Facture document = NewInvoice(10);
    // States the starting point: 0 means no regime, which the first pass of the loop below needs
    // to show the default being given.
    ASSERT_EQ(document.header.Get(H::regimeTva), 0);
    QLMFactureEditOptions options(document);
    // Two coordinates packed in one 32-bit value, 40 in the upper half and 60 in the lower. The
    // test treats it as a whole and compares it unchanged.
    const int32_t moved = (40 << 16) | 60;
    {
        ScriptedEditor editor(*group);
        editor.steps = {[&](ScriptedEditor& e) {
            // The move is followed by Cancel, so the position must be remembered by the group even
            // when the document's changes are dropped.
            e.MoveTo(moved);
            return int16_t(2);
        }};
        EXPECT_FALSE(editor.Run(document, false, nullptr, options, false, 0));
    }
    EXPECT_EQ(*group->GetFactureDialogPos(), moved);
    // The regime 0 becomes the default 1 on OK, while 2 is kept: the default fills a gap and does
    // not overwrite a choice.
    for (int16_t regime : {0, 2}) {
        document.header.Set(H::regimeTva, regime);
        // Starts at a value that is not the position expected, so a step that never ran could not
        // pass for a match.
        int32_t reopened = -1;
        ScriptedEditor editor(*group);
        editor.steps = {[&](ScriptedEditor& e) {
            reopened = e.GetPosition();
            return int16_t(1);
        }};
        ASSERT_TRUE(editor.Run(document, false, nullptr, options, false, 0));
        EXPECT_EQ(reopened, moved);
        EXPECT_EQ(document.header.Get(H::regimeTva), regime == 0 ? 1 : regime);
    }
}

// Plays a race on the counter: the number shown when the editor opened is used up before OK. The
// editor has to move to the next one, store it, and warn once.
TEST_F(QLMFactureDialogClassTest, ANumberTakenMeanwhileIsReplacedWithOneWarning)
{
    Facture document = NewInvoice(10);
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    std::string before, after;
    editor.steps = {[&](ScriptedEditor& e) {
                        // Item 7 is the number field, read before anything is changed.
                        before = e.Text(7);
                        Str255 date;
                        CPSetPString(date, "16/03/2026");
                        // A new day in the same month, typed to make the editor look at its
                        // proposal again when the field is left on the next turn.
                        static_cast<CPDialogTextItem*>(e.GetItem(5))->SetText(date);
                        // Another document takes the number proposed.
                        int64_t counter = 0;
                        Str255 text;
                        // With true as the last argument the number is really taken from the
                        // counter, unlike the call in Proposal.
                        group->GetNextFactureNumber(counter, CPMakeDate(15, 3, 2026), text, true);
                        return int16_t(5);
                    },
                    [](ScriptedEditor&) { return int16_t(14); },
                    [&](ScriptedEditor& e) {
                        // Leaving the date proposed again.
                        after = e.Text(7);
                        // The new number is already on screen at this point, so OK has nothing
                        // further to change and must not bring a second warning.
                        return int16_t(1);
                    }};
    ASSERT_TRUE(editor.Run(document, true, nullptr, options, false, 0));
    EXPECT_NE(before, after);
    // What the user saw last is what is stored: OK does not move on to yet another number.
    EXPECT_EQ(document.header.TextView(H::numero), after);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Attention, le numéro de facture a changé car le précédent a été utilisé !");
}

// Every road of the editor to OK, each walked twice, the documents stored as the list stores them: a number the
// program proposed is taken from the counter whatever the road (the date kept, moved to another month and back, the
// number field visited, typed over and typed back), the next proposal follows it; a number typed is kept as typed
// and takes nothing, and one another document holds is refused until the number is changed. No two documents share
// a number.
TEST_F(QLMFactureDialogClassTest, EveryRoadToOkTakesTheNumberProposedAndNoneIsGivenTwice)
{
    using Step = ScriptedEditor::Step;
    // Shared by the date and number steps below, which capture it by reference; it lives in the
    // test's scope, as long as the roads that hold those steps.
    const auto setText = [](ScriptedEditor& e, int16_t item, const std::string& text) {
        Str255 p;
        CPSetPString(p, text);
        static_cast<CPDialogTextItem*>(e.GetItem(item))->SetText(p);
    };
    const auto typeDate = [&](const char* date) {
        return Step([&setText, date](ScriptedEditor& e) {
            setText(e, 5, date);
            return int16_t(5);
        });
    };
    const auto hit = [](int16_t item) { return Step([item](ScriptedEditor&) { return item; }); };
    std::string proposedShown; // the number field as the editor opened
    // Takes a function and not a text, because the proposal and the last number given are unknown
    // when the table is built. The function is called when the step is played.
    const auto typeNumber = [&](std::function<std::string()> number) {
        return Step([&setText, number](ScriptedEditor& e) {
            setText(e, 7, number());
            return int16_t(7);
        });
    };
    // The answer -1 stands for a turn in which no item is hit: the field is read and the editor
    // simply goes on.
    const auto opened = Step([&](ScriptedEditor& e) {
        proposedShown = e.Text(7);
        return int16_t(-1);
    });
    std::string given; // a number stored before
    // What OK is expected to do: take the proposal from the counter, keep a typed number without
    // touching the counter, or refuse first and then take the proposal.
    enum Kind { kTaken, kTyped, kRefusedThenTaken };
    struct Road {
        const char* name;
        CPDate date; // the document's date at OK
        Kind kind;
        std::vector<Step> steps;
    };
    // Raised each time a typed number is made, so the two passes give MANUEL1 and MANUEL2, and the
    // check below rebuilds the same text.
    int typed = 0;
    // The order matters for the last road: the number it types first is the one the pass before
    // stored. That is MANUEL2 on its first pass, and on its second the number its own first pass
    // has just taken.
    const Road roads[] = {
        {"the date kept", CPMakeDate(15, 3, 2026), kTaken, {opened, hit(1)}},
        {"the number field visited", CPMakeDate(15, 3, 2026), kTaken, {opened, hit(7), hit(1)}},
        {"the date moved to December, Tab to the number", CPMakeDate(15, 12, 2026), kTaken,
         {opened, typeDate("15/12/2026"), hit(7), hit(1)}},
        {"the date moved, then OK", CPMakeDate(15, 12, 2026), kTaken, {opened, typeDate("15/12/2026"), hit(1)}},
        {"the date moved and back", CPMakeDate(15, 3, 2026), kTaken,
         {opened, typeDate("15/12/2026"), hit(14), typeDate("15/03/2026"), hit(7), hit(1)}},
        {"typed over, then the proposal typed back", CPMakeDate(15, 3, 2026), kTaken,
         {opened, typeNumber([] { return std::string("X"); }), typeNumber([&] { return proposedShown; }), hit(1)}},
        {"a number typed", CPMakeDate(15, 3, 2026), kTyped,
         {opened, typeNumber([&] { return "MANUEL" + std::to_string(++typed); }), hit(1)}},
        {"a number given typed, then the proposal", CPMakeDate(15, 3, 2026), kRefusedThenTaken,
         {opened, typeNumber([&] { return given; }), hit(1),
          typeNumber([&] { return proposedShown; }), hit(1)}},
    };
    // Counts the documents stored under each number, over all roads and passes, so a repeat
    // between two different roads is caught too.
    std::map<std::string, int> held;
    for (const Road& road : roads)
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(std::string(road.name) + ", pass " + std::to_string(pass));
            int64_t counter = 0;
            Str255 text;
            // Asked for the date the document will have at OK, not the one it opens with: a road
            // that ends in December is measured against December's counter.
            const std::string proposal(CPPStringView(group->GetNextFactureNumber(counter, road.date, text, false)));
            Facture document = NewInvoice(10);
            QLMFactureEditOptions options(document);
            // Messages are counted per pass, so those of the pass before are dropped.
            presenter.shown.clear();
            ScriptedEditor editor(*group);
            editor.steps.assign(road.steps.begin(), road.steps.end());
            ASSERT_TRUE(editor.Run(document, true, nullptr, options, false, 0));
            const std::string number(document.header.TextView(H::numero));
            int64_t after = 0;
            // The same date as the proposal, so the two counter values can be compared: equal when
            // a number was typed, one more when the proposal was taken.
            group->GetNextFactureNumber(after, road.date, text, false);
            if (road.kind == kTyped) {
                EXPECT_EQ(number, "MANUEL" + std::to_string(typed));
                EXPECT_EQ(after, counter) << "a number typed takes none from the counter";
            } else {
                EXPECT_EQ(number, proposal) << "the number proposed at the date of OK";
                EXPECT_EQ(after, counter + 1) << "taken from the counter";
            }
            // The message is checked against given, which still holds the number refused since it
            // is updated only at the end of the pass.
            if (road.kind == kRefusedThenTaken) {
                ASSERT_EQ(presenter.shown.size(), 1u);
                EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
                          "Le numéro « " + given + " » est déjà celui d'une autre pièce !");
            } else {
                EXPECT_EQ(presenter.shown, std::vector<std::string>{});
            }
            uint32_t position = 0;
            // Stored in the group as a real document would be. Without this the number would not
            // be found as held, and the refusal on the last road could not happen.
            group->AddFacture(document, position, false);
            given = number;
            // Counted after the increment, so 1 means that this pass is the first to use the
            // number.
            EXPECT_EQ(++held[number], 1) << number << " given twice";
        }

    // A quote's number an invoice keeps from its quote is given too: typed on a new quote, it is refused.
    Facture invoiced = NewInvoice(10);
    invoiced.header.SetText(H::numero, std::string_view("F-HIST"));
    invoiced.header.SetText(H::no_devis, std::string_view("D-HIST"));
    uint32_t position = 0;
    group->AddFacture(invoiced, position, false);
    Facture quote = NewInvoice(10);
    // Turns the invoice into a quote, whose number is kept in no_devis. The number field of the
    // editor then edits that value, as the final check shows.
    quote.header.Set(H::etat, kEtatDevis);
    quote.header.Set(H::etatDevis, uint8_t(1));
    quote.header.Set(H::date_devis, CPMakeDate(15, 3, 2026));
    QLMFactureEditOptions options(quote);
    presenter.shown.clear();
    ScriptedEditor editor(*group);
    // The first OK is refused because the stored invoice still carries D-HIST as its quote's
    // number. The second, after D-NEW is typed, closes the editor, so one message is expected in
    // all.
    editor.steps = {typeNumber([] { return std::string("D-HIST"); }), hit(1), typeNumber([] { return std::string("D-NEW"); }),
                    hit(1)};
    ASSERT_TRUE(editor.Run(quote, true, nullptr, options, false, 0));
    EXPECT_EQ(quote.header.TextView(H::no_devis), "D-NEW");
    EXPECT_EQ(presenter.shown.size(), 1u);
}

// Picks a client in an invoice that has none, then follows its name into the automatic libellé and
// its billing address into both the field shown and the document stored.
TEST_F(QLMFactureDialogClassTest, TheClientNamesTheLibelleAndGivesItsAddress)
{
    UserTiers tiers;
    tiers.Clear();
    // Type 1 is the kind that the client list shows; the test of the client pop-up further down
    // relies on the same value.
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
                        // The combo's value is the record's id, not a position in the list.
                        // Results are read on the next turn, after the editor has seen the change.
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
    // The address is copied into the document and not merely shown, so the invoice has its own
    // town beside the client's id.
    EXPECT_EQ(document.client.TextView(FactureAddress::ville), "Lyon");
}

// The client box's first entry makes a client under the clients' new name, and says it.
TEST_F(QLMFactureDialogClassTest, TheClientBoxsAddEntryNamesTheClientItMakes)
{
    Facture document = NewInvoice(10);
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    std::string first;
    editor.steps = {[&](ScriptedEditor& e) {
        auto* clients = static_cast<CPResourceSetComboItem*>(e.GetItem(9));
        Str255 text;
        // The position of the add entry is looked up through the list's own table of special
        // entries, so the test does not depend on where that row stands.
        clients->GetItemText(clients->GetEntries().entries[CPResourceSetEntries::kAdd].position, text);
        first = CPMacRomanBytesToUTF8(CPPStringView(text));
        return int16_t(2);
    }};
    editor.Run(document, true, nullptr, options, false, 0);
    EXPECT_EQ(first, "Nouveau client...");
}

// The exemption number follows the client chosen while it is the previous client's; one typed stays.
TEST_F(QLMFactureDialogClassTest, TheClientsExemptionNumberFollowsTheClientUnlessTyped)
{
    // Makes a client whose exemption number is the one thing that matters here; it returns the id
    // the steps will choose.
    const auto client = [&](const char* name, const char* nii) {
        UserTiers tiers;
        tiers.Clear();
        tiers.Set(UserTiers::type, uint8_t(1));
        tiers.SetText(UserTiers::nii, std::string_view(nii));
        return AddGroupRecord(*group->GetTiersSet(), name, tiers);
    };
    const ResID dupont = client("Dupont SA", "FR11"), martin = client("Martin", "FR22");
    Facture document = NewInvoice(10);
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    // Builds a step for a given client. The id is captured by value since the step is played after
    // this call has ended.
    const auto choose = [](ResID id) {
        return [id](ScriptedEditor& e) {
            static_cast<CPResourceSetComboItem*>(e.GetItem(9))->SetValue(id);
            return int16_t(-1);
        };
    };
    std::vector<std::string> shown;
    // Notes the exemption number, item 59, each time it is placed in the script, which gives the
    // sequence compared at the end.
    const auto look = [&](ScriptedEditor& e) {
        shown.push_back(e.Text(59));
        return int16_t(-1);
    };
    // FR11 gives way to FR22 because the field still held Dupont's number. Then EXPORT is typed:
    // it is not Martin's number, so going back to Dupont leaves it alone.
    editor.steps = {choose(dupont), look, choose(martin), look,
                    [](ScriptedEditor& e) {
                        Str255 typed;
                        static_cast<CPDialogTextItem*>(e.GetItem(59))->SetText(CPUTF8StringToPString("EXPORT", typed));
                        return int16_t(-1);
                    },
                    choose(dupont), look, [](ScriptedEditor&) { return int16_t(2); }};
    editor.Run(document, true, nullptr, options, false, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"FR11", "FR22", "EXPORT"}));
}

// A generic client's document takes the contact picked in its directory; the third party stays as stored.
TEST_F(QLMFactureDialogClassTest, AGenericClientTakesTheContactPickedInItsDirectory)
{
    // Answers for the directory: notes what the editor asked for, then fills in a company and a
    // town as if the user had picked a contact.
    struct Book : QLMTiersAddressBook {
        bool ChooseContact(QLMUserPreferences&, const QLMExternLink& link, ConstStringPtr directory,
                           ConstStringPtr prompt, FactureAddress& billing) override
        {
            asked.push_back(CPPStringToUTF8String(prompt) + " / " + CPPStringToUTF8String(directory) + " / " +
                            std::string(link.TextView(QLMExternLink::param1)));
            billing.SetText(FactureAddress::societe, std::string_view("Martin SARL"));
            billing.SetText(FactureAddress::ville, std::string_view("Nantes"));
            // True means that a contact was picked, and the editor then uses the address filled in
            // above.
            return true;
        }
        std::vector<std::string> asked;
    } book;
    // The address book is process-wide, so the one replaced is kept in order to be put back.
    QLMTiersAddressBook* previous = QLMSetTiersAddressBook(&book);
    QLMExternLink link;
    link.Clear();
    link.Set(QLMExternLink::type, uint8_t(2));
    link.SetText(QLMExternLink::param1, std::string_view("https://annuaire.example"));
    const ResID contacts = AddGroupRecord(*group->GetExternLinksSet(), "Contacts", link);
    UserTiers tiers;
    tiers.Clear();
    tiers.Set(UserTiers::type, uint8_t(1));
    // Marks the client as generic and ties it to the directory. Both its addresses say Lyon, so
    // any Nantes found later must come from the contact.
    tiers.Set(UserTiers::generique, uint8_t(1));
    tiers.Set(UserTiers::directoryID, int16_t(contacts));
    // The client has a delivery address of its own. It does not belong to the contact picked, and
    // the document is expected to end without one.
    tiers.Set(UserTiers::hasLivraison, uint8_t(1));
    FactureAddress address;
    address.Clear();
    address.SetText(FactureAddress::ville, std::string_view("Lyon"));
    tiers.Set(UserTiers::facturation, address);
    tiers.Set(UserTiers::livraison, address);
    const ResID web = AddGroupRecord(*group->GetTiersSet(), "Clients web", tiers);
    Facture document = NewInvoice(10);
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    editor.steps = {[&](ScriptedEditor& e) {
                        static_cast<CPResourceSetComboItem*>(e.GetItem(9))->SetValue(web);
                        return int16_t(-1);
                    },
                    [&](ScriptedEditor&) { return int16_t(1); }};
    const bool confirmed = editor.Run(document, true, nullptr, options, false, 0);
    // Put back before the first fatal assertion: a failure there leaves the test at once, and the
    // global would be left pointing at a local object.
    QLMSetTiersAddressBook(previous);
    ASSERT_TRUE(confirmed);
    ASSERT_FALSE(book.asked.empty());
    // The prompt names the directory, which also comes as its own argument, followed by the link's
    // first parameter: the three parts the book recorded.
    EXPECT_EQ(book.asked[0], "Veuillez choisir un client dans Contacts / Contacts / https://annuaire.example");
    EXPECT_EQ(document.client.TextView(FactureAddress::societe), "Martin SARL");
    EXPECT_EQ(document.client.TextView(FactureAddress::ville), "Nantes");
    EXPECT_FALSE(document.header.Get(H::hasLivraison));
    UserTiers stored;
    ASSERT_TRUE(group->GetTiersSet()->TryReadResource(web, &stored, int32_t(sizeof stored)));
    // Read again from the group, not from the local copy, to show that the contact's address went
    // to the document and left the shared client unchanged.
    EXPECT_EQ(stored.Get(UserTiers::facturation).TextView(FactureAddress::ville), "Lyon");
}

// A client tied to a directory: chosen in the combo box, the editor asks to
// update it from there; yes reads it again through the directory's book and
// stores it, a failure says so; a client made in the combo box is not asked.
TEST_F(QLMFactureDialogClassTest, AClientTiedToADirectoryIsUpdatedFromItOnRequest)
{
    // Plays the directory. It notes what it was asked together with the town held at that moment,
    // and either gives the town Paris or fails, as the case wants.
    struct Book : QLMTiersAddressBook {
        bool UpdateFrom(const QLMExternLink&, ConstStringPtr directory, ConstStringPtr personId,
                        ConstStringPtr companyId, UserTiers& tiers) override
        {
            asked.push_back(CPPStringToUTF8String(directory) + " / " + CPPStringToUTF8String(personId) + " / " +
                            CPPStringToUTF8String(companyId) + " / " +
                            std::string(tiers.Get(UserTiers::facturation).TextView(FactureAddress::ville)));
            // Fails before the record is touched, so in that case Lyon can only come from the
            // editor leaving the client as it was.
            if (!works)
                return false;
            FactureAddress billing = tiers.Get(UserTiers::facturation);
            billing.SetText(FactureAddress::ville, std::string_view("Paris"));
            tiers.Set(UserTiers::facturation, billing);
            return true;
        }
        bool works = true;
        std::vector<std::string> asked;
    };
    QLMExternLink link;
    link.Clear();
    link.Set(QLMExternLink::type, uint8_t(2));
    const ResID annuaire = AddGroupRecord(*group->GetExternLinksSet(), "Annuaire", link);
    // The person's identifier in the directory is a record of its own, and the client refers to it
    // by id. The editor has to follow that id to hand over the text p-17.
    QLMExternID person;
    person.Clear();
    person.SetText(QLMExternID::id, std::string_view("p-17"));
    const ResID personId = AddGroupRecord(*group->GetExternIDSet(), "Dupont SA", person);
    // With a link id of 0 the client gets neither a directory nor a person, which is the case that
    // must raise no question.
    const auto client = [&](const char* name, ResID linkId) {
        UserTiers tiers;
        tiers.Clear();
        tiers.Set(UserTiers::type, uint8_t(1));
        tiers.Set(UserTiers::externLinkID, int16_t(linkId));
        tiers.Set(UserTiers::personExternID, int16_t(linkId ? personId : 0));
        FactureAddress address;
        address.Clear();
        address.SetText(FactureAddress::ville, std::string_view("Lyon"));
        tiers.Set(UserTiers::facturation, address);
        return AddGroupRecord(*group->GetTiersSet(), name, tiers);
    };
    const ResID tied = client("Dupont SA", annuaire);
    const ResID untied = client("Martin", 0);
    const std::string question = "Voulez-vous mettre à jour le tiers à partir de Annuaire ?";
    // Separates the town shown in the editor from the one stored in the group, and counts how
    // often the directory was read.
    struct Case {
        const char* what;
        ResID chosen;
        bool made; // the client is added as the editor runs, as the combo box does
        bool yes, works;
        std::vector<std::string> asked, shown;
        const char* shownTown;
        const char* storedTown;
        size_t reads;
    };
    // In the failing case the directory is read once and then the message appears. In the last one
    // the client does have a directory but was made during the run, so nothing is asked and
    // nothing is read.
    const Case cases[] = {
        {"yes: read again and stored", tied, false, true, true, {question}, {}, "Paris", "Paris", 1},
        {"no: as stored", tied, false, false, true, {question}, {}, "Lyon", "Lyon", 0},
        {"the book fails", tied, false, true, false, {question}, {"Le tiers n'a pu être mis à jour !"}, "Lyon",
         "Lyon", 1},
        {"no directory: not asked", untied, false, true, true, {}, {}, "Lyon", "Lyon", 0},
        {"made in the combo box: not asked", 0, true, true, true, {}, {}, "Lyon", "Lyon", 0},
    };
    for (const Case& c : cases) {
        // A presenter for each case hides the fixture's, so its answer and its lists of texts
        // start fresh.
        CPRecordingPresenter presenter;
        presenter.answer = c.yes;
        Book book;
        book.works = c.works;
        QLMTiersAddressBook* previous = QLMSetTiersAddressBook(&book);
        Facture document = NewInvoice(10);
        QLMFactureEditOptions options(document);
        ScriptedEditor editor(*group);
        // A copy, because the case that makes its client learns the id only while the editor is
        // running, and the checks after the run read the record under that id.
        ResID chosen = c.chosen;
        std::string town;
        editor.steps = {[&](ScriptedEditor& e) {
                            if (c.made)
                                chosen = client("Nouveau client", annuaire);
                            static_cast<CPResourceSetComboItem*>(e.GetItem(9))->SetValue(chosen);
                            return int16_t(-1);
                        },
                        [&](ScriptedEditor& e) {
                            town = e.Text(30);
                            // Cancel drops the invoice but not the update: the first case still
                            // expects Paris in the stored client, which means the client was
                            // written when the question was answered.
                            return int16_t(2);
                        }};
        editor.Run(document, true, nullptr, options, false, 0);
        // Undone before the checks, as one of them is fatal and the book ends with this pass of
        // the loop.
        QLMSetTiersAddressBook(previous);
        std::vector<std::string> asked, shown;
        for (const std::string& text : presenter.asked)
            asked.push_back(CPMacRomanBytesToUTF8(text));
        for (const std::string& text : presenter.shown)
            shown.push_back(CPMacRomanBytesToUTF8(text));
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(town, c.shownTown) << c.what;
        ASSERT_EQ(book.asked.size(), c.reads) << c.what;
        if (c.reads) {
            // The company's identifier is empty, hence the gap between two slashes, and Lyon shows
            // that the book received the client as stored.
            EXPECT_EQ(book.asked[0], "Annuaire / p-17 /  / Lyon") << c.what;
        }
        UserTiers stored;
        ASSERT_TRUE(group->GetTiersSet()->TryReadResource(chosen, &stored, int32_t(sizeof stored)));
        EXPECT_EQ(stored.Get(UserTiers::facturation).TextView(FactureAddress::ville), c.storedTown) << c.what;
        if (c.reads && c.works) {
            // Back as it was for the next case.
            FactureAddress address = stored.Get(UserTiers::facturation);
            address.SetText(FactureAddress::ville, std::string_view("Lyon"));
            stored.Set(UserTiers::facturation, address);
            // Without this write the next case would start from Paris, and its expected Lyon would
            // fail for a reason unrelated to it.
            group->GetTiersSet()->WriteResource(chosen, &stored, int32_t(sizeof stored));
        }
    }
}

// Confirmed, a document whose billing address and common discount differ from
// its client's offers to take them into the client, then to write the client
// into its directory; each answer no leaves that part as it was.
TEST_F(QLMFactureDialogClassTest, TheConfirmedDocumentOffersItsAddressAndDiscountToTheClient)
{
    // Receives the client written back to the directory and keeps its town, which tells whether
    // the write came after the new address was taken in.
    struct Book : QLMTiersAddressBook {
        bool Update(const UserTiers& tiers, const QLMExternLink&, ConstStringPtr directory, StringPtr, StringPtr) override
        {
            written.push_back(CPPStringToUTF8String(directory) + " / " +
                              std::string(tiers.Get(UserTiers::facturation).TextView(FactureAddress::ville)));
            return true;
        }
        std::vector<std::string> written;
    };
    QLMExternLink link;
    link.Clear();
    link.Set(QLMExternLink::type, uint8_t(2));
    const ResID annuaire = AddGroupRecord(*group->GetExternLinksSet(), "Annuaire", link);
    // With yes, the questions about the address and the discount are followed by one about the
    // directory. With no, the client has not changed and that third question is not asked.
    const struct {
        bool yes;
        std::vector<std::string> asked;
        const char* town;
        int16_t remise;
        std::vector<std::string> written;
    } cases[] = {
        {true,
         {"Voulez-vous mettre à jour l'adresse de facturation de la fiche client ?",
          "Voulez-vous mettre à jour la remise de la fiche client ?", "Voulez-vous mettre à jour le tiers dans Annuaire ?"},
         "Paris", 10, {"Annuaire / Paris"}},
        {false,
         {"Voulez-vous mettre à jour l'adresse de facturation de la fiche client ?",
          "Voulez-vous mettre à jour la remise de la fiche client ?"},
         "Lyon", 0, {}},
    };
    for (const auto& c : cases) {
        UserTiers tiers;
        tiers.Clear();
        tiers.Set(UserTiers::type, uint8_t(1));
        tiers.Set(UserTiers::externLinkID, int16_t(annuaire));
        FactureAddress address;
        address.Clear();
        address.SetText(FactureAddress::ville, std::string_view("Lyon"));
        tiers.Set(UserTiers::facturation, address);
        // A new client for each case, so the changes accepted in the first do not reach the
        // second.
        const ResID dupont = AddGroupRecord(*group->GetTiersSet(), "Dupont SA", tiers);
        Facture document = NewInvoice(10);
        document.header.Set(H::client, dupont);
        document.header.SetText(H::libelle, std::string_view("Travaux"));
        // The document starts with the client's own address: the one difference will be the town
        // typed in the step.
        document.client = address;
        // The single line's discount of 10 is thereby common to the whole document, while the
        // client has 0. That difference is what brings the second question.
        document.lignes[0].Set(LigneFacture::remise, 10.0);
        CPRecordingPresenter presenter;
        presenter.answer = c.yes;
        Book book;
        QLMTiersAddressBook* previous = QLMSetTiersAddressBook(&book);
        QLMFactureEditOptions options(document);
        ScriptedEditor editor(*group);
        editor.steps = {[](ScriptedEditor& e) {
            Str255 town;
            // Item 30 is the town of the billing address. Paris is typed and confirmed in the same
            // turn.
            static_cast<CPDialogTextItem*>(e.GetItem(30))->SetText(CPUTF8StringToPString("Paris", town));
            return int16_t(1);
        }};
        const bool confirmed = editor.Run(document, false, nullptr, options, false, 0);
        // Undone ahead of the fatal assertion, so a failed run cannot leave the local book
        // installed.
        QLMSetTiersAddressBook(previous);
        ASSERT_TRUE(confirmed);
        std::vector<std::string> asked;
        for (const std::string& text : presenter.asked)
            asked.push_back(CPMacRomanBytesToUTF8(text));
        EXPECT_EQ(asked, c.asked) << c.yes;
        EXPECT_EQ(document.client.TextView(FactureAddress::ville), "Paris") << "the document keeps what was typed";
        UserTiers stored;
        ASSERT_TRUE(group->GetTiersSet()->TryReadResource(dupont, &stored, int32_t(sizeof stored)));
        EXPECT_EQ(stored.Get(UserTiers::facturation).TextView(FactureAddress::ville), c.town) << c.yes;
        // Answered no, the client keeps its 0 although the document's line is at 10.
        EXPECT_EQ(stored.Get(UserTiers::remise), c.remise) << c.yes;
        EXPECT_EQ(book.written, c.written) << c.yes;
    }
}

// Opens an invoice of 20 as a part that may not exceed 10, the last two arguments of Run. Both OK
// and Cancel are turned down, each with its own message.
TEST_F(QLMFactureDialogClassTest, ADividedPartCannotExceedWhatIsStillDue)
{
    Facture document = NewInvoice(20);
    document.header.SetText(H::libelle, std::string_view("Travaux"));
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    bool stayed = false;
    // The second step being reached at all is the proof that the first OK did not close the
    // editor.
    editor.steps = {[](ScriptedEditor&) { return int16_t(1); },
                    [&](ScriptedEditor&) {
                        stayed = true;
                        return int16_t(2);
                    }};
    // The number was taken by the first OK: Cancel is refused too.
    EXPECT_THROW(editor.Run(document, true, nullptr, options, true, 10), std::runtime_error);
    EXPECT_TRUE(stayed);
    // One message for the OK and one for the Cancel, in that order.
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Vous ne pouvez pas diviser une facture sur la partie déjà payée !");
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[1]), "Vous ne pouvez pas annuler une pièce déjà éditée !");
}

// The client pop-up holds the group's clients: no supplier, employee or other third party.
TEST_F(QLMFactureDialogClassTest, TheClientPopUpListsTheClientsOnly)
{
    // Type 1 marks the clients. The others are mixed between them, so a list that merely stopped
    // at the first other kind would miss Martin.
    const struct {
        const char* name;
        uint8_t type;
    } tiers[] = {{"Minoterie Dubois", 2}, {"Dupont SA", 1}, {"Emballages Petit", 2}, {"Paul", 3}, {"Martin", 1},
                 {"Divers", 4}};
    std::vector<std::string> names;
    for (const auto& t : tiers) {
        UserTiers record;
        record.Clear();
        record.Set(UserTiers::type, t.type);
        AddGroupRecord(*group->GetTiersSet(), t.name, record);
        names.emplace_back(t.name);
    }
    Facture document = NewInvoice(10);
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    std::vector<std::string> listed;
    editor.steps = {[&](ScriptedEditor& e) {
        auto& combo = *static_cast<CPResourceSetComboItem*>(e.GetItem(9));
        for (int16_t i = 1; i <= combo.CountItems(); ++i) {
            Str255 text;
            combo.GetItemText(i, text);
            const std::string entry = CPMacRomanBytesToUTF8(std::string(CPPStringView(text)));
            // The combo also has entries that are no third party, such as the one that adds a
            // client. Keeping the names created above leaves those out of the comparison.
            if (std::find(names.begin(), names.end(), entry) != names.end())
                listed.push_back(entry);
        }
        return int16_t(2);
    }};
    editor.Run(document, false, nullptr, options, false, 0);
    EXPECT_EQ(listed, (std::vector<std::string>{"Dupont SA", "Martin"}));
}

// The third party's dialog, noting the name and the kind it opens with.
class NamingDialogs : public QLMUserRecordDialogs {
public:
    // Notes the dialog's opening state and confirms it unchanged, so the record is stored with the
    // name and the type it was opened with.
    bool RunTiersDialog(QLMUserPreferences&, StringPtr name, UserTiers& record, StringPtr, StringPtr, bool) override
    {
        opened.push_back(CPMacRomanBytesToUTF8(std::string(CPPStringView(name))) + ", type " +
                         std::to_string(record.Get(UserTiers::type)));
        return true;
    }
    std::vector<std::string> opened;
};

// A fixture apart from the editor's, since the third party's dialog has to be known when the group
// opens.
class QLMFactureClientsTest : public QLM3UserTest {
protected:
    // The comma expression sets the dialogs first and opens the group second. The field
    // tiersDialogs is declared before group, so it already exists when its address is taken.
    QLMFactureClientsTest() : group((recordDialogs = &tiersDialogs, Open(true))) {}

    QLMCocoaDialogs dialogDefinitions;
    QLMMenuDefinitions menuDefinitions;
    NamingDialogs tiersDialogs;
    std::unique_ptr<QLM3UserPreferences> group;
};

// "Ajouter" of the editor's list of clients opens "Tiers" on a client named "Nouveau client", as the clients'
// list's "+" does; the client is stored under that name.
TEST_F(QLMFactureClientsTest, AClientAddedFromTheEditorsListIsNamedNouveauClient)
{
    // The clients the editor's combo box lists, as its "Clients…" list shows them.
    QLMUserClientsSet clients(group->GetTiersSet());
    // The set shown is a wrapper made around clients and is held here for the whole test, because
    // the list below works on it by reference.
    const std::unique_ptr<CPMenuResourceSet> shown = QLMMakeMenuSet(&clients);
    Str255 title;
    // Two things at once: the label of the set becomes the dialog's title, and title keeps it for
    // the check on the next line.
    CPChooseResourceSetDialog list(shown->GetLabel3(title), nullptr, *shown, true, nullptr, false);
    EXPECT_EQ(CPMacRomanBytesToUTF8(std::string(CPPStringView(title))), "Clients");
    list.DoAdd();
    EXPECT_EQ(tiersDialogs.opened, std::vector<std::string>{"Nouveau client, type 1"});
    // Counted through the clients' set, so the new record must not only exist but also be of the
    // kind that set lists.
    ASSERT_EQ(clients.CountResources(), 1);
    Str255 name;
    clients.GetNameAtIndex(1, name);
    EXPECT_EQ(CPMacRomanBytesToUTF8(std::string(CPPStringView(name))), "Nouveau client");
}

// A payment of the whole balance is taken to the cent, by "du solde" or typed, whatever hair the sums of the
// lines and the payments before leave on the balance; it leaves 0,00. A cent more is refused and replaced by the
// balance.
TEST_F(QLMFactureDialogClassTest, APaymentOfTheWholeBalanceIsTakenToTheCent)
{
    // Balance is what the field must propose, above is the same amount plus one cent; both are
    // written as the user reads and types them.
    struct Case {
        std::vector<std::pair<double, double>> lines; // quantity, unit price
        double paid;
        const char* balance;
        const char* above;
    };
    // Each line is rounded before the sum. In the third case 7 x 1,1234 gives 7,86 and 3 x 2,005
    // gives 6,02, in all 13,88. In the last, 240,00 and 1,67 less 100 leave 141,67.
    const Case cases[] = {
        {{{1, 1761.08}}, 1000, "761,08", "761,09"},
        {{{1, 1761.08}}, 1500, "261,08", "261,09"},
        {{{7, 1.1234}, {3, 2.005}}, 0, "13,88", "13,89"},
        {{{1, 0.1}, {1, 0.2}, {1, 0.3}}, 0.5, "0,10", "0,11"},
        {{{12, 19.9999}, {5, 0.333}}, 100, "141,67", "141,68"},
    };
    // Types into a field without reporting a hit, so each step decides for itself what is hit
    // afterwards.
    const auto text = [](ScriptedEditor& e, int16_t item, const char* typed) {
        Str255 value;
        static_cast<CPDialogTextItem*>(e.GetItem(item))->SetText(CPUTF8StringToPString(typed, value));
    };
    // "Créer l'opération…", then "Ajouter un règlement partiel ou total" checked as a click does.
    const auto check = [](int16_t item) {
        return [item](ScriptedEditor& e) {
            // The box is ticked first and its number returned second, as the editor reads the new
            // state when it handles the hit.
            static_cast<CPDialogCheckBox*>(e.GetItem(item))->SetValue(true);
            return item;
        };
    };
    // The invoice F27010001 of the case's lines; each payment before came off the balance as the list's update takes it.
    const auto invoice = [&](const Case& c) {
        Facture document = NewInvoice(0);
        // Drops the line that NewInvoice put in, so the total comes from the case's lines alone.
        document.lignes.clear();
        document.header.SetText(H::numero, std::string_view("F27010001"));
        document.header.SetText(H::libelle, std::string_view("Facture"));
        double total = 0;
        for (const auto& [quantity, price] : c.lines) {
            LigneFacture l;
            InitLigneFacture(l);
            l.SetText(LigneFacture::reference, std::string_view("A"));
            l.Set(LigneFacture::quantity, quantity);
            l.Set(LigneFacture::pu, price);
            document.lignes.push_back(l);
            // Line amounts are rounded one by one, but their sum stays a plain sum of doubles.
            total += CPRoundToDecimals(2, quantity * price);
        }
        // The balance is deliberately left unrounded: the tiny remainder of the subtraction is
        // what the editor has to cope with here.
        document.header.Set(H::solde, total - c.paid);
        return document;
    };
    for (const Case& c : cases) {
        // The same payment by the two ways the user has: the button, item 85, and the amount typed
        // in item 87.
        for (const bool typed : {false, true}) {
            Facture document = invoice(c);
            QLMFactureEditOptions options(document);
            presenter.shown.clear();
            ScriptedEditor editor(*group);
            std::string shownBalance;
            editor.steps = {check(70), check(81),
                            [&](ScriptedEditor& e) {
                                // Read before either way is taken, so it is the amount that the
                                // editor proposes by itself.
                                shownBalance = e.Text(87);
                                if (!typed)
                                    return int16_t(85);
                                text(e, 87, c.balance);
                                return int16_t(87);
                            },
                            [](ScriptedEditor&) { return int16_t(1); }};
            const std::string what = std::string(c.balance) + (typed ? " typed" : " du solde");
            ASSERT_TRUE(editor.Run(document, false, nullptr, options, false, 0)) << what;
            EXPECT_TRUE(presenter.shown.empty()) << what;
            EXPECT_EQ(shownBalance, c.balance) << what << ": the amount proposed";
            EXPECT_TRUE(options.addPayment) << what;
            EXPECT_TRUE(options.wholeBalance) << what;
            // Subtracts as the booking of the payment would. The result may be a hair away from 0,
            // so it is judged by CPAmountIsZero and not by equality.
            const double left = document.header.Get(H::solde) - options.amount;
            EXPECT_TRUE(CPAmountIsZero(left)) << what << ": " << left;
            // The text is checked as well, because a remainder a hair below 0 could still print
            // with a minus sign.
            EXPECT_EQ(CPAmountToFixedText(left, 2), "0.00") << what;
        }

        // A cent above the balance: refused, the balance put back in its place, then taken.
        Facture document = invoice(c);
        QLMFactureEditOptions options(document);
        presenter.shown.clear();
        ScriptedEditor editor(*group);
        std::string putBack;
        // After the amount is typed, the first OK is refused and the balance is put back in the
        // field. The last step reads it there and confirms again, this time with success.
        editor.steps = {check(70), check(81),
                        [&](ScriptedEditor& e) {
                            text(e, 87, c.above);
                            return int16_t(87);
                        },
                        [](ScriptedEditor&) { return int16_t(1); },
                        [&](ScriptedEditor& e) {
                            putBack = e.Text(87);
                            return int16_t(1);
                        }};
        ASSERT_TRUE(editor.Run(document, false, nullptr, options, false, 0)) << c.above;
        // One message for the refused OK. The second OK adds none, so the amount put back was
        // accepted without further remark.
        ASSERT_EQ(presenter.shown.size(), 1u) << c.above;
        EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]), "Le règlement ne peut être supérieur au solde de la facture !");
        EXPECT_EQ(putBack, c.balance) << c.above;
    }
}

// An invoice settled by payments reads as an invoice when its balance is the hair that subtracting the payments as
// doubles leaves (below 0 as well as above): its automatic libellé, its title, and "Facture…", which opens the
// chooser on the invoice's template and not the credit note's.
TEST_F(QLMFactureDialogClassTest, ASettledInvoiceWhoseBalanceIsAHairReadsAsAnInvoice)
{
    struct Case {
        std::vector<std::pair<double, double>> lines; // quantity, unit price
        std::vector<double> payments;
    };
    // The payments add up to the rounded total in each case. In the first, 0.3 less 0.1 less 0.2
    // leaves about -2.8e-17 as doubles, a balance that a plain test against 0 would take for a
    // credit.
    const Case cases[] = {
        {{{1, 0.3}}, {0.1, 0.2}},
        {{{1, 1761.08}}, {1000, 500, 261.08}},
        {{{7, 1.1234}, {3, 2.005}}, {13.58, 0.1, 0.2}},
        {{{3, 0.033}, {1, 0.0125}}, {0.1, 0.01}},
        {{{2, 12.3456}, {1, 0.005}}, {24.6, 0.1}},
    };
    const std::filesystem::path templates = fDir / "Documents" / "Mod\xC3\xA8les" / "Factures";
    std::filesystem::create_directories(templates);
    // Two templates, so the chooser has a real choice to make and the entry it preselects says
    // which kind of document it took this for.
    for (const char* name : {"Avoir.fodt", "Facture.fodt"})
        CPWriteTextFile(templates / name, "x");
    for (const Case& c : cases) {
        Facture document = NewInvoice(0);
        document.lignes.clear();
        double balance = 0;
        for (const auto& [quantity, price] : c.lines) {
            document.lignes.push_back(Line(quantity, price));
            balance += CPRoundToDecimals(2, quantity * price);
        }
        for (const double paid : c.payments)
            balance -= paid;
        const std::string what = "balance left " + ::testing::PrintToString(balance);
        // Guards the data of the test: if the doubles happened to cancel out exactly, the case
        // would prove nothing about a hair.
        ASSERT_FALSE(balance == 0) << what << ": not a hair";
        document.header.Set(H::solde, balance);
        document.header.Set(H::soldee, uint8_t(1));

        // New, as a copy made of it is: the libellé proposed and the title.
        std::string title, libelle;
        {
            // The editor works on a copy, so the original still has no number or libellé from this
            // run when the second half sets them.
            Facture copy = document;
            QLMFactureEditOptions options(copy);
            ScriptedEditor editor(*group);
            editor.steps = {[&](ScriptedEditor& e) {
                title = e.Title();
                libelle = e.Text(12);
                return int16_t(2);
            }};
            editor.Run(copy, true, nullptr, options, false, 0);
        }
        EXPECT_EQ(libelle, "Facture") << what;
        // Searching backwards from position 0 can match at the very start only, so this reads as
        // "begins with".
        EXPECT_EQ(title.rfind("Facture n° ", 0), 0u) << what << ": " << title;

        // Reopened with its number: "Facture…" opens the chooser on the invoice's template (2nd, after "Avoir").
        document.header.SetText(H::numero, std::string_view("F27010001"));
        document.header.SetText(H::libelle, std::string_view("Facture"));
        QLMFactureEditOptions options(document);
        ScriptedEditor editor(*group);
        // The list gathers over the cases, so it is cleared for the check that the chooser opened
        // once.
        dialogs.preselected.clear();
        dialogs.chosen = 0;
        // Item 49 is the "Facture…" button. The second turn cancels the editor, whose document is
        // of no further use.
        editor.steps = {[](ScriptedEditor&) { return int16_t(49); }, [](ScriptedEditor&) { return int16_t(2); }};
        editor.Run(document, false, nullptr, options, false, 0);
        ASSERT_EQ(dialogs.preselected.size(), 1u) << what;
        EXPECT_EQ(dialogs.preselected[0], 2) << what << ": the chooser opened on the credit note's template";
    }
}

// "Facture…" of each of two invoices that hold one number opens that invoice's own file, named after the number and
// its id, never the file of the number alone that neither can tell its own; a new document given that number makes
// none before it is stored, and says why.
TEST_F(QLMFactureDialogClassTest, EachOfTwoInvoicesOfOneNumberOpensItsOwnFile)
{
    const std::filesystem::path templates = fDir / "Documents" / "Mod\xC3\xA8les" / "Factures";
    std::filesystem::create_directories(templates);
    // One template is enough for a document to be made, so the new invoice at the end of the test
    // is not stopped for lack of one.
    CPWriteTextFile(templates / "Facture.fodt", "x");
    std::vector<uint32_t> ids;
    for (int i = 0; i < 2; ++i) {
        Facture document = NewInvoice(10);
        document.header.SetText(H::numero, std::string_view("F1"));
        document.header.SetText(H::libelle, std::string_view("Facture"));
        uint32_t position = 0;
        group->AddFacture(document, position, false);
        // The id is read after the invoice was added, for it is the stored document's id that goes
        // into its file's name.
        ids.push_back(document.header.Get(H::header).Get(UserDataHeader::dataID));
    }
    const std::filesystem::path invoices = fDir / "Documents" / "Factures";
    std::filesystem::create_directories(invoices);
    std::vector<std::string> files;
    // Three files: the number alone, then the number with each invoice's id in brackets. Since the
    // first exists as well, opening it by mistake is possible and would be seen.
    for (const std::string& name : {std::string("F1"), "F1 (" + std::to_string(ids[0]) + ")",
                                   "F1 (" + std::to_string(ids[1]) + ")"}) {
        CPWriteTextFile(invoices / (name + ".pdf"), "%PDF");
        files.push_back((invoices / (name + ".pdf")).string());
    }
    FactureHeader h;
    uint32_t position = 0;
    std::vector<std::string> opened;
    // Walks the stored invoices by their headers. The position moves on with each call and is what
    // ReadFacture needs to read the full document.
    for (bool more = group->GetFirstFactureHeader(h, position); more; more = group->GetNextFactureHeader(h, position)) {
        Facture document(group.get());
        group->ReadFacture(position, document);
        QLMFactureEditOptions options(document);
        container.opened.clear();
        ScriptedEditor editor(*group);
        editor.steps = {[](ScriptedEditor&) { return int16_t(49); }, [](ScriptedEditor&) { return int16_t(2); }};
        editor.Run(document, false, nullptr, options, false, 0);
        // Collected over both editors, so an invoice that opened no file or two would change the
        // list compared below.
        opened.insert(opened.end(), container.opened.begin(), container.opened.end());
    }
    // Leaves out files[0], the file of the number alone, which both invoices could claim.
    EXPECT_EQ(opened, (std::vector<std::string>{files[1], files[2]}));

    // Built in memory with a number that two stored invoices hold, and never added to the group:
    // it has no stored id that could tell its file apart.
    Facture typed = NewInvoice(10);
    typed.header.SetText(H::numero, std::string_view("F1"));
    typed.header.SetText(H::libelle, std::string_view("Facture"));
    QLMFactureEditOptions options(typed);
    container.opened.clear();
    presenter.shown.clear();
    ScriptedEditor editor(*group);
    editor.steps = {[](ScriptedEditor&) { return int16_t(49); }, [](ScriptedEditor&) { return int16_t(1); }};
    editor.Run(typed, true, nullptr, options, false, 0);
    EXPECT_TRUE(container.opened.empty());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Le numéro « F1 » est déjà celui d'une autre pièce : validez d'abord celle-ci pour en faire le document.");
}

// Reopened once its operation is made, an invoice says so where it offered to make it; an account the group no
// longer has is said.
TEST_F(QLMFactureDialogClassTest, ABookedInvoiceSaysItsOperationIsMade)
{
    UserCompte compte;
    InitUserCompte(compte);
    const ResID banque = AddGroupRecord(*group->GetRudavarSet(), "Banque", compte);
    // The second case has an account but no operation yet. The third has an operation on an id
    // that no account bears, 40 beyond the one created, so it keeps the offering caption and adds
    // an alert.
    const struct {
        ResID account;
        int32_t operation;
        const char* caption;
        const char* alert;
    } cases[] = {
        {banque, 12, "Opération générée sur le compte bancaire", nullptr},
        {banque, 0, "Créer l'opération après validation sur le compte", nullptr},
        {ResID(banque + 40), 12, "Créer l'opération après validation sur le compte",
         "Impossible d'identifier le compte sur lequel la facture a été comptabilisée !"},
    };
    for (const auto& c : cases) {
        Facture document = NewInvoice(10);
        document.header.SetText(H::numero, std::string_view("F27010001"));
        document.header.SetText(H::libelle, std::string_view("Facture"));
        document.header.Set(H::compte, int16_t(c.account));
        document.header.Set(H::operation, c.operation);
        QLMFactureEditOptions options(document);
        presenter.shown.clear();
        ScriptedEditor editor(*group);
        std::string caption;
        bool checked = false;
        editor.steps = {[&](ScriptedEditor& e) {
            Str255 title;
            static_cast<CPDialogControlItem*>(e.GetItem(70))->GetTitle(title);
            caption = CPMacRomanBytesToUTF8(std::string(CPPStringView(title)));
            // Item 70 is the box that offers to create the operation. It is ticked as soon as an
            // operation is recorded, even when its account cannot be found.
            checked = static_cast<CPDialogCheckBox*>(e.GetItem(70))->GetValue();
            return int16_t(2);
        }};
        editor.Run(document, false, nullptr, options, false, 0);
        EXPECT_EQ(caption, c.caption) << c.account << " " << c.operation;
        EXPECT_EQ(checked, c.operation != 0);
        // Checks the count in both directions: a case without an expected alert must show none.
        ASSERT_EQ(presenter.shown.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]), c.alert);
        }
    }
}

// The "Articles" tab: three catalogue articles, ABC1 and AB2 at 20 % and C3 at 5.5 % with a bar code.
class QLMFactureLinesTest : public QLMFactureDialogClassTest {
protected:
    QLMFactureLinesTest()
    {
        // Rates come before the articles, which are created with the rates' ids.
        rate20 = AddRate("TVA 20", 20);
        rate55 = AddRate("TVA 5,5", 5.5);
        // Prices of 10, 5 and 3 make the totals easy to follow: 15 at 20 % and 3 at 5.5 %.
        abc1 = AddArticle("Premier", "ABC1", 10, rate20, "");
        ab2 = AddArticle("Second", "AB2", 5, rate20, "");
        // The one article with a bar code, so a scan can lead to no other.
        c3 = AddArticle("Troisième", "C3", 3, rate55, "3760000000011");
    }
    // The rate is given in percent, 20 for 20 %, and the id of the new record is returned for the
    // articles to refer to.
    ResID AddRate(const char* name, double taux)
    {
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, taux);
        rate.Set(TauxTVA::affectation, uint8_t(1));
        return AddGroupRecord(*group->GetTauxTVASet(), name, rate);
    }
    ResID AddArticle(const char* name, const char* reference, double pu, ResID rate, const char* barCode)
    {
        Article a;
        InitArticle(a);
        a.SetText(Article::reference, std::string_view(reference));
        a.SetText(Article::codeBarre, std::string_view(barCode));
        a.Set(Article::pu, pu);
        a.Set(Article::tva, int16_t(rate));
        // Puts the article in the catalogue, the articles that the designation's pop-up and the
        // reference field offer.
        a.Set(Article::catalogue, uint8_t(1));
        return AddGroupRecord(*group->GetArticlesSet(), name, a);
    }
    // Item 37, the pop-up beside the line's designation. Besides articles it holds actions on
    // lines and special kinds of line, each found through its own position method.
    static QLMFactureDesignationPopUpItem& PopUp(ScriptedEditor& e)
    {
        return *dynamic_cast<QLMFactureDesignationPopUpItem*>(e.GetItem(37));
    }
    // Item 35, the reference of the line being entered, cast to its own class for the completion
    // calls that a plain text item lacks.
    static QLMFactureReferenceItem& Reference(ScriptedEditor& e)
    {
        return *dynamic_cast<QLMFactureReferenceItem*>(e.GetItem(35));
    }
    static QLMFactureLignesListItem& Grid(ScriptedEditor& e) { return *dynamic_cast<QLMFactureLignesListItem*>(e.GetItem(44)); }
    // A pick in the designation pop-up, as the platform reports it.
    static int16_t Pick(ScriptedEditor& e, int16_t position)
    {
        // The clicked value has to be set before the item's number is returned, because the editor
        // reads it when it handles the hit.
        PopUp(e).SetClickedValue(position);
        return 37;
    }
    // Lists the lines of the document being edited, before any OK has stored them. A line without
    // a reference still leaves its place, so an empty first line shows as a leading comma.
    static std::string References(ScriptedEditor& e)
    {
        std::string out;
        const auto& lines = e.GetWorkingDocument().lignes;
        for (size_t i = 0; i < lines.size(); ++i)
            out += (i ? "," : "") + std::string(lines[i].TextView(LigneFacture::reference));
        return out;
    }
    // Joins two of the four texts, the VAT by rate and the overall totals. With no VAT the first
    // part is empty, and the result begins with a space and the bar.
    static std::string Totals(ScriptedEditor& e)
    {
        Str255 vat, margin, eco, totals;
        dynamic_cast<QLMFactureTotauxItem*>(e.GetItem(45))->GetTexts(vat, margin, eco, totals);
        return CPMacRomanBytesToUTF8(std::string(CPPStringView(vat))) + " | " +
               CPMacRomanBytesToUTF8(std::string(CPPStringView(totals)));
    }

    ResID rate20 = 0, rate55 = 0, abc1 = 0, ab2 = 0, c3 = 0;
};

// Each text of a grid row drawn inside its column: the VAT rate's name whole,
// no figure reaching into the column before it.
TEST_F(QLMFactureLinesTest, EachTextOfAGridRowStaysInItsColumn)
{
    // A rate with a long name of its own, to put the VAT column's width to the test.
    const ResID normal = AddRate("Taux normal", 20);
    Facture document(group.get());
    document.header.Set(H::etat, kEtatFacture);
    document.header.Set(H::date, CPMakeDate(15, 3, 2026));
    LigneFacture line;
    InitLigneFacture(line);
    line.Set(LigneFacture::article, int16_t(abc1));
    line.SetText(LigneFacture::reference, std::string_view("ABC1"));
    line.SetText(LigneFacture::libelle, std::string_view("Premier"));
    // Chosen for wide figures: 1234.5 x 12.5 is 15431.25, and less 10 % it is 13888.125, drawn as
    // 13888,13.
    line.Set(LigneFacture::quantity, 1234.5);
    line.Set(LigneFacture::pu, 12.5);
    line.Set(LigneFacture::tauxTVA, int16_t(normal));
    line.Set(LigneFacture::remise, 10);
    document.lignes.push_back(line);
    Article article;
    group->GetArticlesSet()->TryReadResource(abc1, &article, int32_t(sizeof article));
    // Two decimals for the article's quantities, so 1234.5 is drawn as 1234,50, one character
    // wider. The record is read, changed and written back to keep its other fields.
    article.Set(Article::decimalesQte, int16_t(2));
    group->GetArticlesSet()->WriteResource(abc1, &article, int32_t(sizeof article));
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    const Rect row{0, 0, 17, 576};
    CPRecordingGraphicEnv env(Rect{0, 0, 20, 600});
    // The row is drawn inside the run, while the grid holds the document's lines, and Cancel then
    // ends it.
    editor.steps = {[&](ScriptedEditor& e) {
        Grid(e).DrawRow(env, 0, row, false);
        return int16_t(2);
    }};
    EXPECT_FALSE(editor.Run(document, true, nullptr, options, false, 0));
    // Eight edges bound seven columns: column n lies between edges n and n + 1.
    int16_t edges[8];
    QLMFactureDialogClass::GetColumnEdges(row.right, edges);
    std::vector<std::string> drawn;
    for (const auto& c : env.Only("text")) {
        drawn.push_back(c.text);
        // Counts characters, not bytes, so an accented letter is as wide as any other. The
        // recording environment gives each the same width.
        const double width = env.charWidth * double(CPUTF8ToU32(c.text).size());
        int column = 0;
        // Finds the column in which the text starts. One pixel of tolerance lets a text that
        // begins just left of an edge count for the column after it.
        while (column < 6 && c.from.x >= edges[column + 1] - 1)
            ++column;
        // A right-aligned figure's start lies in its column, as its end does.
        int last = column;
        // Carries on from that column to the one where the text ends. Ending further right than it
        // started means that the text overflows.
        while (last < 6 && c.from.x + width > edges[last + 1])
            ++last;
        EXPECT_EQ(last, column) << c.text << " from " << c.from.x;
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"ABC1", "Premier", "1234,50", "12,5000", "Taux normal", "10", "13888,13"}));
}

// Goes through the line entry in one sitting: completion by reference, new lines from the pop-up,
// a sub-total, then removal, insertion and dragging of rows. Each step starts from the lines the
// one before left.
TEST_F(QLMFactureLinesTest, TheLineEntryCompletesAndWritesLinesWithTheirTotals)
{
    Facture document(group.get());
    document.header.Set(H::etat, kEtatFacture);
    document.header.Set(H::date, CPMakeDate(15, 3, 2026));
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    std::string completed, second, wrapped, totals, subTotal;
    // Set to a value that is no style in use here, so the check for bold cannot pass unless
    // GetRowTexts filled it.
    int subTotalStyle = -1;
    double balance = 0;
    editor.steps = {
        // "AB" completes to ABC1, then AB2, and the line entry follows the match.
        [&](ScriptedEditor& e) {
            QLMFactureReferenceItem& ref = Reference(e);
            Str255 typed;
            // Two matches, ABC1 and AB2; C3 does not begin with the letters typed. Matches are
            // numbered from 1.
            EXPECT_EQ(ref.FindMatches(CPSetPString(typed, "AB")), 2);
            Str255 match;
            ref.GetMatch(1, match);
            completed = std::string(CPPStringView(match));
            // Shows the first match in the entry, which the up arrow then has to start from.
            ref.ShowMatch(1);
            // The up arrow from the first match shows the last one.
            unsigned char up = kCPKeyUp;
            ref.HandleKey(0, up);
            // The designation beside the reference changes too, from the first article's to the
            // second's, without the line having been confirmed.
            second = e.Text(35) + " " + e.Text(36);
            // Back to the first match before the field is reported as hit, so it is ABC1 that goes
            // into the first line.
            ref.ShowMatch(1);
            return int16_t(35);
        },
        [&](ScriptedEditor& e) { return Pick(e, PopUp(e).ActionPosition(1)); },
        [&](ScriptedEditor& e) { return Pick(e, PopUp(e).ArticlePosition(int16_t(ab2))); },
        [&](ScriptedEditor& e) { return Pick(e, PopUp(e).ActionPosition(1)); },
        [&](ScriptedEditor& e) { return Pick(e, PopUp(e).ArticlePosition(int16_t(c3))); },
        [&](ScriptedEditor& e) {
            // Read with three lines: 10 + 5 + 3 is 18,00. VAT is 3,00 on the 15 at 20 %, and 0,17
            // on the 3 at 5.5 %, rounded from 0,165, which makes 21,17.
            totals = Totals(e);
            balance = static_cast<CPDialogNumStaticItem*>(e.GetItem(65))->GetValue();
            return Pick(e, PopUp(e).ActionPosition(1));
        },
        // "Sous-total" with an empty designation.
        [&](ScriptedEditor& e) { return Pick(e, PopUp(e).KindPosition(3)); },
        [&](ScriptedEditor& e) {
            // Row 3 is the fourth line, as the grid's rows count from 0. Of its texts, 0 is the
            // reference, 1 the designation and 6 the amount.
            const std::vector<std::string> texts = Grid(e).GetRowTexts(3, subTotalStyle);
            subTotal = texts[0] + " " + texts[1] + " " + texts[6];
            // Emptying the reference and the designation removes the line.
            Str255 empty = {0};
            // Both fields are emptied within one turn, so the editor sees them empty together when
            // the designation is reported.
            static_cast<CPDialogTextItem*>(e.GetItem(35))->SetText(empty);
            static_cast<CPDialogTextItem*>(e.GetItem(36))->SetText(empty);
            return int16_t(36);
        },
        // Without a selected row, "Supprimer une ligne" does nothing and "Insérer une ligne" inserts at the top.
        [&](ScriptedEditor& e) {
            EXPECT_EQ(References(e), "ABC1,AB2,C3");
            // Takes the selection away just before the pick, to show that the delete action needs
            // a selected row.
            Grid(e).DeselectAll();
            return Pick(e, PopUp(e).ActionPosition(3));
        },
        [&](ScriptedEditor& e) {
            EXPECT_EQ(References(e), "ABC1,AB2,C3");
            Grid(e).DeselectAll();
            return Pick(e, PopUp(e).ActionPosition(2));
        },
        [&](ScriptedEditor& e) {
            // Three lines and the one inserted at the top, whose empty designation shows that it
            // is the new one.
            EXPECT_EQ(e.GetWorkingDocument().lignes.size(), 4u);
            EXPECT_EQ(e.GetWorkingDocument().lignes[0].TextView(LigneFacture::libelle), "");
            // A dragged row: the first line to the end; a row past the lines moves nothing.
            EXPECT_TRUE(Grid(e).MoveRow(1, 9));
            // Four lines end at row 3, so row 7 does not exist and the call answers false.
            EXPECT_FALSE(Grid(e).MoveRow(7, 0));
            // Rows were empty, ABC1, AB2, C3. Moving row 1 to 9, beyond the last, puts ABC1 at the
            // end, which gives the text checked below.
            wrapped = References(e);
            return int16_t(2);
        },
    };
    EXPECT_FALSE(editor.Run(document, true, nullptr, options, false, 0));
    EXPECT_EQ(completed, "ABC1");
    EXPECT_EQ(second, "AB2 Second");
    EXPECT_EQ(totals, "TVA 20,0 = 3,00, TVA 5,5 = 0,17 | 18,00 HT, 3,17 TVA, 21,17 TTC");
    // A tolerance here, as the balance is followed while editing; the printed totals above are
    // compared exactly.
    EXPECT_NEAR(balance, 21.17, 1e-9) << "a new document's balance follows its total";
    EXPECT_EQ(subTotal, "-SSTOT- Sous-total 18,00");
    EXPECT_EQ(subTotalStyle, 1) << "bold";
    EXPECT_EQ(wrapped, ",AB2,C3,ABC1");
}

// A line removed from a partly paid invoice moves its balance by the change of the total, to the cent: the balance
// stored is the one shown, not the hair the difference of doubles leaves beside it.
TEST_F(QLMFactureLinesTest, ALineRemovedMovesThePaidInvoicesBalanceToTheCent)
{
    // The field left is the balance expected after the removal, below 0 when more was paid than
    // the remaining lines are worth.
    struct Case {
        std::vector<double> prices;
        double paid;
        int16_t removed; // 0-based row
        double left;
    };
    // In the first case 0.4 less 0.2 paid leaves 0.2, and removing the 0.3 line gives -0.1. In the
    // last, 12.64 less 1000 is -987.36, and without the 0.2 line it is -987.56.
    const Case cases[] = {
        {{0.1, 0.3}, 0.2, 1, -0.1},
        {{0.1, 0.2}, 0.15, 1, -0.05},
        {{0.1, 0.3}, 0.01, 1, 0.09},
        {{12.34, 0.1, 0.2}, 1000, 2, -987.56},
    };
    for (const Case& c : cases) {
        Facture document = NewInvoice(0);
        document.lignes.clear();
        double total = 0;
        for (const double price : c.prices) {
            document.lignes.push_back(Line(1, price));
            total += price;
        }
        document.header.SetText(H::numero, std::string_view("F27010001"));
        document.header.SetText(H::libelle, std::string_view("Facture"));
        // The stored balance starts clean to the cent, so any hair found at the end was brought in
        // by the removal.
        document.header.Set(H::solde, CPRoundToDecimals(2, total - c.paid));
        QLMFactureEditOptions options(document);
        ScriptedEditor editor(*group);
        editor.steps = {[&](ScriptedEditor& e) {
                            // The row must be selected first, because the third action of the
                            // pop-up removes the selected line.
                            Grid(e).SelectOnlyRow(c.removed);
                            return Pick(e, PopUp(e).ActionPosition(3));
                        },
                        [](ScriptedEditor&) { return int16_t(1); }};
        ASSERT_TRUE(editor.Run(document, false, nullptr, options, false, 0)) << c.left;
        EXPECT_EQ(document.lignes.size(), c.prices.size() - 1) << c.left;
        // Compared exactly, on purpose: 0.2 less 0.3 as doubles gives -0.09999999999999998, which
        // is not the -0.1 expected.
        EXPECT_EQ(document.header.Get(H::solde), c.left);
    }
}

// Two ways into the reference field. An unknown reference is emptied while the line keeps its
// typed designation; a bar code sent key by key finds its article and leaves the entry ready for
// the next scan.
TEST_F(QLMFactureLinesTest, AReferenceOfNoArticleIsRefusedAndAScannedBarCodeEmptiesTheEntry)
{
    Facture document(group.get());
    document.header.Set(H::etat, kEtatFacture);
    document.header.Set(H::date, CPMakeDate(15, 3, 2026));
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    std::string refused, afterScan;
    editor.steps = {
        [&](ScriptedEditor& e) {
            Str255 text;
            static_cast<CPDialogTextItem*>(e.GetItem(35))->SetText(CPSetPString(text, "ZZ9"));
            static_cast<CPDialogTextItem*>(e.GetItem(36))->SetText(CPSetPString(text, "Main d'oeuvre"));
            return int16_t(35);
        },
        [&](ScriptedEditor& e) {
            // Access with a bounds check: if the first step wrote no line, this throws instead of
            // reading beyond the vector.
            const LigneFacture& line = e.GetWorkingDocument().lignes.at(0);
            refused = "[" + std::string(line.TextView(LigneFacture::reference)) + "] " +
                      std::string(line.TextView(LigneFacture::libelle)) + " " + e.Text(35);
            // With no line selected, the scan that follows adds a line of its own and does not
            // change the one just entered.
            Grid(e).DeselectAll();
            return int16_t(44);
        },
        // The scanner types the bar code; the line is written and the entry emptied for the next.
        [&](ScriptedEditor& e) {
            QLMFactureReferenceItem& ref = Reference(e);
            Str255 empty = {0};
            ref.SetText(empty);
            // Sent one character at a time through the key handler, as a scanner types, instead of
            // setting the whole text at once.
            for (char c : std::string("3760000000011")) {
                unsigned char key = static_cast<unsigned char>(c);
                ref.HandleKey(0, key);
            }
            return int16_t(35);
        },
        [&](ScriptedEditor& e) {
            // The leading comma is the first line, which has no reference. C3 is the line added by
            // the scan, and the empty brackets are the cleared entry.
            afterScan = References(e) + " [" + e.Text(35) + "]";
            return int16_t(2);
        },
    };
    EXPECT_FALSE(editor.Run(document, true, nullptr, options, false, 0));
    EXPECT_EQ(refused, "[] Main d'oeuvre ");
    EXPECT_EQ(afterScan, ",C3 []");
}

// The line entry's amount shows the selected line's and nothing else: emptied with the entry when the line is
// removed and when no line is selected any more, as the entry's other figures are.
TEST_F(QLMFactureLinesTest, TheLineEntrysAmountLeavesWithItsLine)
{
    Facture document(group.get());
    document.header.Set(H::etat, kEtatFacture);
    document.header.Set(H::date, CPMakeDate(15, 3, 2026));
    // Three lines of the same article told apart by price, and without a VAT rate: the totals are
    // plain sums with 0,00 of VAT.
    for (const double price : {300.0, 200.0, 500.0}) {
        LigneFacture line;
        InitLigneFacture(line);
        line.Set(LigneFacture::article, int16_t(abc1));
        line.SetText(LigneFacture::reference, std::string_view("ABC1"));
        line.SetText(LigneFacture::libelle, std::string_view("Premier"));
        line.Set(LigneFacture::quantity, 1.0);
        line.Set(LigneFacture::pu, price);
        document.lignes.push_back(line);
    }
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    std::vector<std::string> seen;
    // Notes reference, quantity and amount of the entry, items 35, 38 and 42, with a word for the
    // moment they were read.
    const auto entry = [&](ScriptedEditor& e, const char* when) {
        seen.push_back(std::string(when) + ": [" + e.Text(35) + "] [" + e.Text(38) + "] [" + e.Text(42) + "]");
    };
    editor.steps = {
        [&](ScriptedEditor& e) {
            Grid(e).SelectOnlyRow(1);
            return int16_t(44);
        },
        [&](ScriptedEditor& e) {
            entry(e, "selected");
            return Pick(e, PopUp(e).ActionPosition(3));
        },
        [&](ScriptedEditor& e) {
            entry(e, "removed");
            seen.push_back(Totals(e));
            // Row 1 was the line at 200,00. With that one removed the same row is the line at
            // 500,00, as the second "selected" text shows.
            Grid(e).SelectOnlyRow(1);
            return int16_t(44);
        },
        [&](ScriptedEditor& e) {
            entry(e, "selected");
            // The selection is dropped in code, so the grid's number, 44, is returned for the
            // editor to take notice of the change.
            Grid(e).DeselectAll();
            return int16_t(44);
        },
        [&](ScriptedEditor& e) {
            entry(e, "deselected");
            return int16_t(2);
        },
    };
    EXPECT_FALSE(editor.Run(document, false, nullptr, options, false, 0));
    EXPECT_EQ(seen, (std::vector<std::string>{"selected: [ABC1] [1] [200,00]", "removed: [] [0] [0,00]",
                                              " | 800,00 HT, 0,00 TVA, 800,00 TTC",
                                              "selected: [ABC1] [1] [500,00]", "deselected: [] [0] [0,00]"}));
}

// A figure typed that makes the line's amount, or a total, no amount a record
// can hold is refused with the line's number; the line keeps its figures.
TEST_F(QLMFactureLinesTest, AFigureThatMakesNoAmountIsRefusedWithTheLinesNumber)
{
    Facture document(group.get());
    document.header.Set(H::etat, kEtatFacture);
    document.header.Set(H::date, CPMakeDate(15, 3, 2026));
    QLMFactureEditOptions options(document);
    ScriptedEditor editor(*group);
    // Types a figure and returns the field's number, so a step can either report the hit or go on
    // to type in another field.
    const auto type = [](ScriptedEditor& e, int16_t item, const std::string& text) {
        Str255 p;
        static_cast<CPDialogTextItem*>(e.GetItem(item))->SetText(CPSetPString(p, text));
        return item;
    };
    std::vector<std::string> kept;
    // Takes one picture of everything a refused figure could have changed: quantities and prices
    // of the lines, the quantity field and the totals.
    const auto keep = [&](ScriptedEditor& e) {
        std::string line;
        for (const LigneFacture& l : e.GetWorkingDocument().lignes)
            line += std::to_string(l.Get(LigneFacture::quantity)) + "x" + std::to_string(l.Get(LigneFacture::pu)) + " ";
        kept.push_back(line + "[" + e.Text(38) + "] " + Totals(e));
    };
    editor.steps = {
        [&](ScriptedEditor& e) { return Pick(e, PopUp(e).ArticlePosition(int16_t(abc1))); },
        [&](ScriptedEditor& e) { return Pick(e, PopUp(e).ActionPosition(1)); },
        [&](ScriptedEditor& e) { return Pick(e, PopUp(e).ArticlePosition(int16_t(ab2))); },
        // A quantity of 1 followed by 60 zeros.
        [&](ScriptedEditor& e) { return type(e, 38, "1" + std::string(60, '0')); },
        [&](ScriptedEditor& e) {
            keep(e);
            // The price is typed without being reported, so this turn has one hit with two
            // unusable figures waiting, and brings one message.
            type(e, 39, "1" + std::string(200, '0'));
            return type(e, 38, "1" + std::string(200, '0'));
        },
        [&](ScriptedEditor& e) {
            keep(e);
            // A quantity that reads: the line takes it.
            return type(e, 38, "3");
        },
        [&](ScriptedEditor& e) {
            keep(e);
            return int16_t(2);
        },
    };
    EXPECT_FALSE(editor.Run(document, true, nullptr, options, false, 0));
    std::vector<std::string> shown;
    for (const std::string& m : presenter.shown)
        shown.push_back(CPMacRomanBytesToUTF8(m));
    EXPECT_EQ(shown, (std::vector<std::string>{"Montant incorrect ! (ligne 2)", "Montant incorrect ! (ligne 2)"}));
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], "1.000000x10.000000 1.000000x5.000000 [1] TVA 20,0 = 3,00 | 15,00 HT, 3,00 TVA, 18,00 TTC");
    // The second refusal leaves the very same picture: lines, field and totals, the typed price
    // included, are as before.
    EXPECT_EQ(kept[1], kept[0]);
    // The line accepts figures again after the refusals: 10 and 3 x 5 make 25,00, with 5,00 of VAT
    // at 20 %.
    EXPECT_EQ(kept[2], "1.000000x10.000000 3.000000x5.000000 [3] TVA 20,0 = 5,00 | 25,00 HT, 5,00 TVA, 30,00 TTC");
}

} // namespace file_qlm_facture_dialog_class_test
