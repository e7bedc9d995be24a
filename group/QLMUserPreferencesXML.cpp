// The XML export of the group for other programs: its identity, ten shared
// sets and every account it can reach with the account's own content. Names
// go through the XML writer's name rule, so "SEL " is written SEL.
#include "group/QLMUserPreferences.h"

#include "account/QLMCompte.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserSetSections.h"
#include "records/QLMReferenceDataStructures.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPXMLWriterDocument.h"

#include <cstring>
#include <vector>

namespace {

constexpr ResType kXMLSets[] = {CPFourCC("DEVI"), CPFourCC("CATE"), CPFourCC("AFFE"), CPFourCC("MODE"),
                                CPFourCC("TITR"), CPFourCC("COLO"), CPFourCC("TIER"), CPFourCC("SEL "),
                                CPFourCC("FLTS"), CPFourCC("FLTR")};

void Value(CPXMLWriterNode& node, const char* name, ConstStringPtr text)
{
    CPXMLWriterValue value(&node, name, text, true, false);
    value.Write();
}

void Value(CPXMLWriterNode& node, const char* name, int32_t number)
{
    CPXMLWriterValue value(&node, CPPString(name), number, true, false);
    value.Write();
}

// N is deduced from the field passed, so one template serves fields of different widths before
// handing over to the text overload.
template <uint16_t N>
void Value(CPXMLWriterNode& node, const char* name, const QLMUserAddress& address, CPText<N> field)
{
    Str255 text;
    CPSetPString(text, address.TextView(field));
    Value(node, name, text);
}

} // namespace

// Returns false only when the save panel gives no file, before anything is created; after that the
// result is true unless an exception leaves first. A group file called Home is proposed as
// Home.xml.
bool QLMUserPreferences::ExportXML()
{
    Str255 own;
    GetFileName(own);
    CPPString name(own);
    name.Append(std::string_view(".xml"));
    CPFileSpec spec;
    Str255 empty = {0};
    if (!CPAskFileToSave(empty, name, nullptr, CPFourCC("XML "), spec))
        return false;
    CPFileStream file(spec);
    file.Create(CPFourCC("ttxt"), CPFourCC("XML "), true);
    file.Open(3);
    {
        // The inner block destroys the document and its version value before the file is closed,
        // so the writer does not outlive the open file it was given.
        CPXMLWriterDocument document(file, "qlm");
        Str255 version;
        CPGetBundleVersion(version);
        CPXMLWriterValue versionValue(&document, "version", version, true, false);
        document.Begin();
        document.WriteChildren();
        WriteXML(document);
        document.End();
    }
    file.Close();
    return true;
}

// Adds two sibling elements to parent: GROUPE with the settings and sets, then RUDAVAR with one
// COMPTE for each account that could be reached. The block around GROUPE ends that node before
// RUDAVAR is built.
void QLMUserPreferences::WriteXML(CPXMLWriterNode& parent)
{
    QLMUserRudavarPrefs rudavar;
    GetRudavarPrefs(rudavar);
    QLMUserAddressPrefs identity;
    GetAddress(identity);
    const QLMUserAddress address = identity.Get(QLMUserAddressPrefs::address);
    {
        CPXMLWriterNode groupe(&parent, "GROUPE", true, false);
        groupe.Begin();
        Str255 text;
        GetFileName(text);
        Value(groupe, "NOM", text);
        // Only 1 or 0 goes to the file, according to whether GetPassword succeeds. The text itself
        // is not exported, and the buffer is cleared once the answer is known.
        Str255 password;
        Value(groupe, "MOTDEPASSE", GetPassword(password) ? 1 : 0);
        std::memset(password, 0, sizeof(password));
        const DeviseCode devise = rudavar.Get(QLMUserRudavarPrefs::devise);
        // The code's bytes are taken from last to first: stored as space, R, U, E they give EUR
        // followed by a space. The view is given the length 4 because the array has no ending
        // zero.
        const char code[4] = {char(devise.code[3]), char(devise.code[2]), char(devise.code[1]), char(devise.code[0])};
        CPSetPString(text, std::string_view(code, 4));
        Value(groupe, "RUDAVAR_DEVISE", text);
        Value(groupe, "RUDAVAR_SORTBY", int32_t(rudavar.Get(QLMUserRudavarPrefs::sortOrder)));
        Value(groupe, "ADRESSE_SOCIETE", address, QLMUserAddress::company);
        Value(groupe, "ADRESSE_NOM", address, QLMUserAddress::lastName);
        Value(groupe, "ADRESSE_PRENOM", address, QLMUserAddress::firstName);
        Value(groupe, "ADRESSE_ADRESSE1", address, QLMUserAddress::address1);
        Value(groupe, "ADRESSE_ADRESSE2", address, QLMUserAddress::address2);
        Value(groupe, "ADRESSE_CP", address, QLMUserAddress::cp);
        Value(groupe, "ADRESSE_VILLE", address, QLMUserAddress::town);
        Value(groupe, "ADRESSE_PAYS", address, QLMUserAddress::country);
        Value(groupe, "ADRESSE_TEL", address, QLMUserAddress::phone);
        Value(groupe, "ADRESSE_FAX", address, QLMUserAddress::fax);
        Value(groupe, "ADRESSE_EMAIL", address, QLMUserAddress::email);
        for (ResType type : kXMLSets) {
            QLMUserSetSection section;
            QLMMakeUserSetSection(*this, type, section);
            if (section.form) {
                CPWriteXMLResourceSet(groupe, type, *section.form);
            } else {
                // A set without a form still leaves an empty element named after its type, so a
                // reader finds the tag in its place.
                CPXMLWriterNode none(&groupe, CPPString::FromOSType(type), true, false);
                none.Begin();
                none.End();
            }
        }
        groupe.End();
    }

    CPXMLWriterNode comptes(&parent, "RUDAVAR", true, false);
    comptes.Begin();
    QLMUserCompteDataStructure schema(GetRudavarSet());
    CPDataStructureRecordSchema form(schema);
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p) {
        QLMCompte* compte = nullptr;
        bool opened = false;
        // An account already open is used as it stands and opened stays false; otherwise it is
        // opened here and must be closed here.
        if (!FindOpenCompte(p, compte, false) || !compte) {
            compte = OpenCompteAt(p, false, false);
            opened = compte != nullptr;
        }
        // An account that can't be opened is passed over without an error, so RUDAVAR may hold
        // fewer COMPTE elements than GetCompteCount gives.
        if (!compte)
            continue;
        // Closed again whatever the writing does.
        struct Closer {
            // Being declared before element, closer is destroyed after it, on an exception as well
            // as at the end of a pass, so the account stays open until its node is gone.
            QLMCompte* compte;
            bool opened;
            ~Closer()
            {
                if (opened && compte->GetContainer())
                    compte->GetContainer()->CloseCompte(*compte);
            }
        } closer{compte, opened};
        ResID id = 0;
        GetCompteIdAt(p, id);
        Str255 name;
        GetRudavarSet()->GetResourceName(id, name);
        CPXMLWriterNode element(&comptes, "COMPTE", true, false);
        element.Begin();
        Value(element, "ID", int32_t(id));
        Value(element, "NAME", name);
        CPWriteXMLRecordData(element, &id, form, true);
        compte->WriteXML(element);
        element.End();
    }
    comptes.End();
}
