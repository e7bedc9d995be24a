/*
 * Shows the group's accounts as a list of section, account and total lines, and runs the commands
 * on them. The sort mode gives each account a section title and a sort key; LoadAccounts turns
 * them into fLines, and PrepareLines fills fValues, one entry a line, once a cell asks for it.
 * Line numbers count from 1, while fValues and the list view count from 0. Messages from the
 * accounts' set or from a listened account mark the values stale or rebuild the lines, so a line
 * number may not outlive a change to the group; account ids do, and the commands that remove or
 * close accounts work from those.
 */
#include "group/QLMUserRudavar.h"

#include "account/QLMCompte.h"
#include "account/QLMDocTemplateChooser.h"
#include "account/QLMCompteNames.h"
#include "account/QLMCompteMessages.h"
#include "account/list/QLMListWithHeaderActions.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "documents/CPScramblePString.h"
#include "platform/CPDocumentTypes.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserRudavarSet.h"
#include "group/QLMUserRudavarViews.h"
#include "group/QLMUserReportMakers.h"
#include "group/QLMUserSendSoldesOpener.h"
#include "group/QLMUserShopOrdersImporter.h"
#include "storage/CPResourceSet.h"
#include "ui/CPMenu.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace {

constexpr int16_t kSectionTitles = 427;
constexpr OSType kCompteFileType = CPFourCC("CPT3");
constexpr int16_t kRudavarTexts = 425;

// Record offsets of the flags shown in columns 7 to 15, and their kinds for the group.
struct FlagColumn {
    int16_t column;
    uint8_t kind;
    int offset;
};
// Ties together three numberings that follow no common order: column 7 has kind 3 and byte 7 of
// the record, column 15 has kind 9 and byte 354. Display and toggling both go through this table,
// so they agree on what a column means. The offsets count from the start of the record and must
// follow any change of its layout.
constexpr FlagColumn kFlagColumns[] = {
    {7, 3, 7}, {8, 4, 11}, {9, 5, 8}, {10, 6, 9}, {11, 7, 12}, {12, 8, 10}, {13, 11, 6}, {14, 12, 13}, {15, 9, 354},
};

const FlagColumn* FindFlagColumn(int16_t column)
{
    for (const FlagColumn& f : kFlagColumns)
        if (f.column == column)
            return &f;
    return nullptr;
}

// Used for the holder and bank sort keys and again for the section titles, so spellings that fold
// alike share one section, headed by the first spelling met.
std::u32string Folded(ConstStringPtr text) { return CPComparisonKey(CPPStringToU32String(text), false, false); }

// The order of the type sections, which is not that of the stored codes: type 5 comes second and
// type 2 third. Type 1 shares rank 1 with 0 and with unknown codes, and TypeTitle likewise gives
// all of these title 6, so they form a single section.
int TypeRank(uint8_t type)
{
    switch (type) {
    case 5: return 2;
    case 2: return 3;
    case 6: return 4;
    case 3: return 5;
    case 4: return 6;
    case 7: return 7;
    default: return 1;
    }
}

int16_t TypeTitle(uint8_t type) { return type >= 1 && type <= 7 ? int16_t(5 + type) : 6; }

// An empty name after every other; the others by their folded text.
int CompareNames(const std::u32string& a, const std::u32string& b)
{
    if (a.empty() != b.empty())
        return a.empty() ? 1 : -1;
    return a < b ? -1 : a > b ? 1 : 0;
}

// A file without a zero byte in its first 4 KB: the platform keeps no file types.
bool LooksLikeText(const std::string& path)
{
    // A file that cannot be opened or is empty does not count as text. Reading a file shorter than
    // the buffer leaves the stream in a failed state, so gcount, not that state, tells how many
    // bytes there are to look at.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    char buffer[4096];
    in.read(buffer, sizeof buffer);
    const std::streamsize n = in.gcount();
    return n > 0 && std::find(buffer, buffer + n, '\0') == buffer + n;
}

bool AskYesNo(const char* question)
{
    Str255 text;
    return CPAskYesNo(CPUTF8StringToPString(question, text));
}

bool AskOkCancel(const char* question)
{
    Str255 text;
    return CPAskOkCancel(CPUTF8StringToPString(question, text));
}

// One account while LoadAccounts sorts. The title is the one its section will show; rank stays 0
// and key stays empty in the modes that do not use them.
struct SortEntry {
    int16_t position;
    ResID id;
    Str255 title;
    int rank;          // modes 1 and 2
    std::u32string key; // modes 3 and 4
};

} // namespace

QLMUserRudavar* QLMGetUserRudavar(const QLMUserPreferences& group)
{
    // Null when the slot is empty, and also when the module in it is of another class.
    return dynamic_cast<QLMUserRudavar*>(QLMGetUserModule(group, QLMUserModuleSlot::kRudavar));
}

QLMUserRudavar::QLMUserRudavar(QLMUserPreferences& group) : QLMUserModule(group, kKind, kModuleId)
{
    std::memset(fPrefs.Bytes(), 0, sizeof fPrefs);
    fPrefs.Set(QLMUserRudavarPrefs::sortOrder, kDefaultSortMode);
    QLMUserRudavarPrefs stored;
    group.GetRudavarPrefs(stored);
    // Taken before the checks below, so fKept holds the record as the group gave it, even when its
    // values are refused here.
    fKept.Take(stored);
    // A group that never kept the record reads as zeros: mode 0 is a real mode, so only the whole record counts.
    const bool kept = std::any_of(stored.Bytes(), stored.Bytes() + sizeof stored, [](uint8_t b) { return b != 0; });
    // A sort order above 4 refuses the whole stored record, its currency included, and the
    // defaults set above stay.
    if (kept && stored.Get(QLMUserRudavarPrefs::sortOrder) <= 4)
        fPrefs = stored;
    QLMSetUserModule(group, QLMUserModuleSlot::kRudavar, this);
    fHeader = std::make_unique<QLMUserRudavarHeader>(*this);
}

QLMUserRudavar::~QLMUserRudavar()
{
    // The group has the preferences since their last change: a list that goes after a newer one of the group
    // was made (a display made again) puts no older choice back.
    QLMUserPreferences& group = GetGroup();
    if (QLMGetUserRudavar(group) == this)
        QLMSetUserModule(group, QLMUserModuleSlot::kRudavar, nullptr);
    // The header was given this object, so it goes while the other members are still there.
    fHeader.reset();
    for (QLMCompte* compte : fListened)
        compte->RemoveListener(this);
}

// A null window means the module shows its own, titled with the group's file name; a window passed
// in keeps its title and is not shown from here.
void QLMUserRudavar::OpenRudavarWindow(CPWindow* window)
{
    Open(window);
    if (!window) {
        if (CPWindow* own = GetWindow()) {
            Str255 name;
            GetGroup().GetFileName(name);
            own->SetTitle(name);
            own->Show();
        }
    }
    fHeader->DefineColumns();
    if (CPResourceSet* set = GetGroup().GetRudavarSet())
        set->AddListener(this, true);
    // Setting the mode to the value it already has is what builds the lines and fills the sort
    // menu for the first time, after the columns are defined and the set is being listened to.
    SetSortMode(GetSortMode());
}

uint8_t QLMUserRudavar::GetSortMode() const { return fPrefs.Get(QLMUserRudavarPrefs::sortOrder); }

void QLMUserRudavar::SetSortMode(uint8_t mode)
{
    if (mode > 4)
        return;
    // Stored before anything else, as KeepPrefs, Rebuild and FillSortMenu all take the mode from
    // fPrefs.
    fPrefs.Set(QLMUserRudavarPrefs::sortOrder, mode);
    KeepPrefs();
    Rebuild();
    FillSortMenu();
}

void QLMUserRudavar::Rebuild()
{
    // Calls the base's version on purpose: this class's ClearAccounts would also empty fLines,
    // which LoadAccounts replaces itself.
    QLMUserModule::ClearAccounts();
    LoadAccounts();
}

DeviseCode QLMUserRudavar::RunCurrencyMenu() { return GetCurrencyOfPopUp(GetCurrencyMenu()); }

void QLMUserRudavar::UpdateCurrencyMenu(DeviseCode code) { SelectCurrencyInPopUp(GetCurrencyMenu(), code); }

void QLMUserRudavar::KeepPrefs()
{
    // At once: a display made again builds its list before the former one goes. What this list changed only, over
    // the record as the group holds it: the list of another window keeps its own.
    if (!GetGroup().IsClosed())
        fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetRudavarPrefs, &QLMUserPreferences::SetRudavarPrefs, fPrefs);
}

void QLMUserRudavar::SetCurrency(DeviseCode code)
{
    fPrefs.Set(QLMUserRudavarPrefs::devise, code);
    KeepPrefs();
    QLMUserModule::SetCurrency(code);
    // The cached values are amounts already converted to the former currency, so they all have to
    // be worked out again.
    fValuesValid = false;
    UpdateCurrencyMenu(code);
}

DeviseCode QLMUserRudavar::GetCurrency() const
{
    const DeviseCode code = fPrefs.Get(QLMUserRudavarPrefs::devise);
    // A currency left unset in the preferences hands the choice to the base.
    return code == DeviseCode() ? QLMUserModule::GetCurrency() : code;
}

void QLMUserRudavar::FillSortMenu()
{
    CPMenuButton* menu = GetSortMenu();
    if (!menu)
        return;
    menu->RemoveAllItems();
    Str255 text;
    static constexpr const char* kTitles[] = {"Classement par défaut", "Classement par type de compte",
                                              "Classement par devise", "Classement par titulaire",
                                              "Classement par banque"};
    // The place of an item is its mode plus one: DoCommand takes values 1 to 5 of this menu as
    // modes 0 to 4, so these titles must stay in the order of the modes.
    for (int i = 0; i < 5; ++i)
        menu->AppendItem(CPUTF8StringToPString(kTitles[i], text), true, i == GetSortMode(), false);
}

void QLMUserRudavar::FillActionsMenu()
{
    CPMenuButton* menu = GetActionsMenu();
    if (!menu)
        return;
    menu->RemoveAllItems();
    Str255 text;
    const bool any = HasSelectedAccount();
    // The order of these two items matters: DoCommand takes value 1 as the information command and
    // 2 as the one that shows the file.
    menu->AppendItem(CPUTF8StringToPString("Informations…", text), any, false, false);
    menu->AppendItem(CPUTF8StringToPString("Montrer le fichier", text), any, false, false);
}

// ---------------------------------------------------------------------------
// The lines

QLMUserRudavarItem QLMUserRudavar::Line(uint32_t line) const
{
    // A line out of range gives an item without id or title, which looks just like the final total
    // line; a caller that must tell them apart has to check the range first.
    QLMUserRudavarItem item;
    if (line >= 1 && line <= fLines.GetCount())
        fLines.GetItem(line, item);
    return item;
}

// The title decides where sections begin, since LoadAccounts opens one at each change of it. Mode
// 0 gives all accounts the group's file name and so a single section. Mode 3 joins text 2 and the
// holder's name, or shows text 3 alone when the name is empty; mode 4 does the same for the bank
// with texts 4 and 5.
StringPtr QLMUserRudavar::GetSectionTitle(const UserCompte& record, ResID devise, StringPtr out) const
{
    out[0] = 0;
    Str255 name;
    switch (GetSortMode()) {
    case 0:
        GetGroup().GetFileName(out);
        break;
    case 1:
        GetAppListString(kSectionTitles, TypeTitle(record.Get(UserCompte::type)), out);
        break;
    case 2:
        GetAppListString(kSectionTitles, 1, out);
        GetGroup().GetDeviseNameById(devise, name);
        // The joined text is built in a string of its own first, because out is both read and
        // written here.
        CPSetPString(out, std::string(CPPStringView(out)) + std::string(CPPStringView(name)));
        break;
    case 3:
    case 4: {
        const bool holder = GetSortMode() == 3;
        const std::string_view text =
            holder ? record.TextView(UserCompte::ownerName) : record.TextView(UserCompte::bankName);
        if (text.empty()) {
            GetAppListString(kSectionTitles, holder ? 3 : 5, out);
        } else {
            GetAppListString(kSectionTitles, holder ? 2 : 4, out);
            CPSetPString(out, std::string(CPPStringView(out)) + std::string(text));
        }
        break;
    }
    default:
        break;
    }
    return out;
}

void QLMUserRudavar::ClearAccounts()
{
    fLines.RemoveAllItems();
    fValues.clear();
    fValuesValid = false;
    QLMUserModule::ClearAccounts();
}

// Reads each account's record, gives it a title and a sort key, sorts, then writes the lines with
// a section before each change of title. In mode 3, three accounts with holders B, none and B give
// six lines: the section of B, its two accounts, the section without a holder, its account and the
// total. The records stay in fRecords so that the values can be computed without reading them
// again.
void QLMUserRudavar::LoadAccounts()
{
    QLMUserPreferences& group = GetGroup();
    CPResourceSet* set = group.GetRudavarSet();
    CPResourceSet* devises = group.GetDevisesSet();
    std::vector<SortEntry> entries;
    const uint8_t mode = GetSortMode();
    fRecords.clear();
    fOpen.clear();
    if (set) {
        const int16_t count = set->CountResources();
        entries.reserve(size_t(count));
        for (int16_t position = 1; position <= count; ++position) {
            SortEntry entry{position, set->GetIdAtIndex(position), {0}, 0, {}};
            UserCompte record;
            // An account whose record cannot be read still gets a line, made from zero bytes,
            // instead of disappearing from the list.
            if (!group.ReadCompteRecord(position, record))
                std::memset(record.Bytes(), 0, sizeof record);
            fRecords[entry.id] = record;
            const ResID devise = record.Get(UserCompte::devise);
            GetSectionTitle(record, devise, entry.title);
            if (mode == 1) {
                entry.rank = TypeRank(record.Get(UserCompte::type));
            } else if (mode == 2) {
                const int16_t index = devises && devise ? devises->GetIndexOfId(devise) : 0;
                // Indexes in the currency set count from 1. An account without a currency, or with
                // one the set lacks, takes the largest rank and comes after the others.
                entry.rank = index > 0 ? index : 0x7FFF;
            } else if (mode == 3) {
                Str255 text;
                entry.key = Folded(CPSetPString(text, record.TextView(UserCompte::ownerName)));
            } else if (mode == 4) {
                Str255 text;
                entry.key = Folded(CPSetPString(text, record.TextView(UserCompte::bankName)));
            }
            entries.push_back(std::move(entry));
        }
    }
    // The sort must be stable: accounts that the mode holds equal keep the set's order among
    // themselves. In mode 0 the comparison calls everything equal, so the lines follow the set's
    // own order, the one MoveAccountLine changes.
    std::stable_sort(entries.begin(), entries.end(), [mode](const SortEntry& a, const SortEntry& b) {
        if (mode == 1 || mode == 2)
            return a.rank < b.rank;
        if (mode == 3 || mode == 4)
            return CompareNames(a.key, b.key) < 0;
        return false;
    });
    {
        CPStackArrayLoad load(fLines);
        fLines.RemoveAllItems();
        std::u32string previous;
        bool first = true;
        for (const SortEntry& entry : entries) {
            std::u32string folded = Folded(entry.title);
            if (first || folded != previous) {
                QLMUserRudavarItem section;
                CPCopyPString(entry.title, section.title);
                fLines.AddItem(section);
                previous = std::move(folded);
                first = false;
            }
            QLMUserRudavarItem item;
            CPCopyPString(entry.title, item.title);
            item.compteId = entry.id;
            fLines.AddItem(item);
        }
        // The total line has neither id nor title. It is added even when the group has no account,
        // and is then the list's one line.
        fLines.AddItem(QLMUserRudavarItem());
    }
    fRecordsValid = true;
    // The values wait until a cell asks for them, since the open accounts, which supply some of
    // them, are matched just below.
    fValuesValid = false;
    LoadOpenAccounts();
}

// Pairs each open account with its id in the set. fIdOfOpen keeps the pairs from one rebuild to
// the next, so file paths are compared for accounts not yet placed and not for all of them. An id
// of 0 is remembered too: it marks an account that is open but not in the group, which is then
// passed over until an added or deleted record empties the map.
void QLMUserRudavar::LoadOpenAccounts()
{
    QLMUserPreferences& group = GetGroup();
    QLMUserContainer* container = group.GetServices().container;
    CPResourceSet* set = group.GetRudavarSet();
    // The open accounts whose id is not known yet, by their file.
    std::unordered_map<std::string, QLMCompte*> unknown;
    for (int32_t i = 1, n = container ? container->CountOpenRudavar() : 0; i <= n; ++i) {
        QLMCompte* compte = container->GetOpenCompteAt(i);
        if (!compte || compte->IsClosed())
            continue;
        const auto known = fIdOfOpen.find(compte);
        // A remembered id counts while the set still has it; after that the account is looked up
        // by its file again.
        if (known != fIdOfOpen.end() && (known->second == 0 || (set && set->HasResource(known->second)))) {
            if (known->second != 0) {
                fOpen[known->second] = compte;
                AddAccount(*compte);
            }
            continue;
        }
        CPFileSpec spec;
        compte->GetFileSpec(spec);
        unknown.emplace(CPFileSpecToUTF8Path(spec), compte);
        // Stays 0 unless the pass below finds the file among the group's, which spares the next
        // rebuild a second search.
        fIdOfOpen[compte] = 0;
    }
    // Each position's file looked up once, not once an open account.
    for (int16_t position = 1, count = unknown.empty() || !set ? 0 : set->CountResources(); position <= count;
         ++position) {
        CPFileSpec spec;
        if (!group.GetCompteFileSpec(position, spec, false))
            continue;
        const auto found = unknown.find(CPFileSpecToUTF8Path(spec));
        QLMCompte* compte = found != unknown.end() ? found->second : nullptr;
        // A file reached by another path: the account's own comparison decides.
        if (!compte)
            for (const auto& [path, open] : unknown)
                if (open->IsSameFile(spec)) {
                    compte = open;
                    break;
                }
        if (!compte)
            continue;
        const ResID id = set->GetIdAtIndex(position);
        fIdOfOpen[compte] = id;
        fOpen[id] = compte;
        AddAccount(*compte);
    }
    BroadcastMessage(kQLMUserModuleMessage, kUserModuleAccountsLoaded, nullptr);
}

// Keeps fListened free of duplicates, so the destructor and OnAccountClosed each undo a
// registration once.
void QLMUserRudavar::ListenToCompte(QLMCompte& compte)
{
    if (std::find(fListened.begin(), fListened.end(), &compte) != fListened.end())
        return;
    compte.AddListener(this);
    fListened.push_back(&compte);
}

void QLMUserRudavar::AddAccount(QLMCompte& compte) { ListenToCompte(compte); }
void QLMUserRudavar::OnAccountOpened(QLMCompte& compte)
{
    ListenToCompte(compte);
    ResID id = 0;
    if (GetGroup().GetCompteIdOfCompte(compte, id))
        fOpen[id] = &compte;
    fIdOfOpen[&compte] = id;
    // The account's line now takes its figures from the open account instead of the stored record.
    fValuesValid = false;
}
// Drops each place where this list keeps the pointer. One left in fOpen would be used by the next
// ComputeAccountLine, and one in fListened by the destructor, after the account is gone.
void QLMUserRudavar::OnAccountClosed(QLMCompte& compte)
{
    compte.RemoveListener(this);
    std::erase(fListened, &compte);
    std::erase_if(fOpen, [&compte](const auto& entry) { return entry.second == &compte; });
    fIdOfOpen.erase(&compte);
    fValuesValid = false;
}

// A password alone does not lock the line: it is locked unless the stored text, once unscrambled,
// equals the group's own password. When the group has no password, or the unscrambled text is
// empty, the account stays locked.
bool QLMUserRudavar::IsRecordLocked(const UserCompte& record) const
{
    if (record.Get(UserCompte::hasPassword) == 0)
        return false;
    // The group keeps no copy of a password it was not given: such an account stays locked.
    Str255 stored, plain, groupPassword;
    CPSetPString(stored, record.TextView(UserCompte::password));
    if (stored[0] == 0)
        return true;
    CPUnscramblePString(stored, record.Get(UserCompte::crypt), plain);
    const bool hasGroupPassword = GetGroup().GetPassword(groupPassword);
    const bool same = hasGroupPassword && plain[0] != 0 && CPEqualPStrings(plain, groupPassword, true);
    std::memset(plain, 0, sizeof plain);
    std::memset(groupPassword, 0, sizeof groupPassword);
    return !same;
}

// Amounts are converted and rounded before they are summed, so a total matches the figures shown
// above it. With two decimals, two amounts of 1.004 show as 1.00 each and add up to 2.00, not to
// 2.01.
double QLMUserRudavar::Shown(DeviseCode devise, double amount) const
{
    return CPRoundToDecimals(GetGroup().GetDecimals(), ConvertAmount(devise, DeviseCode(), amount, 0));
}

// An open account supplies its own current figures; a closed one gets them from the record the
// group keeps. The record comes from fRecords while that cache is valid, otherwise from the group
// by position. When neither has it, out is left as the caller passed it.
void QLMUserRudavar::ComputeAccountLine(ResID id, QLMUserRudavarLine& out)
{
    QLMUserPreferences& group = GetGroup();
    int16_t position = 0;
    CPResourceSet* set = group.GetRudavarSet();
    const auto cached = fRecordsValid ? fRecords.find(id) : fRecords.end();
    if (cached != fRecords.end())
        out.record = cached->second;
    else if (!set || (position = set->GetIndexOfId(id)) <= 0 || !group.ReadCompteRecord(position, out.record))
        return;
    const auto open = fOpen.find(id);
    QLMCompte* compte = open != fOpen.end() ? open->second : nullptr;
    MontantSet balances;
    double encours = 0, internet = out.record.Get(UserCompte::soldeInternet);
    if (compte && !compte->IsClosed()) {
        out.open = true;
        out.historique = compte->GetHistoriqueDate();
        out.lockDate = compte->GetLockDate();
        compte->GetSoldesCumules(balances);
        encours = compte->GetEncours();
        QLMCompteInternetPrefs prefs;
        compte->GetInternetPrefs(prefs);
        internet = prefs.Get(QLMCompteInternetPrefs::solde);
        out.devise = compte->GetDevise();
    } else {
        out.historique = out.record.Get(UserCompte::historique);
        out.lockDate = out.record.Get(UserCompte::lockDate);
        const MontantSet totals =
            out.record.Get(UserCompte::reports) + out.record.Get(UserCompte::sums) + out.record.Get(UserCompte::plusValues);
        // The stored totals are separate amounts, while the balances are cumulative, each one
        // including the one before. Totals of 100, 20 and 5 become balances of 100, 120 and 125.
        // The order of these lines counts, as the last one uses the balance just computed above
        // it.
        balances.pointe = totals.pointe;
        balances.engage = totals.engage + totals.pointe;
        balances.prevu = totals.prevu + balances.engage;
        encours = out.record.Get(UserCompte::encours);
        out.devise = group.GetDeviseCodeById(out.record.Get(UserCompte::devise));
        // Set for a closed account alone: an open one shows its amounts whatever password it has.
        out.locked = IsRecordLocked(out.record);
    }
    out.balances.pointe = Shown(out.devise, balances.pointe);
    out.balances.engage = Shown(out.devise, balances.engage);
    out.balances.prevu = Shown(out.devise, balances.prevu);
    out.encours = Shown(out.devise, encours);
    out.internet = Shown(out.devise, internet);
}

// Fills all the values in one pass, adding each account to the section above it and to the running
// total. The section pointer leads into fValues, so the vector gets its full size first and must
// not grow during the loop. The total line comes last and takes the sum gathered by then.
void QLMUserRudavar::PrepareLines()
{
    const uint32_t count = fLines.GetCount();
    fValues.assign(count, QLMUserRudavarLine());
    QLMUserRudavarLine total;
    QLMUserRudavarLine* section = nullptr;
    auto add = [](QLMUserRudavarLine& into, const QLMUserRudavarLine& line) {
        into.balances = into.balances + line.balances;
        into.encours += line.encours;
        into.internet += line.internet;
        // One locked account also empties the amounts of its section and of the total line,
        // because a sum that includes a withheld amount is not shown either.
        into.locked = into.locked || line.locked;
    };
    for (uint32_t i = 1; i <= count; ++i) {
        const QLMUserRudavarItem item = Line(i);
        QLMUserRudavarLine& values = fValues[i - 1];
        if (item.compteId != 0) {
            ComputeAccountLine(item.compteId, values);
            if (section)
                add(*section, values);
            add(total, values);
        } else if (item.title[0] != 0) {
            section = &values;
        } else {
            values = total;
            section = nullptr;
        }
    }
    fValuesValid = true;
}

// Computes the values at the first request after a change. The size is compared too, for lines
// replaced while the flag still said valid. The reference returned lasts until the next
// PrepareLines, which refills the vector, so it must not be kept; a line out of range gets an
// empty shared one.
const QLMUserRudavarLine& QLMUserRudavar::GetLineValues(uint32_t line)
{
    static const QLMUserRudavarLine kNone;
    if (!fValuesValid || fValues.size() != fLines.GetCount())
        PrepareLines();
    return line >= 1 && line <= fValues.size() ? fValues[line - 1] : kNone;
}

// Works in two steps: the name and the amounts exist for section and total lines too, so they are
// answered first; the columns after that check belong to a single account and stay empty
// elsewhere.
StringPtr QLMUserRudavar::GetCellText(uint32_t line, int16_t column, StringPtr out)
{
    out[0] = 0;
    if (line < 1 || line > fLines.GetCount())
        return out;
    const QLMUserRudavarItem item = Line(line);
    const QLMUserRudavarLine& values = GetLineValues(line);
    QLMUserPreferences& group = GetGroup();
    // A locked line leaves the cell empty rather than showing a zero that could be taken for a
    // real balance.
    auto amount = [&](double value) {
        if (!values.locked)
            CPNumberToPString(out, group.GetDecimals(), group.UsesThousandsSeparator(), value);
        return out;
    };
    const bool account = item.compteId != 0;
    switch (column) {
    case 1:
        if (account) {
            group.GetRudavarSet()->GetResourceName(item.compteId, out);
            return QLMCompteShownName(out);
        }
        if (item.title[0] == 0)
            return CPUTF8StringToPString("Solde global", out);
        return CPCopyPString(item.title, out);
    case 4: return amount(values.balances.pointe);
    case 5: return amount(values.balances.engage);
    case 6: return amount(values.balances.prevu);
    case 16: return amount(values.encours);
    case 19: return amount(values.internet);
    default: break;
    }
    if (!account)
        return out;
    switch (column) {
    case 2: return QLMUserPreferences::DeviseCodeToText(values.devise, out);
    case 3: return values.historique ? CPDateToPString(values.historique, out) : out;
    case 17: return values.lockDate ? CPDateToPString(values.lockDate, out) : out;
    case 18: {
        int16_t position = 0;
        CPFileSpec spec;
        if (group.GetCompteIndexById(item.compteId, position) && group.GetCompteFileSpec(position, spec, false))
            CPUTF8StringToPString(CPFileSpecToUTF8Path(spec), out);
        return out;
    }
    default:
        // A column that is not in the flag table stays empty here; in a flag column any byte other
        // than 0 counts as set.
        if (const FlagColumn* flag = FindFlagColumn(column))
            if (values.record.Bytes()[flag->offset] != 0)
                GetAppListString(kRudavarTexts, 38, out);
        return out;
    }
}

uint8_t QLMUserRudavar::FlagKindOfColumn(int16_t column)
{
    const FlagColumn* flag = FindFlagColumn(column);
    return flag ? flag->kind : 0;
}

// ---------------------------------------------------------------------------
// The selection

void QLMUserRudavar::GetSelectedLines(std::vector<uint32_t>& out) const
{
    out.clear();
    // Without a list view, fSelection, as SelectLines last set it, stands for the selection.
    if (!fListView) {
        out = fSelection;
        return;
    }
    CPLineIndexArray lines;
    fListView->GetSelectedLines(lines);
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        int64_t line = 0;
        lines.GetItem(i, line);
        out.push_back(uint32_t(line + 1));
    }
}

void QLMUserRudavar::SelectLines(const std::vector<uint32_t>& lines)
{
    fSelection = lines;
    if (!fListView)
        return;
    CPLineIndexArray indexes;
    for (uint32_t line : lines)
        indexes.AddItem(int64_t(line) - 1);
    fListView->SelectLines(indexes);
}

bool QLMUserRudavar::HasSelectedAccount() const
{
    std::vector<uint32_t> lines;
    GetSelectedLines(lines);
    return std::any_of(lines.begin(), lines.end(), [this](uint32_t l) { return Line(l).compteId != 0; });
}

void QLMUserRudavar::SelectedAccountIds(std::vector<ResID>& out, bool expandSections) const
{
    out.clear();
    std::vector<uint32_t> lines;
    GetSelectedLines(lines);
    auto push = [&out](ResID id) {
        if (std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    };
    for (uint32_t l : lines) {
        const QLMUserRudavarItem item = Line(l);
        if (item.compteId != 0) {
            push(item.compteId);
        } else if (expandSections && item.title[0] != 0) {
            for (uint32_t next = l + 1; next <= fLines.GetCount() && Line(next).compteId != 0; ++next)
                push(Line(next).compteId);
        } else if (expandSections) {
            // The final line stands for every account of the list.
            for (uint32_t n = 1; n <= fLines.GetCount(); ++n)
                if (Line(n).compteId != 0)
                    push(Line(n).compteId);
            // All accounts are in the list by now, so the remaining lines could add nothing.
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Commands

bool QLMUserRudavar::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    // Answered here as disabled, and taken by DoCommand without any effect, so neither command
    // reaches the base.
    case 5:
    case 6:
        enabled = false;
        return true;
    case 13:
    case kRudavarRepairCommand:
    case kRudavarOpenCommand:
    case kRudavarCloseCommand:
        // The view judges these commands by its own state; the kept selection decides when there
        // is no view.
        if (fListView)
            return fListView->GetCommandStatus(command, enabled, marked);
        enabled = !fSelection.empty();
        return true;
    case kRudavarImportCommand:
    case kRudavarExportCommand:
    case kRudavarAddExistingCommand:
    case kRudavarSendSoldesCommand:
    case kRudavarShopOrdersCommand:
    case kRudavarSortMenuCommand:
    case kRudavarActionsMenuCommand:
    case 9200:
        enabled = true;
        return true;
    case kRudavarInfosCommand:
    case kRudavarRevealCommand:
    case kRudavarRemoveCommand:
        enabled = HasSelectedAccount();
        return true;
    case kRudavarListCommand:
        enabled = marked = true;
        return true;
    case kRudavarWindowsCommand:
        enabled = !GetGroup().IsClosed();
        return false;
    default:
        // The sort commands are numbered in the order of the modes, so the distance from the first
        // one is the mode; DoCommand relies on the same rule.
        if (command >= kRudavarFirstSortCommand && command <= kRudavarLastSortCommand) {
            enabled = true;
            marked = command - kRudavarFirstSortCommand == GetSortMode();
            return true;
        }
        return QLMUserModule::GetCommandStatus(command, enabled, marked);
    }
}

// True means that the command belongs to this list, not that something was done: a command with no
// selection or no menu behind it is still taken.
bool QLMUserRudavar::DoCommand(CPCommandID command)
{
    switch (command) {
    case 5:
    case 6:
    case kRudavarListCommand:
        return true;
    case 13:
        CopyLines();
        return true;
    case kRudavarRepairCommand:
        OpenSelectedAccounts(true);
        return true;
    case kRudavarImportCommand:
        ImportFile();
        return true;
    case kRudavarExportCommand:
        ExportGroup(CPGetCurrentKeyModifiers());
        return true;
    case kRudavarAddExistingCommand:
        AddExistingAccount();
        return true;
    case kRudavarSendSoldesCommand:
        SendBalances();
        return true;
    case kRudavarShopOrdersCommand:
        // The online shop's orders come with the invoicing, which the entry installs.
        if (const QLMUserShopOrdersImporter importer = QLMGetUserShopOrdersImporter())
            importer(GetGroup());
        return true;
    case kRudavarSortMenuCommand:
        if (CPMenuButton* button = GetSortMenu()) {
            const int16_t chosen = button->GetValue();
            if (chosen >= 1 && chosen <= 5)
                SetSortMode(uint8_t(chosen - 1));
        }
        return true;
    case kRudavarActionsMenuCommand:
        if (CPMenuButton* button = GetActionsMenu()) {
            const int16_t chosen = button->GetValue();
            // The selection is tested again because FillActionsMenu set the state of the items at
            // an earlier moment. Going back through DoCommand keeps one path for the menu and for
            // the direct commands.
            if (HasSelectedAccount() && (chosen == 1 || chosen == 2))
                DoCommand(chosen == 1 ? kRudavarInfosCommand : kRudavarRevealCommand);
        }
        return true;
    case 9200:
        SetCurrency(RunCurrencyMenu());
        return true;
    case kRudavarInfosCommand:
        MergeSelectedAccountLists();
        return true;
    case kRudavarRevealCommand:
        RevealSelectedFiles();
        return true;
    case kRudavarRemoveCommand:
        RemoveSelectedAccounts(true);
        return true;
    case kRudavarOpenCommand:
        OpenSelectedAccounts(false);
        return true;
    case kRudavarCloseCommand:
        CloseSelectedAccounts();
        return true;
    default:
        if (command >= kRudavarFirstSortCommand && command <= kRudavarLastSortCommand) {
            SetSortMode(uint8_t(command - kRudavarFirstSortCommand));
            return true;
        }
        return QLMUserModule::DoCommand(command);
    }
}

void QLMUserRudavar::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMCompteMessage) {
        auto* compte = dynamic_cast<QLMCompte*>(broadcaster);
        if (compte && std::find(fListened.begin(), fListened.end(), compte) != fListened.end()) {
            fValuesValid = false;
            // Holds the sort mode whose order rests on the field that changed: a change of bank
            // gives 4, the mode sorted by bank. The group's record is brought up to date in each
            // of the four cases, but the lines are rebuilt just when that mode is the one in use.
            // At 0, nothing beyond the values is affected.
            uint8_t dependsOn = 0;
            switch (subCode) {
            case kCpteDeviseChanged: dependsOn = 2; break;
            case kCpteBanqueChanged: dependsOn = 4; break;
            case kCpteAddressChanged: dependsOn = 3; break;
            case kCpteTypeChanged: dependsOn = 1; break;
            default: break;
            }
            if (dependsOn) {
                int16_t position = 0;
                if (GetGroup().FindCompteIndex(*compte, position))
                    GetGroup().UpdateCompteRecord(*compte, position);
                if (GetSortMode() == dependsOn)
                    Rebuild();
            }
        }
    } else if (code == kCPResourceMessage && broadcaster == GetGroup().GetRudavarSet()) {
        fValuesValid = false;
        // Until the next load, ComputeAccountLine goes to the group for records instead of the
        // cache. The messages listed below can change which lines there are or their order, so
        // they rebuild; others leave the lines alone and have the values computed again.
        fRecordsValid = false;
        // An account added or removed may be one that is open.
        if (subCode == kRsrcMsgAdded || subCode == kRsrcMsgDeleted)
            fIdOfOpen.clear();
        if (subCode == kRsrcMsgAdded || subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted ||
            subCode == kRsrcMsgMoved || subCode == kRsrcMsgSorted)
            Rebuild();
        // The set's own messages end here, while the others go on to the base.
        return;
    } else if (code == kQLMUserMessage) {
        fValuesValid = false;
    }
    QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
}

namespace {
QLMUserExportImport* gExportImport = nullptr;
} // namespace

QLMUserExportImport* QLMSetUserExportImport(QLMUserExportImport* import) { return std::exchange(gExportImport, import); }
QLMUserExportImport* QLMGetUserExportImport() { return gExportImport; }

void QLMUserRudavar::ImportFile()
{
    static constexpr OSType kTypes[] = {CPFourCC("XMDF"), CPFourCC("TEXT")};
    CPFileSpec spec;
    Str255 prompt = {0};
    if (!CPAskFileToOpen(prompt, nullptr, kTypes, 2, spec))
        return;
    ImportFileSpec(spec);
}

// Tries the formats in turn and stops at the first that fits: the group's exchange file, another
// program's export, QIF, then plain text. The order matters, as a QIF file is text as well and
// would be taken by the last question if its ending were not tested before. A file that fits none
// gets an alert and changes nothing.
void QLMUserRudavar::ImportFileSpec(const CPFileSpec& spec)
{
    QLMUserPreferences& group = GetGroup();
    const OSType type = CPGetFileType(spec);
    const std::string path = CPFileSpecToUTF8Path(spec);
    auto endsWith = [&path](std::string_view suffix) {
        // Needed before the subtraction below, which would wrap round on a shorter path and make
        // substr throw. Just the tail goes into the Str255, so the length of the whole path does
        // not matter.
        if (path.size() < suffix.size())
            return false;
        Str255 tail, wanted;
        CPSetPString(tail, std::string_view(path).substr(path.size() - suffix.size()));
        CPSetPString(wanted, suffix);
        return CPEqualPStrings(tail, wanted, false);
    };
    if (type == CPFourCC("XMDF") || endsWith(".xmd")) {
        // A failed import tells its own problem ("Problème rencontré lors de l'import du groupe de comptes.").
        if (group.ImportXMD(spec))
            CPShowNoteFromList(kRudavarTexts, 70);
        return;
    }
    // Another program's text export goes to the accounting exchange, and nothing else is tried.
    if (QLMUserExportImport* other = QLMGetUserExportImport();
        other && (type == CPFourCC("TEXT") || LooksLikeText(path)) && other->IsExportFile(spec)) {
        other->ImportExportFile(group, spec);
        return;
    }
    if (endsWith(".qif")) {
        if (!AskOkCancel("Créer un nouveau compte et importer le fichier QIF ?"))
            return;
        std::vector<CPFileSpec> qifs;
        CPFileSpec folder;
        if (CPGetParentFolder(spec, folder)) {
            CPArray_T<CPFileSpec> items;
            CPListFolder(folder, items, false, true);
            for (uint32_t i = 1; i <= items.GetCount(); ++i) {
                CPFileSpec item;
                items.GetItem(i, item);
                const std::string name = CPFileSpecToUTF8Path(item);
                Str255 tail, wanted;
                CPSetPString(wanted, ".qif");
                if (name.size() >= 4 && CPEqualPStrings(CPSetPString(tail, name.substr(name.size() - 4)), wanted, false))
                    qifs.push_back(item);
            }
        }
        // The folder's list includes the chosen file itself, so two entries are needed before
        // there is another one to ask about. A refusal, or a folder that cannot be found, leads to
        // importing the chosen file alone.
        if (qifs.size() >= 2 &&
            AskYesNo("Le dossier contient d'autres fichiers QIF, les importer aussi dans de nouveaux comptes ?"))
            group.CreateRudavarFromQIFFiles(qifs);
        else
            group.CreateCompteFromQIF(spec, nullptr);
        return;
    }
    if (type != CPFourCC("TEXT") && !LooksLikeText(path)) {
        CPShowAlertFromList(258, 20);
        return;
    }
    if (AskOkCancel("Créer un nouveau compte et importer le fichier TEXT ?"))
        group.CreateCompteFromText(spec);
}

// The modifier keys choose the export. Without Option the list itself is exported, whether Shift
// is down or not, and nothing happens without a view. Option alone asks two questions and writes
// the XMD file; Option with Shift writes the XML. The closing note appears when one of the last
// two succeeded.
void QLMUserRudavar::ExportGroup(uint16_t modifiers)
{
    QLMUserPreferences& group = GetGroup();
    const bool option = (modifiers & kCPOptionKey) != 0;
    const bool shift = (modifiers & kCPShiftKey) != 0;
    if (!option) {
        if (!fListView)
            return;
        Str255 name;
        group.GetFileName(name);
        std::unique_ptr<CPAction> action = std::make_unique<QLMListWithHeaderExportAction>(*fListView, name);
        GetUndoHandler().PostAction(action);
        return;
    }
    bool done = false;
    if (shift) {
        done = group.ExportXML();
    } else {
        const bool withComptes = CPAskYesNoFromList(kRudavarTexts, 67);
        const bool pc = AskYesNo("Créer un fichier compatible QLM PC 2.0.5 ?");
        done = group.ExportXMD(withComptes, pc);
    }
    if (done)
        CPShowNoteFromList(kRudavarTexts, 68);
}

void QLMUserRudavar::AddExistingAccount()
{
    static constexpr OSType kTypes[] = {CPFourCC("CPT3")};
    CPFileSpec spec;
    Str255 prompt = {0};
    if (CPAskFileToOpen(prompt, nullptr, kTypes, 1, spec))
        GetGroup().AddCompte(spec, 0);
}

void QLMUserRudavar::RemoveSelectedAccounts(bool ask)
{
    if (ask && !CPAskOkCancelFromList(353, 10))
        return;
    std::vector<ResID> ids;
    // The ids are gathered before the first removal, as each removal can rebuild the lines and
    // move the accounts that follow: once position 2 is gone, the former position 5 is 4. The loop
    // therefore looks each position up anew.
    SelectedAccountIds(ids, false);
    QLMUserPreferences& group = GetGroup();
    for (ResID id : ids) {
        int16_t position = 0;
        if (!group.GetCompteIndexById(id, position))
            continue;
        // An account that is not free of invoices asks a question of its own. Refusing it keeps
        // that account, and the loop goes on with the next.
        if (group.IsCompteFreeOfFactures(id))
            group.RemoveCompte(position, false);
        else if (CPAskOkCancelFromList(603, 8))
            group.RemoveCompte(position, true);
    }
}

// A repair reaches just the accounts selected by their own line; those reached through a section
// or the total line are opened normally, whatever was asked. The total line opens all the accounts
// and ends the work.
void QLMUserRudavar::OpenSelectedAccounts(bool repair)
{
    std::vector<uint32_t> lines;
    GetSelectedLines(lines);
    QLMUserPreferences& group = GetGroup();
    auto open = [&group](ResID id, bool withRepair) {
        int16_t position = 0;
        CPFileSpec spec;
        QLMCompte* compte = nullptr;
        if (!group.GetCompteIndexById(id, position))
            return;
        // An account already open is brought forward and nothing else, even when a repair was
        // asked for.
        if (group.FindOpenCompteById(id, compte, false) && compte) {
            compte->Show();
            return;
        }
        if (group.GetCompteFileSpec(position, spec, true))
            group.OpenCompteFile(spec, true, withRepair);
    };
    for (uint32_t l : lines) {
        const QLMUserRudavarItem item = Line(l);
        if (item.compteId != 0) {
            open(item.compteId, repair);
        } else if (item.title[0] != 0) {
            for (uint32_t next = l + 1; next <= fLines.GetCount() && Line(next).compteId != 0; ++next)
                open(Line(next).compteId, false);
        } else {
            for (uint32_t n = 1; n <= fLines.GetCount(); ++n)
                if (Line(n).compteId != 0)
                    open(Line(n).compteId, false);
            return;
        }
    }
}

// Sections and the total line stand for their accounts here. Each account is looked up just before
// it is closed, so one that is no longer open by then is skipped.
void QLMUserRudavar::CloseSelectedAccounts()
{
    std::vector<ResID> ids;
    SelectedAccountIds(ids, true);
    for (ResID id : ids) {
        QLMCompte* compte = nullptr;
        if (GetGroup().FindOpenCompteById(id, compte, false) && compte && GetApplication())
            GetApplication()->CloseCompte(*compte);
    }
}

void QLMUserRudavar::RevealSelectedFiles()
{
    std::vector<ResID> ids;
    SelectedAccountIds(ids, false);
    std::vector<CPFileSpec> files;
    // An account whose position or file the group cannot give is left out, and the others are
    // still shown.
    for (ResID id : ids) {
        int16_t position = 0;
        CPFileSpec spec;
        if (GetGroup().GetCompteIndexById(id, position) && GetGroup().GetCompteFileSpec(position, spec, true))
            files.push_back(spec);
    }
    QLMRevealOrSayWhere(files);
}

void QLMUserRudavar::MergeSelectedAccountLists()
{
    std::vector<ResID> ids;
    SelectedAccountIds(ids, false);
    // Closed accounts in the selection are passed over in silence, as the merge works on an open
    // account.
    for (ResID id : ids) {
        QLMCompte* compte = nullptr;
        if (GetGroup().FindOpenCompteById(id, compte, false) && compte)
            GetGroup().MergeCompteLists(*compte);
    }
}

namespace {

QLMUserSendSoldesOpener gSendSoldesOpener = nullptr;
QLMUserShopOrdersImporter gShopOrdersImporter = nullptr;

} // namespace

QLMUserSendSoldesOpener QLMSetUserSendSoldesOpener(QLMUserSendSoldesOpener opener)
{
    const QLMUserSendSoldesOpener previous = gSendSoldesOpener;
    gSendSoldesOpener = opener;
    return previous;
}

QLMUserSendSoldesOpener QLMGetUserSendSoldesOpener() { return gSendSoldesOpener; }

QLMUserShopOrdersImporter QLMSetUserShopOrdersImporter(QLMUserShopOrdersImporter importer)
{
    const QLMUserShopOrdersImporter previous = gShopOrdersImporter;
    gShopOrdersImporter = importer;
    return previous;
}

QLMUserShopOrdersImporter QLMGetUserShopOrdersImporter() { return gShopOrdersImporter; }

// With no assistant installed, the stored destination is used just as it is with Option.
void QLMUserRudavar::SendBalances()
{
    // Option sends to the stored destination at once; otherwise the assistant asks.
    QLMUserPreferences& group = GetGroup();
    const QLMUserSendSoldesOpener opener = QLMGetUserSendSoldesOpener();
    if (opener && (CPGetCurrentKeyModifiers() & kCPOptionKey) == 0) {
        opener(group);
        return;
    }
    QLMUserSendSoldesPrefs prefs;
    group.GetSendSoldesPrefs(prefs);
    // Kept again after a successful sending alone, so a failed one leaves the group's stored
    // preferences as they were.
    if (group.SendSoldes(prefs))
        group.SetSendSoldesPrefs(prefs);
}

void QLMUserRudavar::CopyLines()
{
    if (!fListView)
        return;
    std::unique_ptr<CPAction> action = std::make_unique<QLMListWithHeaderCopyAction>(*fListView);
    GetUndoHandler().PostAction(action);
}

// Each selected account gets the opposite of its own flag, so a mixed selection stays mixed: bytes
// 1 and 0 ask for off and on. The byte is read from the group's record, not from the cached copy.
// A column without a flag does nothing.
void QLMUserRudavar::ToggleFlag(int16_t column)
{
    const FlagColumn* flag = FindFlagColumn(column);
    if (!flag)
        return;
    std::vector<ResID> ids;
    SelectedAccountIds(ids, false);
    QLMUserPreferences& group = GetGroup();
    for (ResID id : ids) {
        int16_t position = 0;
        UserCompte record;
        if (group.GetCompteIndexById(id, position) && group.ReadCompteRecord(position, record))
            group.SetCompteOfKind(position, flag->kind, record.Bytes()[flag->offset] == 0);
    }
    fValuesValid = false;
}

void QLMUserRudavar::SetListFont(int16_t font)
{
    fFont = font;
    if (fHeader) {
        // Both values are stored together, so the size in use goes along with the new font;
        // SetListFontSize does the reverse.
        fHeader->StoreFont(font, fFontSize);
        fHeader->FontChanged();
    }
    BroadcastMessage(kQLMRudavarListMessage, kQLMRudavarListFontChanged, nullptr);
}

void QLMUserRudavar::SetListFontSize(int16_t size)
{
    fFontSize = size;
    if (fHeader) {
        fHeader->StoreFont(fFont, size);
        fHeader->FontChanged();
    }
    BroadcastMessage(kQLMRudavarListMessage, kQLMRudavarListFontChanged, nullptr);
}

// ---------------------------------------------------------------------------
// Moving, dragging, dropping

uint32_t QLMUserRudavar::SectionOf(uint32_t line) const
{
    // Climbs to the nearest line without an account, which is the section heading it. A section or
    // total line is its own answer.
    while (line >= 1 && Line(line).compteId != 0)
        --line;
    return line;
}

bool QLMUserRudavar::MoveAccountLine(uint32_t line, uint32_t onto)
{
    const ResID moved = Line(line).compteId, target = Line(onto).compteId;
    CPResourceSet* set = GetGroup().GetRudavarSet();
    // The move makes sense in mode 0 alone, where the lines follow the set's order; in the other
    // modes the next build would sort the account back by type, currency or name.
    if (GetSortMode() != 0 || !set || moved == 0 || target == 0 || SectionOf(line) != SectionOf(onto))
        return false;
    if (moved == target)
        return true;
    const int16_t from = set->GetIndexOfId(moved), to = set->GetIndexOfId(target);
    if (from < 1 || to < 1 || !set->CanMoveResource(from, to))
        return false;
    // The set tells the move: the lines are built again from its order, which the file keeps at once.
    set->MoveResource(from, to);
    set->SaveIndexOrder();
    // The moved account stays the one selected.
    for (uint32_t i = 1; i <= fLines.GetCount(); ++i)
        if (Line(i).compteId == moved)
            SelectLines({i});
    return true;
}

// Joins one text per line with carriage returns: the title for a line without an account, the
// file's name for an account. An account whose file is not found is left out and makes the result
// false, while the others are still in out, so a caller can use a partial text.
bool QLMUserRudavar::GetDragText(const std::vector<uint32_t>& lines, std::string& out)
{
    out.clear();
    bool all = true;
    QLMUserPreferences& group = GetGroup();
    for (uint32_t line : lines) {
        const QLMUserRudavarItem item = Line(line);
        Str255 text = {0};
        if (item.compteId == 0) {
            CPCopyPString(item.title, text);
        } else {
            int16_t position = 0;
            CPFileSpec spec;
            if (!group.GetCompteIndexById(item.compteId, position) || !group.GetCompteFileSpec(position, spec, false) ||
                !CPFileExists(spec)) {
                all = false;
                continue;
            }
            CPGetFileName(spec, text, false);
        }
        if (!out.empty())
            out += '\r';
        out += CPPStringView(text);
    }
    return all;
}

// Checks all the files before adding the first. A file that does not exist, is not an account
// file, is already in the group or comes twice in the same drop gets a beep and is left out. The
// result counts the accounts really added: a file for which AddCompte answers 0 passed the checks
// but is not counted.
int QLMUserRudavar::AddDroppedFiles(const std::vector<CPFileSpec>& files)
{
    QLMUserPreferences& group = GetGroup();
    std::vector<CPFileSpec> taken;
    for (const CPFileSpec& file : files) {
        const std::string path = CPFileSpecToUTF8Path(file);
        const bool twice = std::any_of(taken.begin(), taken.end(),
                                       [&path](const CPFileSpec& t) { return CPFileSpecToUTF8Path(t) == path; });
        if (!CPFileExists(file) || CPGetDocumentType(file) != kCompteFileType || group.HoldsCompteFile(file) || twice)
            CPBeep();
        else
            taken.push_back(file);
    }
    // From here on only the group and the files: the first account added builds this module again.
    int added = 0;
    for (const CPFileSpec& file : taken)
        added += group.AddCompte(file, 0) != 0 ? 1 : 0;
    return added;
}

void QLMUserRudavar::OpenPreferencesPage(int16_t page)
{
    QLMUserPreferences& group = GetGroup();
    group.SetPrefsDialogTab(page);
    if (QLMUserRecordDialogs* dialogs = group.GetServices().dialogs)
        dialogs->OpenPreferencesDialog(group);
}

// ---------------------------------------------------------------------------
// Printing: the list's pages between the module's bands.

void QLMUserRudavar::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    across = down = 1;
    acrossFirst = false;
    if (fListView) {
        // The list gets the page without the module's two bands: on a page from 0 to 800, with a
        // header ending at 60 and a footer starting at 760, it has 60 to 760. DrawPage cuts out
        // the same part, and the two must stay alike or the number of pages will not fit what is
        // drawn.
        Rect body = pageRect;
        body.top = GetPrintHeaderBand(pageRect).bottom;
        body.bottom = GetPrintFooterBand(pageRect).top;
        fListView->GetPageCount(body, across, down, acrossFirst);
    }
}

void QLMUserRudavar::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    Str255 title;
    GetWindowTitle(title);
    DrawModulePrintHeader(*env, page, GetPrintHeaderBand(pageRect), title, nullptr);
    // Without a view the page still gets its header and footer, which agrees with the single page
    // that GetPageCount answers in that case.
    if (fListView) {
        Rect body = pageRect;
        body.top = GetPrintHeaderBand(pageRect).bottom;
        body.bottom = GetPrintFooterBand(pageRect).top;
        fListView->DrawPage(doc, page, env, body);
    }
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
}
