// The company's business records that sales documents refer to, each in the
// user's order in 'HIER': articles (1019), VAT rates (1004) and deals
// (1018); and two that nothing refers to: fixed assets (1020) and VAT
// returns (1017). A record a document uses may not be deleted; deleting one
// anyway first clears every document's reference to it (and, for a rate,
// every article's).
#pragma once

#include "group/QLMUserResourceSet.h"
#include "records/ImmobilisationRecords.h"
#include "records/UserTiers.h"

QLM_STORED_RECORD(Article)
QLM_STORED_RECORD(Immobilisation)
QLM_STORED_RECORD(DeclarationTVA)

class QLMUserArticlesSet : public QLMUserSortableSet_T<Article> {
public:
    QLMUserArticlesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    bool CanAdd() override { return true; }
    // Not while a document's line names it.
    bool CanDelete(ResID id) override;
    void DeleteResourceAt(ResID id, int16_t position) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    // Unit prices with 4 decimals.
    bool RunRecordEditDialog(StringPtr name, Article& record) override;
};

class QLMUserTauxTVASet : public QLMUserSortableSet_T<TauxTVA> {
public:
    QLMUserTauxTVASet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    bool CanAdd() override { return true; }
    // Not while a document's line or an article names it.
    bool CanDelete(ResID id) override;
    void DeleteResourceAt(ResID id, int16_t position) override;
    bool RunRecordEditDialog(StringPtr name, TauxTVA& record) override;
};

class QLMUserAffairesSet : public QLMUserSortableSet_T<UserAffaire> {
public:
    QLMUserAffairesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    bool CanAdd() override { return true; }
    // Not while a document is of this deal.
    bool CanDelete(ResID id) override;
    void DeleteResourceAt(ResID id, int16_t position) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    bool RunRecordEditDialog(StringPtr name, UserAffaire& record) override;
};

class QLMUserImmobilisationsSet : public QLMUserSortableSet_T<Immobilisation> {
public:
    QLMUserImmobilisationsSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    bool CanAdd() override { return true; }
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    bool RunRecordEditDialog(StringPtr name, Immobilisation& record) override;
};

class QLMUserDeclarationsTVASet : public QLMUserSortableSet_T<DeclarationTVA> {
public:
    QLMUserDeclarationsTVASet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    bool CanAdd() override { return true; }
    // The dialog names the return after its period.
    bool RunRecordEditDialog(StringPtr name, DeclarationTVA& record) override;
};
