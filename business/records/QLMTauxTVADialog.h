// The edit dialogs of the company's business records: VAT rate (1500), deal
// (1503), article (1505), family of categories (1103), fixed asset (1507)
// and directory (1508). Each works on a copy of the caller's name and record
// and writes them back only when the user confirms.
#pragma once

#include "core/CPTypes.h"
#include "records/ImmobilisationRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogPopUpItem.h"

#include <string>
#include <string_view>

class CPResourceSet;
class QLMUserPreferences;

// The 23 kinds of a VAT rate on the 30 entries of their pop-up: menu 32's
// titles and three of the company's own, in groups between separators.
class QLMTauxTVAKindPopUpItem : public CPDialogPopUpItem {
public:
    QLMTauxTVAKindPopUpItem(CPDialog& dialog, int16_t index, int kind);
    // 1..23; a separator or nothing chosen reads as kind 1.
    int GetKind() const;
    void SetKind(int kind);
    static int16_t PositionOfKind(int kind);
};

class QLMTauxTVADialog : public CPDialog {
public:
    QLMTauxTVADialog();
    // focusAccount selects the account number instead of the name.
    bool Run(StringPtr name, TauxTVA& record, bool focusAccount, int16_t decimals, bool thousands);
};

class QLMAffaireDialog : public CPDialog {
public:
    // colors: the company's colour set (null: none to choose); position: the chooser's place.
    QLMAffaireDialog(CPResourceSet* colors, int32_t* position);
    bool Run(StringPtr name, UserAffaire& record, bool thousands);

private:
    CPResourceSet* fColors;
    int32_t* fPosition;
};

class QLMArticleDialog : public CPDialog {
public:
    QLMArticleDialog(QLMUserPreferences& group, int32_t* position);
    // decimals format the prices (the sets give 4).
    bool Run(StringPtr name, Article& record, int16_t decimals, bool thousands);

private:
    QLMUserPreferences& fGroup;
    int32_t* fPosition;
};

class QLMFamilleDialog : public CPDialog {
public:
    QLMFamilleDialog(CPResourceSet* colors, int32_t* position);
    bool Run(StringPtr name, UserCatFamily& record, bool focusAccount);

private:
    CPResourceSet* fColors;
    int32_t* fPosition;
};

class QLMImmobilisationDialog : public CPDialog {
public:
    QLMImmobilisationDialog(CPResourceSet* colors, int32_t* position);
    bool Run(StringPtr name, Immobilisation& record, int16_t decimals, bool thousands);

private:
    CPResourceSet* fColors;
    int32_t* fPosition;
};

// A directory's password never stays in the company file: it goes to the
// credential store under the company file and the directory's name, the
// record keeping an empty one.
class QLMExternLinkDialog : public CPDialog {
public:
    // storeServer: the credential store's server key of the company file.
    explicit QLMExternLinkDialog(std::string storeServer);
    bool Run(StringPtr name, QLMExternLink& record);
    // The parameter rows a type shows: 2 for the address-book servers, else none.
    static int16_t RowsOfType(int16_t type);

private:
    // Shows the rows of the type and fills its empty parameters; the window follows the rows.
    void ShowRows(int16_t type);

    std::string fStoreServer;
    int16_t fRows = 4;
    int16_t fRowHeight = 0;
};

// A directory's password: from the store, or, for a record of an older file
// that kept it scrambled, unscrambled, moved into the store and emptied in
// the record (the caller writes the record back). False when there is none.
bool QLMGetExternLinkPassword(std::string_view storeServer, ConstStringPtr name, QLMExternLink& record,
                              std::string& password);

bool QLMRunTauxTVADialog(StringPtr name, TauxTVA& record, bool focusAccount, int16_t decimals, bool thousands);
bool QLMRunAffaireDialog(StringPtr name, UserAffaire& record, bool thousands, CPResourceSet* colors,
                         int32_t* position);
bool QLMRunArticleDialog(QLMUserPreferences& group, StringPtr name, Article& record, int16_t decimals,
                         bool thousands, int32_t* position);
bool QLMRunFamilleDialog(StringPtr name, UserCatFamily& record, bool focusAccount, CPResourceSet* colors,
                         int32_t* position);
bool QLMRunImmobilisationDialog(StringPtr name, Immobilisation& record, int16_t decimals, bool thousands,
                                CPResourceSet* colors, int32_t* position);
bool QLMRunExternLinkDialog(QLMUserPreferences& group, StringPtr name, QLMExternLink& record);
