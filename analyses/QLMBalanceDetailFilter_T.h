// What the totals and the treasury filters of one account and of the group
// share: the balance rows they show beside the operations and keep up to
// date. Base is the account's or the group's sums filter; it names the
// account a message comes from (SourceCompte: its own, or one of its
// module's) and loads an account's operations (LoadCompte). kRowsFirst: the
// rows come before the operations (the account) or after them (the group),
// as each list has always been filled.
#pragma once

#include "account/QLMCompteMessages.h"
#include "analyses/QLMAddOnDetailFilter_T.h"
#include "analyses/QLMDetailFilter.h"
#include "analyses/QLMDetailFilterAddOns.h"
#include "core/CPBroadcastArray.h"

#include <utility>

// "En banque", "Réel", "Final" for states 4, 6, 7; empty otherwise.
void QLMAppendBalanceName(StringPtr text, int16_t states);

// Totals: each state's carried-forward row, then its gains row.
template <class Base, bool kRowsFirst>
class QLMTotalDetailFilter_T : public Base {
public:
    using Base::Base;

    void LoadCompte(QLMCompte& compte) override
    {
        CPBroadcastArray* items = this->GetItems();
        if (!items)
            return;
        CPStackArrayLoad batch(*items);
        if constexpr (kRowsFirst)
            ShowRows(compte);
        Base::LoadCompte(compte);
        if constexpr (!kRowsFirst)
            ShowRows(compte);
    }

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        QLMCompte* compte = code == kQLMCompteMessage ? this->SourceCompte(broadcaster) : nullptr;
        if (compte && this->ReplacesBalanceRowsOn(*compte, subCode, true))
            return;
        Base::ListenToMessage(broadcaster, code, subCode, data);
    }

private:
    void ShowRows(QLMCompte& compte)
    {
        for (int16_t only : {kDetailStatePointe, kDetailStateEngage, kDetailStatePrevu}) {
            this->ShowBalanceRows(compte, false, only);
            this->ShowBalanceRows(compte, true, only);
        }
    }
};

// The treasury up to a day, with the carried-forward rows, or of one day or a
// range of days (kind 7), without them.
template <class Base, bool kRowsFirst>
class QLMTresorDetailFilter_T : public QLMAddOnDetailFilter_T<QLMDatesFilterAddOn, Base> {
public:
    void GetDescription(StringPtr out) override
    {
        out[0] = 0;
        QLMAppendBalanceName(out, this->GetStates());
        QLMDatesFilterAddOn::AppendDescription(out);
    }

    void LoadCompte(QLMCompte& compte) override
    {
        CPBroadcastArray* items = this->GetItems();
        if (!items)
            return;
        CPStackArrayLoad batch(*items);
        if (kRowsFirst && this->GetFirstDate() == 0)
            this->ShowBalanceRows(compte, false);
        Base::LoadCompte(compte);
        if (!kRowsFirst && this->GetFirstDate() == 0)
            this->ShowBalanceRows(compte, false);
    }

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        QLMCompte* compte =
            code == kQLMCompteMessage && this->GetFirstDate() == 0 ? this->SourceCompte(broadcaster) : nullptr;
        if (compte && this->ReplacesBalanceRowsOn(*compte, subCode, false))
            return;
        Base::ListenToMessage(broadcaster, code, subCode, data);
    }

protected:
    // first 0: up to last; then base's own arguments.
    template <class... Args>
    QLMTresorDetailFilter_T(CPDate first, CPDate last, Args&&... args)
        : QLMAddOnDetailFilter_T<QLMDatesFilterAddOn, Base>(std::forward_as_tuple(first, last), 7,
                                                            std::forward<Args>(args)...)
    {
    }
};
