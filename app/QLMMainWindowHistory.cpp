// The back/forward history of the main window and the saved display states.
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDisplay.h"
#include "app/QLMMainWindowDocumentsView.h"
#include "records/OperationRecords.h"

#include <algorithm>
#include <cstring>

// The entry holds the item, display, group and account as they stand at the call, so the fields
// must already describe the page to be remembered.
void QLMMainWindow::MakeHistoryEntry(QLMMainWindowHistoric& out) const
{
    out = QLMMainWindowHistoric{fItemId, fDisplayId, fGroup, fCompte};
}

// Adds the page now shown after the current one and drops whatever could still be reached by going
// forward. With 5 entries and position 3, entries 5 and 4 are removed, the new one becomes entry 4
// and the position 4.
void QLMMainWindow::AddToHistory()
{
    // GoToHistory sets this flag while it replays an entry; without the test, that replay could
    // cut off the forward entries and add the page a second time.
    if (fNavigating)
        return;
    while (fHistoryPosition < fHistory.GetCount())
        fHistory.RemoveItemAt(fHistory.GetCount());
    QLMMainWindowHistoric entry;
    MakeHistoryEntry(entry);
    fHistory.AddItem(entry);
    fHistoryPosition = fHistory.GetCount();
    UpdateHistorySegments();
}

void QLMMainWindow::UpdateHistorySegments()
{
    // The back segment needs an entry before the current one: position 1 goes home through the command only.
    fWindow->EnableSegmentedControlSegment(kQLMNavigationItem, 1, fHistoryPosition > 1);
    fWindow->EnableSegmentedControlSegment(kQLMNavigationItem, 2, fHistoryPosition < fHistory.GetCount());
}

// Positions are 1-based, and 0 stands for the start page. A position past the last entry shows
// nothing and only refreshes the segments.
void QLMMainWindow::GoToHistory(uint32_t position)
{
    if (fNavigating)
        return;
    if (position == 0) {
        ShowStartPage();
    } else if (position <= fHistory.GetCount()) {
        QLMMainWindowHistoric entry;
        fHistory.GetItem(position, entry);
        fNavigating = true;
        // The flag has to be cleared on an exception too: left set, it would make AddToHistory and
        // GoToHistory return at once from then on. An exception also leaves fHistoryPosition as it
        // was.
        try {
            GoToHistoryEntry(entry);
        } catch (...) {
            fNavigating = false;
            throw;
        }
        fNavigating = false;
        fHistoryPosition = position;
    }
    UpdateHistorySegments();
}

void QLMMainWindow::GoToHistoryEntry(const QLMMainWindowHistoric& entry)
{
    if (entry.itemId == kQLMWelcomeItem) {
        ShowStartPage();
    } else {
        if (!ShowDocumentItem(entry.itemId, false, true))
            return;
        fDocuments->SelectQuietly(entry.itemId);
    }
    ShowDisplay(entry.displayId, false);
    fDisplays->SelectQuietly(entry.displayId);
}

void QLMMainWindow::GoBack()
{
    // At 0 the subtraction would reach GoToHistory as 4294967295.
    if (fHistoryPosition != 0)
        GoToHistory(fHistoryPosition - 1);
    UpdateHistorySegments();
}

void QLMMainWindow::GoForward()
{
    if (fHistoryPosition < fHistory.GetCount())
        GoToHistory(fHistoryPosition + 1);
    UpdateHistorySegments();
}

// A state is identified by item, display and document address together. The position given back is
// 1-based and is left untouched when nothing matches. The pointer belongs to fStates and is good
// only until that state is erased.
QLMDisplayState* QLMMainWindow::FindDisplayState(int16_t itemId, int16_t displayId, void* document,
                                                 uint32_t* position) const
{
    for (size_t i = 0; i < fStates.size(); ++i) {
        QLMDisplayState& state = *fStates[i];
        if (state.itemId == itemId && state.displayId == displayId && state.document == document) {
            if (position)
                *position = uint32_t(i + 1);
            return &state;
        }
    }
    return nullptr;
}

void QLMMainWindow::RemoveDisplayStatesOf(void* document)
{
    std::erase_if(fStates, [document](const auto& state) { return state->document == document; });
}

// Replaces the display's earlier state with a fresh one at the end of fStates, keeping one state
// per item, display and document. The pending operation changes pass from the old state to the new
// one. When the display makes no state, the old one and its lists are gone.
void QLMMainWindow::SaveState(QLMMainWindowDisplay& display)
{
    std::unique_ptr<QLMMainWindowOpChanges> added;
    std::unique_ptr<QLMMainWindowOpChanges> changed;
    std::unique_ptr<QLMMainWindowOpChanges> deleted;
    uint32_t position = 0;
    if (QLMDisplayState* old =
            FindDisplayState(display.GetItemId(), display.GetItemValue(), display.GetDocument(), &position)) {
        // The lists are moved out first, because the erase below destroys the state that owns
        // them.
        added = std::move(old->added);
        changed = std::move(old->changed);
        deleted = std::move(old->deleted);
        fStates.erase(fStates.begin() + (position - 1));
    }
    std::unique_ptr<QLMDisplayState> state = display.NewDisplayState();
    if (!state)
        return;
    state->itemId = display.GetItemId();
    state->displayId = display.GetItemValue();
    state->document = display.GetDocument();
    state->added = std::move(added);
    state->changed = std::move(changed);
    state->deleted = std::move(deleted);
    fStates.push_back(std::move(state));
}

namespace {
constexpr int16_t kCompteListDisplay = 2001;

int32_t OperationIdOf(const Operation& operation)
{
    return operation.Get(Operation::header).Get(CompteDataHeader::dataID);
}
} // namespace

// Notes a change in the saved state of the account's list when that list is not the display shown.
// Kind 1 is an addition, 2 a change, and other values count as a deletion. Without a saved state
// nothing is noted.
void QLMMainWindow::RecordOperationChange(QLMMainWindowCompte& compte, int kind, int32_t id, int32_t number,
                                          const Operation* record)
{
    const QLMMainWindowCompteInfos* infos = FindInfos(compte);
    if (!infos || infos->itemId == 0)
        return;
    // The list shown updates itself.
    if (infos->itemId == fItemId && fDisplayId == kCompteListDisplay)
        return;
    QLMDisplayState* state = FindDisplayState(infos->itemId, kCompteListDisplay, &compte, nullptr);
    if (!state)
        return;
    std::unique_ptr<QLMMainWindowOpChanges>& changes =
        kind == 1 ? state->added : kind == 2 ? state->changed : state->deleted;
    if (!changes)
        changes = std::make_unique<QLMMainWindowOpChanges>();
    QLMMainWindowOpChange change;
    change.operationId = id;
    change.number = number;
    // Declared outside the test because record may point to it until the copy below.
    Operation empty;
    if (!record) {
        InitOperation(empty);
        record = &empty;
    }
    // This copies raw bytes, so the source must be plain data at least as long as change.record.
    std::memcpy(change.record, record, sizeof(change.record));
    changes->AddItem(change);
}

void QLMMainWindow::RecordOperationAdded(QLMMainWindowCompte& compte, int32_t number, const Operation& operation)
{
    RecordOperationChange(compte, 1, OperationIdOf(operation), number, nullptr);
}

// The id comes from the changed operation, but the record kept is the first one passed. Additions
// and deletions pass no record and so store an initialised empty one.
void QLMMainWindow::RecordOperationChanged(QLMMainWindowCompte& compte, int32_t number, const Operation& operation,
                                           const Operation& changed)
{
    RecordOperationChange(compte, 2, OperationIdOf(changed), number, &operation);
}

void QLMMainWindow::RecordOperationDeleted(QLMMainWindowCompte& compte, int32_t number, const Operation& operation)
{
    RecordOperationChange(compte, 3, OperationIdOf(operation), number, nullptr);
}
