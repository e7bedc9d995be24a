// The accounting file the group prints for its accountant at the end of a
// year: a cover with the group's identity and the accountant's, then the
// pages its options choose, in a fixed order (the letter, the list of
// documents and its forms, the four VAT adjustment forms). The file holds
// no figure: a questionnaire framed with the group's name and the year.
//
// Invariant: the pages chosen follow from the infos record alone, so a page
// printed alone (a print range) is the same page as in the whole file.
#pragma once

#include "business/reports/QLMPagesDossierComptableDoc.h"
#include "business/reports/QLMReportFrame.h"
#include "group/QLMUserServices.h"
#include "ui/CPPrintHandler.h"

#include <array>
#include <memory>
#include <vector>

class QLMDossierComptable : public CPPrintable, public CPPrintHandler, public QLMUserReport {
public:
    static constexpr size_t kPages = 12;

    // On the group's stored infos.
    QLMDossierComptable(QLMUserPreferences& group, const CPPrintFormat* format);
    QLMDossierComptable(QLMUserPreferences& group, const QLMDossierComptableInfos& infos,
                        const CPPrintFormat* format);
    // The pages keep the infos of the file they belong to.
    QLMDossierComptable(const QLMDossierComptable&) = delete;
    QLMDossierComptable& operator=(const QLMDossierComptable&) = delete;

    // The cover and the chosen pages, side by side on one row.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    // Page 1 the cover, page n the (n - 1)-th chosen page.
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    void Print() override { CPPrintHandler::Print(true); }

    const QLMDossierComptableInfos& GetInfos() const { return fInfos; }
    // The chosen page of that number (2 and up) of the file; null for the cover or past the last.
    QLMPagesDossierComptableDoc* GetChosenPage(int16_t number);
    int16_t CountPages();

private:
    void Build();
    void ChoosePages();
    void DrawCoverPage(CPGraphicEnv& env, const Rect& r) const;

    QLMUserPreferences& fGroup;
    QLMDossierComptableInfos fInfos;
    int16_t fFont;
    // In print order: the letter, the list of documents, the forms of the table.
    std::vector<std::unique_ptr<QLMPagesDossierComptableDoc>> fPages;
    std::array<int16_t, kPages> fFlags{};
};

// The group's factory of the accounting file (QLMUserReportKind::kDossierComptable).
class QLMDossierComptableMaker
    : public QLMReportMaker_T<QLMDossierComptable, QLMDossierComptableInfos, QLMUserReportKind::kDossierComptable> {};
