/*
 * Runs three modal dialogs that edit a currency, the reference to an account file and a budget
 * formula. Each Run builds its items over the dialog, shows it, then loops on WaitForAction until
 * OK (item 1) is accepted or DoItemHit reports the end. OK must pass Validate before the caller's
 * name and record are written, so a refused value keeps the loop going and a cancel leaves both as
 * they were. The account dialog has a step before that: it needs a file before it shows anything.
 */
#include "editors/QLMDeviseDialog.h"

#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "editors/QLMAssistantTexts.h"
#include "group/QLMUserPreferences.h"
#include "records/UserCompteRecords.h"
#include "storage/CPAccountingHelpers.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"

#include <cmath>
#include <string>

namespace {

constexpr OSType kCompteType = CPFourCC("CPT3");
constexpr DeviseCode kEuro = DeviseCode::FromText("EUR ");

DeviseCode CodeOfName(ConstStringPtr name) { return DeviseCode::FromText(CPPStringView(name).substr(0, 4)); }

// Packs the four bytes with the first one in the top 8 bits, so "EUR " gives 0x45555220. The byte
// order must stay, because the fixed rate is looked up by this number.
OSType TypeOf(DeviseCode code)
{
    return OSType(code.code[0]) << 24 | OSType(code.code[1]) << 16 | OSType(code.code[2]) << 8 | OSType(code.code[3]);
}

bool FixedRate(DeviseCode code, double& rate) { return CPGetEuroFixedRate(TypeOf(code), rate); }

} // namespace

// ---------------------------------------------------------------------------
// A currency

QLMDeviseDialog::QLMDeviseDialog(QLMUserPreferences& group) : CPDialog(1101, 0, nullptr, 1, 2), fGroup(group) {}

// The record's own values fill the items, and the loop works on the items alone. The code, the
// rate, the base and both texts are stored together in the OK branch.
bool QLMDeviseDialog::Run(StringPtr code, Devise& devise, bool thousands)
{
    CPDialog& d = *this;
    Str255 newName, shown;
    CPCopyPString(code, shown);
    // Only the text shown is swapped here. The caller's code keeps its value, and the
    // main-currency test below still compares that one.
    if (CPPStringView(code) == CPPStringView(CPGetIndString(359, 17, newName)))
        CPGetIndString(359, 16, shown);
    CPDialogTextItem name(d, 4, shown, true, true, 3);
    CPDialogTextItem symbol(d, 7, devise.Text(Devise::symbol), false, 4);
    CPDialogTextItem monnaie(d, 9, devise.Text(Devise::monnaie), false, 31);
    CPDialogNumTextItem taux(d, 11, 5, thousands, false, devise.Get(Devise::taux));
    CPDialogNotNullLongTextItem base(d, 13, int32_t(devise.Get(Devise::base)), false);
    CPDialogStaticTextItem mainSymbol(d, 12, true);
    CPDialogStaticTextItem ownSymbol(d, 14, true);
    const DeviseCode main = fGroup.GetMainDeviseCode();
    Str255 mainName;
    mainName[0] = 0;
    // Resource 1 of the set is taken as the main currency: its name decides isMain and its record
    // gives the symbol shown in item 12. Without a set or that resource, mainName stays empty and
    // isMain is false.
    CPResourceSet* devises = fGroup.GetDevisesSet();
    if (devises && devises->HasResource(1))
        devises->GetResourceName(1, mainName);
    // Decided once, from the code passed in, so retyping the name in the dialog does not change
    // it. The length test keeps an empty code from matching an empty main name.
    const bool isMain = mainName[0] != 0 && CPPStringView(code) == CPPStringView(mainName);
    Devise mainRecord;
    if (devises && devises->HasResource(1) && devises->TryReadResource(1, &mainRecord, int32_t(sizeof(mainRecord)))) {
        Str255 pattern, line;
        CPGetIndString(443, 12, pattern);
        QLMAssistantReplace(pattern, mainRecord.Text(Devise::symbol), line);
        mainSymbol.SetText(line);
    }
    // Item 14 repeats the symbol typed in item 7. It is refreshed at the end of each turn that
    // gets that far, so it follows the typing.
    auto showOwnSymbol = [&] {
        Str255 text;
        symbol.GetText(text);
        ownSymbol.SetText(text);
    };
    showOwnSymbol();
    d.Show();
    name.SelectText();
    // Holds the item of the last action, which lets the loop notice when the user moves from the
    // rate (11) or the base (13) to something else.
    int16_t previous = -1;
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // The item takes the act first; cancel ends here.
        if (hit != 1 && d.DoItemHit(hit))
            return false;
        // The main currency stands at 1 for 1.
        if (isMain && (previous == 11 || previous == 13) && hit != previous) {
            // The check waits until another item is hit, so a half-typed number is not corrected
            // under the user's hands. A rate of 1.2 left for item 4 beeps and goes back to 1;
            // 1.00005 is within the tolerance and stays. OK counts as leaving too, so this runs
            // before the values are stored.
            const double value = previous == 11 ? taux.GetValue() : double(base.GetValue());
            if (std::fabs(value - 1.0) > 0.0001) {
                CPBeep();
                if (previous == 11)
                    taux.SetValue(1.0);
                else
                    base.SetValue(1);
            }
        }
        previous = hit;
        if (hit == 1) {
            if (!d.Validate())
                continue;
            Str255 typed;
            name.GetText(typed);
            // The branches below use the code just typed, not the one the dialog was opened with.
            const DeviseCode c = CodeOfName(typed);
            double rate = 0;
            // Fixed euro rates win over whatever was typed in the rate and base items. The rate
            // counts units per euro, so with a euro main currency it is inverted: 6.55957 is
            // stored as about 0.15245 for a base of 1. In the opposite case, euro against a
            // fixed-rate main currency, 6.55957 is stored as it is. The order of the tests
            // matters, since the typed values are the last resort.
            if (main == kEuro && FixedRate(c, rate)) {
                devise.Set(Devise::taux, 1.0 / rate);
                devise.Set(Devise::base, 1.0);
            } else if (c == kEuro && FixedRate(main, rate)) {
                devise.Set(Devise::taux, rate);
                devise.Set(Devise::base, 1.0);
            } else if (isMain) {
                devise.Set(Devise::taux, 1.0);
                devise.Set(Devise::base, 1.0);
            } else {
                devise.Set(Devise::taux, taux.GetValue());
                devise.Set(Devise::base, double(base.GetValue()));
            }
            CPCopyPString(typed, code);
            Str255 text;
            symbol.GetText(text);
            // The cuts to 4 and 31 bytes repeat the limits given to the two text items above.
            devise.SetText(Devise::symbol, CPPStringView(text).substr(0, 4));
            monnaie.GetText(text);
            devise.SetText(Devise::monnaie, CPPStringView(text).substr(0, 31));
            return true;
        }
        showOwnSymbol();
    }
}

// ---------------------------------------------------------------------------
// An account of the group

QLMUserCompteDialog::QLMUserCompteDialog(QLMUserPreferences& group, int32_t* dialogPosition)
    : CPDialog(1100, 0, nullptr, 1, 2), fGroup(group), fPosition(dialogPosition)
{
}

// Works in two stages: find the account file, through the stored reference or by asking, then edit
// the flags. Leaving the first stage without a file returns false before name or record is
// touched.
bool QLMUserCompteDialog::Run(StringPtr name, UserCompte& record, const CPFileSpec& groupFile)
{
    CPFileSpec file;
    const ResID alias = record.Get(UserCompte::alias);
    // An alias that the group no longer knows is treated like none: the user is asked for the
    // file, and OK adds a new reference.
    const bool hasReference = alias != 0 && fGroup.HasFileRef(alias);
    Str255 prompt, pattern;
    if (hasReference) {
        QLMAssistantReplace(QLMAssistantText("Indiquez où se trouve “^1”", pattern), name, prompt);
        if (!fGroup.ResolveFileRef(alias, true, prompt, &kCompteType, 1, groupFile, file))
            return false;
    } else if (!CPAskFileToSelect(QLMAssistantText("Veuillez indiquer le compte :", prompt), nullptr, &kCompteType, 1,
                                  file)) {
        return false;
    }
    if (CPFileSpecIsEmpty(file))
        return false;
    CPDialog& d = *this;
    struct Flag {
        int16_t index;
        CPField<uint8_t> field;
    };
    // Pairs each check box's item number with its record field. boxes is filled in the same order,
    // so boxes[i] belongs to flags[i] both here and when OK stores them; a new flag needs only a
    // new row.
    const Flag flags[] = {{5, UserCompte::solde},   {6, UserCompte::tresor}, {7, UserCompte::bilan},
                          {8, UserCompte::filters}, {9, UserCompte::titres}, {10, UserCompte::budget},
                          {11, UserCompte::echeancier}, {12, UserCompte::save}};
    std::vector<std::unique_ptr<CPDialogCheckBox>> boxes;
    for (const Flag& flag : flags)
        boxes.push_back(std::make_unique<CPDialogCheckBox>(d, flag.index, record.Get(flag.field) != 0));
    auto showTitle = [&] {
        Str255 title;
        CPGetFileName(file, title, true);
        SetTitle(title);
    };
    showTitle();
    if (fPosition)
        MoveTo(*fPosition);
    d.Show();
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // The item takes the act first; cancel ends here.
        if (hit != 1 && d.DoItemHit(hit)) {
            // The position is kept on cancel as well as on OK, so the next dialog opens where this
            // one was left.
            if (fPosition)
                *fPosition = GetPosition();
            return false;
        }
        if (hit == 3) {
            CPFileSpec other;
            if (CPAskFileToSelect(QLMAssistantText("Veuillez indiquer le compte :", prompt), nullptr, &kCompteType, 1,
                                  other)) {
                // Changes only the local file and the title. The group's reference follows on OK.
                file = other;
                showTitle();
            }
            continue;
        }
        if (hit == 1) {
            if (!d.Validate())
                continue;
            for (size_t i = 0; i < boxes.size(); ++i)
                record.Set(flags[i].field, uint8_t(boxes[i]->GetValue()));
            if (hasReference) {
                // An existing reference is redirected under the same alias, so the record needs no
                // change. A new one gets its id from the group, which is then stored in the
                // record.
                fGroup.UpdateFileRef(alias, groupFile, file);
            } else {
                ResID id = 0;
                if (fGroup.AddFileRef(file, groupFile, id))
                    record.Set(UserCompte::alias, int16_t(id));
            }
            // The name is not typed by the user: it is taken from the file finally chosen.
            CPGetFileName(file, name, true);
            if (fPosition)
                *fPosition = GetPosition();
            return true;
        }
    }
}

// ---------------------------------------------------------------------------
// The formula applied to a budget

QLMBudgetFormulaDialog::QLMBudgetFormulaDialog(CPFunctionsProvider* functions)
    : CPDialog(1104, 0, nullptr, 1, 2), fFunctions(functions)
{
}

bool QLMBudgetFormulaDialog::Run(StringPtr formula)
{
    CPDialog& d = *this;
    // The limit of 255 is the most a Str255 can hold, which formula must have room for.
    CPDialogTextItem text(d, 4, formula, true, true, 255);
    d.Show();
    text.SelectText();
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // The item takes the act first; cancel ends here.
        if (hit != 1 && d.DoItemHit(hit))
            return false;
        // Without a functions provider a hit on item 5 matches no branch, and the loop simply
        // waits again.
        if (hit == 5 && fFunctions) {
            int16_t index = 0;
            Str255 chosen;
            if (CPChooseFunction(nullptr, *fFunctions, index, chosen, nullptr, 0, 0))
                text.InsertText(chosen);
            continue;
        }
        // Both buttons insert a word followed by the same string 443/13; only the word differs, 64
        // for item 6 and 66 for item 7.
        if (hit == 6 || hit == 7) {
            Str255 word, call;
            CPGetIndString(350, hit == 6 ? 64 : 66, word);
            CPGetIndString(443, 13, call);
            const CPPString inserted(word, call);
            text.InsertText(inserted.GetPtr());
            continue;
        }
        if (hit == 1) {
            if (!d.Validate())
                continue;
            text.GetText(formula);
            return true;
        }
    }
}
