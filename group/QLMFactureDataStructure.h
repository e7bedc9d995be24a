// The 61 columns under which sales documents are exchanged (text imports and
// exports, pastes, the group's exchange file), answered by two schemas over
// one table: the document's columns on a document in memory, the line
// columns on one line. Each reports the other's fields as undefined. Names
// given for the client, payment mode, deal, allocation and a line's VAT rate
// find or create the record of that name in the company.
#pragma once

#include "records/FactureHeaderRecords.h"
#include "storage/CPDataStructure.h"

class QLMUserPreferences;
struct QLMUserFacture;

// The record argument is a QLMUserFacture (or a Facture).
class QLMFactureDataStructure : public CPDataStructure {
public:
    explicit QLMFactureDataStructure(QLMUserPreferences* group);

    void GetFieldInfo(int16_t field, OSType& outCode, OSType& outType, int32_t& outOffset, int32_t& outSize) override;
    uint32_t GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool raw) override;
    StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool raw) override;
    bool SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value) override;
    StringPtr SetFieldFromText(void* record, int16_t field, StringPtr text) override;

    // Whether the field is one of the document's columns.
    static bool IsDocumentField(int16_t field);

private:
    bool SetNamedField(QLMUserFacture& facture, int16_t field, ConstStringPtr text);

    QLMUserPreferences* fGroup; // not owned
};

// The record argument is a LigneFacture. A line given both a reference and
// a designation is linked to the company's article of that reference, made
// when there is none.
class QLMLigneFactureDataStructure : public CPDataStructure {
public:
    explicit QLMLigneFactureDataStructure(QLMUserPreferences* group);

    void GetFieldInfo(int16_t field, OSType& outCode, OSType& outType, int32_t& outOffset, int32_t& outSize) override;
    uint32_t GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool raw) override;
    StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool raw) override;
    bool SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value) override;

    static bool IsLineField(int16_t field);

private:
    void LinkArticle(LigneFacture& line);

    QLMUserPreferences* fGroup; // not owned
};

// The editor's choices for the update that follows an edit, with what the
// update compares: a snapshot of the document's header before editing.
struct QLMFactureEditOptions {
    bool createOperation = false;
    int16_t compte = 0;
    uint8_t planned = 0;
    bool addPayment = false;
    bool wholeBalance = false;
    double amount = 0;
    uint8_t etat = 0;
    unsigned char numero[13]{};
    unsigned char no_devis[13]{};
    unsigned char no_bl[13]{};
    bool prevu = false;
    double total_ttc = 0;
    double solde = 0;
    bool soldee = false;
    int16_t mode = 0;
    int16_t mois = 0;
    int16_t affaire = 0;
    int16_t affectation = 0;

    QLMFactureEditOptions() = default;
    explicit QLMFactureEditOptions(const QLMUserFacture& document);
};
