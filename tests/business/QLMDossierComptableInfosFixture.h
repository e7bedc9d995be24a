// The accounting file's infos the tests print: the year 2025, a firm and its
// accountant, and the four options as asked.
#pragma once

#include "core/CPDate.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <string_view>

// Turns four plain switches into a filled infos record, so the options are all that varies between
// tests and the dates and names can be checked as literals.
struct QLMTestDossierOptions {
    bool letter, pieces, tva, employes;
};

// Called with no argument, all four options are false.
inline QLMDossierComptableInfos QLMTestDossierInfos(QLMTestDossierOptions options = {})
{
    QLMDossierComptableInfos infos;
    // Has to come before the setters, since initialising the record afterwards would undo them.
    InitQLMDossierComptableInfos(infos);
    infos.Set(QLMDossierComptableInfos::debutExercice, CPMakeDate(1, 1, 2025));
    infos.Set(QLMDossierComptableInfos::finExercice, CPMakeDate(31, 12, 2025));
    infos.SetText(QLMDossierComptableInfos::cabinet, std::string_view("Cabinet Leroy"));
    infos.SetText(QLMDossierComptableInfos::comptable, std::string_view("Paul Leroy"));
    infos.Set(QLMDossierComptableInfos::optionLetter, uint8_t(options.letter));
    infos.Set(QLMDossierComptableInfos::optionListePieces, uint8_t(options.pieces));
    infos.Set(QLMDossierComptableInfos::optionModificationsTVA, uint8_t(options.tva));
    infos.Set(QLMDossierComptableInfos::optionEmployes, uint8_t(options.employes));
    return infos;
}
