// One sales document in memory, as invoicing passes it around: the stored
// document with the three computations that live nowhere else, its totals
// (per line, per VAT rate, whole document), the value of its sub-total and
// total lines, and the variables that fill its printed form.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPDocVariablesProvider.h"
#include "group/QLMUserFacture.h"

class CPResourceSet;
class QLMUserPreferences;

class Facture : public QLMUserFacture, public CPDocVariablesProvider {
public:
    // An empty document: a fresh invoice header, empty addresses and extra,
    // no lines. The group answers the sets, decimals and identity that the
    // variables read; without one they are empty.
    explicit Facture(QLMUserPreferences* group = nullptr);
    Facture(const Facture& other);
    ~Facture() override;
    // The undo snapshot: header, both addresses, lines and extra, of the
    // same group.
    Facture& operator=(const Facture& other);
    Facture& operator=(const QLMUserFacture& other);

    QLMUserPreferences* GetGroup() const { return fGroup; }
    void SetGroup(QLMUserPreferences* group) { fGroup = group; }

    // The number of its state, at most 12 characters (out: 256 bytes).
    void GetDocumentNumber(StringPtr out) const;
    bool HasExtraText() const { return HasExtraData(); }

    // In decimal from the figures typed (CPDecimal.h): every line amount is
    // rounded to the decimals; VAT once per rate on the sum of its rounded
    // lines. Answers the total including VAT; a total that a line which is no
    // finite number enters is none (NaN). The totals array may be null.
    double ComputeTotals(CPResourceSet* articles, CPResourceSet* rates, CPArray_T<FactureTVATotal>* totals,
                         double& totalHT, double& totalTVA, double& totalTTC, double& totalEco,
                         double& totalAchat, int16_t decimals) const;
    // The first line (1-based) whose amount, or a total it enters, is no
    // amount a record can hold (CPAmountKeepsItsUnits); 0 when all are.
    int32_t FindRefusedLine(CPResourceSet* articles, CPResourceSet* rates, int16_t decimals) const;
    // With the group's sets and decimals.
    int32_t FindRefusedLine() const;
    // The amount-field message with the line's number: "Montant incorrect !
    // (ligne 3)" (out: 256 bytes).
    static StringPtr GetRefusedLineMessage(int32_t line, StringPtr out);
    // The value shown on a sub-total or total line (1-based), 0 for others.
    double GetLineTotalValue(int32_t line) const;

    // A variable of the printed form; false for a name it does not know.
    bool GetVariableValue(ConstStringPtr name, StringPtr value, int16_t kind);
    bool GetDocVariableValue(ConstStringPtr name, StringPtr value, int16_t kind) override
    {
        return GetVariableValue(name, value, kind);
    }

private:
    int16_t Decimals() const;

    QLMUserPreferences* fGroup;
};
