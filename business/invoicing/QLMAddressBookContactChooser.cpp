/*
 * Searches an address book by company, last name, first name, postcode or town, and lets the user
 * pick one of the entries found in a dialog. A search turns the matching entries into
 * QLMContactInfos records, which the dialog's list draws and from which the chosen one is copied
 * for the details pane. The dialog's loop compares the list's selection with what is shown before
 * each wait for an action, so the details and the OK button follow it. The caller receives only
 * the chosen entry's identifier, and only when the dialog is confirmed.
 */
#include "business/invoicing/QLMAddressBookContactChooser.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "links/CPAddressBook.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using A = FactureAddress;

constexpr int32_t kChooserDialog = 1509;
constexpr int16_t kChooserOk = 1, kChooserCancel = 2, kFieldItem = 3, kTextItem = 4, kSearchItem = 5,
                  kListItem = 6, kDetailsItem = 7;
constexpr int16_t kFieldsMenu = 69;
constexpr int16_t kFoundTexts = 615;
// Caps a text search only; listing the whole book passes 0 instead. The message also depends on
// it, since a count that reaches 50 gets a wording of its own.
constexpr intptr_t kLimit = 50;
constexpr int16_t kFont = 3, kSize = 10, kBold = 1;

struct Query {
    uint32_t selector, property;
};

// Pairs the kind of entries to look through with the property to compare. Company names are sought
// among persons too, first and last names among persons only, postcodes and towns in all entries.
// A value outside the enum falls through to a company name search over all entries.
Query QueryOf(QLMContactField field)
{
    switch (field) {
    case QLMContactField::company: return {kCPABPersonsAndCompanies, kCPABCompanyName};
    case QLMContactField::lastName: return {kCPABPerson, kCPABLastName};
    case QLMContactField::firstName: return {kCPABPerson, kCPABFirstName};
    case QLMContactField::postcode: return {kCPABAll, kCPABZip};
    case QLMContactField::town: return {kCPABAll, kCPABCity};
    }
    return {kCPABAll, kCPABCompanyName};
}

template <class F>
void Field(CPAddressBookEntry& entry, uint32_t code, FactureAddress& address, F field)
{
    // Needs no initial value: QLMReadEntryField sets the length byte to 0 when the entry lacks the
    // field.
    Str255 text;
    address.SetText(field, QLMReadEntryField(entry, code, text));
}

QLMContactInfos ContactOf(CPAddressBookRef ref, CPAddressBookEntry& entry)
{
    QLMContactInfos c;
    c.entryId = int64_t(ref);
    Field(entry, kCPABCompanyName, c.address, A::societe);
    Field(entry, kCPABFirstName, c.address, A::prenom);
    Field(entry, kCPABLastName, c.address, A::nom);
    Str255 siret = {0};
    // Keeps the first nine characters, the SIREN part of a SIRET: "12345678900012" gives
    // "123456789". A shorter value is kept whole.
    if (entry.GetField(kCPABSiret, siret))
        CPSetPString(c.siret, CPPStringView(siret).substr(0, 9));
    QLMReadEntryAddress(entry, c.address);
    return c;
}

template <class F>
std::string Text(const FactureAddress& a, F field)
{
    return std::string(a.TextView(field));
}

// First name first, or last name first for a search on the last name.
std::string PersonName(const FactureAddress& a, bool lastFirst)
{
    std::string first(a.TextView(A::prenom)), last(a.TextView(A::nom));
    std::string name = lastFirst ? last : first;
    const std::string& second = lastFirst ? first : last;
    if (!name.empty() && !second.empty())
        name += ' ';
    return name + second;
}

// "town (postcode)", the space left out without a town.
std::string TownAndPostcode(const FactureAddress& a)
{
    std::string town(a.TextView(A::ville));
    if (!town.empty())
        town += ' ';
    return town + "(" + std::string(a.TextView(A::cp)) + ")";
}

std::string PostcodeAndTown(const FactureAddress& a)
{
    std::string code(a.TextView(A::cp));
    if (!code.empty())
        code += ' ';
    return code + std::string(a.TextView(A::ville));
}

// Draws one line of text cut to width. The text is first limited to 255 bytes, all that a Pascal
// string's length byte can count, and the font is set before the cut because the measured width
// depends on it.
void DrawCut(CPGraphicEnv& env, int16_t h, int16_t v, int16_t width, const std::string& text, bool bold)
{
    env.SetFont(kFont, kSize, bold ? kBold : 0, 0);
    Str255 p;
    CPSetPString(p, text.substr(0, 255));
    CPTruncateTextToWidth(env, p, width, false, true);
    env.MoveTo(h, v);
    env.DrawString(p);
}

} // namespace

// Returns out itself, so a call can be passed straight on as an argument; a missing field yields
// an empty string, not stale bytes.
StringPtr QLMReadEntryField(CPAddressBookEntry& entry, uint32_t code, StringPtr out)
{
    if (!entry.GetField(code, out))
        out[0] = 0;
    return out;
}

// Reads the entry's first address only, counted from 1. An entry without one leaves the address
// fields as they were, so the caller should pass a record whose address is still blank.
void QLMReadEntryAddress(CPAddressBookEntry& entry, FactureAddress& address)
{
    CPAddressBookAddress* got = nullptr;
    if (entry.CountAddresses() < 1 || !entry.GetAddressAt(1, got) || !got)
        return;
    // Takes ownership of the address handed out, so that it is freed when the function returns.
    const std::unique_ptr<CPAddressBookAddress> first(got);
    const auto take = [&](uint32_t code, auto field) {
        Str255 text = {0};
        if (!first->GetField(code, text))
            text[0] = 0;
        address.SetText(field, text);
    };
    take(kCPABStreet, A::adresse1);
    take(kCPABStreet2, A::adresse2);
    take(kCPABZip, A::cp);
    take(kCPABCity, A::ville);
    take(kCPABCountry, A::pays);
}

// Replaces results with the entries whose field begins with text; an empty text lists the whole
// book without a limit. Results and message are cleared first, so a failed search leaves no
// earlier entries behind.
void QLMSearchAddressBook(CPAddressBook& book, QLMContactField field, ConstStringPtr text,
                          CPArray_T<QLMContactInfos>& results, StringPtr message)
{
    results.RemoveAllItems();
    message[0] = 0;
    CPAddressBookSelection* found = nullptr;
    const Query query = QueryOf(field);
    const bool searched = text[0] != 0;
    const bool ok = searched ? book.FindEntries(query.selector, query.property, kCPABBeginsWith, text, found, kLimit)
                             : book.SelectAll(kCPABAll, found, 0);
    if (ok && found) {
        const std::unique_ptr<CPAddressBookSelection> selection(found);
        for (intptr_t i = 1; i <= selection->CountEntries(); ++i) {
            CPAddressBookRef ref = 0;
            CPAddressBookEntry* entry = nullptr;
            if (!selection->GetEntryAt(i, ref, &entry) || !entry)
                continue;
            // Each entry fetched is owned here and freed at the end of its turn; ContactOf has by
            // then copied the fields needed.
            const std::unique_ptr<CPAddressBookEntry> owned(entry);
            results.AddItem(ContactOf(ref, *owned));
        }
    } else
        delete found;
    // Only a company or person name search with some text reports a count; otherwise the message
    // stays empty.
    if (!searched || (field != QLMContactField::company && field != QLMContactField::lastName &&
                      field != QLMContactField::firstName))
        return;
    const auto n = intptr_t(results.GetCount());
    const int16_t base = field == QLMContactField::company ? 3 : 1;
    // Persons start at text 1 and companies at 3; one result adds 0, none or 2 to 49 add 3, and 50
    // or more add 6. So one person takes text 1, 12 companies take 3 + 3 = 6, and 50 companies
    // take 9.
    CPGetIndString(kFoundTexts, int16_t(base + (n == 1 ? 0 : n < kLimit ? 3 : 6)), message);
    Str255 count;
    CPNumToPString(int32_t(n), count);
    CPReplaceParam(message, '1', count);
}

QLMFindAddressListItem::QLMFindAddressListItem(CPDialog& dialog, int16_t index,
                                               const CPArray_T<QLMContactInfos>& results)
    : CPDialogListItem(dialog, index), fResults(results)
{
    SetSingleSelection(true);
}

void QLMFindAddressListItem::DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected)
{
    if (row < 0 || uint32_t(row) >= fResults.GetCount())
        return;
    QLMContactInfos c;
    // List rows count from 0 and the array's items from 1, hence the + 1.
    fResults.GetItem(uint32_t(row + 1), c);
    env.SetForeColor(65535, 65535, 65535);
    env.PaintRect(rect);
    SetStandardRowColors(env);
    const FactureAddress& a = c.address;
    const bool lastFirst = fField == QLMContactField::lastName;
    const std::string company = Text(a, A::societe), person = PersonName(a, lastFirst);
    std::string first = company, second = person, third;
    bool boldFirst = false, boldThird = false;
    int16_t thirdWidth = 150;
    // Puts the value searched for in bold: the name in the first column, or the place in the
    // third, where the postcode comes first for a postcode search.
    switch (fField) {
    case QLMContactField::company:
        boldFirst = true;
        third = TownAndPostcode(a);
        break;
    case QLMContactField::lastName:
    case QLMContactField::firstName:
        first = person;
        second = company;
        boldFirst = true;
        third = Text(a, A::ville);
        thirdWidth = 125;
        break;
    case QLMContactField::postcode:
        third = PostcodeAndTown(a);
        boldThird = true;
        break;
    case QLMContactField::town:
        third = TownAndPostcode(a);
        boldThird = true;
        break;
    }
    const int16_t v = int16_t(rect.top + 10);
    DrawCut(env, int16_t(rect.left + 5), v, 180, first, boldFirst);
    DrawCut(env, int16_t(rect.left + 185), v, 180, second, false);
    DrawCut(env, int16_t(rect.left + 365), v, thirdWidth, third, boldThird);
    if (selected)
        HiliteRow(env, row, rect);
}

QLMFindAddressDisplayItem::QLMFindAddressDisplayItem(CPDialog& dialog, int16_t index, const QLMContactInfos& chosen,
                                                     const bool& selected)
    : CPDialogCustomItem(dialog, index), fChosen(chosen), fSelected(selected)
{
}

void QLMFindAddressDisplayItem::SetMessage(ConstStringPtr message) { CPCopyPString(message, fMessage); }

void QLMFindAddressDisplayItem::Draw(CPGraphicEnv& env, const Rect& rect)
{
    const int16_t left = int16_t(rect.left + 5), right = int16_t(rect.left + 185);
    const int16_t lines[] = {int16_t(rect.top + 14), int16_t(rect.top + 27), int16_t(rect.top + 40)};
    // With nothing selected, the pane shows the last search's message across its full width.
    if (!fSelected) {
        DrawCut(env, left, lines[0], int16_t(rect.right - left), std::string(CPPStringView(fMessage)), true);
        return;
    }
    const FactureAddress& a = fChosen.address;
    int line = 0;
    const auto leftLine = [&](const std::string& text, bool bold) {
        if (line < 3)
            DrawCut(env, left, lines[line++], 180, text, bold);
    };
    if (fField == QLMContactField::lastName || fField == QLMContactField::firstName) {
        // The last name leads unless the search was on the first name.
        const std::string person = PersonName(a, fField != QLMContactField::firstName);
        if (!person.empty())
            leftLine(person, true);
        // Takes up a line even when the company is empty, whereas an empty person or SIRET leaves
        // no gap.
        leftLine(Text(a, A::societe), false);
        if (fChosen.siret[0])
            leftLine(std::string(CPPStringView(fChosen.siret)), false);
    } else {
        leftLine(Text(a, A::societe), true);
        const std::string person = PersonName(a, true);
        if (!person.empty())
            leftLine(person, false);
    }
    // Starts the right column again at the top line; the left one has used the same counter.
    line = 0;
    const auto rightLine = [&](const std::string& text) {
        if (line < 3)
            DrawCut(env, right, lines[line++], int16_t(rect.right - right), text, false);
    };
    for (const auto field : {A::adresse1, A::adresse2})
        if (!a.TextView(field).empty())
            rightLine(std::string(a.TextView(field)));
    // Joins the parts that exist with single spaces: "75001", "Paris" and no country give "75001
    // Paris".
    std::string place;
    for (const std::string_view part : {a.TextView(A::cp), a.TextView(A::ville), a.TextView(A::pays)})
        if (!part.empty())
            place += (place.empty() ? "" : " ") + std::string(part);
    rightLine(place);
}

QLMAddressBookContactDialog::QLMAddressBookContactDialog(ConstStringPtr prompt, CPAddressBook& book)
    : CPDialog(kChooserDialog, 0, prompt, kChooserOk, kChooserCancel), fBook(book), fResults(5)
{
    if (prompt && prompt[0])
        SetTitle(prompt);
}

QLMAddressBookContactDialog::~QLMAddressBookContactDialog() = default;

// Returns true with entryId set once a selected entry is confirmed and validated; on false,
// entryId is left untouched.
bool QLMAddressBookContactDialog::Run(int64_t& entryId)
{
    CPDialogPopUpItem fields(*this, kFieldItem, kFieldsMenu, 1);
    Str255 empty = {0};
    CPDialogTextItem text(*this, kTextItem, empty, true);
    QLMFindAddressListItem list(*this, kListItem, fResults);
    QLMFindAddressDisplayItem details(*this, kDetailsItem, fChosen, fSelected);
    const auto search = [&] {
        Str255 typed, message;
        text.GetText(typed);
        // The menu's value is cast straight to the enum, so the order of the menu items must
        // follow the enum's values.
        auto field = QLMContactField(std::clamp<int32_t>(fields.GetValue(), 1, 5));
        QLMSearchAddressBook(fBook, field, typed, fResults, message);
        // The rows are rebuilt to match the new results, since DrawRow uses the row number as an
        // index into them.
        list.DeleteAllRows();
        if (fResults.GetCount() > 0)
            list.AddEmptyRows(int16_t(fResults.GetCount()));
        // The list and details keep the field of the search that filled them, so changing the menu
        // alone does not rearrange what is shown.
        list.SetField(field);
        details.SetField(field);
        details.SetMessage(message);
        // Brings the message back, and makes the loop see any later selection as a change. fChosen
        // is then read again even if the row number is the same as before the search.
        fSelected = false;
        details.Refresh();
        text.SelectText();
    };
    Show();
    int16_t shownRow = -1;
    for (;;) {
        int16_t row = -1;
        // Testing the count first leaves row at -1 for an empty list.
        const bool selected = fResults.GetCount() > 0 && list.GetFirstSelectedRow(row);
        if (selected != fSelected || row != shownRow) {
            fSelected = selected;
            shownRow = row;
            if (selected)
                fResults.GetItem(uint32_t(row + 1), fChosen);
            details.Refresh();
        }
        EnableItem(kChooserOk, fSelected);
        const int16_t hit = WaitForAction();
        if (hit == -1)
            continue;
        // Handled before DoItemHit, so OK can close the dialog only with an entry selected; a
        // failed validation keeps it open.
        if (hit == kChooserOk) {
            if (fSelected && Validate()) {
                entryId = fChosen.entryId;
                return true;
            }
            continue;
        }
        if (hit == kTextItem) {
            Str255 typed;
            text.GetText(typed);
            EnableItem(kSearchItem, typed[0] != 0);
            continue;
        }
        if (hit == kSearchItem) {
            search();
            shownRow = -1;
            continue;
        }
        // Any other item goes to the dialog's own handling, and true from it ends the dialog
        // without a choice.
        if (DoItemHit(hit))
            return false;
    }
}

// Runs the dialog for this one call; entryId receives the address book reference that ContactOf
// stored, and only when the result is true.
bool ChooseAddressBookContact(ConstStringPtr prompt, QLMUserPreferences&, CPAddressBook& book, int64_t& entryId)
{
    QLMAddressBookContactDialog dialog(prompt, book);
    return dialog.Run(entryId);
}
