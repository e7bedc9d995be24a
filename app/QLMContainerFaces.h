// The open group and accounts as the main windows see them: each face
// answers the window's questions from its document and passes the
// document's own messages on as its own.
#pragma once

#include "app/QLMMainWindowServices.h"
#include "app/QLMMainWindowWebDisplay.h"

class QLMCompte;
class QLMUserPreferences;

class QLMContainerGroupFace : public QLMMainWindowGroup, public QLMMainWindowShopSite, public CPListener {
public:
    explicit QLMContainerGroupFace(QLMUserPreferences& group);
    ~QLMContainerGroupFace() override;

    QLMUserPreferences& GetGroup() const { return fGroup; }
    // Stops passing the group's messages on, before the group goes; the face
    // lives on until the windows have let go of it.
    void Detach();

    void GetFileName(StringPtr out) const override;
    std::string GetShopAddress() const override;
    int16_t GetCompteCount() const override;
    bool GetCompteIdAt(int16_t position, ResID& out) const override;
    bool GetCompteFileSpec(int16_t position, CPFileSpec& out, bool ask) override;
    bool GetCompteIdOfCompte(const QLMMainWindowCompte& compte, ResID& out) const override;
    QLMMainWindowCompte* OpenCompteAt(int16_t position) override;
    bool GetCompteIndexById(ResID id, int16_t& position) const override;
    QLMMainWindowCompte* FindOpenCompte(int16_t position) override;
    // Record 128 of the module display preferences: flag 1, then the position.
    bool GetLeftSplitterPosition(int32_t& out) const override;
    void SetLeftSplitterPosition(int32_t position) override;
    // The first byte of the shop settings.
    bool HasShop() const override;
    int16_t CountFilterSheets() const override;
    bool GetFilterSheetAt(int16_t index, ResID& id, StringPtr name) const override;
    // Record 10039 of the group's preferences.
    bool ReadOutlineState(CPHierViewItemStates& out) const override;
    void WriteOutlineState(CPHierViewItemStates& states) override;
    bool GetFileSpec(CPFileSpec& out) const override;
    bool HasLinkedFactures(int16_t position) const override;
    void RemoveCompte(int16_t position, bool unlinkFactures) override;
    void OpenAllRudavarFor(int16_t use) override;
    void HoldOpeningTries() override;
    void ReleaseOpeningTries() override;

    void ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* data) override;

    // Finds the face of an account document (set by the container).
    using FaceFinder = QLMMainWindowCompte* (*)(void* context, QLMCompte& compte);
    void SetFaceFinder(FaceFinder finder, void* context)
    {
        fFinder = finder;
        fContext = context;
    }

private:
    QLMUserPreferences& fGroup;
    bool fDetached = false;
    FaceFinder fFinder = nullptr;
    void* fContext = nullptr;
};

class QLMContainerCompteFace : public QLMMainWindowCompte, public CPListener {
public:
    explicit QLMContainerCompteFace(QLMCompte& compte);
    ~QLMContainerCompteFace() override;

    QLMCompte& GetCompte() const { return fCompte; }

    void GetName(StringPtr out) const override;
    void GetFileSpec(CPFileSpec& out) const override;
    bool HasTitres() const override;
    uint8_t GetKind() const override;
    bool GetFilterSheetNames(std::vector<std::string>& out) const override;
    // Record 10039 of the account's preferences.
    bool ReadOutlineState(CPHierViewItemStates& out) const override;
    void WriteOutlineState(CPHierViewItemStates& states) override;
    void ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* data) override;

private:
    QLMCompte& fCompte;
};
