/*
 * Runs the modal dialog that edits one cheque book, and the list from which a cheque book is
 * chosen. The dialog shows the number of the next cheque itself, while the record holds its
 * 1-based place in the book, so Run converts on the way in and back again on OK. A shared range
 * test keeps the next number inside the book, both when the first number is left and at OK. The
 * caller's name and record are written only after these checks have passed.
 */
#include "editors/QLMChequierDialog.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "editors/QLMEntryRules.h"
#include "editors/QLMEntrySets.h"
#include "records/Categorie.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialog.h"

#include <string>

namespace {

constexpr int32_t kChequierDialog = 1210;
constexpr int16_t kOutOfBook = 13;   // list 353: "Le n° du prochain chèque est hors du chéquier !"
constexpr int16_t kChooseTitle = 30; // list 353: "Choisissez un chéquier :"
constexpr int16_t kDeferred = 5;     // list 375: "À la saisie"

// True for the numbers first to first + count - 1: a book of 25 starting at 1000 holds 1000 to
// 1024, and 1025 is out. The 64-bit parameters keep first + count from overflowing.
bool InBook(int64_t number, int64_t first, int64_t count) { return number >= first && number < first + count; }

} // namespace

QLMCompteNoChequieTextItem::QLMCompteNoChequieTextItem(CPDialog& dialog, int16_t index, int32_t value,
                                                       bool selectAll)
    : CPDialogMinMaxLongTextItem(dialog, index, 0, 0, 9999999, selectAll)
{
    // The base item starts at 0; SetValue then replaces that text with the padded form of the real
    // value.
    SetMaxLength(7);
    SetValue(value);
}

// Pads with zeros on the left to seven digits, so 42 becomes "0000042". Run also calls it with a
// field's own value, to restore the zeros after typing.
void QLMCompteNoChequieTextItem::SetValue(int32_t value)
{
    std::string digits = std::to_string(value);
    if (digits.size() < 7)
        digits.insert(0, 7 - digits.size(), '0');
    Str255 text;
    SetText(CPSetPString(text, digits));
}

QLMChequierDialog::QLMChequierDialog() : CPDialog(kChequierDialog, 0, nullptr, 1, 2) {}

QLMChequierDialog::~QLMChequierDialog() = default;

bool QLMRunChequierDialog(StringPtr name, Chequier& book)
{
    QLMChequierDialog dialog;
    return dialog.Run(name, book);
}

bool QLMChequierDialog::Run(StringPtr name, Chequier& book)
{
    CPDialog& dialog = *this;
    CPDialogTextItem nameItem(dialog, 4, name, true, true, 255);
    QLMCompteNoChequieTextItem firstItem(dialog, 6, book.Get(Chequier::first), true);
    CPDialogMinMaxLongTextItem countItem(dialog, 8, book.Get(Chequier::number), 1, 32000, true);
    QLMCompteNoChequieTextItem nextItem(dialog, 10, 0, true);
    // A stored next of 0 means that no next cheque is set, and the field is left empty. Otherwise
    // the place becomes a number: first 1000 and next 3 show 1002.
    if (book.Get(Chequier::next) != 0)
        nextItem.SetValue(book.Get(Chequier::first) + book.Get(Chequier::next) - 1);
    else
        nextItem.SetText(reinterpret_cast<ConstStringPtr>(""));
    CPDialogTextItem prefixItem(dialog, 12, book.Text(Chequier::prefix), true, 6);
    dialog.Show();
    nameItem.SelectText();
    int16_t previous = -1;
    for (;;) {
        const int16_t hit = dialog.WaitForAction();
        if (hit == -1)
            continue;
        // Runs when the user goes from the first number to another item. A next number that the
        // new range no longer holds falls back to the first one: with 25 cheques, moving the start
        // from 1000 to 2000 turns a next of 1002 into 2000.
        if (previous == 6 && hit != 6) {
            const int32_t first = firstItem.GetValue();
            firstItem.SetValue(first);
            const int32_t next = nextItem.GetValue();
            if (first != 0 && next == 0)
                nextItem.SetValue(first);
            else if (!InBook(next, first, countItem.GetValue()))
                nextItem.SetValue(first);
        }
        if (previous == 10 && hit != 10)
            nextItem.SetValue(nextItem.GetValue());
        previous = hit;
        if (hit == 1) {
            if (!dialog.Validate())
                continue;
            const int32_t first = firstItem.GetValue(), count = countItem.GetValue(), next = nextItem.GetValue();
            // Tested again at OK, because the count or the next number may have changed since the
            // first number was left.
            if (!InBook(next, first, count)) {
                CPShowAlertFromList(kQLMEntryQuestions, kOutOfBook);
                nextItem.SelectText();
                continue;
            }
            nameItem.GetText(name);
            book.Set(Chequier::first, first);
            book.Set(Chequier::number, int16_t(count));
            // Inverse of the conversion above: 1002 in a book starting at 1000 is stored as 3.
            // InBook has just held the result between 1 and count, and the count item's limit of
            // 32000 fits int16_t.
            book.Set(Chequier::next, int16_t(next - first + 1));
            Str255 prefix;
            prefixItem.GetText(prefix);
            book.SetText(Chequier::prefix, prefix);
            return true;
        }
        if (dialog.DoItemHit(hit))
            return false;
    }
}

bool QLMChooseChequier(QLMCompte& compte, bool deferred, ResID& id, int32_t* position)
{
    auto face = QLMMakeMenuSet(compte.GetChequiersSet());
    Str255 title, cancel;
    CPGetIndString(kQLMEntryQuestions, kChooseTitle, title);
    CPChooseResourceSetDialog chooser(title, deferred ? CPGetIndString(kQLMEntryTexts, kDeferred, cancel) : nullptr,
                                      *face, false, nullptr, false);
    // The choice goes through a local, so id keeps its value when the user gives up. A null
    // position is replaced by the local -1, since Choose needs a variable there.
    int16_t chosen = int16_t(id);
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    int32_t centred = -1;
    if (!chooser.Choose(chosen, typed, modifiers, position ? *position : centred))
        return false;
    id = chosen;
    return true;
}
