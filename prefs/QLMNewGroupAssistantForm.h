// The new-group assistant: five pages that set a group up: a welcome, the
// group's preferences dialog on its "Identité" tab, then its currencies,
// categories and VAT rates, each offered as the model files of a folder of
// "Modèles" that the page's add button imports into the group at once.
// On closing, a group without accounts offers to create a first one.
#pragma once

#include "ui/CPAssistantForm.h"

#include <functional>

class QLMUserPreferences;

class QLMNewGroupAssistantForm : public CPAssistantForm {
public:
    // models: the folder of "Modèles" of a kind (1 currencies, 2 categories,
    // 15 VAT rates); firstCompte: what "Oui" to a first account runs.
    QLMNewGroupAssistantForm(QLMUserPreferences& group, std::function<bool(int16_t, CPFileSpec&)> models,
                             std::function<void()> firstCompte);

    void Finish(bool ok) override;
    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;
    // "Fin" on the VAT rates' page finishes with OK, the rates added or not.
    bool FinishesOnLastPage() const override { return true; }

    QLMUserPreferences& GetGroup() const { return fGroup; }
    bool GetModelFolder(int16_t kind, CPFileSpec& out) const { return fModels && fModels(kind, out); }

private:
    QLMUserPreferences& fGroup;
    std::function<bool(int16_t, CPFileSpec&)> fModels;
    std::function<void()> fFirstCompte;
};

// Opens the assistant modally on the group; it deletes itself when it closes.
void RunNewGroupAssistant(QLMUserPreferences& group, std::function<bool(int16_t, CPFileSpec&)> models,
                          std::function<void()> firstCompte);
