// The base of every module of one account: binds the module to its account,
// keeps the count of the operations it shows and their amounts by direction
// and state, turns the account's operation messages into 'CMOD' messages for
// its views, answers the state commands 1900 to 1903 and hands every other
// command down the chain module, account, group.
#pragma once

#include "account/QLMCompte.h"
#include "account/QLMModule.h"
#include "account/QLMOperationModelObject.h" // kQLMClassOperation
#include "ui/CPPrintPreviewMaker_T.h"

constexpr OSType kQLMCompteModuleMessage = CPFourCC("CMOD");
enum : int32_t {
    kCmodCleared = 1,
    kCmodLoaded = 2,
    kCmodCount = 3,   // data: int64_t*
    kCmodAmounts = 4, // data: ExtMontantSet*
    kCmodOperationAdded = 5, // data: QLMCpteOperationMsg*
    kCmodOperationChanged = 6, // data: QLMCpteOperationChangeMsg*
    kCmodOperationDeleted = 7, // data: QLMCpteOperationMsg*
    kCmodSousOperationAdded = 8, // data: QLMCpteSousOperationMsg*
    kCmodSousOperationChanged = 9, // data: QLMCpteSousOperationChangeMsg*
    kCmodSousOperationDeleted = 10, // data: QLMCpteSousOperationMsg*
};

class QLMCompteModule;
// The account modules' print previews, made above their layer by the maker the entry installs.
using QLMCompteModulePreviewMaker = CPPrintPreviewMaker_T<QLMCompteModule>;

class QLMCompteModule : public QLMModule, public QLMCompteModuleLink {
public:
    QLMCompteModule(QLMCompte& compte, int16_t moduleId);
    ~QLMCompteModule() override;

    // Opens the module's window and listens to the application, the group,
    // its currencies and the account.
    virtual void Open(CPWindow* window);
    virtual void LoadOperations();
    virtual void ClearOperations();
    virtual void SetOperationCount(int64_t count);
    int64_t GetOperationCount() const { return fCount; }
    virtual void SetAmounts(const ExtMontantSet& amounts);
    void GetAmounts(ExtMontantSet& out) const { out = fAmounts; }
    virtual void OpenSettings() {}
    // Titles the module's own window with item of list 360, "^1" the account's name.
    void TitleOwnWindow(int16_t item);

    virtual void OperationAdded(uint32_t id, const Operation& op);
    virtual void OperationChanged(uint32_t id, const Operation& previous, const Operation& op);
    virtual void OperationDeleted(uint32_t id, const Operation& op);
    virtual void SousOperationAdded(uint32_t opId, const Operation& op, uint32_t number, const SousOperation& sousOp);
    virtual void SousOperationChanged(uint32_t opId, const Operation& op, uint32_t number,
                                      const SousOperation& previous, const SousOperation& sousOp);
    virtual void SousOperationDeleted(uint32_t opId, const Operation& op, uint32_t number,
                                      const SousOperation& sousOp);

    // The module's 1-based place among the account's modules.
    bool GetModuleIndex(uint32_t& out) const;

    DeviseCode GetReferenceCurrency() const override;
    bool CountElements(OSType classCode, int32_t& count) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The installed maker's preview, titled as the module's window, going with the module whose pages it shows;
    // null without one.
    CPPrintPreview* CreatePrintPreview(CPPrintable* printable, const CPPrintFormat& format) override;

protected:
    // The amounts slot of an operation (greater than zero: recette), by state.
    static void AddToAmounts(ExtMontantSet& amounts, const Operation& op, double sign);

private:
    int64_t fCount = 0;
    ExtMontantSet fAmounts{};
};

// Reaches the modules of an account by element code in the object model.
class QLMCompteModuleCreatorObject : public CPCustomModelObject {
public:
    explicit QLMCompteModuleCreatorObject(QLMCompte& compte)
        : CPCustomModelObject(&compte.GetModelObject()), fCompte(compte)
    {
    }
    void SetElementCode(OSType code) { fElementCode = code; }
    // The module's own model object, or null when the account has none of that kind.
    CPModelObject* GetModelObject() override;
    bool SetPropertyValue(OSType, const CPModelValue&) override { return false; }

private:
    QLMCompte& fCompte;
    OSType fElementCode = 0;
};
