// The strip of saved simulations above a form: up to ten slots, each with a
// title button that recalls its simulation, a button that stores the form's
// current values into it and one that deletes it; "Enregistrer" saves the
// values under a new name. The display that shows the strip gives the form
// and the store of simulations, neither owned.
#pragma once

#include "core/CPCommandHandler.h"
#include "ui/CPImageView.h"

#include <array>
#include <memory>
#include <string>

class CPButton;
class CPImageButton;
class CPStaticText;

// The values of a form, as the form gives and takes them.
class QLMMainWindowDataForm {
public:
    virtual ~QLMMainWindowDataForm() = default;
    virtual std::string GetValues() const = 0;
    virtual void LoadValues(const std::string& values) = 0;
    virtual void Refresh() = 0;
};

// Named simulations, numbered from 1.
class QLMMainWindowDataStore {
public:
    virtual ~QLMMainWindowDataStore() = default;
    virtual int16_t CountSimulations() const = 0;
    // Mac Roman.
    virtual std::string GetSimulationName(int16_t n) const = 0;
    virtual void DeleteSimulation(int16_t n) = 0;
    // The new simulation's number.
    virtual int16_t AddSimulation(const std::string& name, const std::string& values) = 0;
    virtual void StoreSimulation(int16_t n, const std::string& values) = 0;
    virtual std::string GetSimulationValues(int16_t n) const = 0;
};

class QLMMainWindowDataView : public CPImageView, public CPCommandHandler {
public:
    static constexpr int16_t kSlots = 10;
    static constexpr CPCommandID kRecall = 99, kMemorise = 199, kDelete = 299, kSaveAs = 999;

    QLMMainWindowDataView(QLMMainWindowDataForm& form, QLMMainWindowDataStore& store, CPWindow* window,
                          CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                          int16_t height, uint64_t autoresize);
    ~QLMMainWindowDataView() override;

    // Every command is handled: 100-109 recall, 200-209 memorise, 300-309
    // delete (n = the last two digits + 1), 999 save under a new name.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // Shows the slots of the stored simulations (ten at most), the caption
    // only when there is none, and the selected one's title with a tick.
    void Refresh();

    int16_t GetSelected() const { return fSelected; }
    CPButton& GetTitleButton(int16_t slot) const { return *fSlots[size_t(slot - 1)].title; }
    CPImageButton& GetSaveButton(int16_t slot) const { return *fSlots[size_t(slot - 1)].save; }
    CPImageButton& GetDeleteButton(int16_t slot) const { return *fSlots[size_t(slot - 1)].remove; }
    CPButton& GetSaveAsButton() const { return *fSaveAs; }
    CPStaticText& GetCaption() const { return *fCaption; }

private:
    struct Slot {
        std::unique_ptr<CPButton> title;
        std::unique_ptr<CPImageButton> save;
        std::unique_ptr<CPImageButton> remove;
    };

    QLMMainWindowDataForm& fForm;
    QLMMainWindowDataStore& fStore;
    int16_t fSelected = 0;
    std::array<Slot, kSlots> fSlots;
    std::unique_ptr<CPButton> fSaveAs;
    std::unique_ptr<CPStaticText> fCaption;
};
