// A desktop of the test's own, first on the PATH while it lives: xdg-mime names no application for any kind (or the
// one given), xdg-open ends as it does where no application takes the item ("no method available", status 3; or
// the status given: 0 where an application took it, 4 where the application failed), after the delay given, the
// office suite ends well having printed nothing, and the print system has no printer (its server a socket that is
// not there). Each of its programs writes its start in a file, read by Started().
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

class CPQtDesktopDouble {
public:
    explicit CPQtDesktopDouble(const std::filesystem::path& dir, const std::string& application = "",
                               int openerStatus = 3, const char* openerDelay = "0")
        : fDir(dir), fLog(dir / "started.txt"), fPath(Saved("PATH")), fPrintServer(Saved("CUPS_SERVER"))
    {
        std::filesystem::create_directories(fDir / "bin");
        const std::string log = "echo \"${0##*/} $*\" >> '" + fLog.string() + "'\n";
        Script("xdg-mime", log + (application.empty() ? "" : "[ \"$1\" = query ] && echo '" + application + "'\n") +
                               "exit 0\n");
        const std::string said = openerStatus == 3   ? "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                 : openerStatus == 0 ? ""
                                                     : "echo \"xdg-open: the application failed\" >&2\n";
        Script("xdg-open", log + "sleep " + openerDelay + "\n" + said + "exit " + std::to_string(openerStatus) + "\n");
        for (const char* suite : {"soffice", "libreoffice"})
            Script(suite, log + "exit 0\n");
        ::setenv("PATH", ((fDir / "bin").string() + (fPath ? ":" + *fPath : "")).c_str(), 1);
        ::setenv("CUPS_SERVER", (fDir / "no-print-server.sock").string().c_str(), 1);
    }
    ~CPQtDesktopDouble()
    {
        Restore("PATH", fPath);
        Restore("CUPS_SERVER", fPrintServer);
    }
    CPQtDesktopDouble(const CPQtDesktopDouble&) = delete;
    CPQtDesktopDouble& operator=(const CPQtDesktopDouble&) = delete;

    // "program arguments", one start a line.
    std::vector<std::string> Started() const
    {
        std::vector<std::string> lines;
        std::ifstream in(fLog);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The starts of that program.
    std::vector<std::string> Started(const std::string& program) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : Started())
            if (line.rfind(program + " ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

private:
    static std::optional<std::string> Saved(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    void Script(const char* name, const std::string& body) const
    {
        const std::filesystem::path path = fDir / "bin" / name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    std::filesystem::path fDir, fLog;
    std::optional<std::string> fPath, fPrintServer;
};
