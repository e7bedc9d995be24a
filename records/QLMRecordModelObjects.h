// The model objects of the reference records of an account or of the group:
// one resource of a set, read and written through the set at every request,
// whose fields are properties under their four-character codes. Categories,
// budget posts and filters also give their years; a filter set its filters;
// an account reference the open state, the file and the open account.
#pragma once

#include "core/CPFilePath.h"
#include "records/QLMOpAutoDataStructure.h"
#include "records/QLMPeriodModelObjects.h"
#include "records/QLMReferenceDataStructures.h"
#include "storage/CPDataStructure.h"
#include "storage/CPModelObject.h"

#include <utility>

constexpr OSType kQLMClassCategorie = CPFourCC("Cate");
constexpr OSType kQLMClassAffectation = CPFourCC("Affe");
constexpr OSType kQLMClassFiltresSet = CPFourCC("FFil");
constexpr OSType kQLMClassFiltre = CPFourCC("Filt");
constexpr OSType kQLMClassPoste = CPFourCC("Post");
constexpr OSType kQLMClassMode = CPFourCC("Mode");
constexpr OSType kQLMClassTitre = CPFourCC("Titr");
constexpr OSType kQLMClassChequier = CPFourCC("Chq ");
constexpr OSType kQLMClassDevise = CPFourCC("Devi");
constexpr OSType kQLMClassOpPred = CPFourCC("OpeP");
constexpr OSType kQLMClassOpAuto = CPFourCC("OpeA");
constexpr OSType kQLMClassSousOpPred = CPFourCC("SOpP");
constexpr OSType kQLMClassCompteRef = CPFourCC("CptA");

constexpr OSType kQLMPropOpen = CPFourCC("open");
constexpr OSType kQLMPropFileSpec = CPFourCC("fspc");
constexpr OSType kQLMPropCompte = CPFourCC("cpte");

// Which record of its set a model object stands for.
struct QLMRecordKey {
    enum class Kind : uint8_t { kNew, kId, kPosition, kName };

    static QLMRecordKey New() { return {Kind::kNew, 0, 0, nullptr}; }
    static QLMRecordKey ById(ResID id) { return {Kind::kId, id, 0, nullptr}; }
    static QLMRecordKey AtPosition(int32_t position) { return {Kind::kPosition, 0, position, nullptr}; }
    static QLMRecordKey Named(ConstStringPtr name) { return {Kind::kName, 0, 0, name}; }

    Kind kind;
    ResID id;
    int32_t position;
    ConstStringPtr name;
};

// The id the key names in the set: a new record is added to the set; a
// position or a name that names no record gives 0.
ResID QLMResolveRecordKey(CPResourceSet* set, const QLMRecordKey& key);
// The same for a member of a parent record's sub-list, the position being
// one of that sub-list.
ResID QLMResolveSubRecordKey(CPResourceSet* set, CPResourceSet* parentSet, ResID parentId, const QLMRecordKey& key);

// Holds a record's schema ahead of the model object that points at it.
template <class Schema>
struct QLMSchemaHolder {
    template <class... Args>
    explicit QLMSchemaHolder(Args&&... args) : fRecordSchema(std::forward<Args>(args)...)
    {
    }
    Schema fRecordSchema;
};

// A resource of a set with its schema.
template <class Schema>
class QLMRecordModelObject : private QLMSchemaHolder<Schema>, public CPResourceModelObject {
public:
    template <class... SchemaArgs>
    QLMRecordModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                         SchemaArgs&&... schemaArgs)
        : QLMSchemaHolder<Schema>(set, std::forward<SchemaArgs>(schemaArgs)...),
          CPResourceModelObject(container, set, QLMResolveRecordKey(set, key), &this->fRecordSchema)
    {
    }
};

// The years of a record ('AnnB', 'AnnD' or 'AnnF'): 65535 of them, by the
// year itself or by its decimal text.
class QLMRecordYears {
public:
    QLMRecordYears(OSType yearClass, QLMPeriodTotals* totaux) : fYearClass(yearClass), fTotaux(totaux) {}

    bool Count(OSType classCode, int32_t& out) const;
    bool ByIndex(CPModelObject* container, ResID id, OSType classCode, int32_t year,
                 std::unique_ptr<CPModelObject>& out) const;
    bool ByName(CPModelObject* container, ResID id, OSType classCode, ConstStringPtr name,
                std::unique_ptr<CPModelObject>& out) const;

private:
    OSType fYearClass;
    QLMPeriodTotals* fTotaux; // not owned
};

class QLMCategorieModelObject : public QLMRecordModelObject<QLMCategorieDataStructure> {
public:
    QLMCategorieModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                            QLMPeriodTotals* totaux, QLMCategoryGroup* group = nullptr);

    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out) override;
    bool GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out) override;

private:
    QLMRecordYears fYears;
};

// A category kept in a parent record's sub-list.
class QLMSubPosteModelObject : private QLMSchemaHolder<QLMCategorieDataStructure>, public CPSubResourceModelObject {
public:
    QLMSubPosteModelObject(CPModelObject* container, CPResourceSet* set, CPResourceSet* parentSet, ResID parentId,
                           const QLMRecordKey& key, QLMPeriodTotals* totaux, QLMCategoryGroup* group = nullptr);

    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out) override;
    bool GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out) override;

private:
    QLMRecordYears fYears;
};

class QLMFiltresSetModelObject : public QLMRecordModelObject<CPResourceStructure> {
public:
    // filtres: the set of filters that the filter sets' sub-lists name.
    QLMFiltresSetModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                             QLMPeriodTotals* totaux, CPResourceSet* filtres);

    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out) override;
    bool GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out) override;

private:
    QLMPeriodTotals* fTotaux; // not owned
    CPResourceSet* fFiltres;  // not owned
};

class QLMFiltreModelObject : private QLMSchemaHolder<CPResourceStructure>, public CPSubResourceModelObject {
public:
    QLMFiltreModelObject(CPModelObject* container, CPResourceSet* filtres, CPResourceSet* parentSet, ResID parentId,
                         const QLMRecordKey& key, QLMPeriodTotals* totaux);

    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out) override;
    bool GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out) override;

private:
    QLMRecordYears fYears;
};

class QLMPosteModelObject : public QLMRecordModelObject<QLMPosteDataStructure> {
public:
    QLMPosteModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                        QLMPeriodTotals* totaux);

    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out) override;
    bool GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out) override;

private:
    QLMRecordYears fYears;
};

class QLMModeModelObject : public QLMRecordModelObject<QLMModeDataStructure> {
public:
    QLMModeModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                       CPResourceSet* chequiers, CPResourceSet* destinations);
};

class QLMUserModeModelObject : public QLMRecordModelObject<QLMUserModeDataStructure> {
public:
    QLMUserModeModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key);
};

class QLMTitreModelObject : public QLMRecordModelObject<QLMTitreDataStructure> {
public:
    QLMTitreModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key);
};

class QLMChequierModelObject : public QLMRecordModelObject<QLMChequierDataStructure> {
public:
    QLMChequierModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key);
};

class QLMDeviseModelObject : public QLMRecordModelObject<QLMDeviseDataStructure> {
public:
    QLMDeviseModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key);
};

class QLMOpPredModelObject : public QLMRecordModelObject<QLMOpPredDataStructure> {
public:
    QLMOpPredModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                         const QLMOpAutoSets& sets);
};

class QLMOpAutoModelObject : public QLMRecordModelObject<QLMOpAutoDataStructure> {
public:
    QLMOpAutoModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                         const QLMOpAutoSets& sets);
};

class QLMSousOpPredModelObject : public QLMRecordModelObject<QLMSousOpPredDataStructure> {
public:
    QLMSousOpPredModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                             const QLMOpAutoSets& sets);
};

// A stand-in that the caller owns for an object that it must not delete:
// every request goes to the object, whose GetModelObject it answers.
class QLMSharedModelObject : public CPModelObject {
public:
    explicit QLMSharedModelObject(CPModelObject& target) : fTarget(target) {}

    CPModelObject* GetModelObject() override { return fTarget.GetModelObject(); }
    CPModelObject* GetContainer() override { return fTarget.GetContainer(); }
    StringPtr GetName(StringPtr out) override { return fTarget.GetName(out); }
    bool GetUniqueID(int32_t& out) override { return fTarget.GetUniqueID(out); }
    bool GetIndex(int32_t& out) override { return fTarget.GetIndex(out); }
    bool CountElements(OSType c, int32_t& out) override { return fTarget.CountElements(c, out); }
    bool GetElementByIndex(OSType c, int32_t n, std::unique_ptr<CPModelObject>& out) override
    {
        return fTarget.GetElementByIndex(c, n, out);
    }
    bool GetElementByName(OSType c, ConstStringPtr name, std::unique_ptr<CPModelObject>& out) override
    {
        return fTarget.GetElementByName(c, name, out);
    }
    bool SetPropertyValue(OSType p, const CPModelValue& v) override { return fTarget.SetPropertyValue(p, v); }
    bool GetPropertyValue(OSType p, CPModelValue& v) override { return fTarget.GetPropertyValue(p, v); }
    bool GetPropertyObject(OSType p, std::unique_ptr<CPModelObject>& out) override
    {
        return fTarget.GetPropertyObject(p, out);
    }
    bool CreateElement(OSType c, std::unique_ptr<CPModelObject>& out) override { return fTarget.CreateElement(c, out); }
    bool Delete() override { return fTarget.Delete(); }

private:
    CPModelObject& fTarget;
};

// What an account reference asks of its group, by the reference's 1-based
// position among the group's accounts.
class QLMCompteRefGroup {
public:
    virtual ~QLMCompteRefGroup() = default;
    // The open account's own model object (not owned), or null when closed.
    virtual CPModelObject* FindOpenCompte(int16_t position) = 0;
    virtual bool GetCompteFileSpec(int16_t position, CPFileSpec& out) = 0;
};

class QLMCompteRefModelObject : public QLMRecordModelObject<QLMUserCompteDataStructure> {
public:
    QLMCompteRefModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                            QLMCompteRefGroup* group);

    // 'fspc' gives the file's path as UTF-8 text.
    bool GetPropertyValue(OSType property, CPModelValue& value) override;
    // 'cpte' hands out a stand-in of the open account's own model object.
    bool GetPropertyObject(OSType property, std::unique_ptr<CPModelObject>& out) override;

private:
    QLMCompteRefGroup* fGroup; // not owned
};
