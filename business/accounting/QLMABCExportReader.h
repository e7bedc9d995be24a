// Another bookkeeping program's text export, read into seven lists.
//
// The file is tab/CR text, one record a line (CR, LF or CR LF), its first
// field the line's key: "C" an account of the other program's chart (bank
// accounts, VAT accounts, fixed-asset, third-party and category accounts by
// heading and number), "AD"/"AT" a scheduled operation, "R", "B", "L", "D"
// and "T" operations, "I" a fixed asset; any other key is passed over. Its
// first field is "#Nom", exactly, or the file is no such export.
//
// Invariants of what the reader gives:
// - texts are the file's bytes (Mac Roman), cut to their limits;
// - a line holding fewer fields than its key uses reads empty ones, never
//   the next line's;
// - names are looked up among the bank accounts read so far: an operation
//   naming a later one has account 0;
// - the last account is always the private one, "Privé", with nothing else.
#pragma once

#include "core/CPDate.h"
#include "core/CPFilePath.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CPStream;

struct ABCCompte {
    std::string name, number;                           // 255 each
    std::string banque, etablissement, guichet, numero, cleRIB; // 31 each
    double solde = 0;                                   // opening balance
};

struct ABCCategorie {
    std::string name, number, family; // 255 each
    bool depense = true;
};

struct ABCTiers {
    std::string name, number;
};

struct ABCTVA {
    std::string name, number;
    double rate = 0;
};

// One (category, amount) pair of an operation line; the category 63 bytes.
struct ABCSplit {
    std::string category;
    double amount = 0;
};

struct ABCOperation {
    uint16_t compte = 0; // 1-based among the accounts; 0: none read so far
    bool virement = false;
    uint16_t cible = 0; // the transfer's target account
    bool bordereau = false, ligne = false;
    CPDate date = 0;
    std::string piece; // 63
    std::string label; // 255
    double total = 0;
    std::array<ABCSplit, 4> splits;
    bool debit = false, pointe = false;
};

struct ABCImmo {
    CPDate dateAchat = 0;
    std::string name;
    double montant = 0, taux = 0, pro = 100;
    bool lineaire = true;
};

struct ABCAutomatique {
    uint16_t compte = 0;
    CPDate first = 0;
    std::string label;  // 63
    std::string text;   // 255
    bool ad = false;
    std::string affectation; // 63: a category or a third party
    bool months = true;
    int16_t periode = 0;
    CPDate end = 0;
};

struct ABCExport {
    std::vector<ABCCompte> comptes;
    std::vector<ABCCategorie> categories;
    std::vector<ABCTiers> tiers;
    std::vector<ABCTVA> tvas;
    std::vector<ABCOperation> operations;
    std::vector<ABCImmo> immos;
    std::vector<ABCAutomatique> automatiques;
    uint16_t prive = 0; // position of "Privé", the last account
};

// The private account's name, in Mac Roman.
inline constexpr const char* kABCPrive = "Priv\x8E";

// Whether the file's first field is exactly "#Nom"; false on any failure.
bool QLMIsABCExportFile(const CPFileSpec& spec);
// Reads the rest of the stream from its marker into out (emptied first).
// Stream failures reach the caller.
void QLMReadABCExport(CPStream& stream, ABCExport& out);
