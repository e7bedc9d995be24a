// The cheque-book dialog: the next number proposed from the first, the
// position stored, a next number outside the book refused; and a book's
// prefix in the number the operation dialog proposes.
#include "editors/QLMChequierDialog.h"

#include "editors/QLMCompteOperationDialog.h"
#include "tests/editors/QLMEntryDialogFixture.h"

#include <cstring>

namespace file_qlm_chequier_dialog_test {

namespace {

using ChequierDialog = QLMScripted<QLMChequierDialog>;

// Checks how a cheque book's numbers become a position and a proposal. The first test edits a
// Chequier record that is not in the account, where the dialog turns the next number into a
// position counted from 1; the second stores a book, ties a mode to it and reads the number the
// operation dialog builds from both.
class QLMChequierDialogTest : public QLMEntryDialogTest {};

} // namespace

TEST_F(QLMChequierDialogTest, TheNextNumberComesFromTheFirstAndMustLieInTheBook)
{
    struct Case {
        const char* next; // typed after the first number, or null
        bool confirmed;
        int16_t position;
    };
    // The book runs from 1000 to 1024. Left alone, the proposed 1000 is position 1; 1024 gives
    // 1024 - 1000 + 1 = 25, the last; 1025 would be 26 of 25 and is refused.
    for (const Case& c : {Case{nullptr, true, 1}, Case{"1024", true, 25}, Case{"1025", false, 0}}) {
        presenter.shown.clear();
        ChequierDialog dialog;
        Chequier book;
        InitChequier(book);
        const Chequier initial = book;
        Str255 name;
        CPSetPString(name, "Carnet 2");
        std::string proposed;
        dialog.steps = {[](ChequierDialog& d) { return QLMType(d, 6, "1000"); },
                        [](ChequierDialog& d) { return QLMType(d, 8, "25"); },
                        [&](ChequierDialog& d) {
                            // The proposal is read before the case types over it. Without a number
                            // to type, this same step confirms.
                            proposed = QLMItemText(d, 10);
                            return c.next ? QLMType(d, 10, c.next) : int16_t(1);
                        }};
        // Typing answered 10, so OK needs a step of its own. When OK is refused the queue is then
        // empty, which cancels and makes Run answer false.
        if (c.next)
            dialog.steps.push_back([](ChequierDialog&) { return int16_t(1); });
        EXPECT_EQ(dialog.Run(name, book), c.confirmed) << proposed;
        EXPECT_EQ(proposed, "0001000");
        if (c.confirmed) {
            EXPECT_EQ(book.Get(Chequier::first), 1000);
            EXPECT_EQ(book.Get(Chequier::number), 25);
            EXPECT_EQ(book.Get(Chequier::next), c.position);
        } else {
            EXPECT_EQ(presenter.shown, std::vector<std::string>{
                                           QLMMac("Le n° du prochain chèque est hors du chéquier !")});
            EXPECT_EQ(std::memcmp(&book, &initial, sizeof(book)), 0);
        }
    }
}

TEST_F(QLMChequierDialogTest, APrefixReplacesTheLeadingDigitsOfTheProposedNumber)
{
    const ResID prefixed = AddChequier("Carnet AB", 1234, 10, "AB");
    Mode mode;
    InitMode(mode);
    mode.Set(Mode::chequierID, int16_t(prefixed));
    Str255 name;
    CPSetPString(name, "Chèque AB");
    const ResID modeId = compte->GetModesSet()->NewUniqueId();
    compte->GetModesSet()->AddResource(modeId, name, &mode, int32_t(sizeof(mode)));
    // The script picks no mode, so the new one reaches the dialog as the account's default,
    // replacing the fixture's.
    SetDefaults(0, kOpEngage, modeId, -2);
    QLMScripted<QLMCompteOperationDialog> dialog(entryGroup, *compte);
    QLMOperationDialogRun run = NewRun();
    std::string proposed;
    dialog.steps = {[&](QLMScripted<QLMCompteOperationDialog>& d) {
        proposed = QLMItemText(d, 31);
        return int16_t(2);
    }};
    dialog.Run(run);
    // Without a prefix the number would be 0001234; AB takes the place of its first two digits and
    // the length stays seven.
    EXPECT_EQ(proposed, "AB01234");
}

}  // namespace file_qlm_chequier_dialog_test
