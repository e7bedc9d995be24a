// The resource manager of this system: the table of open resource files by
// reference number, the current file, and the one-file calls that act on the
// current file only. Every call sets the last error (ResError).
//
// The current file is process-wide state, as on the platform it stands for;
// callers save and restore it around their calls (MacCurResFileSaver).
#pragma once

#include "platform/MacResourceFile.h"

#include <map>

class MacResourceManager {
public:
    static MacResourceManager& Shared();

    // Opens a resource file (permission 1 read, 2 write, 3 read and write) and
    // makes it current; -1 when it fails (see ResError).
    int16_t OpenResFile(const std::filesystem::path& path, uint8_t permission);
    // Creates a new file holding an empty resource file.
    void CreateResFile(const std::filesystem::path& path);
    // Writes pending changes, then closes; the file is closed even when the
    // write fails. The current file becomes none when it was this one.
    void CloseResFile(int16_t refNum);

    int16_t CurResFile() const { return fCurrent; }
    void UseResFile(int16_t refNum);
    OSErr ResError() const { return fError; }

    // The open file of a reference number, or null.
    MacResourceFile* GetFile(int16_t refNum);

    // One-file calls on the current file. A lookup that finds nothing answers
    // false and sets ResError to kMacResNotFound.
    bool Get1Resource(ResType type, ResID id, MacResourceInfo* info = nullptr);
    bool Get1NamedResource(ResType type, ConstStringPtr name, MacResourceInfo* info = nullptr);
    bool Get1IndResource(ResType type, int32_t index, MacResourceInfo* info = nullptr);
    // The bytes of a resource, valid until the next change of the file; empty
    // with ResError set when it is missing.
    std::span<const uint8_t> Get1ResourceData(ResType type, ResID id);
    int16_t Count1Resources(ResType type);
    int16_t Count1Types();
    ResID Unique1ID(ResType type);

    void AddResource(std::span<const uint8_t> data, ResType type, ResID id, ConstStringPtr name);
    void RemoveResource(ResType type, ResID id);
    // Replaces the data (ChangedResource with a resized block).
    void SetResourceData(ResType type, ResID id, std::span<const uint8_t> data);
    void SetResInfo(ResType type, ResID id, ConstStringPtr name);
    void UpdateResFile(int16_t refNum);

private:
    MacResourceManager() = default;
    MacResourceFile* Current();

    std::map<int16_t, std::unique_ptr<MacResourceFile>> fFiles;
    int16_t fCurrent = 0;
    OSErr fError = 0;
};

// Remembers the current resource file and makes it current again at scope exit.
class MacCurResFileSaver {
public:
    MacCurResFileSaver() : fSaved(MacResourceManager::Shared().CurResFile()) {}
    ~MacCurResFileSaver() { MacResourceManager::Shared().UseResFile(fSaved); }
    MacCurResFileSaver(const MacCurResFileSaver&) = delete;
    MacCurResFileSaver& operator=(const MacCurResFileSaver&) = delete;

private:
    int16_t fSaved;
};
