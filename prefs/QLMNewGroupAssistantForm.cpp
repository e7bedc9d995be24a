#include "prefs/QLMNewGroupAssistantForm.h"

#include "core/CPAlerts.h"
#include "core/CPArray_T.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsText.h"
#include "prefs/QLMUserPrefsTabFormView.h"
#include "records/QLMReferenceDataStructures.h"
#include "records/QLMTiersDataStructure.h"
#include "storage/CPFileStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPTabCrStream.h"
#include "ui/CPAssistantFormItem.h"
#include "ui/CPCursorStack.h"
#include "ui/CPPeerFactory.h"

#include <memory>
#include <string>

namespace {

constexpr int16_t kStepCount = 4;
constexpr int16_t kIdentityPageCode = 1;

// "Étape ^1 sur ^2 : …" of the page.
void StepTitle(int16_t item, int16_t step, StringPtr out)
{
    CPGetIndString(kAssistantTexts, item, out);
    CPReplaceParam(out, '1', CPPString(std::to_string(step).c_str()).GetPtr());
    CPReplaceParam(out, '2', CPPString(std::to_string(kStepCount).c_str()).GetPtr());
}

class GroupPage : public CPAssistantFormPanel {
public:
    GroupPage(QLMNewGroupAssistantForm* assistant, int16_t headerHeight, int16_t titleItem, int16_t headerItem,
              int16_t step)
        : CPAssistantFormPanel(assistant, headerHeight), fAssistant(*assistant)
    {
        Str255 title;
        if (step > 0)
            StepTitle(titleItem, step, title);
        else
            CPGetIndString(kAssistantTexts, titleItem, title);
        SetAssistantTitle(title);
        SetPageTitle(QLMPrefsText(kAssistantTexts, headerItem));
    }

protected:
    QLMNewGroupAssistantForm& fAssistant;
};

class PreferencesPage : public GroupPage {
public:
    explicit PreferencesPage(QLMNewGroupAssistantForm* assistant) : GroupPage(assistant, 54, 35, 36, 1)
    {
        fButton = new CPAssistantFormButton(this, 7, 0, 200, 7, 0, 24, QLMPrefsText(kAssistantTexts, 34));
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        if (item == fButton && flag == kFormChangeClicked) {
            QLMUserPreferences& group = fAssistant.GetGroup();
            group.SetPrefsDialogTab(kIdentityPageCode);
            QLMOpenUserPrefsDialog(group);
        }
        GroupPage::HandleItemChanged(form, item, flag);
    }

private:
    CPAssistantFormButton* fButton;
};

enum class ModelKind { kDevises, kCategories, kTauxTVA };

struct ModelPageTexts {
    int16_t folderKind;
    int16_t titleItem;
    int16_t headerItem;
    int16_t headerHeight;
    const char* listTitle;
    int16_t listHeight;
    int16_t buttonItem;
    int16_t doneItem;
};
constexpr ModelPageTexts kModelPages[] = {
    {1, 37, 38, 36, "Devises", 126, 39, 42},
    {2, 43, 44, 54, "Catégories", 143, 45, 46},
    {15, 51, 52, 54, "Taux de TVA", 143, 53, 54},
};

// A list of the model files of a folder and the button that imports the chosen ones.
class ModelPage : public GroupPage {
public:
    ModelPage(QLMNewGroupAssistantForm* assistant, ModelKind kind, int16_t step)
        : GroupPage(assistant, Texts(kind).headerHeight, Texts(kind).titleItem, Texts(kind).headerItem, step),
          fKind(kind), fFiles(5)
    {
        const ModelPageTexts& texts = Texts(kind);
        if (kind == ModelKind::kDevises)
            new CPAssistantFormStaticText(this, 2, 0, 0, 10, 15, 36, QLMPrefsText(kAssistantTexts, 40));
        fList = new CPAssistantFormList(this, 1, 0, 300, 10, 15, texts.listHeight, QLMPrefsText(texts.listTitle));
        fAdd = new CPAssistantFormButton(this, 1, 0, 200, 10, 20, 24, QLMPrefsText(kAssistantTexts, texts.buttonItem));
        FillList();
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        if (item == fAdd && flag == kFormChangeClicked)
            Add();
        // When first shown the button is on, whatever the selection.
        if (flag != kFormChangeReplay) {
            int32_t line = -1;
            fAdd->SetEnabled(fList->FirstSelectedLine(line));
        }
        GroupPage::HandleItemChanged(form, item, flag);
    }

    CPAssistantFormList* GetList() const { return fList; }

private:
    static const ModelPageTexts& Texts(ModelKind kind) { return kModelPages[int(kind)]; }

    // Row r and file r + 1 name the same file: each file goes where its row is sorted in.
    void FillList()
    {
        CPFileSpec folder;
        if (fAssistant.GetModelFolder(Texts(fKind).folderKind, folder)) {
            CPFileSpec entry;
            bool isFolder = false;
            for (int32_t n = 1; CPGetFolderItem(folder, n, entry, isFolder); ++n) {
                if (isFolder || !CPIsFileVisible(entry))
                    continue;
                CPFileStream file(entry);
                if (!file.IsTextFile())
                    continue;
                Str255 name;
                file.GetNameWithoutExtension(name);
                const uint32_t position = fList->AddText(name, true);
                fFiles.InsertItemAt(position, entry);
            }
        }
        fList->DeselectAll();
        fList->SetSingleSelection(fKind == ModelKind::kCategories ? 1 : 0);
        if (fKind == ModelKind::kDevises)
            PreselectGroupDevises();
    }

    // A file whose name starts with a currency the group holds is chosen already.
    void PreselectGroupDevises()
    {
        CPResourceSet* set = fAssistant.GetGroup().GetDevisesSet();
        if (!set)
            return;
        for (int32_t row = 0; row < int32_t(fList->CountTexts()); ++row) {
            Str255 text;
            fList->GetText(row, text);
            Str255 name;
            QLMUserPreferences::DeviseCodeToText(QLMUserPreferences::DeviseTextToCode(text), name);
            while (name[0] > 0 && name[name[0]] == ' ')
                --name[0];
            fList->SelectLine(row, name[0] > 0 && set->HasNamedResource(name));
        }
    }

    std::unique_ptr<CPDataStructure> Schema(CPResourceSet& set) const
    {
        switch (fKind) {
        case ModelKind::kDevises: return std::make_unique<QLMDeviseDataStructure>(&set);
        case ModelKind::kCategories:
            return std::make_unique<QLMCategorieDataStructure>(
                &set, dynamic_cast<QLMCategoryGroup*>(&fAssistant.GetGroup()));
        case ModelKind::kTauxTVA: return std::make_unique<QLMTauxTVADataStructure>(&set);
        }
        return nullptr;
    }

    CPResourceSet* GroupSet() const
    {
        QLMUserPreferences& group = fAssistant.GetGroup();
        switch (fKind) {
        case ModelKind::kDevises: return group.GetDevisesSet();
        case ModelKind::kCategories: return group.GetCategoriesSet();
        case ModelKind::kTauxTVA: return group.GetTauxTVASet();
        }
        return nullptr;
    }

    void Add()
    {
        CPResourceSet* set = GroupSet();
        if (!set)
            return;
        const bool devises = fKind == ModelKind::kDevises;
        if (!devises)
            CPPushCursor(2);
        std::vector<uint32_t> chosen;
        int32_t line = -1;
        for (bool more = fList->FirstSelectedLine(line); more; more = fList->NextSelectedLine(line))
            chosen.push_back(uint32_t(line + 1));
        // Currencies with none chosen: every file.
        if (devises && chosen.empty())
            for (uint32_t i = 1; i <= fFiles.GetCount(); ++i)
                chosen.push_back(i);
        for (uint32_t index : chosen)
            if (index <= fFiles.GetCount())
                Import(*set, index);
        if (devises)
            CPSetCursor(1);
        else
            CPPopCursor();
        CPShowNoteFromList(kAssistantTexts, Texts(fKind).doneItem);
    }

    // A file that cannot be read or holds a refused row adds nothing and says why.
    void Import(CPResourceSet& set, uint32_t index)
    {
        CPFileSpec spec;
        fFiles.GetItem(index, spec);
        try {
            auto schema = Schema(set);
            CPFileStream file(spec);
            file.Open(kCPReadPermission);
            CPTabCrStream text(file, true);
            CPImExStructure columns(schema.get(), true);
            CPImportSetFromStream(set, text, *schema, columns, true, false);
            file.Close();
        } catch (...) {
            CPReportCaughtException();
        }
    }

    ModelKind fKind;
    CPArray_T<CPFileSpec> fFiles;
    CPAssistantFormList* fList;
    CPAssistantFormButton* fAdd;
};

} // namespace

QLMNewGroupAssistantForm::QLMNewGroupAssistantForm(QLMUserPreferences& group,
                                                   std::function<bool(int16_t, CPFileSpec&)> models,
                                                   std::function<void()> firstCompte)
    : CPAssistantForm(&group, QLMPrefsText(kAssistantTexts, 31)), fGroup(group), fModels(std::move(models)),
      fFirstCompte(std::move(firstCompte))
{
}

CPAssistantFormPanel* QLMNewGroupAssistantForm::CreatePage(int16_t page)
{
    switch (page) {
    case 1: return new GroupPage(this, 54, 32, 33, 0);
    case 2: return new PreferencesPage(this);
    case 3: return new ModelPage(this, ModelKind::kDevises, 2);
    case 4: return new ModelPage(this, ModelKind::kCategories, 3);
    case 5: return new ModelPage(this, ModelKind::kTauxTVA, 4);
    default: return nullptr;
    }
}

bool QLMNewGroupAssistantForm::GetNextPage(int16_t& page)
{
    if (page < 1 || page > 4)
        return false;
    ++page;
    return true;
}

bool QLMNewGroupAssistantForm::GetPreviousPage(int16_t& page)
{
    if (page < 2 || page > 5)
        return false;
    --page;
    return true;
}

void QLMNewGroupAssistantForm::Finish(bool ok)
{
    QLMUserPreferences& group = fGroup;
    const std::function<void()> firstCompte = fFirstCompte;
    CPAssistantForm::Finish(ok);
    if (group.GetCompteCount() == 0 && CPAskYesNo(QLMPrefsText("Souhaitez-vous créer un premier compte maintenant ?")) &&
        firstCompte)
        firstCompte();
}

void RunNewGroupAssistant(QLMUserPreferences& group, std::function<bool(int16_t, CPFileSpec&)> models,
                          std::function<void()> firstCompte)
{
    auto* assistant = new QLMNewGroupAssistantForm(group, std::move(models), std::move(firstCompte));
    assistant->Open(true);
}
