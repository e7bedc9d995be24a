// The undoable actions of the sales-document list. Each works on the
// document rows selected when it was made; every change of a stored
// document goes through the journal of QLMUserAction, so Undo and Redo
// replay it, the accounts' operations never: adding and editing are never
// kept for undo, nor a duplicate or a divide whose update books or replaces one.
#pragma once

#include "core/CPFilePath.h"

class CPFormattedStream;
class CPImExStructure;
class CPStream;

#include <string>

#include "core/CPArray_T.h"
#include "group/QLMUserAction.h"
#include "records/FactureHeaderRecords.h"

class Facture;
class QLMUserFactures;
struct QLMFactureEditOptions;

// The editor the actions run on a document: the display installs the
// dialog's, tests their own. True when confirmed (document and options
// filled); false leaves the document as given.
class QLMFactureEditor {
public:
    virtual ~QLMFactureEditor() = default;
    virtual bool Run(QLMUserPreferences& group, Facture& document, bool isNew, const void* printFormat,
                     QLMFactureEditOptions& options, bool divideMode, double maxAmount) = 0;
};

class QLMUserFacturesAction : public QLMUserAction {
public:
    // The rows of the selected lines (with allUnselected: of the others),
    // document rows only, in line order.
    QLMUserFacturesAction(QLMUserFactures& module, int16_t undoList, int16_t undoIndex, int16_t redoList,
                          int16_t redoIndex, bool allUnselected = false);

    // The journal backwards, then the documents' lines selected again.
    bool Undo() override;

    const CPArray_T<FacturesDataItem>& GetDocuments() const { return fDocuments; }

protected:
    // The editor on the document; false without one.
    bool RunEditor(Facture& document, QLMFactureEditOptions& options, bool isNew, bool divideMode = false,
                   double maxAmount = 0);
    // Stores a new document, then its linked records and the result; 0 when refused.
    uint32_t AddEdited(Facture& document, QLMFactureEditOptions& options);
    void SelectDocumentsAgain();

    QLMUserFactures& fModule; // not owned
    CPArray_T<long> fSelectedLines{10};
    CPArray_T<FacturesDataItem> fDocuments{10};
};

class QLMUserFacturesAddFactureAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesAddFactureAction(QLMUserFactures& module);
    bool Do() override;
};

class QLMUserFacturesEditFactureAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesEditFactureAction(QLMUserFactures& module);
    bool Do() override;
};

class QLMUserFacturesDuplicateAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesDuplicateAction(QLMUserFactures& module);
    bool Do() override;
};

class QLMUserFacturesDivideAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesDivideAction(QLMUserFactures& module);
    bool Do() override;
};

class QLMUserFacturesHideAction : public QLMUserFacturesAction {
public:
    // theRest: the unselected lines are hidden ("Masquer le reste").
    QLMUserFacturesHideAction(QLMUserFactures& module, bool theRest);
    bool Do() override;
    bool Undo() override;
    bool Redo() override { return Do(); }
};

class QLMUserFacturesDeleteAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesDeleteAction(QLMUserFactures& module);
    bool Do() override;
};

class QLMUserFacturesGenerateOperationAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesGenerateOperationAction(QLMUserFactures& module);
    bool Do() override;
};

// The note and enclosure actions: nothing to undo, Do answers false.
// Documents read from tab/CR text through the columns: a document record,
// then as many line records as its "Nombre lignes" says; each stored as read,
// all undone by one Undo. True when one was stored.
class QLMUserFacturesImportAction : public QLMUserFacturesAction {
public:
    using QLMUserFacturesAction::QLMUserFacturesAction;
    // Every field in schema order, no record skipped.
    bool ImportFromStream(CPStream& stream);
    bool ImportRecords(CPImExStructure& columns, CPFormattedStream& text, uint32_t skip);
    // The documents removed or stored again together: one load batch of the
    // rows, one wait for the disk.
    bool Undo() override;
    bool Redo() override;
};

// "Coller" (14): the clipboard's text, once "Ajouter les opérations à partir
// du presse-papiers ?" is answered OK; with the Option key held, through the
// columns linked in the paste dialog instead. Its first record is always data.
class QLMUserFacturesPasteAction : public QLMUserFacturesImportAction {
public:
    explicit QLMUserFacturesPasteAction(QLMUserFactures& module);
    bool Do() override;
    // The clipboard's text read again through the columns; a failure is shown.
    bool PasteWithStructure(CPImExStructure& columns);
};

// Text dropped on the list, every field in schema order.
class QLMUserFacturesDropAction : public QLMUserFacturesImportAction {
public:
    QLMUserFacturesDropAction(QLMUserFactures& module, CPStream& dropped);
    bool Do() override;

private:
    CPStream& fDropped; // not owned
};

// "Importer…" (500) and a dropped text file: a 'TEXT' file (a stored type,
// else ".txt") read through the columns linked in the import dialog, its first
// record skipped when it names them; any other file is refused silently.
class QLMUserFacturesImportFileAction : public QLMUserFacturesImportAction {
public:
    QLMUserFacturesImportFileAction(QLMUserFactures& module, const CPFileSpec& file);
    bool Do() override;

private:
    CPFileSpec fFile;
};

// The selected documents' records (every field) into a new file of the
// synchronised folder's "Export factures QLM Vuvudoreve", named
// "-YYMMDD-NNNN.txt" by today and the tick count, the text's 4-byte length
// (native order) first; nothing to undo.
class QLMUserFacturesExportDropBoxAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesExportDropBoxAction(QLMUserFactures& module);
    bool Do() override;
    // The file's name for that day and tick count.
    static std::string FileName(CPDate today, uint32_t ticks);
};

class QLMUserFacturesShowNoteAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesShowNoteAction(QLMUserFactures& module);
    bool Do() override;
};

class QLMUserFacturesRemoveNoteAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesRemoveNoteAction(QLMUserFactures& module);
    bool Do() override;
};

class QLMUserFacturesSetEnclosureAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesSetEnclosureAction(QLMUserFactures& module);
    bool Do() override;
};

class QLMUserFacturesShowEnclosureAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesShowEnclosureAction(QLMUserFactures& module);
    bool Do() override;
};

class QLMUserFacturesOpenEnclosureAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesOpenEnclosureAction(QLMUserFactures& module);
    bool Do() override;
};

class QLMUserFacturesRemoveEnclosureAction : public QLMUserFacturesAction {
public:
    explicit QLMUserFacturesRemoveEnclosureAction(QLMUserFactures& module);
    bool Do() override;
};
