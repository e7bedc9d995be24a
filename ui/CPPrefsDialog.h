// The preferences dialog: one pane at a time beside the list of pane names
// (item 6). A pick in the list ends the running pane's wait, closes it and
// opens the chosen one; any other end of the wait ends the dialog, and OK
// saves every pane that was changed. Items: 1 OK, 2 cancel, 3 and 4 buttons
// that follow the current pane, 5 the pane's title, 6 the list, 7 a line.
#pragma once

#include "core/CPPrefsItem.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogLineItem.h"
#include "ui/CPDialogListItem.h"

class CPPrefsDialog;

class CPPrefsPane {
public:
    // Adds itself to the dialog; the name is cut to 31 characters.
    CPPrefsPane(CPPrefsDialog& dialog, int16_t id, ConstStringPtr name, int16_t kind, int16_t value,
                ConstStringPtr title);
    // Texts from the string lists; the id is the name's item number.
    CPPrefsPane(CPPrefsDialog& dialog, int16_t nameList, int16_t nameItem, int16_t kind, int16_t value,
                int16_t titleList, int16_t titleItem);
    virtual ~CPPrefsPane() = default;
    CPPrefsPane(const CPPrefsPane&) = delete;
    CPPrefsPane& operator=(const CPPrefsPane&) = delete;

    virtual bool IsFirstButtonEnabled() { return false; }
    virtual bool IsSecondButtonEnabled() { return false; }
    virtual void SetDirty(bool dirty) { fDirty = dirty; }
    virtual bool IsDirty() const { return fDirty; }
    virtual void Save() {}
    // The pane's wait: until the dialog accepts a hit, which it answers.
    virtual int16_t Run(int16_t firstItem, void* data);

    int16_t GetId() const { return fId; }
    int16_t GetKind() const { return fKind; }
    int16_t GetValue() const { return fValue; }
    void GetName(StringPtr out) const;
    void GetTitle(StringPtr out) const;
    CPPrefsDialog& GetDialog() const { return fDialog; }

private:
    void Init(ConstStringPtr name, ConstStringPtr title);

    CPPrefsDialog& fDialog;
    int16_t fId;
    int16_t fKind;
    int16_t fValue;
    Str31 fName = {0};
    Str255 fTitle = {0};
    bool fDirty = false;
};

// The list of pane names; it draws its own rows.
class CPPrefsListItem : public CPDialogTextListItem {
public:
    CPPrefsListItem(CPPrefsDialog& dialog, int16_t index);
    void GetRowText(int16_t row, StringPtr out) const override;
    void DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected) override;

private:
    CPPrefsDialog& fPrefs;
};

class CPPrefsDialog : public CPDialog {
public:
    CPPrefsDialog(int32_t dialogID, ConstStringPtr title, bool sort);
    ~CPPrefsDialog() override;

    int16_t WaitForAction() override;
    bool DoItemHit(int16_t index) override;

    virtual void SetPaneTitle(ConstStringPtr title);
    // paneId: the pane to show first, afterwards the last one shown. An
    // exception of a pane beeps, saves nothing and leaves paneId.
    virtual void Run(int16_t& paneId, void* data);
    virtual void AddPane(int16_t id, CPPrefsPane& pane);
    // None outside 1..count.
    virtual CPPrefsPane* GetPane(int16_t index) const;
    // True when the list chose the pane to show next (in index).
    virtual bool RunPane(int16_t& index, void* data, bool& ok);
    // Whether the pane can run.
    virtual bool OpenPane(CPPrefsPane&) { return true; }
    virtual void ClosePane(CPPrefsPane&) {}
    virtual void PaneAdded(int16_t) {}
    virtual int16_t GetCurrentIndex() const { return fCurrent; }

    int16_t CountPanes() const { return int16_t(fRecords.GetCount()); }
    const CPPrefsItemArray& GetRecords() const { return fRecords; }
    CPPrefsListItem& GetList() { return fList; }

private:
    CPPrefsListItem fList;
    CPDialogStaticTextItem fPaneTitle;
    CPDialogLineItem fSeparator;
    CPPrefsItemArray fRecords;
    int16_t fCurrent = -1;
    bool fSort;
    int16_t fFirstPaneItem;
};
