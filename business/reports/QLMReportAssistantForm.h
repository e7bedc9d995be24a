// The one-page parameter assistants of the group's four reports (fees paid,
// totals by category, totals by third party, VAT justification): the period
// and, but for the fees, the date the report goes by, from the group's
// stored parameters. "Suite" waits for both dates and hands the parameters,
// with the accounts of the `pro` flag, to the owner.
#pragma once

#include "group/QLMUserDevisesUpdater.h"
#include "group/QLMUserPreferences.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "ui/CPAssistantForm.h"

class CPAssistantFormDateEditText;
class CPAssistantFormRadioBtn;

// What tells one report's page from another's (items of its string list).
struct QLMReportAssistantLayout {
    int16_t strings;      // 652 categories, 653 third parties, 655 VAT, 656 fees
    int16_t titleHeight;  // of the page title
    int16_t question;     // "Indiquez la période :"…
    int16_t optionTitle;  // 0: no option (the fees)
    int16_t firstOption;  // its two radio buttons
    int16_t secondOption;
    bool optionIsFirst;   // the option byte is the first button's state (VAT), else the second's
    int16_t preview;      // "Cliquez sur Suite pour générer un aperçu."
};

// The form over one record type; the page reads and writes the record
// through these. Every record keeps its option in its last byte.
class QLMReportAssistantForm : public CPAssistantForm {
public:
    QLMReportAssistantForm(QLMUserPreferences& group, const QLMReportAssistantLayout& layout);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;

    const QLMReportAssistantLayout& GetLayout() const { return fLayout; }
    QLMUserPreferences& GetGroup() const { return fGroup; }
    virtual CPDate GetStart() = 0;
    virtual CPDate GetEnd() = 0;
    virtual uint8_t GetOption() = 0;
    // Always the accounts with the `pro` flag.
    virtual void Store(CPDate start, CPDate end, uint8_t option) = 0;

private:
    QLMUserPreferences& fGroup;
    QLMReportAssistantLayout fLayout;
};

template <class Infos>
class QLMReportAssistantForm_T : public QLMReportAssistantForm, public CPDialogOwned_T<Infos> {
public:
    using Getter = void (QLMUserPreferences::*)(Infos&) const;

    QLMReportAssistantForm_T(QLMUserPreferences& group, CPDialogOwner_T<Infos>* owner, int16_t returnId,
                             const QLMReportAssistantLayout& layout, Getter stored)
        : QLMReportAssistantForm(group, layout), CPDialogOwned_T<Infos>(owner, returnId)
    {
        // The group's record replaces the whole record.
        (group.*stored)(this->fParams);
    }
    CPDate GetStart() override { return this->fParams.Get(Infos::debut); }
    CPDate GetEnd() override { return this->fParams.Get(Infos::fin); }
    uint8_t GetOption() override { return this->fParams.Bytes()[kOptionByte]; }
    void Store(CPDate start, CPDate end, uint8_t option) override
    {
        this->fParams.Set(Infos::debut, start);
        this->fParams.Set(Infos::fin, end);
        this->fParams.Set(Infos::whichRudavar, uint8_t(1));
        this->fParams.Bytes()[kOptionByte] = option;
    }
    void Finish(bool ok) override
    {
        // The owner hears of it once the assistant has closed.
        CPDialogOwnedStackReturn_T<Infos> answer(this->fDialogOwner, this->fParams, this->fKind, ok);
        CPAssistantForm::Finish(ok);
    }

private:
    static constexpr size_t kOptionByte = 9;
    static_assert(sizeof(Infos) == kOptionByte + 1);
};

class QLMReportAssistantFormPanel : public CPAssistantFormPanel {
public:
    explicit QLMReportAssistantFormPanel(QLMReportAssistantForm& form);
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

private:
    void UpdateNext();

    QLMReportAssistantForm& fForm;
    CPAssistantFormDateEditText* fStart;
    CPAssistantFormDateEditText* fEnd;
    CPAssistantFormRadioBtn* fFirst = nullptr;
    CPAssistantFormRadioBtn* fSecond = nullptr;
};

// The displays pass the return id 1.
class QLMHonorairesReportAssistantForm : public QLMReportAssistantForm_T<QLMHonorairesReportInfos> {
public:
    QLMHonorairesReportAssistantForm(QLMUserPreferences& group, CPDialogOwner_T<QLMHonorairesReportInfos>* owner,
                                     int16_t returnId);
};

class QLMCategoriesReportAssistantForm : public QLMReportAssistantForm_T<QLMCategoriesReportInfos> {
public:
    QLMCategoriesReportAssistantForm(QLMUserPreferences& group, CPDialogOwner_T<QLMCategoriesReportInfos>* owner,
                                     int16_t returnId);
};

class QLMTiersReportAssistantForm : public QLMReportAssistantForm_T<QLMTiersReportInfos> {
public:
    QLMTiersReportAssistantForm(QLMUserPreferences& group, CPDialogOwner_T<QLMTiersReportInfos>* owner,
                                int16_t returnId);
};

class QLMTVAReportAssistantForm : public QLMReportAssistantForm_T<QLMTVAReportInfos> {
public:
    QLMTVAReportAssistantForm(QLMUserPreferences& group, CPDialogOwner_T<QLMTVAReportInfos>* owner,
                              int16_t returnId);
};

// Each runs its assistant modally from page 1, with the return id 1.
void QLMRunHonorairesReportAssistant(QLMUserPreferences& group, CPDialogOwner_T<QLMHonorairesReportInfos>* owner);
void QLMRunCategoriesReportAssistant(QLMUserPreferences& group, CPDialogOwner_T<QLMCategoriesReportInfos>* owner);
void QLMRunTiersReportAssistant(QLMUserPreferences& group, CPDialogOwner_T<QLMTiersReportInfos>* owner);
void QLMRunTVAReportAssistant(QLMUserPreferences& group, CPDialogOwner_T<QLMTVAReportInfos>* owner);
