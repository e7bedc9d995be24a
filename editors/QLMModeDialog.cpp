/*
 * Edits a payment mode: its type, a clearing rule for debit and one for credit, the cheque book
 * and transfer target, and the card's details. Run unpacks the record into items, and two lambdas
 * keep them consistent: applyType enables rows and fills in defaults for the type, then calls
 * showRule to show the fields that each rule's entry needs. The loop sends type, rule and tab
 * changes through them. The name and the record are written when item 1 passes validation.
 */
#include "editors/QLMModeDialog.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "editors/QLMAssistantTexts.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMRecordChoosers.h"
#include "records/CategorieRecords.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <array>
#include <memory>
#include <string>

namespace {

constexpr int32_t kModeDialog = 1211;
constexpr int16_t kTypeMenu = 31, kRuleMenu = 30, kChequiersMenu = 56, kDestinationsMenu = 54;
// Menu entries count from 1 while the record stores the type from 0, so kCheque, entry 2, is
// stored as 1.
enum : int16_t { kAutres = 1, kCheque, kCarteCredit, kCarteMagasin, kVirement, kRemise };
// The first three entries are the stored kinds plus one. kDernierJour has no kind of its own: it
// is stored as kRuleDeferred with a MonthDay of -1.
enum : int16_t { kImmediat = 1, kRelatif, kDiffere, kDernierJour };
enum : uint8_t { kRuleImmediate = 0, kRuleRelative = 1, kRuleDeferred = 2 };
constexpr int16_t kLastWorkingDay = -1;

// The items of one clearing rule: the debit row from 7, the credit row from 14.
struct RuleItems {
    int16_t box, popUp, daysLabel, dayLabel, value, stopLabel, stop;
};
constexpr RuleItems kDebit{7, 8, 9, 10, 11, 12, 13};
constexpr RuleItems kCredit{14, 15, 16, 17, 18, 19, 20};

// Rows enabled by the type: debit, credit, cheque book, destination.
constexpr std::array<std::array<bool, 4>, 6> kRows = {{
    {true, true, true, true},
    {true, false, true, false},
    {true, true, false, false},
    {true, false, false, false},
    {true, true, false, true},
    {false, true, false, false},
}};

// The pointers are borrowed from the arrays in Run that own the items, so a Rule is valid during
// that call only.
struct Rule {
    RuleItems items;
    CPDialogCheckBox* box;
    CPDialogPopUpItem* popUp;
    CPDialogLongTextItem* value;
    CPDialogLongTextItem* stop;
    bool moved = false; // stop items in the place of the missing day
};

} // namespace

QLMModeDialog::QLMModeDialog(QLMCompte& compte, CPResourceSet* colors, int32_t* chooserPosition)
    : CPDialog(kModeDialog, 0, nullptr, 1, 2), fCompte(compte), fColors(colors), fChooserPosition(chooserPosition)
{
}

QLMModeDialog::~QLMModeDialog() = default;

bool QLMModeDialog::Run(StringPtr name, Mode& mode)
{
    CPDialog& d = *this;
    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    CPDialogTabItem tabs(d, 5);
    CPDialogPopUpItem type(d, 6, kTypeMenu, int32_t(mode.Get(Mode::type)) + 1);
    std::array<Rule, 2> rules;
    std::array<std::unique_ptr<CPDialogCheckBox>, 2> boxes;
    std::array<std::unique_ptr<CPDialogPopUpItem>, 2> popUps;
    std::array<std::unique_ptr<CPDialogLongTextItem>, 4> values;
    Str255 lastDay;
    QLMAssistantText("Différé le dernier jour ouvré du mois", lastDay);
    for (int side = 0; side < 2; ++side) {
        const RuleItems& items = side == 0 ? kDebit : kCredit;
        const ModeTypeInfo info = mode.Get(side == 0 ? Mode::debitModeType : Mode::creditModeType);
        const bool enabled = info.Get(ModeTypeInfo::Enabled) != 0;
        const uint8_t kind = info.Get(ModeTypeInfo::ModeType);
        const int16_t day = info.Get(ModeTypeInfo::MonthDay);
        int16_t entry = kImmediat;
        // Kinds 0, 1 and 2 give entries 1, 2 and 3, and a deferred rule with day -1 gives 4. A
        // rule that is not enabled shows as immediate, whatever its kind.
        if (enabled)
            entry = kind == kRuleDeferred && day == kLastWorkingDay ? int16_t(kDernierJour) : int16_t(kind + 1);
        boxes[side] = std::make_unique<CPDialogCheckBox>(d, items.box, enabled);
        popUps[side] = std::make_unique<CPDialogPopUpItem>(d, items.popUp, kRuleMenu, 1);
        // Added before SetValue, because kDernierJour selects this extra entry.
        popUps[side]->AppendItem(lastDay);
        popUps[side]->SetValue(entry);
        // Each side has two slots: debit uses 0 and 1, credit 2 and 3. The first holds the day or
        // the number of days, the second the stop day.
        values[side * 2] = std::make_unique<CPDialogLongTextItem>(d, items.value, 31, false);
        values[side * 2 + 1] = std::make_unique<CPDialogLongTextItem>(d, items.stop, 25, false);
        // This tests the kind and not the enabled state, so a rule that is off still has its
        // stored numbers filled in.
        if (kind == kRuleDeferred) {
            if (day != kLastWorkingDay)
                values[side * 2]->SetValue(day);
            values[side * 2 + 1]->SetValue(info.Get(ModeTypeInfo::StopDay));
        } else if (kind == kRuleRelative) {
            values[side * 2]->SetValue(info.Get(ModeTypeInfo::DeltaDay));
        }
        rules[size_t(side)] = Rule{items, boxes[side].get(), popUps[side].get(), values[side * 2].get(),
                                   values[side * 2 + 1].get()};
    }

    // Declared before the combos built on them, so that they are destroyed after them.
    auto books = QLMMakeMenuSet(fCompte.GetChequiersSet());
    auto destinations = QLMMakeMenuSet(fCompte.GetTargetsSet());
    // The box is on for a chosen book and also for the request to ask for one, where the id is 0.
    // The transfer box works the same way.
    CPDialogCheckBox chequier(d, 21, mode.Get(Mode::chequierID) != 0 || mode.Get(Mode::askForChequier) != 0);
    CPResourceSetComboItem book(d, 22, 23, kChequiersMenu, *books, mode.Get(Mode::chequierID), false, false, false,
                                false, fChooserPosition);
    CPDialogCheckBox virement(d, 24, mode.Get(Mode::virementID) != 0 || mode.Get(Mode::askForVirement) != 0);
    CPResourceSetComboItem destination(d, 25, 26, kDestinationsMenu, *destinations, mode.Get(Mode::virementID), false,
                                       false, false, false, fChooserPosition);
    CPDialogTextItem holder(d, 29, mode.Text(Mode::titulaireCarte), false, 30);
    // The card's number shows its last four digits until it is edited.
    const std::string number(mode.TextView(Mode::noCarte));
    std::string masked = number;
    // The sum is on the left because size() is unsigned and subtracting 4 from a shorter length
    // would wrap. "123456" becomes "**3456".
    for (size_t i = 0; i + 4 < masked.size(); ++i)
        masked[i] = '*';
    Str255 maskedText;
    CPDialogTextItem cardNumber(d, 31, CPSetPString(maskedText, masked), false, 20);
    CPDialogDateTextItem expiry(d, 33, mode.Get(Mode::expirationCarte), false);
    CPDialogCheckBox separate(d, 34, mode.Get(Mode::releveSepare) != 0);
    CPDialogTextItem lostCall(d, 36, mode.Text(Mode::noAppelCarte), false, 14);
    QLMColorPattern color(d, fColors, 38, 39, mode.Get(Mode::colorID), fChooserPosition);

    // Measured before the first applyType, which may already move the stop items. The debit row's
    // distance serves for both rows.
    const int16_t stopShift = GetItemHOffset(kDebit.dayLabel, kDebit.stopLabel);
    // The rule's items shown for its entry, on the "Général" tab, while its row is on.
    auto showRule = [&](Rule& rule, bool rowOn) {
        const int16_t entry = int16_t(rule.popUp->GetValue());
        const bool general = tabs.GetValue() <= 1;
        const bool on = general && rowOn;
        // The two labels share one value field: a number of days for kRelatif, a day of the month
        // for kDiffere. The immediate entry shows none of these items.
        ShowItem(rule.items.daysLabel, on && entry == kRelatif);
        ShowItem(rule.items.dayLabel, on && entry == kDiffere);
        ShowItem(rule.items.value, on && (entry == kRelatif || entry == kDiffere));
        const bool stop = on && (entry == kDiffere || entry == kDernierJour);
        ShowItem(rule.items.stopLabel, stop);
        ShowItem(rule.items.stop, stop);
        const bool move = entry == kDernierJour;
        // MoveItem is relative, so the shift is made once per change. Without this test, each
        // refresh on kDernierJour would push the items further. The move happens even while the
        // items are hidden, so they are in place when shown again.
        if (move != rule.moved) {
            const int16_t dh = int16_t(move ? -stopShift : stopShift);
            MoveItem(rule.items.stopLabel, dh, 0);
            MoveItem(rule.items.stop, dh, 0);
            rule.moved = move;
        }
    };
    // The clamp keeps the index inside the table: a type outside 1 to 6 uses the nearest row.
    auto rows = [&] { return kRows[size_t(std::clamp<int32_t>(type.GetValue(), 1, 6) - 1)]; };
    // Called with (false, false) before the dialog shows, (true, false) after a tab change and
    // (true, true) when the user picks a type.
    auto applyType = [&](bool afterShow, bool chosen) {
        const auto on = rows();
        EnableItems(kDebit.box, kDebit.stop, on[0]);
        EnableItems(kCredit.box, kCredit.stop, on[1]);
        EnableItems(21, 23, on[2]);
        EnableItems(24, 26, on[3]);
        const int16_t t = int16_t(type.GetValue());
        // The first call keeps the stored state of the rule boxes. Later ones set them from the
        // type's rows, except for kAutres, which has every row enabled and leaves them to the
        // user.
        if (afterShow && t != kAutres) {
            rules[0].box->SetValue(on[0]);
            rules[1].box->SetValue(on[1]);
        }
        // Defaults belong to a newly picked type; filling them in on a tab change would overwrite
        // the user's entries.
        if (chosen) {
            chequier.SetValue(t != kAutres && on[2]);
            virement.SetValue(t != kAutres && on[3]);
            // A stop of 0 leaves the stop field as it is, as for the relative rules, which have
            // none.
            auto set = [](Rule& rule, int16_t entry, int32_t value, int32_t stop) {
                rule.popUp->SetValue(entry);
                rule.value->SetValue(value);
                if (stop)
                    rule.stop->SetValue(stop);
            };
            switch (t) {
            case kCheque:
                set(rules[0], kRelatif, 5, 0);
                separate.SetValue(false);
                break;
            case kCarteCredit:
                set(rules[0], kDiffere, 31, 25);
                set(rules[1], kDiffere, 31, 25);
                break;
            case kCarteMagasin:
                set(rules[0], kDiffere, 31, 25);
                separate.SetValue(true);
                break;
            case kVirement:
                set(rules[0], kRelatif, 5, 0);
                set(rules[1], kRelatif, 5, 0);
                separate.SetValue(false);
                break;
            case kRemise:
                set(rules[1], kRelatif, 5, 0);
                separate.SetValue(false);
                break;
            default: break;
            }
        }
        // Comes last, since it reads the entries that the defaults may have changed.
        showRule(rules[0], on[0]);
        showRule(rules[1], on[1]);
    };

    applyType(false, false);
    d.Show();
    nameItem.SelectText();
    int16_t previous = -1;
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // The item takes the act first; cancel ends here.
        if (hit != 1 && d.DoItemHit(hit))
            return false;
        // Leaving the expiry: a month and a year stand for that month's last day.
        if (previous == 33 && hit != 33) {
            Str255 text;
            expiry.GetText(text);
            // Up to five characters are taken as a month and a year: "02/24" is read as "1/02/24"
            // and replaced by the last day of that February. A longer text is left alone, as is
            // one that does not parse. This runs before the test for item 1, so pressing OK
            // straight from the field saves the completed date.
            if (text[0] > 0 && text[0] <= 5) {
                Str255 full;
                CPSetPString(full, "1/" + std::string(CPPStringView(text)));
                CPDate first = 0;
                if (CPPStringToDate(full, first, false) && first != 0)
                    expiry.SetDate(CPGetLastDayOfMonth(first));
            }
        }
        // Set before the branches below, several of which go back to the top of the loop.
        previous = hit;
        if (hit == 1) {
            if (!d.Validate())
                continue;
            nameItem.GetText(name);
            mode.Set(Mode::type, uint8_t(type.GetValue() - 1));
            for (int side = 0; side < 2; ++side) {
                Rule& rule = rules[size_t(side)];
                // Starts from the stored rule, so fields that the entry does not use keep their
                // values: a change to kRelatif leaves MonthDay and StopDay as they were.
                ModeTypeInfo info = mode.Get(side == 0 ? Mode::debitModeType : Mode::creditModeType);
                info.Set(ModeTypeInfo::Enabled, uint8_t(rule.box->GetValue()));
                const int16_t entry = int16_t(rule.popUp->GetValue());
                if (entry == kRelatif) {
                    info.Set(ModeTypeInfo::ModeType, kRuleRelative);
                    info.Set(ModeTypeInfo::DeltaDay, int16_t(rule.value->GetValue()));
                } else if (entry == kDiffere || entry == kDernierJour) {
                    // The reverse of the unpacking above: both entries are stored as deferred, and
                    // a MonthDay of -1 tells the last working day apart.
                    info.Set(ModeTypeInfo::ModeType, kRuleDeferred);
                    info.Set(ModeTypeInfo::MonthDay,
                             entry == kDiffere ? int16_t(rule.value->GetValue()) : kLastWorkingDay);
                    info.Set(ModeTypeInfo::StopDay, int16_t(rule.stop->GetValue()));
                } else {
                    info.Set(ModeTypeInfo::ModeType, kRuleImmediate);
                }
                mode.Set(side == 0 ? Mode::debitModeType : Mode::creditModeType, info);
            }
            const bool withBook = chequier.GetValue();
            // With the box on, book 12 gives id 12 and no request, and no book gives id 0 and the
            // request to ask. With the box off both are 0.
            mode.Set(Mode::chequierID, int16_t(withBook ? book.GetValue() : 0));
            mode.Set(Mode::askForChequier, uint8_t(withBook && book.GetValue() == 0));
            const bool withTarget = virement.GetValue();
            mode.Set(Mode::virementID, int16_t(withTarget ? destination.GetValue() : 0));
            mode.Set(Mode::askForVirement, uint8_t(withTarget && destination.GetValue() == 0));
            mode.Set(Mode::releveSepare, uint8_t(separate.GetValue()));
            mode.Set(Mode::expirationCarte, expiry.GetDate(false));
            Str255 text;
            holder.GetText(text);
            mode.SetText(Mode::titulaireCarte, CPPStringView(text).substr(0, 30));
            cardNumber.GetText(text);
            // An untouched field still holds the masked text; storing it would replace the real
            // digits with stars.
            if (std::string_view(CPPStringView(text)) != masked)
                mode.SetText(Mode::noCarte, CPPStringView(text).substr(0, 20));
            lostCall.GetText(text);
            mode.SetText(Mode::noAppelCarte, CPPStringView(text).substr(0, 14));
            mode.Set(Mode::colorID, color.GetColorId());
            return true;
        }
        // The colour item is offered the hit first, and a hit it takes needs nothing more here.
        if (color.HandleHit(hit))
            continue;
        if (hit == 6) {
            applyType(true, true);
            continue;
        }
        if (hit == kDebit.popUp || hit == kCredit.popUp) {
            Rule& rule = rules[hit == kDebit.popUp ? 0 : 1];
            // Picking a rule turns its row on, even when the entry picked is the immediate one.
            rule.box->SetValue(true);
            showRule(rule, rows()[hit == kDebit.popUp ? 0 : 1]);
            continue;
        }
        // Using the book combo implies the box. Otherwise the choice would be dropped on OK, where
        // a box that is off stores 0.
        if (hit == 22 && !chequier.GetValue())
            chequier.SetValue(true);
        if (hit == 25 && !virement.GetValue())
            virement.SetValue(true);
        if (hit == 5) {
            // Refreshes the rule items, which showRule hides on every tab but the first, and keeps
            // the values entered. The selection then moves to a text field of the tab now shown.
            applyType(true, false);
            if (tabs.GetValue() == 2)
                holder.SelectText();
            else
                nameItem.SelectText();
            continue;
        }
    }
}
