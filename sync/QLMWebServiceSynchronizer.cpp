/*
 * Turns a group's records into XMD documents held in memory and posts them over HTTP. The exports
 * share Export, which writes the header, hands the stream and the nesting depth to the caller's
 * lambda for the body, writes the footer, then posts the finished stream. The Write functions take
 * that same stream and depth by reference, so tags have to be opened and closed in matching order.
 * A list's header carries its entry count, so callers settle the count before they write the first
 * entry. Apart from the group and the settings, nothing is kept between two exports.
 */
#include "sync/QLMWebServiceSynchronizer.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteXMDForm.h"
#include "core/CPDataFormat.h"
#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserSetSections.h"
#include "platform/MacErrors.h"
#include "records/FactureHeader.h"
#include "records/QLMExportComptableInfos.h"
#include "records/UserCompteRecords.h"
#include "storage/CPHandleStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPXMD.h"

#include <vector>

namespace {

constexpr uint8_t kUTF8 = kCPCharsetUTF8;
constexpr unsigned char kOpenGuillemet = 0xC7;  // « in Mac Roman
constexpr unsigned char kCloseGuillemet = 0xC8; // »

// A string_view need not end with a zero byte, which c_str() guarantees, hence the detour through
// std::string.
CPPString Tag(std::string_view text) { return CPPString(std::string(text).c_str()); }

} // namespace

QLMWebServiceSynchronizer::QLMWebServiceSynchronizer(QLMUserPreferences& group, QLMWebServiceSettings settings)
    : fGroup(group), fSettings(std::move(settings))
{
}

// The template's body lives in this source file, so a call must be written here too for its lambda
// to be instantiated.
template <class Body>
bool QLMWebServiceSynchronizer::Export(std::string_view path, std::string_view contentType, std::string_view logText,
                                       Body&& body)
{
    CPHandleStream stream;
    int16_t depth = 1;
    CPXMD_ExportHeader(stream, CPPString("QLM3"), Tag(contentType), CPPString("1"), kUTF8);
    body(stream, depth);
    CPXMD_ExportFooter(stream, kUTF8);
    // Logged before the post, so the line appears whether or not the service answers.
    if (!logText.empty())
        CPSystemLog(std::string(logText));
    Str255 address;
    MakeServiceURL(path, address);
    long status = 0;
    // Only a 2xx answer takes the export: an error page is no acceptance.
    const bool answered = CPPostHandle(address, stream.GetHandle(), nullptr, CPPostOptions{fSettings.caFile, &status});
    // The status counts only when there was an answer. The line names the path, because the full
    // address would put the access key in the log.
    if (answered && (status < 200 || status > 299))
        CPSystemLog("HTTP " + std::to_string(status) + " " + std::string(path));
    return answered && status >= 200 && status <= 299;
}

void QLMWebServiceSynchronizer::MakeServiceURL(std::string_view path, StringPtr out) const
{
    // No separator is inserted, so the base must end with its slash: "api/qlm/" and "synch_tiers"
    // give "api/qlm/synch_tiers?key=" followed by the key.
    const std::string address = fSettings.baseAddress + std::string(path) + "?key=" + fSettings.accessKey;
    CPSetPString(out, address);
}

std::string QLMWebServiceSynchronizer::GetNumberPrefix(std::string_view format)
{
    // The format is Mac Roman, one byte a character, so a search for a single byte finds the mark.
    // "FA-«N»" gives the prefix "FA-" here and "{N}" in GetNumberFormat.
    const size_t at = format.find(char(kOpenGuillemet));
    return at == std::string_view::npos ? std::string() : std::string(format.substr(0, at));
}

std::string QLMWebServiceSynchronizer::GetNumberFormat(std::string_view format)
{
    const size_t at = format.find(char(kOpenGuillemet));
    if (at == std::string_view::npos)
        return std::string();
    std::string out(format.substr(at));
    // The constants are cast to char because a plain char may be signed: 0xC7 would then read as a
    // negative number and never equal the unsigned constant.
    for (char& c : out)
        if (c == char(kOpenGuillemet))
            c = '{';
        else if (c == char(kCloseGuillemet))
            c = '}';
    return out;
}

// The four-character code serves three times: as the document's content type, as the resource type
// looked up in the group and as the tag of the empty list.
OSErr QLMWebServiceSynchronizer::SynchronizeSet(std::string_view path, std::string_view code, std::string_view logText)
{
    const bool sent = Export(path, code, logText, [&](CPStream& stream, int16_t& depth) {
        ResType type = 0;
        // Packs the characters from the highest byte down: "CATE" becomes 0x43415445. The space of
        // "TVA " counts, since three characters would make another type.
        for (char c : code)
            type = (type << 8) | uint8_t(c);
        QLMUserSetSection section;
        if (QLMMakeUserSetSection(fGroup, type, section) && section.form) {
            CPWriteXMDResourceSet(stream, depth, type, *section.form, kUTF8, true);
        } else {
            // A set the group does not keep goes as an empty list.
            CPWriteXMDListHeader(stream, depth, Tag(code), 0, kUTF8);
            CPWriteXMDListEnd(stream, depth, Tag(code), kUTF8);
        }
    });
    return sent ? kMacNoErr : kMacIOErr;
}

OSErr QLMWebServiceSynchronizer::SynchronizeRudavar()
{
    const bool sent = Export("synch_rudavar", "CPTE", "SynchronizeRudavar", [&](CPStream& stream, int16_t& depth) {
        // Without a Rudavar set the document holds no list at all, where SynchronizeSet writes an
        // empty one; it is posted either way.
        if (CPResourceSet* comptes = fGroup.GetRudavarSet())
            WriteRudavarList(stream, depth, CPPString("CPTE"), *comptes, kUTF8);
    });
    return sent ? kMacNoErr : kMacIOErr;
}

void QLMWebServiceSynchronizer::WriteRudavarList(CPStream& stream, int16_t& depth, ConstStringPtr code,
                                                 CPResourceSet& comptes, uint8_t charset)
{
    // The professional accounts whose document is open.
    std::vector<std::pair<ResID, QLMCompte*>> listed;
    // Two passes are needed because the list header states how many accounts follow. Resource
    // indexes run from 1 to the count.
    for (int16_t i = 1, n = comptes.CountResources(); i <= n; ++i) {
        const ResID id = comptes.GetIdAtIndex(i);
        UserCompte record;
        int16_t position = 0;
        QLMCompte* compte = nullptr;
        // The order matters: GetCompteIndexById fills the position that FindOpenCompte then reads,
        // and the pointer is tested last. A record that cannot be read is passed over.
        if (comptes.TryReadResource(id, &record, int32_t(sizeof record)) && record.Get(UserCompte::pro) &&
            fGroup.GetCompteIndexById(id, position) && fGroup.FindOpenCompte(position, compte, false) && compte)
            listed.emplace_back(id, compte);
    }
    CPWriteXMDListHeader(stream, depth, code, int32_t(listed.size()), charset);
    for (const auto& [id, compte] : listed) {
        Str255 name, number, journal;
        comptes.GetResourceName(id, name);
        QLMExportComptableInfos infos;
        InitQLMExportComptableInfos(infos, false);
        compte->GetExportComptableInfos(infos);
        CPWriteXMDOpenTag(stream, depth, CPPString("RESOURCE"), charset);
        CPWriteXMDLongElement(stream, depth, CPPString("ID"), id, charset);
        CPWriteXMDOpenTag(stream, depth, CPPString("DATA"), charset);
        CPWriteXMDElement(stream, depth, CPPString("Nom"), name, charset);
        CPWriteXMDElement(stream, depth, CPPString("No de compte"),
                          CPSetPString(number, infos.Get(QLMExportComptableInfos::compteBanque)
                                                   .TextView(CPComptaCompte::numero)),
                          charset);
        CPWriteXMDElement(stream, depth, CPPString("Code journal"),
                          CPSetPString(journal, infos.TextView(QLMExportComptableInfos::journalANBanque)), charset);
        QLMXMDSection modes;
        // The account's payment modes are nested in its DATA element; an account without them
        // still gets a MODE list, of zero entries.
        if (QLMMakeXMDSection(*compte, CPFourCC("MODE"), modes) && modes.form) {
            CPWriteXMDResourceSet(stream, depth, CPFourCC("MODE"), *modes.form, charset, true);
        } else {
            CPWriteXMDListHeader(stream, depth, CPPString("MODE"), 0, charset);
            CPWriteXMDListEnd(stream, depth, CPPString("MODE"), charset);
        }
        CPWriteXMDCloseTag(stream, depth, CPPString("DATA"), charset);
        CPWriteXMDCloseTag(stream, depth, CPPString("RESOURCE"), charset);
    }
    CPWriteXMDListEnd(stream, depth, code, charset);
}

void QLMWebServiceSynchronizer::WriteNumberingInfos(CPStream& stream, int16_t& depth, uint8_t charset)
{
    QLMUserFacturesPrefs prefs;
    fGroup.GetFacturesPrefs(prefs);
    CPWriteXMDOpenTag(stream, depth, CPPString("INFOS"), charset);
    // Writes three elements per kind of document, the name ending their tags: "BL" gives NEXTNOBL,
    // PREFIXNOBL and FORMATNOBL. The text buffer is filled twice, the prefix being written before
    // the format replaces it.
    auto kind = [&](const char* name, int32_t next, std::string_view format) {
        Str255 text;
        CPWriteXMDLongElement(stream, depth, Tag(std::string("NEXTNO") + name), next, charset);
        CPWriteXMDElement(stream, depth, Tag(std::string("PREFIXNO") + name), CPSetPString(text, GetNumberPrefix(format)),
                          charset);
        CPWriteXMDElement(stream, depth, Tag(std::string("FORMATNO") + name), CPSetPString(text, GetNumberFormat(format)),
                          charset);
    };
    kind("DEVIS", prefs.Get(QLMUserFacturesPrefs::nextNoDevis), prefs.TextView(QLMUserFacturesPrefs::formatNoDevis));
    kind("BL", prefs.Get(QLMUserFacturesPrefs::nextNoBL), prefs.TextView(QLMUserFacturesPrefs::formatNoBL));
    kind("FACTURE", prefs.Get(QLMUserFacturesPrefs::nextNoFacture),
         prefs.TextView(QLMUserFacturesPrefs::formatNoFacture));
    CPWriteXMDCloseTag(stream, depth, CPPString("INFOS"), charset);
}

bool QLMWebServiceSynchronizer::SendFactures(uint32_t first, uint32_t batch, uint32_t& outSent)
{
    const uint32_t count = fGroup.CountFactures();
    // The test on first comes before the subtraction, which is unsigned and would wrap. With 12
    // documents, first 10 and batch 5, two are sent. outSent is set before the post, so it holds
    // this count even when the export fails.
    outSent = first >= count ? 0 : std::min(batch, count - first);
    const uint32_t sent = outSent;
    return Export("send_factures", "DOCU", "", [&](CPStream& stream, int16_t& depth) {
        WriteNumberingInfos(stream, depth, kUTF8);
        // COUNT is the documents written, which the service reads after it
        // (the batch asked for may run past the last document).
        CPWriteXMDListHeader(stream, depth, CPPString("FACTURES"), int32_t(sent), kUTF8);
        FactureHeader header;
        uint32_t identifier = 0;
        uint32_t position = 0;
        // Documents are reached by walking the store from its start, so those before first are
        // counted but not written. With first 10 and two to send, the walk stops at position 12.
        for (bool more = fGroup.GetFirstFactureHeader(header, identifier); more && position < first + sent;
             more = fGroup.GetNextFactureHeader(header, identifier), ++position)
            if (position >= first)
                fGroup.WriteFactureXMD(stream, depth, kUTF8, identifier, true);
        CPWriteXMDListEnd(stream, depth, CPPString("FACTURES"), kUTF8);
    });
}
