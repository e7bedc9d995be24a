// The bank-line collector: an account script reads a bank's site and hands
// each line to the caller with a "CALLBACK" ACTION=SOLD (balance), OPER
// (operation) or ECCB (card operation) with DATE, LIBELLE, DEVISE, MONTANT,
// EURO and NOPIECE; ACTION=ERREUR leaves its MESSAGE in the error text. A
// line that is no balance and has no label ends the run.
#pragma once

#include "net/script/CPWebAccess.h"

#include <string>
#include <utility>
#include <vector>

// One line handed on; every field is cleared before each call-back.
struct CPComptaReleveItem {
    uint8_t kind = 0; // 1 balance, 2 operation, 3 card operation
    CPDate date = 0;
    Str255 label = {0};
    unsigned char currency[4] = {0};
    double amount = 0;
    double euroAmount = 0;
    unsigned char pieceNumber[15] = {0};
    int8_t flag = 0;
};

// True ends the run.
using CPAccountCallback = bool (*)(void* userData, const CPComptaReleveItem& item);

class CPAccountAccess : public CPWebAccess {
public:
    CPAccountAccess(
        void* owner, const CPFileLocation& location, CPAccountCallback callback, void* userData, StringPtr errorText);

    bool OnCallback(const CPSimpleScriptCallBackParams& params) override;

    // The presets (name, value) go into scope 0 before the run.
    static bool RunScript(const CPFileLocation& location, ConstStringPtr scriptName, const CPFileSpec* cacheFolder,
        int32_t cacheAge, const std::vector<std::pair<std::string, std::string>>& presets, CPAccountCallback callback,
        void* userData, StringPtr errorText, CPStream* trace, const CPWebAccessOptions& options = {});

private:
    CPAccountCallback fCallback;
    void* fUserData;
    StringPtr fErrorText;
};
