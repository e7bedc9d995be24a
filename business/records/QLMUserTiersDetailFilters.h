// The group's detail filters about third parties: a cell, a line or a total
// of the third parties' monthly tables, one third party's operations, a
// partner's, client's or supplier's account and the outstanding amounts of
// the clients and of the suppliers. Accounts keep their own third parties,
// matched to the company's by name.
#pragma once

#include "analyses/QLMDetailFilterAddOns.h"
#include "analyses/QLMUserDetailFilter.h"
#include "core/CPPString.h"
#include "records/UserTiersRecords.h"
#include "storage/CPSubResourceSet.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

class QLMUserPreferences;

// An add-on's answer for each of an account's third parties, kept while that
// account is read: matching by name costs far more than reading an operation.
class QLMTiersAnswers {
public:
    void Begin(QLMCompte& compte);
    void End();
    // The kept answer for that account's third party, else ask's (kept while reading).
    template <class Ask>
    bool Get(QLMCompte& compte, ResID tiers, Ask&& ask)
    {
        if (fCompte != &compte)
            return ask();
        auto [at, added] = fAnswers.try_emplace(tiers, false);
        if (added)
            at->second = ask();
        return at->second;
    }

private:
    QLMCompte* fCompte = nullptr;
    std::unordered_map<ResID, bool> fAnswers;
};

// One of the company's third parties (0: any), by name in the accounts,
// ignoring case and accents; an operation without one never passes.
class QLMUserTiersFilterAddOn : public QLMRecordFilterAddOn {
public:
    QLMUserTiersFilterAddOn(QLMUserPreferences& group, ResID tiers);

    void BeginCompte(QLMCompte& compte) override { fAnswers.Begin(compte); }
    void EndCompte() override { fAnswers.End(); }

    ResID GetTiersId() const { return GetRecordId(); }
    std::string_view GetTiersName() const { return GetRecordName(); }

protected:
    bool AcceptsRecord(QLMCompte& compte, ResID tiers) override;

private:
    bool Matches(QLMCompte& compte, ResID tiers) const;

    QLMTiersAnswers fAnswers;
};

// The company's third parties of one type (0: all); the description starts
// with the type's name ("Clients"...), none for employees.
class QLMUserTypeOfTiersFilterAddOn : public QLMFieldFilterAddOn {
public:
    QLMUserTypeOfTiersFilterAddOn(QLMUserPreferences& group, uint8_t type);

    void AppendDescription(StringPtr text) override;
    void BeginCompte(QLMCompte& compte) override;
    void EndCompte() override;

protected:
    bool AcceptsRecord(QLMCompte& compte, ResID tiers) override;

private:
    class Members : public CPSubResourceSet_T<UserTiers> {
    public:
        Members(CPResourceSet* tiers, uint8_t type) : CPSubResourceSet_T<UserTiers>(tiers), fType(type) {}
        bool IsMemberRecord(ConstStringPtr, const UserTiers& record) override
        {
            return fType == 0 || record.Get(UserTiers::type) == fType;
        }

    private:
        uint8_t fType;
    };

    Members fMembers;
    uint8_t fType;
    QLMTiersAnswers fAnswers;
    std::unordered_set<std::u32string> fMemberKeys;
    bool fReading = false;
};

// The third parties' tables (module kind 16), sub-operations on their own, kind 30.
class QLMUserTiersMonthDetailFilter : public QLMUserMonthDetailFilter {
public:
    QLMUserTiersMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                  uint8_t basis, int16_t month, int16_t year,
                                  CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserTiersMonthsDetailFilter : public QLMUserMonthsDetailFilter {
public:
    QLMUserTiersMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                   uint8_t basis, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                   int16_t lastYear, CPBroadcaster* application = QLMDetailApplication());
};

// One third party's operations in the accounts of a module kind.
class QLMUserTiersTiersDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserTiersFilterAddOn, QLMUserModuleDetailFilter> {
public:
    QLMUserTiersTiersDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, bool splitTva, bool splitSousOps,
                                  int16_t states, uint8_t sign, uint8_t basis, ResID tiers,
                                  CPBroadcaster* application = QLMDetailApplication());
};

// The detail a group list's line of a third party opens: its operations in the professional accounts, every state,
// both signs, with VAT, the sub-operations apart, with the running balance.
QLMDetailFilter* QLMNewUserTiersDetail(QLMUserPreferences& group, ResID tiers);

class QLMUserTiersTiersMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserTiersFilterAddOn, QLMUserTiersMonthDetailFilter> {
public:
    QLMUserTiersTiersMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                       uint8_t basis, ResID tiers, int16_t month, int16_t year,
                                       CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserTiersTiersMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserTiersFilterAddOn, QLMUserTiersMonthsDetailFilter> {
public:
    QLMUserTiersTiersMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                        uint8_t basis, ResID tiers, int16_t firstMonth, int16_t firstYear,
                                        int16_t lastMonth, int16_t lastYear,
                                        CPBroadcaster* application = QLMDetailApplication());
};

// Every third party of one type, in a month or a range of months.
class QLMUserTiersAllTiersMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserTypeOfTiersFilterAddOn, QLMUserTiersMonthDetailFilter> {
public:
    QLMUserTiersAllTiersMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                          uint8_t basis, uint8_t type, int16_t month, int16_t year,
                                          CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserTiersAllTiersMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserTypeOfTiersFilterAddOn, QLMUserTiersMonthsDetailFilter> {
public:
    QLMUserTiersAllTiersMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                           uint8_t basis, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                           int16_t lastYear, uint8_t type,
                                           CPBroadcaster* application = QLMDetailApplication());
};

// A third party's account, every state, sorted by date; titled "<group> (Compte ... <name>)".
class QLMUserTiersAccountDetailFilter : public QLMUserTiersTiersDetailFilter {
public:
    void GetLongDescription(StringPtr out) override;

protected:
    QLMUserTiersAccountDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, ResID tiers, bool splitSousOps,
                                    int16_t kind, int16_t title, CPBroadcaster* application);

private:
    int16_t fTitle;
};

// Kind 31: a partner's current account.
class QLMUserCompteCourantDetailFilter : public QLMUserTiersAccountDetailFilter {
public:
    QLMUserCompteCourantDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, ResID tiers,
                                     CPBroadcaster* application = QLMDetailApplication());
};

// Kinds 33 and 35: a client's or a supplier's account, without the third party's column.
class QLMUserCompteClientDetailFilter : public QLMUserTiersAccountDetailFilter {
public:
    QLMUserCompteClientDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, ResID tiers, bool splitSousOps,
                                    CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserCompteFournisseurDetailFilter : public QLMUserTiersAccountDetailFilter {
public:
    QLMUserCompteFournisseurDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, ResID tiers,
                                         bool splitSousOps, CPBroadcaster* application = QLMDetailApplication());
};

// Kinds 32 and 34: the planned operations of the clients or of the
// suppliers, sorted by date, with the third party's column.
class QLMUserEncoursTiersDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserTypeOfTiersFilterAddOn, QLMUserModuleDetailFilter> {
public:
    void GetLongDescription(StringPtr out) override;

protected:
    QLMUserEncoursTiersDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, uint8_t type, int16_t kind,
                                    int16_t title, CPBroadcaster* application);

private:
    int16_t fTitle;
};

class QLMUserEncoursClientsDetailFilter : public QLMUserEncoursTiersDetailFilter {
public:
    QLMUserEncoursClientsDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                      CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserEncoursFournisseursDetailFilter : public QLMUserEncoursTiersDetailFilter {
public:
    QLMUserEncoursFournisseursDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                           CPBroadcaster* application = QLMDetailApplication());
};
