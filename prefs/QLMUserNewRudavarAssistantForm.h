// The new-accounts assistant: a new folder with a group and its first
// accounts, copied from the starter files of the activity (company or
// liberal profession): a cheque account and the non-bank operations
// always, a cash and a securities account when asked, each named and, but
// the last, with its balance at the last statement. Its settings outlive
// it, so a second run shows the balances and the activity of the first.
#pragma once

#include "prefs/QLMRudavarFolderPanel.h"

#include <array>
#include <functional>

struct QLMNewCompteEntry {
    uint8_t create = 1;
    Str255 name = {0};
    double balance = 0.0;
};

struct QLMNewRudavarSettings {
    QLMRudavarPlace place;
    // Cheque, cash, securities, non-bank operations.
    std::array<QLMNewCompteEntry, 4> entries{};
    // 0 company, 1 liberal profession.
    uint8_t activity = 0;
};

class QLMUserNewRudavarAssistantForm : public CPAssistantForm {
public:
    // create: what finishing asks of the application, once the assistant is gone.
    QLMUserNewRudavarAssistantForm(QLMNewRudavarSettings& settings,
                                   std::function<void(const QLMNewRudavarSettings&)> create, void* context = nullptr);

    void Finish(bool ok) override;
    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;

    QLMNewRudavarSettings& GetSettings() const { return fSettings; }

private:
    bool Creates(int entry) const { return fSettings.entries[size_t(entry)].create != 0; }

    QLMNewRudavarSettings& fSettings;
    std::function<void(const QLMNewRudavarSettings&)> fCreate;
    bool fInDocuments = true;
};

void RunNewRudavarAssistant(QLMNewRudavarSettings& settings, std::function<void(const QLMNewRudavarSettings&)> create);
