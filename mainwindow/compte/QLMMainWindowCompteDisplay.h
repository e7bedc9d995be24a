// The base of every display of one open account: the account it shows, the
// menus "Groupe" (1000) and "Compte" (2000) it puts in the menu bar, and the
// account view commands of those menus, which show another display of the
// current account. The template joins a content (the account module or list
// the display is, its first base): the commands the account display and its
// sub-display leave go to the content, and so do the keys; the view commands
// the content leaves, to the account.
#pragma once

#include "app/QLMMainWindowDisplay.h"
#include "app/QLMContainerFaces.h"

#include <memory>
#include <string>

class CPResourceSet;
class QLMCompte;
class QLMDisplayMakers;
class QLMMainWindowCompte;

class QLMMainWindowCompteDisplay : public QLMMainWindowDisplay {
public:
    static constexpr int16_t kGroupMenu = 1000;
    static constexpr int16_t kCompteMenu = 2000;
    // The menu bar's menu before which the displays insert theirs.
    static constexpr int16_t kMenusBefore = 3;
    static constexpr int16_t kEditMenu = 2;
    static constexpr int16_t kEditMenuDefinition = 130;

    // The face is the window's account (the display's document), the account its document.
    QLMMainWindowCompteDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                               QLMMainWindowCompte& face, QLMCompte& compte);

    QLMCompte& GetDisplayCompte() const { return fCompte; }
    QLMMainWindowCompte& GetCompteFace() const { return fFace; }
    // The account's module display records ('MODD'), or null.
    CPResourceSet* GetModuleDisplaySet() const;

    // The account file's name without its extension.
    void GetTitle(StringPtr out) const override;
    // Every menu from 128 up (and any whose id cannot be read) goes, menus 1
    // and 2 are filled again, then "Groupe" and "Compte" before menu 3.
    void InstallMenus() override;
    // "Compte", then "Groupe".
    void RemoveMenus() override;
    // Makes the group entry the window's current entry, selected.
    virtual void ShowGroupInSidebar();
    // Makes the account's entry the window's current one (letting it show its
    // display first when asked), then shows displayId; nothing when the
    // window's group does not list the account. The window replaces this
    // display: nothing of it may be touched after.
    void ShowCompteDisplay(int16_t displayId, bool entryShowsDisplay);
    // The account view commands, then the sub-display's.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    // Whether the command's execution shows another display in the window, this one then deleted.
    static bool ReplacesDisplay(CPCommandID command);
    // An account view command whose status is answered here and whose execution is passed on, run by the
    // account; false for any other, or when the account does not run it.
    bool RunLeftToCompte(CPCommandID command);

protected:
    // The account's menus, then menu 2 from the display's "Édition" and its own menu before menu 3.
    void InstallDisplayMenus(int16_t editDefinition, int16_t menu);
    // Menu 2 from the standard "Édition" (130), the display's own menu removed, then the account's.
    void RemoveDisplayMenus();
    // Menu 2 filled again from a definition.
    static void RefillEditMenu(int16_t definition);

private:
    QLMMainWindowCompte& fFace;
    QLMCompte& fCompte;
    int32_t fGroupMenuRef = 0;
    int32_t fCompteMenuRef = 0;
    int32_t fDisplayMenuRef = 0;
};

// A display of one account over its content, usually the display itself
// seen as its first base.
template <class Content>
class QLMMainWindowCompteDisplay_T : public QLMMainWindowDisplay_T<Content, QLMMainWindowCompteDisplay> {
public:
    QLMMainWindowCompteDisplay_T(Content* content, QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                 CPPane& container, QLMMainWindowCompte& face, QLMCompte& compte)
        : QLMMainWindowDisplay_T<Content, QLMMainWindowCompteDisplay>(content, window, itemId, displayId, container,
                                                                      face, compte)
    {
    }

    // What the content leaves of the view commands enabled here goes to the account ("Préférences du compte…"
    // of a detail list, which does not reach its account).
    bool ExecuteCommand(CPCommandID command) override
    {
        return QLMMainWindowDisplay_T<Content, QLMMainWindowCompteDisplay>::ExecuteCommand(command) ||
               this->RunLeftToCompte(command);
    }

    // The content's key table.
    bool HandleKey(const CPKeyEvent& event) override
    {
        Content* content = this->GetContent();
        if (!content)
            return false;
        const bool own = dynamic_cast<const QLMMainWindowDisplay*>(content) == this;
        // A content whose keys take another form translates them in its display.
        if constexpr (requires(Content& c, const CPKeyEvent& e) { c.Content::HandleKey(e); })
            return own ? content->Content::HandleKey(event) : content->HandleKey(event);
        else
            return false;
    }
};

// The same for a display built into the lower pane of another display.
template <class Content>
class QLMMainWindowRudavaRubDisplay_T : public QLMMainWindowCompteDisplay_T<Content> {
public:
    using QLMMainWindowCompteDisplay_T<Content>::QLMMainWindowCompteDisplay_T;
};

// Registers the maker of an account display under its class name: the
// display gets the window's account face and the account behind it; a face
// without its document behind it gets no display.
template <class Display>
void QLMRegisterCompteDisplay(QLMDisplayMakers& makers, std::string className)
{
    makers.Register(std::move(className),
                    [](QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                       void* document) -> std::unique_ptr<QLMMainWindowDisplay> {
                        auto* face = dynamic_cast<QLMContainerCompteFace*>(static_cast<QLMMainWindowCompte*>(document));
                        if (!face)
                            return nullptr;
                        return std::make_unique<Display>(window, itemId, displayId, container, *face,
                                                         face->GetCompte());
                    });
}
