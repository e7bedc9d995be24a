/*
 * Turns the stored numbers of a settings list into what the user sees: words, colour names and
 * swatches. Cell text starts as the base view's text; the list's type and the column then decide
 * whether GetColor replaces it by a colour name, RewriteCell by a word, or it stays as it is.
 * Drawing makes the same colour column test, paints a swatch and leaves the rest of the cell to
 * the base view. The constructor fixes the type, the group and the colour column, and the later
 * calls only read them.
 */
#include "analyses/lists/QLMCompteSettingsListView.h"

#include "analyses/QLMCompteResourceListe.h"
#include "analyses/lists/QLMCompteSettingsListe.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>
#include <iterator>

namespace {
// How a cell's number reads.
enum class Word : uint8_t { kModeType, kDateKind, kOuiOrNothing, kPeriodUnit, kDebCred, kOpMonth, kLabelMonth };

struct Rewrite {
    ResType type;
    CPListHeaderColumnID column;
    Word word;
};

// RewriteCell takes the first row that matches both type and column, so a second row for the same
// pair would never be reached. A pair without a row keeps its base text.
constexpr Rewrite kRewrites[] = {
    {CPFourCC("MODE"), 2, Word::kModeType},    {CPFourCC("MODE"), 5, Word::kDateKind},
    {CPFourCC("MODE"), 8, Word::kDateKind},    {CPFourCC("MODE"), 15, Word::kOuiOrNothing},
    {CPFourCC("AUTO"), 5, Word::kPeriodUnit},  {CPFourCC("AUTO"), 13, Word::kPeriodUnit},
    {CPFourCC("AUTO"), 18, Word::kDebCred},    {CPFourCC("AUTO"), 25, Word::kOpMonth},
    {CPFourCC("PDEF"), 3, Word::kDebCred},     {CPFourCC("PDEF"), 14, Word::kOpMonth},
    {CPFourCC("SPDF"), 3, Word::kDebCred},     {CPFourCC("SPDF"), 9, Word::kOpMonth},
    {CPFourCC("LIBM"), 4, Word::kLabelMonth},
};

// Pop-up menus of the mode types ("Autres" first) and of the date kinds.
constexpr int16_t kModeTypePopup = 31, kDateKindPopup = 30;
constexpr int16_t kOuiList = 257, kOui = 1;
constexpr int16_t kUnitList = 269;
constexpr int16_t kDebCredList = 350, kDepense = 4, kRecette = 7;
// The item numbers have a gap (1, 2, 4), which is why MonthText looks them up in an array instead
// of adding an offset.
constexpr int16_t kMonthList = 375, kPreviousMonth = 1, kCurrentMonth = 2, kNextMonth = 4;
constexpr int16_t kColorCount = 32;
constexpr int16_t kSwatchWidth = 27, kSwatchRadius = 4;
constexpr CPListHeaderColumnID kPosteColourColumn = 2;
constexpr CPListHeaderColumnID kFamilleColourColumn = 3;

// With first = -3, the values -3, -2 and -1 give the previous, current and next month; with first
// = -2 they are -2, -1 and 0. Values 1 to 12 name a fixed month. Any other value returns false and
// leaves the text alone. A first above -2 would overlap the fixed months.
bool MonthText(int32_t value, int32_t first, StringPtr text)
{
    // first: the value of "Mois précédent"; the next two follow it.
    const int16_t items[] = {kPreviousMonth, kCurrentMonth, kNextMonth};
    if (value >= first && value < first + 3) {
        CPGetIndString(kMonthList, items[value - first], text);
        return true;
    }
    if (value >= 1 && value <= 12) {
        CPGetMonthName(int16_t(value), text);
        return true;
    }
    return false;
}
} // namespace

// A type found in the member table takes its colour column from there; the four types tested after
// it are a fallback. 0 means no colour column, and both GetCellText and DrawCell test for it.
QLMCompteSettingsListView::QLMCompteSettingsListView(ResType type, QLMUserPreferences* group, CPDataViewer& viewer,
                                                     CPWindow* window, CPPaneContainer* parent, int32_t id,
                                                     int16_t left, int16_t top, int16_t width, int16_t height,
                                                     uint64_t autoresize)
    : CPDataViewerListView(viewer, window, parent, id, left, top, width, height, autoresize), fType(type),
      fGroup(group)
{
    const QLMCompteSettingsMember* member = QLMFindCompteSettingsMember(type);
    // The allocations', categories', budget items' and families' lists are not settings lists, but draw
    // their colour column alike.
    fColorColumn = member                         ? member->colorColumn
                   : type == CPFourCC("AFFE") ? QLMCompteAffectationsListe::kColourColumn
                   : type == CPFourCC("CATE") ? QLMCompteCategoriesListe::kColourColumn
                   : type == CPFourCC("PBDG") ? kPosteColourColumn
                   : type == CPFourCC("FCAT") ? kFamilleColourColumn
                                              : 0;
    SetFocusRing(false);
    SetAlternatingRows(group && group->ShowsListingEffect());
}

bool QLMCompteSettingsListView::RewriteCell(ResType type, CPListHeaderColumnID column, StringPtr text)
{
    const auto* found = std::find_if(std::begin(kRewrites), std::end(kRewrites),
                                     [&](const Rewrite& r) { return r.type == type && r.column == column; });
    if (found == std::end(kRewrites))
        return false;
    // The number is read back from the displayed text, so the base text must still be in the
    // buffer here.
    const int32_t value = CPPStringToInt(text);
    switch (found->word) {
    // The mode type menu has an extra first item, so type 1 reads item 2, while date kind 1 reads
    // item 1. Values below 1 and items the menu lacks empty the cell.
    case Word::kModeType:
    case Word::kDateKind:
        if (value < 1)
            text[0] = 0;
        else if (!GetPopupItemText(found->word == Word::kModeType ? kModeTypePopup : kDateKindPopup,
                                   int16_t(found->word == Word::kModeType ? value + 1 : value), text))
            text[0] = 0;
        return true;
    case Word::kOuiOrNothing:
        // "Oui" when set, never "Non".
        {
            // The text is also compared with the word itself, so a cell that already holds it
            // keeps it whatever number it converts to.
            Str255 oui;
            CPGetIndString(kOuiList, kOui, oui);
            if (value != 0 || CPPStringView(text) == CPPStringView(oui))
                CPCopyPString(oui, text);
            else
                text[0] = 0;
        }
        return true;
    case Word::kPeriodUnit:
        // The units sit at every second item: 3 gives item 7, 4 gives item 9 and 7 gives item 15.
        // Outside 3 to 7 the number stays.
        if (value >= 3 && value <= 7)
            CPGetIndString(kUnitList, int16_t(7 + (value - 3) * 2), text);
        return true;
    case Word::kDebCred:
        // The length test keeps an empty cell from being shown as the word for 0.
        if (value == 0 && text[0] != 0)
            CPGetIndString(kDebCredList, kDepense, text);
        else if (value == 1)
            CPGetIndString(kDebCredList, kRecette, text);
        else
            text[0] = 0;
        return true;
    // MonthText's result is dropped: a value it doesn't know stays a number, yet the column still
    // counts as rewritten.
    case Word::kOpMonth: MonthText(value, -3, text); return true;
    case Word::kLabelMonth: MonthText(value, -2, text); return true;
    }
    return false;
}

bool QLMCompteSettingsListView::GetColor(int32_t id, RGBColor& color, StringPtr name) const
{
    // Ids compared as unsigned 16-bit numbers: a negative one is no colour.
    if (!fGroup || id < 0 || uint16_t(id) >= kColorCount)
        return false;
    CPRGBColor rgb;
    // The name may be null, as DrawCell passes it. The color argument is written only on success,
    // so callers must test the result before using it.
    if (!fGroup->GetColor(int16_t(id), rgb, name))
        return false;
    color = RGBColor{rgb.red, rgb.green, rgb.blue};
    return true;
}

void QLMCompteSettingsListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    CPDataViewerListView::GetCellText(line, column, text);
    // The colour column returns before RewriteCell, so a row for it in kRewrites would have no
    // effect here.
    if (fColorColumn != 0 && column == fColorColumn) {
        RGBColor color;
        Str255 name;
        if (GetColor(CPPStringToInt(text), color, name))
            CPCopyPString(name, text);
        return;
    }
    RewriteCell(fType, column, text);
}

void QLMCompteSettingsListView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column,
                                         const Rect& cell, CPListHeaderStyle style, bool hilited)
{
    if (fColorColumn == 0 || column != fColorColumn) {
        CPDataViewerListView::DrawCell(env, line, column, cell, style, hilited);
        return;
    }
    Str255 number = {0};
    // The qualified call fetches the number; this class's own GetCellText would already have
    // replaced it by the colour's name.
    CPDataViewerListView::GetCellText(line, column, number);
    RGBColor color;
    if (!GetColor(CPPStringToInt(number), color, nullptr)) {
        CPDataViewerListView::DrawCell(env, line, column, cell, style, hilited);
        return;
    }
    env.SetForeColor(color);
    // For a cell with left 100, top 40 and bottom 56, the swatch spans 102 to 127 across and 41 to
    // 53 down, and the text starts at 127.
    env.PaintRoundRect(Rect{int16_t(cell.top + 1), int16_t(cell.left + 2), int16_t(cell.bottom - 3),
                            int16_t(cell.left + kSwatchWidth)},
                       kSwatchRadius);
    Rect text = cell;
    text.left = int16_t(cell.left + kSwatchWidth);
    CPDataViewerListView::DrawCell(env, line, column, text, style, hilited);
}
