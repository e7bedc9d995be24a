// The base of every module: a computed view of a document (an account or
// the group) shown in a window of its own or in the main window, printed
// with a page header and footer, an element of the document's object model,
// its amounts shown in one display currency. It keeps no stored records but
// its page setup, kept per module id in the document.
#pragma once

#include "account/QLMCompteServices.h"
#include "core/CPAction.h"
#include "core/CPBroadcaster.h"
#include "core/CPLifeControler.h"
#include "storage/CPModelObject.h"
#include "ui/CPPrintableWindowOwner.h"

class CPGraphicEnv;
class CPResourceSet;
class CPMenuButton;
class QLMModule;
struct CPPrintPage;

constexpr OSType kQLMModuleMessage = CPFourCC("MODU");
// The only sub-codes of 'MODU'.
enum : int32_t {
    kQLMModuleCurrencyChanged = 1, // data: DeviseCode*
    kQLMModuleStatesChanged = 2,
};
constexpr OSType kQLMModuleElementWindow = CPFourCC("cwin");
constexpr OSType kQLMModulePropType = CPFourCC("Type");

// Makes the window of a module that opens without one; the application
// installs it. Without one a module opens without a window.
class QLMModuleWindowMaker {
public:
    virtual ~QLMModuleWindowMaker() = default;
    // Window id 1015, document window, attributes 14, minimum size 1000 x 500.
    virtual CPWindow* MakeModuleWindow(QLMModule& module) = 0;
};
// Not owned; null removes it. Returns the previous one.
QLMModuleWindowMaker* QLMSetModuleWindowMaker(QLMModuleWindowMaker* maker);

class QLMModule : public CPLifeControler,
                  public CPCustomModelObject,
                  public CPListener,
                  public CPBroadcaster,
                  public CPPrintableWindowOwner {
public:
    // group and application may be null (no group open); pageSetupSet too.
    QLMModule(void* printOwnerParent, CPModelObject* modelContainer, int16_t moduleId, QLMCompteGroup* group,
              QLMCompteContainer* application, CPResourceSet* pageSetupSet);
    ~QLMModule() override;
    QLMModule(const QLMModule&) = delete;
    QLMModule& operator=(const QLMModule&) = delete;

    // A window given is borrowed; without one the installed maker builds one
    // the module owns. The caller titles, places and shows it.
    virtual void OpenWindow(CPWindow* window);
    virtual void SetOperationStates(bool planned, bool committed, bool cleared);
    virtual bool IsPlannedShown() const { return true; }
    virtual bool IsCommittedShown() const { return true; }
    virtual bool IsClearedShown() const { return true; }
    virtual void StartListening();
    virtual void Hook() {}
    virtual void LoadPrintSettings(CPResourceSet* pageSetupSet, int16_t moduleId);
    virtual void SavePrintSettings(bool release);
    virtual DeviseCode GetReferenceCurrency() const;
    virtual void SetCurrency(DeviseCode code);
    // 1-based position of the display currency among the group's, 0 when absent.
    virtual int16_t GetCurrencyId() const;
    // The display currency, the main one when it is none.
    virtual DeviseCode GetCurrency() const;
    // 256 bytes; at most 31 characters.
    virtual void GetCurrencyName(StringPtr out) const;
    virtual void RefreshCurrency();
    virtual void ShowAlert(ConstStringPtr text);
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    virtual void GetWindowTitle(StringPtr out) const;
    virtual OSType GetElementCode() const = 0;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The object model: the name is the window title.
    StringPtr GetName(StringPtr out) override;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;
    bool CountElements(OSType classCode, int32_t& count) override;
    bool GetElementByIndex(OSType classCode, int32_t index, std::unique_ptr<CPModelObject>& out) override;

    // The group's currency at a currency pop-up's chosen position (none
    // without pop-up or group); the currency's name shown and chosen there.
    DeviseCode GetCurrencyOfPopUp(CPMenuButton* popUp) const;
    void SelectCurrencyInPopUp(CPMenuButton* popUp, DeviseCode code) const;

    // Amounts between the main currency, a currency code and the display currency.
    double ConvertFromMain(double amount) const;
    double ConvertToMain(double amount) const;
    double ConvertAmount(DeviseCode code, DeviseCode altCode, double amount, double altAmount) const;
    double ConvertAmountTo(DeviseCode code, DeviseCode altCode, double amount, double altAmount) const;

    int16_t GetModuleId() const { return fModuleId; }
    DeviseCode GetDisplayCurrency() const { return fDevise; }
    bool OwnsWindow() const { return fOwnsWindow; }
    // The title of a window of the module's own; a borrowed window (the main
    // window showing the module as a display) keeps the title its owner gives it.
    void SetOwnWindowTitle(ConstStringPtr title) const;
    CPActionHandler& GetUndoHandler() { return fUndo; }
    QLMCompteGroup* GetModuleGroup() const { return fGroup; }
    QLMCompteContainer* GetApplication() const { return fApplication; }

protected:
    // A group module that follows the application to another group.
    void SetModuleGroup(QLMCompteGroup* group) { fGroup = group; }

private:
    QLMCompteGroup* fGroup;             // not owned
    QLMCompteContainer* fApplication;   // not owned
    int16_t fModuleId = 0;
    CPActionHandler fUndo;
    bool fOwnsWindow = false;
    CPResourceSet* fPageSetupSet = nullptr; // not owned
    DeviseCode fDevise;
};

// The bands of a module printout: 21 points at the top, 20 at the bottom.
Rect GetPrintHeaderBand(const Rect& pageRect);
Rect GetPrintFooterBand(const Rect& pageRect);
// "title - date", and " [subtitle]" when there is one (null or empty: none).
StringPtr MakeModulePrintHeaderText(ConstStringPtr title, ConstStringPtr subtitle, CPDate today, StringPtr out);
void DrawModulePrintHeader(CPGraphicEnv& env, CPPrintPage* page, const Rect& band, ConstStringPtr title,
                           ConstStringPtr subtitle);
void DrawModulePrintFooter(CPGraphicEnv& env, CPPrintPage* page, const Rect& band);
