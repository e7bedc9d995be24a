#include "net/CPSimpleScriptSource.h"

#include "core/CPException.h"
#include "platform/CPHtmlGetURL.h"
#include "storage/CPFileLocation.h"
#include "storage/CPFilesPack.h"

#include <cstring>

namespace {

constexpr int16_t kErrorTexts = 258, kFileError = 3;

[[noreturn]] void Refuse() { throw CPException(kCPErrNotFound, kErrorTexts, kFileError); }

} // namespace

void CPCheckScriptName(ConstStringPtr name)
{
    const std::string_view text = CPPStringView(name);
    if (text.find("..") != std::string_view::npos || (!text.empty() && text.front() == '/') ||
        text.find('\\') != std::string_view::npos || text.find('\0') != std::string_view::npos)
        Refuse();
}

CPSimpleScriptSource::CPSimpleScriptSource(const CPFileSpec& spec) : fKind(kCPScriptFile), fFileStream(spec)
{
    fFileStream.Open(1);
}

CPSimpleScriptSource::CPSimpleScriptSource(const CPFileSpec& folder, ConstStringPtr name) : fKind(kCPScriptFile)
{
    OpenFile(folder, name);
}

void CPSimpleScriptSource::OpenFile(const CPFileSpec& folder, ConstStringPtr name)
{
    CPCheckScriptName(name);
    CPFileSpec spec;
    CPMakeFileSpecInFolder(folder, name, spec);
    fFileStream.SetFileSpec(spec);
    fFileStream.Open(1);
}

CPSimpleScriptSource::CPSimpleScriptSource(CPFilesPack& pack, int16_t item)
    : fKind(kCPScriptPackItem), fPack(&pack), fItemIndex(item)
{
    Borrow(pack.LoadItemData(item));
}

void CPSimpleScriptSource::Borrow(Handle data)
{
    // An item without data reads as an empty script of the source's own, so
    // that the stream never makes a block it would not own.
    if (data)
        fDataStream.SetHandle(data, false);
    else
        fDataStream.SetHandle(CPNewEmptyHandle(), true);
}

CPSimpleScriptSource::CPSimpleScriptSource(CPFilesPack& pack, int16_t folderItem, ConstStringPtr name)
    : fKind(kCPScriptPackItem)
{
    TakeItem(pack, folderItem, name);
}

void CPSimpleScriptSource::TakeItem(CPFilesPack& pack, int16_t folderItem, ConstStringPtr name)
{
    CPCheckScriptName(name);
    fPack = &pack;
    fItemIndex = 0;
    int16_t found = 0;
    Handle data = pack.FindAndLoadItem(folderItem, name, found);
    if (data)
        fItemIndex = found;
    Borrow(data);
}

CPSimpleScriptSource::CPSimpleScriptSource(ConstStringPtr url, const std::string& caFile)
    : fKind(kCPScriptURL), fURL(url)
{
    Download(caFile);
}

CPSimpleScriptSource::CPSimpleScriptSource(ConstStringPtr base, ConstStringPtr relative, const std::string& caFile)
    : fKind(kCPScriptURL), fURL(base, relative)
{
    CPCheckScriptName(relative);
    Download(caFile);
}

CPSimpleScriptSource::CPSimpleScriptSource(const CPFileLocation& location, ConstStringPtr name,
                                           const std::string& caFile)
    : fKind(location.GetKind())
{
    switch (fKind) {
    case kCPScriptFile:
        OpenFile(location.GetFolder(), name);
        break;
    case kCPScriptURL:
        CPCheckScriptName(name);
        fURL = CPPString(location.GetAddress(), name);
        Download(caFile);
        break;
    case kCPScriptPackItem:
        if (!location.GetPack())
            Refuse();
        TakeItem(*location.GetPack(), location.GetItem(), name);
        break;
    default:
        break;
    }
}

void CPSimpleScriptSource::Download(const std::string& caFile)
{
    std::string body;
    if (!CPHtmlGetURL(std::string(fURL.View()), body, caFile))
        Refuse();
    Handle h = CPNewHandleWithData(body.data(), uint32_t(body.size()));
    fDataStream.SetHandle(h, true);
}

CPSimpleScriptSource::~CPSimpleScriptSource()
{
    if (fKind == kCPScriptPackItem && fPack)
        fPack->ReleaseItemData(fItemIndex, fDataStream.GetHandle());
}

CPStream* CPSimpleScriptSource::GetStream()
{
    switch (fKind) {
    case kCPScriptFile:
        return &fFileStream;
    case kCPScriptURL:
    case kCPScriptPackItem:
        return &fDataStream;
    default:
        return nullptr;
    }
}
