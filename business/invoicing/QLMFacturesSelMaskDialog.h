// The selection dialog over the sales documents: the criteria of one
// selection of the list (dates, numbers and totals of each stage, label,
// reference, states, reminders, months, third parties, modes, allocations,
// deals), the group's saved selections to load, store or delete. "Montrer…"
// and "Atteindre…" run it on a copy of the list's mask; editing a saved
// selection runs it in rename mode.
#pragma once

#include "analyses/selection/QLMSelectionMaskDialog.h"
#include "business/invoicing/QLMFacturesSelCriteriaTable.h"
#include "group/QLMFacturesSelMask.h"

class QLMSelectionMaskItem;
class QLMUserFacturesSelSet;
class QLMUserPreferences;

class QLMFacturesSelMaskDialog : public QLMSelectionMaskDialog_T<QLMFacturesSelMask> {
public:
    QLMFacturesSelMaskDialog(QLMUserPreferences& group, bool renameMode, int32_t* savedPosition);
    ~QLMFacturesSelMaskDialog() override;

    // No copy is kept aside in this dialog.
    void RestoreCustomMask() override {}
    void SaveCustomMask() override {}
    CPVariablesProvider* GetVariables() override;
    CPResourceSet* GetDicoSet() override;
    bool MemorizeSelection(StringPtr name) override;
    bool LoadSavedSelection(ResID id) override;
    int16_t GetDecimals() override;
    // "Supprimer…" deletes one saved selection.
    bool ChooseSelectionsToDelete(CPArray_T<int16_t>& ids) override;

    void LoadMask(const QLMFacturesSelMask& mask, bool forceSousOps = false) override;
    void StoreMask(QLMFacturesSelMask& mask) override;
    int16_t Run(StringPtr name, QLMFacturesSelMask& mask, bool listScopes = false, bool sousOps = false,
                bool forceSousOps = false) override;

    QLMSelectionMaskItem* GetCriterionOf(QLMFacturesCriterion role) const { return fItems[size_t(role)]; }

private:
    template <class T>
    T* Item(QLMFacturesCriterion role) const
    {
        return static_cast<T*>(fItems[size_t(role)]);
    }

    QLMUserPreferences& fGroup;
    QLMUserFacturesSelSet* fSet;
    std::array<QLMSelectionMaskItem*, kQLMFacturesCriteria.size()> fItems{};
};

// A selection of its own for one use: a copy of another, or every criterion at
// its default; its lists freed at the end.
struct QLMFacturesSelMaskCopy {
    QLMFacturesSelMaskCopy() { QLMFacturesSelMask::Init(mask); }
    explicit QLMFacturesSelMaskCopy(const QLMFacturesSelMask& from) : QLMFacturesSelMaskCopy()
    {
        QLMFacturesSelMask::CopyFrom(mask, from);
    }
    ~QLMFacturesSelMaskCopy() { QLMFacturesSelMask::Dispose(mask); }
    QLMFacturesSelMaskCopy(const QLMFacturesSelMaskCopy&) = delete;
    QLMFacturesSelMaskCopy& operator=(const QLMFacturesSelMaskCopy&) = delete;

    QLMFacturesSelMask mask;
};

// Runs the dialog on mask with title (or the saved selection's name, rename
// mode on); true when the user confirmed, mask then holding the criteria.
bool QLMRunFacturesSelMaskDialog(QLMUserPreferences& group, StringPtr title, QLMFacturesSelMask& mask,
                                 bool renameMode);
