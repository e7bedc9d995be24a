// What a main window needs of the application object, of the group it shows,
// of the accounts and of the global preferences. The application object that
// opens documents, routes commands and keeps the preferences realises these
// faces; until then the program runs on the least of them (QLMStartApplication).
#pragma once

#include "account/QLMCompteMessages.h"
#include "account/QLMUserMessages.h"
#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"
#include "group/QLMUserServices.h"
#include "ui/CPHierarchicView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLMMainWindow;
class QLMMainWindowDisplay;
class CPPane;

// Messages of the application ('CONT'), of a group ('USER') and of an account
// ('CPTE'); the documents' headers give the codes of 'CONT' and 'CPTE'.
constexpr OSType kQLMGroupMessage = kQLMUserMessage;
enum : int32_t {
    kQLMGroupOpened = 1,
    kQLMDocumentClosing = 2,
    kQLMGroupClosed = 3,
    kQLMMainWindowsClosing = 4,
    kQLMCompteOpened = 6,
    kQLMCompteClosed = 7,
    kQLMShowCompte = 8,
};
// Of a group: the online shop's link or mode changed.
constexpr int32_t kQLMGroupShopChanged = kUserShopChanged;

// An open account as the window lists it.
class QLMMainWindowCompte : public CPBroadcaster {
public:
    virtual void GetName(StringPtr out) const = 0;
    virtual void GetFileSpec(CPFileSpec& out) const = 0;
    // Whether the account keeps securities (a portfolio).
    virtual bool HasTitres() const { return true; }
    // The account's kind, 1 to 7 (5 investments, 7 no bank).
    virtual uint8_t GetKind() const { return 1; }
    // The names of the filter sheets in their index order; false when the
    // account keeps no filter sheets at all.
    virtual bool GetFilterSheetNames(std::vector<std::string>&) const { return false; }
    // The expanded headers of the account's outline, kept in the account file.
    virtual bool ReadOutlineState(CPHierViewItemStates&) const { return false; }
    virtual void WriteOutlineState(CPHierViewItemStates&) {}
};

// A group as the window lists it. Positions are 1-based.
class QLMMainWindowGroup : public CPBroadcaster {
public:
    // The group's file name.
    virtual void GetFileName(StringPtr out) const = 0;
    virtual int16_t GetCompteCount() const = 0;
    virtual bool GetCompteIdAt(int16_t position, ResID& out) const = 0;
    // False when the account's file cannot be found.
    virtual bool GetCompteFileSpec(int16_t position, CPFileSpec& out, bool ask) = 0;
    // False when the account is not one of the group's.
    virtual bool GetCompteIdOfCompte(const QLMMainWindowCompte& compte, ResID& out) const = 0;
    // Opens the account at that position; null when it cannot be opened.
    virtual QLMMainWindowCompte* OpenCompteAt(int16_t position) = 0;
    virtual bool GetCompteIndexById(ResID id, int16_t& position) const = 0;
    // The open account of the group at that position, or null.
    virtual QLMMainWindowCompte* FindOpenCompte(int16_t) { return nullptr; }
    // Record 128 of the module display preferences: the documents list's height.
    virtual bool GetLeftSplitterPosition(int32_t& out) const = 0;
    virtual void SetLeftSplitterPosition(int32_t position) = 0;
    // ---- What the group's outline shows.
    // The group's online shop is on.
    virtual bool HasShop() const { return false; }
    virtual bool SupportsTVA() const { return true; }
    // The filter sheets in the set's index order, 1-based.
    virtual int16_t CountFilterSheets() const { return 0; }
    virtual bool GetFilterSheetAt(int16_t, ResID&, StringPtr) const { return false; }
    // The expanded headers of the group's outline, kept in the group file.
    virtual bool ReadOutlineState(CPHierViewItemStates&) const { return false; }
    virtual void WriteOutlineState(CPHierViewItemStates&) {}
    // The group's file; false when it cannot be told.
    virtual bool GetFileSpec(CPFileSpec&) const { return false; }
    // Whether a sales document is linked to the account at that position.
    virtual bool HasLinkedFactures(int16_t) const { return false; }
    // Takes the account's reference out of the group (its file stays), with the invoices' links when told.
    virtual void RemoveCompte(int16_t, bool) {}
    // Opens the accounts of that use that are not open yet, so that a display sums them all.
    virtual void OpenAllRudavarFor(int16_t) {}
    // While held, an account that could not be opened is not tried again: one showing, one message.
    virtual void HoldOpeningTries() {}
    virtual void ReleaseOpeningTries() {}
};

// The global preferences the window reads and writes (integer values under their keys).
class QLMMainWindowPreferences {
public:
    virtual ~QLMMainWindowPreferences() = default;
    virtual bool GetValue(std::string_view key, int32_t& out) const = 0;
    virtual void SetValue(std::string_view key, int32_t value) = 0;
    virtual bool GetLastGroupFile(CPFileSpec& out) const = 0;
};

// A display's constructor: (window, item id, display id, container pane, document).
using QLMDisplayMaker =
    std::function<std::unique_ptr<QLMMainWindowDisplay>(QLMMainWindow&, int16_t, int16_t, CPPane&, void*)>;

// The display classes built so far, by class name; a class of the display
// table that is not registered gives an empty display area.
class QLMDisplayMakers {
public:
    void Register(std::string className, QLMDisplayMaker maker);
    const QLMDisplayMaker* Find(std::string_view className) const;

private:
    std::map<std::string, QLMDisplayMaker, std::less<>> fMakers;
};

// The application object as the main windows use it. Its broadcaster sends the 'CONT' messages.
// The hosts whose links the web displays hand to the system instead of
// following them: the product's and the publisher's sites, and the prefix of
// the application store's hosts. Settings; empty by default.
struct QLMWebLinkHosts {
    std::string product;
    std::string publisher;
    std::string storePrefix;
};

class QLMMainWindowApplication : public CPCommandHandler, public CPBroadcaster {
public:
    virtual bool IsReady() const = 0;
    virtual QLMMainWindowGroup* GetCurrentGroup() const = 0;
    virtual void AddMainWindow(QLMMainWindow* window) = 0;
    virtual void RemoveMainWindow(QLMMainWindow* window) = 0;
    virtual void CloseAllRudavar() = 0;
    virtual void OpenLastGroup() = 0;
    virtual void OpenExampleGroup(int16_t which) = 0;
    virtual bool OpenGroup(const CPFileSpec& file, bool flag1, bool flag2) = 0;
    virtual void FillRecentGroups(std::vector<CPFileSpec>& out) = 0;
    // Forgets every recent group, or one.
    virtual void ClearRecentGroups() {}
    virtual void ForgetRecentGroup(const CPFileSpec&) {}
    virtual int32_t CountOpenRudavar() const = 0;
    virtual QLMMainWindowCompte* GetOpenCompteAt(int32_t index) const = 0;
    // The address of a page of the installed help; empty when there is no help folder.
    virtual std::string GetHelpURLForPath(std::string_view path) const = 0;
    virtual bool GetDocumentationFolder(CPFileSpec& out) const = 0;
    // Empty: the local page "noconnection.html".
    virtual std::string GetSupportURL() const { return {}; }
    virtual QLMWebLinkHosts GetWebLinkHosts() const { return {}; }
    virtual QLMMainWindowPreferences& GetGlobalPreferences() = 0;
    virtual const QLMDisplayMakers& GetDisplayMakers() const = 0;
};
