// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

struct FactureAddress : CPRecordBytes<314> {
    static constexpr CPText<32> societe{0};
    static constexpr CPText<32> nom{32};
    static constexpr CPText<32> prenom{64};
    static constexpr CPText<71> adresse1{96};
    static constexpr CPText<71> adresse2{168};
    static constexpr CPText<9> cp{240};
    static constexpr CPText<31> ville{250};
    static constexpr CPText<31> pays{282};
};
static_assert(sizeof(FactureAddress) == 314);
extern const CPRecordLayout kFactureAddressLayout;
void InitFactureAddress(FactureAddress& record);
void FactureAddressToFormat(FactureAddress& record, const CPDataFormat* format);
void FactureAddressFromFormat(FactureAddress& record, const CPDataFormat* format);
void FlipFactureAddress(FactureAddress& record);

struct UserTiers : CPRecordBytes<1596> {
    static constexpr CPField<uint8_t> type{0};
    static constexpr CPText<15> noCompte{2};
    static constexpr CPField<double> objectif{18};
    static constexpr CPField<int16_t> colorID{26};
    static constexpr CPField<int16_t> remise{28};
    static constexpr CPText<32> nii{30};
    static constexpr CPField<FactureAddress> facturation{62};
    static constexpr CPField<uint8_t> hasLivraison{376};
    static constexpr CPField<FactureAddress> livraison{378};
    static constexpr CPField<uint8_t> honoraires{692};
    static constexpr CPText<10> siren{694};
    static constexpr CPText<6> etablissement{704};
    static constexpr CPField<int16_t> externLinkID{710};
    static constexpr CPField<int16_t> personExternID{712};
    static constexpr CPField<int16_t> companyExternID{714};
    static constexpr CPText<11> code{716};
    static constexpr CPText<256> conditions{728};
    static constexpr CPText<16> genre{984};
    static constexpr CPText<32> nom{1000};
    static constexpr CPText<32> prenom{1032};
    static constexpr CPText<31> telephone{1064};
    static constexpr CPText<31> portable{1096};
    static constexpr CPText<31> fax{1128};
    static constexpr CPText<101> email{1160};
    static constexpr CPText<101> web{1262};
    static constexpr CPText<51> banqueName{1364};
    static constexpr CPText<12> banqueBIC{1416};
    static constexpr CPText<5> banquePrefixIBAN{1428};
    static constexpr CPText<6> banqueEtablissement{1434};
    static constexpr CPText<6> banqueGuichet{1440};
    static constexpr CPText<12> banqueNoCompte{1446};
    static constexpr CPText<3> banqueCleRIB{1458};
    static constexpr CPField<uint8_t> generique{1461};
    static constexpr CPField<int16_t> directoryID{1462};
    static constexpr CPText<128> numeroMandat{1464};
    static constexpr CPField<CPDate> dateMandat{1592};
};
static_assert(sizeof(UserTiers) == 1596);
extern const CPRecordLayout kUserTiersLayout;
void InitUserTiers(UserTiers& record);
void UserTiersToFormat(UserTiers& record, const CPDataFormat* format);
void UserTiersFromFormat(UserTiers& record, const CPDataFormat* format);
void FlipUserTiers(UserTiers& record);

struct UserAffaire : CPRecordBytes<10> {
    static constexpr CPField<double> objectif{0};
    static constexpr CPField<int16_t> colorID{8};
};
static_assert(sizeof(UserAffaire) == 10);
extern const CPRecordLayout kUserAffaireLayout;
void InitUserAffaire(UserAffaire& record);
void UserAffaireToFormat(UserAffaire& record, const CPDataFormat* format);
void UserAffaireFromFormat(UserAffaire& record, const CPDataFormat* format);
void FlipUserAffaire(UserAffaire& record);

struct Article : CPRecordBytes<80> {
    static constexpr CPText<13> reference{0};
    static constexpr CPField<double> pu{14};
    static constexpr CPField<int16_t> tva{22};
    static constexpr CPField<int16_t> categorie{24};
    static constexpr CPField<uint8_t> catalogue{26};
    static constexpr CPField<int16_t> colorID{28};
    static constexpr CPText<32> codeBarre{30};
    static constexpr CPField<double> prixAchat{62};
    static constexpr CPField<double> ecoParticipation{70};
    static constexpr CPField<int16_t> decimalesQte{78};
};
static_assert(sizeof(Article) == 80);
extern const CPRecordLayout kArticleLayout;
void InitArticle(Article& record);
void ArticleToFormat(Article& record, const CPDataFormat* format);
void ArticleFromFormat(Article& record, const CPDataFormat* format);
void FlipArticle(Article& record);

struct TauxTVA : CPRecordBytes<30> {
    static constexpr CPField<double> taux{0};
    static constexpr CPField<int16_t> oldCategorie{8};
    static constexpr CPField<uint8_t> affectation{10};
    static constexpr CPField<uint8_t> typeOfTaux{11};
    static constexpr CPField<uint8_t> typeOfTVA{12};
    static constexpr CPField<uint8_t> immobilisation{13};
    static constexpr CPText<15> noCompte{14};
};
static_assert(sizeof(TauxTVA) == 30);
extern const CPRecordLayout kTauxTVALayout;
void InitTauxTVA(TauxTVA& record);
void TauxTVAToFormat(TauxTVA& record, const CPDataFormat* format);
void TauxTVAFromFormat(TauxTVA& record, const CPDataFormat* format);
void FlipTauxTVA(TauxTVA& record);

struct DeclarationTVA : CPRecordBytes<206> {
    static constexpr CPField<int16_t> annee{0};
    static constexpr CPField<int16_t> periode{2};
    static constexpr CPField<double> ventes{4};
    static constexpr CPField<double> acquisitionCEE{12};
    static constexpr CPField<double> livraisonCEE{20};
    static constexpr CPField<double> exportHorsCEE{28};
    static constexpr CPField<double> baseN{36};
    static constexpr CPField<double> tvaN{44};
    static constexpr CPField<double> baseR{52};
    static constexpr CPField<double> tvaR{60};
    static constexpr CPField<double> tvaAcquisitionCEE{68};
    static constexpr CPField<double> tvaDedImmo{76};
    static constexpr CPField<double> tvaDed{84};
    static constexpr CPField<double> tvaCredit{92};
    static constexpr CPField<double> tvaDemandeRemboursement{100};
    static constexpr CPField<double> tvaDue{108};
    static constexpr CPField<double> tvaCreditAReporter{116};
    static constexpr CPField<double> tvaAReverser{124};
    static constexpr CPField<double> tvaReversee{132};
    static constexpr CPField<double> tvaRemboursee{140};
    static constexpr CPField<double> baseN_dom{148};
    static constexpr CPField<double> tvaN_dom{156};
    static constexpr CPField<double> baseR_dom{164};
    static constexpr CPField<double> tvaR_dom{172};
    static constexpr CPField<uint8_t> doNotReportEcart{180};
    static constexpr CPField<double> achatPrestationCEE{182};
    static constexpr CPField<double> tvaAchatPrestationCEE{190};
    static constexpr CPField<double> autreOpNonImposable{198};
};
static_assert(sizeof(DeclarationTVA) == 206);
extern const CPRecordLayout kDeclarationTVALayout;
void InitDeclarationTVA(DeclarationTVA& record);
void DeclarationTVAToFormat(DeclarationTVA& record, const CPDataFormat* format);
void DeclarationTVAFromFormat(DeclarationTVA& record, const CPDataFormat* format);
void FlipDeclarationTVA(DeclarationTVA& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitDeclarationTVADefaults(DeclarationTVA& record);

struct QLMExternLink : CPRecordBytes<1548> {
    static constexpr CPField<uint8_t> type{0};
    static constexpr CPField<int32_t> options{2};
    static constexpr CPField<int32_t> linkOptions{6};
    static constexpr CPText<256> param1{10};
    static constexpr CPText<256> param2{266};
    static constexpr CPText<256> param3{522};
    static constexpr CPText<256> param4{778};
    static constexpr CPText<256> param5{1034};
    static constexpr CPField<uint8_t> crypt{1290};
    static constexpr CPText<256> password{1292};
};
static_assert(sizeof(QLMExternLink) == 1548);
extern const CPRecordLayout kQLMExternLinkLayout;
void InitQLMExternLink(QLMExternLink& record);
void QLMExternLinkToFormat(QLMExternLink& record, const CPDataFormat* format);
void QLMExternLinkFromFormat(QLMExternLink& record, const CPDataFormat* format);
void FlipQLMExternLink(QLMExternLink& record);

struct QLMExternID : CPRecordBytes<256> {
    static constexpr CPText<256> id{0};
};
static_assert(sizeof(QLMExternID) == 256);
extern const CPRecordLayout kQLMExternIDLayout;
void InitQLMExternID(QLMExternID& record);
void QLMExternIDToFormat(QLMExternID& record, const CPDataFormat* format);
void QLMExternIDFromFormat(QLMExternID& record, const CPDataFormat* format);
void FlipQLMExternID(QLMExternID& record);
