// The notes module of an account: the account's named notes, one shown at a
// time in a text view, listed in the display's pop-up; created, renamed,
// deleted, switched (the typed text stored first) and printed. The display
// that hosts it gives the pop-up and builds the view.
#pragma once

#include "account/QLMCompteModule.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "account/notes/QLMNotesTextView.h"

class CPMenuButton;

class QLMCompteNotes : public QLMCompteModule {
public:
    static constexpr int16_t kModuleId = 1002;

    explicit QLMCompteNotes(QLMCompte& compte);
    ~QLMCompteNotes() override;

    OSType GetElementCode() const override { return CPFourCC("eNot"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // Called by the display once its pop-up and view exist.
    virtual void OpenNotes(CPWindow* window);
    virtual ResID NewNote(ConstStringPtr name);
    virtual void ShowDefaultNote();
    virtual void ShowNote(ResID id);
    virtual void SaveNote();
    virtual void FillNotesPopup();
    // The display's pop-up of the notes; null when it has none.
    virtual CPMenuButton* GetNotesPopup() = 0;
    virtual void Cut();
    virtual void Copy();
    virtual void Clear();
    virtual void Paste();
    virtual void SelectAll();
    virtual void InsertDate();
    virtual void InsertTime();
    virtual void SelectNoteFromPopup();
    virtual void NewNoteWithDialog();
    virtual void DeleteNoteWithDialog();
    virtual void RenameNoteWithDialog();
    // 1-based position in the notes set; out of range does nothing.
    virtual void SelectNoteAt(int16_t position);

    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    ResID GetCurrentNote() const { return fCurrent; }
    void GetCurrentName(StringPtr out) const;
    const QLMCompteNotesPrefs& GetNotesPrefs() const { return fPrefs; }
    QLMNotesTextView* GetView() const { return fView; }
    void SetView(QLMNotesTextView* view) { fView = view; }

private:
    CPResourceSet* NotesSet() { return GetCompte().GetCompteNotesSet(); }
    // Asks a name until it is not empty and no note has it; false on cancel.
    bool AskNoteName(int16_t prompt, StringPtr name);
    // The printed lines of the note, one a paragraph.
    std::vector<std::string> PrintLines();
    static int16_t PrintLineHeight(CPGraphicEnv* env);
    static Rect PrintBody(const Rect& pageRect);

    QLMCompteNotesPrefs fPrefs;
    CPKeptRecord_T<QLMCompteNotesPrefs> fKept; // the account's record as the notes read it
    QLMSmallNoteText fText;
    Str255 fName{};
    ResID fCurrent = 0;
    QLMNotesTextView* fView = nullptr; // not owned
    bool fListening = false;
};
