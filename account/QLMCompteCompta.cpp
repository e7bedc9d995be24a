// Accounting lines built from operations: each builder turns one operation
// or sub-operation into one line, or answers false when it gives none.
#include "account/CPComptaEcriture.h"
#include "account/QLMCompte.h"

#include "core/CPMoney.h"
#include "records/CPRecordHeader.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <cmath>

namespace {

// Sums and differences of doubles can leave a tiny residue where the result should be zero. The
// smallest amount in cents is 0.01, far above this limit, so a rounded amount is dropped only when
// it is really nil.
bool Below(double amount) { return std::fabs(amount) < 0.0001; }

// Ids are unsigned 32-bit: twice one, plus one, needs 64 bits.
int64_t DataId(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::dataID); }
// The side must be 0 or 1. Operation 25 gives 50 and 51, while a side of 2 would give 52, which is
// side 0 of operation 26. Category and VAT lines use 0, the bank line uses 1, and the third party
// has a line on either, so lines sharing a number belong to one entry.
int64_t Movement(const Operation& op, int side) { return 2 * DataId(op) + side; }

// Every line books cents: an entry balances in every file once written.
double Cents(double amount) { return CPRoundToDecimals(2, amount); }
// When the record was created, which serves as the line's time stamp; the booking date comes from
// LineDate or from the operation's own date.
CPDate Creation(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::creation); }

void SetCompte(CPComptaCompte& out, std::string_view number, ConstStringPtr name)
{
    CPComptaCompteSet(out, number, CPPStringView(name));
}

// Reads a record and its resource name together. A missing set, an id of 0 or a failed read gives
// false with name left unset, so callers must not use name then. The record is read as raw bytes
// of sizeof(R), so R has to match the stored layout.
template <class R>
bool Read(CPResourceSet* set, ResID id, R& record, StringPtr name)
{
    if (!set || id == 0 || !set->TryReadResource(id, &record, int32_t(sizeof(R))))
        return false;
    set->GetResourceName(id, name);
    return true;
}

// The category's account when it has an account number; otherwise out stays.
void CategorieCompte(QLMCompte& compte, ResID id, CPComptaCompte& out)
{
    Categorie cat;
    Str255 name;
    // The caller puts its default account in out first. A category that is missing or has no
    // number leaves that default whole, number and name.
    if (Read(compte.GetCategoriesSet(), id, cat, name) && !cat.TextView(Categorie::noCompte).empty())
        SetCompte(out, cat.TextView(Categorie::noCompte), name);
}

// Works like CategorieCompte: out must already hold the default, which stays when the rate is
// missing or has no account number.
void TauxCompte(QLMCompte& compte, ResID id, CPComptaCompte& out)
{
    TauxTVA taux;
    Str255 name;
    if (Read(compte.GetTauxTVASet(), id, taux, name) && !taux.TextView(TauxTVA::noCompte).empty())
        SetCompte(out, taux.TextView(TauxTVA::noCompte), name);
}

// The third party's account (its number even when empty), else a VAT rate of
// allocation 7; false when neither applies.
bool TiersCompte(QLMCompte& compte, ResID tiers, ResID tva, CPComptaCompte& out, bool withTva)
{
    UserTiers t;
    Str255 name;
    // A third party that can be read ends the search, even without a number: out then carries the
    // third party's name and an empty number, and the caller's default is replaced.
    if (Read(compte.GetTiersSet(), tiers, t, name)) {
        SetCompte(out, t.TextView(UserTiers::noCompte), name);
        return true;
    }
    TauxTVA taux;
    // The rate is consulted only if no third party was read. Callers that want the third party
    // alone pass withTva as false.
    if (withTva && Read(compte.GetTauxTVASet(), tva, taux, name) && taux.Get(TauxTVA::affectation) == 7) {
        SetCompte(out, taux.TextView(TauxTVA::noCompte), name);
        return true;
    }
    return false;
}

// A sub-operation's label follows its parent's after a slash: "Loyer" and "Garage" give
// "Loyer/Garage". The buffer is cleared first, as the text is built by appending.
void Label(const Operation& op, const SousOperation* sousOp, CPPString& out)
{
    out.Clear();
    out.Append(op.TextView(Operation::libelle));
    if (sousOp) {
        out.Append(std::string_view("/"));
        out.Append(sousOp->TextView(SousOperation::libelle));
    }
}

void Piece(const Operation& op, CPPString& out)
{
    out.Clear();
    const std::string_view piece = op.TextView(Operation::noPiece);
    // The cheque number stands in when the operation has no piece number; if both are empty, so is
    // the result.
    out.Append(piece.empty() ? op.TextView(Operation::noCheque) : piece);
}

// The fields every entry line shares.
void Start(QLMCompte& compte, const Operation& op, const SousOperation* sousOp, CPDate date, int64_t movement,
           ConstStringPtr journal, CPComptaEcriture& out)
{
    // Resets the whole line, so a reused out keeps nothing from the line before. For that reason
    // the builders call Start before they set accounts and amounts, and only after their tests: a
    // builder that answers false leaves out as it was.
    out = CPComptaEcriture();
    out.timeStamp = Creation(op);
    out.mouvement = movement;
    out.date = date;
    out.journal = journal;
    Label(op, sousOp, out.libelle);
    const DeviseCode devise = compte.GetDevise();
    // Only the first three bytes are taken, so the padding of "EUR " does not reach the line.
    out.devise.Append(std::string_view(reinterpret_cast<const char*>(devise.code), 3));
    Piece(op, out.noPiece);
}

// positiveDebit: a positive amount goes to the debit; otherwise to the credit.
void Amounts(QLMCompte& compte, double amount, bool positiveDebit, CPComptaEcriture& out)
{
    // With positiveDebit false, -50 goes to the debit as 50 and +50 to the credit; with true it is
    // the reverse. Debit and credit are never negative, and one of them is 0. The builders have
    // already turned away nil amounts, so zero does not have to be placed here.
    const bool debit = (amount > 0) == positiveDebit;
    out.debit = debit ? std::fabs(amount) : 0.0;
    out.credit = debit ? 0.0 : std::fabs(amount);
    // The signed amount is converted, not the absolute one used for the two columns.
    out.montantEuro = compte.AmountToEuro(amount);
}

CPDate LineDate(const Operation& op, bool pointeDate)
{
    return pointeDate ? GetOperationPointeDate(op) : op.Get(Operation::date);
}

} // namespace

// Books the operation without its VAT on the category's account, or on the default if the category
// has none. An amount of -120.00 with VAT of -20.00 gives -100.00, a debit of 100.00.
bool QLMCompte::MakeEcritureCategorie(const Operation& op, bool pointeDate, CPComptaEcriture& out,
                                      ConstStringPtr journal, const CPComptaCompte& defaut,
                                      const CPComptaCompte* analytique, bool excludeSousOps)
{
    // The rounded total less the rounded VAT, as the other lines of the entry book them.
    double total = op.Get(Operation::montant);
    double tva = op.Get(Operation::montantTva);
    // Used when the sub-operations get lines of their own: their share leaves both the total and
    // the VAT, as it would otherwise be booked twice.
    if (excludeSousOps) {
        total -= op.Get(Operation::montantSousOp);
        tva -= op.Get(Operation::montantTvaSousOp);
    }
    // Rounding comes before subtracting. With a total of 100.004 and VAT of 16.666 this gives
    // 100.00 - 16.67 = 83.33, which adds up with the VAT line to 100.00. Rounding the difference
    // 83.338 would give 83.34 and leave the entry one cent out.
    const double amount = Cents(total) - Cents(tva);
    if (Below(amount))
        return false;
    Start(*this, op, nullptr, LineDate(op, pointeDate), Movement(op, 0), journal, out);
    out.compte = defaut;
    CategorieCompte(*this, op.Get(Operation::categorie), out.compte);
    Amounts(*this, amount, false, out);
    // Copied after the category has had its chance to replace the default, so both fields name the
    // account really booked.
    out.centralisateur = out.compte;
    if (analytique)
        out.analytique = *analytique;
    return true;
}

// The sub-operation supplies the amounts and the category, the parent supplies the date, the piece
// and the movement number. The line therefore joins the parent's side 0 entry, always at the
// operation's own date.
bool QLMCompte::MakeEcritureSousOpCategorie(const Operation& op, const SousOperation& sousOp, CPComptaEcriture& out,
                                            ConstStringPtr journal, const CPComptaCompte& defaut,
                                            const CPComptaCompte* analytique)
{
    const double amount = Cents(sousOp.Get(SousOperation::montant)) - Cents(sousOp.Get(SousOperation::montantTva));
    if (Below(amount))
        return false;
    Start(*this, op, &sousOp, op.Get(Operation::date), Movement(op, 0), journal, out);
    out.compte = defaut;
    CategorieCompte(*this, sousOp.Get(SousOperation::categorie), out.compte);
    Amounts(*this, amount, false, out);
    out.centralisateur = out.compte;
    if (analytique)
        out.analytique = *analytique;
    return true;
}

// Books the VAT stored in the operation, without computing it from a rate. The rate only chooses
// the account, with the caller's default behind it.
bool QLMCompte::MakeEcritureTva(const Operation& op, bool pointeDate, CPComptaEcriture& out, ConstStringPtr journal,
                                const CPComptaCompte& defaut, bool excludeSousOps)
{
    double amount = op.Get(Operation::montantTva);
    if (excludeSousOps)
        amount -= op.Get(Operation::montantTvaSousOp);
    amount = Cents(amount);
    if (Below(amount))
        return false;
    Start(*this, op, nullptr, LineDate(op, pointeDate), Movement(op, 0), journal, out);
    out.compte = defaut;
    TauxCompte(*this, op.Get(Operation::tva), out.compte);
    Amounts(*this, amount, false, out);
    out.centralisateur = out.compte;
    return true;
}

// The sub-operation's stored VAT, booked on its own rate's account and under the parent's movement
// number.
bool QLMCompte::MakeEcritureSousOpTva(const Operation& op, const SousOperation& sousOp, CPComptaEcriture& out,
                                      ConstStringPtr journal, const CPComptaCompte& defaut)
{
    const double amount = Cents(sousOp.Get(SousOperation::montantTva));
    if (Below(amount))
        return false;
    Start(*this, op, &sousOp, op.Get(Operation::date), Movement(op, 0), journal, out);
    out.compte = defaut;
    TauxCompte(*this, sousOp.Get(SousOperation::tva), out.compte);
    Amounts(*this, amount, false, out);
    out.centralisateur = out.compte;
    return true;
}

namespace {

// A VAT line computed from a base at the rate's own rate; the rate must have
// an account number.
bool TvaCalculee(QLMCompte& compte, const Operation& op, const SousOperation* sousOp, ResID tva, double base,
                 CPDate date, ConstStringPtr journal, CPComptaEcriture& out)
{
    TauxTVA taux;
    Str255 name;
    // There is no default account to fall back on here, so a rate without a number gives no line
    // at all. The base is tested as well, since nothing can be computed from a nil one.
    if (!Read(compte.GetTauxTVASet(), tva, taux, name) || taux.TextView(TauxTVA::noCompte).empty() || Below(base))
        return false;
    // A base of 200 at a rate of 5.5 gives 11.00. A small base can still round to nothing: 0.05 at
    // 5.5 is 0.00275, hence 0.00, which is why the amount is tested again.
    const double amount = Cents(base * taux.Get(TauxTVA::taux) / 100.0);
    if (Below(amount))
        return false;
    Start(compte, op, sousOp, date, Movement(op, 0), journal, out);
    SetCompte(out.compte, taux.TextView(TauxTVA::noCompte), name);
    Amounts(compte, amount, false, out);
    out.centralisateur = out.compte;
    return true;
}

} // namespace

// The base is the operation's full amount; the VAT stored in it is not taken off first. With
// excludeSousOps the sub-operations' share is removed, as they can have computed lines of their
// own.
bool QLMCompte::MakeEcritureTvaCalculee(const Operation& op, bool pointeDate, CPComptaEcriture& out,
                                        ConstStringPtr journal, bool excludeSousOps)
{
    double base = op.Get(Operation::montant);
    if (excludeSousOps)
        base -= op.Get(Operation::montantSousOp);
    return TvaCalculee(*this, op, nullptr, op.Get(Operation::tva), base, LineDate(op, pointeDate), journal, out);
}

// The sub-operation gives the rate and the base; the parent gives the date and the movement
// number.
bool QLMCompte::MakeEcritureSousOpTvaCalculee(const Operation& op, const SousOperation& sousOp, CPComptaEcriture& out,
                                              ConstStringPtr journal)
{
    return TvaCalculee(*this, op, &sousOp, sousOp.Get(SousOperation::tva), sousOp.Get(SousOperation::montant),
                       op.Get(Operation::date), journal, out);
}

// The side decides three things together: the movement number, the date and the direction. For
// +120 with VAT of 20, side 0 debits the third party 120 against credits of 100 and 20 from the
// category and VAT lines. Side 1 credits it 120 at the pointed date, against the bank line's debit
// of 120. A fictive operation gives no line on either side.
bool QLMCompte::MakeEcritureTiers(const Operation& op, int16_t side, CPComptaEcriture& out, ConstStringPtr journal,
                                  const CPComptaCompte& defaut, bool excludeSousOps)
{
    if (op.Get(Operation::fictive))
        return false;
    double amount = op.Get(Operation::montant);
    if (excludeSousOps)
        amount -= op.Get(Operation::montantSousOp);
    amount = Cents(amount);
    if (Below(amount))
        return false;
    Start(*this, op, nullptr, LineDate(op, side == 1), Movement(op, side), journal, out);
    out.compte = defaut;
    // The result is not needed: if neither a third party nor a rate applies, the default set just
    // above remains.
    TiersCompte(*this, op.Get(Operation::tiers), op.Get(Operation::tva), out.compte, true);
    Amounts(*this, amount, side == 0, out);
    // Here the two fields differ, unlike in the category and VAT lines: the caller's default stays
    // as the centralising account, and the account found goes into auxiliaire.
    out.centralisateur = defaut;
    out.auxiliaire = out.compte;
    return true;
}

// The parent decides whether the operation is fictive, and gives the date and the movement;
// amount, third party and rate are the sub-operation's.
bool QLMCompte::MakeEcritureSousOpTiers(const Operation& op, const SousOperation& sousOp, int16_t side,
                                        CPComptaEcriture& out, ConstStringPtr journal, const CPComptaCompte& defaut)
{
    if (op.Get(Operation::fictive))
        return false;
    const double amount = Cents(sousOp.Get(SousOperation::montant));
    if (Below(amount))
        return false;
    Start(*this, op, &sousOp, LineDate(op, side == 1), Movement(op, side), journal, out);
    out.compte = defaut;
    // The search goes from the nearest to the most general: the sub-operation's third party, then
    // its VAT rate, then the parent's third party. The parent's rate is left out by passing 0 and
    // false. If all fail, the default stands.
    if (!TiersCompte(*this, sousOp.Get(SousOperation::tiers), sousOp.Get(SousOperation::tva), out.compte, true))
        TiersCompte(*this, op.Get(Operation::tiers), 0, out.compte, false);
    Amounts(*this, amount, side == 0, out);
    out.centralisateur = defaut;
    out.auxiliaire = out.compte;
    return true;
}

// Takes the whole amount, with no option to leave out sub-operations, because they have no bank
// line of their own. Its movement number, date and direction are the counterpart of the side 1
// lines of the third party.
bool QLMCompte::MakeEcritureBanque(const Operation& op, CPComptaEcriture& out, ConstStringPtr journal,
                                   const CPComptaCompte& banque)
{
    if (op.Get(Operation::fictive))
        return false;
    const double amount = Cents(op.Get(Operation::montant));
    if (Below(amount))
        return false;
    Start(*this, op, nullptr, GetOperationPointeDate(op), Movement(op, 1), journal, out);
    out.compte = banque;
    Amounts(*this, amount, true, out);
    out.centralisateur = banque;
    return true;
}

namespace {

// What both receipts-and-expenses builders share.
void DepenseRecette(QLMCompte& compte, const Operation& op, const SousOperation* sousOp, double montant,
                    double montantTva, ResID categorie, ResID tva, ResID tiers, ConstStringPtr journal,
                    const CPComptaCompte& defaut, const CPComptaCompte& defautTiers, const CPComptaCompte& autre,
                    CPComptaDepenseRecette& out)
{
    // The record is cleared first, so whatever is not found below, such as a rate or a mode, keeps
    // its initial value.
    out = CPComptaDepenseRecette();
    out.timeStamp = Creation(op);
    out.dataId = DataId(op);
    out.date = op.Get(Operation::date);
    out.journal = journal;
    Label(op, sousOp, out.libelle);
    Piece(op, out.noPiece);
    out.compte = defaut;
    CategorieCompte(compte, categorie, out.compte);
    // The amount is stored with its VAT still in it and its sign kept; unlike the entry lines,
    // nothing is subtracted or split into debit and credit.
    out.montant = Cents(montant);
    out.montantTva = Cents(montantTva);
    TauxTVA taux;
    Str255 name;
    if (Read(compte.GetTauxTVASet(), tva, taux, name)) {
        out.tauxTva = taux.Get(TauxTVA::taux);
        // Copied at once because name is a shared buffer, which the reads of the third party and
        // of the mode overwrite further down.
        out.nomTauxTva = name;
    }
    out.compteTiers = defautTiers;
    UserTiers t;
    if (Read(compte.GetTiersSet(), tiers, t, name)) {
        SetCompte(out.compteTiers, t.TextView(UserTiers::noCompte), name);
        // The third party's name is filled in for a whole operation only; for a sub-operation just
        // compteTiers carries it.
        if (!sousOp)
            out.nomTiers = name;
    }
    const ResID mode = op.Get(Operation::mode);
    // Only the name of the mode is wanted, so the record is not read. The presence test keeps a
    // missing mode from picking up the third party's name still in the buffer.
    if (CPResourceSet* modes = compte.GetModesSet(); modes && mode != 0 && modes->HasResource(mode)) {
        modes->GetResourceName(mode, name);
        out.nomMode = name;
    }
    out.pourcentage = 100;
    out.compteAutre = autre;
    out.pointe = op.Get(Operation::status) == kOpPointe;
    out.datePointe = GetOperationPointeDate(op);
}

} // namespace

// Works on the raw amounts and leaves the rounding to DepenseRecette. With excludeSousOps what
// remains is the part not covered by sub-operations.
bool QLMCompte::MakeDepenseRecette(const Operation& op, CPComptaDepenseRecette& out, ConstStringPtr journal,
                                   const CPComptaCompte& defaut, const CPComptaCompte& defautTiers,
                                   const CPComptaCompte& autre, bool excludeSousOps)
{
    double montant = op.Get(Operation::montant);
    double montantTva = op.Get(Operation::montantTva);
    if (excludeSousOps) {
        montant -= op.Get(Operation::montantSousOp);
        montantTva -= op.Get(Operation::montantTvaSousOp);
    }
    // Both must be nil for the line to be dropped: an amount of 0 with VAT of 5 still gives one.
    if (Below(montant) && Below(montantTva))
        return false;
    DepenseRecette(*this, op, nullptr, montant, montantTva, op.Get(Operation::categorie), op.Get(Operation::tva),
                   op.Get(Operation::tiers), journal, defaut, defautTiers, autre, out);
    return true;
}

// Category, rate, third party and amounts are the sub-operation's. DepenseRecette takes the date,
// piece, mode and status from the parent, so a sub-operation counts as pointed when its parent is.
bool QLMCompte::MakeSousOpDepenseRecette(const Operation& op, const SousOperation& sousOp, CPComptaDepenseRecette& out,
                                         ConstStringPtr journal, const CPComptaCompte& defaut,
                                         const CPComptaCompte& defautTiers, const CPComptaCompte& autre)
{
    const double montant = sousOp.Get(SousOperation::montant);
    const double montantTva = sousOp.Get(SousOperation::montantTva);
    if (Below(montant) && Below(montantTva))
        return false;
    DepenseRecette(*this, op, &sousOp, montant, montantTva, sousOp.Get(SousOperation::categorie),
                   sousOp.Get(SousOperation::tva), sousOp.Get(SousOperation::tiers), journal, defaut, defautTiers,
                   autre, out);
    return true;
}
