// Sales documents as the group sees them: notification of their changes,
// attached files and notes, the payment operation and the report creators.
#include "group/QLMUserPreferences.h"
#include "group/QLMUserReportMakers.h"

#include "account/QLMCompte.h"
#include "core/CPDecimal.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <string>
#include <vector>

// Tells the listeners at once, or queues the message while a hold is active. The queue needs its
// own copy of the document because the caller's reference may be gone by the time of release; the
// direct message just points at the caller's object.
void QLMUserPreferences::AddFacture(uint32_t identifier, const QLMUserFacture& facture)
{
    FacturesChanged();
    if (fFactureHoldDepth > 0) {
        fHeldFactureMessages.push_back(
            {kUserFactureAdded, identifier, nullptr, std::make_unique<QLMUserFacture>(facture)});
        return;
    }
    QLMUserFactureMsg message{identifier, &facture};
    Broadcast(kUserFactureAdded, &message);
}

// Works like AddFacture but carries both versions, so that listeners can compare them. Both are
// copied when the message is held.
void QLMUserPreferences::ChangeFacture(uint32_t identifier, const QLMUserFacture& stored,
                                       const QLMUserFacture& changed)
{
    FacturesChanged();
    if (fFactureHoldDepth > 0) {
        fHeldFactureMessages.push_back({kUserFactureChanged, identifier, std::make_unique<QLMUserFacture>(stored),
                                        std::make_unique<QLMUserFacture>(changed)});
        return;
    }
    QLMUserFactureChangeMsg message{identifier, &stored, &changed};
    Broadcast(kUserFactureChanged, &message);
}

void QLMUserPreferences::ReleaseFactureMessages(bool tell)
{
    // Holds nest: going from 2 to 1 only lowers the depth, and the queue is released when the
    // outermost hold ends. A call without a hold does nothing, which keeps the depth from passing
    // below 0.
    if (fFactureHoldDepth == 0 || --fFactureHoldDepth > 0)
        return;
    // The queue is emptied before the first broadcast, so a listener that changes a document can't
    // disturb the loop. The depth is already 0 here, so such a change is broadcast directly.
    std::vector<HeldFactureMessage> held = std::move(fHeldFactureMessages);
    fHeldFactureMessages.clear();
    // Without tell the held messages are dropped for good; FacturesChanged already ran when each
    // of them was queued.
    if (!tell)
        return;
    for (const HeldFactureMessage& m : held) {
        if (m.subCode == kUserFactureAdded) {
            QLMUserFactureMsg message{m.identifier, m.changed.get()};
            Broadcast(kUserFactureAdded, &message);
        } else {
            QLMUserFactureChangeMsg message{m.identifier, m.stored.get(), m.changed.get()};
            Broadcast(kUserFactureChanged, &message);
        }
    }
}

// Reads the document first, so that listeners get its contents along with the identifier. The
// message goes out at once, even while additions and changes are held.
void QLMUserPreferences::DeleteFacture(uint32_t identifier)
{
    FacturesChanged();
    QLMUserFacture facture;
    ReadFacture(identifier, facture);
    QLMUserFactureMsg message{identifier, &facture};
    Broadcast(kUserFactureDeleting, &message);
}

// The path for changes made in this class: it fetches the stored version as the "before" state and
// lets ChangeFacture announce or queue the pair. The caller must therefore pass a full document,
// not just the altered fields.
void QLMUserPreferences::SaveFacture(uint32_t identifier, const QLMUserFacture& changed)
{
    QLMUserFacture stored;
    ReadFacture(identifier, stored);
    ChangeFacture(identifier, stored, changed);
}

namespace {
// The number of a stage (1 quote, 2 delivery note, 3 invoice) as a key of that stage.
std::string StageKey(uint8_t stage, std::string_view number) { return std::string(1, char('0' + stage)) + std::string(number); }
} // namespace

CPText<13> QLMUserPreferences::StageNumberField(uint8_t stage)
{
    // Any stage other than quote or delivery note yields the invoice number, so callers that must
    // refuse unknown stages check the range themselves.
    return stage == kEtatDevis ? FactureHeader::no_devis : stage == kEtatBonLivraison ? FactureHeader::no_bl : FactureHeader::numero;
}

// Builds the name under which a document's file of the given stage is looked up: the stage's
// number, with the document's ID added when another document at that stage has the same number.
// False means that no usable name exists.
bool QLMUserPreferences::SalesDocumentBase(uint8_t stage, const FactureHeader& h, StringPtr out)
{
    if (stage < kEtatDevis || stage > kEtatFacture)
        return false;
    const std::string_view number = h.TextView(StageNumberField(stage));
    if (number.empty())
        return false;
    CPSetPString(out, number);
    if (h.Get(FactureHeader::etat) != stage)
        return true; // an earlier stage: the history the document shares with its divided parts
    // The index is built on first use and kept while the flag stays set; a change of number or
    // stage is seen here only after the flag is cleared. Each document is entered under its
    // current stage alone, so invoice 12 has the key "312" and quote 12 the key "112".
    if (!fStageNumbersBuilt) {
        fStageNumbers.clear();
        FactureHeader other;
        uint32_t identifier = 0;
        for (bool more = GetFirstFactureHeader(other, identifier); more; more = GetNextFactureHeader(other, identifier)) {
            const uint8_t etat = other.Get(FactureHeader::etat);
            if (etat >= kEtatDevis && etat <= kEtatFacture && !other.TextView(StageNumberField(etat)).empty())
                fStageNumbers[StageKey(etat, other.TextView(StageNumberField(etat)))].push_back(
                    other.Get(FactureHeader::header).Get(UserDataHeader::dataID));
        }
        fStageNumbersBuilt = true;
    }
    const uint32_t id = h.Get(FactureHeader::header).Get(UserDataHeader::dataID);
    const auto holders = fStageNumbers.find(StageKey(stage, number));
    // The document's own entry doesn't count as sharing; it takes a holder with a different ID.
    const bool shared = holders != fStageNumbers.end() &&
                        std::any_of(holders->second.begin(), holders->second.end(), [id](uint32_t o) { return o != id; });
    if (!shared)
        return true;
    // Without an ID there is nothing to tell the document from the others, so the call fails,
    // although out already holds the bare number.
    if (id == 0)
        return false;
    // For number 12 and ID 57 this gives "12 (57)". Each holder of a shared number gets its own ID
    // this way, so none of them keeps the bare form.
    const std::string base = std::string(number) + " (" + std::to_string(id) + ")";
    CPSetPString(out, base);
    return true;
}

// Compares the number of the given stage in all documents, whatever stage they have reached: an
// invoice that still carries its quote number keeps that number taken. The document with the
// passed ID is left out, so it may keep its own number.
bool QLMUserPreferences::IsSalesNumberGiven(uint8_t stage, std::string_view number, uint32_t id)
{
    if (stage < kEtatDevis || stage > kEtatFacture || number.empty())
        return false;
    FactureHeader other;
    uint32_t identifier = 0;
    for (bool more = GetFirstFactureHeader(other, identifier); more; more = GetNextFactureHeader(other, identifier))
        if (other.TextView(StageNumberField(stage)) == number &&
            other.Get(FactureHeader::header).Get(UserDataHeader::dataID) != id)
            return true;
    return false;
}

bool QLMUserPreferences::FindDocumentOfStage(uint8_t stage, const FactureHeader& h, CPFileSpec* out)
{
    Str255 base;
    // Stages count from 1 but the search takes them from 0, so a quote is passed as 0 and an
    // invoice as 2. The search runs only if a base name was made.
    return SalesDocumentBase(stage, h, base) && FindSalesDocument(int(stage) - 1, base, out);
}

// Translates the lasting ID in a document's header into the identifier that the read and save
// calls take. It walks through the headers until one matches, and leaves outIdentifier untouched
// when none does.
bool QLMUserPreferences::FindFactureById(int32_t documentId, uint32_t& outIdentifier)
{
    FactureHeader header;
    uint32_t identifier = 0;
    for (bool more = GetFirstFactureHeader(header, identifier); more; more = GetNextFactureHeader(header, identifier))
        if (header.Get(FactureHeader::header).Get(UserDataHeader::dataID) == uint32_t(documentId)) {
            outIdentifier = identifier;
            return true;
        }
    return false;
}

bool QLMUserPreferences::FindFacture(int32_t dataId, StringPtr outName, double& outSolde, bool& outSoldee)
{
    uint32_t identifier = 0;
    FactureHeader header;
    if (!FindFactureById(dataId, identifier) || !ReadFactureHeader(identifier, header))
        return false;
    // The number names the invoice; its label is often only "Facture".
    CPCopyPString(header.Text(FactureHeader::numero), outName);
    if (outName[0] == 0)
        CPCopyPString(header.Text(FactureHeader::libelle), outName);
    outSolde = header.Get(FactureHeader::solde);
    outSoldee = header.Get(FactureHeader::soldee) != 0;
    return true;
}

void QLMUserPreferences::StoreFactureSolde(int32_t dataId, double solde, bool soldee, double)
{
    uint32_t identifier = 0;
    QLMUserFacture facture;
    if (!FindFactureById(dataId, identifier) || !ReadFacture(identifier, facture))
        return;
    // Only these two fields are altered, but the whole document was read because SaveFacture
    // passes on a complete one. An unknown ID ends the call silently.
    facture.header.Set(FactureHeader::solde, solde);
    facture.header.Set(FactureHeader::soldee, soldee ? 1 : 0);
    SaveFacture(identifier, facture);
}

bool QLMUserPreferences::MoveFactureBooking(int32_t dataId, const QLMCompte& compte, int32_t from, int32_t to)
{
    uint32_t identifier = 0;
    QLMUserFacture facture;
    ResID compteId = 0;
    if (!FindFactureById(dataId, identifier) || !ReadFacture(identifier, facture) ||
        !GetCompteIdOfCompte(compte, compteId))
        return false;
    FactureHeader& h = facture.header;
    // The link is moved only if the document still points at this account and at the old
    // operation. The account has to match too, since the same operation number could belong to
    // another account.
    if (h.Get(FactureHeader::compte) != compteId || h.Get(FactureHeader::operation) != from)
        return false;
    h.Set(FactureHeader::operation, to);
    SaveFacture(identifier, facture);
    return true;
}

bool QLMUserPreferences::AttachFileToFacture(uint32_t identifier, const CPFileSpec& file)
{
    QLMUserFacture facture;
    ReadFacture(identifier, facture);
    CPFileSpec group;
    CopyFileSpec(group);
    const ResID pj = facture.header.Get(FactureHeader::pj);
    if (pj != 0)
        return UpdateFileRef(pj, group, file);
    ResID id = 0;
    if (!AddFileRef(file, group, id))
        return false;
    // The new ID goes into the header only after the reference was created, so a failure leaves
    // the document unchanged.
    facture.header.Set(FactureHeader::pj, id);
    SaveFacture(identifier, facture);
    return true;
}

bool QLMUserPreferences::ResolveFactureFile(uint32_t identifier, CPFileSpec& out)
{
    QLMUserFacture facture;
    ReadFacture(identifier, facture);
    const ResID pj = facture.header.Get(FactureHeader::pj);
    CPFileSpec group;
    CopyFileSpec(group);
    Str255 prompt = {0};
    return pj != 0 && ResolveFileRef(pj, true, prompt, nullptr, 0, group, out);
}

namespace {
// A field of the stored header; 0 when no document has the identifier.
int16_t StoredHeaderField(QLMUserPreferences& group, uint32_t identifier, CPField<int16_t> field)
{
    FactureHeader header;
    // The result of the read is not looked at, so the cleared header is what makes an unknown
    // identifier come out as 0.
    header.Clear();
    group.ReadFactureHeader(identifier, header);
    return header.Get(field);
}
} // namespace

bool QLMUserPreferences::HasFactureFile(uint32_t identifier)
{
    return StoredHeaderField(*this, identifier, FactureHeader::pj) != 0;
}

void QLMUserPreferences::DetachFactureFile(uint32_t identifier)
{
    QLMUserFacture facture;
    ReadFacture(identifier, facture);
    const ResID pj = facture.header.Get(FactureHeader::pj);
    if (pj != 0)
        DeleteFileRef(pj);
    // Runs with or without a reference, so the document is saved and announced even if nothing was
    // attached.
    facture.header.Set(FactureHeader::pj, 0);
    SaveFacture(identifier, facture);
}

bool QLMUserPreferences::HasFactureNote(uint32_t identifier)
{
    return StoredHeaderField(*this, identifier, FactureHeader::note) != 0;
}

void QLMUserPreferences::DeleteFactureNote(uint32_t identifier)
{
    QLMUserFacture facture;
    ReadFacture(identifier, facture);
    const ResID note = facture.header.Get(FactureHeader::note);
    if (note == 0)
        return;
    // Text, style and details of a note share one ID across three sets. Each set is tested on its
    // own, as it may be absent or have no entry for this note.
    for (CPResourceSet* set : {GetSmallNotesTextSet(), GetSmallNotesStyleSet(), GetSmallNotesInfosSet()})
        if (set && set->HasResource(note))
            set->DeleteResource(note);
    if (fServices.container)
        fServices.container->CloseSmallNote(*this, kQLMNoteFacture, int32_t(identifier), 0);
}

void QLMUserPreferences::ShowFactureNote(uint32_t identifier)
{
    QLMUserFacture facture;
    // The note is shown only after a successful read; a failure of either step ends in the same
    // beep.
    if (!ReadFacture(identifier, facture) ||
        !ShowSmallNote(kQLMNoteFacture, int32_t(identifier), 0, facture.header.Get(FactureHeader::note),
                       facture.header.Text(FactureHeader::libelle)))
        CPBeep();
}

std::unique_ptr<QLMUserReport> QLMUserPreferences::NewReport(QLMUserReportKind kind, const void* options,
                                                             const void* printFormat)
{
    // A maker supplied through the services takes precedence over the one registered for the kind.
    // With neither, the caller gets a null report.
    QLMUserReportMaker* maker = fServices.reports ? fServices.reports : QLMGetUserReportMaker(kind);
    return maker ? maker->NewReport(kind, *this, options, printFormat) : nullptr;
}

// ---------------------------------------------------------------------------
// Payment operation

namespace {

// The lines of one category and VAT rate, with a copy of the rate.
struct PaymentPair {
    ResID categorie = 0;
    ResID tva = 0;
    TauxTVA rate;
    double amount = 0.0;
    double tax = 0.0;
};

double RateOf(const PaymentPair& pair) { return pair.tva != 0 ? GetTauxTVAEffectiveRate(pair.rate) : 0.0; }

} // namespace

// Splits the document into pairs of category and VAT rate, works out how much of each this payment
// covers, and books the result: the first pair on the operation, the others as sub-operations. For
// a down payment v is the sum paid; otherwise the open balance is booked and v is not used.
bool QLMUserPreferences::CreatePaymentOperation(const QLMUserFacture& facture, QLMCompte& compte,
                                                uint32_t& outPosition, uint8_t state, bool takeMode,
                                                double v, bool isDownPayment)
{
    const FactureHeader& h = facture.header;
    const int16_t decimals = GetDecimals();
    const double T = h.Get(FactureHeader::total_ttc);
    const double R = h.Get(FactureHeader::solde);
    const bool credit = T < -kCPAmountTolerance;
    // Multiplying by dir makes a credit note's negative amounts count as positive, so the ordering
    // and sharing below serve both directions.
    const double dir = credit ? -1.0 : 1.0;
    // What was paid before this payment: a total of 120 with a balance of 70 gives 50.
    const double P = CPRoundToDecimals(decimals, T - R);

    Operation op;
    InitOperationForCompte(op, compte, false);

    // Pairs of (category, VAT rate), ordered by amount when they first appear.
    std::vector<PaymentPair> pairs;
    CPResourceSet* articles = GetArticlesSet();
    CPResourceSet* rates = GetTauxTVASet();
    CPResourceSet* categories = GetCategoriesSet();
    for (const LigneFacture& line : facture.lignes) {
        const ResID articleId = line.Get(LigneFacture::article);
        if (articleId == 0)
            continue;
        ResID categorie = 0;
        Article article;
        if (articles && articles->TryReadResource(articleId, &article, sizeof(article))) {
            categorie = article.Get(Article::categorie);
            // A missing article or an unknown category doesn't drop the line; its amount is
            // gathered under category 0.
            if (!categories || !categories->HasResource(categorie))
                categorie = 0;
        }
        const ResID tva = line.Get(LigneFacture::tauxTVA);
        const double amount = GetLigneFactureTotal(line, decimals);
        auto found = std::find_if(pairs.begin(), pairs.end(), [&](const PaymentPair& p) {
            return p.categorie == categorie && p.tva == tva;
        });
        if (found != pairs.end()) {
            found->amount = CPRoundToDecimals(decimals, found->amount + amount);
            continue;
        }
        PaymentPair pair;
        pair.categorie = categorie;
        pair.tva = tva;
        pair.rate.Clear();
        if (tva != 0 && rates)
            rates->TryReadResource(tva, &pair.rate, sizeof(pair.rate));
        pair.amount = amount;
        // Inserted before the first smaller pair: 60 goes between 100 and 40, and equal amounts
        // keep their order of appearance. On a credit note -60 goes between -100 and -40 in the
        // same way.
        auto at = std::find_if(pairs.begin(), pairs.end(),
                               [&](const PaymentPair& p) { return dir * p.amount < dir * amount; });
        pairs.insert(at, pair);
    }
    // Each pair's tax: the last pair of a rate takes what is left of the rate's tax, computed once on the sum
    // of its pairs as the document computes it, so that the pairs' taxes are the document's.
    for (size_t i = 0; i < pairs.size(); ++i) {
        PaymentPair& p = pairs[i];
        const double rate = RateOf(p);
        if (p.tva == 0) {
            p.tax = 0.0;
            continue;
        }
        CPDecimal sum, taken;
        bool last = true;
        for (size_t j = 0; j < pairs.size(); ++j) {
            // Pairs are matched by the value of the rate, not by its ID, so two VAT entries with
            // the same percentage are rounded together. The taxes of earlier pairs must already be
            // set, because they are summed here.
            if (pairs[j].tva == 0 || RateOf(pairs[j]) != rate)
                continue;
            if (j < i) {
                sum += CPDecimal::FromDouble(pairs[j].amount);
                taken += CPDecimal::FromDouble(pairs[j].tax);
            } else if (j > i) {
                last = false;
            }
        }
        if (!last) {
            p.tax = CPRoundToDecimals(decimals, p.amount * rate / 100.0);
            continue;
        }
        // With two decimals and two pairs of 0.03 at 20%, the first gets 0.01. The sum 0.06 bears
        // 0.01 of tax, so the last pair gets 0.00, where rounding each alone would have made 0.02.
        sum += CPDecimal::FromDouble(p.amount);
        const CPDecimal tax = CPRoundToDecimals(decimals, (sum * CPDecimal::FromDouble(rate)).ScaledByPowerOfTen(-2));
        p.tax = CPRoundToDecimals(decimals, (tax - taken).ToDouble());
    }

    // What is paid goes to the first pair first, the document's direction counted positive. A pair's tax
    // follows the part of it paid so far, rounded on that whole part: each payment takes the difference, and
    // the payment that settles the document takes what is left, so the payments' taxes add up to the pairs'.
    std::vector<double> starts(pairs.size(), 0.0);
    double start = 0.0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        starts[i] = start;
        // Pairs of 120 and 60 with tax start at 0 and 120. One that runs against the document adds
        // nothing, so it doesn't shift those after it.
        start += std::max(0.0, dir * (pairs[i].amount + pairs[i].tax));
    }
    // A pair against the document's direction is paid with the rest, by the payment that settles it.
    const auto paidOf = [&](size_t i, double paid) {
        const double whole = dir * (pairs[i].amount + pairs[i].tax);
        // With those pairs, 150 paid covers 120 of the first and 30 of the second. The outer dir
        // gives the part its original sign back.
        return whole <= 0.0 ? 0.0 : dir * std::clamp(dir * paid - starts[i], 0.0, whole);
    };
    const auto taxPaidOf = [&](size_t i, double paid) {
        const double whole = pairs[i].amount + pairs[i].tax;
        // The zero test guards the division, as a pair's amount and tax may cancel out.
        return CPAmountIsZero(whole) ? 0.0 : CPRoundToDecimals(decimals, pairs[i].tax * paidOf(i, paid) / whole);
    };
    const double paidAfter = isDownPayment ? P + v : T;
    // True also when the payment exceeds what is due, or falls short by less than the tolerance.
    const bool settles = dir * (T - paidAfter) < kCPAmountTolerance;
    double taxPaidBefore = 0.0;
    std::vector<PaymentPair> shares;
    for (size_t i = 0; i < pairs.size(); ++i) {
        taxPaidBefore += taxPaidOf(i, P);
        PaymentPair share = pairs[i];
        const double ttc = settles ? share.amount + share.tax - paidOf(i, P) : paidOf(i, paidAfter) - paidOf(i, P);
        // A pair of 10 plus 2 tax, paid in three parts of 4, has 0.67, 1.33 and finally 2.00 of
        // its tax paid. The payments thus take 0.67, 0.66 and 0.67, which is exactly 2.
        share.tax = settles ? share.tax - taxPaidOf(i, P) : taxPaidOf(i, paidAfter) - taxPaidOf(i, P);
        share.tax = CPRoundToDecimals(decimals, share.tax);
        // The net part is what remains after the rounded tax, so the two still add up to the sum
        // paid: 4 less 0.67 gives 3.33.
        share.amount = CPRoundToDecimals(decimals, ttc - share.tax);
        if (!CPAmountIsZero(share.amount) || !CPAmountIsZero(share.tax))
            shares.push_back(share);
    }
    pairs = std::move(shares);
    double pairTaxes = 0.0;
    for (const PaymentPair& p : pairs)
        pairTaxes += p.tax;
    // The settling payment starts from the document's own VAT total instead of the pairs, which
    // leave out lines without an article.
    const double montantTva = settles ? CPRoundToDecimals(decimals, h.Get(FactureHeader::total_tva) - taxPaidBefore)
                                      : CPRoundToDecimals(decimals, pairTaxes);

    QLMCompteSharedLists lists = GetCompteLists(compte);
    // Here and below, the group's IDs are not stored as such: MatchGroup supplies the ID to use
    // with this account's lists.
    if (takeMode)
        op.Set(Operation::mode, lists.MatchGroup(QLMSharedList::kModes, *this, h.Get(FactureHeader::mode), true));
    op.Set(Operation::tiers, lists.MatchGroup(QLMSharedList::kTiers, *this, h.Get(FactureHeader::client), true));
    op.Set(Operation::affectation,
           lists.MatchGroup(QLMSharedList::kAffectations, *this, h.Get(FactureHeader::affectation), true));
    op.Set(Operation::affaire, lists.MatchGroup(QLMSharedList::kAffaires, *this, h.Get(FactureHeader::affaire), true));

    std::string libelle(h.TextView(FactureHeader::libelle));
    Str255 suffix;
    if (isDownPayment)
        libelle += CPPStringView(CPGetIndString(606, 29, suffix));
    else if (R < T - kCPAmountTolerance)
        libelle += CPPStringView(CPGetIndString(606, 30, suffix));
    op.SetText(Operation::libelle, std::string_view(libelle).substr(0, 99));

    std::string_view number;
    switch (facture.GetEtat()) {
    case kEtatDevis:
        op.Set(Operation::date, h.Get(FactureHeader::date_devis));
        number = h.TextView(FactureHeader::no_devis);
        break;
    case kEtatBonLivraison:
        op.Set(Operation::date, h.Get(FactureHeader::date_bl));
        number = h.TextView(FactureHeader::no_bl);
        break;
    default:
        op.Set(Operation::date, h.Get(FactureHeader::date));
        number = h.TextView(FactureHeader::numero);
        break;
    }
    // A long number keeps its last 12 characters: "FACTURE-0000123" becomes "TURE-0000123".
    op.SetText(Operation::noPiece, number.size() > 12 ? number.substr(number.size() - 12) : number);
    op.Set(Operation::datePointe, h.Get(FactureHeader::echeance));

    // Tells whether part of the document is already paid, in either direction. With a total of 120
    // and a balance of 70 the booking is 70; with nothing paid it is the full 120.
    const bool remainder = credit ? R > T : R < T;
    const double montant = isDownPayment ? v : (remainder ? R : T);
    op.Set(Operation::montant, montant);
    op.Set(Operation::montantTva, montantTva);
    op.Set(Operation::mois, h.Get(FactureHeader::mois));
    op.Set(Operation::status, state);
    op.Set(Operation::facture, facture.GetDocumentId());
    if (!pairs.empty()) {
        op.Set(Operation::categorie, lists.MatchGroup(QLMSharedList::kCategories, *this, pairs[0].categorie, true));
        op.Set(Operation::tva, lists.MatchGroup(QLMSharedList::kTauxTVA, *this, pairs[0].tva, true));
    } else {
        op.Set(Operation::categorie, 0);
        op.Set(Operation::tva, 0);
    }
    // Must come before the loop, which needs the position set here to attach the sub-operations.
    compte.AddOperation(op, outPosition, false);

    // Starts at 1 because pair 0 is on the operation, whose amount is the whole payment. For 150
    // split into 120 and 30, only the 30 gets a sub-operation.
    for (size_t i = 1; i < pairs.size(); ++i) {
        Operation stored;
        // Read back so that the sub-operation copies its fields from the account's record.
        compte.ReadOperation(outPosition, stored);
        SousOperation sousOp;
        InitSousOperationFromOperation(sousOp, stored);
        sousOp.Set(SousOperation::mois, stored.Get(Operation::mois));
        sousOp.Set(SousOperation::tiers, stored.Get(Operation::tiers));
        sousOp.Set(SousOperation::affaire, stored.Get(Operation::affaire));
        sousOp.Set(SousOperation::affectation, stored.Get(Operation::affectation));
        sousOp.Set(SousOperation::montant, pairs[i].amount + pairs[i].tax);
        sousOp.Set(SousOperation::montantTva, pairs[i].tax);
        const ResID categorie = lists.MatchGroup(QLMSharedList::kCategories, *this, pairs[i].categorie, true);
        const ResID tva = lists.MatchGroup(QLMSharedList::kTauxTVA, *this, pairs[i].tva, true);
        sousOp.Set(SousOperation::categorie, categorie);
        sousOp.Set(SousOperation::tva, tva);
        Str255 categorieName = {0}, tvaName = {0};
        if (CPResourceSet* set = lists.GetSet(QLMSharedList::kCategories); set && categorie && set->HasResource(categorie))
            set->GetResourceName(categorie, categorieName);
        if (CPResourceSet* set = lists.GetSet(QLMSharedList::kTauxTVA); set && tva && set->HasResource(tva))
            set->GetResourceName(tva, tvaName);
        std::string label(CPPStringView(categorieName));
        // The separator appears only between two names, so a missing category or rate leaves no
        // stray dash.
        if (categorieName[0] && tvaName[0])
            label += " - ";
        label += CPPStringView(tvaName);
        sousOp.SetText(SousOperation::libelle, label);
        uint32_t sousPosition = 0;
        compte.AddSousOperation(outPosition, sousOp, sousPosition);
    }
    return true;
}

// Works only on an account that is already open. An amount of 0 asks for the whole balance; any
// other value is booked as a down payment.
bool QLMUserPreferences::CreatePaymentOperationInFile(const QLMUserFacture& facture, uint32_t& outPosition,
                                                      uint8_t state, bool takeMode, double amount,
                                                      const CPFileSpec& compteSpec)
{
    QLMCompte* compte = nullptr;
    if (!FindOpenCompteBySpec(compteSpec, compte))
        return false;
    return CreatePaymentOperation(facture, *compte, outPosition, state, takeMode, amount, amount != 0.0);
}
