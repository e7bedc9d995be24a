// Security quotes of an account: the quotes text file (tab/CR, name, code,
// buying and selling price a line), the linked file read at opening, and the
// update of each security through the securities web access.
#include "account/QLMCompte.h"
#include "account/QLMStockExchangeAccess.h"
#include "core/CPAlerts.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPStoredFileRef.h"
#include "storage/CPTabCrStream.h"

#include <memory>
#include <vector>

namespace {

// The access is borrowed: nothing here creates or deletes it, so whoever sets it has to keep it
// alive while it is set. It is null until then.
QLMStockExchangeAccess* gAccess = nullptr;

constexpr int16_t kFormatErrorList = 351;
constexpr int16_t kFormatErrorItem = 15; // "Erreur de format de fichier de mise à jour des cours !"
constexpr int16_t kLocateTitle = 61;     // list 353: "Fichier de mise à jour des cours"
constexpr int16_t kWebList = 439;
// UpdateAllTitresQuotes picks among these by the number of failed securities and by whether one of
// them gave an error text.
enum : int16_t { kOneErrorWithText = 16, kOneError = 17, kErrorsWithText = 18, kErrors = 19 };
constexpr const char* kNoScriptURL = "Impossible d'obtenir l'URL du script de mise à jour des titres.";
constexpr const char* kNoInfosScriptURL = "Impossible d'obtenir l'URL du script d'informations sur les titres.";
constexpr const char* kCacheFolderName = "Quillmont Vuvudoreve";
constexpr int32_t kScriptMaxAge = 86400;
constexpr OSType kTextType = CPFourCC("TEXT");
constexpr OSType kTextCreator = CPFourCC("ttxt");
constexpr int16_t kWebLogList = 425;
constexpr int16_t kWebLogPrompt = 52; // "Fichier de suivi de connexion :"
constexpr const char* kWebLogName = "Log.txt";

bool CodeMatches(ConstStringPtr code, const Titre& titre)
{
    const std::string_view text = CPPStringView(code);
    const std::string_view sicovam = titre.TextView(Titre::codeSICOVAM);
    const std::string_view isin = titre.TextView(Titre::codeISIN);
    // An empty code never matches, so a security without codes is not taken for a line whose code
    // is blank. One equal code of the two is enough.
    return (!sicovam.empty() && sicovam == text) || (!isin.empty() && isin == text);
}

struct QuoteLine {
    Str255 name = {0};
    Str255 code = {0};
    double achat = 0.0;
    double vente = 0.0;
};

// Reads every record first: false at a record whose prices do not parse,
// with lines holding the records before it.
bool ReadLines(CPTabCrStream& stream, std::vector<QuoteLine>& lines)
{
    const uint32_t count = stream.CountRecords(false);
    for (uint32_t n = 1; n <= count; ++n) {
        // A record that cannot be reached is passed over and does not count as an error.
        if (!stream.SeekRecord(n))
            continue;
        QuoteLine line;
        Str255 achat, vente;
        bool endOfRecord = false;
        stream.ReadField(line.name, endOfRecord);
        stream.ReadField(line.code, endOfRecord);
        stream.ReadField(achat, endOfRecord);
        stream.ReadField(vente, endOfRecord);
        // Prices as the file writes them: 12,3x or a blank is no price, never 12,30 or 0.
        for (ConstStringPtr price : {achat, vente})
            if (CPPStringView(price).find_first_not_of(' ') == std::string_view::npos)
                return false;
        if (!CPPStringToWrittenNumber(achat, line.achat) || !CPPStringToWrittenNumber(vente, line.vente))
            return false;
        lines.push_back(line);
    }
    return true;
}

} // namespace

QLMStockExchangeAccess* QLMSetStockExchangeAccess(QLMStockExchangeAccess* access)
{
    // Returning the former access lets a caller put it back when done.
    QLMStockExchangeAccess* previous = gAccess;
    gAccess = access;
    return previous;
}

QLMStockExchangeAccess* QLMGetStockExchangeAccess() { return gAccess; }

// True also covers the cases with nothing to do: the update turned off, no linked file, or a file
// that is not resolved. False comes only after the alert has been shown, so a caller needs no
// alert of its own.
bool QLMCompte::UpdateTitresFromLinkedFile(const QLMCompteTitresPrefs& prefs)
{
    const ResID id = prefs.Get(QLMCompteTitresPrefs::autoFileRefID);
    if (!prefs.Get(QLMCompteTitresPrefs::autoUpdate) || id == 0)
        return true;
    Str255 title;
    CPGetIndString(353, kLocateTitle, title);
    CPFileSpec spec;
    if (!ResolveFileRef(id, title, kTextType, true, spec))
        return true;
    if (ReadTitresQuotesFile(spec))
        return true;
    CPShowAlertFromList(kFormatErrorList, kFormatErrorItem);
    return false;
}

// Works in two passes: all lines are parsed into memory, then the securities are written. A bad
// price in the fifth record thus leaves the prices of the first four unwritten, while a bad price
// in the first record ends with true and no change.
bool QLMCompte::ReadTitresQuotesFile(const CPFileSpec& spec)
{
    CPResourceSet* titres = GetTitresSet();
    if (!titres)
        return false;
    std::vector<QuoteLine> lines;
    try {
        CPFileStream file(spec);
        file.Open(kCPReadPermission);
        CPTabCrStream stream(file);
        bool end = false;
        stream.SeekRecord(1);
        // Only the first record is measured; it must have the four columns name, code, buying
        // price and selling price.
        if (stream.CountFields(true, end) < 4)
            return false;
        if (!ReadLines(stream, lines)) {
            // Column titles end the reading at once; a bad price further
            // down is a damaged file, of which nothing is taken.
            if (lines.empty())
                return true;
            return false;
        }
    } catch (const CPException&) {
        return false;
    }
    // One date is taken for the whole file, so the securities updated from it carry the same
    // dateMAJ.
    const CPDate now = CPGetCurrentDate();
    for (const QuoteLine& line : lines) {
        // The name is the key and the code only confirms it. When a name has two accepted lines in
        // the file, the later one overwrites the earlier.
        if (!titres->HasNamedResource(line.name))
            continue;
        const ResID id = titres->GetIdOfName(line.name);
        Titre titre;
        if (!titres->TryReadResource(id, &titre, sizeof(titre)))
            continue;
        // A line without a code is accepted by its name alone; a code that equals neither code of
        // the security rejects the line.
        if (line.code[0] != 0 && !CodeMatches(line.code, titre))
            continue;
        titre.Set(Titre::coursAchat, line.achat);
        titre.Set(Titre::coursVente, line.vente);
        titre.Set(Titre::dateMAJ, now);
        titres->WriteResource(id, &titre, sizeof(titre));
    }
    return true;
}

// Stops at the first security that has the code, so a second one sharing it keeps its old prices.
// A missing set ends the loop at once and gives false.
bool QLMCompte::UpdateTitreByCode(ConstStringPtr code, double achat, double vente, CPDate date)
{
    CPResourceSet* titres = GetTitresSet();
    for (int16_t i = 1; titres && i <= titres->CountResources(); ++i) {
        const ResID id = titres->GetIdAtIndex(i);
        Titre titre;
        if (!titres->TryReadResource(id, &titre, sizeof(titre)) || !CodeMatches(code, titre))
            continue;
        titre.Set(Titre::coursAchat, achat);
        titre.Set(Titre::coursVente, vente);
        titre.Set(Titre::dateMAJ, date);
        titres->WriteResource(id, &titre, sizeof(titre));
        return true;
    }
    return false;
}

bool QLMCompte::WriteTitresQuotesFile(const CPFileSpec& spec)
{
    CPResourceSet* titres = GetTitresSet();
    if (!titres)
        return false;
    // An account without a group writes its prices with 2 decimals and no thousands separator.
    const int16_t decimals = GetGroup() ? GetGroup()->GetDecimals() : 2;
    const bool grouping = GetGroup() && GetGroup()->UsesThousandsSeparator();
    try {
        CPFileStream file(spec);
        if (file.Exists())
            file.Delete();
        file.Create(kTextCreator, kTextType, true, false);
        file.Open(kCPWritePermission);
        CPTabCrStream stream(file);
        for (int16_t i = 1; i <= titres->CountResources(); ++i) {
            const ResID id = titres->GetIdAtIndex(i);
            Titre titre;
            if (!titres->TryReadResource(id, &titre, sizeof(titre)))
                continue;
            Str255 name, code, achat, vente;
            titres->GetResourceName(id, name);
            // The ISIN code goes out when there is one, otherwise the SICOVAM code. Reading
            // accepts either, since CodeMatches compares with both.
            CPCopyPString(titre.TextView(Titre::codeISIN).empty() ? titre.Text(Titre::codeSICOVAM)
                                                               : titre.Text(Titre::codeISIN),
                          code);
            stream.WriteField(name, false);
            stream.WriteField(code, false);
            stream.WriteField(CPNumberToPString(achat, decimals, grouping, titre.Get(Titre::coursAchat)), false);
            stream.WriteField(CPNumberToPString(vente, decimals, grouping, titre.Get(Titre::coursVente)), true);
        }
    } catch (const CPException&) {
        return false;
    }
    return true;
}

namespace {

// The quote script's or the information script's location (up to its last '/') and name, and
// the cache folder; false with the error text when the application has no script.
bool FindTitresScript(QLMCompte& compte, bool infos, StringPtr location, StringPtr name, CPFileSpec& folder,
                      bool& cached, StringPtr outError)
{
    Str255 url;
    QLMCompteContainer* container = compte.GetContainer();
    // A missing container is treated like a missing address: the error text is set and the other
    // results are not filled in.
    if (!container || !(infos ? container->GetTitresInfosScriptURL(url) : container->GetTitresScriptURL(url))) {
        CPUTF8StringToPString(infos ? kNoInfosScriptURL : kNoScriptURL, outError);
        return false;
    }
    const std::string_view whole = CPPStringView(url);
    // Cuts after the last slash: a/b/run gives the location a/b/ and the name run. An address with
    // no slash becomes the name, with an empty location.
    const size_t slash = whole.rfind('/');
    CPSetPString(location, slash == std::string_view::npos ? std::string_view() : whole.substr(0, slash + 1));
    CPSetPString(name, slash == std::string_view::npos ? whole : whole.substr(slash + 1));
    CPFileSpec caches;
    // The cache is optional. When the folder can be neither found nor created, cached is false and
    // the function still returns true, so the run goes on without it.
    cached = false;
    if (CPGetCachesFolder(caches)) {
        CPUTF8PathToFileSpec(CPFileSpecToUTF8Path(caches) + "/" + kCacheFolderName, folder);
        cached = CPFolderExists(folder) || CPCreateFolder(folder);
    }
    return true;
}

// With the Option key held, a securities run writes its trace into a file the user names
// and fetches its script anew; a cancelled panel leaves the run as it would be without.
class ConnectionLog {
public:
    ConnectionLog()
    {
        if (!(CPGetCurrentKeyModifiers() & kCPOptionKey))
            return;
        Str255 message, name;
        CPGetIndString(kWebLogList, kWebLogPrompt, message);
        CPFileSpec spec;
        if (!CPAskFileToSave(message, CPUTF8StringToPString(kWebLogName, name), nullptr, kTextType, spec))
            return;
        try {
            // The stream is handed to fFile only once it is created and open, so an error on the
            // way leaves no half-ready log and the run continues without one.
            auto file = std::make_unique<CPFileStream>(spec);
            if (file->Exists())
                file->Delete();
            file->Create(kTextCreator, kTextType, true, false);
            file->Open(kCPReadWritePermission);
            fFile = std::move(file);
        } catch (const CPException&) {
            fFile.reset();
        }
    }
    // Null when no trace is written. The stream belongs to the log object, so that object has to
    // live until the access call returns.
    CPStream* Stream() const { return fFile.get(); }
    const CPFileSpec* Cache(bool cached, const CPFileSpec& folder) const
    {
        // Passing no folder while a trace is written is what makes the run fetch its script anew.
        // Otherwise the pointer refers to the caller's own folder variable, which must outlive its
        // use.
        return cached && !fFile ? &folder : nullptr;
    }

private:
    std::unique_ptr<CPFileStream> fFile;
};

} // namespace

bool QLMCompte::UpdateTitreQuote(ResID id, StringPtr outError) { return UpdateTitreQuote(id, nullptr, outError); }

namespace {

// The page a securities script shows about the security: the quote script's or the
// information script's, in the web view when one is given.
bool ShowTitrePage(QLMCompte& compte, ResID id, bool infos, CPWebView* view, StringPtr outError)
{
    outError[0] = 0;
    CPResourceSet* titres = compte.GetTitresSet();
    Titre titre;
    if (!titres || !titres->TryReadResource(id, &titre, sizeof(titre)))
        return false;
    // The script looks a security up by its codes.
    if (titre.TextView(Titre::codeSICOVAM).empty() && titre.TextView(Titre::codeISIN).empty())
        return false;
    Str255 location, name;
    CPFileSpec folder;
    bool cached = false;
    if (!FindTitresScript(compte, infos, location, name, folder, cached, outError))
        return false;
    // Without an access the result is false and outError stays empty, so a caller cannot count on
    // a text for every failure.
    QLMStockExchangeAccess* access = QLMGetStockExchangeAccess();
    if (!access)
        return false;
    // Created after the checks, so the file panel can appear only when the access is really going
    // to be called.
    const ConnectionLog log;
    return access->GetTitreInfos(location, name, log.Cache(cached, folder), kScriptMaxAge,
                                 titre.Text(Titre::codeSICOVAM), titre.Text(Titre::codeISIN), view, outError,
                                 log.Stream());
}

} // namespace

bool QLMCompte::UpdateTitreQuote(ResID id, CPWebView* view, StringPtr outError)
{
    outError[0] = 0;
    // The flag is read before it is cleared, and it is used up even when the call then shows a
    // page or fails.
    const bool first = IsFirstQuoteUpdate();
    ClearFirstQuoteUpdate();
    // With a view the page is shown and no price is stored; the result then tells whether the
    // showing succeeded.
    if (view)
        return ShowTitrePage(*this, id, false, view, outError);
    CPResourceSet* titres = GetTitresSet();
    Titre titre;
    if (!titres || !titres->TryReadResource(id, &titre, sizeof(titre)))
        return false;
    if (titre.TextView(Titre::codeSICOVAM).empty() && titre.TextView(Titre::codeISIN).empty()) {
        // The record goes back unchanged and outError stays empty; UpdateAllTitresQuotes
        // recognises this case by the empty codes.
        titres->WriteResource(id, &titre, sizeof(titre));
        return false;
    }
    Str255 location, name;
    CPFileSpec folder;
    bool cached = false;
    if (!FindTitresScript(*this, false, location, name, folder, cached, outError))
        return false;
    double quote = 0.0;
    bool updated = false;
    if (QLMStockExchangeAccess* access = QLMGetStockExchangeAccess()) {
        const ConnectionLog log;
        updated = access->GetQuote(location, name, log.Cache(cached, folder), kScriptMaxAge, first,
                                   titre.Text(Titre::codeSICOVAM), titre.Text(Titre::codeISIN), quote, outError,
                                   log.Stream());
    }
    // Only the selling price and the date change; coursAchat keeps its value. After a failed query
    // the record is written back as it was read.
    if (updated) {
        titre.Set(Titre::coursVente, quote);
        titre.Set(Titre::dateMAJ, CPGetCurrentDate());
    }
    titres->WriteResource(id, &titre, sizeof(titre));
    return updated;
}

bool QLMCompte::GetTitreInfos(ResID id, CPWebView* view, StringPtr outError)
{
    // Unlike UpdateTitreQuote with a view, this uses the information script and leaves the
    // first-update flag alone.
    return ShowTitrePage(*this, id, true, view, outError);
}

// Failures are counted and shown in one alert at the end, so a security that returns false does
// not stop the others.
void QLMCompte::UpdateAllTitresQuotes()
{
    CPResourceSet* titres = GetTitresSet();
    if (!titres)
        return;
    int errors = 0;
    Str255 lastError = {0};
    for (int16_t i = 1; i <= titres->CountResources(); ++i) {
        const ResID id = titres->GetIdAtIndex(i);
        Titre titre;
        if (!titres->TryReadResource(id, &titre, sizeof(titre)))
            continue;
        Str255 error;
        // UpdateTitreQuote empties error before doing anything else, so a text from the previous
        // security cannot be taken for this one's.
        if (UpdateTitreQuote(id, error))
            continue;
        // A security without codes cannot be looked up, so its false result is not counted as an
        // error.
        if (titre.TextView(Titre::codeSICOVAM).empty() && titre.TextView(Titre::codeISIN).empty())
            continue;
        ++errors;
        // The text shown is the last one given.
        if (error[0] != 0)
            CPCopyPString(error, lastError);
    }
    if (errors == 0)
        return;
    Str255 text;
    const bool withText = lastError[0] != 0;
    // Three failures of which one gave a text select kErrorsWithText; a single failure without a
    // text selects kOneError.
    CPGetIndString(kWebList, errors == 1 ? (withText ? kOneErrorWithText : kOneError)
                                          : (withText ? kErrorsWithText : kErrors), text);
    if (withText)
        CPReplaceParam(text, '1', lastError);
    CPShowAlert(text);
}
