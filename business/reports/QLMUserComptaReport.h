// What the journals, the general ledger and the trial balance share: their
// parameters, their title and footer from their string list, no page without
// a line, and the pagination's room, where a block that does not fit what is
// left of the page begins a new one.
#pragma once

#include "business/reports/QLMReportFrame.h"
#include "group/QLMUserServices.h"
#include "records/QLMExportComptableInfosRecords.h"

// The room left on the page while the blocks are laid out.
class QLMReportPageRoom {
public:
    explicit QLMReportPageRoom(const Rect& pageRect) : fUsable(pageRect.bottom - pageRect.top - 45) {}
    // Places a block of height h: true when it begins a page (forced or not fitting).
    bool Place(int32_t h, bool force);
    // The gap after a total.
    void Gap(int32_t h) { fSpace -= h; }

private:
    int32_t fUsable;
    int32_t fSpace = 0;
};

class QLMUserComptaReport : public QLMReportFrame, public QLMUserReport {
public:
    // The default parameters.
    QLMUserComptaReport(QLMUserPreferences& group, const CPPrintFormat* format, int16_t strings);
    // Opens the accounts the parameters walk.
    QLMUserComptaReport(QLMUserPreferences& group, const QLMExportComptableInfos& params, const CPPrintFormat* format,
                        int16_t strings);

    void SetInfos(const QLMExportComptableInfos& params) { fParams = params; }
    const QLMExportComptableInfos& GetInfos() const { return fParams; }
    void Print() override { CPPrintHandler::Print(true); }
    // A report without line has no page.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;

protected:
    void GetTitle(StringPtr out) const override;
    void GetFooterFormat(StringPtr out) const override;
    int16_t GetStrings() const { return fStrings; }
    void Font(CPGraphicEnv* env, int16_t size, bool bold) const;
    static void Box(CPGraphicEnv* env, const Rect& pageRect, int top, int bottom);

    QLMExportComptableInfos fParams;

private:
    int16_t fStrings;
};
