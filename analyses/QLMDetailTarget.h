// What a detail filter sees of its detail list: rows added and removed one
// by one, the list emptied, reloaded or closed, and its row array (for load
// batches). The detail list implements it and broadcasts 'DETL' to its views.
#pragma once

#include "core/CPBroadcastArray.h"
#include "core/CPBroadcaster.h"

class QLMCompte;

// Row kinds of a detail list.
enum : int16_t {
    kDetailReportPointe = 0, kDetailReportEngage = 1, kDetailReportPrevu = 2,
    kDetailOperation = 3, kDetailOperationTva = 4, kDetailSousOperation = 5, kDetailSousOperationTva = 6,
    kDetailPlusValuePointe = 7, kDetailPlusValueEngage = 8, kDetailPlusValuePrevu = 9,
};

constexpr OSType kQLMDetailMessage = CPFourCC("DETL");

// One row: a carried-forward balance, an amount or a VAT part of an
// operation or sub-operation, or an unrealised gain.
struct DetailItem {
    int16_t kind = 0;
    QLMCompte* compte = nullptr;
    uint32_t operation = 0;
    uint32_t sousOperation = 0;
    CPDate date = 0;
    double amount = 0.0;
    uint8_t state = 0;
    bool tva = false;
};

class QLMDetailTarget : public CPBroadcaster {
public:
    // Inserts a row and adds its amount to the totals; 'DETL' 2 unless quiet.
    virtual void AddItem(const DetailItem& item, bool quiet) = 0;
    // The row of that kind, account, operation and sub-operation; 'DETL' 3.
    virtual void RemoveItem(const DetailItem& item) = 0;
    virtual void Clear() = 0;
    // Asks the filter to load the rows again.
    virtual void Reload() = 0;
    // Deletes the detail list, and its filter when it owns it.
    virtual void CloseList() = 0;
    virtual CPBroadcastArray& GetItems() = 0;
};
