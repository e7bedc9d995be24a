// The statements table: one line per statement of the module, headed by its
// number; columns "Début", "Fin", "Solde initial", "Solde final", "Débit",
// "Crédit", "Total", "PDF", then one per payment mode with statements of its
// own. Amounts are shown in the module's display currency; a cell's detail
// filter lists the operations behind its amount.
#pragma once

#include "core/CPBroadcaster.h"
#include "statements/releves/QLMCompteReleves.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/QLMTableBuffer.h"

#include <memory>

class QLMCompteRelevesTable : public CPTable, public CPListener {
public:
    enum : int16_t {
        kDebut = 1, kFin, kSoldeInitial, kSoldeFinal, kDebit, kCredit, kTotal, kPDF, kFixedColumns = kPDF
    };

    QLMCompteRelevesTable(QLMCompte& compte, QLMCompteReleves& module);
    ~QLMCompteRelevesTable() override;

    void GetDefaultFormat(int16_t& decimals, bool& grouping) const override;
    void PrepareLine(int16_t line) override;
    void BeginCompute() override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;
    void GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                     uint8_t* align) override;
    double GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                        uint8_t* align) override;
    // The number of the statement of the line last prepared; a blank as its mark.
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour) override;
    unsigned char GetCellMarkChar(int16_t k, RGBColor* colour) override;
    // The operations behind a cell, none for a date cell (a beep) or the PDF
    // cell (whose file is opened when there is one).
    std::unique_ptr<QLMDetailFilter> NewDetailFilter(int16_t line, int16_t column);
    // The cell's detail filter, for the table views that open cells.
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool flag) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    // The statement's value in the account's currency.
    double RawValue(int16_t line, int16_t column);
    void Prepare(int16_t line);

    QLMCompte& fCompte;
    QLMCompteReleves& fModule;
    QLMTableBuffer fBuffer;
    QLMReleveItem fCurrent;
    int16_t fCurrentLine = 0;
    uint32_t fCurrentBuild = 0;
    DeviseCode fCompteDevise{};
};

class QLMCompteRelevesTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class QLMCompteRelevesColumns : public CPTableHeader {
public:
    QLMCompteRelevesColumns(QLMCompteRelevesTable& table, QLMCompteReleves& module)
        : CPTableHeader(&table, false), fModule(module)
    {
    }
    int16_t CountItems() override;
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    // The balance, debit, total and first mode columns open a group.
    bool HasSeparator(int16_t index) override;

private:
    QLMCompteReleves& fModule;
};

class QLMCompteRelevesRows : public CPTableHeader {
public:
    QLMCompteRelevesRows(QLMCompteRelevesTable& table, QLMCompteReleves& module)
        : CPTableHeader(&table, true), fModule(module)
    {
    }
    int16_t CountItems() override;
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;

private:
    QLMCompteReleves& fModule;
};
