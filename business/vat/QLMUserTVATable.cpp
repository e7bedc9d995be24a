/*
 * Lays out the VAT return as a table with a column per period and a row per visible box, and
 * supplies figures, styles, headers and cell details. Rows shift with the settings, so a row is
 * first turned into a fixed box number, by which value, title, weight and detail are then found. A
 * cell carries up to three values, found, declared and running, and QLMTVAValueKind tells which
 * one an index k means. ComputeCellValue produces the number and GetCellValue adds style and
 * colour. The functions that count rows and values must stay in step with those that map them.
 */
#include "business/vat/QLMUserTVATable.h"

#include "business/vat/QLMUserTVA.h"
#include "business/vat/QLMUserTVADetailFilter.h"
#include "core/CPMoney.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"

#include <string_view>

namespace {

using D = DeclarationTVA;
using P = QLMUserCalculTVAPrefs;


// Amounts override the setting, so figures that are added into box 19 do not go unseen when dom is
// off.
bool ShowsDom(const P& settings, bool hasDomAmounts) { return settings.Get(P::dom) != 0 || hasDomAmounts; }

// Tax as a percentage of its base: 20 on 100 gives 20.0. A base that counts as zero gives 0
// instead of a division by zero.
double Rate(double vat, double base) { return CPAmountIsZero(base) ? 0.0 : vat * 100.0 / base; }

// The group's colours 1 (negative) and 2.
void ColourOf(const QLMUserPreferences& group, double value, RGBColor* colour)
{
    CPRGBColor c;
    // Zero takes colour 2, like positive values. A null colour is accepted, and the caller's
    // colour stays untouched when GetColor returns false.
    if (colour && group.GetColor(value >= 0 ? 2 : 1, c))
        *colour = c;
}

} // namespace

int16_t QLMCountTVARows(const P& settings, bool hasDomAmounts)
{
    const bool taux = settings.Get(P::showTaux) != 0;
    // The 29 boxes less rate boxes 9 and 12 and less the dom boxes 13 to 18 leave 21. With rates
    // and dom both on, 21 + 2 + 4 + 2 gives back 29.
    int16_t count = int16_t(21 + (taux ? 2 : 0));
    if (ShowsDom(settings, hasDomAmounts))
        count = int16_t(count + 4 + (taux ? 2 : 0));
    return count;
}

int16_t QLMTVABoxOfRow(const P& settings, bool hasDomAmounts, int16_t row)
{
    const bool taux = settings.Get(P::showTaux) != 0;
    int16_t r = row;
    // Each step jumps over a hidden rate box and tests the number already shifted, so their order
    // matters. Row 9 becomes box 10; row 11 becomes 12, then 13.
    if (!taux) {
        if (r > 8)
            ++r;
        if (r > 11)
            ++r;
    }
    // The dom boxes 13 to 18 are jumped in one go: without rates, row 11 is 13 by now and ends as
    // box 19, and the last row, 21, ends as box 29.
    if (!ShowsDom(settings, hasDomAmounts))
        return r >= 13 ? int16_t(r + 6) : r;
    // The same jumps for rate boxes 15 and 18: row 13 is 15 by now and becomes 16, while row 15 is
    // 17 and goes through 18 to 19.
    if (!taux) {
        if (r > 14)
            ++r;
        if (r > 17)
            ++r;
    }
    return r;
}

int16_t QLMTVARowOfBox(const P& settings, bool hasDomAmounts, int16_t box)
{
    // Searches the forward mapping instead of inverting it, so the two cannot disagree. A box that
    // is not displayed, such as 9 with rates off, gives 0.
    for (int16_t r = 1, n = QLMCountTVARows(settings, hasDomAmounts); r <= n; ++r)
        if (QLMTVABoxOfRow(settings, hasDomAmounts, r) == box)
            return r;
    return 0;
}

double QLMTVABoxValue(const DeclarationTVA& d, int16_t box, bool isRunning)
{
    switch (box) {
    case 1: return d.Get(D::ventes);
    case 2: return d.Get(D::acquisitionCEE);
    case 3: return d.Get(D::achatPrestationCEE);
    case 4: return d.Get(D::exportHorsCEE);
    case 5: return d.Get(D::livraisonCEE);
    case 6: return d.Get(D::autreOpNonImposable);
    case 7: return d.Get(D::baseN);
    case 8: return d.Get(D::tvaN);
    // Rates are computed from tax and base, not read from the record; the running record gives 0
    // in place of a ratio.
    case 9: return isRunning ? 0.0 : Rate(d.Get(D::tvaN), d.Get(D::baseN));
    case 10: return d.Get(D::baseR);
    case 11: return d.Get(D::tvaR);
    case 12: return isRunning ? 0.0 : Rate(d.Get(D::tvaR), d.Get(D::baseR));
    case 13: return d.Get(D::baseN_dom);
    case 14: return d.Get(D::tvaN_dom);
    case 15: return isRunning ? 0.0 : Rate(d.Get(D::tvaN_dom), d.Get(D::baseN_dom));
    case 16: return d.Get(D::baseR_dom);
    case 17: return d.Get(D::tvaR_dom);
    case 18: return isRunning ? 0.0 : Rate(d.Get(D::tvaR_dom), d.Get(D::baseR_dom));
    // Box 19 adds boxes 8, 11, 14 and 17, and box 23 adds 20 to 22, whereas 25 and 26 are read as
    // stored.
    case 19: return d.Get(D::tvaN) + d.Get(D::tvaR) + d.Get(D::tvaN_dom) + d.Get(D::tvaR_dom);
    case 20: return d.Get(D::tvaDed);
    case 21: return d.Get(D::tvaDedImmo);
    case 22: return d.Get(D::tvaCredit);
    case 23: return d.Get(D::tvaDed) + d.Get(D::tvaDedImmo) + d.Get(D::tvaCredit);
    case 24: return d.Get(D::tvaAcquisitionCEE);
    case 25: return d.Get(D::tvaDue);
    case 26: return d.Get(D::tvaAReverser);
    case 27: return d.Get(D::tvaReversee);
    case 28: return d.Get(D::tvaDemandeRemboursement);
    case 29: return d.Get(D::tvaRemboursee);
    default: return 0.0;
    }
}

bool QLMIsTVABoxBold(int16_t box) { return box == 19 || box == 23 || box == 25 || box == 26 || box == 27; }

bool QLMIsTVABoxGroupStart(int16_t box)
{
    return box == 7 || box == 13 || box == 20 || box == 25 || box == 26 || box == 28;
}

int16_t QLMCountTVAValues(const P& settings)
{
    // The found value is always counted: both settings on give 3, both off give 2 + 0 - 1 = 1.
    return int16_t(2 + (settings.Get(P::showEncours) ? 1 : 0) - (settings.Get(P::showDeclarations) ? 0 : 1));
}

int16_t QLMTVAValueKind(const P& settings, int16_t k)
{
    if (k <= 1)
        return kTVAFound;
    // Index 2 changes meaning with the settings: declared when declarations are shown, otherwise
    // running.
    return k == 2 && settings.Get(P::showDeclarations) ? kTVADeclared : kTVARunning;
}

// ---------------------------------------------------------------------------
// Table

QLMUserTVATable::QLMUserTVATable(QLMUserPreferences& group, QLMUserTVA& module) : fGroup(group), fModule(module)
{
    group.AddListener(this, false);
    module.AddListener(this, false);
    SetCache(&fBuffer);
}

// Detaches the buffer before the CPTable base is destroyed, so the base is not left pointing at
// it.
QLMUserTVATable::~QLMUserTVATable() { SetCache(nullptr); }

void QLMUserTVATable::GetDefaultFormat(int16_t& decimals, bool& grouping) const
{
    decimals = fGroup.GetDecimals();
    grouping = fGroup.UsesThousandsSeparator();
}

void QLMUserTVATable::GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour,
                                  uint8_t* style, uint8_t* align)
{
    CPTable::GetCellText(line, column, k, text, colour, style, align);
    const QLMCalculTVAItem* item = fModule.FindPeriod(column);
    // A running difference that the declaration stops from being carried.
    if (text[0] != 0 && QLMTVAValueKind(fModule.GetSettings(), k) == kTVARunning && item &&
        item->declaree.Get(D::doNotReportEcart) != 0) {
        // Byte 0 of text is its length, raised before the character is stored; at 255 it can go no
        // higher and the suffix is cut.
        for (char c : std::string_view(" -> 0"))
            if (text[0] < 255)
                text[++text[0]] = static_cast<unsigned char>(c);
    }
}

double QLMUserTVATable::GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                     uint8_t* align)
{
    // Style and colour are set after the base call because ComputeCellValue ignores those
    // arguments and yields the number alone.
    const double value = CPTable::GetCellValue(line, column, k, colour, style, align);
    const int16_t box = QLMTVABoxOfRow(fModule.GetSettings(), fModule.HasDomAmounts(), line);
    const bool bold = QLMIsTVABoxBold(box);
    const QLMCalculTVAItem* item = fModule.FindPeriod(column);
    const bool projected = item && item->projected &&
                           QLMTVAValueKind(fModule.GetSettings(), k) == kTVADeclared;
    // 1 stands for a bold box and 2 for a projected period: in a projected period, box 19 gets 3
    // on its declared value but 1 on its found value.
    if (style)
        *style = uint8_t(projected ? (bold ? 3 : 2) : (bold ? 1 : 0));
    ColourOf(fGroup, value, colour);
    return value;
}

void QLMUserTVATable::GetCellMarkText(int16_t k, StringPtr text, RGBColor*)
{
    const int16_t kind = QLMTVAValueKind(fModule.GetSettings(), k);
    // The kind doubles as the index in the string list, so renumbering the kinds would mislabel
    // the marks.
    GetAppListString(kTVACommandStrings, kind, text);
}

unsigned char QLMUserTVATable::GetCellMarkChar(int16_t k, RGBColor*)
{
    switch (QLMTVAValueKind(fModule.GetSettings(), k)) {
    case kTVAFound: return 'C';
    case kTVADeclared: return 'D';
    default: return 'E';
    }
}

double QLMUserTVATable::ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor*, uint8_t*, uint8_t*)
{
    const QLMCalculTVAItem* item = fModule.FindPeriod(column);
    if (!item)
        return 0;
    const int16_t kind = QLMTVAValueKind(fModule.GetSettings(), k);
    const DeclarationTVA& d =
        kind == kTVAFound ? item->constatee : kind == kTVADeclared ? item->declaree : item->encoursTVA;
    const double value =
        QLMTVABoxValue(d, QLMTVABoxOfRow(fModule.GetSettings(), fModule.HasDomAmounts(), line), kind == kTVARunning);
    // What counts as zero leaves as exactly 0.0, so a negative residue is not given the colour of
    // negative values.
    return CPAmountIsZero(value) ? 0.0 : fModule.ConvertFromMain(value);
}

// The value index is ignored, so the found, declared and running values of a cell open the same
// detail. Ownership passes to the caller through release(); null means no period or a box without
// detail.
CPCellViewer* QLMUserTVATable::GetCellViewer(int16_t line, int16_t column, int16_t, bool)
{
    const QLMCalculTVAItem* item = fModule.FindPeriod(column);
    if (!item)
        return nullptr;
    return QLMNewTVADetailFilter(fGroup, *item, QLMTVABoxOfRow(fModule.GetSettings(), fModule.HasDomAmounts(), line))
        .release();
}

// A currency change matters here because ComputeCellValue returns amounts already converted.
void QLMUserTVATable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster == static_cast<CPBroadcaster*>(&fModule) && code == kQLMModuleMessage &&
        (subCode == kQLMModuleCurrencyChanged || subCode == kQLMModuleStatesChanged))
        ContentsChanged();
}

// ---------------------------------------------------------------------------
// Headers

QLMUserTVAColumns::QLMUserTVAColumns(CPTable* table, QLMUserTVA& module) : CPTableHeader(table, false), fModule(module)
{
}

int16_t QLMUserTVAColumns::CountItems() { return int16_t(fModule.CountPeriods()); }

StringPtr QLMUserTVAColumns::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    const QLMCalculTVAItem* item = fModule.FindPeriod(index);
    if (isExtra)
        *isExtra = false;
    if (!item) {
        text[0] = 0;
        return text;
    }
    return item->GetTitle(text);
}

uint8_t QLMUserTVAColumns::GetItemStyle(int16_t index) const
{
    const QLMCalculTVAItem* item = fModule.FindPeriod(index);
    if (!item)
        return 0;
    const bool declared = item->declarationId != 0;
    // Same codes as in the cells, from other facts: 1 for a period with a declaration, 2 for a
    // projected one, 3 for both.
    return item->projected ? (declared ? 3 : 2) : (declared ? 1 : 0);
}

QLMUserTVARows::QLMUserTVARows(CPTable* table, QLMUserTVA& module) : CPTableHeader(table, true), fModule(module) {}

int16_t QLMUserTVARows::CountItems() { return QLMCountTVARows(fModule.GetSettings(), fModule.HasDomAmounts()); }

StringPtr QLMUserTVARows::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    if (isExtra)
        *isExtra = false;
    // Titles sit in kTVAStrings at their box number, so a string inserted among them would shift
    // the titles that follow.
    return GetAppListString(kTVAStrings, QLMTVABoxOfRow(fModule.GetSettings(), fModule.HasDomAmounts(), index),
                            text);
}

bool QLMUserTVARows::HasSeparator(int16_t index)
{
    return QLMIsTVABoxGroupStart(QLMTVABoxOfRow(fModule.GetSettings(), fModule.HasDomAmounts(), index));
}

bool QLMUserTVARows::IsBold(int16_t index) const
{
    // Same test as in GetCellValue, so a title and its figures turn bold together.
    return QLMIsTVABoxBold(QLMTVABoxOfRow(fModule.GetSettings(), fModule.HasDomAmounts(), index));
}
