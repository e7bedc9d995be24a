// One line of a detail list prepared for drawing, copying and printing: the
// row's records read again, the amounts it shows and the text of each of
// its columns.
#pragma once

#include "analyses/QLMDetail.h"
#include "records/Operation.h"
#include "records/OperationRecords.h"
#include "records/QLMRecordServices.h"

// Column ids of the detail lists.
enum : int16_t {
    kDetailColPicto = 1, kDetailColDate = 2, kDetailColDatePointe = 3, kDetailColNote = 4, kDetailColPJ = 5,
    kDetailColCheque = 6, kDetailColLibelle = 7, kDetailColCategorie = 8, kDetailColMode = 9, kDetailColMois = 10,
    kDetailColTauxTva = 11, kDetailColTva = 12, kDetailColHT = 13, kDetailColReleve = 14, kDetailColVirement = 15,
    kDetailColCreation = 16, kDetailColModification = 17, kDetailColQuantite = 18, kDetailColDevise = 19,
    kDetailColMontant = 20, kDetailColDepense = 21, kDetailColRecette = 22, kDetailColStatus = 23,
    kDetailColTiers = 24, kDetailColAffaire = 25, kDetailColTitre = 26, kDetailColSolde = 27,
    kDetailColCompte = 28, kDetailColPourcentageTva = 29, kDetailColAffectation = 30, kDetailColPiece = 31,
    kDetailColTTC = 32,
};

class QLMDetailLine {
public:
    explicit QLMDetailLine(const QLMDetail& detail) : fDetail(detail) {}

    // line is 0-based.
    void Prepare(uint32_t line);
    // At most 255 bytes, Mac Roman.
    void GetCellText(int16_t column, StringPtr out);

    const DetailItem& GetRow() const { return fRow; }
    double GetAmount() const { return fAmount; }
    bool IsCredit() const { return fCredit; }

private:
    void Amount(double value, StringPtr out) const;
    void Name(QLMRecordSetKind set, int16_t id, StringPtr out) const;

    const QLMDetail& fDetail;
    uint32_t fLine = 0;
    DetailItem fRow;
    Operation fOp;
    SousOperation fSousOp;
    double fAmount = 0.0;
    double fTva = 0.0;
    double fHT = 0.0;
    bool fCredit = false;
};
