// The data provider whose columns are the fields of a record structure and
// whose lines travel as tab/CR text (Mac Roman, records ended by CR alone):
// copy and paste on the clipboard, export to and import from a text file.
// It decides the format, the columns, the recognition of a title line and
// the errors shown; the records themselves are read and written by
// ImportRecords and WriteRecords, which subclasses give.
#pragma once

#include "ui/dataviewer/CPDataViewerDataProvider.h"

class CPDataStructure;
class CPImExStructure;

class CPDataViewerStructureProvider : public CPDataViewerDataProvider {
public:
    // structure may be null (no columns); it is not owned.
    explicit CPDataViewerStructureProvider(CPDataStructure* structure) : fStructure(structure) {}

    int16_t CountColumns() override;
    CPListHeaderColumnID GetColumnId(int16_t position) override { return position; }
    bool GetColumnIndex(CPListHeaderColumnID id, int16_t& position) override;
    StringPtr GetColumnTitle(CPListHeaderColumnID id, StringPtr out) override;
    // Alignment and widths by the field's type; false without a structure.
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override;
    // Every field, no title line; with Option, the fields the user chooses.
    void Copy(const CPDataItemArray& items) override;
    void Paste() override;
    void Import() override;
    // Into a file the user names, written beside it and put in its place whole.
    void Export(const CPDataItemArray& items) override;
    // Every error is shown here and ends the import.
    void ReadLines(CPStream& stream, OSType type) override;
    void WriteLines(const CPDataItemArray& items, OSType type, CPStream& stream, bool withTitles) override;

    virtual void ImportWithColumnDialog(CPStream& stream, OSType type);
    // Nothing is written when the user cancels.
    virtual void CopyWithColumnDialog(const CPDataItemArray& items, OSType type, CPStream& stream);
    virtual void ImportRecords(CPStream& /*stream*/, OSType /*type*/, CPImExStructure& /*columns*/) {}
    virtual void WriteRecords(const CPDataItemArray& /*items*/, OSType /*type*/, CPImExStructure& /*columns*/,
                              CPStream& /*stream*/)
    {
    }

    CPDataStructure* GetRecordStructure() const { return fStructure; }
    void HoldItems(bool hold) override;

protected:
    // The copy dialog's columns written into stream; false when cancelled.
    bool WriteChosenColumns(const CPDataItemArray& items, OSType type, CPStream& stream);

    CPDataStructure* fStructure;
};
