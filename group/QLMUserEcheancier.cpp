/*
 * Keeps one sorted list of the scheduled events of the group's accounts, shows it through a view
 * and writes it to a calendar. Items come from an open account or, failing that, from the events
 * stored with the group: LoadAccountItems chooses and InsertSorted places them. Changes in an
 * account only mark it stale, and ReloadStaleAccounts later rereads what is marked. Outside a full
 * load fItems must stay in the order of Precedes, since new items are merged into it. Export gives
 * each item a lasting identifier, so that a repeated export updates events instead of adding them.
 */
#include "group/QLMUserEcheancier.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "core/CPAlerts.h"
#include "core/CPArray_T.h"
#include "core/CPCalendar.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserEcheancierView.h"
#include "group/QLMUserLinks.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRudavarSet.h"
#include "group/QLMUserServices.h"
#include "records/CPRecordDates.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/CPControl.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr size_t kScheduleNotesLimit = 255;

// A text of the program's own, in the files' Mac Roman.
std::string ScheduleMacRoman(std::string_view utf8)
{
    Str255 text;
    CPUTF8StringToPString(utf8, text);
    return std::string(CPPStringView(text));
}

} // namespace

QLMUserEcheancier::QLMUserEcheancier(QLMUserPreferences& group, bool registers)
    : QLMUserModule(group, kKind, kModuleId), fRegisters(registers)
{
    if (fRegisters)
        QLMSetUserModule(group, QLMUserModuleSlot::kEcheancier, this);
}

QLMUserEcheancier::~QLMUserEcheancier()
{
    if (IsAutoSync()) {
        // A calendar that cannot be written does not keep the schedule from closing.
        try {
            ExportToCalendar();
        } catch (...) {
        }
    }
    // The slot is emptied only while it still holds this schedule; another one may have taken it
    // since.
    if (fRegisters && QLMGetUserModule(GetGroup(), QLMUserModuleSlot::kEcheancier) == this)
        QLMSetUserModule(GetGroup(), QLMUserModuleSlot::kEcheancier, nullptr);
}

bool QLMUserEcheancier::IsAutoSync() const
{
    QLMUserEcheancierPrefs prefs;
    GetGroup().GetEcheancierPrefs(prefs);
    return prefs.Get(QLMUserEcheancierPrefs::synchronize) != 0;
}

// A set fToday stands in for the clock; lateness, shown dates and the month without a view all go
// by it.
CPDate QLMUserEcheancier::GetToday() const { return fToday ? fToday : RecordCurrentDate(); }

CPDate QLMUserEcheancier::GetShownMonth() const { return fView ? fView->GetMonth() : GetToday(); }

bool QLMUserEcheancier::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kExportCommand) {
        enabled = true;
        return true;
    }
    if (command == kAutoSyncCommand) {
        enabled = true;
        marked = IsAutoSync();
        return true;
    }
    if (fView && fView->GetCommandStatus(command, enabled, marked))
        return true;
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

bool QLMUserEcheancier::DoCommand(CPCommandID command)
{
    if (command == kExportCommand) {
        ExportToCalendar(true);
        return true;
    }
    if (command == kAutoSyncCommand) {
        QLMUserEcheancierPrefs prefs;
        GetGroup().GetEcheancierPrefs(prefs);
        prefs.Set(QLMUserEcheancierPrefs::synchronize, uint8_t(prefs.Get(QLMUserEcheancierPrefs::synchronize) ? 0 : 1));
        GetGroup().SetEcheancierPrefs(prefs);
        BroadcastMessage(kCPCommandsChanged, 1, nullptr);
        return true;
    }
    if (fView && fView->DoCommand(command))
        return true;
    return QLMUserModule::DoCommand(command);
}

void QLMUserEcheancier::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMCompteMessage) {
        if (auto* compte = dynamic_cast<QLMCompte*>(broadcaster)) {
            if (subCode == kCpteOperationAdded || subCode == kCpteOperationChanged ||
                subCode == kCpteOperationDeleted) {
                // Marked, not reread: ten changes in a row cost one reload, done by
                // ReloadStaleAccounts.
                MarkAccountStale(*compte);
                Redraw();
            } else if (subCode == kCpteEcheancierChanged) {
                MarkAccountStale(*compte);
            }
        }
    } else if (code == kQLMUserMessage && broadcaster == static_cast<CPBroadcaster*>(&GetGroup())) {
        if (subCode == kUserCompteClosing) {
            Redraw();
        } else if (const QLMUserKindMsg* kind = QLMUserMessageData(subCode, data).KindChange()) {
            const QLMUserKindMsg& message = *kind;
            ResID id = 0;
            // The message gives a position, while items are filed by account id, so it is
            // translated first; a position with no account is ignored.
            if (message.kind == kKind && GetGroup().GetCompteIdAt(message.position, id)) {
                if (message.value) {
                    bool asked = false, openAll = false;
                    // Both flags are false, so joining the schedule does not open an account: its
                    // items come from the account if already open, or from the stored events.
                    LoadAccountItems(id, false, false, asked, openAll);
                } else {
                    RemoveAccount(id);
                }
            }
        }
    }
    QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMUserEcheancier::ClearAccounts()
{
    QLMUserModule::ClearAccounts();
    fItems.clear();
    fInfos.clear();
    Redraw();
}

void QLMUserEcheancier::LoadAccounts()
{
    fItems.clear();
    fInfos.clear();
    bool asked = false, openAll = false;
    const int16_t count = CountAccounts();
    // Each account's events after the earlier ones, then one sort: a merge an account moved every event again.
    fLoading = true;
    try {
        for (int16_t n = 1; n <= count; ++n) {
            int16_t position = 0;
            ResID id = 0;
            // mayOpen holds until a first account has to be opened, then openAll takes over. With
            // account 1 already open, and 2 and 3 without valid stored events, 2 opens through
            // mayOpen and sets both flags, and 3 opens through openAll.
            if (GetAccountAt(n, position) && GetGroup().GetCompteIdAt(position, id))
                LoadAccountItems(id, !asked, openAll, asked, openAll);
        }
    } catch (...) {
        fLoading = false;
        // The items appended so far are unsorted, and later merges need a sorted list, so the
        // order is restored before the error goes on.
        SortItems(fItems);
        throw;
    }
    fLoading = false;
    SortItems(fItems);
    BroadcastMessage(kQLMUserModuleMessage, kUserModuleAccountsLoaded, nullptr);
    Redraw();
}

void QLMUserEcheancier::OnAccountOpened(QLMCompte& compte)
{
    QLMUserModule::OnAccountOpened(compte);
    // The items may still be those stored with the group; the mark makes the next reload take them
    // from the account itself.
    MarkAccountStale(compte);
}

void QLMUserEcheancier::OnAccountClosed(QLMCompte& compte)
{
    // Ends the listening that LoadAccountItems began, so that a closed account no longer reports
    // to the schedule.
    compte.RemoveListener(this);
    QLMUserModule::OnAccountClosed(compte);
}

// Takes an account's items from the first source that serves: the open account, its valid stored
// events, or the account opened for the purpose. Items already in the list are not removed here,
// so a caller that reloads must call RemoveAccountItems first. outAsked and outOpenAll change only
// when mayOpen leads to an opening.
void QLMUserEcheancier::LoadAccountItems(ResID compteId, bool mayOpen, bool openAll, bool& outAsked,
                                         bool& outOpenAll)
{
    QLMUserPreferences& group = GetGroup();
    int16_t position = 0;
    const bool known = group.GetCompteIndexById(compteId, position);
    QLMCompte* compte = nullptr;
    std::vector<QLMUserEcheancierItem> items;
    if (!(known && group.FindOpenCompte(position, compte, false) && compte && !compte->IsClosed())) {
        compte = nullptr;
        auto* stored = dynamic_cast<QLMUserRudavarEventsSet*>(group.GetRudavarEventsSet());
        if (!(stored && stored->ReadValidItems(compteId, items)) && known) {
            // Only the first load opens accounts, never a reload.
            if (mayOpen) {
                outAsked = outOpenAll = true;
                compte = group.OpenCompteAt(position, false, false);
            } else if (openAll) {
                compte = group.OpenCompteAt(position, false, false);
            }
        }
    }
    if (compte) {
        CPArray_T<QLMUserEcheancierItem> computed;
        compte->BuildEcheancierItems(computed);
        items.clear();
        for (uint32_t i = 1; i <= computed.GetCount(); ++i) {
            QLMUserEcheancierItem item;
            computed.GetItem(i, item);
            items.push_back(item);
        }
        // From here the account's changes reach ListenToMessage; this call is not made for
        // accounts served from stored events.
        compte->AddListener(this, true);
    }
    for (QLMUserEcheancierItem& item : items) {
        // Stamped with the group's id whatever the source wrote, because RemoveAccountItems finds
        // an account's items by it; the position -1 stands until SetItemRow gives a row.
        item.Set(QLMUserEcheancierItem::compteID, int16_t(compteId));
        item.Set(QLMUserEcheancierItem::position, int16_t(-1));
    }
    InsertSorted(items);
    auto info = std::find_if(fInfos.begin(), fInfos.end(), [&](const CompteInfo& i) { return i.compteId == compteId; });
    if (info == fInfos.end())
        fInfos.push_back({compteId, false});
    else
        info->stale = false;
    Redraw();
}

void QLMUserEcheancier::RemoveAccountItems(ResID compteId)
{
    std::erase_if(fItems, [&](const QLMUserEcheancierItem& item) {
        return item.Get(QLMUserEcheancierItem::compteID) == compteId;
    });
}

void QLMUserEcheancier::RemoveAccount(ResID compteId)
{
    QLMCompte* compte = nullptr;
    if (GetGroup().FindOpenCompteById(compteId, compte, false) && compte)
        compte->RemoveListener(this);
    RemoveAccountItems(compteId);
    auto info = std::find_if(fInfos.begin(), fInfos.end(), [&](const CompteInfo& i) { return i.compteId == compteId; });
    if (info != fInfos.end())
        fInfos.erase(info);
    Redraw();
}

void QLMUserEcheancier::MarkAccountStale(QLMCompte& compte)
{
    ResID id = 0;
    if (!GetGroup().GetCompteIdOfCompte(compte, id))
        return;
    auto info = std::find_if(fInfos.begin(), fInfos.end(), [&](const CompteInfo& i) { return i.compteId == id; });
    // An account without an entry gets one already stale, so the next ReloadStaleAccounts loads
    // it.
    if (info == fInfos.end())
        fInfos.push_back({id, true});
    else
        info->stale = true;
}

bool QLMUserEcheancier::IsAccountStale(ResID compteId) const
{
    return std::any_of(fInfos.begin(), fInfos.end(),
                       [&](const CompteInfo& i) { return i.compteId == compteId && i.stale; });
}

void QLMUserEcheancier::ReloadStaleAccounts()
{
    // Goes by index and copies the id, since LoadAccountItems works on fInfos too while the loop
    // runs.
    for (size_t i = 0; i < fInfos.size(); ++i) {
        if (!fInfos[i].stale)
            continue;
        fInfos[i].stale = false;
        const ResID id = fInfos[i].compteId;
        RemoveAccountItems(id);
        bool asked = false, openAll = false;
        // The old items are gone by now, so nothing is doubled; with both flags false a closed
        // account is not opened.
        LoadAccountItems(id, false, false, asked, openAll);
    }
}

// Balance events come first, then types in rising order, earlier days, larger amounts whatever
// their sign (-500 before 200), and last the account and data ids. SortItems must compare by the
// same keys in the same order, because InsertSorted sorts with one and merges with the other.
bool QLMUserEcheancier::Precedes(const QLMUserEcheancierItem& a, const QLMUserEcheancierItem& b)
{
    const uint8_t ka = a.Get(QLMUserEcheancierItem::type), kb = b.Get(QLMUserEcheancierItem::type);
    if ((ka == kBalanceEvent) != (kb == kBalanceEvent))
        return ka == kBalanceEvent;
    if (ka != kb)
        return ka < kb;
    if (const int32_t days = CPCompareDays(a.Get(QLMUserEcheancierItem::date), b.Get(QLMUserEcheancierItem::date)))
        return days < 0;
    const double ma = std::fabs(a.Get(QLMUserEcheancierItem::montant));
    const double mb = std::fabs(b.Get(QLMUserEcheancierItem::montant));
    if (ma != mb)
        return ma > mb;
    if (a.Get(QLMUserEcheancierItem::compteID) != b.Get(QLMUserEcheancierItem::compteID))
        return a.Get(QLMUserEcheancierItem::compteID) < b.Get(QLMUserEcheancierItem::compteID);
    return a.Get(QLMUserEcheancierItem::dataID) < b.Get(QLMUserEcheancierItem::dataID);
}

void QLMUserEcheancier::SortItems(std::vector<QLMUserEcheancierItem>& items)
{
    // Precedes' keys, the local day above all, which took the moments apart at every comparison.
    struct Key {
        bool balance;
        uint8_t type;
        int32_t day;
        double amount;
        int16_t compte;
        int64_t data;
        uint32_t index;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (uint32_t i = 0; i < items.size(); ++i) {
        const QLMUserEcheancierItem& item = items[i];
        const CPDateParts parts = CPGetDateParts(item.Get(QLMUserEcheancierItem::date));
        // The day becomes one rising number: a month is below 13 and a day below 32, so neither
        // spills over. 15 March 2024 gives (2024 * 13 + 3) * 32 + 15 = 842095, 31 March gives
        // 842111 and 1 April 842113.
        keys.push_back({item.Get(QLMUserEcheancierItem::type) == kBalanceEvent, item.Get(QLMUserEcheancierItem::type),
                        (int32_t(parts.year) * 13 + parts.month) * 32 + parts.day,
                        std::fabs(item.Get(QLMUserEcheancierItem::montant)), item.Get(QLMUserEcheancierItem::compteID),
                        int64_t(item.Get(QLMUserEcheancierItem::dataID)), i});
    }
    // Stable, so full equals keep the order they arrived in; MakeEventIdentifiers ranks twins by
    // that order.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.balance != b.balance)
            return a.balance;
        if (a.type != b.type)
            return a.type < b.type;
        if (a.day != b.day)
            return a.day < b.day;
        if (a.amount != b.amount)
            return a.amount > b.amount;
        if (a.compte != b.compte)
            return a.compte < b.compte;
        return a.data < b.data;
    });
    std::vector<QLMUserEcheancierItem> sorted;
    sorted.reserve(items.size());
    for (const Key& key : keys)
        sorted.push_back(items[key.index]);
    items.swap(sorted);
}

void QLMUserEcheancier::InsertSorted(std::vector<QLMUserEcheancierItem>& items)
{
    if (fLoading) {
        fItems.insert(fItems.end(), items.begin(), items.end());
        return;
    }
    // One merge an account, each item after its equals: inserting one by one made a
    // group's load quadratic in its events.
    SortItems(items);
    // insert may move the vector's storage, so the merge uses the iterator it returns and a begin
    // taken afterwards. Both halves must already be in the order of Precedes.
    const auto added = fItems.insert(fItems.end(), items.begin(), items.end());
    std::inplace_merge(fItems.begin(), added, fItems.end(), Precedes);
}

void QLMUserEcheancier::SetItemRow(size_t index, int16_t row)
{
    if (index < fItems.size())
        fItems[index].Set(QLMUserEcheancierItem::position, row);
}

void QLMUserEcheancier::Redraw()
{
    if (fView)
        fView->Invalidate();
}

bool QLMUserEcheancier::IsOverdue(const QLMUserEcheancierItem& item) const
{
    // Only a planned operation, status 0, can be late; an engaged one or a balance event cannot.
    return item.Get(QLMUserEcheancierItem::type) == kOperationEvent && item.Get(QLMUserEcheancierItem::status) == 0 &&
           CPCompareDates(item.Get(QLMUserEcheancierItem::date), GetToday(), false) < 0;
}

CPDate QLMUserEcheancier::GetShownDate(const QLMUserEcheancierItem& item) const
{
    // An operation planned for the 3rd and still at status 0 on the 10th shows on the 10th; the
    // item's own date is unchanged.
    return IsOverdue(item) ? GetToday() : item.Get(QLMUserEcheancierItem::date);
}

std::string QLMUserEcheancier::GetAlertText(const QLMUserEcheancierItem& item) const
{
    const uint8_t state = item.Get(QLMUserEcheancierItem::status);
    if (item.Get(QLMUserEcheancierItem::type) == kOperationEvent) {
        const bool income = item.Get(QLMUserEcheancierItem::montant) >= 0;
        if (state == 0)
            return IsOverdue(item) ? "Opération prévue avec date de règlement passée"
                                   : income ? "Recette prévue" : "Dépense prévue";
        if (state == 1)
            return income ? "Recette engagée" : "Dépense engagée";
        return "";
    }
    if (item.Get(QLMUserEcheancierItem::type) != kBalanceEvent || state > 1)
        return "";
    // Only the sign counts: above 0 the positive threshold was passed, below 0 the negative one,
    // and 0 gives no alert.
    const int32_t direction = item.Get(QLMUserEcheancierItem::extra);
    if (direction == 0)
        return "";
    return std::string(state == 0 ? "Le solde final" : "Le solde réel") + " a dépassé le seuil " +
           (direction > 0 ? "positif" : "négatif");
}

std::string QLMUserEcheancier::GetAccountName(ResID compteId) const
{
    CPResourceSet* accounts = GetGroup().GetRudavarSet();
    Str255 name;
    if (!accounts || !accounts->HasResource(compteId))
        return "";
    return CPPStringToUTF8String(accounts->GetResourceName(compteId, name));
}

std::string QLMUserEcheancier::MakeNotes(const QLMUserEcheancierItem& item) const
{
    const QLMUserPreferences& group = GetGroup();
    // Built in Mac Roman, one byte a character, so the cut to 255 below cannot split a character,
    // and the result fits the Str255 that ExportTo copies it into.
    std::string notes;
    const ResID compteId = item.Get(QLMUserEcheancierItem::compteID);
    if (CPResourceSet* accounts = group.GetRudavarSet(); accounts && accounts->HasResource(compteId)) {
        Str255 name;
        notes += ScheduleMacRoman("Compte : ") + std::string(CPPStringView(accounts->GetResourceName(compteId, name))) + "\r";
    }
    const bool operation = item.Get(QLMUserEcheancierItem::type) == kOperationEvent;
    if (operation)
        notes += ScheduleMacRoman("Libellé : ") + std::string(CPPStringView(item.Text(QLMUserEcheancierItem::libelle))) + "\r";
    Str255 amount;
    CPNumberToPString(amount, group.GetDecimals(), group.UsesThousandsSeparator(),
                      item.Get(QLMUserEcheancierItem::montant));
    notes += (operation ? "Montant : " : "Solde : ") + std::string(CPPStringView(amount)) + "\r\r";
    notes += ScheduleMacRoman(GetAlertText(item) + ".") + "\r";
    if (notes.size() > kScheduleNotesLimit)
        notes.resize(kScheduleNotesLimit);
    return notes;
}

// tell decides only whether success is announced: ExportTo runs before tell is tested, so a quiet
// export still writes. A group without a links service exports nothing.
void QLMUserEcheancier::ExportToCalendar(bool tell)
{
    QLMUserLinks* links = GetGroup().GetServices().links;
    if (!links)
        return;
    Str255 name;
    GetGroup().GetFileName(name);
    std::unique_ptr<CPCalendar> calendar = links->OpenEventCalendar(CPPStringToUTF8String(name));
    // A calendar that refuses says so itself.
    if (!calendar || !ExportTo(*calendar) || !tell)
        return;
    Str255 note;
    // The literal is broken up because a hex escape takes in every hex digit that follows it, and
    // the c or a of the next letters would be read as part of the escape.
    CPShowNote(CPUTF8StringToPString("L'\xC3\xA9" "ch\xC3\xA9" "ancier a \xC3\xA9t\xC3\xA9 \xC3\xA9" "crit dans " +
                                         calendar->GetPlace() + ".",
                                     note));
}

// Entry k belongs to fItems[k] and ExportTo pairs them by index, so the list must not change in
// between. The hash, the prefix and the key formats decide whether an event from an earlier export
// is recognised: change one, and the old events are removed and made anew.
std::vector<std::string> QLMUserEcheancier::MakeEventIdentifiers() const
{
    // The group's name tells one group's events from another's in a shared calendar.
    Str255 name;
    GetGroup().GetFileName(name);
    // A 32-bit FNV-1a hash over the name's bytes; it relies on unsigned arithmetic wrapping.
    uint32_t hash = 2166136261u;
    for (unsigned char c : CPPStringView(name))
        hash = (hash ^ c) * 16777619u;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "qlm-%08x-", unsigned(hash));
    std::vector<std::string> out;
    std::map<std::string, int> seen;
    for (const QLMUserEcheancierItem& item : fItems) {
        const int compte = item.Get(QLMUserEcheancierItem::compteID);
        char key[96];
        if (item.Get(QLMUserEcheancierItem::type) == kOperationEvent) {
            // An operation is the same event whatever day it moves to.
            std::snprintf(key, sizeof key, "op-%d-%ld", compte, long(item.Get(QLMUserEcheancierItem::dataID)));
        } else {
            // A balance event has no operation to name it, so its account, day, status and side
            // do: account 3 on 15 March 2024, status 1, positive side, gives solde-3-20240315-1-p.
            const CPDate day = item.Get(QLMUserEcheancierItem::date);
            const int32_t direction = item.Get(QLMUserEcheancierItem::extra);
            std::snprintf(key, sizeof key, "solde-%d-%04d%02d%02d-%d-%s", compte, CPGetYear(day), CPGetMonth(day),
                          CPGetDay(day), int(item.Get(QLMUserEcheancierItem::status)), direction > 0 ? "p" : "n");
        }
        std::string id = prefix + std::string(key);
        // Twins, in the list's stable order, are told apart by their rank.
        if (const int rank = ++seen[id]; rank > 1)
            id += "-" + std::to_string(rank);
        // Two items that both give op-3-42 end in op-3-42 and op-3-42-2 before the suffix; the
        // first keeps the plain form.
        out.push_back(id + "@quillmont");
    }
    return out;
}

bool QLMUserEcheancier::ExportTo(CPCalendar& calendar)
{
    if (!calendar.Open())
        return false;
    const std::vector<std::string> identifiers = MakeEventIdentifiers();
    const std::set<std::string> wanted(identifiers.begin(), identifiers.end());
    // A fetched event is owned here and deleted once its identifier is read. One that cannot be
    // fetched, or has no identifier, gives an empty string and is not removed below.
    const auto identifierAt = [&calendar](uint32_t index) {
        CPCalendarEvent* found = nullptr;
        if (!calendar.GetEvent(index, found) || !found)
            return std::string();
        std::unique_ptr<CPCalendarEvent> event(found);
        Str255 identifier = {0};
        event->GetIdentifier(identifier);
        return std::string(CPPStringView(identifier));
    };
    // Further down, ok is combined after each call, not before it, so a failure is remembered
    // without skipping the calls that follow.
    bool ok = true;
    // Only the events this program marked go, when the schedule no longer
    // has them; the user's own stay, whatever their year.
    for (uint32_t i = calendar.CountEvents(); i >= 1; --i) {
        // Counting down keeps the indexes still to visit valid when RemoveEvent takes one out, and
        // an empty calendar skips the loop.
        const std::string identifier = identifierAt(i);
        if (!identifier.empty() && !wanted.count(identifier))
            ok = calendar.RemoveEvent(i) && ok;
    }
    // Built after the removals, as they shift the indexes; of two events with one identifier the
    // first is kept.
    std::map<std::string, uint32_t> kept;
    for (uint32_t i = 1; i <= calendar.CountEvents(); ++i)
        if (std::string identifier = identifierAt(i); !identifier.empty())
            kept.emplace(std::move(identifier), i);
    // Each item's event keeps its identifier from one export to the next, so
    // that calendar programs update it instead of showing a new one.
    for (size_t k = 0; k < fItems.size(); ++k) {
        const QLMUserEcheancierItem& item = fItems[k];
        CPCalendarEvent* made = nullptr;
        const auto found = kept.find(identifiers[k]);
        if (found == kept.end() || !calendar.GetEvent(found->second, made) || !made) {
            made = nullptr;
            if (!calendar.NewEvent(made) || !made) {
                ok = false;
                continue;
            }
            made->SetIdentifierText(identifiers[k]);
        }
        std::unique_ptr<CPCalendarEvent> event(made);
        // The shown date, so a late operation lands on the current day and moves on again at a
        // later export.
        event->SetDate(GetShownDate(item));
        event->SetTitle(item.Text(QLMUserEcheancierItem::libelle));
        Str255 notes;
        event->SetNotes(CPSetPString(notes, MakeNotes(item)));
        ok = event->Save() && ok;
    }
    // Reached after failures too, since nothing above returns once Open has succeeded.
    calendar.Close();
    return ok;
}

void QLMUserEcheancier::OpenSchedule(CPWindow* window)
{
    QLMUserModule::Open(window);
    if (window)
        return;
    // In a window given by the caller, title and showing are left alone; the schedule's own window
    // gets its title before it is shown.
    UpdateTitle();
    if (CPWindow* own = GetWindow())
        own->Show();
}

void QLMUserEcheancier::UpdateTitle()
{
    if (!OwnsWindow())
        return;
    Str255 name;
    GetGroup().GetFileName(name);
    const CPDate month = GetShownMonth();
    Str255 monthName;
    const std::string title = CPPStringToUTF8String(name) + " (Echéancier) - " +
                              CPPStringToUTF8String(CPGetMonthName(CPGetMonth(month), monthName)) + " " +
                              std::to_string(CPGetYear(month));
    Str255 text;
    SetOwnWindowTitle(CPUTF8StringToPString(title, text));
}

void QLMUserEcheancier::GetPageCount(const Rect&, int16_t& across, int16_t& down, bool& acrossFirst)
{
    across = down = 1;
    acrossFirst = true;
}

void QLMUserEcheancier::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    Str255 title;
    GetWindowTitle(title);
    DrawModulePrintHeader(*env, page, GetPrintHeaderBand(pageRect), title, nullptr);
    Rect body = pageRect;
    // The bands are the same ones the header and footer are drawn in, so the view gets just the
    // space between them; without a view the page has only those two.
    body.top = GetPrintHeaderBand(pageRect).bottom;
    body.bottom = GetPrintFooterBand(pageRect).top;
    if (fView)
        fView->Draw(*env, body);
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
}
