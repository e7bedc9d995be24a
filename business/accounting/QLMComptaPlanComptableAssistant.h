// The two one-page assistants of the chart of accounts exchanged with the
// accountant's program, started from the chart's table. Each starts from the
// group's stored settings and stores them back when it finishes, even when a
// later dialog is cancelled or the file turns out unreadable. The import
// page chooses the layout and the two options, then the file; the export
// page the layout, then (for "Texte PC") the columns and the file.
#pragma once

#include "core/CPFilePath.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "ui/CPAssistantFormItem.h"

#include <vector>

class QLMUserPreferences;

// The layouts each page offers, in its order ("Ciel Mac", "EBP", "CEGI",
// "Coala" for the export alone, "Texte PC").
std::vector<uint8_t> QLMPlanComptableCodes(bool export_);
// The code of the button on for a stored code: "Ciel Mac" below 2, the
// code itself when the page offers it, none (0) else.
uint8_t QLMPlanComptableShownCode(bool export_, uint8_t stored);

// What both assistants keep: the group and their copy of its settings; one
// page, whose "Suite" finishes.
template <class Infos>
class QLMPlanComptableAssistantForm_T : public CPAssistantForm {
public:
    QLMPlanComptableAssistantForm_T(QLMUserPreferences& group, const Infos& infos, ConstStringPtr title)
        : CPAssistantForm(nullptr, title), fGroupDoc(group), fInfos(infos)
    {
    }

    bool GetNextPage(int16_t& page) override
    {
        page = -1;
        return true;
    }
    Infos& GetInfos() { return fInfos; }

protected:
    QLMUserPreferences& fGroupDoc;
    Infos fInfos;
};

class QLMComptaImportPlanComptableAssistantForm : public QLMPlanComptableAssistantForm_T<QLMImportComptableInfos> {
public:
    QLMComptaImportPlanComptableAssistantForm(QLMUserPreferences& group, const QLMImportComptableInfos& infos);
    // Opens on page 1 with the group's settings (the defaults where it has none).
    static QLMComptaImportPlanComptableAssistantForm* Start(QLMUserPreferences& group, bool modal = true);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    void Finish(bool ok) override;
    void SetFile(const CPFileSpec& file) { fFile = file; }

private:
    CPFileSpec fFile;
};

class QLMComptaExportPlanComptableAssistantForm : public QLMPlanComptableAssistantForm_T<QLMExportComptableInfos> {
public:
    QLMComptaExportPlanComptableAssistantForm(QLMUserPreferences& group, const QLMExportComptableInfos& infos);
    static QLMComptaExportPlanComptableAssistantForm* Start(QLMUserPreferences& group, bool modal = true);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    void Finish(bool ok) override;
};

// The layout buttons of a page, one group, in the page's order.
class QLMPlanComptableFormatButtons {
public:
    // Adds the buttons below the page's items so far.
    void Build(CPAssistantFormPanel* page, bool export_, uint8_t stored);
    // The code of the button that is on; the stored code when none is.
    uint8_t GetCode(uint8_t stored) const;
    CPAssistantFormRadioBtn* GetButton(uint8_t code) const;

private:
    std::vector<uint8_t> fCodes;
    std::vector<CPAssistantFormRadioBtn*> fButtons;
};

class QLMComptaImportPlanComptableAssistantPanel : public CPAssistantFormPanel {
public:
    explicit QLMComptaImportPlanComptableAssistantPanel(QLMComptaImportPlanComptableAssistantForm& form);

    // "Suite" stores the page, then asks for the file: cancelled, the page stays.
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    const QLMPlanComptableFormatButtons& GetFormats() const { return fFormats; }
    CPAssistantFormCheckBox* GetUpdateBox() const { return fUpdate; }
    CPAssistantFormCheckBox* GetCreateTvaBox() const { return fCreateTva; }

private:
    QLMComptaImportPlanComptableAssistantForm& fForm;
    QLMPlanComptableFormatButtons fFormats;
    CPAssistantFormCheckBox* fUpdate;
    CPAssistantFormCheckBox* fCreateTva;
};

class QLMComptaExportPlanComptableAssistantPanel : public CPAssistantFormPanel {
public:
    explicit QLMComptaExportPlanComptableAssistantPanel(QLMComptaExportPlanComptableAssistantForm& form);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    const QLMPlanComptableFormatButtons& GetFormats() const { return fFormats; }

private:
    QLMComptaExportPlanComptableAssistantForm& fForm;
    QLMPlanComptableFormatButtons fFormats;
};
