// Undoable user edits and the single-level undo of the Edit menu.
#pragma once

#include "core/CPCommandHandler.h"

#include <memory>

// The Edit menu's undo item.
constexpr CPCommandID kCPUndoCommand = 11;

class CPPlatformAction {
public:
    virtual ~CPPlatformAction() = default;
};

class CPAction : public CPPlatformAction {
public:
    CPAction(int16_t undoList, int16_t undoIndex, int16_t redoList, int16_t redoIndex);
    ~CPAction() override = default;

    // Each returns whether it succeeded; the base versions fail.
    virtual bool Do();
    virtual bool Undo();
    virtual bool Redo();

    // The string-list texts of the menu item, into out (256 bytes).
    StringPtr GetUndoText(StringPtr out) const;
    StringPtr GetRedoText(StringPtr out) const;

private:
    int16_t fUndoList;
    int16_t fUndoIndex;
    int16_t fRedoList;
    int16_t fRedoIndex;
};

class CPActionHandler : public CPCommandHandler {
public:
    explicit CPActionHandler(void* owner);
    ~CPActionHandler() override;
    CPActionHandler(const CPActionHandler&) = delete;
    CPActionHandler& operator=(const CPActionHandler&) = delete;

    // Forgets the kept action, then runs Do: on success takes the action out of
    // the caller's holder and keeps it; on failure (also when Do raises, which
    // is reported by one alert) the caller keeps it.
    virtual bool PostAction(std::unique_ptr<CPAction>& action);
    virtual void SetLastAction(std::unique_ptr<CPAction> action);
    virtual void ClearLastAction();
    // Exceptions of Undo and Redo pass to the caller; the flags stay as they were.
    virtual bool UndoLastAction();
    virtual bool RedoLastAction();

    // Command 11: the undo or redo text of the kept action, or "Annuler" disabled.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    void* GetOwner() const { return fOwner; }
    CPAction* GetLastAction() const { return fLastAction.get(); }
    bool CanUndo() const { return fCanUndo; }
    bool CanRedo() const { return fCanRedo; }

private:
    void* fOwner;
    std::unique_ptr<CPAction> fLastAction;
    bool fCanUndo = false;
    bool fCanRedo = false;
};
