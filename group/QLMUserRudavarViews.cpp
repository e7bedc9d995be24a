#include "group/QLMUserRudavarViews.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPMenu.h"

#include <vector>

namespace {

constexpr const char* kColumnsName = "Liste des comptes (colonnes)";
constexpr int16_t kHelpList = 402;
constexpr int16_t kHiddenColumn = 7;

bool IsAmountColumn(CPListHeaderColumnID id) { return id == 4 || id == 5 || id == 6 || id == 16 || id == 19; }

// The state colour of an amount column: cleared, committed or planned.
int16_t AmountColour(CPListHeaderColumnID id) { return id == 4 || id == 19 ? 5 : id == 5 || id == 16 ? 4 : 3; }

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
}

QLMUserRudavarHeader::~QLMUserRudavarHeader() { Save(); }

void QLMUserRudavarHeader::Save()
{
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
    fDefining = true;
    Str255 title;
    for (size_t i = 0; i < kQLMUserRudavarColumnCount; ++i) {
        const QLMUserRudavarColumn& c = kQLMUserRudavarColumns[i];
        GetAppListString(c.list, c.item, title);
        DefineColumn(c.id, c.id == 1, c.shown, c.width, c.min, c.max, title, CPListHeaderStyle(c.align), c.before);
    }
    if (const uint32_t position = FindColumn(kHiddenColumn))
        SetColumnVisible(position, false);
    Str255 font;
    CPSetPString(font, "Lucida Grande");
    SetFont(font, 11);
    fModule.SetListFont(GetFontId(0));
    fModule.SetListFontSize(11);
    fDefining = false;
    CPListHeader::Refresh();
}

void QLMUserRudavarHeader::Refresh()
{
    if (fDefining)
        return;
    CPListHeader::Refresh();
}

bool QLMUserRudavarHeader::GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending,
                                       CPListHeaderColumnID& secondary, bool& secondaryAscending) const
{
    primary = secondary = 0;
    primaryAscending = secondaryAscending = true;
    return false;
}

bool QLMUserRudavarHeader::GetColumnHelpTag(uint32_t, CPListHeaderColumnID id, StringPtr text)
{
    if (id <= 0)
        return false;
    GetAppListString(kHelpList, id, text);
    return text[0] != 0;
}

void QLMUserRudavarHeader::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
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
    module.SetListView(this);
    module.GetGroup().AddListener(this);
    module.AddListener(this);
    module.GetLines().AddListener(this);
    SetAlternatingRows(module.GetGroup().ShowsListingEffect());
    SetFocusRing(false);
    SetLineHeight(kLineHeight);
    SetLineCount(int32_t(module.GetLines().GetCount()));
}

QLMUserRudavarListView::~QLMUserRudavarListView()
{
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
    for (int16_t h = int16_t(row.left + height); h < row.right - height; h = int16_t(h + height))
        env.DrawIcon(CPSetPString(name, band[1]), h, row.top, height);
    env.DrawIcon(CPSetPString(name, band[2]), int16_t(row.right - height), row.top, height);
}

void QLMUserRudavarListView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                                      CPListHeaderStyle style, bool hilited)
{
    const QLMUserRudavarItem item = fModule.Line(uint32_t(line));
    const QLMUserRudavarLine& values = fModule.GetLineValues(uint32_t(line));
    if (IsAmountColumn(column) && values.locked) {
        DrawCentredIcon(env, "smallpicture_lock.tiff", cell);
        return;
    }
    if (item.compteId != 0 && QLMUserRudavar::FlagKindOfColumn(column) != 0) {
        Str255 text;
        if (fModule.GetCellText(uint32_t(line), column, text)[0])
            DrawCentredIcon(env, "smallpicture_coche.tiff", cell);
        return;
    }
    Rect shown = cell;
    if (column == 1 && item.compteId != 0)
        shown.left = int16_t(shown.left + kIndent);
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
    if (QLMUserRudavar::FlagKindOfColumn(column) != 0) {
        fModule.ToggleFlag(column);
        RefreshAll();
    } else {
        OpenSelection();
    }
    return false;
}

void QLMUserRudavarListView::OpenSelection() { fModule.DoCommand(kRudavarOpenCommand); }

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
        enabled = HasSelectedLines();
        marked = false;
        return true;
    default:
        return CPListWithHeaderView::GetCommandStatus(command, enabled, marked);
    }
}

bool QLMUserRudavarListView::DoCommand(CPCommandID command)
{
    if (command == kRudavarOpenCommand || command == kRudavarCloseCommand || command == kRudavarRepairCommand)
        return fModule.DoCommand(command);
    return CPListWithHeaderView::DoCommand(command);
}

void QLMUserRudavarListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (broadcaster == &fModule.GetLines() && code == kCPArrayMessage) {
        if (!fModule.GetLines().IsLoading())
            Reload();
        return;
    }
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
    if ((code == kQLMRudavarListMessage && subCode == kQLMRudavarListFontChanged) ||
        (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged)) {
        RefreshAll();
        return;
    }
    if (code == kQLMUserMessage) {
        switch (subCode) {
        case kUserCompteOpened:
            if (auto* compte = static_cast<QLMCompte*>(data); compte && !compte->HasListener(this))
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

void QLMUserRudavarDisplayView::BuildMenu(CPMenu& menu, std::vector<CPListHeaderColumnID>& columns)
{
    CPListHeader& header = fModule.GetHeader();
    for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
        CPListHeaderColumnID id = 0;
        bool visible = false;
        Str255 name;
        if (header.GetColumnName(p, id, visible, name) && id > 1 && id != kHiddenColumn && name[0]) {
            menu.AppendItem(name, true, visible, false);
            columns.push_back(id);
        }
    }
}

void QLMUserRudavarDisplayView::ToggleColumn(CPListHeaderColumnID id)
{
    CPListHeader& header = fModule.GetHeader();
    if (const uint32_t position = header.FindColumn(id)) {
        header.SetColumnVisible(position, !header.IsColumnVisible(position));
        header.Refresh();
    }
}

bool QLMUserRudavarDisplayView::Click(CPGraphicEnv&, Point, int16_t, int16_t, uint16_t)
{
    CPMenu menu(0);
    std::vector<CPListHeaderColumnID> columns;
    BuildMenu(menu, columns);
    const int16_t choice = TrackMenu(menu);
    if (choice >= 1 && size_t(choice) <= columns.size())
        ToggleColumn(columns[size_t(choice - 1)]);
    return true;
}

int16_t QLMUserRudavarDisplayView::TrackMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

// ---------------------------------------------------------------------------

QLMUserRudavarTopView::QLMUserRudavarTopView(QLMUserRudavar& module, CPWindow* window, CPPaneContainer* parent,
                                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                             uint64_t autoresize)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, autoresize), fModule(module)
{
    module.SetTopView(this);
}

QLMUserRudavarTopView::~QLMUserRudavarTopView() { fModule.SetTopView(nullptr); }
