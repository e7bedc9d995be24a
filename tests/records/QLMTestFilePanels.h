// File panels answered from a script, for the tools' and diagnostics' tests:
// each open, select or save panel takes the next file given (a save panel
// keeps answering its file); a cancel where the script says so.
#pragma once

#include "core/CPFilePanels.h"
#include "core/CPPString.h"

#include <deque>
#include <string>
#include <vector>

class QLMTestFilePanels : public CPFilePanelServices {
public:
    explicit QLMTestFilePanels(std::deque<CPFileSpec> files) : fFiles(std::move(files)), fPrevious(CPSetFilePanelServices(this)) {}
    ~QLMTestFilePanels() override { CPSetFilePanelServices(fPrevious); }

    bool AskFileToOpen(ConstStringPtr prompt, const CPFileSpec*, std::span<const OSType>, CPFileSpec& out) override
    {
        return Answer(prompt, nullptr, out, true);
    }
    bool AskFileToSelect(ConstStringPtr prompt, const CPFileSpec* folder, std::span<const OSType>, CPFileSpec& out) override
    {
        startFolders.push_back(folder ? CPFileSpecToUTF8Path(*folder) : std::string());
        return Answer(prompt, nullptr, out, true);
    }
    bool AskFileToSave(ConstStringPtr message, ConstStringPtr name, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        return Answer(message, name, out, false);
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    // Kept; answered as opened when the desktop is told to open files.
    bool OpenItem(const CPFileSpec& item) override
    {
        opened.push_back(CPFileSpecToUTF8Path(item));
        return opens;
    }

    bool opens = false;
    std::vector<std::string> opened;
    int cancelAt = 0;                 // the 1-based panel shown that is cancelled; 0 none
    bool cancelAll = false;
    std::vector<std::string> asked;   // "message|proposed name" of each panel
    std::vector<std::string> proposed;
    std::vector<std::string> startFolders; // of each select panel, empty for none

private:
    bool Answer(ConstStringPtr message, ConstStringPtr name, CPFileSpec& out, bool consume)
    {
        const std::string proposedName = name ? std::string(CPPStringView(name)) : std::string();
        // A panel may be asked without a message.
        asked.push_back((message ? std::string(CPPStringView(message)) : std::string()) + "|" + proposedName);
        proposed.push_back(proposedName);
        if (cancelAll || int(asked.size()) == cancelAt || fFiles.empty())
            return false;
        out = fFiles.front();
        if (consume)
            fFiles.pop_front();
        return true;
    }

    std::deque<CPFileSpec> fFiles;
    CPFilePanelServices* fPrevious;
};
