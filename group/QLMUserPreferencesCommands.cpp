// The group as a command handler: the commands that reach it from its
// modules, the accounts and the menu bar, and the work they do that needs
// no display (the displays themselves are shown by the main window).
#include "group/QLMUserPreferences.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserCategoriesSet.h"
#include "group/QLMUserRecordDialogs.h"
#include "records/QLMSelectionMask.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"
#include "storage/CPSubResourceSet.h"

#include <memory>
#include <span>

namespace {

// Both ends belong to the range, so a single command is written with the same number twice.
struct CommandRange {
    CPCommandID first;
    CPCommandID last;
};

// Looks at the ranges in turn: the tables need no order, and ranges that touch or overlap do no
// harm.
bool InRanges(CPCommandID command, std::span<const CommandRange> ranges)
{
    for (const CommandRange& r : ranges)
        if (command >= r.first && command <= r.last)
            return true;
    return false;
}

// Enabled whatever the group holds.
constexpr CommandRange kEnabled[] = {
    {18, 18},     {2002, 2002}, {2004, 2004}, {2009, 2021}, {2022, 2024}, {2028, 2028},
    {2030, 2030}, {2100, 2106}, {2109, 2114}, {2115, 2152}, {2154, 2154}, {2156, 2157}, {2160, 2160},
    {2162, 2162}, {2170, 2170}, {3024, 3031},
};

// Accepted with no further effect at the group level.
constexpr CommandRange kAccepted[] = {
    {2009, 2010}, {2023, 2024}, {2028, 2028}, {2030, 2030}, {2104, 2104}, {2110, 2115},
    {2117, 2117}, {2120, 2120}, {2123, 2124}, {2129, 2129}, {2135, 2135}, {2141, 2141}, {2147, 2147},
    {2152, 2152}, {2156, 2157}, {2160, 2160}, {2162, 2162},
};

// The display commands whose accounts must be open: the use, the question of list 353.
struct EnsureOpen {
    CommandRange commands;
    // A kind as IsRecordOfKind tests it. Use 4 looks at byte 11 of the account's record, uses 5,
    // 16, 17, 21 and 23 at byte 8, and use 18 takes in every account whatever its record says.
    uint8_t use;
    int16_t question;
};
constexpr EnsureOpen kEnsureOpen[] = {
    {{2011, 2011}, 4, 66},   {{2012, 2012}, 5, 67},   {{2017, 2019}, 5, 67},  {{2136, 2138}, 5, 67},
    {{2142, 2144}, 5, 67},   {{2148, 2149}, 5, 67},   {{2013, 2013}, 6, 68},  {{2015, 2015}, 7, 69},
    {{2016, 2016}, 8, 70},   {{2100, 2103}, 16, 67},  {{2105, 2105}, 17, 67}, {{2125, 2127}, 17, 67},
    {{2022, 2022}, 21, 67},  {{2130, 2133}, 23, 67},  {{2109, 2109}, 18, 90},
};

// The commands that choose one record, then open its detail.
enum class Chosen : uint8_t { kTiers, kAffaires, kAffectations, kRecettes, kDepenses, kCategories };
struct ChooseThenDetail {
    CPCommandID command;
    Chosen set;
    uint8_t tiersType; // for third parties
    int16_t list, index;
};
// A command stands here once: the loop in ChooseThenShowDetail has no break, so of two entries for
// one command the later would win. None of these numbers falls in kEnsureOpen, which
// DoGroupCommand looks at first.
constexpr ChooseThenDetail kChooseThenDetail[] = {
    {2116, Chosen::kTiers, 5, 628, 1},          {2119, Chosen::kTiers, 1, 628, 3},
    {2122, Chosen::kTiers, 2, 628, 6},          {2128, Chosen::kAffaires, 0, 609, 6},
    {2134, Chosen::kAffectations, 0, 355, 6},   {2140, Chosen::kRecettes, 0, 627, 2},
    {2146, Chosen::kDepenses, 0, 627, 4},       {2151, Chosen::kCategories, 0, 627, 1},
};

constexpr CPCommandID kOutstanding[] = {2118, 2121, 2139, 2145, 2150};

constexpr uint8_t kUseBackup = 11, kUsePro = 12, kUseProTVA = 13, kUseOutstanding = 16;
constexpr int16_t kQuestions = 353, kProQuestion = 11, kProList = 603;

// The third parties of one type.
class TiersOfType : public CPSubResourceSet_T<UserTiers> {
public:
    TiersOfType(CPResourceSet* tiers, uint8_t type) : CPSubResourceSet_T<UserTiers>(tiers), fType(type) {}
    bool IsMemberRecord(ConstStringPtr, const UserTiers& record) override { return record.Get(UserTiers::type) == fType; }

private:
    uint8_t fType;
};

bool OptionKeyDown() { return (CPGetCurrentKeyModifiers() & kCPOptionKey) != 0; }

// Without hooks the standard chooser is used, the same one the default
// QLMUserCommandHooks::ChooseRecord calls, so both ways behave alike. The callers use outId only
// when the result is true.
bool ChooseCommandRecord(QLMUserCommandHooks* hooks, QLMUserPreferences& group, CPCommandID command,
                         ConstStringPtr prompt, CPResourceSet& set, ResID& outId)
{
    return hooks ? hooks->ChooseRecord(group, command, prompt, set, outId)
                 : CPSetResourceChooser::ChooseResource(prompt, set, outId);
}

} // namespace

bool QLMUserCommandHooks::ChooseRecord(QLMUserPreferences&, int64_t, ConstStringPtr prompt, CPResourceSet& set,
                                       ResID& outId)
{
    return CPSetResourceChooser::ChooseResource(prompt, set, outId);
}

// True means the group answers for the command; only then is enabled set. The switch settles the
// commands that need a case of their own, then the ranges enable the rest; any other number
// returns false with enabled untouched.
bool QLMUserPreferences::GetCommandStatus(CPCommandID command, bool& enabled, bool&)
{
    switch (command) {
    case 5: // "Enregistrer" and "Enregistrer sous..." never reach the application
    case 6: enabled = false; return true;
    case 1027: {
        enabled = true;
        Str255 text;
        SetCommandText(command, CPGetIndString(407, 9, text));
        return true;
    }
    // The code is compared with its four characters, blank included; converting to the euro has no
    // object once the main currency is the euro.
    case 1033: enabled = !(GetMainDeviseCode() == DeviseCode::FromText("EUR ")); return true;
    // The working-history date is an account's (its own assistant): nothing to do for the group.
    case 1034: enabled = false; return true;
    case 2400: {
        QLMUserSynchroPrefs prefs;
        GetSynchroPrefs(prefs);
        enabled = prefs.Get(QLMUserSynchroPrefs::on) != 0;
        return true;
    }
    default: break;
    }
    if (!InRanges(command, kEnabled))
        return false;
    enabled = true;
    return true;
}

// An exception thrown by the work of a command is caught here and reported, and the command still
// counts as handled.
bool QLMUserPreferences::DoCommand(CPCommandID command)
{
    try {
        return DoGroupCommand(command);
    } catch (...) {
        CPReportCaughtException();
        return true;
    }
}

// Tries the switch, the dialog tabs, then the three tables, and last kAccepted. True means
// handled, even when a missing hook or dialog service or a refused question left nothing to show.
bool QLMUserPreferences::DoGroupCommand(CPCommandID command)
{
    QLMUserCommandHooks* hooks = fServices.commands;
    switch (command) {
    case 18: MakeBackupCopy(true); return true;
    case 1027:
        if (hooks)
            hooks->OpenAssistant(*this, QLMUserAssistant::kDeviseConversion);
        return true;
    case 1033: ConvertGroupToEuro(); return true;
    case 2002:
        if (fServices.dialogs)
            fServices.dialogs->OpenPreferencesDialog(*this);
        return true;
    case 2004:
        if (hooks)
            hooks->OpenAssistant(*this, QLMUserAssistant::kNewGroup);
        return true;
    case 2021:
    case 3024:
        if (hooks)
            hooks->OpenAssistant(*this, QLMUserAssistant::kDeviseRates);
        return true;
    case 2014: ShowGlobalDetail(); return true;
    case 2020: SearchOperations(); return true;
    case 2154: OpenAccountingExport(); return true;
    case 2170:
        if (hooks)
            hooks->OpenAssistant(*this, QLMUserAssistant::kDossierComptable);
        return true;
    case 2400: SynchronizeNow(); return true;
    case 2106: EnsureRudavarOpenFor(kUseProTVA, 630, 40, true); return true;
    default: break;
    }
    // 3024 was taken by the switch, so the tabs start here: 3025 gives 4 and 3031 gives 10. The
    // tab is set before the dialog is opened, which takes no tab of its own.
    if (command >= 3025 && command <= 3031) {
        SetPrefsDialogTab(int32_t(command - 3025 + 4));
        if (fServices.dialogs)
            fServices.dialogs->OpenPreferencesDialog(*this);
        return true;
    }
    // A refusal changes nothing here: the command is handled either way, and the display is left
    // to the main window.
    for (const EnsureOpen& entry : kEnsureOpen)
        if (command >= entry.commands.first && command <= entry.commands.last) {
            EnsureRudavarOpenFor(entry.use, kQuestions, entry.question, false);
            return true;
        }
    for (const ChooseThenDetail& entry : kChooseThenDetail)
        if (command == entry.command) {
            ChooseThenShowDetail(command);
            return true;
        }
    for (CPCommandID outstanding : kOutstanding)
        if (command == outstanding) {
            if (!AreRudavarOfKindOpen(kUseOutstanding) && CPAskYesNoFromList(kProList, kProQuestion))
                OpenRudavarOfKind(kUsePro, false);
            if (hooks)
                hooks->OpenOutstandingDetail(*this, command);
            return true;
        }
    return InRanges(command, kAccepted);
}

// Names the commands for which DoGroupCommand at most opens accounts and shows no display itself.
// 2106 is tested apart because it is handled in the switch and stands in neither table used here.
bool QLMUserPreferences::PreparesDisplay(CPCommandID command)
{
    if (command == 2106 || InRanges(command, kAccepted))
        return true;
    for (const EnsureOpen& entry : kEnsureOpen)
        if (command >= entry.commands.first && command <= entry.commands.last)
            return true;
    return false;
}

// Asks nothing if the accounts are open, which is also the case when the group has none of that
// use. The state is tested again after the opening, because an account may fail to open; a yes
// alone does not make the result true.
bool QLMUserPreferences::EnsureRudavarOpenFor(uint8_t use, int16_t list, int16_t question, bool okCancel)
{
    if (AreRudavarOfKindOpen(use))
        return true;
    const bool yes = okCancel ? CPAskOkCancelFromList(list, question) : CPAskYesNoFromList(list, question);
    if (yes)
        OpenRudavarOfKind(use, false);
    return AreRudavarOfKindOpen(use);
}

void QLMUserPreferences::ChooseThenShowDetail(CPCommandID command)
{
    // Read before the chooser appears, so it tells the key as it was when the command came, not
    // when the user confirmed.
    const bool optionKey = OptionKeyDown();
    const ChooseThenDetail* entry = nullptr;
    for (const ChooseThenDetail& e : kChooseThenDetail)
        if (e.command == command)
            entry = &e;
    if (!entry)
        return;
    // Owns the filtered view for the whole method; set only points to it or to one of the group's
    // own sets. A missing group set leaves both null and the method returns.
    std::unique_ptr<CPResourceSet> subset;
    CPResourceSet* set = nullptr;
    switch (entry->set) {
    case Chosen::kTiers:
        if (GetTiersSet())
            subset = std::make_unique<TiersOfType>(GetTiersSet(), entry->tiersType);
        set = subset.get();
        break;
    case Chosen::kAffaires: set = GetAffairesSet(); break;
    case Chosen::kAffectations: set = GetAffectationsSet(); break;
    case Chosen::kRecettes:
        if (GetCategoriesSet())
            subset = std::make_unique<QLMUserRecettesCategoriesSet>(GetCategoriesSet());
        set = subset.get();
        break;
    case Chosen::kDepenses:
        if (GetCategoriesSet())
            subset = std::make_unique<QLMUserDepensesCategoriesSet>(GetCategoriesSet());
        set = subset.get();
        break;
    case Chosen::kCategories: set = GetCategoriesSet(); break;
    }
    if (!set)
        return;
    Str255 prompt;
    ResID chosen = 0;
    if (!ChooseCommandRecord(fServices.commands, *this, command, CPGetIndString(entry->list, entry->index, prompt),
                             *set, chosen))
        return;
    // Comes after the choice, so a cancelled chooser neither asks about accounts nor opens them. A
    // no still goes on to the detail.
    if (!AreRudavarOfKindOpen(kUsePro) && CPAskYesNoFromList(kProList, kProQuestion))
        OpenRudavarOfKind(kUsePro, false);
    if (fServices.commands)
        fServices.commands->OpenRecordDetail(*this, command, chosen, optionKey);
}

void QLMUserPreferences::SearchOperations() { FindOperationsFromCommand(407, 8, false); }

void QLMUserPreferences::ShowGlobalDetail() { FindOperationsFromCommand(407, 7, true); }

// With the Option key down a stored selection is picked and run at once; otherwise the user fills
// a fresh mask in the dialog. The global flag goes on to the search and, in the first case, also
// picks the command number given to the hook: 2014 or 2020.
void QLMUserPreferences::FindOperationsFromCommand(int16_t list, int16_t titleIndex, bool global)
{
    if (OptionKeyDown()) {
        CPResourceSet* selections = GetOpSelectionsSet();
        ResID id = 0;
        Str255 prompt;
        if (selections &&
            ChooseCommandRecord(fServices.commands, *this, global ? 2014 : 2020, selections->GetItemsLabel(prompt),
                                *selections, id))
            FindOperationsWithSelection(id, global);
        return;
    }
    // Every criterion off, every state and kind included; the holder frees its handles.
    QLMSelectionMaskHolder mask;
    Str255 title;
    CPGetIndString(list, titleIndex, title);
    if (!fServices.dialogs || !fServices.dialogs->RunSelectionMaskDialog(*this, title, mask.Get(), kQLMUserMaskSearch))
        return;
    Str255 custom;
    FindOperations(mask.Get(), CPGetIndString(376, 15, custom), global);
}

void QLMUserPreferences::OpenAccountingExport()
{
    QLMExportComptableInfos infos;
    InitQLMExportComptableInfos(infos);
    InitQLMExportComptableInfosDefaults(infos);
    // The stored values are read after the defaults are set, so the order of these calls matters.
    ReadExportComptableInfos(infos);
    // One missing date replaces both, so a stored date is not paired with a computed one: the
    // period becomes the whole of last year.
    if (infos.Get(QLMExportComptableInfos::exportFrom) == 0 || infos.Get(QLMExportComptableInfos::exportUpto) == 0) {
        const int16_t year = int16_t(CPGetCurrentYear() - 1);
        infos.Set(QLMExportComptableInfos::exportFrom, CPMakeDate(1, 1, year));
        infos.Set(QLMExportComptableInfos::exportUpto, CPMakeDate(31, 12, year));
    }
    if (fServices.commands)
        fServices.commands->OpenExportComptable(*this, infos);
}

void QLMUserPreferences::SynchronizeNow()
{
    QLMUserSynchroPrefs prefs;
    GetSynchroPrefs(prefs);
    // GetCommandStatus already disables 2400 in this state, but DoCommand does not consult it, so
    // the test is made again.
    if (!prefs.Get(QLMUserSynchroPrefs::on)) {
        Str255 text;
        // The literal is cut after the second byte of the accented letter because a hexadecimal
        // escape takes in every hex digit that follows, and the f of the word is one.
        CPUTF8StringToPString("Pour activer la synchronisation entre plusieurs postes, allez dans les "
                              "pr\xC3\xA9" "f\xC3\xA9rences du groupe, onglet Synchro.",
                              text);
        CPShowNote(text);
        return;
    }
    if (!HasSynchronizer())
        return;
    RunSynchronization();
    CPBeep();
}
