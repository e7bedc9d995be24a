/*
 * Turns a method call into an XML envelope, posts it with libcurl and turns the reply into an
 * answer. The transfer gathers the reply in a string of limited size, which is parsed as a whole
 * once the transfer has ended. A fault from the server counts as a completed exchange, with its
 * code and text left in the answer; false means that no usable reply came. The helpers that walk
 * the tree accept a null node, so a lookup that found nothing can go straight into the next one.
 */
#include "platform/CPSOAPHttpTransport.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "platform/CPCurlRules.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kEnvelopeNS = "http://schemas.xmlsoap.org/soap/envelope/";
// 16,777,216 bytes: a reply of exactly that size passes, one byte more ends the transfer.
constexpr size_t kMaxReply = size_t(16) << 20;

// Write callback for libcurl. Returning less than was handed over makes libcurl abort with a write
// error, so an oversized reply fails the exchange instead of being cut short and parsed.
size_t Collect(char* data, size_t size, size_t count, void* target)
{
    auto* reply = static_cast<std::string*>(target);
    const size_t n = size * count;
    if (reply->size() + n > kMaxReply)
        return 0;
    reply->append(data, n);
    return n;
}

const xmlChar* XmlText(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// libxml2 keeps a declared prefix out of node->name, so "SOAP-ENV:Body" and "soap:Body" both match
// "Body". The namespace itself is not compared.
bool Named(xmlNode* node, const char* name)
{
    return node != nullptr && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Steps over comments and the text nodes that white space between tags turns into.
xmlNode* FirstElement(xmlNode* node)
{
    for (xmlNode* n = node; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            return n;
    return nullptr;
}

xmlNode* Child(xmlNode* parent, const char* name)
{
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (Named(n, name))
            return n;
    return nullptr;
}

// The content is the joined text of the node and all its descendants, in a copy that has to be
// released with xmlFree.
std::string Text(xmlNode* node)
{
    if (node == nullptr)
        return {};
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// A fault's code: the number that ends its faultcode ("SOAP-ENV:Server.12", "12"), else its detail's.
int16_t FaultCode(xmlNode* fault)
{
    for (const std::string& text : {Text(Child(fault, "faultcode")), Text(Child(fault, "detail"))}) {
        size_t end = text.find_last_not_of(" \t\r\n");
        if (end == std::string::npos)
            continue;
        // For "SOAP-ENV:Server.12" end is 17 and begin moves back from 18 to 16, giving 12. A
        // minus just before the digits counts: "Server.-12" gives -12.
        size_t begin = end + 1;
        while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1])))
            --begin;
        // Without a closing digit begin is still end + 1, and the loop goes on to the detail.
        if (begin <= end) {
            long value = std::strtol(text.c_str() + begin, nullptr, 10);
            if (begin > 0 && text[begin - 1] == '-')
                value = -value;
            return int16_t(value);
        }
    }
    return -1;
}

} // namespace

std::string CPSOAPHttpTransport::MakeEnvelope(const CPSOAPServer& server, const CPSOAPMethod& method)
{
    // Once the root is set the document owns the whole tree, so freeing it frees every node
    // attached below.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(xmlNewDoc(XmlText("1.0")), xmlFreeDoc);
    xmlNode* envelope = xmlNewNode(nullptr, XmlText("Envelope"));
    xmlDocSetRootElement(doc.get(), envelope);
    xmlNs* soap = xmlNewNs(envelope, XmlText(kEnvelopeNS), XmlText("SOAP-ENV"));
    xmlSetNs(envelope, soap);
    xmlNode* body = xmlNewChild(envelope, soap, XmlText("Body"), nullptr);
    // "prefix:name": the method's element in the server's namespace.
    const std::string qualified(CPPStringView(method.GetMethodName()));
    // "m:Add" gives the prefix "m" and the element "Add"; a plain "Add" gets the prefix "ns".
    const size_t colon = qualified.find(':');
    const std::string prefix = colon == std::string::npos ? "ns" : qualified.substr(0, colon);
    const std::string local = colon == std::string::npos ? qualified : qualified.substr(colon + 1);
    // With a null namespace xmlNewChild takes over the parent's, here the envelope's. The element
    // must exist before its own namespace can be declared on it, and xmlSetNs then replaces the
    // inherited one.
    xmlNode* call = xmlNewChild(body, nullptr, XmlText(local.c_str()), nullptr);
    xmlNs* own = xmlNewNs(call, XmlText(std::string(CPPStringView(server.GetNamespace())).c_str()), XmlText(prefix.c_str()));
    xmlSetNs(call, own);
    // Parameters are unqualified (xmlNewChild would put them in the method's namespace).
    for (const auto& [name, value] : method.GetParameters()) {
        xmlNode* parameter = xmlNewNode(nullptr, XmlText(name.c_str()));
        const std::string text = CPXMLCharsOnly(value);
        // The content is added as raw text and escaped when the document is written out, so "<" in
        // a value needs no treatment here.
        xmlNodeAddContentLen(parameter, XmlText(text.c_str()), int(text.size()));
        xmlAddChild(call, parameter);
    }
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc.get(), &bytes, &size, "UTF-8");
    std::string text(reinterpret_cast<const char*>(bytes), size_t(size));
    xmlFree(bytes);
    return text;
}

bool CPSOAPHttpTransport::ReadReply(std::string_view reply, CPSOAPAnswer& answer)
{
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        xmlReadMemory(reply.data(), int(reply.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                                             XML_PARSE_NOWARNING),
        xmlFreeDoc);
    xmlNode* envelope = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!Named(envelope, "Envelope"))
        return false;
    xmlNode* body = Child(envelope, "Body");
    if (body == nullptr)
        return false;
    xmlNode* first = FirstElement(body->children);
    // This comes before the null test, as Named answers false for an empty body.
    if (Named(first, "Fault")) {
        answer.SetFault(FaultCode(first), Text(Child(first, "faultstring")));
        return true;
    }
    if (first == nullptr)
        return false;
    // The first element's own name is not checked. When it has no children the call still
    // succeeds, with no parameters set.
    for (xmlNode* n = first->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            answer.SetParameter(reinterpret_cast<const char*>(n->name), Text(n));
    return true;
}

bool CPSOAPHttpTransport::Exchange(const CPSOAPServer& server, const CPSOAPMethod& method, CPSOAPAnswer& answer)
{
    CPCurlInitOnce();
    const std::string url(CPPStringView(server.GetURL()));
    const bool plain = url.rfind("http://", 0) == 0;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return false;
    CPCurlSetSecureRules(curl, fCAFile, 0);
    // Set after the shared rules, so these values replace any the rules gave the same options.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // libcurl does not copy the POSTFIELDS data or the header list, so the envelope and the fields
    // must live until the transfer is over.
    const std::string envelope = MakeEnvelope(server, method);
    const std::string action = "SOAPAction: \"" + std::string(CPPStringView(method.GetSOAPAction())) + "\"";
    curl_slist* fields = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
    fields = curl_slist_append(fields, action.c_str());
    std::string reply;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, fields);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, envelope.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(envelope.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    const CURLcode result = curl_easy_perform(curl);
    // Stays 0 when no response arrived.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(fields);
    curl_easy_cleanup(curl);
    // A fault comes back with status 500; any other failure has no envelope.
    if (result != CURLE_OK || (status != 200 && status != 500))
        return false;
    return ReadReply(reply, answer);
}
