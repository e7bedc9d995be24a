// The document maker's files pack on the storage's CPFilesPack: the script's
// base folder is one folder item of the pack (0 for its top), and the
// pictures it names are found below it, folder by folder.
#pragma once

#include "ui/CPDocMaker.h"

class CPFilesPack;

class QLMDocMakerFilesPack : public CPDocMakerPack {
public:
    // The pack is not owned and must outlive this object.
    QLMDocMakerFilesPack(CPFilesPack& pack, int16_t baseItem);

    // Every folder must be a folder item and the name a file item under the
    // last one; the entry's bytes are copied and the pack's data released.
    bool ReadEntry(const std::vector<std::string>& folders, const std::string& name, std::string& data) override;

private:
    CPFilesPack& fPack;
    int16_t fBaseItem;
};
