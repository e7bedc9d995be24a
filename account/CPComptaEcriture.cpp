#include "account/CPComptaEcriture.h"

#include "core/CPDate.h"
#include "records/QLMExportComptableInfos.h"

CPComptaEcriture::CPComptaEcriture()
{
    CPComptaCompteClear(compte);
    CPComptaCompteClear(centralisateur);
    CPComptaCompteClear(auxiliaire);
    CPComptaCompteClear(analytique);
    timeStamp = date = CPGetCurrentDate();
}

CPComptaDepenseRecette::CPComptaDepenseRecette()
{
    CPComptaCompteClear(compte);
    CPComptaCompteClear(compteTiers);
    CPComptaCompteClear(compteAutre);
    timeStamp = date = CPGetCurrentDate();
}
