/*
 * Keeps the three counters in a small text file that several workstations change in turn. Read,
 * Write and Take each open a LockedFile for the length of the call, with Parse and Format
 * converting between its text and the counters. Locking, checking that the file still bears its
 * name, and replacing it by a rename depend on one another: a change to one must keep the other
 * two.
 */
#include "group/QLMSharedCounterFile.h"

#include "core/CPException.h"
#include "core/CPPString.h"
#include "storage/CPFileStream.h"
#include "storage/CPPtrStream.h"
#include "storage/CPTabCrStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The pointer leads into this object, so an increment through it is what Format writes next.
int32_t* QLMPieceCounters::Of(int16_t kind)
{
    switch (kind) {
    case 1: return &devis;
    case 2: return &bl;
    case 3: return &facture;
    default: return nullptr;
    }
}

namespace {

constexpr OSType kTextType = CPFourCC("TEXT");
constexpr OSType kTextCreator = CPFourCC("ttxt");

// The file open and locked for the life of the object.
class LockedFile {
public:
    // A failed open or lock leaves fFd at -1, so callers check IsOpen first. Nothing is created
    // here: a missing file is a failure.
    LockedFile(const CPFileSpec& spec, bool write) : fPath(CPFileSpecToUTF8Path(spec))
    {
        for (;;) {
            // An exclusive fcntl lock needs a descriptor open for writing, hence O_RDWR.
            fFd = ::open(fPath.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
            if (fFd < 0)
                return;
            // Start and length stay 0, which locks the whole file whatever its size.
            struct flock lock = {};
            lock.l_type = write ? F_WRLCK : F_RDLCK;
            lock.l_whence = SEEK_SET;
            int result;
            do
                result = ::fcntl(fFd, F_SETLKW, &lock);
            while (result != 0 && errno == EINTR);
            if (result != 0) {
                Close();
                return;
            }
            // A writer replaces the file whole: the lock may have come on the
            // file it replaced, which then no longer bears the name.
            struct stat opened = {};
            struct stat named = {};
            if (::fstat(fFd, &opened) != 0 || ::stat(fPath.c_str(), &named) != 0) {
                Close();
                return;
            }
            // Same device and inode: the locked file is the one the name leads to. Otherwise the
            // loop opens the name again and waits for the lock on the new file.
            if (opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
                return;
            Close();
        }
    }
    ~LockedFile()
    {
        // Closing the file releases its lock.
        if (fFd >= 0)
            ::close(fFd);
    }
    // A copy would close the same descriptor a second time, and the first close would already drop
    // the lock.
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool IsOpen() const { return fFd >= 0; }
    bool ReadAll(std::string& out)
    {
        out.clear();
        char buffer[4096];
        off_t at = 0;
        for (;;) {
            // Reads at an explicit offset, so each call starts from the beginning of the file.
            const ssize_t n = ::pread(fFd, buffer, sizeof buffer, at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            out.append(buffer, size_t(n));
            at += n;
        }
    }
    // The new text goes to a file beside this one, which then takes its name
    // while the lock is held: a stop at any point leaves the old numbers or
    // the new, never a file cut short.
    bool Rewrite(std::string_view text)
    {
        struct stat opened = {};
        if (::fstat(fFd, &opened) != 0)
            return false;
        // One fixed name is enough because the exclusive lock lets in one writer at a time;
        // O_TRUNC clears what an interrupted write left there.
        const std::string temporary = fPath + ".tmp";
        const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, opened.st_mode & 07777);
        if (out < 0)
            return false;
        bool written = true;
        size_t done = 0;
        while (written && done < text.size()) {
            // write may take only part of the text; the loop goes on from the bytes already done.
            const ssize_t n = ::write(out, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                written = false;
            else
                done += size_t(n);
        }
        // The data must be on disk before the rename, or a power cut could leave the name on a
        // file without its contents.
        written = written && ::fsync(out) == 0;
        // close stands first so that it runs even after a failed write.
        written = ::close(out) == 0 && written;
        if (!written || ::rename(temporary.c_str(), fPath.c_str()) != 0) {
            ::unlink(temporary.c_str());
            return false;
        }
        // From the rename on, fFd still refers to the replaced file, so a ReadAll here would
        // return the old text.
        SyncFolder();
        return true;
    }

private:
    void Close()
    {
        ::close(fFd);
        fFd = -1;
    }
    // The new name reaches the disk with the folder.
    void SyncFolder() const
    {
        // The slash is kept, so that a file in the root folder gives "/" and not an empty path.
        const size_t slash = fPath.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : fPath.substr(0, slash + 1);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    std::string fPath;
    int fFd = -1;
};

} // namespace

bool QLMSharedCounterFile::Parse(std::string_view text, QLMPieceCounters& out)
{
    // Counters start again at 1, and a failure can leave some of them already filled: use out only
    // on true.
    out = QLMPieceCounters();
    std::string bytes(text);
    CPPtrStream memory(bytes.data(), uint32_t(bytes.size()));
    CPTabCrStream stream(memory, true);
    try {
        for (;;) {
            Str255 name;
            bool endOfRecord = false;
            if (stream.ReadField(name, endOfRecord))
                // A name cut by the end of the file has lost its number.
                return name[0] == 0;
            if (endOfRecord)
                return false;
            Str255 value;
            // The last record may end with the file instead of a CR, so its number is stored
            // before returning.
            const bool end = stream.ReadField(value, endOfRecord);
            int32_t* number = nullptr;
            if (CPEqualPStrings(name, CPPString("Devis").GetPtr(), false))
                number = &out.devis;
            else if (CPEqualPStrings(name, CPPString("BL").GetPtr(), false))
                number = &out.bl;
            else if (CPEqualPStrings(name, CPPString("Facture").GetPtr(), false))
                number = &out.facture;
            // A name that appears twice keeps its last number.
            if (number != nullptr)
                *number = CPPStringToInt(value);
            if (end)
                return true;
        }
    } catch (const CPException&) {
        return false;
    }
}

std::string QLMSharedCounterFile::Format(const QLMPieceCounters& counters)
{
    // The starting values give "Devis\t1\rBL\t1\rFacture\t1\r".
    std::string text;
    const auto record = [&text](const char* name, int32_t number) {
        text += name;
        text += '\t';
        text += std::to_string(number);
        text += '\r';
    };
    record("Devis", counters.devis);
    record("BL", counters.bl);
    record("Facture", counters.facture);
    return text;
}

bool QLMSharedCounterFile::Create()
{
    try {
        CPFileStream file(fSpec);
        file.Create(kTextCreator, kTextType);
        return true;
    } catch (const CPException&) {
        return false;
    }
}

bool QLMSharedCounterFile::Read(QLMPieceCounters& out)
{
    // A shared lock: readers don't hold each other up, but wait for a writer to finish.
    LockedFile file(fSpec, false);
    std::string text;
    return file.IsOpen() && file.ReadAll(text) && Parse(text, out);
}

bool QLMSharedCounterFile::Write(const QLMPieceCounters& counters)
{
    LockedFile file(fSpec, true);
    return file.IsOpen() && file.Rewrite(Format(counters));
}

bool QLMSharedCounterFile::Take(int16_t kind, int32_t& outNumber)
{
    LockedFile file(fSpec, true);
    std::string text;
    QLMPieceCounters counters;
    if (!file.IsOpen() || !file.ReadAll(text) || !Parse(text, counters))
        return false;
    // With Facture at 12, the caller gets 12 and the file then holds 13. The number is set before
    // the rewrite, so it counts only when Take returns true.
    if (int32_t* number = counters.Of(kind)) {
        outNumber = *number;
        ++*number;
    }
    return file.Rewrite(Format(counters));
}
