// The "Compte" page of an account's preferences: type, securities flag,
// currency, brought-forward amounts, the password protection, the entry
// options, the lock date, the emitter number and the bank identification
// (RIB with its key check, IBAN shown in groups of four, BIC, "Copier RIB").
// The password flow changes only the pending password and its box; the
// account's password changes when the page is saved. Passwords compare
// exactly, as the opening check does.
#pragma once

#include "ui/CPFormView.h"

#include <memory>

class CPFormViewButton;
class CPFormViewCheckBox;
class CPFormViewDateField;
class CPFormViewNumField;
class CPFormViewPopUpButton;
class CPFormViewResSetPopUpButton;
class CPFormViewStaticText;
class CPFormViewTextField;
class CPMenuResourceSet;
class CPResourceSet;
class QLMCompte;
class QLMUserPreferences;

class QLMComptePrefsCompteFormView : public CPFormView {
public:
    QLMComptePrefsCompteFormView(QLMCompte& compte, CPWindow* window, CPPaneContainer* container, int32_t id,
                                 int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                 CPFormView* ownerForm);
    ~QLMComptePrefsCompteFormView() override;

    void LoadValues() override;
    void SaveValues() override;
    void ResetDefaults() override;
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

    // The type pop-up (menu 71) and the account's type codes 1..7.
    static int16_t TypeToMenuItem(uint8_t type);
    static uint8_t MenuItemToType(int16_t item);
    // The RIB's four parts joined as typed, a blank after characters 4, 9,
    // 14, 19 and 24 of the growing text.
    static void GroupIBAN(ConstStringPtr bank, ConstStringPtr branch, ConstStringPtr account, ConstStringPtr key,
                          StringPtr out);

private:
    void AskNewPassword(bool fromBox);
    void RemovePassword();
    void AcceptPassword(ConstStringPtr password);
    void ShowRIBCheck();
    void CopyRIB();
    void ReadRIB(StringPtr bank, StringPtr branch, StringPtr account, StringPtr key) const;

    QLMCompte& fCompte;
    QLMUserPreferences* fGroup;
    std::unique_ptr<CPResourceSet> fMonnaies;
    std::unique_ptr<CPMenuResourceSet> fMonnaiesMenu;
    // Wiped when the page goes.
    Str255 fPassword = {0};
    CPFormViewPopUpButton* fType;
    CPFormViewCheckBox* fTitres;
    CPFormViewResSetPopUpButton* fDevise;
    CPFormViewNumField* fPointe;
    CPFormViewNumField* fEngage;
    CPFormViewNumField* fPrevu;
    CPFormViewCheckBox* fProtect;
    CPFormViewButton* fPasswordButton;
    CPFormViewCheckBox* fEventsAsAutos;
    CPFormViewCheckBox* fSaisieTVA;
    CPFormViewCheckBox* fSaisieNoPiece;
    CPFormViewDateField* fLockDate;
    CPFormViewTextField* fEmetteur;
    CPFormViewTextField* fBank;
    CPFormViewTextField* fBranch;
    CPFormViewTextField* fAccount;
    CPFormViewTextField* fKey;
    CPFormViewStaticText* fCheck;
    CPFormViewTextField* fPrefixIBAN;
    CPFormViewStaticText* fIBAN;
    CPFormViewTextField* fBIC;
    CPFormViewButton* fCopyRIB;
};
