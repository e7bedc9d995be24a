/*
 * Presents a sales document and its lines as numbered columns that can be read and written as
 * bytes or text. Two schemas share one table of 61 fields: the first answers for the document, the
 * second for one line, and each reports the other's columns as undefined. Plain columns go to
 * CPDataStructure with the part of the document that holds them, while states, months and linked
 * names are translated here between stored numbers and text. Writing a linked name may add a
 * record to the group's lists, and writing a line's reference and label may add an article.
 */
#include "group/QLMFactureDataStructure.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/Facture.h"
#include "group/QLMUserPreferences.h"
#include "records/CategorieRecords.h"
#include "records/QLMBusinessSchemaTables.h"
#include "storage/CPResourceSet.h"

#include <cstring>
#include <string>

namespace {

// Fields are numbered from 1, so the tables are indexed with field - 1. Both schemas use the full
// count to keep the same numbers.
constexpr int16_t kFieldCount = 61;
constexpr int16_t kNameList = 636;
constexpr int16_t kNumeroField = 2;
constexpr int16_t kEtatField = 5;
constexpr int16_t kEtatDevisField = 8;
constexpr int16_t kClientField = 11;
constexpr int16_t kEcoTotalField = 34;
constexpr int16_t kModeField = 40;
constexpr int16_t kAffaireField = 41;
constexpr int16_t kAffectationField = 42;
constexpr int16_t kMoisField = 43;
constexpr int16_t kFirstLineField = 54;
constexpr int16_t kLineReferenceField = 54;
constexpr int16_t kLineLibelleField = 55;
constexpr int16_t kLinePUField = 57;
constexpr int16_t kLastLineField = 60;
constexpr int16_t kLineTauxField = 60;
constexpr int16_t kLineCountField = 61;

constexpr int16_t kEtatList = 600;       // items 1, 9, 11: quote, delivery note, invoice
constexpr int16_t kEtatDevisList = 606;  // items 13 to 15: pending, accepted, refused
constexpr int16_t kUnitPriceDecimals = 4;

void Undefined(OSType& code, OSType& type, int32_t& offset, int32_t& size)
{
    // Callers get a definite answer for a column that exists but belongs to the other schema.
    code = type = kCPFieldUndefined;
    offset = size = 0;
}

void Answer(int16_t field, OSType& code, OSType& type, int32_t& offset, int32_t& size)
{
    const CPSchemaField& f = kQLMFactureFields[field - 1];
    code = f.code;
    type = f.type;
    offset = f.offset;
    size = f.size;
}

bool SameItem(ConstStringPtr text, int16_t list, int16_t item)
{
    // Comparing with the string list keeps reading and writing in step: the text GetFieldBytes
    // gives for a state is the one recognised here.
    Str255 s;
    CPGetIndString(list, item, s);
    return CPEqualPStringsEx(text, s, false, false);
}

uint32_t PutText(std::span<unsigned char> out, ConstStringPtr text)
{
    // An empty buffer has no room even for the length byte, and size - 1 would wrap.
    if (out.empty())
        return 0;
    // Cut to fit, the length byte included: 20 characters into a buffer of 10 bytes give a length
    // of 9 and a result of 10.
    const size_t n = std::min<size_t>(text[0], out.size() - 1);
    out[0] = uint8_t(n);
    std::memcpy(out.data() + 1, text + 1, n);
    return uint32_t(n + 1);
}

template <class T>
uint32_t PutValue(std::span<unsigned char> out, T value)
{
    // Unlike a text, a number is never cut: it is written whole or not at all.
    if (out.size() < sizeof(T))
        return 0;
    std::memcpy(out.data(), &value, sizeof(T));
    return uint32_t(sizeof(T));
}

// A value handed as a length-prefixed text.
bool ValueText(std::span<const unsigned char> value, Str255 out)
{
    // The length byte must be covered by the bytes that follow it; extra bytes are ignored. A
    // length of at most 255 always fits the Str255.
    if (value.empty() || value.size() < size_t(value[0]) + 1)
        return false;
    out[0] = value[0];
    std::memcpy(out + 1, value.data() + 1, value[0]);
    return true;
}

CPResourceSet* SetOfNamedField(QLMUserPreferences* group, int16_t field)
{
    // A document may be described without a group; linked names then have no set to be looked up
    // in.
    if (!group)
        return nullptr;
    switch (field) {
    case kClientField: return group->GetTiersSet();
    case kModeField: return group->GetModesSet();
    case kAffaireField: return group->GetAffairesSet();
    case kAffectationField: return group->GetAffectationsSet();
    default: return nullptr;
    }
}

CPField<int16_t> IdOfNamedField(int16_t field)
{
    // The default stands for the allocation, so callers must pass one of the four linked fields
    // and no other.
    switch (field) {
    case kClientField: return FactureHeader::client;
    case kModeField: return FactureHeader::mode;
    case kAffaireField: return FactureHeader::affaire;
    default: return FactureHeader::affectation;
    }
}

// The id of a name in a set, the record made from the kind's defaults when
// there is none.
ResID FindOrMake(CPDataStructure& schema, CPResourceSet* set, int16_t field, ConstStringPtr name)
{
    // Stays 0 for a field without a case below. Each case differs only in the record type, whose
    // defaults a new element starts with.
    ResID id = 0;
    switch (field) {
    case kClientField: {
        UserTiers record;
        InitUserTiers(record);
        schema.SetFieldFromTextVia(set, name, id, true, &record);
        break;
    }
    case kModeField: {
        Mode record;
        InitMode(record);
        schema.SetFieldFromTextVia(set, name, id, true, &record);
        break;
    }
    case kAffaireField: {
        UserAffaire record;
        InitUserAffaire(record);
        schema.SetFieldFromTextVia(set, name, id, true, &record);
        break;
    }
    case kAffectationField: {
        Affectation record;
        InitAffectation(record);
        schema.SetFieldFromTextVia(set, name, id, true, &record);
        break;
    }
    case kLineTauxField: {
        TauxTVA record;
        InitTauxTVA(record);
        schema.SetFieldFromTextVia(set, name, id, true, &record);
        break;
    }
    default: break;
    }
    return id;
}

unsigned char* PartOf(QLMUserFacture& f, int part)
{
    // The lines are no part here: they live in a vector and have their own schema.
    switch (part) {
    case kQLMFactureHeaderPart: return f.header.Bytes();
    case kQLMFactureClientPart: return f.client.Bytes();
    case kQLMFactureLivraisonPart: return f.livraison.Bytes();
    case kQLMFactureExtraPart: return f.extra.Bytes();
    default: return nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The document's columns

QLMFactureDataStructure::QLMFactureDataStructure(QLMUserPreferences* group)
    : CPDataStructure(kFieldCount, kQLMFactureFields, kNameList, 0), fGroup(group)
{
}

bool QLMFactureDataStructure::IsDocumentField(int16_t field)
{
    // Fields 1 to 53 and 61. The line columns 54 to 60 sit between them, which is why the line
    // count needs its own test.
    return (field >= 1 && field < kFirstLineField) || field == kLineCountField;
}

void QLMFactureDataStructure::GetFieldInfo(int16_t field, OSType& outCode, OSType& outType, int32_t& outOffset,
                                           int32_t& outSize)
{
    // A number outside the table leaves the four outputs as the caller set them, whereas a line
    // column sets them to undefined.
    if (field < 1 || field > kFieldCount)
        return;
    if (IsDocumentField(field))
        Answer(field, outCode, outType, outOffset, outSize);
    else
        Undefined(outCode, outType, outOffset, outSize);
}

uint32_t QLMFactureDataStructure::GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out,
                                                bool raw)
{
    // Keeps the table lookup of the default case below within its bounds, as it has no check of
    // its own.
    if (!IsDocumentField(field))
        return 0;
    // The const is dropped because PartOf serves writing as well; nothing is modified through it
    // here.
    auto& f = *static_cast<QLMUserFacture*>(const_cast<void*>(record));
    const FactureHeader& h = f.header;
    Str255 text;
    text[0] = 0;
    switch (field) {
    case kEtatField: {
        const uint8_t etat = h.Get(FactureHeader::etat);
        // States 1, 2 and 3 give items 1, 9 and 11. Any other value leaves the text empty.
        if (etat >= 1 && etat <= 3)
            CPGetIndString(kEtatList, etat == 1 ? 1 : etat == 2 ? 9 : 11, text);
        return PutText(out, text);
    }
    case kEtatDevisField: {
        // The three items follow one another, so the state is added to 12: state 2 reads item 14.
        const uint8_t etat = h.Get(FactureHeader::etatDevis);
        if (etat >= 1 && etat <= 3)
            CPGetIndString(kEtatDevisList, int16_t(12 + etat), text);
        return PutText(out, text);
    }
    case kClientField:
        // Raw gives the client's id as two bytes, the form SetFieldBytes takes back as an id.
        // Otherwise the client is read by name like the other linked fields.
        if (raw)
            return PutValue(out, h.Get(FactureHeader::client));
        [[fallthrough]];
    case kModeField:
    case kAffaireField:
    case kAffectationField:
        // Mode, deal and allocation come as names even when raw is asked for.
        CPLinkedName(SetOfNamedField(fGroup, field), h.Get(IdOfNamedField(field)), text);
        return PutText(out, text);
    case kMoisField:
        CPGetMonthName(h.Get(FactureHeader::mois), text);
        return PutText(out, text);
    case kEcoTotalField: {
        // The total depends on the group's articles, rates and decimals, so without a group it is
        // 0.
        if (!fGroup)
            return PutValue(out, 0.0);
        // Worked out on a copy, so the computation cannot alter the record being read. The other
        // four totals are required by the call and dropped.
        Facture document(fGroup);
        document = f;
        double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
        document.ComputeTotals(fGroup->GetArticlesSet(), fGroup->GetTauxTVASet(), nullptr, ht, tva, ttc, eco, achat,
                               fGroup->GetDecimals());
        return PutValue(out, eco);
    }
    // The column is a signed 16-bit number, so 40000 lines would be reported as 32767.
    case kLineCountField: return PutValue(out, int16_t(std::min<size_t>(f.lignes.size(), 32767)));
    // The part table tells which structure the field's offset counts from; the field number must
    // match in both tables.
    default: return CPDataStructure::GetFieldBytes(PartOf(f, kQLMFactureFieldParts[field - 1]), field, out, raw);
    }
}

StringPtr QLMFactureDataStructure::GetFieldText(const void* record, int16_t field, StringPtr out, bool raw)
{
    return CPDataStructure::GetFieldText(record, field, out, raw);
}

bool QLMFactureDataStructure::SetNamedField(QLMUserFacture& f, int16_t field, ConstStringPtr text)
{
    FactureHeader& h = f.header;
    switch (field) {
    case kEtatField:
        // Any text but a quote's or a delivery note's makes an invoice.
        h.Set(FactureHeader::etat, SameItem(text, kEtatList, 1) ? 1 : SameItem(text, kEtatList, 9) ? 2 : 3);
        return true;
    case kEtatDevisField: {
        // A text that matches none of the three items clears the state to 0. Items 13, 14 and 15
        // give 1, 2 and 3, the reverse of the reading.
        int etat = 0;
        if (SameItem(text, kEtatDevisList, 14))
            etat = 2;
        else if (SameItem(text, kEtatDevisList, 15))
            etat = 3;
        else if (SameItem(text, kEtatDevisList, 13))
            etat = 1;
        h.Set(FactureHeader::etatDevis, etat);
        return true;
    }
    case kClientField:
    case kModeField:
    case kAffaireField:
    case kAffectationField:
        // The header keeps only the id. An unknown name is added to the group's list, so this
        // write can change more than the document.
        h.Set(IdOfNamedField(field), FindOrMake(*this, SetOfNamedField(fGroup, field), field, text));
        return true;
    case kMoisField: {
        // Names are tried before numbers, with the same month names that reading gives out.
        for (int16_t m = 1; m <= 12; ++m) {
            Str255 name;
            CPGetMonthName(m, name);
            if (CPEqualPStringsEx(text, name, false, false)) {
                h.Set(FactureHeader::mois, m);
                return true;
            }
        }
        // A number 1..12, or the month is kept.
        const std::string digits(CPPStringView(text));
        // The filter stops texts such as "3a" or "-3" before the conversion. "7" sets July, while
        // "13" passes the filter but fails the range test.
        if (!digits.empty() && digits.find_first_not_of("0123456789 ") == std::string::npos) {
            const int m = CPPStringToInt(text);
            if (m >= 1 && m <= 12)
                h.Set(FactureHeader::mois, m);
        }
        // The text counts as handled even when no month was recognised and the old one was kept.
        return true;
    }
    default: return false;
    }
}

bool QLMFactureDataStructure::SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value)
{
    // The eco total is computed on reading and has no place to be stored.
    if (!IsDocumentField(field) || field == kEcoTotalField)
        return false;
    auto& f = *static_cast<QLMUserFacture*>(record);
    if (field == kLineCountField) {
        int16_t n = 0;
        if (value.size() != 2)
            return false;
        std::memcpy(&n, value.data(), 2);
        LigneFacture empty;
        InitLigneFacture(empty);
        // Replaces all lines with default ones, so the count must be written before the lines are
        // filled. A negative count empties the list.
        f.lignes.assign(size_t(n > 0 ? n : 0), empty);
        return true;
    }
    // Two bytes are taken as the id itself, without a check that such a client exists.
    if (field == kClientField && value.size() == 2) {
        int16_t id = 0;
        std::memcpy(&id, value.data(), 2);
        f.header.Set(FactureHeader::client, id);
        return true;
    }
    if (field == kEtatField || field == kEtatDevisField || field == kClientField || field == kModeField ||
        field == kAffaireField || field == kAffectationField || field == kMoisField) {
        Str255 text;
        // A malformed value is refused before the document or the group's lists are touched.
        return ValueText(value, text) && SetNamedField(f, field, text);
    }
    return CPDataStructure::SetFieldBytes(PartOf(f, kQLMFactureFieldParts[field - 1]), field, value);
}

StringPtr QLMFactureDataStructure::SetFieldFromText(void* record, int16_t field, StringPtr text)
{
    // The text is handed back as if accepted, and the record stays as it was.
    if (field == kEcoTotalField)
        return text;
    // Goes straight to the name. Through SetFieldBytes a name of one letter, two bytes with its
    // length, would be taken for an id.
    if (field == kClientField) {
        SetNamedField(*static_cast<QLMUserFacture*>(record), field, text);
        return text;
    }
    return CPDataStructure::SetFieldFromText(record, field, text);
}

// ---------------------------------------------------------------------------
// The line columns

QLMLigneFactureDataStructure::QLMLigneFactureDataStructure(QLMUserPreferences* group)
    : CPDataStructure(kFieldCount, kQLMFactureFields, kNameList, 0), fGroup(group)
{
}

bool QLMLigneFactureDataStructure::IsLineField(int16_t field)
{
    // Fields 54 to 60; the line count, 61, belongs to the document.
    return field >= kFirstLineField && field <= kLastLineField;
}

void QLMLigneFactureDataStructure::GetFieldInfo(int16_t field, OSType& outCode, OSType& outType,
                                                int32_t& outOffset, int32_t& outSize)
{
    if (field < 1 || field > kFieldCount)
        return;
    if (IsLineField(field))
        Answer(field, outCode, outType, outOffset, outSize);
    else
        Undefined(outCode, outType, outOffset, outSize);
}

uint32_t QLMLigneFactureDataStructure::GetFieldBytes(const void* record, int16_t field,
                                                     std::span<unsigned char> out, bool raw)
{
    // The record here is a single line, not the whole document as in the other schema.
    const auto& line = *static_cast<const LigneFacture*>(record);
    Str255 text;
    text[0] = 0;
    // The number column belongs to the document, but a raw read answers it with the line's own
    // data id. It must be tested before the line fields, which would refuse it.
    if (field == kNumeroField && raw) {
        CPSetPString(text, std::to_string(line.Get(LigneFacture::header).Get(UserDataHeader::dataID)));
        return PutText(out, text);
    }
    if (!IsLineField(field))
        return 0;
    if (field == kLineTauxField) {
        // Raw gives the id in digits, as text, unlike the client's two bytes. Otherwise the rate's
        // name is looked up, with a null set when there is no group.
        const int16_t id = line.Get(LigneFacture::tauxTVA);
        if (raw)
            CPSetPString(text, std::to_string(id));
        else
            CPLinkedName(fGroup ? fGroup->GetTauxTVASet() : nullptr, id, text);
        return PutText(out, text);
    }
    return CPDataStructure::GetFieldBytes(record, field, out, raw);
}

StringPtr QLMLigneFactureDataStructure::GetFieldText(const void* record, int16_t field, StringPtr out, bool raw)
{
    // Unit prices always show four decimals, so a price such as 0.0125 keeps its last digits.
    if (field == kLinePUField) {
        out[0] = 0;
        return CPNumberToPString(out, kUnitPriceDecimals, false,
                                 static_cast<const LigneFacture*>(record)->Get(LigneFacture::pu));
    }
    return CPDataStructure::GetFieldText(record, field, out, raw);
}

bool QLMLigneFactureDataStructure::SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value)
{
    if (!IsLineField(field))
        return false;
    auto& line = *static_cast<LigneFacture*>(record);
    if (field == kLineTauxField) {
        Str255 name;
        // The name must be whole before the lookup, since an unknown one adds a rate to the group.
        if (!ValueText(value, name))
            return false;
        line.Set(LigneFacture::tauxTVA,
                 FindOrMake(*this, fGroup ? fGroup->GetTauxTVASet() : nullptr, kLineTauxField, name));
        return true;
    }
    // Stored first: LinkArticle reads the reference and label from the line, not from the value
    // passed in.
    if (!CPDataStructure::SetFieldBytes(record, field, value))
        return false;
    // Either column may come first. After the first write the other text is still empty and
    // LinkArticle gives up; the second write makes the link.
    if (field == kLineReferenceField || field == kLineLibelleField)
        LinkArticle(line);
    return true;
}

void QLMLigneFactureDataStructure::LinkArticle(LigneFacture& line)
{
    CPResourceSet* articles = fGroup ? fGroup->GetArticlesSet() : nullptr;
    // A line already linked keeps its article even if its reference changes. Both texts are needed
    // because the reference finds the article and the label names a new one.
    if (!articles || line.Get(LigneFacture::article) != 0 || line.Text(LigneFacture::reference)[0] == 0 ||
        line.Text(LigneFacture::libelle)[0] == 0)
        return;
    ConstStringPtr reference = line.Text(LigneFacture::reference);
    // Indexes start at 1. Every article is read until one matches, so the cost grows with the list
    // for each line linked.
    for (int16_t i = 1, n = articles->CountResources(); i <= n; ++i) {
        const ResID id = articles->GetIdAtIndex(i);
        Article article;
        InitArticle(article);
        articles->ReadResource(id, article.Bytes(), int32_t(sizeof(Article)));
        // Only the reference decides, and the first match wins. The label, price and rate of the
        // line are left as they are, even if the article's differ.
        if (CPEqualPStringsEx(article.Text(Article::reference), reference, false, false)) {
            line.Set(LigneFacture::article, id);
            return;
        }
    }
    Article article;
    InitArticle(article);
    article.SetText(Article::reference, reference);
    // Price and rate are taken as the line holds them at this moment; values written to the line
    // later do not reach the article.
    article.Set(Article::pu, line.Get(LigneFacture::pu));
    article.Set(Article::tva, line.Get(LigneFacture::tauxTVA));
    Str255 name;
    // MakeUniqueName may change the name, so it works on a copy and the line keeps the label it
    // was given.
    CPCopyPString(line.Text(LigneFacture::libelle), name);
    articles->MakeUniqueName(name);
    const ResID id = articles->NewUniqueId();
    articles->AddResource(id, name, article.Bytes(), int32_t(sizeof(Article)));
    // Set once the article is in the list, so the line does not refer to an id that is not there
    // yet. It also makes later calls return early.
    line.Set(LigneFacture::article, id);
}

// ---------------------------------------------------------------------------

QLMFactureEditOptions::QLMFactureEditOptions(const QLMUserFacture& document)
{
    // Takes a snapshot of the header: texts are copied and the stored flags become true for any
    // nonzero value. Later changes to the document do not show in these options.
    const FactureHeader& h = document.header;
    etat = h.Get(FactureHeader::etat);
    CPCopyPString(h.Text(FactureHeader::numero), numero);
    CPCopyPString(h.Text(FactureHeader::no_devis), no_devis);
    CPCopyPString(h.Text(FactureHeader::no_bl), no_bl);
    prevu = h.Get(FactureHeader::prevu) != 0;
    total_ttc = h.Get(FactureHeader::total_ttc);
    solde = h.Get(FactureHeader::solde);
    soldee = h.Get(FactureHeader::soldee) != 0;
    mode = h.Get(FactureHeader::mode);
    mois = h.Get(FactureHeader::mois);
    affaire = h.Get(FactureHeader::affaire);
    affectation = h.Get(FactureHeader::affectation);
}
