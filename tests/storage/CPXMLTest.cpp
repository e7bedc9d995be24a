/*
 * Checks the XML writer and reader against each other and against xmllint as an outside judge.
 * Writer tests build a tree of nodes under a document, write it to a memory stream, then parse the
 * text and look the values up again, so escaping and the change between Mac Roman and UTF-8 are
 * covered both ways. Reader tests parse fixed texts to settle how children are found and counted,
 * and what becomes of broken input. A small loopback server counts connections, to show that
 * parsing opens none.
 */
#include "storage/CPXMLDocument.h"
#include "storage/CPXMLWriterDocument.h"

#include "../core/CPFileTestSupport.h"
#include "MemoryResourceStorage.h"
#include "TableRecordSchema.h"
#include "storage/CPHandleStream.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace CPXMLTest {

namespace {

std::string Contents(CPHandleStream& stream)
{
    Handle h = stream.GetHandle();
    CPHandleLock lock(h);
    return std::string(lock.GetPtr(), CPGetHandleSize(h));
}

// Starts from an empty string, so a child that yields no text gives "". The result alone cannot
// tell a missing child from an empty one.
std::string Text(CPXMLTree& tree, const char* name)
{
    Str255 text;
    text[0] = 0;
    tree.GetChildText(CPPString(name), text);
    return std::string(CPPStringView(text));
}

// A null handle gives an empty string, so absent data shows up as a failed comparison.
std::string HandleBytes(Handle h)
{
    CPHandleLock lock(h);
    return h ? std::string(lock.GetPtr(), CPGetHandleSize(h)) : std::string();
}

TEST(XMLWriter, NamesThatAreNoXMLNamesFollowTheDocumentedRule)
{
    // Trailing blanks are dropped, so "TVA " gives "TVA". Each other character that a name cannot
    // hold becomes one underscore: the degree sign and the blank in "N\xA1 du" give two. A name
    // that starts with a digit or a hyphen gets an underscore in front, and an empty one becomes
    // "_". Accented letters are kept and turned into UTF-8.
    struct Case {
        std::string name; // Mac Roman
        std::string xml;  // UTF-8
    } cases[] = {
        {"TVA ", "TVA"},       {"????", "____"},         {"chq ", "chq"},          {"12abc", "_12abc"},
        {"", "_"},             {"a:b c", "a_b_c"},       {"N\xA1 du", "N__du"},     {"D\x8E" "bit/1", "Débit_1"},
        {"-x", "_-x"},         {"name", "name"},
    };
    for (const Case& c : cases) {
        Str255 name;
        CPSetPString(name, c.name);
        EXPECT_EQ(CPMakeXMLName(name), c.xml) << c.name;
    }
}

TEST(XMLWriter, ResourceSetPassesXmllintAndReadsBack)
{
    MemoryResourceStorage storage;
    CPResourceSet set(&storage, CPFourCC("TVA "), 98);
    std::vector<TableField> fields = ModeFields();
    // A field whose code holds no usable character, so that its element has to be named "____".
    fields.push_back({CPFourCC("????"), CPFourCC("????"), 0, 0, "Inconnu"});
    TableRecordSchema schema(set, fields);
    std::string record(98, '\0');
    // A length byte of 7, then "A&B<C>é": 8 bytes replace 8, so the record keeps its 98. The
    // literal is split because "A" is a hex digit and would join the escape.
    record.replace(24, 8, "\x07" "A&B<C>\x8E");
    Str255 name;
    CPSetPString(name, "Carte \"bleue\"");
    set.AddResource(128, name, record.data(), 98);

    CPHandleStream stream;
    {
        CPXMLWriterDocument document(stream, "export");
        // The last argument is false for objects on the stack and true for those made with new.
        // Keep the two paired this way, since a local is destroyed at the end of this block and
        // must not be deleted by its parent as well.
        CPXMLWriterAttribute version(&document, CPPString("version"), CPPString("1 & 2"), true, false);
        new CPXMLWriterValue(&document, CPPString("title"), CPPString("Cr\x8E" "dit"), true, true);
        // The steps are spelled out because the resource set has to go after the title and before
        // the root is closed.
        document.Begin();
        document.WriteChildren();
        CPWriteXMLResourceSet(document, set.GetType(), schema);
        document.End();
    }
    std::string xml = Contents(stream);
    // A backward search from position 0 can match only at the very start, so the declaration must
    // be the first thing in the text.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
    EXPECT_NE(xml.find("\n  <TVA>\n"), std::string::npos);
    EXPECT_NE(xml.find("<chq/>"), std::string::npos);
    EXPECT_NE(xml.find("<____/>"), std::string::npos);
    EXPECT_NE(xml.find("<ncrt>A&amp;B&lt;C&gt;é</ncrt>"), std::string::npos);

    CPTemporaryFolder folder;
    CPWriteTextFile(folder.Path() / "set.xml", xml);
    // With --noout xmllint prints no document, and its exit status says whether the text is well
    // formed. The test needs xmllint on the machine.
    std::string command = "xmllint --noout '" + (folder.Path() / "set.xml").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << xml;

    CPXMLDocument document(xml, false);
    ASSERT_TRUE(document.IsValid());
    std::unique_ptr<CPXMLNode> root, block, resource, data;
    // The root was written as "export" and is looked up as "EXPORT": names match whatever their
    // case, for attributes too.
    ASSERT_TRUE(document.FindChild(CPPString("EXPORT"), root));
    Str255 value;
    ASSERT_TRUE(root->GetAttribute(CPPString("Version"), value));
    EXPECT_EQ(CPPStringView(value), "1 & 2");
    EXPECT_EQ(Text(*root, "title"), "Cr\x8E" "dit");
    ASSERT_TRUE(root->FindChild(CPPString("tva"), block));
    ASSERT_TRUE(block->FindChild(CPPString("resource"), resource));
    EXPECT_EQ(Text(*resource, "id"), "128");
    EXPECT_EQ(Text(*resource, "name"), "Carte \"bleue\"");
    ASSERT_TRUE(resource->FindChild(CPPString("data"), data));
    EXPECT_EQ(data->CountChildren(), int32_t(fields.size() + 1));
    EXPECT_EQ(Text(*data, "name"), "Carte \"bleue\"");
    EXPECT_EQ(Text(*data, "ncrt"), "A&B<C>\x8E");
    EXPECT_EQ(Text(*data, "rsep"), "Non");
}

// A value or an attribute may hold any control character (a name pasted
// from elsewhere): what XML cannot hold is left out, the rest kept, tab and
// line ends among it, and the document is one every reader takes.
TEST(XMLWriter, WhatXMLCannotHoldIsLeftOutOfValuesAndAttributes)
{
    std::string text, kept;
    // Puts a hyphen after each of the 32 control characters. text has 64 characters, and kept has
    // the 32 hyphens plus tab, LF and CR, 35 in all, so both fit a Str255.
    for (char c = 0; c < 0x20; ++c) {
        text += std::string(1, c) + "-";
        kept += (c == '\t' || c == '\n' || c == '\r' ? std::string(1, c) : std::string()) + "-";
    }
    CPPString value;
    // The first character is a null, so the text must be passed with its length. A plain C string
    // would end before it began.
    value.Append(text);
    CPHandleStream stream;
    {
        CPXMLWriterDocument document(stream, "export");
        CPXMLWriterAttribute attribute(&document, CPPString("note"), value, true, false);
        new CPXMLWriterValue(&document, CPPString("texte"), value, true, true);
        // The handle is declared ahead of Write and lives to the end of the block, so it is still
        // there when the node's value is written.
        CPStackHandle bytes(text.data(), uint32_t(text.size()));
        new CPXMLWriterValue(&document, CPPString("bloc"), bytes.GetHandle(), false, true, true);
        document.Write();
    }
    const std::string xml = Contents(stream);
    CPTemporaryFolder folder;
    CPWriteTextFile(folder.Path() / "export.xml", xml);
    EXPECT_EQ(std::system(("xmllint --noout '" + (folder.Path() / "export.xml").string() + "'").c_str()), 0) << xml;
    CPXMLDocument document(xml, false);
    ASSERT_TRUE(document.IsValid());
    std::unique_ptr<CPXMLNode> root;
    ASSERT_TRUE(document.FindChild(CPPString("export"), root));
    Str255 read;
    ASSERT_TRUE(root->GetAttribute(CPPString("note"), read));
    // An XML parser turns a bare tab or line end in an attribute into a blank, so these three come
    // back only if they were written as character references. The same goes for a CR in element
    // text, which would be read as LF.
    EXPECT_EQ(CPPStringView(read), kept);
    EXPECT_EQ(Text(*root, "texte"), kept);
    CPStackHandle back(root->GetChildData(CPPString("bloc"), false));
    EXPECT_EQ(HandleBytes(back.GetHandle()), kept);
}

TEST(XMLWriter, Base64ValuesAndDocumentsWithoutRoot)
{
    CPHandleStream stream;
    {
        // With an empty name the document writes no root of its own, and the node "r" below takes
        // that place.
        CPXMLWriterDocument document(stream, "");
        CPStackHandle bytes("\x01\xFF\x80", 3);
        CPXMLWriterNode root(&document, "r", true, false);
        CPXMLWriterValue blob(&root, CPPString("blob"), bytes.GetHandle(), true, true, false);
        CPStackHandle accented("Caf\x8E", 4);
        CPXMLWriterValue plain(&root, CPPString("plain"), accented.GetHandle(), false, true, false);
        document.Write();
    }
    std::string xml = Contents(stream);
    // The bytes 01 FF 80 split into the 6-bit groups 0, 31, 62 and 0, which are A, f, + and A in
    // Base64. Three bytes fill four characters, so there is no padding.
    EXPECT_NE(xml.find("<blob>Af+A</blob>"), std::string::npos) << xml;
    CPXMLDocument document(xml, false);
    ASSERT_TRUE(document.IsValid());
    EXPECT_EQ(document.CountChildren(), 1);
    std::unique_ptr<CPXMLNode> root;
    ASSERT_TRUE(document.FindChild(CPPString("r"), root));
    CPStackHandle back(root->GetChildData(CPPString("blob"), true));
    EXPECT_EQ(HandleBytes(back.GetHandle()), std::string("\x01\xFF\x80", 3));
    CPStackHandle text(root->GetChildData(CPPString("plain"), false));
    // The text was converted to UTF-8 on the way out and must be the four Mac Roman bytes again.
    EXPECT_EQ(HandleBytes(text.GetHandle()), "Caf\x8E");
}

TEST(XMLReader, LooksUpChildrenByNameKindAndIndex)
{
    CPXMLDocument document(std::string_view("<?xml version=\"1.0\"?>\n"
                                            "<r><amount>1</amount><!-- note --><AMOUNT>2</AMOUNT>"
                                            "<n>12abc</n><w>abc</w><deep>a<x>b<y>c</y></x>d</deep>tail</r>"),
                           false);
    ASSERT_TRUE(document.IsValid());
    EXPECT_EQ(document.CountChildrenOfKind(kCPXMLElementKind), 1);
    std::unique_ptr<CPXMLNode> r, found, node;
    // Indexes start at 1.
    ASSERT_TRUE(document.GetChildAt(1, r));
    EXPECT_EQ(r->GetKind(), kCPXMLElementKind);
    // The seven children are amount, the comment, AMOUNT, n, w, deep and the text "tail". The
    // comment and "tail" are the two of kind 0.
    EXPECT_EQ(r->CountChildren(), 7);
    EXPECT_EQ(r->CountChildrenOfKind(0), 2);
    EXPECT_EQ(r->CountChildrenNamed(CPPString("Amount")), 2);
    ASSERT_TRUE(r->FindChild(CPPString("Amount"), found));
    EXPECT_EQ(Text(*r, "Amount"), "1");
    ASSERT_TRUE(r->GetChildNamed(CPPString("Amount"), 2, found));
    int32_t value = -1;
    EXPECT_TRUE(found->GetInteger(value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(r->GetChildNamed(CPPString("Amount"), 3, found));
    // The leading digits count and the rest is ignored, so "12abc" gives 12. Text without digits
    // gives 0 and still reports success, so the result does not tell "abc" from "0".
    EXPECT_TRUE(r->GetChildInteger(CPPString("n"), value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(r->GetChildInteger(CPPString("w"), value));
    EXPECT_EQ(value, 0);
    // The text of all levels is joined in document order: a, b, c, d.
    EXPECT_EQ(Text(*r, "deep"), "abcd");

    // A comment has no name and is no element; it cannot become a document.
    ASSERT_TRUE(r->GetChildAt(2, node));
    Str255 name;
    EXPECT_EQ(node->GetName(name)[0], 0);
    EXPECT_EQ(node->GetKind(), 0u);
    std::unique_ptr<CPXMLDocument> copy;
    EXPECT_FALSE(node->CopyAsDocument(copy));
    ASSERT_TRUE(r->FindChild(CPPString("deep"), node));
    ASSERT_TRUE(node->CopyAsDocument(copy));
    // Lets go of the nodes the copy was made from, to show that the copy does not lean on them.
    node.reset();
    r.reset();
    EXPECT_EQ(Text(*copy, "deep"), "abcd");
    ASSERT_TRUE(copy->FindChild(CPPString("DEEP"), node));
    EXPECT_TRUE(node->FindChild(CPPString("x"), found));

    CPXMLDocument broken(std::string_view("<r><a></r>"), false);
    EXPECT_FALSE(broken.IsValid());
    EXPECT_EQ(broken.CountChildren(), 0);
    EXPECT_FALSE(broken.FindChild(CPPString("r"), node));
    // The same kind of fault, an element left open, is repaired when the second argument is true.
    CPXMLDocument tidied(std::string_view("<r><a>1</r>"), true);
    ASSERT_TRUE(tidied.IsValid());
    ASSERT_TRUE(tidied.FindChild(CPPString("r"), node));
    EXPECT_EQ(Text(*node, "a"), "1");
}

// Counts the connections made to a port of 127.0.0.1 and closes each at once.
class LoopbackServer {
public:
    // Port 0 lets the system choose a free port, which getsockname then reads back. The socket
    // listens before the thread starts, so a connection made right after construction waits in the
    // queue and is not lost.
    LoopbackServer()
    {
        fSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fSocket, 8);
        socklen_t length = sizeof address;
        getsockname(fSocket, reinterpret_cast<sockaddr*>(&address), &length);
        fPort = ntohs(address.sin_port);
        fThread = std::thread([this] {
            while (!fStop) {
                // The wait ends after 20 ms at the latest, so that the loop sees fStop soon after
                // it is set.
                pollfd p{fSocket, POLLIN, 0};
                if (poll(&p, 1, 20) > 0) {
                    int client = accept(fSocket, nullptr, nullptr);
                    if (client >= 0) {
                        ++fRequests;
                        close(client);
                    }
                }
            }
        });
    }
    // The thread must have ended before its socket is closed, and a std::thread that is still
    // joinable when destroyed would end the program.
    ~LoopbackServer()
    {
        Stop();
        close(fSocket);
    }
    // Takes in any connection still waiting, then ends the listener.
    int Stop()
    {
        // A second call finds the thread already joined and just returns the count, so a test may
        // call Stop before the destructor does.
        if (fThread.joinable()) {
            fStop = true;
            fThread.join();
            pollfd p{fSocket, POLLIN, 0};
            // The thread has ended, so this loop alone accepts now. A timeout of 0 takes what is
            // already queued and waits for nothing more.
            while (poll(&p, 1, 0) > 0) {
                int client = accept(fSocket, nullptr, nullptr);
                if (client < 0)
                    break;
                ++fRequests;
                close(client);
            }
        }
        return fRequests;
    }
    int Port() const { return fPort; }

private:
    int fSocket = -1;
    int fPort = 0;
    // Atomic because the thread and the caller of Stop both use them.
    std::atomic<bool> fStop{false};
    std::atomic<int> fRequests{0};
    std::thread fThread;
};

TEST(XMLReader, NeverFetchesExternalEntitiesOrDTDs)
{
    CPTemporaryFolder folder;
    // The file exists and holds text, so an empty "a" below cannot come from a missing file.
    CPWriteTextFile(folder.Path() / "secret.txt", "SECRET-CONTENT");
    LoopbackServer server;
    std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    // Four ways out of the document: an external DTD, an entity naming a local file, one naming
    // the server, and a parameter entity that is used inside the DTD itself.
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"" + base + "/r.dtd\" [\n"
                      "<!ENTITY secret SYSTEM \"file://" + (folder.Path() / "secret.txt").string() + "\">\n"
                      "<!ENTITY remote SYSTEM \"" + base + "/e.xml\">\n"
                      "<!ENTITY % param SYSTEM \"" + base + "/p.dtd\"> %param;\n]>\n"
                      "<r><a>&secret;</a><b>&remote;</b></r>";
    for (bool tidy : {false, true}) {
        CPXMLDocument document(xml, tidy);
        // The document must still be accepted: references left unresolved are no reason to refuse
        // it, with or without tidying.
        ASSERT_TRUE(document.IsValid()) << tidy;
        std::unique_ptr<CPXMLNode> r;
        ASSERT_TRUE(document.FindChild(CPPString("r"), r));
        EXPECT_EQ(Text(*r, "a"), "") << tidy;
        Str255 all;
        // Takes in the whole text below the root, so the file's content would be found in
        // whichever element it had landed.
        ASSERT_TRUE(r->GetText(all));
        EXPECT_EQ(std::string(CPPStringView(all)).find("SECRET"), std::string::npos);
    }
    // Stop first counts the connections still queued, so a late one would show here too.
    EXPECT_EQ(server.Stop(), 0);
}

} // namespace

} // namespace CPXMLTest
