/*
 * Fills the chart-of-accounts grid on demand: text, colour, style and alignment of a cell are
 * worked out from QLMUserPlan at each call, and the table itself holds only a buffer and the
 * current line. PrepareLine sets that line, and the cell and mark methods then fall back on it.
 * The row and column headers ask the same module for their counts and items, so they stay in step
 * with the cells. When the module says its accounts were loaded or cleared, the table marks its
 * contents as changed.
 */
#include "business/analysis/QLMUserPlanTable.h"

#include "account/QLMCompte.h"
#include "business/analysis/QLMUserPlan.h"
#include "core/CPFilePath.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <string>

namespace {

constexpr int16_t kCellTexts = 625, kQuestionMark = 10, kMissing = 11;
constexpr uint8_t kItalic = 2;
constexpr CPRGBColor kRed{0xDD6B, 0x08C2, 0x06A2};

void SetText(StringPtr text, std::string_view value)
{
    if (text)
        CPSetPString(text, value);
}

void SetListText(StringPtr text, int16_t index)
{
    if (text)
        GetAppListString(kCellTexts, index, text);
}

} // namespace

QLMUserPlanTable::QLMUserPlanTable(QLMUserPreferences& group, QLMUserPlan& module) : fGroup(group), fModule(module)
{
    SetCache(&fBuffer);
    module.AddListener(this, true);
}

// Members are destroyed before base classes, so the cache is detached here, before fBuffer goes
// and while the CPTable base still lives.
QLMUserPlanTable::~QLMUserPlanTable() { SetCache(nullptr); }

void QLMUserPlanTable::GetDefaultFormat(int16_t& decimals, bool& grouping) const
{
    decimals = fGroup.GetDecimals();
    grouping = fGroup.UsesThousandsSeparator();
}

void QLMUserPlanTable::PrepareLine(int16_t line) { fLine = line; }

void QLMUserPlanTable::GetCellText(int16_t line, int16_t column, int16_t, StringPtr text, RGBColor* colour,
                                   uint8_t* style, uint8_t* align)
{
    // Each output may be null and gets its plain default first, so the early returns below leave a
    // blank, left-aligned cell.
    if (text)
        text[0] = 0;
    if (colour)
        *colour = CPRGBColor{};
    if (style)
        *style = 0;
    if (align)
        *align = kCPTableAlignLeft;
    // A line of 0 or less means the row last given to PrepareLine.
    const QLMPlanItem* item = fModule.GetItem(line > 0 ? line : fLine);
    if (!item)
        return;
    // Title rows stay blank, except that a kPlanBanque one shows the bank number of the column's
    // account. A column without an account stays blank there too.
    if (item->isHeader) {
        if (item->kind != kPlanBanque)
            return;
        QLMCompte* compte = fModule.GetColumnAccount(column);
        if (!compte)
            return;
        QLMExportComptableInfos infos;
        InitQLMExportComptableInfos(infos, false);
        compte->GetExportComptableInfos(infos);
        const CPComptaCompte banque = infos.Get(QLMExportComptableInfos::compteBanque);
        const std::string_view number = banque.TextView(CPComptaCompte::numero);
        if (number.empty()) {
            SetListText(text, kQuestionMark);
            if (align)
                *align = kCPTableAlignCentre;
        } else {
            SetText(text, number);
        }
        return;
    }
    std::string number;
    // There are three outcomes: false gives the kMissing text, true with an empty number gives the
    // question mark, and anything else is shown as it is.
    if (!fModule.GetNumber(*item, column, number)) {
        SetListText(text, kMissing);
        if (align)
            *align = kCPTableAlignCentre;
        return;
    }
    if (number.empty()) {
        SetListText(text, kQuestionMark);
        if (align)
            *align = kCPTableAlignCentre;
    } else {
        SetText(text, number);
    }
    if (colour && fModule.DiffersFromItem(*item, column))
        *colour = kRed;
    // The number alone does not tell whether to use italics, so the category is read from the
    // column's own set. FindRecord has to come before TryReadResource because it supplies the id.
    // One of the two flags is enough, and a failed lookup leaves the style plain.
    if (style && item->IsCategorie()) {
        ResID id = 0;
        Categorie c;
        CPResourceSet* set = fModule.GetColumnSet(*item, column);
        if (set && fModule.FindRecord(*item, column, id) && set->TryReadResource(id, &c, int32_t(sizeof c)) &&
            (c.Get(Categorie::dontExportTiers) || c.Get(Categorie::dontExportAchatVente)))
            *style = kItalic;
    }
}

void QLMUserPlanTable::GetCellMarkText(int16_t, StringPtr text, RGBColor*)
{
    // No line is passed in, so PrepareLine must have run for the row first.
    if (const QLMPlanItem* item = fModule.GetItem(fLine))
        SetText(text, item->name);
    else if (text)
        text[0] = 0;
}

CPCellViewer* QLMUserPlanTable::GetCellViewer(int16_t line, int16_t column, int16_t, bool)
{
    fModule.OpenCell(line, column);
    return nullptr;
}

void QLMUserPlanTable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster == &fModule && code == kQLMUserModuleMessage &&
        (subCode == kUserModuleAccountsCleared || subCode == kUserModuleAccountsLoaded))
        ContentsChanged();
}

// ---------------------------------------------------------------------------

QLMUserPlanColumns::QLMUserPlanColumns(CPTable* table, QLMUserPreferences& group, QLMUserPlan& module)
    : CPTableHeader(table, false), fGroup(group), fModule(module)
{
}

int16_t QLMUserPlanColumns::CountItems() { return fModule.CountColumns(); }

StringPtr QLMUserPlanColumns::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    if (isExtra)
        *isExtra = false;
    text[0] = 0;
    if (index == 1) {
        fGroup.GetFileName(text);
        return text;
    }
    int16_t position = 0;
    CPFileSpec spec;
    // Column 1 is the group, so index - 1 is the rank among accounts of kKind: column 3 asks for
    // the second one. The position found is what GetCompteFileSpec needs. If either call fails,
    // the title stays empty.
    if (fGroup.GetCompteOfKind(int16_t(index - 1), QLMUserPlan::kKind, position) &&
        fGroup.GetCompteFileSpec(position, spec, false))
        CPGetFileName(spec, text, true);
    return text;
}

// ---------------------------------------------------------------------------

QLMUserPlanRows::QLMUserPlanRows(CPTable* table, QLMUserPreferences& group, QLMUserPlan& module)
    : CPTableHeader(table, true), fGroup(group), fModule(module)
{
}

int16_t QLMUserPlanRows::CountItems() { return int16_t(fModule.GetItems().size()); }

StringPtr QLMUserPlanRows::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    if (isExtra)
        *isExtra = false;
    if (const QLMPlanItem* item = fModule.GetItem(index))
        CPSetPString(text, item->name);
    else
        text[0] = 0;
    return text;
}

bool QLMUserPlanRows::HasSeparator(int16_t index)
{
    const QLMPlanItem* item = fModule.GetItem(index);
    return item && item->isHeader;
}

bool QLMUserPlanRows::IsBold(int16_t index) const
{
    // This is the same test as in HasSeparator, so bold names and separators mark the same rows.
    // An index without an item gives false.
    const QLMPlanItem* item = fModule.GetItem(index);
    return item && item->isHeader;
}
