// A detail list double that keeps the rows its filter gives it, the calls it
// receives, and deletes its filter when it closes (as an owning list does).
#pragma once

#include "analyses/QLMDetailFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

class QLMDetailRecorder : public QLMDetailTarget {
public:
    QLMDetailRecorder() : fItems(sizeof(DetailItem)) {}
    ~QLMDetailRecorder() override { fFilter.reset(); }

    // Attaches and loads the filter, which the recorder then owns.
    void Open(std::unique_ptr<QLMDetailFilter> filter)
    {
        fFilter = std::move(filter);
        fFilter->AttachDetail(*this);
        fFilter->Load();
    }
    QLMDetailFilter& Filter() { return *fFilter; }

    void AddItem(const DetailItem& item, bool quiet) override
    {
        rows.push_back(item);
        quiet ? ++quietAdds : ++loudAdds;
    }
    void RemoveItem(const DetailItem& item) override
    {
        ++removals;
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (it->kind == item.kind && it->compte == item.compte && it->operation == item.operation &&
                it->sousOperation == item.sousOperation) {
                rows.erase(it);
                return;
            }
        ADD_FAILURE() << "removed a row that was not there";
    }
    void Clear() override
    {
        rows.clear();
        ++clears;
    }
    void Reload() override
    {
        ++reloads;
        if (fFilter)
            fFilter->Load();
    }
    void CloseList() override
    {
        ++closes;
        fFilter.reset();
    }
    CPBroadcastArray& GetItems() override { return fItems; }

    // The amounts of the rows of one kind, in the order given.
    std::vector<double> Amounts(int16_t kind) const
    {
        std::vector<double> out;
        for (const DetailItem& r : rows)
            if (r.kind == kind)
                out.push_back(std::round(r.amount * 100.0) / 100.0);
        return out;
    }
    std::vector<int16_t> Kinds() const
    {
        std::vector<int16_t> out;
        for (const DetailItem& r : rows)
            out.push_back(r.kind);
        return out;
    }

    std::vector<DetailItem> rows;
    int quietAdds = 0, loudAdds = 0, removals = 0, clears = 0, reloads = 0, closes = 0;

private:
    CPBroadcastArray fItems;
    std::unique_ptr<QLMDetailFilter> fFilter;
};
