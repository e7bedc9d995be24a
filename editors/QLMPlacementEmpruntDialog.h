// The loan and savings calculator (definition 1000): a one-time or monthly
// saving, an investment paying a monthly income, or a loan repaid by
// constant monthly instalments with its amortisation table; the inputs and
// the last result are kept in a PlacementEmprunt record.
#pragma once

#include "ui/CPDialog.h"

#include <string>
#include <vector>

class QLMEntryGroup;
struct PlacementEmprunt;

// The figures, computed once per calculation: r the monthly rate, n the months.
namespace QLMPlacementEmpruntCalc {
// mode 1 one-time saving, 2 monthly saving (deposits at the start of each month), 3 monthly income.
double SavingsFactor(int mode, double r, int n);
// The constant monthly instalment repaying C.
double Instalment(double capital, double r, int n);

struct Row {
    int month;
    int year;
    double interest;
    double principal;
    double remainingInterest;
    double remainingPrincipal;
};
// Month by month from the capital and the whole interest; what remains is never shown below 0.
std::vector<Row> Schedule(double capital, double r, double instalment, double interest, int n);
} // namespace QLMPlacementEmpruntCalc

class QLMPlacementEmpruntDialog : public CPDialog {
public:
    explicit QLMPlacementEmpruntDialog(QLMEntryGroup& group);
    ~QLMPlacementEmpruntDialog() override;
    // True with the record written back on OK; Annuler shown only when asked.
    bool Run(PlacementEmprunt& record, bool withCancel);

protected:
    // The copied table goes to the clipboard.
    virtual void PutOnClipboard(const std::string& text);

private:
    QLMEntryGroup& fGroup;
};

bool QLMRunPlacementEmpruntDialog(QLMEntryGroup& group, PlacementEmprunt& record, bool withCancel);
// The calculator on a default record of a kind, which is then dropped.
void QLMShowPlacementEmpruntCalculator(QLMEntryGroup& group, int kind);
