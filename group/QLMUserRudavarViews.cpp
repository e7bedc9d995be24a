/*
 * Draws the accounts list and takes the user's input on it, over one module that supplies the
 * lines and their values. Clicks, keys and menu choices go to the module; messages from the
 * module, its lines, the group and the open accounts come back to the list, which reloads or
 * redraws. Apart from the bottom placard, the views register with the module when built and
 * withdraw when destroyed, so the module has to outlive them. The header writes its layout to the
 * group's columns set, at once for a font or menu change, otherwise when it is destroyed.
 */
#include "group/QLMUserRudavarViews.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPMenu.h"
#include "ui/lists/CPListLayouts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kColumnsName = "Liste des comptes (colonnes)";
constexpr const char* kDefaultFont = "Lucida Grande";
// Larger lists keep their titles at this size.
constexpr int16_t kMaxTitleSize = 12;
constexpr uint16_t kDefaultFontSize = 11;
constexpr int16_t kHelpList = 402;
constexpr int16_t kCornerHelp = 16, kPlacardHelp = 17;
constexpr int16_t kHiddenColumn = 7;
constexpr int16_t kPageNames = 604;
constexpr int16_t kPlacardTexts = 375, kPlacardTitle = 33;
constexpr int16_t kPlacardFontSize = 10;

bool IsAmountColumn(CPListHeaderColumnID id) { return id == 4 || id == 5 || id == 6 || id == 16 || id == 19; }

// The state colour of an amount column: cleared, committed or planned.
int16_t AmountColour(CPListHeaderColumnID id) { return id == 4 || id == 19 ? 5 : id == 5 || id == 16 ? 4 : 3; }

// Half the spare room goes on each side: in a cell 40 wide and 18 high the icon starts 12 from the
// left and 1 from the top. A cell narrower than 16 gives a negative offset, and the icon then
// overhangs both sides.
void DrawCentredIcon(CPGraphicEnv& env, const char* picture, const Rect& cell)
{
    Str255 name;
    CPSetPString(name, picture);
    const int16_t size = 16;
    env.DrawIcon(name, int16_t(cell.left + (cell.right - cell.left - size) / 2),
                 int16_t(cell.top + (cell.bottom - cell.top - size) / 2), size);
}

} // namespace

// ---------------------------------------------------------------------------

QLMUserRudavarHeader::QLMUserRudavarHeader(QLMUserRudavar& module) : fModule(module)
{
    module.AddListener(this);
    if (CPResourceSet* set = module.GetGroup().GetListColumnsSet()) {
        try {
            CPReadListLayout(*set, QLMUserRudavar::kColumnsId, fItems);
        } catch (...) {
            fItems.RemoveAllItems(); // an unreadable layout gives the default columns
        }
    }
    DefineColumns();
    // Its own changes from now on make it write its columns back.
    AddListener(this);
}

QLMUserRudavarHeader::~QLMUserRudavarHeader()
{
    // The header listens to itself, so it withdraws before the last save and the end of its own
    // life.
    RemoveListener(this);
    if (fChanged)
        Save();
}

void QLMUserRudavarHeader::Save()
{
    // Cleared before the write, and also when the group is closed or the write throws: the
    // destructor then does not try again unless a later change sets the flag.
    fChanged = false;
    QLMUserPreferences& group = fModule.GetGroup();
    if (group.IsClosed())
        return;
    if (CPResourceSet* set = group.GetListColumnsSet()) {
        try {
            Str255 name;
            CPWriteListLayout(*set, QLMUserRudavar::kColumnsId, CPUTF8StringToPString(kColumnsName, name), fItems);
        } catch (...) {
            // The list closes all the same.
        }
    }
}

CPListView* QLMUserRudavarHeader::GetListView() const { return fModule.GetListView(); }

void QLMUserRudavarHeader::DefineColumns()
{
    // While this flag is set, Refresh, StoreFont, FontChanged and ListenToMessage hold back.
    // Without it, giving the module its font below would come back as a user's change and write a
    // half-defined layout.
    fDefining = true;
    Str255 title;
    for (size_t i = 0; i < kQLMUserRudavarColumnCount; ++i) {
        const QLMUserRudavarColumn& c = kQLMUserRudavarColumns[i];
        GetAppListString(c.list, c.item, title);
        DefineColumn(c.id, c.id == 1, c.shown, c.width, c.min, c.max, title, CPListHeaderStyle(c.align), c.before);
    }
    // Done after the definitions so that the column stays hidden even when a stored layout shows
    // it.
    if (const uint32_t position = FindColumn(kHiddenColumn))
        SetColumnVisible(position, false);
    // The list's own font until the user chooses another, which the stored columns keep.
    CPListHeaderItem font;
    // The font is stored as an item among the columns, its name in the title; a missing item or an
    // empty name leads to the default font at size 11.
    if (!GetColumn(FindColumn(kCPListFontItemId), font) || font.title[0] == 0) {
        Str255 name;
        SetFont(CPSetPString(name, kDefaultFont), kDefaultFontSize);
    }
    fModule.SetListFont(GetFontId(0));
    fModule.SetListFontSize(int16_t(GetFontSize(kDefaultFontSize)));
    fDefining = false;
    // The flag is down again, and this one refresh stands for those skipped while the columns were
    // being defined.
    CPListHeader::Refresh();
}

void QLMUserRudavarHeader::Reset()
{
    // Emptying the items first drops the stored widths, visibility and font, so the definitions
    // start from their defaults instead of completing what was there.
    fItems.RemoveAllItems();
    DefineColumns();
}

void QLMUserRudavarHeader::StoreFont(int16_t font, int16_t size)
{
    // Defining the columns gives the module the stored font, which stays as it is.
    if (fDefining)
        return;
    // The stored name when it is that font still: a font this system lacks keeps its name.
    Str255 name;
    const uint32_t position = FindColumn(kCPListFontItemId);
    if (!position || GetFontId(-1) != font || !GetColumnTitle(position, name) || name[0] == 0)
        CPGetFontName(uint16_t(font), name);
    SetFont(name, uint16_t(size));
}

bool QLMUserRudavarHeader::GetTitleFont(int16_t& font, uint16_t& size) const
{
    font = fModule.GetListFont();
    // The titles follow the list's size up to 12: a list at 9 has titles at 9, a list at 18 keeps
    // them at 12. The lower bound of 1 keeps a zero or negative size from wrapping in the unsigned
    // result.
    size = uint16_t(std::clamp<int16_t>(fModule.GetListFontSize(), 1, kMaxTitleSize));
    return true;
}

void QLMUserRudavarHeader::Refresh()
{
    if (fDefining)
        return;
    CPListHeader::Refresh();
}

// No column is reported as the sort column: the order of the lines comes from the module's sort
// mode, which groups them in sections, and not from a click on a title.
bool QLMUserRudavarHeader::GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending,
                                       CPListHeaderColumnID& secondary, bool& secondaryAscending) const
{
    primary = secondary = 0;
    primaryAscending = secondaryAscending = true;
    return false;
}

bool QLMUserRudavarHeader::GetColumnHelpTag(uint32_t, CPListHeaderColumnID id, StringPtr text)
{
    // A positive column id is also the index of its text in the help list; ids of zero and below
    // have no help text.
    if (id <= 0)
        return false;
    GetAppListString(kHelpList, id, text);
    return text[0] != 0;
}

void QLMUserRudavarHeader::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    // Its own columns defined again are no change of the user's.
    if (broadcaster == this && code == kCPListHeaderMessage && subCode != kCPListColumnsChanged &&
        subCode != kCPListRefresh && !fDefining)
        fChanged = true;
    // A font change is written straight away. Save also clears the changed flag, so column changes
    // pending until then go out with it.
    if (broadcaster == &fModule && code == kQLMRudavarListMessage && subCode == kQLMRudavarListFontChanged &&
        !fDefining)
        Save();
}

void QLMUserRudavarHeader::FontChanged()
{
    if (!fDefining)
        Save();
}

// ---------------------------------------------------------------------------

QLMUserRudavarHeaderView::QLMUserRudavarHeaderView(QLMUserRudavar& module, CPWindow* window, CPPaneContainer* parent,
                                                   int32_t id, int16_t left, int16_t top, int16_t width,
                                                   int16_t height, uint64_t autoresize)
    : CPListHeaderView(module.GetHeader(), window, parent, id, left, top, width, height, autoresize), fModule(module)
{
    module.SetHeaderView(this);
}

QLMUserRudavarHeaderView::~QLMUserRudavarHeaderView()
{
    // Another header view may have registered since; its pointer must survive the end of this one.
    if (fModule.GetHeaderView() == this)
        fModule.SetHeaderView(nullptr);
}

CPListView* QLMUserRudavarHeaderView::GetListView() const { return fModule.GetListView(); }

// ---------------------------------------------------------------------------

QLMUserRudavarListView::QLMUserRudavarListView(QLMUserRudavar& module, CPWindow* window, CPPaneContainer* parent,
                                               int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                               uint64_t autoresize)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, autoresize, module.GetHeader()),
      fModule(module)
{
    // The view listens to three sources: the group for accounts opened or closing and the listing
    // effect, the module for font and currency, and the lines for their content.
    module.SetListView(this);
    module.GetGroup().AddListener(this);
    module.AddListener(this);
    module.GetLines().AddListener(this);
    SetAlternatingRows(module.GetGroup().ShowsListingEffect());
    SetFocusRing(false);
    SetLineHeight(LineHeightFor(module.GetListFontSize()));
    SetCanDragLines(true);
    // The lines may have been built before this view began to listen, so their count is taken here
    // and not awaited from a message.
    SetLineCount(int32_t(module.GetLines().GetCount()));
}

// Seven pixels are kept around the text once the font outgrows the standard row: size 20 needs a
// height of at least 27.
int16_t QLMUserRudavarListView::LineHeightFor(int16_t size) { return std::max<int16_t>(kLineHeight, int16_t(size + 7)); }

void QLMUserRudavarListView::PrepareCellText(CPGraphicEnv& env, int32_t)
{
    env.SetStandardColors();
    env.SetFont(fModule.GetListFont(), fModule.GetListFontSize(), 0, 1);
}

QLMUserRudavarListView::~QLMUserRudavarListView()
{
    // The module is cleared only if it still points here, so a list view made in the meantime
    // stays registered.
    if (fModule.GetListView() == this)
        fModule.SetListView(nullptr);
}

CPListHeader& QLMUserRudavarListView::GetHeader() const { return fModule.GetHeader(); }

void QLMUserRudavarListView::Reload()
{
    SetLineCount(int32_t(fModule.GetLines().GetCount()));
    RefreshAll();
}

void QLMUserRudavarListView::PrepareLine(int32_t line) { fModule.GetLineValues(uint32_t(line)); }

void QLMUserRudavarListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    fModule.GetCellText(uint32_t(line), column, text);
}

void QLMUserRudavarListView::DrawLineBackground(CPGraphicEnv& env, int32_t line, const Rect& row, bool hilited)
{
    if (fModule.Line(uint32_t(line)).compteId != 0)
        return;
    // Sections and the final line on the group band, dark when selected.
    const char* const kDark[] = {"list_group_bkg_dark_left.tiff", "list_group_bkg_dark_center.tiff",
                                 "list_group_bkg_dark_right.tiff"};
    const char* const kLight[] = {"list_group_bkg_light_left.tiff", "list_group_bkg_light_center.tiff",
                                  "list_group_bkg_light_right.tiff"};
    const char* const* band = hilited ? kDark : kLight;
    Str255 name;
    const int16_t height = int16_t(row.bottom - row.top);
    env.DrawIcon(CPSetPString(name, band[0]), row.left, row.top, height);
    // The end pieces are squares as wide as the row is high, with centre tiles between them. For a
    // row 110 wide and 20 high the tiles start at 20, 40, 60 and 80, and the right piece at 90.
    // The last tile runs under it, so the right piece has to be drawn last.
    for (int16_t h = int16_t(row.left + height); h < row.right - height; h = int16_t(h + height))
        env.DrawIcon(CPSetPString(name, band[1]), h, row.top, height);
    env.DrawIcon(CPSetPString(name, band[2]), int16_t(row.right - height), row.top, height);
}

void QLMUserRudavarListView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                                      CPListHeaderStyle style, bool hilited)
{
    const QLMUserRudavarItem item = fModule.Line(uint32_t(line));
    const QLMUserRudavarLine& values = fModule.GetLineValues(uint32_t(line));
    // Tested before anything else is drawn: a locked line shows the padlock in place of its
    // amount, and this holds for a section or the final line over a locked account too.
    if (IsAmountColumn(column) && values.locked) {
        DrawCentredIcon(env, "smallpicture_lock.tiff", cell);
        return;
    }
    // Flags exist on account lines only. The cell's text serves as a yes or no here: any text
    // draws the tick, an empty one leaves the cell blank.
    if (item.compteId != 0 && QLMUserRudavar::FlagKindOfColumn(column) != 0) {
        Str255 text;
        if (fModule.GetCellText(uint32_t(line), column, text)[0])
            DrawCentredIcon(env, "smallpicture_coche.tiff", cell);
        return;
    }
    Rect shown = cell;
    if (column == 1 && item.compteId != 0)
        shown.left = int16_t(shown.left + kIndent);
    // A selected row keeps the colours already set for it; the state colours are for unselected
    // rows.
    if (IsAmountColumn(column) && !hilited) {
        CPRGBColor colour;
        if (fModule.GetGroup().GetColor(AmountColour(column), colour))
            env.SetForeColor(colour.red, colour.green, colour.blue);
    }
    CPListWithHeaderView::DrawCell(env, line, column, shown, style, hilited);
}

bool QLMUserRudavarListView::ClickCell(int32_t line, CPListHeaderColumnID column, Point, bool doubleClick, uint16_t)
{
    if (!doubleClick)
        return true;
    (void)line;
    // Both actions work on the whole selection, which is why the clicked line is not passed on: a
    // double click in a flag column inverts that flag on every selected account line.
    if (QLMUserRudavar::FlagKindOfColumn(column) != 0) {
        fModule.ToggleFlag(column);
        RefreshAll();
    } else {
        OpenSelection();
    }
    return false;
}

void QLMUserRudavarListView::OpenSelection() { fModule.DoCommand(kRudavarOpenCommand); }

void QLMUserRudavarListView::MoveLines(const std::vector<int64_t>& rows, int32_t destination)
{
    if (rows.size() != 1 || !fModule.MoveAccountLine(uint32_t(rows.front() + 1), uint32_t(destination + 1)))
        CPBeep();
}

void QLMUserRudavarListView::AddDragItems(CPDragRef drag, CPDragItemRef item)
{
    std::vector<uint32_t> lines;
    fModule.GetSelectedLines(lines);
    std::string text;
    // A false result means that some account's file was not found. The beep tells so, but the text
    // of the other lines is still dragged.
    if (!fModule.GetDragText(lines, text))
        CPBeep();
    if (!text.empty())
        AddDragData(drag, item, CPFourCC("TEXT"), uint32_t(text.size()), text.data(), 0);
}

bool QLMUserRudavarListView::AcceptsDroppedFile(OSType type) const
{
    // The platform keeps no file types: an untyped file is looked at when it is dropped.
    return type == CPFourCC("CPT3") || type == CPFourCC("????");
}

// Once a file has joined, the group's lists are made again and this module with them, so the
// result is returned without touching a member afterwards.
bool QLMUserRudavarListView::DropFile(const CPFileSpec& file, OSType) { return fModule.AddDroppedFiles({file}) > 0; }

bool QLMUserRudavarListView::DropFiles(const std::vector<std::pair<CPFileSpec, OSType>>& files)
{
    // The files go over in a single call: adding them one by one from here would reach the module
    // again after the first had replaced it.
    std::vector<CPFileSpec> specs;
    for (const auto& dropped : files)
        specs.push_back(dropped.first);
    return fModule.AddDroppedFiles(specs) > 0;
}

// Every item appended to the menu, separators included, needs its entry in the commands, as the
// chosen item's number is the index there. For an open account, Close is 1, the separator 2
// (command 0) and "Informations…" 3.
void QLMUserRudavarListView::BuildContextMenu(int32_t row, CPMenu& menu, std::vector<CPCommandID>& commands)
{
    const QLMUserRudavarItem item = fModule.Line(uint32_t(row + 1));
    Str255 text;
    auto add = [&](int16_t list, int16_t index, CPCommandID command) {
        menu.AppendItem(GetAppListString(list, index, text), true, false, false);
        commands.push_back(command);
    };
    if (item.compteId == 0) {
        add(271, 17, kRudavarOpenCommand);
    } else {
        QLMCompte* compte = nullptr;
        // An open account is offered closing; a closed one, opening or repair.
        if (fModule.GetGroup().FindOpenCompteById(item.compteId, compte, false) && compte) {
            add(271, 18, kRudavarCloseCommand);
        } else {
            add(271, 17, kRudavarOpenCommand);
            add(271, 20, kRudavarRepairCommand);
        }
    }
    bool enabled = false, marked = false;
    menu.AppendSeparator(false);
    commands.push_back(0);
    // The status of the information command decides for the whole block: when it is disabled,
    // revealing and removing are left out as well.
    if (fModule.GetCommandStatus(kRudavarInfosCommand, enabled, marked) && enabled) {
        menu.AppendItem(CPUTF8StringToPString("Informations…", text), true, false, false);
        commands.push_back(kRudavarInfosCommand);
        menu.AppendItem(CPUTF8StringToPString("Montrer le fichier", text), true, false, false);
        commands.push_back(kRudavarRevealCommand);
        menu.AppendSeparator(false);
        commands.push_back(0);
        menu.AppendItem(CPUTF8StringToPString("Retirer du groupe", text), true, false, false);
        commands.push_back(kRudavarRemoveCommand);
    }
}

void QLMUserRudavarListView::ContextClickLine(int32_t row, Point)
{
    // A click outside the selection selects that line alone; a click inside it keeps the
    // selection, so the command chosen then applies to all the selected lines.
    if (!IsLineSelected(row))
        SelectOneLine(row);
    CPMenu menu(0);
    std::vector<CPCommandID> commands;
    BuildContextMenu(row, menu, commands);
    const int16_t chosen = menu.TrackPopUp(this, nullptr, nullptr);
    if (chosen < 1 || size_t(chosen) > commands.size() || commands[size_t(chosen - 1)] == 0)
        return;
    bool enabled = false, marked = false;
    const CPCommandID command = commands[size_t(chosen - 1)];
    // The items were appended as enabled without asking for each command's status, so it is asked
    // here before the command runs.
    if (fModule.GetCommandStatus(command, enabled, marked) && enabled)
        fModule.DoCommand(command);
}

bool QLMUserRudavarListView::HandleKey(int16_t key, uint16_t modifiers)
{
    if (key == '\r' || key == 3) {
        fModule.DoCommand(kRudavarOpenCommand);
        return true;
    }
    if (key == kCPKeyDelete) {
        fModule.RemoveSelectedAccounts(true);
        return true;
    }
    return CPListWithHeaderView::HandleKey(key, modifiers);
}

bool QLMUserRudavarListView::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case 13:
    case kRudavarOpenCommand:
    case kRudavarRepairCommand:
    case kRudavarCloseCommand:
        // Any selected line is enough, a section included, because the module can expand a section
        // into its accounts.
        enabled = HasSelectedLines();
        marked = false;
        return true;
    default:
        return CPListWithHeaderView::GetCommandStatus(command, enabled, marked);
    }
}

bool QLMUserRudavarListView::DoCommand(CPCommandID command)
{
    // The module copies its lines whichever of the two has the keys.
    if (command == 13 || command == kRudavarOpenCommand || command == kRudavarCloseCommand ||
        command == kRudavarRepairCommand)
        return fModule.DoCommand(command);
    return CPListWithHeaderView::DoCommand(command);
}

void QLMUserRudavarListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (broadcaster == &fModule.GetLines() && code == kCPArrayMessage) {
        // Messages sent while the lines are still being loaded are ignored, otherwise the list
        // would be rebuilt over a partial set.
        if (!fModule.GetLines().IsLoading())
            Reload();
        return;
    }
    // These come from the open accounts this view listens to. A redraw is enough, since lines
    // added or removed are announced by the array's message above.
    if (code == kQLMCompteMessage) {
        switch (subCode) {
        case 1: case 6: case 7: case 8: case 12: case 14: case 18: case 21:
            RefreshAll();
            break;
        default:
            break;
        }
        return;
    }
    if (code == kQLMRudavarListMessage && subCode == kQLMRudavarListFontChanged) {
        // The height comes first, then the columns, then the drawing, so that the redraw uses the
        // new measures throughout.
        SetLineHeight(LineHeightFor(fModule.GetListFontSize()));
        // The columns are measured again in the new font.
        fModule.GetHeader().ColumnsChanged();
        RefreshAll();
        return;
    }
    if (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged) {
        RefreshAll();
        return;
    }
    if (code == kQLMUserMessage) {
        switch (subCode) {
        case kUserCompteOpened:
            // From here on the account's own messages reach this view. The listener test keeps an
            // account announced twice from being heard twice.
            if (auto* compte = QLMUserMessageData(subCode, data).Compte(); compte && !compte->HasListener(this))
                compte->AddListener(this);
            RefreshAll();
            break;
        case kUserCompteClosing:
        case kUserCompteKindChanged:
            RefreshAll();
            break;
        case kUserListingChanged:
            SetAlternatingRows(fModule.GetGroup().ShowsListingEffect());
            break;
        default:
            break;
        }
        return;
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------------------

QLMUserRudavarDisplayView::QLMUserRudavarDisplayView(QLMUserRudavar& module, QLMUserRudavarListView& list,
                                                     int32_t id)
    : CPListWithHeaderDisplayView(list, id), fModule(module)
{
    module.SetDisplayView(this);
}

QLMUserRudavarDisplayView::~QLMUserRudavarDisplayView() { fModule.SetDisplayView(nullptr); }

void QLMUserRudavarDisplayView::BuildMenu(CPMenu& menu, MenuItems& items)
{
    // The first column and the hidden one are kept out of the menu: the user can neither hide the
    // one nor show the other.
    items.columns = CPAppendSetUpItems(menu, fModule.GetHeader(), fFonts, fModule.GetListFont(), fSizes,
                                       fModule.GetListFontSize(), items.fontsItem, items.sizesItem,
                                       [](CPListHeaderColumnID id) { return id != 1 && id != kHiddenColumn; });
    CPAppendResourceSetsToMenu(menu, fModule.GetGroup().GetListColumnsSet(), nullptr);
}

void QLMUserRudavarDisplayView::ToggleColumn(CPListHeaderColumnID id)
{
    CPListHeader& header = fModule.GetHeader();
    if (const uint32_t position = header.FindColumn(id)) {
        header.SetColumnVisible(position, !header.IsColumnVisible(position));
        header.Refresh();
        // Kept at once: a display made again reads the columns before this one goes.
        fModule.GetHeader().Save();
    }
}

void QLMUserRudavarDisplayView::ChooseItem(const MenuItems& items, int16_t item, int16_t subItem)
{
    QLMUserRudavarHeader& header = fModule.GetHeader();
    const int16_t count = int16_t(items.columns.size());
    if (item <= 0)
        return;
    if (item <= count) {
        // The menu holds column positions, while ToggleColumn works by id and looks the position
        // up again.
        ToggleColumn(header.GetColumnId(items.columns[size_t(item - 1)]));
        return;
    }
    if (item == items.fontsItem || item == items.sizesItem) {
        if (subItem <= 0)
            return;
        if (item == items.fontsItem)
            fModule.SetListFont(fFonts.GetItemFontNumber(subItem));
        else
            fModule.SetListFontSize(fSizes.GetItemSize(subItem));
        return;
    }
    // The separator and the two sub-menus stand between the columns and the layouts.
    Str255 name;
    // Layout items are counted from 1 after the columns and three more items: with 10 columns,
    // items 11 to 13 are skipped and item 14 becomes 1.
    bool reset = false;
    if (!CPHandleListMenuChoice(header, fModule.GetGroup().GetListColumnsSet(), nullptr, int16_t(item - count - 3),
                                CPUTF8StringToPString("Liste des comptes", name), reset, &fLayoutsDialogPosition))
        return;
    // A layout read, or none: the list's own columns defined over it, with its font.
    if (reset)
        header.Reset();
    else
        header.DefineColumns();
    // DefineColumns keeps its own changes from setting the changed flag, so the result has to be
    // written explicitly.
    header.Save();
}

void QLMUserRudavarDisplayView::OpenMenu()
{
    CPMenu menu(0);
    MenuItems items;
    BuildMenu(menu, items);
    int16_t subItem = 0;
    const int16_t choice = TrackMenu(menu, subItem);
    ChooseItem(items, choice, subItem);
}

int16_t QLMUserRudavarDisplayView::TrackMenu(CPMenu& menu, int16_t& subItem)
{
    return menu.TrackPopUp(this, nullptr, &subItem);
}

bool QLMUserRudavarDisplayView::GetHelpTag(Point, StringPtr text, Rect& area)
{
    GetBounds(area);
    GetAppListString(kHelpList, kCornerHelp, text);
    return text[0] != 0;
}

// ---------------------------------------------------------------------------

QLMUserRudavarBottomView::QLMUserRudavarBottomView(QLMUserRudavar& module, CPWindow* window,
                                                   CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                   int16_t width, int16_t height, uint64_t autoresize)
    : CPPlacardView(window, parent, id, left, top, width, height, autoresize), fModule(module)
{
}

// Gives the page numbers in the alphabetical order of their names, compared by key and not by raw
// bytes. If pages 1, 2 and 3 were named "Soldes", "Alertes" and "Devises", the result would begin
// with 2, 3, 1. Equal names stay in page order.
std::vector<int16_t> QLMUserRudavarBottomView::PagesInMenuOrder()
{
    std::vector<std::pair<std::u32string, int16_t>> names;
    for (int16_t page = 1; page <= kPageCount; ++page) {
        Str255 name;
        GetAppListString(kPageNames, page, name);
        names.emplace_back(CPComparisonKey(CPPStringToU32String(name), false, false), page);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int16_t> pages;
    for (const auto& entry : names)
        pages.push_back(entry.second);
    return pages;
}

void QLMUserRudavarBottomView::Draw(CPGraphicEnv& env, const Rect& area)
{
    CPPlacardView::Draw(env, area);
    Rect r;
    GetBounds(r);
    env.SetFont(0, kPlacardFontSize, 0, 1);
    env.SetForeColor(0, 0, 0);
    Str255 title;
    GetAppListString(kPlacardTexts, kPlacardTitle, title);
    const int16_t left = int16_t(r.left + 6);
    env.DrawStringAt(left, int16_t(r.top + 14), title);
    // The arrow after the title; the menu opens under both.
    const int16_t arrow = int16_t(left + env.TextWidth(title) + 6);
    env.DrawDownTriangle(arrow, int16_t(r.top + 9), 7);
    // The width open to clicks, from the left edge to just past the arrow: a title 80 wide puts
    // the arrow at 92 and gives 104. It grows with a longer title and does not shrink again.
    fMenuWidth = std::max<int16_t>(fMenuWidth, int16_t(arrow + 12 - r.left));
}

int16_t QLMUserRudavarBottomView::TrackMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

bool QLMUserRudavarBottomView::Click(CPGraphicEnv&, Point where, int16_t, int16_t, uint16_t)
{
    Rect r;
    GetBounds(r);
    // A click to the right of the arrow is not taken. The limit is measured in Draw, so it follows
    // the title as last drawn.
    if (where.h - r.left >= fMenuWidth)
        return false;
    OpenMenu();
    return true;
}

void QLMUserRudavarBottomView::OpenMenu()
{
    CPMenu menu(0);
    for (int16_t page : PagesInMenuOrder()) {
        Str255 name;
        menu.AppendItem(GetAppListString(kPageNames, page, name), true, false, false);
    }
    ChooseItem(TrackMenu(menu));
}

void QLMUserRudavarBottomView::ChooseItem(int16_t item)
{
    // The item is a position in the sorted menu, not a page number, so the same order is computed
    // again to translate it. A choice of 0 or less, or past the end, opens nothing.
    const std::vector<int16_t> pages = PagesInMenuOrder();
    if (item >= 1 && size_t(item) <= pages.size())
        fModule.OpenPreferencesPage(pages[size_t(item - 1)]);
}

bool QLMUserRudavarBottomView::GetHelpTag(Point, StringPtr text, Rect& area)
{
    GetBounds(area);
    // The help applies to the title and its arrow, the same part that takes clicks, and not to the
    // rest of the placard.
    area.right = int16_t(area.left + fMenuWidth);
    GetAppListString(kHelpList, kPlacardHelp, text);
    return text[0] != 0;
}

// ---------------------------------------------------------------------------

QLMUserRudavarTopView::QLMUserRudavarTopView(QLMUserRudavar& module, CPWindow* window, CPPaneContainer* parent,
                                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                             uint64_t autoresize)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, autoresize), fModule(module)
{
    module.SetTopView(this);
}

// The module holds a plain pointer to this view, so it is cleared here, which needs the module to
// be still alive.
QLMUserRudavarTopView::~QLMUserRudavarTopView() { fModule.SetTopView(nullptr); }
