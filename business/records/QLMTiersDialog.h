// The dialog of a third party (1502): general data, contact, billing and
// delivery addresses and bank details on five tabs. In the company it can
// also tie the third party to a directory and exchange its data there.
#pragma once

#include "core/CPTypes.h"
#include "records/UserTiersRecords.h"
#include "ui/CPDialog.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPResourceSet;
class QLMTiersAddressBook;
class QLMUserPreferences;

class QLMTiersDialog : public CPDialog {
public:
    // group: the company (null: no directory to list); colors and position: the colour chooser's.
    QLMTiersDialog(QLMUserPreferences* group, CPResourceSet* colors, int32_t* position, QLMTiersAddressBook& book);
    ~QLMTiersDialog() override;

    // directories: with the directory part, whose identifier texts person and
    // company (256 bytes each) are edited in place on confirmation.
    bool Run(StringPtr name, UserTiers& record, bool directories, StringPtr person, StringPtr company,
             bool focusAccount, bool thousands);

    // The RIB's parts joined, a blank after every fourth character, five at most.
    static std::string IBANRest(std::string_view joined);

    static constexpr int16_t kActionsItem = 103;

private:
    struct Items;
    enum class Action { none, search, add, modify, update, unlink };
    struct Entry {
        Action action = Action::none;
        int16_t link = 0;
    };

    // Before each wait: what shows, the delivery address, item 97, the actions.
    void Refresh();
    void RebuildActions();
    void DeliveryBoxChanged(bool on);
    void TabHit();
    void ActionHit();
    // The bank details, when any is typed and wrong, asked about; false: the dialog stays.
    bool BankDetailsAccepted();
    void WriteTo(StringPtr name, UserTiers& record) const;
    void ReadContact(const UserTiers& from, bool withNames);
    void ReadBilling(const UserTiers& from);
    // The name from what a directory gave, when it is still a default one.
    void NameFromDirectory(bool company);
    bool ReadLink(int16_t id, QLMExternLink& link, StringPtr name) const;

    QLMUserPreferences* fGroup;
    CPResourceSet* fColors;
    int32_t* fPosition;
    QLMTiersAddressBook& fBook;
    std::unique_ptr<Items> fItems;
    bool fDirectories = false;
    int16_t fCurrentLink = 0;
    Str255 fPerson{}, fCompany{}, fTitle{};
    FactureAddress fSavedDelivery{};
    bool fDelivery = false;
    std::vector<Entry> fEntries;
};

bool QLMRunTiersDialog(QLMUserPreferences* group, StringPtr name, UserTiers& record, bool directories,
                       StringPtr person, StringPtr company, bool focusAccount, bool thousands,
                       CPResourceSet* colors, int32_t* position);
