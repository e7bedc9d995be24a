// Copies of a group: into another open group, into a file in another
// currency, and the base parts that the file class completes.
#include "group/QLMUserPreferences.h"

#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPrefsCopyMaker.h"
#include "storage/CPSetDialogs.h"

#include <string>

// These routines make copies of a group in another currency, and the first of them is an empty
// base body. Both currency entry points build the target name with MakeDeviseCopyName and end in
// WriteDeviseCopy, which saves through SaveCopy and can then ask the container to open the result.
// They differ in how the target is chosen: one asks the user, the other reuses the group's own
// location. StoreNewFacture only throws here.
void QLMUserPreferences::SaveCopy(const CPFileSpec&, CPSetProgressDialog*, DeviseCode, CPDate, QLMUserCopyKind) {}

void QLMUserPreferences::CopyTo(QLMUserPreferences& destination, CPSetProgressDialog* progress, DeviseCode currency)
{
    QLMUserPrefsCopyMaker maker(*this, progress);
    maker.Copy(destination, currency);
}

void QLMUserPreferences::StoreNewFacture(QLMUserFacture&, uint32_t&, bool)
{
    CPThrowCode(kCPErrNotFound);
}

StringPtr QLMUserPreferences::MakeDeviseCopyName(ConstStringPtr fileName, DeviseCode code, StringPtr out)
{
    std::string name(CPPStringView(fileName));
    // A three-letter currency tag goes; any other bracket stays.
    const size_t open = name.find('[');
    // The gap of four places means exactly three characters between the brackets: in "Compta
    // [FRF]" they sit at 7 and 11, so everything from 7 on goes.
    if (open != std::string::npos && name.find(']') == open + 4)
        name.erase(open);
    if (!name.empty() && name.front() == ' ')
        name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
    else
        name.erase(name.find_last_not_of(' ') + 1);
    Str255 text;
    name += CPPStringView(CPGetIndString(425, 11, text));
    std::string devise(reinterpret_cast<const char*>(code.code), 4);
    // The explicit length 2 keeps the zero byte in the set, so padding of either sort is trimmed.
    devise.erase(devise.find_last_not_of(std::string(" \0", 2)) + 1);
    devise.erase(0, devise.find_first_not_of(' ') == std::string::npos ? devise.size() : devise.find_first_not_of(' '));
    name += devise;
    name += ']';
    return CPSetPString(out, std::string_view(name).substr(0, 255));
}

void QLMUserPreferences::ConvertGroupToEuro()
{
    const DeviseCode euro = DeviseCode::FromText("EUR ");
    Str255 fileName, proposed, message;
    GetFileName(fileName);
    MakeDeviseCopyName(fileName, euro, proposed);
    CPFileSpec target;
    if (!CPAskFileToSave(CPGetIndString(353, 75, message), proposed, nullptr, 0, target))
        return;
    WriteDeviseCopy(target, euro, true);
}

void QLMUserPreferences::CopyGroupInCurrency(DeviseCode code, bool openAfterwards)
{
    Str255 fileName, name;
    GetFileName(fileName);
    MakeDeviseCopyName(fileName, code, name);
    CPFileSpec target;
    GetFileSpec(target);
    // Only the name changes, so the copy lands beside the group. Failure must stop here, or the
    // target would still be the group's own file.
    if (!CPSetFileSpecName(target, name))
        CPThrowCode(kCPErrNotFound);
    WriteDeviseCopy(target, code, openAfterwards);
}

void QLMUserPreferences::WriteDeviseCopy(const CPFileSpec& target, DeviseCode code, bool openAfterwards)
{
    {
        Str255 working;
        CPSetProgressDialog progress(CPGetIndString(270, 11, working), 0, 0);
        SaveCopy(target, &progress, code, 0, QLMUserCopyKind::kCopy);
    }
    // The inner block has ended, so the progress dialog is gone before the container opens the new
    // file.
    if (openAfterwards && fServices.container)
        fServices.container->OpenGroupFile(target);
}
