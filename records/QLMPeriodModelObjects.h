// The years and months of a category, budget post or filter, and the dates
// of a treasury table, as transient model objects holding copies of what the
// totals engine computed when they were made.
#pragma once

#include "records/QLMAmountModelObjects.h"

// What the years and months ask of the totals engine of an account or group.
class QLMPeriodTotals {
public:
    virtual ~QLMPeriodTotals() = default;
    // Computes the totals first when needed; all zeros when none are held.
    virtual void GetCategorieMonthTotals(ResID categorie, int16_t month, int16_t year, ExtMontantSet& out) = 0;
    virtual void GetPosteMonthTotals(ResID poste, int16_t month, int16_t year, ExtMontantSet& out) = 0;
    virtual void GetFiltreMonthTotals(ResID filtre, int16_t month, int16_t year, ExtMontantSet& out) = 0;
    // The amount budgeted for the post in that month, 0 when none.
    virtual double GetBudget(ResID poste, int16_t month, int16_t year) = 0;
    virtual void SetBudget(ResID poste, int16_t month, int16_t year, double amount) = 0;
};

constexpr OSType kQLMClassBilanYear = CPFourCC("AnnB");
constexpr OSType kQLMClassBilanMonth = CPFourCC("MoiB");
constexpr OSType kQLMClassBudgetYear = CPFourCC("AnnD");
constexpr OSType kQLMClassBudgetMonth = CPFourCC("MoiD");
constexpr OSType kQLMClassFiltresYear = CPFourCC("AnnF");
constexpr OSType kQLMClassFiltresMonth = CPFourCC("MoiF");
constexpr OSType kQLMClassTresorDate = CPFourCC("DatT");

constexpr OSType kQLMPropYear = CPFourCC("Anne");
constexpr OSType kQLMPropMonth = CPFourCC("Mois");
constexpr OSType kQLMPropBudget = CPFourCC("Bdgt");
constexpr OSType kQLMPropDate = CPFourCC("Date");

// A records' years count this many elements, the index being the year itself.
constexpr int32_t kQLMYearCount = 65535;

class QLMYearModelObject : public CPTempModelObject {
public:
    QLMYearModelObject(CPModelObject* container, OSType classCode, uint16_t year);

    StringPtr GetName(StringPtr out) override;
    bool GetIndex(int32_t& out) override;
    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out) override;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;

protected:
    uint16_t fYear;
    OSType fClass;
};

class QLMMonthModelObject : public QLMMontantDepRecPrevEngPointe {
public:
    QLMMonthModelObject(CPModelObject* container, OSType classCode, uint16_t month, uint16_t year,
                        const ExtMontantSet& amounts);

    StringPtr GetName(StringPtr out) override;
    bool GetIndex(int32_t& out) override;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;

protected:
    uint16_t fYear;
    uint16_t fMonth;
};

class QLMBilanYearModelObject : public QLMYearModelObject {
public:
    QLMBilanYearModelObject(CPModelObject* container, uint16_t year, QLMPeriodTotals* totaux, ResID categorie);
    bool GetElementByIndex(OSType classCode, int32_t month, std::unique_ptr<CPModelObject>& out) override;

private:
    QLMPeriodTotals* fTotaux; // not owned
    ResID fCategorie;
};

class QLMBilanMonthModelObject : public QLMMonthModelObject {
public:
    QLMBilanMonthModelObject(CPModelObject* container, uint16_t month, uint16_t year, const ExtMontantSet& amounts);
};

class QLMBudgetYearModelObject : public QLMYearModelObject {
public:
    QLMBudgetYearModelObject(CPModelObject* container, uint16_t year, QLMPeriodTotals* totaux, ResID poste);
    bool GetElementByIndex(OSType classCode, int32_t month, std::unique_ptr<CPModelObject>& out) override;

private:
    QLMPeriodTotals* fTotaux; // not owned
    ResID fPoste;
};

class QLMBudgetMonthModelObject : public QLMMonthModelObject {
public:
    QLMBudgetMonthModelObject(CPModelObject* container, uint16_t month, uint16_t year, const ExtMontantSet& amounts,
                              QLMPeriodTotals* totaux, ResID poste);

    bool GetPropertyValue(OSType property, CPModelValue& value) override;
    bool SetPropertyValue(OSType property, const CPModelValue& value) override;

private:
    QLMPeriodTotals* fTotaux; // not owned
    ResID fPoste;
};

class QLMFiltresYearModelObject : public QLMYearModelObject {
public:
    QLMFiltresYearModelObject(CPModelObject* container, uint16_t year, QLMPeriodTotals* totaux, ResID filtre);
    bool GetElementByIndex(OSType classCode, int32_t month, std::unique_ptr<CPModelObject>& out) override;

private:
    QLMPeriodTotals* fTotaux; // not owned
    ResID fFiltre;
};

class QLMFiltresMonthModelObject : public QLMMonthModelObject {
public:
    QLMFiltresMonthModelObject(CPModelObject* container, uint16_t month, uint16_t year, const ExtMontantSet& amounts);
};

class QLMTresorDateModelObject : public QLMMontantPrevEngPointe {
public:
    QLMTresorDateModelObject(CPModelObject* container, CPDate date, const MontantSet& amounts);

    bool GetIndex(int32_t& out) override;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;

private:
    CPDate fDate;
};
