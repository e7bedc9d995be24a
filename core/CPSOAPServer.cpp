#include "core/CPSOAPServer.h"

#include "core/CPPString.h"

#include <string>

CPSOAPMethod::CPSOAPMethod(ConstStringPtr methodName, ConstStringPtr soapAction)
{
    CPCopyPString(methodName, fMethodName);
    CPCopyPString(soapAction, fSOAPAction);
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
