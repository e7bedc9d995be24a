// The account import assistant: a new group folder made from another
// program's data: QIF files (one an account, every ".qif" file beside the
// one chosen) or a group's XMD export from the PC edition. The kind chosen
// last, the source file and the target folder carry over to the next run.
#pragma once

#include "prefs/QLMRudavarFolderPanel.h"

#include <functional>

struct QLMImportRudavarSettings {
    // 1 QIF files, 2 XMD file.
    int32_t kind = 1;
    CPFileSpec source{};
    QLMRudavarPlace place;
};

class QLMUserImportRudavarAssistantForm : public CPAssistantForm {
public:
    QLMUserImportRudavarAssistantForm(QLMImportRudavarSettings& settings,
                                      std::function<void(const QLMImportRudavarSettings&)> import,
                                      void* context = nullptr);

    void Finish(bool ok) override;
    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;

private:
    QLMImportRudavarSettings& fSettings;
    std::function<void(const QLMImportRudavarSettings&)> fImport;
};

void RunImportRudavarAssistant(QLMImportRudavarSettings& settings,
                               std::function<void(const QLMImportRudavarSettings&)> import);
