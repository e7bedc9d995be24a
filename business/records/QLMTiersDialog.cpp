/*
 * Runs the modal edit of a third party, from filling the items to writing the confirmed values
 * back. A table of bindings ties text items to record fields; filling, directory imports and the
 * final write walk that same table. Run loops: Refresh brings visibility, delivery fields, IBAN
 * and the actions menu in line with the current values, then one hit is handled. Directory actions
 * change the items and the dialog's own copy of the link and ids, which reach the caller on
 * confirmation. Run must build fItems before Refresh or the hit handlers are called.
 */
#include "business/records/QLMTiersDialog.h"

#include "business/records/QLMTiersAddressBook.h"
#include "business/records/QLMTiersNumbering.h"
#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMRecordChoosers.h"
#include "group/QLMUserPreferences.h"
#include "records/UserTiers.h"
#include "storage/CPAccountingHelpers.h"
#include "storage/CPResourceSet.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <algorithm>
#include <array>
#include <functional>

// Named: the dialog's items hold them.
namespace qlm_tiers_dialog {

// A text item and the record's field behind it.
struct Binding {
    int16_t item;
    int16_t length;
    std::function<void(const UserTiers&, StringPtr)> read;
    std::function<void(UserTiers&, ConstStringPtr)> write;
};

} // namespace qlm_tiers_dialog

namespace {

constexpr int16_t kTypesMenu = 60, kActionsMenu = 68, kLinksMenu = 72;
constexpr int16_t kActionTexts = 612, kDefaultNames = 633, kRibTexts = 275;
// These are positions in the type pop-up as well as stored values, since WriteTo saves the
// pop-up's position unchanged. Reordering menu 60 would change what existing records mean.
constexpr uint8_t kSupplier = 2, kClient = 1;

using Binding = qlm_tiers_dialog::Binding;

// The lambdas capture the field descriptor by value, so a binding stays usable after this function
// has returned.
template <uint16_t S>
Binding Plain(int16_t item, int16_t length, CPText<S> field)
{
    return {item, length, [field](const UserTiers& t, StringPtr out) { CPCopyPString(t.Text(field), out); },
            [field](UserTiers& t, ConstStringPtr text) { t.SetText(field, text); }};
}

template <uint16_t S>
Binding Address(int16_t item, int16_t length, CPField<FactureAddress> address, CPText<S> field)
{
    return {item, length,
            [address, field](const UserTiers& t, StringPtr out) { CPCopyPString(t.Get(address).Text(field), out); },
            [address, field](UserTiers& t, ConstStringPtr text) {
                // The address is a single field of the record, so one line is changed in a copy
                // and the whole is put back. Starting from an empty address instead would wipe the
                // lines that earlier bindings wrote.
                FactureAddress a = t.Get(address);
                a.SetText(field, text);
                t.Set(address, a);
            }};
}

// The eight fields of an address from its first item on, one row apart.
void AddAddress(std::vector<Binding>& out, int16_t first, CPField<FactureAddress> a)
{
    using F = FactureAddress;
    out.push_back(Address(first, 31, a, F::societe));
    out.push_back(Address(int16_t(first + 2), 31, a, F::prenom));
    out.push_back(Address(int16_t(first + 4), 31, a, F::nom));
    out.push_back(Address(int16_t(first + 6), 70, a, F::adresse1));
    out.push_back(Address(int16_t(first + 8), 70, a, F::adresse2));
    out.push_back(Address(int16_t(first + 10), 8, a, F::cp));
    out.push_back(Address(int16_t(first + 12), 30, a, F::ville));
    out.push_back(Address(int16_t(first + 14), 30, a, F::pays));
}

// The item numbers matter beyond the layout: DeliveryBoxChanged, Refresh, ReadContact and
// ReadBilling select fields by number range, and billing and delivery lines lie exactly 23 apart.
// Renumbering here needs the same change there.
std::vector<Binding> Bindings()
{
    using T = UserTiers;
    std::vector<Binding> b{Plain(13, 14, T::noCompte),  Plain(16, 10, T::code),          Plain(21, 255, T::conditions),
                           Plain(26, 15, T::genre),     Plain(28, 31, T::prenom),        Plain(30, 31, T::nom),
                           Plain(32, 30, T::telephone), Plain(34, 30, T::portable),      Plain(36, 30, T::fax),
                           Plain(38, 100, T::email),    Plain(40, 100, T::web)};
    AddAddress(b, 43, T::facturation);
    for (const Binding& more : {Plain(59, 9, T::siren), Plain(60, 5, T::etablissement), Plain(62, 31, T::nii)})
        b.push_back(more);
    AddAddress(b, 66, T::livraison);
    for (const Binding& more :
         {Plain(83, 50, T::banqueName), Plain(85, 11, T::banqueBIC), Plain(88, 5, T::banqueEtablissement),
          Plain(90, 5, T::banqueGuichet), Plain(92, 11, T::banqueNoCompte), Plain(94, 2, T::banqueCleRIB),
          Plain(96, 4, T::banquePrefixIBAN), Plain(99, 127, T::numeroMandat)})
        b.push_back(more);
    return b;
}

// The cast is unchecked, so the item must be one of the text items; Refresh passes the four bank
// account fields.
std::string ItemString(CPDialog& d, int16_t item)
{
    Str255 text;
    static_cast<CPDialogTextItem*>(d.GetItem(item))->GetText(text);
    return std::string(CPPStringView(text));
}

// Items of the contact, the billing address, SIRET and NII that a directory fills.
bool IsContactItem(int16_t item) { return item >= 26 && item <= 40; }
bool IsBillingItem(int16_t item) { return item >= 43 && item <= 62; }

} // namespace

// Lives for one Run. Members are destroyed in reverse order of declaration, so directory goes
// before links, the menu set it is built on; keep links declared first.
struct QLMTiersDialog::Items {
    std::vector<Binding> bindings;
    // Index i here belongs to bindings[i]; loops use one index for both, so neither may be sorted
    // or extended alone.
    std::vector<std::unique_ptr<CPDialogTextItem>> texts; // in the bindings' order
    std::unique_ptr<CPDialogTextItem> name;
    std::unique_ptr<CPDialogTabItem> tabs;
    std::unique_ptr<CPDialogPopUpItem> type;
    std::unique_ptr<CPDialogNumTextItem> objectif;
    std::unique_ptr<QLMColorPattern> color;
    std::unique_ptr<CPDialogCheckBox> honoraires, generique, delivery;
    std::unique_ptr<CPDialogLongTextItem> remise;
    std::unique_ptr<CPMenuResourceSet> links;
    std::unique_ptr<CPResourceSetPopUpItem> directory;
    std::unique_ptr<CPDialogStaticTextItem> iban;
    std::unique_ptr<CPDialogDateTextItem> mandat;
    std::unique_ptr<CPDialogPopUpItem> actions;

    // Finds a bound text item by its dialog number. A number without a binding, such as 9 or 18,
    // yields the name item rather than an error.
    CPDialogTextItem& Text(int16_t item) const
    {
        for (size_t i = 0; i < bindings.size(); ++i)
            if (bindings[i].item == item)
                return *texts[i];
        return *name;
    }
};

QLMTiersDialog::QLMTiersDialog(QLMUserPreferences* group, CPResourceSet* colors, int32_t* position,
                               QLMTiersAddressBook& book)
    : CPDialog(1502, 0, nullptr, 1, 2), fGroup(group), fColors(colors), fPosition(position), fBook(book)
{
}

// Defined here because Items is complete only in this file, and destroying fItems needs the
// complete type.
QLMTiersDialog::~QLMTiersDialog() = default;

// Groups the joined account parts in fours for display. A full 23 characters (5 + 5 + 11 + 2) get
// blanks before indexes 4, 8, 12, 16 and 20, giving five groups of four and one of three; anything
// longer runs on without further blanks.
std::string QLMTiersDialog::IBANRest(std::string_view joined)
{
    std::string out;
    int blanks = 0;
    for (size_t i = 0; i < joined.size(); ++i) {
        if (i > 0 && i % 4 == 0 && blanks < 5) {
            out += ' ';
            ++blanks;
        }
        out += joined[i];
    }
    return out;
}

// False when there is no group, no set of directories, no link (id 0) or the directory is no
// longer in the set; link and name are then left as they were.
bool QLMTiersDialog::ReadLink(int16_t id, QLMExternLink& link, StringPtr name) const
{
    CPResourceSet* set = fGroup ? fGroup->GetExternLinksSet() : nullptr;
    if (!set || id <= 0 || !set->HasResource(id))
        return false;
    // Initialised first because the result of the read isn't tested: link holds defined values
    // whatever the read does.
    InitQLMExternLink(link);
    set->TryReadResource(id, &link, int32_t(sizeof(link)));
    set->GetResourceName(id, name);
    return true;
}

// Rebuilds the pop-up from the directories and the current link on each pass of the loop, with
// fEntries kept parallel to its items so that ActionHit can turn a position into an action. Two
// directories, one of them linked, add eight items: two searches, a separator, one modify and one
// add, a separator, update and unlink.
void QLMTiersDialog::RebuildActions()
{
    CPResourceSet* set = fGroup ? fGroup->GetExternLinksSet() : nullptr;
    if (!fDirectories || !set || set->CountResources() == 0)
        return;
    Str255 linkName;
    QLMExternLink link;
    // A record can name a directory that has since been removed; the link is then dropped, and
    // confirming saves it as 0. When the link holds, this call also fills linkName for the title
    // below.
    if (fCurrentLink != 0 && !ReadLink(fCurrentLink, link, linkName))
        fCurrentLink = 0;
    CPDialogPopUpItem& pop = *fItems->actions;
    pop.RemoveAddedItems();
    // The menu's own items get empty entries, so choosing one does nothing and the added items
    // start at the right index. Without the removal above, the list would grow on each pass.
    fEntries.assign(size_t(pop.CountItems()), Entry{});
    auto add = [&](Action action, int16_t id, int16_t text) {
        Str255 entry, name;
        CPGetIndString(kActionTexts, text, entry);
        CPReplaceParam(entry, '1', set->GetResourceName(id, name));
        pop.AppendItem(entry);
        fEntries.push_back({action, id});
    };
    auto separator = [&] {
        // The separator takes an entry too; leaving it out would shift the actions that follow by
        // one.
        pop.AppendItem(nullptr);
        fEntries.push_back({});
    };
    const int16_t count = set->CountResources();
    for (int16_t i = 1; i <= count; ++i)
        add(Action::search, int16_t(set->GetIdAtIndex(i)), 1);
    separator();
    for (int16_t i = 1; i <= count; ++i) {
        const auto id = int16_t(set->GetIdAtIndex(i));
        // The linked directory offers modify with text 3, the others add with text 2.
        add(id == fCurrentLink ? Action::modify : Action::add, id, id == fCurrentLink ? 3 : 2);
    }
    if (fCurrentLink != 0) {
        separator();
        add(Action::update, fCurrentLink, 4);
        add(Action::unlink, fCurrentLink, 5);
        Str255 title;
        // Built from fTitle, the title saved at opening, so directory names don't pile up from one
        // pass to the next.
        SetTitle(CPSetPString(title, std::string(CPPStringView(fTitle)) + " (" +
                                         std::string(CPPStringView(linkName)) + ")"));
    }
    pop.SetValue(1);
}

// Fills or empties the delivery fields when their box changes. Unticking puts the typed address
// aside in fSavedDelivery, so ticking again brings it back.
void QLMTiersDialog::DeliveryBoxChanged(bool on)
{
    Items& it = *fItems;
    if (on) {
        UserTiers from;
        InitUserTiers(from);
        from.Set(UserTiers::livraison, fSavedDelivery);
        // With nothing put aside, the delivery address starts as a copy of the billing one: item
        // 43 goes to 66, 45 to 68, and so on up to 57 to 80.
        if (IsFactureAddressEmpty(fSavedDelivery))
            for (int16_t item = 43; item <= 57; item += 2) {
                Str255 text;
                it.Text(item).GetText(text);
                it.Text(int16_t(item + 23)).SetText(text);
            }
        else
            for (size_t i = 0; i < it.bindings.size(); ++i)
                if (it.bindings[i].item >= 66 && it.bindings[i].item <= 80) {
                    Str255 text;
                    it.bindings[i].read(from, text);
                    it.texts[i]->SetText(text);
                }
        it.Text(66).SelectText();
    } else {
        // A scratch record lets the bindings' own write functions assemble the address before it
        // is saved.
        UserTiers into;
        InitUserTiers(into);
        for (size_t i = 0; i < it.bindings.size(); ++i)
            if (it.bindings[i].item >= 66 && it.bindings[i].item <= 80) {
                Str255 text;
                it.texts[i]->GetText(text);
                it.bindings[i].write(into, text);
                it.texts[i]->SetText(reinterpret_cast<ConstStringPtr>(""));
            }
        fSavedDelivery = into.Get(UserTiers::livraison);
        it.name->SelectText();
    }
}

// Called before each wait, so handlers need only change values and leave the display to this
// method.
void QLMTiersDialog::Refresh()
{
    Items& it = *fItems;
    const bool general = it.tabs->GetValue() == 1;
    const auto type = uint8_t(it.type->GetValue());
    ShowItem(14, general && type == kSupplier);
    ShowItems(15, 23, general && type == kClient);
    // A generic client picks a directory in item 23 while one that isn't generic uses the actions,
    // so the two are enabled in turn.
    EnableItem(23, it.generique->GetValue());
    EnableItem(kActionsItem, !it.generique->GetValue());
    const bool delivery = it.delivery->GetValue();
    // Acts on a change only. Running it on each pass would overwrite what the user types in the
    // delivery fields.
    if (delivery != fDelivery) {
        DeliveryBoxChanged(delivery);
        fDelivery = delivery;
    }
    // A text item's own enabling does nothing: its control is told.
    for (int16_t item = 66; item <= 80; item += 2)
        if (CPDialogItemPeer* field = GetPlatformItem(item))
            field->SetEnabled(delivery);
    // The parts are joined as typed, without padding, so the grouping shifts while a part is still
    // incomplete.
    const std::string joined = ItemString(*this, 88) + ItemString(*this, 90) + ItemString(*this, 92) +
                               ItemString(*this, 94);
    Str255 rest;
    it.iban->SetText(CPSetPString(rest, IBANRest(joined)));
    RebuildActions();
}

void QLMTiersDialog::TabHit()
{
    // Indexed by tab - 1: tab 4 gives index 3, item 66. Tab 1 is handled apart because item 9 has
    // no binding and Text would return the name item.
    static constexpr std::array<int16_t, 5> kFirst{9, 26, 43, 66, 83};
    const int16_t tab = fItems->tabs->GetValue();
    if (tab == 1)
        fItems->objectif->SelectText();
    else if (tab >= 2 && tab <= 5)
        fItems->Text(kFirst[size_t(tab - 1)]).SelectText();
}

// Copies the contact fields of a directory's entry into the items. Without names, items 26, 28 and
// 30 are skipped and 32 to 40 still filled.
void QLMTiersDialog::ReadContact(const UserTiers& from, bool withNames)
{
    Items& it = *fItems;
    for (size_t i = 0; i < it.bindings.size(); ++i) {
        const int16_t item = it.bindings[i].item;
        // Gender, first and last names stay as shown on an update.
        if (!IsContactItem(item) || (!withNames && item <= 30))
            continue;
        Str255 text;
        it.bindings[i].read(from, text);
        it.texts[i]->SetText(text);
    }
}

void QLMTiersDialog::ReadBilling(const UserTiers& from)
{
    Items& it = *fItems;
    for (size_t i = 0; i < it.bindings.size(); ++i)
        if (IsBillingItem(it.bindings[i].item)) {
            Str255 text;
            it.bindings[i].read(from, text);
            it.texts[i]->SetText(text);
        }
}

// Names the third party after its directory entry, but keeps a name the user typed: only an empty
// one or one of two default names is replaced. It reads the billing items, so after an import it
// must follow ReadBilling.
void QLMTiersDialog::NameFromDirectory(bool company)
{
    Items& it = *fItems;
    Str255 name, defaults;
    it.name->GetText(name);
    const bool replaceable = name[0] == 0 ||
                             CPPStringView(name) == CPPStringView(CPGetIndString(kDefaultNames, 2, defaults)) ||
                             CPPStringView(name) == CPPStringView(CPGetIndString(kDefaultNames, 5, defaults));
    if (replaceable) {
        Str255 societe;
        it.Text(43).GetText(societe);
        // A person with a company name in the billing address is named after the company too;
        // otherwise the last name in item 47 serves.
        if (company || societe[0] > 0)
            it.name->SetText(societe);
        else {
            Str255 nom;
            it.Text(47).GetText(nom);
            it.name->SetText(nom);
        }
    }
    it.name->SelectText();
}

// Carries out the chosen action at once, without waiting for the dialog to be confirmed. Link and
// ids change in the dialog's members; the caller gets them at the end of Run.
void QLMTiersDialog::ActionHit()
{
    Items& it = *fItems;
    const auto position = size_t(it.actions->GetValue());
    // The pop-up counts from 1 and fEntries from 0. A position outside the list becomes an empty
    // entry, which does nothing.
    const Entry entry = position >= 1 && position <= fEntries.size() ? fEntries[position - 1] : Entry{};
    Str255 linkName;
    QLMExternLink link;
    // ReadLink succeeds only with a group, which is what allows *fGroup to be dereferenced below.
    if (entry.action != Action::none && ReadLink(entry.link, link, linkName)) {
        switch (entry.action) {
        case Action::search: {
            Str255 prompt, person{}, company{};
            it.actions->GetItemText(int16_t(position), prompt);
            OSType kind = 0;
            UserTiers found;
            InitUserTiers(found);
            // Fields, ids and link change together and only on success, so a cancelled or failed
            // search leaves the earlier link whole.
            if (fBook.Import(*fGroup, link, linkName, prompt, kind, person, company, found)) {
                ReadContact(found, true);
                ReadBilling(found);
                CPCopyPString(person, fPerson);
                CPCopyPString(company, fCompany);
                fCurrentLink = entry.link;
                it.generique->SetValue(false);
                NameFromDirectory(kind == CPFourCC("comp"));
            }
            break;
        }
        case Action::add:
        case Action::modify: {
            Str255 name;
            UserTiers assembled;
            InitUserTiers(assembled);
            // The directory receives what the dialog shows now, including edits not yet confirmed;
            // the caller's record isn't touched.
            WriteTo(name, assembled);
            // Modify and add share this code and are told apart by the link. A successful add
            // replaces the ids and moves the link to that directory, even if another one was
            // linked before.
            if (entry.link == fCurrentLink)
                fBook.Update(*fGroup, assembled, link, linkName, fPerson, fCompany);
            else if (fBook.Add(*fGroup, assembled, link, linkName, fPerson, fCompany)) {
                fCurrentLink = entry.link;
                NameFromDirectory(false);
            }
            break;
        }
        case Action::update: {
            UserTiers found;
            InitUserTiers(found);
            if (fBook.UpdateFrom(*fGroup, link, linkName, fPerson, fCompany, found)) {
                ReadContact(found, false);
                ReadBilling(found);
                // SIRET and NII keep what the dialog shows.
            }
            break;
        }
        case Action::unlink:
            fPerson[0] = fCompany[0] = 0;
            fCurrentLink = 0;
            // RebuildActions sets the title only while there is a link, so the directory's name
            // has to be removed here.
            SetTitle(fTitle);
            break;
        case Action::none: break;
        }
    }
    // Returns to the first item so that the pop-up doesn't keep showing the action as if it were a
    // setting.
    it.actions->SetValue(1);
}

// Lets the user confirm when the account parts are all empty, pass the check, or are accepted
// despite the message. Otherwise it leads back to the faulty field and Run keeps the dialog open.
bool QLMTiersDialog::BankDetailsAccepted()
{
    Items& it = *fItems;
    Str255 bank, branch, account, key;
    it.Text(88).GetText(bank);
    it.Text(90).GetText(branch);
    it.Text(92).GetText(account);
    it.Text(94).GetText(key);
    if (bank[0] + branch[0] + account[0] + key[0] == 0)
        return true;
    int16_t list = 0, index = 0;
    // The question is asked only when the check fails; index, set by the check, picks its text and
    // then the field to select.
    if (CPCheckRIBParts(bank, branch, account, key, list, index) || CPAskOkCancelFromList(kRibTexts, index))
        return true;
    // The bank tab comes first, as the field to select lies on it.
    it.tabs->SetValue(5);
    it.Text(index == kCPRIBBadKeyLength ? 94 : 88).SelectText();
    return false;
}

// Writes the dialog's values over record. Fields without an item keep their value, so Run passes
// the caller's record and ActionHit an initialised one. The directory link isn't among them; Run
// sets it separately.
void QLMTiersDialog::WriteTo(StringPtr name, UserTiers& record) const
{
    using T = UserTiers;
    Items& it = *fItems;
    it.name->GetText(name);
    for (size_t i = 0; i < it.bindings.size(); ++i) {
        Str255 text;
        it.texts[i]->GetText(text);
        it.bindings[i].write(record, text);
    }
    record.Set(T::type, uint8_t(it.type->GetValue()));
    record.Set(T::objectif, it.objectif->GetValue());
    record.Set(T::colorID, it.color->GetColorId());
    record.Set(T::honoraires, uint8_t(it.honoraires->GetValue() ? 1 : 0));
    record.Set(T::remise, int16_t(it.remise->GetValue()));
    record.Set(T::generique, uint8_t(it.generique->GetValue() ? 1 : 0));
    // The chosen directory counts for a generic client only; 0 is stored otherwise, even if the
    // pop-up still shows one.
    record.Set(T::directoryID, int16_t(it.generique->GetValue() ? it.directory->GetValue() : 0));
    record.Set(T::hasLivraison, uint8_t(it.delivery->GetValue() ? 1 : 0));
    record.Set(T::dateMandat, it.mandat->GetDate(false));
}

// Returns true with name and record filled, or false with both as they were. Person and company
// are read and written only when directories is true.
bool QLMTiersDialog::Run(StringPtr name, UserTiers& record, bool directories, StringPtr person, StringPtr company,
                         bool focusAccount, bool thousands)
{
    using T = UserTiers;
    CPDialog& d = *this;
    fItems = std::make_unique<Items>();
    Items& it = *fItems;
    fDirectories = directories;
    fCurrentLink = record.Get(T::externLinkID);
    if (directories) {
        CPCopyPString(person, fPerson);
        CPCopyPString(company, fCompany);
    }
    // Kept even if the delivery box is off, so that ticking it brings back the address stored in
    // the record.
    fSavedDelivery = record.Get(T::livraison);
    it.name = std::make_unique<CPDialogTextItem>(d, 4, name, !focusAccount, true, 255);
    it.tabs = std::make_unique<CPDialogTabItem>(d, 5);
    // A stored type outside 1 to 5 is brought to the nearest one, so 0 opens as 1, and confirming
    // saves that.
    it.type = std::make_unique<CPDialogPopUpItem>(d, 7, kTypesMenu, std::clamp<int32_t>(record.Get(T::type), 1, 5));
    it.objectif = std::make_unique<CPDialogNumTextItem>(d, 9, 0, thousands, false, record.Get(T::objectif));
    it.color = std::make_unique<QLMColorPattern>(d, fColors, 10, 11, record.Get(T::colorID), fPosition);
    it.honoraires = std::make_unique<CPDialogCheckBox>(d, 14, record.Get(T::honoraires) != 0);
    it.remise = std::make_unique<CPDialogLongTextItem>(d, 18, record.Get(T::remise), false);
    it.generique = std::make_unique<CPDialogCheckBox>(d, 22, record.Get(T::generique) != 0);
    it.links = QLMMakeMenuSet(fGroup ? fGroup->GetExternLinksSet() : nullptr);
    it.directory = std::make_unique<CPResourceSetPopUpItem>(d, 23, *it.links, kLinksMenu, record.Get(T::directoryID),
                                                            false, false, false, false, true);
    it.delivery = std::make_unique<CPDialogCheckBox>(d, 64, record.Get(T::hasLivraison) != 0);
    // Must equal the box's state before the first Refresh; a difference would count as a click and
    // rewrite the delivery fields at opening.
    fDelivery = it.delivery->GetValue();
    it.iban = std::make_unique<CPDialogStaticTextItem>(d, 97, true);
    it.mandat = std::make_unique<CPDialogDateTextItem>(d, 101, record.Get(T::dateMandat), false);
    it.actions = std::make_unique<CPDialogPopUpItem>(d, kActionsItem, kActionsMenu, 1);
    it.bindings = Bindings();
    for (const Binding& b : it.bindings) {
        Str255 text;
        b.read(record, text);
        it.texts.push_back(std::make_unique<CPDialogTextItem>(d, b.item, text, b.item == 13 && focusAccount, b.length));
    }
    ShowItem(kActionsItem, directories);
    it.tabs->SetValue(1);
    // Taken before the first Refresh, which may add a directory's name to the title.
    GetTitle(fTitle);
    d.Show();
    if (focusAccount)
        it.Text(13).SelectText();
    else
        it.name->SelectText();
    for (;;) {
        Refresh();
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // Item 1 is held back from DoItemHit because the checks below may still refuse it. For
        // other items a true result ends the dialog with nothing written.
        if (hit != 1 && d.DoItemHit(hit))
            return false;
        if (it.color->HandleHit(hit))
            continue;
        if (hit == 5)
            TabHit();
        else if (hit == 23 && it.directory->GetValue() != 0)
            it.generique->SetValue(true);
        else if (hit == kActionsItem)
            ActionHit();
        // The record is written only once both checks pass; a refusal goes round the loop with the
        // typed values still in place.
        if (hit != 1 || !BankDetailsAccepted() || !d.Validate())
            continue;
        WriteTo(name, record);
        // A client, supplier or employee left without an account number takes the next one of its kind:
        // the accounting exports refuse a third party without one.
        CPResourceSet* numbered = fGroup ? fGroup->GetTiersSet() : nullptr;
        // Must follow WriteTo: the test and the numbering use the account number and type just
        // confirmed. Without a group the number stays empty.
        if (numbered && record.TextView(T::noCompte).empty())
            record.SetText(T::noCompte, std::string_view(QLMNextTiersNumber(*numbered, record.Get(T::type))));
        // Without directories the record's existing link is left alone, as the user had no means
        // to change it.
        if (directories) {
            record.Set(T::externLinkID, fCurrentLink);
            CPCopyPString(fPerson, person);
            CPCopyPString(fCompany, company);
        }
        return true;
    }
}

bool QLMRunTiersDialog(QLMUserPreferences* group, StringPtr name, UserTiers& record, bool directories,
                       StringPtr person, StringPtr company, bool focusAccount, bool thousands,
                       CPResourceSet* colors, int32_t* position)
{
    // The address book installed at this moment is the one handed to the dialog.
    QLMTiersDialog dialog(group, colors, position, QLMGetTiersAddressBook());
    return dialog.Run(name, record, directories, person, company, focusAccount, thousands);
}
