// A sales document as the group handles it: its header and its lines. The
// invoicing subsystem's document object carries more (addresses, extras,
// computed totals); the group reads and writes only these.
#pragma once

#include "records/FactureHeader.h"

#include <vector>

struct QLMUserFacture {
    FactureHeader header;
    std::vector<LigneFacture> lignes;
    // Stored beside the header by the group file; the delivery address only
    // when the header's hasLivraison is set, the extra data when not empty.
    FactureAddress client;
    FactureAddress livraison;
    FactureExtra extra;

    QLMUserFacture()
    {
        header.Clear();
        client.Clear();
        livraison.Clear();
        extra.Clear();
    }
    bool HasExtraData() const { return !IsFactureExtraEmpty(extra); }

    uint8_t GetEtat() const { return header.Get(FactureHeader::etat); }
    // The permanent document id of its block header.
    uint32_t GetDocumentId() const { return header.Get(FactureHeader::header).Get(UserDataHeader::dataID); }
    // Its date by kind: quote, delivery note, invoice.
    CPDate GetDocumentDate() const;
    // Its number of that kind, at most 12 characters (out: 256 bytes).
    StringPtr GetNumberText(StringPtr out) const;
};
