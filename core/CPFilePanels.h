// The open and save panels and the desktop workspace (reveal, open with the
// default application), behind services that the user interface installs.
// With none installed, panels answer cancel and the workspace false.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"

#include <span>

class CPFilePanelServices {
public:
    virtual ~CPFilePanelServices() = default;

    // One existing file; types empty for any file.
    virtual bool AskFileToOpen(ConstStringPtr prompt, const CPFileSpec* start, std::span<const OSType> types,
                               CPFileSpec& out) = 0;
    // One file (no folder), button "Select".
    virtual bool AskFileToSelect(ConstStringPtr prompt, const CPFileSpec* startFolder,
                                 std::span<const OSType> types, CPFileSpec& out) = 0;
    // The type code filters nothing.
    virtual bool AskFileToSave(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder,
                               OSType type, CPFileSpec& out) = 0;
    // One folder, button "Choisir"; none where the services have no such dialog.
    virtual bool AskFolder(ConstStringPtr /*message*/, const CPFileSpec* /*startFolder*/, CPFileSpec& /*out*/)
    {
        return false;
    }
    virtual bool RevealItem(const CPFileSpec& spec) = 0;
    virtual bool OpenItem(const CPFileSpec& spec) = 0;
    // Printed by the desktop's application for its kind; false where none prints it.
    virtual bool PrintItem(const CPFileSpec& /*spec*/) { return false; }
};

// Installs the services (not owned; null removes them); returns the previous ones.
CPFilePanelServices* CPSetFilePanelServices(CPFilePanelServices* services);
CPFilePanelServices* CPGetFilePanelServices();

// start may be null; typeCount -1 (or 0 or less) for any type.
bool CPAskFileToOpen(ConstStringPtr prompt, const CPFileSpec* start, const OSType* types, int16_t typeCount,
                     CPFileSpec& out);
bool CPAskFileToSelect(ConstStringPtr prompt, const CPFileSpec* startFolder, const OSType* types,
                       int16_t typeCount, CPFileSpec& out);
bool CPAskFileToSave(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder, OSType type,
                     CPFileSpec& out);
bool CPAskFolder(ConstStringPtr message, const CPFileSpec* startFolder, CPFileSpec& out);
