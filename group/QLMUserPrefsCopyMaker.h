// Copies one open group into another: display settings, identity, password,
// preference records, the sets with their orders and the sales documents in
// date order, each under its own id. It adds and overwrites, never deletes.
// With a currency code the copy's main currency becomes that currency and the
// amounts of its reference lists follow. A backup carries the whole group.
// The file classes (group/QLM3UserPrefsCopyMaker.h) add the raw resources and
// read the source's whole history, archived documents included.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPTypes.h"
#include "group/QLMUserPreferences.h"

class CPSetProgressDialog;

// A sales document to copy: its date and where its header lies in the source.
struct UserCopyDataItem {
    CPDate date = 0;
    uint32_t position = 0;
};

class QLMUserPrefsCopyMaker {
public:
    QLMUserPrefsCopyMaker(QLMUserPreferences& source, CPSetProgressDialog* progress,
                          QLMUserCopyKind kind = QLMUserCopyKind::kCopy);
    virtual ~QLMUserPrefsCopyMaker();
    QLMUserPrefsCopyMaker(const QLMUserPrefsCopyMaker&) = delete;
    QLMUserPrefsCopyMaker& operator=(const QLMUserPrefsCopyMaker&) = delete;

    // The whole copy. A failure is told once and leaves as a CPException of
    // code 0; what was written into the destination stays there.
    virtual void Copy(QLMUserPreferences& destination, DeviseCode currency);

    virtual void CopySettings();
    virtual void CopyPreferences();
    virtual void CopySets();
    virtual void CopyFactures();
    virtual void CollectFactures();
    virtual bool GetFirstSourceHeader(FactureHeader& out, uint32_t& position);
    virtual bool GetNextSourceHeader(FactureHeader& header, uint32_t& position);
    virtual void AddCopyItem(CPDate date, uint32_t position);
    virtual void WriteFactures();
    virtual bool ReadSourceFacture(uint32_t position, QLMUserFacture& out);
    virtual void StoreFacture(QLMUserFacture& facture, uint32_t& outPosition);

    // An amount of the source's main currency in the copy's one.
    double ConvertAmount(double amount) const;
    // Whether the copy changes the main currency: a code other than the source's.
    bool Converts() const;
    const CPArray_T<UserCopyDataItem>& GetItems() const { return fItems; }

protected:
    QLMUserPreferences& Source() const { return fSource; }
    QLMUserPreferences& Destination() const { return *fDestination; }
    QLMUserCopyKind Kind() const { return fKind; }
    bool IsBackup() const { return fKind == QLMUserCopyKind::kBackup; }
    void SetProgress(int16_t percent);

private:
    void CopyDisplaySettings();
    void CopyColors();
    void ChangeMainDevise();
    void ConvertReferenceAmounts();

    QLMUserPreferences& fSource;
    QLMUserPreferences* fDestination = nullptr;
    DeviseCode fCurrency;
    CPSetProgressDialog* fProgress; // not owned, may be null
    QLMUserCopyKind fKind;
    CPArray_T<UserCopyDataItem> fItems{5};
};
