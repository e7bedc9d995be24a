#include "business/accounting/QLMComptaExport.h"

#include "account/QLMCompte.h"
#include "business/accounting/QLMComptaFormats.h"
#include "core/CPAtomicFile.h"
#include "records/QLMExportComptableInfos.h"

bool QLMBuildComptaFile(std::span<QLMCompte* const> comptes, bool ownBank, const QLMExportComptableInfos& settings,
                        const CPComptaColumns* columns, unsigned char decimal, std::string& out,
                        QLMComptaReport& report)
{
    const QLMComptaFormat* format = QLMFindComptaFormat(settings.Get(QLMExportComptableInfos::formatEcritures));
    const bool book = format && format->book;
    std::vector<CPComptaEcriture> ecritures;
    std::vector<CPComptaDepenseRecette> lignes;
    bool built = true;
    QLMExportComptableInfos working = settings;
    std::vector<std::string> bankJournals;
    for (QLMCompte* compte : comptes) {
        if (ownBank) {
            QLMExportComptableInfos own;
            InitQLMExportComptableInfos(own, false);
            compte->GetExportComptableInfos(own);
            working.SetText(QLMExportComptableInfos::journalANBanque,
                            own.TextView(QLMExportComptableInfos::journalANBanque));
            bankJournals.emplace_back(working.TextView(QLMExportComptableInfos::journalANBanque));
            if (!book)
                working.Set(QLMExportComptableInfos::compteBanque, own.Get(QLMExportComptableInfos::compteBanque));
        }
        built = (book ? QLMBuildDepensesRecettes(*compte, working, lignes, report)
                      : QLMBuildEcrituresComptables(*compte, working, ecritures, report)) &&
                built;
    }
    if (!built)
        return false;
    CPComptaEcrituresWriter writer(settings, decimal, columns);
    writer.SetBankJournals(std::move(bankJournals));
    out = book ? writer.WriteDepensesRecettes(lignes) : writer.WriteEcritures(ecritures);
    return true;
}

QLMComptaExportResult QLMRunComptaExport(std::span<QLMCompte* const> comptes, bool ownBank,
                                         const QLMExportComptableInfos& settings, const CPComptaColumns* columns,
                                         unsigned char decimal, const std::string& utf8Path, QLMComptaReport& report)
{
    std::string bytes;
    if (!QLMBuildComptaFile(comptes, ownBank, settings, columns, decimal, bytes, report))
        return QLMComptaExportResult::kBuildFailed;
    return CPWriteFileAtomically(utf8Path, bytes) ? QLMComptaExportResult::kWritten
                                                  : QLMComptaExportResult::kWriteFailed;
}
