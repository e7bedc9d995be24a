/*
 * Turns the receipts gathered from the list into a deposit, optionally printing a document for it
 * and merging them into one operation. DoChanges runs the whole sequence: gather, refuse or
 * confirm, ask for the settings, choose the files, then write. CPFillDocTemplate calls
 * RemiseVariable back for the document's variables, and the two share a RemiseDocument whose row
 * cursor moves forward when N is read. The document is filled before any label is rewritten or
 * operation deleted, because the callback reads the operations from the account by id. The number
 * used is kept in the account's RemiseInfos, and QLMNextRemiseNumber derives the next proposal
 * from it.
 */
#include "account/list/QLMCompteListRemiserAction.h"

#include "account/QLMCompteServices.h"
#include "account/QLMDocTemplateChooser.h"
#include "account/QLMCompteStrings.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListGrouperAction.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPDocVariablesProvider.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int16_t kSomeCleared = 39;    // list 353
constexpr int16_t kSomeExpenses = 40;   // list 353
constexpr int16_t kRemiseLabel = 41;    // list 353: "Remise du ^1"
constexpr int16_t kDepositTemplateKind = 8;
constexpr int16_t kVariablesList = 401; // DATE, NOREMISE, N, NOCHEQUE, LIBELLE, MONTANT, T, TOTAL
// The values are positions in kVariablesList, counted from 1, so the enum and the list must stay
// in the same order.
enum : int16_t { kVarDate = 1, kVarNoRemise, kVarN, kVarNoCheque, kVarLibelle, kVarMontant, kVarT, kVarTotal };
constexpr size_t kLabelLength = 99;

// What the deposit document's variables read.
struct RemiseDocument {
    QLMCompte* compte;
    ConstStringPtr number;
    CPDate date;
    double total;
    // Borrowed from the caller's gathered list, which must outlive the filling.
    const std::vector<uint32_t>* ids;
    size_t index; // the row "N" reached, from 0
};

// An account without a group gets 2 decimals and no thousands separator.
StringPtr Amount(QLMCompte& compte, double value, StringPtr out)
{
    QLMCompteGroup* group = compte.GetGroup();
    return CPNumberToPString(out, group ? group->GetDecimals() : 2, group && group->UsesThousandsSeparator(), value);
}

// Matches the name against the list, then writes its value. The deposit's own names return true
// even when the value is left empty; any other name is passed on to the account's
// GetTemplateVariable.
bool RemiseVariable(ConstStringPtr name, StringPtr value, void* data, int16_t)
{
    auto& d = *static_cast<RemiseDocument*>(data);
    QLMCompte& compte = *d.compte;
    int16_t which = 0;
    for (int16_t i = kVarDate; i <= kVarTotal && which == 0; ++i) {
        Str255 known;
        if (CPEqualPStrings(name, CPGetIndString(kVariablesList, i, known), false))
            which = i;
    }
    // Emptied first, so a row past the last operation prints blanks and not leftover text.
    value[0] = 0;
    const size_t count = d.ids->size();
    // The operation "N" last reached; none before the first or past the end.
    auto current = [&](Operation& op) {
        if (d.index < 1 || d.index > count)
            return false;
        compte.ReadOperation((*d.ids)[d.index - 1], op);
        return true;
    };
    Operation op;
    switch (which) {
    case kVarDate: CPDateToPString(d.date, value); return true;
    case kVarNoRemise: CPCopyPString(d.number, value); return true;
    case kVarN:
        // The cursor moves even past the end. With 3 operations the fourth N leaves index at 4, so
        // N stays blank and current() refuses the row's other variables. In a template row, N must
        // therefore be read before NOCHEQUE, LIBELLE and MONTANT.
        ++d.index;
        if (d.index <= count)
            CPSetPString(value, std::to_string(d.index));
        return true;
    case kVarNoCheque:
        if (current(op))
            CPCopyPString(op.Text(Operation::noCheque), value);
        return true;
    case kVarLibelle:
        if (current(op))
            CPCopyPString(op.Text(Operation::libelle), value);
        return true;
    case kVarMontant:
        if (current(op))
            Amount(compte, op.Get(Operation::montant), value);
        return true;
    case kVarT: CPSetPString(value, std::to_string(count)); return true;
    case kVarTotal: Amount(compte, d.total, value); return true;
    default: return compte.GetTemplateVariable(name, value);
    }
}

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

} // namespace

StringPtr QLMNextRemiseNumber(ConstStringPtr last, StringPtr out)
{
    // Works on a copy, from the right: "A199" turns both 9s into 0, then 1 into 2 and stops,
    // giving "A200". The length never changes, and a first character that is not a digit ends the
    // loop.
    std::string number = Text(last);
    for (size_t i = number.size(); i > 0; --i) {
        char& c = number[i - 1];
        if (c < '0' || c > '9')
            break;
        if (c != '9') {
            ++c;
            break;
        }
        c = '0';
    }
    return CPSetPString(out, number);
}

QLMCompteListRemiserAction::QLMCompteListRemiserAction(QLMCompteList& list)
    : QLMCompteListAction(kQLMListActionsUndoList, 7, kQLMListActionsUndoList, 6, list)
{
}

bool QLMCompteListRemiserAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    QLMGatheredOperations gathered;
    if (!gathered.Gather(*this))
        return false;
    // Cleared operations refuse the deposit outright, while expenses only need a confirmation.
    if (gathered.someCleared) {
        CPShowAlertFromList(kQLMDialogTextsList, kSomeCleared);
        return false;
    }
    if (gathered.someExpense && !CPAskYesNoFromList(kQLMDialogTextsList, kSomeExpenses))
        return false;

    RemiseInfos infos;
    compte.GetRemiseInfos(infos);
    const CPDate today = GetList().GetToday();
    QLMRemiseRun run;
    // Only a proposal: the dialog receives run and can change it before anything is written.
    QLMNextRemiseNumber(infos.Text(RemiseInfos::no), run.number);
    GetAppListString(kQLMDialogTextsList, kRemiseLabel, run.libelle);
    Str255 day;
    CPReplaceParam(run.libelle, '1', CPDateToPString(today, day));
    run.date = today;
    run.group = infos.Get(RemiseInfos::group) != 0;
    run.copyNoRemise = infos.Get(RemiseInfos::copyNoRemise) != 0;
    run.copyNoPiece = infos.Get(RemiseInfos::copyNoPiece) != 0;
    run.edit = infos.Get(RemiseInfos::edit) != 0;
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs || !dialogs->RunRemiseDialog(compte, int32_t(gathered.ids.size()), gathered.montant, run))
        return false;

    bool changed = false;
    CPFileSpec document{};
    bool made = false;
    {
        // Lives until the end of the inner block, so the changes are closed before the document is
        // opened. The early returns close it too.
        QLMCompteChangesBracket bracket(compte);
        CPFileSpec templateFile{};
        // Both files are chosen before the first write, so cancelling either panel leaves the
        // account as it was.
        if (run.edit) {
            if (!GetList().ChooseDocumentTemplate(kDepositTemplateKind, templateFile))
                return false;
            Str255 proposed;
            QLMCompteList::MakeDocumentName(CPPStringView(run.libelle), proposed);
            // A template that is a folder has no file type, so 0 is passed for it.
            const OSType type = CPFolderExists(templateFile) ? OSType(0) : CPGetFileType(templateFile);
            if (!CPAskFileToSave(run.libelle, proposed, nullptr, type, document))
                return false;
        }
        // Reads the record again on each call, so the passes below build on one another's result.
        // Nothing is written, and changed is not set, when the edit returns false.
        auto change = [&](uint32_t id, const std::function<bool(Operation&)>& edit) {
            Operation op;
            compte.ReadOperation(id, op);
            if (!edit(op))
                return;
            ChangeOperation(id, op, true);
            changed = true;
        };
        // Only operations still at kOpPrevu move to kOpEngage. A datePointe already set is kept.
        for (uint32_t id : gathered.ids)
            change(id, [&](Operation& op) {
                if (op.Get(Operation::status) != kOpPrevu)
                    return false;
                op.Set(Operation::status, uint8_t(kOpEngage));
                if (op.Get(Operation::datePointe) == 0)
                    op.Set(Operation::datePointe, today);
                return true;
            });
        if (run.edit) {
            // Index 0 stands before the first row; the first N brings it to 1.
            RemiseDocument data{&compte, run.number, run.date, gathered.montant, &gathered.ids, 0};
            // A document that cannot be made, said by the filling: Do takes the deposit back.
            if (!CPFillDocTemplate(templateFile, document, &RemiseVariable, &data))
                return false;
            made = true;
        }
        // Must run before the deposit number is copied below, since that overwrites the noCheque
        // read here.
        if (run.copyNoPiece)
            for (uint32_t id : gathered.ids)
                change(id, [&](Operation& op) {
                    const std::string_view cheque = op.TextView(Operation::noCheque);
                    if (cheque.empty())
                        return false;
                    // Cheque 1234 on "Rent" gives "[1234] Rent"; the result is cut to
                    // kLabelLength, so a long label loses its end.
                    const std::string label = "[" + std::string(cheque) + "] " + std::string(op.TextView(Operation::libelle));
                    op.SetText(Operation::libelle, std::string_view(label).substr(0, kLabelLength));
                    return true;
                });
        if (run.group) {
            // The parts are collected before QLMDeleteGathered removes the operations they come
            // from.
            std::vector<SousOperation> parts;
            for (uint32_t id : gathered.ids) {
                Operation op;
                compte.ReadOperation(id, op);
                QLMCollectAsSousOperations(compte, op, false, parts);
            }
            QLMDeleteGathered(*this, gathered.ids);
            Operation deposit;
            InitOperationForCompte(deposit, compte, false);
            deposit.SetText(Operation::libelle, run.libelle);
            deposit.Set(Operation::date, run.date);
            deposit.Set(Operation::mode, run.mode);
            deposit.Set(Operation::montant, gathered.montant);
            deposit.Set(Operation::montantTva, gathered.montantTva);
            deposit.Set(Operation::status, uint8_t(kOpEngage));
            deposit.Set(Operation::mois, gathered.MeanMonth());
            if (run.copyNoRemise)
                deposit.SetText(Operation::noCheque, run.number);
            if (deposit.Get(Operation::datePointe) == 0)
                deposit.Set(Operation::datePointe, today);
            // AddOperation supplies the id, which the sub-operations need as their owner, so the
            // deposit is added before its parts.
            uint32_t depositId = 0;
            AddOperation(deposit, depositId);
            for (SousOperation& part : parts) {
                uint32_t added = 0;
                AddSousOperation(depositId, part, added, true);
            }
            changed = true;
        } else if (run.copyNoRemise) {
            for (uint32_t id : gathered.ids)
                change(id, [&](Operation& op) {
                    op.SetText(Operation::noCheque, run.number);
                    return true;
                });
        }
        if (changed) {
            // Starts from the infos read earlier, so fields the dialog does not cover keep their
            // value. Saved only when an operation changed, so a deposit that did nothing does not
            // use up a number.
            RemiseInfos kept = infos;
            kept.SetText(RemiseInfos::no, run.number);
            kept.Set(RemiseInfos::group, uint8_t(run.group));
            kept.Set(RemiseInfos::copyNoRemise, uint8_t(run.copyNoRemise));
            kept.Set(RemiseInfos::copyNoPiece, uint8_t(run.copyNoPiece));
            kept.Set(RemiseInfos::edit, uint8_t(run.edit));
            ChangeRemiseInfos(kept);
        }
    }
    // Through the desktop's opener: a filled file that could run is not run.
    if (made)
        QLMOpenDocumentOrSayWhere(document);
    return changed;
}
