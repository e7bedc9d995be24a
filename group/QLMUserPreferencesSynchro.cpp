// The synchronisation settings of the group: "Synchronisation.xml" in the
// folder "Synchronisation" beside the group file, and the workstation
// synchroniser the group keeps while synchronisation runs.
#include "group/QLMUserPreferences.h"

#include "core/CPFileUtils.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "storage/CPFileStream.h"
#include "storage/CPXMLDocument.h"
#include "storage/CPXMLWriterDocument.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// Creator and type stamped on the settings file when GetSynchronisationFile has to create it;
// writing to an existing file does not use them.
constexpr OSType kCreator = CPFourCC("ttxt");
constexpr OSType kXMLType = CPFourCC("XML ");
constexpr int32_t kFileVersion = 1;
// The two values a channel's methode element may hold. With 1 the channel also carries a dossier
// element, with 2 it has none. The reader refuses another number, so a new method must be added to
// both the reader and the writer.
constexpr int32_t kMethodFolder = 1;
constexpr int32_t kMethodNoFolder = 2;

constexpr const char* kNoFile = "Impossible d'obtenir le fichier de réglage de synchronisation !";
constexpr const char* kNoOpen = "Impossible d'ouvrir le fichier de réglage de synchronisation !";
constexpr const char* kNoVersion = "Impossible de lire la version du fichier !";
constexpr const char* kBadVersion = "Version de fichier incorrecte !";
constexpr const char* kNoNumero = "Impossible de lire le numéro de base !";
constexpr const char* kNoIndex = "Impossible de lire l'index de fichiers d'update !";
constexpr const char* kNoName = "Impossible de lire le nom d'un canal de synchronisation !";
constexpr const char* kNoChannelNumero = "Impossible de lire le numéro de base du canal ^1 !";
constexpr const char* kNoMethod = "Impossible de lire la méthode de synchro du canal ^1 !";
constexpr const char* kNoFolder = "Impossible de lire le chemin du dossier de synchronisation du canal ^1 !";
constexpr const char* kUnknownMethod = "Méthode de synchro du canal ^1 non définie !";

// The message into error, ^1 replaced by the channel's name.
bool Fail(StringPtr error, const char* utf8, ConstStringPtr channel = nullptr)
{
    // The text is converted first and the name put in afterwards, because the channel's name is
    // already a Pascal string and must not go through the UTF-8 conversion.
    CPUTF8StringToPString(utf8, error);
    if (channel)
        CPReplaceParam(error, '1', channel);
    // The constant false lets a caller leave with "return Fail(...)", setting the message and the
    // result in one statement.
    return false;
}

// Fallback for groups whose services carry no maker of their own. It is a plain pointer that
// nothing here deletes, so the maker has to live as long as it is registered.
QLMProUserSynchronizerMaker* gSynchronizerMaker = nullptr;

} // namespace

// Hands back the maker that was registered before, so a caller can put it back later. Passing null
// unregisters the current one.
QLMProUserSynchronizerMaker* QLMSetUserSynchronizerMaker(QLMProUserSynchronizerMaker* maker)
{
    return std::exchange(gSynchronizerMaker, maker);
}

// A maker in the group's services goes before the registered one. Nothing is made when a
// synchroniser already runs, when there is no maker or when fNeverSynchronized is set. The result
// is true in those cases too, so look at fSynchronizer to learn whether one exists.
bool QLMUserPreferences::StartSynchronizer(bool first, bool second)
{
    QLMProUserSynchronizerMaker* maker = fServices.synchronizers ? fServices.synchronizers : gSynchronizerMaker;
    if (!fSynchronizer && maker && !fNeverSynchronized)
        fSynchronizer = maker->NewSynchronizer(*this, first, second);
    return true;
}

// Dropping the pointer destroys the synchroniser. With none running this does nothing and still
// returns true.
bool QLMUserPreferences::StopSynchronizer()
{
    fSynchronizer.reset();
    return true;
}

// Brings the running state in line with the stored "on" flag. When flag and state already agree
// neither branch is taken, so storing the same settings twice does not restart the synchroniser.
void QLMUserPreferences::SynchroPrefsStored()
{
    const bool on = fSynchroPrefs.Get(QLMUserSynchroPrefs::on) != 0;
    if (on && !fSynchronizer)
        StartSynchronizer(true, false);
    else if (!on && fSynchronizer)
        StopSynchronizer();
}

void QLMUserPreferences::RunSynchronization()
{
    if (fSynchronizer)
        fSynchronizer->RunCycle();
}

// Looks for the folder next to the group file. Without create a missing folder gives false and
// nothing is made on disk.
bool QLMUserPreferences::GetSynchronisationFolder(bool create, CPFileSpec& out)
{
    CPFileSpec file, folder;
    GetFileSpec(file);
    if (!CPGetParentFolder(file, folder))
        return false;
    if (CPFindSubfolderUTF8(folder, "Synchronisation", out))
        return true;
    return create && CPGetOrCreateSubfolderUTF8(folder, "Synchronisation", out);
}

bool QLMUserPreferences::GetSynchronisationFile(bool create, CPFileSpec& out)
{
    CPFileSpec folder;
    if (!GetSynchronisationFolder(create, folder))
        return false;
    if (CPMakeFileSpecInFolderUTF8(folder, "Synchronisation.xml", out))
        return true;
    // The lookup can fail and still fill out with a usable name: that is a file which does not
    // exist yet. An empty spec means no name could be formed, so there is nothing to create.
    if (!create || CPFileSpecIsEmpty(out))
        return false;
    try {
        CPFileStream file(out);
        file.Create(kCreator, kXMLType, false);
    } catch (...) {
        return false;
    }
    // Success is judged by the file being there, not by Create having returned.
    return CPFileExists(out);
}

// With create false, a missing file gives false and leaves error untouched, so the caller can tell
// "no settings" from a read failure. An empty file gives true with no channels, and outNumero and
// outIndex keep the values the caller put in them. After a failure part way, channels holds the
// ones read before it.
bool QLMUserPreferences::ReadSynchronisationFile(bool create, int32_t& outNumero, int32_t& outIndex,
                                                 CPArray_T<QLMProSynchroChannelInfos>& channels, StringPtr error)
{
    CPFileSpec spec;
    if (!GetSynchronisationFile(create, spec)) {
        if (create)
            Fail(error, kNoFile);
        return false;
    }
    // Emptied once the file is found, so a missing file leaves the caller's list as it was.
    channels.RemoveAllItems();
    std::string text;
    try {
        CPFileStream file(spec);
        file.Open(1);
        text.resize(file.GetLength());
        if (!text.empty())
            file.ReadBytes(text.data(), uint32_t(text.size()));
        file.Close();
    } catch (...) {
        return Fail(error, kNoOpen);
    }
    // The document is handed a view of text, so text must stay alive and unchanged until the
    // function returns.
    CPXMLDocument document(std::string_view(text), false);
    std::unique_ptr<CPXMLNode> root;
    // A file just created empty holds no settings.
    if (!document.IsValid() || !document.FindChild(CPPString("synchronisation"), root))
        return true;
    int32_t version = 0;
    if (!root->GetChildInteger(CPPString("version"), version))
        return Fail(error, kNoVersion);
    // Another version is refused outright, higher or lower; there is no conversion. Raising
    // kFileVersion therefore makes existing files unreadable unless a branch for them is added
    // here.
    if (version != kFileVersion)
        return Fail(error, kBadVersion);
    if (!root->GetChildInteger(CPPString("numero"), outNumero))
        return Fail(error, kNoNumero);
    if (!root->GetChildInteger(CPPString("index"), outIndex))
        return Fail(error, kNoIndex);
    std::unique_ptr<CPXMLNode> node;
    // Children are counted from 1, and the loop ends at the first number with no "synchro"
    // element: with three channels, n = 4 stops it.
    for (int32_t n = 1; root->GetChildNamed(CPPString("synchro"), n, node); ++n) {
        QLMProSynchroChannelInfos channel;
        if (!node->GetChildText(CPPString("nom"), channel.nom))
            return Fail(error, kNoName);
        if (!node->GetChildInteger(CPPString("numero"), channel.numero))
            return Fail(error, kNoChannelNumero, channel.nom);
        int32_t lecture = 0;
        // A channel without a lecture element is accepted: its methode is not read and lecture
        // becomes 0. Once the element is there, even with the value 0, methode is required, and
        // dossier too when methode is 1.
        if (node->GetChildInteger(CPPString("lecture"), lecture)) {
            if (!node->GetChildInteger(CPPString("methode"), channel.methode))
                return Fail(error, kNoMethod, channel.nom);
            if (channel.methode == kMethodFolder) {
                if (!node->GetChildText(CPPString("dossier"), channel.dossier))
                    return Fail(error, kNoFolder, channel.nom);
            } else if (channel.methode != kMethodNoFolder) {
                return Fail(error, kUnknownMethod, channel.nom);
            }
        }
        // Brought down to 0 or 1, so a 5 in the file is kept as 1.
        channel.lecture = lecture != 0 ? 1 : 0;
        channels.AddItem(channel);
    }
    return true;
}

bool QLMUserPreferences::WriteSynchronisationSettings(bool create, int32_t numero, int32_t index,
                                                      const CPArray_T<QLMProSynchroChannelInfos>& channels,
                                                      StringPtr error)
{
    CPFileSpec spec;
    if (!GetSynchronisationFile(create, spec)) {
        if (create)
            Fail(error, kNoFile);
        return false;
    }
    return WriteSynchronisationFile(spec, numero, index, channels, error);
}

bool QLMUserPreferences::WriteSynchronisationFile(const CPFileSpec& spec, int32_t numero, int32_t index,
                                                  const CPArray_T<QLMProSynchroChannelInfos>& channels,
                                                  StringPtr error)
{
    CPFileStream file(spec);
    try {
        file.Open(3);
    } catch (...) {
        return Fail(error, kNoOpen);
    }
    {
        // The inner block destroys the document before the file it writes to is closed.
        CPXMLWriterDocument document(file, "synchronisation");
        // Each node is attached to the parent given to its constructor and is not deleted here.
        // The order of these lines is the order of the elements in the file.
        new CPXMLWriterValue(&document, "version", CPPString(std::to_string(kFileVersion).c_str()), true, true);
        new CPXMLWriterValue(&document, CPPString("numero"), numero, true, true);
        new CPXMLWriterValue(&document, CPPString("index"), index, true, true);
        // The old content is cut off before the new is written. Otherwise replacing 900 bytes with
        // 600 would leave 300 old bytes after the closing tag.
        file.SetLength(0);
        for (uint32_t i = 1; i <= channels.GetCount(); ++i) {
            QLMProSynchroChannelInfos channel;
            channels.GetItem(i, channel);
            auto* node = new CPXMLWriterNode(&document, "synchro", true, true);
            new CPXMLWriterValue(node, "nom", channel.nom, true, true);
            new CPXMLWriterValue(node, CPPString("numero"), channel.numero, true, true);
            new CPXMLWriterValue(node, CPPString("lecture"), int32_t(channel.lecture), true, true);
            new CPXMLWriterValue(node, CPPString("methode"), channel.methode, true, true);
            // Written under the same condition the reader uses to require it.
            if (channel.methode == kMethodFolder)
                new CPXMLWriterValue(node, "dossier", channel.dossier, true, true);
        }
        document.Write();
    }
    file.Close();
    return true;
}
