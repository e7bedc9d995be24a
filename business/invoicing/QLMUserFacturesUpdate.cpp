// After a document is stored: its account operation and payments, its
// document files and its history follow. Each failure shows its alert and
// the step goes on; nothing is undone.
#include "business/invoicing/QLMUserFactures.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteAction.h"
#include "core/CPAlerts.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "group/QLMCompteSharedLists.h"
#include "group/QLMFactureDataStructure.h"
#include "group/QLMUserPreferences.h"

#include <cmath>

namespace {

using H = FactureHeader;

constexpr int16_t kStepMessages = 606;
constexpr int16_t kCompteNotFound = 16;
constexpr int16_t kCompteNotOpened = 17;
constexpr int16_t kOperationNotFound = 18;
constexpr int16_t kOperationCleared = 19;
constexpr int16_t kDeleteQuoteFile = 21;

int32_t OperationId(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::dataID); }

void Forget(QLMUserFacture& document)
{
    document.header.Set(H::compte, int16_t(0));
    document.header.Set(H::operation, int32_t(0));
}

// A payment made: committed, and no more than what the document had been paid (its total less its balance), in its
// direction. A booking of what is due is not one until it is paid.
bool IsPayment(const Operation& op, double total, double solde)
{
    const double amount = op.Get(Operation::montant);
    const double paid = total - solde;
    if (op.Get(Operation::status) != kOpEngage || CPAmountIsZero(amount) || CPAmountIsZero(paid) ||
        (amount > 0) != (paid > 0))
        return false;
    return !CPAmountExceeds(std::fabs(amount), std::fabs(paid));
}

// What books the document in the account: the operation the header names, or, when that one is no more planned,
// the planned rest of the document there once a part was paid.
void FollowRest(QLMCompte& compte, uint32_t document, Operation& op, uint32_t& position)
{
    Operation rest;
    uint32_t at = 0;
    if (op.Get(Operation::status) != kOpPrevu && QLMFindFactureRest(compte, document, OperationId(op), rest, at)) {
        op = rest;
        position = at;
    }
}

} // namespace

bool QLMUserFactures::FindCompte(int16_t compteId, bool open, bool /*flag*/, QLMCompte*& out)
{
    QLMUserPreferences& group = GetGroup();
    int16_t position = 0;
    CPFileSpec spec;
    if (!group.GetCompteIndexById(compteId, position) || !group.GetCompteFileSpec(position, spec, false))
        return false;
    if (group.FindOpenCompteBySpec(spec, out))
        return true;
    if (!open)
        return false;
    out = group.OpenCompteFile(spec, false, false);
    return out != nullptr;
}

bool QLMUserFactures::IsBookedOperationPlanned(const FactureHeader& h)
{
    QLMCompte* compte = nullptr;
    Operation op;
    uint32_t position = 0;
    if (!FindCompte(h.Get(H::compte), true, false, compte) || !compte->FindOperation(h.Get(H::operation), op, position))
        return true;
    FollowRest(*compte, h.Get(H::header).Get(UserDataHeader::dataID), op, position);
    // A payment tells nothing of how the document was booked: as when none is found.
    return op.Get(Operation::status) == kOpPrevu || IsPayment(op, h.Get(H::total_ttc), h.Get(H::solde));
}

// Books the document (step 2): a payment first when one is added, then the
// operation that the header records.
void QLMUserFactures::BookDocument(QLMFactureEditOptions& options, QLMUserFacture& document)
{
    FactureHeader& h = document.header;
    if (!options.createOperation && !(options.addPayment && !options.soldee))
        return;
    const uint8_t state = options.createOperation && options.planned ? kOpPrevu : kOpEngage;
    QLMCompte* compte = nullptr;
    if (!FindCompte(options.compte, true, false, compte)) {
        CPShowAlertFromList(kStepMessages, kCompteNotOpened);
        return;
    }
    QLMUserPreferences& group = GetGroup();
    const auto record = [&](uint32_t position) {
        Operation op;
        compte->ReadOperation(position, op);
        h.Set(H::compte, options.compte);
        h.Set(H::operation, OperationId(op));
    };
    uint32_t position = 0;
    if (options.addPayment && options.wholeBalance) {
        if (group.CreatePaymentOperation(document, *compte, position, kOpEngage, true, 0, false)) {
            record(position);
            h.Set(H::solde, 0.0);
            h.Set(H::soldee, uint8_t(1));
        }
        return;
    }
    if (options.addPayment) {
        if (group.CreatePaymentOperation(document, *compte, position, kOpEngage, true, options.amount, true)) {
            // Kept to the cent: the hair a difference of doubles leaves would read as a credit.
            const double solde = CPRoundToDecimals(group.GetDecimals(), h.Get(H::solde) - options.amount);
            h.Set(H::solde, solde);
            if (CPAmountIsZero(solde))
                h.Set(H::soldee, uint8_t(1));
        }
        if (h.Get(H::soldee))
            return;
    }
    if (group.CreatePaymentOperation(document, *compte, position, state, false, 0, false))
        record(position);
}

void QLMUserFactures::UpdateLinkedRecords(QLMFactureEditOptions& options, QLMUserFacture& document, bool isNew)
{
    FactureHeader& h = document.header;
    QLMUserPreferences& group = GetGroup();
    const uint8_t etat = h.Get(H::etat);
    bool book = true;

    // Step 1: an operation already booked is kept, changed or replaced.
    if (h.Get(H::operation) != 0) {
        bool redo = false;
        if ((etat == kEtatDevis && options.etat != kEtatDevis) ||
            (etat == kEtatFacture && options.etat == kEtatBonLivraison))
            redo = true;
        else
            redo = !options.createOperation || options.compte != h.Get(H::compte) ||
                   (options.addPayment && !options.wholeBalance) ||
                   !CPAmountsEqual(h.Get(H::total_ttc), options.total_ttc);
        const bool modeChanged = options.addPayment || h.Get(H::mode) != options.mode;
        const bool dealChanged = h.Get(H::affaire) != options.affaire;
        const bool allocationChanged = h.Get(H::affectation) != options.affectation;
        const bool fullPayment = options.addPayment && options.wholeBalance;
        book = false;
        if (redo || modeChanged || dealChanged || allocationChanged || fullPayment) {
            QLMCompte* compte = nullptr;
            Operation op;
            uint32_t position = 0;
            const bool found = FindCompte(h.Get(H::compte), true, false, compte);
            const bool held = found && compte->FindOperation(h.Get(H::operation), op, position);
            if (held) {
                // A file stored before the booking followed the rest may still name the part paid.
                FollowRest(*compte, document.GetDocumentId(), op, position);
                h.Set(H::operation, OperationId(op));
            }
            if (!held) {
                CPShowAlertFromList(kStepMessages, found ? kOperationNotFound : kCompteNotFound);
                if (redo) {
                    Forget(document);
                    book = true;
                }
            } else if ((redo || fullPayment) && op.Get(Operation::status) == kOpPointe) {
                // A cleared operation stays; the document forgets it without
                // booking a second one, which would count the invoice twice.
                CPShowAlertFromList(kStepMessages, kOperationCleared);
                if (redo)
                    Forget(document);
                else
                    options.compte = h.Get(H::compte);
            } else if ((redo || fullPayment) && IsPayment(op, options.total_ttc, options.solde)) {
                // A payment received stays as it is: the document forgets it and books what it still owes.
                Forget(document);
                book = !CPAmountIsZero(h.Get(H::solde));
            } else if (redo) {
                compte->DeleteOperation(position);
                Forget(document);
                book = true;
            } else {
                options.compte = h.Get(H::compte);
                Operation changed = op;
                QLMCompteSharedLists lists = group.GetCompteLists(*compte);
                if (dealChanged)
                    changed.Set(Operation::affaire,
                                lists.MatchGroup(QLMSharedList::kAffaires, group, h.Get(H::affaire), true));
                if (allocationChanged)
                    changed.Set(Operation::affectation,
                                lists.MatchGroup(QLMSharedList::kAffectations, group, h.Get(H::affectation), true));
                if (modeChanged)
                    changed.Set(Operation::mode, lists.MatchGroup(QLMSharedList::kModes, group, h.Get(H::mode), true));
                if (fullPayment)
                    changed.Set(Operation::status, uint8_t(kOpEngage));
                compte->ChangeOperation(position, changed);
                if (fullPayment) {
                    h.Set(H::solde, 0.0);
                    h.Set(H::soldee, uint8_t(1));
                }
            }
        }
    }

    // Step 2: book the document.
    if (book)
        BookDocument(options, document);

    // Step 3: the files of the numbers before follow the numbers now, each the document's own.
    FactureHeader before = h;
    before.Set(H::etat, options.etat);
    before.SetText(H::no_devis, CPPStringView(options.no_devis));
    before.SetText(H::no_bl, CPPStringView(options.no_bl));
    before.SetText(H::numero, CPPStringView(options.numero));
    for (uint8_t stage = kEtatDevis; stage <= kEtatFacture; ++stage) {
        Str255 was, now;
        CPFileSpec folder;
        if (!group.SalesDocumentBase(stage, before, was) || !group.GetSalesDocumentsFolder(stage, folder))
            continue;
        if (group.SalesDocumentBase(stage, h, now)) {
            CPFileSpec renamed;
            group.RenameDocumentFile(folder, was, now, renamed);
        } else if (CPAskOkCancelFromList(kStepMessages, int16_t(kDeleteQuoteFile + stage - kEtatDevis))) {
            group.DeleteDocumentFile(folder, was);
        }
    }

    // Step 4: the history, for a new document, a new state or a payment.
    const bool stateChanged = isNew || etat != options.etat;
    if (stateChanged || options.addPayment)
        group.AddFactureEvents(document, stateChanged, options.addPayment, options.wholeBalance, options.amount);
}
