/*
 * Draws the inner pages of the accounting file at fixed coordinates inside the printable rectangle
 * it is given. The shared base puts the header and footer on the page, then each kind of page adds
 * its body, with texts fetched by item number from one string list. Wrapped text keeps its place
 * in the graphic environment's pen, so successive calls run on as one paragraph. The font is also
 * state of that environment, and every width is measured in the one last set, so it must be chosen
 * before measuring. The forms share one drawing routine that reads its rules, columns and row
 * spacing from a table row.
 */
#include "business/reports/QLMPagesDossierComptableDoc.h"

#include "business/reports/QLMReportFrame.h"
#include "core/CPDate.h"
#include "core/CPFrenchText.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPGraphicContextBuilder.h"

#include <cmath>
#include <string_view>

namespace {

// Takes ints so that callers can add offsets without casting. The pen stays at the second point,
// from which DrawCheckItem goes on with LineTo.
void DrawDossierRule(CPGraphicEnv& env, int h1, int v1, int h2, int v2)
{
    env.MoveTo(int16_t(h1), int16_t(v1));
    env.LineTo(int16_t(h2), int16_t(v2));
}

} // namespace

// Any nonzero field sets its bit: the list of documents and the VAT adjustments together give 1 |
// 4 = 5.
uint8_t QLMDossierOptions(const QLMDossierComptableInfos& infos)
{
    uint8_t options = 0;
    if (infos.Get(QLMDossierComptableInfos::optionListePieces))
        options |= kDossierPieces;
    if (infos.Get(QLMDossierComptableInfos::optionEmployes))
        options |= kDossierEmployes;
    if (infos.Get(QLMDossierComptableInfos::optionModificationsTVA))
        options |= kDossierTVA;
    return options;
}

// ---------------------------------------------------------------------------
// The page frame

QLMPagesDossierComptableDoc::QLMPagesDossierComptableDoc(QLMUserPreferences& group,
                                                         const QLMDossierComptableInfos& infos)
    : fGroup(group), fInfos(infos), fFont(ArialFont())
{
}

int16_t QLMPagesDossierComptableDoc::ArialFont()
{
    Str255 arial;
    CPSetPString(arial, "Arial");
    return int16_t(CPGetFontIdByName(arial));
}

// One page whatever the rectangle, so nothing flows to a second sheet; the forms adapt to the
// height through RowsOf instead.
void QLMPagesDossierComptableDoc::GetPageCount(const Rect&, int16_t& across, int16_t& down, bool& acrossFirst)
{
    across = 1;
    down = 1;
    acrossFirst = false;
}

// The pattern must be in out before the replacements, which edit it in place. Each date has its
// own buffer, apart from the text being edited.
void QLMPagesDossierComptableDoc::GetYearText(const QLMDossierComptableInfos& infos, StringPtr out)
{
    Str255 first, last;
    GetAppListString(kQLMDossierFrameList, 25, out);
    CPReplaceParam(out, '1', CPDateToPString(infos.Get(QLMDossierComptableInfos::debutExercice), first));
    CPReplaceParam(out, '2', CPDateToPString(infos.Get(QLMDossierComptableInfos::finExercice), last));
}

// Overwrites out. Callers write (GetText(n, text), text) to fill the buffer and pass it as one
// argument, so a text must be drawn before the next is fetched.
void QLMPagesDossierComptableDoc::GetText(int16_t item, StringPtr out)
{
    GetAppListString(kQLMDossierTextList, item, out);
}

// The return on a null environment leaves only this method: an override that calls it must repeat
// the test before drawing its body.
void QLMPagesDossierComptableDoc::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& r)
{
    if (!env)
        return;
    DrawHeader(*env, r);
    DrawFooter(*env, r, page);
}

// The three texts share one baseline, 15 below the top, and one buffer, each being drawn before
// the next overwrites it.
void QLMPagesDossierComptableDoc::DrawHeader(CPGraphicEnv& env, const Rect& r) const
{
    env.SetStandardColors();
    Str255 text;
    QLMGetReportCompanyName(fGroup, text);
    env.SetFont(fFont, 10, kDossierBold, 0);
    env.DrawStringAt(r.left, int16_t(r.top + 15), text);
    env.SetFont(fFont, 10, 0, 0);
    GetYearText(fInfos, text);
    env.DrawStringCentered(r.left, r.right, int16_t(r.top + 15), text);
    env.DrawStringRight(r.right, int16_t(r.top + 15), CPDateToPString(CPGetCurrentDate(), text));
}

void QLMPagesDossierComptableDoc::DrawFooter(CPGraphicEnv& env, const Rect& r, const CPPrintPage* page) const
{
    env.SetStandardColors();
    env.SetFont(fFont, 10, 0, 0);
    Str255 text, number;
    GetAppListString(kQLMDossierFrameList, 26, text);
    // Without a page object the number printed is 1.
    CPReplaceParam(text, '1', CPNumToPString(page ? page->number : 1, number));
    env.DrawStringCentered(r.left, r.right, int16_t(r.bottom - 5), text);
}

void QLMPagesDossierComptableDoc::DrawWrappedText(CPGraphicEnv& env, ConstStringPtr text, const Rect& r,
                                                  int16_t lineHeight) const
{
    // Measured in the current font: ascent 11, descent 3 and no leading give 1.3 * 14 = 18.2, so
    // 18.
    if (lineHeight == -1)
        lineHeight = int16_t(std::lround(1.3 * (env.GetFontAscent() + env.GetFontDescent() + env.GetFontLeading())));
    Str255 blank;
    const int16_t space = env.TextWidth(CPSetPString(blank, " "));
    int16_t h = 0, v = 0;
    env.GetPen(h, v);
    const std::string_view all = CPPStringView(text);
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find(' ', start);
        if (end == std::string_view::npos)
            end = all.size();
        // Two blanks in a row give an empty word here; skipping it makes any run of blanks count
        // as one.
        if (end > start) {
            Str255 word;
            CPSetPString(word, all.substr(start, end - start));
            const int16_t width = env.TextWidth(word);
            // With a right edge of 500, a word 40 wide at h 480 would end at 520 and goes to the
            // next line. The second test keeps a word wider than the whole line at the left edge,
            // instead of leaving an empty line above it.
            if (h + width > r.right && h > r.left) {
                h = r.left;
                v = int16_t(v + lineHeight);
            }
            env.DrawStringAt(h, v, word);
            h = int16_t(h + width + space);
        }
        // After the last word this is one past the size, which ends the loop.
        start = end + 1;
    }
    // The next text goes on after a blank, whether or not this one ended with one.
    env.MoveTo(h, v);
}

void QLMPagesDossierComptableDoc::DrawTitle(CPGraphicEnv& env, const Rect& r, ConstStringPtr title) const
{
    env.SetFont(fFont, 20, kDossierBold, 0);
    env.DrawStringCentered(r.left, r.right, int16_t(r.top + 75), title);
    // For a page from 20 to 560 the center is 290 and the rule runs from 210 to 370.
    const int center = (r.left + r.right) / 2;
    DrawDossierRule(env, center - 80, r.top + 90, center + 80, r.top + 90);
}

// ---------------------------------------------------------------------------
// The covering letter

void QLMLettreComptableDoc::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& r)
{
    // The base DrawPage is not called here, so this test alone protects the footer's reference.
    if (!env)
        return;
    // The letter's own top lines (the sender, the date) take the header's band, which would print over them.
    DrawFooter(*env, r, page);
    Str255 text;
    // The publisher's block: a line only for an item that has a text.
    for (int16_t item = 1; item <= 6; ++item) {
        GetText(item, text);
        // The height comes from the item number, so an empty item leaves its line blank: item 3
        // stays at 42 below the top even when item 2 has no text.
        if (text[0] == 0)
            continue;
        env->SetFont(fFont, 12, item == 1 ? kDossierBold : 0, 0);
        env->DrawStringAt(r.left, int16_t(r.top + 14 * item), text);
    }
    env->SetFont(fFont, 12, 0, 0);
    Str255 today;
    GetText(7, text);
    CPReplaceParam(text, '1', CPDateToPString(CPGetCurrentDate(), today));
    env->DrawStringAt(int16_t(r.left + 300), int16_t(r.top + 14), text);
    // The line below keeps its place at 138 whether or not this one is drawn.
    if (!fInfos.TextView(QLMDossierComptableInfos::cabinet).empty()) {
        env->SetFont(fFont, 12, kDossierBold, 0);
        env->DrawStringAt(int16_t(r.left + 300), int16_t(r.top + 120),
                          CPSetPString(text, fInfos.TextView(QLMDossierComptableInfos::cabinet)));
        env->SetFont(fFont, 12, 0, 0);
    }
    env->DrawStringAt(int16_t(r.left + 300), int16_t(r.top + 138),
                      CPSetPString(text, fInfos.TextView(QLMDossierComptableInfos::comptable)));
    env->DrawStringAt(int16_t(r.left + 20), 250, (GetText(8, text), text));

    // The fields go top, left, bottom, right. The wrapping reads only the left and right edges;
    // nothing stops the text at the bottom.
    const Rect inset{int16_t(r.top + 20), int16_t(r.left + 20), int16_t(r.bottom - 20), int16_t(r.right - 20)};
    struct Paragraph {
        int16_t first, last;
        bool vat;
    };
    // Each entry is a run of items printed as one paragraph; items 18 and 19 appear only with the
    // VAT option.
    constexpr Paragraph kParagraphs[] = {{9, 12, false}, {13, 17, false}, {18, 19, true}, {20, 20, false}};
    const bool vat = fInfos.Get(QLMDossierComptableInfos::optionModificationsTVA) != 0;
    int16_t h = 0, v = 0;
    bool started = false;
    for (const Paragraph& p : kParagraphs) {
        if (p.vat && !vat)
            continue;
        // The pen is where the previous paragraph ended, so the next starts 30 below its last
        // line, however many lines it took. The first starts at 300. Its first line begins at left
        // + 50 and the wrapped ones at left + 20, which makes the indent.
        env->GetPen(h, v);
        env->MoveTo(int16_t(r.left + 50), started ? int16_t(v + 30) : int16_t(300));
        started = true;
        for (int16_t item = p.first; item <= p.last; ++item)
            DrawWrappedText(*env, (GetText(item, text), text), inset, -1);
    }
    // The closing lines follow the real end of the text, so they move down when the VAT paragraph
    // is printed.
    env->GetPen(h, v);
    env->DrawStringAt(int16_t(r.left + 20), int16_t(v + 60), (GetText(21, text), text));
    // "Toute l'équipe ^1." with "de" or "d'" and the sender's name (item 1).
    Str255 sender, team;
    GetText(1, sender);
    GetText(22, text);
    CPReplaceParam(text, '1', CPUTF8StringToPString(CPFrenchOf(CPPStringToUTF8String(sender)), team));
    env->DrawStringAt(int16_t(r.left + 20), int16_t(v + 80), text);
}

// ---------------------------------------------------------------------------
// The list of documents to provide

void QLMPiecesComptablesDoc::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& r)
{
    QLMPagesDossierComptableDoc::DrawPage(doc, page, env, r);
    if (!env)
        return;
    Str255 text;
    DrawTitle(*env, r, (GetText(23, text), text));
    env->SetFont(fFont, 12, 0, 0);
    env->DrawStringAt(50, 160, (GetText(24, text), text));
    // The document bit is forced on: this page is the list itself, so rows that ask for that bit
    // show even when the option is off in the record.
    const uint8_t options = QLMDossierOptions(fInfos) | kDossierPieces;
    int16_t y = kFirstRow;
    for (const QLMDossierPieceRow& row : QLMDossierPieceRows()) {
        // Every bit of the row must be present. With options 5, a row of 4 is listed, a row of 2
        // is skipped, and a row of 0 always passes.
        if ((row.options & options) != row.options)
            continue;
        DrawCheckItem(*env, r, y, (GetText(row.text, text), text));
        // Only listed rows move y, so a skipped one leaves no gap.
        y = int16_t(y + 60);
    }
}

void QLMPiecesComptablesDoc::DrawCheckItem(CPGraphicEnv& env, const Rect& r, int16_t y, ConstStringPtr text) const
{
    // The box is 10 points square with its bottom at y; the three lines that follow continue from
    // the pen this rule leaves.
    DrawDossierRule(env, 50, y, 60, y);
    env.LineTo(60, int16_t(y - 10));
    env.LineTo(50, int16_t(y - 10));
    env.LineTo(50, y);
    // Its shadow: the bottom and right sides again, a point lower and further right.
    DrawDossierRule(env, 51, y + 1, 61, y + 1);
    env.LineTo(61, int16_t(y - 9));

    const std::string_view all = CPPStringView(text);
    // A CR decides the break by itself, without any width test.
    size_t cut = all.find('\r');
    Str255 part;
    // The text starts at 68, so a right edge of 560 leaves 492. This measure comes before the
    // SetFont below and relies on the caller having already set the same 12 point plain font.
    if (cut == std::string_view::npos && env.TextWidth(text) > r.right - 68) {
        // A text wider than the page breaks at its last blank that fits, as a CR would.
        for (size_t blank = all.find(' '); blank != std::string_view::npos; blank = all.find(' ', blank + 1)) {
            if (env.TextWidth(CPSetPString(part, all.substr(0, blank))) > r.right - 68)
                break;
            // Keeps the latest blank that fits. If even the first word is too wide, cut stays npos
            // and the text is drawn on one line.
            cut = blank;
        }
    }
    env.SetFont(fFont, 12, 0, 0);
    env.DrawStringAt(68, int16_t(y + 2), CPSetPString(part, all.substr(0, cut)));
    // Skips the CR or blank itself. The rest goes on a single second line and is not broken again.
    if (cut != std::string_view::npos)
        env.DrawStringAt(68, int16_t(y + 17), CPSetPString(part, all.substr(cut + 1)));
}

// ---------------------------------------------------------------------------
// The forms

QLMFormulaireComptableDoc::QLMFormulaireComptableDoc(QLMUserPreferences& group, const QLMDossierComptableInfos& infos,
                                                     const QLMDossierFormRow& form)
    : QLMPagesDossierComptableDoc(group, infos), fForm(form)
{
}

// Above the threshold there is at least one row, since the first is added before the test. With
// bottom 800, step 40 and stop 60, rows run from 220 to 700, 13 in all, because the next would
// reach 740. The step must be positive for the loop to end.
std::vector<int16_t> QLMFormulaireComptableDoc::RowsOf(const QLMDossierFormRow& form, int16_t bottom)
{
    std::vector<int16_t> ys;
    if (bottom <= form.threshold)
        return ys;
    for (int y = kFirstRow;; y += form.step) {
        ys.push_back(int16_t(y));
        if (y + form.step >= bottom - form.stop)
            break;
    }
    return ys;
}

void QLMFormulaireComptableDoc::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& r)
{
    QLMPagesDossierComptableDoc::DrawPage(doc, page, env, r);
    if (!env)
        return;
    Str255 text;
    DrawTitle(*env, r, (GetText(fForm.title, text), text));
    env->SetFont(fFont, 12, 0, 0);
    env->MoveTo(r.left, 160);
    DrawWrappedText(*env, (GetText(fForm.instruction, text), text), r, -1);
    const std::vector<int16_t> rows = RowsOf(fForm, r.bottom);
    for (size_t n = 0; n < rows.size(); ++n)
        DrawRow(*env, r, rows[n], n == 0);
    if (fForm.total == 0)
        return;
    // The total takes the place of the row after the last, or of the first when no row fits.
    const int16_t y = rows.empty() ? kFirstRow : int16_t(rows.back() + fForm.step);
    // A lone sample row leaves the light grey set, so the colors are restored before the total.
    env->SetStandardColors();
    env->SetFont(fFont, 12, kDossierBold, 0);
    // The label ends 10 points before the 100 point rule on which the amount is written.
    env->DrawStringRight(int16_t(r.right - 110), y, (GetText(fForm.total, text), text));
    DrawDossierRule(*env, r.right - 100, y, r.right, y);
}

void QLMFormulaireComptableDoc::DrawRow(CPGraphicEnv& env, const Rect& r, int16_t y, bool first) const
{
    // The first row is a sample in light grey that carries the column titles.
    if (first)
        env.SetForeColor(kCPLightGrey, kCPLightGrey, kCPLightGrey);
    else
        env.SetStandardColors();
    // An end measured from the right follows the page width: offset 100 on a right edge of 560
    // gives 460.
    for (uint8_t n = 0; n < fForm.ruleCount; ++n)
        DrawDossierRule(env, fForm.rules[n].from.On(r), y, fForm.rules[n].to.On(r), y);
    Str255 text;
    if (fForm.brace) {
        DrawDossierRule(env, 20, y + 25, r.right, y + 25);
        env.SetFont(fFont, 40, 0, 0);
        env.DrawStringAt(r.left, int16_t(y + 20), CPSetPString(text, "{"));
    }
    if (!first)
        return;
    env.SetFont(fFont, 12, kDossierBold, 0);
    for (uint8_t n = 0; n < fForm.columnCount; ++n)
        env.DrawStringAt(fForm.columns[n].x.On(r), y, (GetText(fForm.columns[n].title, text), text));
    if (fForm.secondLine != 0)
        env.DrawStringAt(20, int16_t(y + 25), (GetText(fForm.secondLine, text), text));
}
