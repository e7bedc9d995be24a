// The book of the totals benchmarks: K accounts of N operations drawn from a
// seed (amounts in cents, dates over three years from 2022, 20 categories,
// sub-operations on one operation in ten), written as account files of one
// bulk write each with their company file "Livres.soc", and opened again.
#pragma once

#include "account/QLMCompte.h"
#include "account/QLMCompteTotaux.h"
#include "bench/BenchBook.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLM3UserPreferences.h"
#include "records/CPRecordHeader.h"
#include "storage/CPResourceSet.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kCategories = 20;

// The records of one account, as its file would hold them.
struct BookAccount {
    std::vector<Operation> ops;
    std::vector<SousOperation> sous; // each names its operation by data id
};


// The book: operations and sub-operations drawn from the seed, the
// operations in date order.
BookAccount GenerateAccount(std::mt19937& random, int operations)
{
    auto pick = [&random](int n) { return int(random() % uint32_t(n)); };
    BookAccount book;
    book.ops.reserve(size_t(operations));
    // Dates in entry order, as a book is kept: mostly chronological.
    const std::vector<CPDate> dates = BenchSortedDates(pick, operations, CPMakeDate(1, 1, 2022), 3 * 365);
    for (int i = 1; i <= operations; ++i) {
        Operation op;
        InitOperation(op);
        CompteDataHeader h = op.Get(Operation::header);
        h.Set(CompteDataHeader::marker, kDataMarker);
        h.Set(CompteDataHeader::dataID, i);
        op.Set(Operation::header, h);
        const CPDate date = dates[size_t(i - 1)];
        const double cents = pick(10) == 0 ? pick(300000) : -pick(20000);
        op.Set(Operation::date, date);
        op.Set(Operation::montant, cents / 100.0);
        op.Set(Operation::montantTva, pick(5) == 0 ? std::round(cents / 6.0) / 100.0 : 0.0);
        op.Set(Operation::status, uint8_t(pick(10) < 7 ? kOpPointe : pick(2)));
        if (op.Get(Operation::status) == kOpPointe && pick(3) == 0)
            op.Set(Operation::datePointe, date + CPDate(pick(5)) * 86400u);
        op.Set(Operation::categorie, int16_t(1 + pick(kCategories)));
        op.Set(Operation::mois, int16_t(CPGetDateParts(date).month));
        if (pick(10) == 0) {
            const int parts = 1 + pick(3);
            double rest = cents;
            for (int k = 1; k <= parts; ++k) {
                SousOperation s;
                InitSousOperationFromOperation(s, op);
                CompteDataHeader sh = s.Get(SousOperation::header);
                sh.Set(CompteDataHeader::marker, kDataMarker);
                sh.Set(CompteDataHeader::dataID, k);
                s.Set(SousOperation::header, sh);
                const double part = std::trunc(rest / 2.0);
                rest -= part;
                s.Set(SousOperation::montant, part / 100.0);
                s.Set(SousOperation::categorie, int16_t(1 + pick(kCategories)));
                s.Set(SousOperation::mois, op.Get(Operation::mois));
                op.Set(Operation::montantSousOp, op.Get(Operation::montantSousOp) + part / 100.0);
                book.sous.push_back(s);
            }
            op.Set(Operation::sousOpsNbr, int16_t(parts));
        }
        book.ops.push_back(op);
    }
    return book;
}

CPFileSpec SpecOf(const std::filesystem::path& folder, int index)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / ("Compte " + std::to_string(index) + ".cpt")).string(), spec);
    return spec;
}

CPFileSpec GroupSpec(const std::filesystem::path& folder)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / "Livres.soc").string(), spec);
    return spec;
}

// The company file: the accounts listed in it, the categories shared.
void WriteGroup(const std::filesystem::path& folder, int accounts)
{
    QLM3UserPreferences group(QLMUserServices{}, GroupSpec(folder));
    group.Open(true, false, true, false, true);
    CPPString name("Cat\216gorie");
    for (int i = 1; i <= kCategories; ++i) {
        Categorie c;
        InitCategorie(c);
        group.GetCategoriesSet()->AddResource(ResID(i), name.GetPtr(), &c, int32_t(sizeof c));
    }
    for (int k = 1; k <= accounts; ++k)
        group.AddCompte(SpecOf(folder, k), 0);
}

std::unique_ptr<QLM3UserPreferences> OpenGroup(const std::filesystem::path& folder)
{
    auto group = std::make_unique<QLM3UserPreferences>(QLMUserServices{}, GroupSpec(folder));
    group->Open(false, false, true, false, true);
    return group;
}

// An account file written from the book in one bulk write, without totals
// and without a totals cache: its first opening computes them.
void WriteAccount(const std::filesystem::path& folder, int index, const BookAccount& book)
{
    QLM3CompteOptions options;
    options.noTotalsCache = true;
    QLM3Compte compte(nullptr, nullptr, [](QLMCompte&) { return std::unique_ptr<QLMCompteTotauxHooks>(); },
                      SpecOf(folder, index), options);
    compte.OpenFile(true, true);
    CPPString name("Cat\216gorie");
    for (int i = 1; i <= kCategories; ++i) {
        Categorie c;
        InitCategorie(c);
        compte.GetCategoriesSet()->AddResource(ResID(i), name.GetPtr(), &c, int32_t(sizeof c));
    }
    std::unordered_map<uint16_t, std::vector<const SousOperation*>> sousOf;
    for (const SousOperation& s : book.sous)
        sousOf[s.Get(SousOperation::operation)].push_back(&s);
    // The book's operations, numbered as drawn (i + 1); the file adds each
    // sub-operation to its operation itself.
    BenchWriteBook(
        compte, int(book.ops.size()),
        [&](int i, Operation& op) {
            op = book.ops[size_t(i)];
            op.Set(Operation::montantSousOp, 0.0);
            op.Set(Operation::sousOpsNbr, int16_t(0));
        },
        true,
        [&](int, const Operation& op, uint32_t position) {
            const auto found = sousOf.find(uint16_t(op.Get(Operation::header).Get(CompteDataHeader::dataID) & 0xFFFF));
            if (found != sousOf.end())
                for (const SousOperation* s : found->second) {
                    SousOperation copy = *s;
                    uint32_t sp = 0;
                    compte.AddSousOperation(position, copy, sp);
                }
        });
}

// An account of the group opened with its totals: from the file's totals
// cache when it has one, else from its operations; check left off
// recomputes everything, as an opening past its reload delay does.
std::unique_ptr<QLM3Compte> OpenAccount(const std::filesystem::path& folder, int index, QLMCompteGroup* group,
                                        bool check = true)
{
    auto compte = std::make_unique<QLM3Compte>(
        nullptr, group, [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); }, SpecOf(folder, index));
    compte->OpenFile(false, check);
    return compte;
}

} // namespace
