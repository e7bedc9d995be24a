// Transfers between accounts: destinations, transfer keys, and the
// counterpart that the destination account keeps of a source operation.
#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPTabCrStream.h"
#include "storage/CPStoredFileRef.h"
#include "core/CPTickCount.h"

#include <vector>

namespace {

using Kind = QLMCompteResourceKind;

constexpr int16_t kQuestionsList = 353;
// Positions inside the string list kQuestionsList. Question looks the text up by these numbers, so
// a value changed here without the list shows another sentence to the user.
enum : int16_t {
    kAskCreate = 31, kAskUpdate = 32, kAskDelete = 33, kAskConvert = 34, kChooseDestinationTitle = 29,
};
constexpr int16_t kLocateList = 270;
constexpr int16_t kLocatePrompt = 15; // "Indiquez où se trouve “^1”"
// The one file type ResolveDestination passes on, so a destination is looked for among account
// files alone.
constexpr OSType kCompteFileType = CPFourCC("CPT3");
// The account type that ConvertOperation treats apart: there an engaged source operation arrives
// already pointed, while in other accounts a pointed source arrives as kOpEngage.
constexpr uint8_t kCashType = 5;

// Told when the destination cannot be reached: nothing can be left for it.
constexpr const char* kNotCreated = "L'opération “^1” n'a pas été créée dans le compte “^2”, qui ne peut être ouvert.";
// UpdateVirement picks among the first three texts: no key on entry means not created, a key with
// convert means not converted, a key without convert means not changed. The caret parameters are
// the operation's label and the destination's name.
constexpr const char* kNotChanged =
    "L'opération “^1” n'a pas été mise à jour dans le compte “^2”, qui ne peut être ouvert.";
constexpr const char* kNotConverted =
    "L'opération “^1” n'a pas été convertie en engagé dans le compte “^2”, qui ne peut être ouvert.";
constexpr const char* kNotDeleted =
    "L'opération “^1” n'a pas été supprimée dans le compte “^2”, qui ne peut être ouvert.";

// The destination of an operation: its name, its file, and the open account when there is one.
struct Destination {
    Str255 name = {0};
    CPFileSpec spec;
    // Null after a successful Reach means that the file was located but the account is not open,
    // so callers test it before use.
    QLMCompte* compte = nullptr;
};

// Turns a destination id into a name, a file and, when possible, the open account. It fails for id
// 0, an unknown id or a file that cannot be resolved. ask lets the user be prompted to locate the
// file; open lets a closed account be opened. True does not promise that out.compte is set.
bool Reach(QLMCompte& source, ResID id, bool ask, bool open, Destination& out)
{
    CPResourceSet* set = source.GetTargetsSet();
    CompteTarget record;
    if (id == 0 || !set || !set->TryReadResource(id, &record, sizeof(record)))
        return false;
    set->GetResourceName(id, out.name);
    if (!source.ResolveDestination(record, out.name, out.spec, ask))
        return false;
    if (QLMCompteContainer* container = source.GetContainer()) {
        // An account that is already open is looked up first, so the counterpart is written into
        // that same object. Without a container the lookup is skipped and compte stays null.
        out.compte = container->FindOpenCompte(out.spec);
        if (!out.compte && open)
            out.compte = container->OpenCompte(out.spec);
    }
    return true;
}

// Fills the caller's buffer and returns that same pointer, so the result can be passed straight to
// an alert but lives no longer than the buffer.
StringPtr Question(int16_t item, ConstStringPtr libelle, ConstStringPtr name, StringPtr out)
{
    CPGetIndString(kQuestionsList, item, out);
    CPReplaceCaretParams(out, libelle, name);
    return out;
}

// With ask false the answer is yes without any dialog: a silent caller carries the action out
// rather than skipping it. AskYesNo follows the same rule.
bool AskOkCancel(bool ask, int16_t item, ConstStringPtr libelle, ConstStringPtr name)
{
    Str255 text;
    return !ask || CPAskOkCancel(Question(item, libelle, name, text));
}

bool AskYesNo(bool ask, int16_t item, ConstStringPtr libelle, ConstStringPtr name)
{
    Str255 text;
    return !ask || QLMAskYesNo(Question(item, libelle, name, text));
}

// Shown whatever the ask flag of the caller says, since the transfer is then left undone on the
// other side.
void TellUnreachable(const char* utf8, ConstStringPtr libelle, ConstStringPtr name)
{
    Str255 text;
    CPSetPString(text, utf8);
    // The conversion comes before the parameters go in, so that only the constant UTF-8 text is
    // converted; the label and the name are inserted as they stand.
    CPUTF8ToMacPString(text);
    CPReplaceCaretParams(text, libelle, name);
    CPShowAlert(text);
}

// A bijection of 32-bit words, so that successive counters never meet.
uint32_t Mix(uint32_t x)
{
    // An xor with the word's own right shift and a multiplication by an odd constant can both be
    // reversed modulo 2^32, so their chain maps different inputs to different outputs. An even
    // multiplier here would make keys collide.
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Goes through the group's main currency in two steps. If 100 in from is worth 80 in the main
// currency, and 80 there is worth 120 in to, the result is 120. Equal currencies, or an account
// without a group, give the amount back unchanged.
double ConvertAmount(QLMCompteGroup* group, double amount, DeviseCode from, DeviseCode to)
{
    if (from == to || !group)
        return amount;
    return group->ConvertFromMainDevise(to, group->ConvertToMainDevise(from, amount));
}

// The VAT and origin amounts change sign with the main amount; flipping only one of them would
// leave the three in disagreement.
void Negate(Operation& op)
{
    op.Set(Operation::montant, -op.Get(Operation::montant));
    op.Set(Operation::montantTva, -op.Get(Operation::montantTva));
    op.Set(Operation::montantOrigine, -op.Get(Operation::montantOrigine));
}

void Negate(SousOperation& s)
{
    s.Set(SousOperation::montant, -s.Get(SousOperation::montant));
    s.Set(SousOperation::montantTva, -s.Get(SousOperation::montantTva));
    s.Set(SousOperation::montantOrigine, -s.Get(SousOperation::montantOrigine));
}

// The classifications of a record of source become the records of the same
// name in destination, created there when missing.
template <class R>
void MapClassifications(QLMCompte& source, QLMCompte& destination, R& r)
{
    // Record ids are local to an account, so each id is replaced by the id its record has in the
    // destination. An id copied as it is could point at an unrelated category or third party
    // there.
    auto map = [&](Kind kind, auto field) {
        r.Set(field, int16_t(source.CopyResourceToCompte(kind, r.Get(field), destination, true)));
    };
    map(Kind::kCategorie, R::categorie);
    map(Kind::kAffectation, R::affectation);
    map(Kind::kTauxTVA, R::tva);
    map(Kind::kTiers, R::tiers);
    map(Kind::kAffaire, R::affaire);
}

// Zero origin when it is the receiving account's own currency.
template <class R>
void DropOwnOrigin(QLMCompte& compte, R& r)
{
    // ConvertIntoSousOperation writes the source currency as origin even when both accounts share
    // it. Between two accounts in the same currency this step clears that origin again; with
    // different currencies it leaves the record alone.
    if (r.Get(R::deviseOrigine) == compte.GetDevise()) {
        r.Set(R::deviseOrigine, DeviseCode());
        r.Set(R::montantOrigine, 0.0);
    }
}

} // namespace

// The reference is resolved with this account's own file as the base. Id 0 or a reference that no
// longer exists returns false before any prompt can appear.
bool QLMCompte::ResolveFileRef(ResID id, ConstStringPtr prompt, OSType type, bool ask, CPFileSpec& out)
{
    CPStoredFileRef ref = MakeStoredFileRef();
    ref.SetId(id);
    if (id == 0 || !ref.Exists())
        return false;
    CPFileSpec base;
    GetFileSpec(base);
    return ref.Resolve(ask, prompt, &type, 1, &base, out);
}

bool QLMCompte::AddFileRef(const CPFileSpec& target, ResID& outId)
{
    CPStoredFileRef ref = MakeStoredFileRef();
    CPFileSpec base;
    GetFileSpec(base);
    ref.Store(&base, target);
    // The id is known only once Store has run; 0 afterwards is reported as failure.
    outId = ref.GetId();
    return outId != 0;
}

bool QLMCompte::ResolveDestination(const CompteTarget& record, ConstStringPtr name, CPFileSpec& out, bool ask)
{
    Str255 prompt;
    CPGetIndString(kLocateList, kLocatePrompt, prompt);
    CPReplaceParam(prompt, '1', name);
    return ResolveFileRef(record.Get(CompteTarget::aliasID), prompt, kCompteFileType, ask, out);
}

bool QLMCompte::AddDestination(const CPFileSpec& file, ConstStringPtr name, ResID& outId, CompteTarget& record)
{
    CPResourceSet* set = GetTargetsSet();
    // The set is tested before AddFileRef runs, so an account without a targets set does not end
    // up with a file reference that no record uses.
    ResID ref = 0;
    if (!set || !AddFileRef(file, ref))
        return false;
    InitCompteTarget(record);
    record.Set(CompteTarget::aliasID, int16_t(ref));
    outId = set->NewUniqueId();
    Str255 copy;
    set->AddResource(outId, CPCopyPString(name, copy), &record, sizeof(record));
    return true;
}

// Finds where operations of this payment mode are transferred to. A mode with a fixed destination
// answers at once; one marked askForVirement, or whose fixed destination is gone from the targets
// set, goes to the dialog. A virementID of 0 without askForVirement means no transfer, hence false
// without a question.
bool QLMCompte::GetModeDestination(ResID modeId, ResID& outId, bool ask)
{
    CPResourceSet* modes = GetModesSet();
    Mode mode;
    if (modeId == 0 || !modes || !modes->TryReadResource(modeId, &mode, sizeof(mode)))
        return false;
    if (!mode.Get(Mode::askForVirement)) {
        const ResID id = mode.Get(Mode::virementID);
        if (id == 0)
            return false;
        CPResourceSet* set = GetTargetsSet();
        if (set && set->HasResource(id)) {
            outId = id;
            return true;
        }
    }
    return ChooseDestination(outId, ask);
}

// Three outcomes of the dialog are handled in turn: an existing destination was picked, a file was
// picked and becomes a new destination, or neither, in which case the targets set runs its own
// dialog for a new record. With ask false nothing is chosen and outId is 0.
bool QLMCompte::ChooseDestination(ResID& outId, bool ask)
{
    outId = 0;
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!ask || !dialogs)
        return false;
    Str255 title, name = {0};
    CPGetIndString(kQuestionsList, kChooseDestinationTitle, title);
    CPFileSpec spec;
    ResID chosen = 0;
    if (!dialogs->RunChooseDestination(*this, title, chosen, spec, name))
        return false;
    if (chosen != 0) {
        outId = chosen;
        return true;
    }
    if (!CPFileSpecToUTF8Path(spec).empty()) {
        CompteTarget record;
        return AddDestination(spec, name, outId, record);
    }
    CPResourceSet* set = GetTargetsSet();
    return set && set->AddResourceWithDialog(outId, name);
}

uint32_t QLMCompte::NewVirementKey()
{
    // One counter for the process; the clock at the first draw seeds it.
    static uint32_t seed = 0;
    static uint32_t counter = 0;
    if (seed == 0)
        seed = Mix(CPTickCount() ^ uint32_t(CPGetCurrentDate())) | 1u;
    uint32_t key = 0;
    // The counter grows by one at each turn and Mix never repeats a value for different inputs, so
    // keys drawn in one run differ until the counter wraps. Exactly one input gives 0, which
    // stands for "no key" in the records; the loop steps over it.
    while (key == 0)
        key = Mix(seed + ++counter);
    return key;
}

bool QLMCompte::HoldsVirementTargetKey(uint32_t key)
{
    uint32_t position = 0;
    Operation op;
    return FindVirementCounterpart(key, position, op);
}

bool QLMCompte::FindVirementCounterpart(uint32_t key, uint32_t& outPosition, Operation& out)
{
    // Operations that are not the target of a transfer hold key 0, so searching for 0 would return
    // the first of those as a counterpart.
    if (key == 0)
        return false;
    Operation op;
    uint32_t position = 0;
    // Walks the operations from the first one and stops at the first match, so the cost grows with
    // the account. The out parameters are written on success only.
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position))
        if (uint32_t(op.Get(Operation::virementTargetKey)) == key) {
            out = op;
            outPosition = position;
            return true;
        }
    return false;
}

bool QLMCompte::ReadVirementEvent(CPStream& stream, Operation& out)
{
    Operation read;
    // Read into a scratch operation first: ConvertOperation then moves only the fields it knows
    // into out, which keeps this account's defaults for the rest.
    InitOperationForCompte(read, *this, false);
    stream.SetMarker(0, kCPFromStart);
    if (stream.GetLength() == 0)
        return false;
    QLMOpDataStructure schema(&GetModelObject());
    CPTabCrStream line(stream, true);
    for (int16_t column = 1;; ++column) {
        Str255 cell = {0};
        bool endOfLine = false;
        const bool endOfStream = line.ReadField(cell, endOfLine);
        // Cells beyond the last known field are still read, so that the loop reaches the end of
        // the line, but they are dropped. Only the first line of the stream is used.
        if (column <= schema.GetFieldCount()) {
            try {
                schema.SetFieldFromText(&read, column, cell);
            } catch (...) {
                // A cell that does not convert is passed over.
            }
        }
        if (endOfLine || endOfStream)
            break;
    }
    InitOperationForCompte(out, *this, false);
    // The amounts are taken to be in the group's main currency. Without a group ConvertAmount
    // leaves them as they are.
    ConvertOperation(read, out, GetGroup() ? GetGroup()->GetMainDeviseCode() : DeviseCode());
    return true;
}

// Overwrites the fields listed below and no others. The transfer keys and sousOpsNbr already in op
// survive, which is what lets UpdateVirementOperation refresh a counterpart without breaking its
// link to the source.
void QLMCompte::ConvertOperation(const Operation& sourceOp, Operation& op, DeviseCode sourceDevise)
{
    const DeviseCode own = GetDevise();
    op.SetText(Operation::libelle, sourceOp.TextView(Operation::libelle).substr(0, 99));
    op.Set(Operation::montantOrigine, 0.0);
    op.Set(Operation::deviseOrigine, DeviseCode());
    const DeviseCode origin = sourceOp.Get(Operation::deviseOrigine);
    // The origin keeps the currency the user first paid in. For a euro account receiving from a
    // dollar account: an origin in pounds is carried over, an origin in euros is dropped, and no
    // origin at all becomes dollars with the source amount.
    if (!origin.IsNone()) {
        if (!(origin == own)) {
            op.Set(Operation::deviseOrigine, origin);
            op.Set(Operation::montantOrigine, sourceOp.Get(Operation::montantOrigine));
        }
    } else if (!sourceDevise.IsNone() && !(sourceDevise == own)) {
        op.Set(Operation::deviseOrigine, sourceDevise);
        op.Set(Operation::montantOrigine, sourceOp.Get(Operation::montant));
    }
    op.Set(Operation::montant, ConvertAmount(GetGroup(), sourceOp.Get(Operation::montant), sourceDevise, own));
    op.Set(Operation::montantTva, ConvertAmount(GetGroup(), sourceOp.Get(Operation::montantTva), sourceDevise, own));
    op.Set(Operation::date, sourceOp.Get(Operation::date));
    op.Set(Operation::fictive, sourceOp.Get(Operation::fictive));
    op.Set(Operation::mode, sourceOp.Get(Operation::mode));
    op.Set(Operation::categorie, sourceOp.Get(Operation::categorie));
    op.Set(Operation::affectation, sourceOp.Get(Operation::affectation));
    op.Set(Operation::mois, sourceOp.Get(Operation::mois));
    op.Set(Operation::datePointe, sourceOp.Get(Operation::datePointe));
    op.Set(Operation::tva, sourceOp.Get(Operation::tva));
    op.Set(Operation::affaire, sourceOp.Get(Operation::affaire));
    op.Set(Operation::tiers, sourceOp.Get(Operation::tiers));
    op.SetText(Operation::noPiece, sourceOp.TextView(Operation::noPiece));
    const uint8_t status = sourceOp.Get(Operation::status);
    // Pointing belongs to each account's own statement, so a pointed source becomes kOpEngage in
    // the counterpart, except in a cash account. Other statuses, such as kOpPrevu, are copied.
    if (GetType() == kCashType && (status == kOpEngage || status == kOpPointe))
        op.Set(Operation::status, uint8_t(kOpPointe));
    else
        op.Set(Operation::status, status == kOpPointe ? uint8_t(kOpEngage) : status);
    // Marks that belong to the source operation alone are cleared, so the counterpart is not taken
    // for a securities, automatic or invoice operation.
    op.Set(Operation::isATitre, uint8_t(0));
    op.Set(Operation::automatique, int16_t(0));
    op.Set(Operation::facture, uint32_t(0));
}

namespace {

template <class Source>
void ConvertIntoSousOperation(QLMCompte& compte, const Source& source, SousOperation& out, DeviseCode sourceDevise)
{
    const DeviseCode own = compte.GetDevise();
    out.SetText(SousOperation::libelle, source.TextView(Source::libelle).substr(0, 99));
    // Unlike ConvertOperation, this takes the source amount and currency as origin without
    // comparing currencies; UpdateVirement calls DropOwnOrigin afterwards for that reason.
    out.Set(SousOperation::montantOrigine, source.Get(Source::montant));
    out.Set(SousOperation::deviseOrigine, sourceDevise);
    out.Set(SousOperation::montant, ConvertAmount(compte.GetGroup(), source.Get(Source::montant), sourceDevise, own));
    out.Set(SousOperation::montantTva,
            ConvertAmount(compte.GetGroup(), source.Get(Source::montantTva), sourceDevise, own));
    out.Set(SousOperation::categorie, source.Get(Source::categorie));
    out.Set(SousOperation::affectation, source.Get(Source::affectation));
    out.Set(SousOperation::mois, source.Get(Source::mois));
    out.Set(SousOperation::tva, source.Get(Source::tva));
    out.Set(SousOperation::affaire, source.Get(Source::affaire));
    out.Set(SousOperation::tiers, source.Get(Source::tiers));
}

} // namespace

void QLMCompte::ConvertOperationToSousOperation(const Operation& sourceOp, SousOperation& out, DeviseCode sourceDevise)
{
    ConvertIntoSousOperation(*this, sourceOp, out, sourceDevise);
}

void QLMCompte::ConvertSousOperation(const SousOperation& sourceSousOp, SousOperation& out, DeviseCode sourceDevise)
{
    ConvertIntoSousOperation(*this, sourceSousOp, out, sourceDevise);
}

// Order matters: conversion copies the source's ids, then the mode and the classifications are
// replaced by this account's ids. Missing records are created here on the way, so the call can
// change this account's sets even before the operation is added.
bool QLMCompte::MakeVirementOperation(QLMCompte& source, const Operation& sourceOp, Operation& out, bool negate)
{
    ConvertOperation(sourceOp, out, source.GetDevise());
    if (negate)
        Negate(out);
    out.Set(Operation::mode, int16_t(source.CopyResourceToCompte(Kind::kMode, out.Get(Operation::mode), *this, true)));
    MapClassifications(source, *this, out);
    return true;
}

bool QLMCompte::UpdateVirementOperation(QLMCompte& source, const Operation& sourceOp, Operation& counterpart,
                                        bool negate)
{
    const bool wasCleared = counterpart.Get(Operation::status) == kOpPointe;
    // Taken before MakeVirementOperation overwrites the status, to be put back when only the
    // source is pointed.
    const uint8_t before = counterpart.Get(Operation::status);
    const bool sourceCleared = sourceOp.Get(Operation::status) == kOpPointe;
    MakeVirementOperation(source, sourceOp, counterpart, negate);
    // A refresh does not undo the pointing done in this account: a pointed counterpart of an
    // engaged source stays pointed. In the other direction, a kOpPrevu counterpart of a pointed
    // source stays kOpPrevu.
    if (wasCleared && !sourceCleared)
        counterpart.Set(Operation::status, uint8_t(kOpPointe));
    else if (!wasCleared && sourceCleared)
        counterpart.Set(Operation::status, before);
    return true;
}

bool QLMCompte::MakeVirementSousOperation(QLMCompte& source, const SousOperation& sourceSousOp,
                                          SousOperation& counterpart, bool negate)
{
    ConvertSousOperation(sourceSousOp, counterpart, source.GetDevise());
    if (negate)
        Negate(counterpart);
    MapClassifications(source, *this, counterpart);
    return true;
}

// Returns true only when a counterpart was created. In that case op may have received a new
// virementKey, so the caller has to store op or the link is lost. An update, a conversion, a
// refusal and an unreachable account all return false.
bool QLMCompte::UpdateVirement(uint32_t, Operation& op, bool negate, bool convert, bool ask, bool open)
{
    const int32_t keyOnEntry = op.Get(Operation::virementKey);
    Destination to;
    if (!Reach(*this, op.Get(Operation::virementId), open, open, to))
        return false;
    ConstStringPtr libelle = op.Text(Operation::libelle);
    if (!to.compte) {
        // Nothing can be left for a closed account: the next save with it
        // reachable makes the counterpart.
        TellUnreachable(keyOnEntry == 0 ? kNotCreated : convert ? kNotConverted : kNotChanged, libelle, to.name);
        return false;
    }
    QLMCompte& dest = *to.compte;
    Str255 destName;
    dest.GetName(destName);
    uint32_t position = 0;
    Operation counterpart;
    // A key whose counterpart no longer exists falls through to the creation below, which uses the
    // same key again.
    if (keyOnEntry != 0 && dest.FindVirementCounterpart(uint32_t(keyOnEntry), position, counterpart)) {
        if (convert) {
            // Only a counterpart still at kOpPrevu is converted; one already engaged or pointed is
            // left alone, without a question.
            if (counterpart.Get(Operation::status) != kOpPrevu || !AskOkCancel(ask, kAskConvert, libelle, destName))
                return false;
            counterpart.Set(Operation::status, uint8_t(kOpEngage));
            dest.ChangeOperation(position, counterpart);
            return false;
        }
        if (!AskYesNo(ask, kAskUpdate, libelle, destName))
            return false;
        dest.UpdateVirementOperation(*this, op, counterpart, negate);
        dest.ChangeOperation(position, counterpart);
        return false;
    }
    if (!AskOkCancel(ask, kAskCreate, libelle, destName))
        return false;
    InitOperation(counterpart);
    dest.MakeVirementOperation(*this, op, counterpart, negate);
    if (keyOnEntry == 0) {
        uint32_t key = NewVirementKey();
        // A key from an earlier session may already be held there.
        for (int tries = 0; tries < 64 && dest.HoldsVirementTargetKey(key); ++tries)
            key = NewVirementKey();
        op.Set(Operation::virementKey, int32_t(key));
    }
    // The two ends share one value: virementKey in the source and virementTargetKey in the
    // counterpart. FindVirementCounterpart relies on it.
    counterpart.Set(Operation::virementTargetKey, op.Get(Operation::virementKey));
    DropOwnOrigin(dest, counterpart);
    // Comes before the sub-operations, which need the position that this call returns.
    dest.AddOperation(counterpart, position, false);
    if (op.Get(Operation::sousOpsNbr) >= 1) {
        SousOperation carried;
        InitSousOperationFromOperation(carried, counterpart);
        SousOperation s;
        uint32_t sp = 0;
        for (bool more = GetFirstSousOperation(op, s, sp); more; more = GetNextSousOperation(op, s, sp)) {
            dest.MakeVirementSousOperation(*this, s, carried, negate);
            DropOwnOrigin(dest, carried);
            uint32_t added = 0;
            dest.AddSousOperation(position, carried, added);
        }
    }
    return true;
}

// True only when the counterpart was really deleted. A pointed counterpart is kept, as is one the
// user declines to delete.
bool QLMCompte::DeleteVirement(uint32_t, const Operation& op, bool ask, bool open)
{
    const uint32_t key = uint32_t(op.Get(Operation::virementKey));
    Destination to;
    if (op.Get(Operation::virementId) == 0 || key == 0 || !Reach(*this, op.Get(Operation::virementId), open, open, to))
        return false;
    if (!to.compte) {
        TellUnreachable(kNotDeleted, op.Text(Operation::libelle), to.name);
        return false;
    }
    uint32_t position = 0;
    Operation counterpart;
    Str255 destName;
    to.compte->GetName(destName);
    if (!to.compte->FindVirementCounterpart(key, position, counterpart) ||
        counterpart.Get(Operation::status) == kOpPointe)
        return false;
    if (!AskYesNo(ask, kAskDelete, op.Text(Operation::libelle), destName))
        return false;
    to.compte->DeleteOperation(position);
    return true;
}

// Neither prompts for a missing file nor opens a closed account, since both flags given to Reach
// are false. Unlike DeleteVirement, it does not look at the counterpart's status, so a pointed one
// is deleted as well.
void QLMCompte::ForwardVirementDeletion(const Operation& op, bool ask)
{
    const uint32_t key = uint32_t(op.Get(Operation::virementKey));
    Destination to;
    if (op.Get(Operation::virementId) == 0 || key == 0 || !Reach(*this, op.Get(Operation::virementId), false, false, to))
        return;
    if (!to.compte) {
        TellUnreachable(kNotDeleted, op.Text(Operation::libelle), to.name);
        return;
    }
    uint32_t position = 0;
    Operation counterpart;
    Str255 destName;
    to.compte->GetName(destName);
    if (to.compte->FindVirementCounterpart(key, position, counterpart) &&
        AskOkCancel(ask, kAskDelete, op.Text(Operation::libelle), destName))
        to.compte->DeleteOperation(position);
}
