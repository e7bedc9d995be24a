/*
 * Builds a settings list from an account's resource set: the schema part obtains the set and its
 * record description, the provider answers questions about columns and cells, and the list joins
 * that provider to the account's viewer. What differs between lists comes from the member and
 * column tables, looked up by the set's type, apart from the destinations' path column and the
 * securities' quote command, which are tested for in code. A list must be given its window through
 * AttachWindow, which makes the object its own viewer's provider. Opening a line goes through
 * MakeRecordDetail, which picks the detail filter for the list's kind.
 */
#include "analyses/lists/QLMCompteSettingsListe.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteXMDForm.h"
#include "analyses/QLMCompteAffaireDetailFilter.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetail.h"
#include "core/CPException.h"
#include "core/CPFilePath.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "records/CategorieRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "ui/dataviewer/CPDataViewerListView.h"

#include <algorithm>

namespace {
constexpr ResType kDestinations = CPFourCC("DEST");
// "Chemin d'accès" (list 257 item 5).
constexpr int16_t kPathTitleList = 257, kPathTitle = 5;
constexpr uint16_t kPathWidth = 2024, kPathMin = 200, kPathMax = 4048;
} // namespace

// The result points into the static table, so it stays valid for the whole run and must not be
// deleted.
const QLMCompteSettingsMember* QLMFindCompteSettingsMember(ResType type)
{
    const auto* end = kQLMCompteSettingsMembers + kQLMCompteSettingsMemberCount;
    const auto* found = std::find_if(kQLMCompteSettingsMembers, end,
                                     [type](const QLMCompteSettingsMember& m) { return m.type == type; });
    return found == end ? nullptr : found;
}

// ---- The schema part

QLMCompteSettingsSchema::QLMCompteSettingsSchema(QLMCompte& compte, ResType type)
{
    QLMXMDSection section;
    // Both halves are required, because GetSchemaSet and GetSchema dereference their pointers
    // without a test.
    if (!QLMMakeXMDSection(compte, type, section) || !section.set || !section.schema)
        throw CPException(kCPErrNotFound);
    // The set is only borrowed, while the schema moves into fSchema and is deleted with this
    // object.
    fSet = section.set;
    fSchema = std::move(section.schema);
}

// Defined here rather than in the header, where CPDataStructure is only declared: the unique_ptr
// needs the full type to delete it.
QLMCompteSettingsSchema::~QLMCompteSettingsSchema() = default;

// ---- The provider

namespace {
// Throws instead of returning null, so fMember can be a reference. A list type must therefore have
// a row in the member table.
const QLMCompteSettingsMember& MemberOf(ResType type)
{
    const QLMCompteSettingsMember* member = QLMFindCompteSettingsMember(type);
    if (!member)
        throw CPException(kCPErrNotFound);
    return *member;
}
} // namespace

// The schema base must stay first in the class's base list: the provider base is built from its
// set and schema. Destruction runs the other way, so the schema outlives the provider that uses
// it.
QLMCompteSettingsProvider::QLMCompteSettingsProvider(QLMCompte& compte, ResType type)
    : QLMCompteSettingsSchema(compte, type), CPDataViewerResourceProvider(GetSchemaSet(), &GetSchema()),
      fListCompte(compte), fMember(MemberOf(type))
{
}

bool QLMCompteSettingsProvider::HasPathColumn() const { return fMember.type == kDestinations; }

int16_t QLMCompteSettingsProvider::CountColumns()
{
    const int16_t count = CPDataViewerResourceProvider::CountColumns();
    return HasPathColumn() ? int16_t(count + 1) : count;
}

// The path column comes last: with 3 columns in the base provider, positions 1 to 3 are its own
// and position 4 gives kPathColumn. GetColumnIndex is the inverse and has to agree with this.
CPListHeaderColumnID QLMCompteSettingsProvider::GetColumnId(int16_t position)
{
    if (HasPathColumn() && position > CPDataViewerResourceProvider::CountColumns())
        return kPathColumn;
    return CPDataViewerResourceProvider::GetColumnId(position);
}

bool QLMCompteSettingsProvider::GetColumnIndex(CPListHeaderColumnID id, int16_t& position)
{
    if (HasPathColumn() && id == kPathColumn) {
        position = CountColumns();
        return true;
    }
    return CPDataViewerResourceProvider::GetColumnIndex(id, position);
}

StringPtr QLMCompteSettingsProvider::GetColumnTitle(CPListHeaderColumnID id, StringPtr out)
{
    if (HasPathColumn() && id == kPathColumn)
        return CPGetIndString(kPathTitleList, kPathTitle, out);
    return CPDataViewerResourceProvider::GetColumnTitle(id, out);
}

bool QLMCompteSettingsProvider::GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info)
{
    // Tested before the field range below, since kPathColumn is 2 and could otherwise be taken for
    // a field number.
    if (HasPathColumn() && id == kPathColumn) {
        info = CPDataColumnInfo{};
        CPGetIndString(kPathTitleList, kPathTitle, info.title);
        info.width = kPathWidth;
        info.min = kPathMin;
        info.max = kPathMax;
        return true;
    }
    // Only the record's fields and "Tri" of a hand-kept order exist.
    const bool known = id == kCPDataSortColumn ? HasSortColumn() : id >= 1 && id <= GetSchema().GetFieldCount();
    // The id is checked first, so the base provider is not asked about a column that doesn't
    // exist. The info then starts from the base description, and the own table only overrides
    // parts of it.
    if (!known || !CPDataViewerResourceProvider::GetColumnInfo(id, info))
        return false;
    const auto* end = kQLMCompteSettingsColumns + kQLMCompteSettingsColumnCount;
    const auto* own = std::find_if(kQLMCompteSettingsColumns, end, [&](const QLMCompteSettingsColumn& c) {
        return c.type == fMember.type && c.column == id;
    });
    // "Tri" too is marked hidden: the provider's always-shown mark keeps it.
    info.visibleByDefault = own != end && own->shown;
    if (own != end && own->width != 0)
        info.width = own->width;
    // Clears the alignment bits before setting the new ones, so the other style bits survive. The
    // test is >= 0 because 0 is a real alignment and -1 means keep the provider's.
    if (own != end && own->align >= 0)
        info.style = CPListHeaderStyle((info.style & ~kCPListAlignMask) | uint16_t(own->align));
    return true;
}

StringPtr QLMCompteSettingsProvider::GetCellText(int32_t index, CPListHeaderColumnID column, StringPtr out)
{
    if (!HasPathColumn() || column != kPathColumn)
        return CPDataViewerResourceProvider::GetCellText(index, column, out);
    // The fallback goes in first, so each early return below leaves "?" in the cell.
    CPSetPString(out, "?");
    if (index < 1 || index > CountItems())
        return out;
    CPResourceSet& set = GetResourceSet();
    const ResID id = ResID(GetIdAt(index));
    CompteTarget target;
    Str255 name;
    if (!set.TryReadResource(id, &target, int32_t(sizeof(target))))
        return out;
    set.GetResourceName(id, name);
    CPFileSpec file;
    // The path is built in a buffer of its own and copied only when both steps succeed, so a
    // failed conversion can't overwrite the "?".
    Str255 path;
    if (fListCompte.ResolveDestination(target, name, file, false) && CPFileSpecToPath(file, false, path))
        CPCopyPString(path, out);
    return out;
}

// The caller owns the returned filter. Null means that the list has no detail or that the position
// is outside 1 to CountItems(), so the result must be tested.
QLMDetailFilter* QLMCompteSettingsProvider::MakeRecordDetail(int32_t position)
{
    if (fMember.detail == QLMCompteSettingsDetail::kNone || position < 1 || position > CountItems())
        return nullptr;
    const ResID id = ResID(GetIdAt(position));
    QLMCompte& compte = fListCompte;
    QLMDetailFilter* filter = nullptr;
    switch (fMember.detail) {
    case QLMCompteSettingsDetail::kMode: filter = new QLMCompteModeDetailFilter(compte, id); break;
    case QLMCompteSettingsDetail::kChequier: filter = new QLMCompteChequierDetailFilter(compte, id); break;
    case QLMCompteSettingsDetail::kAutomatique: filter = new QLMCompteAutomatiqueDetailFilter(compte, id); break;
    case QLMCompteSettingsDetail::kAffaire: filter = new QLMCompteAffaireDetailFilter(compte, id); break;
    case QLMCompteSettingsDetail::kTiers: filter = new QLMCompteTiersDetailFilter(compte, id); break;
    case QLMCompteSettingsDetail::kTauxTVA: filter = new QLMCompteTauxTVADetailFilter(compte, id); break;
    case QLMCompteSettingsDetail::kNone: break;
    }
    if (filter)
        filter->SetShowsSolde(true);
    return filter;
}

// ---- The list

QLMCompteSettingsListe::QLMCompteSettingsListe(QLMCompte& compte, ResType type)
    : QLMCompteSettingsProvider(compte, type),
      QLMCompteDataViewer(compte, GetMember().pageSetupId, GetMember().sortId, GetMember().layoutId)
{
}

// The viewer writes its records back first; the provider stops listening after.
QLMCompteSettingsListe::~QLMCompteSettingsListe() = default;

// Provider and schema are set before the header refresh and the opening, so the viewer has its
// columns by then. Both are passed with false because they belong to this object: a viewer that
// deleted them would free them a second time. The list view can be null and is tested before use.
void QLMCompteSettingsListe::AttachWindow(CPWindow* window)
{
    AttachProvider(this, false);
    SetDataStructure(&GetSchema(), false);
    GetHeader().Refresh();
    SetWindow(window);
    Open(window);
    if (CPDataViewerListView* view = GetListView())
        view->SetCanDragLines(true);
}

// Both bases have this method, so the override settles which one answers: the provider, with its
// table-driven widths and visibility.
bool QLMCompteSettingsListe::GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info)
{
    return QLMCompteSettingsProvider::GetColumnInfo(id, info);
}

bool QLMCompteSettingsListe::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The same condition guards DoCommand; change both together, or the command could be enabled
    // without being carried out here. Other lists pass it on to the account viewer.
    if (command == kUpdateQuotes && GetMember().type == CPFourCC("TITR")) {
        enabled = true;
        return true;
    }
    return QLMCompteDataViewer::GetCommandStatus(command, enabled, marked);
}

bool QLMCompteSettingsListe::DoCommand(CPCommandID command)
{
    if (command == kUpdateQuotes && GetMember().type == CPFourCC("TITR")) {
        GetListCompte().UpdateAllTitresQuotes();
        return true;
    }
    return QLMCompteDataViewer::DoCommand(command);
}

void QLMCompteSettingsListe::OpenItemAt(uint32_t index)
{
    // An index of 0 or past the end yields null here, just like a list without details, and
    // nothing opens.
    QLMDetailFilter* filter = MakeRecordDetail(int32_t(index));
    if (!filter)
        return;
    // The detail window takes the filter over.
    NewDetail(nullptr, nullptr, filter, DeviseCode{}, DeviseCode{}, kDetailTotalsBySign, GetListCompte().GetGroup(),
              nullptr, true);
}
