/*
 * Runs the modal dialogs that pair field names with text columns and turns the result into field
 * numbers. A presenter call fills a dialog's lists, runs its loop and, once confirmed, reads the
 * columns back by name through ChosenFields. The lists themselves hold the state: row r, counted
 * from 0, is column r + 1. ReadFormat and BuildFormat reach the lists through virtual column
 * methods, so one format reader serves the import and the choice dialogs. Where there is a column
 * names check box, fColumnNames is the master value: the loop writes it to the box before each
 * wait.
 */
#include "ui/CPImExDialog.h"

#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStream.h"
#include "core/CPStringLists.h"
#include "storage/CPFormattedStream.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPStackDialog.h"

#include <array>

namespace {

// Both a text on screen and a value: the code compares rows with it to tell an empty column from a
// field, so every place must use this constant.
constexpr std::string_view kEmptyColumn = "(colonne vide)";
// These two words are matched byte for byte in saved format files; changing them would make files
// already saved read as having no columns.
constexpr std::string_view kColumnNamesLine = "Column names in first line";
constexpr std::string_view kColumnLine = "Column";
constexpr int16_t kFormatList = 261, kLinksName = 8;

std::string Marker(int16_t index)
{
    // The buffer is local, so the text is copied into a string before it goes out of scope.
    Str255 text;
    return std::string(CPPStringView(CPGetIndString(kFormatList, index, text)));
}

// The fields of one line of a format file, at most three.
struct FormatLine {
    std::array<std::string, 3> fields;
};

// Lines end at CR, LF or CR LF; a TAB ends a field.
std::vector<FormatLine> SplitFormat(std::string_view bytes)
{
    // "Column", TAB, "Name", TAB, "Y", CR gives the fields "Column", "Name" and "Y". A blank line
    // gives three empty fields, and a last line without an ending still counts.
    std::vector<FormatLine> lines;
    size_t i = 0;
    while (i < bytes.size()) {
        FormatLine line;
        size_t field = 0;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') {
            // A third TAB moves the index past the array, so what follows on that line is dropped
            // instead of being added to the third field.
            if (bytes[i] == '\t')
                ++field;
            else if (field < line.fields.size())
                line.fields[field] += bytes[i];
            ++i;
        }
        // Testing CR and then LF takes CR LF as one ending; two separate line ends would add a
        // blank line.
        if (i < bytes.size() && bytes[i] == '\r')
            ++i;
        if (i < bytes.size() && bytes[i] == '\n')
            ++i;
        lines.push_back(std::move(line));
    }
    return lines;
}

// A view need not end in a zero byte, so a std::string is made first to give c_str() one.
CPPString PString(std::string_view text) { return CPPString(std::string(text).c_str()); }

// Turns a null Pascal string into an empty view. The view points into the caller's buffer and must
// not outlive it.
std::string_view View(ConstStringPtr text) { return text ? CPPStringView(text) : std::string_view(); }

} // namespace

// ---------------------------------------------------------------------------
// Common part

CPImExDialog::CPImExDialog(int32_t dialogId, ConstStringPtr title) : CPDialog(dialogId, 0, title, 1, 2)
{
    // Reads the title back from the window, so fTitle also holds the definition's title when none
    // was passed. The loops that call SetTitle(fTitle) rely on this.
    GetTitle(fTitle);
}

void CPImExDialog::GetWindowTitle(StringPtr out) const { CPCopyPString(fTitle, out); }

std::unique_ptr<CPStackDialogPos> CPImExDialog::KeepPosition()
{
    // The caller keeps the result in a local for the whole modal loop. fPosition is not owned here
    // and must outlive the dialog; the presenter passes its own members.
    return fPosition ? std::make_unique<CPStackDialogPos>(*this, fPosition) : nullptr;
}

void CPImExDialog::RemoveAllColumns()
{
    // Ends only if each RemoveColumn(1) lowers GetColumnCount by one. A dialog whose two methods
    // look at different lists must override this.
    while (GetColumnCount() > 0)
        RemoveColumn(1);
}

bool CPImExDialog::ReadFormatFromHandle(Handle handle)
{
    // The view built below points straight into the handle's block, which could move if unlocked,
    // so the lock has to last until ReadFormat returns.
    CPHandleLock lock(handle);
    const char* bytes = reinterpret_cast<const char*>(lock.GetPtr());
    return ReadFormat(bytes ? std::string_view(bytes, CPGetHandleSize(handle)) : std::string_view());
}

bool CPImExDialog::ReadFormat(std::string_view bytes)
{
    // The old state is dropped before the first line is looked at, so a refused file does not
    // bring it back: the columns read up to the refused line stay.
    fColumnNames = false;
    RemoveAllColumns();
    BeginFormatRead();
    int16_t column = 0;
    bool read = true;
    // Lines that start with neither keyword are skipped and do not advance the column number, so
    // blank lines do no harm to the numbering.
    for (const FormatLine& line : SplitFormat(bytes)) {
        if (line.fields[0] == kColumnNamesLine) {
            fColumnNames = true;
        } else if (line.fields[0] == kColumnLine) {
            ++column;
            const std::string& flag = line.fields[2];
            // A missing flag, or one starting with n or N, means not used; any other text means
            // used. A bare "Column" line therefore gives an unused column without a name, which
            // still takes up a position.
            const bool used = !flag.empty() && flag[0] != 'n' && flag[0] != 'N';
            if (!SetColumnFromFormat(column, PString(line.fields[1]), used)) {
                read = false;
                break;
            }
        }
    }
    // Reached after a refused column too, so the lists are redrawn with whatever was read.
    EndFormatRead();
    return read;
}

std::string CPImExDialog::BuildFormat()
{
    std::string format;
    if (fColumnNames)
        format.append(kColumnNamesLine).append("\r");
    const int16_t n = GetColumnCount();
    // With the names line on, a used column "Name" and an empty column, the result is "Column
    // names in first line", CR, "Column", TAB, "Name", TAB, "Y", CR, "Column", CR. The empty
    // column keeps its line because ReadFormat numbers columns by counting these lines.
    for (int16_t column = 1; column <= n; ++column) {
        Str255 name = {0};
        bool used = false;
        GetColumn(column, name, used);
        format.append(kColumnLine);
        if (name[0] > 0)
            format.append("\t").append(CPPStringView(name)).append("\t").append(used ? "Y" : "N");
        format.append("\r");
    }
    return format;
}

bool CPImExDialog::LoadFormat()
{
    CPFileSpec spec;
    const OSType types[] = {CPFourCC("TEXT")};
    if (!CPAskFileToSelect(nullptr, nullptr, types, 1, spec))
        return true;
    Str255 message;
    try {
        // An unreadable file comes back as an empty optional and is thrown as an exception, so it
        // ends in the same alert as other failures below. An empty file is not an error: it just
        // clears the columns.
        const std::optional<std::string> bytes = CPReadWholeFile(CPFileSpecToUTF8Path(spec));
        if (!bytes)
            throw CPException(kFormatList, 1);
        const bool read = ReadFormat(*bytes);
        Str255 name = {0};
        // The window takes the file's name even when a column was refused, since the lists now
        // show what could be read of that file.
        if (CPGetFileName(spec, name, true)) {
            CPCopyPString(name, fTitle);
            SetTitle(fTitle);
        }
        return read;
    } catch (const CPException& e) {
        CPShowErrorAlert(e.GetCode(), CPGetIndString(kFormatList, 1, message));
    } catch (...) {
        CPShowAlert(CPGetIndString(kFormatList, 1, message));
    }
    return false;
}

void CPImExDialog::SaveFormat()
{
    CPFileSpec spec;
    Str255 message, none = {0};
    if (!CPAskFileToSave(CPGetIndString(kFormatList, 2, message), none, nullptr, CPFourCC("TEXT"), spec))
        return;
    try {
        // The whole text is built before the file is touched, so a failure in BuildFormat leaves
        // an existing file as it was.
        const std::string format = BuildFormat();
        CPWriteTextFileReplacing(spec, [&](CPStream& stream) { stream.WriteBytes(format.data(), uint32_t(format.size())); });
        Str255 name = {0};
        // Reached only when the write did not throw, so the title never names a file that failed
        // to save.
        if (CPGetFileName(spec, name, true)) {
            CPCopyPString(name, fTitle);
            SetTitle(fTitle);
        }
    } catch (const CPException& e) {
        CPShowErrorAlert(e.GetCode(), CPGetIndString(kFormatList, 3, message));
    } catch (...) {
        CPShowAlert(CPGetIndString(kFormatList, 4, message));
    }
}

void CPImExDialog::SetMessageText(ConstStringPtr text) { CPDialogButton(*this, 1).SetButtonTitle(text); }

// ---------------------------------------------------------------------------
// Lists

bool CPImExList::DoubleClickRow(int16_t row)
{
    if (onDoubleClick)
        onDoubleClick(row);
    return false;
}

bool CPImExList::HandleMouseDown()
{
    // The base class handles the click first, so the row read below is the selection after the
    // click and not the one before.
    const bool closes = CPDialogTextListItem::HandleMouseDown();
    int16_t row = -1;
    if (onSelected && GetFirstSelectedRow(row))
        onSelected(row);
    return closes;
}

void CPImExList::HandleKeyDown(unsigned char key, uint16_t modifiers)
{
    // Same order as for the mouse: the key may move the selection, and the callback must get the
    // new row.
    CPDialogTextListItem::HandleKeyDown(key, modifiers);
    int16_t row = -1;
    if (onSelected && GetFirstSelectedRow(row))
        onSelected(row);
}

std::string CPImExList::Text(int16_t row) const
{
    // A row outside the list gives an empty string. Callers depend on this, because the three
    // import lists can differ in length while records are being browsed.
    Str255 text = {0};
    if (row >= 0 && row < CountRows())
        GetRowText(row, text);
    return std::string(CPPStringView(text));
}

void CPImExList::SetText(int16_t row, std::string_view text) { SetRowText(row, PString(text)); }

int16_t CPImExList::Append(std::string_view text)
{
    return AddTextRow(PString(text), false);
}

int16_t CPImExList::Find(std::string_view text) const
{
    int16_t row = -1;
    return FindRow(PString(text), row, true) ? row : int16_t(-1);
}

int16_t CPImExList::FindExact(std::string_view text) const
{
    // Compares bytes, so "name" does not match "Name". Find is the looser search; this one also
    // serves to find an empty row by searching for "".
    const int16_t n = CountRows();
    for (int16_t row = 0; row < n; ++row)
        if (Text(row) == text)
            return row;
    return -1;
}

void CPImportLinkList::DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected)
{
    // The row is painted white first, which also erases an arrow that has just been switched off.
    // The mark's text is never drawn; it only decides whether there is an arrow.
    env.SetForeColor(65535, 65535, 65535);
    env.PaintRect(rect);
    if (!Text(row).empty()) {
        env.SetForeColor(0, 0, 0);
        // For a rectangle with left 0, top 0, right 40 and bottom 16, the shaft runs from (1, 8)
        // to (38, 8), and the heads open at x = 3 and x = 36 between y = 6 and y = 10.
        const int16_t mid = int16_t((rect.top + rect.bottom) / 2);
        const int16_t left = int16_t(rect.left + 1), right = int16_t(rect.right - 2);
        env.MoveTo(left, mid);
        env.LineTo(right, mid);
        // Heads two points long and four high at both ends.
        env.MoveTo(int16_t(left + 2), int16_t(mid - 2));
        env.LineTo(left, mid);
        env.LineTo(int16_t(left + 2), int16_t(mid + 2));
        env.MoveTo(int16_t(right - 2), int16_t(mid - 2));
        env.LineTo(right, mid);
        env.LineTo(int16_t(right - 2), int16_t(mid + 2));
    }
    // Highlighting comes last, as the white background would paint over it.
    if (selected)
        HiliteRow(env, row, rect);
}

// ---------------------------------------------------------------------------
// Import

CPImportDialog::CPImportDialog(ConstStringPtr title)
    : CPImExDialog(kCPImportDialogId, title), fData(std::make_unique<CPImExList>(*this, 4)),
      fFields(std::make_unique<CPImExList>(*this, 6)), fLinks(std::make_unique<CPImportLinkList>(*this, 10)),
      fCheck(std::make_unique<CPDialogCheckBox>(*this, 9, true))
{
    // The cast gives the braced list a single element type. The callbacks capture this, which is
    // sound because the dialog owns the lists and outlives them.
    for (CPImExList* list : {fData.get(), fFields.get(), static_cast<CPImExList*>(fLinks.get())}) {
        list->SetSingleSelection(true);
        list->onSelected = [this](int16_t row) { SelectRowInAll(row); };
    }
    fFields->SetAllowsDrag(true);
    fLinks->onDoubleClick = [this](int16_t row) { ToggleLink(row); };
    // The middle list has no label over it: its name says what its marks are.
    if (CPDialogItemPeer* links = fLinks->GetPlatformItem()) {
        Str255 name;
        links->SetTitle(CPDialogTextToPlatform(CPGetIndString(kFormatList, kLinksName, name)));
    }
}

CPImportDialog::~CPImportDialog()
{
    // The items were built on this dialog, so they go before its base part, last built first. The
    // destructor has to be defined here, since the header only forward declares the check box
    // type.
    fCheck.reset();
    fLinks.reset();
    fFields.reset();
    fData.reset();
}

void CPImportDialog::SelectRowInAll(int16_t row)
{
    // A list too short for the row keeps the selection it had. SelectOnlyRow is used on all three,
    // the clicked list included, so they show the same line.
    for (CPImExList* list : {fData.get(), fFields.get(), static_cast<CPImExList*>(fLinks.get())})
        if (row < list->CountRows())
            list->SelectOnlyRow(row);
}

void CPImportDialog::RemoveAllColumns()
{
    // Clears the marks and keeps the rows. The base loop would not end here: RemoveColumn shortens
    // the field list, while GetColumnCount counts the links.
    const int16_t n = fLinks->CountRows();
    for (int16_t row = 0; row < n; ++row)
        fLinks->SetText(row, "");
}

int16_t CPImportDialog::GetColumnCount() { return fLinks->CountRows(); }

bool CPImportDialog::SetColumnFromFormat(int16_t n, ConstStringPtr name, bool used)
{
    // A format line beyond the field list is ignored and still reported as taken, so a longer
    // format file does not stop the read.
    if (n < 1 || n > fFields->CountRows())
        return true;
    const std::string wanted(View(name));
    const int16_t target = int16_t(n - 1);
    if (!wanted.empty()) {
        const int16_t count = fFields->CountRows();
        // Moves the named field to the wanted row, and the fields between shift by one. With A, B,
        // C in the list, format lines C "Y", A "N", B "Y" give the order C, A, B with marks on
        // rows 0 and 2.
        for (int16_t row = 0; row < count; ++row) {
            if (row == target || fFields->Text(row) != wanted)
                continue;
            const std::string link = fLinks->Text(row);
            fFields->DeleteRow(row);
            fFields->InsertTextRow(PString(wanted), target);
            // The mark travels with its field. The link list may be shorter than the field list,
            // so the insertion row is capped at its current end.
            if (row < fLinks->CountRows()) {
                fLinks->DeleteRow(row);
                fLinks->InsertTextRow(PString(link), std::min<int16_t>(target, fLinks->CountRows()));
            }
        }
    }
    while (fLinks->CountRows() <= target)
        fLinks->Append("");
    // Any non-empty text counts as a link. The marks set by a format, by a title match and by hand
    // are different strings of the list, but the code here only tests for empty.
    fLinks->SetText(target, wanted.empty() || !used ? std::string() : Marker(6));
    return true;
}

void CPImportDialog::RemoveColumn(int16_t n)
{
    if (n >= 1 && n <= fFields->CountRows())
        fFields->DeleteRow(int16_t(n - 1));
}

void CPImportDialog::GetColumn(int16_t n, StringPtr outName, bool& outUsed)
{
    CPSetPString(outName, fFields->Text(int16_t(n - 1)));
    outUsed = !fLinks->Text(int16_t(n - 1)).empty();
}

bool CPImportDialog::FindColumn(ConstStringPtr name, int16_t& outN, bool& outUsed)
{
    // When nothing is found, both output values are left as the caller had them.
    const int16_t row = fFields->Find(View(name));
    if (row < 0)
        return false;
    outN = int16_t(row + 1);
    Str255 found;
    GetColumn(outN, found, outUsed);
    return true;
}

void CPImportDialog::SetColumnCount(int16_t n)
{
    // Lists only grow here: rows above n stay, with their marks cleared.
    RemoveAllColumns();
    while (fFields->CountRows() < n)
        fFields->Append("");
    while (fLinks->CountRows() < n)
        fLinks->Append("");
}

void CPImportDialog::AddColumn(ConstStringPtr fieldName, bool matchByTitle)
{
    const std::string name(View(fieldName));
    if (matchByTitle) {
        // In this pass the field goes to the row whose data text is its own name, and a field
        // without a match is left for the second pass. Both lists are first padded with empty rows
        // up to that row.
        const int16_t row = fData->Find(name);
        if (row < 0)
            return;
        while (fFields->CountRows() <= row)
            fFields->Append("");
        while (fLinks->CountRows() <= row)
            fLinks->Append("");
        fFields->SetText(row, name);
        fLinks->SetText(row, Marker(7));
        // A match means the first record holds titles and not data, so the names line is switched
        // on.
        fColumnNames = true;
        return;
    }
    // Already placed by title, or a second field of the same name: a name is entered only once.
    if (fFields->FindExact(name) >= 0)
        return;
    // Unmatched fields fill the first gap and get no mark, so nothing is imported into them unless
    // the user or a format links them.
    const int16_t empty = fFields->FindExact("");
    if (empty >= 0) {
        fFields->SetText(empty, name);
        if (empty < fLinks->CountRows())
            fLinks->SetText(empty, "");
        return;
    }
    fFields->Append(name);
    fLinks->Append("");
}

void CPImportDialog::RemoveAllDataRows() { fData->DeleteAllRows(); }

int16_t CPImportDialog::CountDataRows() const { return fData->CountRows(); }

void CPImportDialog::AddDataRow(ConstStringPtr text) { fData->Append(View(text)); }

void CPImportDialog::DeleteDataRow(int16_t n)
{
    if (n >= 1 && n <= fData->CountRows())
        fData->DeleteRow(int16_t(n - 1));
}

void CPImportDialog::GetDataRow(int16_t n, StringPtr out) const { CPSetPString(out, fData->Text(int16_t(n - 1))); }

void CPImportDialog::TrimColumnLists()
{
    // All three lists are brought to one length, so that a row index means the same column in
    // each.
    while (fFields->CountRows() < fData->CountRows())
        fFields->Append("");
    while (fLinks->CountRows() < fFields->CountRows())
        fLinks->Append("");
    const int16_t longest = std::max<int16_t>(fFields->CountRows(), fLinks->CountRows());
    while (fData->CountRows() < longest)
        fData->Append("");
    while (fFields->CountRows() < longest)
        fFields->Append("");
    while (fLinks->CountRows() < longest)
        fLinks->Append("");
    // Only trailing rows empty in both data and fields go; a gap in the middle must stay, because
    // the row is the column number. Fields A, A, B with two data columns give three rows, the last
    // one empty since the second A was skipped, and two remain.
    for (int16_t last = int16_t(longest - 1); last >= 0; --last) {
        if (!fData->Text(last).empty() || !fFields->Text(last).empty())
            break;
        fData->DeleteRow(last);
        fFields->DeleteRow(last);
        fLinks->DeleteRow(last);
    }
}

void CPImportDialog::FixColumnNamesLine(bool flag)
{
    // The value is set as well as the box, because the modal loop copies fColumnNames into the box
    // on each pass.
    fColumnNames = flag;
    fCheck->SetValue(flag);
    fCheck->SetEnabled(false);
}

void CPImportDialog::ToggleLink(int16_t row)
{
    if (row < 0 || row >= fLinks->CountRows())
        return;
    // Clearing a mark is always allowed; setting one needs both a data text and a field name. An
    // empty field of the record passes, as it is listed with the placeholder text, while a padding
    // row is really empty and only beeps.
    if (!fLinks->Text(row).empty()) {
        fLinks->SetText(row, "");
    } else if (!fData->Text(row).empty() && !fFields->Text(row).empty()) {
        fLinks->SetText(row, Marker(5));
    } else {
        CPBeep();
        return;
    }
    fLinks->ReloadRow(row);
}

void CPImportDialog::BeginFormatRead()
{
    fData->DeselectAll();
    fFields->DeselectAll();
    fLinks->DeselectAll();
}

void CPImportDialog::EndFormatRead()
{
    fFields->ReloadRows();
    fLinks->ReloadRows();
}

bool CPImportDialog::RunModal(uint32_t recordCount, const SampleFunction& sample)
{
    // Must be a named local: it has to live until the loop returns.
    const auto position = KeepPosition();
    SetTitle(fTitle);
    Show();
    fCurrent = 1;
    // Refilling the data list replaces its rows, so the selection is set again from the field
    // list, which browsing leaves alone.
    const auto show = [&](uint32_t n) {
        fCurrent = n;
        if (sample)
            sample(n);
        int16_t row = -1;
        if (fFields->GetFirstSelectedRow(row))
            SelectRowInAll(row);
    };
    for (;;) {
        // With 3 records, the first shows items 13 and 14 enabled only, the second all four, and
        // the third items 11 and 12 only. With no records all four are off, as fCurrent starts at
        // 1.
        EnableItem(11, fCurrent > 1);
        EnableItem(12, fCurrent > 1);
        EnableItem(13, fCurrent < recordCount);
        EnableItem(14, fCurrent < recordCount);
        // Done on each pass because loading a format can change the value without touching the
        // box.
        fCheck->SetValue(fColumnNames);
        const int16_t hit = WaitForAction();
        switch (hit) {
        case 1:
            // When Validate refuses, the dialog stays open.
            if (Validate())
                return true;
            break;
        case 7:
            if (!LoadFormat())
                CPBeep();
            break;
        case 8: SaveFormat(); break;
        case 11: show(1); break;
        case 12:
            if (fCurrent > 1)
                show(fCurrent - 1);
            break;
        case 13:
            if (fCurrent < recordCount)
                show(fCurrent + 1);
            break;
        case 14: show(recordCount); break;
        default: {
            const bool closes = DoItemHit(hit);
            // Read back at once, or the next pass would overwrite the user's click with the old
            // value.
            fColumnNames = fCheck->GetValue();
            if (closes)
                return false;
            break;
        }
        }
    }
}

bool CPImportDialog::ShowSampleRecord(uint32_t recordCount, CPFormattedStream& stream)
{
    // The loop reads a record only when the user moves to one, so the caller must have loaded
    // record 1 already, as RunImportWithOptions does.
    return RunModal(recordCount, [&](uint32_t n) { ReadSampleRecord(n, stream); });
}

void CPImportDialog::ReadSampleRecord(uint32_t n, CPFormattedStream& stream)
{
    fData->BeginUpdate();
    RemoveAllDataRows();
    // Each read starts from the beginning of the stream, so it does not depend on where the last
    // one stopped, and the user can move backwards.
    stream.SetMarker(0, kCPFromStart);
    // If the record cannot be reached, the data list stays empty.
    if (stream.SeekRecord(n)) {
        for (;;) {
            Str255 text = {0};
            bool endOfRecord = false;
            const bool ended = stream.ReadField(text, endOfRecord);
            // Added before the end test, so the last field of a record is kept. An empty field
            // gets the placeholder, which tells it from a column the record does not have.
            fData->Append(text[0] ? CPPStringView(text) : kEmptyColumn);
            if (endOfRecord || ended)
                break;
        }
    }
    fData->EndUpdate();
    fData->ReloadRows();
}

// ---------------------------------------------------------------------------
// Export and print

CPImExChoiceDialog::CPImExChoiceDialog(int32_t dialogId, ConstStringPtr title, int16_t unusedItem,
                                       int16_t usedItem, int16_t firstButton, bool emptyRow)
    : CPImExDialog(dialogId, title), fUnused(std::make_unique<CPImExList>(*this, unusedItem)),
      fUsed(std::make_unique<CPImExList>(*this, usedItem)), fFirstButton(firstButton), fEmptyRow(emptyRow)
{
    // Goes in first and so stays at row 0: removed fields are appended after it. The add all
    // button relies on that.
    if (fEmptyRow)
        fUnused->Append(kEmptyColumn);
    fUsed->SetAllowsDrag(true);
    fUnused->onDoubleClick = [this](int16_t row) { AddColumnFromUnused(int16_t(row + 1)); };
    fUsed->onDoubleClick = [this](int16_t row) { RemoveColumn(int16_t(row + 1)); };
}

CPImExChoiceDialog::~CPImExChoiceDialog()
{
    fUsed.reset();
    fUnused.reset();
}

int16_t CPImExChoiceDialog::GetColumnCount() { return fUsed->CountRows(); }

bool CPImExChoiceDialog::SetColumnFromFormat(int16_t, ConstStringPtr name, bool used)
{
    const std::string_view wanted = View(name);
    if (!wanted.empty()) {
        // RemoveAllColumns has put the names back in this list before a format is read, so they
        // can be found here. A taken name leaves the list, and a second line with it is refused
        // unless the list holds it twice.
        const int16_t row = fUnused->Find(wanted);
        if (row < 0)
            return false;
        if (used) {
            // Uses the list's own spelling and not the file's, since Find is loose while the field
            // numbers are later looked up by exact text.
            const std::string text = fUnused->Text(row);
            if (text != kEmptyColumn)
                fUnused->DeleteRow(row);
            fUsed->Append(text);
            return true;
        }
    }
    // A line without a name, or one marked as not used, becomes an empty column, and a name marked
    // "N" stays among the unused fields. The position argument is ignored: columns are appended in
    // the order of the file.
    fUsed->Append(kEmptyColumn);
    return true;
}

void CPImExChoiceDialog::RemoveColumn(int16_t n)
{
    if (n < 1 || n > fUsed->CountRows())
        return;
    const std::string text = fUsed->Text(int16_t(n - 1));
    fUsed->DeleteRow(int16_t(n - 1));
    // An empty column simply disappears. Only real fields go back, and they go to the end of the
    // unused list, not to their former place.
    if (text == kEmptyColumn)
        return;
    const int16_t row = fUnused->Append(text);
    fUnused->SelectOnlyRow(row);
    fUnused->ScrollToSelection();
}

void CPImExChoiceDialog::AddColumnFromUnused(int16_t n)
{
    if (n < 1 || n > fUnused->CountRows())
        return;
    const std::string text = fUnused->Text(int16_t(n - 1));
    const int16_t row = fUsed->Append(text);
    fUsed->SelectOnlyRow(row);
    fUsed->ScrollToSelection();
    // The placeholder stays in the list, so that any number of empty columns can be added; a field
    // can be chosen only once.
    if (text != kEmptyColumn)
        fUnused->DeleteRow(int16_t(n - 1));
}

void CPImExChoiceDialog::GetColumn(int16_t n, StringPtr outName, bool& outUsed)
{
    const std::string text = fUsed->Text(int16_t(n - 1));
    // The placeholder goes out as an empty name, so BuildFormat writes a bare "Column" line and
    // ChosenFields gives 0. Every column in this list counts as used.
    CPSetPString(outName, text == kEmptyColumn ? std::string() : text);
    outUsed = true;
}

void CPImExChoiceDialog::BeginFormatRead()
{
    fUnused->DeselectAll();
    fUsed->DeselectAll();
}

void CPImExChoiceDialog::EndFormatRead()
{
    fUnused->ReloadRows();
    fUsed->ReloadRows();
}

bool CPImExChoiceDialog::RunModal()
{
    const int16_t remove = fFirstButton, removeAll = int16_t(fFirstButton + 1), add = int16_t(fFirstButton + 2),
                  addAll = int16_t(fFirstButton + 3);
    const auto position = KeepPosition();
    PrepareRun();
    Show();
    for (;;) {
        int16_t row = -1;
        // Only the returned flag matters here; the row is read again after the click.
        EnableItem(add, fUnused->GetFirstSelectedRow(row));
        EnableItem(addAll, fUnused->CountRows() > 0);
        EnableItem(remove, fUsed->GetFirstSelectedRow(row));
        EnableItem(removeAll, fUsed->CountRows() > 0);
        UpdateItems();
        const int16_t hit = WaitForAction();
        if (hit == 1) {
            if (Validate())
                return true;
        } else if (hit == remove) {
            if (fUsed->GetFirstSelectedRow(row))
                RemoveColumn(int16_t(row + 1));
        } else if (hit == removeAll) {
            while (GetColumnCount() > 0)
                RemoveColumn(1);
        } else if (hit == add) {
            if (fUnused->GetFirstSelectedRow(row))
                AddColumnFromUnused(int16_t(row + 1));
        } else if (hit == addAll) {
            // The leading empty column stays where there is one.
            const int16_t first = fEmptyRow ? 2 : 1;
            // Each call removes the row at this position, so the next one moves up into it. With
            // the empty row, A and B, position 2 yields A and then B, and the loop stops with one
            // row left.
            while (fUnused->CountRows() >= first)
                AddColumnFromUnused(first);
        } else if (hit == 11) {
            LoadFormat();
        } else if (hit == 12) {
            SaveFormat();
        } else if (hit != 13 || fEmptyRow) {
            // The dialog without an empty row ignores item 13; in the other it is handled here
            // like the remaining items.
            const bool closes = DoItemHit(hit);
            // Runs before the closing test, so a change in the box is taken over even if the same
            // action ends the dialog.
            AfterEngineHit();
            if (closes)
                return false;
        }
    }
}

CPExportDialog::CPExportDialog(ConstStringPtr title)
    : CPImExChoiceDialog(kCPExportDialogId, title, 4, 10, 5, true),
      fFormat(std::make_unique<CPDialogPopUpItem>(*this, 14, int16_t(12), 1)),
      fCheck(std::make_unique<CPDialogCheckBox>(*this, 15, true))
{
}

CPExportDialog::~CPExportDialog()
{
    fCheck.reset();
    fFormat.reset();
}

int16_t CPExportDialog::GetFormatChoice() const { return int16_t(fFormat->GetValue()); }

void CPExportDialog::FixColumnNamesLine(bool flag)
{
    fColumnNames = flag;
    fCheck->SetValue(flag);
    fCheck->SetEnabled(false);
}

void CPExportDialog::PrepareRun() { SetTitle(fTitle); }

// Together with AfterEngineHit this keeps value and box in step: written before each wait, read
// back after the click.
void CPExportDialog::UpdateItems() { fCheck->SetValue(fColumnNames); }

void CPExportDialog::AfterEngineHit() { fColumnNames = fCheck->GetValue(); }

CPImExPrintDialog::CPImExPrintDialog(void* data, ConstStringPtr title)
    : CPImExChoiceDialog(kCPImExPrintDialogId, title, 10, 4, 5, false), fData(data)
{
}

// ---------------------------------------------------------------------------
// Presenter

namespace {

// The field number of a display name (from 1), 0 for none.
int16_t FieldNumber(const std::vector<std::string>& fields, std::string_view name)
{
    if (name.empty())
        return 0;
    // Exact comparison; of two fields with the same name the first one's number is returned.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == name)
            return int16_t(i + 1);
    return 0;
}

void ChosenFields(CPImExDialog& dialog, const std::vector<std::string>& fields, std::vector<int16_t>& chosen)
{
    chosen.clear();
    const int16_t n = dialog.GetColumnCount();
    for (int16_t column = 1; column <= n; ++column) {
        Str255 name = {0};
        bool used = false;
        dialog.GetColumn(column, name, used);
        // One entry per column, in column order, so the position in the vector is the column. With
        // fields Name, City, Zip and the columns Name, empty, Zip the result is 1, 0, 3.
        chosen.push_back(used ? FieldNumber(fields, CPPStringView(name)) : int16_t(0));
    }
}

} // namespace

bool CPImExDialogPresenter::RunExport(ConstStringPtr title, ConstStringPtr message,
                                      const std::vector<std::string>& fields, bool& titleLine,
                                      bool titleLineLocked, std::vector<int16_t>& chosen)
{
    return RunExportDialog(title, message, fields, titleLine, titleLineLocked, chosen, nullptr);
}

bool CPImExDialogPresenter::RunExportWithFormat(ConstStringPtr title, ConstStringPtr message,
                                                const std::vector<std::string>& fields, bool& titleLine,
                                                std::vector<int16_t>& chosen, int16_t& format)
{
    return RunExportDialog(title, message, fields, titleLine, false, chosen, &format);
}

bool CPImExDialogPresenter::RunExportDialog(ConstStringPtr title, ConstStringPtr message,
                                            const std::vector<std::string>& fields, bool& titleLine,
                                            bool titleLineLocked, std::vector<int16_t>& chosen, int16_t* format)
{
    CPExportDialog dialog(title);
    dialog.SetPositionKeeper(&fExportPosition);
    // All fields start out as chosen, in the given order; the user takes away what is not wanted.
    for (const std::string& field : fields)
        dialog.GetUsedFieldList().Append(field);
    dialog.SetColumnNamesLine(titleLine);
    if (titleLineLocked)
        dialog.FixColumnNamesLine(titleLine);
    if (message && message[0])
        dialog.SetMessageText(message);
    // Leaving the dialog unconfirmed returns here, before titleLine, chosen and format are
    // written.
    if (!dialog.RunModal())
        return false;
    titleLine = dialog.HasColumnNamesLine();
    ChosenFields(dialog, fields, chosen);
    // A value other than 2 is reported as 1, so the caller gets one of two formats.
    if (format)
        *format = dialog.GetFormatChoice() == 2 ? int16_t(2) : int16_t(1);
    return true;
}

bool CPImExDialogPresenter::RunImport(CPFormattedStream& reader, uint32_t recordCount,
                                      const std::vector<std::string>& fields, std::vector<int16_t>& columns,
                                      bool& titleLine)
{
    // Set before the dialog runs, so unlike the columns it is changed even when the user cancels.
    titleLine = false;
    return RunImportWithOptions(nullptr, nullptr, reader, recordCount, fields, columns, titleLine, false);
}

bool CPImExDialogPresenter::RunImportWithOptions(ConstStringPtr title, ConstStringPtr button,
                                                 CPFormattedStream& reader, uint32_t recordCount,
                                                 const std::vector<std::string>& fields,
                                                 std::vector<int16_t>& columns, bool& titleLine,
                                                 bool titleLineLocked)
{
    CPImportDialog dialog(title);
    dialog.SetPositionKeeper(&fImportPosition);
    // The first record must be in the data list before AddColumn runs, since its texts are what
    // the field names are matched against.
    dialog.ReadSampleRecord(1, reader);
    // Has to come before the fields are added: a title match switches the value on, and setting it
    // later would undo that.
    dialog.SetColumnNamesLine(titleLine);
    if (titleLineLocked)
        dialog.FixColumnNamesLine(false);
    if (button && button[0])
        dialog.SetMessageText(button);
    dialog.SetColumnCount(int16_t(fields.size()));
    // All title matches come first. In a single pass, an unmatched field could take a row that a
    // later match would then overwrite. Fields Name, City with titles City, Zip, Name end as City,
    // empty, Name, and columns becomes 2, 0, 1 if left unchanged.
    for (bool byTitle : {true, false})
        for (const std::string& field : fields)
            dialog.AddColumn(PString(field), byTitle);
    dialog.TrimColumnLists();
    if (!dialog.ShowSampleRecord(recordCount, reader))
        return false;
    titleLine = dialog.HasColumnNamesLine();
    ChosenFields(dialog, fields, columns);
    return true;
}

bool CPImExDialogPresenter::RunPrintColumns(const std::vector<std::string>& fields, std::vector<int16_t>& chosen)
{
    CPImExPrintDialog dialog;
    dialog.SetPositionKeeper(&fPrintPosition);
    for (const std::string& field : fields)
        dialog.GetUsedFieldList().Append(field);
    if (!dialog.RunModal())
        return false;
    // The vector gives the fields in the order of the used list, which the user can change by
    // dragging.
    ChosenFields(dialog, fields, chosen);
    return true;
}
