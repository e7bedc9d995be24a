// The choosers of the record dialogs, each in the choose-item dialog: one of
// the group's named colours, one open account, several account files or
// accounts; the e-mail compose dialog's opening; and
// the colour pattern the record dialogs share ("Couleur :" box and the
// colour's name drawn in it).
#pragma once

#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"
#include "records/CPRecordLayout.h"

#include <vector>

class CPDialog;
class CPResourceSet;
class CPDialogCheckBox;
class CPDialogStaticTextItem;
class QLMCompte;
class QLMUserContainer;
class QLMUserPreferences;
struct QLMSendMailRequest;

// One colour of the group's set, titled "Nom de la couleur ?", the given one
// selected; on OK its id, colour and name (256 bytes). Cancel changes nothing.
bool QLMChooseColor(CPResourceSet& colors, int16_t& colorId, CPRGBColor& color, StringPtr name, int32_t* position);
// The colour of that id in the group's set, with its name (256 bytes, may be null).
bool QLMGetColorInfo(CPResourceSet* colors, int16_t colorId, CPRGBColor& color, StringPtr name);
// The open accounts in order, without the given one when exclude is set;
// false when none is chosen (or none can be).
bool QLMChooseOpenCompte(QLMUserContainer& container, QLMCompte*& compte, bool exclude);
// Several of the files, titled "Rudavar"; on OK out holds the chosen ones in order.
bool QLMChooseCompteFiles(const CPArray_T<CPFileSpec>& files, CPArray_T<CPFileSpec>& out);
// The same over accounts, listed by name.
bool QLMChooseRudavar(const std::vector<QLMCompte*>& comptes, std::vector<QLMCompte*>& out);
// The e-mail compose dialog on the request, unchanged, through the installed
// mail services; false without them or when it cannot be shown.
bool QLMNewSendMailDialog(const QLMSendMailRequest& request);

// The colour pattern: the box shows whether a colour is set; clicking the
// ticked box removes it, the unticked box or the name runs the chooser.
class QLMColorPattern {
public:
    // The group's colour set; null: no colour can be chosen.
    QLMColorPattern(CPDialog& dialog, CPResourceSet* colors, int16_t boxIndex, int16_t nameIndex, int16_t colorId,
                    int32_t* position);
    ~QLMColorPattern();

    // Whether the hit was the pattern's.
    bool HandleHit(int16_t hit);
    int16_t GetColorId() const { return fColorId; }

private:
    void Show();

    CPDialog& fDialog;
    CPResourceSet* fColors;
    int16_t fBoxIndex, fNameIndex;
    int16_t fColorId;
    int32_t* fPosition;
    CPDialogCheckBox* fBox;
    CPDialogStaticTextItem* fName;
};
