// The description of a SOAP endpoint with its method and answer, as the
// address-book client builds on them. No exchange takes place in this
// system: every call reports that nothing was sent.
#pragma once

#include "core/CPHandle.h"
#include "core/CPTypes.h"

class CPSOAPMethod {
public:
    CPSOAPMethod(ConstStringPtr methodName, ConstStringPtr soapAction);
    virtual ~CPSOAPMethod() = default;
    // Keeps nothing.
    virtual int32_t AddParameter(ConstStringPtr /*name*/, Handle /*value*/) { return 0; }
    virtual int32_t Reserved() { return 0; }

    ConstStringPtr GetMethodName() const { return fMethodName; }
    ConstStringPtr GetSOAPAction() const { return fSOAPAction; }

private:
    Str255 fMethodName = {0};
    Str255 fSOAPAction = {0};
};

class CPSOAPAnswer {
public:
    virtual ~CPSOAPAnswer() = default;
    virtual bool IsFault(int16_t& /*code*/) { return false; }
    virtual bool GetFaultText(StringPtr /*out*/) { return false; }
    virtual bool GetParameter(ConstStringPtr /*name*/, Handle& /*out*/) { return false; }
    virtual int32_t Reserved1() { return 0; }
    virtual int32_t Reserved2() { return 0; }
};

class CPSOAPServer {
public:
    // Without a port name, the URL followed by "Port".
    CPSOAPServer(ConstStringPtr serviceName, ConstStringPtr nameSpace, ConstStringPtr url, ConstStringPtr portName);
    virtual ~CPSOAPServer() = default;
    // Sends nothing.
    virtual bool Call(CPSOAPMethod& /*method*/, CPSOAPAnswer& /*answer*/) { return false; }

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
