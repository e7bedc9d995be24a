// The base of every display of the group: the group it shows, the group's
// file name as its title, the "Groupe" menu (1000) it puts in the menu bar and
// the commands of that menu, which show another group display. The template
// joins a model (a group module, a list, a report: usually the display itself
// seen as its first base): the commands the group display leaves go to the
// model, and so do the keys; the menu's commands the model leaves, to the group.
#pragma once

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindowDisplay.h"

#include <memory>
#include <string>

class CPResourceSet;
class CPWindowOwner;
class QLMDisplayMakers;
class QLMUserPreferences;

class QLMMainWindowGroupeDisplay : public QLMMainWindowDisplay {
public:
    static constexpr int16_t kGroupMenu = 1000;
    static constexpr int16_t kMenusBefore = 3;

    // The face is the window's group (the display's document); owner: the model's command handler.
    QLMMainWindowGroupeDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                               QLMMainWindowGroup& face, QLMUserPreferences& group, CPWindowOwner* owner);
    ~QLMMainWindowGroupeDisplay() override;

    QLMUserPreferences& GetGroup() const { return fGroup; }
    QLMMainWindowGroup& GetGroupFace() const { return fFace; }
    CPWindowOwner* GetModelOwner() const { return fOwner; }
    int32_t GetGroupMenu() const { return fGroupMenuRef; }
    // The group's module display records ('MODD'), or null.
    CPResourceSet* GetModuleDisplaySet() const;

    // The group file's name, extension included.
    void GetTitle(StringPtr out) const override;
    // Every menu from 128 up goes, menus 1 and 2 are filled again, then "Groupe" before menu 3.
    void InstallMenus() override;
    void RemoveMenus() override;
    // A display's own menus: the group's, then the Edit menu (2) refilled
    // from its definition and the display's menu before menu 3; its handle.
    int32_t InstallOwnMenus(int16_t editDefinition, int16_t menu);
    // The sub-display's menu and the display's own out, Edit back to 130, then the group's.
    void RemoveOwnMenus(int32_t& menuRef);
    // The group command table, then the display base.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    // A command whose status the table answers and whose execution it leaves, run by the group; false for
    // any other, or when the group does not run it.
    bool RunLeftToGroup(CPCommandID command);

private:
    QLMMainWindowGroup& fFace;
    QLMUserPreferences& fGroup;
    CPWindowOwner* fOwner;
    int32_t fGroupMenuRef = 0;
};

// A group display over its model.
template <class M>
class QLMMainWindowGroupeDisplay_T : public QLMMainWindowDisplay_T<M, QLMMainWindowGroupeDisplay> {
public:
    QLMMainWindowGroupeDisplay_T(M* model, QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                 CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group,
                                 CPWindowOwner* owner)
        : QLMMainWindowDisplay_T<M, QLMMainWindowGroupeDisplay>(model, window, itemId, displayId, container, face,
                                                                group, owner)
    {
    }
    // A module model is the command handler of its windows.
    QLMMainWindowGroupeDisplay_T(M* model, QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                 CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group)
        : QLMMainWindowGroupeDisplay_T(model, window, itemId, displayId, container, face, group, model)
    {
    }

    virtual M* GetModel() const { return this->GetContent(); }

    // What the model leaves of the commands the table enables goes to the group: a model that does not reach
    // the group (a detail list, a report) leaves none of them enabled with nothing to do.
    bool ExecuteCommand(CPCommandID command) override
    {
        return QLMMainWindowDisplay_T<M, QLMMainWindowGroupeDisplay>::ExecuteCommand(command) ||
               this->RunLeftToGroup(command);
    }

    // The model's key table.
    bool HandleKey(const CPKeyEvent& event) override
    {
        M* model = this->GetContent();
        if (!model)
            return false;
        const bool own = dynamic_cast<const QLMMainWindowDisplay*>(model) == this;
        if constexpr (requires(M& m, const CPKeyEvent& e) { m.M::HandleKey(e); })
            return own ? model->M::HandleKey(event) : model->HandleKey(event);
        else
            return false;
    }
};

// Registers the maker of a group display under its class name: the display
// gets the window's group face and the group behind it; a face without its
// document gets no display.
template <class Display>
void QLMRegisterGroupeDisplay(QLMDisplayMakers& makers, std::string className)
{
    makers.Register(std::move(className),
                    [](QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                       void* document) -> std::unique_ptr<QLMMainWindowDisplay> {
                        auto* face = dynamic_cast<QLMContainerGroupFace*>(static_cast<QLMMainWindowGroup*>(document));
                        if (!face)
                            return nullptr;
                        return std::make_unique<Display>(window, itemId, displayId, container, *face,
                                                         face->GetGroup());
                    });
}
