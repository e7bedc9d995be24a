/*
 * Holds the data of a SOAP call and its answer, and hands the exchange itself to one process-wide
 * transport. A caller fills a method with named parameters and passes it to Call with an answer
 * object, from which a fault or result parameters are then read.
 */
#include "core/CPSOAPServer.h"

#include "core/CPPString.h"

#include <string>

namespace {
CPSOAPTransport* gTransport = nullptr;
} // namespace

CPSOAPMethod::CPSOAPMethod(ConstStringPtr methodName, ConstStringPtr soapAction)
{
    CPCopyPString(methodName, fMethodName);
    CPCopyPString(soapAction, fSOAPAction);
}

int32_t CPSOAPMethod::AddParameter(ConstStringPtr name, Handle value)
{
    // The bytes are copied, so the method keeps no hold on the handle. A null or empty handle
    // still adds the parameter, with no bytes.
    std::string bytes;
    if (value != nullptr && *value != nullptr)
        bytes.assign(*value, size_t(CPGetHandleSize(value)));
    fParameters.emplace_back(std::string(CPPStringView(name)), std::move(bytes));
    return 0;
}

bool CPSOAPAnswer::IsFault(int16_t& code)
{
    // The code is written only when there is a fault; otherwise the caller's variable is
    // untouched.
    if (fFault)
        code = fFaultCode;
    return fFault;
}

bool CPSOAPAnswer::GetFaultText(StringPtr out)
{
    if (!fFault)
        return false;
    // A length-prefixed string counts its bytes in one byte, so longer text is cut at 255.
    CPSetPString(out, std::string_view(fFaultText).substr(0, 255));
    return true;
}

bool CPSOAPAnswer::GetParameter(ConstStringPtr name, Handle& out)
{
    const std::string_view wanted = CPPStringView(name);
    for (const auto& [n, bytes] : fParameters)
        if (n == wanted) {
            // The first parameter of that name wins. Each call makes a new handle, which the
            // answer does not keep.
            out = CPNewHandleWithData(bytes.data(), uint32_t(bytes.size()));
            return out != nullptr;
        }
    return false;
}

void CPSOAPAnswer::SetFault(int16_t code, std::string_view text)
{
    fFault = true;
    fFaultCode = code;
    fFaultText = std::string(text);
}

void CPSOAPAnswer::SetParameter(std::string_view name, std::string_view bytes)
{
    fParameters.emplace_back(std::string(name), std::string(bytes));
}

// Returns the previous transport so that a caller can put it back later; null uninstalls. The
// pointer is not owned here.
CPSOAPTransport* CPSetSOAPTransport(CPSOAPTransport* transport)
{
    CPSOAPTransport* previous = gTransport;
    gTransport = transport;
    return previous;
}

CPSOAPServer::CPSOAPServer(ConstStringPtr serviceName, ConstStringPtr nameSpace, ConstStringPtr url,
                           ConstStringPtr portName)
{
    CPCopyPString(serviceName, fServiceName);
    CPCopyPString(nameSpace, fNamespace);
    CPCopyPString(url, fURL);
    if (portName != nullptr)
        CPCopyPString(portName, fPortName);
    else
        CPSetPString(fPortName, std::string(CPPStringView(url)) + "Port");
}

bool CPSOAPServer::Call(CPSOAPMethod& method, CPSOAPAnswer& answer)
{
    // With no transport installed this answers false and leaves the answer as it was.
    return gTransport != nullptr && gTransport->Exchange(*this, method, answer);
}
