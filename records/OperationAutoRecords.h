// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

struct OperationAuto : CPRecordBytes<572> {
    static constexpr CPField<CPDate> next{0};
    static constexpr CPField<uint16_t> nextDay{4};
    static constexpr CPField<int16_t> periode{6};
    static constexpr CPField<uint8_t> periodeUnit{8};
    static constexpr CPField<int32_t> monthFilter{10};
    static constexpr CPField<uint8_t> hasDateLimit{14};
    static constexpr CPField<CPDate> dateLimit{16};
    static constexpr CPField<uint8_t> hasNbrLimit{20};
    static constexpr CPField<int16_t> numberLimit{22};
    static constexpr CPField<int16_t> number{24};
    static constexpr CPField<uint8_t> createBefore{26};
    static constexpr CPField<int16_t> before{28};
    static constexpr CPField<uint8_t> beforeUnit{30};
    static constexpr CPText<256> libelle{32};
    static constexpr CPField<uint8_t> debCred{288};
    static constexpr CPText<256> montant{290};
    static constexpr CPField<int16_t> tva{546};
    static constexpr CPField<int16_t> mode{548};
    static constexpr CPField<int16_t> categorie{550};
    static constexpr CPField<int16_t> mois{552};
    static constexpr CPField<int16_t> sousOpsID{554};
    static constexpr CPField<int16_t> placementEmpruntID{556};
    static constexpr CPField<uint8_t> fictive{558};
    static constexpr CPField<int16_t> tiers{560};
    static constexpr CPField<int16_t> affaire{562};
    static constexpr CPField<int16_t> virement{564};
    static constexpr CPField<int16_t> affectation{566};
    static constexpr CPField<uint8_t> doNotConvert{568};
    static constexpr CPField<int16_t> virementDestID{570};
};
static_assert(sizeof(OperationAuto) == 572);
extern const CPRecordLayout kOperationAutoLayout;
void InitOperationAuto(OperationAuto& record);
void OperationAutoToFormat(OperationAuto& record, const CPDataFormat* format);
void OperationAutoFromFormat(OperationAuto& record, const CPDataFormat* format);
void FlipOperationAuto(OperationAuto& record);

struct GenerateAuto : CPRecordBytes<266> {
    static constexpr CPField<uint8_t> toBeDeleted{0};
    static constexpr CPField<CPDate> dateEngage{2};
    static constexpr CPField<uint8_t> confirmation{6};
    static constexpr CPField<int16_t> dataID{8};
    static constexpr CPText<256> libelle{10};
};
static_assert(sizeof(GenerateAuto) == 266);
extern const CPRecordLayout kGenerateAutoLayout;
void InitGenerateAuto(GenerateAuto& record);
void GenerateAutoToFormat(GenerateAuto& record, const CPDataFormat* format);
void GenerateAutoFromFormat(GenerateAuto& record, const CPDataFormat* format);
void FlipGenerateAuto(GenerateAuto& record);

struct OpPredefinie : CPRecordBytes<542> {
    static constexpr CPText<256> libelle{0};
    static constexpr CPField<uint8_t> debCred{256};
    static constexpr CPField<uint8_t> askForMontant{257};
    static constexpr CPText<256> montant{258};
    static constexpr CPField<uint8_t> fictive{514};
    static constexpr CPField<int16_t> tva{516};
    static constexpr CPField<uint8_t> askForDate{518};
    static constexpr CPField<CPDate> date{520};
    static constexpr CPField<uint8_t> status{524};
    static constexpr CPField<int16_t> mode{526};
    static constexpr CPField<int16_t> categorie{528};
    static constexpr CPField<int16_t> mois{530};
    static constexpr CPField<int16_t> sousOpsID{532};
    static constexpr CPField<int16_t> tiers{534};
    static constexpr CPField<int16_t> affaire{536};
    static constexpr CPField<int16_t> virement{538};
    static constexpr CPField<int16_t> affectation{540};
};
static_assert(sizeof(OpPredefinie) == 542);
extern const CPRecordLayout kOpPredefinieLayout;
void InitOpPredefinie(OpPredefinie& record);
void OpPredefinieToFormat(OpPredefinie& record, const CPDataFormat* format);
void OpPredefinieFromFormat(OpPredefinie& record, const CPDataFormat* format);
void FlipOpPredefinie(OpPredefinie& record);

struct SousOpPredefinie : CPRecordBytes<534> {
    static constexpr CPText<256> libelle{0};
    static constexpr CPField<uint8_t> debCred{256};
    static constexpr CPField<uint8_t> askForMontant{257};
    static constexpr CPText<256> montant{258};
    static constexpr CPField<int16_t> tva{514};
    static constexpr CPField<uint8_t> opCategorie{516};
    static constexpr CPField<int16_t> categorie{518};
    static constexpr CPField<int16_t> mois{520};
    static constexpr CPField<uint8_t> opTiers{522};
    static constexpr CPField<int16_t> tiers{524};
    static constexpr CPField<uint8_t> opAffaire{526};
    static constexpr CPField<int16_t> affaire{528};
    static constexpr CPField<uint8_t> opTva{530};
    static constexpr CPField<uint8_t> opAffectation{531};
    static constexpr CPField<int16_t> affectation{532};
};
static_assert(sizeof(SousOpPredefinie) == 534);
extern const CPRecordLayout kSousOpPredefinieLayout;
void InitSousOpPredefinie(SousOpPredefinie& record);
void SousOpPredefinieToFormat(SousOpPredefinie& record, const CPDataFormat* format);
void SousOpPredefinieFromFormat(SousOpPredefinie& record, const CPDataFormat* format);
void FlipSousOpPredefinie(SousOpPredefinie& record);

struct Simulation : CPRecordBytes<546> {
    static constexpr CPField<uint8_t> type{0};
    static constexpr CPField<uint8_t> enabled{1};
    static constexpr CPField<int16_t> resID{2};
    static constexpr CPField<CPDate> next{4};
    static constexpr CPField<uint16_t> nextDay{8};
    static constexpr CPField<int16_t> periode{10};
    static constexpr CPField<uint8_t> periodeUnit{12};
    static constexpr CPField<int32_t> monthFilter{14};
    static constexpr CPField<uint8_t> hasDateLimit{18};
    static constexpr CPField<CPDate> dateLimit{20};
    static constexpr CPField<uint8_t> hasNbrLimit{24};
    static constexpr CPField<int16_t> numberLimit{26};
    static constexpr CPField<int16_t> number{28};
    static constexpr CPText<256> libelle{30};
    static constexpr CPField<uint8_t> debCred{286};
    static constexpr CPText<256> montant{288};
    static constexpr CPField<int16_t> placementEmpruntID{544};
};
static_assert(sizeof(Simulation) == 546);
extern const CPRecordLayout kSimulationLayout;
void InitSimulation(Simulation& record);
void SimulationToFormat(Simulation& record, const CPDataFormat* format);
void SimulationFromFormat(Simulation& record, const CPDataFormat* format);
void FlipSimulation(Simulation& record);

struct PlacementEmprunt : CPRecordBytes<54> {
    static constexpr CPField<uint8_t> type{0};
    static constexpr CPField<double> montant{2};
    static constexpr CPField<uint8_t> montantType{10};
    static constexpr CPField<double> taux{12};
    static constexpr CPField<uint8_t> tauxUnit{20};
    static constexpr CPField<int32_t> duree{22};
    static constexpr CPField<uint8_t> dureeUnit{26};
    static constexpr CPField<double> frais{28};
    static constexpr CPField<double> assurance{36};
    static constexpr CPField<uint8_t> assuranceType{44};
    static constexpr CPField<double> resultat{46};
};
static_assert(sizeof(PlacementEmprunt) == 54);
extern const CPRecordLayout kPlacementEmpruntLayout;
void InitPlacementEmprunt(PlacementEmprunt& record);
void PlacementEmpruntToFormat(PlacementEmprunt& record, const CPDataFormat* format);
void PlacementEmpruntFromFormat(PlacementEmprunt& record, const CPDataFormat* format);
void FlipPlacementEmprunt(PlacementEmprunt& record);

struct TitreSplit : CPRecordBytes<8> {
    static constexpr CPField<CPDate> date{0};
    static constexpr CPField<int16_t> from{4};
    static constexpr CPField<int16_t> to{6};
};
static_assert(sizeof(TitreSplit) == 8);
extern const CPRecordLayout kTitreSplitLayout;
void InitTitreSplit(TitreSplit& record);
void TitreSplitToFormat(TitreSplit& record, const CPDataFormat* format);
void TitreSplitFromFormat(TitreSplit& record, const CPDataFormat* format);
void FlipTitreSplit(TitreSplit& record);

struct Titre : CPRecordBytes<136> {
    static constexpr CPText<11> codeSICOVAM{0};
    static constexpr CPField<double> initialQuantity{12};
    static constexpr CPField<double> initialSolde{20};
    static constexpr CPField<double> initialPAMP{28};
    static constexpr CPField<double> coursAchat{36};
    static constexpr CPField<double> coursVente{44};
    static constexpr CPField<CPDate> dateMAJ{52};
    static constexpr CPText<13> codeISIN{56};
    static constexpr CPField<int16_t> nbOfSplits{70};
    static constexpr CPFieldArray<TitreSplit, 8> splits{72};
};
static_assert(sizeof(Titre) == 136);
extern const CPRecordLayout kTitreLayout;
void InitTitre(Titre& record);
void TitreToFormat(Titre& record, const CPDataFormat* format);
void TitreFromFormat(Titre& record, const CPDataFormat* format);
void FlipTitre(Titre& record);

struct TitreFiscData : CPRecordBytes<20> {
    static constexpr CPField<CPDate> date{0};
    static constexpr CPField<double> quantite{4};
    static constexpr CPField<double> montant{12};
};
static_assert(sizeof(TitreFiscData) == 20);
extern const CPRecordLayout kTitreFiscDataLayout;
void InitTitreFiscData(TitreFiscData& record);
void TitreFiscDataToFormat(TitreFiscData& record, const CPDataFormat* format);
void TitreFiscDataFromFormat(TitreFiscData& record, const CPDataFormat* format);
void FlipTitreFiscData(TitreFiscData& record);
