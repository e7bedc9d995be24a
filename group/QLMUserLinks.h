// What the group's exchanges ask of the outside world, through one narrow
// interface: the publisher's web service, the mail sender, the calendar,
// the address-book links, the creation and import of accounts, and copies
// of the group and of its open accounts. The application implements it;
// tests install doubles. Every operation answers false where nothing is there.
#pragma once

#include "core/CPCalendar.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPProgress;
class QLMCompte;
class QLMUserPreferences;
struct QLMExternLink;

// One parameter of a server query (name=value in the query string).
struct QLMServerParam {
    std::string name;
    std::string value;
};

// A task of a calendar, as the balances send it.
class QLMCalendarTask {
public:
    virtual ~QLMCalendarTask() = default;
    virtual std::string GetIdentifier() const = 0;
    virtual void Set(CPDate date, std::string_view title, std::string_view notes) = 0;
};

// An open calendar; it closes when destroyed.
class QLMCalendar {
public:
    virtual ~QLMCalendar() = default;
    // Null when no task has that identifier.
    virtual QLMCalendarTask* FindTask(std::string_view identifier) = 0;
    virtual QLMCalendarTask* NewTask() = 0;
    // Writes the tasks; false when they could not be stored.
    virtual bool Save() = 0;
    // Where the calendar is, as the user reads it ("la liste de tâches
    // « Pelvarion.soc » du bureau", "le fichier …/Pelvarion.soc.ics").
    virtual std::string GetPlace() const { return {}; }
};

// An event of a third party's history in an outside address book.
struct QLMHistoryEvent {
    std::string linkName;
    // Where the credential store keeps the directory's password (its company file's).
    std::string directoryStore;
    std::string tiersName;
    std::string personId;
    std::string companyId;
    CPDate date = 0;
    double amount = 0;
    std::string title;
    std::string text;
};

class QLMUserLinks {
public:
    virtual ~QLMUserLinks() = default;

    // --- The publisher's web service (the container's server query): a GET of
    // "index.php" with the query, the standard parameters and params; values
    // gets one text per tag asked (empty when absent). True when one was found.
    virtual bool ServerQuery(std::string_view /*query*/, const std::vector<QLMServerParam>& /*params*/,
                             const std::vector<std::string>& /*tags*/, std::vector<std::string>& /*values*/)
    {
        return false;
    }
    // A synchronous POST with its Content-Length; error gets the failure's
    // description (never the body).
    virtual bool PostHttp(std::string_view /*url*/, std::string_view /*body*/, std::string& /*error*/) { return false; }

    // --- Mail: the system's mail sender.
    virtual bool SendMail(std::string_view /*from*/, std::string_view /*to*/, std::string_view /*subject*/,
                          std::string_view /*body*/, std::string_view /*setting*/)
    {
        return false;
    }

    // --- The group's calendar of that name: the system calendar store's,
    // else the calendar file beside the group file; null when it cannot be
    // opened, after telling the user.
    virtual std::unique_ptr<QLMCalendar> OpenSystemCalendar(std::string_view /*name*/) { return nullptr; }
    // The same calendar's events, as the schedule writes them (unopened);
    // null without one.
    virtual std::unique_ptr<CPCalendar> OpenEventCalendar(std::string_view /*name*/) { return nullptr; }

    // --- Address-book links: writes one event to the history of the link.
    virtual bool AddHistoryEvent(const QLMExternLink& /*link*/, const QLMHistoryEvent& /*event*/) { return false; }

    // --- Accounts: a new account document at spec (null when it fails; the
    // container reports it); the import of a file into its operation list
    // (false without one).
    virtual QLMCompte* CreateCompte(const CPFileSpec& /*spec*/) { return nullptr; }
    virtual bool ImportIntoList(QLMCompte& /*compte*/, const CPFileSpec& /*file*/, bool /*firstFile*/) { return false; }

    // --- Copies: the group saved as a new company file in folder under name;
    // an open account saved as a copy of itself.
    virtual bool SaveGroupCopy(QLMUserPreferences& /*group*/, const CPFileSpec& /*folder*/, ConstStringPtr /*name*/,
                               CPProgress* /*progress*/)
    {
        return false;
    }
    virtual bool SaveCompteCopy(QLMCompte& /*compte*/, const CPFileSpec& /*folder*/, ConstStringPtr /*name*/)
    {
        return false;
    }
};
