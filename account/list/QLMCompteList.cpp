#include "account/list/QLMCompteList.h"

#include "account/QLMOperationModelObject.h"
#include "account/list/QLMCompteListHeader.h"
#include "account/list/QLMCompteListSoldesView.h"
#include "account/list/QLMCompteListTotauxView.h"
#include "storage/CPResourceSet.h"
#include "ui/CPPopUpButton.h"
#include "ui/lists/CPListView.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "core/CPStringLists.h"
#include "records/CPRecordDates.h"

#include <cmath>

namespace {

constexpr int16_t kListTitleList = 360;
constexpr int16_t kListTitleItem = 3;
constexpr int16_t kClosingAlertList = 437;
constexpr int16_t kCashAlertItem = 34;
constexpr int16_t kNonBankAlertItem = 35;
constexpr uint8_t kCashCompte = 5;
constexpr uint8_t kNonBankCompte = 7;
constexpr double kZero = 0.0001;

} // namespace

QLMCompteList::QLMCompteList(QLMCompte& compte) : QLMCompteModule(compte, kModuleId)
{
    InitQLMCompteListPrefs(fPrefs);
    compte.GetListPrefs(fPrefs);
    compte.GetListGroupPrefs(fGroupPrefs);
    fPreviousMode = fPrefs.Get(QLMCompteListPrefs::clickMode);
    QLMModule::SetCurrency(fPrefs.Get(QLMCompteListPrefs::devise));
    fHeader = std::make_unique<QLMCompteListHeader>(compte, *this);
    compte.SetModuleSlot(QLMCompteModuleSlot::kList, this);
    // Their records fill the predefined pop-ups.
    for (CPResourceSet* set : {compte.GetOpPredsSet(), compte.GetSsOpPredsSet(), compte.GetSelectionsSet()})
        if (set)
            set->AddListener(this, true);
}

QLMCompteList::~QLMCompteList()
{
    QLMCompte& compte = GetCompte();
    try {
        MontantSet soldes;
        compte.GetSoldesCumules(soldes);
        const uint8_t type = compte.GetType();
        Str255 text, name;
        if (type == kCashCompte && soldes.pointe < -kZero) {
            CPGetIndString(kClosingAlertList, kCashAlertItem, text);
        } else if (type == kNonBankCompte && (std::fabs(soldes.prevu) >= kZero || std::fabs(soldes.engage) >= kZero ||
                                              std::fabs(soldes.pointe) >= kZero)) {
            CPGetIndString(kClosingAlertList, kNonBankAlertItem, text);
        } else {
            text[0] = 0;
        }
        if (text[0]) {
            compte.GetName(name);
            CPReplaceParam(text, '1', name);
            ShowAlert(text);
        }
        compte.SetListPrefs(fPrefs);
        compte.SetListGroupPrefs(fGroupPrefs);
    } catch (...) {
        // Closing goes on whatever the account answers.
    }
    compte.SetModuleSlot(QLMCompteModuleSlot::kList, nullptr);
    fHeader.reset();
}

void QLMCompteList::OpenList(CPWindow* window)
{
    Open(window);
    if (OwnsWindow()) {
        Str255 title, name;
        CPGetIndString(kListTitleList, kListTitleItem, title);
        GetCompte().GetName(name);
        CPReplaceParam(title, '1', name);
        SetOwnWindowTitle(title);
    }
    fHeader->Refresh();
    ApplyStripsVisibility();
    FillToolbarPopUps();
    LoadOperations();
}

void QLMCompteList::ShowStrip(CPPane* strip, bool show, bool above)
{
    if (!strip || strip->IsVisible() == show)
        return;
    const int16_t height = strip->GetHeight();
    strip->SetVisible(show);
    CPListView* list = fView ? fView->GetToolkitList() : nullptr;
    if (!list)
        return;
    const int16_t d = show ? int16_t(-height) : height;
    if (above)
        list->MoveBy(0, int16_t(-d), true);
    list->SizeBy(0, d, true);
}

void QLMCompteList::ToggleSoldesView()
{
    const bool show = fSoldesView ? !fSoldesView->IsVisible() : !fPrefs.Get(QLMCompteListPrefs::showSoldes);
    fPrefs.Set(QLMCompteListPrefs::showSoldes, show ? 1 : 0);
    ShowStrip(fSoldesView, show, true);
    KeepPrefs();
}

void QLMCompteList::ToggleTotauxView()
{
    const bool show = fTotauxStrip ? !fTotauxStrip->IsVisible() : !fPrefs.Get(QLMCompteListPrefs::showTotaux);
    fPrefs.Set(QLMCompteListPrefs::showTotaux, show ? 1 : 0);
    ShowStrip(fTotauxStrip, show, false);
    KeepPrefs();
}

void QLMCompteList::ApplyStripsVisibility()
{
    ShowStrip(fSoldesView, fPrefs.Get(QLMCompteListPrefs::showSoldes) != 0, true);
    ShowStrip(fTotauxStrip, fPrefs.Get(QLMCompteListPrefs::showTotaux) != 0, false);
}

void QLMCompteList::CloseAccount()
{
    QLMCompte& compte = GetCompte();
    if (QLMCompteContainer* container = compte.GetContainer())
        container->CloseCompte(compte);
}

bool QLMCompteList::GetElementByIndex(OSType classCode, int32_t index, std::unique_ptr<CPModelObject>& out)
{
    if (classCode != kQLMClassOperation)
        return QLMCompteModule::GetElementByIndex(classCode, index, out);
    int32_t n = 0;
    for (uint32_t i = 1; i <= fRows.GetCount(); ++i) {
        const ListDataItem row = GetRow(i);
        if (ListRowType(row) == kListRowOperation && ++n == index) {
            QLMCompte& compte = GetCompte();
            out = std::make_unique<QLMOperationModelObject>(this, compte, &compte.GetModelObject(), ListRowFirst(row));
            return true;
        }
    }
    return false;
}

CPDate QLMCompteList::GetToday() const { return fToday ? fToday : RecordCurrentDate(); }

void QLMCompteList::SetListPrefs(const QLMCompteListPrefs& prefs)
{
    fPrefs = prefs;
    KeepPrefs();
}

void QLMCompteList::KeepPrefs()
{
    // A copy: the account's message gives the list its own record back.
    const QLMCompteListPrefs kept = fPrefs;
    GetCompte().SetListPrefs(kept);
}

void QLMCompteList::SetSortKeys(uint8_t key1, bool ascending1, uint8_t key2, bool ascending2)
{
    fPrefs.Set(QLMCompteListPrefs::classement1, key1);
    fPrefs.Set(QLMCompteListPrefs::ascendant1, ascending1 ? 1 : 0);
    fPrefs.Set(QLMCompteListPrefs::classement2, key2);
    fPrefs.Set(QLMCompteListPrefs::ascendant2, ascending2 ? 1 : 0);
    {
        CPStackArrayLoad load(fRows);
        const bool grouped = fGrouped;
        UngroupRows();
        std::vector<ListDataItem> rows = CopyRows();
        SortRows(rows);
        ReplaceRows(rows);
        if (grouped || (fPrefs.Get(QLMCompteListPrefs::displayGroups) && !fBulk))
            GroupRows();
    }
    BroadcastMessage(kQLMListMessage, kListSortChanged, &fPrefs);
    KeepPrefs();
}

void QLMCompteList::GetSortKeys(uint8_t& key1, bool& ascending1, uint8_t& key2, bool& ascending2) const
{
    key1 = fPrefs.Get(QLMCompteListPrefs::classement1);
    ascending1 = fPrefs.Get(QLMCompteListPrefs::ascendant1) != 0;
    key2 = fPrefs.Get(QLMCompteListPrefs::classement2);
    ascending2 = fPrefs.Get(QLMCompteListPrefs::ascendant2) != 0;
}

void QLMCompteList::SetSoldesMode(int16_t mode)
{
    fPrefs.Set(QLMCompteListPrefs::soldesMode, mode);
    BroadcastMessage(kQLMListMessage, kListSoldesMode, &fPrefs);
    KeepPrefs();
}

void QLMCompteList::SetColorMode(uint8_t mode)
{
    fPrefs.Set(QLMCompteListPrefs::colorMode, mode);
    SelectColorModeInPopUp();
    BroadcastMessage(kQLMListMessage, kListDisplayChanged, &fPrefs);
    KeepPrefs();
}

void QLMCompteList::SetDisplayFont(int16_t font)
{
    fDisplayFont = font;
    BroadcastMessage(kQLMListMessage, kListDisplayChanged, &fPrefs);
}

void QLMCompteList::SetDisplaySize(int16_t size)
{
    fDisplaySize = size;
    if (fView)
        fView->SetLineHeight(int16_t(size + 5));
    BroadcastMessage(kQLMListMessage, kListDisplayChanged, &fPrefs);
}

void QLMCompteList::SetTotauxView(bool show, uint8_t mode)
{
    fPrefs.Set(QLMCompteListPrefs::showTotaux, show ? 1 : 0);
    fPrefs.Set(QLMCompteListPrefs::showMode, mode);
    BroadcastMessage(kQLMListMessage, kListTotauxView, &fPrefs);
    ShowStrip(fTotauxStrip, show, false);
    KeepPrefs();
}

void QLMCompteList::SetPrintSettings(bool rupture1, bool rupture2, int16_t font, int16_t size, bool totaux)
{
    fPrefs.Set(QLMCompteListPrefs::rupture1, rupture1 ? 1 : 0);
    fPrefs.Set(QLMCompteListPrefs::rupture2, rupture2 ? 1 : 0);
    fPrefs.Set(QLMCompteListPrefs::printFont, font);
    fPrefs.Set(QLMCompteListPrefs::printSize, size);
    fPrefs.Set(QLMCompteListPrefs::printTotaux, totaux ? 1 : 0);
    BroadcastMessage(kQLMListMessage, kListPrintSettings, &fPrefs);
    KeepPrefs();
}

void QLMCompteList::SetClickMode(uint8_t mode)
{
    fPrefs.Set(QLMCompteListPrefs::clickMode, mode);
    if (fView)
        fView->SetClickMode(mode);
    BroadcastMessage(kQLMListMessage, kListClickMode, &mode);
    BroadcastMessage(CPFourCC("CMDN"), 1, nullptr);
    KeepPrefs();
}

void QLMCompteList::SetPointageDate(bool keep, CPDate date)
{
    fPrefs.Set(QLMCompteListPrefs::pointageKeepDate, keep ? 1 : 0);
    fPrefs.Set(QLMCompteListPrefs::pointageDate, date);
    BroadcastMessage(kQLMListMessage, kListPointage, &fPrefs);
    KeepPrefs();
}

void QLMCompteList::SetPointageInfos(bool remove, bool keep, CPDate date, ConstStringPtr releve)
{
    fPrefs.Set(QLMCompteListPrefs::pointageRemoveOp, remove ? 1 : 0);
    fPrefs.Set(QLMCompteListPrefs::pointageKeepDate, keep ? 1 : 0);
    fPrefs.Set(QLMCompteListPrefs::pointageDate, date);
    fPrefs.SetText(QLMCompteListPrefs::pointageReleve, CPPStringView(releve));
    BroadcastMessage(kQLMListMessage, kListPointage, &fPrefs);
    KeepPrefs();
}

void QLMCompteList::SetVATTotals(const TvaMontant& totals)
{
    fVAT = totals;
    TvaMontant sent = totals;
    BroadcastMessage(kQLMListMessage, kListVATTotals, &sent);
}

void QLMCompteList::BroadcastListChanged() { BroadcastMessage(kQLMListMessage, kListChanged, nullptr); }

void QLMCompteList::SetCurrency(DeviseCode code)
{
    fPrefs.Set(QLMCompteListPrefs::devise, code);
    QLMCompteModule::SetCurrency(code);
    SetPopUpCurrency(code);
}

void QLMCompteList::ChooseCurrency(DeviseCode code)
{
    SetCurrency(code);
    KeepPrefs();
}

DeviseCode QLMCompteList::GetPopUpCurrency() { return GetCurrencyOfPopUp(GetCurrencyPopUpControl()); }

void QLMCompteList::SetPopUpCurrency(DeviseCode code) { SelectCurrencyInPopUp(GetCurrencyPopUpControl(), code); }

void QLMCompteList::SetCurrencyFromPopUp()
{
    const DeviseCode code = GetPopUpCurrency();
    if (!code.IsNone())
        ChooseCurrency(code);
}

ExtMontant QLMCompteList::GetBottomValue() const
{
    switch (fPrefs.Get(QLMCompteListPrefs::clickMode)) {
    case kListModeSaisie: return GetCompte().GetMontants();
    case kListModePointage: return GetCompte().GetMontantsPointes();
    case kListModeAddition: return const_cast<QLMCompteList*>(this)->GetSelectionSum();
    case kListModeReglement: return fReglement;
    default: return ExtMontant{};
    }
}

void QLMCompteList::ResetBottomValue()
{
    const uint8_t mode = fPrefs.Get(QLMCompteListPrefs::clickMode);
    switch (mode) {
    case kListModeSaisie: GetCompte().ClearMontants(); break;
    case kListModePointage: GetCompte().ClearMontantsPointes(); break;
    case kListModeAddition:
    case kListModeComptage:
        if (fView)
            fView->SelectRows({});
        break;
    case kListModeReglement: ResetReglementCounter(); break;
    default: break;
    }
    uint8_t sent = mode;
    BroadcastMessage(kQLMListMessage, kListClickMode, &sent);
}

void QLMCompteList::CopyBottomValue()
{
    Str255 text;
    if (fPrefs.Get(QLMCompteListPrefs::clickMode) == kListModeComptage) {
        CPNumToPString(CountSelectedOperations(), text);
    } else {
        const QLMCompteGroup* group = GetCompte().GetGroup();
        CPNumberToPString(text, group ? group->GetDecimals() : 2, group && group->UsesThousandsSeparator(),
                          GetBottomValue().Balance());
    }
    CPGetPlatformServices().SetClipboardText(CPMacRomanBytesToUTF8(CPPStringView(text)));
}

void QLMCompteList::ToggleReglementMode()
{
    const uint8_t mode = fPrefs.Get(QLMCompteListPrefs::clickMode);
    if (mode == kListModeReglement) {
        SetClickMode(fPreviousMode == kListModeReglement ? uint8_t(kListModeSaisie) : fPreviousMode);
    } else {
        fPreviousMode = mode;
        SetClickMode(kListModeReglement);
    }
}

void QLMCompteList::TogglePointageMode()
{
    const uint8_t mode = fPrefs.Get(QLMCompteListPrefs::clickMode);
    if (mode == kListModePointage) {
        SetClickMode(fPreviousMode == kListModePointage ? uint8_t(kListModeSaisie) : fPreviousMode);
    } else {
        fPreviousMode = mode;
        SetClickMode(kListModePointage);
    }
}

void QLMCompteList::BeginBulk()
{
    fBulkListed.reset();
    fRows.BeginLoad();
    fBulk = true;
    if (fView)
        fSavedPosition = fView->SavePosition();
    fGroupedBeforeBulk = fGrouped;
    UngroupRows();
}

void QLMCompteList::EndBulk()
{
    RemoveDeletedRows();
    fBulkListed.reset();
    fRows.EndLoad();
    fBulk = false;
    if (fGroupedBeforeBulk) {
        CPStackArrayLoad load(fRows);
        GroupRows();
    }
    fGroupedBeforeBulk = false;
    if (fView)
        fView->RestorePosition(fSavedPosition);
}

void QLMCompteList::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    QLMCompte& compte = GetCompte();
    if (broadcaster && broadcaster == static_cast<CPBroadcaster*>(compte.GetOpPredsSet()))
        FillNewOperationPopUp();
    else if (broadcaster && broadcaster == static_cast<CPBroadcaster*>(compte.GetSsOpPredsSet()))
        FillNewSousOperationPopUp();
    else if (broadcaster && broadcaster == static_cast<CPBroadcaster*>(compte.GetSelectionsSet()))
        FillSelectionsPopUp();
    if (code == kQLMCompteMessage && broadcaster == static_cast<CPBroadcaster*>(&GetCompte())) {
        switch (subCode) {
        case kCpteListPrefsChanged:
            if (const QLMCompteListPrefs* prefs = QLMCompteMessageData(subCode, data).ListPrefs())
                std::memcpy(fPrefs.Bytes(), prefs->Bytes(), sizeof(fPrefs));
            break;
        case kCpteBeginChanges: BeginBulk(); break;
        case kCpteEndChanges:
            if (fBulk)
                EndBulk();
            break;
        default: break;
        }
    }
    QLMCompteModule::ListenToMessage(broadcaster, code, subCode, data);
}
