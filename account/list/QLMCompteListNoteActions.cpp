/*
 * Runs the register's actions on notes, enclosed files and source-currency amounts over the rows
 * recorded for the action. The DoChanges methods walk them through ForEachRecordRow, which hands
 * over an operation id and a sub-operation id, the latter 0 for an operation row; that zero
 * decides between the operation and the sub-operation calls. A choice that holds for the whole
 * selection is asked before the walk, a question about one record during it. Note and enclosure
 * actions return false whatever they did, while the amounts go through the base action's change
 * calls and return true once a row has changed.
 */
#include "account/list/QLMCompteListNoteActions.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteServices.h"
#include "account/QLMDocTemplateChooser.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListFactory.h"
#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

#include <string>
#include <vector>

namespace {

constexpr int16_t kQuestionsList = 353, kEnclosureMissing = 96, kSourceCurrency = 88;
// Steps of 0.01 far enough for any rate the group keeps.
constexpr int kMaxSteps = 100000;

// "Choisir", the title of the file chooser.
bool AskFile(CPFileSpec& out) { return CPAskFileToSelect(CPPString("Choisir"), nullptr, nullptr, -1, out); }

// 353/96 with the row's label.
StringPtr MissingText(ConstStringPtr label, StringPtr out)
{
    // The text is written to out before label is read, so the two must be different buffers.
    CPGetIndString(kQuestionsList, kEnclosureMissing, out);
    CPReplaceCaretParams(out, label, nullptr);
    return out;
}

void SetEnclosure(QLMCompte& compte, uint32_t opId, uint32_t sousOpId, const CPFileSpec& file)
{
    if (sousOpId != 0)
        compte.SetSousOperationEnclosure(opId, sousOpId, file);
    else
        compte.SetOperationEnclosure(opId, file);
}

bool ResolveEnclosure(QLMCompte& compte, uint32_t opId, uint32_t sousOpId, CPFileSpec& out, bool ask,
                      ConstStringPtr prompt)
{
    return sousOpId != 0 ? compte.ResolveSousOperationEnclosure(opId, sousOpId, out, ask, prompt, nullptr, 0)
                         : compte.ResolveOperationEnclosure(opId, out, ask, prompt, nullptr, 0);
}

// Trailing zeros of the amount as the group writes it.
int TrailingZeros(QLMCompteGroup& group, double value)
{
    Str255 text;
    CPNumberToPString(text, group.GetDecimals(), group.UsesThousandsSeparator(), value);
    int zeros = 0;
    // Counts back from the last character (text[0] is the length) and stops at the decimal
    // separator: with two decimals, 100 is written with two zeros after the separator and gives 2,
    // 12.5 gives 1 and 12.34 gives 0.
    for (int i = text[0]; i >= 1 && text[i] == '0'; --i)
        ++zeros;
    return zeros;
}

} // namespace

// Example with two decimals and 6.55957 source units for one account unit: 15.24 converts to
// 99.97. Going down, 99.96 to 99.94 still convert back to 15.24 but end with no zero; 99.93 gives
// 15.23 and stops the loop. Going up, 100.00 converts back to 15.24 and ends with two zeros, and
// 100.01 gives 15.25, so out is 100.00.
bool QLMFindOriginalAmount(QLMCompteGroup& group, double amount, DeviseCode source, DeviseCode account, double& out)
{
    const int16_t decimals = group.GetDecimals();
    auto convert = [&](double v, DeviseCode from, DeviseCode to) {
        return group.ConvertFromMainDevise(to, group.ConvertToMainDevise(from, v));
    };
    // Both sides go through the same rounding, which is what lets two doubles be compared with ==.
    auto backGives = [&](double v) {
        return CPRoundToDecimals(decimals, convert(v, source, account)) == CPRoundToDecimals(decimals, amount);
    };
    const double g = CPRoundToDecimals(decimals, convert(amount, account, source));
    bool found = false;
    int best = 0;
    auto consider = [&](double v) {
        const int zeros = TrailingZeros(group, v);
        // Strictly more zeros are needed to replace the best, so on a tie the earlier candidate
        // stays: the converted amount first, then the values below it, then those above. As best
        // starts at 0, a value without a final zero is not taken.
        if (zeros > best) {
            best = zeros;
            out = v;
            found = true;
        }
    };
    consider(g);
    // Each value is computed from g rather than from the one before, so that the error of 0.01 in
    // binary does not build up. The walk ends at the first value that no longer converts back, or
    // 1000.00 away from g.
    for (int step = 1; step <= kMaxSteps && backGives(g - 0.01 * step); ++step)
        consider(g - 0.01 * step);
    for (int step = 1; step <= kMaxSteps && backGives(g + 0.01 * step); ++step)
        consider(g + 0.01 * step);
    // When this is false, out has not been written.
    return found;
}

// ---- Rows

QLMCompteListRowsAction::QLMCompteListRowsAction(const char* name, QLMCompteList& list)
    : QLMCompteListAction(QLMGetListActionTexts(name), list)
{
}

void QLMCompteListRowsAction::ForEachRecordRow(const std::function<void(uint32_t, uint32_t)>& act) const
{
    // The array counts from 1. A sub-operation row holds its own id first and its operation's
    // second, so the two are swapped to give act the operation first; rows of other types are
    // skipped.
    const CPArray_T<ListDataItem>& rows = GetRecordedRows();
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        ListDataItem row;
        rows.GetItem(i, row);
        if (ListRowType(row) == kListRowOperation)
            act(ListRowFirst(row), 0);
        else if (ListRowType(row) == kListRowSousOperation)
            act(ListRowSecond(row), ListRowFirst(row));
    }
}

StringPtr QLMCompteListRowsAction::GetRowLabel(uint32_t opId, uint32_t sousOpId, StringPtr out) const
{
    QLMCompte& compte = GetCompte();
    // A sub-operation is read by its own id alone; opId matters here only when sousOpId is 0.
    if (sousOpId != 0) {
        SousOperation s;
        compte.ReadSousOperation(sousOpId, s);
        return CPCopyPString(s.Text(SousOperation::libelle), out);
    }
    Operation op;
    compte.ReadOperation(opId, op);
    return CPCopyPString(op.Text(Operation::libelle), out);
}

// ---- Notes

QLMCompteListShowNoteAction::QLMCompteListShowNoteAction(QLMCompteList& list)
    : QLMCompteListRowsAction("QLMCompteListShowNoteAction", list)
{
}

bool QLMCompteListShowNoteAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    ForEachRecordRow([&](uint32_t opId, uint32_t sousOpId) {
        if (sousOpId != 0)
            compte.ShowSousOperationNote(opId, sousOpId);
        else
            compte.ShowOperationNote(opId);
    });
    return false;
}

QLMCompteListRemoveNoteAction::QLMCompteListRemoveNoteAction(QLMCompteList& list)
    : QLMCompteListRowsAction("QLMCompteListRemoveNoteAction", list)
{
}

bool QLMCompteListRemoveNoteAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    ForEachRecordRow([&](uint32_t opId, uint32_t sousOpId) {
        const bool has = sousOpId != 0 ? compte.HasSousOperationNote(opId, sousOpId) : compte.HasOperationNote(opId);
        // One call serves both kinds of record: sousOpId is 0 for the operation's own note. Rows
        // without a note are left alone.
        if (has)
            compte.DeleteNote(opId, sousOpId);
    });
    return false;
}

// ---- Enclosures

QLMCompteListSetEnclosureAction::QLMCompteListSetEnclosureAction(QLMCompteList& list)
    : QLMCompteListRowsAction("QLMCompteListSetEnclosureAction", list)
{
}

bool QLMCompteListSetEnclosureAction::DoChanges()
{
    CPFileSpec file;
    // Asked once, before the walk: the same file goes to each row, and a cancelled chooser leaves
    // them all as they were.
    if (!AskFile(file))
        return false;
    QLMCompte& compte = GetCompte();
    ForEachRecordRow([&](uint32_t opId, uint32_t sousOpId) { SetEnclosure(compte, opId, sousOpId, file); });
    return false;
}

QLMCompteListShowEnclosureAction::QLMCompteListShowEnclosureAction(QLMCompteList& list)
    : QLMCompteListRowsAction("QLMCompteListShowEnclosureAction", list)
{
}

bool QLMCompteListShowEnclosureAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    std::vector<CPFileSpec> found;
    ForEachRecordRow([&](uint32_t opId, uint32_t sousOpId) {
        CPFileSpec file;
        // Resolved without asking, because a missing file gets its own yes/no question below. The
        // return ends this row only; the walk goes on.
        if (ResolveEnclosure(compte, opId, sousOpId, file, false, nullptr)) {
            found.push_back(file);
            return;
        }
        Str255 label, question;
        if (!CPAskYesNo(MissingText(GetRowLabel(opId, sousOpId, label), question)))
            return;
        // The file chosen here is attached to the record but not added to found, so it is not
        // among those revealed after the walk.
        if (AskFile(file))
            SetEnclosure(compte, opId, sousOpId, file);
    });
    QLMRevealOrSayWhere(found);
    return false;
}

QLMCompteListOpenEnclosureAction::QLMCompteListOpenEnclosureAction(QLMCompteList& list)
    : QLMCompteListRowsAction("QLMCompteListOpenEnclosureAction", list)
{
}

bool QLMCompteListOpenEnclosureAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    std::vector<CPFileSpec> found;
    ForEachRecordRow([&](uint32_t opId, uint32_t sousOpId) {
        Str255 label, prompt;
        // The prompt is prepared for each row before its file is looked for, since here the
        // resolving itself may ask for the missing file and needs the record's label.
        MissingText(GetRowLabel(opId, sousOpId, label), prompt);
        CPFileSpec file;
        if (!ResolveEnclosure(compte, opId, sousOpId, file, true, prompt))
            return;
        // Through the desktop's opener, and never a program.
        if (CPIsRunnableFile(file)) {
            Str255 refused;
            CPSetPString(refused, CPUTF8ToMacRomanBytes("Ce fichier est un programme : il n'est pas ouvert."));
            CPShowAlert(refused);
            // Refuses this file only; the following rows are still resolved and opened.
            return;
        }
        // Files are gathered first and handed over together once the walk is done.
        found.push_back(file);
    });
    QLMOpenDocumentsOrSay(found);
    return false;
}

QLMCompteListRemoveEnclosureAction::QLMCompteListRemoveEnclosureAction(QLMCompteList& list)
    : QLMCompteListRowsAction("QLMCompteListRemoveEnclosureAction", list)
{
}

bool QLMCompteListRemoveEnclosureAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    ForEachRecordRow([&](uint32_t opId, uint32_t sousOpId) {
        // Unlike notes, the two kinds of enclosure have separate delete calls, each made only when
        // the record has one.
        if (sousOpId != 0) {
            if (compte.HasSousOperationEnclosure(opId, sousOpId))
                compte.DeleteSousOperationEnclosure(opId, sousOpId);
        } else if (compte.HasOperationEnclosure(opId)) {
            compte.DeleteOperationEnclosure(opId);
        }
    });
    return false;
}

// ---- Source-currency amounts

QLMCompteListFindOriginalMontantAction::QLMCompteListFindOriginalMontantAction(QLMCompteList& list)
    : QLMCompteListRowsAction("QLMCompteListFindOriginalMontantAction", list)
{
}

bool QLMCompteListFindOriginalMontantAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    QLMCompteGroup* group = compte.GetGroup();
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    // Without a group there are no rates, and without dialogs the currency cannot be asked;
    // nothing is changed then.
    if (!group || !dialogs || GetRecordedRows().GetCount() == 0)
        return false;
    std::vector<CPPString> names;
    std::vector<DeviseCode> codes;
    for (int16_t i = 1; i <= group->CountDevises(); ++i) {
        DeviseCode code;
        Str255 name, full, symbol;
        // names and codes grow together, so the item chosen leads to its code even when a currency
        // cannot be read: if the group's second one is skipped, item 2 is its third, at codes[1].
        if (group->GetDeviseAt(i, code, name, full, symbol)) {
            names.emplace_back(name);
            codes.push_back(code);
        }
    }
    Str255 prompt;
    CPGetIndString(kQuestionsList, kSourceCurrency, prompt);
    int16_t chosen = 0;
    // The choice counts from 1 and is checked against codes before it is used as an index.
    if (names.empty() || !dialogs->ChooseItem(prompt, names, chosen) || chosen < 1 || size_t(chosen) > codes.size())
        return false;
    const DeviseCode source = codes[size_t(chosen - 1)];
    const DeviseCode own = compte.GetDevise();
    const int16_t decimals = group->GetDecimals();
    bool changed = false;
    ForEachRecordRow([&](uint32_t opId, uint32_t sousOpId) {
        double found = 0;
        if (sousOpId != 0) {
            SousOperation s;
            compte.ReadSousOperation(sousOpId, s);
            // A row for which no round amount is found keeps its values and does not count as
            // changed.
            if (!QLMFindOriginalAmount(*group, s.Get(SousOperation::montant), source, own, found))
                return;
            s.Set(SousOperation::deviseOrigine, source);
            // The search steps by 0.01 in binary, so its result is rounded again before it is
            // stored.
            s.Set(SousOperation::montantOrigine, CPRoundToDecimals(decimals, found));
            ChangeSousOperation(opId, s, sousOpId, false);
        } else {
            Operation op;
            compte.ReadOperation(opId, op);
            if (!QLMFindOriginalAmount(*group, op.Get(Operation::montant), source, own, found))
                return;
            // Currency and amount are set together in the copy, then saved in one change, so that
            // the record does not hold one without the other.
            op.Set(Operation::deviseOrigine, source);
            op.Set(Operation::montantOrigine, CPRoundToDecimals(decimals, found));
            ChangeOperation(opId, op, false);
        }
        changed = true;
    });
    return changed;
}
