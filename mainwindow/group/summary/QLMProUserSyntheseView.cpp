/*
 * Draws the summary page at fixed coordinates over a header picture and turns clicks and keys into
 * a change of year shown or a shift of the fiscal-year end. Each Draw asks the model for a copy of
 * its record and passes it to DrawMonths, DrawBalances and DrawEncours, which compute only the
 * total row of the balances themselves. The choice between N and N-1 is kept in fShowN, while the
 * end of the year is changed through the model. DrawMonths also sets the areas that Click tests,
 * and the keyboard reaches the same actions through numbered drawn controls.
 */
#include "mainwindow/group/summary/QLMProUserSyntheseView.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPRGBColor.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/summary/QLMProUserSynthese.h"
#include "ui/CPGraphicEnv.h"

namespace {

constexpr RGBColor kBackground{65535, 65535, 65535};
constexpr RGBColor kTextColour{5934, 8256, 10578};
constexpr RGBColor kTitleColour{20382, 24510, 28380};
constexpr RGBColor kHeadingColour{32766, 37152, 41280};
constexpr RGBColor kBlack{0, 0, 0};
// The number under which the group is asked for its colour of negative amounts.
constexpr int16_t kNegativeColourId = 1;
constexpr int16_t kPlain = 0, kBold = 1;
constexpr int16_t kFontSize = 12;
constexpr int16_t kLockSize = 16;
constexpr const char* kLockImage = "smallpicture_lock.tiff";

// Months: column k spans 150 + 62k to 212 + 62k, its amounts end at 204 + 62k; a title wider than the
// column less its margins takes the month's abbreviation.
constexpr int16_t kFirstColumn = 150, kColumnWidth = 62, kAmountInset = 8, kTitleRoom = kColumnWidth - 6;
// The two tabs of the header picture, N then N-1, and their titles' baseline.
constexpr int16_t kTabN = 765, kTabN1 = 865, kTabWidth = 100, kTabBaseline = 54;
// The click areas: the year's across both tabs, the arrows' under "<" and ">"; a tab's control is its title's line.
constexpr Rect kYearArea{0, 765, 77, 965};
// The sides are top, left, bottom, right. Inside counts the edges, so the second area starts at
// 51, one past the first one's right edge.
constexpr Rect kBackArea{77, 36, 100, 50}, kForwardArea{77, 51, 100, 65};
// The control of a tab thus runs from 38 to 60, around the baseline at 54.
constexpr int16_t kTabTop = kTabBaseline - 16, kTabBottom = kTabBaseline + 6;
constexpr int16_t kMonthsBaseline = 100;
// In the order AmountsOf fills its array: receipts, expenses, result, cumulative result.
constexpr int16_t kRowBaselines[4] = {128, 156, 184, 212};
constexpr int16_t kTotalRight = 954;
// The room of a figure: up to the end of the figure or label before it, less a gap, so that none runs into another.
constexpr int16_t kFigureGap = 6;
// Two neighbouring amounts end 62 apart, which leaves 56 after the gap.
constexpr int16_t kMonthRoom = kColumnWidth - kFigureGap;
// The twelfth month's amounts end at 150 + 744 - 8 = 886, so the total has 954 - 886 - 6 = 62.
constexpr int16_t kTotalRoom = kTotalRight - (kFirstColumn + 12 * kColumnWidth - kAmountInset) - kFigureGap;
// The balances' columns end at 286, 381 and 451 after labels at 41, the outstanding amounts at 942 after labels
// at 537.
constexpr int16_t kBalanceRights[3] = {286, 381, 451};
constexpr int16_t kLabelLeft = 41, kEncoursLabelLeft = 537, kEncoursRight = 942;

// The style must be set before a text is measured as well as before it is drawn, because the width
// depends on it.
void SetStyle(CPGraphicEnv& env, int16_t style) { env.SetFont(0, kFontSize, style, 0); }

void DrawText(CPGraphicEnv& env, int16_t h, int16_t v, const char* utf8)
{
    Str255 text;
    env.DrawStringAt(h, v, CPUTF8StringToPString(utf8, text));
}

bool Inside(const Rect& r, Point p)
{
    // An area without width takes no point, not even one on its edge.
    return r.right > r.left && p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom;
}

// The caller owns the array; the returned pointer is to that same array.
const double* AmountsOf(const SyntheseMonth& m, double (&out)[4])
{
    out[0] = m.recettes;
    out[1] = m.depenses;
    out[2] = m.resultat;
    out[3] = m.cumul;
    return out;
}

} // namespace

// The model is held by reference and must outlive the view. fScroller is null when the parent is
// no CPScrollerView, which DrawnControlReached allows for. The content size is the fixed page,
// whatever the size of the pane.
QLMProUserSyntheseView::QLMProUserSyntheseView(QLMProUserSynthese& model, CPWindow* window, CPPaneContainer* parent,
                                               int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                               uint64_t autoresize)
    : CPScrollingView(window, parent, id, left, top, width, height, autoresize), fGroup(model.GetGroup()),
      fModel(model), fScroller(dynamic_cast<CPScrollerView*>(parent))
{
    SetContentSize(kPageWidth, kPageHeight, false);
}

QLMProUserSyntheseView::~QLMProUserSyntheseView() = default;

void QLMProUserSyntheseView::DrawAmount(CPGraphicEnv& env, int16_t right, int16_t baseline, double amount,
                                        bool blackWhenPositive, int16_t room)
{
    RGBColor colour = blackWhenPositive ? kBlack : kTextColour;
    // The threshold keeps a rounding remainder such as -0.00001 from taking the negative colour.
    // If the group has no such colour, the amount keeps the ordinary one.
    if (amount < -0.0001) {
        CPRGBColor negative;
        if (fGroup.GetColor(kNegativeColourId, negative))
            colour = negative;
    }
    env.SetForeColor(colour);
    Str255 text;
    CPNumberToPString(text, fGroup.GetAnalysisDecimals(), fGroup.UsesThousandsSeparator(), amount);
    // The cut depends on the width of the text in the current font, so the caller must have set
    // the style already. It has to come before the drawing, which is aligned on the right and
    // would otherwise spread left over the text before it.
    CPMarkFigureCut(env, text, room);
    env.DrawStringRight(right, baseline, text);
}

void QLMProUserSyntheseView::DrawToday(CPGraphicEnv& env, int16_t h)
{
    // The date comes from the model's clock, the one that also places the fiscal year. Colour and
    // style are the caller's.
    Str255 text, date;
    CPUTF8StringToPString("au ^1", text);
    CPReplaceParam(text, '1', CPDateToPString(fModel.GetClock().Today(), date));
    env.DrawStringAt(h, 306, text);
}

void QLMProUserSyntheseView::Draw(CPGraphicEnv& env, const Rect& bounds)
{
    SyntheseData data;
    InitSyntheseData(data);
    // The model refuses when a draw arrives while it is computing. The page is then drawn from an
    // empty record.
    if (!fModel.GetData(data))
        InitSyntheseData(data);
    // The background and the picture go first, as everything else is drawn on top of them.
    env.SetForeColor(kBackground);
    env.FillRect(bounds);
    env.DrawImageNamed(CPPString(fShowN ? "ent_synthese_N.png" : "ent_synthese_N_1.png").GetPtr(),
                       Rect{0, 0, kPageHeight, kPageWidth});
    DrawMonths(env, data);
    DrawBalances(env, data);
    DrawEncours(env, data);
    // Leaves the environment in black and plain style instead of the last row's settings.
    env.SetForeColor(kBlack);
    SetStyle(env, kPlain);
}

void QLMProUserSyntheseView::DrawMonths(CPGraphicEnv& env, const SyntheseData& data)
{
    SetStyle(env, kPlain);
    env.SetForeColor(kTitleColour);
    DrawText(env, 36, 91, "<");
    DrawText(env, 51, 91, ">");
    // The arrows' areas are set with their drawing, so Click answers to what was last drawn.
    fBackArea = kBackArea;
    fForwardArea = kForwardArea;

    const int16_t today = CPGetMonth(fModel.GetClock().Today());
    // An empty record has firstMonth 0, for which monthAt(0) would give month 0 and MonthN would
    // read before its array. January stands in for it.
    const int16_t first = data.firstMonth >= 1 && data.firstMonth <= 12 ? int16_t(data.firstMonth) : 1;
    // The same wrap as in the model's ComputeData, so that the columns run in the order in which
    // the cumulative results were built. For a year starting in July, column 5 is December and
    // column 6 is January.
    const auto monthAt = [first](int16_t k) { return int16_t((first - 1 + k) % 12 + 1); };
    env.SetForeColor(kHeadingColour);
    Str255 text;
    for (int16_t k = 0; k < 12; ++k) {
        const int16_t month = monthAt(k);
        const int16_t left = int16_t(kFirstColumn + kColumnWidth * k);
        // Set before the measure below, since a bold name is wider and may need the abbreviation
        // where a plain one does not.
        SetStyle(env, fShowN && month == today ? kBold : kPlain);
        if (env.TextWidth(CPGetMonthName(month, text)) > kTitleRoom)
            CPGetShortMonthName(month, text);
        env.DrawStringCentered(left, int16_t(left + kColumnWidth), kMonthsBaseline, text);
    }
    // "Total" in the style the last month's title left.
    env.DrawStringCentered(894, 956, kMonthsBaseline, CPPString("Total").GetPtr());

    env.SetForeColor(kTitleColour);
    SetStyle(env, kPlain);
    DrawText(env, 41, kRowBaselines[0], "Recettes");
    DrawText(env, 41, kRowBaselines[1], "Dépenses");
    SetStyle(env, kBold);
    DrawText(env, 41, kRowBaselines[2], "Résultat");
    DrawText(env, 41, kRowBaselines[3], "Cumul");

    double amounts[4];
    for (int16_t k = 0; k < 12; ++k) {
        const int16_t month = monthAt(k);
        // Column 0 ends its amounts at 150 + 62 - 8 = 204 and column 11 at 886.
        const int16_t right = int16_t(kFirstColumn + kColumnWidth * (k + 1) - kAmountInset);
        AmountsOf(fShowN ? data.MonthN(month) : data.MonthN1(month), amounts);
        for (int row = 0; row < 4; ++row) {
            // Rows 2 and 3 are the result and the cumulative result, in bold like their labels.
            SetStyle(env, row >= 2 || month == today ? kBold : kPlain);
            DrawAmount(env, right, kRowBaselines[row], amounts[row], false, kMonthRoom);
        }
    }
    SetStyle(env, kBold);
    // The totals come ready from the model. Their last row is the year's final cumulative result,
    // not a sum of the row.
    AmountsOf(fShowN ? data.totalN : data.totalN1, amounts);
    for (int row = 0; row < 4; ++row)
        DrawAmount(env, kTotalRight, kRowBaselines[row], amounts[row], false, kTotalRoom);
    SetStyle(env, kPlain);
    fYearArea = kYearArea;
    // The tabs' titles, the one shown in bold.
    env.SetForeColor(kTitleColour);
    // The tab is bold when its year is the one shown, so exactly one of the two is.
    for (const bool n : {true, false}) {
        const int16_t left = n ? kTabN : kTabN1;
        SetStyle(env, n == fShowN ? kBold : kPlain);
        env.DrawStringCentered(left, int16_t(left + kTabWidth), kTabBaseline,
                               CPUTF8StringToPString(n ? "Exercice N" : "Exercice N-1", text));
    }
    SetStyle(env, kPlain);
}

void QLMProUserSyntheseView::DrawBalances(CPGraphicEnv& env, const SyntheseData& data)
{
    env.SetForeColor(kHeadingColour);
    SetStyle(env, kPlain);
    Str255 text;
    // The headings are aligned on the same right edges as the figures, 286, 381 and 451.
    env.DrawStringRight(286, 306, CPUTF8StringToPString("Solde sur Internet", text));
    env.DrawStringRight(381, 306, CPUTF8StringToPString("En banque", text));
    env.DrawStringRight(451, 306, CPUTF8StringToPString("Réel", text));
    env.SetForeColor(kTitleColour);
    DrawToday(env, 36);

    struct Row {
        const char* label;
        int16_t baseline;
        const MontantSet* soldes;
        const double* internet;
    };
    // The rows point into the record, which outlives this call. Cash has no Internet balance, and
    // its null pointer leaves that column empty.
    const Row rows[] = {
        {"Espèces :", 341, &data.especes, nullptr},
        {"Liquidités :", 366, &data.liquidites, &data.liquiditesInternet},
        {"Épargne :", 391, &data.epargne, &data.epargneInternet},
        {"Placements :", 416, &data.placements, &data.placementsInternet},
    };
    // Each column's figures from the end of the one before it; the first from the end of the row's label.
    const auto roomOf = [&env](int column, const char* label) {
        Str255 text;
        // The second column has 381 - 286 - 6 = 89 and the third 451 - 381 - 6 = 64. The first
        // depends on the label's width in the current style, so the style of the row must be set
        // before this is called.
        const int16_t before = column == 0 ? int16_t(kLabelLeft + env.TextWidth(CPUTF8StringToPString(label, text)))
                                           : kBalanceRights[column - 1];
        return int16_t(kBalanceRights[column] - before - kFigureGap);
    };
    for (const Row& row : rows) {
        SetStyle(env, kPlain);
        env.SetForeColor(kTextColour);
        DrawText(env, kLabelLeft, row.baseline, row.label);
        // The flag covers the whole record, so a lock replaces the figures of each row, even of
        // kinds that hold no locked account. The months need no lock, because the model adds
        // nothing from a locked account to them.
        if (data.locked) {
            env.DrawIcon(CPPString(kLockImage).GetPtr(), 435, int16_t(row.baseline - kLockSize), kLockSize);
            continue;
        }
        if (row.internet)
            DrawAmount(env, kBalanceRights[0], row.baseline, *row.internet, false, roomOf(0, row.label));
        // The bank balance comes before the real one. The final balance, prevu, is not shown in
        // this table.
        DrawAmount(env, kBalanceRights[1], row.baseline, row.soldes->pointe, false, roomOf(1, row.label));
        DrawAmount(env, kBalanceRights[2], row.baseline, row.soldes->engage, false, roomOf(2, row.label));
    }
    // Bold is set first, so that roomOf measures the total's label as it is drawn.
    SetStyle(env, kBold);
    env.SetForeColor(kTextColour);
    DrawText(env, kLabelLeft, 441, "Total :");
    if (data.locked) {
        env.DrawIcon(CPPString(kLockImage).GetPtr(), 435, int16_t(441 - kLockSize), kLockSize);
        return;
    }
    // The total row is added up here, as the record has no such fields. The Internet column sums
    // three kinds only, because cash has none.
    DrawAmount(env, kBalanceRights[0], 441, data.liquiditesInternet + data.epargneInternet + data.placementsInternet,
               true, roomOf(0, "Total :"));
    DrawAmount(env, kBalanceRights[1], 441,
               data.especes.pointe + data.liquidites.pointe + data.epargne.pointe + data.placements.pointe, true,
               roomOf(1, "Total :"));
    DrawAmount(env, kBalanceRights[2], 441,
               data.especes.engage + data.liquidites.engage + data.epargne.engage + data.placements.engage, true,
               roomOf(2, "Total :"));
}

void QLMProUserSyntheseView::DrawEncours(CPGraphicEnv& env, const SyntheseData& data)
{
    env.SetForeColor(kBlack);
    SetStyle(env, kPlain);
    env.SetForeColor(kTitleColour);
    DrawToday(env, 532);
    const struct {
        const char* label;
        int16_t baseline;
        double amount;
    } rows[] = {
        {"Encours clients :", 341, data.encoursClients},
        {"Encours fournisseurs :", 366, data.encoursFournisseurs},
        {"Encours encaissements :", 391, data.encoursEncaissements},
        {"Encours décaissements :", 416, data.encoursDecaissements},
        {"Encours cartes :", 441, data.encoursCartes},
    };
    for (const auto& row : rows) {
        SetStyle(env, kPlain);
        env.SetForeColor(kTextColour);
        DrawText(env, kEncoursLabelLeft, row.baseline, row.label);
        Str255 label;
        // The label was drawn in the style still set, so the measured width is the one on the
        // page. A label 130 wide leaves 942 - 537 - 130 - 6 = 269.
        const int16_t room = int16_t(kEncoursRight - kEncoursLabelLeft -
                                     env.TextWidth(CPUTF8StringToPString(row.label, label)) - kFigureGap);
        if (data.locked)
            env.DrawIcon(CPPString(kLockImage).GetPtr(), 926, int16_t(row.baseline - kLockSize), kLockSize);
        else
            DrawAmount(env, kEncoursRight, row.baseline, row.amount, true, room);
    }
}

bool QLMProUserSyntheseView::Click(CPGraphicEnv&, Point where, int16_t, int16_t, uint16_t)
{
    // A click anywhere across the two tabs switches to the other year, whichever tab it falls on.
    if (Inside(fYearArea, where)) {
        fShowN = !fShowN;
        Invalidate();
    } else if (Inside(fBackArea, where)) {
        // No redraw is asked for here: the model invalidates its view when the group reports the
        // changed preferences.
        fModel.ShiftExerciceEndBack();
    } else if (Inside(fForwardArea, where)) {
        fModel.ShiftExerciceEndForward();
    }
    return false;
}

bool QLMProUserSyntheseView::HandleKey(const CPKeyEvent& event)
{
    // The first to take the key ends the chain, so the drawn controls come before scrolling and
    // scrolling before the base class.
    return HandleDrawnControlKey(event) || ScrollByKey(event) || CPScrollingView::HandleKey(event);
}

CPDrawnControl QLMProUserSyntheseView::GetDrawnControl(int16_t index) const
{
    // The controls count from 1, and PressDrawnControl must use the same numbers. An index outside
    // 1 to 4 gives an empty control.
    switch (index) {
    case 1:
    case 2: {
        const int16_t left = index == 1 ? kTabN : kTabN1;
        // For control 1 the area is 38, 765, 60, 865. The last value tells whether this tab's year
        // is the one shown.
        return {Rect{kTabTop, left, kTabBottom, int16_t(left + kTabWidth)}, index == 1 ? "Exercice N" : "Exercice N-1",
                true, (index == 1) == fShowN};
    }
    case 3: return {kBackArea, "Reculer la fin d'exercice d'un mois", false, false};
    case 4: return {kForwardArea, "Avancer la fin d'exercice d'un mois", false, false};
    default: return {};
    }
}

void QLMProUserSyntheseView::PressDrawnControl(int16_t index)
{
    // Unlike a click, pressing a tab chooses that tab's year. Pressing the one already shown
    // changes nothing and causes no redraw.
    if (index == 1 || index == 2) {
        if (fShowN != (index == 1)) {
            fShowN = index == 1;
            Invalidate();
        }
    } else if (index == 3) {
        fModel.ShiftExerciceEndBack();
    } else if (index == 4) {
        fModel.ShiftExerciceEndForward();
    }
}

void QLMProUserSyntheseView::DrawnControlReached(int16_t index)
{
    // With room for the focus ring drawn around it.
    constexpr int16_t kRing = 4;
    // The back arrow at 77, 36, 100, 50 asks for 73, 32, 104, 54 to be shown. Without a scroller
    // nothing moves, but the redraw below is still needed for the focus ring.
    if (fScroller) {
        const Rect area = GetDrawnControl(index).area;
        fScroller->ScrollToShow(Rect{int16_t(area.top - kRing), int16_t(area.left - kRing),
                                     int16_t(area.bottom + kRing), int16_t(area.right + kRing)});
    }
    Invalidate();
}
