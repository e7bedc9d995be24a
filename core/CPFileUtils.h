// Folders and files on disk, named by CPFileSpec. No function raises: a
// failure of the file system is a false result (0 for the getters).
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"

#include <functional>
#include <string_view>

template <class T>
class CPArray_T;

// Tests and listing.
bool CPFileExists(const CPFileSpec& spec);   // exists, not a folder
bool CPFolderExists(const CPFileSpec& spec); // exists, a folder
// The n-th entry (1-based) in the order the file system lists them.
bool CPGetFolderItem(const CPFileSpec& folder, int32_t n, CPFileSpec& out, bool& isFolder);
bool CPGetNthFile(const CPFileSpec& folder, int32_t n, CPFileSpec& out);
bool CPGetNthFolder(const CPFileSpec& folder, int32_t n, CPFileSpec& out);
// Empties items, then adds every file (and folder with the flag); sorted by
// name in code point order with the flag.
void CPListFolder(const CPFileSpec& folder, CPArray_T<CPFileSpec>& items, bool withFolders, bool sorted);

// Metadata. The hidden flag is a leading '.' of the name; this file system
// keeps no package flag and no type or creator codes (getters 0 or false).
bool CPIsFileVisible(const CPFileSpec& spec);
bool CPSetFileHidden(const CPFileSpec& spec, bool hidden);
bool CPIsPackage(const CPFileSpec& folder);
bool CPSetPackage(const CPFileSpec& folder, bool flag);
OSType CPGetFileType(const CPFileSpec& spec);
bool CPSetFileType(const CPFileSpec& spec, OSType type);
OSType CPGetFileCreator(const CPFileSpec& spec);
bool CPSetFileCreator(const CPFileSpec& spec, OSType creator);
// 0 when the date cannot be read (the creation date is not kept here).
CPDate CPGetFileCreationDate(const CPFileSpec& spec);
CPDate CPGetFileModificationDate(const CPFileSpec& spec);
// CPCompareDates of the two items' dates, by day.
int32_t CPCompareFileCreationDates(const CPFileSpec& a, const CPFileSpec& b);
int32_t CPCompareFileModificationDates(const CPFileSpec& a, const CPFileSpec& b);

// Changes on disk; each answers success.
bool CPCreateFolder(const CPFileSpec& spec);
bool CPCreateFolder(const CPFileSpec& spec, CPFileSpec& out);
// Never replaces an existing item of that name (a Mac Roman text or UTF-8).
bool CPCopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name);
bool CPCopyFileToFolderUTF8(const CPFileSpec& file, const CPFileSpec& folder, std::string_view name);
// The folder's items are copied under their own names, whatever their
// characters; never over an existing file. A copy that fails takes back every
// item it made: what was there before stays as it was.
bool CPCopyFolder(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr name);
bool CPCopyFolderUTF8(const CPFileSpec& source, const CPFileSpec& destination, std::string_view name);
// A package is copied as what it holds, never through a link: a source that
// holds anything but plain files and folders is refused, nothing written.
bool CPCopyFolderAsPackage(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr name);
bool CPCopyFolderAsPackageUTF8(const CPFileSpec& source, const CPFileSpec& destination, std::string_view name);
// Every item below the folder is a plain file or a folder: no link, device or pipe.
bool CPFolderHoldsOnlyFilesAndFolders(const CPFileSpec& folder);
// Under the file's own name; never replaces an existing item.
bool CPMoveFileToFolder(const CPFileSpec& file, const CPFileSpec& folder);
// Within the item's folder; never replaces an existing item.
bool CPRenameFile(const CPFileSpec& spec, ConstStringPtr name);
bool CPRenameFolder(const CPFileSpec& spec, ConstStringPtr name);
// Both must be files: the target is replaced by the source in one step.
bool CPReplaceFile(const CPFileSpec& target, const CPFileSpec& source);
bool CPDeleteFile(const CPFileSpec& spec);   // a file, or a folder with its contents
bool CPDeleteFolder(const CPFileSpec& spec); // a folder with its contents
bool CPEmptyFolder(const CPFileSpec& folder);
// Through the workspace services (CPFilePanels.h).
bool CPRevealInFinder(const CPFileSpec& spec);
bool CPOpenFileSpec(const CPFileSpec& spec);
bool CPPrintFileSpec(const CPFileSpec& spec);
bool CPOpenFolder(const CPFileSpec& folder);
// A document the user attached, opened with the desktop: never a program
// (a file the system may run, or a .desktop launcher), which is refused.
bool CPIsRunnableFile(const CPFileSpec& spec);
bool CPOpenDocumentFile(const CPFileSpec& spec);
// The same handed to the desktop, the answer called once whether it was shown (at once when it cannot be handed).
void CPRevealInFinder(const CPFileSpec& spec, std::function<void(bool)> answer);
void CPOpenFileSpec(const CPFileSpec& spec, std::function<void(bool)> answer);
void CPOpenFolder(const CPFileSpec& folder, std::function<void(bool)> answer);
void CPOpenDocumentFile(const CPFileSpec& spec, std::function<void(bool)> answer);

// Standard folders.
bool CPGetApplicationFolder(CPFileSpec& out);
bool CPGetHomeFolder(CPFileSpec& out);
bool CPGetDocumentsFolder(CPFileSpec& out);
bool CPGetDesktopFolder(CPFileSpec& out);
bool CPGetApplicationSupportFolder(CPFileSpec& out);
bool CPGetTemporaryFolder(CPFileSpec& out);
bool CPGetApplicationsFolder(CPFileSpec& out);
bool CPGetPreferencesFolder(CPFileSpec& out);
// + the bundle identifier; not created.
bool CPGetCachesFolder(CPFileSpec& out);
// + the bundle identifier, created when missing (or only found, without create).
bool CPGetAppSupportSubfolder(CPFileSpec& out, bool create);
bool CPFindDropboxFolder(CPFileSpec& out);
