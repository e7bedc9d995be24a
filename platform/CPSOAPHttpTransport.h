// The SOAP 1.1 exchange over HTTP through libcurl: the method's text
// parameters in the envelope's body, the answer's parameters or its fault
// read back with libxml2. An "http://" endpoint is spoken as written;
// anything else goes over https with the peer and its name verified. No
// redirect is followed and nothing of a request or an answer is logged.
#pragma once

#include "core/CPSOAPServer.h"

#include <string>

class CPSOAPHttpTransport : public CPSOAPTransport {
public:
    // caFile: a certificate authority trusted instead of the system's (empty for the system's).
    explicit CPSOAPHttpTransport(std::string caFile = {}) : fCAFile(std::move(caFile)) {}
    bool Exchange(const CPSOAPServer& server, const CPSOAPMethod& method, CPSOAPAnswer& answer) override;

    // The envelope of a call, and the reading of a reply into answer (false
    // when it holds no SOAP body); apart for the tests.
    static std::string MakeEnvelope(const CPSOAPServer& server, const CPSOAPMethod& method);
    static bool ReadReply(std::string_view reply, CPSOAPAnswer& answer);

private:
    std::string fCAFile;
};
