// The totals strip below an account's operation list: the totals of the
// operations the list shows, by status, by direction, and with their VAT.
#pragma once

#include "account/list/QLMCompteListStrip.h"
#include "records/MontantSet.h"

class QLMCompteListTotauxView : public QLMCompteListStrip {
public:
    enum : int16_t { kByStatus = 1, kBySign = 2, kByVat = 3 };
    static constexpr int16_t kMenuId = 47;

    QLMCompteListTotauxView(QLMCompte& compte, QLMCompteList& list, CPWindow* window, CPPaneContainer* container,
                            int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                            uint64_t autoresize);
    ~QLMCompteListTotauxView() override;

    int16_t CountPanels() const override { return 3; }
    // From the list's showMode: 2 page 3, 1 page 2, else page 1.
    int16_t GetCurrentPanel() const override;
    void SetCurrentPanel(int16_t panel) override;
    int16_t CountBoxes(int16_t page) const override { return page == kByStatus ? 4 : 3; }
    Box GetBox(int16_t page, int16_t box) override;
    void OpenBoxDetail(int16_t page, int16_t box) override;
    int16_t GetMenuId() const override { return kMenuId; }
    int16_t GetCheckedMenuItem() const override;
    void ChooseMenuItem(int16_t item) override;
    StringPtr GetPageHelp(int16_t page, StringPtr text) const override;
    // The bare number; with a display currency, the account's symbol and the converted amount.
    void GetBoxTexts(const Box& box, StringPtr label, StringPtr amount) const override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The values the list's printing hands over before printing the strip.
    void SetPrintValues(const ExtMontantSet& amounts, const TvaMontant& vat);

protected:
    void DrawBox(CPGraphicEnv& env, const Box& box, const Rect& rect) override;

private:
    void GetValues(ExtMontantSet& amounts, TvaMontant& vat) const;
    // The amount converted into the display currency, with its symbol.
    StringPtr ConvertedText(double value, StringPtr text) const;

    ExtMontantSet fPrintAmounts{};
    TvaMontant fPrintVat{};
};
