// Workstations over temporary company files: each a group in its own folder
// with synchronisation on, its base number and its channels, all sharing one
// folder; helpers that read the files and the log they leave.
#pragma once

#include "core/CPAtomicFile.h"
#include "group/QLMUserServices.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "sync/QLMProUserFolderSynchronizer.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Builds workstations that exchange files through one shared folder, so a test can make changes at
// one base and look at what another receives. OpenStation creates a company the first time and
// opens it afterwards; WriteSettings and SetSwitch store what its synchroniser needs, and the
// reading helpers then examine records, files and log. The groups hold a pointer to the fixture's
// maker, so they must be destroyed before the fixture is.
class QLMSyncTest : public QLM3UserTest {
protected:
    // The base fixture is constructed first, so its folder fDir is already there to build on.
    QLMSyncTest() { std::filesystem::create_directories(Shared()); }

    std::filesystem::path Shared() const { return fDir / "partage"; }
    std::filesystem::path Station(int base) const { return fDir / ("poste" + std::to_string(base)); }
    std::filesystem::path SyncDir(int base) const { return Station(base) / "Synchronisation"; }

    // The group of the workstation, made and set up the first time; peers
    // are the bases it exchanges with through the shared folder.
    std::unique_ptr<QLM3UserPreferences> OpenStation(int base, std::vector<int> peers, bool setUp = true,
                                                     std::vector<int> readOnly = {})
    {
        std::filesystem::create_directories(Station(base));
        CPFileSpec spec;
        CPUTF8PathToFileSpec((Station(base) / "Societe.soc").string(), spec);
        // Asked before the group is opened, since opening creates the file; the answer decides
        // both whether to create and whether to set up.
        const bool exists = std::filesystem::exists(Station(base) / "Societe.soc");
        QLMUserServices services = Services();
        services.synchronizers = &maker;
        auto group = std::make_unique<QLM3UserPreferences>(services, spec);
        group->Open(!exists, false, true, false, true);
        // Only a new company is set up. Opening an existing one with other peers or readOnly
        // values changes nothing: the channels stored the first time stay.
        if (setUp && !exists) {
            WriteSettings(*group, base, peers, readOnly);
            SetSwitch(*group, true);
        }
        return group;
    }
    // The base number and the channels to the peers through the shared folder.
    void WriteSettings(QLM3UserPreferences& group, int base, std::vector<int> peers, std::vector<int> readOnly = {})
    {
        CPArray_T<QLMProSynchroChannelInfos> channels;
        for (int peer : peers) {
            QLMProSynchroChannelInfos c;
            c.numero = peer;
            CPUTF8StringToPString("Poste " + std::to_string(peer), c.nom);
            c.methode = 1;
            // A channel is read-only when its peer is also listed in readOnly. A base listed there
            // but not among the peers gets no channel.
            c.lecture = std::find(readOnly.begin(), readOnly.end(), peer) != readOnly.end();
            CPUTF8StringToPString(Shared().string(), c.dossier);
            channels.AddItem(c);
        }
        Str255 error = {0};
        // A refusal is reported but not fatal, so the station is still returned and later checks
        // may fail as a consequence.
        EXPECT_TRUE(group.WriteSynchronisationSettings(true, base, 1, channels, error));
    }
    // The synchronisation switch stored as the preference page stores it.
    static void SetSwitch(QLM3UserPreferences& group, bool on)
    {
        // Read, changed and stored back, so the other synchronisation preferences keep their
        // values.
        QLMUserSynchroPrefs prefs;
        group.GetSynchroPrefs(prefs);
        prefs.Set(QLMUserSynchroPrefs::on, on ? 1 : 0);
        group.SetSynchroPrefs(prefs);
    }
    static QLMProUserFolderSynchronizer& Sync(QLM3UserPreferences& group)
    {
        // The cast is unchecked and the pointer is dereferenced: call this only on a group opened
        // with this fixture's maker and whose synchroniser exists.
        return *static_cast<QLMProUserFolderSynchronizer*>(group.GetSynchronizer());
    }

    static ResID AddTiers(QLMUserPreferences& group, const std::string& name, const std::string& ville = "")
    {
        UserTiers tiers;
        InitUserTiers(tiers);
        Str255 text;
        CPResourceSet* set = group.GetTiersSet();
        // The set gives an id not yet in use, which is returned so that the caller can reach the
        // record later.
        const ResID id = set->NewUniqueId();
        set->AddResource(id, CPUTF8StringToPString(name, text), &tiers, int32_t(sizeof tiers));
        (void)ville;
        return id;
    }
    static std::vector<std::string> Names(CPResourceSet* set)
    {
        std::vector<std::string> out;
        // Resource indexes run from 1 to the count, and the names come out in that order,
        // converted to UTF-8.
        for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
            Str255 name;
            set->GetResourceName(set->GetIdAtIndex(i), name);
            out.push_back(CPPStringToUTF8String(name));
        }
        return out;
    }
    static std::vector<std::string> Files(const std::filesystem::path& folder)
    {
        std::vector<std::string> out;
        std::error_code ec;
        // With the error_code, a folder that does not exist gives an empty list instead of an
        // exception.
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            if (e.is_regular_file())
                out.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting makes results comparable between runs.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Read(const std::filesystem::path& file)
    {
        // A file that cannot be read gives an empty string, the same as an empty file.
        return CPReadWholeFile(file.string()).value_or(std::string());
    }
    // The day's log, its lines' messages only (UTF-8).
    std::vector<std::string> LogMessages(int base) const
    {
        std::vector<std::string> out;
        for (const std::string& name : Files(SyncDir(base) / "Log")) {
            // Written for the user: UTF-8, LF-ended.
            const std::string text = Read(SyncDir(base) / "Log" / name);
            size_t at = 0;
            while (at < text.size()) {
                // A last line without a line feed gives npos: the substring then runs to the end
                // of the text, and the position is set to its size, which ends the loop.
                const size_t end = text.find('\n', at);
                const std::string line = text.substr(at, end - at);
                // The message starts after the second tab, past the date and the time, and keeps
                // tabs of its own. With fewer than two tabs the search gives npos, npos + 1 is 0,
                // and the whole line is kept.
                const size_t tab = line.find('\t', line.find('\t') + 1);
                out.push_back(line.substr(tab + 1));
                at = end == std::string::npos ? text.size() : end + 1;
            }
        }
        return out;
    }
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string out;
        for (const std::string& line : lines)
            out += line + "\n";
        return out;
    }
    // Every event file left in the test's folder reads with the reader
    // written apart from the program (tools/read-xmd.py).
    void ExpectEventFilesRead() const
    {
        // Standard error is joined to the output so that the reader's complaints appear in the
        // failure text.
        const std::string command =
            std::string(QLM_PYTHON) + " " + QLM_XMD_READER + " '" + fDir.string() + "' 2>&1";
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[512];
            // Read to the end before pclose, so the reader can finish writing and its exit status
            // is its own.
            while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
                output.append(buffer, n);
            EXPECT_EQ(::pclose(pipe), 0) << output;
        } else {
            ADD_FAILURE() << "no " << command;
        }
        // A reader that found no file would otherwise pass. The blank before the 0 keeps "10
        // files" from matching.
        EXPECT_EQ(output.find(" 0 files"), std::string::npos) << output;
    }
    bool Logged(int base, const std::string& message) const
    {
        // The whole message must match, not a part of it, in any of the log files present.
        for (const std::string& line : LogMessages(base))
            if (line == message)
                return true;
        return false;
    }

    QLMProUserFolderSynchronizerMaker maker;
};
