// An account's worth of sets for the schema tests: every linked set holds a
// record named "Alpha", the group double keeps headings and families, and
// the selection sets keep their id lists out of line as a document does.
#pragma once

#include "core/CPPString.h"
#include "records/CategorieRecords.h"
#include "records/OperationAutoRecords.h"
#include "records/QLMOpAutoDataStructure.h"
#include "records/QLMOpDataStructure.h"
#include "records/QLMReferenceDataStructures.h"
#include "records/QLMSelectionDataStructure.h"
#include "records/QLMSelectionMask.h"
#include "records/QLMTiersDataStructure.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPHierarchicResourceIndex.h"
#include "storage/CPResourceSet.h"
#include "tests/storage/MemoryResourceStorage.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Sets up an in-memory account over which the record schemas can be built and exercised.
// SchemaFixture owns one storage, puts its sets on it, seeds the linked ones and bundles pointers
// to them for the schemas. MaskSet converts between a mask holding handles and the flat bytes in
// the storage, and GroupDouble answers heading and family lookups from two maps. SchemaFactories
// pairs a class name with a function that builds that schema over a given fixture, so the fixture
// has to outlive the NamedSchema it gets back.
inline std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// Saved selections and filters: the mask's id lists are stored after its
// 564 bytes (count, then ids, for each list) and come back as handles.
class MaskSet : public CPResourceSet {
public:
    MaskSet(CPResourceStorage* storage, ResType type) : CPResourceSet(storage, type, -1) {}

    // Reads the whole stored record into a scratch vector first, because its size includes the id
    // lists, while count just limits what is copied into the buffer. The buffer must be a
    // QLMSelectionMask, and the handles put into it are new ones made from the stored ids.
    uint32_t ReadResource(ResID id, void* buffer, int32_t count) override
    {
        std::vector<unsigned char> stored(GetResourceSize(id));
        CPResourceSet::ReadResource(id, stored.data(), int32_t(stored.size()));
        auto& mask = *static_cast<QLMSelectionMask*>(buffer);
        std::memcpy(mask.Bytes(), stored.data(), std::min<size_t>(564, size_t(count)));
        // Walks the lists in kIdLists order, the order in which Flatten appended them; they carry
        // no tag, so both loops have to use the same sequence. A first list of 2 ids takes bytes
        // 564 to 569, and the next count is read at 570.
        size_t at = 564;
        for (CPField<Handle> f : QLMSelectionMask::kIdLists) {
            uint16_t n = 0;
            std::memcpy(&n, stored.data() + at, 2);
            at += 2;
            // An empty list comes back as a null handle, not as a handle of zero bytes. Ids take
            // two bytes each, hence the doubled count.
            mask.Set(f, n ? CPNewHandleWithData(stored.data() + at, uint32_t(n) * 2) : Handle(nullptr));
            at += size_t(n) * 2;
        }
        return 564;
    }
    // The size argument is ignored: the stored length follows from the handles' contents and
    // changes when a list grows or shrinks. The data must point to a whole QLMSelectionMask, since
    // Flatten reads its handles.
    void WriteResource(ResID id, const void* data, int32_t) override
    {
        std::vector<unsigned char> bytes = Flatten(*static_cast<const QLMSelectionMask*>(data));
        CPResourceSet::WriteResource(id, bytes.data(), int32_t(bytes.size()));
    }
    // Stores bytes that are already in the flat form, without going through Flatten. They must
    // hold a count for each id list, even an empty one, or ReadResource would read past their end.
    void WriteResource(ResID id, const std::vector<unsigned char>& bytes)
    {
        CPResourceSet::WriteResource(id, bytes.data(), int32_t(bytes.size()));
    }
    // Turns a mask into its stored form. Categories 3 and 4 make a handle of 4 bytes, so n is 2
    // and the list is appended as the bytes 2, 0 and then the four bytes of ids; a list without
    // ids adds just two zero bytes. The handles are read and stay with the mask.
    static std::vector<unsigned char> Flatten(const QLMSelectionMask& mask)
    {
        std::vector<unsigned char> out(mask.Bytes(), mask.Bytes() + 564);
        for (CPField<Handle> f : QLMSelectionMask::kIdLists) {
            // A handle is an address, meaningless once stored and different from one allocation to
            // the next. Zeroing its slot lets equal masks give equal bytes, which a comparison of
            // stored records such as Snapshot needs.
            std::memset(out.data() + f.offset, 0, 8);
            Handle h = mask.Get(f);
            uint16_t n = uint16_t(CPGetHandleSize(h) / 2);
            out.push_back(uint8_t(n & 0xFF));
            out.push_back(uint8_t(n >> 8));
            if (n)
                out.insert(out.end(), *h, *h + size_t(n) * 2);
        }
        return out;
    }
    // Adds a mask with the given category ids.
    ResID AddMask(const char* name, std::vector<ResID> categories = {})
    {
        QLMSelectionMaskHolder mask;
        if (!categories.empty())
            mask.Get().Set(QLMSelectionMask::categories,
                           CPNewHandleWithData(categories.data(), uint32_t(categories.size() * 2)));
        ResID id = NewUniqueId();
        Str255 n;
        std::vector<unsigned char> bytes = Flatten(mask.Get());
        AddResource(id, CPSetPString(n, name), bytes.data(), int32_t(bytes.size()));
        return id;
    }
};

class GroupDouble : public QLMCategoryGroup {
public:
    explicit GroupDouble(CPResourceStorage* storage) : postes(storage, CPFourCC("POST"), 22), families(storage, CPFourCC("FAMI"), 18) {}

    bool GetCategoriePoste(ConstStringPtr c, ResID& out) override { return Get(posteOf, c, out); }
    bool SetCategoriePoste(ConstStringPtr c, ConstStringPtr h, bool create) override
    {
        return Put(posteOf, postes, c, h, create);
    }
    bool GetCategorieFamily(ConstStringPtr c, ResID& out) override { return Get(familyOf, c, out); }
    bool SetCategorieFamily(ConstStringPtr c, ConstStringPtr f, bool create) override
    {
        return Put(familyOf, families, c, f, create);
    }
    CPResourceSet* GetPostesSet() override { return &postes; }
    CPResourceSet* GetFamiliesSet() override { return &families; }

    CPResourceSet postes;
    CPResourceSet families;
    std::map<std::string, ResID> posteOf, familyOf;

private:
    // A category with no entry and one whose entry is 0 give the same answer, false, and out keeps
    // the value it had.
    static bool Get(std::map<std::string, ResID>& m, ConstStringPtr c, ResID& out)
    {
        auto it = m.find(Text(c));
        if (it == m.end() || it->second == 0)
            return false;
        out = it->second;
        return true;
    }
    // Links category c to the record called name and returns true in every case. A known name
    // gives its id, whatever create says; an unknown one gets a new zeroed record if create is
    // set. An empty name, or an unknown one without create, stores 0, which replaces an earlier
    // link and makes the next Get return false.
    static bool Put(std::map<std::string, ResID>& m, CPResourceSet& set, ConstStringPtr c, ConstStringPtr name,
                    bool create)
    {
        ResID id = 0;
        if (name[0] && set.HasNamedResource(name)) {
            id = set.GetIdOfName(name);
        } else if (name[0] && create) {
            id = set.NewUniqueId();
            Str255 n;
            CPCopyPString(name, n);
            std::vector<unsigned char> zero(set.GetRecordSizeOrZero());
            set.AddResource(id, n, zero.data(), int32_t(zero.size()));
        }
        m[Text(c)] = id;
        return true;
    }
};

// It is itself the QLMCompteSets that the operation schemas are given, while other factories pass
// single sets or one of the two bundles. Both bundles point into this object, so a copy of the
// fixture would still refer to the sets of the first one.
struct SchemaFixture : QLMCompteSets {
    SchemaFixture()
    {
        // "Alpha" is also the text SampleText gives for string fields, so a field that finds its
        // record by name has a match in these sets. Sets left out of the list start without a
        // record.
        for (CPResourceSet* s : std::initializer_list<CPResourceSet*>{&categories, &affectations, &modes, &chequiers, &destinations, &tva, &tiers,
                                 &affaires, &titres, &sousOpPreds, &group.postes, &group.families, &sheets})
            Add(*s, "Alpha");
        sheets.SetLinkedSet(&filters);
        opAutoSets = {&idLists, &sousOpPreds, &categories, &affectations, &modes, &destinations, &tva, &tiers,
                      &affaires};
        selectionSets = {&categories, &affectations, &modes, &tva, &tiers, &affaires};
    }

    CPResourceSet* GetRecordSet(QLMRecordSetKind kind) override
    {
        switch (kind) {
        case QLMRecordSetKind::kCategories: return &categories;
        case QLMRecordSetKind::kAffectations: return &affectations;
        case QLMRecordSetKind::kModes: return &modes;
        case QLMRecordSetKind::kTauxTVA: return &tva;
        case QLMRecordSetKind::kTiers: return &tiers;
        case QLMRecordSetKind::kAffaires: return &affaires;
        case QLMRecordSetKind::kTitres: return &titres;
        default: return nullptr;
        }
    }

    // A zeroed record of the set's size named name; returns its id.
    static ResID Add(CPResourceSet& set, const char* name, const void* data = nullptr)
    {
        ResID id = set.NewUniqueId();
        std::vector<unsigned char> bytes(set.GetRecordSizeOrZero());
        // The copy length is the set's record size, not a length from the caller, so data must
        // point to at least that many bytes. Without data the record stays zeroed, 98 bytes for
        // modes.
        if (data)
            std::memcpy(bytes.data(), data, bytes.size());
        Str255 n;
        set.AddResource(id, CPSetPString(n, name), bytes.data(), int32_t(bytes.size()));
        return id;
    }

    // Declared before the sets because members are built in this order and destroyed in reverse:
    // the storage exists before a set receives its address and goes after them.
    MemoryResourceStorage storage;
    CPResourceSet categories{&storage, CPFourCC("CATE"), 40};
    CPResourceSet affectations{&storage, CPFourCC("AFFE"), 10};
    CPResourceSet modes{&storage, CPFourCC("MODE"), 98};
    CPResourceSet chequiers{&storage, CPFourCC("CHEQ"), 16};
    CPResourceSet destinations{&storage, CPFourCC("VIRE"), 2};
    CPResourceSet tva{&storage, CPFourCC("TVA "), 30};
    CPResourceSet tiers{&storage, CPFourCC("TIER"), 1596};
    CPResourceSet affaires{&storage, CPFourCC("AFFA"), 10};
    CPResourceSet titres{&storage, CPFourCC("TITR"), 136};
    CPResourceSet sousOpPreds{&storage, CPFourCC("SOPP"), 534};
    CPResourceSet idLists{&storage, CPFourCC("RIDX"), -1};
    CPResourceSet opAutos{&storage, CPFourCC("AUTO"), 572};
    CPResourceSet opPreds{&storage, CPFourCC("OPPR"), 542};
    CPResourceSet simulations{&storage, CPFourCC("SIMU"), 546};
    CPResourceSet libelles{&storage, CPFourCC("LTEL"), 272};
    CPResourceSet rudavar{&storage, CPFourCC("RUDA"), 456};
    CPResourceSet colors{&storage, CPFourCC("COLR"), 6};
    CPResourceSet devises{&storage, CPFourCC("DEVI"), 54};
    CPResourceSet dico{&storage, CPFourCC("DICO"), 0};
    CPResourceSet indexStore{&storage, CPFourCC("HIER"), -1};
    MaskSet selections{&storage, CPFourCC("SEL ")};
    MaskSet filters{&storage, CPFourCC("FILT")};
    CPHierarchicResourceSet sheets{&storage, CPFourCC("FSET"), &indexStore, 1, 0};
    GroupDouble group{&storage};
    QLMOpAutoSets opAutoSets;
    QLMSelectionSets selectionSets;
};

// Every schema by class name, over the fixture's sets; byte schemas say so.
struct NamedSchema {
    std::unique_ptr<CPDataStructure> schema;
    CPResourceSet* set = nullptr; // null: the record argument is a record's bytes
    // Length of the buffer to allocate when set is null, such as 252 for an operation; it stays 0
    // for records kept in a set.
    size_t recordSize = 0;
};

// The factories hold no fixture: each gets one when it is called, so a test can give every schema
// a fresh account. The keys have to equal the names in the first column of SchemaFields.tsv, so a
// new schema needs an entry here and its rows there.
inline std::map<std::string, std::function<NamedSchema(SchemaFixture&)>> SchemaFactories()
{
    using F = SchemaFixture;
    // Captured by value in the factories below, as this local is gone by the time they run.
    auto res = [](std::unique_ptr<CPDataStructure> s, CPResourceSet& set) {
        return NamedSchema{std::move(s), &set, 0};
    };
    return {
        {"QLMUserCompteDataStructure", [=](F& f) { return res(std::make_unique<QLMUserCompteDataStructure>(&f.rudavar), f.rudavar); }},
        {"QLMColorDataStructure", [=](F& f) { return res(std::make_unique<QLMColorDataStructure>(&f.colors), f.colors); }},
        {"QLMDeviseDataStructure", [=](F& f) { return res(std::make_unique<QLMDeviseDataStructure>(&f.devises), f.devises); }},
        {"QLMCategorieDataStructure", [=](F& f) { return res(std::make_unique<QLMCategorieDataStructure>(&f.categories, &f.group), f.categories); }},
        {"QLMAffectationDataStructure", [=](F& f) { return res(std::make_unique<QLMAffectationDataStructure>(&f.affectations), f.affectations); }},
        {"QLMPosteDataStructure", [=](F& f) { return res(std::make_unique<QLMPosteDataStructure>(&f.group.postes), f.group.postes); }},
        {"QLMUserModeDataStructure", [=](F& f) { return res(std::make_unique<QLMUserModeDataStructure>(&f.modes), f.modes); }},
        {"QLMModeDataStructure", [=](F& f) { return res(std::make_unique<QLMModeDataStructure>(&f.modes, &f.chequiers, &f.destinations), f.modes); }},
        {"QLMDicoDataStructure", [=](F& f) { return res(std::make_unique<QLMDicoDataStructure>(&f.dico), f.dico); }},
        {"QLMDestinationDataStructure", [=](F& f) { return res(std::make_unique<QLMDestinationDataStructure>(&f.destinations), f.destinations); }},
        {"QLMFilterSetDataStructure", [=](F& f) { return res(std::make_unique<QLMFilterSetDataStructure>(&f.sheets), f.sheets); }},
        {"QLMChequierDataStructure", [=](F& f) { return res(std::make_unique<QLMChequierDataStructure>(&f.chequiers), f.chequiers); }},
        {"QLMTitreDataStructure", [=](F& f) { return res(std::make_unique<QLMTitreDataStructure>(&f.titres), f.titres); }},
        {"QLMOpDataStructure", [](F& f) { return NamedSchema{std::make_unique<QLMOpDataStructure>(&f), nullptr, 252}; }},
        {"QLMOpData207Structure", [](F& f) { return NamedSchema{std::make_unique<QLMOpData207Structure>(&f), nullptr, 252}; }},
        {"QLMSousOpDataStructure", [](F& f) { return NamedSchema{std::make_unique<QLMSousOpDataStructure>(&f), nullptr, 168}; }},
        {"QLMOpCompDataStructure", [](F& f) { return NamedSchema{std::make_unique<QLMOpCompDataStructure>(&f), nullptr, 252}; }},
        {"QLMOpAutoDataStructure", [=](F& f) { return res(std::make_unique<QLMOpAutoDataStructure>(&f.opAutos, f.opAutoSets), f.opAutos); }},
        {"QLMOpPredDataStructure", [=](F& f) { return res(std::make_unique<QLMOpPredDataStructure>(&f.opPreds, f.opAutoSets), f.opPreds); }},
        {"QLMSousOpPredDataStructure", [=](F& f) { return res(std::make_unique<QLMSousOpPredDataStructure>(&f.sousOpPreds, f.opAutoSets), f.sousOpPreds); }},
        {"QLMSimulationDataStructure", [=](F& f) { return res(std::make_unique<QLMSimulationDataStructure>(&f.simulations), f.simulations); }},
        {"QLMLibelleTelDataStructure", [=](F& f) { return res(std::make_unique<QLMLibelleTelDataStructure>(&f.libelles, f.opAutoSets), f.libelles); }},
        {"QLMSelectionDataStructure", [=](F& f) { return res(std::make_unique<QLMSelectionDataStructure>(&f.selections, f.selectionSets), f.selections); }},
        {"QLMTiersDataStructure", [=](F& f) { return res(std::make_unique<QLMTiersDataStructure>(&f.tiers), f.tiers); }},
        {"QLMAffaireDataStructure", [=](F& f) { return res(std::make_unique<QLMAffaireDataStructure>(&f.affaires), f.affaires); }},
        {"QLMTauxTVADataStructure", [=](F& f) { return res(std::make_unique<QLMTauxTVADataStructure>(&f.tva), f.tva); }},
        {"QLMFilterDataStructure", [=](F& f) { return res(std::make_unique<QLMFilterDataStructure>(&f.filters, &f.sheets, f.selectionSets), f.filters); }},
    };
}
