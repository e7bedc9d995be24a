/*
 * Maps records of operations to come onto numbered fields and shows two special ones as text: a
 * bit mask of months and the id of a list of sub-operations. The schema classes hand their field
 * table, name list, read size and initialiser to a shared base, and all but the simulation schema
 * then tie fields to other resource sets with Link. The two overridden byte methods handle the
 * special fields and leave the rest to QLMResourceSchema. Field numbers count from 1 in table
 * order, so tables, Link calls and constructor arguments have to change together.
 */
#include "records/QLMOpAutoDataStructure.h"

#include "core/CPArray_T.h"
#include "core/CPPString.h"
#include "records/CategorieRecords.h"
#include "records/OperationAutoRecords.h"
#include "records/QLMSchemaField.h"
#include "storage/CPResourceSet.h"

#include <cstring>

namespace {

constexpr OSType kBool = kCPFieldBool, kDate = kCPFieldDate, kEnum = kCPFieldEnum, kPStr = kCPFieldPStr,
                 kShrt = kCPFieldShrt;

// A row's position is its field number, the resource name being 1, "filt" 6 and "ssop" 26. The
// undefined row holds number 15; without it "vire" would move from 22 to 21 and receive the link
// meant for "mode". The type gives the form shown, not the one stored: "filt" and "ssop" are
// declared as strings over a 32-bit mask and a 16-bit list id.
constexpr CPSchemaField kOpAutoFields[] = {
    CPResourceNameField(),
    QLMSchemaField("next", kDate, OperationAuto::next),
    QLMSchemaField("nday", kShrt, OperationAuto::nextDay),
    QLMSchemaField("dlay", kShrt, OperationAuto::periode),
    QLMSchemaField("dlau", kEnum, OperationAuto::periodeUnit),
    QLMSchemaField("filt", kPStr, OperationAuto::monthFilter),
    QLMSchemaField("lin?", kBool, OperationAuto::hasDateLimit),
    QLMSchemaField("limd", kDate, OperationAuto::dateLimit),
    QLMSchemaField("lid?", kBool, OperationAuto::hasNbrLimit),
    QLMSchemaField("limn", kShrt, OperationAuto::numberLimit),
    QLMSchemaField("bef?", kBool, OperationAuto::createBefore),
    QLMSchemaField("befo", kShrt, OperationAuto::before),
    QLMSchemaField("befu", kEnum, OperationAuto::beforeUnit),
    QLMSchemaField("np2e", kBool, OperationAuto::doNotConvert),
    CPUndefinedField(),
    QLMSchemaField("nth ", kShrt, OperationAuto::number),
    QLMSchemaField("libl", kPStr, OperationAuto::libelle),
    QLMSchemaField("type", kEnum, OperationAuto::debCred),
    QLMSchemaField("mont", kPStr, OperationAuto::montant),
    QLMSchemaField("fict", kBool, OperationAuto::fictive),
    QLMSchemaField("mode", kPStr, OperationAuto::mode),
    QLMSchemaField("vire", kPStr, OperationAuto::virement),
    QLMSchemaField("cate", kPStr, OperationAuto::categorie),
    QLMSchemaField("affe", kPStr, OperationAuto::affectation),
    QLMSchemaField("mois", kShrt, OperationAuto::mois),
    QLMSchemaField("ssop", kPStr, OperationAuto::sousOpsID),
    QLMSchemaField("tva ", kPStr, OperationAuto::tva),
    QLMSchemaField("tier", kPStr, OperationAuto::tiers),
    QLMSchemaField("affa", kPStr, OperationAuto::affaire),
};
// Checked at compile time, so a change to the table or the record that breaks the fit stops the
// build.
static_assert(CPSchemaFitsRecord(kOpAutoFields, sizeof(OperationAuto)));

// The linked fields are 10 to 13 and 16 to 18, with "ssop" at 15. A row inserted before them
// shifts the numbers the constructor uses.
constexpr CPSchemaField kOpPredFields[] = {
    CPResourceNameField(),
    QLMSchemaField("libl", kPStr, OpPredefinie::libelle),
    QLMSchemaField("type", kEnum, OpPredefinie::debCred),
    QLMSchemaField("mon?", kBool, OpPredefinie::askForMontant),
    QLMSchemaField("mont", kPStr, OpPredefinie::montant),
    QLMSchemaField("fict", kBool, OpPredefinie::fictive),
    QLMSchemaField("dat?", kBool, OpPredefinie::askForDate),
    QLMSchemaField("date", kDate, OpPredefinie::date),
    QLMSchemaField("stat", kEnum, OpPredefinie::status),
    QLMSchemaField("mode", kPStr, OpPredefinie::mode),
    QLMSchemaField("vire", kPStr, OpPredefinie::virement),
    QLMSchemaField("cate", kPStr, OpPredefinie::categorie),
    QLMSchemaField("affe", kPStr, OpPredefinie::affectation),
    QLMSchemaField("mois", kShrt, OpPredefinie::mois),
    QLMSchemaField("ssop", kPStr, OpPredefinie::sousOpsID),
    QLMSchemaField("tva ", kPStr, OpPredefinie::tva),
    QLMSchemaField("tier", kPStr, OpPredefinie::tiers),
    QLMSchemaField("affa", kPStr, OpPredefinie::affaire),
};
static_assert(CPSchemaFitsRecord(kOpPredFields, sizeof(OpPredefinie)));

// Neither a month filter nor a list of sub-operations here: both special numbers are 0, so every
// field goes to QLMResourceSchema.
constexpr CPSchemaField kSousOpPredFields[] = {
    CPResourceNameField(),
    QLMSchemaField("libl", kPStr, SousOpPredefinie::libelle),
    QLMSchemaField("type", kEnum, SousOpPredefinie::debCred),
    QLMSchemaField("mon?", kBool, SousOpPredefinie::askForMontant),
    QLMSchemaField("mont", kPStr, SousOpPredefinie::montant),
    QLMSchemaField("ocat", kBool, SousOpPredefinie::opCategorie),
    QLMSchemaField("cate", kPStr, SousOpPredefinie::categorie),
    QLMSchemaField("affe", kPStr, SousOpPredefinie::affectation),
    QLMSchemaField("mois", kShrt, SousOpPredefinie::mois),
    QLMSchemaField("tva ", kPStr, SousOpPredefinie::tva),
    QLMSchemaField("otie", kBool, SousOpPredefinie::opTiers),
    QLMSchemaField("tier", kPStr, SousOpPredefinie::tiers),
    QLMSchemaField("oaff", kBool, SousOpPredefinie::opAffaire),
    QLMSchemaField("affa", kPStr, SousOpPredefinie::affaire),
};
static_assert(CPSchemaFitsRecord(kSousOpPredFields, sizeof(SousOpPredefinie)));

constexpr CPSchemaField kSimulationFields[] = {
    CPResourceNameField(),
    QLMSchemaField("kind", kEnum, Simulation::type),
    QLMSchemaField("enab", kEnum, Simulation::enabled),
    // One byte of the 16-bit id, as the schema has always shown it.
    QLMSchemaField("link", kEnum, Simulation::resID, 1),
    QLMSchemaField("next", kDate, Simulation::next),
    QLMSchemaField("nday", kShrt, Simulation::nextDay),
    QLMSchemaField("dlay", kShrt, Simulation::periode),
    QLMSchemaField("dlau", kEnum, Simulation::periodeUnit),
    QLMSchemaField("filt", kPStr, Simulation::monthFilter),
    QLMSchemaField("lid?", kBool, Simulation::hasDateLimit),
    QLMSchemaField("limd", kDate, Simulation::dateLimit),
    QLMSchemaField("lin?", kBool, Simulation::hasNbrLimit),
    QLMSchemaField("limn", kShrt, Simulation::numberLimit),
    QLMSchemaField("nth ", kShrt, Simulation::number),
    QLMSchemaField("libl", kPStr, Simulation::libelle),
    QLMSchemaField("type", kEnum, Simulation::debCred),
    QLMSchemaField("mont", kPStr, Simulation::montant),
};
static_assert(CPSchemaFitsRecord(kSimulationFields, sizeof(Simulation)));

// The label row passes an explicit size of 100, as the "link" row of the simulations passes 1; the
// other rows leave it to QLMSchemaField.
constexpr CPSchemaField kLibelleTelFields[] = {
    CPResourceNameField(),
    QLMSchemaField("libl", kPStr, LibelleTelematique::libelle, 100),
    QLMSchemaField("mode", kPStr, LibelleTelematique::mode),
    QLMSchemaField("mois", kShrt, LibelleTelematique::mois),
    QLMSchemaField("cate", kPStr, LibelleTelematique::categorie),
    QLMSchemaField("affe", kPStr, LibelleTelematique::affectation),
    QLMSchemaField("poin", kBool, LibelleTelematique::pointe),
    QLMSchemaField("taux", kPStr, LibelleTelematique::tva),
    QLMSchemaField("tier", kPStr, LibelleTelematique::tiers),
    QLMSchemaField("affa", kPStr, LibelleTelematique::affaire),
};
static_assert(CPSchemaFitsRecord(kLibelleTelFields, sizeof(LibelleTelematique)));

// Uses memcpy because the address at this offset need not be aligned for an int32_t. Four bytes
// must remain in the record from the offset on.
int32_t GetLong(const void* record, int32_t offset)
{
    int32_t v;
    std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, 4);
    return v;
}

// Replaces all four bytes, so a caller changing only some bits has to merge the others first, as
// SetRecordFieldBytes does.
void SetLong(void* record, int32_t offset, int32_t v)
{
    std::memcpy(static_cast<unsigned char*>(record) + offset, &v, 4);
}

} // namespace

// Only the pointers in sets are copied, so the sets must outlive the schema. The two last numbers
// are positions in the table passed as fields.
QLMOpAutoSchema::QLMOpAutoSchema(CPResourceSet* set, std::span<const CPSchemaField> fields, int16_t nameList,
                                 int32_t readSize, InitProc init, const QLMOpAutoSets& sets, int16_t monthFilterField,
                                 int16_t subOpsField)
    : QLMResourceSchema(set, fields, nameList, readSize, init), fSets(sets), fMonthFilterField(monthFilterField),
      fSubOpsField(subOpsField)
{
}

// The two special fields are answered as text whatever raw says; it matters only to the base
// class.
uint32_t QLMOpAutoSchema::GetRecordFieldBytes(ResID id, const void* local, int16_t field,
                                              std::span<unsigned char> out, bool raw)
{
    // Since 0 means no such field, the test on field keeps a request for field 0 from matching a
    // schema without a month filter.
    if (field != 0 && field == fMonthFilterField) {
        // Bit 0 is the first month and bit 11 the twelfth: a stored 5, binary 101, sets months[0]
        // and months[2]. Higher bits are not shown.
        uint32_t bits = uint32_t(GetLong(local, OffsetOf(field)));
        bool months[12];
        for (int m = 0; m < 12; ++m)
            months[m] = (bits >> m) & 1;
        return QLMPutText(out, QLMMonthText(months));
    }
    if (field != 0 && field == fSubOpsField) {
        // The record holds just the id of an index record. Without a set of lists, or with id 0,
        // the list stays empty and so does the vector of ids.
        CPArray_T<ResID> list;
        ResID listId = QLMGetShort(local, OffsetOf(field));
        if (fSets.idLists && listId != 0)
            fSets.idLists->ReadArrayResource(listId, list);
        // CPArray_T numbers its items from 1 and the vector from 0, hence the i - 1.
        std::vector<ResID> ids(list.GetCount());
        for (uint32_t i = 1; i <= list.GetCount(); ++i)
            list.GetItem(i, ids[i - 1]);
        return QLMPutText(out, QLMNamesOfIds(fSets.sousOpPreds, ids));
    }
    return QLMResourceSchema::GetRecordFieldBytes(id, local, field, out, raw);
}

// The record changes in the caller's buffer, local, but a list of sub-operations is also written
// to its own set at once.
bool QLMOpAutoSchema::SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value)
{
    if (field != 0 && field == fMonthFilterField) {
        bool months[12];
        QLMMonthsOfText(QLMValueText(value), months);
        // Clears the twelve month bits and keeps the 20 above them. With 0x5003 stored and a text
        // naming only the third month, 0x5000 remains and the loop adds 4, giving 0x5004.
        uint32_t bits = uint32_t(GetLong(local, OffsetOf(field))) & ~0xFFFu;
        for (int m = 0; m < 12; ++m)
            if (months[m])
                bits |= 1u << m;
        SetLong(local, OffsetOf(field), int32_t(bits));
        return true;
    }
    if (field != 0 && field == fSubOpsField) {
        // Tested first, so a schema without a set of lists returns false with the record
        // untouched.
        if (!fSets.idLists)
            return false;
        // The list is rebuilt whole from the text, in the order of the ids found, and not merged
        // with the previous one.
        std::vector<ResID> ids = QLMIdsOfNames(fSets.sousOpPreds, QLMValueText(value));
        CPArray_T<ResID> list;
        for (ResID i : ids)
            list.AddItem(i);
        ResID listId = QLMGetShort(local, OffsetOf(field));
        if (listId == 0) {
            // A record without a list yet gets one of its own rather than id 0.
            listId = fSets.idLists->NewUniqueId();
            QLMSetShort(local, OffsetOf(field), listId);
        }
        // The list is stored under the name of the record that refers to it. An id already in the
        // record is kept and its list replaced.
        Str255 name;
        fSet->GetResourceName(id, name);
        fSets.idLists->WriteArrayResource(listId, name, list);
        return true;
    }
    return QLMResourceSchema::SetRecordFieldBytes(id, local, field, value);
}

// The closing 6 and 26 are "filt" and "ssop". The Link numbers run from "mode" at 21 to "affa" at
// 29, leaving out the month at 25 and the list at 26.
QLMOpAutoDataStructure::QLMOpAutoDataStructure(CPResourceSet* set, const QLMOpAutoSets& sets)
    : QLMOpAutoSchema(set, kOpAutoFields, 394, 572, &QLMInitRecord<OperationAuto, InitOperationAuto>, sets, 6, 26)
{
    Link(21, sets.modes);
    Link(22, sets.destinations);
    Link(23, sets.categories);
    Link(24, sets.affectations);
    Link(27, sets.tauxTVA);
    Link(28, sets.tiers);
    Link(29, sets.affaires);
}

// The month filter number comes before the list number. Swapping 0 and 15 would have "ssop" read
// as a 32-bit month mask.
QLMOpPredDataStructure::QLMOpPredDataStructure(CPResourceSet* set, const QLMOpAutoSets& sets)
    : QLMOpAutoSchema(set, kOpPredFields, 395, 542, &QLMInitRecord<OpPredefinie, InitOpPredefinie>, sets, 0, 15)
{
    Link(10, sets.modes);
    Link(11, sets.destinations);
    Link(12, sets.categories);
    Link(13, sets.affectations);
    Link(16, sets.tauxTVA);
    Link(17, sets.tiers);
    Link(18, sets.affaires);
}

// The link numbers have gaps because the month sits at 9 and the flags "otie" and "oaff" at 11 and
// 13.
QLMSousOpPredDataStructure::QLMSousOpPredDataStructure(CPResourceSet* set, const QLMOpAutoSets& sets)
    : QLMOpAutoSchema(set, kSousOpPredFields, 396, 534, &QLMInitRecord<SousOpPredefinie, InitSousOpPredefinie>, sets,
                      0, 0)
{
    Link(7, sets.categories);
    Link(8, sets.affectations);
    Link(10, sets.tauxTVA);
    Link(12, sets.tiers);
    Link(14, sets.affaires);
}

// A default QLMOpAutoSets, with null pointers throughout, is enough: no field is linked and the
// list number is 0. The 9 is "filt".
QLMSimulationDataStructure::QLMSimulationDataStructure(CPResourceSet* set)
    : QLMOpAutoSchema(set, kSimulationFields, 397, 546, &QLMInitRecord<Simulation, InitSimulation>, QLMOpAutoSets{}, 9,
                      0)
{
}

// The rate is tagged "taux" in this table and "tva " in the three operation tables; Link goes by
// number, so the tag plays no part in it.
QLMLibelleTelDataStructure::QLMLibelleTelDataStructure(CPResourceSet* set, const QLMOpAutoSets& sets)
    : QLMOpAutoSchema(set, kLibelleTelFields, 398, 272, &QLMInitRecord<LibelleTelematique, InitLibelleTelematique>,
                      sets, 0, 0)
{
    Link(3, sets.modes);
    Link(5, sets.categories);
    Link(6, sets.affectations);
    Link(8, sets.tauxTVA);
    Link(9, sets.tiers);
    Link(10, sets.affaires);
}
