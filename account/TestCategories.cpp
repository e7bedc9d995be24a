/*
 * Guesses a category for a date from past operations, and measures how well such guesses match the
 * categories really chosen. TestCategoriesGuess puts the kept operations into four lists, has
 * TestCategoriesMergeLabels fold like labels into counted items, adds the counts up by category
 * and ranks the weighted scores. TestCategoriesWrite repeats that guess for the dates of recent
 * operations under every combination of weights, then writes one line of statistics for each. A
 * null report turns off the listing without changing the ranking, which is how the evaluation
 * calls the guess.
 */
#include "account/TestCategories.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "records/CPRecordDates.h"
#include "storage/CPFileStream.h"
#include "storage/CPFormattedStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint8_t kUnitYears = 7;

// Compared with the names stored in the account, so a category renamed there drops out of the
// guess.
const char* const kCategoryNames[] = {"Alimentaire", "Cadeaux",  "Essence",    "Loisirs",       "Maison",
                                      "Personnel",   "Restaurant", "Transport", "Vacances",      "Voiture",
                                      "Vestimentaire", "Week-end"};
const char* const kModeNames[] = {"CB", "Ch\217que", "Retrait esp\217ces", "Esp\217ces"};

template <size_t N>
bool NameIsOneOf(ConstStringPtr name, const char* const (&names)[N])
{
    for (const char* n : names)
        if (CPEqualPStrings(name, CPPString(n).GetPtr(), false))
            return true;
    return false;
}

bool IsWeekend(CPDate date) { return CPGetWeekday(date) >= 6; }

void Write(CPFormattedStream* report, std::string_view text, bool ends = true)
{
    if (!report)
        return;
    Str255 p;
    report->WriteField(CPSetPString(p, text), ends);
}

// Unlike Write, the two number writers take a reference, so a caller with an optional report has
// to test it first.
void WriteNumber(CPFormattedStream& stream, double value, int16_t decimals, bool ends)
{
    Str255 text;
    stream.WriteField(CPNumberToPString(text, decimals, false, value), ends);
}

void WriteInt(CPFormattedStream& stream, int32_t value, bool ends)
{
    Str255 text;
    stream.WriteField(CPNumToPString(value, text), ends);
}

std::string CategoryName(QLMCompte& compte, ResID id)
{
    Str255 name = {0};
    compte.GetRecordName(QLMRecordSetKind::kCategories, id, name);
    return std::string(CPPStringView(name));
}

// Whether the operation counts for guessing: its category and mode are
// everyday ones, its amount small, its category of the kind asked.
bool IsKept(QLMCompte& compte, const Operation& op, bool expense, CPDate start)
{
    // Only a lower bound is set, so operations dated after today also count.
    if (op.Get(Operation::date) < start)
        return false;
    const ResID categorie = op.Get(Operation::categorie);
    CPResourceSet* categories = compte.GetCategoriesSet();
    Categorie cat;
    // Category 0 is turned away first, and a category whose record is absent or unreadable is not
    // kept, so cat is used below only after a successful read.
    if (categorie == 0 || !categories || !categories->HasResource(categorie) ||
        !categories->TryReadResource(categorie, &cat, sizeof(cat)))
        return false;
    Str255 name;
    categories->GetResourceName(categorie, name);
    if (!NameIsOneOf(name, kCategoryNames))
        return false;
    Str255 mode = {0};
    if (!compte.GetRecordName(QLMRecordSetKind::kModes, op.Get(Operation::mode), mode) ||
        !NameIsOneOf(mode, kModeNames))
        return false;
    const double montant = op.Get(Operation::montant);
    if (montant < -150.0 || montant > 150.0)
        return false;
    // The type stored in the category, not the sign of the amount, decides between an expense (1)
    // and the other kind (2).
    return cat.Get(Categorie::type) == (expense ? 1 : 2);
}

// Category comes before label, which keeps a category's items in one run; the report relies on
// that to print each category name once.
int32_t CompareItems(const TestCategoriesItem& a, const TestCategoriesItem& b, uint32_t, void*)
{
    const ResID ca = a.operation.Get(Operation::categorie), cb = b.operation.Get(Operation::categorie);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    return CPComparePStrings(a.operation.Text(Operation::libelle), b.operation.Text(Operation::libelle));
}

// The higher score compares as smaller, so the sort puts the best category at index 1, where
// TestCategoriesWrite reads it.
int32_t CompareScores(const TestCategoriesTotal& a, const TestCategoriesTotal& b, uint32_t, void*)
{
    return a.score > b.score ? -1 : (a.score < b.score ? 1 : 0);
}

// Replaces the first occurrence of what by with in the label.
void ReplaceFirst(Operation& op, ConstStringPtr what, std::string_view with)
{
    // An empty name would be found at position 0 and put the replacement in front of the label.
    if (what[0] == 0)
        return;
    std::string label(CPPStringView(op.Text(Operation::libelle)));
    const size_t at = label.find(CPPStringView(what));
    if (at == std::string::npos)
        return;
    label.replace(at, what[0], with);
    // The replacement can be longer than the name it replaces, so the label is cut to 99 bytes
    // before it goes back.
    op.SetText(Operation::libelle, std::string_view(label).substr(0, 99));
}

} // namespace

void TestCategoriesMergeLabels(QLMCompte& compte, TestCategoriesItems& items, CPFormattedStream* report)
{
    items.Sort(nullptr, &CompareItems);
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        TestCategoriesItem item;
        items.GetItem(i, item);
        const int16_t month = CPGetMonth(item.operation.Get(Operation::date));
        Str255 name, next, previous;
        CPGetMonthName(month, name);
        // The year wraps: the month after December is 1 and the month before January is 12.
        CPGetMonthName(int16_t(month == 12 ? 1 : month + 1), next);
        CPGetMonthName(int16_t(month == 1 ? 12 : month - 1), previous);
        // Labels that differ only by a month tied to their date become equal: one naming January
        // on a January operation and one naming February on a February operation both get MOIS.
        // The search is exact in case and changes only the first occurrence.
        ReplaceFirst(item.operation, name, "MOIS");
        ReplaceFirst(item.operation, next, "MOIS+");
        ReplaceFirst(item.operation, previous, "MOIS-");
        items.SetItem(i, item);
    }
    // Neighbours are compared, and i moves on only when nothing merged. After a removal the next
    // item has slid down to i and meets the same predecessor, now with a larger count: 1, 1, 1
    // under one label become 2, 1 and then 3.
    for (uint32_t i = 2; i <= items.GetCount();) {
        TestCategoriesItem before, item;
        items.GetItem(i - 1, before);
        items.GetItem(i, item);
        if (before.operation.Get(Operation::categorie) == item.operation.Get(Operation::categorie) &&
            CPEqualPStrings(before.operation.Text(Operation::libelle), item.operation.Text(Operation::libelle),
                            false)) {
            before.count += item.count;
            items.SetItem(i - 1, before);
            items.RemoveItemAt(i);
        } else {
            ++i;
        }
    }
    if (!report)
        return;
    ResID shown = -1;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        TestCategoriesItem item;
        items.GetItem(i, item);
        const ResID categorie = item.operation.Get(Operation::categorie);
        if (categorie != shown) {
            Write(report, CategoryName(compte, categorie));
            shown = categorie;
        }
        WriteInt(*report, item.count, false);
        report->WriteField(item.operation.Text(Operation::libelle), true);
    }
}

// A kept operation can land in up to four lists, one for each way its date resembles the date
// asked, and so add up to four to its category's counts. Old contents of ranking are dropped, and
// it stays empty when no list gets an item.
void TestCategoriesGuess(QLMCompte& compte, bool expense, CPDate date, TestCategoriesRanking& ranking,
                         CPFormattedStream* report, double w1, double w2, double w3, double w4, double w5)
{
    ranking.RemoveAllItems();
    const CPDate start = CPDateAdd(CPGetCurrentDate(), -1, kUnitYears);
    const bool weekend = IsWeekend(date);
    TestCategoriesItems lists[4];
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        if (!IsKept(compte, op, expense, start))
            continue;
        const CPDate d = op.Get(Operation::date);
        TestCategoriesItem item;
        item.position = position;
        item.operation = op;
        if (CPGetDay(d) == CPGetDay(date))
            lists[0].AddItem(item);
        if (CPGetWeekday(d) == CPGetWeekday(date))
            lists[1].AddItem(item);
        if (IsWeekend(d) == weekend)
            lists[2].AddItem(item);
        if (CPGetMonth(d) == CPGetMonth(date))
            lists[3].AddItem(item);
    }

    static const char* const kTitles[] = {"Cat\216gories du m\220me jour du mois",
                                          "Cat\216gories du m\220me jour de la semaine",
                                          "Cat\216gories du m\220me type semaine/week-end",
                                          "Cat\216gories du m\220me mois"};
    // The list number ties together lists, kTitles and the counts array below; all three must keep
    // the same order.
    for (int list = 0; list < 4; ++list) {
        Write(report, kTitles[list]);
        TestCategoriesMergeLabels(compte, lists[list], report);
        for (uint32_t i = 1; i <= lists[list].GetCount(); ++i) {
            TestCategoriesItem item;
            lists[list].GetItem(i, item);
            const ResID categorie = item.operation.Get(Operation::categorie);
            uint32_t at = 0;
            for (uint32_t k = 1; k <= ranking.GetCount() && at == 0; ++k) {
                TestCategoriesTotal t;
                ranking.GetItem(k, t);
                if (t.categorie == categorie)
                    at = k;
            }
            TestCategoriesTotal total;
            if (at == 0) {
                total.categorie = categorie;
                // The new item's index comes back in at, so new and known categories go through
                // the same read, update and write.
                ranking.AddItem(total, &at);
            }
            ranking.GetItem(at, total);
            int32_t* counts[] = {&total.sameDayOfMonth, &total.sameWeekday, &total.sameKindOfDay, &total.sameMonth};
            *counts[list] += item.count;
            ranking.SetItem(at, total);
        }
    }

    const int16_t month = CPGetMonth(date);
    // July, August and December use w5 with a cap of 10 in place of w4 with a cap of 15: ten
    // operations of the same month earn all of w5 in July but two thirds of w4 in March.
    const bool special = month == 12 || month == 7 || month == 8;
    for (uint32_t k = 1; k <= ranking.GetCount(); ++k) {
        TestCategoriesTotal t;
        ranking.GetItem(k, t);
        // Each count is capped and divided by its cap, so a criterion adds at most its own weight.
        // With w2 = 0.5, a weekday count of 5 gives 0.25, while 10 and 30 both give 0.5. The
        // double weight is multiplied in before the division, which keeps that from being an
        // integer one.
        t.score = std::min(t.sameDayOfMonth, 12) * w1 / 12 + std::min(t.sameWeekday, 10) * w2 / 10 +
                  std::min(t.sameKindOfDay, 10) * w3 / 10 +
                  (special ? std::min(t.sameMonth, 10) * w5 / 10 : std::min(t.sameMonth, 15) * w4 / 15);
        ranking.SetItem(k, t);
    }
    ranking.Sort(nullptr, &CompareScores);

    if (!report)
        return;
    Write(report, "Totaux par cat\216gories");
    for (uint32_t k = 1; k <= ranking.GetCount(); ++k) {
        TestCategoriesTotal t;
        ranking.GetItem(k, t);
        Write(report, CategoryName(compte, t.categorie));
        const std::pair<const char*, int32_t> lines[] = {{"M\220me jour du mois", t.sameDayOfMonth},
                                                         {"M\220me jour de la semaine", t.sameWeekday},
                                                         {"M\220me semaine/week-end", t.sameKindOfDay},
                                                         {"M\220me mois", t.sameMonth}};
        for (const auto& [label, count] : lines) {
            Write(report, label, false);
            WriteInt(*report, count, true);
        }
        Write(report, "R\216sultat", false);
        WriteNumber(*report, t.score, 2, true);
    }
}

// Each combination walks the operations, and each one judged starts another full walk inside the
// guess, so the time grows with the square of the number of operations, times 3,125.
void TestCategoriesWrite(QLMCompte& compte, CPFormattedStream& stream)
{
    const CPDate start = CPDateAdd(CPGetCurrentDate(), -1, kUnitYears);
    CPArray_T<TestCategoriesStat> stats;
    // Five values a weight: 0.1 to 1.7 by 0.4, counted to avoid drift.
    auto weight = [](int i) { return 0.1 + 0.4 * i; };
    for (int i1 = 0; i1 < 5; ++i1)
        for (int i2 = 0; i2 < 5; ++i2)
            for (int i3 = 0; i3 < 5; ++i3)
                for (int i4 = 0; i4 < 5; ++i4)
                    for (int i5 = 0; i5 < 5; ++i5) {
                        TestCategoriesStat stat;
                        stat.w1 = weight(i1), stat.w2 = weight(i2), stat.w3 = weight(i3);
                        stat.w4 = weight(i4), stat.w5 = weight(i5);
                        double positions = 0.0, squares = 0.0;
                        Operation op;
                        uint32_t position = 0;
                        for (bool more = compte.GetFirstOperation(op, position); more;
                             more = compte.GetNextOperation(op, position)) {
                            const ResID categorie = op.Get(Operation::categorie);
                            if (categorie == 0 || op.Get(Operation::date) < start)
                                continue;
                            TestCategoriesRanking ranking;
                            // Only expenses are guessed, so an operation whose own category is of
                            // the other kind, or is not an everyday one, is absent from the
                            // ranking and counts neither as an answer nor as a miss.
                            TestCategoriesGuess(compte, true, op.Get(Operation::date), ranking, nullptr, stat.w1,
                                                stat.w2, stat.w3, stat.w4, stat.w5);
                            if (ranking.GetCount() == 0)
                                continue;
                            TestCategoriesTotal top;
                            ranking.GetItem(1, top);
                            for (uint32_t p = 1; p <= ranking.GetCount(); ++p) {
                                TestCategoriesTotal t;
                                ranking.GetItem(p, t);
                                if (t.categorie != categorie)
                                    continue;
                                // For right categories found at ranks 1, 1 and 4, answers is 3,
                                // goodAnswers and goodAnswers3 are 2, maxPosition is 4 and the
                                // mean is 2.0.
                                ++stat.answers;
                                positions += p;
                                if (p == 1)
                                    ++stat.goodAnswers;
                                if (p <= 3)
                                    ++stat.goodAnswers3;
                                if (p >= 2)
                                    squares += (t.score - top.score) * (t.score - top.score);
                                stat.maxPosition = std::max(stat.maxPosition, int32_t(p));
                                break;
                            }
                        }
                        // With no answer the mean and spread stay 0, which avoids a division by
                        // zero. Otherwise spread is the root mean square of the score gaps to the
                        // top, answers at rank 1 counting as zero gaps.
                        if (stat.answers > 0) {
                            stat.meanPosition = positions / stat.answers;
                            stat.spread = std::sqrt(squares / stat.answers);
                        }
                        stats.AddItem(stat);
                    }

    // The eleven titles follow the order of the fields written for each line below: five weights,
    // then six results. A new column needs a change in both places.
    const char* const titles[] = {"sameDayOfMonth", "sameDayOfWeek", "sameDayKindOfWeek", "sameMonth",
                                  "sameSpecialMonth", "ecart type", "pos moyenne", "pos maximum",
                                  "good answers", "good 3 answers", "answers"};
    for (size_t i = 0; i < std::size(titles); ++i)
        Write(&stream, titles[i], i + 1 == std::size(titles));
    for (uint32_t i = 1; i <= stats.GetCount(); ++i) {
        TestCategoriesStat s;
        stats.GetItem(i, s);
        for (double w : {s.w1, s.w2, s.w3, s.w4, s.w5})
            WriteNumber(stream, w, 1, false);
        WriteNumber(stream, s.spread, 2, false);
        WriteNumber(stream, s.meanPosition, 2, false);
        WriteInt(stream, s.maxPosition, false);
        WriteInt(stream, s.goodAnswers, false);
        WriteInt(stream, s.goodAnswers3, false);
        WriteInt(stream, s.answers, true);
    }
}

void TestCategories(QLMCompte& compte)
{
    const CPPString message("Analyse des cat\216gories");
    CPFileSpec spec;
    // When the panel yields no file, nothing is created or computed.
    if (!CPAskFileToSave(message.GetPtr(), message.GetPtr(), nullptr, CPFourCC("TEXT"), spec))
        return;
    CPFileStream file(spec);
    file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
    file.Open(2);
    CPTabCrStream text(file, true);
    TestCategoriesWrite(compte, text);
    file.Close();
}
