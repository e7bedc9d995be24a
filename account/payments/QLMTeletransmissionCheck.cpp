/*
 * Decides whether a payment file of one kind may be written, stopping at the first thing that
 * rules it out. Run clears the last failure, checks the account's settings and then the operations
 * one by one; a check that fails goes through Fail, which records the message and its text and
 * hands false back up to Run. The limits on names, remittance texts and mandate numbers match the
 * cuts QLMSEPAWriter makes, so both must change together.
 */
#include "account/payments/QLMTeletransmissionCheck.h"

#include "account/payments/QLMPaymentStrings.h"
#include "account/payments/QLMSEPAWriter.h"
#include "core/CPAlerts.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"

// An LCR file is checked without the SEPA rules even when the account is set up for SEPA. fSource
// is declared before fSEPA in the class, so it is ready when IsSEPA is asked.
QLMTeletransmissionCheck::QLMTeletransmissionCheck(QLMCompteList& list, int16_t kind)
    : fSource(list), fKind(kind), fSEPA(kind != kQLMTeleLCR && fSource.IsSEPA())
{
}

bool QLMTeletransmissionCheck::Run(const QLMPaymentRows& rows, bool showAlerts)
{
    fFailure = 0;
    fFailureText.clear();
    bool passed = CheckCompte();
    bool anyOperation = false;
    for (uint32_t i = 1; passed && i <= rows.GetCount(); ++i) {
        ListDataItem row;
        rows.GetItem(i, row);
        Operation op;
        if (!fSource.ReadOperation(row, op))
            continue;
        anyOperation = true;
        passed = CheckOperation(op);
    }
    // Asked after passed, so that an account failure keeps its own message instead of this one.
    if (passed && !anyOperation)
        passed = Fail(kQLMCheckNoOperation);
    if (!passed && showAlerts) {
        Str255 message = {0}, text = {0};
        GetAppListString(kQLMPaymentList, fFailure, message);
        CPSetPString(text, fFailureText);
        CPReplaceParam(message, '1', text);
        CPShowAlert(message);
    }
    return passed;
}

bool QLMTeletransmissionCheck::CheckCompte()
{
    const QLMCompteBanqueInfos& banque = fSource.GetBanque();
    const size_t emetteur = fSource.GetEmetteur().size();
    if (fKind != kQLMTeleLCR && emetteur != 6 && emetteur != 13)
        return Fail(kQLMCheckEmetteur);
    if (fSource.GetHolder().TextView(QLMUserAddress::company).empty())
        return Fail(kQLMCheckRaisonSociale);
    if (banque.TextView(QLMCompteBanqueInfos::etablissement).empty() ||
        banque.TextView(QLMCompteBanqueInfos::guichet).empty() ||
        banque.TextView(QLMCompteBanqueInfos::numeroCompte).empty())
        return Fail(kQLMCheckRIB);
    if (fKind == kQLMTeleLCR && banque.TextView(QLMCompteBanqueInfos::banque).empty())
        return Fail(kQLMCheckBanque);
    // A bank refuses a SEPA file whose own account or currency is malformed.
    if (fSEPA && !QLMIsValidIBAN(fSource.GetCompteIBAN()))
        return Fail(kQLMCheckCompteIBAN);
    if (fSEPA && !QLMIsISOCurrency(fSource.GetCurrency()))
        return Fail(kQLMCheckCurrency);
    // Without a BIC the bank finds the institution from the IBAN; a malformed one it refuses.
    const std::string_view bic = banque.TextView(QLMCompteBanqueInfos::bic);
    if (fSEPA && !QLMPaymentIBAN(bic).empty() && !QLMIsValidBIC(bic))
        return Fail(kQLMCheckCompteBIC);
    if (fSEPA && fKind == kQLMTelePrelevements && !QLMIsValidCreditorId(fSource.GetEmetteur()))
        return Fail(kQLMCheckCreditorId);
    return true;
}

bool QLMTeletransmissionCheck::CheckOperation(const Operation& op)
{
    const std::string_view libelle = op.TextView(Operation::libelle);
    const double montant = op.Get(Operation::montant);
    // Expenses are negative and receipts positive. An amount within the tolerance passes either
    // sign test and is left to the zero test, where 0.004 rounds to 0 and is refused.
    if (fKind == kQLMTeleVirements && montant > kCPAmountTolerance)
        return Fail(kQLMCheckNotDepense, libelle);
    if (fKind != kQLMTeleVirements && montant < -kCPAmountTolerance)
        return Fail(kQLMCheckNotRecette, libelle);
    // A file line of 0,00 is refused by the bank with the whole file.
    if (CPRoundToDecimals(2, montant) == 0.0)
        return Fail(kQLMCheckZeroAmount, libelle);
    if (op.Get(Operation::status) == kOpPointe)
        return Fail(kQLMCheckPointee, libelle);
    // An operation without a third party and one whose third party cannot be found get different
    // messages, so this test comes before the search.
    if (op.Get(Operation::tiers) == 0)
        return Fail(kQLMCheckNoTiers, libelle);
    QLMPaymentTiers tiers;
    if (!fSource.FindTiers(op, tiers, true))
        return Fail(kQLMCheckTiersMissing, libelle);
    if (!QLMPaymentSource::HasRIB(tiers.record))
        return Fail(kQLMCheckTiersNoRIB, tiers.name);
    if (fSEPA && !QLMIsValidIBAN(QLMPaymentSource::TiersIBAN(tiers.record)))
        return Fail(kQLMCheckTiersIBAN, tiers.name);
    if (fSEPA) {
        const std::string_view bic = tiers.record.TextView(UserTiers::banqueBIC);
        if (!QLMPaymentIBAN(bic).empty() && !QLMIsValidBIC(bic))
            return Fail(kQLMCheckTiersBIC, libelle);
        // The file would cut them where the bank's limits stand: the user is told first.
        if (QLMSEPAWriter::Text(tiers.name).size() > QLMSEPAWriter::kNameLength)
            return Fail(kQLMCheckNameTooLong, libelle);
        // Text without a width trims but does not cut, so this is the full length: 140 characters
        // pass, 141 fail.
        if (QLMSEPAWriter::Text(libelle).size() > QLMSEPAWriter::kRemittanceLength)
            return Fail(kQLMCheckLibelleTooLong, libelle);
    }
    if (fKind == kQLMTeleLCR && tiers.record.TextView(UserTiers::noCompte).empty())
        return Fail(kQLMCheckTiersNoCompte, tiers.name);
    if (fKind == kQLMTelePrelevements) {
        const std::string_view mandat = tiers.record.TextView(UserTiers::numeroMandat);
        if (mandat.empty())
            return Fail(kQLMCheckTiersNoMandat, tiers.name);
        if (fSEPA && mandat.size() > 35)
            return Fail(kQLMCheckMandatTooLong, tiers.name);
        if (tiers.record.Get(UserTiers::dateMandat) == 0)
            return Fail(kQLMCheckTiersNoDateMandat, tiers.name);
    }
    return true;
}

bool QLMTeletransmissionCheck::Fail(int16_t message, std::string_view text)
{
    fFailure = message;
    // The text is copied because it may view a third party local to CheckOperation, gone by the
    // time the alert is built. 255 characters are what a Pascal string can hold.
    fFailureText = std::string(text.substr(0, 255));
    return false;
}
