/*
 * Computes an invoice's totals, finds the line that makes an amount impossible to keep, and
 * answers the variables of a document by name. The totals are worked out afresh from the lines on
 * each request, with the articles and rates read from the sets of the group. ComputeTotals is the
 * base: FindRefusedLine runs it on longer and longer beginnings of the document, and
 * GetVariableValue runs it whenever a total is asked. GetVariableValue splits a name into an entry
 * of kVariables and a number n, then fills the text in one switch. The group may be null; sets are
 * then absent and decimals take a default.
 */
#include "group/Facture.h"

#include "core/CPDate.h"
#include "core/CPDecimal.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int16_t kVariablesList = 641;
constexpr int16_t kModalitesList = 608;
constexpr int16_t kDefaultDecimals = 2;

// What a variable answers. The order of kVariables below is the order in
// which names are tried: an exact name before the same text as a prefix,
// "F_LPU2d" before "F_LPU".
enum class Var {
    kNum, kDate, kDNum, kDDate, kBNum, kBDate, kRef,
    kSociete, kPrenom, kNom, kNomComplet, kAdresse,
    kLivSociete, kLivPrenom, kLivNom, kLivNomComplet, kLivAdresse,
    kTotalHT, kRateHT, kTotalTVA, kRateTVA, kTotalTTC, kRateTTC, kTotalEP, kAcompte, kSolde, kLNbr,
    kLRef, kLLib, kLQte, kLPU2d, kLPU, kLEP, kLCB, kLRemise, kLNTx, kLTx, kLTot,
    kNTx, kTx, kHT, kTVA,
    kEch, kModalite, kMode, kAffaire, kAffectation, kMois, kComment, kNii,
    kClient, kCode, kConditions, kSiren, kSiret, kTel, kFax, kMail, kWeb, kBanque, kBic, kRib, kEtab, kGuic,
    kNoCompte, kCle, kIban,
    // These are answered from the user's own address, which GetVariableValue loads for kSSociete
    // and whatever follows it. They must stay together at the end of the enum.
    kSSociete, kSNomComplet, kSAdresse, kSTel, kSFax, kSMail, kSSiren, kSEtab, kSSiret, kSApe, kSNii,
};

struct VarEntry {
    int16_t index; // in list 641; 0: "F_LNBR", which the list lacks
    // True when a number may follow the listed text; it becomes n, the line, rate, address line or
    // comment wanted.
    bool prefix;
    Var var;
};

// The first entry that fits wins. "F_LPU2d3" must meet "F_LPU2d", which leaves "3" as the number;
// if "F_LPU" came first, "2d3" would be left. Entries 33 to 35 stand twice: the bare name gives
// the document's total, the name with a number gives that of the n-th rate.
constexpr VarEntry kVariables[] = {
    {1, false, Var::kNum}, {2, false, Var::kDate}, {3, false, Var::kDNum}, {4, false, Var::kDDate},
    {5, false, Var::kBNum}, {6, false, Var::kBDate}, {7, false, Var::kRef}, {8, false, Var::kSociete},
    {9, false, Var::kPrenom}, {10, false, Var::kNom}, {11, false, Var::kNomComplet}, {12, true, Var::kAdresse},
    {13, false, Var::kLivSociete}, {14, false, Var::kLivPrenom}, {15, false, Var::kLivNom},
    {16, false, Var::kLivNomComplet}, {17, true, Var::kLivAdresse},
    {33, false, Var::kTotalHT}, {33, true, Var::kRateHT}, {34, false, Var::kTotalTVA}, {34, true, Var::kRateTVA},
    {35, false, Var::kTotalTTC}, {35, true, Var::kRateTTC}, {36, false, Var::kTotalEP}, {37, false, Var::kAcompte},
    {38, false, Var::kSolde}, {0, false, Var::kLNbr},
    {18, true, Var::kLRef}, {19, true, Var::kLLib}, {20, true, Var::kLQte}, {22, true, Var::kLPU2d},
    {21, true, Var::kLPU}, {23, true, Var::kLEP}, {25, true, Var::kLCB}, {24, true, Var::kLRemise},
    {27, true, Var::kLNTx}, {26, true, Var::kLTx}, {28, true, Var::kLTot},
    {29, true, Var::kNTx}, {30, true, Var::kTx}, {31, true, Var::kHT}, {32, true, Var::kTVA},
    {39, false, Var::kEch}, {40, false, Var::kModalite}, {42, false, Var::kMode}, {44, false, Var::kAffaire},
    {45, false, Var::kAffectation}, {43, false, Var::kMois}, {46, true, Var::kComment}, {47, false, Var::kNii},
    {48, false, Var::kClient}, {49, false, Var::kCode}, {50, false, Var::kConditions}, {51, false, Var::kSiren},
    {52, false, Var::kSiret}, {53, false, Var::kTel}, {54, false, Var::kFax}, {55, false, Var::kMail},
    {56, false, Var::kWeb}, {57, false, Var::kBanque}, {58, false, Var::kBic}, {59, false, Var::kRib},
    {60, false, Var::kEtab}, {61, false, Var::kGuic}, {62, false, Var::kNoCompte}, {63, false, Var::kCle},
    {64, false, Var::kIban},
    {65, false, Var::kSSociete}, {66, false, Var::kSNomComplet}, {67, false, Var::kSAdresse}, {68, false, Var::kSTel},
    {69, false, Var::kSFax}, {70, false, Var::kSMail}, {71, false, Var::kSSiren}, {72, false, Var::kSEtab},
    {73, false, Var::kSSiret}, {74, false, Var::kSApe}, {100, false, Var::kSNii},
};

// Only lines that name an article enter the totals. Titles, subtotals and free text have the id 0
// there.
bool IsCounted(const LigneFacture& l) { return l.Get(LigneFacture::article) != 0; }

// An article line that prints its figures: a reference that marks nothing.
bool IsPriced(const LigneFacture& l) { return IsCounted(l) && !IsLigneFactureSpecial(l); }

// A label starting with '!' keeps the line off the printed document. The totals do not look at
// this mark, so a hidden article line still counts in them, and its number n stays taken.
bool IsHidden(const LigneFacture& l)
{
    const std::string_view libelle = l.TextView(LigneFacture::libelle);
    return !libelle.empty() && libelle.front() == '!';
}

// Records of a set read once a computation: a document names few rates.
template <class T>
class RecordCache {
public:
    // The set is borrowed and may be null, in which case Find answers null for each id. The cache
    // lives for one computation, so a record changed later is read again by the next one.
    explicit RecordCache(CPResourceSet* set) : fSet(set) {}
    const T* Find(ResID id)
    {
        if (fSet == nullptr || id == 0)
            return nullptr;
        // A failed read is kept too, so a missing record is looked for once. The pointer returned
        // stays good while others are added, since an unordered_map does not move its elements.
        auto [it, added] = fRecords.try_emplace(id);
        if (added) {
            it->second.found = fSet->TryReadResource(id, &it->second.record, int32_t(sizeof(T)));
        }
        return it->second.found ? &it->second.record : nullptr;
    }

private:
    struct Entry {
        T record;
        bool found = false;
    };
    CPResourceSet* fSet;
    std::unordered_map<ResID, Entry> fRecords;
};

// A line whose rate record is missing is taken at 0, and so shares the row of the true zero rates.
double EffectiveRate(const TauxTVA* rate) { return rate ? GetTauxTVAEffectiveRate(*rate) : 0.0; }

} // namespace

// The group is not owned: it must outlive this object and its copies, which share the same
// pointer.
Facture::Facture(QLMUserPreferences* group) : fGroup(group)
{
    InitFactureHeader(header);
}

// The provider base holds nothing taken from the other object and is built anew.
Facture::Facture(const Facture& other) : QLMUserFacture(other), CPDocVariablesProvider(), fGroup(other.fGroup) {}

Facture::~Facture() = default;

Facture& Facture::operator=(const Facture& other)
{
    if (this != &other) {
        QLMUserFacture::operator=(other);
        fGroup = other.fGroup;
    }
    return *this;
}

// Takes the document's data only; this object stays with its own group.
Facture& Facture::operator=(const QLMUserFacture& other)
{
    QLMUserFacture::operator=(other);
    return *this;
}

void Facture::GetDocumentNumber(StringPtr out) const { GetFactureNumero(header, out); }

int16_t Facture::Decimals() const { return fGroup ? fGroup->GetDecimals() : kDefaultDecimals; }

// Fills the totals and returns the one with tax. A null totals skips the per-rate rows, and null
// sets are accepted: the lines still add up, but at rate 0, with no purchase cost and no
// eco-participation. The rows come in the order in which the rates first occur among the counted
// lines, an order that the numbered variables rely on.
double Facture::ComputeTotals(CPResourceSet* articles, CPResourceSet* rates, CPArray_T<FactureTVATotal>* totals,
                              double& totalHT, double& totalTVA, double& totalTTC, double& totalEco,
                              double& totalAchat, int16_t decimals) const
{
    if (totals)
        totals->RemoveAllItems();
    // In decimal from the figures typed, each sum exact, each rounding on the
    // exact value; a figure that is no number makes the totals it enters none.
    struct Sum {
        CPDecimal value;
        // Once false it stays false, whatever is added afterwards; Get then returns NaN rather
        // than a sum with a part left out.
        bool finite = true;
        void Add(const CPDecimal& v, bool ok)
        {
            value += v;
            finite = finite && ok;
        }
        double Get() const
        {
            const double v = value.ToDouble();
            return finite && std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
        }
    };
    // Each product is rounded before it is added, so the sum is that of the rounded amounts. A
    // factor that is not finite adds zero and clears the flag.
    const auto product = [decimals](double a, double b, Sum& into) {
        const bool ok = std::isfinite(a) && std::isfinite(b);
        const CPDecimal exact = ok ? CPDecimal::FromDouble(a) * CPDecimal::FromDouble(b) : CPDecimal();
        into.Add(CPRoundToDecimals(decimals, exact), ok);
    };
    struct RateTotal {
        double taux;
        Sum ht;
    };
    std::vector<RateTotal> perRate;
    Sum eco, achat;
    RecordCache<Article> articleCache(articles);
    RecordCache<TauxTVA> rateCache(rates);
    for (const LigneFacture& line : lignes) {
        if (!IsCounted(line))
            continue;
        const double quantity = line.Get(LigneFacture::quantity);
        // Purchase cost and eco-participation need the article's record. When it has been deleted
        // the line adds nothing to these two, while its amount below still counts.
        if (const Article* article = articleCache.Find(line.Get(LigneFacture::article))) {
            product(quantity, article->Get(Article::prixAchat), achat);
            product(quantity, line.Get(LigneFacture::ecoParticipation), eco);
        }
        const double taux = EffectiveRate(rateCache.Find(line.Get(LigneFacture::tauxTVA)));
        CPDecimal amount;
        const bool finite = GetLigneFactureAmount(line, decimals, amount);
        // Rows are matched by the value of the rate, not by the id of its record: two records of
        // 20 % give one row.
        auto at = std::find_if(perRate.begin(), perRate.end(), [taux](const RateTotal& r) { return r.taux == taux; });
        if (at == perRate.end())
            at = perRate.insert(perRate.end(), RateTotal{taux, {}});
        at->ht.Add(amount, finite);
    }
    Sum ht, tva;
    for (const RateTotal& r : perRate) {
        // The rate of the rate's sum, once: sum x taux / 100.
        Sum vat;
        const bool rateFinite = std::isfinite(r.taux);
        // Tax is taken on the sum of the rate, not line by line. Two lines of 10.03 at 20 % give
        // 20.06 x 20 / 100 = 4.012, kept as 4.01 with two decimals; rounded on each line, it would
        // be 2.01 twice, or 4.02.
        const CPDecimal exact =
            rateFinite ? (r.ht.value * CPDecimal::FromDouble(r.taux)).ScaledByPowerOfTen(-2) : CPDecimal();
        vat.Add(CPRoundToDecimals(decimals, exact), r.ht.finite && rateFinite);
        ht.Add(r.ht.value, r.ht.finite);
        tva.Add(vat.value, vat.finite);
        if (totals) {
            FactureTVATotal item;
            item.Clear();
            item.Set(FactureTVATotal::taux, r.taux);
            item.Set(FactureTVATotal::totalHT, r.ht.Get());
            item.Set(FactureTVATotal::totalTVA, vat.Get());
            totals->AddItem(item);
        }
    }
    // Starts from the sum without tax, flag included, and adds the rounded tax, so the total with
    // tax is exactly the sum of the two others. One bad figure in either makes it NaN.
    Sum ttc = ht;
    ttc.Add(tva.value, tva.finite);
    totalHT = ht.Get();
    totalTVA = tva.Get();
    totalTTC = ttc.Get();
    totalEco = eco.Get();
    totalAchat = achat.Get();
    return totalTTC;
}

namespace {

// True when the five totals and both amounts of each rate can be kept at these decimals. The rates
// are checked apart because amounts of opposite sign can cancel out in the document's total.
bool TotalsAreAmounts(const Facture& f, CPResourceSet* articles, CPResourceSet* rates, int16_t decimals)
{
    CPArray_T<FactureTVATotal> perRate;
    double totals[5] = {};
    f.ComputeTotals(articles, rates, &perRate, totals[0], totals[1], totals[2], totals[3], totals[4], decimals);
    for (double t : totals)
        if (!CPAmountKeepsItsUnits(decimals, t))
            return false;
    for (uint32_t i = 1; i <= perRate.GetCount(); ++i) {
        FactureTVATotal r;
        perRate.GetItem(i, r);
        if (!CPAmountKeepsItsUnits(decimals, r.Get(FactureTVATotal::totalHT)) ||
            !CPAmountKeepsItsUnits(decimals, r.Get(FactureTVATotal::totalTVA)))
            return false;
    }
    return true;
}

} // namespace

// Number of the first line to refuse, counted from 1, or 0 when the document can be kept. Lines
// are tried on their own first, then the totals, since lines that are each acceptable may add up
// to too much.
int32_t Facture::FindRefusedLine(CPResourceSet* articles, CPResourceSet* rates, int16_t decimals) const
{
    for (size_t i = 0; i < lignes.size(); ++i)
        if (IsCounted(lignes[i]) && !IsLigneFactureAmountKept(lignes[i], decimals))
            return int32_t(i + 1);
    if (TotalsAreAmounts(*this, articles, rates, decimals))
        return 0;
    // The line with which a total stops being an amount.
    Facture first(*this);
    // The copy receives the first line, then the first two, and so on; the first beginning whose
    // totals fail names the line. Each step computes all its totals again, which costs only when
    // the whole document has already failed.
    for (size_t n = 1; n <= lignes.size(); ++n) {
        first.lignes.assign(lignes.begin(), lignes.begin() + std::ptrdiff_t(n));
        if (!TotalsAreAmounts(first, articles, rates, decimals))
            return int32_t(n);
    }
    return int32_t(lignes.size());
}

int32_t Facture::FindRefusedLine() const
{
    return FindRefusedLine(fGroup ? fGroup->GetArticlesSet() : nullptr, fGroup ? fGroup->GetTauxTVASet() : nullptr,
                           Decimals());
}

StringPtr Facture::GetRefusedLineMessage(int32_t line, StringPtr out)
{
    constexpr int16_t kLibList = 258, kBadAmount = 11; // "Montant incorrect !"
    CPGetIndString(kLibList, kBadAmount, out);
    return CPSetPString(out, std::string(CPPStringView(out)) + " (ligne " + std::to_string(line) + ")");
}

// The figure printed by a total line, found by replaying the lines from the first down to n. Kind
// 4 gives the sum of all article lines so far, kind 3 that since the last restart, kind 2 only
// restarts. With 100, 50, a kind 3, 30, a kind 3 and a kind 4, the three total lines give 150, 30
// and 180. An n outside the document, or a line of another sort, gives 0.
double Facture::GetLineTotalValue(int32_t n) const
{
    if (n < 1 || size_t(n) > lignes.size())
        return 0.0;
    const int16_t decimals = Decimals();
    CPDecimal grand, sub;
    // Each sum has its own flag: a bad figure spoils the running total to the end, but the
    // subtotal only up to its next restart.
    bool finite = true, subFinite = true;
    const auto value = [](const CPDecimal& v, bool ok) {
        return ok ? v.ToDouble() : std::numeric_limits<double>::quiet_NaN();
    };
    for (size_t i = 0; i < size_t(n); ++i) {
        const LigneFacture& line = lignes[i];
        const bool isN = i + 1 == size_t(n);
        if (IsCounted(line)) {
            CPDecimal amount;
            const bool ok = GetLigneFactureAmount(line, decimals, amount);
            grand += amount;
            sub += amount;
            finite = finite && ok;
            subFinite = subFinite && ok;
        } else if (!IsLigneFactureSpecial(line)) {
            // A reference without an article: nothing to add.
        } else {
            switch (GetLigneFactureKind(line)) {
            case 4:
                if (isN)
                    return value(grand, finite);
                break;
            case 3:
                // The test for n comes before the reset, otherwise a subtotal line would print its
                // own emptied sum.
                if (isN)
                    return value(sub, subFinite);
                sub = CPDecimal();
                subFinite = true;
                break;
            case 2:
                sub = CPDecimal();
                subFinite = true;
                break;
            default: break;
            }
        }
    }
    return 0.0;
}

// False means that the name is unknown. A known variable with nothing to show, such as a line past
// the last one, returns true with an empty text.
bool Facture::GetVariableValue(ConstStringPtr name, StringPtr out, int16_t kind)
{
    // Many branches below write nothing when they have no value and count on this empty text. As
    // out is cleared before name is read, the two must not share a buffer.
    out[0] = 0;
    const VarEntry* entry = nullptr;
    int32_t n = 0;
    Str255 listed;
    for (const VarEntry& e : kVariables) {
        if (e.index == 0)
            CPSetPString(listed, "F_LNBR");
        else
            CPGetIndString(kVariablesList, e.index, listed);
        // An empty text taken as a prefix would fit whatever name is asked.
        if (listed[0] == 0)
            continue;
        if (!e.prefix) {
            if (CPEqualPStrings(name, listed, false)) {
                entry = &e;
                break;
            }
        } else if (CPPStringBeginsWith(name, listed, false)) {
            Str255 rest;
            // The first byte of a Pascal string is its length, so this keeps what follows the
            // listed text: "F_LLib12" with "F_LLib" leaves "12", and n is 12.
            CPSetPString(rest, CPPStringView(name).substr(listed[0]));
            n = CPPStringToInt(rest);
            entry = &e;
            break;
        }
    }
    if (entry == nullptr)
        return false;

    const int16_t d = Decimals();
    // Thousands are never grouped for kCPTemplatePackage, even when the user's preference asks for
    // it.
    const bool grouping = fGroup && fGroup->UsesThousandsSeparator() && kind != kCPTemplatePackage;
    auto text = [&](std::string_view s) { CPSetPString(out, s); };
    auto amount = [&](double v) { CPNumberToPString(out, d, grouping, v); };
    auto integer = [&](int64_t v) { text(std::to_string(v)); };
    auto date = [&](CPDate v) {
        if (v != 0)
            CPDateToPString(v, out);
    };
    auto percent = [&](double v, int16_t decimals) {
        CPNumberToPString(out, decimals, false, v);
        // The sign is appended by lengthening the string in place, which needs a free byte: the
        // length cannot go past 255.
        if (out[0] < 255)
            out[++out[0]] = '%';
    };
    auto addressLine = [&](const FactureAddress& a) {
        if (n >= 1)
            GetFactureAddressLine(a, n, out);
    };
    // Without a delivery address of its own, the document is delivered to the client's.
    const FactureAddress& livraisonOrClient = header.Get(FactureHeader::hasLivraison) ? livraison : client;
    CPResourceSet* articles = fGroup ? fGroup->GetArticlesSet() : nullptr;
    CPResourceSet* rates = fGroup ? fGroup->GetTauxTVASet() : nullptr;

    // The per-rate totals, afresh; n-th or null.
    CPArray_T<FactureTVATotal> totals;
    double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
    auto computeTotals = [&] { ComputeTotals(articles, rates, &totals, ht, tva, ttc, eco, achat, d); };
    // False when n is missing or past the last rate. The variables of unused rates thus come out
    // empty, and a template can hold more rate rows than the document needs.
    auto rateTotal = [&](FactureTVATotal& item) {
        computeTotals();
        if (n < 1 || uint32_t(n) > totals.GetCount())
            return false;
        totals.GetItem(uint32_t(n), item);
        return true;
    };
    // The line n when it prints, else null.
    auto shownLine = [&]() -> const LigneFacture* {
        if (n < 1 || size_t(n) > lignes.size() || IsHidden(lignes[size_t(n - 1)]))
            return nullptr;
        return &lignes[size_t(n - 1)];
    };
    // Leaves out titles and total lines, whose quantity, price and rate are not to be printed.
    auto pricedLine = [&]() -> const LigneFacture* {
        const LigneFacture* l = shownLine();
        return l && IsPriced(*l) ? l : nullptr;
    };
    // False without a rates set or a record for the line; the caller then prints nothing.
    auto lineRate = [&](const LigneFacture& l, TauxTVA& rate) {
        return rates && rates->TryReadResource(l.Get(LigneFacture::tauxTVA), &rate, int32_t(sizeof rate));
    };
    // The client's record; false when the document's client is not in the set.
    UserTiers tiers;
    auto readClient = [&] {
        CPResourceSet* set = fGroup ? fGroup->GetTiersSet() : nullptr;
        return set && set->TryReadResource(header.Get(FactureHeader::client), &tiers, int32_t(sizeof tiers));
    };
    auto clientText = [&](auto field) {
        if (readClient())
            text(tiers.TextView(field));
    };
    auto clientName = [&] {
        if (readClient())
            fGroup->GetTiersSet()->GetResourceName(header.Get(FactureHeader::client), out);
    };
    // A client made with its name only has no billing address: its block names it all the same.
    auto billingLine = [&] {
        if (!IsFactureAddressEmpty(client))
            addressLine(client);
        else if (n == 1)
            clientName();
    };
    auto nameIn = [&](CPResourceSet* set, ResID id) {
        if (set && id != 0 && set->HasResource(id))
            set->GetResourceName(id, out);
    };
    QLMUserAddress identity;
    identity.Clear();
    // The other variables do not use the identity, so it is not fetched for them.
    if (fGroup && entry->var >= Var::kSSociete)
        fGroup->GetUserAddress(identity);
    using H = FactureHeader;
    using A = FactureAddress;
    using L = LigneFacture;
    using S = QLMUserAddress;
    auto identityName = [&] {
        std::string s(identity.TextView(S::firstName));
        if (!s.empty())
            s += ' ';
        s += identity.TextView(S::lastName);
        return s;
    };

    switch (entry->var) {
    case Var::kNum: text(header.TextView(H::numero)); break;
    case Var::kDate: date(header.Get(H::date)); break;
    case Var::kDNum: text(header.TextView(H::no_devis)); break;
    case Var::kDDate: date(header.Get(H::date_devis)); break;
    case Var::kBNum: text(header.TextView(H::no_bl)); break;
    case Var::kBDate: date(header.Get(H::date_bl)); break;
    case Var::kRef: text(header.TextView(H::reference)); break;
    case Var::kSociete: text(client.TextView(A::societe)); break;
    case Var::kPrenom: text(client.TextView(A::prenom)); break;
    case Var::kNom: text(client.TextView(A::nom)); break;
    case Var::kNomComplet: text(JoinWithSpace(client.TextView(A::prenom), client.TextView(A::nom))); break;
    case Var::kAdresse: billingLine(); break;
    case Var::kLivSociete: text(livraisonOrClient.TextView(A::societe)); break;
    case Var::kLivPrenom: text(livraisonOrClient.TextView(A::prenom)); break;
    case Var::kLivNom: text(livraisonOrClient.TextView(A::nom)); break;
    case Var::kLivNomComplet:
        text(JoinWithSpace(livraisonOrClient.TextView(A::prenom), livraisonOrClient.TextView(A::nom)));
        break;
    case Var::kLivAdresse:
        // Goes through billingLine rather than livraisonOrClient, so that a client known by name
        // only is still named in the delivery block.
        if (header.Get(FactureHeader::hasLivraison))
            addressLine(livraison);
        else
            billingLine();
        break;
    case Var::kTotalHT: computeTotals(); amount(ht); break;
    case Var::kTotalTVA: computeTotals(); amount(tva); break;
    case Var::kTotalTTC: computeTotals(); amount(ttc); break;
    case Var::kTotalEP: computeTotals(); amount(eco); break;
    // What has been paid is deduced from the stored balance: a total of 120 with 50 still due
    // gives 70.
    case Var::kAcompte: computeTotals(); amount(ttc - header.Get(H::solde)); break;
    case Var::kSolde: amount(header.Get(H::solde)); break;
    // Two names for the same figure, the n-th rate's sum without tax; the tax below is paired in
    // the same way.
    case Var::kRateHT:
    case Var::kHT: {
        FactureTVATotal item;
        if (rateTotal(item))
            amount(item.Get(FactureTVATotal::totalHT));
        break;
    }
    case Var::kRateTVA:
    case Var::kTVA: {
        FactureTVATotal item;
        if (rateTotal(item))
            amount(item.Get(FactureTVATotal::totalTVA));
        break;
    }
    case Var::kRateTTC: {
        FactureTVATotal item;
        // Both parts are already rounded amounts, so their sum agrees with the two figures printed
        // beside it.
        if (rateTotal(item))
            amount(item.Get(FactureTVATotal::totalHT) + item.Get(FactureTVATotal::totalTVA));
        break;
    }
    // Prints the number itself, but only when that rate exists; an unused row stays blank.
    case Var::kNTx: {
        FactureTVATotal item;
        if (rateTotal(item))
            integer(n);
        break;
    }
    case Var::kTx: {
        FactureTVATotal item;
        if (rateTotal(item))
            percent(item.Get(FactureTVATotal::taux), 1);
        break;
    }
    // Counts every line, hidden ones and titles included, as n runs over the same positions.
    case Var::kLNbr: integer(int64_t(lignes.size())); break;
    case Var::kLRef:
        if (const LigneFacture* l = shownLine()) {
            // A reference beginning with '=' is not shown to the reader; the rest of the line
            // still prints.
            const std::string_view ref = l->TextView(L::reference);
            if (ref.empty() || ref.front() != '=')
                text(ref);
        }
        break;
    case Var::kLLib:
        if (const LigneFacture* l = shownLine())
            text(l->TextView(L::libelle));
        break;
    case Var::kLQte:
        if (const LigneFacture* l = pricedLine())
            CPNumberToPString(out, -1, grouping, l->Get(L::quantity));
        break;
    case Var::kLPU2d:
        if (const LigneFacture* l = pricedLine())
            CPNumberToPString(out, 2, grouping, l->Get(L::pu));
        break;
    case Var::kLPU:
        // Unit prices have their own number of decimals, apart from that of the amounts, and 4
        // without a group.
        if (const LigneFacture* l = pricedLine())
            CPNumberToPString(out, fGroup ? fGroup->GetPriceDecimals() : 4, grouping, l->Get(L::pu));
        break;
    case Var::kLEP:
        if (const LigneFacture* l = pricedLine())
            amount(l->Get(L::ecoParticipation));
        break;
    case Var::kLCB:
        // A deleted article has no bar code to print.
        if (const LigneFacture* l = pricedLine()) {
            Article article;
            if (articles && articles->TryReadResource(l->Get(L::article), &article, int32_t(sizeof article)))
                text(article.TextView(Article::codeBarre));
        }
        break;
    case Var::kLRemise:
        if (const LigneFacture* l = pricedLine()) {
            const double remise = l->Get(L::remise);
            // A discount within the tolerance prints nothing, instead of a "0%".
            if (std::fabs(remise) >= kCPAmountTolerance)
                percent(remise, 0);
        }
        break;
    case Var::kLNTx:
        if (const LigneFacture* l = pricedLine()) {
            TauxTVA rate;
            if (!lineRate(*l, rate))
                break;
            // Rates take their places in the order they first occur among
            // the counted lines, as the per-rate totals give them.
            RecordCache<TauxTVA> cache(rates);
            // The effective rate is compared, as in ComputeTotals; another measure would give
            // numbers that do not match the rows of the totals.
            const double wanted = GetTauxTVAEffectiveRate(rate);
            std::vector<double> seen;
            for (const LigneFacture& other : lignes) {
                if (!IsCounted(other))
                    continue;
                const double taux = EffectiveRate(cache.Find(other.Get(L::tauxTVA)));
                bool known = false;
                for (double s : seen)
                    known = known || s == taux;
                if (!known)
                    seen.push_back(taux);
                // Stops as soon as the line's own rate has been placed, so the size of seen is its
                // number. With lines at 20, 5.5 and 20, the second line gets 2 and the third gets
                // 1.
                if (taux == wanted)
                    break;
            }
            integer(int64_t(seen.size()));
        }
        break;
    case Var::kLTx:
        if (const LigneFacture* l = pricedLine()) {
            TauxTVA rate;
            // A zero rate leaves the column blank. The figure printed is the one held in the
            // record, not the effective rate used for the totals.
            if (lineRate(*l, rate) && rate.Get(TauxTVA::taux) != 0.0)
                percent(rate.Get(TauxTVA::taux), 1);
        }
        break;
    case Var::kLTot:
        if (const LigneFacture* l = shownLine()) {
            if (IsPriced(*l)) {
                amount(GetLigneFactureTotal(*l, d));
            } else if (IsLigneFactureSpecial(*l)) {
                const int lineKind = GetLigneFactureKind(*l);
                // Kind 2 is left blank, as it restarts the subtotal without giving one.
                if (lineKind == 0 || lineKind == 3 || lineKind == 4)
                    amount(GetLineTotalValue(n));
            }
        }
        break;
    case Var::kEch: date(header.Get(H::echeance)); break;
    case Var::kModalite: {
        const uint8_t modalite = header.Get(H::modalite);
        CPGetIndString(kModalitesList, modalite, out);
        std::string s(CPPStringView(out));
        Str255 due = {0};
        if (header.Get(H::echeance) != 0)
            CPDateToPString(header.Get(H::echeance), due);
        // Mode 1 has the due date inside its sentence, at the mark "^1"; with no due date, the
        // mark is simply removed. The listed modes take the date in brackets at the end, and only
        // once the document is an invoice.
        if (modalite == 1) {
            const size_t at = s.find("^1");
            if (at != std::string::npos)
                s.replace(at, 2, CPPStringView(due));
        } else if (((modalite >= 3 && modalite <= 11) || modalite == 15) && header.Get(H::etat) == kEtatFacture) {
            s += " (";
            s += CPPStringView(due);
            s += ')';
        }
        // At 255 characters the Pascal string is full and a final stop would not fit.
        if (s.size() < 255)
            s += '.';
        text(s);
        break;
    }
    case Var::kMode: nameIn(fGroup ? fGroup->GetModesSet() : nullptr, header.Get(H::mode)); break;
    case Var::kAffaire: nameIn(fGroup ? fGroup->GetAffairesSet() : nullptr, header.Get(H::affaire)); break;
    case Var::kAffectation:
        nameIn(fGroup ? fGroup->GetAffectationsSet() : nullptr, header.Get(H::affectation));
        break;
    case Var::kMois: CPGetMonthName(header.Get(H::mois), out); break;
    case Var::kComment: {
        static constexpr CPText<64> kComments[] = {FactureExtra::commentaire1, FactureExtra::commentaire2,
                                                   FactureExtra::commentaire3, FactureExtra::commentaire4};
        // The bounds protect the table: the comments are numbered 1 to 4, its entries 0 to 3.
        if (n >= 1 && n <= 4)
            text(extra.TextView(kComments[n - 1]));
        break;
    }
    case Var::kNii: text(extra.TextView(FactureExtra::nii)); break;
    case Var::kClient: clientName(); break;
    case Var::kCode: clientText(UserTiers::code); break;
    case Var::kConditions: clientText(UserTiers::conditions); break;
    case Var::kSiren: clientText(UserTiers::siren); break;
    case Var::kSiret:
        if (readClient())
            GetUserTiersSiret(tiers, out);
        break;
    case Var::kTel: clientText(UserTiers::telephone); break;
    case Var::kFax: clientText(UserTiers::fax); break;
    case Var::kMail: clientText(UserTiers::email); break;
    case Var::kWeb: clientText(UserTiers::web); break;
    case Var::kBanque: clientText(UserTiers::banqueName); break;
    case Var::kBic: clientText(UserTiers::banqueBIC); break;
    case Var::kRib:
        if (readClient())
            GetUserTiersRIB(tiers, out);
        break;
    case Var::kEtab: clientText(UserTiers::banqueEtablissement); break;
    case Var::kGuic: clientText(UserTiers::banqueGuichet); break;
    case Var::kNoCompte: clientText(UserTiers::banqueNoCompte); break;
    case Var::kCle: clientText(UserTiers::banqueCleRIB); break;
    case Var::kIban:
        if (readClient())
            GetUserTiersIBAN(tiers, out);
        break;
    case Var::kSSociete:
        // A user without a company name is shown under first and last name.
        if (!identity.TextView(S::company).empty())
            text(identity.TextView(S::company));
        else
            text(identityName());
        break;
    case Var::kSNomComplet: text(identityName()); break;
    case Var::kSAdresse: {
        std::string s;
        // Joined on one line, with empty parts passed over so that they leave no double space.
        for (std::string_view part : {identity.TextView(S::address1), identity.TextView(S::address2),
                                      identity.TextView(S::cp), identity.TextView(S::town)}) {
            if (part.empty())
                continue;
            if (!s.empty())
                s += ' ';
            s += part;
        }
        text(s);
        break;
    }
    case Var::kSTel: text(identity.TextView(S::phone)); break;
    case Var::kSFax: text(identity.TextView(S::fax)); break;
    case Var::kSMail: text(identity.TextView(S::email)); break;
    case Var::kSSiren: text(identity.TextView(S::siren)); break;
    case Var::kSEtab: text(identity.TextView(S::etablissement)); break;
    case Var::kSSiret: {
        // The number is put together from its two stored halves, the company's and the
        // establishment's.
        std::string s(identity.TextView(S::siren));
        s += ' ';
        s += identity.TextView(S::etablissement);
        text(s);
        break;
    }
    case Var::kSApe: text(identity.TextView(S::codeAPE)); break;
    // Derived from the stored SIREN, unlike kNii, which prints the number saved with the document.
    case Var::kSNii: text(QLMFrenchVATNumber(identity.TextView(S::siren))); break;
    }
    return true;
}
