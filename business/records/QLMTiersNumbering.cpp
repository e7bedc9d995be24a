/*
 * Gives a type's third parties their accounting numbers by scanning the numbers already in use.
 * Building a TiersNumbering reads the whole set once and keeps the prefix, highest value, usual
 * length and records without a number. Next() then hands out numbers from that state, one higher
 * at each call. One entry point writes them to the waiting records, while the other only returns
 * the next number.
 */
#include "business/records/QLMTiersNumbering.h"

#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr size_t kTiersNumberLength = 14;

// What the numbers of one type in use give: the prefix, the highest value
// after it, the target length, and the records still to number.
struct TiersNumbering {
    std::string prefix;
    uint64_t highest = 0;
    size_t target = 6;
    std::vector<ResID> pending;

    // The type must be 1 to 3, since it indexes kPrefixes unchecked; both entry points test it
    // first.
    TiersNumbering(CPResourceSet& set, uint8_t type)
    {
        static constexpr const char* kPrefixes[] = {"411", "401", "421"};
        prefix = kPrefixes[type - 1];
        int count = 0;
        float lengths = 0;
        for (int16_t i = 1, n = set.CountResources(); i <= n; ++i) {
            const ResID id = set.GetIdAtIndex(i);
            UserTiers t;
            if (!set.TryReadResource(id, &t, int32_t(sizeof t)) || t.Get(UserTiers::type) != type)
                continue;
            const std::string number(t.TextView(UserTiers::noCompte));
            if (number.size() < 4) {
                pending.push_back(id);
                continue;
            }
            // The last numbered record in the set's order decides the prefix, while the highest
            // value runs across all prefixes.
            prefix = number.substr(0, 3);
            ++count;
            lengths += float(number.size());
            const std::string rest = number.substr(3);
            // A number such as 411999 still counts for prefix and length, but as highest it would
            // push the next one to 1000.
            if (rest.find_first_not_of('9') == std::string::npos)
                continue; // a catch-all account
            uint64_t value = 0;
            for (char c : rest) {
                // Stops at the first character that is not a digit, or before the value would
                // overflow: 41100012B gives 12.
                if (c < '0' || c > '9' || value > (UINT64_MAX - 9) / 10)
                    break;
                value = value * 10 + uint64_t(c - '0');
            }
            highest = std::max(highest, value);
        }
        // The mean length, rounded: 6, 6 and 8 characters give 6.67, so 7. Without any number the
        // target stays 6.
        if (count > 0)
            target = std::min(kTiersNumberLength, size_t(std::floor(lengths / float(count) + 0.5f)));
    }

    // With prefix 411, highest 12 and target 7, two zeros are inserted and the result is 4110013.
    std::string Next()
    {
        const std::string digits = std::to_string(++highest);
        std::string number = prefix;
        if (prefix.size() + digits.size() < target)
            number.append(target - prefix.size() - digits.size(), '0');
        number += digits;
        if (number.size() > kTiersNumberLength)
            number.resize(kTiersNumberLength);
        return number;
    }
};

bool IsNumberedTiersType(uint8_t type) { return type >= 1 && type <= 3; }

} // namespace

void QLMNumberTiersOfType(CPResourceSet& set, uint8_t type)
{
    if (!IsNumberedTiersType(type))
        return;
    TiersNumbering numbering(set, type);
    for (ResID id : numbering.pending) {
        UserTiers t;
        // An unreadable record is passed over before Next() runs, so it uses up no number.
        if (!set.TryReadResource(id, &t, int32_t(sizeof t)))
            continue;
        t.SetText(UserTiers::noCompte, std::string_view(numbering.Next()));
        set.WriteResource(id, &t, int32_t(sizeof t));
    }
}

std::string QLMNextTiersNumber(CPResourceSet& set, uint8_t type)
{
    // Nothing is stored, so asking again before a record takes the number gives the same one.
    return IsNumberedTiersType(type) ? TiersNumbering(set, type).Next() : std::string();
}
