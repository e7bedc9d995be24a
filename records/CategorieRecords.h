// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

struct RemiseInfos : CPRecordBytes<12> {
    static constexpr CPText<8> no{0};
    static constexpr CPField<uint8_t> group{8};
    static constexpr CPField<uint8_t> copyNoRemise{9};
    static constexpr CPField<uint8_t> copyNoPiece{10};
    static constexpr CPField<uint8_t> edit{11};
};
static_assert(sizeof(RemiseInfos) == 12);
extern const CPRecordLayout kRemiseInfosLayout;
void InitRemiseInfos(RemiseInfos& record);
void RemiseInfosToFormat(RemiseInfos& record, const CPDataFormat* format);
void RemiseInfosFromFormat(RemiseInfos& record, const CPDataFormat* format);
void FlipRemiseInfos(RemiseInfos& record);

struct PointageInfos : CPRecordBytes<12> {
    static constexpr CPField<uint8_t> removeOp{0};
    static constexpr CPField<uint8_t> keepDate{1};
    static constexpr CPField<CPDate> date{2};
    static constexpr CPText<6> releve{6};
};
static_assert(sizeof(PointageInfos) == 12);
extern const CPRecordLayout kPointageInfosLayout;
void InitPointageInfos(PointageInfos& record);
void PointageInfosToFormat(PointageInfos& record, const CPDataFormat* format);
void PointageInfosFromFormat(PointageInfos& record, const CPDataFormat* format);
void FlipPointageInfos(PointageInfos& record);

struct Categorie : CPRecordBytes<40> {
    static constexpr CPField<uint8_t> type{0};
    static constexpr CPField<double> objectif{10};
    static constexpr CPField<int16_t> colorID{18};
    static constexpr CPText<15> noCompte{20};
    static constexpr CPField<uint8_t> dontExportTiers{35};
    static constexpr CPField<uint8_t> dontExportAchatVente{36};
    static constexpr CPField<int16_t> icon{38};
};
static_assert(sizeof(Categorie) == 40);
extern const CPRecordLayout kCategorieLayout;
void InitCategorie(Categorie& record);
void CategorieToFormat(Categorie& record, const CPDataFormat* format);
void CategorieFromFormat(Categorie& record, const CPDataFormat* format);
void FlipCategorie(Categorie& record);

struct Affectation : CPRecordBytes<10> {
    static constexpr CPField<double> objectif{0};
    static constexpr CPField<int16_t> colorID{8};
};
static_assert(sizeof(Affectation) == 10);
extern const CPRecordLayout kAffectationLayout;
void InitAffectation(Affectation& record);
void AffectationToFormat(Affectation& record, const CPDataFormat* format);
void AffectationFromFormat(Affectation& record, const CPDataFormat* format);
void FlipAffectation(Affectation& record);

struct ModeTypeInfo : CPRecordBytes<6> {
    static constexpr CPField<uint8_t> Enabled{0};
    static constexpr CPField<uint8_t> ModeType{1};
    static constexpr CPField<CPRawBytes<4>> Types{2};
    static constexpr CPField<int16_t> DeltaDay{2};
    static constexpr CPField<int16_t> MonthDay{2};
    static constexpr CPField<int16_t> StopDay{4};
};
static_assert(sizeof(ModeTypeInfo) == 6);
extern const CPRecordLayout kModeTypeInfoLayout;
void InitModeTypeInfo(ModeTypeInfo& record);

struct Mode : CPRecordBytes<98> {
    static constexpr CPField<uint8_t> askForChequier{0};
    static constexpr CPField<int16_t> chequierID{2};
    static constexpr CPField<uint8_t> askForVirement{4};
    static constexpr CPField<int16_t> virementID{6};
    static constexpr CPField<int16_t> colorID{8};
    static constexpr CPField<ModeTypeInfo> debitModeType{10};
    static constexpr CPField<ModeTypeInfo> creditModeType{16};
    static constexpr CPField<uint8_t> type{22};
    static constexpr CPField<uint8_t> releveSepare{23};
    static constexpr CPText<21> noCarte{24};
    static constexpr CPField<CPDate> expirationCarte{46};
    static constexpr CPText<31> titulaireCarte{50};
    static constexpr CPText<15> noAppelCarte{82};
};
static_assert(sizeof(Mode) == 98);
extern const CPRecordLayout kModeLayout;
void InitMode(Mode& record);
void ModeToFormat(Mode& record, const CPDataFormat* format);
void ModeFromFormat(Mode& record, const CPDataFormat* format);
void FlipMode(Mode& record);

struct Chequier : CPRecordBytes<16> {
    static constexpr CPText<7> prefix{0};
    static constexpr CPField<int32_t> first{8};
    static constexpr CPField<int16_t> number{12};
    static constexpr CPField<int16_t> next{14};
};
static_assert(sizeof(Chequier) == 16);
extern const CPRecordLayout kChequierLayout;
void InitChequier(Chequier& record);
void ChequierToFormat(Chequier& record, const CPDataFormat* format);
void ChequierFromFormat(Chequier& record, const CPDataFormat* format);
void FlipChequier(Chequier& record);

struct CompteTarget : CPRecordBytes<2> {
    static constexpr CPField<int16_t> aliasID{0};
};
static_assert(sizeof(CompteTarget) == 2);
extern const CPRecordLayout kCompteTargetLayout;
void InitCompteTarget(CompteTarget& record);
void CompteTargetToFormat(CompteTarget& record, const CPDataFormat* format);
void CompteTargetFromFormat(CompteTarget& record, const CPDataFormat* format);
void FlipCompteTarget(CompteTarget& record);

struct QLMCompteDefaultValues : CPRecordBytes<14> {
    static constexpr CPField<uint8_t> debCred{0};
    static constexpr CPField<uint8_t> status{1};
    static constexpr CPField<int16_t> mode{2};
    static constexpr CPField<int16_t> categorie{4};
    static constexpr CPField<int16_t> mois{6};
    static constexpr CPField<int16_t> tvaDep{8};
    static constexpr CPField<int16_t> tvaRec{10};
    static constexpr CPField<int16_t> affectation{12};
};
static_assert(sizeof(QLMCompteDefaultValues) == 14);
extern const CPRecordLayout kQLMCompteDefaultValuesLayout;
void InitQLMCompteDefaultValues(QLMCompteDefaultValues& record);
void QLMCompteDefaultValuesToFormat(QLMCompteDefaultValues& record, const CPDataFormat* format);
void QLMCompteDefaultValuesFromFormat(QLMCompteDefaultValues& record, const CPDataFormat* format);
void FlipQLMCompteDefaultValues(QLMCompteDefaultValues& record);

struct LibelleTelematique : CPRecordBytes<272> {
    static constexpr CPText<256> libelle{0};
    static constexpr CPField<int16_t> mode{256};
    static constexpr CPField<int16_t> mois{258};
    static constexpr CPField<int16_t> categorie{260};
    static constexpr CPField<uint8_t> pointe{262};
    static constexpr CPField<int16_t> tva{264};
    static constexpr CPField<int16_t> tiers{266};
    static constexpr CPField<int16_t> affaire{268};
    static constexpr CPField<int16_t> affectation{270};
};
static_assert(sizeof(LibelleTelematique) == 272);
extern const CPRecordLayout kLibelleTelematiqueLayout;
void InitLibelleTelematique(LibelleTelematique& record);
void LibelleTelematiqueToFormat(LibelleTelematique& record, const CPDataFormat* format);
void LibelleTelematiqueFromFormat(LibelleTelematique& record, const CPDataFormat* format);
void FlipLibelleTelematique(LibelleTelematique& record);

struct QLMCompteBanqueContact : CPRecordBytes<96> {
    static constexpr CPText<41> Function{0};
    static constexpr CPText<31> Name{42};
    static constexpr CPText<21> Phone{74};
};
static_assert(sizeof(QLMCompteBanqueContact) == 96);
extern const CPRecordLayout kQLMCompteBanqueContactLayout;
void InitQLMCompteBanqueContact(QLMCompteBanqueContact& record);
void QLMCompteBanqueContactToFormat(QLMCompteBanqueContact& record, const CPDataFormat* format);
void QLMCompteBanqueContactFromFormat(QLMCompteBanqueContact& record, const CPDataFormat* format);
void FlipQLMCompteBanqueContact(QLMCompteBanqueContact& record);

struct QLMCompteBanqueInfos : CPRecordBytes<657> {
    static constexpr CPText<51> banque{0};
    static constexpr CPText<6> etablissement{52};
    static constexpr CPText<6> guichet{58};
    static constexpr CPText<12> numeroCompte{64};
    static constexpr CPText<3> cleRIB{76};
    static constexpr CPText<71> adresse{80};
    static constexpr CPText<9> cp{152};
    static constexpr CPText<31> ville{162};
    static constexpr CPText<101> horaires{194};
    static constexpr CPText<20> oldCB1{296};
    static constexpr CPText<20> oldCB2{316};
    static constexpr CPFieldArray<QLMCompteBanqueContact, 3> contacts{336};
    static constexpr CPText<12> bic{624};
    static constexpr CPText<5> prefixIBAN{636};
    static constexpr CPText<14> noEmetteur{642};
};
static_assert(sizeof(QLMCompteBanqueInfos) == 657);
extern const CPRecordLayout kQLMCompteBanqueInfosLayout;
void InitQLMCompteBanqueInfos(QLMCompteBanqueInfos& record);
void QLMCompteBanqueInfosToFormat(QLMCompteBanqueInfos& record, const CPDataFormat* format);
void QLMCompteBanqueInfosFromFormat(QLMCompteBanqueInfos& record, const CPDataFormat* format);
void FlipQLMCompteBanqueInfos(QLMCompteBanqueInfos& record);
