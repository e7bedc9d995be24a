/*
 * Writes the recorded rows to one payment file, then, if the user agrees, marks those operations
 * as settled. The constructor fixes the kind, asking when it is given 0. DoChanges gathers the
 * answers the file needs, in a fixed order: remittance number, presentation date, a due date or a
 * sequence where the kind calls for one, and last the file itself. A cancel at any of these
 * returns false before anything is written. Settle runs after the write and passes its changes to
 * ChangeOperation.
 */
#include "account/list/QLMCompteListTeletransmissionAction.h"

#include "account/QLMCompteServices.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListFactory.h"
#include "account/payments/QLMPaymentFiles.h"
#include "account/payments/QLMPaymentStrings.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"

namespace {

// A choice of the payment list's texts from first on; 1-based, 0 on cancel.
int16_t Choose(int16_t title, int16_t first, int16_t count, int16_t preselected)
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs)
        return 0;
    std::vector<CPPString> choices;
    for (int16_t i = 0; i < count; ++i)
        choices.emplace_back(kQLMPaymentList, int16_t(first + i));
    Str255 text = {0};
    GetAppListString(kQLMPaymentList, title, text);
    int16_t index = preselected;
    // An index outside 1 to count is treated like a cancel, so callers need to test for 0 alone.
    if (!dialogs->ChooseItem(text, choices, index) || index < 1 || index > count)
        return 0;
    return index;
}

// A date typed over the proposed one; false on cancel or, after its alert, for no date.
bool AskDate(int16_t question, int16_t refusal, CPDate proposed, CPDate& out)
{
    Str255 prompt = {0}, answer = {0};
    GetAppListString(kQLMPaymentList, question, prompt);
    // answer is both the text first proposed and the reply, so it must be filled before the
    // question.
    CPDateToPString(proposed, answer);
    if (!CPAskText(prompt, answer))
        return false;
    // An emptied field reads as no date at all.
    if (!CPPStringToDate(answer, out, false) || out == 0) {
        CPShowAlertFromList(kQLMPaymentList, refusal);
        return false;
    }
    return true;
}

} // namespace

QLMCompteListTeletransmissionAction::QLMCompteListTeletransmissionAction(QLMCompteList& list, int16_t kind)
    : QLMCompteListAction(QLMGetListActionTexts("QLMCompteListTeletransmissionAction"), list), fKind(kind)
{
    // The chosen index becomes the kind as it is, so the strings must follow the order of the
    // kinds. A cancel leaves 0, which DoChanges refuses.
    if (fKind == 0)
        fKind = Choose(kQLMTeleKindTitle, kQLMTeleKindVirements, 3, 1);
}

bool QLMCompteListTeletransmissionAction::DoChanges()
{
    QLMCompteList& list = GetList();
    const QLMPaymentRows& rows = GetRecordedRows();
    if (fKind < kQLMTeleVirements || fKind > kQLMTeleLCR || !list.CheckTeletransmission(rows, fKind, true))
        return false;

    Str255 prompt = {0}, number = {0};
    GetAppListString(kQLMPaymentList, kQLMTeleAskNumber, prompt);
    // Without a number the bank cannot tell one remittance from another.
    if (!CPAskText(prompt, number) || number[0] == 0)
        return false;
    const CPDate today = list.GetToday();
    CPDate presentation = 0;
    if (!AskDate(kQLMTeleAskPresentation, kQLMTeleBadPresentation, today, presentation))
        return false;

    const bool sepa = QLMPaymentSource(list).IsSEPA();
    CPFileSpec file{};
    // Stays 0 for transfers and debits, which tells Settle to leave the clearing date alone.
    CPDate echeance = 0;
    switch (fKind) {
    case kQLMTeleLCR:
        // The due date is proposed as the presentation date just typed. A refused date stops the
        // test, so the file is not asked for.
        if (!AskDate(kQLMTeleAskEcheance, kQLMTeleBadEcheance, presentation, echeance) ||
            !QLMAskPaymentFile(fKind, sepa, today, file))
            return false;
        list.WriteLCRFile(file, rows, number, presentation, echeance);
        break;
    case kQLMTelePrelevements: {
        const int16_t sequence = Choose(kQLMTeleSequenceTitle, kQLMTeleSequenceFirst, 4, 2);
        if (sequence == 0 || !QLMAskPaymentFile(fKind, sepa, today, file))
            return false;
        list.WritePrelevementsFile(file, rows, number, presentation, sequence);
        break;
    }
    default:
        if (!QLMAskPaymentFile(fKind, sepa, today, file))
            return false;
        list.WriteVirementsFile(file, rows, number, presentation);
        break;
    }
    // A no still returns true: the file is written and no operation changes.
    if (CPAskYesNoFromList(kQLMPaymentList, kQLMTeleAskRegler))
        Settle(number, echeance);
    return true;
}

void QLMCompteListTeletransmissionAction::Settle(ConstStringPtr number, CPDate echeance)
{
    QLMCompte& compte = GetCompte();
    const QLMPaymentRows& rows = GetRecordedRows();
    QLMCompteChangesBracket bracket(compte);
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        ListDataItem row;
        rows.GetItem(i, row);
        // Group, sub-operation and remainder rows carry no operation of their own to settle.
        if (ListRowType(row) != kListRowOperation)
            continue;
        const uint32_t id = ListRowFirst(row);
        Operation op;
        compte.ReadOperation(id, op);
        op.Set(Operation::status, kOpEngage);
        if (echeance != 0)
            op.Set(Operation::datePointe, echeance);
        // A number "REM2024015" is stored as "REM2024".
        op.SetText(Operation::noCheque, CPPStringView(number).substr(0, 7));
        ChangeOperation(id, op, false);
    }
}
