// Doubles of the detail filters a group table's cells ask for: each made
// filter keeps the request, the account doubles keep the account asked.
#pragma once

#include "account/QLMCompte.h"
#include "account/QLMCompteServices.h"
#include "group/QLMUserServices.h"

#include <memory>
#include <utility>
#include <vector>

// What a cell's drill-down asked for.
struct QLMTestMadeFilter : CPCellViewer {
    QLMTestMadeFilter(bool groupWide, const QLMAmountDetailRequest& r) : user(groupWide), request(r) {}
    // True when the whole group was asked, false when a single account was.
    bool user;
    QLMAmountDetailRequest request;
};

// Stands in for the account's detail windows. Only the amount filter and the detail opened from it
// do something; the selection and statement calls answer null.
class QLMTestCompteFilters : public QLMCompteDetailWindows {
public:
    std::unique_ptr<QLMDetailCriteria> BuildCriteria(QLMCompte&, const QLMSelectionMask&) override { return nullptr; }
    QLMCompteModuleLink* OpenSelectionDetail(QLMCompte&, std::unique_ptr<QLMDetailCriteria>, const QLMSelectionMask&,
                                             ConstStringPtr) override
    {
        return nullptr;
    }
    QLMCompteModuleLink* OpenReleveDetail(QLMCompte&, ConstStringPtr) override { return nullptr; }
    // Notes the account and the request, then hands over a new filter that the caller must delete
    // or pass to NewCompteDetail, which deletes it.
    CPCellViewer* MakeAmountFilter(QLMCompte& compte, const QLMAmountDetailRequest& request) override
    {
        last = &compte;
        lastRequest = request;
        return new QLMTestMadeFilter(false, request);
    }
    // The detail opened: the filter deleted, its container and request kept.
    // The account deletes the link it is given when it closes.
    QLMCompteModuleLink* NewCompteDetail(QLMCompte& compte, CPCellViewer* filter, CPModelObject* container,
                                         const QLMAmountDetailRequest& request) override
    {
        delete filter;
        opened.push_back({container, request});
        return new QLMCompteModuleLink(compte);
    }
    // The account asked last, not owned; null until a filter has been made.
    QLMCompte* last = nullptr;
    QLMAmountDetailRequest lastRequest;
    std::vector<std::pair<CPModelObject*, QLMAmountDetailRequest>> opened;
};

// The same double for the whole group. Its selection calls answer false, so a test can follow only
// amount requests through it.
class QLMTestUserFilters : public QLMUserDetails {
public:
    bool BuildSelection(QLMUserPreferences&, const QLMSelectionMask&, std::vector<unsigned char>&) override
    {
        return false;
    }
    bool ReadSelection(QLMUserPreferences&, const std::vector<unsigned char>&, QLMSelectionMask&) override
    {
        return false;
    }
    bool OpenUserDetail(QLMUserPreferences&, bool, int16_t, const std::vector<unsigned char>&, ConstStringPtr) override
    {
        return false;
    }
    CPCellViewer* MakeAmountFilter(QLMUserPreferences&, const QLMAmountDetailRequest& request) override
    {
        // The request is kept in the filter alone; unlike the account double, nothing is noted
        // here.
        return new QLMTestMadeFilter(true, request);
    }
    bool NewUserDetail(QLMUserPreferences&, CPCellViewer* filter, CPModelObject* container,
                       const QLMAmountDetailRequest& request) override
    {
        delete filter;
        opened.push_back({container, request});
        return true;
    }
    // One entry per detail opened, in order. The containers are not owned and may be gone by the
    // time a test reads them.
    std::vector<std::pair<CPModelObject*, QLMAmountDetailRequest>> opened;
};

// Both installed while it lives.
struct QLMTestTableFilters {
    // Installing a double answers the one it replaces, which is kept for the end.
    QLMTestTableFilters()
        : fPreviousCompte(QLMSetCompteDetailWindows(&compte)), fPreviousUser(QLMSetUserDetails(&user))
    {
    }
    // The previous ones go back before the members are destroyed, so no pointer to a dead double
    // stays installed. Nested uses must end in the reverse order of their making, as a local
    // variable does.
    ~QLMTestTableFilters()
    {
        QLMSetCompteDetailWindows(fPreviousCompte);
        QLMSetUserDetails(fPreviousUser);
    }
    // Both doubles must stay declared above the previous pointers: members are built in that
    // order, and the pointers' initialisers already install the doubles.
    QLMTestCompteFilters compte;
    QLMTestUserFilters user;

private:
    QLMCompteDetailWindows* fPreviousCompte;
    QLMUserDetails* fPreviousUser;
};
