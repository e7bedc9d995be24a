/*
 * Shows and feeds the line-entry part of the sales document dialog: an auto-completing reference
 * field, a designation pop-up, the column titles, the lines grid and the totals box. Typing a
 * reference looks up catalogue articles and keeps their ids, and the later match calls index into
 * that list, so a search must come before them. Showing a match passes its id to the editor, which
 * fills the entry. The grid and totals box hold no copy of the lines: they rebuild their texts
 * from the editor's working document at each draw. Titles and rows take their column edges from
 * one function, so they stay aligned.
 */
#include "business/invoicing/QLMFactureLignesListItem.h"

#include "business/invoicing/QLMFactureDialogClass.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/Facture.h"
#include "group/QLMUserPreferences.h"
#include "records/FactureHeader.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicEnv.h"

#include <cmath>

namespace {

// Text list shared by the items below: 5 to 11 are the seven column titles, 12 the separator, 13
// the text for one VAT rate, 14 to 16 the three totals, 18 the margin and 19 the eco amount.
// Renumbering the list breaks these direct indexes.
constexpr int16_t kLinesTexts = 616;
constexpr int16_t kLinesFont = 3;
// Indexed by line kind minus 1, so kind 2 gives "-ZERO-" and kind 4 "-TOTAL-". The empty first
// entry holds the place of kind 1, a comment.
constexpr const char* kLinesMarkerTexts[] = {"", "-ZERO-", "-SSTOT-", "-TOTAL-"};
constexpr const char* kLinesActions[] = {"Ajouter une ligne", "Insérer une ligne", "Supprimer une ligne"};
// The order follows line kinds 1 to 4, so an entry's offset from the first of them, plus 1, is its
// kind.
constexpr const char* kLinesKinds[] = {"Commentaire", "Début sous-total", "Sous-total", "Total"};

std::string LinesNumber(double value, int16_t decimals, bool grouping)
{
    Str255 text;
    CPNumberToPString(text, decimals, grouping, value);
    return std::string(CPPStringView(text));
}

// "^1" and the following parameters of a text of list 616 replaced in turn.
StringPtr LinesText(int16_t item, StringPtr out, std::initializer_list<std::string> values)
{
    GetAppListString(kLinesTexts, item, out);
    // Parameters are numbered by a single character, so a text can take nine values at most, "^1"
    // to "^9".
    char digit = '1';
    for (const std::string& value : values) {
        Str255 p;
        CPReplaceParam(out, digit++, CPSetPString(p, value));
    }
    return out;
}

// Appends to a Pascal string, whose length byte cannot exceed 255. What doesn't fit is dropped:
// with 250 characters in out and 10 to add, 5 are copied and the length becomes 255. Out must
// therefore be a full Str255.
void LinesAppend(StringPtr out, ConstStringPtr more)
{
    const size_t n = std::min<size_t>(more[0], 255 - out[0]);
    std::memcpy(out + 1 + out[0], more + 1, n);
    out[0] = uint8_t(out[0] + n);
}

} // namespace

// ---------------------------------------------------------------------------

QLMFactureReferenceItem::QLMFactureReferenceItem(QLMFactureDialogClass& editor, int16_t index)
    // Room for a whole bar code (an EAN-13 is longer than a reference); the line keeps 12 characters.
    : CPDialogAutoTextItem(editor, index, reinterpret_cast<ConstStringPtr>(""), false, 31), fEditor(editor)
{
}

// Collects the ids of the catalogue articles whose reference or bar code begins with the typed
// text, and returns how many there are. Empty text, completion switched off or a missing article
// set gives 0, with the previous matches already cleared.
int16_t QLMFactureReferenceItem::FindMatches(ConstStringPtr typed)
{
    fMatches.clear();
    // Kept because GetMatch must later tell which of the two fields matched.
    CPCopyPString(typed, fPrefix);
    CPResourceSet* articles = fEditor.GetGroup().GetArticlesSet();
    if (!fAutoComplete || !articles || typed[0] == 0)
        return 0;
    for (int16_t i = 1; i <= articles->CountResources(); ++i) {
        const ResID id = articles->GetIdAtIndex(i, true);
        Article article;
        // Articles that can't be read or aren't flagged for the catalogue are never proposed.
        if (!articles->TryReadResource(id, &article, int32_t(sizeof article)) || !article.Get(Article::catalogue))
            continue;
        if (CPPStringBeginsWith(article.Text(Article::reference), typed, false) ||
            CPPStringBeginsWith(article.Text(Article::codeBarre), typed, false))
            fMatches.push_back(int16_t(id));
    }
    return int16_t(fMatches.size());
}

// Matches count from 1, while the vector counts from 0. Any number outside the list gives 0, the
// value used for no article.
int16_t QLMFactureReferenceItem::MatchId(int16_t match) const
{
    return match >= 1 && size_t(match) <= fMatches.size() ? fMatches[size_t(match - 1)] : 0;
}

// Gives the text that completes what was typed. The reference wins when both fields begin with the
// prefix; the bar code is returned only when it alone does, so the completion continues the typed
// characters. Out stays empty when the article can't be read.
void QLMFactureReferenceItem::GetMatch(int16_t match, StringPtr out)
{
    out[0] = 0;
    Article article;
    CPResourceSet* articles = fEditor.GetGroup().GetArticlesSet();
    if (!articles || !articles->TryReadResource(MatchId(match), &article, int32_t(sizeof article)))
        return;
    const bool byReference = CPPStringBeginsWith(article.Text(Article::reference), fPrefix, false);
    const bool byBarCode = CPPStringBeginsWith(article.Text(Article::codeBarre), fPrefix, false);
    CPCopyPString(!byReference && byBarCode ? article.Text(Article::codeBarre) : article.Text(Article::reference), out);
}

// Text that stands for no chosen match must not keep the details of an article shown earlier, so
// the entry is cleared before the base shows the text.
void QLMFactureReferenceItem::ShowTypedText()
{
    fEditor.ClearLineEntry();
    CPDialogAutoTextItem::ShowTypedText();
}

void QLMFactureReferenceItem::ShowMatch(int16_t match)
{
    // The false leaves the reference field out of the filling; the base call that follows shows
    // the match there.
    fEditor.FillLineFromArticle(MatchId(match), false);
    CPDialogAutoTextItem::ShowMatch(match);
}

// ---------------------------------------------------------------------------

QLMFactureDesignationPopUpItem::QLMFactureDesignationPopUpItem(CPDialog& dialog, int16_t index,
                                                               CPMenuResourceSet& catalogue)
    : CPResourceSetPopUpItem(dialog, index, catalogue, 63, 0, false, false, false, false, false),
      fCatalogue(catalogue)
{
    // Virtual calls made while the base is being constructed don't reach this class, so the added
    // entries have to be inserted here.
    Rebuild();
    // The qualified call goes straight to the plain pop-up's setter, past any override in between.
    // Clearing the dirty mark afterwards keeps this initial value from counting as a change by the
    // user.
    CPDialogPopUpItem::SetValue(0);
    SetDirty(false);
}

// Puts the actions and line kinds ahead of the articles and records where each group starts. If
// the articles began at 1, the actions take 1 to 3, a divider 4, the kinds 5 to 8 and a second
// divider 9.
void QLMFactureDesignationPopUpItem::Rebuild()
{
    // The base empties the added entries before it lists the articles again.
    CPResourceSetPopUpItem::Rebuild();
    // With no article listed there is no first resource position, so the entries go after whatever
    // the menu already holds.
    int16_t at = GetEntries().firstResource > 0 ? GetEntries().firstResource : int16_t(CountItems() + 1);
    fFirstAction = at;
    Str255 text;
    for (const char* action : kLinesActions)
        InsertItem(at++, CPUTF8StringToPString(action, text));
    InsertItem(at++, nullptr);
    fFirstKind = at;
    for (const char* kind : kLinesKinds)
        InsertItem(at++, CPUTF8StringToPString(kind, text));
    InsertItem(at++, nullptr);
}

// ---------------------------------------------------------------------------

QLMFactureHeaderItem::QLMFactureHeaderItem(QLMFactureDialogClass& editor, int16_t index)
    : CPDialogCustomItem(editor, index), fEditor(editor)
{
}

void QLMFactureHeaderItem::Draw(CPGraphicEnv& env, const Rect&)
{
    Rect box{};
    GetLocalRect(box);
    env.SetForeColor(0, 0, 0);
    env.SetFont(kLinesFont, 9, 0, 0);
    // Seven columns need eight edges, since each one ends where the next begins.
    int16_t edges[8];
    QLMFactureDialogClass::GetColumnEdges(int16_t(box.right - box.left), edges);
    Str255 title;
    for (int16_t c = 0; c < 7; ++c)
        env.DrawStringCentered(int16_t(box.left + edges[c]), int16_t(box.left + edges[c + 1]),
                               int16_t(box.bottom - 6), GetAppListString(kLinesTexts, int16_t(5 + c), title));
}

// ---------------------------------------------------------------------------

QLMFactureLignesListItem::QLMFactureLignesListItem(QLMFactureDialogClass& editor, int16_t index)
    : CPDialogListItem(editor, index), fEditor(editor)
{
    SetAllowsDrag(true);
}

// Opens the article behind the line for editing. A row out of range, a line without an article and
// an article no longer in the set all end in a beep.
bool QLMFactureLignesListItem::DoubleClickRow(int16_t row)
{
    const auto& lines = fEditor.GetWorkingDocument().lignes;
    CPResourceSet* articles = fEditor.GetGroup().GetArticlesSet();
    const int16_t id = row >= 0 && size_t(row) < lines.size() ? lines[size_t(row)].Get(LigneFacture::article) : 0;
    if (id == 0 || !articles || !articles->HasResource(id)) {
        CPBeep();
        return false;
    }
    Str255 name;
    articles->EditResourceWithDialog(id, name);
    return false;
}

// Moves a line so that it ends at row to. With A B C D, moving row 0 to 2 removes A, then inserts
// it at 2, giving B C A D.
bool QLMFactureLignesListItem::MoveRow(int16_t from, int16_t to)
{
    auto& lines = fEditor.GetWorkingDocument().lignes;
    if (from < 0 || to < 0 || size_t(from) >= lines.size())
        return false;
    // Size minus 1 is the length once the line is removed, so the largest target is the end of the
    // shortened list, still a valid insertion point.
    const size_t target = std::min<size_t>(size_t(to), lines.size() - 1);
    // Must be a copy: erasing invalidates references to the element.
    const LigneFacture moved = lines[size_t(from)];
    lines.erase(lines.begin() + from);
    lines.insert(lines.begin() + std::ptrdiff_t(target), moved);
    Refresh();
    return true;
}

// Builds the seven cell texts and the style of a row: 2 for a comment, 1 for sub-total and total
// kinds, 0 otherwise. A row out of range gives seven empty texts, so callers can index them
// without a size check.
std::vector<std::string> QLMFactureLignesListItem::GetRowTexts(int16_t row, int& style) const
{
    std::vector<std::string> texts(7);
    style = 0;
    const Facture& document = fEditor.GetWorkingDocument();
    if (row < 0 || size_t(row) >= document.lignes.size())
        return texts;
    QLMUserPreferences& group = fEditor.GetGroup();
    const LigneFacture& line = document.lignes[size_t(row)];
    // A line counts as an article if it has an id, or a typed reference that doesn't begin with
    // '='. Only the other lines are asked for their kind.
    const bool article = line.Get(LigneFacture::article) != 0 ||
                         (!line.TextView(LigneFacture::reference).empty() &&
                          line.TextView(LigneFacture::reference)[0] != '=');
    const int kind = article ? 0 : GetLigneFactureKind(line);
    style = kind == 1 ? 2 : kind >= 2 ? 1 : 0;
    if (article)
        texts[0] = std::string(line.TextView(LigneFacture::reference));
    else if (kind >= 2 && kind <= 4)
        texts[0] = kLinesMarkerTexts[kind - 1];
    texts[1] = std::string(line.TextView(LigneFacture::libelle));
    const int16_t decimals = group.GetDecimals();
    const bool grouping = group.UsesThousandsSeparator();
    // Quantity, price, VAT rate and discount need the article record, which sets the quantity's
    // decimals. If it is gone or out of the catalogue, those cells stay empty, while the
    // reference, designation and total still show.
    if (const int16_t id = line.Get(LigneFacture::article); id != 0) {
        Article record;
        CPResourceSet* articles = group.GetArticlesSet();
        if (articles && articles->TryReadResource(id, &record, int32_t(sizeof record)) &&
            record.Get(Article::catalogue)) {
            texts[2] = LinesNumber(line.Get(LigneFacture::quantity), record.Get(Article::decimalesQte), grouping);
            texts[3] = LinesNumber(line.Get(LigneFacture::pu), group.GetPriceDecimals(), grouping);
            // Stays empty when the line has no rate or the rate no longer exists, which leaves a
            // blank cell.
            Str255 rate = {0};
            if (CPResourceSet* rates = group.GetTauxTVASet();
                rates && line.Get(LigneFacture::tauxTVA) != 0 && rates->HasResource(line.Get(LigneFacture::tauxTVA)))
                rates->GetResourceName(line.Get(LigneFacture::tauxTVA), rate);
            texts[4] = std::string(CPPStringView(rate));
            texts[5] = LinesNumber(line.Get(LigneFacture::remise), 0, false);
        }
    }
    // Article lines show their own total. Sub-totals and totals ask the document, which is given
    // the row counted from 1; comments and sub-total starts show no amount.
    if (article)
        texts[6] = LinesNumber(GetLigneFactureTotal(line, decimals), decimals, grouping);
    else if (kind == 3 || kind == 4)
        texts[6] = LinesNumber(document.GetLineTotalValue(row + 1), decimals, grouping);
    return texts;
}

void QLMFactureLignesListItem::DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected)
{
    int style = 0;
    const std::vector<std::string> texts = GetRowTexts(row, style);
    env.SetBackColor(RGBColor{65535, 65535, 65535});
    env.EraseRect(rect);
    env.SetForeColor(0, 0, 0);
    env.SetFont(kLinesFont, 9, int16_t(style == 1 ? 1 : style == 2 ? 2 : 0), 0);
    int16_t edges[8];
    QLMFactureDialogClass::GetColumnEdges(int16_t(rect.right - rect.left), edges);
    const int16_t baseline = int16_t(rect.bottom - 6);
    Str255 text;
    for (int16_t c = 0; c < 7; ++c) {
        if (texts[size_t(c)].empty())
            continue;
        CPSetPString(text, texts[size_t(c)]);
        const int16_t left = int16_t(rect.left + edges[c]), right = int16_t(rect.left + edges[c + 1]);
        // The first column is indented by 15, and the same 15 is taken off the width allowed
        // before truncation. Designation and VAT name are also cut to fit; the remaining columns
        // are numbers, aligned right.
        if (c == 0) {
            env.TruncateText(text, int16_t(right - left - 15), false, true);
            env.DrawStringAt(int16_t(left + 15), baseline, text);
        } else if (c == 1 || c == 4) {
            env.TruncateText(text, int16_t(right - left - 2), false, true);
            env.DrawStringAt(int16_t(left + 2), baseline, text);
        } else {
            env.DrawStringRight(int16_t(right - 3), baseline, text);
        }
    }
    // Comes last because the row was erased and drawn above; highlighting earlier would be painted
    // over.
    if (selected)
        HiliteRow(env, row, rect);
}

// ---------------------------------------------------------------------------

QLMFactureTotauxItem::QLMFactureTotauxItem(QLMFactureDialogClass& editor, int16_t index)
    : CPDialogCustomItem(editor, index), fEditor(editor)
{
}

// Computes the document's totals and writes the four texts of the box. The VAT, margin and eco
// texts stay empty when their amounts are nil, while the totals are always written.
void QLMFactureTotauxItem::GetTexts(StringPtr vat, StringPtr margin, StringPtr eco, StringPtr totals) const
{
    vat[0] = margin[0] = eco[0] = totals[0] = 0;
    QLMUserPreferences& group = fEditor.GetGroup();
    const int16_t decimals = group.GetDecimals();
    const bool grouping = group.UsesThousandsSeparator();
    CPArray_T<FactureTVATotal> rates;
    double ht = 0, tva = 0, ttc = 0, ecoTotal = 0, achat = 0;
    fEditor.GetWorkingDocument().ComputeTotals(group.GetArticlesSet(), group.GetTauxTVASet(), &rates, ht, tva, ttc,
                                               ecoTotal, achat, decimals);
    Str255 part, separator;
    GetAppListString(kLinesTexts, 12, separator);
    for (uint32_t i = 1; i <= rates.GetCount(); ++i) {
        FactureTVATotal rate;
        rates.GetItem(i, rate);
        // Amounts under 0.0001 are treated as zero, which absorbs floating-point residue.
        if (std::fabs(rate.Get(FactureTVATotal::totalTVA)) < 0.0001)
            continue;
        // Testing the text rather than the index avoids a leading separator when the first rates
        // are skipped.
        if (vat[0])
            LinesAppend(vat, separator);
        LinesAppend(vat, LinesText(13, part, {LinesNumber(rate.Get(FactureTVATotal::taux), 1, false),
                                              LinesNumber(rate.Get(FactureTVATotal::totalTVA), 2, false)}));
    }
    if (std::fabs(achat) >= 0.0001) {
        const double gain = ht - achat;
        // The margin is a share of the total before VAT, truncated toward zero: sales of 300 with
        // purchases of 200 give 33. A zero total gives 0 instead of a division by zero.
        const double percent = ht == 0 ? 0 : std::trunc(gain * 100 / ht);
        LinesText(18, margin, {LinesNumber(achat, decimals, grouping), LinesNumber(gain, decimals, grouping),
                               LinesNumber(percent, 0, false)});
    }
    if (std::fabs(ecoTotal) >= 0.0001)
        LinesText(19, eco, {LinesNumber(ecoTotal, decimals, grouping)});
    // The buffer part can be reused for each piece because its content is appended before the next
    // one is built.
    LinesAppend(totals, LinesText(16, part, {LinesNumber(ht, decimals, grouping)}));
    LinesAppend(totals, separator);
    LinesAppend(totals, LinesText(15, part, {LinesNumber(tva, decimals, grouping)}));
    LinesAppend(totals, separator);
    LinesAppend(totals, LinesText(14, part, {LinesNumber(ttc, decimals, grouping)}));
}

void QLMFactureTotauxItem::Draw(CPGraphicEnv& env, const Rect&)
{
    Rect box{};
    GetLocalRect(box);
    env.SetForeColor(0xCCCC, 0xCCCC, 0xCCCC);
    env.FrameRect(box);
    env.SetForeColor(0, 0, 0);
    env.SetFont(kLinesFont, 10, 0, 0);
    Str255 vat, margin, eco, totals;
    GetTexts(vat, margin, eco, totals);
    // Two baselines share the box: VAT on the left and eco on the right of the first, margin and
    // totals on the second.
    const int16_t first = int16_t(box.top + 12), second = int16_t(box.top + 25);
    env.DrawStringAt(int16_t(box.left + 5), first, vat);
    if (margin[0])
        env.DrawStringAt(int16_t(box.left + 5), second, margin);
    if (eco[0])
        env.DrawStringRight(int16_t(box.right - 5), first, eco);
    env.SetFont(kLinesFont, 10, 1, 0);
    env.DrawStringRight(int16_t(box.right - 5), second, totals);
}
