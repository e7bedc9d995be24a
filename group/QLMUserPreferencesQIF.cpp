// New accounts of the group from QIF and text files: an account file beside
// the group file, added to the group, the file imported into its list.
#include "group/QLMUserLinks.h"
#include "group/QLMUserPreferences.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteNames.h"
#include "core/CPAlerts.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

#include <algorithm>

namespace {

// The companions of a main QIF file hold its cash operations.
constexpr const char* kCompanionSuffixes[] = {" (caisse)", " (liquidit\xC3\xA9s)"};

CPPString UTF8Text(std::string_view text)
{
    Str255 p;
    return CPPString(CPUTF8StringToPString(text, p));
}

void ShowNameTaken(ConstStringPtr name)
{
    Str255 text;
    CPUTF8StringToPString("Cr\xC3\xA9"
                          "ation du compte impossible, un fichier avec le nom ^1 existe d\xC3\xA9j\xC3\xA0.",
                          text);
    CPReplaceParam(text, '1', name);
    CPShowAlert(text);
}

// Where in the name a companion suffix begins (ignoring case and accents),
// or -1 when the name ends with none.
int16_t CompanionStart(ConstStringPtr name)
{
    for (const char* suffix : kCompanionSuffixes)
        if (CPPStringEndsWith(name, UTF8Text(suffix).GetPtr(), false))
            return int16_t(name[0] - UTF8Text(suffix).GetPtr()[0]);
    return -1;
}

// The file of the array in the folder of file named name, exactly; taken out.
bool TakeSibling(std::vector<CPFileSpec>& files, const CPFileSpec& file, const CPPString& name, CPFileSpec& out)
{
    CPFileSpec folder, wanted;
    CPGetParentFolder(file, folder);
    CPMakeFileSpecInFolder(folder, name.GetPtr(), wanted);
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const CPFileSpec& f) { return CPFileSpecsEqual(f, wanted); });
    if (found == files.end())
        return false;
    out = *found;
    files.erase(found);
    return true;
}

} // namespace

bool QLMUserPreferences::CreateRudavarFromQIFFiles(const std::vector<CPFileSpec>& files)
{
    std::vector<CPFileSpec> left = files;
    while (!left.empty()) {
        const CPFileSpec file = left.front();
        left.erase(left.begin());
        Str255 base;
        CPGetFileName(file, base, false);
        const int16_t companionAt = CompanionStart(base);
        CPFileSpec other;
        bool created;
        if (companionAt < 0) {
            bool paired = false;
            for (const char* suffix : kCompanionSuffixes) {
                CPPString name(base);
                name.Append(CPPStringView(UTF8Text(suffix).GetPtr())).Append(".qif");
                if (TakeSibling(left, file, name, other)) {
                    paired = true;
                    break;
                }
            }
            created = CreateCompteFromQIF(file, paired ? &other : nullptr);
        } else {
            CPPString name;
            name.Append(CPPStringView(base).substr(0, size_t(companionAt))).Append(".qif");
            created = TakeSibling(left, file, name, other) ? CreateCompteFromQIF(other, &file)
                                                           : CreateCompteFromQIF(file, nullptr);
        }
        if (!created)
            return false;
    }
    return true;
}

namespace {

// Steps shared by both kinds of file: the account file of that name beside
// the group file, created, added and shown; the files imported into its list.
bool CreateCompteNamed(QLMUserPreferences& group, const QLMUserServices& services, ConstStringPtr name,
                       const CPFileSpec& file, const CPFileSpec* companion, bool firstFlag)
{
    CPFileSpec groupFile, folder, spec;
    group.GetFileSpec(groupFile);
    CPGetParentFolder(groupFile, folder);
    if (CPMakeFileSpecInFolder(folder, name, spec) || CPFolderExists(spec)) {
        ShowNameTaken(name);
        return false;
    }
    if (CPFileSpecIsEmpty(spec) || services.links == nullptr)
        return false;
    QLMCompte* compte = services.links->CreateCompte(spec);
    if (compte == nullptr)
        return false;
    group.AddCompte(spec, 0);
    QLMCompteCalls::BringToFront(*compte);
    if (compte->GetListModule() == nullptr)
        return false;
    services.links->ImportIntoList(*compte, file, firstFlag);
    if (companion != nullptr)
        services.links->ImportIntoList(*compte, *companion, false);
    return true;
}

} // namespace

bool QLMUserPreferences::CreateCompteFromQIF(const CPFileSpec& file, const CPFileSpec* companion)
{
    Str255 name;
    CPGetFileName(file, name, true);
    return CreateCompteNamed(*this, fServices, name, file, companion, true);
}

bool QLMUserPreferences::CreateCompteFromText(const CPFileSpec& file)
{
    Str255 question;
    if (!CPAskOkCancel(CPUTF8StringToPString("Cr\xC3\xA9" "er un nouveau compte et importer le fichier TEXT ?", question)))
        return false;
    Str255 name;
    CPGetFileName(file, name, true);
    if (CPPStringEndsWith(name, CPPString(".txt").GetPtr(), false))
        name[0] = uint8_t(name[0] - 4);
    return CreateCompteNamed(*this, fServices, name, file, nullptr, false);
}
