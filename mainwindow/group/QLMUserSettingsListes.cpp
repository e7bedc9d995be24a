/*
 * Shows the group's currencies, payment modes and colours as lists, and carries changes of a
 * payment mode into the accounts. Each list's constructor builds a schema and a provider over the
 * group's set and hands both to SetParts; SetDataProvider then attaches them to the viewer, so it
 * has to follow construction. One provider template decides which columns each list offers. The
 * account methods match modes by name and then work with the account's own ids. The list views
 * turn a line or a cell's number into a colour through GetColor, which rejects numbers outside 0
 * to 31.
 */
#include "mainwindow/group/QLMUserSettingsListes.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserPreferences.h"
#include "records/QLMReferenceDataStructures.h"
#include "storage/CPResourceSet.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "ui/CPGraphicEnv.h"

namespace {
// The column layouts of the lists.
enum class Columns : uint8_t { devises, modes, colors };
constexpr int16_t kDevisesColumns = 5;
constexpr CPListHeaderColumnID kMonnaieColumn = 4, kSymbolColumn = 5;
constexpr int16_t kColorValues = 32;
// "Nouveau nom pour le mode de paiement ?", the merge question, the accounts question.
constexpr int16_t kModeTexts = 356, kNewModeName = 1, kMergeModes = 2;
constexpr int16_t kRudavarTexts = 425, kUpdateRudavar = 84;
constexpr int16_t kColorTitleList = 375, kColorTitle = 35;

// The list's columns over a provider of the set; the others stay hidden.
template <class Base>
class SettingsProvider : public Base {
public:
    // Either provider base can stand behind the template: everything after the layout goes to the
    // base's constructor unchanged.
    template <class... Args>
    explicit SettingsProvider(Columns columns, Args&&... args) : Base(std::forward<Args>(args)...), fColumns(columns)
    {
    }
    // The shown columns have the ids 1 to this count, so up to here an id and its position are the
    // same number.
    int16_t Shown() const
    {
        return fColumns == Columns::devises ? kDevisesColumns : fColumns == Columns::modes ? 1 : 2;
    }
    // The colours never offer the sort column, even when their provider has one.
    bool Sorted() { return fColumns != Columns::colors && this->HasSortColumn(); }
    // The sort column comes after the shown ones: the currencies count 5 + 1 = 6 with it and 5
    // without, the modes 2 or 1, the colours 2 in either case.
    int16_t CountColumns() override { return int16_t(Shown() + (Sorted() ? 1 : 0)); }
    CPListHeaderColumnID GetColumnId(int16_t position) override
    {
        // A position past the shown columns is taken for the sort column without asking whether
        // there is one, so callers keep to 1 to CountColumns().
        return position > Shown() ? kCPDataSortColumn : position;
    }
    bool GetColumnIndex(CPListHeaderColumnID id, int16_t& position) override
    {
        // The inverse of GetColumnId: the modes' sort column is at position 2. The position is
        // written even when the answer is false, so it counts only with a true result.
        position = id == kCPDataSortColumn ? int16_t(Shown() + 1) : int16_t(id);
        return id == kCPDataSortColumn ? Sorted() : id >= 1 && id <= Shown();
    }
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override
    {
        // The base fills in the whole record first; what follows only overrides parts of it.
        if (!Base::GetColumnInfo(id, info))
            return false;
        // The sort column keeps what the base gave it. Further down it would be judged by its id
        // against the shown range.
        if (id == kCPDataSortColumn)
            return true;
        const bool shown = id >= 1 && id <= Shown();
        // Sets both flags either way, so a column the base would show but this layout leaves out
        // is hidden.
        info.forceVisible = shown;
        info.visibleByDefault = shown;
        if (fColumns == Columns::devises && id == kMonnaieColumn)
            info.width = 200;
        if (fColumns == Columns::devises && id == kSymbolColumn) {
            info.width = 40;
            info.min = 20;
            info.max = 200;
        }
        if (fColumns != Columns::devises && id == 1)
            info.style = 0;
        if (fColumns == Columns::colors && id == QLMUserColorsListView::kColorColumn) {
            GetAppListString(kColorTitleList, kColorTitle, info.title);
            // Centred as the swatches are drawn: set at the right, the title stood far off them.
            info.style = 2;
            info.width = 40;
        }
        return true;
    }

private:
    Columns fColumns;
};
} // namespace

// ---- The lists' base

QLMUserSettingsListe::QLMUserSettingsListe(QLMUserPreferences& group, bool propagate, ResID pageSetupId,
                                           ResID displayPrefsId, ResID layoutId)
    : QLMUserDataViewer(group, propagate, pageSetupId, displayPrefsId, layoutId)
{
}

// The viewer neither owns nor reads the provider and the schema as it goes.
QLMUserSettingsListe::~QLMUserSettingsListe() = default;

// The list becomes the owner of both, and the viewer gets only plain pointers to them in
// SetDataProvider.
void QLMUserSettingsListe::SetParts(std::unique_ptr<CPDataStructure> structure,
                                    std::unique_ptr<CPDataViewerResourceProvider> provider)
{
    fStructure = std::move(structure);
    fProvider = std::move(provider);
}

void QLMUserSettingsListe::SetDataProvider()
{
    AttachProvider(fProvider.get(), false);
    SetDataStructure(fStructure.get(), false);
    // The header is refreshed after the attachment, so that it takes its columns from the new
    // provider.
    GetHeader().Refresh();
}

// Reads the provider directly, so it works once SetParts has run, before any attachment to the
// viewer.
CPResourceSet& QLMUserSettingsListe::GetSet() const { return fProvider->GetResourceSet(); }

StringPtr QLMUserSettingsListe::GetLabel(StringPtr out) const { return fProvider->GetName(out); }

// ---- Currencies

QLMUserDevisesListe::QLMUserDevisesListe(QLMUserPreferences& group) : QLMUserSettingsListe(group, false, 1053, 1063, 10019)
{
    CPResourceSet& set = *group.GetDevisesSet();
    auto structure = std::make_unique<QLMDeviseDataStructure>(&set);
    // The provider gets the schema's plain address before the schema is moved into SetParts; the
    // move changes the owner, not the address.
    auto provider = std::make_unique<SettingsProvider<CPDataViewerResourceProvider>>(Columns::devises, set,
                                                                                     structure.get());
    SetParts(std::move(structure), std::move(provider));
}

// ---- Payment modes

QLMUserModesListe::QLMUserModesListe(QLMUserPreferences& group)
    : QLMUserSettingsListe(group, true, 1054, 1064, 10020),
      fHandler(std::make_unique<QLMUserModeHandler>(group, group.GetModesSet()))
{
    auto structure = std::make_unique<QLMUserModeDataStructure>(group.GetModesSet());
    auto provider = std::make_unique<SettingsProvider<QLMUserDataViewerResourceHandlerProvider>>(
        Columns::modes, *fHandler, structure.get());
    SetParts(std::move(structure), std::move(provider));
}

// The handler is a member of this class and the provider one of the base, so by the language's
// order the handler would be destroyed first without this body.
QLMUserModesListe::~QLMUserModesListe()
{
    // The provider goes before the handler it works through.
    SetParts(nullptr, nullptr);
}

// False when the mode is gone, when the question is cancelled or left empty, when the name is
// unchanged, or when the user declines to merge. Otherwise the result is that of the rename in the
// group's set; what happened in the accounts does not enter into it.
bool QLMUserModesListe::RenameItemWithId(unsigned long long id)
{
    CPResourceSet& set = GetSet();
    const ResID mode = ResID(id);
    if (!set.HasResource(mode))
        return false;
    Str255 oldName, newName;
    set.GetResourceName(mode, oldName);
    // The question opens with the present name as its text.
    CPCopyPString(oldName, newName);
    if (!CPAskTextFromList(kModeTexts, kNewModeName, newName) || newName[0] == 0)
        return false;
    if (CPPStringView(newName) == CPPStringView(oldName))
        return false;
    // A new name that leads back to this same mode is no merge; only another mode's name raises
    // the question.
    if (set.HasNamedResource(newName) && set.GetIdOfName(newName) != mode &&
        !CPAskOkCancelFromList(kModeTexts, kMergeModes))
        return false;
    Files files;
    GetGroup().GetCompteFileSpecs(files, false);
    // The accounts come first and are optional: a no here still renames the mode in the group.
    if (Propagates() && !files.empty() && CPAskYesNoFromList(kRudavarTexts, kUpdateRudavar))
        RenameInRudavar(nullptr, oldName, newName, files);
    // The id is widened through 16 bits without its sign: -2 would be looked up as 65534, not as
    // 4294967294.
    return GetProvider().RenameItem(GetProvider().GetIndexOfId(uint32_t(uint16_t(mode))), newName);
}

void QLMUserModesListe::RenameInCompte(const void*, ConstStringPtr oldName, ConstStringPtr newName, QLMCompte& compte)
{
    CPResourceSet* modes = compte.GetModesSet();
    if (!modes || !modes->HasNamedResource(oldName) || CPPStringView(oldName) == CPPStringView(newName))
        return;
    // From here on the ids are the account's. If it has modes "A" and "B" and "A" becomes "B", the
    // uses of "A" move to the id of "B"; without a "B", the mode "A" is renamed and keeps its id,
    // so its uses need no change.
    const ResID old = modes->GetIdOfName(oldName);
    if (modes->HasNamedResource(newName)) {
        // The account's namesake takes over every use; the old mode stays.
        compte.ReplaceResource(QLMCompteResourceKind::kMode, old, modes->GetIdOfName(newName));
        return;
    }
    Str255 name;
    CPCopyPString(newName, name);
    modes->SetResourceName(old, name);
}

// Hands the account the group's set to copy the mode from, and does nothing when the handler has
// no set. The last flag is not read.
void QLMUserModesListe::UpdateRecordInCompte(ResID id, ConstStringPtr oldName, QLMCompte& compte, bool add, bool)
{
    if (CPResourceSet* modes = fHandler->GetGroupSet())
        compte.CopyGroupMode(*modes, id, oldName, add);
}

void QLMUserModesListe::DeleteFromCompte(ConstStringPtr name, QLMCompte& compte)
{
    CPResourceSet* modes = compte.GetModesSet();
    if (!modes || !modes->HasNamedResource(name))
        return;
    const ResID id = modes->GetIdOfName(name);
    // A mode that the account's set does not let go stays, and the caller is not told.
    if (modes->CanDelete(id))
        modes->DeleteResource(id);
}

// The name is empty when the set has no such record.
StringPtr QLMUserModesListe::GetRecordName(ResID id, StringPtr out)
{
    out[0] = 0;
    if (GetSet().HasResource(id))
        GetSet().GetResourceName(id, out);
    return out;
}

// ---- Colours

QLMUserColorsListe::QLMUserColorsListe(QLMUserPreferences& group) : QLMUserSettingsListe(group, false, 1056, 1066, 10022)
{
    CPResourceSet& set = *group.GetColorsSet();
    auto structure = std::make_unique<QLMColorDataStructure>(&set);
    auto provider =
        std::make_unique<SettingsProvider<CPDataViewerResourceProvider>>(Columns::colors, set, structure.get());
    SetParts(std::move(structure), std::move(provider));
}

// ---- The views

QLMUserSettingsListView::QLMUserSettingsListView(QLMUserDataViewer& list, CPWindow* window, CPPaneContainer* parent,
                                                 int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                                 uint64_t autoresize)
    : CPDataViewerListView(list, window, parent, id, left, top, width, height, autoresize), fGroup(list.GetGroup())
{
    SetFocusRing(false);
    // The setting is read once, here; a view already open does not follow a later change by
    // itself.
    SetAlternatingRows(fGroup.ShowsListingEffect());
}

// Name may be null, as the drawing passes it. On false, color keeps what it held, so callers must
// not use it.
bool QLMUserSettingsListView::GetColor(int32_t number, RGBColor& color, StringPtr name) const
{
    if (number < 0 || number >= kColorValues)
        return false;
    // The group's colours set numbers its records as the colours: 0 to 31.
    CPRGBColor rgb;
    // The range check above makes the narrowing to 16 bits lossless.
    if (!fGroup.GetColor(int16_t(number), rgb, name))
        return false;
    color = RGBColor{rgb.red, rgb.green, rgb.blue};
    return true;
}

ResID QLMUserSettingsListView::GetIdAtLine(int32_t line) const
{
    CPDataViewer& viewer = GetViewer();
    // Lines count from 1, and only loaded ones have an id. The -1 needs no test by the callers
    // here, since GetColor rejects it as a number below 0.
    if (line < 1 || uint32_t(line) > viewer.CountLinesLoaded())
        return -1;
    return ResID(viewer.GetIdAtIndex(viewer.GetIndexAtLine(uint32_t(line))));
}

void QLMUserModesListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    CPDataViewerListView::GetCellText(line, column, text);
    if (column != kColorColumn)
        return;
    RGBColor color;
    Str255 name;
    // The base has put the colour number into text. The name goes to a buffer of its own, so a
    // number without a colour, such as 40, stays readable in the cell.
    if (GetColor(CPPStringToInt(text), color, name))
        CPCopyPString(name, text);
}

void QLMUserModesListView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                                    CPListHeaderStyle style, bool hilited)
{
    if (column == kColorColumn) {
        Str255 number = {0};
        // Asks the base on purpose: this class's own GetCellText would give the colour's name,
        // from which no number can be read.
        CPDataViewerListView::GetCellText(line, column, number);
        RGBColor color;
        if (GetColor(CPPStringToInt(number), color, nullptr)) {
            env.SetForeColor(color);
            // A swatch 25 wide at the left: in a cell starting at 100 it runs from 102 to 127.
            env.FillRect(Rect{int16_t(cell.top + 1), int16_t(cell.left + 2), int16_t(cell.bottom - 3),
                              int16_t(cell.left + 27)});
        }
    }
    // Runs for the colour column too, after the fill, so what the base draws lies over the swatch.
    CPDataViewerListView::DrawCell(env, line, column, cell, style, hilited);
}

void QLMUserColorsListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    if (column != kColorColumn) {
        CPDataViewerListView::GetCellText(line, column, text);
        return;
    }
    // The line's own colour: its record is the colour of that number.
    text[0] = 0;
    RGBColor color;
    // The result can be ignored: for an id outside 0 to 31 nothing is written and the text stays
    // empty.
    GetColor(GetIdAtLine(line), color, text);
}

void QLMUserColorsListView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                                     CPListHeaderStyle style, bool hilited)
{
    if (column != kColorColumn) {
        CPDataViewerListView::DrawCell(env, line, column, cell, style, hilited);
        return;
    }
    RGBColor color;
    if (!GetColor(GetIdAtLine(line), color, nullptr))
        return;
    // In a cell from 100 to 140 the middle is (102 + 138) / 2 = 120 and the swatch runs from 108
    // to 133, 25 wide as in the modes' view.
    const int16_t middle = int16_t((cell.left + 2 + cell.right - 2) / 2);
    env.SetForeColor(color);
    env.FillRect(Rect{int16_t(cell.top + 2), int16_t(middle - 12), int16_t(cell.bottom - 2), int16_t(middle + 13)});
}
