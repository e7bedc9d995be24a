// The group layer over the account totalizers (one resource by month, or two
// resources): it walks every open account of the group that it accepts,
// listens to those and to the group, and hands the base copies of the
// records with their amounts converted into the group's main currency.
//
// Invariants:
// - an account contributes exactly while the totalizer listens to it: every
//   path that adds an account's operations starts listening, every path that
//   takes them out stops, so an account is never counted twice;
// - an account's resource ids count under the group's record of the same name
//   (0 when the group has none); the names are looked up once per account set
//   and looked up again when either side's list changes, with the totals built
//   anew, so that no amount stays under a name the group no longer has;
// - stored records are never changed.
#pragma once

#include "account/QLMCompte.h"
#include "account/QLMOperationMessageSink.h"
#include "account/QLMOperationTotalizer.h"
#include "core/CPAlerts.h"
#include "core/CPMoney.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

template <class Base>
class QLMUserOperationTotalizer_T : public Base {
public:
    explicit QLMUserOperationTotalizer_T(QLMUserPreferences& group) : fGroup(group)
    {
        fGroup.AddListener(this, true);
        if (CPResourceSet* devises = fGroup.GetDevisesSet()) {
            fDevises = devises;
            fDevises->AddListener(this, true);
        }
    }

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        if (!broadcaster)
            return;
        if (code == kQLMCompteMessage && IsListened(broadcaster)) {
            if (auto* compte = dynamic_cast<QLMCompte*>(broadcaster)) {
                if (subCode == kCpteDeviseChanged) {
                    this->Clear();
                    this->Recompute();
                    return;
                }
                Sink sink(*this, *compte);
                SetCurrentCompte(*compte);
                if (QLMForwardOperationMessage(subCode, data, sink))
                    return;
            }
        } else if (code == kCPResourceMessage) {
            if (HandleSetMessage(broadcaster, subCode))
                return;
        } else if (code == kQLMUserMessage && broadcaster == static_cast<CPBroadcaster*>(&fGroup)) {
            HandleGroupMessage(subCode, data);
            return;
        }
        Base::ListenToMessage(broadcaster, code, subCode, data);
    }

    // Every accepted open account walked in, quietly; one 'TOTO' 2 at the end.
    // Does not clear: callers clear first.
    void Recompute() override
    {
        struct Guard {
            bool& flag;
            ~Guard() { flag = false; }
        } guard{fRecomputing = true};
        // "Traitement en cours..."
        const auto progress = CPMakeProgressFromList(270, 11, 0, 3);
        const int16_t count = fGroup.GetCompteCount();
        for (int16_t position = 1; position <= count; ++position) {
            QLMCompte* compte = nullptr;
            if (fGroup.FindOpenCompte(position, compte, false) && compte && !IsClosing(*compte)) {
                if (AcceptsCompteAt(position, *compte)) {
                    AddCompte(*compte, true);
                    compte->AddListener(this, true);
                } else if (IsListened(compte)) {
                    compte->RemoveListener(this);
                }
            }
            if (progress)
                progress->SetValue(int16_t(position * 100 / count));
        }
        QLMOperationTotalizer::Recompute();
    }

    // The six hooks: the base on converted copies.
    void AddOperation(QLMCompte& compte, const Operation& op, bool silent) override
    {
        Base::AddOperation(compte, Converted(op), silent);
    }
    void RemoveOperation(QLMCompte& compte, const Operation& op, bool silent) override
    {
        Base::RemoveOperation(compte, Converted(op), silent);
    }
    void ReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp) override
    {
        const Operation oldCopy = Converted(oldOp), newCopy = Converted(newOp);
        if (oldOp.Get(Operation::sousOpsNbr) <= 0 && newOp.Get(Operation::sousOpsNbr) <= 0)
            return Base::ReplaceOperation(compte, oldCopy, newCopy);
        // The base would read the sub-operations from the account, unconverted:
        // they are given back under the old record and moved out under the new
        // one here, converted like it.
        std::vector<SousOperation> sousOps;
        SousOperation s;
        uint32_t position = 0;
        for (bool more = compte.GetFirstSousOperation(newOp, s, position); more;
             more = compte.GetNextSousOperation(newOp, s, position))
            sousOps.push_back(Converted(s));
        for (const SousOperation& sousOp : sousOps)
            this->LegsAddSousOperation(compte, oldCopy, sousOp, -1.0, false);
        this->LegsAddOperation(compte, oldCopy, -1.0, false);
        this->LegsAddOperation(compte, newCopy, 1.0, false);
        for (const SousOperation& sousOp : sousOps)
            this->LegsAddSousOperation(compte, newCopy, sousOp, 1.0, false);
    }
    void AddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp, bool silent) override
    {
        Base::AddSousOperation(compte, Converted(op), Converted(sousOp), silent);
    }
    void ReplaceSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& oldSousOp,
                              const SousOperation& newSousOp) override
    {
        Base::ReplaceSousOperation(compte, Converted(op), Converted(oldSousOp), Converted(newSousOp));
    }
    void RemoveSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                             bool silent) override
    {
        Base::RemoveSousOperation(compte, Converted(op), Converted(sousOp), silent);
    }

    virtual bool AcceptsModuleKind(uint8_t) { return true; }
    // A 'USER' 9: the account at that position included in or left out of a module kind.
    virtual void OnCompteKindChanged(int16_t position, uint8_t kind, bool included)
    {
        QLMCompte* compte = nullptr;
        if (!AcceptsModuleKind(kind) || !fGroup.FindOpenCompte(position, compte, false) || !compte)
            return;
        if (included) {
            if (!IsListened(compte) && AcceptsCompteAt(position, *compte)) {
                AddCompte(*compte, false);
                compte->AddListener(this, true);
            }
        } else if (IsListened(compte)) {
            compte->RemoveListener(this);
            RemoveCompte(*compte, false);
        }
    }
    // The account's operations walked in (out), its currency taken first;
    // 'TOTO' 20 at the end unless silent.
    virtual void AddCompte(QLMCompte& compte, bool silent)
    {
        SetCurrentCompte(compte);
        Base::AddCompte(compte, silent);
    }
    virtual void RemoveCompte(QLMCompte& compte, bool silent)
    {
        SetCurrentCompte(compte);
        Base::RemoveCompte(compte, silent);
    }

    QLMUserPreferences& GetGroup() const { return fGroup; }
    DeviseCode GetCurrentDeviseCode() const { return fDeviseCode; }
    ResID GetCurrentDeviseId() const { return fDeviseId; }
    // Whether the account's operations are in the totals.
    bool CountsCompte(const QLMCompte& compte) const { return IsListened(&compte); }

protected:
    // AcceptsCompte when the position is known, which spares finding it.
    virtual bool AcceptsCompteAt(int16_t, QLMCompte& compte) { return this->AcceptsCompte(compte); }

    // A group list whose records key the totals: a record added, renamed or
    // deleted clears and recomputes them.
    void KeyBy(CPResourceSet* set)
    {
        if (!set || std::find(fKeys.begin(), fKeys.end(), set) != fKeys.end())
            return;
        fKeys.push_back(set);
        set->AddListener(this, true);
    }

    // An account's lists whose records the totals are keyed by.
    enum class OwnList : uint8_t { kAffectations, kCategories };

    // The group's id of the record of own (an account's list) with that id:
    // the group's record of the same name, else 0.
    ResID ResolveByName(CPResourceSet* own, CPResourceSet* groupSet, ResID id)
    {
        if (id == 0 || !own || !groupSet)
            return 0;
        Names& names = NamesOf(*own);
        const bool cached = id > 0;
        if (cached && size_t(id) < names.ids.size() && names.ids[size_t(id)] != kUnresolved)
            return names.ids[size_t(id)];
        ResID groupId = 0;
        Str255 name;
        name[0] = 0;
        if (own->HasResource(id) && own->GetResourceName(id, name) && name[0] > 0 && groupSet->HasNamedResource(name))
            groupId = groupSet->GetIdOfName(name);
        if (cached) {
            if (size_t(id) >= names.ids.size())
                names.ids.resize(size_t(id) + 1, kUnresolved);
            names.ids[size_t(id)] = groupId;
        }
        return groupId;
    }
    // The same for the account's allocations or categories, its list found once per walk or message.
    ResID ResolveByName(QLMCompte& compte, OwnList list, CPResourceSet* groupSet, ResID id)
    {
        return id == 0 ? ResID(0) : ResolveByName(OwnListOf(compte, list), groupSet, id);
    }

    void SetCurrentCompte(QLMCompte& compte)
    {
        // Each walk and each message finds the account's lists again: an
        // account closed since may have left its lists' addresses to another.
        ForgetCurrentLists();
        fDeviseCode = compte.GetDevise();
        fDeviseId = fDeviseCode.IsNone() ? ResID(0) : fGroup.GetDeviseIdByCode(fDeviseCode);
        fRate = fDeviseCode.IsNone() || fDeviseId == 1 ? 1.0 : fGroup.GetDeviseRate(fDeviseCode);
        fDecimals = fGroup.GetDecimals();
    }

    // As the group converts into its main currency, the rate read once per account.
    double Convert(double amount) const
    {
        if (fDeviseCode.IsNone() || fDeviseId == 1)
            return amount;
        if (CPAmountIsZero(amount))
            return 0.0;
        if (fRate == 0.0 || fRate == 1.0)
            return amount;
        return QLMUserPreferences::RoundConverted(amount * fRate, fDecimals);
    }
    Operation Converted(const Operation& op) const
    {
        if (fDeviseCode.IsNone() || fDeviseId == 1)
            return op;
        Operation copy = op;
        for (const auto& field :
             {Operation::montant, Operation::montantTva, Operation::montantSousOp, Operation::montantTvaSousOp})
            copy.Set(field, Convert(op.Get(field)));
        return copy;
    }
    SousOperation Converted(const SousOperation& sousOp) const
    {
        if (fDeviseCode.IsNone() || fDeviseId == 1)
            return sousOp;
        SousOperation copy = sousOp;
        copy.Set(SousOperation::montant, Convert(sousOp.Get(SousOperation::montant)));
        copy.Set(SousOperation::montantTva, Convert(sousOp.Get(SousOperation::montantTva)));
        return copy;
    }

private:
    // One account's operation messages handed to the hooks.
    class Sink : public QLMOperationMessageSink {
    public:
        Sink(QLMUserOperationTotalizer_T& totalizer, QLMCompte& compte) : fTotalizer(totalizer), fCompte(compte) {}
        void OperationAdded(const Operation& op) override { fTotalizer.AddOperation(fCompte, op, false); }
        void OperationChanged(const Operation& oldOp, const Operation& newOp) override
        {
            fTotalizer.ReplaceOperation(fCompte, oldOp, newOp);
        }
        void OperationDeleted(const Operation& op) override { fTotalizer.RemoveOperation(fCompte, op, false); }
        void SousOperationAdded(const Operation& op, const SousOperation& sousOp) override
        {
            fTotalizer.AddSousOperation(fCompte, op, sousOp, false);
        }
        void SousOperationChanged(const Operation& op, const SousOperation& oldSousOp,
                                  const SousOperation& newSousOp) override
        {
            fTotalizer.ReplaceSousOperation(fCompte, op, oldSousOp, newSousOp);
        }
        void SousOperationDeleted(const Operation& op, const SousOperation& sousOp) override
        {
            fTotalizer.RemoveSousOperation(fCompte, op, sousOp, false);
        }

    private:
        QLMUserOperationTotalizer_T& fTotalizer;
        QLMCompte& fCompte;
    };

    // The names of one account list already looked up: by its id, the group's
    // (kUnresolved: not looked up yet).
    static constexpr ResID kUnresolved = INT16_MIN;
    struct Names {
        std::vector<ResID> ids;
    };
    struct Recent {
        CPResourceSet* set = nullptr;
        Names* names = nullptr;
    };

    // The names of an account's list, the last two asked kept at hand until
    // the next walk or message.
    Names& NamesOf(CPResourceSet& own)
    {
        for (const Recent& recent : fRecent)
            if (recent.set == &own)
                return *recent.names;
        Names& names = fNames[&own];
        // Listened to so that its changes reach the map; an entry whose set is
        // gone (no longer listened to) belongs to another list at that address.
        if (!own.HasListener(this)) {
            names.ids.clear();
            own.AddListener(this, true);
        }
        fRecent[fNextRecent] = {&own, &names};
        fNextRecent ^= 1;
        return names;
    }

    CPResourceSet* OwnListOf(QLMCompte& compte, OwnList list)
    {
        const size_t slot = size_t(list);
        if (fListsOf != &compte) {
            fListsOf = &compte;
            fLists[0] = fLists[1] = nullptr;
            fListsFound[0] = fListsFound[1] = false;
        }
        if (!fListsFound[slot]) {
            fListsFound[slot] = true;
            fLists[slot] = list == OwnList::kAffectations ? compte.GetAffectationsSet() : compte.GetCategoriesSet();
        }
        return fLists[slot];
    }

    void ForgetCurrentLists()
    {
        fRecent[0] = fRecent[1] = Recent{};
        fListsOf = nullptr;
    }

    void ForgetNames()
    {
        fNames.clear();
        ForgetCurrentLists();
    }

    void ClearAndRecomputeNames()
    {
        ForgetNames();
        if (fRecomputing)
            return;
        this->Clear();
        this->Recompute();
    }

    // True when the message was a list's and is dealt with.
    bool HandleSetMessage(CPBroadcaster* broadcaster, int32_t subCode)
    {
        auto* set = static_cast<CPResourceSet*>(nullptr);
        for (CPResourceSet* key : fKeys)
            if (static_cast<CPBroadcaster*>(key) == broadcaster)
                set = key;
        if (set) {
            // A batch of changes recomputes once, at its end (also when rolled back).
            if (subCode == kRsrcMsgBeginChanges) {
                ++fBatchDepth;
                return true;
            }
            if (subCode == kRsrcMsgEndChanges) {
                fBatchDepth = fBatchDepth > 0 ? fBatchDepth - 1 : 0;
                if (fBatchDepth == 0)
                    ClearAndRecomputeNames();
                return true;
            }
            if (subCode == kRsrcMsgAdded || subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted ||
                subCode == kRsrcMsgRebuilt) {
                if (fBatchDepth > 0)
                    ForgetNames();
                else
                    ClearAndRecomputeNames();
                return true;
            }
            return false;
        }
        if (fDevises && static_cast<CPBroadcaster*>(fDevises) == broadcaster) {
            if (subCode == kRsrcMsgWritten || subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted) {
                if (!fRecomputing) {
                    this->Clear();
                    this->Recompute();
                }
                return true;
            }
            return false;
        }
        for (auto& [own, names] : fNames)
            if (static_cast<CPBroadcaster*>(own) == broadcaster) {
                // An account's record added only widens its names; one renamed or
                // deleted moves amounts already totalled.
                if (subCode == kRsrcMsgAdded) {
                    names.ids.clear();
                    return true;
                }
                if (subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted || subCode == kRsrcMsgRebuilt) {
                    ClearAndRecomputeNames();
                    return true;
                }
                return false;
            }
        return false;
    }

    void HandleGroupMessage(int32_t subCode, void* data)
    {
        switch (subCode) {
        case kUserClosing:
            // The group's accounts and lists go next.
            this->StopListening();
            ForgetNames();
            fKeys.clear();
            fDevises = nullptr;
            return;
        case kUserCompteOpened:
            if (auto* compte = QLMUserMessageData(subCode, data).Compte();
                compte && !IsListened(compte) && this->AcceptsCompte(*compte)) {
                AddCompte(*compte, false);
                compte->AddListener(this, true);
            }
            return;
        case kUserCompteClosing:
            if (auto* compte = QLMUserMessageData(subCode, data).Compte(); compte && IsListened(compte)) {
                fClosing.push_back(compte);
                compte->RemoveListener(this);
                RemoveCompte(*compte, false);
                std::erase(fClosing, compte);
            }
            return;
        case kUserCompteKindChanged:
            if (const QLMUserKindMsg* m = QLMUserMessageData(subCode, data).KindChange())
                OnCompteKindChanged(m->position, m->kind, m->value != 0);
            return;
        case kUserCompteAdded: JoinOpenComptes(); return;
        case kUserCompteRemoved: LeaveRemovedComptes(); return;
        default: return;
        }
    }

    // An account open before the group took it sends no open: it joins now.
    void JoinOpenComptes()
    {
        for (int16_t position = 1, count = fGroup.GetCompteCount(); position <= count; ++position) {
            QLMCompte* compte = nullptr;
            if (fGroup.FindOpenCompte(position, compte, false) && compte && !IsClosing(*compte) &&
                !IsListened(compte) && AcceptsCompteAt(position, *compte)) {
                AddCompte(*compte, false);
                compte->AddListener(this, true);
            }
        }
    }

    // An account taken out of the group while open sends no close: what it
    // added is taken back, and its later changes are no longer followed.
    void LeaveRemovedComptes()
    {
        std::vector<QLMCompte*> gone;
        const CPObjectArray_T<CPBroadcaster>& all = this->GetBroadcasters();
        for (uint32_t i = 1, n = all.GetCount(); i <= n; ++i) {
            auto* compte = dynamic_cast<QLMCompte*>(all.GetObject(i));
            int16_t position = 0;
            if (compte && !fGroup.FindCompteIndex(*compte, position))
                gone.push_back(compte);
        }
        for (QLMCompte* compte : gone) {
            compte->RemoveListener(this);
            RemoveCompte(*compte, false);
        }
    }

    bool IsListened(const CPBroadcaster* broadcaster) const
    {
        return broadcaster && broadcaster->HasListener(this);
    }
    bool IsClosing(const QLMCompte& compte) const
    {
        return compte.IsClosed() || std::find(fClosing.begin(), fClosing.end(), &compte) != fClosing.end();
    }

    QLMUserPreferences& fGroup;
    CPResourceSet* fDevises = nullptr;
    std::vector<CPResourceSet*> fKeys;
    std::unordered_map<CPResourceSet*, Names> fNames;
    Recent fRecent[2];
    int fNextRecent = 0;
    const QLMCompte* fListsOf = nullptr;
    CPResourceSet* fLists[2] = {nullptr, nullptr};
    bool fListsFound[2] = {false, false};
    std::vector<const QLMCompte*> fClosing;
    DeviseCode fDeviseCode{};
    ResID fDeviseId = 0;
    double fRate = 1.0;
    int16_t fDecimals = 2;
    int fBatchDepth = 0; // nested changes of the keying lists under way
    bool fRecomputing = false;
};

// The module layer: the accounts the group admits in one module kind.
template <class Base>
class QLMUserModuleOperationTotalizer_T : public QLMUserOperationTotalizer_T<Base> {
public:
    QLMUserModuleOperationTotalizer_T(QLMUserPreferences& group, uint8_t kind)
        : QLMUserOperationTotalizer_T<Base>(group), fKind(kind)
    {
    }

    bool AcceptsCompte(QLMCompte& compte) override { return this->GetGroup().IsOpenCompteOfKind(compte, fKind); }
    bool AcceptsModuleKind(uint8_t kind) override { return kind == fKind; }
    uint8_t GetModuleKind() const { return fKind; }

protected:
    bool AcceptsCompteAt(int16_t position, QLMCompte&) override
    {
        return this->GetGroup().IsCompteOfKind(position, fKind);
    }

private:
    uint8_t fKind;
};
