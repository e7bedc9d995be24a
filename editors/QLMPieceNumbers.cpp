/*
 * Moves piece numbers typed in an operation's label or cheque field into the piece-number field,
 * and offers that as one of two account repairs. The label prefix is tried first; the cheque
 * number is compared with the group's invoices when the prefix gives nothing or leaves a cheque
 * number that does not match it. The account-wide pass edits copies and writes back those that
 * changed. The assistant's page stores its two choices in the form, which acts on them after it
 * finishes with success.
 */
#include "editors/QLMPieceNumbers.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteServices.h"
#include "core/CPAlerts.h"
#include "core/CPStringLists.h"
#include "editors/QLMAssistantTexts.h"
#include "group/QLMUserPreferences.h"
#include "records/FactureHeader.h"
#include "records/Operation.h"
#include "ui/CPAssistantFormItem.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr size_t kPieceLabelLength = 99, kPieceLength = 12;

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The length test comes first because the subtraction below is unsigned and would wrap on a
// shorter text. The cast keeps bytes above 127 from reaching isdigit as negative values, for which
// its behaviour is undefined.
bool EndsWithThreeDigits(std::string_view text)
{
    if (text.size() < 3)
        return false;
    for (size_t i = text.size() - 3; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// The invoice rule: a receipt, or an operation tied to an invoice, whose
// cheque number is an invoice number of the group takes it as piece number.
bool ApplyInvoiceRule(Operation& op, QLMUserPreferences* group)
{
    const std::string cheque(op.TextView(Operation::noCheque));
    // An amount of -50 with facture 0 is left alone; the same amount with a non-zero facture is
    // looked up. Without a group there are no invoices to compare with.
    if (cheque.empty() || !group || !(op.Get(Operation::montant) > 0 || op.Get(Operation::facture) != 0))
        return false;
    FactureHeader header;
    uint32_t position = 0;
    // The first header whose number equals the whole cheque number ends the walk; the cut to 12
    // characters applies to the stored piece number, not to the comparison.
    for (bool more = group->GetFirstFactureHeader(header, position); more;
         more = group->GetNextFactureHeader(header, position))
        if (header.TextView(FactureHeader::numero) == cheque) {
            op.SetText(Operation::noPiece, std::string_view(cheque).substr(0, kPieceLength));
            op.SetText(Operation::noCheque, std::string_view(""));
            return true;
        }
    return false;
}

} // namespace

bool QLMApplyPieceNumberRules(Operation& op, QLMUserPreferences* group)
{
    // A copy, because the piece and the rest of the label are views into this text while the label
    // field itself is being overwritten.
    const std::string label(op.TextView(Operation::libelle));
    const size_t hyphen = label.find('-');
    if (hyphen != std::string::npos && hyphen < 12) {
        const std::string_view piece = Trim(std::string_view(label).substr(0, std::min<size_t>(hyphen, 11)));
        // "1234 - Loyer" gives piece 1234 and label "Loyer". "Mai - Loyer" fails here, being too
        // short and without digits, and falls through to the invoice rule with its label intact.
        if (piece.size() >= 4 && EndsWithThreeDigits(piece)) {
            const std::string pieceText(piece);
            op.SetText(Operation::noPiece, pieceText);
            op.SetText(Operation::libelle,
                       Trim(std::string_view(label).substr(hyphen + 1).substr(0, kPieceLabelLength)));
            const std::string cheque(op.TextView(Operation::noCheque));
            if (!cheque.empty()) {
                // A cheque number that only repeats the end of the piece number is dropped: piece
                // 1234 with cheque 234 compares "234" and clears it. A cheque longer than the
                // piece can never match. Any other cheque goes to the invoice rule, which may
                // replace the piece number just set.
                const std::string_view tail =
                    cheque.size() >= pieceText.size()
                        ? std::string_view(pieceText)
                        : std::string_view(pieceText).substr(pieceText.size() - cheque.size());
                if (tail == cheque)
                    op.SetText(Operation::noCheque, std::string_view(""));
                else
                    ApplyInvoiceRule(op, group);
            }
            return true;
        }
    }
    return ApplyInvoiceRule(op, group);
}

void QLMUpdatePieceNumbers(QLMUserPreferences* group, QLMCompte& compte)
{
    // The changes go through the account once the walk is over: a change may move the operation.
    struct Change {
        uint32_t position;
        Operation op;
    };
    std::vector<Change> changes;
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        Operation changed = op;
        if (QLMApplyPieceNumberRules(changed, group))
            changes.push_back({position, changed});
    }
    for (const Change& change : changes)
        compte.ChangeOperation(change.position, change.op);
    Str255 text;
    CPShowAlert(QLMAssistantText("Mise à jour des no de pièce terminée !", text));
}

// ---------------------------------------------------------------------------
// The repair assistant

namespace {

class RepairWelcomePage : public CPAssistantFormPanel {
public:
    explicit RepairWelcomePage(QLMRepairAssistantForm* form) : CPAssistantFormPanel(form, 36), fForm(*form)
    {
        Str255 text;
        SetAssistantTitle(CPGetIndString(445, 2, text));
        SetPageTitle(CPGetIndString(445, 3, text));
        new CPAssistantFormStaticText(this, 2, 0, 0, 16, 10, 20, CPGetIndString(445, 7, text));
        fTotals = new CPAssistantFormCheckBox(this, 2, 0, 0, 16, 10, 20, CPGetIndString(445, 4, text),
                                              form->fRecomputeTotals);
        fPieces = new CPAssistantFormCheckBox(this, 2, 0, 0, 16, 10, 20,
                                              QLMAssistantText("Mettre à jour les numéros de pièces", text),
                                              form->fUpdatePieces);
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // Both boxes are copied to the form at once, so that the choices are there when Finish
        // reads them, whichever box changed.
        if (item == fTotals || item == fPieces) {
            fForm.fRecomputeTotals = fTotals->GetIntValue() != 0;
            fForm.fUpdatePieces = fPieces->GetIntValue() != 0;
        }
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    QLMRepairAssistantForm& fForm;
    CPAssistantFormCheckBox* fTotals;
    CPAssistantFormCheckBox* fPieces;
};

} // namespace

QLMRepairAssistantForm::QLMRepairAssistantForm(QLMCompte& compte)
    : CPAssistantForm(&compte, CPPString(445, 1).GetPtr()), fCompte(compte)
{
}

CPAssistantFormPanel* QLMRepairAssistantForm::CreatePage(int16_t page)
{
    return page == 1 ? new RepairWelcomePage(this) : nullptr;
}

bool QLMRepairAssistantForm::GetNextPage(int16_t& page)
{
    if (page != 1)
        return false;
    page = -1;
    return true;
}

void QLMRepairAssistantForm::Finish(bool ok)
{
    // Everything needed is taken from the form before the base Finish; the work after it reads no
    // member, so it does not depend on the form still existing.
    QLMCompte& compte = fCompte;
    const bool totals = fRecomputeTotals, pieces = fUpdatePieces;
    CPAssistantForm::Finish(ok);
    if (!ok)
        return;
    if (pieces)
        QLMUpdatePieceNumbers(dynamic_cast<QLMUserPreferences*>(compte.GetGroup()), compte);
    // After the piece numbers, so that the totals start from what they left.
    if (totals) {
        if (QLMCompteTotauxHooks* totaux = compte.GetTotaux()) {
            totaux->ClearAll();
            totaux->RecomputeAll();
        }
        compte.Show();
    }
}

void QLMOpenRepairAssistant(QLMCompte& compte)
{
    auto* assistant = new QLMRepairAssistantForm(compte);
    assistant->Open(true);
}
