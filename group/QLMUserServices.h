// What the group asks of the objects around it, each through a narrow
// interface: the application container that opens and keeps the accounts,
// the printed reports and the detail lists of a search.
// The application and the later modules implement these; tests install doubles.
#pragma once

#include "account/QLMCompteServices.h"
#include "core/CPBroadcaster.h"
#include "core/CPCellViewer.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"

#include <memory>
#include <vector>

class CPModelObject;
class CPResourceSet;
class QLMCompte;
class QLMUserPreferences;
class QLMUserLinks;
class QLMUserRecordDialogs;
class QLMProUserSynchronizerMaker;
struct QLMSelectionMask;
struct QLMExportComptableInfos;

// 'CONT': the container's messages to the group.
constexpr OSType kQLMContainerMessage = CPFourCC("CONT");
enum : int32_t {
    kContGroupOpened = 1,
    kContCompteOpened = 6,  // data: the account document
    kContCompteClosing = 7, // data: the account document
};

// The application container as the group sees it. The group listens to it.
class QLMUserContainer : public CPBroadcaster {
public:
    // The open account documents, 1-based.
    virtual int32_t CountOpenRudavar() const = 0;
    virtual QLMCompte* GetOpenCompteAt(int32_t index) const = 0;
    // Opens an account file; null when it fails (the container reported it).
    virtual QLMCompte* OpenCompte(const CPFileSpec& spec, bool flag1, bool flag2) = 0;
    // A new account document on a file that does not exist yet, owned by
    // the caller, who closes it by deleting it; null when it cannot be made.
    virtual std::unique_ptr<QLMCompte> NewCompteFile(const CPFileSpec& spec);
    // The application's folder of a template kind; false when it has none.
    virtual bool GetApplicationFolder(int16_t kind, CPFileSpec& out) = 0;
    // Opens a document with its application; false when it cannot (the caller says where it is), true when the
    // container has handed it on and says itself what the desktop answers.
    virtual bool OpenDocument(const CPFileSpec& spec, bool flag) = 0;
    // Small-note windows of a document.
    virtual void CloseDocumentNotes(QLMUserPreferences& group) = 0;
    virtual void CloseSmallNote(QLMUserPreferences& group, OSType kind, int32_t id, int16_t subId) = 0;
    // Every note window of the group of one kind, what was typed in them kept.
    virtual void CloseDocumentNotesOfKind(QLMUserPreferences&, OSType /*kind*/) {}
    // Closes every open account (through the main window when there is
    // one); false, or an exception, when one stays open.
    virtual bool CloseAllRudavar(QLMUserPreferences&) { return CountOpenRudavar() == 0; }
    // Opens a group file as the current group; false when it fails.
    virtual bool OpenGroupFile(const CPFileSpec&) { return false; }
};

// A printed report made for the group; the caller owns it.
class QLMUserReport {
public:
    virtual ~QLMUserReport() = default;
    // Starts printing through the report's print handler, on the format it was made with.
    virtual void Print() {}
};

enum class QLMUserReportKind : uint8_t {
    kDossierComptable, kJournaux, kGrandLivre, kBalance, kCategories, kTiers, kTVA, kHonoraires
};

class QLMUserReportMaker {
public:
    virtual ~QLMUserReportMaker() = default;
    virtual std::unique_ptr<QLMUserReport> NewReport(QLMUserReportKind kind, QLMUserPreferences& group,
                                                     const void* options, const void* printFormat) = 0;
};

// Selection masks and the group detail lists of a search.
class QLMUserDetails {
public:
    virtual ~QLMUserDetails() = default;
    // Compiles the mask into criteria in the native format, resolving its
    // lists through the group's sets; false when it cannot be built.
    virtual bool BuildSelection(QLMUserPreferences& group, const QLMSelectionMask& mask,
                                std::vector<unsigned char>& criteria) = 0;
    // Fills the mask from stored criteria.
    virtual bool ReadSelection(QLMUserPreferences& group, const std::vector<unsigned char>& stored,
                               QLMSelectionMask& mask) = 0;
    // Creates and opens a group detail list: a detail filter when detail is
    // set, a find filter otherwise; its result.
    virtual bool OpenUserDetail(QLMUserPreferences& group, bool detail, int16_t kind,
                                const std::vector<unsigned char>& criteria, ConstStringPtr title) = 0;
    // The filter of a group table's total: the group's sums, totals or
    // balances of the request's states, handed to the caller; null for none.
    virtual CPCellViewer* MakeAmountFilter(QLMUserPreferences&, const QLMAmountDetailRequest&) { return nullptr; }
    // The filter of the group treasury's operations of those states, from
    // first to last (first 0: every operation up to last); null for none.
    virtual CPCellViewer* MakeTresorFilter(QLMUserPreferences&, int16_t /*states*/, CPDate /*first*/, CPDate /*last*/)
    {
        return nullptr;
    }
    // The filter of a family's operations: every state, both signs, with VAT,
    // with the running balance; null for none.
    virtual CPCellViewer* MakeFamilleFilter(QLMUserPreferences&, ResID /*famille*/) { return nullptr; }
    // A group detail in a window of its own on the filter, which it takes
    // over: among the group's modules, in the request's currencies (none:
    // the main one), under the container (null: the group's); false when
    // none opened (the filter deleted).
    virtual bool NewUserDetail(QLMUserPreferences&, CPCellViewer* filter, CPModelObject*,
                               const QLMAmountDetailRequest&)
    {
        delete filter;
        return false;
    }
};

// The group's details when its services have none: those the entry installs
// (not owned; null removes them); returns the previous ones.
QLMUserDetails* QLMSetUserDetails(QLMUserDetails* details);
QLMUserDetails* QLMGetUserDetails(const QLMUserPreferences& group);

// The synchroniser maker of the groups whose services have none: the one the
// entry installs (not owned; null removes it); returns the previous one.
QLMProUserSynchronizerMaker* QLMSetUserSynchronizerMaker(QLMProUserSynchronizerMaker* maker);

// The assistants and group detail lists that the group's commands open,
// each on the group.
enum class QLMUserAssistant : uint8_t { kDeviseConversion, kDeviseRates, kNewGroup, kDossierComptable };

class QLMUserCommandHooks {
public:
    virtual ~QLMUserCommandHooks() = default;
    virtual void OpenAssistant(QLMUserPreferences& group, QLMUserAssistant which) = 0;
    // The accounting export assistant on the settings the group prepared.
    virtual void OpenExportComptable(QLMUserPreferences& group, const QLMExportComptableInfos& infos) = 0;
    // A group detail list over the accounts of use 12 on the record chosen
    // for the command (a partner, client or supplier for 2116, 2119 and
    // 2122, a deal, an allocation or a category); the option key as it was
    // when the command started.
    virtual void OpenRecordDetail(QLMUserPreferences& group, int64_t command, ResID chosen, bool optionKey) = 0;
    // The outstanding amounts of clients, suppliers, income, expenses or savings.
    virtual void OpenOutstandingDetail(QLMUserPreferences& group, int64_t command) = 0;
    // One record of a set chosen for a command, where the group keeps its
    // choosers; false on cancel. By default the sets' own chooser, centred.
    virtual bool ChooseRecord(QLMUserPreferences& group, int64_t command, ConstStringPtr prompt, CPResourceSet& set,
                              ResID& outId);
};

// Everything the group is built with; any member may be null.
struct QLMUserServices {
    QLMUserContainer* container = nullptr;
    QLMUserReportMaker* reports = nullptr;
    QLMUserDetails* details = nullptr;
    QLMUserRecordDialogs* dialogs = nullptr; // the record dialogs of the group's sets
    QLMProUserSynchronizerMaker* synchronizers = nullptr;
    QLMUserLinks* links = nullptr;           // web service, mail, calendar, address book, copies
    QLMUserCommandHooks* commands = nullptr; // what the group's commands open
};
