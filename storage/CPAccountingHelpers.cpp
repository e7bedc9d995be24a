/*
 * Classifies and compares account numbers, validates RIBs and card numbers, looks up fixed euro
 * rates and starts a desktop calculator. The checks strip blanks and test the format before doing
 * arithmetic; a failure goes through one helper that fills list and index, which stay untouched on
 * success. A RIB given as one text is cut into four parts and handed to the check by parts, which
 * does the key arithmetic. No state is kept between calls.
 */
#include "storage/CPAccountingHelpers.h"

#include "core/CPPString.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Removes blanks everywhere, not just at the ends: "12 34" gives "1234". Tabs and other characters
// stay, for the callers' character tests to refuse.
std::string WithoutBlanks(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// Returns false so that a check can end with "condition || Fail(...)": the message is then set
// only when the condition does not hold.
bool Fail(int16_t& list, int16_t& index, int16_t message)
{
    list = kCPBankCheckList;
    index = message;
    return false;
}

std::string PadLeft(std::string text, size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}
}

int16_t CPGetAccountClass(ConstStringPtr number)
{
    const std::string_view n = CPPStringView(number);
    // The number must be longer than the prefix: "4111" is a client account, but "411" alone falls
    // through to kCPAccountOther.
    auto prefixed = [&](std::string_view prefix) { return n.size() > prefix.size() && n.substr(0, prefix.size()) == prefix; };
    if (prefixed("445"))
        return kCPAccountVAT;
    if (prefixed("411"))
        return kCPAccountClient;
    if (prefixed("401"))
        return kCPAccountSupplier;
    if (n.size() >= 2) {
        switch (n[0]) {
        case '6': return kCPAccountExpense;
        case '7': return kCPAccountIncome;
        case '2': return kCPAccountFixedAsset;
        default: break;
        }
    }
    return kCPAccountOther;
}

bool CPSameAccountNumber(ConstStringPtr a, ConstStringPtr b)
{
    auto normalise = [](ConstStringPtr text, StringPtr out) {
        // Blanks must go before zeros, since the search for zeros stops at the first other
        // character. Text of blanks only becomes an empty view, and so does text of zeros only, so
        // "000" matches "".
        std::string_view t = CPPStringView(text);
        const size_t first = t.find_first_not_of(' ');
        t = first == std::string_view::npos ? t.substr(t.size()) : t.substr(first, t.find_last_not_of(' ') - first + 1);
        t = t.substr(std::min(t.find_first_not_of('0'), t.size()));
        return CPSetPString(out, t);
    };
    Str255 x, y;
    return CPEqualPStrings(normalise(a, x), normalise(b, y), false);
}

bool CPCheckRIB(ConstStringPtr text, int16_t& list, int16_t& index)
{
    const std::string rib = WithoutBlanks(CPPStringView(text));
    // Exactly 23 characters guarantee that the cuts below, 5 + 5 + 11 + 2, are all full.
    if (rib.size() != 23)
        return Fail(list, index, kCPRIBBadLength);
    Str255 bank, branch, account, key;
    CPSetPString(bank, std::string_view(rib).substr(0, 5));
    CPSetPString(branch, std::string_view(rib).substr(5, 5));
    CPSetPString(account, std::string_view(rib).substr(10, 11));
    CPSetPString(key, std::string_view(rib).substr(21, 2));
    return CPCheckRIBParts(bank, branch, account, key, list, index);
}

bool CPCheckRIBParts(ConstStringPtr bank, ConstStringPtr branch, ConstStringPtr account, ConstStringPtr key,
                     int16_t& list, int16_t& index)
{
    std::string joined = PadLeft(WithoutBlanks(CPPStringView(bank)), 5) +
                         PadLeft(WithoutBlanks(CPPStringView(branch)), 5) +
                         PadLeft(WithoutBlanks(CPPStringView(account)), 11);
    const std::string k = PadLeft(WithoutBlanks(CPPStringView(key)), 2);
    for (char& c : joined) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (!IsDigit(c) && !IsUpper(c))
            return Fail(list, index, kCPRIBBadCharacter);
    }
    for (char c : k)
        if (!IsDigit(c))
            return Fail(list, index, kCPRIBBadCharacter);
    // PadLeft has already brought a short key up to two digits, so this catches only longer ones.
    if (k.size() != 2)
        return Fail(list, index, kCPRIBBadKeyLength);
    int h = 0;
    for (char c : joined + k) {
        // Letters count as digits: A-I 1-9, J-R 1-9, S-Z 2-9.
        int digit = c - '0';
        if (IsUpper(c))
            digit = c <= 'I' ? c - 'A' + 1 : c <= 'R' ? c - 'J' + 1 : c - 'S' + 2;
        // Reducing at each step gives the remainder of the whole number, which is too long for an
        // integer type. h stays below 97, so h * 10 + digit is at most 969; from h = 96, a digit 1
        // gives 961 % 97 = 88.
        h = (h * 10 + digit) % 97;
    }
    return h == 0 || Fail(list, index, kCPRIBInvalid);
}

bool CPCheckCardNumber(ConstStringPtr text, int16_t& list, int16_t& index)
{
    const std::string number = WithoutBlanks(CPPStringView(text));
    for (char c : number)
        if (!IsDigit(c))
            return Fail(list, index, kCPCardNotDigits);
    // Must come before number.back(), which needs a non-empty string: empty text passes the digit
    // loop and stops here.
    if (number.size() != 15 && number.size() != 16)
        return Fail(list, index, kCPCardBadLength);
    const int check = number.back() - '0';
    int sum = 0;
    bool doubled = true;
    // Walks leftwards from the digit before the check digit, doubling that one and then every
    // second one. A doubled 7 gives 14, counted as 14 - 9 = 5, the sum of its digits.
    for (size_t i = number.size() - 1; i-- > 0; doubled = !doubled) {
        int d = number[i] - '0';
        if (doubled)
            d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        sum += d;
    }
    // The check digit brings the sum up to a multiple of ten: 29 needs 1, 30 needs 0. Zero is a
    // case of its own because 10 - 30 % 10 is 10, which no digit equals.
    const bool valid = (check == 0 && sum % 10 == 0) || check == 10 - sum % 10;
    return valid || Fail(list, index, kCPCardInvalid);
}

bool CPGetEuroFixedRate(OSType currency, double& rate)
{
    static constexpr struct {
        OSType code;
        double rate;
    } kRates[] = {
        {CPFourCC("ATS "), 13.7603},  {CPFourCC("BEF "), 40.3399}, {CPFourCC("LUF "), 40.3399},
        {CPFourCC("DEM "), 1.95583},  {CPFourCC("ESP "), 166.386}, {CPFourCC("FIM "), 5.94573},
        {CPFourCC("FRF "), 6.55957},  {CPFourCC("GRD "), 340.75},  {CPFourCC("IEP "), 0.787564},
        {CPFourCC("ITL "), 1936.27},  {CPFourCC("NLG "), 2.20371}, {CPFourCC("PTE "), 200.482},
    };
    for (const auto& r : kRates) {
        if (r.code == currency) {
            rate = r.rate;
            return true;
        }
    }
    return false;
}

bool CPFindCalculator(std::string& found)
{
    found.clear();
    static constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator",
                                                   "qalculate-gtk", "xcalc"};
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    // Names form the outer loop, so the order of kCalculators outranks the order of PATH:
    // gnome-calculator in the last folder wins over kcalc in the first.
    for (const char* name : kCalculators) {
        for (std::string_view rest = path; found.empty();) {
            const size_t colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            // Empty and relative PATH entries are skipped, so the result is an absolute path that
            // does not depend on the working directory.
            if (!folder.empty() && folder[0] == '/') {
                const std::string candidate = std::string(folder) + "/" + name;
                if (access(candidate.c_str(), X_OK) == 0)
                    found = candidate;
            }
            if (colon == std::string_view::npos)
                break;
            rest = rest.substr(colon + 1);
        }
    }
    return !found.empty();
}

bool CPLaunchCalculator()
{
    std::string found;
    if (!CPFindCalculator(found))
        return false;
    // Everything the children use is ready before the fork: they call only
    // async-signal-safe functions.
    char* const argv[] = {found.data(), nullptr};
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The grandchild runs the calculator in a session of its own; the
        // child ends at once so that nothing is left to reap.
        setsid();
        if (fork() == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            // execv returns only on failure. The grandchild then falls through to _exit as well,
            // which skips the exit handlers and the buffered output copied from the parent.
            execv(argv[0], argv);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}
