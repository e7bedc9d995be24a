// The item objects of a dialog's lists. Rows count from 0 and hold blocks of
// bytes or texts, kept by the platform list with the selection. The item
// adds keyboard moves, a double click that can close the dialog, marks,
// reordering and the drawing of rows for lists the program draws. The text
// list finds rows by type-ahead; the resource-set list shows a set's records,
// after a row for "none" when asked, and follows the set's changes.
#pragma once

#include "core/CPArray_T.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPMenuResourceSet.h"

#include <functional>

// Where the type-ahead reads the ticks; tests give their own.
using CPTickClock = std::function<uint32_t()>;

class CPDialogListItem : public CPDialogCustomItem {
public:
    CPDialogListItem(CPDialog& dialog, int16_t index);

    // Home, End, Page Up, Page Down, the arrows; command-A selects all.
    void HandleKeyDown(unsigned char key, uint16_t modifiers) override;
    // A double click on a selected row answers DoubleClickRow.
    bool HandleMouseDown() override;

    virtual void ToggleRowMark(int16_t row);
    virtual bool DoubleClickRow(int16_t) { return fDoubleClickCloses; }
    virtual void SetDoubleClickCloses(bool closes) { fDoubleClickCloses = closes; }
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    virtual void ReloadRow(int16_t row);

    virtual void SetAllowsDrag(bool allows) { fAllowsDrag = allows; }
    virtual bool AllowsDrag() const { return fAllowsDrag; }
    virtual void BeginMove() {}
    virtual void EndMove() { Refresh(); }
    // The selected rows, in their order, to the place of target.
    virtual void MoveSelectedRowsTo(int16_t target);
    // The base moves nothing.
    virtual bool MoveRow(int16_t, int16_t) { return false; }

    virtual void SetSingleSelection(bool single);
    virtual bool IsSingleSelection() const { return fSingle; }
    virtual bool IsRowSelected(int16_t row) const;
    virtual void SetRowSelected(int16_t row, bool selected);
    // row < 0 only deselects.
    virtual void SelectOnlyRow(int16_t row);
    virtual void ScrollToSelection();
    virtual void DeselectAll();
    virtual void SelectAll();
    virtual bool GetFirstSelectedRow(int16_t& row) const;
    virtual bool GetNextSelectedRow(int16_t& row) const;

    virtual int16_t CountRows() const;
    virtual int16_t AddRow(const void* bytes, int32_t size);
    // Appends empty texts; answers the last row.
    virtual int16_t AddEmptyRows(int16_t count);
    virtual void InsertRow(int16_t row, const void* bytes, int32_t size);
    virtual void DeleteRow(int16_t row);
    virtual void DeleteAllRows();
    virtual void SetRow(int16_t row, const void* bytes, int32_t size);
    // Copies at most maxSize bytes (a text in UTF-8); answers the full length.
    virtual int32_t GetRow(int16_t row, void* buffer, int32_t maxSize) const;
    virtual bool GetRowColor(int16_t, RGBColor&) const { return false; }
    virtual void ReloadRows() { Refresh(); }

    virtual int16_t GetMarkWidth(CPGraphicEnv&, int16_t, const Rect&) const { return 0; }
    virtual void SetMarksEnabled(bool enabled) { fMarksEnabled = enabled; }
    virtual bool AreMarksEnabled() const { return fMarksEnabled; }
    virtual void SetRowMark(int16_t, bool) {}
    virtual bool GetRowMark(int16_t) const { return false; }

    // rect moves right by the mark width.
    virtual void DrawRowMark(CPGraphicEnv& env, int16_t row, Rect& rect, bool marked);
    virtual void DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected);
    virtual void DrawBracketRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected);
    virtual void HiliteRow(CPGraphicEnv& env, int16_t row, const Rect& rect);
    virtual void SetStandardRowColors(CPGraphicEnv& env);

protected:
    bool fAllowsDrag = false;
    bool fDoubleClickCloses = false;
    bool fMarksEnabled = false;
    bool fSingle = true;
};

class CPDialogTextListItem : public CPDialogListItem {
public:
    CPDialogTextListItem(CPDialog& dialog, int16_t index);

    // Finds the row that begins with the keys typed within a second of each other.
    void HandleKeyDown(unsigned char key, uint16_t modifiers) override;
    bool MoveRow(int16_t from, int16_t to) override;
    void DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected) override;

    // Only recorded.
    void SetCurrentRow(int16_t row) { fCurrentRow = row; }
    void SetSecondValue(int16_t value) { fSecondValue = value; }
    int16_t GetCurrentRow() const { return fCurrentRow; }
    // A key typed before the list opened; keys outside 1..127 are ignored.
    void TypeAhead(unsigned char key, uint16_t modifiers);
    virtual int16_t AddTextRow(ConstStringPtr text, bool sort);
    virtual void InsertTextRow(ConstStringPtr text, int16_t row);
    virtual void SetRowText(int16_t row, ConstStringPtr text);
    // Empty for a row of bytes.
    virtual void GetRowText(int16_t row, StringPtr out) const;
    // Without exact, the row's beginning; case and accents aside. A text of
    // digits alone that no row begins with is a 1-based row number.
    virtual bool FindRow(ConstStringPtr text, int16_t& row, bool exact) const;
    virtual void SetRowColors(CPGraphicEnv& env, int16_t row);

    void SetTickClock(CPTickClock clock) { fClock = std::move(clock); }
    void GetTypedText(StringPtr out) const;

private:
    uint32_t Now() const { return fClock ? fClock() : CPTickCount(); }

    int16_t fCurrentRow = -1;
    int16_t fSecondValue = 0;
    unsigned char fTyped[32] = {0};
    uint32_t fLastKeyTime = 0;
    CPTickClock fClock;
};

class CPResourceSetListItem : public CPDialogTextListItem, public CPListener {
public:
    // noneText null: the set's name of "no record".
    CPResourceSetListItem(CPDialog& dialog, CPMenuResourceSet& set, bool noneRow, ConstStringPtr noneText,
                          int16_t index);
    ~CPResourceSetListItem() override;

    bool GetRowColor(int16_t row, RGBColor& out) const override;
    // Marks live in the row: a bullet, or nothing.
    void SetRowMark(int16_t row, bool marked) override;
    bool GetRowMark(int16_t row) const override;
    void GetRowText(int16_t row, StringPtr out) const override;
    void SetRowColors(CPGraphicEnv& env, int16_t row) override;

    // Marks them with marks enabled, else selects them; 0 is the none row.
    void SelectIds(const CPArray_T<int16_t>& ids);
    void GetSelectedIds(CPArray_T<int16_t>& ids) const;
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override;

    bool HasNoneRow() const { return fNoneRow; }
    // The record of a row, 0 for the none row or past the records.
    int16_t IdOfRow(int16_t row) const;

private:
    CPMenuResourceSet& fSet;
    bool fNoneRow;
    bool fHasNoneText;
    Str255 fNoneText = {0};
};
