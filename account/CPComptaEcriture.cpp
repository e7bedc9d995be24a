/*
 * Fills new export lines with cleared accounts and one current date, clips account numbers, and
 * turns a line into its counter-line.
 */
#include "account/CPComptaEcriture.h"

#include "core/CPDate.h"
#include "records/QLMExportComptableInfos.h"

#include <algorithm>
#include <utility>

void CPComptaCompteSet(CPComptaCompte& compte, std::string_view number, std::string_view label)
{
    compte.SetText(CPComptaCompte::numero, number.substr(0, std::min<size_t>(number.size(), 14)));
    compte.SetText(CPComptaCompte::nom, label);
}

void CPComptaEcriture::SwapSides()
{
    // A line with debit 120, credit 0 and montantEuro 120 becomes debit 0, credit 120, montantEuro
    // -120; a second call restores it.
    std::swap(debit, credit);
    montantEuro = -montantEuro;
}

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
    timeStamp = date = datePointe = CPGetCurrentDate();
    pourcentage = 100;
}
