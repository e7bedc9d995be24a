// The criteria the sales documents' selection dialog offers, in its list's
// order, with their names and comparison menus; generated from
// business/invoicing/tables/QLMFacturesSelCriteria.tsv.
#pragma once

#include <array>
#include <cstdint>

enum class QLMFacturesCriterion : uint8_t {
    kDate, kNumero, kLibelle, kReference, kEtat, kDateDevis, kNoDevis, kDateBL, kNoBL, kDateFacture,
    kNoFacture, kHt, kTtc, kEcheance, kSolde, kSoldee, kRelances, kMois, kTiers, kModes, kAffectations,
    kAffaires
};

struct QLMFacturesCriterionRow {
    int16_t list;
    int16_t index;
    QLMFacturesCriterion role;
    int16_t menu;
};

extern const std::array<QLMFacturesCriterionRow, 22> kQLMFacturesCriteria;
