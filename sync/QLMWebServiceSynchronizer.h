// The client of the publisher's synchronisation web service: seven exports
// of a group (its professional open accounts with their payment modes, its
// categories, deals, VAT rates, articles, third parties, and a batch of
// sales documents with the numbering settings), each one XMD document built
// in memory and posted to the base address, the export's path and the
// access key. Nothing in the program starts one; the answer's body is not
// used: an export fails (kMacIOErr, false) without an answer or on a status
// other than 2xx, and the failure shows only in the system log.
#pragma once

#include "core/CPTypes.h"
#include "platform/CPPostData.h"

#include <string>
#include <string_view>

class CPResourceSet;
class CPStream;
class QLMUserPreferences;

// Settings of the client, none built in: an https base address whose path
// ends with "api/qlm/", the six-letter access key, and an authority file
// trusted instead of the system's (empty for the system's).
struct QLMWebServiceSettings {
    std::string baseAddress;
    std::string accessKey;
    std::string caFile;
};

class QLMWebServiceSynchronizer {
public:
    QLMWebServiceSynchronizer(QLMUserPreferences& group, QLMWebServiceSettings settings);
    virtual ~QLMWebServiceSynchronizer() = default;

    virtual OSErr SynchronizeRudavar();
    virtual OSErr SynchronizeCategories() { return SynchronizeSet("synch_categories", "CATE", "SynchronizeCategories"); }
    virtual OSErr SynchronizeAffaires() { return SynchronizeSet("synch_affaires", "AFFA", "SynchronizeAffaires"); }
    virtual OSErr SynchronizeTauxDeTVA() { return SynchronizeSet("synch_taux_de_tva", "TVA ", "SynchronizeTauxDeTVA"); }
    virtual bool SynchronizeArticles() { return SynchronizeSet("synch_articles", "ARTI", "SynchronizeArticles") == 0; }
    virtual bool SynchronizeTiers() { return SynchronizeSet("synch_tiers", "CLFO", "SynchronizeTiers") == 0; }
    // Positions count from 0 in the order of the documents store.
    virtual bool SendFactures(uint32_t first, uint32_t batch, uint32_t& outSent);

    void WriteRudavarList(CPStream& stream, int16_t& depth, ConstStringPtr code, CPResourceSet& comptes,
                          uint8_t charset);
    void WriteNumberingInfos(CPStream& stream, int16_t& depth, uint8_t charset);
    // base + path + "?key=" + key, clipped at 255 bytes.
    void MakeServiceURL(std::string_view path, StringPtr out) const;
    // The text before the first «; from there with « and » made { and }. Both empty without «.
    static std::string GetNumberPrefix(std::string_view format);
    static std::string GetNumberFormat(std::string_view format);

protected:
    // Header, body, end; the log text unless empty; the post; true for a 2xx answer.
    template <class Body>
    bool Export(std::string_view path, std::string_view contentType, std::string_view logText, Body&& body);

private:
    OSErr SynchronizeSet(std::string_view path, std::string_view code, std::string_view logText);

    QLMUserPreferences& fGroup;
    QLMWebServiceSettings fSettings;
};
