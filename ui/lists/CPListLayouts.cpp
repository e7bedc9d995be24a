/*
 * Stores a list's columns as named layouts in a resource set and puts them back into the header.
 * An adapter shows the storage set to menus and choosers and re-sends its change messages. The
 * dialog's add, modify and duplicate write the header's current columns; its delete removes a
 * record. The menu block is built and decoded by separate functions that share one item order, so
 * a change to the items appended needs the same change in CPHandleListMenuChoice.
 */
#include "ui/lists/CPListLayouts.h"

#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"
#include "ui/CPMenu.h"

namespace {

constexpr int16_t kLayoutTexts = 284;
// "Police" and "Taille", the set-up menu's two sub-menus.
constexpr int16_t kFontMenuTexts = 276;
constexpr int16_t kFontMenuTitle = 4, kSizeMenuTitle = 5;
constexpr int16_t kQuestions = 270;
constexpr int16_t kAskName = 6;
constexpr int16_t kAskDelete = 8;
constexpr int16_t kAskModify = 9;
constexpr int16_t kSetLabels = 272;
// A block position less this number is 0 on the first set's title and 1 on its first layout.
constexpr int16_t kBlockHead = 4; // separator, default layout, separator, title

// The question of list 270 with the layout's name for "^1", clipped to 255.
bool Confirm(int16_t item, CPResourceSet& set, ResID id)
{
    Str255 message, name;
    CPGetIndString(kQuestions, item, message);
    set.GetResourceName(id, name);
    CPReplaceParam(message, '1', name);
    return CPAskOkCancel(message);
}

// Takes the header's items as they stand now. The dialog and the Option choice in the menu both
// save through here; CPReadListLayout is the way back.
void WriteLayout(CPResourceSet& set, ResID id, ConstStringPtr name, CPListHeader& header)
{
    CPWriteListLayout(set, id, name, header.GetItems());
}

} // namespace

// ---- The face of a set

CPMenuResourceSetOf::CPMenuResourceSetOf(CPResourceSet& set) : fSet(set) { set.AddListener(this); }

CPMenuResourceSetOf::~CPMenuResourceSetOf() = default;

int32_t CPMenuResourceSetOf::CountResources() const { return fSet.CountResources(); }

StringPtr CPMenuResourceSetOf::GetNameAtIndex(int32_t index, StringPtr out) const
{
    return fSet.GetNameAtIndex(int16_t(index), out);
}

bool CPMenuResourceSetOf::HasResource(int16_t id) const { return fSet.HasResource(id); }

// Answers 0 for an id the set does not hold; real positions count from 1.
int32_t CPMenuResourceSetOf::GetIndexOfId(int16_t id) const { return fSet.HasResource(id) ? fSet.GetIndexOfId(id) : 0; }

int16_t CPMenuResourceSetOf::GetIdAtIndex(int32_t index) const { return fSet.GetIdAtIndex(int16_t(index)); }

StringPtr CPMenuResourceSetOf::GetResourceName(int16_t id, StringPtr out) const { return fSet.GetResourceName(id, out); }

bool CPMenuResourceSetOf::CanAdd() const { return fSet.CanAdd(); }

bool CPMenuResourceSetOf::CanSort() const { return fSet.CanSortIndex(); }

bool CPMenuResourceSetOf::IsSorted() const { return fSet.IsSortedByName(); }

void CPMenuResourceSetOf::SortIndex() { fSet.SortIndex(); }

// The add entry names the record it makes: the set's new name ("Nouveau client" in the clients).
StringPtr CPMenuResourceSetOf::GetTypeLabel(StringPtr out) const { return fSet.GetDefaultName(out); }

StringPtr CPMenuResourceSetOf::GetLabel3(StringPtr out) const { return fSet.GetItemsLabel(out); }

bool CPMenuResourceSetOf::AddResourceWithDialog(ConstStringPtr, int16_t, int16_t& newId)
{
    Str255 name = {0};
    ResID id = 0;
    if (!fSet.AddResourceWithDialog(id, name))
        return false;
    newId = id;
    return true;
}

void CPMenuResourceSetOf::EditResourceWithDialog(int16_t id, ConstStringPtr)
{
    Str255 name;
    fSet.EditResourceWithDialog(id, name);
}

bool CPMenuResourceSetOf::ChooseResources(ConstStringPtr title, int16_t startId, bool, int16_t& chosen)
{
    chosen = startId;
    return CPChooseResourceSetDialog::ChooseResource(title, *this, chosen, false, nullptr);
}

bool CPMenuResourceSetOf::CanDelete(int16_t id) const { return fSet.CanDelete(id); }

void CPMenuResourceSetOf::DeleteResourceAt(int16_t id, int32_t position) { fSet.DeleteResourceAt(id, int16_t(position)); }

bool CPMenuResourceSetOf::DuplicateResourceWithDialog(int16_t id, ConstStringPtr name)
{
    Str255 copy;
    CPCopyPString(name, copy);
    ResID created = 0;
    return fSet.DuplicateResource(id, copy, true, created);
}

// Passes on the set's resource messages under the face's own code, with sub-code and data
// unchanged.
void CPMenuResourceSetOf::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (broadcaster == static_cast<CPBroadcaster*>(&fSet) && code == kCPResourceMessage)
        BroadcastMessage(kCPResourceSetMessage, subCode, data);
}

// ---- The layouts dialog

CPEditListHeaderColumnsDialog::CPEditListHeaderColumnsDialog(ConstStringPtr title, CPListHeader& header,
                                                             CPMenuResourceSetOf& set, ConstStringPtr defaultName)
    : CPChooseResourceSetDialog(title, nullptr, set, false, nullptr, true), fHeader(header), fSet(set.GetSet()),
      fDefaultName(defaultName)
{
}

// Offers the default name, or the first string of list 272 when there is none. A cancelled
// question leaves the set untouched.
void CPEditListHeaderColumnsDialog::DoAdd()
{
    Str255 name, prompt;
    if (fDefaultName)
        CPCopyPString(fDefaultName, name);
    else
        CPGetIndString(kSetLabels, 1, name);
    if (!CPAskText(CPGetIndString(kQuestions, kAskName, prompt), name))
        return;
    ResID id = 0;
    // A name already in the set gives its record, so the columns replace that layout instead of
    // making a second one of the same name.
    if (fSet.HasNamedResource(name)) {
        id = fSet.GetIdOfName(name);
    } else {
        id = fSet.NewUniqueId();
        Str255 stored;
        CPCopyPString(name, stored);
        // The record is made empty and filled by WriteLayout below. It gets its own copy of the
        // name, so the write still uses the name as typed.
        fSet.AddResource(id, stored, nullptr, 0);
    }
    WriteLayout(fSet, id, name, fHeader);
}

void CPEditListHeaderColumnsDialog::DoModify(int16_t row)
{
    const ResID id = RowToId(row);
    // The question comes last, so it is put only for a layout that is in the set.
    if (id == 0 || !fSet.HasResource(id) || !Confirm(kAskModify, fSet, id))
        return;
    Str255 name;
    WriteLayout(fSet, id, fSet.GetResourceName(id, name), fHeader);
}

void CPEditListHeaderColumnsDialog::DoDuplicate(int16_t row)
{
    const ResID id = RowToId(row);
    if (id == 0)
        return;
    Str255 name;
    fSet.GetResourceName(id, name);
    ResID created = 0;
    if (!fSet.DuplicateResource(id, name, true, created))
        return;
    // The name is read again from the new record because it may differ from the source's.
    WriteLayout(fSet, created, fSet.GetResourceName(created, name), fHeader);
}

void CPEditListHeaderColumnsDialog::DoDelete(int16_t row)
{
    const ResID id = RowToId(row);
    if (id == 0 || !Confirm(kAskDelete, fSet, id))
        return;
    // Rows count from 0, positions in the set from 1: row 2 is position 3.
    fSet.DeleteResourceAt(id, int16_t(row + 1));
}

// ---- The menu block

std::vector<uint32_t> CPAppendSetUpItems(CPMenu& menu, CPListHeader& header, CPTextFontsMenu& fonts, int16_t font,
                                         CPTextSizesMenu& sizes, int16_t size, int16_t& fontsItem,
                                         int16_t& sizesItem, const std::function<bool(CPListHeaderColumnID)>& listed)
{
    // Entry i belongs to the (i + 1)th column item appended. With four columns, the second
    // untitled, it holds 1, 3, 4, so the third item stands for column 4.
    std::vector<uint32_t> positions;
    for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
        CPListHeaderColumnID id = 0;
        bool visible = false;
        Str255 name;
        // GetColumnName must run first, as it fills id and name. A length byte of 0 leaves an
        // untitled column out.
        if (header.GetColumnName(p, id, visible, name) && id > 0 && name[0] && (!listed || listed(id))) {
            menu.AppendItem(name, true, visible, false);
            positions.push_back(p);
        }
    }
    fonts.CheckFont(font);
    sizes.CheckSize(size);
    menu.AppendSeparator(false);
    Str255 title;
    fontsItem = menu.AppendSubMenu(CPGetIndString(kFontMenuTexts, kFontMenuTitle, title), true, &fonts);
    sizesItem = menu.AppendSubMenu(CPGetIndString(kFontMenuTexts, kSizeMenuTitle, title), true, &sizes);
    return positions;
}

void CPAppendResourceSetsToMenu(CPMenu& menu, CPResourceSet* first, CPResourceSet* second)
{
    Str255 text;
    menu.AppendSeparator(false);
    menu.AppendItem(CPGetIndString(kLayoutTexts, 1, text), true, false, false);
    for (CPResourceSet* set : {first, second}) {
        if (!set)
            continue;
        menu.AppendSeparator(false);
        set->GetItemsLabel(text);
        // 0xC9 is the ellipsis in Mac Roman. A Pascal string holds at most 255 bytes, so a label
        // of that length loses the mark instead of overflowing the buffer.
        CPSetPString(text, (std::string(CPPStringView(text)) + "\xC9").substr(0, 255));
        menu.AppendStyledItem(text, true, false, false, true, false, false);
        if (set->CountResources() > 0)
            menu.AppendItemsOf(CPMenuResourceSetOf(*set), false);
    }
}

bool CPChooseListLayout(CPListHeader& header, CPResourceSet& set, ConstStringPtr defaultName, int16_t& outPosition,
                        int32_t* dialogPosition)
{
    Str255 title;
    set.GetItemsLabel(title);
    CPMenuResourceSetOf face(set);
    // The face is declared before the dialog that refers to it, so it is destroyed after it. The
    // dialog keeps defaultName as a pointer, so that text must last as long as the dialog.
    CPEditListHeaderColumnsDialog dialog(title, header, face, defaultName);
    int16_t id = 0;
    int32_t place = -1;
    if (!dialog.ChooseDefault(id, dialogPosition ? *dialogPosition : place) || id == 0)
        return false;
    outPosition = set.GetIndexOfId(id);
    return true;
}

bool CPHandleListMenuChoice(CPListHeader& header, CPResourceSet* first, CPResourceSet* second, int16_t position,
                            ConstStringPtr defaultName, bool& outReset, int32_t* dialogPosition)
{
    // Read before a dialog can open, so Option counts as it was when the choice arrived, not when
    // the dialog closes.
    const uint16_t modifiers = CPGetCurrentKeyModifiers();
    outReset = false;
    if (position == 2) {
        outReset = true;
        return true;
    }
    int16_t b = int16_t(position - kBlockHead);
    for (CPResourceSet* set : {first, second}) {
        if (!set)
            continue;
        // On a set's title b is 0. The dialog then replaces it by the chosen layout's position,
        // and the test below treats that as if picked in the menu.
        if (b == 0 && !CPChooseListLayout(header, *set, defaultName, b, dialogPosition))
            return false;
        if (b >= 1 && b <= set->CountResources()) {
            const ResID id = set->GetIdAtIndex(b);
            if (modifiers & kCPOptionKey) {
                Str255 name;
                if (Confirm(kAskModify, *set, id))
                    WriteLayout(*set, id, set->GetResourceName(id, name), header);
            } else {
                CPReadListLayout(*set, id, header.GetItems());
            }
            return true;
        }
        // Steps over this set's layouts and the next set's separator and title. With three layouts
        // in the first set, position 9 gives b = 5, then 5 - (3 + 2) = 0, the second set's title;
        // position 8, the separator, gives -1 and ends unhandled.
        b = int16_t(b - (set->CountResources() + 2));
    }
    return false;
}
