// The group's detail filter add-ons: a group category, a type of the group's
// categories and a stored filter of the group. Accounts number their
// categories on their own, so categories are matched by name.
#pragma once

#include "account/QLMDetailFilterAddOn.h"
#include "account/selection/QLMStoredFilterAddOn.h"
#include "core/CPBroadcaster.h"
#include "core/CPPString.h"

class CPResourceSet;
class QLMUserPreferences;

class QLMUserCategorieFilterAddOn : public QLMDetailFilterAddOn, public CPListener {
public:
    QLMUserCategorieFilterAddOn(QLMUserPreferences& group, ResID categorie);
    ~QLMUserCategorieFilterAddOn() override;
    void AppendDescription(StringPtr text) override { QLMAppendDescriptionPart(text, fName.View()); }
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    // The name is read again when the group's categories change.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    bool Accepts(QLMCompte& compte, ResID categorie) const;
    void ReadName();

    CPResourceSet* fSet;
    ResID fCategorie;
    CPPString fName;
};

// Prefixes "Dépense", "Recette" or "Epargne" to the description.
class QLMUserTypeOfCategorieFilterAddOn : public QLMDetailFilterAddOn {
public:
    QLMUserTypeOfCategorieFilterAddOn(QLMUserPreferences& group, uint8_t type);
    void AppendDescription(StringPtr text) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;

private:
    bool Accepts(QLMCompte& compte, ResID categorie) const;

    CPResourceSet* fSet;
    uint8_t fType;
};

// A stored filter of the group ('FLTR').
class QLMUserFiltresFilterAddOn : public QLMStoredFilterAddOn {
public:
    QLMUserFiltresFilterAddOn(QLMUserPreferences& group, ResID filter);
};

// The name of a category of an account (256 bytes); false for none.
bool QLMCategorieNameOf(QLMCompte& compte, ResID categorie, StringPtr out);
