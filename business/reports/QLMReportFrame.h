// The frame the group's printed reports share: the accounts of a choice,
// the page header and footer, and the pages laid out once.
//
// Invariant: the page count is the number of pages the drawing makes. The
// layout draws every page with no environment, keeping where each page
// starts (its first item and the running totals); drawing a page starts
// from what was kept for it, so a page drawn alone (a print range from page
// 3) shows its own items and totals, and printing gives what the preview
// showed.
#pragma once

#include "core/CPPString.h"
#include "group/QLMUserServices.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPPrintHandler.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QLMCompte;
struct Operation;
struct SousOperation;
class QLMUserPreferences;

// The open accounts of a choice: 1 those with the `pro` flag, 0 and 2 every
// account of the group, any other none; accounts not open are skipped.
void QLMForEachReportAccount(QLMUserPreferences& group, uint8_t choice, const std::function<void(QLMCompte&)>& visit);
// Every operation of the account with its position, then each of its sub-operations (sous null for the
// operation's own part); an operation skip refuses is passed over with its sub-operations.
void QLMForEachOperationPart(QLMCompte& compte, const std::function<bool(const Operation&)>& skip,
                             const std::function<void(const Operation& op, uint32_t position, const SousOperation* sous,
                                                      uint32_t sousPosition)>& visit);
// The company of the group's address, or the group's name when it has none, as the reports' headers show it.
void QLMGetReportCompanyName(const QLMUserPreferences& group, StringPtr out);
// Opens the accounts of a choice that are not open yet: 1 those with the `pro` flag, 2 all.
void QLMOpenReportAccounts(QLMUserPreferences& group, uint8_t choice);
// Replaces in text (at most 255 bytes) the first "^" + first by firstValue, then
// the first "^" + second by secondValue, each clipped; a text of 0 or 1 byte stays.
void ReplaceNumberedParams(StringPtr text, char first, ConstStringPtr firstValue, char second,
                           ConstStringPtr secondValue);

struct QLMReportFrameSizes {
    int16_t companySize = 9;
    int16_t dateSize = 9;
    int16_t footerSize = 9;
};

class QLMReportFrame : public CPPrintable, public CPPrintHandler {
public:
    static constexpr int16_t kBodyTop = 25;
    static constexpr int16_t kBold = 1;
    // Module kinds of the accounts a choice opens: those with the `pro` flag, all.
    static constexpr uint8_t kProAccounts = 12;
    static constexpr uint8_t kAllAccounts = 1;
    static constexpr int16_t kBodyBottom = 20;

    QLMReportFrame(QLMUserPreferences& group, const CPPrintFormat* format, QLMReportFrameSizes sizes);

    // Gathers and sorts the items, then lays the pages out.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    // The page of the number given, from where the layout started it.
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    int16_t CountPages() const { return int16_t(fPageStarts.size()); }

protected:
    // Where a page starts, as the report keeps it.
    struct Cursor {
        size_t next = 0;
        bool started = false;
        std::vector<double> totals;
        std::vector<int32_t> keys;
    };
    virtual void GatherItems(const Rect& pageRect) = 0;
    virtual size_t CountItems() const = 0;
    // Draws on env (null: measures only) what the page takes from the cursor, advancing it.
    virtual void DrawBody(CPGraphicEnv* env, const Rect& pageRect, Cursor& cursor) = 0;
    // The report title with its dates, as the header draws it.
    virtual void GetTitle(StringPtr out) const = 0;
    // The footer's text, "^1" the page number.
    virtual void GetFooterFormat(StringPtr out) const = 0;

    QLMUserPreferences& GetGroup() const { return fGroup; }
    int16_t GetFont() const { return fFont; }
    static constexpr int16_t kBaseSize = 8;
    // An amount as the group writes it.
    void AmountText(double value, StringPtr out) const;
    // The body's font, and a band's frame across the page; without an environment (the layout) nothing.
    void SetBodyFont(CPGraphicEnv* env, int16_t size, bool bold) const
    {
        if (env)
            env->SetFont(fFont, size, bold ? kBold : 0, 0);
    }
    static void StrokeBand(CPGraphicEnv* env, const Rect& page, int top, int bottom)
    {
        if (env)
            env->FrameRect(Rect{int16_t(top), page.left, int16_t(bottom), page.right});
    }

private:
    void DrawHeader(CPGraphicEnv& env, const Rect& pageRect, int16_t number);

    QLMUserPreferences& fGroup;
    QLMReportFrameSizes fSizes;
    int16_t fFont;
    std::vector<Cursor> fPageStarts;
};

// The group's factory of one kind of report, which the entry installs:
// options are the report's Infos (null: the defaults), the print format a
// CPPrintFormat the caller keeps while the report lives. Any other kind makes nothing.
template <class Report, class Infos, QLMUserReportKind Kind>
class QLMReportMaker_T : public QLMUserReportMaker {
public:
    std::unique_ptr<QLMUserReport> NewReport(QLMUserReportKind kind, QLMUserPreferences& group, const void* options,
                                             const void* printFormat) override
    {
        if (kind != Kind)
            return nullptr;
        const auto* format = static_cast<const CPPrintFormat*>(printFormat);
        if (!options)
            return std::make_unique<Report>(group, format);
        return std::make_unique<Report>(group, *static_cast<const Infos*>(options), format);
    }
};
