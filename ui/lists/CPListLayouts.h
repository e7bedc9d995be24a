// Named column layouts of a list, kept in a document's list-column set: the
// block they add at the end of a list's set-up menu, the carrying out of a
// choice in it, and the layouts dialog over the set. The dialog is the
// resource-set chooser over the one adapter that shows a storage resource
// set with the face menus and choosers use.
#pragma once

#include "ui/CPChooseItemDialog.h"
#include "ui/CPMenuResourceSet.h"
#include "ui/lists/CPListHeader.h"

#include <functional>
#include <vector>

class CPMenu;
class CPTextFontsMenu;
class CPTextSizesMenu;

// A storage resource set as menus, pop-ups and choosers see it; its 'RSRC'
// messages are passed on. The set is not owned and must outlive the face.
class CPMenuResourceSetOf : public CPMenuResourceSet, public CPListener {
public:
    explicit CPMenuResourceSetOf(CPResourceSet& set);
    ~CPMenuResourceSetOf() override;

    int32_t CountResources() const override;
    StringPtr GetNameAtIndex(int32_t index, StringPtr out) const override;
    bool HasResource(int16_t id) const override;
    int32_t GetIndexOfId(int16_t id) const override;
    int16_t GetIdAtIndex(int32_t index) const override;
    StringPtr GetResourceName(int16_t id, StringPtr out) const override;
    bool CanAdd() const override;
    bool CanSort() const override;
    bool IsSorted() const override;
    void SortIndex() override;
    StringPtr GetTypeLabel(StringPtr out) const override;
    StringPtr GetLabel3(StringPtr out) const override;
    bool AddResourceWithDialog(ConstStringPtr title, int16_t startId, int16_t& newId) override;
    void EditResourceWithDialog(int16_t id, ConstStringPtr name) override;
    bool ChooseResources(ConstStringPtr title, int16_t startId, bool itemsBefore, int16_t& chosen) override;
    bool CanDelete(int16_t id) const override;
    void DeleteResourceAt(int16_t id, int32_t position) override;
    bool DuplicateResourceWithDialog(int16_t id, ConstStringPtr name) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    CPResourceSet& GetSet() const { return fSet; }

private:
    CPResourceSet& fSet;
};

class CPEditListHeaderColumnsDialog : public CPChooseResourceSetDialog {
public:
    CPEditListHeaderColumnsDialog(ConstStringPtr title, CPListHeader& header, CPMenuResourceSetOf& set,
                                  ConstStringPtr defaultName);

    // Saves the current columns under a name the user gives.
    void DoAdd() override;
    // Replaces the selected layout by the current columns, after confirmation.
    void DoModify(int16_t row) override;
    // Copies the layout under a new name and gives the copy the current columns.
    void DoDuplicate(int16_t row) override;
    void DoDelete(int16_t row) override;

private:
    CPListHeader& fHeader;
    CPResourceSet& fSet;
    ConstStringPtr fDefaultName;
};

// The head of a list's set-up menu: one item a titled column (those listed
// lets through, every one without it), checked when shown, a separator, then
// "Police" and "Taille" on the two sub-menus with the list's font and size
// checked. Answers the columns' positions in the header, item by item, and the
// items of the two sub-menus.
std::vector<uint32_t> CPAppendSetUpItems(CPMenu& menu, CPListHeader& header, CPTextFontsMenu& fonts, int16_t font,
                                         CPTextSizesMenu& sizes, int16_t size, int16_t& fontsItem,
                                         int16_t& sizesItem,
                                         const std::function<bool(CPListHeaderColumnID)>& listed = {});
// Separator, "Présentation d'origine", then for each set given: separator,
// its title and "…" in italics, its layouts by name.
void CPAppendResourceSetsToMenu(CPMenu& menu, CPResourceSet* first, CPResourceSet* second);
// position: 1 is the block's first item. True when handled; the caller then
// resets the header (outReset) or refreshes it.
bool CPHandleListMenuChoice(CPListHeader& header, CPResourceSet* first, CPResourceSet* second, int16_t position,
                            ConstStringPtr defaultName, bool& outReset, int32_t* dialogPosition);
// Runs the layouts dialog; true with the chosen layout's position in the set.
bool CPChooseListLayout(CPListHeader& header, CPResourceSet& set, ConstStringPtr defaultName, int16_t& outPosition,
                        int32_t* dialogPosition);
