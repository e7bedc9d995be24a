// The application's commands: the last handler of every command chain.
#include "app/QLMContainer.h"

#include "account/QLMDocTemplateChooser.h"
#include "app/QLMMainWindow.h"
#include "app/QLMPrefsDialog.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPAccountingHelpers.h"

namespace {

enum class Rule : uint8_t { kAlways, kGroup, kAccounts, kNever };

struct Command {
    CPCommandID number;
    Rule rule;
};

// Commands handled here and when they are enabled.
constexpr Command kCommands[] = {
    {1, Rule::kAlways},      {2, Rule::kGroup},       {3, Rule::kGroup},       {5, Rule::kNever},
    {6, Rule::kNever},       {8, Rule::kNever},       {9, Rule::kNever},       {10, Rule::kAlways},
    {18, Rule::kNever},      {500, Rule::kNever},     {501, Rule::kNever},     {930, Rule::kNever},
    {1024, Rule::kAlways},   {1025, Rule::kAlways},   {1026, Rule::kGroup},    {1027, Rule::kNever},
    {1030, Rule::kAlways},   {1031, Rule::kGroup},    {1032, Rule::kGroup},    {1033, Rule::kNever},
    {1034, Rule::kNever},    {1035, Rule::kAccounts}, {1036, Rule::kAlways},   {1115, Rule::kNever},
    {2900, Rule::kAlways},   {2901, Rule::kAlways},   {2902, Rule::kAlways},   {2903, Rule::kAlways},
    {9301, Rule::kGroup},    {9302, Rule::kGroup},    {9310, Rule::kGroup},    {9391, Rule::kAlways},
    {9600, Rule::kAlways},   {9601, Rule::kAlways},   {9602, Rule::kAlways},   {9603, Rule::kAlways},
    {9605, Rule::kAlways},   {9606, Rule::kAlways},   {9800, Rule::kAlways},   {9901, Rule::kAlways},
    {9903, Rule::kAlways},   {9905, Rule::kAlways},   {9906, Rule::kAlways},   {99999, Rule::kAlways},
};

// Display commands: the display type the front window is asked for.
constexpr int16_t kDisplays81[] = {9004, 9005, 9011, 9006, 9007};
constexpr int16_t kDisplays82[] = {9009, 9010, 9012, 9013, 9014, 9015, 9016};

const Command* FindCommand(CPCommandID number)
{
    for (const Command& command : kCommands)
        if (command.number == number)
            return &command;
    return nullptr;
}

bool IsDisplayCommand(CPCommandID number)
{
    return (number >= 8100 && number <= 8104) || (number >= 8200 && number <= 8206) ||
           (number >= 8300 && number <= 8399);
}

} // namespace

bool QLMContainer::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The menu bar reaches the group here when no display, module or
    // account answered; a display command left by every display stays off.
    if (AnsweredByGroup(command))
        return fGroup->GetCommandStatus(command, enabled, marked);
    if (IsDisplayCommand(command)) {
        enabled = true;
        return true;
    }
    const Command* found = FindCommand(command);
    if (!found)
        return false;
    switch (found->rule) {
    case Rule::kAlways: enabled = true; break;
    case Rule::kGroup: enabled = fGroup != nullptr; break;
    case Rule::kAccounts: enabled = !fComptes.empty(); break;
    case Rule::kNever: enabled = false; break;
    }
    // What cannot run here is shown disabled rather than doing nothing.
    if (enabled)
        enabled = CanRun(command);
    return true;
}

bool QLMContainer::AnsweredByGroup(CPCommandID command) const
{
    bool enabled = false;
    bool marked = false;
    return fGroup && !QLMUserPreferences::PreparesDisplay(command) &&
           fGroup->GetCommandStatus(command, enabled, marked);
}

bool QLMContainer::CanRun(CPCommandID command) const
{
    switch (command) {
    case 2: return fAssistants->Offers(QLMAssistant::newCompte);
    case 1030: return fAssistants->Offers(QLMAssistant::newRudavar);
    case 1036: return fAssistants->Offers(QLMAssistant::importRudavar);
    case 1026:
    case 1031:
    case 1032: return fAssistants->Offers(QLMAssistant::placementEmprunt);
    // Handled, with nothing to do on this system: the euro converter keeps a settings record but
    // no window of its own, and an enabled item that did nothing would mislead.
    case 9301:
    case 9302:
    case 9905:
    case 9906: return false;
    case 9602:
    case 9605:
    case 9606: return GuideExists(GuideName(command));
    // The help goes to the front main window, which knows whether the manual is shipped.
    case 9603: {
        bool on = false;
        bool marked = false;
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        return front && front->GetCommandStatus(command, on, marked) && on;
    }
    case 9800: {
        std::string calculator;
        return CPFindCalculator(calculator);
    }
    case 9901: return fConnection && !QLMBuildServerURL(fServiceBase, kQLMUpdateCheckQuery, fVersion).empty();
    default: return true;
    }
}

void QLMContainer::RunLoan(PlacementEmprunt& record) { fAssistants->RunPlacementEmpruntDialog(record); }

void QLMContainer::OpenPreferences()
{
    if (!fPreferences)
        return;
    Str255 title;
    QLMPreferencesForm::GetTitle(title);
    // The dialog deletes itself on "OK" or "Annuler".
    auto dialog = std::make_unique<QLMPrefsDialog>(this, title, nullptr, *fPreferences);
    dialog->Run();
    dialog.release();
}

bool QLMContainer::FindGuide(std::string_view name, CPFileSpec& guide) const
{
    CPFileSpec folder;
    return !name.empty() && GetDocumentationFolder(folder) && CPMakeFileSpecInFolderUTF8(folder, name, guide) &&
           CPFileExists(guide);
}

bool QLMContainer::GuideExists(std::string_view name) const
{
    CPFileSpec guide;
    return FindGuide(name, guide);
}

std::string_view QLMContainer::GuideName(CPCommandID command)
{
    switch (command) {
    case 9602: return "Prise en main QLM Vuvudoreve.pdf";
    case 9605: return "Modèles de documents.pdf";
    case 9606: return "Saisie opérations spéciales.pdf";
    default: return {};
    }
}

void QLMContainer::OpenGuidePDF(std::string_view name)
{
    CPFileSpec guide;
    if (FindGuide(name, guide))
        QLMOpenDocumentOrSayWhere(guide);
}

bool QLMContainer::DoCommand(CPCommandID command)
{
    // The group's euro copy may replace the group while it runs: nothing of it is touched after.
    if (AnsweredByGroup(command))
        return fGroup->DoCommand(command);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (command >= 8100 && command <= 8104) {
        if (front)
            front->ShowDisplay(kDisplays81[command - 8100], false);
        return true;
    }
    if (command >= 8200 && command <= 8206) {
        if (front)
            front->ShowDisplay(kDisplays82[command - 8200], false);
        return true;
    }
    if (command >= 8300 && command <= 8399) {
        // The window passes what it does not know back here: once only.
        static bool forwarding = false;
        if (front && !forwarding) {
            forwarding = true;
            front->DoCommand(command);
            forwarding = false;
        }
        return true;
    }
    switch (command) {
    case 1: return true;
    case 2:
        if (fGroup)
            fAssistants->RunNewCompteAssistant(*fGroup);
        return true;
    case 3: ChooseAndOpenCompte(); return true;
    case 1024: NewSocieteFile(); return true;
    case 1025: ChooseGroupFile(); return true;
    case 1026: RunLoan(fLoan); return true;
    case 1030: fAssistants->RunNewRudavarAssistant(*this); return true;
    case 1031:
    case 1032: {
        PlacementEmprunt record;
        InitPlacementEmprunt(record);
        record.Set(PlacementEmprunt::type, uint8_t(command == 1031 ? 0 : 3));
        RunLoan(record);
        return true;
    }
    case 1035: CloseAllRudavar(); return true;
    case 1036: fAssistants->RunImportRudavarAssistant(*this); return true;
    // The welcome page's links: opened, then passed on.
    case 2900: OpenLastGroup(); return false;
    case 2901:
        try {
            OpenLastGroupOrAssistant();
        } catch (CPErrorCode) {
        }
        return false;
    case 2902:
    case 2903: OpenExampleGroup(1); return false;
    case 9301:
    case 9302: return true;
    case 9310:
        if (fGroup)
            fGroup->NotifyReopened();
        return true;
    case 9391: OpenMainWindow(); return true;
    case 9603:
        if (front)
            front->DoCommand(command);
        return true;
    case 9600:
    case 9601:
    case 9905:
    case 9906: return true;
    case 9602:
    case 9605:
    case 9606: OpenGuidePDF(GuideName(command)); return true;
    case 9800: CPLaunchCalculator(); return true;
    case 9901: CheckUpdates(true); return true;
    case 9903: ShowSupportInfos(); return true;
    case 99999: OpenPreferences(); return true;
    default: return false;
    }
}
