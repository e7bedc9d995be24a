// Notes of operations and sub-operations: three resources under the note id
// (text, style runs, window settings), the id kept in the record's `note`;
// enclosures: a stored file reference whose id is kept in the record's `pj`.
#include "account/QLMCompte.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <vector>

namespace {

// The record whose note or enclosure is asked: the sub-operation when
// sub-position is set.
struct NoteOwner {
    // Picks which of the two records below is filled; the other keeps its default contents, so the
    // accessors have to test this flag before touching either.
    bool isSousOp = false;
    Operation op;
    SousOperation sousOp;

    // Takes a copy of the record, so the setters change nothing in the account until Write is
    // called. A sub-position of 0 means the operation itself. For a sub-operation the position
    // plays no part in the reading, but Write still needs it.
    NoteOwner(QLMCompte& compte, uint32_t position, uint32_t subPosition) : isSousOp(subPosition != 0)
    {
        if (isSousOp)
            compte.ReadSousOperation(subPosition, sousOp);
        else
            compte.ReadOperation(position, op);
    }
    ResID Note() const { return isSousOp ? sousOp.Get(SousOperation::note) : op.Get(Operation::note); }
    void SetNoteId(ResID id)
    {
        if (isSousOp)
            sousOp.Set(SousOperation::note, id);
        else
            op.Set(Operation::note, id);
    }
    ResID Enclosure() const { return isSousOp ? sousOp.Get(SousOperation::pj) : op.Get(Operation::pj); }
    void SetEnclosureId(ResID id)
    {
        if (isSousOp)
            sousOp.Set(SousOperation::pj, id);
        else
            op.Set(Operation::pj, id);
    }
    // The view points into the record held here, so it must not outlive this object.
    std::string_view Libelle() const
    {
        return isSousOp ? sousOp.TextView(SousOperation::libelle) : op.TextView(Operation::libelle);
    }
    // Puts back the whole record copied by the constructor, not just the id. A change made to the
    // same record in between would be overwritten, so read, set and write should stay close
    // together.
    void Write(QLMCompte& compte, uint32_t position, uint32_t subPosition) const
    {
        if (isSousOp)
            compte.ChangeSousOperation(position, sousOp, subPosition);
        else
            compte.ChangeOperation(position, op);
    }
};

// Accepts a null set, a zero id and an id with no resource, which lets callers delete a note's
// parts without knowing which of them were ever written.
void DeleteIfPresent(CPResourceSet* set, ResID id)
{
    if (set && id != 0 && set->HasResource(id))
        set->DeleteResource(id);
}

// A null set, a missing resource and an empty one all give an empty string; a caller that must
// tell them apart has to look at the id or the set itself.
std::string ReadBytes(CPResourceSet* set, ResID id)
{
    if (!set || !set->HasResource(id))
        return {};
    std::vector<char> bytes(set->GetResourceSize(id));
    if (!bytes.empty())
        set->ReadResource(id, bytes.data(), int32_t(bytes.size()));
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// Non-empty text creates or overwrites the note, empty text removes it. With no text set
// available, non-empty text changes nothing and the record keeps the id it had.
void QLMCompte::SetNote(OSType, uint32_t position, uint32_t subPosition, const QLMSmallNoteText& text,
                        const QLMSmallNoteInfos& infos)
{
    NoteOwner owner(*this, position, subPosition);
    const ResID before = owner.Note();
    ResID id = before;
    CPResourceSet* texts = GetNotesTextSet();
    if (!text.text.empty() && texts) {
        // A note that already has an id keeps it. A new id is drawn from the text set, and the
        // style and window settings are then filed under the same number, which is what ties the
        // three together.
        if (id == 0)
            id = texts->NewUniqueId();
        Str255 shortName, name;
        const std::string_view libelle = owner.Libelle();
        // The text and settings resources are named with the first 16 bytes of the label:
        // "Virement mensuel loyer" becomes "Virement mensuel". The style resource gets the longer
        // name.
        CPSetPString(shortName, libelle.substr(0, std::min<size_t>(libelle.size(), 16)));
        CPSetPString(name, libelle);
        texts->SetResource(id, shortName, text.text.data(), int32_t(text.text.size()));
        if (CPResourceSet* styles = GetNotesStyleSet(); styles && !text.style.empty())
            styles->SetResource(id, name, text.style.data(), int32_t(text.style.size()));
        if (CPResourceSet* informations = GetNotesInfoSet())
            informations->SetResource(id, shortName, &infos, int32_t(sizeof(infos)));
    } else if (text.text.empty() && id != 0) {
        // The id goes back to 0 together with the resources, so that the record does not point at
        // a note that is gone.
        DeleteIfPresent(texts, id);
        DeleteIfPresent(GetNotesStyleSet(), id);
        DeleteIfPresent(GetNotesInfoSet(), id);
        id = 0;
    }
    // Editing an existing note leaves the id as it was, so the operation is not rewritten. A first
    // note (0 to a new id) or a removal (an id to 0) does change the record.
    if (id != before) {
        owner.SetNoteId(id);
        owner.Write(*this, position, subPosition);
    }
}

// The id in the record decides the result: a non-zero id returns true even if the text resource is
// missing, and the text is then empty. On false the window settings are left untouched, so the
// caller must initialise them.
bool QLMCompte::GetNote(OSType, uint32_t position, uint32_t subPosition, QLMSmallNoteText& out,
                        QLMSmallNoteInfos& outInfos)
{
    out = {};
    NoteOwner owner(*this, position, subPosition);
    const ResID id = owner.Note();
    if (id == 0)
        return false;
    out.text = ReadBytes(GetNotesTextSet(), id);
    out.style = ReadBytes(GetNotesStyleSet(), id);
    // Settings that are absent or cannot be read are replaced by the defaults, so the text can
    // still be shown.
    if (CPResourceSet* informations = GetNotesInfoSet(); !informations || !informations->TryReadResource(id, &outInfos, int32_t(sizeof(outInfos))))
        InitQLMSmallNoteInfos(outInfos);
    return true;
}

void QLMCompte::DeleteNote(uint32_t position, uint32_t subPosition)
{
    NoteOwner owner(*this, position, subPosition);
    const ResID id = owner.Note();
    if (id == 0)
        return;
    // Works from the id read above, which is why the field is cleared afterwards and not before.
    DeleteNoteResources(id, subPosition ? kQLMNoteSousOperation : kQLMNoteOperation, position, subPosition);
    owner.SetNoteId(0);
    owner.Write(*this, position, subPosition);
}

// Leaves the record's note field alone; a caller that keeps the record must clear the field
// itself, as DeleteNote does.
void QLMCompte::DeleteNoteResources(ResID note, OSType kind, uint32_t position, uint32_t subPosition)
{
    DeleteIfPresent(GetNotesTextSet(), note);
    DeleteIfPresent(GetNotesStyleSet(), note);
    DeleteIfPresent(GetNotesInfoSet(), note);
    // The container is told as well, so that a window open on this note does not stay behind.
    if (fContainer)
        fContainer->CloseSmallNote(*this, kind, position, subPosition);
}

bool QLMCompte::HasOperationNote(uint32_t position)
{
    Operation op;
    ReadOperation(position, op);
    return HasOperationRecordNote(op);
}

bool QLMCompte::HasSousOperationNote(uint32_t, uint32_t subPosition)
{
    SousOperation sousOp;
    ReadSousOperation(subPosition, sousOp);
    return HasSousOperationRecordNote(sousOp);
}

namespace {

// An operation without a note is not refused: it goes to the container with id 0, empty text and
// default settings. The beep covers both a missing container and one that could not show the note.
void ShowNote(QLMCompte& compte, OSType kind, uint32_t position, uint32_t subPosition)
{
    NoteOwner owner(compte, position, subPosition);
    QLMSmallNoteText text;
    QLMSmallNoteInfos infos;
    if (!compte.GetNote(kind, position, subPosition, text, infos))
        InitQLMSmallNoteInfos(infos);
    Str255 title;
    CPSetPString(title, owner.Libelle());
    QLMCompteContainer* container = compte.GetContainer();
    if (!container ||
        !container->ShowSmallNote(compte, kind, position, subPosition, owner.Note(), title, text, infos))
        CPBeep();
}

} // namespace

void QLMCompte::ShowOperationNote(uint32_t position) { ShowNote(*this, kQLMNoteOperation, position, 0); }

void QLMCompte::ShowSousOperationNote(uint32_t position, uint32_t subPosition)
{
    ShowNote(*this, kQLMNoteSousOperation, position, subPosition);
}

// ---------------------------------------------------------------------------
// Enclosures

namespace {

// With an id already in the record, the reference is replaced under that id and the record is not
// rewritten. Otherwise a new reference is stored first and its id then put in the record.
void SetEnclosure(QLMCompte& compte, uint32_t position, uint32_t subPosition, const CPFileSpec& file)
{
    NoteOwner owner(compte, position, subPosition);
    // The account's own file is given as the base of the stored reference; ResolveEnclosure passes
    // the same base when it looks the file up.
    CPFileSpec base;
    compte.GetFileSpec(base);
    CPStoredFileRef ref = compte.MakeStoredFileRef();
    if (const ResID id = owner.Enclosure(); id != 0) {
        ref.SetId(id);
        // A reference lost from the storage is written again under the same id.
        if (!ref.Update(&base, file))
            ref.Store(&base, file);
        return;
    }
    ref.Store(&base, file);
    // Id 0 means nothing was stored, so the record is left without an enclosure.
    if (ref.GetId() == 0)
        return;
    owner.SetEnclosureId(ref.GetId());
    owner.Write(compte, position, subPosition);
}

// False covers three cases: no enclosure, an id whose reference is no longer stored, and a file
// that Resolve could not find. The record keeps its id in each of them.
bool ResolveEnclosure(QLMCompte& compte, uint32_t position, uint32_t subPosition, CPFileSpec& out, bool ask,
                      ConstStringPtr prompt, const OSType* types, int16_t typeCount)
{
    NoteOwner owner(compte, position, subPosition);
    const ResID id = owner.Enclosure();
    if (id == 0)
        return false;
    CPStoredFileRef ref = compte.MakeStoredFileRef();
    ref.SetId(id);
    if (!ref.Exists())
        return false;
    CPFileSpec base;
    compte.GetFileSpec(base);
    return ref.Resolve(ask, prompt, types, typeCount, &base, out);
}

void DeleteEnclosure(QLMCompte& compte, uint32_t position, uint32_t subPosition)
{
    NoteOwner owner(compte, position, subPosition);
    const ResID id = owner.Enclosure();
    if (id == 0)
        return;
    compte.DeleteEnclosureReference(id);
    owner.SetEnclosureId(0);
    owner.Write(compte, position, subPosition);
}

} // namespace

void QLMCompte::SetOperationEnclosure(uint32_t position, const CPFileSpec& file)
{
    SetEnclosure(*this, position, 0, file);
}

bool QLMCompte::ResolveOperationEnclosure(uint32_t position, CPFileSpec& out, bool ask, ConstStringPtr prompt,
                                          const OSType* types, int16_t typeCount)
{
    return ResolveEnclosure(*this, position, 0, out, ask, prompt, types, typeCount);
}

bool QLMCompte::HasOperationEnclosure(uint32_t position)
{
    Operation op;
    ReadOperation(position, op);
    return HasOperationRecordEnclosure(op);
}

void QLMCompte::DeleteOperationEnclosure(uint32_t position) { DeleteEnclosure(*this, position, 0); }

void QLMCompte::SetSousOperationEnclosure(uint32_t position, uint32_t subPosition, const CPFileSpec& file)
{
    SetEnclosure(*this, position, subPosition, file);
}

bool QLMCompte::ResolveSousOperationEnclosure(uint32_t position, uint32_t subPosition, CPFileSpec& out, bool ask,
                                              ConstStringPtr prompt, const OSType* types, int16_t typeCount)
{
    return ResolveEnclosure(*this, position, subPosition, out, ask, prompt, types, typeCount);
}

bool QLMCompte::HasSousOperationEnclosure(uint32_t, uint32_t subPosition)
{
    SousOperation sousOp;
    ReadSousOperation(subPosition, sousOp);
    return HasSousOperationRecordEnclosure(sousOp);
}

void QLMCompte::DeleteSousOperationEnclosure(uint32_t position, uint32_t subPosition)
{
    DeleteEnclosure(*this, position, subPosition);
}

// Works on a bare id and tolerates 0 or a lost reference. The record's field is left to the
// caller, as in DeleteEnclosure.
void QLMCompte::DeleteEnclosureReference(ResID reference)
{
    if (reference == 0)
        return;
    CPStoredFileRef ref = MakeStoredFileRef();
    ref.SetId(reference);
    if (ref.Exists())
        ref.Delete();
}

// ---------------------------------------------------------------------------
// The account's own notes

namespace {

// Empty bytes remove the resource instead of leaving one of zero length, so clearing a note's text
// or style also clears what was stored before.
void WriteBytes(CPResourceSet* set, ResID id, ConstStringPtr name, const std::string& bytes)
{
    if (!set)
        return;
    if (bytes.empty())
        DeleteIfPresent(set, id);
    else
        set->SetResource(id, name, bytes.data(), int32_t(bytes.size()));
}

} // namespace

// These notes are found directly by id, with no operation record in between. An unknown id gives
// an empty name and empty text, not an error.
void QLMCompte::ReadCompteNote(ResID id, StringPtr outName, QLMSmallNoteText& text)
{
    text = {};
    outName[0] = 0;
    CPResourceSet* texts = GetCompteNotesSet();
    if (texts && texts->HasResource(id))
        texts->GetResourceName(id, outName);
    text.text = ReadBytes(texts, id);
    text.style = ReadBytes(GetCompteNotesStyleSet(), id);
}

// Text and style are handled separately: a note with text but no style keeps its text resource and
// loses any earlier style.
void QLMCompte::WriteCompteNote(ResID id, ConstStringPtr name, const QLMSmallNoteText& text)
{
    WriteBytes(GetCompteNotesSet(), id, name, text.text);
    WriteBytes(GetCompteNotesStyleSet(), id, name, text.style);
}

void QLMCompte::DeleteCompteNote(ResID id)
{
    DeleteIfPresent(GetCompteNotesSet(), id);
    DeleteIfPresent(GetCompteNotesStyleSet(), id);
}
