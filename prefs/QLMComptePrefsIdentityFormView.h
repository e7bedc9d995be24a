// The "Identité" page of an account's preferences: the holder's name,
// company, address, phones and e-mail (the account's address record), with
// "Copier à partir du groupe", which fills the items only, and "Copier vers
// le groupe", which stores the identity in the account and in the group at
// once. The group's SIREN, establishment number and APE code stay its own.
#pragma once

#include "records/UserCompteRecords.h"
#include "ui/CPFormViewWithData_T.h"

class CPFormViewButton;
class CPFormViewTextField;
class QLMCompte;

class QLMComptePrefsIdentityFormView : public CPFormViewWithDataOwner_T<QLMCompte, QLMUserAddress> {
public:
    static constexpr int kFieldCount = 11;

    QLMComptePrefsIdentityFormView(QLMCompte& compte, CPWindow* window, CPPaneContainer* container, int32_t id,
                                   int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                   CPFormView* ownerForm);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    void LoadFromRecord(const QLMUserAddress& record) override;
    // Then the account's address.
    void SaveToRecord(QLMUserAddress& record) override;
    void InitData(QLMUserAddress& record) override { InitQLMUserAddress(record); }

    // In layout order: Nom, Prénom, Société, Adresse, Complément, CP, Ville, Pays, Téléphone, Fax, Email.
    CPFormViewTextField* GetField(int index) const { return fFields[index]; }

private:
    // The items into the record's eleven fields.
    void ReadItems(QLMUserAddress& record) const;

    CPFormViewTextField* fFields[kFieldCount] = {};
    CPFormViewButton* fFromGroup;
    CPFormViewButton* fToGroup;
};
