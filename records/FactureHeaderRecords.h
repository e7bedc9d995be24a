// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/CPRecordHeaderRecords.h"
#include "records/UserTiersRecords.h"

struct FactureHeader : CPRecordBytes<272> {
    static constexpr CPField<UserDataHeader> header{0};
    static constexpr CPField<CPDate> date{18};
    static constexpr CPText<13> numero{22};
    static constexpr CPText<100> libelle{36};
    static constexpr CPText<13> reference{136};
    static constexpr CPField<int16_t> client{150};
    static constexpr CPField<uint8_t> hasLivraison{152};
    static constexpr CPField<uint8_t> etat{153};
    static constexpr CPField<CPDate> date_devis{154};
    static constexpr CPText<13> no_devis{158};
    static constexpr CPField<CPDate> date_bl{172};
    static constexpr CPText<13> no_bl{176};
    static constexpr CPField<DeviseCode> devise{190};
    static constexpr CPField<double> total_ht{194};
    static constexpr CPField<double> total_tva{202};
    static constexpr CPField<double> total_ttc{210};
    static constexpr CPField<uint8_t> modalite{218};
    static constexpr CPField<CPDate> echeance{220};
    static constexpr CPField<double> solde{224};
    static constexpr CPField<uint8_t> soldee{232};
    static constexpr CPField<int16_t> relances{234};
    static constexpr CPField<CPDate> relance1{236};
    static constexpr CPField<CPDate> relance2{240};
    static constexpr CPField<CPDate> relance3{244};
    static constexpr CPField<int16_t> compte{248};
    static constexpr CPField<int32_t> operation{250};
    static constexpr CPField<int16_t> mode{254};
    static constexpr CPField<uint8_t> prevu{256};
    static constexpr CPField<int16_t> affaire{258};
    static constexpr CPField<int16_t> mois{260};
    static constexpr CPField<int16_t> note{262};
    static constexpr CPField<int16_t> pj{264};
    static constexpr CPField<int16_t> affectation{266};
    static constexpr CPField<uint8_t> etatDevis{268};
    static constexpr CPField<uint8_t> precompte{269};
    static constexpr CPField<int16_t> regimeTva{270};
};
static_assert(sizeof(FactureHeader) == 272);
extern const CPRecordLayout kFactureHeaderLayout;
void InitFactureHeader(FactureHeader& record);
void FactureHeaderToFormat(FactureHeader& record, const CPDataFormat* format);
void FactureHeaderFromFormat(FactureHeader& record, const CPDataFormat* format);
void FlipFactureHeader(FactureHeader& record);

struct LigneFacture : CPRecordBytes<172> {
    static constexpr CPField<UserDataHeader> header{0};
    static constexpr CPField<int32_t> facture{18};
    static constexpr CPText<100> libelle{22};
    static constexpr CPText<13> reference{122};
    static constexpr CPField<int16_t> article{136};
    static constexpr CPField<double> quantity{138};
    static constexpr CPField<double> pu{146};
    static constexpr CPField<double> remise{154};
    static constexpr CPField<int16_t> tauxTVA{162};
    static constexpr CPField<double> ecoParticipation{164};
};
static_assert(sizeof(LigneFacture) == 172);
extern const CPRecordLayout kLigneFactureLayout;
void InitLigneFacture(LigneFacture& record);
void LigneFactureToFormat(LigneFacture& record, const CPDataFormat* format);
void LigneFactureFromFormat(LigneFacture& record, const CPDataFormat* format);
void FlipLigneFacture(LigneFacture& record);

struct FactureExtra : CPRecordBytes<288> {
    static constexpr CPText<32> nii{0};
    static constexpr CPText<64> commentaire1{32};
    static constexpr CPText<64> commentaire2{96};
    static constexpr CPText<64> commentaire3{160};
    static constexpr CPText<64> commentaire4{224};
};
static_assert(sizeof(FactureExtra) == 288);
extern const CPRecordLayout kFactureExtraLayout;
void InitFactureExtra(FactureExtra& record);
void FactureExtraToFormat(FactureExtra& record, const CPDataFormat* format);
void FactureExtraFromFormat(FactureExtra& record, const CPDataFormat* format);
void FlipFactureExtra(FactureExtra& record);

struct FactureTVATotal : CPRecordBytes<24> {
    static constexpr CPField<double> taux{0};
    static constexpr CPField<double> totalHT{8};
    static constexpr CPField<double> totalTVA{16};
};
static_assert(sizeof(FactureTVATotal) == 24);
extern const CPRecordLayout kFactureTVATotalLayout;
void InitFactureTVATotal(FactureTVATotal& record);
void FactureTVATotalToFormat(FactureTVATotal& record, const CPDataFormat* format);
void FactureTVATotalFromFormat(FactureTVATotal& record, const CPDataFormat* format);
void FlipFactureTVATotal(FactureTVATotal& record);

struct QLM3UserDataItemBloc : CPRecordBytes<30> {
    static constexpr CPField<UserDataHeader> header{0};
    static constexpr CPField<int32_t> facture{18};
    static constexpr CPField<CPRawBytes<8>> data{22};
};
static_assert(sizeof(QLM3UserDataItemBloc) == 30);
extern const CPRecordLayout kQLM3UserDataItemBlocLayout;
void InitQLM3UserDataItemBloc(QLM3UserDataItemBloc& record);
void QLM3UserDataItemBlocToFormat(QLM3UserDataItemBloc& record, const CPDataFormat* format);
void QLM3UserDataItemBlocFromFormat(QLM3UserDataItemBloc& record, const CPDataFormat* format);
void FlipQLM3UserDataItemBloc(QLM3UserDataItemBloc& record);

struct QLM3UserDataExtraBloc : CPRecordBytes<310> {
    static constexpr CPField<UserDataHeader> header{0};
    static constexpr CPField<int32_t> facture{18};
    static constexpr CPField<FactureExtra> extra{22};
};
static_assert(sizeof(QLM3UserDataExtraBloc) == 310);
extern const CPRecordLayout kQLM3UserDataExtraBlocLayout;
void InitQLM3UserDataExtraBloc(QLM3UserDataExtraBloc& record);
void QLM3UserDataExtraBlocToFormat(QLM3UserDataExtraBloc& record, const CPDataFormat* format);
void QLM3UserDataExtraBlocFromFormat(QLM3UserDataExtraBloc& record, const CPDataFormat* format);
void FlipQLM3UserDataExtraBloc(QLM3UserDataExtraBloc& record);

struct QLM3UserDataAddressBloc : CPRecordBytes<336> {
    static constexpr CPField<UserDataHeader> header{0};
    static constexpr CPField<int32_t> facture{18};
    static constexpr CPField<FactureAddress> address{22};
};
static_assert(sizeof(QLM3UserDataAddressBloc) == 336);
extern const CPRecordLayout kQLM3UserDataAddressBlocLayout;
void InitQLM3UserDataAddressBloc(QLM3UserDataAddressBloc& record);
void QLM3UserDataAddressBlocToFormat(QLM3UserDataAddressBloc& record, const CPDataFormat* format);
void QLM3UserDataAddressBlocFromFormat(QLM3UserDataAddressBloc& record, const CPDataFormat* format);
void FlipQLM3UserDataAddressBloc(QLM3UserDataAddressBloc& record);

struct QLM3UserDataLigneBloc : CPRecordBytes<194> {
    static constexpr CPField<UserDataHeader> header{0};
    static constexpr CPField<int32_t> facture{18};
    static constexpr CPField<LigneFacture> ligne{22};
};
static_assert(sizeof(QLM3UserDataLigneBloc) == 194);
extern const CPRecordLayout kQLM3UserDataLigneBlocLayout;
void InitQLM3UserDataLigneBloc(QLM3UserDataLigneBloc& record);
void QLM3UserDataLigneBlocToFormat(QLM3UserDataLigneBloc& record, const CPDataFormat* format);
void QLM3UserDataLigneBlocFromFormat(QLM3UserDataLigneBloc& record, const CPDataFormat* format);
void FlipQLM3UserDataLigneBloc(QLM3UserDataLigneBloc& record);

struct FacturesDataItem : CPRecordBytes<6> {
    static constexpr CPField<uint8_t> type{0};
    static constexpr CPField<CPRawBytes<4>> ref{2};
};
static_assert(sizeof(FacturesDataItem) == 6);
extern const CPRecordLayout kFacturesDataItemLayout;
void FacturesDataItemToFormat(FacturesDataItem& record, const CPDataFormat* format);
void FacturesDataItemFromFormat(FacturesDataItem& record, const CPDataFormat* format);
void FlipFacturesDataItem(FacturesDataItem& record);

struct QLMFacturesGroupPref : CPRecordBytes<8> {
    static constexpr CPField<CPRawBytes<2>> type{0};
    static constexpr CPField<CPRawBytes<2>> extended{2};
    static constexpr CPField<CPRawBytes<4>> data{4};
};
static_assert(sizeof(QLMFacturesGroupPref) == 8);
extern const CPRecordLayout kQLMFacturesGroupPrefLayout;
void QLMFacturesGroupPrefToFormat(QLMFacturesGroupPref& record, const CPDataFormat* format);
void QLMFacturesGroupPrefFromFormat(QLMFacturesGroupPref& record, const CPDataFormat* format);
void FlipQLMFacturesGroupPref(QLMFacturesGroupPref& record);
