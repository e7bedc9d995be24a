#include "records/QLMExportComptableInfos.h"

#include "core/CPStringLists.h"
#include "records/CPRecordDates.h"

#include "records/QLMExportComptableInfosRecords.inc"

namespace {

constexpr int16_t kComptaList = 420;

template <class R, uint16_t N>
void SetListText(R& r, CPText<N> field, int16_t index)
{
    unsigned char text[256];
    CPGetIndString(kComptaList, index, text);
    r.SetText(field, text);
}

CPComptaCompte MakeCompte(int16_t numberIndex, int16_t nameIndex)
{
    CPComptaCompte c;
    InitCPComptaCompte(c);
    SetListText(c, CPComptaCompte::numero, numberIndex);
    SetListText(c, CPComptaCompte::nom, nameIndex);
    return c;
}

// The seven accounts and the list items of their number and name.
struct DefaultCompte {
    CPField<CPComptaCompte> field;
    int16_t number, name;
};
constexpr DefaultCompte kComptes[7] = {
    {QLMExportComptableInfos::compteClient, 8, 9},
    {QLMExportComptableInfos::compteFournisseur, 10, 11},
    {QLMExportComptableInfos::compteBanque, 12, 13},
    {QLMExportComptableInfos::compteCharges, 14, 15},
    {QLMExportComptableInfos::compteProduits, 16, 17},
    {QLMExportComptableInfos::compteTvaDeductible, 18, 19},
    {QLMExportComptableInfos::compteTvaRecuperee, 20, 21},
};

template <class R>
void SetPreviousYear(R& r)
{
    const PeriodRec p = RecordPreviousYearPeriod();
    r.Set(R::debut, p.begin);
    r.Set(R::fin, p.end);
}

} // namespace

void CPComptaCompteClear(CPComptaCompte& compte)
{
    compte.Bytes()[CPComptaCompte::numero.offset] = 0;
    compte.Bytes()[CPComptaCompte::nom.offset] = 0;
}

void InitQLMImportComptableInfosDefaults(QLMImportComptableInfos& r)
{
    r.Set(QLMImportComptableInfos::compteBanque, MakeCompte(1, 2));
}

void InitQLMExportComptableInfosDefaults(QLMExportComptableInfos& r)
{
    SetListText(r, QLMExportComptableInfos::journalAchat, 4);
    SetListText(r, QLMExportComptableInfos::journalVente, 5);
    SetListText(r, QLMExportComptableInfos::journalANBanque, 6);
    SetListText(r, QLMExportComptableInfos::journalOD, 7);
    for (const DefaultCompte& c : kComptes)
        r.Set(c.field, MakeCompte(c.number, c.name));
}

void InitQLMExportComptableInfos(QLMExportComptableInfos& r, bool anBanque)
{
    InitQLMExportComptableInfos(r);
    SetListText(r, QLMExportComptableInfos::journalANBanque, anBanque ? 3 : 6);
}

void ResetExportComptableInfos(QLMExportComptableInfos& r)
{
    r.Set(QLMExportComptableInfos::exportSelection, 0);
    if (r.Get(QLMExportComptableInfos::exportFrom) == 0 && r.Get(QLMExportComptableInfos::exportUpto) == 0) {
        const PeriodRec p = RecordPreviousYearPeriod();
        r.Set(QLMExportComptableInfos::exportFrom, p.begin);
        r.Set(QLMExportComptableInfos::exportUpto, p.end);
    }
    for (const DefaultCompte& c : kComptes) {
        CPComptaCompte compte = r.Get(c.field);
        SetListText(compte, CPComptaCompte::nom, c.name);
        r.Set(c.field, compte);
    }
}

void InitQLMHonorairesReportInfosDefaults(QLMHonorairesReportInfos& r) { SetPreviousYear(r); }
void InitQLMCategoriesReportInfosDefaults(QLMCategoriesReportInfos& r) { SetPreviousYear(r); }
void InitQLMTiersReportInfosDefaults(QLMTiersReportInfos& r) { SetPreviousYear(r); }
void InitQLMTVAReportInfosDefaults(QLMTVAReportInfos& r) { SetPreviousYear(r); }
void InitQLMLivreRudavarInfosDefaults(QLMLivreRudavarInfos& r) { SetPreviousYear(r); }
