// The button bar of preference windows: "Par défaut" (804), "Revenir" (803)
// and "Enregistrer" (800) from right to left along its top, each sending its
// command to the supervisor, over the toolbar background stretched across
// the whole bar.
#pragma once

#include "ui/CPView.h"

class CPBroadcaster;
class CPButton;
class CPCommandHandler;

class QLMPrefsButtonsView : public CPView {
public:
    // The buttons hear the broadcaster's command changes when one is given.
    QLMPrefsButtonsView(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPWindow* window,
                        CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                        int16_t height, uint64_t autoresize);
    // Takes out and deletes the buttons: defaults, revert, save.
    ~QLMPrefsButtonsView() override;

    void Draw(CPGraphicEnv& env, const Rect& area) override;

    CPCommandHandler* GetSupervisor() const { return fSupervisor; }
    CPButton* GetSaveButton() const { return fSave; }
    CPButton* GetRevertButton() const { return fRevert; }
    CPButton* GetDefaultsButton() const { return fDefaults; }

private:
    CPCommandHandler* fSupervisor;
    CPButton* fSave;
    CPButton* fRevert;
    CPButton* fDefaults;
};
