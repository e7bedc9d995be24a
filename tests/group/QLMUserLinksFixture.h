// A group over its file double in a temporary folder, with a double of the
// outside world (web service answers, mail, calendar, address book, account
// creation and import, copies) that records every call.
#pragma once

#include "core/CPCalendar.h"
#include "core/CPHandle.h"
#include "core/CPMail.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserLinks.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// A calendar that keeps its one task in memory; Save counts, and fails when told.
class QLMTestCalendar : public QLMCalendar {
public:
    struct Task : QLMCalendarTask {
        std::string id, title;
        std::string GetIdentifier() const override { return id; }
        void Set(CPDate, std::string_view newTitle, std::string_view) override { title = std::string(newTitle); }
    };
    QLMTestCalendar(int& saves, bool works) : fSaves(saves), fWorks(works) {}
    QLMCalendarTask* FindTask(std::string_view) override { return nullptr; }
    QLMCalendarTask* NewTask() override
    {
        fTask.id = "tache-1";
        return &fTask;
    }
    bool Save() override
    {
        fSaves += fWorks;
        return fWorks;
    }

private:
    int& fSaves;
    bool fWorks;
    Task fTask;
};

class QLMTestLinks : public QLMUserLinks {
public:
    struct Query {
        std::string name;
        std::vector<QLMServerParam> params;
    };
    // The answers by query name: tag -> value; a query without answers fails.
    std::map<std::string, std::map<std::string, std::string>> answers;
    std::vector<Query> queries;

    bool ServerQuery(std::string_view query, const std::vector<QLMServerParam>& params,
                     const std::vector<std::string>& tags, std::vector<std::string>& values) override
    {
        queries.push_back({std::string(query), params});
        const auto found = answers.find(std::string(query));
        if (found == answers.end())
            return false;
        bool any = false;
        values.assign(tags.size(), std::string());
        for (size_t i = 0; i < tags.size(); ++i)
            if (const auto tag = found->second.find(tags[i]); tag != found->second.end()) {
                values[i] = tag->second;
                any = true;
            }
        return any;
    }
    std::string Param(size_t query, const std::string& name) const
    {
        for (const QLMServerParam& p : queries.at(query).params)
            if (p.name == name)
                return p.value;
        return "<none>";
    }

    bool postSucceeds = true;
    std::vector<std::pair<std::string, std::string>> posts; // url, body
    bool PostHttp(std::string_view url, std::string_view body, std::string& error) override
    {
        posts.emplace_back(url, body);
        if (!postSucceeds)
            error = "Connexion refus\xC3\xA9" "e";
        return postSucceeds;
    }

    std::vector<std::string> mails; // subject, then body
    bool mailSent = false;          // what the sender answers
    // Through the installed mail sender, as the program's own links send.
    bool sendThrough = false;
    bool SendMail(std::string_view from, std::string_view to, std::string_view subject, std::string_view body,
                  std::string_view) override
    {
        mails.emplace_back(subject);
        mails.emplace_back(body);
        if (sendThrough) {
            Str255 sender, recipient, title;
            CPStackHandle text(body.data(), uint32_t(body.size()));
            return CPSendMail(CPUTF8StringToPString(from, sender), CPUTF8StringToPString(to, recipient),
                              CPUTF8StringToPString(subject, title), text.GetHandle(), CPPString(""), false, nullptr,
                              kCPMailUTF8);
        }
        return mailSent;
    }

    std::vector<QLMHistoryEvent> events;
    int failEventAt = 0; // 1-based write that fails
    bool AddHistoryEvent(const QLMExternLink&, const QLMHistoryEvent& event) override
    {
        events.push_back(event);
        return int(events.size()) != failEventAt;
    }

    // Accounts made by the container: the test's accounts by path.
    std::map<std::string, QLMCompte*> creatable;
    std::vector<std::string> created;
    std::vector<std::pair<std::string, bool>> imported; // file name, first flag
    QLMCompte* CreateCompte(const CPFileSpec& spec) override
    {
        const std::string path = CPFileSpecToUTF8Path(spec);
        created.push_back(path);
        const auto found = creatable.find(path);
        if (found == creatable.end())
            return nullptr;
        // The account's file, made as the container makes it: the group's reference resolves to it.
        std::ofstream(path, std::ios::binary).flush();
        return found->second;
    }
    bool ImportIntoList(QLMCompte&, const CPFileSpec& file, bool firstFile) override
    {
        imported.emplace_back(CPGetUTF8FileName(file, true), firstFile);
        return true;
    }

    bool groupCopySucceeds = true;
    int groupCopies = 0;
    bool copyCarriedBackupOff = false;
    bool SaveGroupCopy(QLMUserPreferences& group, const CPFileSpec& folder, ConstStringPtr name, CPProgress*) override
    {
        ++groupCopies;
        QLMUserBackupPrefs prefs;
        group.GetBackupPrefs(prefs);
        copyCarriedBackupOff = prefs.Get(QLMUserBackupPrefs::enabled) == 0;
        if (!groupCopySucceeds)
            return false;
        CPFileSpec copy;
        CPMakeFileSpecInFolder(folder, name, copy);
        std::ofstream(CPFileSpecToUTF8Path(copy)) << "copie";
        return true;
    }
    std::vector<std::string> compteCopies;
    bool SaveCompteCopy(QLMCompte&, const CPFileSpec&, ConstStringPtr name) override
    {
        compteCopies.push_back(CPPStringToUTF8String(name));
        return true;
    }

    // The balances' calendar of a name; none (the group's own file) unless the test gives its opener.
    std::function<std::unique_ptr<QLMCalendar>(std::string_view)> systemCalendar;
    std::unique_ptr<QLMCalendar> OpenSystemCalendar(std::string_view name) override
    {
        return systemCalendar ? systemCalendar(name) : nullptr;
    }

    // The events' calendar of a name; none unless the test gives its maker.
    std::function<std::unique_ptr<CPCalendar>(std::string_view)> eventCalendar;
    std::vector<std::string> eventCalendarNames;
    std::unique_ptr<CPCalendar> OpenEventCalendar(std::string_view name) override
    {
        eventCalendarNames.emplace_back(name);
        return eventCalendar ? eventCalendar(name) : nullptr;
    }
};

// On the group's double or on a company file, both beside the test's files.
class QLMUserLinksTest : public ::testing::TestWithParam<QLMTestGroupKind> {
protected:
    QLMUserLinksTest()
        : fDir(MakeDir()), fGroup(MakeTestGroup(GetParam(), Services(), fDir, true, nullptr, "Soci\xC3\xA9t\xC3\xA9.soc")),
          group(*fGroup)
    {
        AddDevise(group, "EUR", 1.0, 1.0, 1, "\xE2\x82\xAC");
    }
    ~QLMUserLinksTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(fDir, ec);
    }

    static std::filesystem::path MakeDir()
    {
        // A parametrised test's name ends in "/" and its parameter's name.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("qlm-liens-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        services.links = &links;
        return services;
    }
    std::filesystem::path Path(const std::string& name) const { return fDir / name; }
    static CPFileSpec SpecOf(const std::filesystem::path& path)
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(path.string(), spec);
        return spec;
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The texts the presenter saw, back in UTF-8.
    static std::vector<std::string> UTF8(const std::vector<std::string>& macRoman)
    {
        std::vector<std::string> out;
        for (const std::string& text : macRoman) {
            Str255 p;
            out.push_back(CPPStringToUTF8String(CPSetPString(p, text)));
        }
        return out;
    }

    std::filesystem::path fDir;
    QLMTestLinks links;
    QLMTestUserContainer container;
    std::unique_ptr<QLMUserPreferences> fGroup;
    QLMUserPreferences& group;
    CPRecordingPresenter presenter;
};
