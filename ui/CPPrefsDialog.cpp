/*
 * Runs panes one after another inside a single dialog. Panes register as they are constructed,
 * each adding a record and a list row, so row n belongs to record n + 1. Run loops over RunPane,
 * which gives control to the pane's own Run; that waits through WaitForAction and DoItemHit until
 * a hit is accepted. fCurrent links these steps: it is the running pane's index from 1, and -1
 * when none runs. Changed panes are saved after the loop, when the last one has closed.
 */
#include "ui/CPPrefsDialog.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPGraphicEnv.h"

// ---------------------------------------------------------------------------
// Panes

CPPrefsPane::CPPrefsPane(CPPrefsDialog& dialog, int16_t id, ConstStringPtr name, int16_t kind, int16_t value,
                         ConstStringPtr title)
    : fDialog(dialog), fId(id), fKind(kind), fValue(value)
{
    Init(name, title);
}

CPPrefsPane::CPPrefsPane(CPPrefsDialog& dialog, int16_t nameList, int16_t nameItem, int16_t kind, int16_t value,
                         int16_t titleList, int16_t titleItem)
    : fDialog(dialog), fId(nameItem), fKind(kind), fValue(value)
{
    Str255 name, title;
    Init(CPGetIndString(nameList, nameItem, name), CPGetIndString(titleList, titleItem, title));
}

void CPPrefsPane::Init(ConstStringPtr name, ConstStringPtr title)
{
    if (name) {
        CPCopyPString(name, fName);
        if (fName[0] > 31)
            fName[0] = 31;
    }
    if (title)
        CPCopyPString(title, fTitle);
    // Comes last, since AddPane reads the name and kind back from this pane. The dialog keeps only
    // a pointer, so the pane must live as long as the dialog uses it.
    fDialog.AddPane(fId, *this);
}

void CPPrefsPane::GetName(StringPtr out) const { CPCopyPString(fName, out); }
void CPPrefsPane::GetTitle(StringPtr out) const { CPCopyPString(fTitle, out); }

int16_t CPPrefsPane::Run(int16_t, void*)
{
    int16_t hit;
    // A hit the dialog declines starts another wait, and each wait updates the buttons again.
    do
        hit = fDialog.WaitForAction();
    while (!fDialog.DoItemHit(hit));
    return hit;
}

// ---------------------------------------------------------------------------
// List

CPPrefsListItem::CPPrefsListItem(CPPrefsDialog& dialog, int16_t index)
    : CPDialogTextListItem(dialog, index), fPrefs(dialog)
{
    SetSingleSelection(false);
}

void CPPrefsListItem::GetRowText(int16_t row, StringPtr out) const
{
    out[0] = 0;
    // Rows count from 0 and panes from 1; a row without a pane gives an empty text.
    if (CPPrefsPane* pane = fPrefs.GetPane(int16_t(row + 1)))
        pane->GetName(out);
}

void CPPrefsListItem::DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected)
{
    env.SetForeColor(65535, 65535, 65535);
    env.PaintRect(rect);
    env.SetFont(3, 10, 0, 1);
    env.SetForeColor(0, 0, 0);
    Str255 name;
    GetRowText(row, name);
    env.MoveTo(int16_t(rect.left + 3), int16_t(rect.top + 10));
    env.DrawString(name);
    // Called last, because the white fill above would cover what the base class draws.
    CPDialogListItem::DrawRow(env, row, rect, selected);
}

// ---------------------------------------------------------------------------
// Dialog

CPPrefsDialog::CPPrefsDialog(int32_t dialogID, ConstStringPtr title, bool sort)
    : CPDialog(dialogID, 0, title, 1, 2), fList(*this, 6), fPaneTitle(*this, 5, false), fSeparator(*this, 7, false),
      fSort(sort), fFirstPaneItem(CountItems())
{
}

CPPrefsDialog::~CPPrefsDialog() = default;

void CPPrefsDialog::SetPaneTitle(ConstStringPtr title) { fPaneTitle.SetText(title); }

void CPPrefsDialog::AddPane(int16_t id, CPPrefsPane& pane)
{
    Str255 name;
    pane.GetName(name);
    CPPrefsItem record(id, name);
    // The record refers to the pane without owning it.
    record.object = &pane;
    fRecords.AddItem(record);
    fList.AddEmptyRows(1);
    PaneAdded(pane.GetKind());
}

CPPrefsPane* CPPrefsDialog::GetPane(int16_t index) const
{
    if (index < 1 || index > CountPanes())
        return nullptr;
    CPPrefsItem record;
    fRecords.GetItem(uint32_t(index), record);
    return static_cast<CPPrefsPane*>(record.object);
}

int16_t CPPrefsDialog::WaitForAction()
{
    // While no pane runs, fCurrent is -1, GetPane finds none and both buttons stay as they are.
    if (CPPrefsPane* pane = GetPane(fCurrent)) {
        EnableItem(3, pane->IsFirstButtonEnabled());
        // Set before every wait, so the second button follows a change of the pane's dirty state
        // from one hit to the next.
        EnableItem(4, pane->IsSecondButtonEnabled() && pane->IsDirty());
    }
    return CPDialog::WaitForAction();
}

bool CPPrefsDialog::DoItemHit(int16_t index)
{
    if (index != 6)
        return CPDialog::DoItemHit(index);
    fList.HandleMouseDown();
    int16_t row = -1;
    // A click that leaves nothing selected is undone: the running pane's row is selected again,
    // and the answer false lets that pane go on.
    if (!fList.GetFirstSelectedRow(row)) {
        fList.SelectOnlyRow(int16_t(fCurrent - 1));
        CPBeep();
        return !fList.GetFirstSelectedRow(row);
    }
    // Picking the running pane's own row is no change: row 2 while fCurrent is 3 answers false.
    return row + 1 != fCurrent;
}

bool CPPrefsDialog::RunPane(int16_t& index, void* data, bool& ok)
{
    // An index outside the panes, as for an unknown id, shows the first pane.
    const int16_t shown = index < 1 || index > CountPanes() ? int16_t(1) : index;
    fList.SelectOnlyRow(int16_t(shown - 1));
    CPPrefsPane* pane = GetPane(shown);
    if (!pane || !OpenPane(*pane))
        return false;
    fCurrent = shown;
    Str255 title;
    pane->GetTitle(title);
    SetPaneTitle(title);
    const int16_t hit = pane->Run(fFirstPaneItem, data);
    bool another = false;
    int16_t row = -1;
    // Only an accepted hit on the list leads to another pane; any other hit leaves index alone.
    if (hit == 6 && fList.GetFirstSelectedRow(row)) {
        index = int16_t(row + 1);
        another = true;
    }
    ClosePane(*pane);
    // Reset after ClosePane, which can still ask for the current index.
    fCurrent = -1;
    ok = hit == 1;
    return another;
}

void CPPrefsDialog::Run(int16_t& paneId, void* data)
{
    // Sorting must come before the lookup, since index is a position in the sorted records.
    if (fSort)
        fRecords.SortByName();
    auto index = int16_t(fRecords.IndexOfId(paneId));
    Show();
    const Str255 empty = {0};
    SetPaneTitle(empty);
    bool ok = false;
    int16_t last = paneId;
    try {
        void* given = data;
        while (CountPanes() > 0) {
            const bool again = RunPane(index, given, ok);
            // The caller's data goes to the first pane only; later panes get null.
            given = nullptr;
            if (!again) {
                last = int16_t(fRecords.GetIdAt(index));
                break;
            }
        }
    } catch (...) {
        // An exception skips the reset at the end of RunPane, so it is done here.
        fCurrent = -1;
        CPBeep();
        return;
    }
    paneId = last;
    if (!ok)
        return;
    for (int16_t i = 1; i <= CountPanes(); ++i) {
        CPPrefsPane* pane = GetPane(i);
        if (!pane || !pane->IsDirty())
            continue;
        // Each save is caught on its own: a pane that fails beeps and the remaining ones are still
        // saved.
        try {
            pane->Save();
        } catch (...) {
            CPBeep();
        }
    }
}
