// The column dialogs of text exchanges (export, import, printed fields)
// behind a presenter that the dialogs install; without one every dialog is
// cancelled. The choice made in a dialog reaches the sets as import and
// export columns. Text files are written beside their place and put there
// only once whole.
#pragma once

#include "core/CPFilePath.h"
#include "storage/CPImExStructure.h"

#include <functional>
#include <string>
#include <vector>

class CPFormattedStream;
class CPStream;

class CPImExColumnPresenter {
public:
    virtual ~CPImExColumnPresenter() = default;

    // The export column dialog: fields are the display names offered (field
    // n at n - 1); titleLine is the check box, locked unticked and disabled.
    // True on confirmation, with the field numbers exchanged in column order
    // (0 for an empty column).
    virtual bool RunExport(ConstStringPtr title, ConstStringPtr message, const std::vector<std::string>& fields,
                           bool& titleLine, bool titleLineLocked, std::vector<int16_t>& chosen) = 0;
    // The same dialog with its format pop-up: kCPExportTabText or kCPExportCSV.
    // A presenter without the pop-up answers 1.
    virtual bool RunExportWithFormat(ConstStringPtr title, ConstStringPtr message,
                                     const std::vector<std::string>& fields, bool& titleLine,
                                     std::vector<int16_t>& chosen, int16_t& format)
    {
        format = 1;
        return RunExport(title, message, fields, titleLine, false, chosen);
    }
    // The import column dialog over the records of reader (the first one the
    // sample); each field's name is first offered for a file column of the
    // same title. True on confirmation, with the field of each file column (0
    // none) and whether the first record holds titles.
    virtual bool RunImport(CPFormattedStream& reader, uint32_t recordCount, const std::vector<std::string>& fields,
                           std::vector<int16_t>& columns, bool& titleLine) = 0;
    // The same dialog titled title and its default button named button (null
    // keeps the definition's), its column-names box starting as titleLine
    // says, or with titleLineLocked unticked and disabled.
    virtual bool RunImportWithOptions(ConstStringPtr title, ConstStringPtr button, CPFormattedStream& reader,
                                      uint32_t recordCount, const std::vector<std::string>& fields,
                                      std::vector<int16_t>& columns, bool& titleLine, bool titleLineLocked)
    {
        (void)title, (void)button, (void)titleLineLocked;
        return RunImport(reader, recordCount, fields, columns, titleLine);
    }
    // The fields to print; true with their numbers in order.
    virtual bool RunPrintColumns(const std::vector<std::string>& fields, std::vector<int16_t>& chosen) = 0;
};

// The formats of the export dialog's pop-up.
enum : int16_t { kCPExportTabText = 1, kCPExportCSV = 2 };

// Installs the presenter (not owned; null removes it); returns the previous one.
CPImExColumnPresenter* CPSetImExColumnPresenter(CPImExColumnPresenter* presenter);
CPImExColumnPresenter* CPGetImExColumnPresenter();

// The display names of a structure's fields, field 1 first (none without one).
std::vector<std::string> CPFieldNames(CPDataStructure* structure);

// Counts the records of reader and answers whether every record but the
// last has as many fields as the first (a text ending with CR ends with an
// empty record). The marker is left at the first record.
bool CPHasSteadyFieldCount(CPFormattedStream& reader, uint32_t& records);

// Columns chosen in a dialog: column n holds field fields[n - 1].
class CPImExDlgStructure : public CPImExStructure {
public:
    CPImExDlgStructure(CPDataStructure* schema, std::vector<int16_t> fields, bool titleLine);

    void GetColumn(int16_t n, StringPtr outName, bool& outUsed) override;
    bool FindColumn(ConstStringPtr name, int16_t& outN, bool& outUsed) override;

private:
    std::vector<int16_t> fFields;
};

// A text file (type 'TEXT', creator 'ttxt') written by write into a file
// beside target, which then replaces target in one step; when writing fails
// the file beside is removed, target stays as it was and the error goes on.
void CPWriteTextFileReplacing(const CPFileSpec& target, const std::function<void(CPStream&)>& write);
// write given a writer of the format over stream: CSV with ';' between
// fields for kCPExportCSV, tab/CR text otherwise.
void CPWriteFormatted(CPStream& stream, int16_t format, const std::function<void(CPFormattedStream&)>& write);
// Both: an export file of the format chosen, put in its place once whole.
void CPWriteExportFile(const CPFileSpec& target, int16_t format,
                       const std::function<void(CPFormattedStream&)>& write);
