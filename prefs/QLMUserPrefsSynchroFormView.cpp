/*
 * Edits how the group numbers its documents and how it exchanges files with other workstations.
 * Loading fills the items from the record and the channels from the synchronisation file; editing
 * then works on the page's own copies until a save writes the settings and the record back. The
 * channel menu and fChannels must stay in step, entry for entry, and fSelected is the 1-based
 * position of the channel shown in both, 0 for none. What is typed for a channel sits in the items
 * until it is stored into fChannels, which has to happen before another channel is shown. The
 * piece counters go another way: their dialog's values are written at once to the shared file or
 * the online service.
 */
#include "prefs/QLMUserPrefsSynchroFormView.h"

#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPFilePath.h"
#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "prefs/QLMCompteurPiecesDialog.h"
#include "prefs/QLMPrefsItems.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

#include <cstring>
#include <string>

namespace {

// Shared by the three numbering buttons, which makes them one choice.
constexpr int16_t kRadioGroup = 1;
constexpr OSType kTextType = CPFourCC("TEXT");
// Event file names carry the workstation's number in two digits and the index in five.
constexpr int32_t kMaxBase = 99;
constexpr int32_t kMaxIndex = 99999;

// These values are written to the record as the numbering method, so renumbering them would change
// the meaning of records already saved.
enum Source : uint8_t { kLocal = 0, kSharedFile = 1, kOnline = 2 };

void ShowAlert(const char* utf8) { CPShowAlert(QLMPrefsText(utf8)); }

// The button goes on the line of the item built before it, so the order of the calls in the
// constructor is the order on screen.
CPFormViewButton* MakeButton(CPFormView* form, CPFormViewItemsArranger* box, const char* title, int32_t id,
                             int16_t left, int16_t width)
{
    return new CPFormViewButton(form, box, false, QLMPrefsText(title), id, left, kFormTopSameLine, width,
                                kFormSizeDefault, 12);
}

// "Réglage de synchronisation avec ^1", or without a name.
void SetChannelTitle(CPFormViewBox* box, ConstStringPtr name)
{
    // Null and empty differ: null gives the plain title, while an empty name still goes through
    // the "^1" form. The name "Poste 2" gives "Réglage de synchronisation avec Poste 2".
    if (!name) {
        box->SetTitle(QLMPrefsText("Réglage de synchronisation"));
        return;
    }
    QLMPrefsText title("Réglage de synchronisation avec ^1");
    CPReplaceParam(title.text, '1', name);
    box->SetTitle(title);
}

// Searches depth first, because an item can itself hold items. The number field 854, for instance,
// lies in box 850, which lies in box 815, so it is found at the third level. Positions start at 1,
// empty slots are skipped, and null means that no item has the id.
CPFormViewItem* FindItem(CPFormViewItemsArranger& arranger, int32_t id)
{
    for (uint32_t i = 1; i <= arranger.CountFormItems(); ++i)
        if (CPFormViewItem* item = arranger.GetFormItem(i)) {
            if (item->GetId() == id)
                return item;
            if (CPFormViewItem* nested = FindItem(*item, id))
                return nested;
        }
    return nullptr;
}

} // namespace

QLMUserPrefsSynchroFormView::QLMUserPrefsSynchroFormView(QLMUserPreferences& group, CPWindow* window,
                                                         CPPaneContainer* container, int32_t id, int16_t left,
                                                         int16_t top, int16_t width, int16_t height,
                                                         uint64_t autoresize, CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(group, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    // Fills the base class's record from the group before the items are made.
    group.GetSynchroPrefs(fData);
    fOn = new CPFormViewCheckBox(
        this, this, QLMPrefsText("Activer la synchronisation des devis / BL / factures avec d'autres postes"), 0, 800,
        kFormPosMargin, kFormTopFirstLine, kFormSizeToMargin, kFormSizeDefault, 12);

    auto* numbering = new CPFormViewBox(this, this, QLMPrefsText("Numérotation des pièces"), 801, kQLMPrefsBoxLeft,
                                        kFormTopNextLine, kQLMPrefsBoxWidth, 100, 12);
    fLocal = new CPFormViewRadioButton(this, numbering, kRadioGroup,
                                       QLMPrefsText("Compteur local (préférences du Groupe, onglet Factures)"), 1, 802,
                                       kFormPosMargin, kFormTopFirstLine, kFormSizeToMargin, kFormSizeDefault, 12);
    fShared = new CPFormViewRadioButton(this, numbering, kRadioGroup, QLMPrefsText("Compteur dans un fichier partagé"),
                                        0, 803, kFormPosMargin, kFormTopNextLine, 300, kFormSizeDefault, 12);
    fCreate = MakeButton(this, numbering, "Créer", 804, 330, 110);
    fChoose = MakeButton(this, numbering, "Choisir", 805, kFormPosAfter, 110);
    fEditShared = MakeButton(this, numbering, "Éditer", 806, kFormPosAfter, 110);
    fOnline = new CPFormViewRadioButton(this, numbering, kRadioGroup,
                                        QLMPrefsText("Compteur en ligne sur Internet dont le code est : "), 0, 807,
                                        kFormPosMargin, kFormTopNextLine, 300, kFormSizeDefault, 12);
    fCode = new CPFormViewTextField(this, numbering, nullptr, 808, 330, kFormTopSameLine, 120, kFormSizeDefault, 12);
    fNewCode = MakeButton(this, numbering, "Nouveau", 809, kFormPosAfter, 110);
    fEditOnline = MakeButton(this, numbering, "Éditer", 810, kFormPosAfter, 110);
    // The height of 100 given to the box is provisional. It is fitted here, before the next box is
    // placed below this one.
    numbering->SizeHeightToItems(true);

    auto* settings = new CPFormViewBox(this, this, QLMPrefsText("Paramètres de synchronisation"), 815, kQLMPrefsBoxLeft,
                                       kFormTopBelow, kQLMPrefsBoxWidth, 100, 12);
    new CPFormViewStaticText(this, settings, QLMPrefsText("Numéro du poste"), 816, kFormPosMargin, kFormTopFirstLine,
                             170, kFormSizeDefault, 12);
    fBaseField = new CPFormViewMinMaxLongField(this, settings, 1, 1, kMaxBase, 817, 200, kFormTopSameLine, 40,
                                               kFormSizeDefault, 12);
    new CPFormViewStaticText(this, settings, QLMPrefsText("Prochain numéro de fichier de synchronisation"), 818, 290,
                             kFormTopSameLine, 300, kFormSizeDefault, 12);
    fIndexField = new CPFormViewMinMaxLongField(this, settings, 1, 1, kMaxIndex, 819, kFormPosAfter,
                                                kFormTopSameLine, 100, kFormSizeDefault, 12);
    new CPFormViewStaticText(this, settings, QLMPrefsText("Synchronisations"), 820, kFormPosMargin, kFormTopNextLine,
                             170, kFormSizeDefault, 12);
    fChannelMenu = new CPFormViewPopUpButton(this, settings, 0, 0, 821, 200, kFormTopSameLine, 220, kFormSizeDefault,
                                             12);
    fAdd = MakeButton(this, settings, "Ajouter", 822, kFormPosAfter, 120);
    fRemove = MakeButton(this, settings, "Supprimer", 823, kFormPosAfter, 120);

    fChannelBox = new CPFormViewBox(this, settings, QLMPrefsText("Réglages de la synchronisation"), 850,
                                    kFormPosMargin, kFormTopNextLine, 665, 100, 12);
    new CPFormViewStaticText(this, fChannelBox, QLMPrefsText("Nom du poste distant"), 851, kFormPosMargin,
                             kFormTopFirstLine, 160, kFormSizeDefault, 12);
    fName = new CPFormViewTextField(this, fChannelBox, nullptr, 852, 200, kFormTopSameLine, 150, kFormSizeDefault, 12);
    new CPFormViewStaticText(this, fChannelBox, QLMPrefsText("Numero"), 853, kFormPosAfter, kFormTopSameLine, 60,
                             kFormSizeDefault, 12);
    fNumber = new CPFormViewPosLongField(this, fChannelBox, 0, 854, kFormPosAfter, kFormTopSameLine, 40,
                                         kFormSizeDefault, 12);
    fReceiveOnly = new CPFormViewCheckBox(this, fChannelBox, QLMPrefsText("Seulement recevoir"), 0, 855,
                                          kFormPosAfter, kFormTopSameLine, kFormSizeToMargin, kFormSizeDefault, 12);
    new CPFormViewStaticText(this, fChannelBox, QLMPrefsText("Dossier de synchronisation"), 856, kFormPosMargin,
                             kFormTopNextLine, 180, kFormSizeDefault, 12);
    fFolder = new CPFormViewStaticText(this, fChannelBox, nullptr, 857, 200, kFormTopSameLine, 310, kFormSizeDefault,
                                       12);
    fChooseFolder = MakeButton(this, fChannelBox, "Choisir", 858, 520, 120);
    // Sized from the inside out: the channel box lies in the settings box and that one in the
    // page, so each height has to be settled before the one around it is computed.
    fChannelBox->SizeHeightToItems(true);
    settings->SizeHeightToItems(true);
    SizeToItems(true);
}

CPFormViewItem* QLMUserPrefsSynchroFormView::GetItem(int32_t id) const
{
    // The search takes a modifiable arranger because it hands back modifiable items; it changes
    // nothing itself, which is why casting const away is sound here.
    return FindItem(const_cast<QLMUserPrefsSynchroFormView&>(*this), id);
}

QLMUserPrefsSynchroFormView::~QLMUserPrefsSynchroFormView()
{
    // The dialog calls back into the page: it does not outlive it.
    delete fCounters;
}

// Forgets the dialog only if it is the one held. A notice about an earlier dialog leaves the
// pointer alone, so the destructor and OpenCounters can still delete the current one.
void QLMUserPrefsSynchroFormView::CountersDialogGone(QLMCompteurPiecesDialog* dialog)
{
    if (fCounters == dialog)
        fCounters = nullptr;
}

bool QLMUserPrefsSynchroFormView::ValidateItems(StringPtr message)
{
    // With synchronisation off nothing is checked, so values left in the fields cannot block the
    // save.
    if (fOn->GetIntValue() == 0)
        return true;
    // The channel's number counts only for a channel shown.
    return fBaseField->Validate(message) && fIndexField->Validate(message) &&
           (fSelected == 0 || fNumber->Validate(message));
}

void QLMUserPrefsSynchroFormView::OnlineCode(StringPtr out) const { fCode->GetText(out, 255); }

// ---------------------------------------------------------------------------
// Loading and saving

void QLMUserPrefsSynchroFormView::LoadFromRecord(const QLMUserSynchroPrefs& record)
{
    const bool on = record.Get(QLMUserSynchroPrefs::on) != 0;
    fOn->SetIntValue(on ? 1 : 0);
    // A value outside 0 to 2 sets no button and leaves them as they were.
    switch (record.Get(QLMUserSynchroPrefs::nextNoPieceMethod)) {
    case kOnline: fOnline->SetIntValue(1); break;
    case kSharedFile: fShared->SetIntValue(1); break;
    case kLocal: fLocal->SetIntValue(1); break;
    default: break;
    }

    // Example: the group's record names reference 5, the user has since made 8, and the page is
    // loaded again with 5. As 8 is neither the loaded nor the stored one, it is deleted from the
    // group, and 5 is taken up below. Had the page held the stored reference itself, it would only
    // be forgotten here, not deleted.
    const ResID named = record.Get(QLMUserSynchroPrefs::sharedFileNoPieceAliasID);
    if (fFileRef != 0 && fFileRef != named) {
        // A reference this editing made, not the stored one, goes from the group.
        QLMUserSynchroPrefs stored;
        fOwner.GetSynchroPrefs(stored);
        if (fFileRef != stored.Get(QLMUserSynchroPrefs::sharedFileNoPieceAliasID))
            fOwner.DeleteSharedCounterFileRef(fFileRef, true);
        fFileRef = 0;
    }
    if (named == 0)
        fFileRef = 0;
    else if (fOwner.HasSharedCounterFile(named))
        fFileRef = named;
    else
        ShowAlert("Synchronisation : Impossible de trouver le fichier partagé de compteur de pièces !");

    Str255 code;
    CPCopyPString(record.Text(QLMUserSynchroPrefs::networkKey), code);
    fCode->SetText(code, 255, false);

    // The menu and the list are emptied together and refilled in the same order, so that menu item
    // i always stands for entry i of fChannels.
    fChannelMenu->CPMenu::RemoveAllItems();
    fChannels.RemoveAllItems();
    Str255 error = {0};
    // The file fills the base, the next index and the channels in one call. A failed read is
    // reported only with synchronisation on and a text to show.
    if (fOwner.ReadSynchronisationFile(on, fBase, fIndex, fChannels, error)) {
        for (uint32_t i = 1; i <= fChannels.GetCount(); ++i) {
            QLMProSynchroChannelInfos channel;
            fChannels.GetItem(i, channel);
            fChannelMenu->AppendItem(channel.nom, true, false, true);
        }
    } else if (on && error[0] != 0) {
        CPShowAlert(error);
    }
    // The selection is taken from the menu after it has been filled, so an empty menu leads to the
    // cleared items below.
    fSelected = int16_t(fChannelMenu->GetIntValue());
    if (fSelected >= 1 && fChannels.GetCount() >= 1) {
        QLMProSynchroChannelInfos first;
        fChannels.GetItem(1, first);
        ShowChannel(first);
    } else {
        ClearChannelItems();
    }
    fBaseField->SetValue(fBase);
    fIndexField->SetValue(fIndex);
}

void QLMUserPrefsSynchroFormView::SaveToRecord(QLMUserSynchroPrefs& record)
{
    // Over the record as the group holds it now.
    fOwner.GetSynchroPrefs(record);
    const bool on = fOn->GetIntValue() != 0;
    record.Set(QLMUserSynchroPrefs::on, on ? 1 : 0);
    // If none of the three buttons is on, the method stays as the group's record has it.
    if (fLocal->GetIntValue())
        record.Set(QLMUserSynchroPrefs::nextNoPieceMethod, kLocal);
    else if (fShared->GetIntValue())
        record.Set(QLMUserSynchroPrefs::nextNoPieceMethod, kSharedFile);
    else if (fOnline->GetIntValue())
        record.Set(QLMUserSynchroPrefs::nextNoPieceMethod, kOnline);

    // Read before the new reference overwrites it. If the group held 5 and the page now has 8,
    // reference 5 is deleted from the group and 8 is recorded; with no file on the page, 5 is
    // deleted and 0 is recorded. An unchanged reference is left alone.
    const ResID named = record.Get(QLMUserSynchroPrefs::sharedFileNoPieceAliasID);
    if (named != 0 && named != fFileRef)
        fOwner.DeleteSharedCounterFileRef(named, true);
    record.Set(QLMUserSynchroPrefs::sharedFileNoPieceAliasID, fFileRef);

    Str255 code;
    OnlineCode(code);
    record.SetText(QLMUserSynchroPrefs::networkKey, code);
    fBase = fBaseField->GetValue();
    fIndex = fIndexField->GetValue();
    // The fields of the channel on screen have not reached fChannels yet. Without this step, the
    // last edits to it would be missing from the settings written below.
    if (fSelected >= 1 && uint32_t(fSelected) <= fChannels.GetCount()) {
        QLMProSynchroChannelInfos channel;
        fChannels.GetItem(uint32_t(fSelected), channel);
        StoreChannelItems(channel);
        fChannels.SetItem(uint32_t(fSelected), channel);
    }
    // The settings first: a synchroniser the switch makes receives at once with them.
    Str255 error = {0};
    // A failure is shown when it comes with a text, and the record is still handed to the group
    // afterwards.
    if (!fOwner.WriteSynchronisationSettings(true, fBase, fIndex, fChannels, error) && error[0] != 0)
        CPShowAlert(error);
    fOwner.SetSynchroPrefs(record);
}

// ---------------------------------------------------------------------------
// Channels

void QLMUserPrefsSynchroFormView::ShowChannel(const QLMProSynchroChannelInfos& channel)
{
    // Overwrites all the channel's items, so whatever was typed for the channel shown before has
    // to be stored first.
    fName->SetText(channel.nom, 255, false);
    fNumber->SetValue(channel.numero);
    fReceiveOnly->SetIntValue(channel.lecture != 0 ? 1 : 0);
    fFolder->SetText(channel.dossier, false);
    SetChannelTitle(fChannelBox, channel.nom);
}

// Leaves the folder alone, since that item is static text and not typed. Callers therefore read
// the whole channel from fChannels first, lay the items over it and put it back; passing a blank
// channel would lose its folder.
void QLMUserPrefsSynchroFormView::StoreChannelItems(QLMProSynchroChannelInfos& channel)
{
    fName->GetText(channel.nom, 255);
    channel.numero = fNumber->GetValue();
    channel.lecture = fReceiveOnly->GetIntValue() != 0 ? 1 : 0;
    channel.methode = 1;
}

void QLMUserPrefsSynchroFormView::ClearChannelItems()
{
    const Str255 empty = {0};
    fName->SetText(empty, 255, false);
    // Set as text, not as a value, so that the field looks blank and does not show a number.
    // fSelected is not touched: that is up to the caller.
    fNumber->SetText(empty, -1, false);
    fReceiveOnly->SetIntValue(0);
    fFolder->SetText(empty, false);
    SetChannelTitle(fChannelBox, nullptr);
}

// Runs while fSelected still names the channel being left; HandleItemChanged updates it
// afterwards. Going from 1 to 3, the items are stored into entry 1, entry 3 is read and shown, and
// only then does fSelected become 3. Choosing the same channel again returns at once and keeps
// what was typed.
void QLMUserPrefsSynchroFormView::ChooseChannel(int16_t item)
{
    if (item == fSelected)
        return;
    if (fSelected >= 1 && uint32_t(fSelected) <= fChannels.GetCount()) {
        QLMProSynchroChannelInfos previous;
        fChannels.GetItem(uint32_t(fSelected), previous);
        StoreChannelItems(previous);
        // GetItem fills a local copy, so the edited channel has to be put back to count.
        fChannels.SetItem(uint32_t(fSelected), previous);
    }
    if (item >= 1 && uint32_t(item) <= fChannels.GetCount()) {
        QLMProSynchroChannelInfos chosen;
        fChannels.GetItem(uint32_t(item), chosen);
        ShowChannel(chosen);
    }
}

void QLMUserPrefsSynchroFormView::AddChannel()
{
    QLMProSynchroChannelInfos fresh;
    // The current channel is stored before its items are reused for the new one, and its folder
    // becomes the new channel's starting folder.
    if (fSelected >= 1 && uint32_t(fSelected) <= fChannels.GetCount()) {
        QLMProSynchroChannelInfos current;
        fChannels.GetItem(uint32_t(fSelected), current);
        StoreChannelItems(current);
        fChannels.SetItem(uint32_t(fSelected), current);
        std::memcpy(fresh.dossier, current.dossier, sizeof fresh.dossier);
    }
    // The proposed number is the count plus 2: an empty list gives 2 and the name "Poste 2", a
    // list of two gives 4 and "Poste 4". The user can change both.
    fresh.numero = int32_t(fChannels.GetCount()) + 2;
    QLMPrefsText name("Poste ^1");
    CPReplaceParam(name.text, '1', CPPString(std::to_string(fresh.numero).c_str()).GetPtr());
    CPCopyPString(name, fresh.nom);
    const int16_t item = fChannelMenu->AppendItem(fresh.nom, true, false, true);
    // The channel joins fChannels only if the menu took it; otherwise the two would no longer
    // match position for position.
    if (item >= 1) {
        fChannelMenu->SetIntValue(item);
        fSelected = item;
        fChannels.AddItem(fresh);
        ShowChannel(fresh);
    }
    // Selects the proposed name so that typing replaces it.
    fName->SelectAll();
}

void QLMUserPrefsSynchroFormView::RemoveChannel()
{
    // The menu item and the list entry go together, from the same position. fSelected is then set
    // to 0: the next channel has moved into that position, and storing the cleared items there
    // would wipe it.
    if (fSelected >= 1 && uint32_t(fSelected) <= fChannels.GetCount()) {
        fChannelMenu->CPMenu::RemoveItem(fSelected);
        fChannels.RemoveItemAt(uint32_t(fSelected));
        ClearChannelItems();
        fSelected = 0;
    }
    // Shows the channel the menu points to after the removal, if there is one. HandleItemChanged
    // then brings fSelected in line with it.
    const int32_t current = fChannelMenu->GetIntValue();
    if (current >= 1 && uint32_t(current) <= fChannels.GetCount()) {
        QLMProSynchroChannelInfos shown;
        fChannels.GetItem(uint32_t(current), shown);
        ShowChannel(shown);
    }
}

void QLMUserPrefsSynchroFormView::ChooseChannelFolder()
{
    if (fSelected < 1 || uint32_t(fSelected) > fChannels.GetCount())
        return;
    QLMProSynchroChannelInfos channel;
    fChannels.GetItem(uint32_t(fSelected), channel);
    CPFileSpec start;
    // The panel opens on the channel's present folder if it has one that converts to a file
    // specification; otherwise it gets no starting place.
    const bool hasStart = channel.dossier[0] != 0 && CPUTF8PathToFileSpec(CPPStringToUTF8String(channel.dossier), start);
    CPFileSpec folder;
    if (!CPAskFolder(QLMPrefsText("Dossier de synchronisation"), hasStart ? &start : nullptr, folder))
        return;
    // The typed name, number and check box are stored first, because ShowChannel below rewrites
    // the items from the channel and would undo them. Cancelling the panel returns before this,
    // with nothing changed.
    StoreChannelItems(channel);
    CPUTF8StringToPString(CPFileSpecToUTF8Path(folder), channel.dossier);
    fChannels.SetItem(uint32_t(fSelected), channel);
    ShowChannel(channel);
}

// ---------------------------------------------------------------------------
// Piece counters

void QLMUserPrefsSynchroFormView::MakeSharedFile(bool create)
{
    const QLMPrefsText message("Fichier partagé de compteur de pièces");
    CPFileSpec file;
    const bool chosen = create ? CPAskFileToSave(message, QLMPrefsText("Compteurs.txt"), nullptr, kTextType, file)
                               : CPAskFileToSelect(message, nullptr, &kTextType, 1, file);
    if (!chosen)
        return;
    // The result goes into a local first, so after a failure the page still holds the reference it
    // had.
    ResID made = fFileRef;
    const bool done = create ? fOwner.CreateSharedCounterFile(file, fFileRef, made)
                             : fOwner.SetSharedCounterFile(file, fFileRef, made);
    if (!done) {
        ShowAlert(create ? "Impossible de créer le fichier partagé de compteur de pièces."
                         : "Impossible d'utiliser le fichier partagé de compteur de pièces.");
        return;
    }
    fFileRef = made;
    // The reference is not the value of any item, so the page is marked as changed here.
    SetDirty();
}

void QLMUserPrefsSynchroFormView::EditSharedCounters()
{
    int32_t devis = 1, bl = 1, facture = 1;
    if (!fOwner.ReadSharedCounters(fFileRef, devis, bl, facture)) {
        ShowAlert("Désolé, impossible d'obtenir les compteurs partagés !");
        return;
    }
    OpenCounters(QLMPrefsText("Numéros de pièces (fichier partagé)"), kSourceSharedFile, devis, bl, facture);
}

void QLMUserPrefsSynchroFormView::NewOnlineCode()
{
    Str255 code = {0};
    if (!fOwner.RequestOnlineCounterKey(code)) {
        ShowAlert("Désolé, impossible d'obtenir un code de compteurs en ligne !");
        return;
    }
    // The code goes into the field only; it reaches the record when the page is saved.
    fCode->SetText(code, 255, false);
}

void QLMUserPrefsSynchroFormView::EditOnlineCounters()
{
    Str255 code;
    // Uses the code as it stands in the field, saved or not, so a code just obtained can be edited
    // at once.
    OnlineCode(code);
    int32_t devis = 1, bl = 1, facture = 1;
    if (!fOwner.GetOnlineCounters(code, devis, bl, facture)) {
        ShowAlert("Désolé, impossible d'obtenir les compteurs en ligne !");
        return;
    }
    OpenCounters(QLMPrefsText("Numéros de pièces (réseau)"), kSourceOnline, devis, bl, facture);
}

void QLMUserPrefsSynchroFormView::OpenCounters(ConstStringPtr title, int16_t source, int32_t devis, int32_t bl,
                                               int32_t facture)
{
    // One counters dialog at a time: the previous one is deleted before its pointer is replaced.
    delete fCounters;
    // Keeps the values the dialog opens with, which SaveCounters needs to tell a counter the user
    // changed from one left alone.
    fCountersShown[0] = devis;
    fCountersShown[1] = bl;
    fCountersShown[2] = facture;
    fCounters = new QLMCompteurPiecesDialog(title, this, source, devis, bl, facture);
    fCounters->ShowDialog();
}

// Writes the dialog's counters straight to their source, without waiting for the page to be saved.
void QLMUserPrefsSynchroFormView::SaveCounters(int16_t source, int32_t devis, int32_t bl, int32_t facture)
{
    // A counter left as shown takes what the workstations made of it while the dialog was open: written back as it
    // was read, it would give their numbers again.
    int32_t now[3] = {fCountersShown[0], fCountersShown[1], fCountersShown[2]};
    Str255 code;
    OnlineCode(code);
    if (source == kSourceSharedFile)
        fOwner.ReadSharedCounters(fFileRef, now[0], now[1], now[2]);
    else if (source == kSourceOnline)
        fOwner.GetOnlineCounters(code, now[0], now[1], now[2]);
    const int32_t typed[3] = {devis, bl, facture};
    int32_t kept[3];
    // Example: the dialog opened with 10, 5 and 20, the user typed 25 for the last, and another
    // workstation has meanwhile moved the first to 12. The source now reads 12, 5, 20 and the
    // dialog gives 10, 5, 25, so 12, 5, 25 is kept. A typed value wins even if that counter has
    // moved as well.
    for (int i = 0; i < 3; ++i)
        kept[i] = typed[i] != fCountersShown[i] ? typed[i] : now[i];
    if (source == kSourceSharedFile) {
        if (!fOwner.WriteSharedCounters(fFileRef, kept[0], kept[1], kept[2]))
            ShowAlert("Désolé, impossible d'enregistrer les compteurs dans le fichier partagé !");
    } else if (source == kSourceOnline) {
        if (!fOwner.SetOnlineCounters(code, kept[0], kept[1], kept[2]))
            ShowAlert("Désolé, impossible d'enregistrer les compteurs en ligne !");
    }
}

// ---------------------------------------------------------------------------
// Changes

void QLMUserPrefsSynchroFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // The action for the item comes first, while fSelected still names the channel the items
    // belong to; the base class, the selection and the enabling follow in that order. Buttons
    // answer to clicks only, the menu to a change of value and the name to a change of text.
    const bool clicked = flag == kFormChangeClicked;
    if (clicked && item == fCreate)
        MakeSharedFile(true);
    else if (clicked && item == fChoose)
        MakeSharedFile(false);
    else if (clicked && item == fEditShared)
        EditSharedCounters();
    else if (clicked && item == fNewCode)
        NewOnlineCode();
    else if (clicked && item == fEditOnline)
        EditOnlineCounters();
    else if (item == fChannelMenu && flag == kFormChangeValue)
        ChooseChannel(int16_t(fChannelMenu->GetIntValue()));
    else if (clicked && item == fAdd)
        AddChannel();
    else if (clicked && item == fRemove)
        RemoveChannel();
    else if (item == fName && flag == kFormChangeText && fSelected >= 1) {
        // Typing a name updates the menu and the box title at once; the entry in fChannels follows
        // when the channel's items are next stored.
        Str255 name;
        fName->GetText(name, 255);
        fChannelMenu->SetItemText(fSelected, name);
        SetChannelTitle(fChannelBox, name);
    } else if (clicked && item == fChooseFolder)
        ChooseChannelFolder();
    CPFormViewWithDataOwner_T::HandleItemChanged(form, item, flag);
    // Brings the selection in line with the menu after any action. ChooseChannel and RemoveChannel
    // rely on this, as neither sets the new position itself.
    fSelected = int16_t(fChannelMenu->GetIntValue());
    EnableItems();
}

void QLMUserPrefsSynchroFormView::EnableItems()
{
    const bool on = fOn->GetIntValue() != 0;
    const bool shared = on && fShared->GetIntValue() != 0;
    const bool online = on && fOnline->GetIntValue() != 0;
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (CPControl* control : {static_cast<CPControl*>(fLocal), static_cast<CPControl*>(fShared),
                               static_cast<CPControl*>(fOnline), static_cast<CPControl*>(fChannelMenu),
                               static_cast<CPControl*>(fAdd), static_cast<CPControl*>(fRemove)})
        control->SetEnabled(on);
    fCreate->SetEnabled(shared);
    fChoose->SetEnabled(shared);
    // Editing needs a file as well as the shared choice, so the button stays off until one has
    // been created or chosen.
    fEditShared->SetEnabled(shared && fFileRef != 0);
    fNewCode->SetEnabled(online);
    fEditOnline->SetEnabled(online);
    // A folder belongs to a channel, so this depends on fSelected having been refreshed before the
    // call.
    fChooseFolder->SetEnabled(on && fSelected >= 1);
}
