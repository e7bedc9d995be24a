/*
 * Keeps the account's notes behind a pop-up and a text view, with one note at a time loaded into
 * fCurrent, fName and fText. OpenNotes fills the pop-up, then ShowDefaultNote picks a note and
 * ShowNote loads it. Typed text stays in the view until SaveNote writes it back, so switching
 * notes calls SaveNote before ShowNote. Menu commands arrive through DoCommand, and a resource
 * message from the notes set refills the pop-up. Printing splits the text into lines and uses one
 * fixed line height, so that page counting and drawing agree.
 */
#include "account/notes/QLMCompteNotes.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPHandle.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPPopUpButton.h"

#include <algorithm>

namespace {

enum : CPCommandID {
    kCutCommand = 12, kCopyCommand = 13, kPasteCommand = 14, kClearCommand = 15, kSelectAllCommand = 16,
    // GetCommandStatus enables the whole range from kFirstNotesCommand to kRenameNoteCommand, so a
    // command numbered inside it is enabled even without a case of its own.
    kFirstNotesCommand = 3500, kPopupCommand = 3505, kInsertDateCommand = 3506, kInsertTimeCommand = 3507,
    kNewNoteCommand = 3508, kDeleteNoteCommand = 3509, kRenameNoteCommand = 3510, kShowNotesCommand = 1108,
};
constexpr int16_t kNotesList = 357;
enum : int16_t { kNoteName = 1, kNewNamePrompt = 2, kBadName = 3, kNameExists = 4, kDeletePrompt = 5, kRenamePrompt = 7 };
constexpr int16_t kNotesTitle = 14;

// Compares whole names exactly, walking the set by its 1-based index. AskNoteName relies on it to
// keep names distinct.
bool HasNoteNamed(CPResourceSet& set, ConstStringPtr name)
{
    Str255 other;
    for (int16_t i = 1; i <= set.CountResources(); ++i)
        if (CPPStringView(set.GetResourceName(set.GetIdAtIndex(i), other)) == CPPStringView(name))
            return true;
    return false;
}

} // namespace

QLMCompteNotes::QLMCompteNotes(QLMCompte& compte) : QLMCompteModule(compte, kModuleId)
{
    // The defaults go in before the account's record is read over them. fKept then takes its copy,
    // which the destructor hands back through WriteBack together with the current fPrefs.
    InitQLMCompteNotesPrefs(fPrefs);
    compte.SetModuleSlot(QLMCompteModuleSlot::kNotes, this);
    compte.GetNotesPrefs(fPrefs);
    fKept.Take(fPrefs);
}

QLMCompteNotes::~QLMCompteNotes()
{
    QLMCompte& compte = GetCompte();
    fKept.WriteBack(compte, &QLMCompte::GetNotesPrefs, &QLMCompte::SetNotesPrefs, fPrefs);
    compte.SetModuleSlot(QLMCompteModuleSlot::kNotes, nullptr);
    // fListening is true only after OpenNotes has added this module as a listener, so a module
    // that was never opened removes nothing.
    if (CPResourceSet* set = NotesSet(); set && fListening)
        set->RemoveListener(this);
}

void QLMCompteNotes::OpenNotes(CPWindow* window)
{
    Open(window);
    // Without a window from the caller, the module titles and shows the one it has after Open. A
    // window passed in is left to its owner.
    if (!window && GetWindow()) {
        TitleOwnWindow(kNotesTitle);
        GetWindow()->Show();
    }
    // The flag keeps a second OpenNotes from registering the module twice with the same set.
    if (CPResourceSet* set = NotesSet(); set && !fListening) {
        set->AddListener(this);
        fListening = true;
    }
    // The pop-up is filled first because ShowNote renames and selects an item by position, and
    // that item has to exist by then.
    FillNotesPopup();
    ShowDefaultNote();
}

// Adds an empty note under the given name and returns its id, or 0 when there is no notes set.
// ShowNote ignores 0, so callers can pass the result straight on.
ResID QLMCompteNotes::NewNote(ConstStringPtr name)
{
    CPResourceSet* set = NotesSet();
    if (!set)
        return 0;
    const ResID id = set->NewUniqueId();
    set->SetResource(id, name, nullptr, 0);
    return id;
}

void QLMCompteNotes::ShowDefaultNote()
{
    CPResourceSet* set = NotesSet();
    if (!set)
        return;
    const ResID wanted = fPrefs.Get(QLMCompteNotesPrefs::defaultNote);
    // The remembered id may belong to a note deleted since, so it is checked against the set.
    // Failing that the first note is shown, and an empty set gets a new note under the standard
    // name.
    if (wanted != 0 && set->HasResource(wanted)) {
        ShowNote(wanted);
    } else if (set->CountResources() > 0) {
        ShowNote(set->GetIdAtIndex(1));
    } else {
        Str255 name;
        GetAppListString(kNotesList, kNoteName, name);
        const ResID id = NewNote(name);
        fPrefs.Set(QLMCompteNotesPrefs::defaultNote, id);
        ShowNote(id);
    }
}

// Replaces fName, fText and the view's text without storing what was typed, so callers that leave
// an edited note must call SaveNote first. An id of 0 changes nothing.
void QLMCompteNotes::ShowNote(ResID id)
{
    CPMenuButton* popup = GetNotesPopup();
    if (id == 0)
        return;
    fCurrent = id;
    GetCompte().ReadCompteNote(id, fName, fText);
    if (fView)
        fView->SetNoteText(fText.text); // the style runs are not shown
    // The note shown last becomes the one ShowDefaultNote prefers next time.
    fPrefs.Set(QLMCompteNotesPrefs::defaultNote, id);
    if (popup && NotesSet()) {
        const int16_t position = NotesSet()->GetIndexOfId(id);
        if (position > 0) {
            // The item's text is set again from the name just read, which also replaces the
            // placeholder item that FillNotesPopup adds for an empty set.
            popup->SetItemText(position, fName);
            popup->SetValue(position);
        }
    }
}

void QLMCompteNotes::SaveNote()
{
    if (fCurrent == 0)
        return;
    // Without a view, fText still holds the text ShowNote read, and that is written back.
    if (fView)
        fText.text = fView->GetNoteText();
    // Style runs are not edited here: the saved note keeps none.
    fText.style.clear();
    GetCompte().WriteCompteNote(fCurrent, fName, fText);
}

// Rebuilds the pop-up in the order of the set, so that item n is the note at index n. SelectNoteAt
// depends on this match when it turns the pop-up's value into an id.
void QLMCompteNotes::FillNotesPopup()
{
    CPMenuButton* popup = GetNotesPopup();
    CPResourceSet* set = NotesSet();
    if (!popup || !set)
        return;
    popup->RemoveAllItems();
    Str255 name;
    for (int16_t i = 1; i <= set->CountResources(); ++i)
        popup->AppendItem(set->GetResourceName(set->GetIdAtIndex(i), name), true, false, false);
    if (set->CountResources() == 0)
        popup->AppendItem(GetAppListString(kNotesList, kNoteName, name), true, false, false);
    // Rebuilding drops the old selection, so the current note is selected again if the set still
    // has it.
    if (fCurrent != 0 && set->HasResource(fCurrent))
        popup->SetValue(set->GetIndexOfId(fCurrent));
}

void QLMCompteNotes::Cut()
{
    if (fView)
        fView->CutNoteText();
}

void QLMCompteNotes::Copy()
{
    if (fView)
        fView->CopyNoteText();
}

void QLMCompteNotes::Clear()
{
    if (fView)
        fView->ClearNoteText();
}

void QLMCompteNotes::Paste()
{
    if (fView)
        fView->PasteNoteText();
}

void QLMCompteNotes::SelectAll()
{
    if (fView)
        fView->SelectAllNoteText();
}

void QLMCompteNotes::InsertDate()
{
    Str255 text;
    if (fView)
        fView->InsertNoteText(CPDateToLocalePString(CPGetCurrentDate(), text));
}

void QLMCompteNotes::InsertTime()
{
    Str255 text;
    if (fView)
        fView->InsertNoteText(CPTimeToPString(CPGetCurrentDate(), text));
}

void QLMCompteNotes::SelectNoteFromPopup()
{
    if (CPMenuButton* popup = GetNotesPopup())
        SelectNoteAt(int16_t(popup->GetValue()));
}

void QLMCompteNotes::SelectNoteAt(int16_t position)
{
    CPResourceSet* set = NotesSet();
    if (!set || position < 1 || position > set->CountResources())
        return;
    // Saving an emptied note removes it and moves the positions after it.
    const ResID target = set->GetIdAtIndex(position);
    // With three notes, emptying the first and choosing position 3 leaves the chosen note at
    // position 2 after this save. The id taken beforehand still finds it. If the emptied note was
    // itself the target, its id is gone and the default note is shown.
    SaveNote();
    if (set->HasResource(target))
        ShowNote(target);
    else
        ShowDefaultNote();
}

// The name buffer is both input and output: its content goes to the dialog, and a refused entry
// stays in it for the next round. Without a notes set no dialog appears and the result is false.
bool QLMCompteNotes::AskNoteName(int16_t prompt, StringPtr name)
{
    CPResourceSet* set = NotesSet();
    while (set) {
        if (!CPAskTextFromList(kNotesList, prompt, name))
            return false;
        if (name[0] == 0)
            CPShowAlertFromList(kNotesList, kBadName);
        else if (HasNoteNamed(*set, name))
            CPShowAlertFromList(kNotesList, kNameExists);
        else
            return true;
    }
    return false;
}

void QLMCompteNotes::NewNoteWithDialog()
{
    Str255 name{};
    if (!AskNoteName(kNewNamePrompt, name))
        return;
    // Saving waits until the name is accepted, so a cancel changes nothing. It must precede
    // ShowNote, which overwrites the text of the note being left.
    SaveNote();
    ShowNote(NewNote(name));
}

void QLMCompteNotes::DeleteNoteWithDialog()
{
    if (!CPAskOkCancelFromList(kNotesList, kDeletePrompt))
        return;
    const ResID id = fCurrent;
    // fCurrent is cleared before the deletion so that neither SaveNote nor a refill of the pop-up
    // can work on the note that is going away. Deleting the last note makes ShowDefaultNote create
    // a fresh one.
    fCurrent = 0;
    if (id != 0)
        GetCompte().DeleteCompteNote(id);
    ShowDefaultNote();
}

void QLMCompteNotes::RenameNoteWithDialog()
{
    if (fCurrent == 0)
        return;
    Str255 name;
    CPSetPString(name, CPPStringView(fName));
    if (!AskNoteName(kRenamePrompt, name))
        return;
    // SaveNote passes fName along with the text, so the member must change too, or the next save
    // would write the old name again.
    CPSetPString(fName, CPPStringView(name));
    if (CPResourceSet* set = NotesSet(); set && set->HasResource(fCurrent))
        set->SetResourceName(fCurrent, name);
}

void QLMCompteNotes::GetCurrentName(StringPtr out) const { CPSetPString(out, CPPStringView(fName)); }

bool QLMCompteNotes::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case kCutCommand:
    case kCopyCommand:
    case kClearCommand:
        enabled = fView && fView->HasSelectedNoteText();
        marked = false;
        return true;
    case kPasteCommand:
    case kSelectAllCommand:
    case kShowNotesCommand:
        enabled = true;
        marked = false;
        return true;
    default:
        break;
    }
    // The two inserts and the three dialog commands fall in this range and need no selection,
    // unlike cut, copy and clear above.
    if (command >= kFirstNotesCommand && command <= kRenameNoteCommand) {
        enabled = true;
        marked = false;
        return true;
    }
    return QLMCompteModule::GetCommandStatus(command, enabled, marked);
}

bool QLMCompteNotes::DoCommand(CPCommandID command)
{
    switch (command) {
    case kCutCommand: Cut(); return true;
    case kCopyCommand: Copy(); return true;
    case kClearCommand: Clear(); return true;
    case kPasteCommand: Paste(); return true;
    case kSelectAllCommand: SelectAll(); return true;
    case kPopupCommand: SelectNoteFromPopup(); return true;
    case kInsertDateCommand: InsertDate(); return true;
    case kInsertTimeCommand: InsertTime(); return true;
    case kNewNoteCommand: NewNoteWithDialog(); return true;
    case kDeleteNoteCommand: DeleteNoteWithDialog(); return true;
    case kRenameNoteCommand: RenameNoteWithDialog(); return true;
    default: break;
    }
    return QLMCompteModule::DoCommand(command);
}

void QLMCompteNotes::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // Messages from other broadcasters must not rebuild the pop-up, hence the comparison with the
    // notes set. The base class receives every message, including those handled here.
    if (code == kCPResourceMessage && broadcaster == NotesSet())
        FillNotesPopup();
    QLMCompteModule::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------------------
// Printing: the note's lines between the module's header and footer bands.

Rect QLMCompteNotes::PrintBody(const Rect& pageRect)
{
    Rect body = pageRect;
    body.top = GetPrintHeaderBand(pageRect).bottom;
    body.bottom = GetPrintFooterBand(pageRect).top;
    return body;
}

int16_t QLMCompteNotes::PrintLineHeight(CPGraphicEnv* env)
{
    if (!env)
        return 15;
    env->SetFont(0, 12, 0, 0);
    return int16_t(std::max(1, env->GetFontAscent() + env->GetFontDescent() + env->GetFontLeading()));
}

std::vector<std::string> QLMCompteNotes::PrintLines()
{
    std::string bytes;
    // The view's text comes first, so unsaved typing is printed as well. The stored note is read
    // only when no view exists.
    if (fView) {
        bytes = fView->GetNoteText();
    } else if (fCurrent != 0) {
        Str255 name;
        QLMSmallNoteText text;
        GetCompte().ReadCompteNote(fCurrent, name, text);
        bytes = text.text;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    // A CR LF pair counts as one break, while a lone CR or LF is a break by itself. For "a", CR
    // LF, "b", CR the lines are "a", "b" and an empty one, and an empty text gives one empty line.
    while (start <= bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        if (end == bytes.size())
            break;
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

void QLMCompteNotes::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    const Rect body = PrintBody(pageRect);
    // A null environment selects the fixed height of 15, and DrawPage asks for the same. With a
    // body 700 high, a page holds 700 / 15 = 46 lines, so 100 lines need (100 + 45) / 46 = 3
    // pages.
    const int16_t lineHeight = PrintLineHeight(nullptr);
    const int32_t perPage = std::max(1, (body.bottom - body.top) / lineHeight);
    const size_t lines = PrintLines().size();
    across = 1;
    down = int16_t(std::max<size_t>(1, (lines + size_t(perPage) - 1) / size_t(perPage)));
    acrossFirst = false;
}

void QLMCompteNotes::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    Str255 title;
    GetCompte().GetName(title);
    DrawModulePrintHeader(*env, page, GetPrintHeaderBand(pageRect), title, nullptr);
    const Rect body = PrintBody(pageRect);
    const int16_t lineHeight = PrintLineHeight(nullptr);
    const int32_t perPage = std::max(1, (body.bottom - body.top) / lineHeight);
    env->SetFont(0, 12, 0, 0);
    const std::vector<std::string> lines = PrintLines();
    // Page numbers count from 1, and a null page stands for the first. At 46 lines a page, page 3
    // starts at line index 92.
    const size_t first = size_t(std::max<int16_t>(0, int16_t((page ? page->number : 1) - 1))) * size_t(perPage);
    Str255 line;
    // The first line is drawn at body.top + 12 and the next at body.top + 27. A Pascal string
    // holds at most 255 bytes, so a longer paragraph is cut rather than wrapped.
    for (size_t i = first; i < lines.size() && i < first + size_t(perPage); ++i)
        env->DrawStringAt(body.left, int16_t(body.top + lineHeight * int16_t(i - first + 1) - 3),
                          CPSetPString(line, std::string_view(lines[i]).substr(0, 255)));
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
}

// ---------------------------------------------------------------------------

void QLMSetNotesTextView(QLMCompteNotes& notes, QLMNotesTextView* view) { notes.SetView(view); }
QLMNotesTextView* QLMGetNotesTextView(QLMCompteNotes& notes) { return notes.GetView(); }
// The conversion to the handler base needs the full class, which the view's source sees only as a
// forward declaration.
CPCommandHandler* QLMGetNotesCommandHandler(QLMCompteNotes& notes) { return &notes; }
