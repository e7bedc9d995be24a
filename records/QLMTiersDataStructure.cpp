/*
 * Declares the field tables of third parties, deals and VAT rates, and adds the third-party fields
 * that need more than a copy of record bytes. Deals and rates use the inherited field access
 * unchanged. For third parties, fields up to 44 also go to the base class, while 45 to 48 (the
 * generic flag, directory, person and company) depend on the form chosen at construction. The flag
 * and the identifiers are kept consistent: turning the flag on blanks both identifiers, and
 * changing an identifier turns it off.
 */
#include "records/QLMTiersDataStructure.h"

#include "core/CPPString.h"
#include "records/QLMSchemaField.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"

namespace {

constexpr OSType kBool = kCPFieldBool, kEnum = kCPFieldEnum, kNum = kCPFieldNum, kPStr = kCPFieldPStr,
                 kShrt = kCPFieldShrt;

// A text of one of the two addresses of a third party.
template <uint16_t N>
constexpr CPSchemaField AddressField(const char (&code)[5], CPField<FactureAddress> address, CPText<N> text)
{
    // The text's offset counts from the start of its address, so both are added: a text at 64 in
    // an address at 400 is declared at 464.
    return {CPFourCC(code), kPStr, int32_t(address.offset + text.offset), N, N};
}

constexpr CPField<FactureAddress> kFac = UserTiers::facturation;
constexpr CPField<FactureAddress> kLiv = UserTiers::livraison;

// Rows are numbered from 1: generique is 45, and the last three rows, 46 to 48, are not plain
// bytes of the record but are answered by the accessors below.
constexpr CPSchemaField kTiersFields[] = {
    CPResourceNameField(),
    QLMSchemaField("type", kEnum, UserTiers::type),
    QLMSchemaField("kind", kPStr, UserTiers::genre),
    QLMSchemaField("fnam", kPStr, UserTiers::prenom),
    QLMSchemaField("lnam", kPStr, UserTiers::nom),
    QLMSchemaField("tel ", kPStr, UserTiers::telephone),
    QLMSchemaField("mob ", kPStr, UserTiers::portable),
    QLMSchemaField("fax ", kPStr, UserTiers::fax),
    QLMSchemaField("mail", kPStr, UserTiers::email),
    QLMSchemaField("web ", kPStr, UserTiers::web),
    QLMSchemaField("code", kPStr, UserTiers::code),
    AddressField("fSoc", kFac, FactureAddress::societe),
    AddressField("fPre", kFac, FactureAddress::prenom),
    AddressField("fNom", kFac, FactureAddress::nom),
    AddressField("fAd1", kFac, FactureAddress::adresse1),
    AddressField("fAd2", kFac, FactureAddress::adresse2),
    AddressField("fCP ", kFac, FactureAddress::cp),
    AddressField("fVil", kFac, FactureAddress::ville),
    AddressField("fPay", kFac, FactureAddress::pays),
    QLMSchemaField("livr", kBool, UserTiers::hasLivraison),
    AddressField("lSoc", kLiv, FactureAddress::societe),
    AddressField("lPre", kLiv, FactureAddress::prenom),
    AddressField("lNom", kLiv, FactureAddress::nom),
    AddressField("lAd1", kLiv, FactureAddress::adresse1),
    AddressField("lAd2", kLiv, FactureAddress::adresse2),
    AddressField("lCP ", kLiv, FactureAddress::cp),
    AddressField("lVil", kLiv, FactureAddress::ville),
    AddressField("lPay", kLiv, FactureAddress::pays),
    QLMSchemaField("sire", kPStr, UserTiers::siren),
    QLMSchemaField("etab", kPStr, UserTiers::etablissement),
    QLMSchemaField("nii ", kPStr, UserTiers::nii),
    QLMSchemaField("bnam", kPStr, UserTiers::banqueName),
    QLMSchemaField("bic ", kPStr, UserTiers::banqueBIC),
    QLMSchemaField("iban", kPStr, UserTiers::banquePrefixIBAN),
    QLMSchemaField("beta", kPStr, UserTiers::banqueEtablissement),
    QLMSchemaField("bgui", kPStr, UserTiers::banqueGuichet),
    QLMSchemaField("bnum", kPStr, UserTiers::banqueNoCompte),
    QLMSchemaField("bcle", kPStr, UserTiers::banqueCleRIB),
    QLMSchemaField("remi", kShrt, UserTiers::remise),
    QLMSchemaField("cond", kPStr, UserTiers::conditions),
    QLMSchemaField("hono", kBool, UserTiers::honoraires),
    QLMSchemaField("ncpt", kPStr, UserTiers::noCompte),
    QLMSchemaField("objt", kNum, UserTiers::objectif),
    QLMSchemaField("colr", kShrt, UserTiers::colorID),
    QLMSchemaField("bool", kBool, UserTiers::generique),
    QLMOutsideField("book", kPStr, 0, 256),
    QLMOutsideField("pers", kPStr, 0, 256),
    QLMOutsideField("comp", kPStr, 0, 256),
};
// The three constants below are positions in this table. The count catches an added or removed
// row, not two rows that changed places.
static_assert(std::size(kTiersFields) == 48);
static_assert(CPSchemaFitsRecord(kTiersFields, sizeof(UserTiers)));

// Field 48, the company, has no constant: it is what remains once 46 and 47 are ruled out.
constexpr int16_t kGeneriqueField = 45;
constexpr int16_t kRepertoireField = 46;
constexpr int16_t kPersonneField = 47;

constexpr CPSchemaField kAffaireFields[] = {
    CPResourceNameField(),
    QLMSchemaField("objt", kNum, UserAffaire::objectif),
    QLMSchemaField("colr", kShrt, UserAffaire::colorID),
};
static_assert(CPSchemaFitsRecord(kAffaireFields, sizeof(UserAffaire)));

constexpr CPSchemaField kTauxTVAFields[] = {
    CPResourceNameField(),
    QLMSchemaField("taux", kNum, TauxTVA::taux),
    QLMSchemaField("cpt ", kPStr, TauxTVA::noCompte),
    QLMSchemaField("affe", kEnum, TauxTVA::affectation),
    QLMSchemaField("tyTx", kEnum, TauxTVA::typeOfTaux),
    QLMSchemaField("tTVA", kEnum, TauxTVA::typeOfTVA),
    QLMSchemaField("immo", kBool, TauxTVA::immobilisation),
};
static_assert(CPSchemaFitsRecord(kTauxTVAFields, sizeof(TauxTVA)));

} // namespace

QLMTiersDataStructure::QLMTiersDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kTiersFields, 618, int32_t(sizeof(UserTiers)), &QLMInitRecord<UserTiers, InitUserTiers>)
{
}

// Builds the short form first, then turns it into the full one by taking ownership of ids. A null
// ids leaves the schema in the short form.
QLMTiersDataStructure::QLMTiersDataStructure(CPResourceSet* set, CPResourceSet* externLinks,
                                             std::unique_ptr<QLMExternIDStore> ids)
    : QLMTiersDataStructure(set)
{
    fExternLinks = externLinks;
    fIds = std::move(ids);
}

// Defined here because fIds needs the complete QLMExternIDStore to delete it, and the header only
// declares that class.
QLMTiersDataStructure::~QLMTiersDataStructure() = default;

uint32_t QLMTiersDataStructure::GetRecordFieldBytes(ResID id, const void* local, int16_t field,
                                                    std::span<unsigned char> out, bool raw)
{
    // The flag itself can be read in both forms, hence <= here and < in SetRecordFieldBytes.
    if (field <= kGeneriqueField)
        return QLMResourceSchema::GetRecordFieldBytes(id, local, field, out, raw);
    // Past this test fIds is non-null, so the calls below may dereference it.
    if (!IsFullForm())
        return QLMPutText(out, "");
    const auto& tiers = *static_cast<const UserTiers*>(local);
    // A link counts only when it is non-zero and its entry is in the directories set; otherwise
    // the text stays empty.
    auto linkHeld = [&](ResID link) { return link != 0 && fExternLinks && fExternLinks->HasResource(link); };
    Str255 text;
    text[0] = 0;
    const ResID linkId = tiers.Get(UserTiers::externLinkID);
    if (field == kRepertoireField) {
        // A generic client stands for its directory; the others belong to one.
        const ResID directory = tiers.Get(UserTiers::directoryID);
        // With directoryID 7 and externLinkID 9 both held, a generic client reads the name of 7
        // and another client the name of 9. A generic client whose directory is not held falls
        // back to externLinkID.
        if (tiers.Get(UserTiers::generique) && linkHeld(directory))
            fExternLinks->GetResourceName(directory, text);
        else if (linkHeld(linkId))
            fExternLinks->GetResourceName(linkId, text);
    } else if (linkHeld(linkId)) {
        if (field == kPersonneField)
            GetUserTiersPersonExternId(tiers, *fIds, text);
        else
            GetUserTiersCompanyExternId(tiers, *fIds, text);
    }
    return QLMPutText(out, CPPStringView(text));
}

bool QLMTiersDataStructure::SetRecordFieldBytes(ResID id, void* local, int16_t field,
                                                std::span<const unsigned char> value)
{
    if (field < kGeneriqueField)
        return QLMResourceSchema::SetRecordFieldBytes(id, local, field, value);
    // The short form accepts the write and drops it, so the caller sees no failure.
    if (!IsFullForm())
        return true;
    auto& tiers = *static_cast<UserTiers*>(local);
    if (field == kGeneriqueField) {
        const bool done = QLMResourceSchema::SetRecordFieldBytes(id, local, field, value);
        // A generic client stands for a whole directory: no entry of its own.
        if (done && tiers.Get(UserTiers::generique)) {
            SetUserTiersPersonExternId(tiers, *fIds, CPPString(""));
            SetUserTiersCompanyExternId(tiers, *fIds, CPPString(""));
        }
        return done;
    }
    Str255 text;
    CPSetPString(text, QLMValueText(value));
    if (field == kRepertoireField) {
        // An unknown directory name changes nothing. A known one sets both links to the same id,
        // so the name reads back whether or not the client is generic.
        if (fExternLinks && fExternLinks->HasNamedResource(text)) {
            const ResID link = fExternLinks->GetIdOfName(text);
            tiers.Set(UserTiers::externLinkID, link);
            tiers.Set(UserTiers::directoryID, link);
        }
        return true;
    }
    const bool changed = field == kPersonneField ? SetUserTiersPersonExternId(tiers, *fIds, text)
                                                 : SetUserTiersCompanyExternId(tiers, *fIds, text);
    // The order of writes matters: 45 set to 1 and then a new person in 47 leaves the client
    // non-generic, while 47 followed by 45 set to 1 leaves it generic with the person blanked.
    if (changed)
        tiers.Set(UserTiers::generique, uint8_t(0));
    return true;
}

QLMAffaireDataStructure::QLMAffaireDataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kAffaireFields, 619, int32_t(sizeof(UserAffaire)),
                        &QLMInitRecord<UserAffaire, InitUserAffaire>)
{
}

QLMTauxTVADataStructure::QLMTauxTVADataStructure(CPResourceSet* set)
    : QLMResourceSchema(set, kTauxTVAFields, 620, int32_t(sizeof(TauxTVA)), &QLMInitRecord<TauxTVA, InitTauxTVA>)
{
}
