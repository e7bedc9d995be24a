/*
 * Shows the sales documents as a list and turns what the user does there into calls on the module.
 * The module owns the rows, the header and the selection commands; the group gives the stored
 * document headers, names, colours and preferences. One document header at a time is kept, with
 * the line it belongs to, and text, colour and pictures are all taken from it. Messages from the
 * module or the group drop that copy, so that the next use reads the document again. Clicks, keys,
 * menu choices and drops end as command numbers or streams handed to the module. The module and
 * the group are held by reference and must outlive the view.
 */
#include "business/invoicing/QLMUserFacturesView.h"

#include "business/invoicing/QLMUserFactures.h"
#include "business/invoicing/QLMUserFacturesHeader.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "records/FactureHeader.h"
#include "group/QLMFactureDataStructure.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPTabCrStream.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPMenu.h"

namespace {

using H = FactureHeader;

// The state column takes items 8 to 12 of this list. The alerts in QLMUserFacturesUpdate.cpp use
// the same list from item 16 on, so items can't be renumbered for one use alone.
constexpr int16_t kViewStateList = 606;
constexpr int16_t kViewMenuList = 639;

enum : CPCommandID {
    kViewDeleteCommand = 15,
    kViewEditCommand = 6101,
    kViewOpenDocumentCommand = 6105,
    kViewShowEnclosureCommand = 6152,
    kViewOpenEnclosureCommand = 6153,
    kViewOpenNoteCommand = 6156,
};

// These ids are also written as plain numbers in the cases of GetCellText; a change here must be
// made there too.
enum : CPListHeaderColumnID {
    kViewClientColumn = 4,
    kViewSettledColumn = 17,
    kViewNoteColumn = 24,
    kViewEnclosureColumn = 25,
    kViewDocumentColumn = 31,
};

// The groups of the context menu, a separator after each; their menu texts
// stand in when the menu bar carries none of them.
struct ViewMenuCommand {
    // 0 marks an unused place in a group; BuildContextMenu skips it.
    CPCommandID command;
    const char* text;
};
// Four is the size of the largest group. Shorter groups are filled up with zero commands by the
// language, and a fifth entry needs a larger bound.
constexpr ViewMenuCommand kViewMenuGroups[][4] = {
    {{6101, "Éditer…"}, {6102, "Dupliquer…"}, {6133, "Scinder…"}, {6115, "Masquer"}},
    {{6135, "Générer l'opération…"}},
    {{6126, "Envoyer par email…"}},
    {{13, "Copier"}, {501, "Exporter…"}, {6136, "Exporter vers DropBox"}},
    {{6105, "Ouvrir le document"}, {6106, "Ouvrir le devis"}, {6107, "Ouvrir le BL"}, {6108, "Ouvrir la facture"}},
    {{6109, "Imprimer le document"}, {6110, "Imprimer le devis"}, {6111, "Imprimer le BL"},
     {6112, "Imprimer la facture"}},
};

// Gives null for a state that is none of the three, so callers test the pointer before they read
// the length byte.
ConstStringPtr ViewNumberByState(const H& h)
{
    switch (h.Get(H::etat)) {
    case kEtatDevis: return h.Text(H::no_devis);
    case kEtatBonLivraison: return h.Text(H::no_bl);
    case kEtatFacture: return h.Text(H::numero);
    default: return nullptr;
    }
}

// An unknown state gives 0, which ViewDateText turns into an empty text.
CPDate ViewDateByState(const H& h)
{
    switch (h.Get(H::etat)) {
    case kEtatDevis: return h.Get(H::date_devis);
    case kEtatBonLivraison: return h.Get(H::date_bl);
    case kEtatFacture: return h.Get(H::date);
    default: return 0;
    }
}

StringPtr ViewDateText(CPDate date, StringPtr out)
{
    out[0] = 0;
    return date ? CPDateToPString(date, out) : out;
}

// The name stays empty when there is no set, when the id is 0 (no record linked) or when the set
// no longer holds that id.
StringPtr ViewNameIn(CPResourceSet* set, int16_t id, StringPtr out)
{
    out[0] = 0;
    if (set && id != 0 && set->HasResource(id))
        set->GetResourceName(id, out);
    return out;
}

// 'O' settled, 'N' nothing paid, 'P' part paid; 0 for what is not an invoice.
char ViewSettlement(const H& h)
{
    if (h.Get(H::etat) != kEtatFacture)
        return 0;
    // The zero test comes first, so an invoice with total 0 and balance 0 is settled, not unpaid.
    // With a total of 120, a balance of 0 gives 'O', 120 gives 'N' and 70 gives 'P'.
    if (CPAmountIsZero(h.Get(H::solde)))
        return 'O';
    return CPAmountsEqual(h.Get(H::solde), h.Get(H::total_ttc)) ? 'N' : 'P';
}

} // namespace

QLMUserFacturesView::QLMUserFacturesView(QLMUserPreferences& group, QLMUserFactures& module, CPWindow* window,
                                         CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                         int16_t width, int16_t height, uint64_t autoresize)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, autoresize, module.GetHeader()),
      fGroup(group), fModule(module)
{
    fItem.Clear();
    fLine.Clear();
    module.SetListView(this);
    group.AddListener(this, true);
    module.AddListener(this, true);
    SetArray(&module.GetRows());
    SetColumnSeparator(group.ShowsColumnSeparators());
    SetLineSeparator(group.ShowsLineSeparators());
    SetAlternatingRows(group.ShowsListingEffect());
    // The row height follows the font: size 12 gives rows of 17. DrawCell places its pictures by
    // this height.
    SetLineHeight(int16_t(module.GetFontSize() + 5));
    SetFocusRing(false);
    UseFullWidthStyle();
    SetCanDragLines(true);
}

// Withdraws only when the module still names this view; if another view has taken its place, that
// one's pointer must stay.
QLMUserFacturesView::~QLMUserFacturesView()
{
    if (fModule.GetListView() == this)
        fModule.SetListView(nullptr);
}

CPListHeader& QLMUserFacturesView::GetHeader() const { return fModule.GetHeader(); }

// View lines count from 1 and the module's rows from 0, hence the step down by one. It leaves the
// kept line alone, so any line can be read without disturbing the drawing. On false, outItem may
// already be filled though outHeader can't be relied on.
bool QLMUserFacturesView::LoadLine(int32_t line, FacturesDataItem& outItem, FactureHeader& outHeader) const
{
    if (line < 1 || !fModule.GetLineRow(line - 1, outItem))
        return false;
    return fGroup.ReadFactureHeader(QLMUserFactures::GetRowReference(outItem), outHeader);
}

// Keeps the last line read, so that the many cells of one row cost a single read of the document.
// fLoaded is the line held in fItem and fLine, or -1 for none; whoever learns that a document may
// have changed sets it to -1.
bool QLMUserFacturesView::Load(int32_t line) const
{
    if (fLoaded == line)
        return true;
    // Marked as empty before the read, so that a failure can't leave the old line number standing
    // for other contents.
    fLoaded = -1;
    fItem.Clear();
    fLine.Clear();
    if (!LoadLine(line, fItem, fLine)) {
        // PrepareCellText and DrawCell go on with fLine without testing the result, so a failed
        // read must leave it blank rather than half filled.
        fLine.Clear();
        return false;
    }
    fLoaded = line;
    return true;
}

bool QLMUserFacturesView::GetLineTotalTTC(int32_t line, double& outAmount) const
{
    FacturesDataItem item;
    FactureHeader h;
    if (!LoadLine(line, item, h))
        return false;
    outAmount = h.Get(H::total_ttc);
    return true;
}

// A group row answers true with zeros, so it adds nothing to a sum. For another kind of row, or
// when the line can't be read, the answer is false and the outputs keep their values. A caller
// passes null for a total it doesn't want.
bool QLMUserFacturesView::GetLineTotals(int32_t line, double* outHT, double* outTVA, double* outTTC) const
{
    FacturesDataItem item;
    FactureHeader h;
    if (!LoadLine(line, item, h))
        return false;
    const uint8_t kind = item.Get(FacturesDataItem::type);
    if (kind != kFacturesDocumentRow && kind != kFacturesGroupRow)
        return false;
    const bool document = kind == kFacturesDocumentRow;
    if (outHT)
        *outHT = document ? h.Get(H::total_ht) : 0;
    if (outTVA)
        *outTVA = document ? h.Get(H::total_tva) : 0;
    if (outTTC)
        *outTTC = document ? h.Get(H::total_ttc) : 0;
    return true;
}

// The selected line numbers go to GetLineRow as they are: they count from 0, unlike the lines
// given to LoadLine. A line without a row is left out, so the result can be shorter than the
// selection.
void QLMUserFacturesView::GetSelectedItems(CPArray_T<FacturesDataItem>& out) const
{
    out.RemoveAllItems();
    std::vector<long> lines;
    fModule.GetSelectedLineNumbers(false, lines);
    for (long line : lines) {
        FacturesDataItem item;
        if (fModule.GetLineRow(line, item))
            out.AddItem(item);
    }
}

void QLMUserFacturesView::SelectItems(const CPArray_T<FacturesDataItem>& items) { fModule.SelectDocuments(items); }

void QLMUserFacturesView::PrepareLine(int32_t line)
{
    fDecimals = fGroup.GetDecimals();
    fThousands = fGroup.UsesThousandsSeparator();
    fLoaded = -1; // the document may have changed since it was drawn
    Load(line);
}

// The mode is the colorMode preference. Some modes pick one of the group's numbered colours,
// others take the colour of a record the document is linked to, such as its client in mode 6. In
// mode 1 a total of -50 gives colour 1, while 0 and 120 give colour 2. An unknown mode ends with
// the default colour.
CPRGBColor QLMUserFacturesView::CellColour(const FactureHeader& h, uint8_t mode) const
{
    int16_t colourId = -1;
    CPResourceSet* set = nullptr;
    int16_t record = 0;
    switch (mode) {
    case 0: colourId = 0; break;
    case 1: colourId = h.Get(H::total_ttc) >= 0 ? 2 : 1; break;
    case 4: set = fGroup.GetModesSet(), record = h.Get(H::mode); break;
    case 5:
        colourId = h.Get(H::etat) == kEtatDevis          ? 3
                   : h.Get(H::etat) == kEtatBonLivraison ? 4
                   : h.Get(H::etat) == kEtatFacture      ? 5
                                                         : -1;
        break;
    case 6: set = fGroup.GetTiersSet(), record = h.Get(H::client); break;
    case 7: set = fGroup.GetAffairesSet(), record = h.Get(H::affaire); break;
    case 8: set = fGroup.GetAffectationsSet(), record = h.Get(H::affectation); break;
    default: break;
    }
    CPRGBColor colour;
    // A null set goes on to the test below with colourId still -1, which gives the same default
    // colour as a document with no linked record.
    if (set) {
        if (record == 0 || !set->GetResourceColor(record, colour))
            colour = CPRGBColor{};
        return colour;
    }
    if (colourId < 0 || !fGroup.GetColor(colourId, colour))
        return CPRGBColor{};
    return colour;
}

void QLMUserFacturesView::PrepareCellText(CPGraphicEnv& env, int32_t line)
{
    Load(line);
    // Set before the colour test, so that an environment without colour keeps the standard
    // colours.
    env.SetStandardColors();
    if (env.IsColor()) {
        const CPRGBColor colour = CellColour(fLine, fModule.GetDisplayPrefs().Get(QLMUserFacturesPrefs::colorMode));
        env.SetForeColor(colour.red, colour.green, colour.blue);
    }
    env.SetFont(fModule.GetFont(), fModule.GetFontSize(), 0, 0);
}

// The text is emptied first, and a case that finds nothing simply leaves it so. Columns are chosen
// by id, not by their place on screen.
void QLMUserFacturesView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    text[0] = 0;
    if (!Load(line))
        return;
    const H& h = fLine;
    Str255 name;
    // Amounts are stored in the main currency and converted only when the module shows another
    // one. The decimals and the thousands separator are the group's in both cases.
    auto amount = [&](double value) {
        const DeviseCode shown = fModule.GetCurrency();
        if (shown != fGroup.GetMainDeviseCode())
            value = fGroup.ConvertFromMainDevise(shown, value);
        CPNumberToPString(text, fGroup.GetDecimals(), fGroup.UsesThousandsSeparator(), value);
    };
    // Accepts null because ViewNumberByState gives it for an unknown state.
    auto copy = [&](ConstStringPtr value) {
        if (value)
            CPCopyPString(value, text);
    };
    switch (column) {
    case 1: ViewDateText(ViewDateByState(h), text); break;
    case 2: copy(ViewNumberByState(h)); break;
    case 3: copy(h.Text(H::libelle)); break;
    case 4: copy(ViewNameIn(fGroup.GetTiersSet(), h.Get(H::client), name)); break;
    case 5: copy(h.Text(H::reference)); break;
    case 6: {
        // An invoice or a delivery note has one text each; only a quote is split further by
        // etatDevis: 3 gives item 10, 2 gives item 9 and any other value item 8. Item 0, for an
        // unknown state, leaves the cell empty.
        const int16_t item = h.Get(H::etat) == kEtatFacture         ? 12
                             : h.Get(H::etat) == kEtatBonLivraison ? 11
                             : h.Get(H::etat) != kEtatDevis        ? 0
                             : h.Get(H::etatDevis) == 3            ? 10
                             : h.Get(H::etatDevis) == 2            ? 9
                                                                   : 8;
        if (item)
            GetAppListString(kViewStateList, item, text);
        break;
    }
    case 7: ViewDateText(h.Get(H::date_devis), text); break;
    case 8: copy(h.Text(H::no_devis)); break;
    case 9: ViewDateText(h.Get(H::date_bl), text); break;
    case 10: copy(h.Text(H::no_bl)); break;
    case 11: ViewDateText(h.Get(H::date), text); break;
    case 12: copy(h.Text(H::numero)); break;
    case 13: ViewDateText(h.Get(H::header).Get(UserDataHeader::creation), text); break;
    case 14: ViewDateText(h.Get(H::header).Get(UserDataHeader::modification), text); break;
    case 15: ViewDateText(h.Get(H::echeance), text); break;
    case 16: amount(h.Get(H::solde)); break;
    case 27: amount(h.Get(H::total_ht)); break;
    case 28: amount(h.Get(H::total_tva)); break;
    case 29: amount(h.Get(H::total_ttc)); break;
    case 17:
        // Builds a Pascal string of one character by hand: the length byte, then the mark. A mark
        // of 0 leaves the text empty.
        if (const char mark = ViewSettlement(h))
            text[0] = 1, text[1] = uint8_t(mark);
        break;
    case 18: CPNumberToPString(text, 0, false, h.Get(H::relances)); break;
    case 19: {
        // The last reminder is the highest one that has a date: with the first two set, relance2
        // is shown. With none set, relance1 is 0 and the cell stays empty.
        const CPDate last = h.Get(H::relance3)   ? h.Get(H::relance3)
                            : h.Get(H::relance2) ? h.Get(H::relance2)
                                                 : h.Get(H::relance1);
        ViewDateText(last, text);
        break;
    }
    case 20: copy(ViewNameIn(fGroup.GetModesSet(), h.Get(H::mode), name)); break;
    case 21:
        // The account is named only while the header records an operation there.
        if (h.Get(H::operation) != 0)
            copy(ViewNameIn(fGroup.GetRudavarSet(), h.Get(H::compte), name));
        break;
    case 22: CPGetMonthName(h.Get(H::mois), text); break;
    case 23: copy(ViewNameIn(fGroup.GetAffairesSet(), h.Get(H::affaire), name)); break;
    case 30: copy(ViewNameIn(fGroup.GetAffectationsSet(), h.Get(H::affectation), name)); break;
    // This column and columns 17, 25 and 31 are painted as pictures by DrawCell, so their letters
    // are not what appears in the list.
    case 24:
        if (h.Get(H::note) != 0)
            CPSetPString(text, "N");
        break;
    case 25:
        if (h.Get(H::pj) != 0)
            CPSetPString(text, "P");
        break;
    case 31: {
        // The file is looked for here, not for the picture.
        const ConstStringPtr number = ViewNumberByState(h);
        if (!number || number[0] == 0)
            break;
        if (fGroup.FindDocumentOfStage(h.Get(H::etat), h, nullptr))
            CPSetPString(text, "D");
        break;
    }
    default: break;
    }
}

// The result has three meanings that DrawCell tells apart: null for a column drawn as text, an
// empty name for a picture column with nothing to show, and otherwise the picture's name.
// Returning null in place of the empty name would draw the column's letter instead.
const char* QLMUserFacturesView::CellPicture(const FactureHeader& h, CPListHeaderColumnID column)
{
    switch (column) {
    case kViewSettledColumn:
        switch (ViewSettlement(h)) {
        case 'O': return "smallpicture_solde.tiff";
        case 'N': return "smallpicture_passolde.tiff";
        case 'P': return "smallpicture_acompte.tiff";
        default: return "";
        }
    case kViewNoteColumn: return h.Get(H::note) != 0 ? "smallpicture_note.tiff" : "";
    case kViewEnclosureColumn: return h.Get(H::pj) != 0 ? "smallpicture_pj.tiff" : "";
    case kViewDocumentColumn: {
        const ConstStringPtr number = ViewNumberByState(h);
        return number && number[0] ? "smallpicture_doc.tiff" : "";
    }
    default: return nullptr;
    }
}

void QLMUserFacturesView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                                   CPListHeaderStyle style, bool hilited)
{
    Load(line);
    const char* picture = CellPicture(fLine, column);
    if (!picture) {
        CPListWithHeaderView::DrawCell(env, line, column, cell, style, hilited);
        return;
    }
    // A line that couldn't be loaded gets no picture.
    if (fLoaded != line || picture[0] == 0)
        return;
    const int16_t height = int16_t(cell.bottom - cell.top);
    Rect area = cell;
    // Starts half a row height left of the middle, which centres a picture as wide as the row is
    // high. For a cell from 100 to 140 and a height of 17, the left edge is 120 - 8 = 112.
    area.left = int16_t((cell.left + cell.right) / 2 - height / 2);
    Str255 name;
    env.DrawImageNamed(CPSetPString(name, picture), area);
}

// A single click is left to the base class. On a double click the column chooses the command, and
// editing is the choice for any column without its own. The line itself isn't passed to the
// module, only the command number.
bool QLMUserFacturesView::ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                                    uint16_t modifiers)
{
    if (!doubleClick)
        return CPListWithHeaderView::ClickCell(line, column, where, doubleClick, modifiers);
    CPCommandID command = kViewEditCommand;
    if (column == kViewNoteColumn)
        command = kViewOpenNoteCommand;
    else if (column == kViewDocumentColumn)
        command = kViewOpenDocumentCommand;
    else if (column == kViewEnclosureColumn)
        command = (modifiers & kCPOptionKey) ? kViewShowEnclosureCommand : kViewOpenEnclosureCommand;
    fModule.ProcessCommand(command);
    return true;
}

// The commands vector runs in step with the menu: one entry for each item, 0 for a separator.
// ContextClickLine finds the choice by its position, so whatever is appended to the menu must also
// be pushed here, in the same order.
void QLMUserFacturesView::BuildContextMenu(CPMenu& menu, std::vector<CPCommandID>& commands)
{
    Str255 text;
    for (const auto& group : kViewMenuGroups) {
        for (const ViewMenuCommand& entry : group) {
            bool enabled = false, marked = false;
            // A command whose status the module doesn't give is left out; one it reports as
            // disabled stays in the menu, but can't be chosen.
            if (entry.command == 0 || !fModule.GetCommandStatus(entry.command, enabled, marked))
                continue;
            fModule.GetCommandText(entry.command, text);
            if (text[0] == 0)
                CPUTF8StringToPString(entry.text, text);
            menu.AppendItem(text, enabled, marked, false);
            commands.push_back(entry.command);
        }
        menu.AppendSeparator(false);
        commands.push_back(0);
    }
    const CPCommandID kAlways[] = {6156, 6157, 0, 6151, 6152, 6153, 6154};
    // The texts are taken in sequence and separators use up no item: 6156 gets item 11, 6157 gets
    // 12 and 6151 gets 13. Reordering the commands means reordering the list as well.
    int16_t item = 11;
    for (CPCommandID command : kAlways) {
        if (command == 0) {
            menu.AppendSeparator(false);
        } else {
            // Enabled without asking the module; ContextClickLine asks before it runs the command.
            menu.AppendItem(GetAppListString(kViewMenuList, item, text), true, false, false);
            ++item;
        }
        commands.push_back(command);
    }
}

bool QLMUserFacturesView::DropFile(const CPFileSpec& file, OSType)
{
    return fModule.PostImportFileAction(file);
}

namespace {
// AddDragItems writes this flavor and AcceptsDrop reads it, so both sides must keep the same one.
constexpr OSType kDroppedTextFlavor = CPFourCC("TEXT");
} // namespace

// Text dragged in from another pane is counted as the program's own, provided no file is found in
// the drag. Everything else is judged by the base class.
bool QLMUserFacturesView::IsDragFromSelf(CPDragRef drag, CPDragItemRef item)
{
    CPFileSpec file;
    // A file manager's drag also names its files as text.
    if (item == 1 && !IsDragFromSamePane(drag) && HasFlavor(drag, item, kDroppedTextFlavor) &&
        !GetDroppedFile(drag, 2, file))
        return true;
    return CPListWithHeaderView::IsDragFromSelf(drag, item);
}

bool QLMUserFacturesView::AcceptsDrop(CPDragRef drag, CPDragItemRef item)
{
    // The view's own drags carry the same text flavor. Without the test for the same pane,
    // dropping lines back on their own list would post them to the module as incoming documents.
    if (IsDragFromSamePane(drag) || !HasFlavor(drag, item, kDroppedTextFlavor))
        return CPListWithHeaderView::AcceptsDrop(drag, item);
    CPHandleStream dropped;
    if (!ReadFlavorToStream(drag, item, kDroppedTextFlavor, dropped))
        return false;
    // Back to the start, so that the module reads the text from its first byte and not from where
    // filling the stream left the marker.
    dropped.SetMarker(0, kCPFromStart);
    // The stream is a local and ends with this method, so the module has to take what it needs
    // from it during the call.
    return fModule.PostDropAction(dropped);
}

// Writes the selected documents as tabbed text into memory and gives that to the drag. The order
// of the declarations matters: columns points to schema and text writes into memory, and C++
// destroys them in reverse.
void QLMUserFacturesView::AddDragItems(CPDragRef drag, CPDragItemRef item)
{
    QLMFactureDataStructure schema(&fGroup);
    CPImExStructure columns(&schema, false);
    CPHandleStream memory;
    CPTabCrStream text(memory, true);
    fModule.WriteSelectedDocuments(columns, text);
    AddDragDataFromHandle(drag, item, kDroppedTextFlavor, memory.GetHandle(), 0);
}

// Answers true whether or not there is a note; an empty text means there is nothing to show. The
// area is then the whole list, and with a note only the line it belongs to.
bool QLMUserFacturesView::GetToolTip(Point where, StringPtr text, Rect& area)
{
    text[0] = 0;
    GetBounds(area);
    int32_t row = -1;
    CPListHeader& header = GetHeader();
    FacturesDataItem item;
    FactureHeader h;
    // The order of the tests counts: the row and the column are checked before a document is read,
    // and item and h have contents only once LoadLine has succeeded. LineAtPoint counts from 0,
    // hence row + 1.
    if (!LineAtPoint(where, row) || row < 0 || header.GetColumnId(header.ColumnAtX(where.h)) != kViewClientColumn ||
        !LoadLine(row + 1, item, h) || item.Get(FacturesDataItem::type) != kFacturesDocumentRow ||
        h.Get(H::note) == 0)
        return true;
    QLMSmallNoteText note;
    QLMSmallNoteInfos infos;
    if (!fGroup.GetNote(kQLMNoteFacture, QLMUserFactures::GetRowReference(item), 0, note, infos))
        return true;
    // A Pascal string keeps its length in one byte, so a note of 400 bytes is cut to its first
    // 255.
    CPSetPString(text, std::string_view(note.text).substr(0, 255));
    area = GetLineRect(row);
    return true;
}

int16_t QLMUserFacturesView::TrackMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

void QLMUserFacturesView::ContextClickLine(int32_t row, Point)
{
    if (!IsActive())
        return;
    // A click inside a selection of several lines keeps them all; elsewhere the clicked line
    // becomes the only one. This comes before the menu is built, so that the module gives its
    // command states for the new selection.
    if (!IsLineSelected(row))
        SelectOneLine(row);
    CPMenu menu(0);
    std::vector<CPCommandID> commands;
    BuildContextMenu(menu, commands);
    const int16_t chosen = TrackMenu(menu);
    // Below 1 means nothing was chosen, and a 0 entry is a separator. The choice counts from 1:
    // item 3 is commands[2].
    if (chosen < 1 || size_t(chosen) > commands.size() || commands[size_t(chosen - 1)] == 0)
        return;
    const CPCommandID command = commands[size_t(chosen - 1)];
    bool enabled = false, marked = false;
    // Asked again because the last group of the menu was added as enabled without a check.
    if (fModule.GetCommandStatus(command, enabled, marked) && enabled)
        fModule.DoCommand(command);
}

// The module sees the key first and can take it. For the keys listed below it is told of a new
// selection only after the base class has handled them, so that it reads the selection as it is
// now.
bool QLMUserFacturesView::HandleKey(int16_t key, uint16_t modifiers)
{
    if (fModule.HandleListKey(key, modifiers))
        return true;
    const bool handled = CPListWithHeaderView::HandleKey(key, modifiers);
    switch (key) {
    case 30: case 31: case 1: case 4: case 11: case 12:
        if (handled)
            fModule.SelectionChanged();
        break;
    default:
        break;
    }
    return handled;
}

void QLMUserFacturesView::SelectAllLines(bool state)
{
    // The base class changes the selection first; the module would otherwise be told while the old
    // one still stands.
    CPListWithHeaderView::SelectAllLines(state);
    fModule.SelectionChanged();
}

void QLMUserFacturesView::BroadcastCommandsChanged()
{
    CPListWithHeaderView::BroadcastCommandsChanged();
    fModule.CommandsChanged();
}

void QLMUserFacturesView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMContainerMessage && subCode == 1) {
        fGroup.AddListener(this, true);
        return;
    }
    // After a new sort the same line number can stand for another document, so the kept line is
    // dropped before everything is redrawn.
    if (broadcaster == static_cast<CPBroadcaster*>(&fModule) &&
        ((code == kQLMFacturesMessage && (subCode == kFacturesSortChanged || subCode == kFacturesLookChanged)) ||
         (code == kQLMUserModuleMessage))) {
        fLoaded = -1;
        RefreshAll();
        return;
    }
    if (code == kQLMUserMessage && broadcaster == static_cast<CPBroadcaster*>(&fGroup)) {
        // A message that carries no flag counts as off.
        const bool on = QLMUserMessageData(subCode, data).Flag().value_or(false);
        switch (subCode) {
        case kUserColumnSepChanged: SetColumnSeparator(on); return;
        case kUserLineSepChanged: SetLineSeparator(on); return;
        case kUserListingChanged: SetAlternatingRows(on); return;
        // Any other change in the group may touch the document held, so it is read again at its
        // next use. Nothing is redrawn here, and the base class isn't told.
        default: fLoaded = -1; return;
        }
    }
    fLoaded = -1;
    CPListWithHeaderView::ListenToMessage(broadcaster, code, subCode, data);
}
