// The base of every module computed over the group of accounts: bound to
// the group (destroyed with it), it takes the group's accounts of its kind
// while they are open, follows them as they open and close ('USER' 7, 8),
// hears of the group's sales documents ('USER' 17 to 19) and says what it
// did with 'UMOD'. It answers the commands that choose the operation states
// shown (1900 to 1903); the others go to the module base, then to the group.
//
// When the application opens another group ('CONT' 1) the module moves to
// it whole: its group, accounts, list of modules, life and listening; a
// module whose parts are made over its group stays with it.
//
// QLMUserModuleCreatorObject stands, in the group's object model, for the
// group module of an element code and hands out its model object.
#pragma once

#include "account/QLMModule.h"
#include "core/CPLifeControler.h"
#include "ui/CPPrintPreviewMaker_T.h"

#include <functional>

class CPPrintPreview;
class QLMCompte;
struct QLMUserFacture;
class QLMUserModule;
class QLMUserPreferences;

// 'UMOD': a group module's messages, no data for any of them.
constexpr OSType kQLMUserModuleMessage = CPFourCC("UMOD");
enum : int32_t {
    kUserModuleAccountsCleared = 1,
    kUserModuleAccountsLoaded = 2, // also the modules' own reloading
    kUserModuleFactureAdded = 3,
    kUserModuleFactureChanged = 4,
    kUserModuleFactureDeleted = 5,
};

enum : CPCommandID {
    kUserModulePlannedCommand = 1900,
    kUserModuleCommittedCommand = 1901,
    kUserModuleClearedCommand = 1902,
    kUserModuleAllStatesCommand = 1903,
};

// The print previews of the group modules, each dependent on its module's group.
using QLMUserPrintPreviewMaker = CPPrintPreviewMaker_T<QLMUserModule>;

class QLMUserModule : public QLMModule, public CPLifeDependant {
public:
    // Registered in the group's list of modules and as its dependant.
    QLMUserModule(QLMUserPreferences& group, uint8_t kind, int16_t moduleId);
    ~QLMUserModule() override;

    QLMUserPreferences& GetGroup() const { return *fUser; }
    uint8_t GetKind() const { return fKind; }
    // Sales documents added since the accounts were last cleared.
    uint64_t GetDocumentCount() const { return fDocuments; }

    void StartListening() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    CPPrintPreview* CreatePrintPreview(CPPrintable* printable, const CPPrintFormat& format) override
    {
        return NewPrintPreview(printable, format);
    }

    // Attaches the window (none: the module's own), listens to the
    // application, the group, its currencies and its accounts (each once,
    // however often it opens), then takes the open accounts of its kind.
    virtual void Open(CPWindow* window);
    virtual void ClearAccounts();
    virtual void LoadAccounts();
    virtual void AddAccount(QLMCompte&) {}
    virtual void OnAccountOpened(QLMCompte&) {}
    virtual void OnAccountClosed(QLMCompte&) {}
    virtual int16_t CountAccounts() const;
    // The group position of the n-th account of the kind.
    virtual bool GetAccountAt(int16_t n, int16_t& outPosition) const;
    // 1-based position in the group's list of modules.
    virtual bool GetModuleIndex(uint32_t& outIndex) const;
    virtual CPPrintPreview* NewPrintPreview(CPPrintable* printable, const CPPrintFormat& format);
    virtual void OnSalesDocumentAdded(uint32_t identifier, const QLMUserFacture& facture);
    virtual void OnSalesDocumentChanged(uint32_t identifier, const QLMUserFacture& before,
                                        const QLMUserFacture& after);
    virtual void OnSalesDocumentDeleted(uint32_t identifier, const QLMUserFacture& facture);

protected:
    // Whether the module may move to another group the application opens.
    virtual bool FollowsOtherGroups() const { return true; }

private:
    void StopListening();
    void StopListeningToGroup();
    void MoveToGroup(QLMUserPreferences& group);

    uint64_t fDocuments = 0;
    QLMUserPreferences* fUser;
    CPResourceSet* fAccounts;
    uint8_t fKind;
    // Taken at construction: a module destroyed with its group asks it nothing.
    CPBroadcaster* fContainer;
    CPBroadcaster* fDevises;
};

// The group's module of an element code, in the group's object model
// (class 'Modu'); code 0 stands for none.
class QLMUserModuleCreatorObject : public CPCustomModelObject {
public:
    static constexpr OSType kClass = CPFourCC("Modu");

    explicit QLMUserModuleCreatorObject(QLMUserPreferences& group, OSType elementCode = 0);

    void SetElementCode(OSType code) { fElementCode = code; }
    OSType GetElementCode() const { return fElementCode; }
    // The model object of the group's module of the code, made available
    // first; null when the group has none or the code is unknown.
    CPModelObject* GetModelObject() override;
    bool SetPropertyValue(OSType, const CPModelValue&) override { return false; }

private:
    QLMUserPreferences& fGroup;
    OSType fElementCode;
};

// The group's module of a slot (a module that exists at most once a group).
// kBilan: the balance of kind index 0, the three others after it.
enum class QLMUserModuleSlot : int {
    kRudavar = 1,
    kTresor = 16,
    kTitres = 17,
    kFactures = 19,
    kVentesParArticles = 20,
    kVentesParClients = 21,
    kTableauDeBord = 22,
    kImmos = 23,
    kPlan = 24,
    kTVA = 27,
    kEcheancier = 29,
    // The deals' cross tables and their table by month.
    kAffairesCategories = 30,
    kAffairesAffectations = 31,
    kAffairesTiers = 32,
    kAffaires = 33,
    kSoldes = 40,
    kBilan = 41, // to 44: the four kinds of balance
    kAffectations = 45,
    kBilanCroise = 46,
    // The cross tables of categories and allocations.
    kCategoriesAffectations = 51,
    kDepensesAffectations = 52,
    kRecettesAffectations = 53,
    kAffectationsCategories = 54,
    // Those of deals and third parties.
    kAffectationsAffaires = 47,
    kAffectationsTiers = 48,
    kRecettesAffaires = 49,
    kRecettesClients = 50,
    kDepensesAffaires = 37,
    kDepensesFournisseurs = 38,
    kCategoriesAffaires = 39,
    kFiltres = 13,
    kBudget = 14
};
QLMUserModule* QLMGetUserModule(const QLMUserPreferences& group, QLMUserModuleSlot slot);
void QLMSetUserModule(QLMUserPreferences& group, QLMUserModuleSlot slot, QLMUserModule* module);
// The group's module of the slot brought to the front when it is open, else
// made by open once the accounts of the kind are open (asked first with item
// question of list 353); null when none is.
QLMUserModule* QLMOpenUserModuleOf(QLMUserPreferences& group, QLMUserModuleSlot slot, uint8_t accountsKind,
                                   int16_t question, const std::function<QLMUserModule*()>& open);
