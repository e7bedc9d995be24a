// A stream over the data fork of a file named by a CPFileSpec, with the
// file management that goes with it.
#pragma once

#include "core/CPDiskSyncs.h"
#include "core/CPFilePath.h"
#include "core/CPStream.h"

#include <string_view>

// Fork permissions of Open.
enum : uint8_t {
    kCPReadPermission = 1,
    kCPWritePermission = 2,
    kCPReadWritePermission = 3,
};

// Codes of the system's own file failures.
enum : int16_t {
    kCPErrFileNotResolved = 11, // the spec does not lead to an existing item
    kCPErrNoParentFolder = 12,  // the folder of the spec does not exist
};

// Platform error numbers that callers test.
enum : int16_t {
    kCPErrFileNotFound = -43,
    kCPErrPermission = -54,
};

class CPFileStream : public CPStream {
public:
    CPFileStream();
    explicit CPFileStream(const CPFileSpec& spec);
    CPFileStream(const CPFileSpec& folder, ConstStringPtr name);
    // Adopt a fork that is already open.
    CPFileStream(const CPFileSpec& folder, ConstStringPtr name, int32_t forkRef);
    explicit CPFileStream(int32_t forkRef);
    // Closes the fork when open; an error at that point is not reported.
    ~CPFileStream() override;
    CPFileStream(const CPFileStream&) = delete;
    CPFileStream& operator=(const CPFileStream&) = delete;

    // Every platform failure raises CPException with its code; a read that
    // finds fewer bytes than asked raises the end-of-file error (-39).
    void SetMarker(int32_t offset, uint8_t mode) override;
    uint32_t GetMarker() override;
    void SetLength(uint32_t length) override;
    uint32_t GetLength() override;
    void Write(const void* source, uint32_t& count) override;
    void Read(void* destination, uint32_t& count) override;

    // Creates the empty file (not opened); the type and creator are set when
    // the platform allows.
    virtual void Create(OSType creator, OSType type, bool deleteExisting = true, bool withResourceFork = false);
    virtual bool Delete();
    // Returns the fork reference.
    virtual int32_t Open(uint8_t permission);
    virtual void Close();
    // Hands every byte written so far to the disk before it returns.
    virtual void Flush();
    virtual bool Exists();
    // Whether the platform refuses a read-and-write open with its permission error.
    virtual bool IsInUse();
    // newName holds the whole new name with its extension.
    virtual void Rename(ConstStringPtr newName);
    virtual void MoveToFolder(const CPFileSpec& folder);

    virtual void GetFileSpec(CPFileSpec& spec) const;
    virtual void SetFileSpec(const CPFileSpec& spec);
    virtual int32_t GetForkRef() const { return fForkRef; }

    virtual OSType GetFileType();
    virtual void SetFileType(OSType type);
    virtual OSType GetCreator();
    virtual void SetCreator(OSType creator);

    virtual CPDate GetCreationDate();
    virtual CPDate GetModificationDate();

    virtual bool IsTextFile();
    virtual bool IsXMLFile();
    // The file name cut before its last "."; out holds 256 bytes.
    virtual StringPtr GetNameWithoutExtension(StringPtr out);

    bool IsOpen() const { return fForkRef != -1; }

protected:
    CPFileSpec fSpec;
    int32_t fForkRef = -1;
};

// Makes the names of the folder that holds path durable (a new file, a
// rename, a removal); the platform code of a failure, 0 when done.
int16_t CPSyncFolderOf(std::string_view path);

// The platform's fork calls behind the file streams, for the streams that
// open another fork of a file. Paths are UTF-8; results are platform codes.
int16_t CPOpenFork(std::string_view path, uint8_t permission, int32_t& forkRef);
int16_t CPCloseFork(int32_t forkRef);
