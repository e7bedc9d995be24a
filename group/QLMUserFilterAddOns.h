// The group's detail filter add-ons: a group category, a type of the group's
// categories, a stored filter of the group, a budget item and a family. Accounts number their
// categories on their own, so categories are matched by name.
#pragma once

#include "account/QLMDetailFilterAddOn.h"
#include "account/selection/QLMStoredFilterAddOn.h"
#include "core/CPBroadcaster.h"
#include "core/CPPString.h"

class CPResourceSet;
class QLMUserPreferences;

// An add-on that tests the category of an operation, or a sub-operation's own.
class QLMUserCategoryTestAddOn : public QLMDetailFilterAddOn {
public:
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;

protected:
    virtual bool Accepts(QLMCompte& compte, ResID categorie) const = 0;
};

class QLMUserCategorieFilterAddOn : public QLMUserCategoryTestAddOn, public CPListener {
public:
    QLMUserCategorieFilterAddOn(QLMUserPreferences& group, ResID categorie);
    ~QLMUserCategorieFilterAddOn() override;
    void AppendDescription(StringPtr text) override { QLMAppendDescriptionPart(text, fName.View()); }
    // The name is read again when the group's categories change.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    bool Accepts(QLMCompte& compte, ResID categorie) const override;
    void ReadName();

    CPResourceSet* fSet;
    ResID fCategorie;
    CPPString fName;
};

// Prefixes "Dépense", "Recette" or "Epargne" to the description.
class QLMUserTypeOfCategorieFilterAddOn : public QLMUserCategoryTestAddOn {
public:
    QLMUserTypeOfCategorieFilterAddOn(QLMUserPreferences& group, uint8_t type);
    void AppendDescription(StringPtr text) override;

private:
    bool Accepts(QLMCompte& compte, ResID categorie) const override;

    CPResourceSet* fSet;
    uint8_t fType;
};

// A stored filter of the group ('FLTR').
class QLMUserFiltresFilterAddOn : public QLMStoredFilterAddOn {
public:
    QLMUserFiltresFilterAddOn(QLMUserPreferences& group, ResID filter);
};

// The group's categories placed under the members of a tree (budget items,
// families): an operation passes when its category, by its name in the
// group, sits under the member (0: under any member).
class QLMUserCategoryTreeAddOn : public QLMUserCategoryTestAddOn {
public:
    void AppendDescription(StringPtr text) override;

protected:
    QLMUserCategoryTreeAddOn(QLMUserPreferences& group, CPResourceSet* tree, ResID member);

private:
    bool Accepts(QLMCompte& compte, ResID categorie) const override;

    CPResourceSet* fTree;
    CPResourceSet* fCategories;
    ResID fMember;
};

class QLMUserPosteAddOn : public QLMUserCategoryTreeAddOn {
public:
    QLMUserPosteAddOn(QLMUserPreferences& group, ResID poste);
};

class QLMUserFamilleAddOn : public QLMUserCategoryTreeAddOn {
public:
    QLMUserFamilleAddOn(QLMUserPreferences& group, ResID famille);
};

// The name of a category of an account (256 bytes); false for none.
bool QLMCategorieNameOf(QLMCompte& compte, ResID categorie, StringPtr out);
