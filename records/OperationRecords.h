// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/CPRecordHeaderRecords.h"

struct CompteInfos : CPRecordBytes<382> {
    static constexpr CPField<CompteDataHeader> header{0};
    static constexpr CPField<uint8_t> fileVersion{18};
    static constexpr CPField<uint8_t> creatorAppVersion{19};
    static constexpr CPField<uint8_t> modificationAppVersion{20};
    static constexpr CPField<uint8_t> crypt{21};
    static constexpr CPText<256> passWord{22};
    static constexpr CPField<MontantSet> report{278};
    static constexpr CPField<MontantSet> total{302};
    static constexpr CPField<TvaMontant> tvaTotaux{326};
    static constexpr CPField<uint16_t> autoIncrement{342};
    static constexpr CPField<uint16_t> nbOfOperations{344};
    static constexpr CPField<uint8_t> autoGenerate{346};
    static constexpr CPField<uint8_t> linked{347};
    static constexpr CPField<int16_t> linkID{348};
    static constexpr CPField<uint8_t> compteTVA{350};
    static constexpr CPField<uint8_t> compteTitres{351};
    static constexpr CPField<CPDate> historiqueDate{352};
    static constexpr CPField<int32_t> historiqueOffset{356};
    static constexpr CPField<DeviseCode> devise{360};
    static constexpr CPField<uint8_t> reload{364};
    static constexpr CPField<CPDate> lastReloadDate{366};
    static constexpr CPField<CPDate> reserved{370};
    static constexpr CPField<uint8_t> converted{374};
    static constexpr CPField<uint8_t> typeOfCompte{375};
    static constexpr CPField<CPDate> lockDate{376};
    static constexpr CPField<uint8_t> compteNoPiece{380};
};
static_assert(sizeof(CompteInfos) == 382);
extern const CPRecordLayout kCompteInfosLayout;
void InitCompteInfos(CompteInfos& record);
void CompteInfosToFormat(CompteInfos& record, const CPDataFormat* format);
void CompteInfosFromFormat(CompteInfos& record, const CPDataFormat* format);
void FlipCompteInfos(CompteInfos& record);

struct Operation : CPRecordBytes<252> {
    static constexpr CPField<CompteDataHeader> header{0};
    static constexpr CPField<CPDate> date{18};
    static constexpr CPText<100> libelle{22};
    static constexpr CPField<uint8_t> fictive{122};
    static constexpr CPField<double> montant{124};
    static constexpr CPField<int16_t> tva{132};
    static constexpr CPField<double> montantTva{134};
    static constexpr CPField<int16_t> sousOpsNbr{142};
    static constexpr CPField<double> montantSousOp{144};
    static constexpr CPField<int16_t> mode{152};
    static constexpr CPText<8> noCheque{154};
    static constexpr CPField<int16_t> categorie{162};
    static constexpr CPField<int16_t> mois{164};
    static constexpr CPField<uint8_t> status{166};
    static constexpr CPField<CPDate> datePointe{168};
    static constexpr CPText<6> releve{172};
    static constexpr CPField<uint8_t> isATitre{178};
    static constexpr CPField<int16_t> titre{180};
    static constexpr CPField<double> quantity{182};
    static constexpr CPField<int16_t> virementId{190};
    static constexpr CPField<int32_t> virementKey{192};
    static constexpr CPField<int32_t> virementTargetKey{196};
    static constexpr CPField<int16_t> note{200};
    static constexpr CPField<int16_t> pj{202};
    static constexpr CPField<double> montantTvaSousOp{204};
    static constexpr CPField<int16_t> tiers{212};
    static constexpr CPField<int16_t> affaire{214};
    static constexpr CPField<DeviseCode> deviseOrigine{216};
    static constexpr CPField<double> montantOrigine{220};
    static constexpr CPField<int32_t> facture{228};
    static constexpr CPField<int16_t> affectation{232};
    static constexpr CPField<int16_t> automatique{234};
    static constexpr CPText<13> noPiece{236};
    static constexpr CPField<uint16_t> pourcentagePerso{250};
};
static_assert(sizeof(Operation) == 252);
extern const CPRecordLayout kOperationLayout;
void InitOperation(Operation& record);
void OperationToFormat(Operation& record, const CPDataFormat* format);
void OperationFromFormat(Operation& record, const CPDataFormat* format);
void FlipOperation(Operation& record);

struct SousOperation : CPRecordBytes<168> {
    static constexpr CPField<CompteDataHeader> header{0};
    static constexpr CPField<uint16_t> operation{18};
    static constexpr CPText<100> libelle{20};
    static constexpr CPField<double> montant{120};
    static constexpr CPField<int16_t> tva{128};
    static constexpr CPField<double> montantTva{130};
    static constexpr CPField<int16_t> categorie{138};
    static constexpr CPField<int16_t> mois{140};
    static constexpr CPField<uint8_t> pieceJointe{142};
    static constexpr CPField<int16_t> tiers{144};
    static constexpr CPField<int16_t> affaire{146};
    static constexpr CPField<DeviseCode> deviseOrigine{148};
    static constexpr CPField<double> montantOrigine{152};
    static constexpr CPField<int16_t> affectation{160};
    static constexpr CPField<int16_t> note{162};
    static constexpr CPField<int16_t> pj{164};
    static constexpr CPField<uint16_t> pourcentagePerso{166};
};
static_assert(sizeof(SousOperation) == 168);
extern const CPRecordLayout kSousOperationLayout;
void InitSousOperation(SousOperation& record);
void SousOperationToFormat(SousOperation& record, const CPDataFormat* format);
void SousOperationFromFormat(SousOperation& record, const CPDataFormat* format);
void FlipSousOperation(SousOperation& record);
