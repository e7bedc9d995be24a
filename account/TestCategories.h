// A diagnostic of one way to guess the category of an everyday expense: for
// a date, the categories used in the past year are ranked by how often they
// occurred on the same day of the month, weekday, kind of day and month,
// each count weighted; the evaluation tries 3,125 combinations of weights.
#pragma once

#include "core/CPArray_T.h"
#include "records/Operation.h"

class CPFormattedStream;
class QLMCompte;

struct TestCategoriesItem {
    uint32_t position = 0;
    Operation operation;
    int32_t count = 1;
};

struct TestCategoriesTotal {
    ResID categorie = 0;
    int32_t sameDayOfMonth = 0;
    int32_t sameWeekday = 0;
    int32_t sameKindOfDay = 0;
    int32_t sameMonth = 0;
    double score = 0.0;
};

struct TestCategoriesStat {
    double w1 = 0, w2 = 0, w3 = 0, w4 = 0, w5 = 0;
    double meanPosition = 0.0;
    int32_t maxPosition = 0;
    int32_t goodAnswers = 0;
    int32_t goodAnswers3 = 0;
    int32_t answers = 0;
    double spread = 0.0;
};

using TestCategoriesItems = CPArray_T<TestCategoriesItem>;
using TestCategoriesRanking = CPArray_T<TestCategoriesTotal>;

// The ranking for a date, highest score first; report may be null.
void TestCategoriesGuess(QLMCompte& compte, bool expense, CPDate date, TestCategoriesRanking& ranking,
                         CPFormattedStream* report, double w1, double w2, double w3, double w4, double w5);
// Sorts by category and label, names the months relative to the
// operation's, and merges equal labels of one category into one counted item.
void TestCategoriesMergeLabels(QLMCompte& compte, TestCategoriesItems& items, CPFormattedStream* report);
// Asks for the output file and writes one line a combination of weights.
void TestCategories(QLMCompte& compte);
// The same into a stream.
void TestCategoriesWrite(QLMCompte& compte, CPFormattedStream& stream);
