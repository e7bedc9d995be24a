// The group's sub-sets that are no sets of the group itself: the articles a
// sales document's lines offer (catalogue, prefix, labels by designation or
// reference), the VAT rates that apply to sales, and every currency with a
// decorated label and a colour.
#pragma once

#include "core/CPPString.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPSubResourceSet.h"

class QLMUserPreferences;

class QLMArticlesSubResourceSet : public CPSubResourceSet_T<Article> {
public:
    // prefix may be null (none).
    QLMArticlesSubResourceSet(CPResourceSet* articles, bool catalogueOnly, bool byReference, bool bothLabels,
                              ConstStringPtr prefix);
    bool IsMemberRecord(ConstStringPtr name, const Article& record) override;
    // The designation or the reference, the other one after it in brackets
    // with both labels; at most 255 characters.
    StringPtr GetResourceName(ResID id, StringPtr outName) override;

private:
    bool fCatalogueOnly;
    bool fByReference;
    bool fBothLabels;
    CPPString fPrefix;
};

class QLMVenteTauxTVASubResourceSet : public CPSubResourceSet_T<TauxTVA> {
public:
    explicit QLMVenteTauxTVASubResourceSet(CPResourceSet* tauxTVA) : CPSubResourceSet_T<TauxTVA>(tauxTVA) {}
    // Rate types 1, 2 and 3 are for sales.
    bool IsMemberRecord(ConstStringPtr name, const TauxTVA& record) override;
};

class QLMDevisesCustomResourceSet : public CPSubResourceSet_T<Devise> {
public:
    explicit QLMDevisesCustomResourceSet(CPResourceSet* devises) : CPSubResourceSet_T<Devise>(devises) {}
    bool IsMemberRecord(ConstStringPtr, const Devise&) override { return true; }
    // "USD (Dollar)", with " [Zone Euro]" for a legacy euro-zone currency and
    // " [Référence]" for the main currency (id 1).
    StringPtr GetResourceName(ResID id, StringPtr outName) override;
    // The main currency in red, a legacy euro-zone one in blue.
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
};
