// A main window over the recording peers with a real group (in memory) as
// the window's group, through its container face; the menu bar is a recording
// double holding menus 1, 2 and 3, with the real menu definitions behind it.
#pragma once

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMStartApplication.h"
#include "core/CPCommandHandler.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "group/QLMUserRecordDialogs.h"
#include "records/UserTiers.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "tests/mainwindow/QLMDisplayTestFactory.h"
#include "ui/dataviewer/CPDataViewerListView.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Answers the questions in the order given, then as the recording presenter does.
class QLMAnsweringPresenter : public CPRecordingPresenter {
public:
    bool AskYesNo(ConstStringPtr message) override
    {
        if (answers.empty())
            return CPRecordingPresenter::AskYesNo(message);
        asked.emplace_back(CPPStringView(message));
        const bool given = answers.front();
        answers.erase(answers.begin());
        return given;
    }
    std::vector<bool> answers;
};

// Keeps the titles the displays give their menus.
class QLMTitledMenuBar : public CPRecordingMenuBar {
public:
    bool SetMenuTitle(std::string_view title, int32_t ref) override
    {
        if (Menu* menu = Find(ref))
            menu->title = title;
        return true;
    }
    std::string TitleOf(int16_t id) const
    {
        for (const Menu& menu : menus)
            if (menu.id == id)
                return menu.title;
        return {};
    }
};

class QLMGroupeTestFactory : public QLMDisplayTestFactory {
public:
    CPMenuBarPeer* GetMenuBar() override { return &titled; }
    QLMTitledMenuBar titled;
};

// The start application whose current group is the face; register adds the displays' makers.
class QLMGroupeTestApplication : public QLMStartApplication {
public:
    QLMGroupeTestApplication() : QLMStartApplication("") { Start(); }
    QLMMainWindowGroup* GetCurrentGroup() const override { return group; }
    // The commands that reached the application, as the container would take them.
    bool DoCommand(CPCommandID command) override
    {
        commands.push_back(command);
        return false;
    }
    QLMMainWindowGroup* group = nullptr;
    std::vector<CPCommandID> commands;
};

// The group double that keeps the module display records ('MODD') a company file keeps.
class QLMRecordsTestGroup : public QLMTestUserFile {
public:
    using QLMTestUserFile::QLMTestUserFile;
    CPResourceSet* FindGroupSet(ResType type) const override
    {
        if (type != CPFourCC("MODD"))
            return QLMTestUserFile::FindGroupSet(type);
        if (!fRecords)
            fRecords = const_cast<QLMRecordsTestGroup*>(this)->NewGroupSet(type, GetStorage());
        return fRecords.get();
    }

private:
    mutable std::unique_ptr<CPResourceSet> fRecords;
};

// The records double that also keeps the table layouts ('CALC').
class QLMLayoutsTestGroup : public QLMRecordsTestGroup {
public:
    using QLMRecordsTestGroup::QLMRecordsTestGroup;
    CPResourceSet* FindGroupSet(ResType type) const override
    {
        if (type != CPFourCC("CALC"))
            return QLMRecordsTestGroup::FindGroupSet(type);
        if (!fLayouts)
            fLayouts = const_cast<QLMLayoutsTestGroup*>(this)->NewGroupSet(type, GetStorage());
        return fLayouts.get();
    }

private:
    mutable std::unique_ptr<CPResourceSet> fLayouts;
};

// The texts the menus' items are given while it lives.
class QLMCommandTextsRecorder : public CPMenuCommandTexts {
public:
    QLMCommandTextsRecorder() : fPrevious(CPSetMenuCommandTexts(this)) {}
    ~QLMCommandTextsRecorder() override { CPSetMenuCommandTexts(fPrevious); }
    bool SetCommandText(CPCommandID command, ConstStringPtr text) override
    {
        texts[command] = std::string(CPPStringView(text));
        return true;
    }
    bool GetCommandText(CPCommandID, StringPtr out) override
    {
        out[0] = 0;
        return false;
    }
    std::map<CPCommandID, std::string> texts;

private:
    CPMenuCommandTexts* fPrevious;
};

// The group's record dialogs: a declaration's is accepted as given, under the name set, and counted; a third
// party's notes the name and the type it opens on; a budget item's is accepted as given.
class QLMDeclaringRecordDialogs : public QLMUserRecordDialogs {
public:
    bool RunDeclarationTVADialog(QLMUserPreferences&, DeclarationTVA& declaration, StringPtr name) override
    {
        declarations.push_back(declaration);
        CPSetPString(name, named);
        return accept;
    }
    bool RunPosteDialog(StringPtr, Poste&, CPResourceSet&) override { return accept; }
    bool RunTiersDialog(QLMUserPreferences&, StringPtr name, UserTiers& record, StringPtr, StringPtr, bool) override
    {
        tiers.push_back({std::string(CPPStringView(name)), record.Get(UserTiers::type)});
        return accept;
    }
    struct TiersShown {
        std::string name;
        uint8_t type;
    };
    std::vector<DeclarationTVA> declarations;
    std::vector<TiersShown> tiers;
    std::string named;
    bool accept = true;
};

// Factory: the peers' maker, the recording one unless a test needs more; Group: the group double.
template <class Factory = QLMGroupeTestFactory, class Group = QLMTestUserFile>
class QLMGroupeDisplayTestT : public ::testing::Test {
protected:
    QLMGroupeDisplayTestT() : group(Services(), (temp.Path() / "Maison.soc").string())
    {
        group.OpenFile();
        face = std::make_unique<QLMContainerGroupFace>(group);
        for (const char* title : {"Fichier", "Édition", "Fenêtres"})
            factory.titled.AddMenu(title, int16_t(factory.titled.menus.size() + 1));
    }
    ~QLMGroupeDisplayTestT() override
    {
        delete window;
        face.reset();
    }
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        services.dialogs = &recordDialogs;
        return services;
    }
    // The window on the group's entry (with the group unless told), showing the display asked.
    QLMMainWindowDisplay* Show(int16_t displayId, bool withGroup = true)
    {
        if (!window) {
            application.group = withGroup ? face.get() : nullptr;
            window = new QLMMainWindow(application);
            if (withGroup)
                window->SetGroup(face.get(), true);
        }
        window->ShowDisplay(displayId, false);
        return window->GetDisplay();
    }
    std::vector<int16_t> MenuIds() const { return factory.titled.Ids(); }

    CPTemporaryFolder temp;
    Factory factory;
    QLMMenuDefinitions definitions;
    QLMTestUserContainer container;
    QLMDeclaringRecordDialogs recordDialogs;
    Group group;
    std::unique_ptr<QLMContainerGroupFace> face;
    QLMGroupeTestApplication application;
    QLMMainWindow* window = nullptr;
    QLMAnsweringPresenter presenter;
};

using QLMGroupeDisplayTest = QLMGroupeDisplayTestT<>;

// As a click and shift-clicks do: the first line alone, then each further one added (lines from 1); none deselects.
inline void QLMSelectListLines(CPDataViewerListView& list, std::initializer_list<int32_t> lines)
{
    if (lines.size() == 0)
        list.SelectAllLines(false);
    for (int32_t line : lines)
        if (line == *lines.begin())
            list.SelectOneLine(line - 1);
        else
            list.SelectLine(line - 1, true);
}

// The help line of a display's lower pane; empty when it shows something else.
inline std::string QLMLowerPaneHelp(QLMMainWindowDisplay& display)
{
    auto* message = dynamic_cast<QLMMainWindowMessageSubDisplay*>(display.GetSubDisplay());
    return message ? message->GetText() : std::string();
}
