// One row of a receipts-and-payments line on one of its accounts: the line's
// fields repeated on its bank, third party and own account in turn.
#pragma once

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPTypes.h"
#include "records/QLMExportComptableInfos.h"

// A new row is dated today, its account empty.
struct CPComptaDepenseRecetteRow {
    CPComptaDepenseRecetteRow() : date(CPGetCurrentDate()) { CPComptaCompteClear(compte); }

    int64_t mouvement = 0;
    CPDate date;
    CPPString journal{"", 4};
    CPPString libelle{"", 255};
    CPComptaCompte compte;
    double montant = 0.0;
    double montantTva = 0.0;
    double tauxTva = 0.0;
    CPPString nomTauxTva;
    int16_t pourcentage = 100;
    CPPString nomMode;
    CPPString noPiece{"", 14};
    bool pointe = false;
};
