// The outside world of the group in the application: the publisher's
// service through the container's queries and connection, account creation
// by the container, the copies made by the documents themselves, and the
// calendar file and the mail sender the entry installs, the import into a new
// account's list; the history events go to the address book of their link
// through the writer the entry installs.
#pragma once

#include "group/QLMUserLinks.h"

class QLMContainer;

class QLMAppUserLinks : public QLMUserLinks {
public:
    explicit QLMAppUserLinks(QLMContainer& container) : fContainer(container) {}

    // The calendar of a name in the group file's folder; the entry installs it.
    using CalendarOpener = std::unique_ptr<QLMCalendar> (*)(const CPFileSpec& folder, std::string_view name);
    static void SetCalendarOpener(CalendarOpener opener);
    // Its events' calendar, the same file.
    using EventCalendarMaker = std::unique_ptr<CPCalendar> (*)(const CPFileSpec& folder, std::string_view name);
    static void SetEventCalendarMaker(EventCalendarMaker maker);
    // Writes an event into the address book of a link; the entry installs it.
    using HistoryWriter = bool (*)(const QLMExternLink& link, const QLMHistoryEvent& event);
    static void SetHistoryWriter(HistoryWriter writer);

    // The query's parameters fill ^6 onward, in their order; the phone
    // service's addresses are kept by the container for the run.
    bool ServerQuery(std::string_view query, const std::vector<QLMServerParam>& params,
                     const std::vector<std::string>& tags, std::vector<std::string>& values) override;
    bool PostHttp(std::string_view url, std::string_view body, std::string& error) override;
    // Texts in UTF-8, through the mail sender the entry installs.
    bool SendMail(std::string_view from, std::string_view to, std::string_view subject, std::string_view body,
                  std::string_view server) override;
    std::unique_ptr<QLMCalendar> OpenSystemCalendar(std::string_view name) override;
    std::unique_ptr<CPCalendar> OpenEventCalendar(std::string_view name) override;
    bool AddHistoryEvent(const QLMExternLink& link, const QLMHistoryEvent& event) override;
    QLMCompte* CreateCompte(const CPFileSpec& spec) override;
    // Through the account's operation list; false without one.
    bool ImportIntoList(QLMCompte& compte, const CPFileSpec& file, bool firstFile) override;
    bool SaveGroupCopy(QLMUserPreferences& group, const CPFileSpec& folder, ConstStringPtr name,
                       CPProgress* progress) override;
    bool SaveCompteCopy(QLMCompte& compte, const CPFileSpec& folder, ConstStringPtr name) override;

private:
    // The folder of the group's file; false without a group.
    bool GetGroupFolder(CPFileSpec& folder) const;

    QLMContainer& fContainer;
};
