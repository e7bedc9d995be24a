// The copy makers of the company file. QLMMacUserPrefsCopyMaker carries the
// raw resources of the group (text styles, file references and their
// aliases, among them those of its account files); QLM3UserPrefsCopyMaker
// reads the source's whole history, archived documents included, and
// archives in the copy the documents dated before a day.
#pragma once

#include "group/QLMUserPrefsCopyMaker.h"

#include <vector>

class QLMMacUserPreferences;
class QLM3UserPreferences;

class QLMMacUserPrefsCopyMaker : public QLMUserPrefsCopyMaker {
public:
    QLMMacUserPrefsCopyMaker(QLMMacUserPreferences& source, CPSetProgressDialog* progress,
                             QLMUserCopyKind kind = QLMUserCopyKind::kCopy);

    void CopyIntoDocument(QLMMacUserPreferences& destination, DeviseCode currency);
    void CopySets() override;

private:
    CPResourceStorage* fSourceStorage;             // not owned
    CPResourceStorage* fTargetStorage = nullptr;   // not owned
};

class QLMCarbonUserPrefsCopyMaker : public QLMMacUserPrefsCopyMaker {
public:
    using QLMMacUserPrefsCopyMaker::QLMMacUserPrefsCopyMaker;
};

class QLM3UserPrefsCopyMaker : public QLMCarbonUserPrefsCopyMaker {
public:
    QLM3UserPrefsCopyMaker(QLM3UserPreferences& source, CPSetProgressDialog* progress,
                           QLMUserCopyKind kind = QLMUserCopyKind::kCopy);

    // The copy into a new company file; archiveDate 0 keeps every document live.
    void CopyWithArchive(QLM3UserPreferences& destination, DeviseCode currency, CPDate archiveDate);

    bool GetFirstSourceHeader(FactureHeader& out, uint32_t& position) override;
    bool GetNextSourceHeader(FactureHeader& header, uint32_t& position) override;
    bool ReadSourceFacture(uint32_t position, QLMUserFacture& out) override;
    void StoreFacture(QLMUserFacture& facture, uint32_t& outPosition) override;

private:
    QLM3UserPreferences& fSource3;
    QLM3UserPreferences* fDestination3 = nullptr;
    std::vector<unsigned char> fData; // the source's data fork from the end of its header block
    CPDate fArchiveDate = 0;
    uint32_t fFirstLive = 0;  // where the first live document's blocks begin; 0: none
    uint32_t fLiveCount = 0;
    uint32_t fCopied = 0;
    uint32_t fEnd = 0;        // just after the last header copied
};
