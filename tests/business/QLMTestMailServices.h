// The compose dialog as a test sees it: the request kept, "sent" on demand
// with the recipients as they were, numbered, and each enclosure tied to its
// recipient.
#pragma once

#include "account/payments/QLMReglementEmails.h"
#include "core/CPUnicode.h"
#include "core/CPVariablesProvider.h"
#include "tests/group/QLMTestUserFile.h"

#include <string>
#include <vector>

// Stands in for the mail services while it lives: construction installs it through
// QLMSetMailServices, and destruction puts back whatever that call returned, so nested instances
// must end in reverse order. Opening the compose dialog copies the request into public fields and
// reports success, but sends nothing. Send or SendAs later hands those fields to the stored
// callback, so a request must have been made first and its context must still be alive.
class QLMTestMailServices : public QLMMailServices {
public:
    QLMTestMailServices() : fPrevious(QLMSetMailServices(this)) {}
    ~QLMTestMailServices() override { QLMSetMailServices(fPrevious); }
    void GetSMTPSettings(QLMSMTPSettings& out) override { out.server.Append(std::string_view("127.0.0.1")); }
    bool RunSendMailDialog(const QLMSendMailRequest& request) override
    {
        ++opened;
        title = std::string(request.title.View());
        // The list is rebuilt on every opening, so a second request replaces the recipients of the
        // first, while opened goes on counting.
        recipients.clear();
        for (const CPPString& r : request.recipients)
            recipients.push_back(CPPStringToUTF8String(r.GetPtr()));
        enclosures = request.enclosures;
        variableCount = request.variables ? request.variables->GetVariableCount() : 0;
        copyOn = request.receiveCopy;
        context = request.context;
        callback = request.callback;
        return true;
    }
    void Send(const std::string& subject, const std::string& body, bool copyToSender = false)
    {
        std::vector<QLMMailRecipient> back;
        for (size_t i = 0; i < recipients.size(); ++i) {
            QLMMailRecipient r;
            // Positions count from 1: the first recipient, at index 0, gets position 1.
            r.position = int16_t(i + 1);
            Str255 text;
            r.address.Assign(CPUTF8StringToPString(recipients[i].c_str(), text));
            back.push_back(r);
        }
        SendAs(back, subject, body, copyToSender);
    }
    // Takes the recipients from the caller, so a test can send to other addresses or positions
    // than those requested.
    void SendAs(const std::vector<QLMMailRecipient>& back, const std::string& subject, const std::string& body,
                bool copyToSender = false)
    {
        std::vector<QLMMailEnclosure> files;
        // Enclosure i takes the position held by back[i], not i + 1. With three enclosures and two
        // recipients, the third enclosure is left out.
        for (size_t i = 0; i < enclosures.size() && i < back.size(); ++i)
            files.push_back({back[i].position, enclosures[i]});
        Str255 from, line;
        CPSetPString(from, "compta@pelvarion.test");
        CPUTF8StringToPString(subject.c_str(), line);
        CPStackHandle text(body.data(), uint32_t(body.size()));
        QLMSMTPSettings smtp;
        callback(context, from, line, back, text.GetHandle(), files, smtp, copyToSender);
    }
    int opened = 0;
    std::string title;
    std::vector<std::string> recipients;
    std::vector<CPFileSpec> enclosures;
    int16_t variableCount = 0;
    bool copyOn = true;
    void* context = nullptr;
    QLMSendMailCallback callback = nullptr;

private:
    QLMMailServices* fPrevious;
};

// A person of the group's third parties with that name and address.
inline ResID QLMAddMailTiers(QLMUserPreferences& group, const char* name, const char* prenom, const char* nom,
                             const char* email)
{
    UserTiers t;
    InitUserTiers(t);
    t.Set(UserTiers::type, uint8_t(1));
    t.SetText(UserTiers::prenom, std::string_view(prenom));
    t.SetText(UserTiers::nom, std::string_view(nom));
    t.SetText(UserTiers::email, std::string_view(email));
    // The record's name is given apart from prenom and nom, so the two may differ.
    return AddGroupRecord(*group.GetTiersSet(), name, t);
}
