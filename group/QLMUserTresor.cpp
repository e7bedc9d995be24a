/*
 * Runs the treasury curve of a whole group of accounts by joining the shared curve logic to the
 * group's module base. Its settings sit in fPrefs: loaded or defaulted at construction, changed by
 * the setters and, for the main module alone, written back to the group at destruction. Balances
 * come from the group's totals. Commands are tried here first, then by the curve, then by the
 * module base.
 */
#include "group/QLMUserTresor.h"

#include "account/QLMModulePeriod.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserServices.h"
#include "group/QLMUserTotaux.h"
#include "ui/CPWindow.h"

namespace {

// "^1 (Trésorerie globale)"
constexpr int16_t kUserTresorTitleList = 360;
constexpr int16_t kUserTresorTitleItem = 66;
constexpr int16_t kAllStates = 7;

} // namespace

QLMUserTresor::QLMUserTresor(QLMUserPreferences& group, bool isMain)
    : QLMUserModule(group, kKind, kModuleId), QLMTresorCurve(static_cast<QLMModule&>(*this)), fIsMain(isMain)
{
    // Defaults come first: a module that is not the main one keeps them, and the main one reads
    // the group's record over them.
    InitQLMCompteTresorPrefs(fPrefs);
    if (fIsMain) {
        QLMSetUserModule(group, QLMUserModuleSlot::kTresor, this);
        group.GetTresorPrefs(fPrefs);
    }
    // Taken after loading and before later changes, because the destructor has fKept write the
    // final settings back.
    fKept.Take(fPrefs);
    const PeriodRec period = fPrefs.Get(QLMCompteTresorPrefs::period);
    fPeriod = CPMonthPeriod(period.begin, period.end);
    QLMModule::SetCurrency(fPrefs.Get(QLMCompteTresorPrefs::devise));
    PeriodChanged();
}

QLMUserTresor::~QLMUserTresor()
{
    if (!fIsMain)
        return;
    // The working period lives in fPeriod, so it must be copied into the record before WriteBack;
    // the setters have already stored the currency and the shown states there.
    fPrefs.Set(QLMCompteTresorPrefs::period, PeriodRec{fPeriod.GetStart(), fPeriod.GetEnd()});
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetTresorPrefs, &QLMUserPreferences::SetTresorPrefs, fPrefs);
    // Cleared only while the slot still points here, so that another module registered since is
    // not dropped.
    if (QLMGetUserModule(GetGroup(), QLMUserModuleSlot::kTresor) == this)
        QLMSetUserModule(GetGroup(), QLMUserModuleSlot::kTresor, nullptr);
}

QLMUserTotaux* QLMUserTresor::GetTotaux() const { return GetGroup().GetTotaux(); }

QLMTotaux* QLMUserTresor::GetCurveTotaux() const { return GetTotaux(); }

const QLMCompteGroup* QLMUserTresor::GetCurveGroup() const { return &GetGroup(); }

DeviseCode QLMUserTresor::GetAmountsCurrency() const { return GetGroup().GetMainDeviseCode(); }

// Zooms 0 and 1 come back unchanged, 2 and 3 both give 1, and from 4 on two steps are taken off:
// 7, 5, 3, 1. A zoom that CanReduceVertically accepts thus never falls below 1.
int16_t QLMUserTresor::ReducedVerticalZoom(int16_t zoom) const
{
    if (zoom < 2)
        return zoom;
    return int16_t(zoom < 4 ? 1 : zoom - 2);
}

void QLMUserTresor::GetCurveTitle(StringPtr out) const { GetGroup().GetFileName(out); }

void QLMUserTresor::Show(CPWindow* window)
{
    // The group's balances are those of its accounts: in a window of its own the module opens the closed
    // ones it sums, as the main window does before it shows the display.
    if (!window)
        GetGroup().OpenRudavarOfKind(kKind, false);
    Open(window);
    OpenCurve();
    if (!window)
        if (CPWindow* own = GetWindow()) {
            Str255 title, name;
            GetAppListString(kUserTresorTitleList, kUserTresorTitleItem, title);
            GetGroup().GetFileName(name);
            CPReplaceParam(title, '1', name);
            own->SetTitle(title);
            own->Show();
        }
}

DeviseCode QLMUserTresor::GetSelectedCurrency() { return QLMGetPopUpCurrency(&GetGroup(), GetCurrencyPopUp()); }

void QLMUserTresor::UpdateCurrencyPopUp(DeviseCode code) { QLMSetPopUpCurrency(&GetGroup(), GetCurrencyPopUp(), code); }

void QLMUserTresor::SetCurrency(DeviseCode code)
{
    // Stored first because GetCurrency reads fPrefs: whatever asks for the currency during the
    // base call gets the new code.
    fPrefs.Set(QLMCompteTresorPrefs::devise, code);
    QLMModule::SetCurrency(code);
    UpdateCurrencyPopUp(code);
}

void QLMUserTresor::SetOperationStates(bool planned, bool committed, bool cleared)
{
    // IsPlannedShown and its two companions answer from these fields, so they are set before the
    // base call and the layout update.
    fPrefs.Set(QLMCompteTresorPrefs::showPrevu, uint8_t(planned));
    fPrefs.Set(QLMCompteTresorPrefs::showEngage, uint8_t(committed));
    fPrefs.Set(QLMCompteTresorPrefs::showPointe, uint8_t(cleared));
    QLMModule::SetOperationStates(planned, committed, cleared);
    UpdateLayout();
}

void QLMUserTresor::OpenDetail(bool upToDate)
{
    CPDate from = 0, to = 0;
    if (upToDate || !GetSelectionDates(from, to))
        OpenDetailOf(kAllStates, 0, from);
    else
        OpenDetailOf(kAllStates, from, to);
}

// Opens nothing when the group has no details module or when that module returns no filter.
void QLMUserTresor::OpenDetailOf(int16_t states, CPDate first, CPDate last)
{
    QLMUserPreferences& group = GetGroup();
    QLMUserDetails* details = QLMGetUserDetails(group);
    if (!details)
        return;
    CPCellViewer* filter = details->MakeTresorFilter(group, states, first, last);
    if (!filter)
        return;
    QLMAmountDetailRequest request;
    request.devise = GetReferenceCurrency();
    request.displayDevise = GetDisplayCurrency();
    details->NewUserDetail(group, filter, nullptr, request);
}

bool QLMUserTresor::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kQLMCurrencyPopupCommand) {
        enabled = true;
        marked = false;
        return true;
    }
    // The module base is asked only about commands the curve does not take; DoCommand keeps the
    // same order.
    return GetCurveCommandStatus(command, enabled, marked) || QLMUserModule::GetCommandStatus(command, enabled, marked);
}

bool QLMUserTresor::DoCommand(CPCommandID command)
{
    switch (command) {
    case kQLMCurrencyPopupCommand: SetCurrency(GetSelectedCurrency()); return true;
    case kTresorDetailCommand: OpenDetail(false); return true;
    default: return DoCurveCommand(command) || QLMUserModule::DoCommand(command);
    }
}

void QLMUserTresor::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    CountCurvePages(pageRect, across, down, acrossFirst);
}

void QLMUserTresor::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    DrawCurvePage(page, env, pageRect);
}
