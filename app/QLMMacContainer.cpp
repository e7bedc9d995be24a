// The platform and file-format levels of the container.
#include "app/QLMContainer.h"

#include "account/QLMCompteTotaux.h"
#include "app/QLMGlobalPreferences.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPStringLists.h"
#include "documents/CMacFileStream.h"
#include "documents/QLM3Compte.h"
#include "group/QLM3UserPreferences.h"
#include "platform/CPDocumentTypes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int16_t kFolderNames = 361;

// Whether another open file description holds the write lock of the file.
bool IsLocked(const std::string& path)
{
    // Tries the lock without waiting and gives it back at once. flock belongs to the open file
    // description, so a lock this process holds through another open counts too. A file that
    // cannot be opened counts as not locked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return locked;
}

} // namespace

QLMMacContainer::QLMMacContainer(const CPFileSpec& appFolder, std::string_view helpFolder) : fAppFolder(appFolder)
{
    try {
        // Done before the return below, since the help folder does not depend on the application's
        // folder.
        if (!helpFolder.empty())
            CPUTF8PathToFileSpec(helpFolder, fHelpFolder);
        if (CPFileSpecIsEmpty(fAppFolder))
            return;
        Str255 name;
        CPFindSubfolder(fAppFolder, GetAppListString(kFolderNames, 4, name), fModelsFolder);
        CPFindSubfolder(fAppFolder, GetAppListString(kFolderNames, 6, name), fExamplesFolder);
        CPFindSubfolder(fAppFolder, GetAppListString(kFolderNames, 5, name), fDocumentationFolder);
    } catch (const CPException& e) {
        // A failure here ends in an alert and not in an exception: the container is still
        // constructed, with the folders found up to then.
        CPShowErrorAlert(e.GetCode(), e.GetMessage());
    } catch (...) {
        CPShowAlertFromList(258, 1);
    }
}

bool QLMMacContainer::GetHtmlDocFolder(CPFileSpec& out) const
{
    Str255 name;
    // Cleared first, so that without a documentation folder the caller gets an empty spec and not
    // its old value.
    out = {};
    return !CPFileSpecIsEmpty(fDocumentationFolder) &&
           CPFindSubfolder(fDocumentationFolder, GetAppListString(kFolderNames, 9, name), out);
}

bool QLMMacContainer::GetHelpBookFolder(CPFileSpec& out) const
{
    // Filled in even when the folder does not exist and the answer is false.
    out = fHelpFolder;
    return CPFolderExists(out);
}

OSType QLMMacContainer::GetFileType(const CPFileSpec& file) const { return CPGetDocumentType(file); }

bool QLMMacContainer::IsFileInUse(const CPFileSpec& file) const
{
    // Either lock is enough; the side file is tried first.
    return IsLocked(CMacFileStream::SideFilePath(file)) || IsLocked(CPFileSpecToUTF8Path(file));
}

std::unique_ptr<QLMUserPreferences> QLM6Container::MakeGroup(const CPFileSpec& file)
{
    QLMUserServices services;
    services.container = &GetUserContainer();
    services.links = &GetUserLinks();
    services.dialogs = GetUserRecordDialogs();
    services.commands = &GetUserCommandHooks();
    QLMGlobalPreferences* preferences = GetPreferences();
    return std::make_unique<QLM3UserPreferences>(services, file, preferences, preferences);
}

std::unique_ptr<QLMCompte> QLM6Container::MakeCompte(const CPFileSpec& file, bool standalone)
{
    // A standalone compte gets no group, even when one is open.
    QLMCompteGroup* group = standalone ? nullptr : GetGroup();
    return std::make_unique<QLM3Compte>(
        &GetCompteContainer(), group, [](QLMCompte& compte) { return std::make_unique<QLMCompteTotaux>(compte); },
        file);
}

void QLM6Container::OpenCompteDocument(QLMCompte& compte, bool create)
{
    // The cast is unchecked: the compte has to be a QLM3Compte, as those from MakeCompte are.
    static_cast<QLM3Compte&>(compte).OpenFile(create, true);
}
