// Group records: accounts of a group, currencies, budget items, schedule,
// identity and display settings with the colour palette.
#pragma once

#include "records/CPRecordHeader.h"
#include "records/UserCompteRecords.h"

void InitBudgetItem(BudgetItem& item, int16_t month, int16_t year);
void InitPosteExtraItem(PosteExtraItem& item, int16_t month, int16_t year);
bool IsUserAddressEmpty(const QLMUserAddress& address);
int16_t CompteTypeMenuItem(uint8_t type);
uint8_t CompteTypeFromMenuItem(int16_t item);
// The default palette: 32 named colours.
void InitUserColors(CPFieldArray<UserColorItem, 32> colors, unsigned char* record);
