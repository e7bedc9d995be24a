/*
 * Gives modules their shared behaviour: a window borrowed or made on demand, a display currency,
 * command handling, amount conversion and the printed bands. SetCurrency stores the currency and
 * broadcasts it; RefreshCurrency passes the effective currency through it, so listeners are told
 * even when nothing changed. StartListening subscribes to the group's broadcasters, after which a
 * resource message from the currencies triggers another refresh. The group may be null, and then
 * no conversion is made.
 */
#include "account/QLMModule.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPPrintHandler.h"

#include <cstring>
#include <vector>

namespace {

constexpr CPCommandID kUndoCommand = 11;
constexpr CPCommandID kModuleCommand = 100;
constexpr OSType kContainerMessage = CPFourCC("CONT");
constexpr OSType kResourceMessage = CPFourCC("RSRC");
constexpr int16_t kPrintBandList = 367;
constexpr int16_t kPrintFont = 3;
constexpr int16_t kPrintSize = 9;

QLMModuleWindowMaker* gWindowMaker = nullptr;

bool IsDisabledEditCommand(CPCommandID command)
{
    switch (command) {
    case 12: case 13: case 14: case 15: case 16: case 18: case 500: case 501: return true;
    default: return false;
    }
}

void SetPrintFont(CPGraphicEnv& env)
{
    env.SetStandardColors();
    env.SetFont(kPrintFont, kPrintSize, 0, 1);
}

} // namespace

QLMModuleWindowMaker* QLMSetModuleWindowMaker(QLMModuleWindowMaker* maker)
{
    QLMModuleWindowMaker* previous = gWindowMaker;
    gWindowMaker = maker;
    return previous;
}

QLMModule::QLMModule(void* printOwnerParent, CPModelObject* modelContainer, int16_t moduleId, QLMCompteGroup* group,
                     QLMCompteContainer* application, CPResourceSet* pageSetupSet)
    : CPCustomModelObject(modelContainer), CPPrintableWindowOwner(printOwnerParent), fGroup(group),
      fApplication(application), fUndo(this)
{
    // A virtual call made in a constructor stops at this class, so a derived override of
    // LoadPrintSettings is not reached from here.
    LoadPrintSettings(pageSetupSet, moduleId);
}

QLMModule::~QLMModule() { SavePrintSettings(false); }

void QLMModule::OpenWindow(CPWindow* window)
{
    if (window) {
        SetWindow(window);
        fOwnsWindow = false;
    } else if (gWindowMaker) {
        if (CPWindow* made = gWindowMaker->MakeModuleWindow(*this)) {
            SetWindow(made);
            SetOwnsWindow(true);
            fOwnsWindow = true;
        }
    }
    // Runs after the window is set, and also when none could be made, so the currency is broadcast
    // in every case.
    RefreshCurrency();
}

void QLMModule::SetOwnWindowTitle(ConstStringPtr title) const
{
    if (CPWindow* window = fOwnsWindow ? GetWindow() : nullptr)
        window->SetTitle(title);
}

void QLMModule::SetOperationStates(bool, bool, bool) { BroadcastMessage(kQLMModuleMessage, kQLMModuleStatesChanged, nullptr); }

void QLMModule::StartListening()
{
    if (fGroup) {
        if (CPBroadcaster* user = fGroup->GetUserBroadcaster())
            user->AddListener(this, true);
        if (CPBroadcaster* devises = fGroup->GetDevisesBroadcaster())
            devises->AddListener(this, true);
    }
    RefreshCurrency();
}

void QLMModule::LoadPrintSettings(CPResourceSet* pageSetupSet, int16_t moduleId)
{
    fModuleId = moduleId;
    fPageSetupSet = pageSetupSet;
    if (!pageSetupSet || !pageSetupSet->HasResource(moduleId))
        return;
    std::vector<unsigned char> record(pageSetupSet->GetResourceSize(moduleId));
    // An empty or unreadable record leaves the current print settings as they are.
    if (!record.empty() && pageSetupSet->TryReadResource(moduleId, record.data(), int32_t(record.size())))
        SetSettingsData(record.data());
}

void QLMModule::SavePrintSettings(bool release)
{
    // The page format keeps no print record of its own on this platform, so
    // there is never a record of non-zero size to write.
    if (release)
        fPageSetupSet = nullptr;
}

DeviseCode QLMModule::GetReferenceCurrency() const { return fGroup ? fGroup->GetMainDeviseCode() : DeviseCode(); }

void QLMModule::SetCurrency(DeviseCode code)
{
    // Stored before the broadcast, so a listener that asks for the currency or converts an amount
    // while handling the message gets the new value. The data sent points to this function's
    // parameter: a listener must copy the code, not keep the pointer.
    fDevise = code;
    BroadcastMessage(kQLMModuleMessage, kQLMModuleCurrencyChanged, &code);
}

// Searches for fDevise as stored, without the fallback to the main currency that GetCurrency
// applies.
int16_t QLMModule::GetCurrencyId() const
{
    if (!fGroup)
        return 0;
    Str255 name, fullName, symbol;
    for (int16_t i = 1; i <= fGroup->CountDevises(); ++i) {
        DeviseCode code;
        if (fGroup->GetDeviseAt(i, code, name, fullName, symbol) && code == fDevise)
            return i;
    }
    return 0;
}

DeviseCode QLMModule::GetCurrency() const
{
    // Without a group there is no main currency to fall back on, so the stored code is returned
    // even when it is none.
    if (!fDevise.IsNone() || !fGroup)
        return fDevise;
    return fGroup->GetMainDeviseCode();
}

void QLMModule::GetCurrencyName(StringPtr out) const
{
    // Cleared first, so the name is empty without a group or when no currency matches.
    out[0] = 0;
    if (!fGroup)
        return;
    const DeviseCode wanted = GetCurrency();
    Str255 name, fullName, symbol;
    for (int16_t i = 1; i <= fGroup->CountDevises(); ++i) {
        DeviseCode code;
        // The currency's own name, not its code's text.
        if (fGroup->GetDeviseAt(i, code, name, fullName, symbol) && code == wanted) {
            CPSetPString(out, CPPStringView(fullName).substr(0, 31));
            return;
        }
    }
}

// Turns an unset display currency into the group's main one and stores it. A currency already set
// is kept and just broadcast again.
void QLMModule::RefreshCurrency() { SetCurrency(GetCurrency()); }

void QLMModule::ShowAlert(ConstStringPtr text) { CPShowNote(text); }

bool QLMModule::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kUndoCommand)
        return fUndo.GetCommandStatus(command, enabled, marked);
    // These commands are answered here as disabled, and the base class is not asked about them.
    if (IsDisabledEditCommand(command) || command == kModuleCommand) {
        // The application answers its per-module command disabled.
        enabled = false;
        return true;
    }
    return CPPrintableWindowOwner::GetCommandStatus(command, enabled, marked);
}

bool QLMModule::DoCommand(CPCommandID command)
{
    if (command == kUndoCommand)
        return fUndo.DoCommand(command);
    // Of these, only the module command is reported as handled. The edit commands return false
    // without being passed to the base class.
    if (IsDisabledEditCommand(command) || command == kModuleCommand)
        return command == kModuleCommand;
    return CPPrintableWindowOwner::DoCommand(command);
}

void QLMModule::GetWindowTitle(StringPtr out) const
{
    out[0] = 0;
    if (CPWindow* window = GetWindow())
        window->GetTitle(out);
}

void QLMModule::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (code == kContainerMessage && subCode == 1) {
        // Subscribes to the broadcasters of whichever group fGroup points to at this moment, so a
        // module that follows another group must have called SetModuleGroup before this runs.
        StartListening();
    } else if (code == kResourceMessage && fGroup && broadcaster && broadcaster == fGroup->GetDevisesBroadcaster()) {
        // The list of currencies may have changed, so the effective currency is worked out and
        // broadcast again.
        RefreshCurrency();
    }
}

StringPtr QLMModule::GetName(StringPtr out)
{
    GetWindowTitle(out);
    return out;
}

bool QLMModule::GetPropertyValue(OSType property, CPModelValue& value)
{
    if (property == kQLMModulePropType) {
        const OSType element = GetElementCode();
        // Writes the four-character code as text, high byte first: 0x4D4F4455 becomes "MODU".
        value = std::string{char(element >> 24), char(element >> 16), char(element >> 8), char(element)};
        return true;
    }
    return CPCustomModelObject::GetPropertyValue(property, value);
}

bool QLMModule::CountElements(OSType classCode, int32_t& count)
{
    if (classCode != kQLMModuleElementWindow)
        return false;
    count = 1;
    return true;
}

bool QLMModule::GetElementByIndex(OSType classCode, int32_t index, std::unique_ptr<CPModelObject>&)
{
    // The window's model object belongs to the window peers; none here.
    (void)classCode;
    (void)index;
    return false;
}

double QLMModule::ConvertFromMain(double amount) const
{
    return fGroup ? fGroup->ConvertFromMainDevise(fDevise, amount) : amount;
}

double QLMModule::ConvertToMain(double amount) const
{
    return fGroup ? fGroup->ConvertToMainDevise(fDevise, amount) : amount;
}

// Brings an amount held in code to the display currency. An amount already in that currency is
// returned as it is, and an alternative amount held in it is preferred to a computed one.
// Otherwise the conversion goes through the main currency: if one main unit is worth 2 in code and
// 3 in the display currency, 10 becomes 5, then 15.
double QLMModule::ConvertAmount(DeviseCode code, DeviseCode altCode, double amount, double altAmount) const
{
    if (code == GetCurrency())
        return amount;
    if (!altCode.IsNone() && altCode == fDevise)
        return altAmount;
    if (!fGroup)
        return amount;
    return fGroup->ConvertFromMainDevise(fDevise, fGroup->ConvertToMainDevise(code, amount));
}

// The opposite direction: amount is in the display currency and the result is in code. The
// alternative amount therefore applies when altCode is the target currency, not the display
// currency.
double QLMModule::ConvertAmountTo(DeviseCode code, DeviseCode altCode, double amount, double altAmount) const
{
    if (code == GetCurrency())
        return amount;
    if (!altCode.IsNone() && altCode == code)
        return altAmount;
    if (!fGroup)
        return amount;
    return fGroup->ConvertFromMainDevise(code, fGroup->ConvertToMainDevise(fDevise, amount));
}

Rect GetPrintHeaderBand(const Rect& page) { return Rect{page.top, page.left, int16_t(page.top + 21), page.right}; }

// Rect takes top, left, bottom, right. A page from 0 to 800 has its footer band from 780 to 800.
Rect GetPrintFooterBand(const Rect& page) { return Rect{int16_t(page.bottom - 20), page.left, page.bottom, page.right}; }

StringPtr MakeModulePrintHeaderText(ConstStringPtr title, ConstStringPtr subtitle, CPDate today, StringPtr out)
{
    Str255 date;
    CPGetIndString(kPrintBandList, 1, out);
    CPReplaceParam(out, '1', title);
    CPReplaceParam(out, '2', CPDateToLocalePString(today, date));
    // The subtitle has its own pattern, added only when there is one, so that a header without it
    // shows no empty brackets.
    if (subtitle && subtitle[0]) {
        Str255 tail;
        CPGetIndString(kPrintBandList, 2, tail);
        CPReplaceParam(tail, '4', subtitle);
        // A Pascal string keeps its length in byte 0 and holds at most 255 characters, so the tail
        // is cut to the room left. With 250 characters in out and a tail of 12, room is 5 and the
        // length ends at 255.
        const size_t room = size_t(255 - out[0]);
        const size_t n = tail[0] < room ? tail[0] : room;
        // The copy comes before the length is updated, because out[0] also tells where the tail
        // starts.
        std::memcpy(out + 1 + out[0], tail + 1, n);
        out[0] = uint8_t(out[0] + n);
    }
    return out;
}

void DrawModulePrintHeader(CPGraphicEnv& env, CPPrintPage*, const Rect& band, ConstStringPtr title,
                           ConstStringPtr subtitle)
{
    SetPrintFont(env);
    Str255 text;
    MakeModulePrintHeaderText(title, subtitle, CPGetCurrentDate(), text);
    // For a page whose top is 0, the band ends at 21 and the text is placed at 13.
    env.DrawStringCentered(band.left, band.right, int16_t(band.bottom - 8), text);
}

void DrawModulePrintFooter(CPGraphicEnv& env, CPPrintPage* page, const Rect& band)
{
    SetPrintFont(env);
    Str255 text, number, count;
    CPGetIndString(kPrintBandList, 3, text);
    // Without a page the footer gives page 1, and without a document it gives a count of 1.
    CPNumToPString(page ? page->number : 1, number);
    CPNumToPString(page && page->doc ? page->doc->GetPageCount() : 1, count);
    CPReplaceCaretParams(text, number, count);
    env.DrawStringCentered(band.left, band.right, int16_t(band.bottom - 3), text);
}

DeviseCode QLMModule::GetCurrencyOfPopUp(CPMenuButton* popUp) const
{
    DeviseCode code;
    Str255 name, fullName, symbol;
    // The pop-up's value is used as the 1-based position among the group's currencies. When the
    // lookup fails the code is reset to none, so nothing GetDeviseAt may have left in it is
    // returned.
    if (popUp && fGroup && !fGroup->GetDeviseAt(int16_t(popUp->GetValue()), code, name, fullName, symbol))
        code = DeviseCode{};
    return code;
}

void QLMModule::SelectCurrencyInPopUp(CPMenuButton* popUp, DeviseCode code) const
{
    if (!popUp || !fGroup)
        return;
    DeviseCode each;
    Str255 name, fullName, symbol;
    // Position i serves both as the currency's place in the group and as the pop-up's item, so the
    // two must stand in the same order. When no currency matches, the pop-up is left as it was.
    for (int16_t i = 1; i <= fGroup->CountDevises(); ++i)
        if (fGroup->GetDeviseAt(i, each, name, fullName, symbol) && each == code) {
            popUp->SetValue(i);
            // name is reused as the buffer for the item's text, the full name cut to 31
            // characters; the comparison above has no more need of its contents.
            CPSetPString(name, CPPStringView(fullName).substr(0, 31));
            popUp->SetItemText(i, name);
        }
}
