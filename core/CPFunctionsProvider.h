// Chains of function providers: each answers its own names and passes every
// other question to the next provider (not owned, may be null), so an
// operation's functions can sit in front of its account's, in front of the
// standard ones. Entries are numbered from 1 over the whole chain.
#pragma once

#include "core/CPFormula.h"
#include "core/CPTypes.h"

// String list of the built-in function descriptions ("name|arguments|help").
inline constexpr int16_t kCPFunctionsList = 264;

struct CPFunctionInfo {
    Str31 name = {0};
    Str31 arguments = {0};
    Str31 help = {0};
};

// Splits "name|arguments|help" into info, each field cut to 31 characters;
// a text without "|" fills the three fields with itself.
void CPParseFunctionInfo(ConstStringPtr description, CPFunctionInfo& info);

class CPFunctionsProvider {
public:
    // Entries described otherwise than by a string list.
    CPFunctionsProvider(CPFunctionsProvider* next, int16_t count);
    // Entries 1..count described by items first..last of the list.
    CPFunctionsProvider(CPFunctionsProvider* next, int16_t list, int16_t first, int16_t last);
    virtual ~CPFunctionsProvider() = default;

    // The provider's own count plus the rest of the chain's.
    virtual int16_t GetFunctionCount();
    // An empty record beyond the chain's count.
    virtual void GetFunctionInfo(int16_t n, CPFunctionInfo& info);
    // Found, and whether the function accepts these arguments. The base
    // forwards to the next provider.
    virtual bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted);

    CPFunctionsProvider* GetNext() const { return fNext; }

protected:
    bool ForwardCall(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted);

    CPFunctionsProvider* fNext;
    int16_t fCount;
    int16_t fListId = 0;
    int16_t fFirstItem = 0;
    int16_t fLastItem = 0;
};

// ABS, MIN, MAX, ENT, ANNEE, MOIS, JOUR, TVA and HT (list 264 items 1..9).
class CPStandardFunctions : public CPFunctionsProvider {
public:
    explicit CPStandardFunctions(CPFunctionsProvider* next = nullptr);
    void GetFunctionInfo(int16_t n, CPFunctionInfo& info) override;
    bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted) override;
};

// Jour, Mois, An, Date, DebM, FinM, DebA and FinA (list 264 items 10..17),
// over date values (days since 1904).
class CPStdDateFxDateFunctions : public CPFunctionsProvider {
public:
    explicit CPStdDateFxDateFunctions(CPFunctionsProvider* next = nullptr);
    bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted) override;
};
