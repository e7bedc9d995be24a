/*
 * Collects how a group of operations is settled and writes the answers into a QLMReglementRun. Run
 * loops on the hits: a change of mode or date proposes a new clearing date and cheque number, and
 * ticking the file box goes through ChoosePaymentFile, which keeps its result in fKind, fSequence
 * and fFile. After a validated OK the loop ends and the record is filled. The cheque book is then
 * brought up to date, the clearing date checked against the last reconcile, and the date setting
 * saved, in that order.
 */
#include "editors/QLMReglementDialog.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "account/payments/QLMPaymentFiles.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntryRules.h"
#include "editors/QLMEntrySets.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPStackDialog.h"

#include <cmath>
#include <string>

namespace {

constexpr int32_t kReglementDialog = 1300;
// List 443: the title's parenthesis, the cheque-number warnings and the payment files' texts.
constexpr int16_t kFileTexts = kQLMEntryTitles;
constexpr int16_t kOpenParen = 17, kNumberUsedAsk = 18, kNumberUsed = 19;
constexpr int16_t kKindTitle = 20, kFirstKind = 21, kSequenceTitle = 24, kFirstSequence = 25, kNoReference = 29;
constexpr int16_t kUpdateChequier = 92, kAdjustClearing = 93;            // list 353
// Dates are counted in seconds here, so adding this moves a date to the next day.
constexpr uint32_t kOneDay = 86400;

// The kind whose word the mode's name holds, case and accents aside; 0 for none.
int16_t KindOfModeName(ConstStringPtr name)
{
    const std::u32string key = CPComparisonKey(CPPStringToU32String(name), false, false);
    const char* words[] = {"virement", "prelevement", "lcr"};
    for (int16_t kind = 1; kind <= 3; ++kind)
        if (key.find(CPComparisonKey(CPUTF8ToU32(words[kind - 1]), false, false)) != std::u32string::npos)
            return kind;
    return 0;
}

} // namespace

QLMReglementDialog::QLMReglementDialog(QLMEntryGroup& group, QLMCompte& compte, QLMCompteList& list,
                                       QLMReglementChecks& checks)
    : CPDialog(kReglementDialog, 0, nullptr, 1, 2), fGroup(group), fCompte(compte), fList(list), fChecks(checks)
{
}

QLMReglementDialog::~QLMReglementDialog() = default;

bool RunReglementDialog(QLMEntryGroup& group, QLMCompte& compte, QLMCompteList& list, QLMReglementChecks& checks,
                        QLMReglementRun& run)
{
    QLMReglementDialog dialog(group, compte, list, checks);
    return dialog.Run(run);
}

// chosen is both the entry selected at the start and the result, and it stays as it was on cancel.
// Row 0 stands for entry first: with first 21, a chosen of 2 selects row 1, which is text 22.
bool QLMReglementDialog::ChooseEntry(int16_t title, int16_t first, int16_t last, int16_t& chosen)
{
    Str255 text;
    CPChooseItemListDialog chooser(CPGetIndString(kFileTexts, title, text), nullptr, false);
    for (int16_t index = first; index <= last; ++index)
        chooser.List().AddTextRow(CPGetIndString(kFileTexts, index, text), false);
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    // The list's rows count from 0.
    int16_t row = int16_t(chosen - 1);
    if (!chooser.Choose(row, typed, modifiers, *fGroup.GetChooserPosition()))
        return false;
    chosen = int16_t(row + 1);
    return true;
}

bool QLMReglementDialog::AskPaymentFile(const QLMPaymentFileChoice& choice, CPFileSpec& out)
{
    return CPAskFileToSave(choice.prompt, choice.name, nullptr, choice.type, out);
}

bool QLMReglementDialog::ChoosePaymentFile(ResID mode, ConstStringPtr number)
{
    // An abandoned choice keeps what was chosen before in this dialog.
    const bool earlier = fKind != 0;
    // The kind proposed is the one chosen earlier in this dialog, else the one the mode's name
    // suggests, else 1.
    int16_t kind = fKind;
    if (kind == 0 && mode != 0) {
        Str255 name;
        fCompte.GetModesSet()->GetResourceName(mode, name);
        kind = KindOfModeName(name);
    }
    if (kind == 0)
        kind = 1;
    // A payment file needs the settlement's number. Without one the user is sent back to item 10,
    // and the box keeps the state an earlier choice gave it.
    if (number[0] == 0) {
        CPShowAlertFromList(kFileTexts, kNoReference);
        static_cast<CPDialogTextItem*>(GetItem(10))->SelectText();
        return earlier;
    }
    if (!ChooseEntry(kKindTitle, kFirstKind, kFirstKind + 2, kind))
        return earlier;
    // Once a kind is confirmed the earlier choice is given up. A refusal or a cancel from here on
    // returns false and leaves fKind at 0, so Run asks for no file.
    fKind = 0;
    if (!fChecks.CanWritePaymentFile(kind))
        return false;
    // Kind 2 alone has a sequence. The starting value 2 selects the second of the four texts,
    // number 26.
    if (kind == 2) {
        int16_t sequence = fSequence;
        if (!ChooseEntry(kSequenceTitle, kFirstSequence, kFirstSequence + 3, sequence))
            return false;
        fSequence = sequence;
    }
    // The prompt, name and type of the format the account's emitter number chooses.
    QLMPaymentFileChoice choice;
    QLMGetPaymentFileChoice(kind, QLMPaymentSource(fList).IsSEPA(), fList.GetToday(), choice);
    CPFileSpec file{};
    if (!AskPaymentFile(choice, file))
        return false;
    // Kind and file are set together at the very end, so a non-zero fKind means that a file has
    // been chosen.
    fKind = kind;
    fFile = file;
    return true;
}

bool QLMReglementDialog::Run(QLMReglementRun& run)
{
    CPDialog& d = *this;
    auto modes = QLMMakeMenuSet(fCompte.GetModesSet());
    const QLMCompteListPrefs& prefs = fList.GetListPrefs();
    const bool keep = prefs.Get(QLMCompteListPrefs::pointageKeepDate) != 0;
    const unsigned char empty[] = {0};
    CPDialogDateTextItem date(d, 4, keep ? prefs.Get(QLMCompteListPrefs::pointageDate) : CPGetCurrentDate(), false);
    date.SetRequired(true);
    CPDialogCheckBox keepBox(d, 5, keep);
    CPResourceSetComboItem mode(d, 7, 8, 15, *modes, run.mode, false, false, false, false,
                                fGroup.GetChooserPosition());
    CPDialogTextItem number(d, 10, empty, false, 7);
    CPDialogRadioButton solde(d, 11, 11, 12, true);
    const double magnitude = std::fabs(run.total);
    CPDialogNumTextItem amount(d, 13, fGroup.GetDecimals(), fGroup.UsesThousandsSeparator(), false, magnitude);
    Str255 text;
    CPDialogStaticTextItem totalItem(d, 14, fGroup.FormatAmount(magnitude, text), true);
    CPDialogDateTextItem clearing(d, 16, CPDate(0), false);
    CPDialogCheckBox fileBox(d, 17, false);
    CPDialogCheckBox noticesBox(d, 18, false);
    // A part payment makes sense for one operation: with several, the amount is shown as fixed
    // text and the part-payment button is disabled.
    const bool single = run.count == 1;
    ShowItem(13, single);
    ShowItem(14, !single);
    EnableItem(12, single);
    Str255 title;
    GetTitle(title);
    std::string shown(CPPStringView(title));
    shown += CPPStringView(CPGetIndString(kQLMEntryTitles, kOpenParen, text));
    shown += CPPStringView(fGroup.FormatAmount(run.total, text));
    shown += ")";
    SetTitle(CPSetPString(title, shown));

    CPStackDialogPos position(d, fGroup.GetDialogPosition());
    ResID book = 0;
    // These starting values match no real mode or item. The first pass therefore fills the
    // clearing date and the number, and no field counts as just left.
    ResID seenMode = -1;
    CPDate seenDate = 0;
    int16_t previous = -1;
    d.Show();
    for (;;) {
        const ResID current = ResID(mode.GetValue());
        const CPDate day = date.GetDate(false);
        // The proposals are renewed on a change of mode or day and not on each pass, which would
        // wipe out a number the user is typing. A change of day alone also replaces the number.
        if (current != seenMode || day != seenDate) {
            seenMode = current;
            seenDate = day;
            CPDate estimated = 0;
            // The third argument tells a negative total (0) from the rest (1). If no date can be
            // estimated, the clearing field keeps what it has.
            if (current != 0 && fCompte.GetModeDate(day, current, run.total < 0 ? 0 : 1, estimated))
                clearing.SetDate(estimated);
            Str255 next;
            ResID supplier = 0;
            if (fCompte.GetModeChequeNumber(current, supplier, next) && next[0] != 0) {
                // Numbers already carried by an operation are passed over in the book.
                while (fCompte.FindOperationByCheque(next, nullptr, 0)) {
                    if (!fCompte.UseChequeNumber(supplier, next, false) || !fCompte.GetNextChequeNumber(supplier, next))
                        break;
                }
                number.SetText(next);
                book = supplier;
            } else {
                // A mode that gives no number empties the field, and book 0 keeps the cheque book
                // out of the steps after OK.
                number.SetText(empty);
                book = 0;
            }
        }

        int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // A number is checked for reuse when the user leaves its field, except towards item 2. On
        // OK the user may accept the duplicate; on other hits a warning is enough, as the number
        // can still be changed.
        if (previous == 10 && hit != 2 && hit != 10) {
            Str255 typed;
            number.GetText(typed);
            if (typed[0] != 0 && fCompte.FindOperationByCheque(typed, nullptr, 0)) {
                if (hit == 1) {
                    if (!CPAskOkCancelFromList(kQLMEntryTitles, kNumberUsedAsk)) {
                        // previous goes back to 10 so that the next OK checks the number again.
                        previous = 10;
                        continue;
                    }
                } else {
                    CPShowAlertFromList(kQLMEntryTitles, kNumberUsed);
                }
            }
        }
        // Leaving the date field writes the date back as it was read, so the user sees what was
        // understood.
        if (previous == 4 && hit != 4 && date.GetDate(false) != 0)
            date.SetDate(date.GetDate(false));
        previous = hit;
        if (hit == 1) {
            if (!d.Validate())
                continue;
            break;
        }
        // The record has not been written yet, so a cancel leaves the caller's run unchanged.
        if (d.DoItemHit(hit))
            return false;
        // The kept date applies while the box is ticked; unticking it puts today's date back.
        if (hit == 5 && !keepBox.GetValue())
            date.SetDate(CPGetCurrentDate());
        if (hit == 17 && fileBox.GetValue()) {
            Str255 typed;
            number.GetText(typed);
            // The tick stays if a file choice stands, and goes otherwise.
            fileBox.SetValue(ChoosePaymentFile(ResID(mode.GetValue()), typed));
        }
        if (hit == 18 && noticesBox.GetValue() && !fChecks.CanSendPaymentNotices())
            noticesBox.SetValue(false);
    }

    run.date = date.GetDate(false);
    run.mode = ResID(mode.GetValue());
    number.GetText(run.number);
    const double typed = std::fabs(amount.GetValue());
    // A total of -300 with 100 typed gives -100. The sign typed by the user does not count.
    run.amount = run.total > 0 ? typed : -typed;
    // The radios answer through their controls: a pair's other button is switched off there.
    run.acompte = single && GetPlatformItem(12) && GetPlatformItem(12)->GetValue() != 0;
    run.datePointe = clearing.GetDate(false);
    // Unticking the box does not clear fKind, so both are tested. The kind remains as the proposal
    // if the box is ticked again.
    run.fileWanted = fileBox.GetValue() && fKind != 0;
    run.fileKind = run.fileWanted ? fKind : 0;
    run.sequence = fSequence;
    run.file = fFile;
    run.notices = noticesBox.GetValue();
    run.chequier = book;
    // A number that belongs to the proposed book is marked as used. For one from outside it, the
    // user is asked whether the book should start again from that number.
    if (book != 0 && run.number[0] != 0) {
        if (fCompte.IsChequeInChequier(book, run.number))
            fCompte.UseChequeNumber(book, run.number, false);
        else if (CPAskYesNoFromList(kQLMEntryQuestions, kUpdateChequier))
            fCompte.RestartChequier(book, run.number);
    }
    // Without an estimate the operations clear on the settlement date.
    const CPDate clears = run.datePointe != 0 ? run.datePointe : run.date;
    // If the last reconcile was on 31 March and the operations would clear on or before that day,
    // the user may move the clearing to 1 April. On a no, datePointe stays as it was, 0 included.
    CPDate last = 0;
    if (fCompte.GetLastPointageDate(last) && CPCompareDates(last, clears, false) >= 0 &&
        CPAskYesNoFromList(kQLMEntryQuestions, kAdjustClearing))
        run.datePointe = last + kOneDay;
    // This is the setting from which the date and its box are filled when the dialog opens.
    fList.SetPointageDate(keepBox.GetValue(), run.date);
    return true;
}
