/*
 * Runs the editor of a sales document that can be a quote, a delivery note or an invoice. Run
 * copies the caller's Facture into fDocument, then loops: Refresh derives the state of the items,
 * WaitForAction returns a hit, and the switch acts on it. One set of number, date and address
 * fields serves all the types, and SetDocumentType swaps their contents with the header. The line
 * entry reaches fDocument.lignes through CommitLine, whose row i must stay line i of the grid.
 * SaveDocument gathers the fields, and only an accepted OK writes to the caller's document.
 */
#include "business/invoicing/QLMFactureDialogClass.h"

#include "business/invoicing/QLMFactureLignesListItem.h"
#include "business/invoicing/QLMPaymentTerms.h"
#include "business/records/QLMTiersAddressBook.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMArticlesSubResourceSet.h"
#include "records/FactureHeader.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "editors/QLMEntrySets.h"
#include "group/QLMFactureDataStructure.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTiersSet.h"
#include "records/CPRecordDates.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPStackDialog.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

using H = FactureHeader;
using A = FactureAddress;

constexpr int16_t kEditorList = 616;
constexpr int16_t kWordsList = 600;
constexpr int16_t kDirectoryTexts = 614;

// These are item numbers of dialog 1504, so they must follow its layout. The constructor's tab
// ranges and address items use the same numbering.
enum : int16_t {
    kOk = 1,
    kCancel = 2,
    kType = 3,
    kDate = 5,
    kNumber = 7,
    kClient = 9,
    kLibelle = 12,
    kReference = 14,
    kTabs = 15,
    kAddressTitle = 16,
    kDeliveryDifferent = 33,
    kQuoteButton = 47,
    kDeliveryButton = 48,
    kInvoiceButton = 49,
    kNii = 59,
    kTerms = 61,
    kDueDate = 63,
    kBalance = 65,
    kReminders = 67,
    kReminderDates = 69,
    kCreateOperation = 70,
    kAccount = 71,
    kMonth = 73,
    kAllocation = 76,
    kDeal = 79,
    kAddPayment = 81,
    kPaymentMode = 83,
    kWholeBalance = 85,
    kPartOfBalance = 86,
    kAmount = 87,
    kLineReference = 35,
    kDesignation = 36,
    kDesignationPopUp = 37,
    kQuantity = 38,
    kUnitPrice = 39,
    kLineRate = 40,
    kDiscount = 41,
    kLineAmount = 42,
    kGridHeader = 43,
    kLines = 44,
    kTotals = 45,
};

// The reference markers of the line kinds 1 to 4, and their designations.
constexpr const char* kKindMarkers[] = {"", "=ZERO", "=SSTOT", "=TOTAL"};
// Both tables are indexed by kind - 1: kind 3 takes "=SSTOT" and "Sous-total". The texts are UTF-8
// and are converted before display.
constexpr const char* kKindDesignations[] = {" Z", " ", "Sous-total", "Total"};

// Byte 0 of a Pascal string is its length and byte 1 its first character. An empty text or one
// that starts with '=' marks a kind of line, not an article.
bool IsArticleReference(ConstStringPtr reference) { return reference[0] != 0 && reference[1] != '='; }

// The address fields and their items.
constexpr int16_t kCommentItems[] = {51, 53, 55, 57};

// Compares the records byte by byte, so two addresses are the same only when every byte agrees,
// case included.
bool SameAddress(const FactureAddress& a, const FactureAddress& b)
{
    return std::memcmp(a.Bytes(), b.Bytes(), sizeof a) == 0;
}

// Lets SetDocumentType tell an address never filled, which it may replace with the other one, from
// one with at least one text.
bool IsAddressEmpty(const FactureAddress& a)
{
    for (std::string_view text : {a.TextView(A::societe), a.TextView(A::prenom), a.TextView(A::nom),
                                  a.TextView(A::adresse1), a.TextView(A::adresse2), a.TextView(A::cp),
                                  a.TextView(A::ville), a.TextView(A::pays)})
        if (!text.empty())
            return false;
    return true;
}

} // namespace

// Members are destroyed in reverse order, and the items hold references to the menu sets. Each set
// therefore stands above the menu built on it, and each menu above the items that show it; keep
// that order when adding one.
struct QLMFactureDialogClass::Items {
    std::unique_ptr<QLMUserClientsSet> clientsSet; // the pop-up's, so it outlives the pop-up's menu
    std::unique_ptr<CPMenuResourceSet> clients, accounts, allocations, deals, modes;
    std::unique_ptr<CPDialogPopUpItem> type;
    std::unique_ptr<CPDialogDateTextItem> date;
    std::unique_ptr<CPDialogTextItem> number, libelle, reference, nii;
    std::unique_ptr<CPResourceSetComboItem> client, allocation, deal, mode;
    std::unique_ptr<CPDialogTabItem> tabs;
    std::unique_ptr<CPDialogStaticTextItem> addressTitle, reminderDates;
    std::vector<std::unique_ptr<CPDialogTextItem>> address; // items 18 to 32, every other one
    std::unique_ptr<CPDialogCheckBox> deliveryDifferent, createOperation, addPayment;
    std::vector<std::unique_ptr<CPDialogTextItem>> comments;
    std::unique_ptr<CPDialogPopUpItem> terms;
    std::unique_ptr<CPDialogDateTextItem> dueDate;
    std::unique_ptr<CPDialogNumStaticItem> balance, reminders;
    std::unique_ptr<CPResourceSetPopUpItem> account;
    std::unique_ptr<CPMonthsComboItem> month;
    std::unique_ptr<CPDialogRadioButton> wholeBalance, partOfBalance;
    std::unique_ptr<CPDialogNumTextItem> amount;
    // The "Articles" tab.
    std::unique_ptr<QLMArticlesSubResourceSet> catalogue;
    std::unique_ptr<QLMVenteTauxTVASubResourceSet> salesRates;
    std::unique_ptr<CPMenuResourceSet> catalogueMenu, ratesMenu;
    std::unique_ptr<QLMFactureReferenceItem> lineReference;
    std::unique_ptr<CPDialogTextItem> designation;
    std::unique_ptr<QLMFactureDesignationPopUpItem> designationPopUp;
    std::unique_ptr<CPDialogNumTextItem> quantity, unitPrice, lineAmount;
    std::unique_ptr<CPResourceSetPopUpItem> lineRate;
    std::unique_ptr<CPDialogLongTextItem> discount;
    std::unique_ptr<QLMFactureHeaderItem> gridHeader;
    std::unique_ptr<QLMFactureLignesListItem> lines;
    std::unique_ptr<QLMFactureTotauxItem> totals;
};

QLMFactureDialogClass::QLMFactureDialogClass(QLMUserPreferences& group)
    : CPDialog(1504, 0, nullptr, kOk, kCancel), fGroup(group), fDocument(&group), fItems(std::make_unique<Items>())
{
    // The settings are copied here because the labels of the comments, further down, come from
    // them.
    group.GetFacturesPrefs(fPrefs);
    CPDialog& d = *this;
    Items& it = *fItems;
    const int16_t decimals = group.GetDecimals();
    const bool grouping = group.UsesThousandsSeparator();
    if (CPResourceSet* tiers = group.GetTiersSet())
        it.clientsSet = std::make_unique<QLMUserClientsSet>(tiers);
    it.clients = QLMMakeMenuSet(it.clientsSet.get());
    it.accounts = QLMMakeComptesMenuSet(group.GetRudavarSet());
    it.allocations = QLMMakeMenuSet(group.GetAffectationsSet());
    it.deals = QLMMakeMenuSet(group.GetAffairesSet());
    it.modes = QLMMakeMenuSet(group.GetModesSet());
    Str255 empty = {0};
    it.type = std::make_unique<CPDialogPopUpItem>(d, kType, 61, 7);
    it.date = std::make_unique<CPDialogDateTextItem>(d, kDate, CPDate(0), true);
    it.number = std::make_unique<CPDialogTextItem>(d, kNumber, empty, false, false, 12);
    it.client = std::make_unique<CPResourceSetComboItem>(d, kClient, 10, 62, *it.clients, 0, true, false, true,
                                                         false, nullptr);
    it.libelle = std::make_unique<CPDialogTextItem>(d, kLibelle, empty, false, false, 99);
    it.reference = std::make_unique<CPDialogTextItem>(d, kReference, empty, false, false, 12);
    it.tabs = std::make_unique<CPDialogTabItem>(d, kTabs);
    // The ranges give each tab its first and last item. The document buttons, 47 to 49, and the
    // items below 16 lie in no range.
    it.tabs->SetTabRange(1, 16, 34);
    it.tabs->SetTabRange(2, 35, 46);
    it.tabs->SetTabRange(3, 50, 60);
    it.tabs->SetTabRange(4, 61, 88);
    it.addressTitle = std::make_unique<CPDialogStaticTextItem>(d, kAddressTitle, false);
    // Same order as StoreAddress and ShowAddress: company, first name, last name, two street
    // lines, postcode, town, country. The limits fit the record's fields, such as 31 characters
    // for a CPText<32>.
    static constexpr int16_t kAddressLengths[] = {31, 31, 31, 70, 70, 8, 30, 30};
    for (int16_t i = 0; i < 8; ++i)
        it.address.push_back(
            std::make_unique<CPDialogTextItem>(d, int16_t(18 + 2 * i), empty, false, false, kAddressLengths[i]));
    it.deliveryDifferent = std::make_unique<CPDialogCheckBox>(d, kDeliveryDifferent, false);
    for (int16_t i = 0; i < 4; ++i) {
        it.comments.push_back(std::make_unique<CPDialogTextItem>(d, kCommentItems[i], empty, false, false, 63));
        Str255 label;
        CPCopyPString(fPrefs.Text(i == 0   ? QLMUserFacturesPrefs::libelle1
                                  : i == 1 ? QLMUserFacturesPrefs::libelle2
                                  : i == 2 ? QLMUserFacturesPrefs::libelle3
                                           : QLMUserFacturesPrefs::libelle4),
                      label);
        // The label of a comment is the item just before its field: item 50 for field 51.
        d.SetStaticText(int16_t(kCommentItems[i] - 1), label);
    }
    it.nii = std::make_unique<CPDialogTextItem>(d, kNii, empty, false, false, 31);
    // The entries are the terms' table, the codes stored and the due dates in one place.
    it.terms = std::make_unique<CPDialogPopUpItem>(d, kTerms, 0, 0);
    for (const QLMPaymentTerm& term : QLMPaymentTerms()) {
        Str255 text;
        it.terms->AppendItem(CPDialogTextFromPlatform(term.entry, text));
    }
    it.terms->SetValue(1);
    it.dueDate = std::make_unique<CPDialogDateTextItem>(d, kDueDate, CPDate(0), false);
    it.balance = std::make_unique<CPDialogNumStaticItem>(d, kBalance, decimals, grouping, 0.0);
    it.reminders = std::make_unique<CPDialogNumStaticItem>(d, kReminders, 0, false, 0.0);
    it.reminderDates = std::make_unique<CPDialogStaticTextItem>(d, kReminderDates, false);
    it.createOperation = std::make_unique<CPDialogCheckBox>(d, kCreateOperation, false);
    it.account = std::make_unique<CPResourceSetPopUpItem>(d, kAccount, *it.accounts, 65, 0, false, false, false,
                                                          false, false);
    it.month = std::make_unique<CPMonthsComboItem>(d, kMonth, 74, 14, CPGetCurrentMonth(), nullptr);
    it.allocation = std::make_unique<CPResourceSetComboItem>(d, kAllocation, 77, 70, *it.allocations, 0, true,
                                                             false, true, false, nullptr);
    it.deal = std::make_unique<CPResourceSetComboItem>(d, kDeal, 80, 59, *it.deals, 0, true, false, true, false,
                                                       nullptr);
    it.addPayment = std::make_unique<CPDialogCheckBox>(d, kAddPayment, false);
    it.mode = std::make_unique<CPResourceSetComboItem>(d, kPaymentMode, 84, 15, *it.modes, 0, true, false, true,
                                                       false, nullptr);
    it.wholeBalance = std::make_unique<CPDialogRadioButton>(d, kWholeBalance, kWholeBalance, kPartOfBalance, true);
    it.partOfBalance = std::make_unique<CPDialogRadioButton>(d, kPartOfBalance, kWholeBalance, kPartOfBalance, false);
    it.amount = std::make_unique<CPDialogNumTextItem>(d, kAmount, decimals, grouping, true, 0.0);

    it.catalogue = std::make_unique<QLMArticlesSubResourceSet>(group.GetArticlesSet(), true, false, true, nullptr);
    it.salesRates = std::make_unique<QLMVenteTauxTVASubResourceSet>(group.GetTauxTVASet());
    it.catalogueMenu = QLMMakeMenuSet(it.catalogue.get());
    it.ratesMenu = QLMMakeMenuSet(it.salesRates.get());
    it.lineReference = std::make_unique<QLMFactureReferenceItem>(*this, kLineReference);
    it.designation = std::make_unique<CPDialogTextItem>(d, kDesignation, empty, false, false, 99);
    it.designationPopUp = std::make_unique<QLMFactureDesignationPopUpItem>(d, kDesignationPopUp, *it.catalogueMenu);
    // The number of decimals is provisional: FillLineFromArticle sets the article's own and
    // ClearLineEntry comes back to this value.
    it.quantity = std::make_unique<CPDialogNumTextItem>(d, kQuantity, -1, grouping, true, 0.0);
    it.unitPrice = std::make_unique<CPDialogNumTextItem>(d, kUnitPrice, group.GetPriceDecimals(), grouping, true, 0.0);
    it.lineRate = std::make_unique<CPResourceSetPopUpItem>(d, kLineRate, *it.ratesMenu, 13, 0, false, false, false,
                                                           false, false);
    it.discount = std::make_unique<CPDialogLongTextItem>(d, kDiscount, 0, true);
    it.lineAmount = std::make_unique<CPDialogNumTextItem>(d, kLineAmount, decimals, grouping, true, 0.0);
    it.gridHeader = std::make_unique<QLMFactureHeaderItem>(*this, kGridHeader);
    it.lines = std::make_unique<QLMFactureLignesListItem>(*this, kLines);
    it.totals = std::make_unique<QLMFactureTotauxItem>(*this, kTotals);
}

// Defined here, after Items, because unique_ptr needs the complete type to delete it.
QLMFactureDialogClass::~QLMFactureDialogClass() = default;

// ---------------------------------------------------------------------------
// Tables

void QLMFactureDialogClass::TypeOfEntry(int32_t entry, uint8_t& type, uint8_t& state)
{
    // Entries 1 to 3 are the states of a quote, 5 is a delivery note and 7 an invoice. Any other
    // entry gives type 0, which the rest of the code takes as no type.
    switch (entry) {
    case 1:
    case 2:
    case 3: type = kEtatDevis, state = uint8_t(entry); break;
    case 5: type = kEtatBonLivraison, state = 1; break;
    case 7: type = kEtatFacture, state = 1; break;
    default: type = 0, state = 0; break;
    }
}

// The reverse of TypeOfEntry: a quote in state 2 gives entry 2, and an invoice gives 7 whatever
// its state. The 0 for anything else tells SetDocumentType to leave the pop-up alone.
int32_t QLMFactureDialogClass::EntryOfType(uint8_t type, uint8_t state)
{
    if (type == kEtatFacture)
        return 7;
    if (type == kEtatBonLivraison)
        return 5;
    if (type == kEtatDevis && state >= 1 && state <= 3)
        return state;
    return 0;
}

// ---------------------------------------------------------------------------
// Numbers and type

void QLMFactureDialogClass::NumberOf(uint8_t type, CPDate date, bool take, int64_t& counter, StringPtr text)
{
    // With take false this asks for a number to propose; SaveDocument passes true to use one up.
    // The counter that comes back is kept so that a later call can show whether the number moved
    // on meanwhile.
    if (type == kEtatDevis)
        fGroup.GetNextDevisNumber(counter, date, text, take);
    else if (type == kEtatBonLivraison)
        fGroup.GetNextBLNumber(counter, date, text, take);
    else
        fGroup.GetNextFactureNumber(counter, date, text, take);
}

void QLMFactureDialogClass::ShowNumberChanged(uint8_t type)
{
    std::string_view text = type == kEtatFacture ? "Attention, le numéro de facture a changé car le précédent a été utilisé !"
                            : type == kEtatBonLivraison
                                ? "Attention, le numéro de BL a changé car le précédent a été utilisé !"
                                : "Attention, le numéro de devis a changé car le précédent a été utilisé !";
    Str255 message;
    CPUTF8StringToPString(text, message);
    CPShowAlert(message);
}

// True while the number is automatic and the field still reads as proposed. One typed character
// makes it the user's number, which is then neither renewed nor taken from the counter.
bool QLMFactureDialogClass::ShowsProposal() const
{
    Str255 number;
    fItems->number->GetText(number);
    return fAutoNumber && CPEqualPStrings(number, fProposedNumber, false);
}

void QLMFactureDialogClass::ShowNumberHeld(ConstStringPtr number, std::string_view then)
{
    Str255 message;
    // The number is in Mac Roman and the sentence in UTF-8, so the number is converted before they
    // are joined and the whole goes back to a Pascal string.
    CPShowAlert(CPUTF8StringToPString("Le numéro « " + CPMacRomanBytesToUTF8(std::string(CPPStringView(number))) +
                                          " » est déjà celui d'une autre pièce" + std::string(then),
                                      message));
}

// True means the caller must stop. It runs before SaveDocument, so a refused number has changed
// nothing yet.
bool QLMFactureDialogClass::RefuseNumberHeld()
{
    uint8_t type = 0, state = 0;
    GetDocumentType(type, state);
    Str255 number;
    fItems->number->GetText(number);
    // Only a number typed: the proposal is taken from the counter, and the document's own stays its own.
    if (type == 0 || number[0] == 0 || ShowsProposal() || CPPStringView(number) == CPPStringView(fShownNumber))
        return false;
    // The document's own id goes with the question so that its stored record isn't taken for
    // another holder of the number.
    const uint32_t id = fDocument.header.Get(H::header).Get(UserDataHeader::dataID);
    if (!fGroup.IsSalesNumberGiven(type, CPPStringView(number), id))
        return false;
    ShowNumberHeld(number, " !");
    fItems->number->SelectText();
    return true;
}

// The pop-up is what the user wants now; fShownType is the type the fields were last filled for.
// The two differ between a choice in the pop-up and the next SetDocumentType.
void QLMFactureDialogClass::GetDocumentType(uint8_t& type, uint8_t& state) const
{
    TypeOfEntry(fItems->type->GetValue(), type, state);
}

void QLMFactureDialogClass::StoreAddress(FactureAddress& address) const
{
    // Two tables because the fields have different lengths and thus different types. Items 0 to 2
    // are the names, 3 and 4 the street lines, 5 to 7 the rest.
    static constexpr CPText<32> kShort[] = {A::societe, A::prenom, A::nom};
    static constexpr CPText<71> kLong[] = {A::adresse1, A::adresse2};
    Str255 text;
    for (size_t i = 0; i < 3; ++i) {
        fItems->address[i]->GetText(text);
        address.SetText(kShort[i], text);
    }
    for (size_t i = 0; i < 2; ++i) {
        fItems->address[3 + i]->GetText(text);
        address.SetText(kLong[i], text);
    }
    fItems->address[5]->GetText(text);
    address.SetText(A::cp, text);
    fItems->address[6]->GetText(text);
    address.SetText(A::ville, text);
    fItems->address[7]->GetText(text);
    address.SetText(A::pays, text);
}

void QLMFactureDialogClass::ShowAddress(const FactureAddress& address)
{
    // The order must match the address items, as in StoreAddress.
    const ConstStringPtr texts[] = {address.Text(A::societe),  address.Text(A::prenom),   address.Text(A::nom),
                                    address.Text(A::adresse1), address.Text(A::adresse2), address.Text(A::cp),
                                    address.Text(A::ville),    address.Text(A::pays)};
    for (size_t i = 0; i < 8; ++i)
        fItems->address[i]->SetText(texts[i]);
}

// Stores what the fields show under the type shown until now, then loads them for the new type.
// Type 0 stores without loading anything: ShowClient and SaveDocument use it to empty the fields
// into fDocument. Call it again with the real type afterwards if the editor stays open, since
// nothing is stored while fShownType is 0.
void QLMFactureDialogClass::SetDocumentType(uint8_t type, uint8_t state, bool deliveryDifferent)
{
    FactureHeader& h = fDocument.header;
    const bool typeChanged = type != fShownType;
    if (typeChanged) {
        Str255 number;
        fItems->number->GetText(number);
        // A proposal isn't the document's number. Stored as one, it would look taken and would not
        // be drawn from the counter at the save.
        if (ShowsProposal())
            number[0] = 0;
        const CPDate date = fItems->date->GetDate(false);
        if (fShownType == kEtatFacture) {
            h.Set(H::date, date);
            h.SetText(H::numero, number);
        } else if (fShownType == kEtatBonLivraison) {
            h.Set(H::date_bl, date);
            h.SetText(H::no_bl, number);
        } else if (fShownType == kEtatDevis) {
            h.Set(H::date_devis, date);
            h.SetText(H::no_devis, number);
        }
        if (type != 0) {
            const auto dateField = type == kEtatFacture ? H::date : type == kEtatBonLivraison ? H::date_bl : H::date_devis;
            // A stage reached for the first time is dated today; one that already has a date keeps
            // it.
            if (h.Get(dateField) == 0)
                h.Set(dateField, CPGetCurrentDate());
            Str255 title;
            CPGetIndString(kEditorList, type == kEtatBonLivraison ? 25 : 24, title);
            fItems->addressTitle->SetText(title);
            fItems->date->SetDate(h.Get(dateField));
            Str255 stored;
            CPCopyPString(type == kEtatFacture         ? h.Text(H::numero)
                          : type == kEtatBonLivraison ? h.Text(H::no_bl)
                                                      : h.Text(H::no_devis),
                          stored);
            // Remembers the number the document already had at this stage, which RefuseNumberHeld
            // accepts without asking. An empty one switches to the automatic number.
            CPCopyPString(stored, fShownNumber);
            fAutoNumber = stored[0] == 0;
            if (fAutoNumber) {
                // Asks for the next number at the stage's date without using it, so changing type
                // back and forth consumes none.
                NumberOf(type, h.Get(dateField), false, fProposedCounter, fProposedNumber);
                CPCopyPString(fProposedNumber, stored);
            }
            fItems->number->SetText(stored);
        }
    }
    if (typeChanged || deliveryDifferent != fShownDeliveryDifferent) {
        // The old type and the old flag decide where the fields go. Only a delivery note with a
        // different delivery address shows livraison; the other cases show client.
        if (fShownType != 0)
            StoreAddress(fShownType == kEtatBonLivraison && fShownDeliveryDifferent ? fDocument.livraison
                                                                                    : fDocument.client);
        if (type == kEtatBonLivraison && deliveryDifferent) {
            // The first time the delivery address is shown it starts as a copy of the billing one,
            // so the user has only the differences to type. The branch below does the same the
            // other way round.
            if (IsAddressEmpty(fDocument.livraison) && !IsAddressEmpty(fDocument.client))
                fDocument.livraison = fDocument.client;
            ShowAddress(fDocument.livraison);
        } else if (type != 0) {
            if (IsAddressEmpty(fDocument.client) && !IsAddressEmpty(fDocument.livraison))
                fDocument.client = fDocument.livraison;
            ShowAddress(fDocument.client);
        }
    }
    fItems->deliveryDifferent->SetValue(deliveryDifferent);
    // With type 0 the pop-up isn't touched, so GetDocumentType still gives the real type after the
    // fields were stored.
    if (const int32_t entry = EntryOfType(type, state); entry != 0)
        fItems->type->SetValue(entry);
    // Updated last, because the steps above compare with the former values.
    fShownType = type;
    fShownDevisState = state;
    fShownDeliveryDifferent = deliveryDifferent;
}

// ---------------------------------------------------------------------------
// Libellé, client, due date, totals

double QLMFactureDialogClass::Balance() const { return fItems->balance->GetValue(); }

// To the cent: the hair the sums of the lines and the payments leave on a settled invoice is no credit.
double QLMFactureDialogClass::BalanceToTheCent() const { return CPRoundToDecimals(fGroup.GetDecimals(), Balance()); }

// Builds a word for the type, then " - " and the client's name, cut to the 99 characters the field
// accepts. Without a known client the word stands alone.
void QLMFactureDialogClass::BuildAutoLibelle(StringPtr out) const
{
    uint8_t type = 0, state = 0;
    GetDocumentType(type, state);
    int16_t word = 0;
    if (type == kEtatDevis)
        word = 1;
    else if (type == kEtatBonLivraison)
        word = 9;
    else if (type == kEtatFacture) {
        if (BalanceToTheCent() >= 0)
            word = 11;
        else {
            // For a negative balance the lines tell the sort of credit. A quantity of -2 at 10 is
            // goods returned, word 15; a quantity of 1 at -20 is a financial credit, word 17. Both
            // sorts together, or neither, give word 13.
            bool goods = false, financial = false;
            for (const LigneFacture& l : fDocument.lignes) {
                const double q = l.Get(LigneFacture::quantity), pu = l.Get(LigneFacture::pu);
                goods |= q < 0 && pu > 0;
                financial |= q > 0 && pu < 0;
            }
            word = goods && !financial ? 15 : financial && !goods ? 17 : 13;
        }
    }
    out[0] = 0;
    if (word != 0)
        CPGetIndString(kWordsList, word, out);
    const ResID client = ResID(fItems->client->GetValue());
    CPResourceSet* tiers = fGroup.GetTiersSet();
    if (client == 0 || !tiers || !tiers->HasResource(client))
        return;
    Str255 name;
    tiers->GetResourceName(client, name);
    std::string text(CPPStringView(out));
    if (!text.empty())
        text += " - ";
    text += CPPStringView(name);
    CPSetPString(out, text.substr(0, 99));
}

// The field follows the document only while it still shows the last text built. Once the user has
// typed something else, the first comparison fails and the typed text stays.
bool QLMFactureDialogClass::UpdateAutoLibelle()
{
    Str255 current, built;
    fItems->libelle->GetText(current);
    if (CPPStringView(current) != CPPStringView(fAutoLibelle))
        return false;
    BuildAutoLibelle(built);
    if (CPPStringView(built) == CPPStringView(fAutoLibelle))
        return false;
    fItems->libelle->SetText(built);
    CPCopyPString(built, fAutoLibelle);
    return true;
}

void QLMFactureDialogClass::SelectClient(ResID id, bool newClient)
{
    // Set even if the record can't be read: Refresh compares it with the combo box and would
    // otherwise call here again on every pass.
    fClientId = id;
    CPResourceSet* tiers = fGroup.GetTiersSet();
    UserTiers record;
    if (id == 0 || !tiers || !tiers->TryReadResource(id, &record, int32_t(sizeof record)))
        return;
    // The contact chosen goes into the local record, so ShowClient displays it while the stored
    // client is unchanged.
    if (record.Get(UserTiers::generique))
        ChooseGenericContact(record);
    ShowClient(record);
    // A client just made in the combo box was read from its directory already.
    if (!newClient && UpdateClientFromDirectory(id, record))
        ShowClient(record);
}

void QLMFactureDialogClass::ShowClient(const UserTiers& record)
{
    // Kept so that Refresh can tell an exemption number copied from the client from one typed by
    // the user.
    CPCopyPString(record.Text(UserTiers::nii), fClientNii);
    uint8_t type = 0, state = 0;
    GetDocumentType(type, state);
    // Empties the fields into the old addresses before these are replaced. If they were still
    // shown, the call below would store them over the new client's addresses. The type is read
    // first so that it can be restored; number and date go through the header and come back.
    SetDocumentType(0, 0, false);
    fDocument.header.Set(H::hasLivraison, record.Get(UserTiers::hasLivraison));
    fDocument.client = record.Get(UserTiers::facturation);
    fDocument.livraison = record.Get(UserTiers::livraison);
    SetDocumentType(type, state, record.Get(UserTiers::hasLivraison) != 0);
}

// True only when the user agreed and the directory answered; record and the stored client are then
// both up to date. In the other cases record is left as it was.
bool QLMFactureDialogClass::UpdateClientFromDirectory(ResID id, UserTiers& record)
{
    CPResourceSet* links = fGroup.GetExternLinksSet();
    const auto linkId = ResID(record.Get(UserTiers::externLinkID));
    QLMExternLink link;
    if (linkId == 0 || !links || !links->TryReadResource(linkId, &link, int32_t(sizeof link)))
        return false;
    Str255 name, question;
    links->GetResourceName(linkId, name);
    CPGetIndString(kDirectoryTexts, 9, question);
    CPReplaceParam(question, '1', name);
    if (!CPAskYesNo(question))
        return false;
    QLMExternIDSetStore ids(fGroup.GetExternIDSet());
    Str255 person = {0}, company = {0};
    GetUserTiersPersonExternId(record, ids, person);
    GetUserTiersCompanyExternId(record, ids, company);
    // Works on a copy, so a read that fails halfway can't leave record with a mixture of old and
    // new fields.
    UserTiers updated = record;
    if (!QLMGetTiersAddressBook().UpdateFrom(fGroup, link, name, person, company, updated)) {
        CPShowAlertFromList(kDirectoryTexts, 10);
        return false;
    }
    fGroup.GetTiersSet()->WriteResource(id, &updated, int32_t(sizeof updated));
    record = updated;
    return true;
}

// Runs after the document is saved and offers to carry its changes over to the client. Billing
// address, delivery address and discount are asked separately, and the record is written once if
// at least one was accepted. A generic client is left out, since its address belongs to the
// document alone.
void QLMFactureDialogClass::ProposeClientUpdate()
{
    CPResourceSet* tiers = fGroup.GetTiersSet();
    UserTiers record;
    if (fClientId == 0 || !tiers || !tiers->TryReadResource(fClientId, &record, int32_t(sizeof record)) ||
        record.Get(UserTiers::generique))
        return;
    const FactureHeader& h = fDocument.header;
    bool changed = false;
    const FactureAddress billing = record.Get(UserTiers::facturation);
    // Two conditions before asking: the address changed since the document was opened, and it
    // differs from the client's. Picking another client changes the address too, but to that
    // client's own, so no question follows.
    if (!SameAddress(fDocument.client, fOriginalBilling) && !SameAddress(fDocument.client, billing) &&
        CPAskYesNoFromList(kEditorList, 28)) {
        record.Set(UserTiers::facturation, fDocument.client);
        changed = true;
    }
    const bool hasLivraison = h.Get(H::hasLivraison) != 0;
    const FactureAddress delivery = record.Get(UserTiers::livraison);
    // The flag and the address are one choice here: a change in either raises the question, and
    // both are written together.
    if ((hasLivraison != fOriginalHasLivraison || !SameAddress(fDocument.livraison, fOriginalDelivery)) &&
        (hasLivraison != (record.Get(UserTiers::hasLivraison) != 0) || !SameAddress(fDocument.livraison, delivery)) &&
        CPAskYesNoFromList(kEditorList, 29)) {
        record.Set(UserTiers::hasLivraison, uint8_t(hasLivraison ? 1 : 0));
        record.Set(UserTiers::livraison, fDocument.livraison);
        changed = true;
    }
    // The discount is offered only when all the lines share it. Lines at 5, 5 and 5 for a client
    // at 0 raise the question; lines at 5 and 0 don't.
    if (!fDocument.lignes.empty()) {
        const double discount = fDocument.lignes.front().Get(LigneFacture::remise);
        bool same = true;
        for (const LigneFacture& line : fDocument.lignes)
            same = same && line.Get(LigneFacture::remise) == discount;
        if (same && discount != double(record.Get(UserTiers::remise)) && CPAskYesNoFromList(kEditorList, 30)) {
            record.Set(UserTiers::remise, int16_t(discount));
            changed = true;
        }
    }
    if (!changed)
        return;
    // The record is stored before the directory is asked, so refusing the second question doesn't
    // lose the first answers.
    tiers->WriteResource(fClientId, &record, int32_t(sizeof record));
    UpdateClientInDirectory(record);
}

void QLMFactureDialogClass::UpdateClientInDirectory(UserTiers& record)
{
    CPResourceSet* links = fGroup.GetExternLinksSet();
    const auto linkId = ResID(record.Get(UserTiers::externLinkID));
    QLMExternLink link;
    if (linkId == 0 || !links || !links->TryReadResource(linkId, &link, int32_t(sizeof link)))
        return;
    Str255 name, question;
    links->GetResourceName(linkId, name);
    CPGetIndString(kDirectoryTexts, 2, question);
    CPReplaceParam(question, '1', name);
    if (!CPAskYesNo(question))
        return;
    QLMExternIDSetStore ids(fGroup.GetExternIDSet());
    Str255 person = {0}, company = {0};
    GetUserTiersPersonExternId(record, ids, person);
    GetUserTiersCompanyExternId(record, ids, company);
    // Update writes the ids of entries it creates into the same buffers. These copies are what
    // shows afterwards whether an id has changed.
    Str255 personBefore, companyBefore;
    CPCopyPString(person, personBefore);
    CPCopyPString(company, companyBefore);
    if (!QLMGetTiersAddressBook().Update(fGroup, record, link, name, person, company))
        return;
    // Entries the book had to create stay tied to the third party.
    if (CPPStringView(person) == CPPStringView(personBefore) && CPPStringView(company) == CPPStringView(companyBefore))
        return;
    // The new ids are set on the record too, hence the second write of the client below.
    SetUserTiersPersonExternId(record, ids, person);
    SetUserTiersCompanyExternId(record, ids, company);
    fGroup.GetTiersSet()->WriteResource(fClientId, &record, int32_t(sizeof record));
}

// Gives the document a contact from a directory in place of the generic client's address. The
// directory is the client's own or, when it names none, one the user picks. Each way out before
// the end leaves client unchanged.
void QLMFactureDialogClass::ChooseGenericContact(UserTiers& client)
{
    CPResourceSet* links = fGroup.GetExternLinksSet();
    if (!links)
        return;
    auto directory = int16_t(client.Get(UserTiers::directoryID));
    Str255 text;
    if (directory == 0) {
        const auto choices = QLMMakeMenuSet(links);
        if (!CPChooseResourceSetDialog::ChooseResource(CPGetIndString(kDirectoryTexts, 13, text), *choices, directory,
                                                       false, nullptr))
            return;
    }
    QLMExternLink link;
    Str255 name;
    if (directory == 0 || !links->TryReadResource(directory, &link, int32_t(sizeof link)))
        return;
    links->GetResourceName(directory, name);
    CPGetIndString(kDirectoryTexts, 14, text);
    CPReplaceParam(text, '1', name);
    // Starts cleared, so nothing uninitialised can reach the client's record.
    FactureAddress billing;
    billing.Clear();
    if (!QLMGetTiersAddressBook().ChooseContact(fGroup, link, name, text, billing))
        return;
    // The copy of this document only: the stored third party stays generic.
    FactureAddress none;
    none.Clear();
    client.Set(UserTiers::facturation, billing);
    // The generic client's delivery address has nothing to do with the contact chosen, so it is
    // switched off and cleared.
    client.Set(UserTiers::hasLivraison, uint8_t(0));
    client.Set(UserTiers::livraison, none);
}

// The terms count from the invoice date, taken from the field while an invoice is shown and from
// the header otherwise, then from the delivery note's date. A quote that has neither gives 0.
CPDate QLMFactureDialogClass::DueDateBase() const
{
    uint8_t type = 0, state = 0;
    GetDocumentType(type, state);
    const FactureHeader& h = fDocument.header;
    const CPDate base = type == kEtatFacture ? fItems->date->GetDate(false) : h.Get(H::date);
    return base != 0 ? base : h.Get(H::date_bl);
}

void QLMFactureDialogClass::ComputeDueDate()
{
    // If the terms last gave 31 March and the field shows 31 March, entered is 0 and the date is
    // worked out afresh. If the field shows 15 April, that date is passed on as the user's. The
    // comparison must come before fTermsDueDate is replaced.
    const CPDate base = DueDateBase();
    const uint8_t code = QLMPaymentTermsCode(fItems->terms->GetValue());
    // The date the terms gave last follows the document's date; only one the user entered is kept.
    const CPDate shown = fItems->dueDate->GetDate(false);
    const CPDate entered = shown != fTermsDueDate ? shown : 0;
    fTermsDueDate = QLMPaymentTermsDueDate(code, base, 0);
    fItems->dueDate->SetDate(QLMPaymentTermsDueDate(code, base, entered));
}

// Only the three totals go into the header. The eco-participation and purchase sums are also
// returned by the call but not used here.
void QLMFactureDialogClass::ComputeTotals()
{
    double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
    fDocument.ComputeTotals(fGroup.GetArticlesSet(), fGroup.GetTauxTVASet(), nullptr, ht, tva, ttc, eco, achat,
                            fGroup.GetDecimals());
    fDocument.header.Set(H::total_ht, ht);
    fDocument.header.Set(H::total_tva, tva);
    fDocument.header.Set(H::total_ttc, ttc);
}

// ---------------------------------------------------------------------------
// Load and save

void QLMFactureDialogClass::LoadDocument(const Facture& document)
{
    // Needs fIsNew, which Run sets first. It works on a copy of the document, so leaving the
    // editor without OK changes nothing for the caller.
    Items& it = *fItems;
    fDocument = document;
    FactureHeader& h = fDocument.header;
    if (h.Get(H::regimeTva) == 0)
        h.Set(H::regimeTva, QLMUserPreferences::GetDefaultRegimeTVA());
    ComputeTotals();
    // The reference for RecomputeTotals, which moves the balance by the difference with it. It is
    // taken from the totals just computed, so the first edit counts only its own effect.
    fLastTotalTTC = h.Get(H::total_ttc);
    fItems->lines->DeleteAllRows();
    // One empty row for each line: from here on, adding or removing a line must do the same to the
    // grid.
    for (size_t i = 0; i < fDocument.lignes.size(); ++i)
        AppendLineRow();
    fSelectedRow = -1;
    it.libelle->SetText(h.Text(H::libelle));
    it.reference->SetText(h.Text(H::reference));
    // State at opening, kept for later comparisons: Refresh uses the type, ProposeClientUpdate the
    // addresses and the flag.
    fOriginalType = h.Get(H::etat);
    fOriginalBilling = fDocument.client;
    fOriginalHasLivraison = h.Get(H::hasLivraison) != 0;
    fOriginalDelivery = fDocument.livraison;
    // With no type shown, SetDocumentType loads the fields without first storing their blank
    // contents over the document.
    fShownType = 0;
    fShownDeliveryDifferent = false;
    SetDocumentType(h.Get(H::etat), h.Get(H::etatDevis), h.Get(H::hasLivraison) != 0);
    CPResourceSet* tiers = fGroup.GetTiersSet();
    const ResID client = h.Get(H::client);
    if (client != 0 && tiers && tiers->HasResource(client)) {
        // Setting it with the combo box keeps Refresh from seeing a new client, which would
        // replace the document's own addresses with the client's.
        fClientId = client;
        it.client->SetValue(client);
        UserTiers record;
        if (tiers->TryReadResource(client, &record, int32_t(sizeof record)))
            CPCopyPString(record.Text(UserTiers::nii), fClientNii);
    }
    const FactureExtra& extra = fDocument.extra;
    it.comments[0]->SetText(extra.Text(FactureExtra::commentaire1));
    it.comments[1]->SetText(extra.Text(FactureExtra::commentaire2));
    it.comments[2]->SetText(extra.Text(FactureExtra::commentaire3));
    it.comments[3]->SetText(extra.Text(FactureExtra::commentaire4));
    it.nii->SetText(extra.Text(FactureExtra::nii));
    it.terms->SetValue(QLMPaymentTermsEntry(h.Get(H::modalite)));
    it.dueDate->SetDate(h.Get(H::echeance));
    it.balance->SetValue(fGroup.GetDecimals(), fGroup.UsesThousandsSeparator(), h.Get(H::solde));
    it.reminders->SetValue(0, false, h.Get(H::relances));
    it.createOperation->SetValue(h.Get(H::operation) != 0);
    it.month->SetValue(fIsNew ? CPGetCurrentMonth() : h.Get(H::mois));
    it.mode->SetValue(h.Get(H::mode));
    it.allocation->SetValue(h.Get(H::affectation));
    it.deal->SetValue(h.Get(H::affaire));
    // A new document starts with the default account of the settings, before the account is looked
    // up below.
    if (fIsNew) {
        h.Set(H::compte, fPrefs.Get(QLMUserFacturesPrefs::defaultCompte));
        h.Set(H::prevu, uint8_t(1));
    }
    std::string dates;
    // Reminders that have a date are joined by " - "; those at 0 are skipped, so two dates give a
    // single separator.
    for (auto field : {H::relance1, H::relance2, H::relance3})
        if (h.Get(field) != 0) {
            Str255 text;
            dates += (dates.empty() ? "" : " - ") + std::string(CPPStringView(CPDateToPString(h.Get(field), text)));
        }
    Str255 text;
    CPSetPString(text, dates);
    it.reminderDates->SetText(text);
    int16_t position = 0;
    // The account is shown only if the group still has it. When it's gone and an operation was
    // made from the document, the user is told.
    if (h.Get(H::compte) != 0 && fGroup.GetCompteIndexById(h.Get(H::compte), position)) {
        it.account->SetValue(h.Get(H::compte));
        if (h.Get(H::operation) != 0)
            it.createOperation->SetTitle(CPGetIndString(kEditorList, 27, text));
    } else if (h.Get(H::operation) != 0) {
        CPShowAlertFromList(kEditorList, 26);
    }
    it.addPayment->SetValue(false);
    // A due date stored as the terms gave it at the document's date was never entered.
    fTermsDueDate = QLMPaymentTermsDueDate(QLMPaymentTermsCode(it.terms->GetValue()), DueDateBase(), 0);
    ComputeDueDate();
    // The editor opens on the date, its text selected.
    it.date->SelectText();
}

// Gathers the fields into fDocument and, if target is given, copies the result there. With
// keepDisplay the fields are filled again so that editing can go on. Type, number and the state of
// the proposal are read before the fields are emptied, because that step changes what they depend
// on.
void QLMFactureDialogClass::SaveDocument(Facture* target, bool saveDefaults, bool keepDisplay)
{
    Items& it = *fItems;
    FactureHeader& h = fDocument.header;
    uint8_t type = 0, state = 0;
    GetDocumentType(type, state);
    Str255 number, text;
    it.number->GetText(number);
    // What the program proposed is taken whatever the road to here; a number typed is kept as typed.
    const bool take = ShowsProposal();
    it.libelle->GetText(text);
    h.SetText(H::libelle, text);
    h.Set(H::client, int16_t(it.client->GetValue()));
    it.reference->GetText(text);
    h.SetText(H::reference, text);
    h.Set(H::etat, type);
    h.Set(H::etatDevis, state);
    h.Set(H::hasLivraison, uint8_t(it.deliveryDifferent->GetValue()));
    // Moves the number, date and address shown into the header. A proposal is stored as an empty
    // number there, and the code below replaces it with the number really taken.
    SetDocumentType(0, 0, it.deliveryDifferent->GetValue());

    const auto dateField = type == kEtatFacture ? H::date : type == kEtatBonLivraison ? H::date_bl : H::date_devis;
    if (take) {
        // The proposal may have been used by another document since it was shown. With 12 proposed
        // and 13 taken, the field gets the new number and the user is warned.
        int64_t taken = 0;
        NumberOf(type, h.Get(dateField), true, taken, number);
        it.number->SetText(number);
        if (fProposedCounter != 0 && taken != fProposedCounter)
            ShowNumberChanged(type);
        // The number now belongs to the document. An OK saves twice, first in Confirm and then in
        // Run, and without this line the second save would take another number.
        fAutoNumber = false;
        fProposedCounter = taken;
    }
    // A document keeps the numbers of the stages up to its own and loses the later ones: a quote
    // clears those of the delivery note and the invoice, a delivery note that of the invoice, an
    // invoice none.
    if (type == kEtatDevis) {
        h.SetText(H::no_devis, number);
        h.Set(H::date_bl, CPDate(0));
        h.SetText(H::no_bl, std::string_view(""));
        h.Set(H::date, CPDate(0));
        h.SetText(H::numero, std::string_view(""));
    } else if (type == kEtatBonLivraison) {
        h.SetText(H::no_bl, number);
        h.Set(H::date, CPDate(0));
        h.SetText(H::numero, std::string_view(""));
    } else if (type == kEtatFacture) {
        h.SetText(H::numero, number);
    }
    FactureExtra& extra = fDocument.extra;
    static constexpr CPText<64> kComments[] = {FactureExtra::commentaire1, FactureExtra::commentaire2,
                                               FactureExtra::commentaire3, FactureExtra::commentaire4};
    for (size_t i = 0; i < 4; ++i) {
        it.comments[i]->GetText(text);
        extra.SetText(kComments[i], text);
    }
    it.nii->GetText(text);
    extra.SetText(FactureExtra::nii, text);
    h.Set(H::modalite, QLMPaymentTermsCode(it.terms->GetValue()));
    h.Set(H::echeance, it.dueDate->GetDate(false));
    // The balance has no other store while the editor is open: it's read back from the item that
    // shows it.
    h.Set(H::solde, Balance());
    h.Set(H::mois, int16_t(it.month->GetValue()));
    h.Set(H::affectation, int16_t(it.allocation->GetValue()));
    h.Set(H::affaire, int16_t(it.deal->GetValue()));
    h.Set(H::prevu, uint8_t(1));
    h.Set(H::mode, int16_t(it.mode->GetValue()));
    ComputeTotals();
    // A credit note, whose total is negative, counts as settled whatever its balance; other
    // documents need a balance of zero.
    h.Set(H::soldee, uint8_t(h.Get(H::total_ttc) < 0 || CPAmountIsZero(h.Get(H::solde))));
    // Holds only for the last save of a new document with an operation: the saves that keep the
    // editor open pass keepDisplay and leave the settings alone.
    if (saveDefaults && !keepDisplay && it.createOperation->GetValue()) {
        // The account alone, over the settings as the group holds them now: the counters went on meanwhile.
        const auto compte = int16_t(it.account->GetValue());
        fPrefs.Set(QLMUserFacturesPrefs::defaultCompte, compte);
        QLMUserFacturesPrefs current;
        fGroup.GetFacturesPrefs(current);
        current.Set(QLMUserFacturesPrefs::defaultCompte, compte);
        fGroup.SetFacturesPrefs(current);
    }
    // Shows the type again; otherwise fShownType would stay at 0 and later edits of the number,
    // date or address would not be stored.
    if (keepDisplay)
        SetDocumentType(type, state, h.Get(H::hasLivraison) != 0);
    if (target)
        *target = fDocument;
}

// Only reports the choices: neither the operation nor the payment is made here. planned is set to
// 1 in each case.
void QLMFactureDialogClass::WriteOptions(QLMFactureEditOptions& options) const
{
    options.createOperation = fItems->createOperation->GetValue();
    options.compte = int16_t(fItems->account->GetValue());
    options.planned = 1;
    options.addPayment = fItems->addPayment->GetValue();
    options.wholeBalance = fItems->wholeBalance->GetValue();
    options.amount = fItems->amount->GetValue();
}

// ---------------------------------------------------------------------------
// The loop

void QLMFactureDialogClass::Refresh()
{
    // Runs before each wait and derives the state of the items from their present values, so the
    // handlers needn't enable or hide items themselves.
    Items& it = *fItems;
    it.lineReference->Arm();
    // The amount is worked out on a temporary line, so the document keeps its committed figures
    // until CommitLine runs.
    if (fCurrentArticle != 0) {
        LigneFacture line;
        InitLigneFacture(line);
        Article article;
        if (CPResourceSet* set = fGroup.GetArticlesSet(); set && set->TryReadResource(fCurrentArticle, &article, int32_t(sizeof article)))
            line.Set(LigneFacture::ecoParticipation, article.Get(Article::ecoParticipation));
        line.Set(LigneFacture::article, fCurrentArticle);
        line.Set(LigneFacture::quantity, it.quantity->GetValue());
        line.Set(LigneFacture::pu, it.unitPrice->GetValue());
        line.Set(LigneFacture::remise, double(it.discount->GetValue()));
        it.lineAmount->SetValue(GetLigneFactureTotal(line, fGroup.GetDecimals()));
    }
    uint8_t type = 0, state = 0;
    GetDocumentType(type, state);
    UpdateAutoLibelle();
    const bool firstTab = it.tabs->GetValue() == 1;
    ShowItem(kDeliveryDifferent, type == kEtatBonLivraison && firstTab);
    Str255 number;
    it.number->GetText(number);
    const FactureHeader& h = fDocument.header;
    // A button needs a number at its stage. The stage shown has its number in the field, since the
    // header gets it only when the type changes or the document is saved; the other stages have
    // theirs in the header.
    EnableItem(kQuoteButton, type == kEtatDevis ? number[0] != 0 : h.Text(H::no_devis)[0] != 0);
    EnableItem(kDeliveryButton, type == kEtatBonLivraison ? number[0] != 0 : h.Text(H::no_bl)[0] != 0);
    EnableItem(kInvoiceButton, type == kEtatFacture ? number[0] != 0 : h.Text(H::numero)[0] != 0);
    if (ResID(it.client->GetValue()) != fClientId) {
        CPResourceSet* tiers = fGroup.GetTiersSet();
        const int32_t count = tiers ? int32_t(tiers->CountResources()) : 0;
        // An exemption number that was the client's follows the new client; one typed stays.
        Str255 nii;
        it.nii->GetText(nii);
        // Must be read before SelectClient, which replaces fClientNii with the new client's
        // number.
        const bool clientsNii = CPPStringView(nii) == CPPStringView(fClientNii);
        // A larger set of third parties than at the last look means the client was just created in
        // the combo box, and SelectClient then skips the question about its directory.
        SelectClient(ResID(it.client->GetValue()), count > fTiersCount);
        fTiersCount = count;
        if (clientsNii)
            it.nii->SetText(fClientNii);
        UpdateAutoLibelle();
    }

    const double S = Balance(), T = h.Get(H::total_ttc);
    // A total is an invoice's or a credit note's to the cent.
    const bool credit = CPRoundToDecimals(fGroup.GetDecimals(), T) < 0;
    // A credit note is never settled here, so its operation stays available even with a balance of
    // zero.
    const bool settled = CPAmountIsZero(S) && !credit;
    const bool early = fPrefs.Get(QLMUserFacturesPrefs::createOpPrevuSiBL) != 0;
    // Besides invoices, only delivery notes and quotes in state 2 can have an operation, and only
    // when the settings allow it early.
    const bool eligible = type == kEtatBonLivraison || (type == kEtatDevis && state == 2);
    const bool createEnabled = type == kEtatFacture ? !settled : early && eligible && !settled;
    EnableItem(kCreateOperation, createEnabled);
    // A payment goes with an operation and needs something left to pay.
    const bool paymentEnabled = it.createOperation->GetValue() && !CPAmountIsZero(S) &&
                                (type == kEtatFacture || (early && eligible));
    EnableItem(kAddPayment, paymentEnabled);
    // A document that became a delivery note in this editor gets its operation ticked; one opened
    // as a delivery note doesn't.
    if (early && fOriginalType != kEtatBonLivraison && type == kEtatBonLivraison && createEnabled &&
        !it.createOperation->GetValue())
        it.createOperation->SetValue(true);
    if (!it.createOperation->GetValue())
        it.addPayment->SetValue(false);
    EnableItems(kWholeBalance, kPartOfBalance, paymentEnabled && it.addPayment->GetValue());
    Str255 libelle;
    it.libelle->GetText(libelle);
    EnableItem(kOk, libelle[0] != 0);
    // A new document that has taken its number can't be cancelled, or the number would be used up
    // with no document to bear it. Until then the number is only a proposal and nothing is lost.
    EnableItem(kCancel, fAutoNumber || !fIsNew);

    Str255 title, date;
    // Text 3 is the title of an invoice and 4 that of a credit note; ^1 and ^2 take the number and
    // the date.
    CPGetIndString(kEditorList, type == kEtatDevis ? 1 : type == kEtatBonLivraison ? 2 : credit ? 4 : 3, title);
    CPReplaceParam(title, '1', number);
    CPReplaceParam(title, '2', CPDateToPString(it.date->GetDate(false), date));
    SetTitle(title);
}

// Checks the document for OK. The number is tested first because the save takes one from the
// counter; the save keeps the display so that the user can go on when a later check refuses.
bool QLMFactureDialogClass::Confirm()
{
    if (RefuseNumberHeld())
        return false;
    SaveDocument(nullptr, fIsNew, true);
    const FactureHeader& h = fDocument.header;
    if (fDivide && h.Get(H::etat) == kEtatFacture && CPAmountExceeds(h.Get(H::total_ttc), fMaxAmount)) {
        CPShowAlertFromList(kEditorList, 32);
        return false;
    }
    // To the cent, as both are shown: the sums of the lines and the payments before leave hairs on the balance.
    const double S = BalanceToTheCent();
    const double amount = CPRoundToDecimals(fGroup.GetDecimals(), fItems->amount->GetValue());
    // With 100 due, 120 is too much. For a credit the signs turn round: with -50 due, -60 is too
    // much. The amount is then set to the balance and selected for correction.
    if (fItems->addPayment->GetValue() && ((S >= 0 && CPAmountExceeds(amount, S)) || (S < 0 && CPAmountExceeds(S, amount)))) {
        CPShowAlertFromList(kEditorList, 31);
        fItems->amount->SetValue(S);
        fItems->amount->SelectText();
        return false;
    }
    return true;
}

// Returns true after an OK, with document and options written; on false both are as the caller
// gave them. divideMode adds the limit of maxAmount to an invoice's total.
bool QLMFactureDialogClass::Run(Facture& document, bool isNew, const void* printFormat,
                                QLMFactureEditOptions& options, bool divideMode, double maxAmount)
{
    fIsNew = isNew;
    fDivide = divideMode;
    fMaxAmount = maxAmount;
    fPrintFormat = printFormat;
    // A client made in the combo box while the editor is open grows the set.
    CPResourceSet* tiers = fGroup.GetTiersSet();
    fTiersCount = tiers ? int32_t(tiers->CountResources()) : 0;
    LoadDocument(document);
    // Built after loading, as it depends on the type, client and balance. A stored text equal to
    // it is taken as automatic and keeps following the document; a different one is the user's.
    BuildAutoLibelle(fAutoLibelle);
    if (!isNew || document.header.Text(H::libelle)[0] != 0)
        fItems->tabs->SetValue(2);
    else
        fItems->libelle->SetText(fAutoLibelle);
    const CPStackDialogPos keepPosition(*this, fGroup.GetFactureDialogPos());
    Show();
    fLastHit = 0;
    for (;;) {
        Refresh();
        const int16_t hit = WaitForAction();
        if (hit == -1)
            continue;
        uint8_t type = 0, state = 0;
        GetDocumentType(type, state);
        // A due date typed before the document's date is not kept.
        if (fLastHit == kDueDate && hit != kDueDate && fItems->dueDate->GetDate(false) < DueDateBase())
            ComputeDueDate();
        // fLastHit is the item of the previous action, so this runs once the user goes on from the
        // date to something else and not at each keystroke.
        if (fLastHit == kDate && hit != kDate) {
            ComputeDueDate();
            if (ShowsProposal()) {
                int64_t counter = 0;
                // The number may depend on the date, so the proposal is asked for again, still
                // without taking it. The test above must come first, since fProposedNumber is
                // overwritten here.
                NumberOf(type, fItems->date->GetDate(false), false, counter, fProposedNumber);
                fItems->number->SetText(fProposedNumber);
                if (counter != fProposedCounter) {
                    ShowNumberChanged(type);
                    fProposedCounter = counter;
                }
                if (type == kEtatFacture)
                    fItems->month->SetValue(CPGetMonth(fItems->date->GetDate(false)));
            }
        }
        fLastHit = hit;
        switch (hit) {
        case kOk:
            if (Confirm()) {
                // Confirm has already taken the number, so this save only writes the result to the
                // caller's document. The client questions come after it, when the document is
                // final.
                SaveDocument(&document, isNew, false);
                ProposeClientUpdate();
                WriteOptions(options);
                return true;
            }
            break;
        case kCancel:
            // Also covers a hit on Cancel when Refresh has disabled it: the alert is shown and the
            // editor stays open.
            if (fAutoNumber || !isNew)
                return false;
            CPShowAlertFromList(kEditorList, 33);
            break;
        case kType:
        case kDeliveryDifferent:
            // DoItemHit changes the pop-up or the check box first; the new values are then read
            // and the fields swapped to match.
            DoItemHit(hit);
            GetDocumentType(type, state);
            SetDocumentType(type, state, fItems->deliveryDifferent->GetValue());
            if (hit == kType)
                ComputeDueDate();
            break;
        case kNumber:
            DoItemHit(hit);
            break;
        case kQuoteButton:
        case kDeliveryButton:
        case kInvoiceButton: {
            const int stage = hit == kQuoteButton ? 0 : hit == kDeliveryButton ? 1 : 2;
            const FactureHeader& h = fDocument.header;
            if (RefuseNumberHeld())
                break;
            // No number is taken for a document no template can make. The file is the document's own, named
            // after the number it holds once saved.
            const CPText<13> field = QLMUserPreferences::StageNumberField(uint8_t(stage + 1));
            Str255 base;
            if (!fGroup.SalesDocumentBase(uint8_t(stage + 1), h, base))
                CPCopyPString(h.Text(field), base);
            // Asked before the save below, which may take a number.
            if (!fGroup.CanMakeSalesDocument(stage, base))
                break;
            // The document must have its number and current fields before it's printed, and the
            // editor stays open after it.
            SaveDocument(nullptr, isNew, true);
            // Asked again because the save may have given the document its number, which can
            // change the name.
            if (!fGroup.SalesDocumentBase(uint8_t(stage + 1), h, base)) {
                // Another document holds the number: this one's file is named after its id, which it has once stored.
                ShowNumberHeld(h.Text(field), " : validez d'abord celle-ci pour en faire le document.");
                break;
            }
            try {
                if (hit == kQuoteButton)
                    fGroup.MakeQuoteDocument(base, true, true, fPrintFormat, &fDocument);
                else if (hit == kDeliveryButton)
                    fGroup.MakeDeliveryNoteDocument(base, true, true, fPrintFormat, &fDocument);
                else
                    fGroup.MakeInvoiceDocument(base, true, true, fPrintFormat, &fDocument, BalanceToTheCent() < 0);
            } catch (...) {
                // The editor stays open whatever the document maker met.
            }
            break;
        }
        case kTerms:
            DoItemHit(hit);
            ComputeDueDate();
            break;
        case kLineReference:
        case kDesignation:
        case kQuantity:
        case kUnitPrice:
        case kLineRate:
        case kDiscount:
        case kLineAmount:
            DoItemHit(hit);
            // Each change in the line entry goes to the document at once, so there's no separate
            // step to validate a line.
            CommitLine();
            break;
        case kDesignationPopUp: {
            // Choosing the entry already shown does nothing; otherwise a simple look at the menu
            // would fill the line again from the article and lose an edited price.
            const int32_t before = fItems->designationPopUp->GetPosition();
            DoItemHit(hit);
            if (fItems->designationPopUp->GetPosition() != before && fItems->designationPopUp->GetPosition() >= 1)
                DesignationChosen();
            break;
        }
        case kLines:
            DoItemHit(hit);
            GridSelectionChanged();
            break;
        case kCreateOperation:
            DoItemHit(hit);
            // The operation is proposed in the month of the document's date, which the user can
            // still change.
            if (fItems->createOperation->GetValue())
                fItems->month->SetValue(CPGetMonth(fItems->date->GetDate(false)));
            break;
        case kAddPayment:
            DoItemHit(hit);
            if (fItems->addPayment->GetValue() && fItems->wholeBalance->GetValue())
                fItems->amount->SetValue(Balance());
            fItems->amount->SelectText();
            break;
        case kWholeBalance:
            DoItemHit(hit);
            fItems->amount->SetValue(Balance());
            fItems->amount->SelectText();
            break;
        case kAmount: {
            DoItemHit(hit);
            const double amount = fItems->amount->GetValue();
            // An amount typed moves the radio buttons: equal to the balance means the whole,
            // anything else a part. An amount of zero leaves them as they are.
            if (!CPAmountIsZero(amount)) {
                const bool whole = CPAmountsEqual(amount, Balance());
                fItems->wholeBalance->SetValue(whole);
                fItems->partOfBalance->SetValue(!whole);
            }
            break;
        }
        default:
            // An item without a case of its own can end the dialog, which then counts as a cancel.
            if (DoItemHit(hit))
                return false;
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// The line entry and the lines grid

void QLMFactureDialogClass::GetColumnEdges(int16_t width, int16_t edges[8])
{
    // Wider than the design's 36, 63, 32 and 18 for the quantity, the unit price, the VAT rate's name
    // and the discount, which lost their first digits and the name in the desktop's font: the
    // designation gives the room.
    const int16_t fixed[8] = {0, 63, int16_t(width - 291), int16_t(width - 241), int16_t(width - 171),
                              int16_t(width - 99), int16_t(width - 75), width};
    // A width of 600 gives the edges 0, 63, 309, 359, 429, 501, 525 and 600. All but the second
    // column have a fixed width, so that one takes up every change.
    std::copy(fixed, fixed + 8, edges);
}

// Adds the grid's row only; the caller adds the line to fDocument.lignes.
void QLMFactureDialogClass::AppendLineRow() { fItems->lines->AddEmptyRows(1); }

// Fills the entry fields from a catalogue article and leaves the document alone; DesignationChosen
// calls CommitLine afterwards. Id 0 just forgets the current article.
void QLMFactureDialogClass::FillLineFromArticle(int16_t id, bool setReference)
{
    fCurrentArticle = id;
    if (id == 0)
        return;
    Items& it = *fItems;
    CPResourceSet* articles = fGroup.GetArticlesSet();
    Article article;
    if (!articles || !articles->TryReadResource(id, &article, int32_t(sizeof article)))
        return;
    Str255 name;
    articles->GetResourceName(id, name);
    if (setReference)
        it.lineReference->SetText(article.Text(Article::reference));
    // A quantity already typed is kept; an empty one becomes 1 so that the line has an amount.
    if (it.quantity->GetValue() == 0)
        it.quantity->SetValue(1);
    it.quantity->SetDecimals(article.Get(Article::decimalesQte));
    it.designation->SetText(name);
    it.designationPopUp->SetValue(id);
    it.unitPrice->SetValue(article.Get(Article::pu));
    int32_t discount = 0;
    // The discount proposed is the client's, or 0 when there's no client or its record can't be
    // read.
    if (fClientId != 0) {
        UserTiers client;
        if (CPResourceSet* tiers = fGroup.GetTiersSet();
            tiers && tiers->TryReadResource(int16_t(fClientId), &client, int32_t(sizeof client)))
            discount = client.Get(UserTiers::remise);
    }
    it.discount->SetValue(discount);
    it.lineRate->SetValue(article.Get(Article::tva));
}

void QLMFactureDialogClass::ClearLineEntry()
{
    Items& it = *fItems;
    Str255 empty = {0};
    fCurrentArticle = 0;
    it.lineReference->SetText(empty);
    it.designation->SetText(empty);
    // The qualified call runs the base class's SetValue and not one the pop-up's own class may
    // define.
    it.designationPopUp->CPDialogPopUpItem::SetValue(0);
    it.quantity->SetDecimals(-1);
    it.quantity->SetValue(0);
    it.unitPrice->SetValue(0);
    it.lineRate->SetValue(0);
    it.lineAmount->SetValue(0);
}

// Turns the entry into a line of kind 1 to 4, which has a marker for reference and no figures.
// Like FillLineFromArticle it touches only the entry, and the caller commits. Other kinds are
// ignored.
void QLMFactureDialogClass::SetLineKind(int16_t kind, bool setDesignation)
{
    if (kind < 1 || kind > 4)
        return;
    Items& it = *fItems;
    Str255 text;
    it.lineReference->SetText(CPSetPString(text, kKindMarkers[kind - 1]));
    if (setDesignation)
        it.designation->SetText(CPUTF8StringToPString(kKindDesignations[kind - 1], text));
    it.designationPopUp->SetKind(kind);
    it.quantity->SetValue(0);
    it.unitPrice->SetValue(0);
    it.discount->SetValue(0);
    it.lineRate->SetValue(0);
    // Without an article Refresh no longer computes an amount for the entry.
    fCurrentArticle = 0;
}

// Writes the entry into the selected line, or into a new one at the end when none is selected. Two
// empty texts delete the line instead. The new figures are then checked, and RefuseLine puts
// everything back if an amount can't be held.
void QLMFactureDialogClass::CommitLine()
{
    Items& it = *fItems;
    Str255 reference, designation;
    it.lineReference->GetText(reference);
    it.designation->GetText(designation);
    auto& lines = fDocument.lignes;
    if (reference[0] == 0 && designation[0] == 0) {
        if (fSelectedRow >= 0 && size_t(fSelectedRow) < lines.size()) {
            lines.erase(lines.begin() + fSelectedRow);
            it.lines->DeleteRow(fSelectedRow);
            fSelectedRow = -1;
        }
        RecomputeTotals();
        return;
    }
    // A figure typed that makes the line, or a total, no amount is refused,
    // and the line stays as it was; a document whose figures were already none
    // refuses only the line's own.
    const bool wasAmounts = fDocument.FindRefusedLine() == 0;
    const bool added = fSelectedRow < 0 || size_t(fSelectedRow) >= lines.size();
    if (added) {
        LigneFacture fresh;
        InitLigneFacture(fresh);
        lines.push_back(fresh);
        AppendLineRow();
        fSelectedRow = int16_t(lines.size() - 1);
        it.lines->SelectOnlyRow(fSelectedRow);
    }
    // The line as it was, for RefuseLine. It is copied before the first change below.
    const LigneFacture before = lines[size_t(fSelectedRow)];
    // Taken only after the push_back above, which may move the lines and would leave an earlier
    // reference dangling.
    LigneFacture& line = lines[size_t(fSelectedRow)];
    line.SetText(LigneFacture::libelle, CPPStringView(designation));
    // Lines of text, subtotals and refused references must carry no figures, or they would count
    // in the totals.
    auto clearAmounts = [&] {
        line.Set(LigneFacture::article, int16_t(0));
        line.Set(LigneFacture::quantity, 0.0);
        line.Set(LigneFacture::pu, 0.0);
        line.Set(LigneFacture::remise, 0.0);
        line.Set(LigneFacture::tauxTVA, int16_t(0));
        line.Set(LigneFacture::ecoParticipation, 0.0);
    };
    bool scanned = false;
    if (IsArticleReference(reference)) {
        Article article;
        CPResourceSet* articles = fGroup.GetArticlesSet();
        // The article must have been found already, since the reference text isn't looked up here:
        // fCurrentArticle is what links the entry to the catalogue.
        if (fCurrentArticle != 0 && articles &&
            articles->TryReadResource(fCurrentArticle, &article, int32_t(sizeof article))) {
            line.Set(LigneFacture::article, fCurrentArticle);
            line.SetText(LigneFacture::reference, article.TextView(Article::reference));
            line.Set(LigneFacture::quantity, it.quantity->GetValue());
            line.Set(LigneFacture::pu, it.unitPrice->GetValue());
            // Comes from the article because the entry has no field for it; quantity, price,
            // discount and rate come from the entry, where the user may have changed them.
            line.Set(LigneFacture::ecoParticipation, article.Get(Article::ecoParticipation));
            line.Set(LigneFacture::remise, double(it.discount->GetValue()));
            line.Set(LigneFacture::tauxTVA, int16_t(it.lineRate->GetValue()));
            const std::string_view barCode = article.TextView(Article::codeBarre);
            // True when the text typed was the article's bar code and not its reference. An
            // article without a bar code never counts as scanned.
            scanned = !barCode.empty() && CPPStringView(it.lineReference->GetTypedText()) == barCode;
        } else {
            // A reference that names no catalogue article is refused; the designation stays.
            CPBeep();
            Str255 empty = {0};
            it.lineReference->SetText(empty);
            line.SetText(LigneFacture::reference, std::string_view(""));
            clearAmounts();
        }
    } else {
        fCurrentArticle = 0;
        line.SetText(LigneFacture::reference, CPPStringView(reference).substr(0, 12));
        clearAmounts();
    }
    // Lines are numbered from 1 for the message, so 0 can mean that nothing is refused.
    const int32_t number = fSelectedRow + 1;
    int32_t refused = CPAmountKeepsItsUnits(fGroup.GetDecimals(), GetLigneFactureTotal(line, fGroup.GetDecimals()))
                          ? 0
                          : number;
    // The line passed on its own; the whole document is checked next, as a valid line can still
    // push a total out of range.
    if (refused == 0 && wasAmounts)
        refused = fDocument.FindRefusedLine();
    if (refused != 0) {
        RefuseLine(added, before, refused);
        return;
    }
    it.lines->ReloadRow(fSelectedRow);
    if (scanned) {
        // A scanned bar code commits its line and leaves the entry ready for the next one.
        it.lines->DeselectAll();
        fSelectedRow = -1;
        LoadSelectedLine();
    }
    RecomputeTotals();
}

// Undoes what CommitLine did: a line added for the occasion is removed with its row, an existing
// one gets its former contents back. number is the line named in the message, which can be another
// than the one edited.
void QLMFactureDialogClass::RefuseLine(bool added, const LigneFacture& before, int32_t number)
{
    Items& it = *fItems;
    if (added) {
        fDocument.lignes.erase(fDocument.lignes.begin() + fSelectedRow);
        it.lines->DeleteRow(fSelectedRow);
        fSelectedRow = -1;
    } else {
        fDocument.lignes[size_t(fSelectedRow)] = before;
        it.lines->ReloadRow(fSelectedRow);
    }
    // The entry shows the figures kept.
    it.quantity->SetValue(added ? 0.0 : before.Get(LigneFacture::quantity));
    it.unitPrice->SetValue(added ? 0.0 : before.Get(LigneFacture::pu));
    it.discount->SetValue(added ? 0 : int32_t(before.Get(LigneFacture::remise)));
    Str255 message;
    CPShowAlert(Facture::GetRefusedLineMessage(number, message));
    RecomputeTotals();
}

// The reverse of CommitLine: shows the first selected row in the entry, or blanks it when there's
// none. It doesn't set fSelectedRow; the callers keep that in step.
void QLMFactureDialogClass::LoadSelectedLine()
{
    Items& it = *fItems;
    const auto& lines = fDocument.lignes;
    // A line without an article shows no amounts.
    auto noAmounts = [&] {
        fCurrentArticle = 0;
        it.quantity->SetValue(0);
        it.unitPrice->SetValue(0);
        it.discount->SetValue(0);
        it.lineRate->SetValue(0);
        it.lineAmount->SetValue(0);
    };
    int16_t row = -1;
    if (!it.lines->GetFirstSelectedRow(row) || row < 0 || size_t(row) >= lines.size()) {
        Str255 empty = {0};
        it.lineReference->SetText(empty);
        it.designation->SetText(empty);
        it.designationPopUp->CPDialogPopUpItem::SetValue(0);
        noAmounts();
    } else {
        const LigneFacture& line = lines[size_t(row)];
        it.lineReference->SetText(line.Text(LigneFacture::reference));
        it.designation->SetText(line.Text(LigneFacture::libelle));
        // Only an article line brings its figures and its article back. The others show their kind
        // in the pop-up and go through noAmounts.
        if (IsArticleReference(line.Text(LigneFacture::reference))) {
            it.designationPopUp->SetValue(line.Get(LigneFacture::article));
            fCurrentArticle = line.Get(LigneFacture::article);
            it.quantity->SetValue(line.Get(LigneFacture::quantity));
            it.unitPrice->SetValue(line.Get(LigneFacture::pu));
            it.discount->SetValue(int32_t(line.Get(LigneFacture::remise)));
            it.lineRate->SetValue(line.Get(LigneFacture::tauxTVA));
        } else {
            const int kind = GetLigneFactureKind(line);
            if (kind >= 1 && kind <= 4)
                it.designationPopUp->SetKind(int16_t(kind));
            else
                it.designationPopUp->CPDialogPopUpItem::SetValue(0);
            noAmounts();
        }
    }
    it.lineReference->SelectText();
}

// Appends a blank line with its row and selects it, so the next CommitLine writes into it.
// DesignationChosen reloads the entry afterwards.
void QLMFactureDialogClass::AddLine()
{
    LigneFacture fresh;
    InitLigneFacture(fresh);
    fDocument.lignes.push_back(fresh);
    AppendLineRow();
    fSelectedRow = int16_t(fDocument.lignes.size() - 1);
    fItems->lines->SelectOnlyRow(fSelectedRow);
}

void QLMFactureDialogClass::InsertLine()
{
    LigneFacture fresh;
    InitLigneFacture(fresh);
    // The new line goes above the selected one, or at the top when nothing is selected.
    int16_t row = 0;
    if (!fItems->lines->GetFirstSelectedRow(row) || row < 0 || size_t(row) > fDocument.lignes.size())
        row = 0;
    fDocument.lignes.insert(fDocument.lignes.begin() + row, fresh);
    fItems->lines->InsertRow(row, nullptr, 0);
    fSelectedRow = row;
    fItems->lines->SelectOnlyRow(row);
}

void QLMFactureDialogClass::DeleteLine()
{
    int16_t row = -1;
    if (!fItems->lines->GetFirstSelectedRow(row) || row < 0 || size_t(row) >= fDocument.lignes.size())
        return;
    fDocument.lignes.erase(fDocument.lignes.begin() + row);
    fItems->lines->DeleteRow(row);
    // The row is gone, so no selection is remembered; a stale index would send the next commit to
    // the line that moved up.
    fSelectedRow = -1;
    RecomputeTotals();
}

// Moves the balance by the change in the total, which keeps payments already counted. With a total
// of 120 and 20 left to pay, a total of 150 leaves 50.
void QLMFactureDialogClass::RecomputeTotals()
{
    ComputeTotals();
    const double ttc = fDocument.header.Get(H::total_ttc);
    // To the cent as it is shown and stored: a difference of doubles leaves a hair beside it.
    const int16_t decimals = fGroup.GetDecimals();
    fItems->balance->SetValue(decimals, fGroup.UsesThousandsSeparator(),
                              CPRoundToDecimals(decimals, Balance() + (ttc - fLastTotalTTC)));
    // Must follow the balance, or the same difference would be added again at the next change.
    fLastTotalTTC = ttc;
    fItems->lines->Refresh();
    fItems->totals->Refresh();
}

// The pop-up mixes three sorts of entry: actions on the lines, kinds of line and catalogue
// articles. Actions change the lines and reload the entry; the other two fill the entry and commit
// it.
void QLMFactureDialogClass::DesignationChosen()
{
    QLMFactureDesignationPopUpItem& popUp = *fItems->designationPopUp;
    if (popUp.IsActionEntry()) {
        switch (popUp.GetAction()) {
        case 1: AddLine(); break;
        case 2: InsertLine(); break;
        case 3: DeleteLine(); break;
        default: return;
        }
        LoadSelectedLine();
        return;
    }
    if (popUp.IsKindEntry()) {
        const int16_t kind = popUp.GetKind();
        if (kind > 4)
            return;
        Str255 designation;
        fItems->designation->GetText(designation);
        // The kind's standard designation is used only if the field is empty, so a title already
        // typed for a subtotal stays.
        SetLineKind(kind, designation[0] == 0);
        CommitLine();
        fItems->designation->SelectText();
        return;
    }
    if (const int32_t id = popUp.GetValue(); id != 0) {
        FillLineFromArticle(int16_t(id), true);
        CommitLine();
    }
}

void QLMFactureDialogClass::GridSelectionChanged()
{
    int16_t row = -1;
    if (fItems->lines->GetFirstSelectedRow(row) && row >= 0) {
        // A click on the row already in the entry doesn't reload it, so what the entry holds
        // stays.
        if (row != fSelectedRow) {
            LoadSelectedLine();
            fSelectedRow = row;
        }
    } else {
        ClearLineEntry();
        fSelectedRow = -1;
    }
}

bool QLMFactureDialogEditor::Run(QLMUserPreferences& group, Facture& document, bool isNew, const void* printFormat,
                                 QLMFactureEditOptions& options, bool divideMode, double maxAmount)
{
    // A new dialog for each call, so no state passes from one document to the next.
    QLMFactureDialogClass dialog(group);
    return dialog.Run(document, isNew, printFormat, options, divideMode, maxAmount);
}
