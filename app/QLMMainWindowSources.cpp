// The documents list of the main window and its document items.
#include "app/QLMMainWindow.h"
#include "account/QLMDocTemplateChooser.h"
#include "app/QLMMainWindowCompteItem.h"
#include "app/QLMMainWindowDocumentItem.h"
#include "app/QLMMainWindowDocumentsView.h"
#include "app/QLMMainWindowGroupeItem.h"
#include "core/CPAlerts.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "ui/CPSplitView.h"

namespace {
// Item ids carry their kind in their range: 901 to 999 are recent groups, 1001 to 1999 the open
// group's comptes, 2001 to 2999 the others. The base itself belongs to no row, since counting
// starts at 1, so the range tests below use > on the base.
constexpr int16_t kRecentBase = 900;
constexpr int16_t kGroupComptesBase = 1000;
constexpr int16_t kOtherComptesBase = 2000;

CPHierarchicViewItem MakeEntry(int64_t id, ConstStringPtr name, uint32_t icon, bool selectable)
{
    CPHierarchicViewItem item;
    item.Init(id, name, icon, selectable);
    return item;
}

CPHierarchicViewItem MakeEntry(int64_t id, std::string_view utf8, uint32_t icon, bool selectable)
{
    Str255 name;
    CPUTF8StringToPString(utf8, name);
    return MakeEntry(id, name, icon, selectable);
}

StringPtr SetText(std::string_view utf8, StringPtr out) { return CPUTF8StringToPString(utf8, out); }
} // namespace

// The result says whether the id was dealt with, not whether the shown item changed. Rows that
// only start an action return true and leave fItem and fItemId alone. An id that falls in no
// branch still replaces the current item with none and is recorded in fItemId.
bool QLMMainWindow::ShowDocumentItem(int16_t itemId, bool force, bool select)
{
    // fItem is tested too because an id can be recorded with no item behind it; such an id is then
    // worked through again.
    if (itemId == fItemId && !force && fItem)
        return true;
    // An item of the group (back from the start page, or the group command) brings the group's list back.
    const bool ofGroup = itemId == kQLMGroupItem || (itemId > kGroupComptesBase && itemId < 3000);
    // ShowStartPage leaves fGroup set and only swaps the list's rows, so the group's rows can come
    // back here without SetGroup. The start page's divider position goes to the preferences before
    // the group's own replaces it.
    if (ofGroup && fGroup && fListsRecentGroups) {
        fApplication.GetGlobalPreferences().SetValue("QLMLeftSplitter:Position:H", fLeftSplit->GetDividerPosition(1));
        int32_t position = 0;
        if (fGroup->GetLeftSplitterPosition(position))
            fLeftSplit->SetDividerPosition(1, position);
        // This must come before the lookups below: ShowStartPage emptied fComptes, and
        // FindCompteInfo finds the group's comptes only once they are listed again.
        FillGroupDocuments();
    }
    // The new item is built aside, so each return of false below leaves the current item on
    // screen.
    std::unique_ptr<QLMMainWindowDocumentItem> item;
    if (itemId == kQLMWelcomeItem) {
        item = std::make_unique<QLMMainWindowWelcomeItem>(*this, *fDisplays);
        fCompte = nullptr;
    } else if (itemId == kQLMRecentSection) {
        return true;
    } else if (itemId == kQLMLastGroupItem) {
        // The rows that open a group return before fItemId is set: they are actions, not items to
        // show.
        fApplication.CloseAllRudavar();
        fApplication.OpenLastGroup();
        return true;
    } else if (itemId == 4 || itemId == 5) {
        fApplication.CloseAllRudavar();
        // Ids 4 and 5 stand for example groups 1 and 2.
        fApplication.OpenExampleGroup(int16_t(itemId - 3));
        return true;
    } else if (itemId == kQLMGroupItem) {
        if (!fGroup)
            return false;
        item = std::make_unique<QLMMainWindowGroupeItem>(*this, *fDisplays, *fGroup);
        fCompte = nullptr;
    } else if (itemId == kQLMOtherComptesSection) {
        CPBeep();
        return true;
    } else if (itemId > kRecentBase && itemId < 1000) {
        // Rows count from 1 and the vector from 0: id 901 gives n = 1 and fRecentGroups[0]. A row
        // past the end opens nothing but still counts as handled.
        const size_t n = size_t(itemId - kRecentBase);
        if (n <= fRecentGroups.size()) {
            fApplication.CloseAllRudavar();
            fApplication.OpenGroup(fRecentGroups[n - 1], true, false);
        }
        return true;
    } else if (itemId > kGroupComptesBase && itemId < kOtherComptesBase) {
        if (!fGroup)
            return false;
        QLMMainWindowCompte* compte = nullptr;
        QLMMainWindowCompteInfos infos;
        // A listed compte that is not open is opened through its compteId, from which the group
        // gives the present position. An id without an entry is tried as an open compte under its
        // number in the range, so 1003 asks for 3.
        if (FindCompteInfo(itemId, infos)) {
            compte = infos.compte;
            int16_t position = 0;
            if (!compte && fGroup->GetCompteIndexById(infos.compteId, position))
                compte = fGroup->OpenCompteAt(position);
        } else {
            compte = fGroup->FindOpenCompte(int16_t(itemId - kGroupComptesBase));
        }
        if (!compte)
            return false;
        fCompte = compte;
        item = std::make_unique<QLMMainWindowCompteItem>(*this, *fDisplays, *compte);
    } else if (itemId > kOtherComptesBase && itemId < 3000) {
        QLMMainWindowCompteInfos infos;
        // A row of the other comptes has no id in the group to open it by, so once its compte is
        // closed it can no longer be shown.
        if (!FindCompteInfo(itemId, infos) || !infos.compte)
            return false;
        fCompte = infos.compte;
        item = std::make_unique<QLMMainWindowCompteItem>(*this, *fDisplays, *infos.compte);
    }
    // Kept before fItemId changes, because BuildOutline is told which item was shown before. The
    // old outline is removed first, since both items work on the same fDisplays.
    const int16_t previous = fItemId;
    if (fItem) {
        fItem->RemoveOutline();
        fItem.reset();
    }
    fItemId = itemId;
    if (item) {
        // The item and its id are in place before the outline is built, so whatever BuildOutline
        // calls back in this window sees the new item and not the old one.
        fItem = std::move(item);
        fItem->BuildOutline(select, previous, fDisplayId);
    }
    return true;
}

void QLMMainWindow::StoreLeftSplitInGroup()
{
    if (fGroup && fLeftSplit)
        fGroup->SetLeftSplitterPosition(fLeftSplit->GetDividerPosition(1));
}

// The group, if there is one, stays in fGroup; fListsRecentGroups records that the list no longer
// shows it. The divider is stored in the group first, because it is moved to the start page's
// position further down.
void QLMMainWindow::ShowStartPage()
{
    StoreLeftSplitInGroup();
    ClearDocumentsList();
    fRecentGroups.clear();
    fApplication.FillRecentGroups(fRecentGroups);
    Str255 name;
    // Adds the heading only when there is a row to put under it. With neither recent groups nor a
    // last file, fTopEntry stays 0, which is why it is tested before being expanded.
    auto addSection = [this] {
        if (fTopEntry)
            return;
        fDocuments->AppendSpace(0, 2, fTopSpacer);
        fDocuments->AppendGroup(0, MakeEntry(kQLMRecentSection, "Groupes de comptes récents", 0, false), fTopEntry);
    };
    fListsRecentGroups = true;
    int64_t ref = 0;
    if (fRecentGroups.empty()) {
        CPFileSpec last;
        if (fApplication.GetGlobalPreferences().GetLastGroupFile(last)) {
            addSection();
            CPGetFileName(last, name, true);
            fDocuments->AppendItem(fTopEntry, MakeEntry(kQLMLastGroupItem, name, 4, true), ref);
        }
    } else {
        addSection();
        // Stopping at 99 rows keeps the ids below 1000, where the comptes' range begins. Row n
        // stands for fRecentGroups[n - 1], and the other methods undo the same offset.
        for (size_t n = 1; n <= fRecentGroups.size() && n < 100; ++n) {
            CPGetFileName(fRecentGroups[n - 1], name, true);
            fDocuments->AppendItem(fTopEntry, MakeEntry(int64_t(kRecentBase + n), name, 4, true), ref);
        }
    }
    // The start page's divider position is kept under this key; ShowDocumentItem and SetGroup
    // write it when a group's list takes over.
    int32_t height = 220;
    fApplication.GetGlobalPreferences().GetValue("QLMLeftSplitter:Position:H", height);
    fLeftSplit->SetDividerPosition(1, height);
    if (fTopEntry)
        fDocuments->SetExpanded(fTopEntry, true);
    ShowDocumentItem(kQLMWelcomeItem, false, true);
    ShowDisplay(1, false);
    UpdateHistorySegments();
}

// A reference of 0 means that the row is not in the list. OnCompteOpened relies on it to make the
// heading of the other comptes anew, so the references must be zeroed along with the removal.
// Pointers into fComptes are invalid afterwards.
void QLMMainWindow::ClearDocumentsList()
{
    for (int64_t* ref : {&fTopSpacer, &fTopEntry, &fOtherSpacer, &fOtherEntry}) {
        if (*ref)
            fDocuments->RemoveItem(*ref);
        *ref = 0;
    }
    fComptes.clear();
}

// Also called with the group already set, to rebuild the list after a compte is removed. With null
// the list is emptied and the method stops there, leaving the item shown as it is.
void QLMMainWindow::SetGroup(QLMMainWindowGroup* group, bool)
{
    if (group) {
        // Only while the welcome item shows is the divider taken to be at the start page's
        // position, so only then is it saved as the preference, before the group's position
        // replaces it.
        if (fItemId == kQLMWelcomeItem)
            fApplication.GetGlobalPreferences().SetValue("QLMLeftSplitter:Position:H",
                                                          fLeftSplit->GetDividerPosition(1));
        int32_t position = 0;
        if (group->GetLeftSplitterPosition(position))
            fLeftSplit->SetDividerPosition(1, position);
    }
    ClearDocumentsList();
    fListsRecentGroups = false;
    // The old group must drop this listener while fGroup still points to it. When the same group
    // is set again there is nothing to detach.
    if (fGroup && fGroup != group)
        fGroup->RemoveListener(this);
    fGroup = group;
    fGroupComptes = 0;
    if (!group)
        return;
    FillGroupDocuments();
    // Forced, because fItemId may already be the group item: without it, the item built for the
    // previous group would stay, with its reference to that group.
    ShowDocumentItem(kQLMGroupItem, true, true);
    int64_t selected = 0;
    if (!fDocuments->GetSelectedId(selected, nullptr) || selected != kQLMGroupItem)
        fDocuments->SelectQuietly(kQLMGroupItem);
    group->AddListener(this, true);
}

// Needs fGroup to be set; the callers check it. The rows are numbered from 1 again at each call,
// so an item id holds only until the next filling.
void QLMMainWindow::FillGroupDocuments()
{
    ClearDocumentsList();
    fListsRecentGroups = false;
    fGroupComptes = 0;
    Str255 name;
    fGroup->GetFileName(name);
    fDocuments->AppendSpace(0, 2, fTopSpacer);
    fDocuments->AppendGroup(0, MakeEntry(kQLMGroupItem, name, 0, true), fTopEntry);
    for (int16_t p = 1, n = fGroup->GetCompteCount(); p <= n; ++p) {
        CPFileSpec spec;
        if (!fGroup->GetCompteFileSpec(p, spec, false))
            continue;
        // The ids count the entries shown, not the positions.
        const int16_t itemId = int16_t(kGroupComptesBase + ++fGroupComptes);
        CPGetFileName(spec, name, false);
        int64_t ref = 0;
        fDocuments->AppendItem(fTopEntry, MakeEntry(itemId, name, 5, true), ref);
        QLMMainWindowCompteInfos infos;
        infos.itemId = itemId;
        // The compteId ties the row to its compte, since the position cannot be worked out from
        // the row. If the second of three positions has no file, ids 1001 and 1002 stand for
        // positions 1 and 3.
        fGroup->GetCompteIdAt(p, infos.compteId);
        fComptes.push_back(infos);
    }
    fDocuments->SetAllExpanded(fTopEntry, true);
    fDocuments->SetExpanded(fTopEntry, true);
    // The new entries hold no compte pointer yet. Going through the open comptes again links them
    // to their rows and brings back the section of the others; it has to follow the loop above,
    // which supplies the ids to match.
    for (int32_t i = 1, n = fApplication.CountOpenRudavar(); i <= n; ++i)
        if (QLMMainWindowCompte* compte = fApplication.GetOpenCompteAt(i))
            OnCompteOpened(*compte);
}

void QLMMainWindow::ShowState(QLMMainWindowGroup* group, int16_t itemId, int16_t displayId)
{
    if (group)
        SetGroup(group, true);
    ShowDocumentItem(itemId, false, true);
    ShowDisplay(displayId, false);
    fDocuments->SelectQuietly(itemId);
    fDisplays->SelectQuietly(displayId);
}

// The result points into fComptes and is good only until the vector is next filled, extended or
// cleared.
QLMMainWindowCompteInfos* QLMMainWindow::FindInfos(const QLMMainWindowCompte& compte)
{
    for (QLMMainWindowCompteInfos& infos : fComptes)
        if (infos.compte == &compte)
            return &infos;
    return nullptr;
}

// A compte of the group is linked to the row it already has; another one gets a row of its own, if
// the window lists those and has none for it yet. The window listens to the compte in either case,
// even without a group.
void QLMMainWindow::OnCompteOpened(QLMMainWindowCompte& compte)
{
    if (fGroup) {
        ResID id = 0;
        if (fGroup->GetCompteIdOfCompte(compte, id)) {
            for (QLMMainWindowCompteInfos& infos : fComptes)
                if (infos.compteId == id) {
                    infos.compte = &compte;
                    break;
                }
        } else if (fListsOtherComptes && !FindInfos(compte)) {
            // The spacer and heading are made with the first row that needs them.
            if (!fOtherEntry) {
                fDocuments->AppendSpace(0, 2, fOtherSpacer);
                fDocuments->AppendGroup(0, MakeEntry(kQLMOtherComptesSection, "Autres comptes", 0, false),
                                        fOtherEntry);
            }
            Str255 name;
            compte.GetName(name);
            const int16_t itemId = int16_t(kOtherComptesBase + ++fOtherComptes);
            int64_t ref = 0;
            fDocuments->AppendItem(fOtherEntry, MakeEntry(itemId, name, 5, true), ref);
            // The compteId of 0 marks a compte that is not of the group; GetItemToolTip tests it
            // before asking the group for a file.
            fComptes.push_back(QLMMainWindowCompteInfos{itemId, 0, &compte});
            fDocuments->SetAllExpanded(fOtherEntry, true);
            fDocuments->SetExpanded(fOtherEntry, true);
        }
    }
    compte.AddListener(this, true);
}

// The row stays in the list without a compte behind it. A row of the group can open its compte
// again by compteId, while the pointers to the closed one are cleared here so that no later lookup
// returns it.
void QLMMainWindow::OnCompteClosed(QLMMainWindowCompte& compte)
{
    compte.RemoveListener(this);
    RemoveDisplayStatesOf(&compte);
    if (QLMMainWindowCompteInfos* infos = FindInfos(compte))
        infos->compte = nullptr;
    if (fCompte == &compte)
        fCompte = nullptr;
}

void QLMMainWindow::ShowCompte(QLMMainWindowCompte& compte)
{
    if (QLMMainWindowCompteInfos* infos = FindInfos(compte)) {
        // Copied first, because ShowDocumentItem may refill fComptes, after which infos would
        // point to an entry that is gone.
        const int16_t itemId = infos->itemId;
        ShowDocumentItem(itemId, false, true);
        fDocuments->SelectQuietly(itemId);
    }
}

// Gives a copy, so the caller can go on using it while opening a compte adds to or changes
// fComptes. The copy's compte pointer is not updated by that.
bool QLMMainWindow::FindCompteInfo(int16_t itemId, QLMMainWindowCompteInfos& out) const
{
    for (const QLMMainWindowCompteInfos& infos : fComptes)
        if (infos.itemId == itemId) {
            out = infos;
            return true;
        }
    return false;
}

// Meant for ids of the group's comptes: rows of the other comptes all carry 0 and cannot be told
// apart by it.
bool QLMMainWindow::FindCompteItem(ResID compteId, int16_t& itemId) const
{
    for (const QLMMainWindowCompteInfos& infos : fComptes)
        if (infos.compteId == compteId) {
            itemId = infos.itemId;
            return true;
        }
    return false;
}

bool QLMMainWindow::GetItemToolTip(int16_t itemId, StringPtr out) const
{
    // An empty Pascal string to begin with, so an id without a tool tip leaves no stale text in
    // the caller's buffer.
    out[0] = 0;
    switch (itemId) {
    case kQLMWelcomeItem:
        SetText("Page d'accueil du logiciel", out);
        return true;
    case kQLMRecentSection:
        SetText("Liste des groupes de comptes récents", out);
        return true;
    case kQLMLastGroupItem:
        SetText("Ouvre le dernier groupe de comptes utilisé", out);
        return true;
    case 4:
    case 5:
        SetText("Ouvre le groupe de comptes d'exemple", out);
        return true;
    default:
        break;
    }
    if (itemId > kRecentBase && itemId < 1000) {
        const size_t n = size_t(itemId - kRecentBase);
        return n <= fRecentGroups.size() && CPFileSpecToPath(fRecentGroups[n - 1], false, out);
    }
    // The tip of a compte is its file's path. An open compte gives its own file; a closed one of
    // the group is found through its id and present position; a closed one from outside the group
    // has neither and gets no tip.
    QLMMainWindowCompteInfos infos;
    if (itemId > kGroupComptesBase && itemId < 3000 && FindCompteInfo(itemId, infos)) {
        CPFileSpec spec;
        if (infos.compte) {
            infos.compte->GetFileSpec(spec);
        } else if (fGroup && infos.compteId) {
            int16_t position = 0;
            if (!fGroup->GetCompteIndexById(infos.compteId, position) ||
                !fGroup->GetCompteFileSpec(position, spec, false))
                return false;
        } else {
            return false;
        }
        return CPFileSpecToPath(spec, false, out);
    }
    return false;
}

void QLMMainWindow::NotifyDocumentItem(int16_t a, int16_t b)
{
    if (fItem)
        fItem->Notify(a, b);
}

// True means the command was dealt with, and that includes the user's answering Cancel; false
// means that it does not apply to this item.
bool QLMMainWindow::DoDocumentCommand(int16_t itemId, CPCommandID command)
{
    // "Vous n'allez pas supprimer les comptes eux-mêmes...", "Les liens entre les factures et ce compte...".
    constexpr int16_t kRemoveList = 353, kRemoveWarning = 10, kFacturesList = 603, kFacturesWarning = 8;
    const bool recent = itemId > kRecentBase && itemId < 1000;
    // Meaningful only when recent is true: for an id below 901 the difference is zero or negative
    // and turns into 0 or a huge number, so recent has to be tested before it is used.
    const size_t recentIndex = size_t(itemId - kRecentBase);
    switch (command) {
    case kQLMShowFileCommand: {
        CPFileSpec spec;
        QLMMainWindowCompteInfos infos;
        if (recent) {
            if (recentIndex > fRecentGroups.size())
                return false;
            spec = fRecentGroups[recentIndex - 1];
        } else if (itemId == kQLMGroupItem) {
            if (!fGroup)
                return false;
            if (!fGroup->GetFileSpec(spec))
                return false;
        } else if (FindCompteInfo(itemId, infos)) {
            int16_t position = 0;
            if (infos.compte)
                infos.compte->GetFileSpec(spec);
            else if (!fGroup || !fGroup->GetCompteIndexById(infos.compteId, position) ||
                     !fGroup->GetCompteFileSpec(position, spec, false))
                return false;
        } else {
            return false;
        }
        QLMRevealOrSayWhere({&spec, 1});
        return true;
    }
    case kQLMForgetCommand:
        if (itemId == kQLMRecentSection) {
            fApplication.ClearRecentGroups();
        } else if (recent && recentIndex <= fRecentGroups.size()) {
            fApplication.ForgetRecentGroup(fRecentGroups[recentIndex - 1]);
        } else {
            return false;
        }
        // The start page is built again from the shortened list, because each row's id is its
        // place in fRecentGroups and shifts when an earlier one goes.
        if (!fGroup)
            ShowStartPage();
        return true;
    case kQLMRemoveCompteCommand: {
        QLMMainWindowCompteInfos infos;
        int16_t position = 0;
        // Only rows 1001 to 1999 qualify: a compte from outside the group has no place in it to be
        // removed from.
        if (!fGroup || itemId <= kGroupComptesBase || itemId >= kOtherComptesBase || !FindCompteInfo(itemId, infos) ||
            !fGroup->GetCompteIndexById(infos.compteId, position))
            return false;
        if (!CPAskOkCancelFromList(kRemoveList, kRemoveWarning))
            return true;
        // The second question comes only when factures are linked to the compte. Past this point
        // linked also means that the user agreed to it, and RemoveCompte is told so.
        const bool linked = fGroup->HasLinkedFactures(position);
        if (linked && !CPAskOkCancelFromList(kFacturesList, kFacturesWarning))
            return true;
        fGroup->RemoveCompte(position, linked);
        // Setting the same group again numbers the remaining rows afresh and forces the group item
        // on screen, replacing the item of the compte just removed.
        SetGroup(fGroup, true);
        return true;
    }
    default:
        return false;
    }
}
