// Formulas typed where an amount or a date is asked: numbers, + - * / ^,
// parentheses and function calls. The evaluator knows no name itself; every
// name goes to a chain of function providers (CPFunctionsProvider.h).
//
// Precedence: ^ above * and /, which are above + and -; the four are
// left-associative, ^ groups to the right. A "-" that follows no value
// negates its operand before anything else ("-2^2" is 4, "2*-3" is -6).
// Two values without an operator between them are added ("2 3" is 5).
// An operator without its operand ("1+", "2*/3") is error 3 at the operator.
// One text holds at most nine values; each parenthesised group and each
// argument is a text of its own.
#pragma once

#include "core/CPTypes.h"

class CPFunctionsProvider;

// The non-empty arguments of a call.
struct CPFormulaArgs {
    int16_t count = 0;
    double values[8] = {};
};

// Error codes: the index of the message in string list kCPFormulaErrorList.
inline constexpr int16_t kCPFormulaErrorList = 266;
enum : int16_t {
    kCPFormulaNoError = 0,
    kCPFormulaStackFull = 2,
    kCPFormulaBadChar = 3,
    kCPFormulaCalcError = 4,
    kCPFormulaParenError = 5,
    kCPFormulaUnknownFunction = 6,
    kCPFormulaCallError = 7,
    kCPFormulaTooManyArgs = 8,
    kCPFormulaBadArgs = 10,
};

// True when errorCode is 0; value is written only then. On failure the
// 1-based position and the length of the faulty part of the text are given.
// A division by zero or any non-finite result is error 4.
bool CPEvaluateFormula(ConstStringPtr text, CPFunctionsProvider* provider, double& value, int16_t& errorCode,
                       int16_t& errorPosition, int16_t& errorLength);

// A typed date, or a formula over the date functions; today when neither
// gives a date.
CPDate CPEvaluateDateFormula(ConstStringPtr text);

// Date values of formulas: whole days since 1 January 1904.
int32_t CPDateToFormulaDay(CPDate date);
// The day at 12:00 local time.
CPDate CPFormulaDayToDate(double day);

// Whether name equals the part of description before its first "|",
// ignoring case and diacritics; a description without "|" is compared whole
// and exactly.
bool CPFormulaMatchesName(ConstStringPtr name, ConstStringPtr description);
bool CPFormulaMatchesListItem(ConstStringPtr name, int16_t list, int16_t index);
