// An account on a real file with what the entry dialogs read (a 20 % VAT
// rate, a cheque mode tied to a book of 25 cheques from 1000), a group double
// that records the piece numbers it hears of, the program's dialog and menu
// definitions, and dialogs whose waits follow a script of steps: each step
// acts on the items as the user would and answers the hit the platform
// reports for that act.
#pragma once

#include "definitions/QLMCocoaDialogs.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "editors/QLMEntryGroup.h"
#include "records/Categorie.h"
#include "records/OperationAutoRecords.h"
#include "records/UserTiers.h"
#include "tests/documents/QLM3CompteFixture.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Lets tests run the real entry dialogs without a user or a screen. A script step calls a helper
// that changes an item and answers its number; QLMScripted returns that number from the dialog's
// wait, so the dialog's own handling follows as for a real click. The group double answers the
// settings the dialogs ask for and keeps the piece numbers reported to it. The fixture builds an
// account in which the rate, the book, the mode and the defaults are made in that order, since the
// later ones hold ids of the earlier.
class QLMRecordingEntryGroup : public QLMEntryGroup {
public:
    int16_t GetDecimals() const override { return 2; }
    bool UsesThousandsSeparator() const override { return false; }
    int16_t GetTitreQuantityDecimals() const override { return 4; }
    // The pointers lead into positions, a member of this double, so it has to outlive the dialogs
    // that use them.
    int32_t* GetChooserPosition() override { return &positions.chooser; }
    int32_t* GetDialogPosition() override { return &positions.dialog; }
    int32_t* GetSsOpDialogPosition() override { return &positions.ssOpDialog; }
    void NotePieceNumberUsed(ConstStringPtr piece, CPDate) override { usedPieces.emplace_back(CPPStringView(piece)); }
    // Answers false for any text, so amounts typed in the tests are never taken as being in
    // another currency.
    bool ParseAmountWithDevise(ConstStringPtr, double&, DeviseCode&) const override { return false; }
    bool FormatAmountWithDevise(DeviseCode, StringPtr, double) const override { return false; }

    QLMEntryPositions positions;
    // Kept in the order heard and with repeats, so a test can tell a number reported twice from
    // one reported once.
    std::vector<std::string> usedPieces;
};

// A step acts on the dialog and answers the hit; an empty script cancels.
template <class D>
class QLMScripted : public D {
public:
    using D::D;
    using Step = std::function<int16_t(QLMScripted&)>;

    // The step leaves the queue before it is called, so it may add or replace steps without
    // destroying the function being run.
    int16_t WaitForAction() override
    {
        if (steps.empty()) {
            // Item 2 cancels, so a script that is too short ends the dialog instead of looping.
            // The flag is not reset when the same dialog runs again.
            ranOut = true;
            return 2;
        }
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(*this);
    }

    std::deque<Step> steps;
    bool ranOut = false;
};

// What the user does, as steps' helpers.
inline int16_t QLMType(CPDialog& dialog, int16_t index, const std::string& text)
{
    // The item is filled directly, without key events; the dialog learns of the new text when the
    // answered index is handled. The item must be a text field, as the cast is not checked.
    static_cast<CPDialogTextItem*>(dialog.GetItem(index))->SetText(CPPString(text.c_str()));
    return index;
}

inline int16_t QLMPick(CPDialog& dialog, int16_t index, int32_t value)
{
    // A box reads its control when the hit is handled.
    if (dynamic_cast<CPDialogCheckBox*>(dialog.GetItem(index)))
        dialog.GetPlatformItem(index)->SetValue(value);
    // For a pop-up or combo the value is the entry's place, counted from 1; for a check box it is
    // the new state, already set on the control above.
    dialog.PlatformItemClicked(index, value);
    return index;
}

inline std::string QLMItemText(CPDialog& dialog, int16_t index)
{
    Str255 text;
    // The field type is tried first, then the static label; an item of neither type gives an empty
    // string.
    if (auto* field = dynamic_cast<CPDialogTextItem*>(dialog.GetItem(index)))
        field->GetText(text);
    else if (auto* label = dynamic_cast<CPDialogStaticTextItem*>(dialog.GetItem(index)))
        label->GetText(text);
    else
        text[0] = 0;
    return std::string(CPPStringView(text));
}

// A text of the program (UTF-8 here) as the alerts receive it.
inline std::string QLMMac(const std::string& utf8)
{
    Str255 text;
    // The result is copied out of the local buffer before it goes. Accented texts need this
    // conversion, as the bytes in the source would not match those in the alert.
    return std::string(CPPStringView(CPDialogTextFromPlatform(utf8, text)));
}

// Buttons without an item object answer through their control.
inline bool QLMEnabled(CPDialog& dialog, int16_t index) { return dialog.GetPlatformItem(index)->IsEnabled(); }

inline bool QLMShown(CPDialog& dialog, int16_t index) { return dialog.GetPlatformItem(index)->IsShown(); }

inline int32_t QLMComboValue(CPDialog& dialog, int16_t index)
{
    // This is what the chosen entry stands for, such as a record's id or a month, and not the
    // entry number that QLMPick expects.
    return static_cast<CPDialogComboItem*>(dialog.GetItem(index))->GetValue();
}

class QLMEntryDialogTest : public QLM3CompteTest {
protected:
    QLMEntryDialogTest()
    {
        compte = Open(true);
        compte->SetCompteTVA(true);
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, 20.0);
        Str255 name;
        CPSetPString(name, "Normal");
        rateId = compte->GetTauxTVASet()->NewUniqueId();
        compte->GetTauxTVASet()->AddResource(rateId, name, &rate, int32_t(sizeof(rate)));
        // The empty prefix leaves the numbers as digits alone. The mode below stores this id, so
        // the book has to exist first.
        bookId = AddChequier("Carnet", 1000, 25, "");
        Mode mode;
        InitMode(mode);
        mode.Set(Mode::chequierID, int16_t(bookId));
        CPSetPString(name, "Chèque");
        chequeMode = compte->GetModesSet()->NewUniqueId();
        compte->GetModesSet()->AddResource(chequeMode, name, &mode, int32_t(sizeof(mode)));
        // Month rule -2 keeps the month of the operation's date; tests that need another rule or
        // mode call SetDefaults again.
        SetDefaults(0, kOpEngage, chequeMode, -2);
    }

    ResID AddChequier(const char* title, int32_t first, int16_t count, const char* prefix)
    {
        Chequier book;
        InitChequier(book);
        book.Set(Chequier::first, first);
        book.Set(Chequier::number, count);
        // The position counts from 1, so a new book stands at its first cheque: 1 is number 1000
        // in a book starting there.
        book.Set(Chequier::next, int16_t(1));
        book.SetText(Chequier::prefix, std::string_view(prefix));
        Str255 name;
        CPSetPString(name, title);
        const ResID id = compte->GetChequiersSet()->NewUniqueId();
        compte->GetChequiersSet()->AddResource(id, name, &book, int32_t(sizeof(book)));
        return id;
    }

    void SetDefaults(uint8_t debCred, uint8_t status, ResID mode, int16_t month)
    {
        // The record starts from its initial values on each call, so a default that is not among
        // the four parameters returns to its initial value.
        QLMCompteDefaultValues defaults;
        InitQLMCompteDefaultValues(defaults);
        defaults.Set(QLMCompteDefaultValues::debCred, debCred);
        defaults.Set(QLMCompteDefaultValues::status, status);
        defaults.Set(QLMCompteDefaultValues::mode, int16_t(mode));
        defaults.Set(QLMCompteDefaultValues::mois, month);
        compte->SetDefaultValues(defaults);
    }

    ResID AddTiers(const char* title)
    {
        UserTiers tiers;
        InitUserTiers(tiers);
        Str255 name;
        CPSetPString(name, title);
        const ResID id = compte->GetTiersSet()->NewUniqueId();
        compte->GetTiersSet()->AddResource(id, name, &tiers, int32_t(sizeof(tiers)));
        return id;
    }

    ResID AddCategorie(const char* title)
    {
        Categorie category;
        InitCategorie(category);
        Str255 name;
        CPSetPString(name, title);
        const ResID id = compte->GetCategoriesSet()->NewUniqueId();
        compte->GetCategoriesSet()->AddResource(id, name, &category, int32_t(sizeof(category)));
        return id;
    }

    Chequier Book(ResID id)
    {
        Chequier book;
        compte->GetChequiersSet()->ReadResource(id, &book, int32_t(sizeof(book)));
        return book;
    }

    QLMOperationDialogRun NewRun()
    {
        QLMOperationDialogRun run;
        InitOperationForCompte(run.operation, *compte, false);
        // The date is set after the account's initial values so that it replaces theirs; a fixed
        // day keeps the results the same whenever the tests run.
        run.operation.Set(Operation::date, Day(10, 2, 2026));
        return run;
    }

    uint32_t AddWith(const char* libelle, double montant, CPDate date, const char* cheque = "",
                     uint8_t status = kOpEngage)
    {
        Operation op = MakeOp(libelle, montant, status, date);
        op.SetText(Operation::noCheque, std::string_view(cheque));
        uint32_t position = 0;
        // The operation goes straight into the account without a dialog. The call fills in the
        // position, which tests then use as the operation's id.
        compte->AddOperation(op, position, false);
        return position;
    }

    QLMCocoaDialogs dialogDefinitions;
    QLMMenuDefinitions menuDefinitions;
    QLMRecordingEntryGroup entryGroup;
    // Declared after the group double and the definitions, so it is destroyed before them.
    std::unique_ptr<QLM3Compte> compte;
    ResID rateId = 0;
    ResID bookId = 0;
    ResID chequeMode = 0;
};
