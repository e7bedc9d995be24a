// The "Synchro" page: synchronisation of quotes, delivery notes and invoices
// with other workstations on or off, where the next piece numbers come from
// (the local counters of "Factures", a shared counter file, an online
// counter), and the settings file beside the group: this workstation's
// number, the next file index and the channels, one a remote workstation.
//
// The page keeps its own copy of the channels between loading and saving,
// and the file reference of the shared counter file it uses: "Créer" and
// "Choisir" write the reference into the group at once, the record names
// it once the page is saved, and a reference the page made and then gave up
// is removed from the group. The counters dialog writes its numbers at
// once through SaveCounters, whether or not the page is saved: those the
// user changed, the others as the workstations left them meanwhile.
//
// Limits, checked only while synchronisation is ticked: the workstation's
// number 1 to 99 and the file index 1 to 99999, as the event files' names
// carry two and five digits; the channel's number strictly positive.
#pragma once

#include "core/CPArray_T.h"
#include "group/QLMProSynchroChannelInfos.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/CPFormViewWithData_T.h"

class CPFormViewBox;
class CPFormViewButton;
class CPFormViewCheckBox;
class CPFormViewMinMaxLongField;
class CPFormViewPopUpButton;
class CPFormViewPosLongField;
class CPFormViewRadioButton;
class CPFormViewStaticText;
class CPFormViewTextField;
class QLMCompteurPiecesDialog;
class QLMUserPreferences;

class QLMUserPrefsSynchroFormView : public CPFormViewWithDataOwner_T<QLMUserPreferences, QLMUserSynchroPrefs> {
public:
    enum : int16_t { kSourceOnline = 1, kSourceSharedFile = 2 };

    QLMUserPrefsSynchroFormView(QLMUserPreferences& group, CPWindow* window, CPPaneContainer* container,
                                int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                uint64_t autoresize, CPFormView* ownerForm);

    ~QLMUserPrefsSynchroFormView() override;

    // Every value passes while synchronisation is off.
    bool ValidateItems(StringPtr message) override;
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    void LoadFromRecord(const QLMUserSynchroPrefs& record) override;
    void SaveToRecord(QLMUserSynchroPrefs& record) override;
    void InitData(QLMUserSynchroPrefs& record) override { InitQLMUserSynchroPrefs(record); }

    void ShowChannel(const QLMProSynchroChannelInfos& channel);
    void StoreChannelItems(QLMProSynchroChannelInfos& channel);
    void ClearChannelItems();
    // From the counters dialog: writes the numbers to the online counter
    // (source 1) or the shared counter file (2); any other source does nothing.
    void SaveCounters(int16_t source, int32_t devis, int32_t bl, int32_t facture);

    // The counters dialog went.
    void CountersDialogGone(QLMCompteurPiecesDialog* dialog);
    QLMCompteurPiecesDialog* GetCountersDialog() const { return fCounters; }

    ResID GetFileRef() const { return fFileRef; }
    int16_t GetSelectedChannel() const { return fSelected; }
    const CPArray_T<QLMProSynchroChannelInfos>& GetChannels() const { return fChannels; }
    CPFormViewItem* GetItem(int32_t id) const;

private:
    void EnableItems();
    void AddChannel();
    void RemoveChannel();
    void ChooseChannelFolder();
    void ChooseChannel(int16_t item);
    void MakeSharedFile(bool create);
    void EditSharedCounters();
    void EditOnlineCounters();
    void NewOnlineCode();
    void OnlineCode(StringPtr out) const;
    void OpenCounters(ConstStringPtr title, int16_t source, int32_t devis, int32_t bl, int32_t facture);

    int32_t fBase = 1;
    int32_t fIndex = 1;
    CPArray_T<QLMProSynchroChannelInfos> fChannels;
    ResID fFileRef = 0;
    int16_t fSelected = 0;
    QLMCompteurPiecesDialog* fCounters = nullptr;
    int32_t fCountersShown[3] = {}; // quote, delivery note, invoice, as the counters dialog opened

    CPFormViewCheckBox* fOn;
    CPFormViewRadioButton* fLocal;
    CPFormViewRadioButton* fShared;
    CPFormViewButton* fCreate;
    CPFormViewButton* fChoose;
    CPFormViewButton* fEditShared;
    CPFormViewRadioButton* fOnline;
    CPFormViewTextField* fCode;
    CPFormViewButton* fNewCode;
    CPFormViewButton* fEditOnline;
    CPFormViewMinMaxLongField* fBaseField;
    CPFormViewMinMaxLongField* fIndexField;
    CPFormViewPopUpButton* fChannelMenu;
    CPFormViewButton* fAdd;
    CPFormViewButton* fRemove;
    CPFormViewBox* fChannelBox;
    CPFormViewTextField* fName;
    CPFormViewPosLongField* fNumber;
    CPFormViewCheckBox* fReceiveOnly;
    CPFormViewStaticText* fFolder;
    CPFormViewButton* fChooseFolder;
};
