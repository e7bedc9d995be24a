// What the entry dialogs ask of the group of accounts: the number formats,
// the application-wide dialog positions, the shared piece numbers and the
// currencies typed after an amount. The program answers from the group
// document; tests put a double in its place.
#pragma once

#include "core/CPTypes.h"
#include "records/CPRecordLayout.h"
#include "ui/CPGeometry.h"

class QLMUserPreferences;

class QLMEntryGroup {
public:
    virtual ~QLMEntryGroup() = default;

    virtual int16_t GetDecimals() const = 0;
    virtual bool UsesThousandsSeparator() const = 0;
    virtual int16_t GetTitreQuantityDecimals() const = 0;
    // Positions packed as the dialogs keep them, -1 centred; they live as long as the group.
    virtual int32_t* GetChooserPosition() = 0;
    virtual int32_t* GetDialogPosition() = 0;
    virtual int32_t* GetSsOpDialogPosition() = 0;
    // A completed piece number (256 bytes) for the one typed; false when the group has none.
    virtual bool CompletePieceNumber(ConstStringPtr /*piece*/, CPDate /*date*/, StringPtr /*out*/) { return false; }
    virtual void NotePieceNumberUsed(ConstStringPtr /*piece*/, CPDate /*date*/) {}
    // An amount followed by the symbol of one of the group's currencies.
    virtual bool ParseAmountWithDevise(ConstStringPtr text, double& amount, DeviseCode& code) const = 0;
    virtual bool FormatAmountWithDevise(DeviseCode code, StringPtr out, double amount) const = 0;
    // Colours 3, 4 and 5 of the group's table: planned, committed, cleared.
    virtual bool GetColor(int16_t /*colorId*/, RGBColor& /*out*/) const { return false; }

    // The amount in the group's format (256 bytes).
    StringPtr FormatAmount(double amount, StringPtr out) const;
    // Whether text is empty, "0" or zero written in the group's format.
    bool IsZeroText(ConstStringPtr text) const;
};

// The application-wide positions, kept by whoever installs the dialogs.
struct QLMEntryPositions {
    int32_t chooser = -1;
    int32_t dialog = -1;
    int32_t ssOpDialog = -1;
};

// The group document as the dialogs see it. Piece numbers are neither
// completed nor recorded: the group keeps no counter for them.
class QLMUserEntryGroup : public QLMEntryGroup {
public:
    QLMUserEntryGroup(QLMUserPreferences& group, QLMEntryPositions& positions) : fGroup(group), fPositions(positions)
    {
    }

    int16_t GetDecimals() const override;
    bool UsesThousandsSeparator() const override;
    int16_t GetTitreQuantityDecimals() const override;
    int32_t* GetChooserPosition() override { return &fPositions.chooser; }
    int32_t* GetDialogPosition() override { return &fPositions.dialog; }
    int32_t* GetSsOpDialogPosition() override { return &fPositions.ssOpDialog; }
    bool ParseAmountWithDevise(ConstStringPtr text, double& amount, DeviseCode& code) const override;
    bool FormatAmountWithDevise(DeviseCode code, StringPtr out, double amount) const override;
    bool GetColor(int16_t colorId, RGBColor& out) const override;

private:
    QLMUserPreferences& fGroup;
    QLMEntryPositions& fPositions;
};

// A group of accounts without a document: two decimals, no currency of its own.
class QLMPlainEntryGroup : public QLMEntryGroup {
public:
    explicit QLMPlainEntryGroup(QLMEntryPositions& positions, int16_t decimals = 2)
        : fPositions(positions), fDecimals(decimals)
    {
    }
    int16_t GetDecimals() const override { return fDecimals; }
    bool UsesThousandsSeparator() const override { return false; }
    int16_t GetTitreQuantityDecimals() const override { return 4; }
    int32_t* GetChooserPosition() override { return &fPositions.chooser; }
    int32_t* GetDialogPosition() override { return &fPositions.dialog; }
    int32_t* GetSsOpDialogPosition() override { return &fPositions.ssOpDialog; }
    bool ParseAmountWithDevise(ConstStringPtr, double&, DeviseCode&) const override { return false; }
    bool FormatAmountWithDevise(DeviseCode, StringPtr, double) const override { return false; }

private:
    QLMEntryPositions& fPositions;
    int16_t fDecimals;
};
