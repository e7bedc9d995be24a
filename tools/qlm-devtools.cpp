// Runs the developer tools from the command line; each panel that a tool
// shows is answered with the paths given after the tool's name.
//   qlm-devtools layouts OUTPUT
//   qlm-devtools dialogs RESOURCE-FILE OUTPUT
//   qlm-devtools strings SOURCE...
#include "core/CPFilePanels.h"
#include "documents/CMacFileStream.h"
#include "documents/MacResourceStorage.h"
#include "records/tools/QLMDialogSourceGenerator.h"
#include "records/tools/QLMRecordLayoutDump.h"
#include "records/tools/QLMStringListSourceGenerator.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

namespace {

// Answers the panels in order with the paths given; cancel when none is left.
class ScriptedPanels : public CPFilePanelServices {
public:
    explicit ScriptedPanels(std::deque<std::string> paths) : fPaths(std::move(paths)) { CPSetFilePanelServices(this); }
    ~ScriptedPanels() override { CPSetFilePanelServices(nullptr); }

    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec& out) override
    {
        return Next(out);
    }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec& out) override
    {
        return Next(out);
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        return Next(out);
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }

private:
    bool Next(CPFileSpec& out)
    {
        if (fPaths.empty())
            return false;
        const bool ok = CPUTF8PathToFileSpec(fPaths.front(), out);
        fPaths.pop_front();
        return ok;
    }
    std::deque<std::string> fPaths;
};

// A resource file open read-only for as long as its storage lives.
class OpenResourceFile : public MacResourceStorage {
public:
    explicit OpenResourceFile(const CPFileSpec& spec) : fFile(spec) { SetRefNum(fFile.OpenResourceFile(1)); }

private:
    CMacFileStream fFile;
};

int Usage()
{
    std::fputs("usage: qlm-devtools layouts OUTPUT\n"
               "       qlm-devtools dialogs RESOURCE-FILE OUTPUT\n"
               "       qlm-devtools strings SOURCE...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::deque<std::string> paths(argv + 2, argv + argc);
    ScriptedPanels panels(paths);
    const std::string tool = argv[1];
    if (tool == "layouts" && argc == 3) {
        WriteRecordLayoutDump();
        return 0;
    }
    if (tool == "dialogs" && argc == 4) {
        QLMSetResourceFileOpener(
            [](const CPFileSpec& spec) -> std::unique_ptr<CPResourceStorage> { return std::make_unique<OpenResourceFile>(spec); });
        WriteDialogDefinitionsSource();
        return 0;
    }
    if (tool == "strings" && argc >= 3) {
        WriteStringListsSource();
        return 0;
    }
    return Usage();
}
