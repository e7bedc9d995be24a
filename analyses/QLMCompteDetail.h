// The operation details bound to a document: QLMCompteDetail lists the
// operations of one account and is one of its modules (it goes when the
// account closes); QLMUserDetail (QLMUserDetail.h) those of the group's
// accounts. Every drill-down opens one through NewCompteDetail or
// NewUserDetail, in a window of its own.
//
// Both search again: 4400 "Nouvelle recherche" edits the last search's mask
// (the option key: a stored selection) and applies it in the same detail,
// 4401 "Nouvelle fenêtre" opens the result in a new detail. The search
// filter is always the detail's own; a replaced filter it did not own is
// left to its owner, detached. A mask whose criteria cannot be built, a
// cancel or a vanished selection leave the detail as it was.
#pragma once

#include "account/QLMCompte.h"
#include "analyses/QLMDetail.h"

// What both details share: the searching flag and the last search's mask.
class QLMSearchDetail : public QLMDetail {
public:
    using QLMDetail::QLMDetail;

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    void NewSearch() override;
    void NewSearchWindow() override;

    bool IsSearching() const { return fSearching; }
    // One of the set's stored selections into mask and its name (256
    // bytes); false on cancel, or when the set no longer has the one chosen.
    static bool ChooseStoredSelection(CPResourceSet* set, QLMSelectionMask& mask, StringPtr name);
    static bool OptionKeyDown();
    // "personnalisé", the name of every search filter (256 bytes).
    static StringPtr GetSearchName(StringPtr out);
    const QLMSelectionMask& GetLastSearch() { return fLastSearch.Get(); }

protected:
    // The document's stored selections, its mask dialog (true on
    // confirmation) and its search in a new detail.
    virtual CPResourceSet* GetSelectionsSet() = 0;
    virtual bool RunMaskDialog(QLMSelectionMask& mask) = 0;
    virtual void SearchInNewDetail(const QLMSelectionMask& mask) = 0;
    // The search filter of the mask, null when its criteria cannot be built.
    virtual QLMDetailFilter* MakeSearchFilter(const QLMSelectionMask& mask) = 0;

    void ApplySearch(const QLMSelectionMask& mask) override;

private:
    bool fSearching = false;
    QLMSelectionMaskHolder fLastSearch;
};

class QLMCompteDetail : public QLMSearchDetail, public QLMCompteModuleLink {
public:
    QLMCompteDetail(QLMCompte& compte, void* printOwnerParent, CPModelObject* container, QLMDetailFilter* filter,
                    DeviseCode reference, DeviseCode display, uint8_t mode, CPResourceSet* pageSetups,
                    bool ownsFilter);

protected:
    CPResourceSet* GetSelectionsSet() override { return GetCompte().GetSelectionsSet(); }
    bool RunMaskDialog(QLMSelectionMask& mask) override;
    void SearchInNewDetail(const QLMSelectionMask& mask) override;
    QLMDetailFilter* MakeSearchFilter(const QLMSelectionMask& mask) override;
};

// An account detail in a window of its own: in the account's currency under
// its model object, or under the container in the currencies given.
QLMCompteDetail* NewCompteDetail(QLMCompte& compte, QLMDetailFilter* filter, uint8_t mode, CPResourceSet* pageSetups,
                                 bool ownsFilter);
QLMCompteDetail* NewCompteDetail(QLMCompte& compte, CPModelObject* container, QLMDetailFilter* filter,
                                 DeviseCode reference, DeviseCode display, uint8_t mode, CPResourceSet* pageSetups,
                                 bool ownsFilter);
