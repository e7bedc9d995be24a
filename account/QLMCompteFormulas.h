// The formula function and variable providers of an account, of one
// operation, sub-operation, automatic operation and simulation, and of the
// account's dictionary. A provider answers its slice of list 368 (functions)
// or 369 (variables) and hands every other name to the next one; it refers to
// records that must outlive it and never changes them.
#pragma once

#include "core/CPFunctionsProvider.h"
#include "core/CPVariablesProvider.h"
#include "records/Operation.h"
#include "records/OperationAutoRecords.h"

class QLMCompte;
class QLMCompteGroup;

inline constexpr int16_t kQLMFunctionsList = 368;
inline constexpr int16_t kQLMVariablesList = 369;

// The account's own functions: NombreOp and the three balances, and the
// group's currency functions, answered before the group.
class QLMCompteFunctions : public CPFunctionsProvider {
public:
    QLMCompteFunctions(QLMCompte& compte, QLMCompteGroup* group);
    bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted) override;

private:
    bool CallDeviseFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted);
    QLMCompte& fCompte;
    QLMCompteGroup* fGroup;
};

// Banque, Compte, NoCompte.
class QLMCompteVariables : public CPVariablesProvider {
public:
    QLMCompteVariables(QLMCompte& compte, QLMCompteGroup* group);
    bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value) override;

private:
    QLMCompte& fCompte;
};

class QLMOperationFunctions : public CPFunctionsProvider {
public:
    QLMOperationFunctions(QLMCompte* compte, const Operation& op);
    bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted) override;

private:
    const Operation& fOp;
};

class QLMOperationVariables : public CPVariablesProvider {
public:
    QLMOperationVariables(QLMCompte* compte, const Operation& op);
    bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value) override;

private:
    QLMCompte* fCompte;
    const Operation& fOp;
};

// Complément of the operation, not counting the sub-operation being edited
// twice: extra is its current amount (0 for a new one).
class QLMSsOperationFunctions : public CPFunctionsProvider {
public:
    QLMSsOperationFunctions(CPFunctionsProvider* next, const Operation& op, const SousOperation& sousOp, double extra);
    bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted) override;

private:
    const Operation& fOp;
    double fExtra;
};

class QLMSsOperationVariables : public CPVariablesProvider {
public:
    QLMSsOperationVariables(CPVariablesProvider* next, const Operation& op, const SousOperation& sousOp);
    bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value) override;

private:
    const Operation& fOp;
    const SousOperation& fSousOp;
};

// Nième: the number of occurrences generated so far.
class QLMOpAutoFunctions : public CPFunctionsProvider {
public:
    QLMOpAutoFunctions(QLMCompte& compte, const OperationAuto& record);
    bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted) override;

private:
    const OperationAuto& fRecord;
};

// The date and rank of the occurrence being generated.
class QLMOpAutoVariables : public CPVariablesProvider {
public:
    QLMOpAutoVariables(QLMCompte& compte, CPVariablesProvider* next, const OperationAuto& record);
    bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value) override;

private:
    const OperationAuto& fRecord;
};

class QLMSimulationFunctions : public CPFunctionsProvider {
public:
    QLMSimulationFunctions(QLMCompte& compte, const Simulation& record);
    bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted) override;

private:
    const Simulation& fRecord;
};

// The words of the account's dictionary, offered first and bare.
class QLMDicoVariables : public CPVariablesProvider {
public:
    QLMDicoVariables(QLMCompte& compte, CPVariablesProvider* next);
    int16_t GetVariableCount() override;
    void GetVariableInfo(int16_t n, CPVariableInfo& info) override;

private:
    QLMCompte& fCompte;
};

// "^1er" for 1, "^1ème" otherwise (list 359), with n in place of "^1".
StringPtr QLMOrdinalText(int32_t n, bool premier, StringPtr out);
