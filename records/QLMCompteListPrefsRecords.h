// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/CategorieRecords.h"

struct QLMCompteListPrefs : CPRecordBytes<52> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> classement1{4};
    static constexpr CPField<uint8_t> classement2{5};
    static constexpr CPField<uint8_t> rupture1{6};
    static constexpr CPField<uint8_t> rupture2{7};
    static constexpr CPField<uint8_t> colorMode{8};
    static constexpr CPField<uint8_t> showSoldes{9};
    static constexpr CPField<int16_t> soldesMode{10};
    static constexpr CPField<uint8_t> showTotaux{12};
    static constexpr CPField<uint8_t> showMode{13};
    static constexpr CPField<int16_t> printFont{14};
    static constexpr CPField<int16_t> printSize{16};
    static constexpr CPField<uint8_t> printTotaux{18};
    static constexpr CPField<uint8_t> pointageRemoveOp{19};
    static constexpr CPField<uint8_t> pointageKeepDate{20};
    static constexpr CPField<CPDate> pointageDate{22};
    static constexpr CPText<6> pointageReleve{26};
    static constexpr CPField<RemiseInfos> remiseInfos{32};
    static constexpr CPField<uint8_t> clickMode{44};
    static constexpr CPField<uint8_t> saisieRapide{45};
    static constexpr CPField<uint8_t> controleDatePointage{46};
    static constexpr CPField<uint8_t> displayGroups{47};
    static constexpr CPField<uint8_t> ascendant1{48};
    static constexpr CPField<uint8_t> ascendant2{49};
    static constexpr CPField<uint8_t> dateParDefautPassee{50};
};
static_assert(sizeof(QLMCompteListPrefs) == 52);
extern const CPRecordLayout kQLMCompteListPrefsLayout;
void InitQLMCompteListPrefs(QLMCompteListPrefs& record);
void QLMCompteListPrefsToFormat(QLMCompteListPrefs& record, const CPDataFormat* format);
void QLMCompteListPrefsFromFormat(QLMCompteListPrefs& record, const CPDataFormat* format);
void FlipQLMCompteListPrefs(QLMCompteListPrefs& record);

struct QLMCompteBilanPrefs : CPRecordBytes<20> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> showPrevu{4};
    static constexpr CPField<uint8_t> showEngage{5};
    static constexpr CPField<uint8_t> showPointe{6};
    static constexpr CPField<uint8_t> showCumul{7};
    static constexpr CPField<uint8_t> showObjectifs{8};
    static constexpr CPField<int16_t> displayMode{10};
    static constexpr CPField<PeriodRec> period{12};
};
static_assert(sizeof(QLMCompteBilanPrefs) == 20);
extern const CPRecordLayout kQLMCompteBilanPrefsLayout;
void InitQLMCompteBilanPrefs(QLMCompteBilanPrefs& record);
void QLMCompteBilanPrefsToFormat(QLMCompteBilanPrefs& record, const CPDataFormat* format);
void QLMCompteBilanPrefsFromFormat(QLMCompteBilanPrefs& record, const CPDataFormat* format);
void FlipQLMCompteBilanPrefs(QLMCompteBilanPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteBilanPrefsDefaults(QLMCompteBilanPrefs& record);

struct QLMCompteFiltresPrefs : CPRecordBytes<22> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> showPrevu{4};
    static constexpr CPField<uint8_t> showEngage{5};
    static constexpr CPField<uint8_t> showPointe{6};
    static constexpr CPField<uint8_t> showCumul{7};
    static constexpr CPField<uint8_t> showAverage{8};
    static constexpr CPField<int16_t> displayMode{10};
    static constexpr CPField<PeriodRec> period{12};
    static constexpr CPField<int16_t> setID{20};
};
static_assert(sizeof(QLMCompteFiltresPrefs) == 22);
extern const CPRecordLayout kQLMCompteFiltresPrefsLayout;
void InitQLMCompteFiltresPrefs(QLMCompteFiltresPrefs& record);
void QLMCompteFiltresPrefsToFormat(QLMCompteFiltresPrefs& record, const CPDataFormat* format);
void QLMCompteFiltresPrefsFromFormat(QLMCompteFiltresPrefs& record, const CPDataFormat* format);
void FlipQLMCompteFiltresPrefs(QLMCompteFiltresPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteFiltresPrefsDefaults(QLMCompteFiltresPrefs& record);

struct QLMCompteAffectationsPrefs : CPRecordBytes<22> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> showPrevu{4};
    static constexpr CPField<uint8_t> showEngage{5};
    static constexpr CPField<uint8_t> showPointe{6};
    static constexpr CPField<uint8_t> showCumul{7};
    static constexpr CPField<uint8_t> showObjectifs{8};
    static constexpr CPField<int16_t> displayMode{10};
    static constexpr CPField<PeriodRec> period{12};
    static constexpr CPField<uint8_t> display_ttc{20};
};
static_assert(sizeof(QLMCompteAffectationsPrefs) == 22);
extern const CPRecordLayout kQLMCompteAffectationsPrefsLayout;
void InitQLMCompteAffectationsPrefs(QLMCompteAffectationsPrefs& record);
void QLMCompteAffectationsPrefsToFormat(QLMCompteAffectationsPrefs& record, const CPDataFormat* format);
void QLMCompteAffectationsPrefsFromFormat(QLMCompteAffectationsPrefs& record, const CPDataFormat* format);
void FlipQLMCompteAffectationsPrefs(QLMCompteAffectationsPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteAffectationsPrefsDefaults(QLMCompteAffectationsPrefs& record);

struct QLMCompteBilanCroisePrefs : CPRecordBytes<22> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> showPrevu{4};
    static constexpr CPField<uint8_t> showEngage{5};
    static constexpr CPField<uint8_t> showPointe{6};
    static constexpr CPField<uint8_t> showCumul{7};
    static constexpr CPField<uint8_t> showObjectifs{8};
    static constexpr CPField<int16_t> displayMode{10};
    static constexpr CPField<PeriodRec> period{12};
    static constexpr CPField<uint8_t> display_ttc{20};
};
static_assert(sizeof(QLMCompteBilanCroisePrefs) == 22);
extern const CPRecordLayout kQLMCompteBilanCroisePrefsLayout;
void InitQLMCompteBilanCroisePrefs(QLMCompteBilanCroisePrefs& record);
void QLMCompteBilanCroisePrefsToFormat(QLMCompteBilanCroisePrefs& record, const CPDataFormat* format);
void QLMCompteBilanCroisePrefsFromFormat(QLMCompteBilanCroisePrefs& record, const CPDataFormat* format);
void FlipQLMCompteBilanCroisePrefs(QLMCompteBilanCroisePrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteBilanCroisePrefsDefaults(QLMCompteBilanCroisePrefs& record);

struct QLMCompteTitresPrefs : CPRecordBytes<20> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> showPrevu{4};
    static constexpr CPField<uint8_t> showEngage{5};
    static constexpr CPField<uint8_t> showPointe{6};
    static constexpr CPField<uint8_t> showFisc{7};
    static constexpr CPField<uint8_t> autoUpdate{8};
    static constexpr CPField<int16_t> autoFileRefID{10};
    static constexpr CPField<PeriodRec> period{12};
};
static_assert(sizeof(QLMCompteTitresPrefs) == 20);
extern const CPRecordLayout kQLMCompteTitresPrefsLayout;
void InitQLMCompteTitresPrefs(QLMCompteTitresPrefs& record);
void QLMCompteTitresPrefsToFormat(QLMCompteTitresPrefs& record, const CPDataFormat* format);
void QLMCompteTitresPrefsFromFormat(QLMCompteTitresPrefs& record, const CPDataFormat* format);
void FlipQLMCompteTitresPrefs(QLMCompteTitresPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteTitresPrefsDefaults(QLMCompteTitresPrefs& record);

struct QLMCompteTresorPrefs : CPRecordBytes<28> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> showPrevu{4};
    static constexpr CPField<uint8_t> showEngage{5};
    static constexpr CPField<uint8_t> showPointe{6};
    static constexpr CPField<int16_t> horizZoom{8};
    static constexpr CPField<int16_t> vertZoom{10};
    static constexpr CPField<PeriodRec> period{12};
    static constexpr CPField<uint8_t> showGrid{20};
    static constexpr CPField<uint8_t> showSimulation{21};
    static constexpr CPField<int16_t> simuOffset{22};
    static constexpr CPField<CPDate> simuDate{24};
};
static_assert(sizeof(QLMCompteTresorPrefs) == 28);
extern const CPRecordLayout kQLMCompteTresorPrefsLayout;
void InitQLMCompteTresorPrefs(QLMCompteTresorPrefs& record);
void QLMCompteTresorPrefsToFormat(QLMCompteTresorPrefs& record, const CPDataFormat* format);
void QLMCompteTresorPrefsFromFormat(QLMCompteTresorPrefs& record, const CPDataFormat* format);
void FlipQLMCompteTresorPrefs(QLMCompteTresorPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteTresorPrefsDefaults(QLMCompteTresorPrefs& record);

struct QLMCompteNotesPrefs : CPRecordBytes<2> {
    static constexpr CPField<int16_t> defaultNote{0};
};
static_assert(sizeof(QLMCompteNotesPrefs) == 2);
extern const CPRecordLayout kQLMCompteNotesPrefsLayout;
void InitQLMCompteNotesPrefs(QLMCompteNotesPrefs& record);
void QLMCompteNotesPrefsToFormat(QLMCompteNotesPrefs& record, const CPDataFormat* format);
void QLMCompteNotesPrefsFromFormat(QLMCompteNotesPrefs& record, const CPDataFormat* format);
void FlipQLMCompteNotesPrefs(QLMCompteNotesPrefs& record);

struct QLMCompteRelevesPrefs : CPRecordBytes<4> {
    static constexpr CPField<DeviseCode> devise{0};
};
static_assert(sizeof(QLMCompteRelevesPrefs) == 4);
extern const CPRecordLayout kQLMCompteRelevesPrefsLayout;
void InitQLMCompteRelevesPrefs(QLMCompteRelevesPrefs& record);
void QLMCompteRelevesPrefsToFormat(QLMCompteRelevesPrefs& record, const CPDataFormat* format);
void QLMCompteRelevesPrefsFromFormat(QLMCompteRelevesPrefs& record, const CPDataFormat* format);
void FlipQLMCompteRelevesPrefs(QLMCompteRelevesPrefs& record);

struct QLMCompteInternetPrefs : CPRecordBytes<34> {
    static constexpr CPField<double> solde{0};
    static constexpr CPField<CPDate> date{8};
    static constexpr CPField<uint8_t> showPrevu{12};
    static constexpr CPField<uint8_t> defaultActionPointer{13};
    static constexpr CPField<uint8_t> deleteAfterDater{14};
    static constexpr CPField<int16_t> encoursMode{16};
    static constexpr CPField<CPDate> importDate{18};
    static constexpr CPField<uint8_t> askImportSolde{22};
    static constexpr CPField<uint8_t> deleteImportFile{23};
    static constexpr CPField<int16_t> scriptAliasId{24};
    static constexpr CPField<int16_t> dividerPos{26};
    static constexpr CPField<uint8_t> classement1{28};
    static constexpr CPField<uint8_t> classement2{29};
    static constexpr CPField<uint8_t> colorMode{30};
    static constexpr CPField<uint8_t> ascendant1{31};
    static constexpr CPField<uint8_t> ascendant2{32};
    static constexpr CPField<uint8_t> americanDates{33};
};
static_assert(sizeof(QLMCompteInternetPrefs) == 34);
extern const CPRecordLayout kQLMCompteInternetPrefsLayout;
void InitQLMCompteInternetPrefs(QLMCompteInternetPrefs& record);
void QLMCompteInternetPrefsToFormat(QLMCompteInternetPrefs& record, const CPDataFormat* format);
void QLMCompteInternetPrefsFromFormat(QLMCompteInternetPrefs& record, const CPDataFormat* format);
void FlipQLMCompteInternetPrefs(QLMCompteInternetPrefs& record);

struct QLMCompteEcheancierPrefs : CPRecordBytes<40> {
    static constexpr CPField<uint8_t> hasSeuilOpPositif{0};
    static constexpr CPField<double> seuilOpPositif{2};
    static constexpr CPField<uint8_t> hasSeuilOpNegatif{10};
    static constexpr CPField<double> seuilOpNegatif{12};
    static constexpr CPField<uint8_t> hasSeuilSoldePositif{20};
    static constexpr CPField<double> seuilSoldePositif{22};
    static constexpr CPField<uint8_t> hasSeuilSoldeNegatif{30};
    static constexpr CPField<double> seuilSoldeNegatif{32};
};
static_assert(sizeof(QLMCompteEcheancierPrefs) == 40);
extern const CPRecordLayout kQLMCompteEcheancierPrefsLayout;
void InitQLMCompteEcheancierPrefs(QLMCompteEcheancierPrefs& record);
void QLMCompteEcheancierPrefsToFormat(QLMCompteEcheancierPrefs& record, const CPDataFormat* format);
void QLMCompteEcheancierPrefsFromFormat(QLMCompteEcheancierPrefs& record, const CPDataFormat* format);
void FlipQLMCompteEcheancierPrefs(QLMCompteEcheancierPrefs& record);

struct QLMComptePointagePrefs : CPRecordBytes<2310> {
    static constexpr CPField<uint8_t> type{0};
    static constexpr CPText<256> url{2};
    static constexpr CPText<256> script{258};
    static constexpr CPField<int16_t> paramsNbr{514};
    static constexpr CPTextArray<256, 5> params{516};
    static constexpr CPText<256> login{1796};
    static constexpr CPField<uint8_t> crypt{2052};
    static constexpr CPText<256> password{2054};
};
static_assert(sizeof(QLMComptePointagePrefs) == 2310);
extern const CPRecordLayout kQLMComptePointagePrefsLayout;
void InitQLMComptePointagePrefs(QLMComptePointagePrefs& record);
void QLMComptePointagePrefsToFormat(QLMComptePointagePrefs& record, const CPDataFormat* format);
void QLMComptePointagePrefsFromFormat(QLMComptePointagePrefs& record, const CPDataFormat* format);
void FlipQLMComptePointagePrefs(QLMComptePointagePrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMComptePointagePrefsDefaults(QLMComptePointagePrefs& record);

struct QLMComptePalmPrefs : CPRecordBytes<270> {
    static constexpr CPField<uint8_t> enabled{0};
    static constexpr CPField<int32_t> linkID{2};
    static constexpr CPField<CPDate> lastUpdate{6};
    static constexpr CPText<256> userName{10};
    static constexpr CPField<uint8_t> exportEnBanque{266};
    static constexpr CPField<uint8_t> exportReel{267};
    static constexpr CPField<uint8_t> exportFinal{268};
};
static_assert(sizeof(QLMComptePalmPrefs) == 270);
extern const CPRecordLayout kQLMComptePalmPrefsLayout;
void InitQLMComptePalmPrefs(QLMComptePalmPrefs& record);
void QLMComptePalmPrefsToFormat(QLMComptePalmPrefs& record, const CPDataFormat* format);
void QLMComptePalmPrefsFromFormat(QLMComptePalmPrefs& record, const CPDataFormat* format);
void FlipQLMComptePalmPrefs(QLMComptePalmPrefs& record);

struct QLMRudavaRynchroMobilePrefs : CPRecordBytes<7> {
    static constexpr CPField<uint8_t> synchronized{0};
    static constexpr CPField<uint8_t> opAdded{1};
    static constexpr CPField<uint8_t> opModified{2};
    static constexpr CPField<uint8_t> opDeleted{3};
    static constexpr CPField<uint8_t> sousOpAdded{4};
    static constexpr CPField<uint8_t> sousOpModified{5};
    static constexpr CPField<uint8_t> sousOpDeleted{6};
};
static_assert(sizeof(QLMRudavaRynchroMobilePrefs) == 7);
extern const CPRecordLayout kQLMRudavaRynchroMobilePrefsLayout;
void InitQLMRudavaRynchroMobilePrefs(QLMRudavaRynchroMobilePrefs& record);
void QLMRudavaRynchroMobilePrefsToFormat(QLMRudavaRynchroMobilePrefs& record, const CPDataFormat* format);
void QLMRudavaRynchroMobilePrefsFromFormat(QLMRudavaRynchroMobilePrefs& record, const CPDataFormat* format);
void FlipQLMRudavaRynchroMobilePrefs(QLMRudavaRynchroMobilePrefs& record);

struct QLMSmallNoteInfos : CPRecordBytes<12> {
    static constexpr CPField<CPRect> position{0};
    static constexpr CPField<int32_t> color{8};
};
static_assert(sizeof(QLMSmallNoteInfos) == 12);
extern const CPRecordLayout kQLMSmallNoteInfosLayout;
void InitQLMSmallNoteInfos(QLMSmallNoteInfos& record);
void QLMSmallNoteInfosToFormat(QLMSmallNoteInfos& record, const CPDataFormat* format);
void QLMSmallNoteInfosFromFormat(QLMSmallNoteInfos& record, const CPDataFormat* format);
void FlipQLMSmallNoteInfos(QLMSmallNoteInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMSmallNoteInfosDefaults(QLMSmallNoteInfos& record);

struct QLMDataViewerPrefs : CPRecordBytes<4> {
    static constexpr CPField<int16_t> sortColumn{0};
    static constexpr CPField<uint8_t> sortAscendant{2};
};
static_assert(sizeof(QLMDataViewerPrefs) == 4);
extern const CPRecordLayout kQLMDataViewerPrefsLayout;
void InitQLMDataViewerPrefs(QLMDataViewerPrefs& record);
void QLMDataViewerPrefsToFormat(QLMDataViewerPrefs& record, const CPDataFormat* format);
void QLMDataViewerPrefsFromFormat(QLMDataViewerPrefs& record, const CPDataFormat* format);
void FlipQLMDataViewerPrefs(QLMDataViewerPrefs& record);

struct QLMModuleDisplayPrefs : CPRecordBytes<6> {
    static constexpr CPField<uint8_t> visible{0};
    static constexpr CPField<int32_t> displayID{2};
};
static_assert(sizeof(QLMModuleDisplayPrefs) == 6);
extern const CPRecordLayout kQLMModuleDisplayPrefsLayout;
void InitQLMModuleDisplayPrefs(QLMModuleDisplayPrefs& record);
void QLMModuleDisplayPrefsToFormat(QLMModuleDisplayPrefs& record, const CPDataFormat* format);
void QLMModuleDisplayPrefsFromFormat(QLMModuleDisplayPrefs& record, const CPDataFormat* format);
void FlipQLMModuleDisplayPrefs(QLMModuleDisplayPrefs& record);

struct QLMGraphViewPrefs : CPRecordBytes<7> {
    static constexpr CPField<uint8_t> type{0};
    static constexpr CPField<uint8_t> color{1};
    static constexpr CPField<uint8_t> showGrid{2};
    static constexpr CPField<uint8_t> showLegend{3};
    static constexpr CPField<uint8_t> showValues{4};
    static constexpr CPField<uint8_t> showValue{5};
    static constexpr CPField<uint8_t> showPerCent{6};
};
static_assert(sizeof(QLMGraphViewPrefs) == 7);
extern const CPRecordLayout kQLMGraphViewPrefsLayout;
void InitQLMGraphViewPrefs(QLMGraphViewPrefs& record);
void QLMGraphViewPrefsToFormat(QLMGraphViewPrefs& record, const CPDataFormat* format);
void QLMGraphViewPrefsFromFormat(QLMGraphViewPrefs& record, const CPDataFormat* format);
void FlipQLMGraphViewPrefs(QLMGraphViewPrefs& record);
