// The cheque-book dialog (definition 1210) that the cheque-book set runs to
// add or edit a book, and the chooser of the account's cheque books that a
// payment mode asks for at entry.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogTextItem.h"

#include <memory>

class QLMCompte;
struct Chequier;

// A cheque number: 0 to 9,999,999, written on seven digits.
class QLMCompteNoChequieTextItem : public CPDialogMinMaxLongTextItem {
public:
    QLMCompteNoChequieTextItem(CPDialog& dialog, int16_t index, int32_t value, bool selectAll);
    void SetValue(int32_t value);
};

class QLMChequierDialog : public CPDialog {
public:
    QLMChequierDialog();
    ~QLMChequierDialog() override;
    // Name (256 bytes) and record are written back only on OK.
    bool Run(StringPtr name, Chequier& book);
};

bool QLMRunChequierDialog(StringPtr name, Chequier& book);

// The account's cheque books, titled "Choisissez un chéquier :"; the cancel
// button reads "À la saisie" when deferred. True with the chosen id.
bool QLMChooseChequier(QLMCompte& compte, bool deferred, ResID& id, int32_t* position);
