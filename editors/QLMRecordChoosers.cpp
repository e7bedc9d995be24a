/*
 * Lets the user pick a colour, an open account or several files or accounts, and keeps a dialog's
 * colour items in step with the picked colour. The choosers share one pattern: they fill a list,
 * run it, check the returned rows and write the caller's variables after an OK. Files and accounts
 * both go through ChooseRudavarRows, which deals in names and row numbers, and the callers turn
 * the rows back into their own objects. QLMColorPattern holds a colour id and redraws from it
 * after each hit of its own.
 */
#include "editors/QLMRecordChoosers.h"

#include "account/QLMCompte.h"
#include "account/payments/QLMReglementEmails.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "editors/QLMAssistantTexts.h"
#include "editors/QLMEntrySets.h"
#include "storage/CPResourceSet.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserServices.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogControlItem.h"

#include <vector>

bool QLMGetColorInfo(CPResourceSet* colors, int16_t colorId, CPRGBColor& color, StringPtr name)
{
    // The id is checked before the colour is read, and the name is fetched last, so a caller's
    // name buffer stays as it was on failure. QLMColorPattern::Show relies on this to display an
    // empty name.
    if (!colors || colorId <= 0 || !colors->HasResource(colorId) || !colors->GetResourceColor(colorId, color))
        return false;
    if (name)
        colors->GetResourceName(colorId, name);
    return true;
}

bool QLMChooseColor(CPResourceSet& colors, int16_t& colorId, CPRGBColor& color, StringPtr name, int32_t* position)
{
    auto face = QLMMakeMenuSet(&colors);
    // The chooser works on a copy, so a cancel leaves the caller's id alone.
    int16_t chosen = colorId;
    if (!CPChooseResourceSetDialog::ChooseResource(QLMAssistantString("Nom de la couleur ?").GetPtr(), *face,
                                                   chosen, false, position) ||
        chosen <= 0)
        return false;
    // Colour and name are read into locals first. If the chosen id has no colour, the function
    // fails with the three outputs untouched.
    CPRGBColor rgb;
    Str255 text;
    text[0] = 0;
    if (!QLMGetColorInfo(&colors, chosen, rgb, text))
        return false;
    colorId = chosen;
    color = rgb;
    CPCopyPString(text, name);
    return true;
}

// compte serves both ways: on entry it is the account to leave out when exclude is set, on OK it
// receives the choice.
bool QLMChooseOpenCompte(QLMUserContainer& container, QLMCompte*& compte, bool exclude)
{
    std::vector<QLMCompte*> listed;
    // Open accounts count from 1 and null entries are skipped, so a row matches an index in
    // listed, not a position in the container.
    for (int32_t i = 1, n = container.CountOpenRudavar(); i <= n; ++i)
        if (QLMCompte* open = container.GetOpenCompteAt(i); open && !(exclude && open == compte))
            listed.push_back(open);
    // Nothing to choose: the list could only be cancelled.
    if (listed.empty())
        return false;
    CPChooseItemListDialog chooser(nullptr, QLMAssistantString("Annuler").GetPtr(), false);
    for (QLMCompte* open : listed) {
        Str255 name;
        open->GetName(name);
        chooser.List().AddTextRow(name, false);
    }
    int16_t row = -1;
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    int32_t position = -1;
    // A row outside the list counts as no choice, since it indexes listed just below.
    if (!chooser.Choose(row, typed, modifiers, position) || row < 0 || size_t(row) >= listed.size())
        return false;
    compte = listed[size_t(row)];
    return true;
}

namespace {

// The "Rudavar" list of several names: on OK the chosen rows (0-based), in list order.
bool ChooseRudavarRows(const std::vector<CPPString>& names, std::vector<size_t>& chosen)
{
    Str255 title;
    CPChooseItemListDialog chooser(CPGetIndString(359, 26, title), nullptr, false);
    for (const CPPString& name : names)
        chooser.List().AddTextRow(name.GetPtr(), false);
    CPArray_T<int16_t> rows;
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    int32_t position = -1;
    if (!chooser.ChooseManyIntoArray(rows, false, false, typed, modifiers, position))
        return false;
    chosen.clear();
    // The array's items count from 1 while the rows it holds count from 0. Rows that match no name
    // are dropped.
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        int16_t row = 0;
        rows.GetItem(i, row);
        if (row >= 0 && size_t(row) < names.size())
            chosen.push_back(size_t(row));
    }
    return true;
}

} // namespace

bool QLMChooseCompteFiles(const CPArray_T<CPFileSpec>& files, CPArray_T<CPFileSpec>& out)
{
    std::vector<CPPString> names;
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        CPFileSpec spec;
        files.GetItem(i, spec);
        Str255 name;
        CPGetFileName(spec, name, true);
        names.emplace_back(name);
    }
    std::vector<size_t> chosen;
    if (!ChooseRudavarRows(names, chosen))
        return false;
    // The output is emptied after the OK, so a cancel keeps its old content. files and out must be
    // different arrays, because files is read again below.
    out.RemoveAllItems();
    for (size_t row : chosen) {
        CPFileSpec spec;
        // Row 0 is item 1 of the array.
        files.GetItem(uint32_t(row + 1), spec);
        out.AddItem(spec);
    }
    return true;
}

bool QLMChooseRudavar(const std::vector<QLMCompte*>& comptes, std::vector<QLMCompte*>& out)
{
    std::vector<CPPString> names;
    for (QLMCompte* compte : comptes) {
        Str255 name;
        compte->GetName(name);
        names.emplace_back(name);
    }
    std::vector<size_t> chosen;
    if (!ChooseRudavarRows(names, chosen))
        return false;
    // As with the files, comptes must not be the same vector as out: it is read after the
    // clearing.
    out.clear();
    for (size_t row : chosen)
        out.push_back(comptes[row]);
    return true;
}

bool QLMNewSendMailDialog(const QLMSendMailRequest& request)
{
    QLMMailServices* services = QLMGetMailServices();
    return services && services->RunSendMailDialog(request);
}

// ---------------------------------------------------------------------------
// The colour pattern

QLMColorPattern::QLMColorPattern(CPDialog& dialog, CPResourceSet* colors, int16_t boxIndex, int16_t nameIndex,
                                 int16_t colorId, int32_t* position)
    : fDialog(dialog), fColors(colors), fBoxIndex(boxIndex), fNameIndex(nameIndex), fColorId(colorId),
      fPosition(position), fBox(new CPDialogCheckBox(dialog, boxIndex, colorId > 0)),
      fName(new CPDialogStaticTextItem(dialog, nameIndex, true))
{
    // The items exist by now, so the starting colour can be drawn into them.
    Show();
}

QLMColorPattern::~QLMColorPattern()
{
    // Both items were made by the constructor and belong to the pattern.
    delete fName;
    delete fBox;
}

void QLMColorPattern::Show()
{
    // The box follows fColorId, not the click. If the user ticks it and then cancels the chooser,
    // this unticks it again.
    fBox->SetValue(fColorId > 0);
    CPRGBColor color;
    Str255 name;
    name[0] = 0;
    // An id that is set but not found in the group's set leaves the box ticked with an empty name.
    if (QLMGetColorInfo(fColors, fColorId, color, name)) {
        fName->SetColor(RGBColor{color.red, color.green, color.blue});
        fName->SetText(name);
    } else {
        fName->SetText(name);
    }
}

bool QLMColorPattern::HandleHit(int16_t hit)
{
    if (hit != fBoxIndex && hit != fNameIndex)
        return false;
    // With colour 5 set, a hit on the box gives 0, while a hit on the name opens the chooser on 5.
    // With no colour set, both open the chooser, provided there is a colour set.
    if (hit == fBoxIndex && fColorId > 0) {
        fColorId = 0;
    } else if (fColors) {
        CPRGBColor color;
        Str255 name;
        int16_t id = fColorId;
        if (QLMChooseColor(*fColors, id, color, name, fPosition))
            fColorId = id;
    }
    Show();
    return true;
}
