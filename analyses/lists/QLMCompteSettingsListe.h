// The account's settings lists: payment modes, cheque books, automatic and
// predefined operations, predefined sub-operations, transfer destinations,
// bank labels, saved selections, dictionary, securities, deals, third
// parties and VAT rates. Each is one object of three parts: the record
// schema of the account's set, a provider over the set and that schema
// (with the set's hand-kept order "Tri"), and the account's data viewer,
// which keeps the list's sort record and column layout in the account and
// writes them back when the list goes. A list adds only what is its own
// (from the member and column tables): the columns of a new list, the path
// column of the destinations, the detail window of a line's record and the
// quote update of the securities. Texts from other sets and paths are
// computed each time a cell is drawn.
#pragma once

#include "account/QLMCompteDataViewer.h"
#include "ui/dataviewer/CPDataViewerResourceProvider.h"

#include <memory>

class CPDataStructure;
class CPWindow;
class QLMDetailFilter;

// The detail list of a line's record.
enum class QLMCompteSettingsDetail : uint8_t { kNone, kMode, kChequier, kAutomatique, kAffaire, kTiers, kTauxTVA };

// One list: its set's type, the ids of its page setup (also its display's
// lower-pane record), sort record and column layout, its line detail and
// the column its view draws as a group colour (0: none).
struct QLMCompteSettingsMember {
    ResType type;
    ResID pageSetupId;
    ResID sortId;
    ResID layoutId;
    QLMCompteSettingsDetail detail;
    CPListHeaderColumnID colorColumn;
};

// A column of a new list that is shown or has its own width (0: the
// provider's) or alignment (-1: the provider's).
struct QLMCompteSettingsColumn {
    ResType type;
    CPListHeaderColumnID column;
    bool shown;
    uint16_t width;
    int8_t align;
};

extern const QLMCompteSettingsMember kQLMCompteSettingsMembers[];
extern const size_t kQLMCompteSettingsMemberCount;
extern const QLMCompteSettingsColumn kQLMCompteSettingsColumns[];
extern const size_t kQLMCompteSettingsColumnCount;

// Null for a type that no list shows.
const QLMCompteSettingsMember* QLMFindCompteSettingsMember(ResType type);

// The first part: the account's set of the type and its schema (with the
// account's sets in which it reads the names of linked records).
class QLMCompteSettingsSchema {
public:
    ~QLMCompteSettingsSchema();
    QLMCompteSettingsSchema(const QLMCompteSettingsSchema&) = delete;
    QLMCompteSettingsSchema& operator=(const QLMCompteSettingsSchema&) = delete;

    CPDataStructure& GetSchema() const { return *fSchema; }

protected:
    // Throws when the account has no such set.
    QLMCompteSettingsSchema(QLMCompte& compte, ResType type);

    CPResourceSet& GetSchemaSet() const { return *fSet; }

private:
    CPResourceSet* fSet = nullptr;
    std::unique_ptr<CPDataStructure> fSchema;
};

// The provider over the set, with the list's columns.
class QLMCompteSettingsProvider : public QLMCompteSettingsSchema, public CPDataViewerResourceProvider {
public:
    static constexpr CPListHeaderColumnID kPathColumn = 2;

    QLMCompteSettingsProvider(QLMCompte& compte, ResType type);

    // The destinations' path column after the provider's.
    int16_t CountColumns() override;
    CPListHeaderColumnID GetColumnId(int16_t position) override;
    bool GetColumnIndex(CPListHeaderColumnID id, int16_t& position) override;
    StringPtr GetColumnTitle(CPListHeaderColumnID id, StringPtr out) override;
    // The provider's description with the shown flag, width and alignment of a new list.
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override;
    // The destination's file path, "?" when it cannot be found without asking.
    StringPtr GetCellText(int32_t index, CPListHeaderColumnID column, StringPtr out) override;

    const QLMCompteSettingsMember& GetMember() const { return fMember; }
    QLMCompte& GetListCompte() const { return fListCompte; }
    // The detail filter of the record at a 1-based position, its balance shown; null without one.
    QLMDetailFilter* MakeRecordDetail(int32_t position);

private:
    bool HasPathColumn() const;

    QLMCompte& fListCompte;
    const QLMCompteSettingsMember& fMember;
};

// The list: the provider and the account's viewer over it.
class QLMCompteSettingsListe : public QLMCompteSettingsProvider, public QLMCompteDataViewer {
public:
    static constexpr CPCommandID kUpdateQuotes = 3203;

    QLMCompteSettingsListe(QLMCompte& compte, ResType type);
    ~QLMCompteSettingsListe() override;

    // Once the views exist: the provider and the schema set on the viewer
    // (neither owned), the viewer opened on the window, lines draggable.
    virtual void AttachWindow(CPWindow* window);
    // Both the provider's and the viewer's question.
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override;
    // The securities' quote update (always enabled), then the account viewer's.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // The record's detail window, for the lists that have one.
    void OpenItemAt(uint32_t index) override;
    bool OpensItems() const override { return GetMember().detail != QLMCompteSettingsDetail::kNone; }
    // The set's label.
    StringPtr GetLabel(StringPtr out) { return CPDataViewerResourceProvider::GetName(out); }
    CPResourceSet& GetSet() const { return GetResourceSet(); }
};

// One list by the type of its set.
template <ResType Type>
class QLMCompteSettingsListe_T : public QLMCompteSettingsListe {
public:
    explicit QLMCompteSettingsListe_T(QLMCompte& compte) : QLMCompteSettingsListe(compte, Type) {}
};

using QLMCompteModesListe = QLMCompteSettingsListe_T<CPFourCC("MODE")>;
using QLMCompteChequiersListe = QLMCompteSettingsListe_T<CPFourCC("CHQS")>;
using QLMCompteOpAutosListe = QLMCompteSettingsListe_T<CPFourCC("AUTO")>;
using QLMCompteOpPredsListe = QLMCompteSettingsListe_T<CPFourCC("PDEF")>;
using QLMRudavaRousOpPredsListe = QLMCompteSettingsListe_T<CPFourCC("SPDF")>;
using QLMCompteDestinationsListe = QLMCompteSettingsListe_T<CPFourCC("DEST")>;
using QLMCompteLibelleBancaireListe = QLMCompteSettingsListe_T<CPFourCC("LIBM")>;
using QLMRudavaRelectionsListe = QLMCompteSettingsListe_T<CPFourCC("SEL ")>;
using QLMCompteDicoListe = QLMCompteSettingsListe_T<CPFourCC("TIER")>;
using QLMCompteTitresListe = QLMCompteSettingsListe_T<CPFourCC("TITR")>;
using QLMCompteAffairesListe = QLMCompteSettingsListe_T<CPFourCC("AFFA")>;
using QLMCompteTiersListe = QLMCompteSettingsListe_T<CPFourCC("CLFO")>;
using QLMCompteTauxTVAListe = QLMCompteSettingsListe_T<CPFourCC("TVA ")>;
