// A company file with its group in a temporary folder, the accounts the
// assistants make on real files beside it, and the helpers that act on an
// assistant's page as the user would.
#pragma once

#include "editors/QLMNewCompteAssistant.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/ui/CPAssistantPageItems.h"
#include "tests/records/QLMTestFilePanels.h"
#include "core/CPUnicode.h"
#include "ui/CPAssistantFormItem.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The container of the tests, that also finds its open accounts by file.
class QLMAssistantContainer : public QLMTestUserContainer {
public:
    QLMCompte* FindOpenCompte(const CPFileSpec& spec) override
    {
        for (QLMCompte* compte : open) {
            CPFileSpec own;
            compte->GetFileSpec(own);
            if (CPFileSpecsEqual(own, spec))
                return compte;
        }
        return nullptr;
    }
};

// An account that tells what it was asked to copy, to date or to convert;
// the rewrites themselves are the account's own.
class QLMCopyingCompte : public QLM3Compte {
public:
    using QLM3Compte::QLM3Compte;
    void CopySettingsFromFile(const QLMCompteCopyOptions& options) override
    {
        copied.push_back(options);
        QLM3Compte::CopySettingsFromFile(options);
    }
    CPDate GetHistoriqueDate() const override { return historyDate; }
    void SetHistoriqueDate(CPDate date) override { datesSet.push_back(date); }
    void ConvertToDevise(DeviseCode devise, bool replace, bool open) override
    {
        conversions.push_back({devise, replace, open});
    }
    struct Conversion {
        DeviseCode devise;
        bool replace, open;
    };
    std::vector<QLMCompteCopyOptions> copied;
    CPDate historyDate = 0;
    std::vector<CPDate> datesSet;
    std::vector<Conversion> conversions;
};

inline std::string CPUTF8Of(ConstStringPtr text) { return CPPStringToUTF8String(text); }

class QLMAccountAssistantTest : public QLM3UserTest, public QLMNewCompteMaker {
protected:
    QLMAccountAssistantTest()
    {
        QLMUserServices services;
        services.container = &assistantContainer;
        groupDoc = std::make_unique<QLM3UserPreferences>(services, Spec(), nullptr, nullptr);
        groupDoc->Open(true, false, true, false, true);
    }
    ~QLMAccountAssistantTest() override
    {
        comptes.clear();
        groupDoc.reset();
    }

    // QLMNewCompteMaker: a file account of the group; null when told to fail.
    QLMCompte* CreateCompte(const CPFileSpec& file) override
    {
        created.push_back(CPGetUTF8FileName(file, true));
        if (failCreation)
            return nullptr;
        return &MakeCompte(file, true);
    }
    bool CopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name) override
    {
        return CPCopyFileToFolder(file, folder, name);
    }
    void ShowCompte(QLMCompte& compte) override { shown.push_back(&compte); }
    void RunSetupAssistant(QLMCompte& compte) override
    {
        setUp.push_back(&compte);
        assistantAliveAtSetup = assistantAlive;
    }

    QLMCopyingCompte& MakeCompte(const CPFileSpec& file, bool create)
    {
        auto compte = std::make_unique<QLMCopyingCompte>(&assistantContainer, groupDoc.get(), QLMFileTotauxFactory(),
                                                         file);
        compte->OpenFile(create, true);
        comptes.push_back(std::move(compte));
        return *comptes.back();
    }
    QLMCopyingCompte& MakeCompte(const std::string& name) { return MakeCompte(Spec(name), true); }

    static std::string Title(CPFormViewButton* button)
    {
        Str255 title;
        button->GetTitle(title);
        return CPUTF8Of(title);
    }
    static std::string Heading(CPAssistantForm& assistant)
    {
        Str255 text;
        assistant.GetStepTitle()->GetTitle(text);
        return CPUTF8Of(text);
    }
    // The page's items of one kind, in the order they were made.
    template <class Item>
    static std::vector<Item*> ItemsOf(CPAssistantForm& assistant)
    {
        return CPAssistantItemsOf<Item>(assistant);
    }
    template <class Item>
    static Item* Titled(CPAssistantForm& assistant, const std::string& title)
    {
        return CPAssistantItemTitled<Item>(assistant, title);
    }
    // A box or a radio as the user clicks it.
    template <class Item>
    static void Set(Item* item, bool on)
    {
        ASSERT_NE(item, nullptr);
        item->SetIntValue(on);
        item->ActionFromPeer();
    }
    static void Next(CPAssistantForm& assistant) { assistant.GetNextButton()->ActionFromPeer(); }
    static void Back(CPAssistantForm& assistant) { assistant.GetBackButton()->ActionFromPeer(); }
    static std::string Mac(const std::string& utf8)
    {
        Str255 text;
        return std::string(CPPStringView(CPUTF8StringToPString(utf8, text)));
    }

    QLMAssistantContainer assistantContainer;
    std::unique_ptr<QLM3UserPreferences> groupDoc;
    std::vector<std::unique_ptr<QLMCopyingCompte>> comptes;
    std::vector<std::string> created;
    std::vector<QLMCompte*> shown;
    std::vector<QLMCompte*> setUp;
    bool failCreation = false;
    bool assistantAlive = false;
    bool assistantAliveAtSetup = true;
};
