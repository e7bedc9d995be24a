// The import of one statement file: an archive unpacked, the layouts' detectors
// asked in their order, the first that recognises the file has its
// converter run, and the list file is written in one step at the end. An
// import is all or nothing: on any error the list file, the lines, the
// settings and the statement file are left as they were.
#include "account/QLMQIFReader.h"
#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "core/CPZip.h"
#include "documents/QLM3Compte.h"
#include "statements/import/QLMCompteTelBase.h"
#include "statements/import/QLMStatementConverter.h"
#include "statements/import/QLMStatementLayouts.h"
#include "statements/readers/QLMAccountNameReaders.h"
#include "statements/readers/QLMAccountStatementReaders.h"
#include "statements/readers/QLMBeneficiaireReaders.h"
#include "statements/readers/QLMCFONB120Reader.h"
#include "statements/readers/QLMCardStatementReader.h"
#include "statements/readers/QLMCyberMUTReader.h"
#include "statements/readers/QLMEvaluationCSVReader.h"
#include "statements/readers/QLMCteCSVReaders.h"
#include "statements/readers/QLMCarteDiffereReader.h"
#include "statements/readers/QLMCommaBalanceReader.h"
#include "statements/readers/QLMDeviseCompteTextReader.h"
#include "statements/readers/QLMHSBCPremierStream.h"
#include "statements/readers/QLMLibelleUnderscoreReader.h"
#include "statements/readers/QLMMouvementReaders.h"
#include "statements/readers/QLMNomRubriqueReaders.h"
#include "statements/readers/QLMCSVTitleReaders.h"
#include "statements/readers/QLMOFXReader.h"
#include "statements/readers/QLMPayPalReader.h"
#include "statements/readers/QLMTexteComptableReaders.h"
#include "storage/CPCSVStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr int16_t kAppErrorsList = 351, kInternetImportItem = 13;
constexpr int16_t kTelTexts = 441, kUnknownFileItem = 12, kPassedOverLinesItem = 13, kPassedOverLineItem = 14;
// More than this unpacked is refused before anything is extracted.
constexpr uint64_t kMaxUnpacked = uint64_t(256) << 20;

// The extracted copy goes whatever happens; the archive stays.
class QLMExtractedCopy {
public:
    ~QLMExtractedCopy()
    {
        if (fSet)
            CPDeleteFile(fSpec);
    }
    void Set(const CPFileSpec& spec)
    {
        fSpec = spec;
        fSet = true;
    }

private:
    CPFileSpec fSpec;
    bool fSet = false;
};

// The stream's bytes, valid until it changes.
std::string_view BytesOfStream(CPHandleStream& stream)
{
    Handle h = stream.GetHandle();
    const uint32_t n = stream.GetLength();
    return h != nullptr && n > 0 ? std::string_view(*h, n) : std::string_view();
}

// The three streams over the statement file's bytes, UTF-8's byte-order mark
// dropped for every layout's reading: the mark said UTF-8, which the layouts
// that take a charset are told.
struct StatementStreams {
    explicit StatementStreams(std::string_view bytes) : tab(raw), csv(raw, ';', true)
    {
        utf8 = CPDropUTF8Mark(bytes);
        raw.WriteBytes(bytes.data(), uint32_t(bytes.size()));
        raw.SetMarker(0, kCPFromStart);
    }
    CPHandleStream raw;
    CPTabCrStream tab;
    CPCSVStream csv;
    bool utf8 = false;
};

// The reader of a layout over the stream it reads (onCSV: the CSV stream of
// the layout that reads either); none for the layouts with their own
// converters.
std::unique_ptr<QLMStatementReader> MakeReader(QLMLayoutReader kind, StatementStreams& streams, bool onCSV,
                                               bool textFile)
{
    CPCSVStream& csv = streams.csv;
    CPTabCrStream& tab = streams.tab;
    switch (kind) {
    case QLMLayoutReader::kDateOp: return std::make_unique<QLMDateOpCSVReader>(csv);
    case QLMLayoutReader::kExtrait: return std::make_unique<QLMExtraitCSVReader>(csv);
    case QLMLayoutReader::kExtraitDevise: return std::make_unique<QLMExtraitDeviseCSVReader>(csv);
    case QLMLayoutReader::kDebitCreditEUR: return std::make_unique<QLMDebitCreditEURCSVReader>(csv);
    case QLMLayoutReader::kTexteComptable: return std::make_unique<QLMTexteComptableCSVReader>(csv);
    case QLMLayoutReader::kPeoplesBank: return std::make_unique<QLMPeoplesBankTextReader>(tab);
    case QLMLayoutReader::kHSBC2XLS: return std::make_unique<QLMHSBC2XLSCSVReader>(csv);
    case QLMLayoutReader::kNomRubrique: return std::make_unique<QLMNomRubriqueReader>(csv);
    case QLMLayoutReader::kNomRubriqueLoose: return std::make_unique<QLMNomRubriqueLooseReader>(csv);
    case QLMLayoutReader::kCommunication: return std::make_unique<QLMCommunicationReader>(csv);
    case QLMLayoutReader::kBeneficiaire: return std::make_unique<QLMBeneficiaireReader>(csv);
    case QLMLayoutReader::kInfoComplementaire: return std::make_unique<QLMInfoComplementaireReader>(csv);
    case QLMLayoutReader::kUnderscore: return std::make_unique<QLMLibelleUnderscoreReader>(csv);
    case QLMLayoutReader::kDeviseCompte: return std::make_unique<QLMDeviseCompteTextReader>(tab);
    case QLMLayoutReader::kAccountPosted: return std::make_unique<QLMAccountPostedReader>(tab);
    case QLMLayoutReader::kAccountNumber: return std::make_unique<QLMAccountNumberUTF16Reader>(tab);
    case QLMLayoutReader::kAccountFixed: return std::make_unique<QLMAccountFixedColumnsReader>(tab);
    case QLMLayoutReader::kCommaBalance: return std::make_unique<QLMCommaBalanceReader>(csv);
    case QLMLayoutReader::kCarteDiffere: return std::make_unique<QLMCarteDiffereReader>(csv);
    case QLMLayoutReader::kHSBCPremier: return std::make_unique<QLMHSBCPremierStream>(csv);
    case QLMLayoutReader::kMouvement: return std::make_unique<QLMMouvementReader>(csv);
    case QLMLayoutReader::kPartieAdverse: return std::make_unique<QLMPartieAdverseReader>(csv);
    case QLMLayoutReader::kAccountName: return std::make_unique<QLMAccountNameReader>(csv);
    case QLMLayoutReader::kCustomerNumber: return std::make_unique<QLMCustomerNumberReader>(csv);
    case QLMLayoutReader::kCte: return std::make_unique<QLMCteCSVReader>(csv);
    case QLMLayoutReader::kCodeEnregistrement: return std::make_unique<QLMCodeEnregistrementReader>(csv);
    case QLMLayoutReader::kDateOperation: return std::make_unique<QLMDateOperationReader>(tab);
    case QLMLayoutReader::kEvaluation: return std::make_unique<QLMEvaluationCSVReader>(csv);
    case QLMLayoutReader::kCardStatement:
        return std::make_unique<QLMCardStatementReader>(onCSV ? static_cast<CPFormattedStream&>(csv) : tab);
    case QLMLayoutReader::kPayPal: return std::make_unique<QLMPayPalReader>(csv);
    case QLMLayoutReader::kCFONB120: return std::make_unique<QLMCFONB120Reader>(streams.raw, textFile);
    default: return nullptr;
    }
}

bool IsTextFile(const CPFileSpec& file)
{
    static const unsigned char kTxt[] = "\x04.txt";
    return CPGetFileType(file) == CPFourCC("TEXT") || CPFileNameEndsWith(file, kTxt, false);
}

// Whether a line of the file is a QIF record's end ("^"), as every QIF, with
// or without its header, has: what no layout recognised is read as QIF then.
bool HoldsQIFRecordEnd(std::string_view bytes)
{
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line.substr(first, line.find_last_not_of(" \t") - first + 1) == "^")
            return true;
        start = end + 1;
    }
    return false;
}

// What the detectors found: the first layout that recognises the file,
// none when no layout does.
struct QLMFoundLayout {
    const QLMStatementLayout* layout = nullptr;
    bool onCSV = false;
    QLMQIFOptions qif;
};

QLMFoundLayout FindLayout(StatementStreams& streams, const CPFileSpec& file)
{
    static const unsigned char kCSV[] = "\x04.csv";
    const bool textFile = IsTextFile(file);
    QLMFoundLayout found;
    for (const QLMStatementLayout& layout : kQLMStatementLayouts) {
        if (layout.reader == QLMLayoutReader::kNone)
            continue;
        if (layout.nameTest == QLMLayoutName::kCSVExtension && !CPFileNameEndsWith(file, kCSV, false))
            continue;
        bool recognised = false;
        if (layout.reader == QLMLayoutReader::kQIF) {
            int16_t type = 0;
            if (streams.utf8)
                found.qif.charset = QLMQIFReader::kCharsetUTF8;
            recognised = QLMQIFReader::Detect(streams.tab, &type, &found.qif.mode, &found.qif.charset,
                                              &found.qif.swapDayMonth, nullptr);
            found.qif.type = type;
        } else if (layout.reader == QLMLayoutReader::kOFX) {
            recognised = QLMOFXReader::Detect(streams.tab);
        } else if (layout.reader == QLMLayoutReader::kCyberMUT) {
            recognised = QLMCyberMUTReader::Detect(streams.tab);
        } else {
            // The tab stream, then (for the layout that reads either) the CSV one.
            for (const bool second : {false, true}) {
                if (second && layout.stream != QLMLayoutStream::kTabThenCSV)
                    break;
                // A reader that set the stream for its test puts it back as it goes.
                auto reader = MakeReader(layout.reader, streams, second, textFile);
                recognised = reader && reader->Detect();
                found.onCSV = second;
                if (recognised)
                    break;
            }
        }
        if (recognised) {
            found.layout = &layout;
            return found;
        }
    }
    return QLMFoundLayout();
}

} // namespace

struct QLMCompteTelBase::State {
    std::vector<QLMInternetDataItem> lines;
    std::vector<int32_t> shown, pending;
    QLMCompteInternetPrefs prefs;
};

QLMCompteTelBase::State QLMCompteTelBase::SaveState() const
{
    State state{fLines, fShown, fPending, {}};
    ReadInternetPrefs(state.prefs);
    return state;
}

void QLMCompteTelBase::RestoreState(const State& state)
{
    fLines = state.lines;
    fShown = state.shown;
    fPending = state.pending;
    // Settings written again, even unchanged, would rewrite the account's file.
    QLMCompteInternetPrefs now;
    ReadInternetPrefs(now);
    if (std::memcmp(now.Bytes(), state.prefs.Bytes(), sizeof now) != 0)
        WriteInternetPrefs(state.prefs);
}

int16_t QLMCompteTelBase::RecognisedLayout(const CPFileSpec& statementFile)
{
    const auto bytes = CPReadWholeFile(CPFileSpecToUTF8Path(statementFile));
    return bytes ? RecognisedLayout(*bytes, statementFile, false) : 0;
}

int16_t QLMCompteTelBase::RecognisedLayout(const std::string& bytes, const CPFileSpec& statementFile, bool readAll)
{
    StatementStreams streams(bytes);
    const QLMFoundLayout found = FindLayout(streams, statementFile);
    if (found.layout == nullptr)
        return 0;
    auto reader = MakeReader(found.layout->reader, streams, found.onCSV, IsTextFile(statementFile));
    QLMStatementHeader header;
    QLMStatementLine line;
    if (readAll && reader && reader->ReadHeader(header)) {
        while (reader->ReadLine(line)) {
        }
    }
    if (readAll && found.layout->reader == QLMLayoutReader::kCyberMUT)
        QLMCyberMUTReader(streams.tab).ReadFile({});
    return found.layout->order;
}

bool QLMCompteTelBase::ImportFile(const CPFileSpec& listFile, const CPFileSpec& statementFile, bool monthFirstDefault,
                                  bool interactive)
{
    const State saved = SaveState();
    ImportOutcome outcome;
    // The reading's settings (the filter date, the balance) reach the account's file once its lines are in the
    // list file: a stop between the two brings the lines again at the next reading, never loses them.
    QLMCompteSettingsHold settings(GetCompte());
    try {
        const bool recognised = ImportFileUnguarded(listFile, statementFile, monthFirstDefault, interactive, outcome);
        settings.Release();
        if (interactive)
            SayImportOutcome(statementFile, recognised, outcome);
        return recognised;
    } catch (const CPException& e) {
        RestoreState(saved);
        settings.Release();
        if (e.GetCode() != 0)
            CPShowErrorAlert(e.GetCode(), e.GetMessage());
    } catch (const CPErrorCode& code) {
        RestoreState(saved);
        settings.Release();
        if (code != 0)
            CPShowErrorAlert(code, CPPString(kAppErrorsList, kInternetImportItem));
    } catch (...) {
        RestoreState(saved);
        settings.Release();
        CPShowAlertFromList(kAppErrorsList, kInternetImportItem);
    }
    return false;
}

void QLMCompteTelBase::SayImportOutcome(const CPFileSpec& statementFile, bool recognised,
                                        const ImportOutcome& outcome)
{
    Str255 name, message;
    if (outcome.unknown) {
        CPUTF8StringToPString(CPGetUTF8FileName(statementFile, true), name);
        CPGetIndString(kTelTexts, kUnknownFileItem, message);
        CPReplaceCaretParams(message, name, nullptr);
        CPShowAlert(message);
        return;
    }
    if (!recognised && !outcome.readSomething)
        CPShowAlertFromList(kQLMLibErrorsList, kQLMImportProblemItem);
    if (outcome.passedOver > 0) {
        Str255 count, date;
        CPNumToPString(outcome.passedOver, count);
        CPDateToLocalePString(outcome.filterDate, date);
        CPGetIndString(kTelTexts, outcome.passedOver == 1 ? kPassedOverLineItem : kPassedOverLinesItem, message);
        CPReplaceCaretParams(message, count, date);
        // The reading went well: what it left is told beside it.
        CPShowNote(message);
    }
}

bool QLMCompteTelBase::ImportFileUnguarded(const CPFileSpec& listFile, const CPFileSpec& statementFile,
                                           bool monthFirstDefault, bool interactive, ImportOutcome& outcome)
{
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);

    // An archive: its first file is read in its place.
    CPFileSpec working = statementFile;
    QLMExtractedCopy extracted;
    static const unsigned char kZip[] = "\x04.zip";
    if (CPFileNameEndsWith(statementFile, kZip, false)) {
        uint64_t unpacked = 0;
        CPFileSpec copy;
        if (CPUnzipSingleFile(statementFile, kMaxUnpacked, copy, unpacked)) {
            extracted.Set(copy);
            working = copy;
        } else if (unpacked > kMaxUnpacked) {
            throw std::length_error("archive too large");
        }
    }
    const auto bytes = CPReadWholeFile(CPFileSpecToUTF8Path(working));
    if (!bytes)
        throw CPException(kCPErrNotFound, kAppErrorsList, kInternetImportItem);
    StatementStreams streams(*bytes);
    const QLMFoundLayout found = FindLayout(streams, working);
    // Read as QIF, a bank's CSV of no known layout would be refused for its "D" of "Date":
    // such a file is told apart before anything changes.
    if (found.layout == nullptr && !HoldsQIFRecordEnd(*bytes)) {
        outcome.unknown = true;
        return false;
    }

    // The list as it will be written: rewritten (done lines dropped), the
    // new lines appended, the whole written at once at the end.
    const std::string listPath = CPFileSpecToUTF8Path(listFile);
    const std::string before = CPReadWholeFile(listPath).value_or(std::string());
    CPHandleStream list;
    // No layout nor list line takes fewer bytes than this: the room for the
    // list's lines and the new ones is taken once instead of growing
    // (untouched room costs no memory; every page a copy touches does).
    constexpr size_t kShortestLine = 16;
    fLines.reserve(std::min<size_t>((before.size() + bytes->size()) / kShortestLine, size_t(1) << 21));
    // A list line is seldom longer than the statement's own bytes for it.
    list.Reserve(uint32_t(std::min<uint64_t>(uint64_t(before.size()) + bytes->size(), UINT32_MAX)));
    {
        CPHandleStream present;
        present.WriteBytes(before.data(), uint32_t(before.size()));
        ApplyPendingIds();
        fPending.clear();
        std::string rewritten;
        if (!RewriteList(present, rewritten))
            rewritten = before;
        list.WriteBytes(rewritten.data(), uint32_t(rewritten.size()));
        // The lines now stand where the rewrite put them.
        ReadList(list);
    }

    QLMStatementConverter converter(*this, list, interactive);
    converter.SetSource(CPGetUTF8FileName(statementFile, true), streams.raw);
    bool recognised = false;
    try {
        LineBatch batch(*this);
        if (found.layout != nullptr) {
            recognised = true;
            switch (found.layout->reader) {
            case QLMLayoutReader::kQIF: {
                QLMQIFOptions options = found.qif;
                options.swapDayMonth = options.swapDayMonth || prefs.Get(QLMCompteInternetPrefs::americanDates) != 0;
                converter.ConvertQIF(streams.tab, options);
                break;
            }
            case QLMLayoutReader::kOFX: converter.ConvertOFX(streams.tab, streams.utf8); break;
            case QLMLayoutReader::kCyberMUT: converter.ConvertCyberMUT(streams.tab); break;
            default: {
                // The converter's reader sets the layout's separator again.
                auto reader = MakeReader(found.layout->reader, streams, found.onCSV, IsTextFile(working));
                converter.Convert(*reader, *found.layout);
            }
            }
        }
        if (!recognised) {
            QLMQIFOptions options;
            options.swapDayMonth = monthFirstDefault;
            if (streams.utf8)
                options.charset = QLMQIFReader::kCharsetUTF8;
            converter.ConvertUnrecognised(streams.tab, options);
        }
    } catch (const CPException& e) {
        // A reader's refusal says where the file holds what it refused.
        if (!QLMIsReadingRefusal(e))
            throw;
        converter.Refuse(e.GetMessage());
    }
    outcome.readSomething = converter.CountWritten() > 0;
    outcome.passedOver = converter.CountPassedOver();
    outcome.filterDate = converter.GetFilterDate();

    const std::string_view after = BytesOfStream(list);
    if ((after != before || !CPFileExists(listFile)) && !CPWriteFileAtomically(listPath, after))
        throw CPException(kCPErrNotFound, kAppErrorsList, kInternetImportItem);
    // Only a file that a layout read to its end without error goes.
    if (recognised && prefs.Get(QLMCompteInternetPrefs::deleteImportFile) != 0)
        CPDeleteFile(working);
    // The lines in memory are those of the file just written: the rewrite
    // was read back and every new line inserted as it was appended.
    BuildShownLines();
    return recognised;
}
