// The shells that perform no exchange: mail, SOAP and telephony answer as
// their callers expect of a call that did not take place.
#include "core/CPSOAPServer.h"

#include "core/CPMail.h"
#include "core/CPPString.h"
#include "core/CPTelSession.h"

#include <gtest/gtest.h>

#include <string>

namespace CPSOAPServerTest {

namespace {
std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }
std::string Bytes(Handle h) { return std::string(*h, CPGetHandleSize(h)); }
} // namespace

TEST(CPServiceShells, MailIsNeitherSentNorFound)
{
    CPStackHandle body(CPNewHandleWithData("Bonjour", 7));
    EXPECT_FALSE(CPSendMail(CPPString("a@example.org"), CPPString("b@example.org"), CPPString("Relance"),
                            body.GetHandle(), CPPString(""), false, nullptr, 30));
    Str255 server = {1, 's'}, login = {1, 'l'}, password = {1, 'p'};
    int32_t port = 7;
    bool auth = true;
    EXPECT_FALSE(CPGetSystemMailAccount(server, port, auth, login, password));
    EXPECT_EQ(Text(server) + Text(login) + Text(password), "slp") << "the outputs stay as they were";
    EXPECT_EQ(port, 7);
}

TEST(CPServiceShells, SOAPCallsSendNothing)
{
    CPSOAPServer server(CPPString("Annuaire"), CPPString("urn:a"), CPPString("https://s.example/soap"), nullptr);
    EXPECT_EQ(Text(server.GetPortName()), "https://s.example/soapPort");
    CPSOAPServer named(CPPString("A"), CPPString("n"), CPPString("u"), CPPString("P1"));
    EXPECT_EQ(Text(named.GetPortName()), "P1");
    CPSOAPServer longURL(CPPString("A"), CPPString("n"), CPPString(std::string(253, 'u').c_str()), nullptr);
    EXPECT_EQ(Text(longURL.GetPortName()), std::string(253, 'u') + "Po");
    CPSOAPMethod method(CPPString("query"), CPPString("urn:a#query"));
    CPStackHandle text(CPNewHandleWithData("q", 1));
    EXPECT_EQ(method.AddParameter(CPPString("query"), text.GetHandle()), 0);
    CPSOAPAnswer answer;
    EXPECT_FALSE(server.Call(method, answer));
    int16_t code = 5;
    EXPECT_FALSE(answer.IsFault(code));
}

TEST(CPServiceShells, TelephonySelectors)
{
    CPTelSession session;
    CPStackHandle h(CPNewHandleWithData("old text", 8));
    int32_t value = 42;
    EXPECT_TRUE(session.GetInfo(1, h.GetHandle(), value));
    EXPECT_EQ(value, 0);
    value = -1234;
    EXPECT_TRUE(session.GetInfo(2, h.GetHandle(), value));
    EXPECT_EQ(Bytes(h.GetHandle()), "-1234");
    EXPECT_FALSE(session.GetInfo(3, h.GetHandle(), value));
    CPTelLine line(&session);
    EXPECT_TRUE(line.GetInfo(1, h.GetHandle(), value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Bytes(h.GetHandle()), "-1234") << "state 1 writes no text";
    EXPECT_FALSE(line.GetInfo(2, h.GetHandle(), value));
}

} // namespace CPSOAPServerTest
