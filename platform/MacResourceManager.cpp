/*
 * Keeps the open resource files in a map from reference number to owned MacResourceFile and
 * forwards calls to them. The one-file calls go through Current, which first sets fError to no
 * error, or to kMacResFNotFound when no file is current; what the file then reports replaces it.
 * Opening a file makes it current, and closing the current one leaves none.
 */
#include "platform/MacResourceManager.h"

#include "platform/MacErrors.h"

MacResourceManager& MacResourceManager::Shared()
{
    static MacResourceManager manager;
    return manager;
}

int16_t MacResourceManager::OpenResFile(const std::filesystem::path& path, uint8_t permission)
{
    std::unique_ptr<MacResourceFile> file;
    fError = MacResourceFile::Open(path, permission, file);
    // A failed open leaves the current file as it was.
    if (fError != kMacNoErr)
        return -1;
    // Takes the lowest free number: with 1 and 3 open the next file gets 2. A closed file's number
    // is therefore used again, so callers must not keep it. 0 is never given out, as it stands for
    // no current file.
    int16_t refNum = 1;
    while (fFiles.count(refNum))
        ++refNum;
    fFiles.emplace(refNum, std::move(file));
    fCurrent = refNum;
    return refNum;
}

void MacResourceManager::CreateResFile(const std::filesystem::path& path) { fError = MacResourceFile::Create(path); }

void MacResourceManager::CloseResFile(int16_t refNum)
{
    auto it = fFiles.find(refNum);
    if (it == fFiles.end()) {
        fError = kMacResFNotFound;
        return;
    }
    fError = it->second->Close();
    fFiles.erase(it);
    if (fCurrent == refNum)
        fCurrent = 0;
}

// Overwrites fError even on success, so an error must be read before a MacCurResFileSaver in the
// same scope ends.
void MacResourceManager::UseResFile(int16_t refNum)
{
    if (refNum == 0 || fFiles.count(refNum)) {
        fCurrent = refNum;
        fError = kMacNoErr;
    } else {
        // A saver whose file was closed meanwhile ends here, and the current file stays what it
        // is.
        fError = kMacResFNotFound;
    }
}

MacResourceFile* MacResourceManager::GetFile(int16_t refNum)
{
    auto it = fFiles.find(refNum);
    return it == fFiles.end() ? nullptr : it->second.get();
}

MacResourceFile* MacResourceManager::Current()
{
    MacResourceFile* file = GetFile(fCurrent);
    fError = file ? kMacNoErr : kMacResFNotFound;
    return file;
}

namespace {

// Sets error only when nothing was found; success relies on Current having cleared it just before.
bool Answer(const MacResourceFile& file, ResType type, const MacResourceFile::Resource* found, MacResourceInfo* info,
            OSErr& error)
{
    if (!found) {
        error = kMacResNotFound;
        return false;
    }
    if (info)
        file.GetInfo(type, *found, *info);
    return true;
}

} // namespace

bool MacResourceManager::Get1Resource(ResType type, ResID id, MacResourceInfo* info)
{
    MacResourceFile* file = Current();
    return file && Answer(*file, type, file->Find(type, id), info, fError);
}

bool MacResourceManager::Get1NamedResource(ResType type, ConstStringPtr name, MacResourceInfo* info)
{
    MacResourceFile* file = Current();
    return file && Answer(*file, type, file->FindNamed(type, name), info, fError);
}

bool MacResourceManager::Get1IndResource(ResType type, int32_t index, MacResourceInfo* info)
{
    MacResourceFile* file = Current();
    return file && Answer(*file, type, file->FindAt(type, index), info, fError);
}

std::span<const uint8_t> MacResourceManager::Get1ResourceData(ResType type, ResID id)
{
    MacResourceFile* file = Current();
    if (!file)
        return {};
    const MacResourceFile::Resource* found = file->Find(type, id);
    if (!found) {
        fError = kMacResNotFound;
        return {};
    }
    // Points into the resource's own block, without a copy. A resource of zero bytes also answers
    // an empty span, so only fError tells it from a missing one.
    return {found->data->data(), found->data->size()};
}

int16_t MacResourceManager::Count1Resources(ResType type)
{
    MacResourceFile* file = Current();
    return file ? file->Count(type) : 0;
}

int16_t MacResourceManager::Count1Types()
{
    MacResourceFile* file = Current();
    return file ? file->CountTypes() : 0;
}

ResID MacResourceManager::Unique1ID(ResType type)
{
    MacResourceFile* file = Current();
    return file ? file->UniqueID(type) : 0;
}

void MacResourceManager::AddResource(std::span<const uint8_t> data, ResType type, ResID id, ConstStringPtr name)
{
    if (MacResourceFile* file = Current())
        fError = file->Add(type, id, name, data);
}

void MacResourceManager::RemoveResource(ResType type, ResID id)
{
    if (MacResourceFile* file = Current()) {
        fError = file->Remove(type, id);
        // A missing resource has its own error code for removal; other errors pass through as they
        // are.
        if (fError == kMacResNotFound)
            fError = kMacRmvResFailed;
    }
}

void MacResourceManager::SetResourceData(ResType type, ResID id, std::span<const uint8_t> data)
{
    if (MacResourceFile* file = Current())
        fError = file->SetData(type, id, data);
}

void MacResourceManager::SetResInfo(ResType type, ResID id, ConstStringPtr name)
{
    if (MacResourceFile* file = Current())
        fError = file->SetName(type, id, name);
}

void MacResourceManager::UpdateResFile(int16_t refNum)
{
    // Looks the number up directly, so any open file can be updated without becoming current.
    MacResourceFile* file = GetFile(refNum);
    fError = file ? file->Update() : kMacResFNotFound;
}
