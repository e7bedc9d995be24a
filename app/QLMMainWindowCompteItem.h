// The document item of an account: its outline of displays in the displays
// list (cash-flow follow-up, analyses with the filter sheets, the account's
// settings), the headers left expanded kept in the account file, and the
// first display shown when the account becomes current.
#pragma once

#include "app/QLMMainWindowDocumentItem.h"

class QLMMainWindowCompte;

class QLMMainWindowCompteItem : public QLMMainWindowDocumentItem {
public:
    // Listens to the application to learn when the account closes.
    QLMMainWindowCompteItem(QLMMainWindow& window, QLMMainWindowDisplayView& displays, QLMMainWindowCompte& compte);
    ~QLMMainWindowCompteItem() override;

    void BuildOutline(bool select, int16_t previousItemId, int16_t displayId) override;
    // Keeps the expanded headers in the account, then removes the rows.
    void RemoveOutline() override;
    // a: the changed family (2201: the filter sheets), b: the entry to select.
    void Notify(int16_t a, int16_t b) override { RefreshFilterItems(a, b); }
    void RefreshFilterItems(int16_t changedId, int16_t selectId);
    void ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* data) override;

    // Null once the account was closed.
    QLMMainWindowCompte* GetCompte() const { return fCompte; }
    // The display an account shows first, coming from that item and display.
    static int16_t FirstDisplay(int16_t previousItemId, int16_t displayId);

private:
    // Inserts the filters row at that position of "Analyse" (0: at the end).
    void AddFilterRows(int32_t position, const std::vector<std::string>& sheets);

    QLMMainWindowCompte* fCompte;
    int64_t fTopSpacer = 0;
    int64_t fTresorerie = 0;
    int64_t fSecondSpacer = 0;
    int64_t fAnalyse = 0;
    int64_t fFilters = 0;
    int64_t fThirdSpacer = 0;
    int64_t fSettings = 0;
};
