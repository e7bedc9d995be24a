// The text view of the account's notes.
#include "account/notes/QLMNotesTextView.h"

#include "core/CPHandle.h"
#include "ui/CPTextView.h"

namespace {

// Joins the toolkit's text view to the narrow interface the module calls. The module holds only a
// plain pointer to it, and the view holds a reference to the module, so the module must outlive
// the view.
class QLMNotesView : public CPTextView, public QLMNotesTextView {
public:
    QLMNotesView(QLMCompte& compte, QLMCompteNotes& notes, CPWindow* window, CPPaneContainer* parent, int32_t id,
                 int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
        : CPTextView(QLMGetNotesCommandHandler(notes), window, parent, id, left, top, width, height, autoresize),
          fCompte(compte), fNotes(notes)
    {
        // By now the toolkit base and both references are set up, so the module never receives a
        // half-built view.
        QLMSetNotesTextView(fNotes, this);
    }
    ~QLMNotesView() override
    {
        // Unregisters only if the module still points here, so a view that has since taken its
        // place stays registered.
        if (QLMGetNotesTextView(fNotes) == this)
            QLMSetNotesTextView(fNotes, nullptr);
    }

    bool HasSelectedNoteText() const override { return HasSelectedText(); }
    void SetNoteText(std::string_view macRoman) override
    {
        SetTextBytes(macRoman.data(), int32_t(macRoman.size()));
    }
    std::string GetNoteText() const override
    {
        // The bytes are copied out by the handle's size, not up to a zero byte, and the result
        // does not depend on the local text object. A null handle gives an empty string.
        CPText text;
        GetText(text);
        return text.fText ? std::string(*text.fText, CPGetHandleSizeRaw(text.fText)) : std::string();
    }
    void InsertNoteText(ConstStringPtr text) override { InsertText(text); }
    void CutNoteText() override { Cut(); }
    void CopyNoteText() override { Copy(); }
    void ClearNoteText() override { Delete(); }
    void PasteNoteText() override { Paste(); }
    void SelectAllNoteText() override { SelectAll(); }

    QLMCompte& GetCompte() const { return fCompte; }

private:
    QLMCompte& fCompte;
    QLMCompteNotes& fNotes;
};

} // namespace

std::unique_ptr<CPPane> QLMMakeNotesView(QLMCompte& compte, QLMCompteNotes& notes, CPWindow* window,
                                         CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                         int16_t width, int16_t height, uint64_t autoresize)
{
    return std::make_unique<QLMNotesView>(compte, notes, window, parent, id, left, top, width, height, autoresize);
}
