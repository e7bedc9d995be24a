// The seeded-book writer of the benchmarks: every account file a benchmark
// seeds is written here, in one bulk write, from operations its own draw
// makes (labels, amounts, states, dates and references from its own seeded
// generator, so that every run sees the same book), each numbered i + 1
// (its data id) unless the file is to number them itself; with the
// categories, the sorted dates and the sub-operations the books share.
#pragma once

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "documents/QLM3Compte.h"
#include "records/CPRecordHeader.h"
#include "records/Categorie.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

// Writes operations drawn by draw(i, op) (op initialised, i from 0); then,
// when given, added(i, op, position) for each one written (its sub-operations).
template <class Draw, class Added>
void BenchWriteBook(QLM3Compte& compte, int operations, Draw draw, bool numbered, Added added)
{
    QLM3CompteBulkWrite bulk(compte);
    for (int i = 0; i < operations; ++i) {
        Operation op;
        InitOperation(op);
        draw(i, op);
        if (numbered) {
            CompteDataHeader h = op.Get(Operation::header);
            h.Set(CompteDataHeader::dataID, i + 1);
            op.Set(Operation::header, h);
        }
        uint32_t position = 0;
        compte.AddOperation(op, position, numbered);
        added(i, op, position);
    }
    bulk.End();
}

template <class Draw>
void BenchWriteBook(QLM3Compte& compte, int operations, Draw draw, bool numbered = true)
{
    BenchWriteBook(compte, operations, draw, numbered, [](int, const Operation&, uint32_t) {});
}

// Categories of these names and kind (0: none given) with the ids the set
// gives them, or from firstId on when given; their ids in order.
inline std::vector<ResID> BenchAddCategories(CPResourceSet& set, std::initializer_list<const char*> names,
                                             uint8_t kind = 0, ResID firstId = 0)
{
    std::vector<ResID> ids;
    for (const char* name : names) {
        Categorie c;
        InitCategorie(c);
        if (kind != 0)
            c.Set(Categorie::type, kind);
        const ResID id = firstId != 0 ? ResID(firstId + ResID(ids.size())) : set.NewUniqueId();
        set.AddResource(id, CPPString(name).GetPtr(), &c, int32_t(sizeof(c)));
        ids.push_back(id);
    }
    return ids;
}

// count days drawn by pick(days) from first on, sorted: a book kept in date order.
template <class Pick>
std::vector<CPDate> BenchSortedDates(Pick pick, int count, CPDate first, int days)
{
    std::vector<CPDate> dates;
    dates.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        dates.push_back(first + CPDate(pick(days)) * 86400u);
    std::sort(dates.begin(), dates.end());
    return dates;
}
