// The fields the apply-to command writes into every selected row: the list
// fills each value the selection has in common (its flag set), the dialog
// sets the flags of the fields to change with their new values, and the
// action writes the flagged ones.
#pragma once

#include "core/CPTypes.h"

struct QLMOpApplyParams {
    bool useLibelle = false;
    Str255 libelle = {0};
    bool useType = false;
    uint8_t type = 0; // 0 expense, 1 income
    bool useStatus = false;
    uint8_t status = 0;
    bool useMode = false;
    ResID mode = 0;
    bool useTva = false;
    ResID tva = 0;
    bool useDate = false;
    CPDate date = 0;
    bool useDatePointe = false;
    CPDate datePointe = 0;
    bool useReleve = false;
    unsigned char releve[6] = {0};
    bool useCategorie = false;
    ResID categorie = 0;
    bool useAffectation = false;
    ResID affectation = 0;
    bool useMois = false;
    int16_t mois = 0;
    bool useVirement = false;
    ResID virement = 0;
    bool useTiers = false;
    ResID tiers = 0;
    bool useAffaire = false;
    ResID affaire = 0;
};
