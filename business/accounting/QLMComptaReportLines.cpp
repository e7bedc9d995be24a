/*
 * Produces the accounting lines of a report and hands them one by one to a sink, together with
 * where each comes from. Gather first renews the problem report and the result account, which the
 * opening lines need, then emits the openings kept in a file, if that is the setting, and walks
 * the accounts. GatherAccount works on altered copies of the parameters, so fParams stays the same
 * for each account. Problems from the builds pile up in fReport, which OfferReport can save
 * afterwards.
 */
#include "business/accounting/QLMComptaReportLines.h"

#include "account/QLMCompte.h"
#include "account/QLMDocTemplateChooser.h"
#include "business/accounting/QLMANouveauxFile.h"
#include "business/reports/QLMReportFrame.h"
#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/CategorieRecords.h"
#include "records/MontantSet.h"
#include "records/QLMExportComptableInfos.h"
#include "storage/CPAccountingHelpers.h"
#include "storage/CPForEachResource.h"

namespace {

// Positions in the string list given to the constructor: each report's list must hold these texts
// at the same places.
enum : int16_t { kLinesAskReport = 26, kLinesReportPrompt = 27, kLinesReportName = 28, kLinesANouveau = 32, kLinesResultNumber = 33,
                 kLinesResultLabel = 34 };
// Type code of an account of operations outside a bank: it has no bank journal.
constexpr uint8_t kLinesNonBankAccount = 7;
// Dates are counted in seconds here; taking this off a date gives the day before.
constexpr CPDate kLinesOneDay = 86400;

std::string LinesListText(int16_t list, int16_t index)
{
    Str255 text;
    return std::string(CPPStringView(GetAppListString(list, index, text)));
}

} // namespace

QLMComptaReportLines::QLMComptaReportLines(QLMUserPreferences& group, const QLMExportComptableInfos& params,
                                           int16_t strings)
    : fGroup(group), fParams(params), fStrings(strings), fDecimals(group.GetDecimals())
{
}

CPComptaCompte QLMComptaReportLines::MakeResultAccount(QLMUserPreferences& group, int16_t strings)
{
    size_t sum = 0, count = 0;
    CPForEachResource<Categorie>(group.GetCategoriesSet(), [&](const Categorie& c) {
        sum += c.TextView(Categorie::noCompte).size();
        ++count;
        return false;
    });
    // Whole-number average in which a category without a number counts as length 0: lengths 6, 6
    // and 0 give 12 / 3 = 4.
    size_t length = count ? sum / count : 0;
    if (length == 0)
        length = 6; // no category, or none numbered: the usual six characters
    length = std::min<size_t>(length, 9);
    CPComptaCompte out;
    // The temporary string lives until the call ends, so the view cut from it stays valid. A
    // length of 6 turns "120000000" into "120000".
    CPComptaCompteSet(out, std::string_view(LinesListText(strings, kLinesResultNumber)).substr(0, length),
                      LinesListText(strings, kLinesResultLabel));
    return out;
}

// Leaves debit and credit to the caller. The date is the start of the period, whatever the age of
// the amounts, and the journal is the one in fParams, not the account's own.
CPComptaEcriture QLMComptaReportLines::OpeningLine(const CPComptaCompte& compte) const
{
    CPComptaEcriture line;
    line.date = fParams.Get(QLMExportComptableInfos::exportFrom);
    line.journal = CPPString(std::string(fParams.TextView(QLMExportComptableInfos::journalANBanque)).c_str(), 4);
    line.compte = compte;
    line.libelle = CPPString(LinesListText(fStrings, kLinesANouveau).c_str(), 255);
    return line;
}

void QLMComptaReportLines::GatherAccount(QLMCompte& compte, const QLMComptaLineSink& sink, bool& ok)
{
    // p is the common setting with this account's own bank journal and bank account put in.
    QLMExportComptableInfos p = fParams, own;
    InitQLMExportComptableInfos(own, false);
    compte.GetExportComptableInfos(own);
    p.SetText(QLMExportComptableInfos::journalANBanque, own.TextView(QLMExportComptableInfos::journalANBanque));
    p.Set(QLMExportComptableInfos::compteBanque, own.Get(QLMExportComptableInfos::compteBanque));
    // Both kinds of entries are set here whatever fParams says, so the report does not depend on
    // the choices made for an export.
    p.Set(QLMExportComptableInfos::exportAchatVente, uint8_t(1));
    p.Set(QLMExportComptableInfos::exportBanque, uint8_t(compte.GetType() == kLinesNonBankAccount ? 0 : 1));
    // 0 computes the openings here and 1 makes Gather read them from the file; another value gives
    // no opening lines.
    if (fParams.Get(QLMExportComptableInfos::aNouveaux) == 0) {
        MontantSet start;
        compte.GetReport(start);
        const double balance = start.pointe;
        if (!IsZero(balance)) {
            const double amount = CPRoundToDecimals(fDecimals, balance < 0 ? -balance : balance);
            CPComptaCompte banque = p.Get(QLMExportComptableInfos::compteBanque);
            Str255 name;
            compte.GetName(name);
            banque.SetText(CPComptaCompte::nom, name);
            // Two lines of equal amount on opposite sides keep the books balanced: a start of 150
            // debits the bank and credits the result, a start of -150 does the reverse.
            CPComptaEcriture bank = OpeningLine(banque), result = OpeningLine(fResult);
            (balance > 0 ? bank.debit : bank.credit) = amount;
            (balance > 0 ? result.credit : result.debit) = amount;
            sink(bank, QLMComptaLineSource::kOpening);
            sink(result, QLMComptaLineSource::kOpening);
        }
        // Covers date 0 up to the day before the period, so that no entry counts both as opening
        // and as period: a start on 1 January ends this range on 31 December.
        QLMExportComptableInfos earlier = p;
        earlier.Set(QLMExportComptableInfos::exportFrom, CPDate(0));
        earlier.Set(QLMExportComptableInfos::exportUpto, CPDate(fParams.Get(QLMExportComptableInfos::exportFrom) - kLinesOneDay));
        // Streamed, so that no year of lines is held at once.
        ok = QLMStreamEcrituresComptables(
                 compte, nullptr, earlier,
                 [&](std::span<const CPComptaEcriture> lines) {
                     for (const CPComptaEcriture& e : lines) {
                         Str255 number;
                         CPSetPString(number, e.compte.TextView(CPComptaCompte::numero));
                         const int16_t kind = CPGetAccountClass(number);
                         // Each earlier entry gives a line of its own, keeping only its account
                         // and amounts; adding them up is left to the sink.
                         CPComptaEcriture line =
                             OpeningLine(kind == kCPAccountExpense || kind == kCPAccountIncome ? fResult : e.compte);
                         line.debit = CPRoundToDecimals(fDecimals, e.debit);
                         line.credit = CPRoundToDecimals(fDecimals, e.credit);
                         sink(line, QLMComptaLineSource::kOpening);
                     }
                 },
                 fReport) &&
             ok;
    }
    // The build stands before "&& ok" on purpose: the other way round, one failed account would
    // stop the lines of the following ones.
    ok = QLMStreamEcrituresComptables(
             compte, nullptr, p,
             [&](std::span<const CPComptaEcriture> lines) {
                 // Taken by copy, as the span is read-only and the amounts are rounded in place.
                 for (CPComptaEcriture e : lines) {
                     e.debit = CPRoundToDecimals(fDecimals, e.debit);
                     e.credit = CPRoundToDecimals(fDecimals, e.credit);
                     sink(e, QLMComptaLineSource::kPeriod);
                 }
             },
             fReport) &&
         ok;
}

bool QLMComptaReportLines::Gather(const QLMComptaLineSink& sink)
{
    // A fresh report keeps a second call from showing the problems of the first.
    fReport = QLMComptaReport();
    fResult = MakeResultAccount(fGroup, fStrings);
    bool ok = true;
    if (fParams.Get(QLMExportComptableInfos::aNouveaux) == 1) {
        CPFileSpec spec;
        // When no file can be named there are no opening lines, and this alone does not make the
        // result false.
        if (fGroup.MakeOpeningEntriesFileSpec(fParams.Get(QLMExportComptableInfos::exportFrom), spec))
            for (const QLMANouveauxRecord& record : QLMANouveauxFile::Read(spec)) {
                CPComptaEcriture line = OpeningLine(record.compte);
                // Unless LabelFileLines was set, the account's name replaces the opening label.
                if (!fLabelFileLines)
                    line.libelle = CPPString(std::string(record.compte.TextView(CPComptaCompte::nom)).c_str(), 255);
                line.debit = CPRoundToDecimals(fDecimals, record.debit);
                line.credit = CPRoundToDecimals(fDecimals, record.credit);
                sink(line, QLMComptaLineSource::kFile);
            }
    }
    // Accounts come after the file's lines, so the sink has seen all file openings before the
    // first entry of the period.
    QLMForEachReportAccount(fGroup, fParams.Get(QLMExportComptableInfos::whichRudavar),
                            [&](QLMCompte& compte) { GatherAccount(compte, sink, ok); });
    return ok;
}

// Asks without looking at whether the report holds anything; the caller decides when the question
// makes sense.
void QLMComptaReportLines::OfferReport() const
{
    if (!CPAskYesNoFromList(fStrings, kLinesAskReport))
        return;
    Str255 prompt, name, groupName;
    GetAppListString(fStrings, kLinesReportPrompt, prompt);
    GetAppListString(fStrings, kLinesReportName, name);
    fGroup.GetFileName(groupName);
    CPReplaceParam(name, '1', groupName);
    CPFileSpec file;
    // The order matters: nothing is written without a chosen file, and nothing is opened unless
    // the writing succeeded.
    if (CPAskFileToSave(prompt, name, nullptr, CPFourCC("TEXT"), file) &&
        CPWriteFileAtomically(CPFileSpecToUTF8Path(file), fReport.GetUserText()))
        QLMOpenDocumentOrSayWhere(file);
}
