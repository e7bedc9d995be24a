// The balances strip above an account's operation list: five pages of the
// account's carried-over amounts, sums, unrealised gains, totals and
// balances, each in three boxes (cleared, committed, planned).
#pragma once

#include "account/list/QLMCompteListStrip.h"
#include "records/MontantSet.h"

class QLMCompteListSoldesView : public QLMCompteListStrip {
public:
    enum : int16_t { kReports = 1, kSommes = 2, kPlusValues = 3, kTotaux = 4, kSoldes = 5 };
    static constexpr int16_t kMenuId = 46;

    QLMCompteListSoldesView(QLMCompte& compte, QLMCompteList& list, CPWindow* window, CPPaneContainer* container,
                            int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                            uint64_t autoresize);
    ~QLMCompteListSoldesView() override;

    int16_t CountPanels() const override { return 5; }
    // The list's setting soldesMode.
    int16_t GetCurrentPanel() const override;
    void SetCurrentPanel(int16_t panel) override;
    int16_t CountBoxes(int16_t) const override { return 3; }
    Box GetBox(int16_t page, int16_t box) override;
    void OpenBoxDetail(int16_t page, int16_t box) override;
    int16_t GetMenuId() const override { return kMenuId; }
    int16_t GetCheckedMenuItem() const override;
    void ChooseMenuItem(int16_t item) override;
    StringPtr GetPageHelp(int16_t page, StringPtr text) const override;
    // The number, a space and the account's currency symbol, then the
    // amount in the list's display currency when it is another.
    void GetBoxTexts(const Box& box, StringPtr label, StringPtr amount) const override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The amounts of a page, from the account.
    MontantSet GetPageValues(int16_t page);

protected:
    void DrawBox(CPGraphicEnv& env, const Box& box, const Rect& rect) override;

private:
    CPBroadcaster* fTotaux = nullptr;
};
