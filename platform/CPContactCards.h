// Where the system address book keeps its cards, each one vCard text known
// by a key: a folder of vCard files (the key is the file's path) or the
// desktop's own contacts, Evolution Data Server's default address book (the
// key is the contact's UID). The book reads every card at once and writes
// back only those it changed; what a card means is the book's business.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CPFilePath.h"

struct CPContactCard {
    // Empty for a card not yet written.
    std::string key;
    std::string text;
};

class CPContactCards {
public:
    virtual ~CPContactCards() = default;
    // Every card, in a stable order; false when they cannot be reached at all.
    virtual bool ReadAll(std::vector<CPContactCard>& out) = 0;
    // Writes the card, giving a new one its key; uid is the card's UID, which
    // a new file is named after. False when it is refused (GetError says why).
    virtual bool Write(CPContactCard& card, std::string_view uid) = 0;
    virtual bool Remove(const CPContactCard& card) = 0;
    // The vCard version its cards are written in: 4 (RFC 6350) or 3 (RFC 2426).
    virtual int GetVersion() const = 0;
    // The name the user knows the cards by: the folder's path, the book's title.
    virtual std::string GetName() const = 0;
    // A key for a card that came without UID, stable from one reading to the next.
    virtual std::string StableUIDFor(const CPContactCard& card) const = 0;
    // The desktop's store, whose refusals the user is told of.
    virtual bool IsDesktopStore() const { return false; }
    const std::string& GetError() const { return fError; }

protected:
    std::string fError;
};

// A folder of ".vcf" files, one card each, made when missing; each file is
// replaced by a rename, a new one named after the card's UID.
class CPContactCardFolder : public CPContactCards {
public:
    explicit CPContactCardFolder(const CPFileSpec& folder);
    bool ReadAll(std::vector<CPContactCard>& out) override;
    bool Write(CPContactCard& card, std::string_view uid) override;
    bool Remove(const CPContactCard& card) override;
    int GetVersion() const override { return 4; }
    std::string GetName() const override;
    // The file's name without ".vcf".
    std::string StableUIDFor(const CPContactCard& card) const override;

private:
    CPFileSpec fFolder;
};

class CPDesktopStore;
struct _EBookClient;

// The desktop's default address book; Connect makes it, null (why in error) when refused.
class CPDesktopContactCards : public CPContactCards {
public:
    static std::unique_ptr<CPDesktopContactCards> Connect(CPDesktopStore& store, std::string& error);
    ~CPDesktopContactCards() override;
    bool ReadAll(std::vector<CPContactCard>& out) override;
    bool Write(CPContactCard& card, std::string_view uid) override;
    bool Remove(const CPContactCard& card) override;
    int GetVersion() const override { return 3; }
    std::string GetName() const override { return fName; }
    // The store gives every contact a UID: the key itself.
    std::string StableUIDFor(const CPContactCard& card) const override { return card.key; }
    bool IsDesktopStore() const override { return true; }

private:
    CPDesktopContactCards(_EBookClient* client, std::string name) : fClient(client), fName(std::move(name)) {}
    _EBookClient* fClient;
    std::string fName;
};
