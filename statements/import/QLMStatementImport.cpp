// The import of one statement file: an archive unpacked, the layouts' detectors
// asked in their order, the first that recognises the file has its
// converter run, and the list file is written in one step at the end. An
// import is all or nothing: on any error the list file, the lines, the
// settings and the statement file are left as they were.
#include "account/QLMQIFReader.h"
#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPZip.h"
#include "statements/import/QLMCompteTelBase.h"
#include "statements/import/QLMStatementConverter.h"
#include "statements/import/QLMStatementLayouts.h"
#include "statements/readers/QLMCFONB120Reader.h"
#include "statements/readers/QLMCSVTitleReaders.h"
#include "statements/readers/QLMOFXReader.h"
#include "storage/CPCSVStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr int16_t kAppErrorsList = 351, kInternetImportItem = 13;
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

std::string BytesOfStream(CPHandleStream& stream)
{
    Handle h = stream.GetHandle();
    const uint32_t n = stream.GetLength();
    return h != nullptr && n > 0 ? std::string(*h, n) : std::string();
}

// The three streams over the statement file's bytes.
struct StatementStreams {
    explicit StatementStreams(const std::string& bytes) : tab(raw), csv(raw, ';', true)
    {
        raw.WriteBytes(bytes.data(), uint32_t(bytes.size()));
        raw.SetMarker(0, kCPFromStart);
    }
    CPHandleStream raw;
    CPTabCrStream tab;
    CPCSVStream csv;
};

std::unique_ptr<QLMStatementReader> MakeCSVReader(QLMLayoutReader kind, CPCSVStream& csv)
{
    switch (kind) {
    case QLMLayoutReader::kDateOp: return std::make_unique<QLMDateOpCSVReader>(csv);
    case QLMLayoutReader::kExtrait: return std::make_unique<QLMExtraitCSVReader>(csv);
    case QLMLayoutReader::kExtraitDevise: return std::make_unique<QLMExtraitDeviseCSVReader>(csv);
    case QLMLayoutReader::kDebitCreditEUR: return std::make_unique<QLMDebitCreditEURCSVReader>(csv);
    default: return nullptr;
    }
}

} // namespace

struct QLMCompteTelBase::State {
    std::vector<QLMInternetDataItem> lines, shown;
    std::vector<int32_t> pending;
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
    WriteInternetPrefs(state.prefs);
}

bool QLMCompteTelBase::ImportFile(const CPFileSpec& listFile, const CPFileSpec& statementFile, bool monthFirstDefault,
                                  bool interactive)
{
    const State saved = SaveState();
    bool readSomething = false;
    try {
        const bool recognised = ImportFileUnguarded(listFile, statementFile, monthFirstDefault, interactive, readSomething);
        if (!recognised && !readSomething && interactive)
            CPShowAlertFromList(kQLMLibErrorsList, kQLMImportProblemItem);
        return recognised;
    } catch (const CPException& e) {
        RestoreState(saved);
        if (e.GetCode() != 0)
            CPShowErrorAlert(e.GetCode(), e.GetMessage());
    } catch (const CPErrorCode& code) {
        RestoreState(saved);
        if (code != 0)
            CPShowErrorAlert(code, CPPString(kAppErrorsList, kInternetImportItem));
    } catch (...) {
        RestoreState(saved);
        CPShowAlertFromList(kAppErrorsList, kInternetImportItem);
    }
    return false;
}

bool QLMCompteTelBase::ImportFileUnguarded(const CPFileSpec& listFile, const CPFileSpec& statementFile,
                                           bool monthFirstDefault, bool interactive, bool& readSomething)
{
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);

    // An archive: its first file is read in its place.
    CPFileSpec working = statementFile;
    QLMExtractedCopy extracted;
    static const unsigned char kZip[] = "\x04.zip";
    if (CPFileNameEndsWith(statementFile, kZip, false)) {
        uint64_t unpacked = 0;
        if (CPZipUnpackedSize(statementFile, unpacked) && unpacked > kMaxUnpacked)
            throw std::length_error("archive too large");
        CPFileSpec copy;
        if (CPUnzipSingleFile(statementFile, copy)) {
            extracted.Set(copy);
            working = copy;
        }
    }
    const auto bytes = CPReadWholeFile(CPFileSpecToUTF8Path(working));
    if (!bytes)
        throw CPException(kCPErrNotFound, kAppErrorsList, kInternetImportItem);
    StatementStreams streams(*bytes);

    // The list as it will be written: rewritten (done lines dropped), the
    // new lines appended, the whole written at once at the end.
    const std::string listPath = CPFileSpecToUTF8Path(listFile);
    const std::string before = CPReadWholeFile(listPath).value_or(std::string());
    CPHandleStream list;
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

    // No layout gives a line in fewer bytes than this: the lines' room is
    // taken once instead of growing (untouched room costs no memory).
    constexpr size_t kShortestLine = 16;
    fLines.reserve(fLines.size() + std::min<size_t>(bytes->size() / kShortestLine, size_t(1) << 20));

    QLMStatementConverter converter(*this, list, interactive);
    bool recognised = false;
    static const unsigned char kCSV[] = "\x04.csv";
    bool textFile = CPGetFileType(working) == CPFourCC("TEXT");
    static const unsigned char kTxt[] = "\x04.txt";
    textFile = textFile || CPFileNameEndsWith(working, kTxt, false);
    for (const QLMStatementLayout& layout : kQLMStatementLayouts) {
        if (layout.reader == QLMLayoutReader::kNone)
            continue;
        if (layout.nameTest == QLMLayoutName::kCSVExtension && !CPFileNameEndsWith(working, kCSV, false))
            continue;
        if (layout.reader == QLMLayoutReader::kQIF) {
            QLMQIFOptions options;
            int16_t type = 0;
            if (QLMQIFReader::Detect(streams.tab, &type, &options.mode, &options.charset, &options.swapDayMonth,
                                     nullptr)) {
                options.type = type;
                options.swapDayMonth = options.swapDayMonth || prefs.Get(QLMCompteInternetPrefs::americanDates) != 0;
                converter.ConvertQIF(streams.tab, options);
                recognised = true;
                break;
            }
            continue;
        }
        if (layout.reader == QLMLayoutReader::kOFX) {
            if (QLMOFXReader::Detect(streams.tab)) {
                converter.ConvertOFX(streams.tab);
                recognised = true;
                break;
            }
            continue;
        }
        if (layout.reader == QLMLayoutReader::kCFONB120) {
            QLMCFONB120Reader reader(streams.raw, textFile);
            if (reader.Detect()) {
                converter.Convert(reader, layout);
                recognised = true;
                break;
            }
            continue;
        }
        auto reader = MakeCSVReader(layout.reader, streams.csv);
        if (reader && reader->Detect()) {
            // The converter's reader sets the layout's separator again.
            auto converting = MakeCSVReader(layout.reader, streams.csv);
            converter.Convert(*converting, layout);
            recognised = true;
            break;
        }
    }
    if (!recognised) {
        QLMQIFOptions options;
        options.swapDayMonth = monthFirstDefault;
        converter.ConvertQIF(streams.tab, options);
    }
    readSomething = converter.CountWritten() > 0;

    const std::string after = BytesOfStream(list);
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
