// The lines of the accounting-entries export that an account fills from its
// operations: double-entry lines and receipts-and-expenses lines. Texts are
// length-prefixed Mac Roman; the export keeps them in memory only.
#pragma once

#include "core/CPPString.h"
#include "core/CPTypes.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <string_view>

// The account's number (its first 14 characters) and label.
void CPComptaCompteSet(CPComptaCompte& compte, std::string_view number, std::string_view label);

// An entry line; a new one has empty texts and accounts, zero amounts and
// both dates now. The movement is twice the operation's id (plus one for the
// bank form): ids are unsigned 32-bit, so it takes 64 bits.
struct CPComptaEcriture {
    CPComptaEcriture();

    // Debit and credit exchanged: the line becomes its counter-line.
    void SwapSides();

    CPDate timeStamp = 0;
    int64_t mouvement = 0;
    CPDate date = 0;
    CPPString journal{"", 4};
    CPComptaCompte compte;
    CPPString libelle{"", 255};
    double debit = 0.0;
    double credit = 0.0;
    CPPString devise{"", 3};
    double montantEuro = 0.0;
    CPPString noPiece{"", 14};
    CPPString lettrage{"", 3};
    CPComptaCompte centralisateur;
    CPComptaCompte auxiliaire;
    CPComptaCompte analytique;
};

// A receipts-and-expenses line.
struct CPComptaDepenseRecette {
    CPComptaDepenseRecette();

    CPDate timeStamp = 0;
    int64_t dataId = 0;
    CPDate date = 0;
    CPPString journal{"", 4};
    CPPString libelle{"", 255};
    CPComptaCompte compte;
    double montant = 0.0;
    double montantTva = 0.0;
    double tauxTva = 0.0;
    CPPString nomTauxTva;
    int16_t pourcentage = 0;
    CPPString nomMode;
    CPPString noPiece{"", 14};
    CPComptaCompte compteTiers;
    CPComptaCompte compteAutre;
    bool pointe = false;
    CPDate datePointe = 0;
    CPPString nomTiers;
};
