// The group's schedule: the coming operations above each account's alert
// amounts and the days its balances cross their thresholds, gathered from
// every account the group puts in its schedule, in one sorted list a month
// calendar shows (group/QLMUserEcheancierView). Open accounts compute their
// events; the others come from the copy the group keeps. An account's events
// go stale when it changes and are loaded again at the next drawing. The
// list is written into the group's calendar file, on command or, with the
// automatic synchronisation, when the schedule goes.
#pragma once

#include "group/QLMUserModule.h"
#include "records/UserCompteRecords.h"

#include <string>
#include <vector>

class CPCalendar;
class QLMUserEcheancierView;

class QLMUserEcheancier : public QLMUserModule {
public:
    static constexpr uint8_t kKind = 9;
    static constexpr int16_t kModuleId = 1029;
    enum : CPCommandID { kExportCommand = 4310, kAutoSyncCommand = 4311 };
    enum : uint8_t { kOperationEvent = 1, kBalanceEvent = 2 };

    // registers: the group's schedule, recorded in the group while it lives.
    QLMUserEcheancier(QLMUserPreferences& group, bool registers);
    ~QLMUserEcheancier() override;

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    OSType GetElementCode() const override { return CPFourCC("eEch"); }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void ClearAccounts() override;
    void LoadAccounts() override;
    void OnAccountOpened(QLMCompte& compte) override;
    void OnAccountClosed(QLMCompte& compte) override;
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // Opens in the window (none: its own, then titled and shown).
    virtual void OpenSchedule(CPWindow* window);
    // "^1 (Echéancier) - <month> <year>" on the module's own window.
    virtual void UpdateTitle();

    // One account's events. mayOpen and openAll open an account that is
    // neither open nor kept by the group; mayOpen also sets both out-flags.
    void LoadAccountItems(ResID compteId, bool mayOpen, bool openAll, bool& outAsked, bool& outOpenAll);
    void RemoveAccountItems(ResID compteId);
    void RemoveAccount(ResID compteId);
    void MarkAccountStale(QLMCompte& compte);
    void ReloadStaleAccounts();
    bool IsAccountStale(ResID compteId) const;

    // A planned operation past its day shows today and is overdue.
    bool IsOverdue(const QLMUserEcheancierItem& item) const;
    CPDate GetShownDate(const QLMUserEcheancierItem& item) const;
    // The alert sentence without its final stop; empty for no alert.
    std::string GetAlertText(const QLMUserEcheancierItem& item) const;
    // The name the group gives the account; empty when it has none.
    std::string GetAccountName(ResID compteId) const;
    // The calendar entry's notes (Mac Roman, CR line ends, at most 255 bytes).
    std::string MakeNotes(const QLMUserEcheancierItem& item) const;

    // Into the group's calendar (the desktop's, else its file); nothing
    // without one. tell: a note says where it went (the command, not the
    // synchronisation when the schedule goes).
    void ExportToCalendar(bool tell = false);
    // Writes one event for each of the list, the one written before
    // changed in place (it keeps its identifier); removes the events this
    // program wrote that the list no longer has (the user's own stay); and
    // closes the calendar. False when it could not be opened or refused a change.
    bool ExportTo(CPCalendar& calendar);
    // Each item's event identifier, in the list's order: the group, the
    // account and the operation (a balance's crossing: its day, state and
    // direction), the same from one export to the next.
    std::vector<std::string> MakeEventIdentifiers() const;
    bool IsAutoSync() const;

    const std::vector<QLMUserEcheancierItem>& GetItems() const { return fItems; }
    // The line of an item in its day cell (-1: not shown), set while drawing.
    void SetItemRow(size_t index, int16_t row);

    void SetView(QLMUserEcheancierView* view) { fView = view; }
    QLMUserEcheancierView* GetView() const { return fView; }
    // The month the view shows (today's without a view).
    CPDate GetShownMonth() const;
    // The day taken as today (the current date unless set, for tests).
    CPDate GetToday() const;
    void SetToday(CPDate today) { fToday = today; }

private:
    struct CompteInfo {
        ResID compteId;
        bool stale;
    };
    void InsertSorted(std::vector<QLMUserEcheancierItem>& items);
    void Redraw();
    static bool Precedes(const QLMUserEcheancierItem& a, const QLMUserEcheancierItem& b);
    // In Precedes' order, equals in their order, each item's day taken apart once.
    static void SortItems(std::vector<QLMUserEcheancierItem>& items);

    bool fRegisters;
    QLMUserEcheancierView* fView = nullptr;
    std::vector<QLMUserEcheancierItem> fItems;
    std::vector<CompteInfo> fInfos;
    CPDate fToday = 0;
    bool fLoading = false; // the whole load sorts once, at its end
};
