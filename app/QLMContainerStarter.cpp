// New companies made from files: the starter group and accounts of the
// models folder, a folder of QIF files, an exchange file.
#include "app/QLMContainer.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPArray_T.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"

#include <memory>

namespace {

constexpr int16_t kStarterCompany = 10;
constexpr int16_t kStarterLiberal = 11;
constexpr int16_t kAssistantTexts = 423;
constexpr int16_t kStarterGroupName = 30;
// The starter accounts' names, in the order of the choices.
constexpr int16_t kStarterCompteNames[] = {2, 4, 6, 8};
// The accounts whose opening amount is applied (not the non-bank operations).
constexpr size_t kComptesWithAmount = 3;
constexpr int16_t kLibErrors = 258;
constexpr int16_t kGenericError = 1;
constexpr int16_t kGroupItem = 6;

// "Impossible de supprimer le fichier ^1." or "... le dossier ^1." with the place's name.
void ShowNotDeleted(const CPFileSpec& place, bool folder)
{
    Str255 text;
    Str255 name;
    CPUTF8StringToPString(folder ? "Impossible de supprimer le dossier ^1." : "Impossible de supprimer le fichier ^1.",
                          text);
    CPGetFileName(place, name, true);
    CPReplaceParam(text, '1', name);
    CPShowAlert(text);
}

// A file name of the assistant's texts with the extension of its kind.
CPPString StarterFileName(int16_t item, const char* extension)
{
    Str255 name;
    GetAppListString(kAssistantTexts, item, name);
    CPPString text(name);
    text.Append(extension);
    return text;
}

} // namespace

bool QLMContainer::CreateGroupFromStarter(const CPFileSpec& destination, const QLMStarterChoices& choices,
                                          int16_t kind)
{
    // Nothing at the destination is touched without starter files to copy.
    CPFileSpec starter;
    if ((kind != 0 && kind != 1) || !GetAppFolder(kind == 0 ? kStarterCompany : kStarterLiberal, starter)) {
        CPShowAlertFromList(kLibErrors, kGenericError);
        return false;
    }
    switch (ClearCompanyPlace(destination, false)) {
    case PlaceBlocker::kFile:
        ShowNotDeleted(destination, false);
        return false;
    case PlaceBlocker::kFolder:
        ShowNotDeleted(destination, true);
        return false;
    case PlaceBlocker::kNone:
        break;
    }
    if (!MakeCompanyFolder(destination))
        return false;
    CPFileSpec starterGroup;
    CPFileSpec groupFile;
    Str255 groupName;
    CPMakeFileSpecInFolder(starter, StarterFileName(kStarterGroupName, ".soc").GetPtr(), starterGroup);
    if (!GetCompanyGroupFile(destination, groupFile) || !CPGetFileName(groupFile, groupName, true) ||
        !CopyFileReporting(starterGroup, destination, groupName) || !OpenGroup(groupFile, true, false) || !fGroup)
        return false;

    for (size_t i = 0; i < choices.comptes.size(); ++i) {
        const QLMStarterChoices::Compte& choice = choices.comptes[i];
        if (!choice.wanted)
            continue;
        CPFileSpec starterCompte;
        CPMakeFileSpecInFolder(starter, StarterFileName(kStarterCompteNames[i], ".cpt").GetPtr(), starterCompte);
        // An account left unnamed keeps the starter's name.
        CPPString name = choice.name[0] ? CPPString(choice.name) : StarterFileName(kStarterCompteNames[i], "");
        name.Append(".cpt");
        CPFileSpec copy;
        if (!CopyFile(starterCompte, destination, name.GetPtr()) ||
            !CPMakeFileSpecInFolder(destination, name.GetPtr(), copy)) {
            CPShowAlertFromList(kLibErrors, kGenericError);
            continue;
        }
        fGroup->AddCompte(copy, 0);
        QLMCompte* compte = nullptr;
        try {
            OpenCompte(copy, compte, true);
        } catch (CPErrorCode) {
            compte = nullptr;
        }
        if (!compte)
            continue;
        // The opening amount is the balance at the last statement: cleared.
        std::unique_ptr<QLMCompte> closing(compte);
        if (i < kComptesWithAmount) {
            MontantSet report;
            closing->GetReport(report);
            report.pointe = choice.amount;
            closing->SetReport(report);
        }
    }
    ShowDocumentItemInWindows(kGroupItem);
    return true;
}

// A file at the destination is deleted, a folder there is kept; the group
// file inside it.
bool QLMContainer::PrepareImportFolder(const CPFileSpec& destination, CPFileSpec& groupFile)
{
    if (ClearCompanyPlace(destination, true) != PlaceBlocker::kNone) {
        ShowNotDeleted(destination, false);
        return false;
    }
    return MakeCompanyFolder(destination) && GetCompanyGroupFile(destination, groupFile);
}

bool QLMContainer::ImportQIFFolderAsGroup(const CPFileSpec& source, const CPFileSpec& destination)
{
    CPFileSpec groupFile;
    if (!PrepareImportFolder(destination, groupFile))
        return false;
    CPFileSpec folder;
    CPArray_T<CPFileSpec> items;
    if (CPGetParentFolder(source, folder))
        CPListFolder(folder, items, false, true);
    std::vector<CPFileSpec> files;
    const CPPString qif(".qif");
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPFileSpec item;
        Str255 name;
        items.GetItem(i, item);
        if (CPGetFileName(item, name, true) && CPPStringEndsWith(name, qif.GetPtr(), false))
            files.push_back(item);
    }
    if (!OpenGroup(groupFile, true, false) || !fGroup)
        return false;
    return fGroup->CreateRudavarFromQIFFiles(files);
}

bool QLMContainer::ImportFileAsGroup(const CPFileSpec& source, const CPFileSpec& destination)
{
    CPFileSpec groupFile;
    if (!PrepareImportFolder(destination, groupFile) || !OpenGroup(groupFile, false, true) || !fGroup)
        return false;
    return fGroup->ImportXMD(source);
}
