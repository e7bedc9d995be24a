#include "account/list/QLMCompteListImportActions.h"

#include "account/QLMCompteReader.h"
#include "account/QLMCompteServices.h"
#include "account/QLMCompteStrings.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListFactory.h"
#include "core/CPAlerts.h"
#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPHandle.h"
#include "core/CPKeyEvent.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPFileStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int16_t kQuestionsList = 353, kPasteQuestion = 28;
constexpr int16_t kLabelsList = 375, kPasteTitle = 46, kPasteButton = 47;
constexpr int16_t kErrorsList = 258, kFieldRefused = 7, kBadDate = 9, kBadAmount = 11;
// The field that counts the sub-operations following an operation's record.
constexpr OSType kSousOpsNbrCode = CPFourCC("ssop");
constexpr OSType kLabelCode = CPFourCC("libl");
constexpr int16_t kNotesList = 430, kXMDImported = 50, kXMDFailed = 51, kFileNotImported = 52, kNothingImported = 53,
                  kNoTextRecordImported = 54;
// The fields of an operation that another account's file names by name.
constexpr int16_t kCategorieField = 5, kAffectationField = 6, kTiersField = 7, kAffaireField = 8, kModeField = 10,
                  kTitreField = 21;

bool OptionHeld() { return (CPGetCurrentKeyModifiers() & kCPOptionKey) != 0; }

// The field that could not be converted, reported as the catching
// convention says; a sub-operation's own exception shows its own message.
void ReportField(ConstStringPtr text, ConstStringPtr field, bool sousOperation)
{
    Str255 message;
    CPGetIndString(kErrorsList, kFieldRefused, message);
    CPReplaceCaretParams(message, text, field);
    try {
        throw;
    } catch (const CPException& e) {
        if (e.GetCode() != 0)
            CPShowErrorAlert(e.GetCode(), sousOperation ? e.GetMessage() : ConstStringPtr(message));
    } catch (CPErrorCode code) {
        if (code != 0)
            CPShowErrorAlert(code, message);
    } catch (...) {
        CPShowAlert(message);
    }
}

// A name into a link field of the operation schema: the set's record of that
// name, created with the set's default record when missing; empty gives 0.
void SetLinkByName(CPDataStructure& schema, void* record, int16_t field, ConstStringPtr name)
{
    Str255 text;
    CPCopyPString(name, text);
    schema.SetFieldFromText(record, field, text);
}

bool IsBlank(ConstStringPtr text)
{
    return CPPStringView(text).find_first_not_of(' ') == std::string_view::npos;
}

// The fields an operation's line of a file must hold: its date and its amount.
bool IsRequired(OSType code) { return code == CPFourCC("date") || code == CPFourCC("mont"); }

bool EndsWith(ConstStringPtr name, const char* extension)
{
    return CPNameHasExtension(name, CPPString(extension));
}

// Every byte part of a well-formed UTF-8 character; wide tells whether a
// character takes more than one.
bool IsWellFormedUTF8(std::string_view bytes, bool& wide)
{
    wide = false;
    for (size_t pos = 0; pos < bytes.size();) {
        char32_t c = 0;
        size_t count = 0;
        if (!CPDecodeUTF8(bytes, pos, c, count))
            return false;
        wide = wide || count > 1;
        pos += count;
    }
    return true;
}

// Records ended by a CR alone: this program's own text export (and the Mac's
// texts), written in the program's own characters.
bool EndsRecordsWithCRAlone(std::string_view bytes)
{
    return bytes.find('\r') != std::string_view::npos && bytes.find('\n') == std::string_view::npos;
}

// A text file as its records read it, in the program's own characters: UTF-8
// as this desktop writes it (its byte-order mark dropped); the program's own
// export as it stands; any other as Windows text, as banks and spreadsheets write it.
std::unique_ptr<CPStream> OpenTextRecords(const CPFileSpec& spec)
{
    auto file = std::make_unique<CPFileStream>(spec);
    file->Open(kCPReadPermission);
    std::string bytes(file->GetLength(), '\0');
    uint32_t count = uint32_t(bytes.size());
    file->Read(bytes.data(), count);
    std::string_view text(bytes.data(), count);
    const bool marked = text.starts_with("\xEF\xBB\xBF");
    if (marked)
        text.remove_prefix(3);
    bool wide = false;
    std::string own;
    if (IsWellFormedUTF8(text, wide) && (wide || marked)) {
        own = CPUTF8ToMacRomanBytes(text);
    } else if (EndsRecordsWithCRAlone(text)) {
        file->SetMarker(0, kCPFromStart);
        return file;
    } else {
        own.reserve(text.size());
        for (const char c : text)
            own += char(CPWinToMacChar(uint8_t(c)));
    }
    return std::make_unique<CPHandleStream>(CPNewHandleWithData(own.data(), uint32_t(own.size())), true);
}

// The text of the clipboard; null when it holds none.
Handle ClipboardText()
{
    Handle text = nullptr;
    return CPGetClipboard(CPFourCC("TEXT"), text) ? text : nullptr;
}

} // namespace

// ---- The import base

void QLMThrowImportRefusal(uint32_t line, ConstStringPtr reason)
{
    CPPString message(("ligne " + std::to_string(line) + " : ").c_str());
    message.Append(reason);
    Str255 said;
    throw CPException(1, CPCopyPString(message, said));
}

QLMCompteListImportAction::QLMCompteListImportAction(const char* name, QLMCompteList& list)
    : QLMCompteListAction(QLMGetListActionTexts(name), list)
{
}

bool QLMCompteListImportAction::ImportFromStream(CPStream& stream, uint32_t skip)
{
    QLMOpDataStructure schema(&GetCompte().GetModelObject());
    CPImExStructure mapping(&schema, false);
    CPTabCrStream text(stream);
    return ImportRecords(mapping, text, skip);
}

bool QLMCompteListImportAction::ReadFields(CPImExStructure& mapping, CPFormattedStream& stream, uint32_t columns,
                                           CPDataStructure& schema, void* record, bool sousOperation, Reading reading,
                                           uint32_t line)
{
    bool given = false;
    // The first of the date and the amount that the columns link and the
    // record leaves blank or does not reach: a file's line without them is
    // no operation, never one undated or of 0,00.
    OSType missing = 0;
    // The field of the schema that column k is linked to, with its name, code and type.
    Str255 name;
    int16_t field = 0;
    OSType code = 0, type = 0;
    const auto linked = [&](uint32_t k) {
        bool used = false;
        mapping.GetColumn(int16_t(k), name, used);
        if (!used || name[0] == 0 || !schema.FindFieldByName(name, field))
            return false;
        int32_t offset = 0, size = 0;
        schema.GetFieldInfo(field, code, type, offset, size);
        return true;
    };
    uint32_t k = 1;
    for (bool ended = false; k <= columns && !ended; ++k) {
        Str255 text;
        bool endsRecord = false;
        ended = stream.ReadField(text, endsRecord) || endsRecord;
        if (!linked(k))
            continue;
        Str255 value;
        CPCopyPString(text, value);
        const bool blank = IsBlank(text);
        if (reading == Reading::kTyped) {
            try {
                schema.SetFieldFromText(record, field, value);
                given = given || !blank;
            } catch (...) {
                ReportField(text, name, sousOperation);
            }
            continue;
        }
        given = given || !blank;
        if (blank && missing == 0 && IsRequired(code))
            missing = type;
        const bool read =
            type == kCPFieldDate || type == kCPFieldNum || code == kSousOpsNbrCode || code == kLabelCode;
        // Nothing made while looking, no record named: what tells an operation
        // the account takes and which records follow is read.
        if (reading == Reading::kChecked && !read)
            continue;
        // A count written 2x would take two records that follow for its own.
        int32_t count = 0;
        if ((code == kSousOpsNbrCode && !CPPStringToWrittenInt(value, count)) ||
            !schema.SetFieldFromWrittenText(record, field, value)) {
            if (type == kCPFieldDate || type == kCPFieldNum)
                QLMThrowImportRefusal(line, CPPString(kErrorsList, type == kCPFieldDate ? kBadDate : kBadAmount));
            Str255 message;
            CPGetIndString(kErrorsList, kFieldRefused, message);
            CPReplaceCaretParams(message, text, name);
            QLMThrowImportRefusal(line, message);
        }
    }
    if (reading == Reading::kTyped || !given)
        return given;
    // The columns the record ended before.
    for (; k <= columns && missing == 0; ++k) {
        if (linked(k) && IsRequired(code))
            missing = type;
    }
    if (missing != 0)
        QLMThrowImportRefusal(line, CPPString(kErrorsList, missing == kCPFieldDate ? kBadDate : kBadAmount));
    return given;
}

bool QLMCompteListImportAction::ImportRecords(CPImExStructure& mapping, CPFormattedStream& stream, uint32_t skip)
{
    return ImportRecordsAs(mapping, stream, skip, Reading::kTyped);
}

bool QLMCompteListImportAction::ImportWrittenRecords(CPImExStructure& mapping, CPFormattedStream& stream,
                                                     uint32_t skip)
{
    // Every line looked at first: a refusal finds nothing made, no category named by an earlier line.
    ImportRecordsAs(mapping, stream, skip, Reading::kChecked);
    return ImportRecordsAs(mapping, stream, skip, Reading::kWritten);
}

bool QLMCompteListImportAction::ImportRecordsAs(CPImExStructure& mapping, CPFormattedStream& stream, uint32_t skip,
                                                Reading reading)
{
    QLMCompte& compte = GetCompte();
    QLMOpDataStructure opSchema(&compte.GetModelObject());
    QLMSousOpDataStructure sousSchema(&compte.GetModelObject());
    const bool checking = reading == Reading::kChecked;
    CPCursorHolder cursor;
    stream.SetMarker(0, kCPFromStart);
    bool endOfStream = false;
    const uint32_t columns = stream.CountFields(true, endOfStream);
    const uint32_t records = stream.CountRecords(true);
    bool read = false;
    // What the checking pass finds the account must take: refused before anything is made.
    int32_t count = 0, mostSousOps = 0;
    Operation first, most;
    const auto each = [&] {
        for (uint32_t i = skip + 1; i <= records; ++i) {
            if (!stream.SeekRecord(i))
                break;
            Operation op;
            InitOperationForCompte(op, compte, false);
            // A record that gives no field (a blank line, columns linked to
            // nothing) is no operation, never one of today at 0,00.
            if (!ReadFields(mapping, stream, columns, opSchema, &op, false, reading, i))
                continue;
            int16_t sousOps = op.Get(Operation::sousOpsNbr);
            uint32_t opId = 0;
            if (checking) {
                if (!compte.CanAddOperation(op))
                    QLMCompte::ThrowLockRefusal(kQLMLockAdd, op.Text(Operation::libelle));
                if (count++ == 0)
                    first = op;
                if (sousOps > mostSousOps) {
                    mostSousOps = sousOps;
                    most = op;
                }
            } else {
                op.Set(Operation::sousOpsNbr, int16_t(0));
                op.Set(Operation::montantSousOp, 0.0);
                op.Set(Operation::montantTvaSousOp, 0.0);
                AddOperation(op, opId);
                read = true;
            }
            for (; sousOps > 0; --sousOps) {
                if (i + 1 > records || !stream.SeekRecord(i + 1))
                    break;
                ++i;
                SousOperation sousOp;
                if (checking) {
                    ReadFields(mapping, stream, columns, sousSchema, &sousOp, true, reading, i);
                    continue;
                }
                Operation owner;
                compte.ReadOperation(opId, owner);
                InitSousOperationFromOperation(sousOp, owner);
                ReadFields(mapping, stream, columns, sousSchema, &sousOp, true, reading, i);
                uint32_t sousOpId = 0;
                // The operation is this action's own: a Redo gives it a new id.
                AddSousOperation(opId, sousOp, sousOpId, true);
            }
        }
    };
    if (checking) {
        each();
        compte.CheckRoomForOperations(count, first);
        compte.CheckRoomForSousOperations(mostSousOps, most);
        return false;
    }
    // The list takes the new rows in one rebuild.
    QLMCompteChangesBracket bracket(compte);
    CPStackArrayLoad load(GetList().GetRows());
    // One wait for the disk for the whole text.
    compte.WriteTogether([&] { each(); });
    return read;
}

bool QLMCompteListImportAction::ImportFromCompteReader(QLMCompteReader& reader)
{
    QLMCompte& compte = GetCompte();
    QLMOpDataStructure opSchema(&compte.GetModelObject());
    QLMSousOpDataStructure sousSchema(&compte.GetModelObject());
    QLMCompteGroup* group = compte.GetGroup();
    const DeviseCode other = reader.GetDevise();
    const DeviseCode own = compte.GetDevise();
    const bool convert = group && !other.IsNone() && !(other == own);
    auto converted = [&](double amount) {
        return convert ? group->ConvertFromMainDevise(own, group->ConvertToMainDevise(other, amount)) : amount;
    };
    QLMCompteChangesBracket bracket(compte);
    CPStackArrayLoad load(GetList().GetRows());
    CPCursorHolder cursor;
    bool read = false;
    compte.WriteTogether([&] {
        Operation op;
        QLMCompteReaderNames names;
        uint32_t position = 0;
        for (bool more = reader.ReadFirstOperation(op, names, position); more;
             more = reader.ReadNextOperation(op, names, position)) {
            Operation copy = op;
            // Ids of the other file's own records mean nothing here.
            copy.Set(Operation::note, int16_t(0));
            copy.Set(Operation::pj, int16_t(0));
            copy.Set(Operation::virementId, int16_t(0));
            copy.Set(Operation::automatique, int16_t(0));
            copy.Set(Operation::virementKey, int32_t(0));
            copy.Set(Operation::virementTargetKey, int32_t(0));
            copy.Set(Operation::facture, uint32_t(0));
            copy.Set(Operation::sousOpsNbr, int16_t(0));
            copy.Set(Operation::montantSousOp, 0.0);
            copy.Set(Operation::montantTvaSousOp, 0.0);
            SetLinkByName(opSchema, &copy, kCategorieField, names.categorie);
            SetLinkByName(opSchema, &copy, kAffectationField, names.affectation);
            SetLinkByName(opSchema, &copy, kTiersField, names.tiers);
            SetLinkByName(opSchema, &copy, kAffaireField, names.affaire);
            SetLinkByName(opSchema, &copy, kModeField, names.mode);
            if (copy.Get(Operation::isATitre) != 0)
                SetLinkByName(opSchema, &copy, kTitreField, names.titre);
            else
                copy.Set(Operation::titre, int16_t(0));
            if (convert) {
                copy.Set(Operation::montantOrigine, op.Get(Operation::montant));
                copy.Set(Operation::deviseOrigine, other);
                copy.Set(Operation::montant, converted(op.Get(Operation::montant)));
            }
            uint32_t opId = 0;
            AddOperation(copy, opId);
            read = true;
            SousOperation sousOp;
            QLMCompteReaderNames sousNames;
            uint32_t sousPosition = 0;
            for (bool sous = reader.ReadFirstSousOperation(op, sousOp, sousNames, sousPosition); sous;
                 sous = reader.ReadNextSousOperation(op, sousOp, sousNames, sousPosition)) {
                SousOperation sousCopy = sousOp;
                sousCopy.Set(SousOperation::note, int16_t(0));
                sousCopy.Set(SousOperation::pj, int16_t(0));
                SetLinkByName(sousSchema, &sousCopy, kCategorieField, sousNames.categorie);
                SetLinkByName(sousSchema, &sousCopy, kAffectationField, sousNames.affectation);
                SetLinkByName(sousSchema, &sousCopy, kTiersField, sousNames.tiers);
                SetLinkByName(sousSchema, &sousCopy, kAffaireField, sousNames.affaire);
                if (convert) {
                    sousCopy.Set(SousOperation::montantOrigine, sousOp.Get(SousOperation::montant));
                    sousCopy.Set(SousOperation::deviseOrigine, other);
                    sousCopy.Set(SousOperation::montant, converted(sousOp.Get(SousOperation::montant)));
                }
                uint32_t sousOpId = 0;
                AddSousOperation(opId, sousCopy, sousOpId, true);
            }
        }
    });
    return read;
}

bool QLMCompteListImportAction::Undo()
{
    bool done = false;
    GetCompte().WriteTogether([&] { done = QLMCompteListAction::Undo(); });
    return done;
}

bool QLMCompteListImportAction::Redo()
{
    bool done = false;
    GetCompte().WriteTogether([&] { done = QLMCompteListAction::Redo(); });
    return done;
}

// ---- Paste

QLMCompteListPasteAction::QLMCompteListPasteAction(QLMCompteList& list)
    : QLMCompteListImportAction("QLMCompteListPasteAction", list)
{
}

bool QLMCompteListPasteAction::DoChanges()
{
    CPStackHandle text(ClipboardText());
    if (!text.GetHandle())
        return false;
    QLMOpDataStructure schema(&GetCompte().GetModelObject());
    if (OptionHeld()) {
        CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
        if (!presenter)
            return false;
        CPHandleStream memory(text.GetHandle(), false);
        CPTabCrStream records(memory);
        const uint32_t count = records.CountRecords(false);
        records.SetMarker(0, kCPFromStart);
        // No line of pasted text is a header.
        bool titleLine = false;
        std::vector<int16_t> columns;
        Str255 title, button;
        CPGetIndString(kLabelsList, kPasteTitle, title);
        CPGetIndString(kLabelsList, kPasteButton, button);
        if (!presenter->RunImportWithOptions(title, button, records, count, CPFieldNames(&schema), columns, titleLine,
                                             true))
            return false;
        CPImExDlgStructure mapping(&schema, std::move(columns), false);
        return PasteWithMapping(mapping);
    }
    if (!CPAskOkCancelFromList(kQuestionsList, kPasteQuestion))
        return false;
    CPImExStructure mapping(&schema, false);
    return PasteWithMapping(mapping);
}

bool QLMCompteListPasteAction::PasteWithMapping(CPImExStructure& mapping)
{
    Handle text = ClipboardText();
    if (!text)
        return false;
    CPHandleStream memory(text, true);
    CPTabCrStream records(memory);
    try {
        return ImportRecords(mapping, records, 0);
    } catch (...) {
        // Shown here; what was added goes back with the action.
        CPReportCaughtException();
    }
    return false;
}

// ---- Drop

QLMCompteListDropAction::QLMCompteListDropAction(QLMCompteList& list, CPStream& dropped)
    : QLMCompteListImportAction("QLMCompteListDropAction", list), fDropped(dropped)
{
}

bool QLMCompteListDropAction::DoChanges() { return ImportFromStream(fDropped, 0); }

// ---- Files

namespace {
QLMCompteStatementReading* gStatementReading = nullptr;
} // namespace

QLMCompteStatementReading* QLMSetCompteStatementReading(QLMCompteStatementReading* reading)
{
    QLMCompteStatementReading* const previous = gStatementReading;
    gStatementReading = reading;
    return previous;
}

QLMCompteStatementReading* QLMGetCompteStatementReading() { return gStatementReading; }

QLMCompteListImportFileAction::QLMCompteListImportFileAction(QLMCompteList& list, const CPFileSpec& file,
                                                             bool updateQuotes, bool keepBalances)
    : QLMCompteListImportAction("QLMCompteListImportFileAction", list), fFile(file), fUpdateQuotes(updateQuotes),
      fKeepBalances(keepBalances)
{
}

OSType QLMCompteListFileType(const CPFileSpec& file)
{
    if (const OSType type = CPGetFileType(file); type != 0)
        return type;
    // This file system keeps no types: the extension stands for them.
    Str255 name;
    CPGetFileName(file, name, true);
    static const struct {
        const char* extension;
        OSType type;
    } kTypes[] = {{"txt", CPFourCC("TEXT")}, {"qif", CPFourCC("TEXT")}, {"xmd", CPFourCC("XMDF")},
                  {"cpt", CPFourCC("CPT3")}};
    for (const auto& t : kTypes)
        if (EndsWith(name, t.extension))
            return t.type;
    return 0;
}

OSType QLMCompteListImportFileAction::GetFileType() { return QLMCompteListFileType(fFile); }

bool QLMCompteListImportFileAction::IsXMDFile()
{
    Str255 name;
    CPGetFileName(fFile, name, true);
    return GetFileType() == CPFourCC("XMDF") || EndsWith(name, "xmd");
}

bool QLMCompteListImportFileAction::IsQIFFile()
{
    Str255 name;
    CPGetFileName(fFile, name, true);
    return EndsWith(name, "qif");
}

bool QLMCompteListImportFileAction::IsCompteFile() { return GetFileType() == CPFourCC("CPT3"); }

bool QLMCompteListImportFileAction::DoChanges()
{
    if (IsXMDFile()) {
        // The account's own import, all or nothing; not undone through this action.
        const bool imported = ImportXMDFile();
        CPShowNoteFromList(kNotesList, imported ? kXMDImported : kXMDFailed);
        return false;
    }
    if (IsQIFFile())
        return ImportQIFFile() || SayNothingImported(kNothingImported);
    if (QLMCompteStatementReading* reading = QLMGetCompteStatementReading();
        reading && !IsCompteFile() && reading->IsStatementFile(fFile)) {
        // The lines go to the reconciliation's list, not to the operations:
        // nothing for this action to undo.
        reading->ReadStatementFile(GetCompte(), fFile);
        return false;
    }
    if (IsCompteFile()) {
        QLMCompte& compte = GetCompte();
        MontantSet report, before, after;
        compte.GetReport(report);
        compte.GetSoldes(before);
        if (!ImportCompteFile())
            return false;
        // Inside the action, so that Undo gives the former amounts back with the operations.
        if (fKeepBalances) {
            compte.GetSoldes(after);
            ChangeReport(report + before - after);
        }
        return true;
    }
    if (GetFileType() == CPFourCC("TEXT"))
        return ImportTextFile();
    CPShowAlertFromList(kNotesList, kFileNotImported);
    return false;
}

bool QLMCompteListImportFileAction::SayNothingImported(int16_t item)
{
    Str255 name, message;
    CPGetFileName(fFile, name, true);
    CPGetIndString(kNotesList, item, message);
    CPReplaceCaretParams(message, name, nullptr);
    CPShowAlert(message);
    return false;
}

bool QLMCompteListImportFileAction::ImportXMDFile() { return GetCompte().ImportXMD(fFile); }

bool QLMCompteListImportFileAction::ImportQIFFile()
{
    CPFileStream file(fFile);
    file.Open(kCPReadPermission);
    CPTabCrStream text(file);
    return ImportQIF(text, fUpdateQuotes);
}

bool QLMImportTextFileWithDialog(
    const CPFileSpec& spec, CPDataStructure& schema,
    const std::function<bool(CPImExStructure& columns, CPFormattedStream& records, uint32_t skip)>& import)
{
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    if (!presenter)
        return false;
    const std::unique_ptr<CPStream> file = OpenTextRecords(spec);
    std::vector<int16_t> columns;
    bool titleLine = true;
    {
        CPTabCrStream records(*file);
        const uint32_t count = records.CountRecords(false);
        records.SetMarker(0, kCPFromStart);
        if (!presenter->RunImportWithOptions(nullptr, nullptr, records, count, CPFieldNames(&schema), columns,
                                             titleLine, false))
            return false;
    }
    file->SetMarker(0, kCPFromStart);
    CPTabCrStream records(*file);
    CPImExDlgStructure mapping(&schema, std::move(columns), titleLine);
    return import(mapping, records, titleLine ? 1 : 0);
}

bool QLMCompteListImportFileAction::ImportTextFile()
{
    QLMOpDataStructure schema(&GetCompte().GetModelObject());
    bool confirmed = false;
    if (QLMImportTextFileWithDialog(fFile, schema, [&](CPImExStructure& columns, CPFormattedStream& records, uint32_t skip) {
            confirmed = true;
            return ImportWrittenRecords(columns, records, skip);
        }))
        return true;
    // A cancelled dialog is the user's own answer.
    return confirmed && SayNothingImported(kNoTextRecordImported);
}

bool QLMCompteListImportFileAction::ImportCompteFile()
{
    std::unique_ptr<QLMCompteReader> reader;
    try {
        reader = QLMOpenCompteReader(fFile);
    } catch (...) {
        reader.reset();
    }
    if (!reader) {
        CPShowAlertFromList(kNotesList, kXMDFailed);
        return false;
    }
    return ImportFromCompteReader(*reader) || SayNothingImported(kNothingImported);
}
