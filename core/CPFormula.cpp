/*
 * Evaluates a typed formula to a double, or gives an error code with its place in the text; date
 * formulas and name matching follow at the end. Run walks the text once: numbers, calls and groups
 * each push a value together with the operator typed before it, and Reduce then folds these values
 * by precedence. A group or a function argument is a sub-text handed to a fresh Evaluator, whose
 * error is shifted back to outer positions. The provider resolves functions and units alike. The
 * first error ends the walk, and an Evaluator serves one Run, since nothing resets its slots or
 * error.
 */
#include "core/CPFormula.h"

#include "core/CPDate.h"
#include "core/CPFunctionsProvider.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"

#include <array>
#include <cmath>
#include <string_view>

namespace {
enum : int16_t { kOpAdd = 0, kOpSub = 1, kOpMul = 2, kOpDiv = 3, kOpPow = 4 };
// Counts per evaluator, not per formula: a group takes one slot outside and has nine of its own
// inside. Ten plain terms fail, while 1+(2+3) needs only two slots here.
constexpr int kMaxValues = 9;

// -1 means no operator; Run tests for >= 0, so the codes must never be negative.
int16_t OperatorCode(unsigned char c)
{
    switch (c) {
    case '+': return kOpAdd;
    case '-': return kOpSub;
    case '*': return kOpMul;
    case '/': return kOpDiv;
    case '^': return kOpPow;
    default: return -1;
    }
}

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Currency signs ("$", "£", "€" in Mac Roman) and capitals name a unit after a number.
bool IsUnitChar(unsigned char c) { return c == '$' || c == 0xA3 || c == 0xDB || (c >= 'A' && c <= 'Z'); }
bool IsBlankText(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// One value of a text, with the operator typed before it.
struct Slot {
    // Links this value to the slot before it, so the first slot's operator is never applied.
    int16_t op = kOpAdd;
    // Where Combine reports a result that is not finite, such as the slash of 1/0.
    int16_t opPosition = 0;
    double value = 0;
};

// Evaluates one text; groups and arguments run an evaluator of their own.
// Positions are 1-based into the text.
class Evaluator {
public:
    Evaluator(std::string_view text, CPFunctionsProvider* provider) : fText(text), fProvider(provider) {}

    // result is written only on success. Each Read method returns the last position it used, and
    // the loop's ++pos steps past it. Blank text succeeds with 0.
    bool Run(double& result)
    {
        const int n = Length();
        for (int pos = 1; pos <= n && fCode == 0; ++pos) {
            const unsigned char c = At(pos);
            const unsigned char decimal = CPGetLocaleDecimalSeparator();
            if (IsDigit(c) || c == '.' || (decimal != 0 && c == decimal))
                pos = ReadNumber(pos);
            else if (IsLetter(c))
                pos = ReadCall(pos);
            else if (c == ' ')
                continue;
            else if (c == '(')
                pos = ReadGroup(pos);
            else if (c == ')')
                Fail(kCPFormulaParenError, pos, 1);
            else if (const int16_t op = OperatorCode(c); op >= 0)
                TakeOperator(op, pos);
            else
                Fail(kCPFormulaBadChar, pos, 1);
        }
        if (fCode == 0 && fExpectOperand && fLastOperatorPosition > 0)
            Fail(kCPFormulaBadChar, fLastOperatorPosition, 1); // "1+" is no 1
        if (fCode != 0)
            return false;
        return Reduce(result);
    }

    // These stay 0, 1 and 0 on success. Positions fit 16 bits because the text comes from a Pascal
    // string of at most 255 characters.
    int16_t fCode = 0;
    int16_t fPosition = 1;
    int16_t fLength = 0;

private:
    int Length() const { return int(fText.size()); }
    unsigned char At(int pos) const { return static_cast<unsigned char>(fText[size_t(pos - 1)]); }
    std::string_view Sub(int first, int last) const
    {
        // Both ends are inclusive; the inside of "()" has last < first and must not reach the
        // unsigned length.
        return last < first ? std::string_view() : fText.substr(size_t(first - 1), size_t(last - first + 1));
    }

    // Overwrites any earlier error, so callers stop right after failing and the first error
    // stands.
    void Fail(int16_t code, int position, int length)
    {
        fCode = code;
        fPosition = int16_t(position);
        fLength = int16_t(length);
    }

    // Where a value is awaited only a sign may stand: "-" anywhere, "+" at
    // the start of the text. Any other operator there lacks an operand.
    void TakeOperator(int16_t op, int pos)
    {
        fLastOperatorPosition = pos;
        if (!fExpectOperand) {
            fPendingOp = op;
            fPendingPosition = pos;
            fExpectOperand = true;
            fNegate = false;
        } else if (op == kOpSub) {
            // In 1--2 the first minus is the operator and the second flips the sign of 2, giving
            // 3.
            fNegate = !fNegate; // a sign, not a subtraction
        } else if (op != kOpAdd || fCount > 0 || fNegate || pos != FirstTokenPosition()) {
            Fail(kCPFormulaBadChar, pos, 1);
        }
    }

    int FirstTokenPosition() const { return int(fText.find_first_not_of(' ')) + 1; }

    // overflowPosition and overflowLength locate error 2, position and
    // length a non-finite value.
    void Push(double value, int position, int length, int overflowPosition, int overflowLength)
    {
        if (!std::isfinite(value))
            return Fail(kCPFormulaCalcError, position, length);
        if (fCount == kMaxValues)
            return Fail(kCPFormulaStackFull, overflowPosition, overflowLength);
        Slot& slot = fSlots[size_t(fCount++)];
        // Values with no operator between them are added: 2(3) gives 5.
        slot.op = fExpectOperand ? fPendingOp : int16_t(kOpAdd);
        slot.opPosition = int16_t(fExpectOperand ? fPendingPosition : position);
        // The sign is applied before any operator, so -2^2 is 4 and 2^-1 is 0.5.
        slot.value = fNegate ? -value : value;
        fPendingOp = kOpAdd;
        fPendingPosition = 0;
        fNegate = false;
        fExpectOperand = false;
    }

    // Combines slot j with slot j + 1 and closes the gap.
    bool Combine(int j)
    {
        const Slot& right = fSlots[size_t(j + 1)];
        double& left = fSlots[size_t(j)].value;
        switch (right.op) {
        case kOpAdd: left += right.value; break;
        case kOpSub: left -= right.value; break;
        case kOpMul: left *= right.value; break;
        case kOpDiv: left /= right.value; break;
        default: left = std::pow(left, right.value); break;
        }
        if (!std::isfinite(left)) {
            Fail(kCPFormulaCalcError, right.opPosition, 1);
            return false;
        }
        // Slot j keeps its own operator, which still links it to slot j - 1.
        for (int k = j + 1; k + 1 < fCount; ++k)
            fSlots[size_t(k)] = fSlots[size_t(k + 1)];
        --fCount;
        return true;
    }

    // Three passes, one per precedence level: 1+2*3^2 becomes 1+2*9, then 1+18, then 19. 2^3^2 is
    // folded from the right as 2^9, or 512.
    bool Reduce(double& result)
    {
        // "^" groups to the right, the others to the left.
        for (int j = fCount - 2; j >= 0; --j)
            if (fSlots[size_t(j + 1)].op == kOpPow && !Combine(j))
                return false;
        for (int j = 0; j + 1 < fCount;) {
            const int16_t op = fSlots[size_t(j + 1)].op;
            if (op == kOpMul || op == kOpDiv) {
                // j stays put after a merge because the next operator has moved into slot j + 1:
                // 8/4*2 goes to 2*2, then 4.
                if (!Combine(j))
                    return false;
            } else {
                ++j;
            }
        }
        while (fCount > 1)
            if (!Combine(0))
                return false;
        result = fCount == 0 ? 0 : fSlots[0].value;
        return true;
    }

    // An unknown name and refused arguments are separate errors at the same place. Without a
    // provider every name is unknown. Only on true may the caller push value.
    bool Call(ConstStringPtr name, const CPFormulaArgs& args, double& value, int position, int length)
    {
        bool accepted = false;
        const bool found = fProvider != nullptr && fProvider->CallFunction(name, args, value, accepted);
        if (!found)
            Fail(kCPFormulaUnknownFunction, position, length);
        else if (!accepted)
            Fail(kCPFormulaBadArgs, position, length);
        return found && accepted;
    }

    // A sub-text's error, moved to where the sub-text starts.
    void FailInside(const Evaluator& inner, int first)
    {
        // Both positions are 1-based, hence the - 1: in 2*(3+) the inner text starts at 4 and
        // fails at its position 2, which is 5 outside.
        Fail(inner.fCode, first + inner.fPosition - 1, inner.fLength);
    }

    // Digits are gathered as one whole number and scaled once at the end: 12.5 is read as 125 with
    // one digit after the point, then divided by 10.
    int ReadNumber(int pos)
    {
        const unsigned char decimal = CPGetLocaleDecimalSeparator();
        const unsigned char group = CPGetLocaleGroupingSeparator();
        const int n = Length();
        double value = 0;
        bool point = false;
        int afterPoint = 0;
        int i = pos;
        for (; i <= n; ++i) {
            const unsigned char c = At(i);
            if (IsDigit(c)) {
                value = value * 10 + (c - '0');
                afterPoint += point ? 1 : 0;
            } else if (decimal != 0 && c == decimal) {
                point = true;
                afterPoint = 0;
            } else if (group != 0 && (c == group || (group == ' ' && c == 0xCA))) {
                // grouping is dropped
            } else if (c == '.') {
                // A dot is a decimal point too, unless the locale groups with it: with ',' as
                // decimal and '.' as grouping, 1.234,5 is 1234.5.
                point = true;
                afterPoint = 0;
            } else {
                break;
            }
        }
        if (afterPoint > 0)
            value /= std::pow(10.0, afterPoint);
        int last = i - 1;
        // A unit is a function called with the number as its only argument: 5$ calls "$" with 5,
        // and what it returns is pushed instead of 5. A lowercase letter ends the number and
        // starts a function name.
        if (i <= n && IsUnitChar(At(i))) {
            int end = i;
            while (end + 1 <= n && end + 1 - i < 255 && IsUnitChar(At(end + 1)))
                ++end;
            Str255 unit;
            CPSetPString(unit, Sub(i, end));
            CPFormulaArgs args;
            args.count = 1;
            args.values[0] = value;
            if (!Call(unit, args, value, i, end - i + 1))
                return end;
            last = end;
        }
        Push(value, pos, last - pos + 1, last, 0);
        return last;
    }

    // The name is everything from the first letter to the next '(', blanks and operators included.
    // Arguments are evaluated from left to right before the provider is asked.
    int ReadCall(int pos)
    {
        const int n = Length();
        int open = pos;
        while (open <= n && At(open) != '(')
            ++open;
        const int nameLength = std::min(open - pos, 255);
        if (open > n) {
            Fail(kCPFormulaCallError, pos, nameLength);
            return n;
        }
        Str255 name;
        CPSetPString(name, Sub(pos, pos + nameLength - 1));
        CPFormulaArgs args;
        int i = open + 1;
        for (;;) {
            int j = i;
            // Nested parentheses are skipped, so only this call's own ';' or ')' ends an argument:
            // in f(g(1;2);3) the first one is g(1;2).
            for (int depth = 0; j <= n; ++j) {
                const unsigned char c = At(j);
                if (c == '(')
                    ++depth;
                else if (c == ')' && depth > 0)
                    --depth;
                else if ((c == ')' || c == ';') && depth == 0)
                    break;
            }
            const std::string_view argument = Sub(i, j - 1);
            // Blank arguments are not counted: f() passes none and f(1;;2) passes two.
            if (!IsBlankText(argument)) {
                // Tested before the next value is written, as count is also the index into values.
                if (args.count == 8) {
                    Fail(kCPFormulaTooManyArgs, i, j - i);
                    return j;
                }
                Evaluator inner(argument, fProvider);
                if (!inner.Run(args.values[args.count])) {
                    FailInside(inner, i);
                    return j;
                }
                ++args.count;
            }
            // Comes after the evaluation, so an error inside the last argument is reported ahead
            // of the missing ')', which is placed just past the text.
            if (j > n) {
                Fail(kCPFormulaParenError, n + 1, 1);
                return n;
            }
            if (At(j) == ')') {
                double value = 0;
                if (Call(name, args, value, pos, nameLength))
                    Push(value, pos, nameLength, pos, nameLength);
                return j;
            }
            i = j + 1;
        }
    }

    int ReadGroup(int pos)
    {
        const int n = Length();
        int close = pos + 1;
        // depth counts parentheses opened inside the group; a ')' met at depth 0 is the group's
        // own.
        for (int depth = 0; close <= n; ++close) {
            const unsigned char c = At(close);
            if (c == '(')
                ++depth;
            else if (c == ')' && depth-- == 0)
                break;
        }
        if (close > n) {
            Fail(kCPFormulaParenError, n + 1, 1);
            return n;
        }
        // The group ends up as one value, so 2*(3+4) multiplies 2 by 7, and an empty group counts
        // as 0.
        Evaluator inner(Sub(pos + 1, close - 1), fProvider);
        double value = 0;
        if (!inner.Run(value))
            FailInside(inner, pos + 1);
        else
            Push(value, pos, close - pos + 1, close, 0);
        return close;
    }

    // A view, not a copy: the text must outlive the evaluator.
    std::string_view fText;
    CPFunctionsProvider* fProvider;
    std::array<Slot, kMaxValues> fSlots{};
    int fCount = 0;
    int16_t fPendingOp = kOpAdd;
    int fPendingPosition = 0;
    bool fNegate = false;
    bool fExpectOperand = true;
    // 0 until an operator is met, which tells blank text from text that ends in an operator.
    int fLastOperatorPosition = 0;
};
}

// On failure value keeps what the caller had; the three error outputs are written either way.
bool CPEvaluateFormula(ConstStringPtr text, CPFunctionsProvider* provider, double& value, int16_t& errorCode,
                       int16_t& errorPosition, int16_t& errorLength)
{
    Evaluator evaluator(CPPStringView(text), provider);
    double result = 0;
    const bool ok = evaluator.Run(result);
    errorCode = evaluator.fCode;
    errorPosition = evaluator.fPosition;
    errorLength = evaluator.fLength;
    if (ok)
        value = result;
    return ok;
}

// Whole-number division drops the time of day, so all moments of one day give the same number.
int32_t CPDateToFormulaDay(CPDate date) { return int32_t(date / uint32_t(kCPSecondsPerDay)); }

CPDate CPFormulaDayToDate(double day)
{
    const double seconds = std::trunc(day) * kCPSecondsPerDay + kCPSecondsPerDay / 2;
    // Written as a negated range test so that NaN fails too. 0 is the answer for a day that has no
    // date, since a valid day gives at least its noon.
    if (!(seconds >= 0 && seconds <= 4294967295.0))
        return 0;
    // Noon UTC of that day lies on the same calendar day in every usual time
    // zone; the day is then rebuilt at 12:00 local time.
    const CPDateParts parts = CPGetDateParts(CPDate(seconds));
    return CPMakeDateTime(parts.year, parts.month, parts.day, 12, 0, 0);
}

CPDate CPEvaluateDateFormula(ConstStringPtr text)
{
    // The current date is the fallback when the formula fails or its day is out of range.
    CPDate result = CPGetCurrentDate();
    // Tested first, because a date typed with slashes would also evaluate as a formula, as
    // divisions.
    if (CPIsDateText(text)) {
        CPPStringToDate(text, result, false);
        return result;
    }
    CPStdDateFxDateFunctions dates(nullptr);
    double value = 0;
    int16_t code = 0, position = 0, length = 0;
    if (CPEvaluateFormula(text, &dates, value, code, position, length)) {
        if (const CPDate date = CPFormulaDayToDate(value); date != 0)
            result = date;
    }
    return result;
}

// Only the part of the description before the first '|' is compared, or all of it when there is no
// bar: "SUM|adds" is matched as "SUM".
bool CPFormulaMatchesName(ConstStringPtr name, ConstStringPtr description)
{
    const std::string_view text = CPPStringView(description);
    const size_t bar = text.find('|');
    Str255 head;
    CPSetPString(head, text.substr(0, bar));
    return CPEqualPStrings(name, head, bar == std::string_view::npos);
}

bool CPFormulaMatchesListItem(ConstStringPtr name, int16_t list, int16_t index)
{
    Str255 item;
    return CPFormulaMatchesName(name, CPGetIndString(list, index, item));
}
