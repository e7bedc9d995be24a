// The description of a SOAP endpoint with its method and answer, as the
// address-book client builds on them. A call goes through the transport the
// program installs; without one, nothing is sent and every call fails.
#pragma once

#include "core/CPHandle.h"
#include "core/CPTypes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPSOAPMethod {
public:
    CPSOAPMethod(ConstStringPtr methodName, ConstStringPtr soapAction);
    virtual ~CPSOAPMethod() = default;
    // Keeps a copy of the handle's bytes (a text parameter); 0.
    virtual int32_t AddParameter(ConstStringPtr name, Handle value);
    virtual int32_t Reserved() { return 0; }

    ConstStringPtr GetMethodName() const { return fMethodName; }
    ConstStringPtr GetSOAPAction() const { return fSOAPAction; }
    // Names and bytes as given, in the order added.
    const std::vector<std::pair<std::string, std::string>>& GetParameters() const { return fParameters; }

private:
    Str255 fMethodName = {0};
    Str255 fSOAPAction = {0};
    std::vector<std::pair<std::string, std::string>> fParameters;
};

class CPSOAPAnswer {
public:
    virtual ~CPSOAPAnswer() = default;
    virtual bool IsFault(int16_t& code);
    // out holds 256 bytes.
    virtual bool GetFaultText(StringPtr out);
    // A new handle owned by the caller with the parameter's bytes.
    virtual bool GetParameter(ConstStringPtr name, Handle& out);
    virtual int32_t Reserved1() { return 0; }
    virtual int32_t Reserved2() { return 0; }

    // Filled by the transport.
    void SetFault(int16_t code, std::string_view text);
    void SetParameter(std::string_view name, std::string_view bytes);

private:
    bool fFault = false;
    int16_t fFaultCode = 0;
    std::string fFaultText;
    std::vector<std::pair<std::string, std::string>> fParameters;
};

class CPSOAPServer;

// The exchange of one call with the server: true when an answer (or a
// fault) came back and fills answer.
class CPSOAPTransport {
public:
    virtual ~CPSOAPTransport() = default;
    virtual bool Exchange(const CPSOAPServer& server, const CPSOAPMethod& method, CPSOAPAnswer& answer) = 0;
};

// Installs the transport (not owned; null: none); returns the previous one.
CPSOAPTransport* CPSetSOAPTransport(CPSOAPTransport* transport);

class CPSOAPServer {
public:
    // Without a port name, the URL followed by "Port".
    CPSOAPServer(ConstStringPtr serviceName, ConstStringPtr nameSpace, ConstStringPtr url, ConstStringPtr portName);
    virtual ~CPSOAPServer() = default;
    // Through the installed transport; false without one.
    virtual bool Call(CPSOAPMethod& method, CPSOAPAnswer& answer);

    ConstStringPtr GetServiceName() const { return fServiceName; }
    ConstStringPtr GetNamespace() const { return fNamespace; }
    ConstStringPtr GetURL() const { return fURL; }
    ConstStringPtr GetPortName() const { return fPortName; }

private:
    Str255 fServiceName = {0};
    Str255 fNamespace = {0};
    Str255 fURL = {0};
    Str255 fPortName = {0};
};
