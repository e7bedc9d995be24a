// An account's downloaded list, empty, for the statement benchmarks to import
// into: the account file opened (made when missing) without its totals, and
// the list an earlier run left removed (its name is cut to the file system's
// length, so it is asked of the account).
#pragma once

#include "bench/BenchAccount.h"
#include "documents/QLM3Compte.h"
#include "statements/import/QLMCompteTelBase.h"

#include <filesystem>

struct BenchDownloadedList {
    explicit BenchDownloadedList(const std::filesystem::path& account)
        : compte(nullptr, nullptr, BenchNoTotaux(), SpecOf(account)), tel(Opened(compte))
    {
        tel.GetListFileSpec(list);
        RemoveList();
    }
    void RemoveList() const
    {
        std::error_code ec;
        std::filesystem::remove(CPFileSpecToUTF8Path(list), ec);
    }

    QLM3Compte compte;
    QLMCompteTelBase tel;
    CPFileSpec list{};

private:
    static CPFileSpec SpecOf(const std::filesystem::path& path)
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(path.string(), spec);
        return spec;
    }
    static QLM3Compte& Opened(QLM3Compte& account)
    {
        account.OpenFile(true, true);
        return account;
    }
};
