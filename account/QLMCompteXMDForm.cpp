/*
 * Maps the scalar settings of an account, and its lists of records, to what is needed to read or
 * write them as tagged text. A constexpr table ties a tag to a form, a settings record and a byte
 * offset; a caller finds the key by its tag, then turns it into an address inside a
 * QLMCompteXMDSettings. The lists go another way: a four-character type selects a resource set of
 * the account, the schema that describes it and a form built on that schema. The note cutter
 * stands apart and turns free text into short pieces free of tabs and line breaks.
 */
#include "account/QLMCompteXMDForm.h"

#include "core/CPPString.h"
#include "records/QLMOpAutoDataStructure.h"
#include "records/QLMReferenceDataStructures.h"
#include "records/QLMSelectionDataStructure.h"
#include "records/QLMTiersDataStructure.h"

#include <cstring>

// Runs the init routine of the records first. Where a record also has a Defaults routine, as
// pointage, importInfos and exportInfos do, that one comes second on the same record, so that the
// plain init cannot overwrite the defaults.
QLMCompteXMDSettings::QLMCompteXMDSettings()
{
    InitQLMUserAddress(address);
    InitQLMCompteBanqueInfos(banque);
    InitRemiseInfos(remise);
    InitQLMCompteDefaultValues(defaults);
    InitQLMCompteListPrefs(list);
    InitQLMComptePointagePrefs(pointage);
    InitQLMComptePointagePrefsDefaults(pointage);
    InitQLMCompteEcheancierPrefs(echeancier);
    InitQLMImportComptableInfos(importInfos);
    InitQLMImportComptableInfosDefaults(importInfos);
    InitQLMExportComptableInfos(exportInfos);
    InitQLMExportComptableInfosDefaults(exportInfos);
}

namespace {

using F = QLMXMDForm;
using K = QLMXMDKey;

// S is deduced from the field, so the size in the key follows the record's declaration. The base
// is for a text inside a nested struct: a struct at offset 40 with a text at offset 8 gives 48.
// The sum of two uint16_t is an int, hence the cast back, which the braces require.
template <uint16_t S>
constexpr K Text(const char* tag, K::Record r, CPText<S> f, uint16_t base = 0)
{
    return {tag, F::kText, r, uint16_t(base + f.offset), S, 0};
}
// The size comes from the field's type T, but the form is passed separately and nothing here
// checks one against the other. When a field changes type, revise the form in its table line too.
template <class T>
constexpr K Value(const char* tag, F form, K::Record r, CPField<T> f)
{
    return {tag, form, r, f.offset, uint16_t(sizeof(T)), 0};
}
// A key with no place in the settings records: QLMXMDKeyPlace returns null for it, so whoever
// handles the key must act on its form instead.
constexpr K Own(const char* tag, F form) { return {tag, form, K::kNone, 0, 0, 0}; }
// Puts two fields under one tag. The main offset and the size of 8 describe the double, while the
// last member carries the offset of the flag that goes with it, in the same echeancier record.
constexpr K Threshold(const char* tag, CPField<uint8_t> flag, CPField<double> value)
{
    return {tag, F::kThreshold, K::kEcheancier, value.offset, 8, flag.offset};
}
// Takes a raw byte offset into the report instead of a field descriptor. The table passes 0, 8 and
// 16, that is three consecutive 8-byte amounts, so the report's layout must keep them in that
// order without gaps.
constexpr K Amount(const char* tag, uint16_t offset) { return {tag, F::kAmount, K::kReport, offset, 8, 0}; }
// The number of an accounting account (the first member of CPComptaCompte).
constexpr K Compte(const char* tag, K::Record r, CPField<CPComptaCompte> f)
{
    // The offset of the number within CPComptaCompte is added to that of the account within its
    // record, so the key points straight at the text.
    return Text(tag, r, CPComptaCompte::numero, f.offset);
}
// A text of bank contact i.
template <uint16_t S>
constexpr K Contact(const char* tag, size_t i, CPText<S> f)
{
    // Contacts are numbered from 0 here but from 1 in the tags: BANQUE_CONTACT2_NOM uses i = 1,
    // and its offset is that of contacts[1] plus that of Name.
    return Text(tag, K::kBanque, f, QLMCompteBanqueInfos::contacts[i].offset);
}

using A = QLMUserAddress;
using B = QLMCompteBanqueInfos;
using C = QLMCompteBanqueContact;
using R = RemiseInfos;
using D = QLMCompteDefaultValues;
using L = QLMCompteListPrefs;
using P = QLMComptePointagePrefs;
using E = QLMCompteEcheancierPrefs;
using I = QLMImportComptableInfos;
using X = QLMExportComptableInfos;

// Tags must stay unique, because the lookup stops at the first match. The offsets are relative to
// the record named in the same line, so a field paired with the wrong record would compile and
// address unrelated bytes. DATE_VERROUILLAGE is spelled out by hand since its record is the date
// itself: offset 0, 4 bytes.
constexpr K kKeys[] = {
    Own("NOM", F::kName),
    Own("TYPE", F::kType),
    Own("MOTDEPASSE", F::kPassword),
    Own("DEVISE", F::kDevise),
    Amount("REPORT_PREVU", 0),
    Amount("REPORT_ENGAGE", 8),
    Amount("REPORT_POINTE", 16),
    Text("ADRESSE_SOCIETE", K::kAddress, A::company),
    Text("ADRESSE_NOM", K::kAddress, A::lastName),
    Text("ADRESSE_PRENOM", K::kAddress, A::firstName),
    Text("ADRESSE_ADRESSE1", K::kAddress, A::address1),
    Text("ADRESSE_ADRESSE2", K::kAddress, A::address2),
    Text("ADRESSE_CP", K::kAddress, A::cp),
    Text("ADRESSE_VILLE", K::kAddress, A::town),
    Text("ADRESSE_PAYS", K::kAddress, A::country),
    Text("ADRESSE_TEL", K::kAddress, A::phone),
    Text("ADRESSE_FAX", K::kAddress, A::fax),
    Text("ADRESSE_EMAIL", K::kAddress, A::email),
    Text("BANQUE_NOM", K::kBanque, B::banque),
    Text("BANQUE_BIC", K::kBanque, B::bic),
    Text("BANQUE_NOCOMPTE_IBAN", K::kBanque, B::prefixIBAN),
    Text("BANQUE_NOCOMPTE_ETAB", K::kBanque, B::etablissement),
    Text("BANQUE_NOCOMPTE_GUICHET", K::kBanque, B::guichet),
    Text("BANQUE_NOCOMPTE_NO", K::kBanque, B::numeroCompte),
    Text("BANQUE_NOCOMPTE_CLE", K::kBanque, B::cleRIB),
    Text("BANQUE_NO_EMETTEUR", K::kBanque, B::noEmetteur),
    Text("BANQUE_ADDRESSE", K::kBanque, B::adresse),
    Text("BANQUE_CP", K::kBanque, B::cp),
    Text("BANQUE_VILLE", K::kBanque, B::ville),
    Text("BANQUE_HORAIRES", K::kBanque, B::horaires),
    Contact("BANQUE_CONTACT1_FONCTION", 0, C::Function),
    Contact("BANQUE_CONTACT1_NOM", 0, C::Name),
    Contact("BANQUE_CONTACT1_TEL", 0, C::Phone),
    Contact("BANQUE_CONTACT2_FONCTION", 1, C::Function),
    Contact("BANQUE_CONTACT2_NOM", 1, C::Name),
    Contact("BANQUE_CONTACT2_TEL", 1, C::Phone),
    Contact("BANQUE_CONTACT3_FONCTION", 2, C::Function),
    Contact("BANQUE_CONTACT3_NOM", 2, C::Name),
    Contact("BANQUE_CONTACT3_TEL", 2, C::Phone),
    Text("REMISE_NO", K::kRemise, R::no),
    Value("REMISE_GROUPER", F::kBool, K::kRemise, R::group),
    Value("REMISE_COPIERNOREMISE", F::kBool, K::kRemise, R::copyNoRemise),
    Value("REMISE_COPIERNOPIECE", F::kBool, K::kRemise, R::copyNoPiece),
    Value("REMISE_EDITER", F::kBool, K::kRemise, R::edit),
    Value("VALEURSPARDEFAUT_DEBCRED", F::kByte, K::kDefaults, D::debCred),
    Value("VALEURSPARDEFAUT_STATUT", F::kByte, K::kDefaults, D::status),
    Value("VALEURSPARDEFAUT_MODE", F::kShort, K::kDefaults, D::mode),
    Value("VALEURSPARDEFAUT_CATEGORIE", F::kShort, K::kDefaults, D::categorie),
    Value("VALEURSPARDEFAUT_AFFECTATION", F::kShort, K::kDefaults, D::affectation),
    Value("VALEURSPARDEFAUT_MOIS", F::kShort, K::kDefaults, D::mois),
    Value("VALEURSPARDEFAUT_TVADEP", F::kShort, K::kDefaults, D::tvaDep),
    Value("VALEURSPARDEFAUT_TVAREC", F::kShort, K::kDefaults, D::tvaRec),
    Value("LISTE_SAISIERAPIDE", F::kBool, K::kList, L::saisieRapide),
    Value("LISTE_DATESAISIEANTERIEURE", F::kBool, K::kList, L::dateParDefautPassee),
    Value("LISTE_DATEPOINTAGE", F::kBool, K::kList, L::controleDatePointage),
    Value("INTERNET_TYPE", F::kByte, K::kPointage, P::type),
    Text("INTERNET_URL", K::kPointage, P::url),
    Text("INTERNET_LOGIN", K::kPointage, P::login),
    Threshold("ECHEANCIER_SEUILOPPOS", E::hasSeuilOpPositif, E::seuilOpPositif),
    Threshold("ECHEANCIER_SEUILOPNEG", E::hasSeuilOpNegatif, E::seuilOpNegatif),
    Threshold("ECHEANCIER_SEUILSOLDEPOS", E::hasSeuilSoldePositif, E::seuilSoldePositif),
    Threshold("ECHEANCIER_SEUILSOLDENEG", E::hasSeuilSoldeNegatif, E::seuilSoldeNegatif),
    Own("TVA", F::kTva),
    Own("TITRES", F::kTitres),
    Own("GENERER_AUTO", F::kAuto),
    Own("NOPIECE", F::kNoPiece),
    {"DATE_VERROUILLAGE", F::kDate, K::kLock, 0, 4, 0},
    Value("IMPORTCOMPTE_FORMATPLAN", F::kByte, K::kImport, I::formatPlan),
    Value("IMPORTCOMPTE_EXISTING", F::kBool, K::kImport, I::importExistingRudavar),
    Value("IMPORTCOMPTE_CREATETVA", F::kBool, K::kImport, I::createTva),
    Value("IMPORTCOMPTE_FORMATECRITURES", F::kByte, K::kImport, I::formatEcritures),
    Compte("IMPORTCOMPTE_COMPTEBANQUE", K::kImport, I::compteBanque),
    Value("EXPORTCOMPTE_FORMATECRITURES", F::kByte, K::kExport, X::formatEcritures),
    Value("EXPORTCOMPTE_EXPORTSELECTION", F::kBool, K::kExport, X::exportSelection),
    Value("EXPORTCOMPTE_EXPORTFROM", F::kDate, K::kExport, X::exportFrom),
    Value("EXPORTCOMPTE_EXPORTUPTO", F::kDate, K::kExport, X::exportUpto),
    Value("EXPORTCOMPTE_EXPORTACHATVENTE", F::kBool, K::kExport, X::exportAchatVente),
    Value("EXPORTCOMPTE_EXPORTBANQUE", F::kBool, K::kExport, X::exportBanque),
    Text("EXPORTCOMPTE_JOURNALACHAT", K::kExport, X::journalAchat),
    Text("EXPORTCOMPTE_JOURNALVENTE", K::kExport, X::journalVente),
    Text("EXPORTCOMPTE_JOURNALOD", K::kExport, X::journalOD),
    Compte("EXPORTCOMPTE_COMPTECLIENTS", K::kExport, X::compteClient),
    Compte("EXPORTCOMPTE_COMPTEFOURNISSEURS", K::kExport, X::compteFournisseur),
    Compte("EXPORTCOMPTE_COMPTEBANQUE", K::kExport, X::compteBanque),
    Compte("EXPORTCOMPTE_COMPTECHARGES", K::kExport, X::compteCharges),
    Compte("EXPORTCOMPTE_COMPTEPRODUITS", K::kExport, X::compteProduits),
    Compte("EXPORTCOMPTE_COMPTEPTVADED", K::kExport, X::compteTvaDeductible),
    Compte("EXPORTCOMPTE_COMPTEPTVAREC", K::kExport, X::compteTvaRecuperee),
};
// Adding or removing a key stops the build until this count is changed as well, which catches a
// line lost by accident.
static_assert(std::size(kKeys) == 88);

// Offsets in the keys count bytes, so the record has to be seen as bytes before one is added; on a
// typed pointer the addition would step by whole records.
template <class T>
unsigned char* Bytes(T& record)
{
    return reinterpret_cast<unsigned char*>(&record);
}

} // namespace

// The span views the static table, so it stays valid for the whole run and nothing is copied.
std::span<const QLMXMDKey> QLMCompteXMDKeys() { return kKeys; }

// A linear search over the table. The result points into static storage, so the caller must not
// free it, and an unknown tag gives null.
const QLMXMDKey* QLMFindXMDKey(ConstStringPtr tag)
{
    for (const QLMXMDKey& key : kKeys)
        if (CPPStringView(tag) == key.tag)
            return &key;
    return nullptr;
}

// Gives the address of the key's value inside s, valid as long as s lives. The bytes there have
// the size and form stated by the key. For a threshold this is the place of the double; its flag
// has to be reached through the key's other offset.
unsigned char* QLMXMDKeyPlace(QLMCompteXMDSettings& s, const QLMXMDKey& key)
{
    // Stays null until a case sets it, so a new kind of record needs its own case below.
    unsigned char* base = nullptr;
    switch (key.record) {
    case K::kNone: return nullptr;
    case K::kReport: base = Bytes(s.report); break;
    case K::kAddress: base = Bytes(s.address); break;
    case K::kBanque: base = Bytes(s.banque); break;
    case K::kRemise: base = Bytes(s.remise); break;
    case K::kDefaults: base = Bytes(s.defaults); break;
    case K::kList: base = Bytes(s.list); break;
    case K::kPointage: base = Bytes(s.pointage); break;
    case K::kEcheancier: base = Bytes(s.echeancier); break;
    case K::kLock: base = Bytes(s.lockDate); break;
    case K::kImport: base = Bytes(s.importInfos); break;
    case K::kExport: base = Bytes(s.exportInfos); break;
    }
    // For REPORT_POINTE, for instance, base is the start of s.report and the offset 16, which
    // lands on the third amount.
    return base + key.offset;
}

namespace {

// The order here is the order of the sections returned by QLMMakeXMDSections. A type added here
// also needs a case in QLMMakeXMDSection, whose result is not checked there.
constexpr ResType kSectionTypes[] = {
    CPFourCC("TIER"), CPFourCC("CATE"), CPFourCC("AFFE"), CPFourCC("DEST"), CPFourCC("CHQS"), CPFourCC("MODE"),
    CPFourCC("TVA "), CPFourCC("CLFO"), CPFourCC("AFFA"), CPFourCC("SPDF"), CPFourCC("AUTO"), CPFourCC("PDEF"),
    CPFourCC("TITR"), CPFourCC("LIBM"), CPFourCC("SIMU"), CPFourCC("SEL "), CPFourCC("FLTS"), CPFourCC("FLTR"),
};

// Members are filled by position and the sets are passed as plain pointers, so two swapped entries
// could go unnoticed by the compiler. Only idLists differs between callers: the sub-operations set
// for AUTO and PDEF, null for SPDF and LIBM.
QLMOpAutoSets OpAutoSets(QLMCompte& c, CPResourceSet* idLists)
{
    return {idLists, c.GetSsOpPredsSet(), c.GetCategoriesSet(), c.GetAffectationsSet(), c.GetModesSet(),
            c.GetTargetsSet(), c.GetTauxTVASet(), c.GetTiersSet(), c.GetAffairesSet()};
}

// Filled by position like OpAutoSets, but in a different order and without the targets.
QLMSelectionSets SelectionSets(QLMCompte& c)
{
    return {c.GetCategoriesSet(), c.GetAffectationsSet(), c.GetModesSet(), c.GetTauxTVASet(), c.GetTiersSet(),
            c.GetAffairesSet()};
}

// The field of the schema with the code; 0 for none.
int16_t FieldOfCode(CPDataStructure& schema, OSType code)
{
    // What the search may have left in field is ignored when it fails, so 0 can serve as the mark
    // for a missing field.
    int16_t field = 0;
    return schema.FindFieldByCode(code, field) ? field : 0;
}

// A category's two export flags under one tag, the first one's name: its
// elements go to them in their order, and the second's own name (files
// written so before) still names the second.
class CategoryForm final : public CPDataStructureRecordSchema {
public:
    // Both field numbers are looked up once, here, and reused for every name asked later.
    explicit CategoryForm(CPDataStructure& schema)
        : CPDataStructureRecordSchema(schema), fTagged(FieldOfCode(schema, CPFourCC("noex"))),
          fSharing(FieldOfCode(schema, CPFourCC("noti")))
    {
    }
    StringPtr GetFieldName(int16_t field, StringPtr out) override
    {
        // If noex were field 5 and noti field 6, asking for 6 would give the name of 5, and other
        // fields keep their own. The test on fTagged keeps the second flag's own name when the
        // schema has no first one.
        return CPDataStructureRecordSchema::GetFieldName(field == fSharing && fTagged != 0 ? fTagged : field, out);
    }

private:
    int16_t fTagged, fSharing;
};

} // namespace

// Fills out for one type of list. The result tells whether the type is known, not whether there is
// anything to use: a known type whose set is null still returns true, with no schema and no form
// unless withoutSet asks for them. Callers must therefore test out.schema.
bool QLMMakeXMDSection(QLMCompte& c, ResType type, QLMXMDSection& out, bool withoutSet)
{
    // Drops whatever an earlier call left in out, so an unknown type comes back with its type and
    // nothing else.
    out = QLMXMDSection();
    out.type = type;
    std::unique_ptr<CPDataStructure> schema;
    CPResourceSet* set = nullptr;
    switch (type) {
    // TIER takes the Dico set; the Tiers set goes under CLFO further down.
    case CPFourCC("TIER"): set = c.GetDicoSet(); if (set || withoutSet) schema = std::make_unique<QLMDicoDataStructure>(set); break;
    case CPFourCC("CATE"):
        set = c.GetCategoriesSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMCategorieDataStructure>(set, nullptr);
        break;
    case CPFourCC("AFFE"):
        set = c.GetAffectationsSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMAffectationDataStructure>(set);
        break;
    case CPFourCC("DEST"):
        set = c.GetTargetsSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMDestinationDataStructure>(set);
        break;
    case CPFourCC("CHQS"):
        set = c.GetChequiersSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMChequierDataStructure>(set);
        break;
    case CPFourCC("MODE"):
        // Modes also refer to the chequiers and targets sets, which are handed over as they are;
        // the null test covers the modes set alone.
        set = c.GetModesSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMModeDataStructure>(set, c.GetChequiersSet(), c.GetTargetsSet());
        break;
    case CPFourCC("TVA "):
        set = c.GetTauxTVASet();
        if (set || withoutSet)
            schema = std::make_unique<QLMTauxTVADataStructure>(set);
        break;
    case CPFourCC("CLFO"):
        set = c.GetTiersSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMTiersDataStructure>(set);
        break;
    case CPFourCC("AFFA"):
        set = c.GetAffairesSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMAffaireDataStructure>(set);
        break;
    case CPFourCC("SPDF"):
        set = c.GetSsOpPredsSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMSousOpPredDataStructure>(set, OpAutoSets(c, nullptr));
        break;
    case CPFourCC("AUTO"):
        set = c.GetOpAutosSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMOpAutoDataStructure>(set, OpAutoSets(c, c.GetAutosSsOpsSet()));
        break;
    case CPFourCC("PDEF"):
        set = c.GetOpPredsSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMOpPredDataStructure>(set, OpAutoSets(c, c.GetPredSsOpsSet()));
        break;
    case CPFourCC("TITR"):
        set = c.GetTitresSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMTitreDataStructure>(set);
        break;
    case CPFourCC("LIBM"):
        set = c.GetLibellesSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMLibelleTelDataStructure>(set, OpAutoSets(c, nullptr));
        break;
    case CPFourCC("SIMU"):
        set = c.GetSimulationsSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMSimulationDataStructure>(set);
        break;
    case CPFourCC("SEL "):
        set = c.GetSelectionsSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMSelectionDataStructure>(set, SelectionSets(c));
        break;
    case CPFourCC("FLTS"):
        set = c.GetFiltersSetsSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMFilterSetDataStructure>(set);
        break;
    case CPFourCC("FLTR"):
        set = c.GetFiltersSet();
        if (set || withoutSet)
            schema = std::make_unique<QLMFilterDataStructure>(set, c.GetFiltersSetsSet(), SelectionSets(c));
        break;
    default: return false;
    }
    // The set is stored even when null.
    out.set = set;
    out.schema = std::move(schema);
    // Tests out.schema, as the local pointer is empty after the move. CATE needs its own form
    // because two of its fields share a tag; the other types use the plain one.
    if (out.schema && type == CPFourCC("CATE"))
        out.form = std::make_unique<CategoryForm>(*out.schema);
    else if (out.schema)
        out.form = std::make_unique<CPDataStructureRecordSchema>(*out.schema);
    return true;
}

// Builds a section for every type in the list, including those whose set is null, so the position
// in the result matches the position in kSectionTypes.
std::vector<QLMXMDSection> QLMMakeXMDSections(QLMCompte& compte)
{
    std::vector<QLMXMDSection> sections(std::size(kSectionTypes));
    for (size_t i = 0; i < sections.size(); ++i)
        QLMMakeXMDSection(compte, kSectionTypes[i], sections[i]);
    return sections;
}

// Splits text into pieces of about 200 chars, with tabs and line breaks written as visible marks.
// Joining the pieces in order gives the whole marked text again. Empty text gives no pieces.
std::vector<std::string> QLMCutNotePieces(std::string_view text)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        // The length is checked before a char is added, so a mark is never cut in two. A piece can
        // thus pass 200: with 199 chars held, a tab brings it to 204, and the next char starts a
        // new piece.
        if (piece.size() >= 200) {
            pieces.push_back(std::move(piece));
            // A moved-from string has unspecified contents, so it is cleared before reuse.
            piece.clear();
        }
        if (c == '\t')
            piece += "<TAB>";
        else if (c == '\n')
            piece += "<LF>";
        else if (c == '\r')
            piece += "<CR>";
        else
            piece += c;
    }
    // Keeps the remainder, if there is one: 201 plain chars give pieces of 200 and 1, while
    // exactly 200 reach this point uncut and give a single piece.
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}
