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
    LockedFile(const CPFileSpec& spec, bool write)
    {
        const std::string path = CPFileSpecToUTF8Path(spec);
        fFd = ::open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (fFd < 0)
            return;
        struct flock lock = {};
        lock.l_type = write ? F_WRLCK : F_RDLCK;
        lock.l_whence = SEEK_SET;
        int result;
        do
            result = ::fcntl(fFd, F_SETLKW, &lock);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            ::close(fFd);
            fFd = -1;
        }
    }
    ~LockedFile()
    {
        // Closing the file releases its lock.
        if (fFd >= 0)
            ::close(fFd);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool IsOpen() const { return fFd >= 0; }
    bool ReadAll(std::string& out)
    {
        out.clear();
        char buffer[4096];
        off_t at = 0;
        for (;;) {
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
    bool Rewrite(std::string_view text)
    {
        if (::ftruncate(fFd, 0) != 0)
            return false;
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::pwrite(fFd, text.data() + done, text.size() - done, off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        return ::fsync(fFd) == 0;
    }

private:
    int fFd = -1;
};

} // namespace

bool QLMSharedCounterFile::Parse(std::string_view text, QLMPieceCounters& out)
{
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
            const bool end = stream.ReadField(value, endOfRecord);
            int32_t* number = nullptr;
            if (CPEqualPStrings(name, CPPString("Devis").GetPtr(), false))
                number = &out.devis;
            else if (CPEqualPStrings(name, CPPString("BL").GetPtr(), false))
                number = &out.bl;
            else if (CPEqualPStrings(name, CPPString("Facture").GetPtr(), false))
                number = &out.facture;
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
    if (int32_t* number = counters.Of(kind)) {
        outNumber = *number;
        ++*number;
    }
    return file.Rewrite(Format(counters));
}
