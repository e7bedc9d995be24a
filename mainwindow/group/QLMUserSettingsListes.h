// The group's settings lists of currencies, payment modes and colours: each a
// group data viewer over its group set, with its schema and a provider that
// shows the list's own columns. Renaming a payment mode can reach every
// account of the group, which each keep their own copy of the modes; the
// currencies and the colours never touch the accounts. The two list views of
// the modes and the colours draw the colour column as a swatch.
#pragma once

#include "group/QLMUserDataViewer.h"
#include "group/QLMUserResourceHandler.h"
#include "ui/dataviewer/CPDataViewerListView.h"

#include <memory>

class CPDataStructure;
class CPResourceSet;

class QLMUserSettingsListe : public QLMUserDataViewer {
public:
    ~QLMUserSettingsListe() override;

    // The provider and the schema (both kept by the list), then the header's columns.
    virtual void SetDataProvider();
    CPDataViewerResourceProvider& GetProvider() const { return *fProvider; }
    CPResourceSet& GetSet() const;
    // The name of the list's set, the menu's title ("Paramètres" takes it).
    StringPtr GetLabel(StringPtr out) const;

protected:
    QLMUserSettingsListe(QLMUserPreferences& group, bool propagate, ResID pageSetupId, ResID displayPrefsId,
                         ResID layoutId);
    // Called by the derived constructor: the list owns both.
    void SetParts(std::unique_ptr<CPDataStructure> structure, std::unique_ptr<CPDataViewerResourceProvider> provider);

private:
    std::unique_ptr<CPDataStructure> fStructure;
    std::unique_ptr<CPDataViewerResourceProvider> fProvider;
};

// The currencies: "Nom", "Taux", "Base", "Monnaie", "Symbol" and "Tri".
class QLMUserDevisesListe : public QLMUserSettingsListe {
public:
    explicit QLMUserDevisesListe(QLMUserPreferences& group);
};

// The payment modes: the name and "Tri"; a renamed mode goes to the accounts when the user says so.
class QLMUserModesListe : public QLMUserSettingsListe {
public:
    explicit QLMUserModesListe(QLMUserPreferences& group);
    ~QLMUserModesListe() override;

    // Asks the new name; the accounts follow (opened and closed again) when the user agrees.
    bool RenameItemWithId(unsigned long long id) override;
    // In one account: renames its mode of that name, or moves its uses to its namesake of the new name.
    void RenameInCompte(const void* record, ConstStringPtr oldName, ConstStringPtr newName,
                        QLMCompte& compte) override;
    void UpdateRecordInCompte(ResID id, ConstStringPtr name, QLMCompte& compte, bool add, bool update) override;
    void DeleteFromCompte(ConstStringPtr name, QLMCompte& compte) override;
    StringPtr GetRecordName(ResID id, StringPtr out) override;

    QLMUserModeHandler& GetHandler() const { return *fHandler; }

private:
    std::unique_ptr<QLMUserModeHandler> fHandler;
};

// The colours: the name and the swatch.
class QLMUserColorsListe : public QLMUserSettingsListe {
public:
    explicit QLMUserColorsListe(QLMUserPreferences& group);
};

// The list views of the modes and the colours: no focus ring, the group's
// "Effet listing" as the alternating background, the colour column drawn.
class QLMUserSettingsListView : public CPDataViewerListView {
public:
    QLMUserSettingsListView(QLMUserDataViewer& list, CPWindow* window, CPPaneContainer* parent, int32_t id,
                            int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

protected:
    QLMUserPreferences& GetGroup() const { return fGroup; }
    // The colour of a colour number (0 to 31) and its name; false for another number.
    bool GetColor(int32_t number, RGBColor& color, StringPtr name) const;
    // -1 outside the lines.
    ResID GetIdAtLine(int32_t line) const;

private:
    QLMUserPreferences& fGroup;
};

class QLMUserModesListView : public QLMUserSettingsListView {
public:
    static constexpr CPListHeaderColumnID kColorColumn = 16;
    using QLMUserSettingsListView::QLMUserSettingsListView;

    // The colour column: the colour's name for a valid number.
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;
};

class QLMUserColorsListView : public QLMUserSettingsListView {
public:
    static constexpr CPListHeaderColumnID kColorColumn = 2;
    using QLMUserSettingsListView::QLMUserSettingsListView;

    // The colour column: the name of the line's own colour.
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    // The colour column is a swatch only.
    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;
};
