// Operations taken in by the register: tab-separated text pasted from the
// clipboard, dropped on the list or read from a file, QIF files, XMD
// exchange files and other account files. Each line becomes an operation as
// if its fields had been typed; the whole import is one undoable action.
#pragma once

class CPDataStructure;

#include <functional>

#include "account/list/QLMCompteListAction.h"
#include "core/CPFilePath.h"

class CPFormattedStream;
class CPImExStructure;
class CPStream;
class QLMCompte;
class QLMCompteReader;

// The bank statements' reading, which lives above the account: the program's
// entry installs it; with none installed no file is a statement.
class QLMCompteStatementReading {
public:
    virtual ~QLMCompteStatementReading() = default;
    // True when a statement layout other than QIF recognises the file.
    virtual bool IsStatementFile(const CPFileSpec& file) = 0;
    // Reads the file into the account's downloaded statements as the
    // reconciliation's own reading does, its alerts shown; true when read.
    virtual bool ReadStatementFile(QLMCompte& compte, const CPFileSpec& file) = 0;
};
// Installs the reading (not owned; null removes it); returns the previous one.
QLMCompteStatementReading* QLMSetCompteStatementReading(QLMCompteStatementReading* reading);
QLMCompteStatementReading* QLMGetCompteStatementReading();

// A file's four-character type: the one the file system keeps, else the one
// its extension stands for ("txt" and "qif" text, "xmd" exchange, "cpt" account).
OSType QLMCompteListFileType(const CPFileSpec& file);

// A text file's records through the import dialog's columns over the schema
// (the box starts ticked: a first line usually names its columns): import
// runs on the columns linked, from the file's start, with the first record to
// skip. A file of well-formed UTF-8 is read as such; one whose records end
// with a CR alone, as this program's text export (and the Mac) writes them, in
// the program's own characters; any other as Windows text (code page 1252), as
// banks and spreadsheets write it. False when the dialog is cancelled or missing.
bool QLMImportTextFileWithDialog(
    const CPFileSpec& file, CPDataStructure& schema,
    const std::function<bool(CPImExStructure& columns, CPFormattedStream& records, uint32_t skip)>& import);

// A file refused whole for one of its lines: "ligne N : " and the reason.
[[noreturn]] void QLMThrowImportRefusal(uint32_t line, ConstStringPtr reason);

class QLMCompteListImportAction : public QLMCompteListAction {
public:
    QLMCompteListImportAction(const char* name, QLMCompteList& list);

    // The positional columns over a tab/CR view of the stream.
    virtual bool ImportFromStream(CPStream& stream, uint32_t skip);
    // Records after the first skip ones: each an operation followed by as
    // many sub-operation records as its count field says. True when one was read.
    virtual bool ImportRecords(CPImExStructure& mapping, CPFormattedStream& stream, uint32_t skip);
    // The same over a file's records, its dates and amounts read as the file
    // writes them: one that does not read refuses the whole file, before any
    // operation or named record is made, with "ligne N : Date incorrecte !"
    // (or "Montant incorrect !").
    bool ImportWrittenRecords(CPImExStructure& mapping, CPFormattedStream& stream, uint32_t skip);
    // True when a transaction became an operation.
    virtual bool ImportQIF(CPFormattedStream& stream, bool updateQuotes);
    // True when the reader gave an operation.
    virtual bool ImportFromCompteReader(QLMCompteReader& reader);
    // Every record of the import taken back or made again with one wait for the disk.
    bool Undo() override;
    bool Redo() override;

private:
    // How a record's texts are taken: as typed, as a file writes them, or only
    // looked at so (the dates and amounts, and the count of sub-operations).
    enum class Reading { kTyped, kWritten, kChecked };
    bool ImportRecordsAs(CPImExStructure& mapping, CPFormattedStream& stream, uint32_t skip, Reading reading);
    // One record's columns into the record through the schema; a field that
    // cannot be converted is reported and keeps its value, but a written date
    // or amount that does not read refuses the file with the record's line.
    // True when a column linked to a field held a text that the field took.
    bool ReadFields(CPImExStructure& mapping, CPFormattedStream& stream, uint32_t columns, class CPDataStructure& schema,
                    void* record, bool sousOperation, Reading reading, uint32_t line);
};

class QLMCompteListPasteAction : public QLMCompteListImportAction {
public:
    explicit QLMCompteListPasteAction(QLMCompteList& list);
    virtual bool PasteWithMapping(CPImExStructure& mapping);

protected:
    bool DoChanges() override;
};

class QLMCompteListDropAction : public QLMCompteListImportAction {
public:
    // The stream is not owned: the drag keeps it alive while the action runs.
    QLMCompteListDropAction(QLMCompteList& list, CPStream& dropped);

protected:
    bool DoChanges() override;

private:
    CPStream& fDropped;
};

class QLMCompteListImportFileAction : public QLMCompteListImportAction {
public:
    // With keepBalances, an account file of a preceding year moves the
    // carried-forward amounts so that the balances stay as they were.
    QLMCompteListImportFileAction(QLMCompteList& list, const CPFileSpec& file, bool updateQuotes,
                                  bool keepBalances = false);

    virtual bool IsQIFFile();
    virtual bool IsXMDFile();
    virtual bool IsCompteFile();
    virtual bool ImportTextFile();
    virtual bool ImportQIFFile();
    virtual bool ImportXMDFile();
    // Through a reader of the other file; "Problème rencontré lors de
    // l'import du compte." when it cannot be read, and said when it gives nothing.
    virtual bool ImportCompteFile();

protected:
    bool DoChanges() override;
    // The file's four-character type: the one the file system keeps, else
    // the one its extension stands for.
    virtual OSType GetFileType();
    // Says that the file gave no operation (the item of list 430 names it); false.
    bool SayNothingImported(int16_t item);

private:
    CPFileSpec fFile;
    bool fUpdateQuotes;
    bool fKeepBalances;
};
