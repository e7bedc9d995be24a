// A selection of sales documents: up to 23 criteria that the invoice
// selection dialog fills in and the group's 'FSEL' set keeps. The record
// owns its four lists of resource ids (payment modes, third parties, deals,
// allocations); in the group file those slots hold zeros, never pointers.
#pragma once

#include "records/FactureHeader.h"

#include "core/CPHandle.h"
#include "records/CPRecordLayout.h"

struct CPDataFormat;
class QLMUserPreferences;

struct QLMFacturesSelMask : CPRecordBytes<872> {
    static constexpr CPField<int16_t> version{0};
    // 1000 "Date", 1001 "Numero", 1002 the label.
    static constexpr CPField<int16_t> dateMode{2};
    static constexpr CPText<33> dateMin{4};
    static constexpr CPText<33> dateMax{37};
    static constexpr CPField<int16_t> numeroMode{70};
    static constexpr CPText<13> numeroMin{72};
    static constexpr CPText<13> numeroMax{85};
    static constexpr CPField<int16_t> libelleMode{98};
    static constexpr CPField<uint8_t> libelleFlag{100};
    static constexpr CPText<256> libelle{101};
    // 1003 the states kept (quote, delivery note, invoice); 1022 the second state's values.
    static constexpr CPFieldArray<uint8_t, 3> etats{357};
    static constexpr CPFieldArray<uint8_t, 3> etats2{360};
    // 1004 to 1009: the date and the number of each stage.
    static constexpr CPField<int16_t> dateDevisMode{364};
    static constexpr CPText<33> dateDevisMin{366};
    static constexpr CPText<33> dateDevisMax{399};
    static constexpr CPField<int16_t> noDevisMode{432};
    static constexpr CPText<13> noDevisMin{434};
    static constexpr CPText<13> noDevisMax{447};
    static constexpr CPField<int16_t> dateBLMode{460};
    static constexpr CPText<33> dateBLMin{462};
    static constexpr CPText<33> dateBLMax{495};
    static constexpr CPField<int16_t> noBLMode{528};
    static constexpr CPText<13> noBLMin{530};
    static constexpr CPText<13> noBLMax{543};
    static constexpr CPField<int16_t> dateFactureMode{556};
    static constexpr CPText<33> dateFactureMin{558};
    static constexpr CPText<33> dateFactureMax{591};
    static constexpr CPField<int16_t> noFactureMode{624};
    static constexpr CPText<13> noFactureMin{626};
    static constexpr CPText<13> noFactureMax{639};
    // 1010 "Référence", 1011 "Total HT", 1012 "Total TTC", 1013 "Echéance", 1014 "Solde".
    static constexpr CPText<14> reference{652};
    static constexpr CPField<int16_t> htMode{666};
    static constexpr CPField<double> htMin{672};
    static constexpr CPField<double> htMax{680};
    static constexpr CPField<int16_t> ttcMode{688};
    static constexpr CPField<double> ttcMin{696};
    static constexpr CPField<double> ttcMax{704};
    static constexpr CPField<int16_t> echeanceMode{712};
    static constexpr CPText<33> echeanceMin{714};
    static constexpr CPText<33> echeanceMax{747};
    static constexpr CPField<int16_t> soldeMode{780};
    static constexpr CPField<double> soldeMin{784};
    static constexpr CPField<double> soldeMax{792};
    // 1015 "Soldée": settled kept, not settled kept.
    static constexpr CPField<uint8_t> soldee{800};
    static constexpr CPField<uint8_t> nonSoldee{801};
    // 1016 "Nbr relances", integers held in 64-bit slots.
    static constexpr CPField<int16_t> relancesMode{802};
    static constexpr CPField<int64_t> relancesMin{808};
    static constexpr CPField<int64_t> relancesMax{816};
    // 1017 "Mois".
    static constexpr CPFieldArray<uint8_t, 12> mois{824};
    // 1020, 1018, 1019, 1021.
    static constexpr CPField<Handle> modes{840};
    static constexpr CPField<Handle> tiers{848};
    static constexpr CPField<Handle> affaires{856};
    static constexpr CPField<Handle> affectations{864};
    static constexpr CPField<Handle> kLists[] = {modes, tiers, affaires, affectations};

    // Every criterion at its default, no lists.
    static void Init(QLMFacturesSelMask& mask);
    // Frees the lists that exist.
    static void Dispose(QLMFacturesSelMask& mask);
    // Every field of other, with a fresh copy of each list; the lists mask
    // held before are freed.
    static void CopyFrom(QLMFacturesSelMask& mask, const QLMFacturesSelMask& other);
    // The record as the group file holds it, and back: texts in the file's
    // characters, 16-bit fields in its byte order, the two reminder counts as
    // big-endian 32-bit values, the list slots zero.
    static void FlipToFile(QLMFacturesSelMask& mask, const CPDataFormat& format);
    static void FlipFromFile(QLMFacturesSelMask& mask, const CPDataFormat& format);

    // The criteria stream of the selection, its lists named through the
    // group's sets, in a new handle (out, the caller's); false on failure.
    static bool WriteCriteria(const QLMFacturesSelMask& mask, Handle& out, const CPDataFormat& format,
                              const QLMUserPreferences& group);
    // The selection rebuilt from a stream (its lists freed first); false,
    // mask unchanged, on a stream of another version or a damaged header.
    static bool ReadCriteria(QLMFacturesSelMask& mask, Handle stream, const CPDataFormat& format,
                             const QLMUserPreferences& group);
};
static_assert(sizeof(QLMFacturesSelMask) == 872);

// Whether a sales document passes every criterion of a selection's stream;
// a stream that fails its check lets nothing pass. Third parties, deals,
// payment modes and allocations are compared by their names in the group's
// sets (an empty name: documents without one), or by id.
bool MatchesFacturesSelection(const QLMUserPreferences& group, const FactureHeader& document, Handle stream,
                              const CPDataFormat& format);
