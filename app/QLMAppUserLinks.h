// The outside world of the group in the application: the publisher's
// service through the container's queries and connection, account creation
// by the container, the copies made by the documents themselves. This
// system has no mail sender, no calendar store, no address-book link and no
// list import: those answer nothing (the group then uses its .ics calendar).
#pragma once

#include "group/QLMUserLinks.h"

class QLMContainer;

class QLMAppUserLinks : public QLMUserLinks {
public:
    explicit QLMAppUserLinks(QLMContainer& container) : fContainer(container) {}

    // The query's parameters fill ^6 onward, in their order; the phone
    // service's addresses are kept by the container for the run.
    bool ServerQuery(std::string_view query, const std::vector<QLMServerParam>& params,
                     const std::vector<std::string>& tags, std::vector<std::string>& values) override;
    bool PostHttp(std::string_view url, std::string_view body, std::string& error) override;
    bool SendMail(std::string_view, std::string_view, std::string_view, std::string_view,
                  std::string_view) override
    {
        return false;
    }
    std::unique_ptr<QLMCalendar> OpenSystemCalendar(std::string_view) override { return nullptr; }
    bool AddHistoryEvent(const QLMExternLink&, const QLMHistoryEvent&) override { return false; }
    QLMCompte* CreateCompte(const CPFileSpec& spec) override;
    bool ImportIntoList(QLMCompte&, const CPFileSpec&, bool) override { return false; }
    bool SaveGroupCopy(QLMUserPreferences& group, const CPFileSpec& folder, ConstStringPtr name,
                       CPProgress* progress) override;
    bool SaveCompteCopy(QLMCompte& compte, const CPFileSpec& folder, ConstStringPtr name) override;

private:
    QLMContainer& fContainer;
};
