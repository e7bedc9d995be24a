/*
 * Creates, opens and closes the resource file of a document, which is either the document file
 * itself or a side file next to it. In the methods that take inFork, true picks the side file and
 * false the document. Opening stores the reference number in fResRefNum, where -1 means nothing is
 * open, and closing or destruction clears it. Failures of the shared resource manager are read
 * from ResError and thrown as exceptions.
 */
#include "documents/CMacFileStream.h"

#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"
#include "platform/MacErrors.h"
#include "platform/MacResourceFile.h"
#include "platform/MacResourceForks.h"
#include "platform/MacResourceManager.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int16_t kErrorList = 258;
constexpr int16_t kGeneralErrorItem = 1;
constexpr int16_t kAlreadyOpenItem = 12;

// Only kMacOpWrErr gets the already-open message, item 12 of the list; other codes share item 1.
[[noreturn]] void ThrowFileError(int16_t code)
{
    throw CPException(code, kErrorList, code == kMacOpWrErr ? kAlreadyOpenItem : kGeneralErrorItem);
}

} // namespace

CMacFileStream::~CMacFileStream()
{
    if (fResRefNum != -1) {
        try {
            CloseResourceFile();
        } catch (...) {
            // A destructor reports nothing; the file was closed all the same.
        }
    }
}

std::string CMacFileStream::SideFilePath(const CPFileSpec& spec) { return CPFileSpecToUTF8Path(spec) + ".rsrc"; }

int32_t CMacFileStream::OpenResourceFile(uint8_t permission)
{
    // Without forks the side file is the only place of the resources.
    return OpenResourceFileAt(fSpec, permission, true);
}

void CMacFileStream::CloseResourceFile()
{
    if (fResRefNum == -1)
        ThrowFileError(kCPErrNotFound);
    MacResourceManager& rm = MacResourceManager::Shared();
    const int16_t refNum = int16_t(fResRefNum);
    // Cleared before the close, so that when closing fails and throws, the destructor does not
    // close the same number again.
    fResRefNum = -1;
    rm.CloseResFile(refNum);
    if (rm.ResError() != kMacNoErr)
        ThrowFileError(rm.ResError());
}

bool CMacFileStream::HasResourceFork(bool checkAttribute) { return FileHasResourceFork(fSpec, checkAttribute); }

bool CMacFileStream::FileHasResourceFork(const CPFileSpec& spec, bool checkAttribute)
{
    if (!CPFileExists(spec))
        return false;
    // Without checkAttribute, a file that merely exists counts as having a fork.
    return !checkAttribute || MacFileHasResourceForkAttribute(CPFileSpecToUTF8Path(spec));
}

void CMacFileStream::CreateResourceFile(bool inFork) { CreateResourceFileAt(fSpec, inFork); }

void CMacFileStream::CreateResourceFileAt(const CPFileSpec& spec, bool inFork)
{
    const fs::path path = CPFileSpecToUTF8Path(spec);
    std::error_code ec;
    if (!fs::is_directory(path.parent_path(), ec))
        ThrowFileError(kCPErrNoParentFolder);
    if (inFork) {
        // The document itself, empty, and its resources beside it.
        if (!fs::exists(path, ec)) {
            CPFileStream file(spec);
            file.Create(0, 0, false);
        }
        OSErr err = MacResourceFile::Create(SideFilePath(spec));
        if (err != kMacNoErr)
            ThrowFileError(err);
        return;
    }
    OSErr err = MacResourceFile::Create(path);
    if (err != kMacNoErr)
        ThrowFileError(err);
}

int32_t CMacFileStream::OpenResourceFileInFork(uint8_t permission, bool inFork)
{
    return OpenResourceFileAt(fSpec, permission, inFork);
}

int32_t CMacFileStream::OpenResourceFileAt(const CPFileSpec& spec, uint8_t permission, bool inFork)
{
    const std::string path = inFork ? SideFilePath(spec) : CPFileSpecToUTF8Path(spec);
    MacResourceManager& rm = MacResourceManager::Shared();
    const int16_t current = rm.CurResFile();
    const int16_t refNum = rm.OpenResFile(path, permission);
    // Taken before UseResFile, which can replace the manager's error with its own.
    const OSErr err = rm.ResError();
    // Opening makes the new file the current one, so the earlier one is restored, even after a
    // failed open, and resource lookups elsewhere keep their file.
    rm.UseResFile(current);
    if (refNum == -1) {
        fResRefNum = -1;
        ThrowFileError(err != kMacNoErr ? err : kMacResFNotFound);
    }
    fResRefNum = refNum;
    return refNum;
}

void CMacFileStream::CreateResourceFork(bool inFork)
{
    if (!CPFileExists(fSpec))
        ThrowFileError(kCPErrFileNotResolved);
    const std::string side = SideFilePath(fSpec);
    OSErr err = inFork ? MacResourceFile::Create(side) : MacResourceFile::InitializeEmpty(CPFileSpecToUTF8Path(fSpec));
    // A fork that already exists is accepted for the document itself, while the same error for the
    // side file is thrown.
    if (err != kMacNoErr && !(err == kMacForkExistsErr && !inFork))
        ThrowFileError(err);
}

bool CMacFileStream::UsesSideResourceFile(ConstStringPtr sideName)
{
    std::string side = SideFilePath(fSpec);
    // Byte 0 of a Pascal string is its length, so a null or empty name keeps the default. A given
    // name replaces the whole file name: "x" for /a/doc gives /a/x.
    if (sideName && sideName[0] > 0)
        side = (fs::path(CPFileSpecToUTF8Path(fSpec)).parent_path() / CPPStringToUTF8String(sideName)).string();
    std::error_code ec;
    // The document's own fork wins over a side file. When the document is missing, the side file
    // alone decides, and a path that cannot be examined answers false.
    return fs::is_regular_file(side, ec) && !FileHasResourceFork(fSpec, true);
}
