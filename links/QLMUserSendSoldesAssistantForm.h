// "Envoyer les soldes": the assistant that sends the balances of the group's
// accounts by e-mail, to the address book, to a calendar to-do or to the
// phone application, and keeps the choices in the group's send-balances
// record. The assistant owns a copy of the record and the last sending's
// failure; its pages write into that copy, so going back and forth keeps what
// a page already took. Only a finished assistant stores the copy, except the
// phone key, stored as soon as the service gives one.
#pragma once

#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/CPAssistantForm.h"

#include <functional>
#include <string>

class QLMUserPreferences;

class QLMUserSendSoldesAssistantForm : public CPAssistantForm {
public:
    // A new key of decimal digits from the phone service; false when refused.
    using PhoneKeySource = std::function<bool(std::string& out)>;

    enum : uint8_t { kMethodMail = 1, kMethodAddressBook = 2, kMethodCalendar = 3, kMethodPhone = 4 };

    // The group's record over the defaults; open it with Open.
    QLMUserSendSoldesAssistantForm(QLMUserPreferences& group, PhoneKeySource phoneKey);

    void Finish(bool ok) override;
    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;

    QLMUserPreferences& GetGroup() const { return fGroup; }
    QLMUserSendSoldesPrefs& GetPrefs() { return fPrefs; }
    bool HasFailed() const { return fFailed; }
    // Why the last e-mail of the balances was refused (UTF-8); empty when it went or nothing said why.
    const std::string& GetMailFailure() const { return fMailFailure; }
    // Sends with the record as it stands and keeps the answer as the failure.
    void Send();
    // A new key from the service into the record, stored at once; false when refused.
    bool TakeNewPhoneKey();

    // The phone key and its automatic flag, past the record's named fields.
    static std::string GetPhoneKey(const QLMUserSendSoldesPrefs& prefs);
    static void SetPhoneKey(QLMUserSendSoldesPrefs& prefs, std::string_view key);
    static bool GetPhoneAuto(const QLMUserSendSoldesPrefs& prefs);
    static void SetPhoneAuto(QLMUserSendSoldesPrefs& prefs, bool on);

private:
    QLMUserPreferences& fGroup;
    PhoneKeySource fPhoneKey;
    QLMUserSendSoldesPrefs fPrefs;
    bool fFailed = false;
    std::string fMailFailure;
};

// The assistant on the group, modal, its keys from the application's service.
void QLMRunUserSendSoldesAssistant(QLMUserPreferences& group);
