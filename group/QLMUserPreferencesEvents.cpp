// History events of sales documents, written to a third party's history in
// an outside address book once the user agrees.
#include "group/QLMUserLinks.h"
#include "group/QLMUserExternLinksSet.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTiersSet.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"

namespace {

constexpr int16_t kEventsList = 606;
constexpr int16_t kQuestionItem = 34;
constexpr int16_t kInvoiceItem = 37;
constexpr int16_t kInvoiceSettledItem = 38;
constexpr int16_t kInvoicePartItem = 39;
constexpr int16_t kDeliveryItem = 40;
constexpr int16_t kQuoteItem = 41;
constexpr int16_t kPaymentPartItem = 42;
constexpr int16_t kPaymentSettledItem = 43;

// One history entry in preparation. The first byte of text is its length, so an event that was
// never filled keeps 0 there and is skipped when the entries are written.
struct Event {
    std::string title;
    Str255 text = {0};
    CPDate date = 0;
    double amount = 0;
};

std::string ToUTF8(ConstStringPtr text) { return CPPStringToUTF8String(text); }

} // namespace

// Prepares up to two entries, one for the document and one for its payment, and only then looks up
// the address book link, asks the user and writes. A false result covers refusal, missing data and
// a failed write alike, so the caller can't tell them apart.
bool QLMUserPreferences::AddFactureEvents(const QLMUserFacture& facture, bool documentEvent, bool paymentEvent,
                                          bool settled, double payment)
{
    const FactureHeader& header = facture.header;
    // 1 is a quote, 2 a delivery note, 3 an invoice. With another value the number and the
    // document's text stay empty, so no document entry is written.
    const uint8_t kind = header.Get(FactureHeader::etat);
    Str255 number = {0};
    if (kind == 1)
        CPCopyPString(header.Text(FactureHeader::no_devis), number);
    else if (kind == 2)
        CPCopyPString(header.Text(FactureHeader::no_bl), number);
    else if (kind == 3)
        CPCopyPString(header.Text(FactureHeader::numero), number);
    const ResID client = header.Get(FactureHeader::client);
    CPResourceSet* tiersSet = GetTiersSet();
    if (client == 0 || tiersSet == nullptr || !tiersSet->HasResource(client))
        return false;

    const int16_t decimals = GetDecimals();
    Str255 total, due, paid, rest;
    CPNumberToPString(total, decimals, false, header.Get(FactureHeader::total_ttc));
    CPDateToPString(header.Get(FactureHeader::echeance), due);
    CPNumberToPString(paid, decimals, false, payment);
    CPNumberToPString(rest, decimals, false, header.Get(FactureHeader::solde));
    // Loads an item and puts in the values for its markers 1 to 5. The same five are offered to
    // each template, whichever of them it mentions.
    const auto fill = [&](int16_t item, StringPtr text) {
        CPGetIndString(kEventsList, item, text);
        CPReplaceParam(text, '1', number);
        CPReplaceParam(text, '2', total);
        CPReplaceParam(text, '3', due);
        CPReplaceParam(text, '4', paid);
        CPReplaceParam(text, '5', rest);
    };

    Event document;
    if (documentEvent) {
        if (kind == 1) {
            document.title = "QLM Vuvudoreve - Devis";
            fill(kQuoteItem, document.text);
            document.date = header.Get(FactureHeader::date_devis);
        } else if (kind == 2) {
            document.title = "QLM Vuvudoreve - BL";
            fill(kDeliveryItem, document.text);
            document.date = header.Get(FactureHeader::date_bl);
        } else if (kind == 3) {
            document.title = "QLM Vuvudoreve - Facture";
            // An invoice without a payment takes item 37; with one it takes 38 when settled and 39
            // when a part stays due.
            fill(!paymentEvent ? kInvoiceItem : settled ? kInvoiceSettledItem : kInvoicePartItem, document.text);
            document.date = header.Get(FactureHeader::date);
            document.amount = header.Get(FactureHeader::total_ttc);
        }
    }
    Event paymentEntry;
    if (paymentEvent) {
        // The two escaped bytes are è in UTF-8. Titles are passed on as they are, while the Pascal
        // texts go through ToUTF8.
        paymentEntry.title = "QLM Vuvudoreve - R\xC3\xA8glement";
        fill(settled ? kPaymentSettledItem : kPaymentPartItem, paymentEntry.text);
        paymentEntry.date = documentEvent && document.date != 0 ? document.date : CPGetCurrentDate();
        // The sign is opposite to the invoice's: an invoice of 120 and a payment of 50 are sent as
        // 120 and -50, which add up to the 70 still due.
        paymentEntry.amount = -payment;
    }
    if (!documentEvent && !paymentEvent)
        return false;

    UserTiers tiers;
    tiersSet->ReadResource(client, &tiers, int32_t(sizeof tiers));
    Str255 tiersName;
    tiersSet->GetResourceName(client, tiersName);
    const ResID linkId = tiers.Get(UserTiers::externLinkID);
    CPResourceSet* links = GetExternLinksSet();
    // Tested before the question, so that the user is not asked about an entry that has no link or
    // service to go to.
    if (linkId == 0 || links == nullptr || !links->HasResource(linkId) || fServices.links == nullptr)
        return false;
    QLMExternLink link;
    links->ReadResource(linkId, &link, int32_t(sizeof link));
    Str255 linkName, question;
    links->GetResourceName(linkId, linkName);
    CPGetIndString(kEventsList, kQuestionItem, question);
    CPReplaceCaretParams(question, tiersName, linkName);
    if (!CPAskYesNo(question))
        return false;

    const QLMExternIDSetStore ids(GetExternIDSet());
    Str255 person = {0}, company = {0};
    // A failed lookup clears the identifier but does not stop the entry, which goes out with an
    // empty one.
    if (!GetUserTiersPersonExternId(tiers, ids, person))
        person[0] = 0;
    if (!GetUserTiersCompanyExternId(tiers, ids, company))
        company[0] = 0;
    const auto write = [&](const Event& event) {
        QLMHistoryEvent entry;
        entry.linkName = ToUTF8(linkName);
        entry.directoryStore = QLMExternLinkStoreServer(*this);
        entry.tiersName = ToUTF8(tiersName);
        entry.personId = ToUTF8(person);
        entry.companyId = ToUTF8(company);
        entry.date = event.date;
        entry.amount = event.amount;
        entry.title = event.title;
        entry.text = ToUTF8(event.text);
        return fServices.links->AddHistoryEvent(link, entry);
    };
    // The document goes first, and its failure holds back the payment. If the payment fails, the
    // result is false although the document's entry was already accepted.
    if (documentEvent && document.text[0] != 0 && !write(document))
        return false;
    if (paymentEvent && paymentEntry.text[0] != 0 && !write(paymentEntry))
        return false;
    return true;
}
