// The text of one web-access script as one stream, wherever the script
// lives: a file on disk, a document downloaded over HTTPS when the source is
// built, or an item of a files pack. Built as a local object, read, destroyed.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPPString.h"
#include "storage/CPFileStream.h"
#include "storage/CPHandleStream.h"

#include <string>

class CPFileLocation;
class CPFilesPack;

enum : uint8_t {
    kCPScriptNone = 0,
    kCPScriptFile = 1,
    kCPScriptURL = 2,
    kCPScriptPackItem = 3,
};

class CPSimpleScriptSource {
public:
    // Files: a file that cannot be opened raises the file stream's CPException.
    explicit CPSimpleScriptSource(const CPFileSpec& spec);
    CPSimpleScriptSource(const CPFileSpec& folder, ConstStringPtr name);
    // Pack items: borrowed from the pack, which counts this source as a user
    // until it is destroyed; an item that gives no data reads as empty.
    CPSimpleScriptSource(CPFilesPack& pack, int16_t item);
    CPSimpleScriptSource(CPFilesPack& pack, int16_t folderItem, ConstStringPtr name);
    // Downloads: a failed download or a reply other than 2xx raises
    // CPException rather than giving an empty script. The address is the base
    // followed by as much of the relative part as fits in 255 characters.
    explicit CPSimpleScriptSource(ConstStringPtr url, const std::string& caFile = {});
    CPSimpleScriptSource(ConstStringPtr base, ConstStringPtr relative, const std::string& caFile = {});
    // By the location's kind; another kind opens nothing and gives no stream.
    CPSimpleScriptSource(const CPFileLocation& location, ConstStringPtr name, const std::string& caFile = {});
    ~CPSimpleScriptSource();
    CPSimpleScriptSource(const CPSimpleScriptSource&) = delete;
    CPSimpleScriptSource& operator=(const CPSimpleScriptSource&) = delete;

    // Null for a source of no kind.
    CPStream* GetStream();

    uint8_t GetKind() const { return fKind; }
    ConstStringPtr GetURL() const { return fURL; }
    int16_t GetItemIndex() const { return fItemIndex; }

private:
    void OpenFile(const CPFileSpec& folder, ConstStringPtr name);
    void Download(const std::string& caFile);
    void TakeItem(CPFilesPack& pack, int16_t folderItem, ConstStringPtr name);
    void Borrow(Handle data);

    uint8_t fKind = kCPScriptNone;
    CPFileStream fFileStream;
    CPFilesPack* fPack = nullptr;
    int16_t fItemIndex = 0;
    CPPString fURL;
    CPHandleStream fDataStream{false, false};
};

// A script name may not leave its folder: "..", a leading "/", a backslash
// or a NUL raise CPException.
void CPCheckScriptName(ConstStringPtr name);
