// The modal dialog in which the user edits one selection mask, criterion by
// criterion (dialog 1001 "Sélection"). The list on the left has one row per
// criterion, its name and a summary of its setting (grey when it selects
// everything); the box below shows the editor of the selected row, only one
// open at a time. Pop-up 6 starts from "Tout" (no criterion), from a saved
// selection of the document, or goes back to the criteria as the user left
// them ("Personnalisée", kept in the custom copy); "Mémoriser" stores the
// criteria as a saved selection, "Renommer" (rename mode) changes only the
// returned name, "Remise à zéro" resets every criterion. The caller's mask
// changes only on "OK"; saved selections stored or deleted stay so.
#pragma once

#include "analyses/selection/QLMSelectionHandler.h"
#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "records/QLMSelectionMask.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogGroupItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogPopUpItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLMSelectionMaskItem;
class QLMSelectionMaskDialog;

// Item 5: one row per criterion, drawn by the dialog.
class QLMSelectionListItem : public CPDialogListItem {
public:
    QLMSelectionListItem(QLMSelectionMaskDialog& dialog, int16_t index);

    // Backspace (8) marks the delete key and ends the wait with the list's hit.
    void HandleKeyDown(unsigned char key, uint16_t modifiers) override;
    // A double click asks for the editor's first field and never confirms.
    bool DoubleClickRow(int16_t row) override;
    void DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected) override;
    virtual std::string GetRowText(int16_t row) const;
    void ClearDeleteKey() { fDeleteKey = false; }
    bool WasDeleteKeyPressed() const { return fDeleteKey; }

private:
    QLMSelectionMaskDialog& fMaskDialog;
    bool fDeleteKey = false;
};

// Item 6: menu 42's head (1 "Tout", 2 "Personnalisée", 3 "Supprimer…", a
// separator), then the saved selections in the set's order.
class QLMSelectionsPopUpItem : public CPDialogPopUpItem, public CPListener {
public:
    static constexpr int32_t kAll = 1;
    static constexpr int32_t kCustom = 2;
    static constexpr int32_t kDelete = 3;
    static constexpr int32_t kFirstSaved = 5;

    QLMSelectionsPopUpItem(CPDialog& dialog, int16_t index, CPResourceSet* selections);
    ~QLMSelectionsPopUpItem() override;

    void Rebuild();
    // The saved selection chosen, or 0 for a fixed entry.
    ResID GetChosenId() const;
    void SelectId(ResID id);
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override;

private:
    CPResourceSet* fSet;
};

class QLMSelectionMaskDialog : public CPDialog {
public:
    static constexpr int16_t kMaxCriteria = 32;

    QLMSelectionMaskDialog(CPResourceSet* selections, bool renameMode, int32_t* savedPosition);
    ~QLMSelectionMaskDialog() override;

    virtual void RestoreCustomMask() = 0;
    virtual void SaveCustomMask() = 0;
    virtual CPVariablesProvider* GetVariables() = 0;
    virtual CPResourceSet* GetDicoSet() = 0;
    // name: the caller's (256 bytes), given the stored name.
    virtual bool MemorizeSelection(StringPtr name) = 0;
    virtual bool LoadSavedSelection(ResID id) = 0;
    virtual int16_t GetDecimals() { return 2; }
    virtual bool UsesThousandsSeparator() { return false; }

    // The sub-dialogs the criteria open, at the dialog's saved position.
    virtual bool ChooseResources(ConstStringPtr title, CPResourceSet& set, CPArray_T<int16_t>& ids,
                                 unsigned char typed, uint16_t modifiers);
    virtual bool ChooseMonths(ConstStringPtr title, bool months[12], unsigned char typed, uint16_t modifiers);
    // The saved selections "Supprimer…" deletes.
    virtual bool ChooseSelectionsToDelete(CPArray_T<int16_t>& ids);

    void EraseEditorBox(CPGraphicEnv& env);

    // ---- What the criteria use.
    int16_t RegisterCriterion(QLMSelectionMaskItem* item);
    void UnregisterCriterion(int16_t row);
    QLMSelectionMaskItem* GetCriterion(int16_t row) const;
    int16_t CountCriteria() const { return int16_t(fCriteria.size()); }
    QLMSelectionListItem& GetList() const { return *fList; }
    QLMSelectionsPopUpItem& GetPopUp() const { return *fPopUp; }
    // The fixed entries of pop-up 6: "Tout" or "Personnalisée".
    void SetPopUpEntry(int32_t entry);
    void RequestFocus() { fFocusRequest = true; }
    bool TakeFocusRequest();
    int32_t* GetSavedPosition() const { return fSavedPosition; }
    bool IsRenameMode() const { return fRenameMode; }
    // Every criterion back to selecting everything.
    void ResetCriteria();
    void RedrawList();
    CPResourceSet* GetSelectionsSet() const { return fSelections; }

protected:
    // The run the dialogs share: the title and pop-up 6 from name (the saved
    // selection of that name, else "Personnalisée"), load fills the criteria,
    // the first row's editor opens, then the user's actions until "OK"
    // (validated, store called, answers 1) or Cancel (0).
    int16_t RunCriteria(StringPtr name, const std::function<void()>& load, const std::function<void()>& store);
    // "Personnalisée": the criteria as the user left them, when a copy was kept.
    virtual void TakeBackCustomMask() {}
    // The first saved selection of that name, 0 when none.
    ResID FindSavedSelection(ConstStringPtr name) const;
    void AskNewName(StringPtr name);

    // Made by the concrete dialogs; the dialog owns them.
    template <class T, class... Args>
    T* AddCriterion(Args&&... args)
    {
        auto item = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = item.get();
        fOwned.push_back(std::move(item));
        return raw;
    }

    CPResourceSet* fSelections;

private:
    void ActOnPopUp();

    std::unique_ptr<QLMSelectionsPopUpItem> fPopUp;
    std::unique_ptr<QLMSelectionListItem> fList;
    std::unique_ptr<CPDialogGroupBoxItem> fBox;
    bool fRenameMode;
    bool fFocusRequest = false;
    int32_t* fSavedPosition;
    std::vector<QLMSelectionMaskItem*> fCriteria;
    std::vector<std::unique_ptr<QLMSelectionMaskItem>> fOwned;
};

template <class Mask>
class QLMSelectionMaskDialog_T : public QLMSelectionMaskDialog {
public:
    using QLMSelectionMaskDialog::QLMSelectionMaskDialog;

    virtual void LoadMask(const Mask& mask, bool forceSousOps) = 0;
    virtual void StoreMask(Mask& mask) = 0;
    // name: in and out (256 bytes); 1 when the user accepted, the mask then updated.
    virtual int16_t Run(StringPtr name, Mask& mask, bool listScopes, bool sousOps, bool forceSousOps) = 0;
};

class QLMSelMaskLibelleItem;
class QLMSelMaskDepRecItem;
class QLMSelMaskDepRecTvaItem;
class QLMSelMaskDateItem;
class QLMSelMaskNoChequeItem;
class QLMSelMaskNoPieceItem;
class QLMSelMaskReleveItem;
class QLMSelMaskResItem;
class QLMSelMaskMonthItem;
class QLMSelMaskStatusOpItem;
class QLMSelMaskSearchItem;

class QLMOpSelectionMaskDialog : public QLMSelectionMaskDialog_T<QLMSelectionMask> {
public:
    QLMOpSelectionMaskDialog(QLMSelectionHandler_T<QLMSelectionMask>& handler, bool renameMode,
                             int32_t* savedPosition);
    ~QLMOpSelectionMaskDialog() override;

    void RestoreCustomMask() override;
    void SaveCustomMask() override;
    CPVariablesProvider* GetVariables() override { return fHandler.GetVariables(); }
    CPResourceSet* GetDicoSet() override { return fHandler.GetDicoSet(); }
    bool MemorizeSelection(StringPtr name) override;
    bool LoadSavedSelection(ResID id) override;
    int16_t GetDecimals() override { return fHandler.GetDecimals(); }
    bool UsesThousandsSeparator() override { return fHandler.UsesThousandsSeparator(); }

    void LoadMask(const QLMSelectionMask& mask, bool forceSousOps) override;
    void StoreMask(QLMSelectionMask& mask) override;
    int16_t Run(StringPtr name, QLMSelectionMask& mask, bool listScopes, bool sousOps, bool forceSousOps) override;

    bool HasCustomCopy() const { return fCustom != nullptr; }
    std::string GetSelectionName() const { return fSelectionName; }

protected:
    // The seventeen criteria in the account's or the group's row order.
    void MakeCriteria(bool groupOrder);

    QLMSelectionHandler_T<QLMSelectionMask>& fHandler;
    QLMSelMaskLibelleItem* fLibelle = nullptr;
    QLMSelMaskDepRecItem* fMontant = nullptr;
    QLMSelMaskDateItem* fDate = nullptr;
    QLMSelMaskNoChequeItem* fCheque = nullptr;
    QLMSelMaskResItem* fModes = nullptr;
    QLMSelMaskResItem* fCategories = nullptr;
    QLMSelMaskMonthItem* fMonths = nullptr;
    QLMSelMaskStatusOpItem* fStates = nullptr;
    QLMSelMaskDateItem* fDatePointage = nullptr;
    QLMSelMaskReleveItem* fReleve = nullptr;
    QLMSelMaskSearchItem* fSearch = nullptr;
    QLMSelMaskDepRecTvaItem* fTva = nullptr;
    QLMSelMaskNoPieceItem* fPiece = nullptr;
    QLMSelMaskResItem* fAffectations = nullptr;
    QLMSelMaskResItem* fTauxTVA = nullptr;
    QLMSelMaskResItem* fTiers = nullptr;
    QLMSelMaskResItem* fAffaires = nullptr;

private:
    void TakeBackCustomMask() override;

    std::unique_ptr<QLMSelectionMaskHolder> fCustom;
    std::string fSelectionName;
};
