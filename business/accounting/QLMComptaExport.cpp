/*
 * Runs every account through one writer and hands the bytes to a callback as they come. Both entry
 * points share Produce: one gathers the bytes in memory, the other in a temporary file. A reported
 * problem stops the output but not the remaining builds, so the report covers every account. Bytes
 * may already have gone out by then, which is why both callers keep them apart until Produce
 * answers true.
 */
#include "business/accounting/QLMComptaExport.h"

#include "account/QLMCompte.h"
#include "business/accounting/QLMComptaFormats.h"
#include "core/CPAtomicFile.h"
#include "records/QLMExportComptableInfos.h"

#include <functional>

namespace {

// Builds every account's lines and gives the file's bytes to write as they
// come; once a build reported a problem nothing more is written.
// entries: how many lines the builds gave.
bool Produce(std::span<QLMCompte* const> comptes, bool ownBank, const QLMExportComptableInfos& settings,
             const CPComptaColumns* columns, unsigned char decimal,
             const std::function<void(std::string_view)>& write, QLMComptaReport& report, size_t& entries)
{
    // A code the table lacks gives null here and is then exported as double entry.
    const QLMComptaFormat* format = QLMFindComptaFormat(settings.Get(QLMExportComptableInfos::formatEcritures));
    const bool book = format && format->book;
    // Each account's own settings, read once: the writer names every bank journal before any line.
    std::vector<QLMExportComptableInfos> own;
    std::vector<std::string> bankJournals;
    if (ownBank)
        for (QLMCompte* compte : comptes) {
            InitQLMExportComptableInfos(own.emplace_back(), false);
            compte->GetExportComptableInfos(own.back());
            bankJournals.emplace_back(own.back().TextView(QLMExportComptableInfos::journalANBanque));
        }
    CPComptaEcrituresWriter writer(settings, decimal, columns);
    writer.SetBankJournals(std::move(bankJournals));
    bool built = true;
    entries = 0;
    // built falls only once an account's build has returned, so a failing account's lines still go
    // out as they come. With three accounts and the second failing, the third is built for the
    // report and the count alone.
    const auto give = [&](const std::string& bytes) {
        if (built && !bytes.empty())
            write(bytes);
    };
    give(writer.Begin());
    // One copy serves all accounts: each turn overwrites the same fields, so no account inherits
    // the previous one's bank journal.
    QLMExportComptableInfos working = settings;
    for (size_t i = 0; i < comptes.size(); ++i) {
        if (ownBank) {
            working.SetText(QLMExportComptableInfos::journalANBanque,
                            own[i].TextView(QLMExportComptableInfos::journalANBanque));
            if (!book)
                working.Set(QLMExportComptableInfos::compteBanque, own[i].Get(QLMExportComptableInfos::compteBanque));
        }
        const bool ok =
            book ? QLMStreamDepensesRecettes(
                       *comptes[i], nullptr, working,
                       [&](std::span<const CPComptaDepenseRecette> lines) {
                           entries += lines.size();
                           give(writer.Add(lines));
                       },
                       report)
                 : QLMStreamEcrituresComptables(
                       *comptes[i], nullptr, working,
                       [&](std::span<const CPComptaEcriture> lines) {
                           entries += lines.size();
                           give(writer.Add(lines));
                       },
                       report);
        built = ok && built;
    }
    if (!built)
        return false;
    // The writer may still hold lines back, as it does for the FEC, so the file is complete only
    // after this call.
    writer.End(write);
    return true;
}

} // namespace

bool QLMBuildComptaFile(std::span<QLMCompte* const> comptes, bool ownBank, const QLMExportComptableInfos& settings,
                        const CPComptaColumns* columns, unsigned char decimal, std::string& out,
                        QLMComptaReport& report)
{
    // out changes only on success. Having no entry is no failure here: the result is then whatever
    // the writer gives without lines.
    std::string bytes;
    size_t entries = 0;
    if (!Produce(comptes, ownBank, settings, columns, decimal, [&bytes](std::string_view b) { bytes += b; }, report,
                 entries))
        return false;
    out = std::move(bytes);
    return true;
}

QLMComptaExportResult QLMRunComptaExport(std::span<QLMCompte* const> comptes, bool ownBank,
                                         const QLMExportComptableInfos& settings, const CPComptaColumns* columns,
                                         unsigned char decimal, const std::string& utf8Path, QLMComptaReport& report)
{
    // Written to a temporary as built: a failed build or write, or no entry, leaves the file of that name as it was.
    CPAtomicFileWriter file;
    // A failed open does not stop the builds, so the report is filled all the same. Build problems
    // and an empty export are answered first; a write failure is the last case.
    const bool opened = file.Open(utf8Path);
    size_t entries = 0;
    if (!Produce(comptes, ownBank, settings, columns, decimal, [&file](std::string_view b) { file.Write(b); }, report,
                 entries))
        return QLMComptaExportResult::kBuildFailed;
    if (entries == 0)
        return QLMComptaExportResult::kNothingExported;
    return opened && file.Commit() ? QLMComptaExportResult::kWritten : QLMComptaExportResult::kWriteFailed;
}
