// The entry dialogs with the business records' own: the company's sets and
// an account's third parties and deals edit in them. The program's entry
// makes one for its whole life in place of the plain entry dialogs.
#pragma once

#include "business/records/QLMTVAMultipleDialog.h"
#include "editors/QLMEntryDialogs.h"

class QLMBusinessRecordDialogs : public QLMEntryDialogs {
public:
    // The operation dialogs open the multiple VAT lines' dialog.
    QLMBusinessRecordDialogs() { SetTVAMultipleEditor(&fTvaMultiple); }

    // The company's sets.
    bool RunTauxTVADialog(QLMUserPreferences& group, StringPtr name, TauxTVA& record, int16_t decimals,
                          bool thousands) override;
    bool RunAffaireDialog(QLMUserPreferences& group, StringPtr name, UserAffaire& record, bool thousands) override;
    bool RunArticleDialog(QLMUserPreferences& group, StringPtr name, Article& record, int16_t decimals,
                          bool thousands) override;
    bool RunFamilleDialog(QLMUserPreferences& group, StringPtr name, UserCatFamily& record) override;
    bool RunImmobilisationDialog(QLMUserPreferences& group, StringPtr name, Immobilisation& record, int16_t decimals,
                                 bool thousands) override;
    bool RunExternLinkDialog(QLMUserPreferences& group, StringPtr name, QLMExternLink& record) override;
    bool RunDeclarationTVADialog(QLMUserPreferences& group, DeclarationTVA& record, StringPtr name) override;
    bool RunTiersDialog(QLMUserPreferences& group, StringPtr name, UserTiers& record, StringPtr personId,
                        StringPtr companyId, bool thousands) override;

    // An account's sets.
    bool HasInvoicingEditors() const override { return true; }
    bool RunTauxTVADialog(StringPtr name, TauxTVA& record, int16_t focusAccount,
                          const QLMAmountDisplay& display) override;
    bool RunAffaireDialog(QLMCompte& compte, StringPtr name, UserAffaire& record,
                          const QLMAmountDisplay& display) override;
    bool RunTiersDialog(QLMCompte& compte, StringPtr name, UserTiers& record,
                        const QLMAmountDisplay& display) override;

private:
    QLMTVAMultipleDialogEditor fTvaMultiple;
};
