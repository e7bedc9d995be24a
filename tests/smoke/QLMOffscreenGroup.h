// A group "Ma société" of one open account "Courant" in euros, under an
// application whose modules get application windows of their own, for the
// group's tables hosted on the Qt peers offscreen.
#pragma once

#include "account/QLMModule.h"
#include "app/QLMContainer.h"
#include "app/QLMWindow.h"
#include "tests/app/QLMTestSettingsFolder.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The modules' own windows while it lives: application windows the modules own.
class QLMTestModuleWindows : public QLMModuleWindowMaker {
public:
    explicit QLMTestModuleWindows(QLMContainer& application)
        : fApplication(application), fPrevious(QLMSetModuleWindowMaker(this))
    {
    }
    ~QLMTestModuleWindows() override { QLMSetModuleWindowMaker(fPrevious); }
    CPWindow* MakeModuleWindow(QLMModule& module) override
    {
        const Rect frame = CPMakeRect(60, 60, 1000, 500);
        return new QLMWindow(fApplication, &module, kCPDocumentWindow, nullptr, 14, &frame);
    }

private:
    QLMContainer& fApplication;
    QLMModuleWindowMaker* fPrevious;
};

class QLMOffscreenGroup : public ::testing::Test {
protected:
    // The account is the group's, not yet open.
    explicit QLMOffscreenGroup(const std::string& settingsPrefix)
        : folder(settingsPrefix), application(std::make_unique<QLM6Container>(folder.AppFolder(), "")),
          windows(*application), group(Services(), "/groupes/Ma soci\xC3\xA9t\xC3\xA9.soc"),
          courant(&container, &group, "Courant")
    {
        AddDevise(group, "EUR", 1.0, 1.0, 1);
        CPFileSpec spec;
        courant.GetFileSpec(spec);
        container.files[CPFileSpecToUTF8Path(spec)] = &courant;
        group.AddCompte(spec, 0);
    }
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        return services;
    }

    QLMTestSettingsFolder folder;
    std::unique_ptr<QLM6Container> application;
    QLMTestModuleWindows windows;
    QLMTestUserContainer container;
    QLMTestUserFile group;
    QLMTestCompte courant;
};
