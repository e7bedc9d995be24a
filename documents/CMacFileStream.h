// The file of a document: its data fork as a byte stream, and its resources
// as a resource file. The host keeps no resource forks: a document's
// resources live in a side file named after its full name followed by
// ".rsrc", which stands for the fork wherever a fork is asked for.
#pragma once

#include "storage/CPFileStream.h"

#include <string>

class CMacFileStream : public CPFileStream {
public:
    explicit CMacFileStream(const CPFileSpec& spec) : CPFileStream(spec) {}
    CMacFileStream(const CPFileSpec& spec, int32_t resRefNum) : CPFileStream(spec), fResRefNum(resRefNum) {}
    // Closes the resource file, then the data fork.
    ~CMacFileStream() override;

    // Opens the document's resources (permission 1 read, 2 write, 3 both).
    // A second writer is refused with list 258 item 12.
    virtual int32_t OpenResourceFile(uint8_t permission);
    // Writes pending changes of the map, then closes.
    virtual void CloseResourceFile();
    virtual int32_t GetResRefNum() const { return fResRefNum; }
    virtual bool HasResourceFork(bool checkAttribute);
    virtual bool FileHasResourceFork(const CPFileSpec& spec, bool checkAttribute);
    virtual void CreateResourceFile(bool inFork);
    // A new file whose chosen fork (the side file for the fork) is an empty
    // resource file.
    virtual void CreateResourceFileAt(const CPFileSpec& spec, bool inFork);
    virtual int32_t OpenResourceFileInFork(uint8_t permission, bool inFork);
    virtual int32_t OpenResourceFileAt(const CPFileSpec& spec, uint8_t permission, bool inFork);
    // An empty resource map in the chosen fork of an existing file; a data
    // fork that already holds bytes is left as it is.
    virtual void CreateResourceFork(bool inFork);
    virtual bool UsesSideResourceFile(ConstStringPtr sideName);

    // The side file of a document: its full path followed by ".rsrc".
    static std::string SideFilePath(const CPFileSpec& spec);

private:
    int32_t fResRefNum = -1;
};
