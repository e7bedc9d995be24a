// What the group's commands open in the application: the record choosers at
// the group's place for them, the group details (a category or an allocation
// over the professional accounts, and the business records' the program's entry
// installs), and the accounting export the entry installs. An assistant or a
// detail the program lacks says so in a note rather than doing nothing.
#pragma once

#include "group/QLMUserServices.h"

class QLMContainer;
class QLMDetailFilter;

// The group's accounting export assistant, installed by the program's entry.
using QLMUserExportComptableOpener = void (*)(QLMUserPreferences& group, const QLMExportComptableInfos& infos);
// Returns the previous one; null removes it.
QLMUserExportComptableOpener QLMSetUserExportComptableOpener(QLMUserExportComptableOpener opener);

// The details of the business records (partners', clients' and suppliers'
// accounts, a deal, the clients' and suppliers' outstanding amounts), installed
// by the program's entry: the filter for the command and the chosen record, or
// null when the command is not one of them.
using QLMUserRecordDetailMaker = QLMDetailFilter* (*)(QLMUserPreferences& group, int64_t command, ResID chosen,
                                                       bool optionKey);
// Returns the previous one; null removes it.
QLMUserRecordDetailMaker QLMSetUserRecordDetailMaker(QLMUserRecordDetailMaker maker);

// The assistant of the accountant's year-end file, installed by the program's entry.
using QLMUserDossierComptableOpener = void (*)(QLMUserPreferences& group);
// Returns the previous one; null removes it.
QLMUserDossierComptableOpener QLMSetUserDossierComptableOpener(QLMUserDossierComptableOpener opener);

class QLMAppUserCommands : public QLMUserCommandHooks {
public:
    explicit QLMAppUserCommands(QLMContainer& container) : fContainer(container) {}

    // The new-group assistant when the container has one.
    void OpenAssistant(QLMUserPreferences& group, QLMUserAssistant which) override;
    void OpenExportComptable(QLMUserPreferences& group, const QLMExportComptableInfos& infos) override;
    // 2140, 2146 and 2151: the category's operations in every professional account, with their account.
    void OpenRecordDetail(QLMUserPreferences& group, int64_t command, ResID chosen, bool optionKey) override;
    void OpenOutstandingDetail(QLMUserPreferences& group, int64_t command) override;
    // Placed where the group's last chooser was, which is kept in the group;
    // a command whose detail this program lacks says so before any choice.
    bool ChooseRecord(QLMUserPreferences& group, int64_t command, ConstStringPtr prompt, CPResourceSet& set,
                      ResID& outId) override;

private:
    QLMContainer& fContainer;
};
