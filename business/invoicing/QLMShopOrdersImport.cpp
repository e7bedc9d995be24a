/*
 * Fetches the web shop's orders page by page and books each as a sales document or as an account
 * operation, depending on nelvoFactures. ShopImport::Prepare must succeed first, because the
 * storing methods use the accounts and reference records it finds. ReadOrder checks and copies an
 * order into memory, then StoreDocument or StoreOperation writes it. The thread between the steps
 * is nelvoIndex: it moves past an order once that order is handled, decides which orders count as
 * already seen and sets the start of the next request. An error ends the run, and the index
 * reached so far is saved with the settings.
 */
#include "business/invoicing/QLMShopOrdersImport.h"

#include "business/invoicing/QLMUserFactures.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "group/Facture.h"
#include "account/QLMCompte.h"
#include "group/QLMCompteSharedLists.h"
#include "group/QLMFactureDataStructure.h"
#include "group/QLMUserPreferences.h"
#include "platform/CPCredentialStore.h"
#include "platform/CPHtmlGetURL.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"
#include "storage/CPXMLDocument.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using S = QLMUserSiteMarchandPrefs;
using H = FactureHeader;
using A = FactureAddress;

// The login that, with the site's address, identifies the key in the credential store. Changing it
// would leave keys already stored there unfound.
constexpr const char* kKeyLogin = "auth";
// Values StoreDocument puts in the header's modalite: the first for an order already paid, the
// second for one that isn't.
constexpr uint8_t kPaid = 14, kOnReceipt = 2;

// Tolerates the tiny remainders of floating-point arithmetic: 0.00005 counts as zero, 0.0001 and
// -0.01 do not.
bool NotZero(double v) { return v <= -0.0001 || v >= 0.0001; }

// Returns out, so the conversion can be written inside a call; the buffer belongs to the caller
// and must live as long as the result is used.
StringPtr Mac(std::string_view utf8, StringPtr out) { return CPUTF8StringToPString(utf8, out); }

void Alert(std::string_view utf8)
{
    Str255 text;
    CPShowAlert(Mac(utf8, text));
}

// Also used when an id or a date is present but unusable, so the message doesn't always mean that
// the element is absent.
void MissingTag(std::string_view path)
{
    Alert("Erreur de donn\xC3\xA9" "es lues (pas de balise <" + std::string(path) + ">).");
}

// --- Reference records

struct References {
    // Ids in the group's lists, 0 for none. N and R are the normal and reduced VAT rates, C the
    // customer, V, P and D the categories for sales, shipping and discounts, Av, Ap and Ad the
    // articles matching them, Mp and Mo the two payment modes. The articles stay 0 unless
    // documents are being made.
    ResID N = 0, R = 0, C = 0, V = 0, Av = 0, P = 0, Ap = 0, D = 0, Ad = 0, Mp = 0, Mo = 0;
    double nRate = 0, rRate = 0;
    Str255 avReference = {0}, apReference = {0}, adReference = {0};
};

// Tries the names in the order given, so the first that exists wins whatever its place in the set.
// On success record holds the stored bytes; on 0 the callers initialise it before use.
template <class R>
ResID FindNamed(CPResourceSet& set, std::initializer_list<const char*> names, R& record)
{
    for (const char* name : names) {
        Str255 text;
        ResID id = 0;
        if (set.TryReadNamedResource(Mac(name, text), id, &record, int32_t(sizeof record)))
            return id;
    }
    return 0;
}

template <class R>
ResID Create(CPResourceSet& set, const char* name, const R& record)
{
    const ResID id = set.NewUniqueId();
    // Without a free id nothing is added, and the caller gets 0 as its reference.
    if (id == 0)
        return 0;
    Str255 text;
    set.AddResource(id, Mac(name, text), &record, int32_t(sizeof record));
    return id;
}

// A category found by name is used as it is; type goes only into one created here, so the user's
// own settings are not altered.
ResID FindOrCreateCategorie(CPResourceSet& set, std::initializer_list<const char*> names, const char* created,
                            uint8_t type)
{
    Categorie record;
    if (const ResID id = FindNamed(set, names, record))
        return id;
    InitCategorie(record);
    record.Set(Categorie::type, type);
    return Create(set, created, record);
}

ResID FindOrCreateMode(CPResourceSet& set, std::initializer_list<const char*> names, const char* created)
{
    Mode record;
    if (const ResID id = FindNamed(set, names, record))
        return id;
    InitMode(record);
    return Create(set, created, record);
}

ResID FindOrCreateArticle(CPResourceSet& set, std::initializer_list<const char*> names, const char* created,
                          const char* reference, ResID rate, ResID categorie, StringPtr outReference)
{
    Article record;
    ResID id = FindNamed(set, names, record);
    if (id == 0) {
        InitArticle(record);
        record.SetText(Article::reference, std::string_view(reference));
        // Price zero, because each document line carries its own price and only needs the
        // article's id and reference.
        record.Set(Article::pu, 0.0);
        record.Set(Article::tva, int16_t(rate));
        record.Set(Article::categorie, int16_t(categorie));
        id = Create(set, created, record);
    }
    // Read from the record, whether found or just made. An existing article therefore gives its
    // own reference and not the one passed in, and the document line will match the article.
    CPCopyPString(record.Text(Article::reference), outReference);
    return id;
}

// Gives 0.0 for id 0 or an unreadable record; RateByLineRate takes that as no rate to compare
// with.
double RateOf(CPResourceSet& set, ResID id)
{
    TauxTVA rate;
    return id != 0 && set.TryReadResource(id, &rate, int32_t(sizeof rate)) ? rate.Get(TauxTVA::taux) : 0.0;
}

// Finds or creates the records the bookings refer to. A missing list returns false before anything
// is created, so a refusal leaves the group's lists as they were.
bool FindReferences(QLMUserPreferences& group, bool documents, References& r)
{
    CPResourceSet* rates = group.GetTauxTVASet();
    CPResourceSet* tiers = group.GetTiersSet();
    CPResourceSet* categories = group.GetCategoriesSet();
    CPResourceSet* articles = group.GetArticlesSet();
    CPResourceSet* modes = group.GetModesSet();
    if (!rates || !tiers || !categories || !articles || !modes)
        return false;

    TauxTVA rate;
    r.N = FindNamed(*rates, {"20", "V20", "V 20", "Ventes 20", "TVA20", "TVA 20", "TVA normale", "TVA ventes"}, rate);
    r.R = FindNamed(*rates, {"10", "V10", "V 10", "TVA10", "TVA 10", "TVA r\xC3\xA9" "duite", "7", "V7", "V 7",
                             "Ventes 7", "TVA7", "TVA 7"},
                    rate);
    if (r.N == 0 || r.R == 0)
        for (int16_t i = 1; i <= rates->CountResources() && r.N == 0; ++i) {
            const ResID id = rates->GetIdAtIndex(i);
            if (!rates->TryReadResource(id, &rate, int32_t(sizeof rate)) || rate.Get(TauxTVA::affectation) != 1 ||
                rate.Get(TauxTVA::typeOfTVA) != 1)
                continue;
            if (rate.Get(TauxTVA::typeOfTaux) == 2)
                r.R = id;
            else if (rate.Get(TauxTVA::typeOfTaux) == 1)
                r.N = id;
        }
    // Sets affectation and typeOfTVA to 1, the same marks the search above requires. It writes
    // into the shared rate record, so InitTauxTVA must clear what the searches left there.
    const auto makeRate = [&](const char* name, double taux, uint8_t type) {
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, taux);
        rate.Set(TauxTVA::affectation, uint8_t(1));
        rate.Set(TauxTVA::typeOfTaux, type);
        rate.Set(TauxTVA::typeOfTVA, uint8_t(1));
        return Create(*rates, name, rate);
    };
    if (r.N == 0)
        r.N = makeRate("V19,6", 20.0, 1);
    if (r.R == 0)
        r.R = makeRate("V5,5", 5.5, 2);
    // Read back from the records, so a rate the user has changed is compared at its own value.
    // These are percentages, while the lines of an order give fractions.
    r.nRate = RateOf(*rates, r.N);
    r.rRate = RateOf(*rates, r.R);

    UserTiers client;
    r.C = FindNamed(*tiers,
                    {"NELVO", "N\xC3\x8BLVO", "Clients NELVO", "Clients N\xC3\x8BLVO", "Client NELVO",
                     "Client N\xC3\x8BLVO", "Clients web", "Client web", "Clients site web", "Client site web",
                     "Clients", "Client", "Clients divers", "Client divers"},
                    client);
    if (r.C == 0) {
        // One generic customer serves every order that comes in; the buyer's own name and address
        // go into the document itself.
        InitUserTiers(client);
        client.Set(UserTiers::type, uint8_t(1));
        client.Set(UserTiers::generique, uint8_t(1));
        r.C = Create(*tiers, "Clients N\xC3\x8BLVO", client);
    }

    // The names run from the shop's own to the most general, so a dedicated category is preferred
    // to a plain sales one.
    r.V = FindOrCreateCategorie(*categories,
                                {"Ventes NELVO", "Ventes web", "Ventes Internet", "Ventes site", "Ventes site web",
                                 "Ventes en ligne", "Ventes", "Vente NELVO", "Vente web", "Vente Internet",
                                 "Vente site", "Vente site web", "Vente en ligne", "Vente"},
                                "Ventes", 2);
    // Operations refer to categories but not to articles, so no article is looked up or created
    // when documents are off.
    if (documents)
        r.Av = FindOrCreateArticle(*articles,
                               {"Ventes NELVO", "Vente NELVO", "Ventes N\xC3\x8BLVO", "Vente N\xC3\x8BLVO", "Ventes",
                                "Vente"},
                               "Ventes", "NELVO", r.N, r.V, r.avReference);
    r.P = FindOrCreateCategorie(*categories,
                                {"Frais de port", "Frais d'exp\xC3\xA9" "dition", "Port", "Port et emballage",
                                 "Port & emballage"},
                                "Frais de port", 1);
    if (documents)
        r.Ap = FindOrCreateArticle(*articles,
                               {"Frais de port", "Frais d'exp\xC3\xA9" "dition", "Port", "Port et emballage",
                                "Port & emballage"},
                               "Frais de port", "PORT", r.N, r.P, r.apReference);
    r.D = FindOrCreateCategorie(*categories,
                                {"Remise client", "Remise financi\xC3\xA8re", "Remise exceptionnelle", "Remise"},
                                "Remise", 2);
    if (documents)
        r.Ad = FindOrCreateArticle(*articles,
                               {"Remise client", "Remise financi\xC3\xA8re", "Remise exceptionnelle", "Remise"},
                               "Remise", "REM", r.N, r.D, r.adReference);
    r.Mp = FindOrCreateMode(*modes, {"Paypal"}, "Paypal");
    r.Mo = FindOrCreateMode(*modes, {"Ogone", "TPE", "TPE Virtual"}, "Ogone");
    return true;
}

// The rate of an amount that includes its VAT.
ResID RateByRatio(const References& r, double amount, double vat)
{
    // The amount includes VAT, so the base is what remains: 12.00 with 2.00 of VAT gives 2 / 10 =
    // 0.2, the normal rate; 10.55 with 0.55 gives 0.055, the reduced one. A ratio of exactly 0.1
    // counts as reduced, as does a zero base, which is tested first to avoid a division by zero.
    const double base = amount - vat;
    return base != 0 && vat / base > 0.1 ? r.N : r.R;
}

// The rate of a line's fraction: the usual ones, or the group's own rates.
ResID RateByLineRate(const References& r, double fraction)
{
    // Compared within 0.0001 because the values are doubles: a fraction of 0.2 matches a group
    // rate of 20, since 20 / 100 = 0.2. A fraction near none of them gives 0, and the line has no
    // rate.
    const auto near = [&](double v) { return fraction - v > -0.0001 && fraction - v < 0.0001; };
    if (near(0.196) || (r.nRate != 0 && near(r.nRate / 100)))
        return r.N;
    if (near(0.055) || (r.rRate != 0 && near(r.rRate / 100)))
        return r.R;
    return 0;
}

// --- One order read whole

struct Line {
    // unit and vat are for one piece, unit with its VAT included, and rate is a fraction. The
    // quantity of 1 holds for a line that doesn't give one.
    Str255 name = {0}, reference = {0};
    double quantity = 1, unit = 0, vat = 0, rate = 0;
};

// One order as the site sent it, in its own currency until Converted is applied. Amounts include
// their VAT, and discount is positive: it is subtracted in the totals and negated when it becomes
// a line.
struct Order {
    Str255 id = {0};
    int32_t idValue = 0;
    CPDate date = 0;
    bool paid = false;
    enum class Payment { other, paypal, ogone } payment = Payment::other;
    bool dollars = false;
    double part = 0, ship = 0, discount = 0, salesTax = 0, vatPart = 0, vatShip = 0, vatDiscount = 0;
    FactureAddress billing, delivery;
    bool hasDelivery = false;
    std::vector<Line> lines;
};

// The XML writes decimals with a dot while CPPStringToNumber is given the locale's separator, so
// "12.50" becomes "12,50" on a French system. A missing or unreadable number gives 0; a caller
// that must tell the two apart checks for the element first.
double Number(CPXMLTree& tree, const char* name)
{
    Str255 text;
    if (!tree.GetChildText(CPPString(name), text))
        return 0;
    const unsigned char separator = CPGetLocaleDecimalSeparator();
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] == '.')
            text[i] = separator;
    double value = 0;
    return CPPStringToNumber(text, value) ? value : 0;
}

// Shows the alert itself with the dotted path, for instance result.orders.order.amount, so callers
// just return failed and the user sees one message.
bool Required(CPXMLTree& tree, const char* name, const std::string& path, std::unique_ptr<CPXMLNode>& out)
{
    if (tree.FindChild(CPPString(name), out))
        return true;
    MissingTag(path + "." + name);
    return false;
}

// Checks that the element exists, not that it holds something: an empty one returns true.
bool RequiredText(CPXMLTree& tree, const char* name, const std::string& path, StringPtr text)
{
    std::unique_ptr<CPXMLNode> node;
    if (!Required(tree, name, path, node))
        return false;
    node->GetText(text);
    return true;
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Four, two and two digits with "-" between them and a day of the month.
bool ParseDate(ConstStringPtr text, CPDate& out)
{
    const std::string_view t = CPPStringView(text);
    // The length comes first, so the indexes below are in range, and the digit tests before stoi,
    // which would throw on other text. Just the first ten characters count: "2024-02-29 10:15" is
    // accepted as 29 February 2024, "2023-02-29" is refused.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-' || !AllDigits(t.substr(0, 4)) || !AllDigits(t.substr(5, 2)) ||
        !AllDigits(t.substr(8, 2)))
        return false;
    const int year = std::stoi(std::string(t.substr(0, 4)));
    const int month = std::stoi(std::string(t.substr(5, 2)));
    const int day = std::stoi(std::string(t.substr(8, 2)));
    // February has its leap-year length here; the test below lowers it to 28 in other years. The
    // lower limit of 1904 is where classic Mac OS dates begin.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1904 || month < 1 || month > 12 || day < 1 || day > (month == 2 && !leap ? 28 : kDays[month - 1]))
        return false;
    out = CPMakeDate(int16_t(day), int16_t(month), int16_t(year));
    return true;
}

// Starts from a cleared address, so elements the site leaves out stay empty. The state goes into
// the second address line.
void ReadAddress(CPXMLTree& node, FactureAddress& address)
{
    address.Clear();
    const auto take = [&](const char* name, auto field) {
        Str255 text;
        if (node.GetChildText(CPPString(name), text))
            address.SetText(field, text);
    };
    take("firstname", A::prenom);
    take("lastname", A::nom);
    take("address", A::adresse1);
    take("city", A::ville);
    take("state", A::adresse2);
    take("zip", A::cp);
    take("country", A::pays);
}

// failed means an alert has been shown, seen ends the page silently. ImportPage stops on both.
enum class Read { ok, failed, seen };

// The whole order, every required element checked before anything is stored.
Read ReadOrder(CPXMLTree& node, int32_t nextIndex, Order& o)
{
    const std::string path = "result.orders.order";
    if (!RequiredText(node, "id", path, o.id))
        return Read::failed;
    const std::string_view id = CPPStringView(o.id);
    // Nine digits at most keep the number within 32 bits, as 999999999 is below 2147483647. A
    // longer id, one with other characters or a zero becomes 0 and is refused below.
    o.idValue = AllDigits(id) && id.size() <= 9 ? CPPStringToInt(o.id) : 0;
    if (o.idValue <= 0) {
        MissingTag(path + ".id");
        return Read::failed;
    }
    // An order already imported: the site sent a page again.
    if (o.idValue < nextIndex)
        return Read::seen;
    Str255 text;
    if (!RequiredText(node, "date", path, text))
        return Read::failed;
    if (!ParseDate(text, o.date)) {
        MissingTag(path + ".date");
        return Read::failed;
    }
    // Just the presence of this element is required; its text is overwritten by the next read.
    if (!RequiredText(node, "status", path, text))
        return Read::failed;
    if (!RequiredText(node, "payStatus", path, text))
        return Read::failed;
    o.paid = CPEqualPStringsEx(text, CPPString("paid"), false, true);
    if (!RequiredText(node, "paymenttype", path, text))
        return Read::failed;
    if (CPEqualPStringsEx(text, CPPString("paypal"), false, true))
        o.payment = Order::Payment::paypal;
    else if (CPEqualPStringsEx(text, CPPString("ogone"), false, true))
        o.payment = Order::Payment::ogone;
    // These two must be there as well, but their values play no part in the booking.
    for (const char* name : {"taxtype", "shipcalctype"})
        if (!RequiredText(node, name, path, text))
            return Read::failed;
    if (!RequiredText(node, "currency", path, text))
        return Read::failed;
    o.dollars = CPEqualPStringsEx(text, CPPString("USD"), false, true);

    std::unique_ptr<CPXMLNode> amount, vat, billto, shipto, lines;
    if (!Required(node, "amount", path, amount))
        return Read::failed;
    std::unique_ptr<CPXMLNode> part;
    // Number gives 0 for an absent element, so presence is checked first; otherwise an incomplete
    // order would be booked with zero amounts.
    for (const char* name : {"part", "ship", "discount", "salestax"})
        if (!Required(*amount, name, path + ".amount", part))
            return Read::failed;
    o.part = Number(*amount, "part");
    o.ship = Number(*amount, "ship");
    o.discount = Number(*amount, "discount");
    o.salesTax = Number(*amount, "salestax");
    if (!Required(node, "vat", path, vat))
        return Read::failed;
    for (const char* name : {"part", "ship", "discount"})
        if (!Required(*vat, name, path + ".vat", part))
            return Read::failed;
    o.vatPart = Number(*vat, "part");
    o.vatShip = Number(*vat, "ship");
    o.vatDiscount = Number(*vat, "discount");
    if (!Required(node, "billto", path, billto))
        return Read::failed;
    ReadAddress(*billto, o.billing);
    o.delivery.Clear();
    // Optional: without it the delivery address stays cleared and hasDelivery false, and that
    // isn't an error.
    if (node.FindChild(CPPString("shipto"), shipto)) {
        ReadAddress(*shipto, o.delivery);
        o.hasDelivery = true;
    }
    if (!Required(node, "lines", path, lines))
        return Read::failed;
    const std::string linePath = path + ".lines.line";
    for (int32_t n = 1; n <= lines->CountChildrenNamed(CPPString("line")); ++n) {
        std::unique_ptr<CPXMLNode> line, item, lineAmount, lineVat, lineRate;
        if (!lines->GetChildNamed(CPPString("line"), n, line))
            continue;
        Line l;
        // Tested first because Number would turn a missing quantity into 0, where the line's
        // default of 1 is wanted.
        if (line->FindChild(CPPString("quantity"), item))
            l.quantity = Number(*line, "quantity");
        if (!Required(*line, "item", linePath, item) || !Required(*line, "amount", linePath, lineAmount) ||
            !Required(*line, "vat", linePath, lineVat) || !Required(*line, "vatrate", linePath, lineRate))
            return Read::failed;
        item->GetChildText(CPPString("name"), l.name);
        // The product's id stands in for a missing or empty reference. If it is missing too, the
        // reference stays empty and ArticleOfLine uses the sales article.
        if (!item->GetChildText(CPPString("reference"), l.reference) || l.reference[0] == 0)
            item->GetChildText(CPPString("productid"), l.reference);
        l.unit = Number(*lineAmount, "part");
        l.vat = Number(*lineVat, "part");
        l.rate = Number(*lineRate, "part");
        // Lines whose unit price is zero are left out of the order.
        if (NotZero(l.unit))
            o.lines.push_back(l);
    }
    return Read::ok;
}

// "U" and the id on at least six digits.
void OrderNumber(const Order& o, StringPtr out)
{
    // Id 42 gives "U000042" and 1234567 gives "U1234567". With ids limited to nine digits the
    // result has at most ten characters, so the cut at twelve takes nothing off.
    std::string number(CPPStringView(o.id));
    if (number.size() < 6)
        number.insert(0, 6 - number.size(), '0');
    CPSetPString(out, ("U" + number).substr(0, 12));
}

void Label(const char* prefix, const Order& o, StringPtr out)
{
    std::string text(prefix);
    // Adds the last name, then the first name, to at most 99 characters in all. Skipping a name
    // once the text is past 98 leaves room for the space and keeps 99 - text.size() from wrapping
    // below zero.
    for (const auto field : {A::nom, A::prenom}) {
        const std::string_view name = o.billing.TextView(field);
        if (name.empty() || text.size() > 98)
            continue;
        text += ' ';
        text += name.substr(0, 99 - text.size());
    }
    CPSetPString(out, text);
}

// --- The invoice of an order

class ShopImport {
public:
    // The mode is fixed here for the whole run. The settings are kept by reference, since
    // ImportPage moves their index forward, and must outlive this object. module may be null:
    // documents are then stored without their linked records.
    ShopImport(QLMUserPreferences& group, QLMUserSiteMarchandPrefs& settings, QLMUserFactures* module)
        : fGroup(group), fSettings(settings), fModule(module), fDocuments(settings.Get(S::nelvoFactures) != 0)
    {
    }

    // The payment accounts (operations mode), then the reference records.
    bool Prepare();
    // False ends the import.
    bool ImportPage(CPXMLTree& orders);

private:
    // Dollars are booked in the group's main currency.
    double Converted(const Order& o, double amount) const
    {
        return o.dollars ? fGroup.ConvertToMainDevise(kDollars, amount) : amount;
    }
    bool OpenAccount(ResID id, const char* alert, QLMCompte*& out);
    ResID ArticleOfLine(LigneFacture& line, const Line& l);
    // False, nothing stored, for an order whose figures make no amount.
    bool StoreDocument(const Order& o);
    void StoreOperation(const Order& o);

    static constexpr DeviseCode kDollars = DeviseCode::FromText("USD ");
    QLMUserPreferences& fGroup;
    QLMUserSiteMarchandPrefs& fSettings;
    QLMUserFactures* fModule;
    bool fDocuments;
    // Both stay null when documents are made. StoreOperation dereferences them, so it may be
    // called only in the other mode, after Prepare has succeeded.
    QLMCompte* fPaypal = nullptr;
    QLMCompte* fOthers = nullptr;
    References fRefs;
};

// Goes from the account's id to its position, then to its file, and prefers an account already
// open over opening the file. Any step that fails shows the alert given, and the import doesn't
// start.
bool ShopImport::OpenAccount(ResID id, const char* alert, QLMCompte*& out)
{
    int16_t position = 0;
    CPFileSpec spec;
    if (fGroup.GetCompteIndexById(id, position) && fGroup.GetCompteFileSpec(position, spec, false) &&
        (fGroup.FindOpenCompteBySpec(spec, out) || (out = fGroup.OpenCompteFile(spec, false, false)) != nullptr))
        return true;
    Alert(alert);
    return false;
}

bool ShopImport::Prepare()
{
    // The accounts come before the reference records, so an account that can't be opened stops the
    // import before categories, modes or a customer have been created for nothing.
    if (!fDocuments &&
        (!OpenAccount(fSettings.Get(S::nelvoComptePaypal),
                      "Impossible d'ouvrir le compte pour les r\xC3\xA8glements Paypal.", fPaypal) ||
         !OpenAccount(fSettings.Get(S::nelvoCompteOgone),
                      "Impossible d'ouvrir le compte pour les r\xC3\xA8glements Ogone.", fOthers)))
        return false;
    return FindReferences(fGroup, fDocuments, fRefs);
}

// Books the order as one operation for its total, then breaks it down into sub-operations for
// shipping, discount and each line. An order paid by neither known service goes to the second
// account, with no payment mode.
void ShopImport::StoreOperation(const Order& o)
{
    QLMCompte& compte = o.payment == Order::Payment::paypal ? *fPaypal : *fOthers;
    QLMCompteSharedLists lists = fGroup.GetCompteLists(compte);
    // fRefs holds ids of the group's lists, and the account has its own, so each id is matched to
    // the account's before being stored. An unconverted id could point to another record there.
    const auto local = [&](QLMSharedList kind, ResID id) { return ResID(lists.MatchGroup(kind, fGroup, id, true)); };
    // Goods 100, shipping 10, discount 5 and no sales tax give 105.
    const double total = o.part + o.ship - o.discount + o.salesTax;
    // The amount in the group's currency, the order's kept beside it.
    const auto amounts = [&](auto& record, auto montant, auto devise, auto origine, double amount) {
        record.Set(montant, Converted(o, amount));
        if (o.dollars) {
            record.Set(devise, kDollars);
            record.Set(origine, amount);
        }
    };

    Operation op;
    InitOperationForCompte(op, compte, false);
    Str255 text;
    Label("Vente NELVO -", o, text);
    op.SetText(Operation::libelle, text);
    op.Set(Operation::date, o.date);
    amounts(op, Operation::montant, Operation::deviseOrigine, Operation::montantOrigine, total);
    op.Set(Operation::tva, int16_t(0));
    op.Set(Operation::montantTva, 0.0);
    // The rate comes from the goods alone, while the amount covers everything: VAT of 20 on goods,
    // 2 on shipping and 1 on the discount gives 21.
    if (NotZero(o.vatPart)) {
        op.Set(Operation::tva, int16_t(local(QLMSharedList::kTauxTVA, RateByRatio(fRefs, o.part, o.vatPart))));
        op.Set(Operation::montantTva, Converted(o, o.vatPart + o.vatShip - o.vatDiscount));
    }
    op.Set(Operation::mois, CPGetMonth(o.date));
    op.Set(Operation::status, uint8_t(o.paid ? kOpEngage : kOpPrevu));
    op.Set(Operation::categorie, int16_t(local(QLMSharedList::kCategories, fRefs.V)));
    op.Set(Operation::tiers, int16_t(local(QLMSharedList::kTiers, fRefs.C)));
    const ResID mode = o.payment == Order::Payment::paypal  ? local(QLMSharedList::kModes, fRefs.Mp)
                       : o.payment == Order::Payment::ogone ? local(QLMSharedList::kModes, fRefs.Mo)
                                                            : 0;
    op.Set(Operation::mode, int16_t(mode));
    Mode rule;
    CPResourceSet* modes = lists.GetSet(QLMSharedList::kModes);
    // mode is already the account's id, so its rule is read from the account's list. Without a
    // mode or a readable rule the order's own date is used.
    op.Set(Operation::datePointe,
           mode != 0 && modes && modes->TryReadResource(mode, &rule, int32_t(sizeof rule))
               ? compte.ComputeModeDate(o.date, rule.Get(Mode::creditModeType))
               : o.date);
    OrderNumber(o, text);
    op.SetText(Operation::noPiece, text);
    uint32_t position = 0;
    compte.AddOperation(op, position, false);
    // Read back so that op is the operation as the account holds it; the sub-operations below are
    // initialised from it and attached at its position.
    compte.ReadOperation(position, op);

    // Adds one sub-operation. It starts as a copy of the operation's values, so label, amount and
    // VAT have to be replaced, while a categorie of 0 keeps what it started with.
    const auto part = [&](ConstStringPtr libelle, double amount, double vat, ResID rate, ResID categorie) {
        SousOperation sous;
        InitSousOperationFromOperation(sous, op);
        sous.SetText(SousOperation::libelle, libelle);
        amounts(sous, SousOperation::montant, SousOperation::deviseOrigine, SousOperation::montantOrigine, amount);
        // Reset first, so that a part without VAT doesn't keep the rate and amount of the whole
        // operation.
        sous.Set(SousOperation::tva, int16_t(0));
        sous.Set(SousOperation::montantTva, 0.0);
        if (NotZero(vat)) {
            sous.Set(SousOperation::tva, int16_t(rate ? local(QLMSharedList::kTauxTVA, rate) : 0));
            sous.Set(SousOperation::montantTva, Converted(o, vat));
        }
        if (categorie)
            sous.Set(SousOperation::categorie, int16_t(local(QLMSharedList::kCategories, categorie)));
        uint32_t at = 0;
        compte.AddSousOperation(position, sous, at);
    };
    if (NotZero(o.ship))
        part(CPPString("Frais de port"), o.ship, o.vatShip, RateByRatio(fRefs, o.ship, o.vatShip), fRefs.P);
    // Booked as negative, both amount and VAT, but the rate is worked out from the positive
    // figures: the ratio is the same either way.
    if (NotZero(o.discount))
        part(CPPString("Remise"), -o.discount, -o.vatDiscount, RateByRatio(fRefs, o.discount, o.vatDiscount),
             fRefs.D);
    // The order's figures are per piece, so both are multiplied: 3 pieces at 12.00 with 2.00 of
    // VAT give 36.00 and 6.00.
    for (const Line& l : o.lines)
        part(l.name, l.quantity * l.unit, l.quantity * l.vat, RateByLineRate(fRefs, l.rate), 0);
}

// Returns the article with the line's reference, creating it if there is none. The line's label,
// reference and price must be set before the call, as they are copied into the article; the line's
// reference is itself replaced when the sales article is used instead.
ResID ShopImport::ArticleOfLine(LigneFacture& line, const Line& l)
{
    CPResourceSet& articles = *fGroup.GetArticlesSet();
    // Without a reference the sales article is taken: a search would rename
    // the first article without one after the line.
    if (l.reference[0] != 0) {
        Article record;
        for (int16_t i = 1; i <= articles.CountResources(); ++i) {
            const ResID id = articles.GetIdAtIndex(i);
            if (!articles.TryReadResource(id, &record, int32_t(sizeof record)) ||
                !CPEqualPStrings(record.Text(Article::reference), l.reference, false))
                continue;
            Str255 name, wanted;
            articles.GetResourceName(id, name);
            // Taken from the line and not from l, so the article's name is the label as the
            // document holds it.
            CPCopyPString(line.Text(LigneFacture::libelle), wanted);
            // The record is renamed only when the label differs, which avoids touching the list
            // for each known product.
            if (!CPEqualPStrings(name, wanted, true))
                articles.SetResourceName(id, wanted);
            return id;
        }
        InitArticle(record);
        record.SetText(Article::reference, line.Text(LigneFacture::reference));
        record.Set(Article::pu, line.Get(LigneFacture::pu));
        record.Set(Article::tva, int16_t(fRefs.N));
        record.Set(Article::categorie, int16_t(fRefs.V));
        // With no free id left, control goes on to the sales article below, so the line still gets
        // one.
        if (const ResID id = articles.NewUniqueId()) {
            Str255 name;
            CPCopyPString(line.Text(LigneFacture::libelle), name);
            articles.AddResource(id, name, &record, int32_t(sizeof record));
            return id;
        }
    }
    line.SetText(LigneFacture::reference, fRefs.avReference);
    return fRefs.Av;
}

// Builds the whole document in memory, lines first, then the header and the totals, and adds it to
// the group only after its lines pass the check. The linked records come last, because they need
// the stored document.
bool ShopImport::StoreDocument(const Order& o)
{
    const int16_t decimals = fGroup.GetDecimals();
    const double total = Converted(o, o.part + o.ship - o.discount + o.salesTax);

    Facture document(&fGroup);
    for (const Line& l : o.lines) {
        LigneFacture line;
        InitLigneFacture(line);
        line.SetText(LigneFacture::libelle, l.name);
        line.SetText(LigneFacture::reference, l.reference);
        line.Set(LigneFacture::quantity, l.quantity);
        // Document prices are without VAT: a unit of 12.00 with 2.00 of VAT gives 10.00.
        line.Set(LigneFacture::pu, Converted(o, l.unit) - Converted(o, l.vat));
        line.Set(LigneFacture::tauxTVA, int16_t(RateByLineRate(fRefs, l.rate)));
        // Must follow the label, reference and price, which ArticleOfLine reads, and precede
        // push_back, which copies the line with the reference it may have changed.
        line.Set(LigneFacture::article, int16_t(ArticleOfLine(line, l)));
        document.lignes.push_back(line);
    }
    // Makes a line of quantity 1. With VAT the price is reduced to its base and given a rate;
    // without, the amount is kept whole with no rate. A discount of -12.00 with -2.00 of VAT gives
    // -10.00, and its ratio is still 0.2, the normal rate.
    const auto fixedLine = [&](const char* name, double amount, double vat, ResID article, ConstStringPtr reference) {
        LigneFacture line;
        InitLigneFacture(line);
        line.SetText(LigneFacture::libelle, std::string_view(name));
        line.Set(LigneFacture::quantity, 1.0);
        line.Set(LigneFacture::pu, amount);
        line.Set(LigneFacture::tauxTVA, int16_t(0));
        if (NotZero(vat)) {
            line.Set(LigneFacture::pu, amount - vat);
            line.Set(LigneFacture::tauxTVA, int16_t(RateByRatio(fRefs, amount, vat)));
        }
        line.Set(LigneFacture::article, int16_t(article));
        line.SetText(LigneFacture::reference, reference);
        document.lignes.push_back(line);
    };
    if (NotZero(o.ship))
        fixedLine("Frais de port", Converted(o, o.ship), Converted(o, o.vatShip), fRefs.Ap, fRefs.apReference);
    if (NotZero(o.discount))
        fixedLine("Remise", -Converted(o, o.discount), -Converted(o, o.vatDiscount), fRefs.Ad, fRefs.adReference);

    FactureHeader& h = document.header;
    Str255 text;
    Label("Facture NELVO -", o, text);
    h.SetText(H::libelle, text);
    h.Set(H::date, o.date);
    h.Set(H::mois, CPGetMonth(o.date));
    h.Set(H::client, int16_t(fRefs.C));
    h.Set(H::etat, uint8_t(3));
    h.Set(H::modalite, o.paid ? kPaid : kOnReceipt);
    h.Set(H::echeance, o.date);
    // The balance starts at the full total even for a paid order; its payment is requested further
    // down through options.addPayment.
    h.Set(H::solde, total);
    h.Set(H::soldee, uint8_t(0));
    h.Set(H::compte, int16_t(0));
    h.Set(H::mode, int16_t(o.payment == Order::Payment::paypal  ? fRefs.Mp
                           : o.payment == Order::Payment::ogone ? fRefs.Mo
                                                                : 0));
    OrderNumber(o, text);
    h.SetText(H::numero, text);
    h.Set(H::hasLivraison, uint8_t(o.hasDelivery));
    document.client = o.billing;
    document.livraison = o.delivery;
    double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
    // Needs the finished lines. Of the five results, three go into the header; eco and achat are
    // there because the call fills them.
    document.ComputeTotals(fGroup.GetArticlesSet(), fGroup.GetTauxTVASet(), nullptr, ht, tva, ttc, eco, achat,
                           decimals);
    h.Set(H::total_ht, ht);
    h.Set(H::total_tva, tva);
    h.Set(H::total_ttc, ttc);
    // An order whose figures make no amount is not stored; the import stops at it.
    if (const int32_t refused = document.FindRefusedLine(); refused != 0) {
        Str255 message;
        CPShowAlert(Facture::GetRefusedLineMessage(refused, message));
        return false;
    }

    uint32_t reference = 0;
    QLMUserFacture stored = document;
    if (!fGroup.AddNewFacture(stored, reference))
        reference = 0;
    // The document is read back before the options are built from it, and saved again afterwards
    // to keep what UpdateLinkedRecords changes in it. A zero reference means it was not added, so
    // there is nothing to link.
    if (fModule && reference != 0 && fGroup.ReadFacture(reference, stored)) {
        QLMFactureEditOptions options(stored);
        options.createOperation = true;
        // The same choice of account as in StoreOperation: what isn't paid through the first
        // service goes to the other one's account.
        options.compte = o.payment == Order::Payment::paypal ? fSettings.Get(S::nelvoComptePaypal)
                                                             : fSettings.Get(S::nelvoCompteOgone);
        options.planned = 1;
        options.addPayment = o.paid;
        options.wholeBalance = true;
        options.amount = 0;
        fModule->UpdateLinkedRecords(options, stored, true);
        fGroup.SaveFacture(reference, stored);
    }
    return true;
}

// True only when the page had orders and went through to the end, which tells the caller to ask
// for another. An empty page is the normal end. Orders handled before a failure stay booked.
bool ShopImport::ImportPage(CPXMLTree& orders)
{
    const int32_t count = orders.CountChildrenNamed(CPPString("order"));
    if (count == 0)
        return false;
    for (int32_t n = 1; n <= count; ++n) {
        std::unique_ptr<CPXMLNode> node;
        if (!orders.GetChildNamed(CPPString("order"), n, node))
            return false;
        Order order;
        // The index is read again for each order, because the one before has raised it. With the
        // index at 58, order 57 counts as seen and ends the page, so the orders have to come in
        // rising order of id.
        if (ReadOrder(*node, fSettings.Get(S::nelvoIndex), order) != Read::ok)
            return false;
        const int16_t decimals = fGroup.GetDecimals();
        // Rounded once, before either way of booking, so both start from the same figures. The
        // unit prices of the lines are not rounded here.
        for (double* amount : {&order.part, &order.ship, &order.discount, &order.salesTax, &order.vatPart,
                               &order.vatShip, &order.vatDiscount})
            *amount = CPRoundToDecimals(decimals, *amount);
        if (fDocuments) {
            if (!StoreDocument(order))
                return false;
        } else
            StoreOperation(order);
        // Moved only after the order has been handled: after order 57 it is 58. An order that
        // stops the import leaves the index alone and will be met again next time.
        fSettings.Set(S::nelvoIndex, order.idValue + 1);
    }
    return true;
}

// Keeps the characters a URL may carry as they are and writes the others as % and two hex digits:
// the UTF-8 bytes C3 A9 become "%C3%A9". The bytes are read as unsigned, or those above 127 would
// give negative indexes into kHex.
std::string PercentEncoded(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~')
            out += char(c);
        else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Serves both as the start of the URL and as the name under which the key is stored, so a changed
// address also means another key entry.
std::string SiteOf(const QLMUserSiteMarchandPrefs& settings)
{
    return CPPStringToUTF8String(settings.Text(S::nelvoWebSite));
}

} // namespace

// The credential store comes first; the key in the settings is used when the store has none or an
// empty one.
StringPtr QLMGetShopKey(const QLMUserSiteMarchandPrefs& settings, StringPtr key)
{
    CPSecretText secret;
    if (CPGetCredentialStore().FindPassword(SiteOf(settings), kKeyLogin, secret) && !secret.IsEmpty())
        return CPUTF8StringToPString(secret.View(), key);
    return CPCopyPString(settings.Text(S::nelvoKey), key);
}

bool QLMStoreShopKey(QLMUserSiteMarchandPrefs& settings, ConstStringPtr key)
{
    // The settings' copy is replaced only once the store has accepted the key. If it refuses, the
    // key is kept in the settings, where QLMGetShopKey still finds it, and false is returned.
    if (!CPGetCredentialStore().StorePassword(SiteOf(settings), kKeyLogin, CPPStringToUTF8String(key))) {
        settings.SetText(S::nelvoKey, key);
        return false;
    }
    settings.SetText(S::nelvoKey, std::string_view(""));
    return true;
}

std::string QLMShopOrdersURL(const QLMUserSiteMarchandPrefs& settings, ConstStringPtr key)
{
    // The key is encoded because a character such as & or = in it would otherwise break up the
    // query.
    std::string url = SiteOf(settings) + "/x/orders/list.xml?auth=" + PercentEncoded(CPPStringToUTF8String(key));
    // An index of 58 adds "&start=58"; at 0 or below the parameter is left out.
    if (const int32_t index = settings.Get(S::nelvoIndex); index > 0)
        url += "&start=" + std::to_string(index);
    return url;
}

// Runs the import on the caller's settings and moves their index forward, but doesn't save them:
// that is left to the caller, whatever way this returns.
void QLMImportShopOrders(QLMUserPreferences& group, QLMUserSiteMarchandPrefs& settings, QLMUserFactures* module,
                         const QLMShopFetch& fetch)
{
    if (settings.Get(S::nelvo) == 0)
        return;
    ShopImport import(group, settings, module);
    if (!import.Prepare())
        return;
    // Ends because a page that returns true has raised the index, so the next request differs.
    // Should the site send the same page again, its first order is below the index and ImportPage
    // returns false.
    for (;;) {
        Str255 key;
        // Fetched for every page, since the buffer is cleared as soon as the URL has been built.
        QLMGetShopKey(settings, key);
        const std::string url = QLMShopOrdersURL(settings, key);
        std::fill(std::begin(key), std::end(key), 0);
        std::string body;
        // A caller may supply its own fetch; an empty one means the platform's.
        const bool fetched = fetch ? fetch(url, body) : CPHtmlGetURL(url, body);
        if (!fetched) {
            Alert("Impossible de t\xC3\xA9l\xC3\xA9" "charger les derni\xC3\xA8res ventes du site NELVO.");
            return;
        }
        if (body.empty())
            return;
        // Parsed from a view of body, which is declared before page and therefore outlives it.
        CPXMLDocument page(std::string_view(body), false);
        std::unique_ptr<CPXMLNode> result, orders;
        if (!page.IsValid() || !page.FindChild(CPPString("result"), result)) {
            MissingTag("result");
            return;
        }
        Str255 status, message;
        if (!result->GetChildText(CPPString("status"), status)) {
            MissingTag("result.status");
            return;
        }
        const bool error = CPEqualPStringsEx(status, CPPString("error"), false, true);
        // An error without a message isn't handled here: it fails the success test below and gets
        // the general alert.
        if (error && result->GetChildText(CPPString("message"), message)) {
            CPShowAlert(message);
            return;
        }
        if (!CPEqualPStringsEx(status, CPPString("success"), false, true)) {
            Alert("Le site NELVO a signal\xC3\xA9 une erreur.");
            return;
        }
        // A successful answer without orders is the quiet end of the import, with no alert.
        if (!result->FindChild(CPPString("orders"), orders) || !import.ImportPage(*orders))
            return;
    }
}

// Works on a copy of the group's settings: the key is moved first, so the import already reads it
// from where it now is, and the copy is written back at the end.
void QLMImportGroupShopOrders(QLMUserPreferences& group, QLMUserFactures* module, const QLMShopFetch& fetch)
{
    QLMUserSiteMarchandPrefs settings;
    group.GetSiteMarchandPrefs(settings);
    // A key older files keep in the settings moves to the credential store.
    if (settings.Text(S::nelvoKey)[0] != 0) {
        Str255 key;
        CPCopyPString(settings.Text(S::nelvoKey), key);
        QLMStoreShopKey(settings, key);
        std::fill(std::begin(key), std::end(key), 0);
    }
    QLMImportShopOrders(group, settings, module, fetch);
    // Done however the import ended, so the index of a partly completed run is kept and its booked
    // orders are not taken in twice.
    group.SetSiteMarchandPrefs(settings);
}
