/*
 * Runs user edits and keeps the last one that succeeded, so that it can be undone and redone in
 * turn. PostAction stores the action and arms undo; a successful undo then arms redo, and a
 * successful redo arms undo again, with at most one of the two flags set. A step that returns
 * false clears both flags, yet the action stays held until it is replaced or cleared.
 */
#include "core/CPAction.h"

#include "core/CPException.h"
#include "core/CPStringLists.h"

CPAction::CPAction(int16_t undoList, int16_t undoIndex, int16_t redoList, int16_t redoIndex)
    : fUndoList(undoList), fUndoIndex(undoIndex), fRedoList(redoList), fRedoIndex(redoIndex)
{
}

bool CPAction::Do() { return false; }
bool CPAction::Undo() { return false; }
bool CPAction::Redo() { return false; }

StringPtr CPAction::GetUndoText(StringPtr out) const { return CPGetIndString(fUndoList, fUndoIndex, out); }

StringPtr CPAction::GetRedoText(StringPtr out) const { return CPGetIndString(fRedoList, fRedoIndex, out); }

CPActionHandler::CPActionHandler(void* owner) : fOwner(owner) {}

CPActionHandler::~CPActionHandler() = default;

bool CPActionHandler::PostAction(std::unique_ptr<CPAction>& action)
{
    // Cleared before Do runs, so a null or failing action also ends the chance to undo the earlier
    // edit.
    ClearLastAction();
    if (!action)
        return false;
    try {
        if (action->Do()) {
            SetLastAction(std::move(action));
            return true;
        }
    } catch (...) {
        CPReportCaughtException();
    }
    return false;
}

void CPActionHandler::SetLastAction(std::unique_ptr<CPAction> action)
{
    fLastAction = std::move(action);
    fCanUndo = true;
    fCanRedo = false;
}

void CPActionHandler::ClearLastAction()
{
    fLastAction.reset();
    fCanUndo = false;
    fCanRedo = false;
}

bool CPActionHandler::UndoLastAction()
{
    if (fCanUndo && fLastAction) {
        bool done = fLastAction->Undo();
        fCanRedo = done;
        fCanUndo = false;
        return done;
    }
    fCanUndo = false;
    fCanRedo = false;
    return false;
}

bool CPActionHandler::RedoLastAction()
{
    if (fCanRedo && fLastAction) {
        bool done = fLastAction->Redo();
        fCanUndo = done;
        fCanRedo = false;
        return done;
    }
    fCanUndo = false;
    fCanRedo = false;
    return false;
}

bool CPActionHandler::GetCommandStatus(CPCommandID command, bool& enabled, bool&)
{
    if (command != kCPUndoCommand)
        return false;
    Str255 text;
    // The default text, which stays when neither flag is set, for example after an undo that
    // returned false.
    CPGetIndString(271, 1, text);
    enabled = false;
    if (fLastAction && fCanUndo) {
        fLastAction->GetUndoText(text);
        enabled = true;
    } else if (fLastAction && fCanRedo) {
        fLastAction->GetRedoText(text);
        enabled = true;
    }
    SetCommandText(kCPUndoCommand, text);
    return true;
}

bool CPActionHandler::DoCommand(CPCommandID command)
{
    if (command != kCPUndoCommand)
        return false;
    if (fLastAction) {
        // One command serves both directions, so repeating it alternates between undo and redo.
        if (fCanUndo)
            UndoLastAction();
        else if (fCanRedo)
            RedoLastAction();
    }
    // Counts as handled even when no action is kept.
    return true;
}
