// The account block of the XMD exchange form, shared by its writer and its
// reader: the settings keys in the order they are written, the eighteen
// resource sections with their schemas, and the text pieces of notes.
#pragma once

#include "account/QLMCompte.h"
#include "records/CategorieRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "records/UserCompteRecords.h"
#include "records/QLMSchemaServices.h"
#include "storage/CPDataStructureRecordSchema.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

// Fresh copies of every settings record the block carries.
struct QLMCompteXMDSettings {
    QLMCompteXMDSettings();

    uint8_t type = 0;
    bool hasDevise = false;
    DeviseCode devise;
    MontantSet report;
    QLMUserAddress address;
    QLMCompteBanqueInfos banque;
    RemiseInfos remise;
    QLMCompteDefaultValues defaults;
    QLMCompteListPrefs list; // only its three entry flags travel
    QLMComptePointagePrefs pointage;
    QLMCompteEcheancierPrefs echeancier;
    CPDate lockDate = 0;
    QLMImportComptableInfos importInfos;
    QLMExportComptableInfos exportInfos;
};

enum class QLMXMDForm : uint8_t {
    kText, kByte, kShort, kAmount, kBool, kDate, kThreshold,
    // Read and written by the account itself.
    kName, kType, kPassword, kDevise, kTva, kTitres, kAuto, kNoPiece,
};

struct QLMXMDKey {
    const char* tag;
    QLMXMDForm form;
    // Which record of the settings and where in it; size is a text's room.
    enum Record : uint8_t { kNone, kReport, kAddress, kBanque, kRemise, kDefaults, kList, kPointage, kEcheancier,
                            kLock, kImport, kExport } record;
    uint16_t offset;
    uint16_t size;
    uint16_t flagOffset; // a threshold's flag
};

// The 88 keys in their written order.
std::span<const QLMXMDKey> QLMCompteXMDKeys();
const QLMXMDKey* QLMFindXMDKey(ConstStringPtr tag);
unsigned char* QLMXMDKeyPlace(QLMCompteXMDSettings& settings, const QLMXMDKey& key);

// One resource section: its tag, the account's set, and its schema (null
// when the account keeps no such set).
struct QLMXMDSection {
    ResType type = 0;
    CPResourceSet* set = nullptr;
    std::unique_ptr<CPDataStructure> schema;
    std::unique_ptr<CPDataStructureRecordSchema> form; // the schema as the XMD layer takes it
};
// The eighteen sections in their written order, bound to the account's sets.
std::vector<QLMXMDSection> QLMMakeXMDSections(QLMCompte& compte);
// The schema of one section tag; false when the tag names none. Without a
// set the schema is made only when asked (the table script needs no records).
bool QLMMakeXMDSection(QLMCompte& compte, ResType type, QLMXMDSection& out, bool withoutSet = false);

// A note's raw text cut into pieces of 200 characters or a little more (an
// escape is never split).
std::vector<std::string> QLMCutNotePieces(std::string_view text);

// The account's sets by kind, for the operation schemas.
class QLMCompteKindSets : public QLMCompteSets {
public:
    explicit QLMCompteKindSets(QLMCompte* compte) : fCompte(compte) {}
    CPResourceSet* GetRecordSet(QLMRecordSetKind kind) override { return fCompte ? fCompte->GetKindSet(kind) : nullptr; }

private:
    QLMCompte* fCompte; // not owned; null answers no set
};
