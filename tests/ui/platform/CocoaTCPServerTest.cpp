// The local service listener and a server end over loopback: one client
// only, bytes waiting for the connection, partial writes, the failing
// publication and resolution, and logs that count bytes without showing them.
#include "ui/platform/net/CocoaBonjourConnection.h"

#include "tests/core/CPScopedLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>

namespace file_cocoa_tcp_server_test {

namespace {

// The condition runs at least twice, once in the loop and once for the result, so it must bear
// being asked again. Five seconds without success give false, which ASSERT_TRUE turns into a
// failed test instead of a hang.
template <class F>
bool Until(F condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Events are handled for the whole time whatever happens: for late ones that no condition can
// name.
void Turn(int ms = 100)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One object serves as delegate of both the connection and its listener, and only counts the
// calls, so a test can tell an event that came once from one that came twice.
struct Events : CocoaBonjourConnectionDelegate, CocoaBonjourServerDelegate {
    int opened = 0, data = 0, closed = 0, published = 0, notPublished = 0;
    void connectionOpenCompleted(CocoaBonjourConnection*) override { ++opened; }
    void streamHasDataAvailable(CocoaBonjourConnection*) override { ++data; }
    void connectionClosed(CocoaBonjourConnection*) override { ++closed; }
    void didEnableBonjour(CocoaBonjourConnection*, const QString&) override { ++published; }
    void didNotEnableBonjour(CocoaBonjourConnection*, const CocoaTCPServerError&) override { ++notPublished; }
};

// Takes at most three bytes a write.
class Trickle : public QIODevice {
public:
    // Unbuffered, so that each write reaches writeData at once and its short count goes straight
    // back to the caller.
    Trickle() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Reports fewer bytes than it was given, as a full socket does: "abcdefgh" needs three writes,
    // "abc", "def" and "gh".
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 n = std::min<qint64>(size, 3);
        written.append(data, qsizetype(n));
        return n;
    }
};

} // namespace

TEST(CocoaTCPServerTest, AServerEndTakesOneLoopbackClientAndLogsOnlyCounts)
{
    CPScopedLog log;
    Events events;
    CocoaBonjourConnection server(&events);
    server.setDelegate(&events);
    ASSERT_NE(server.server(), nullptr);
    EXPECT_EQ(server.server()->listeningAddress(), "127.0.0.1");
    // Kept now, because server() is null after the first connection and the second client still
    // needs the number.
    const quint16 port = server.server()->port();
    ASSERT_NE(port, 0);
    EXPECT_TRUE(server.server()->description().endsWith(QStringLiteral("| port %1 | netService = (null)>").arg(port)));

    // Sent before anyone connects: waits for the first space.
    server.send("bonjour");
    EXPECT_EQ(server.outData(), "bonjour");
    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, port);
    // The seven bytes may come in several pieces, so each pass adds what has arrived before
    // comparing.
    QByteArray got;
    ASSERT_TRUE(Until([&] {
        got += first.readAll();
        return got == "bonjour";
    }));
    EXPECT_TRUE(server.isConnected());
    EXPECT_EQ(events.opened, 1);
    EXPECT_TRUE(server.outData().isEmpty());
    EXPECT_EQ(server.server(), nullptr) << "the listener goes with the first connection";

    // With the listener gone nothing accepts on the port, so the attempt must fall back to
    // unconnected.
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(Until([&] { return second.state() == QAbstractSocket::UnconnectedState; }));

    first.write("secret");
    // Waits for the size, not for an event: the six bytes may come in more than one delivery,
    // which is also why the data count is checked as at least one.
    ASSERT_TRUE(Until([&] { return server.inData().size() == 6; }));
    EXPECT_GE(events.data, 1);
    // Receiving hands the bytes over and empties the buffer, so the same bytes are not read twice.
    EXPECT_EQ(server.receive(), "secret");
    EXPECT_TRUE(server.inData().isEmpty());

    first.disconnectFromHost();
    ASSERT_TRUE(Until([&] { return events.closed == 1; }));
    EXPECT_FALSE(server.isConnected());

    const std::string all = log.All();
    // The logged counts are those of the two messages, 6 for "secret" and 7 for "bonjour"; the
    // last two checks then look for the texts themselves, which must be nowhere in the log.
    EXPECT_NE(all.find("Server received Data (6 bytes)"), std::string::npos) << all;
    EXPECT_NE(all.find("Server sent Data (null) (7 bytes)"), std::string::npos) << all;
    EXPECT_NE(all.find("Server Disconnected"), std::string::npos) << all;
    EXPECT_EQ(all.find("secret"), std::string::npos) << all;
    EXPECT_EQ(all.find("bonjour"), std::string::npos) << all;
}

TEST(CocoaTCPServerTest, APartialWriteKeepsItsTail)
{
    CPScopedLog log;
    CocoaBonjourConnection connection(CocoaNetService{"local.", "_quill._tcp.", "Poste"});
    // An empty input never has bytes to read, so the test is about the output alone.
    auto* input = new QBuffer;
    input->open(QIODevice::ReadOnly);
    auto* output = new Trickle;
    connection.setStreams(input, output);
    connection.send("abcdefgh");
    EXPECT_EQ(connection.outData(), "abcdefgh") << "not open yet";
    connection.openStreams();
    // Opening the streams is enough to send what was waiting, but only the first three bytes are
    // taken; the five left must stay queued in order.
    ASSERT_TRUE(Until([&] { return output->written == "abc"; }));
    EXPECT_EQ(connection.outData(), "defgh");
    // The event is given by hand, so exactly one more write happens: "def" goes and "gh" stays.
    connection.streamHandleEvent(CocoaStreamEnd::Output, CocoaStreamEvent::HasSpaceAvailable);
    EXPECT_EQ(connection.outData(), "gh");
    // The first call sends "gh"; the second finds nothing queued and must add nothing to the
    // output.
    connection.sendData();
    connection.sendData();
    EXPECT_EQ(output->written, "abcdefgh");
    EXPECT_TRUE(connection.outData().isEmpty());
    // The log counts what the stream took, 3 bytes, and not the 8 that were asked.
    EXPECT_NE(log.All().find("Client send Data <NetService Poste._quill._tcp.local.> (3 bytes)"), std::string::npos)
        << log.All();
}

TEST(CocoaTCPServerTest, PublishingAndResolvingFailHere)
{
    CPScopedLog log;
    EXPECT_FALSE(CocoaTCPServer::bonjourTypeFromIdentifier(""));
    EXPECT_EQ(*CocoaTCPServer::bonjourTypeFromIdentifier("quill"), "_quill._tcp.");

    Events events;
    CocoaBonjourConnection server(&events);
    // An empty identifier gives no service type, so the start is refused on the spot. With "quill"
    // the start succeeds and the failure comes later, through the delegate, hence the wait.
    EXPECT_FALSE(server.startAdvertisingWithDomain("", "", ""));
    EXPECT_FALSE(server.isAdvertising());
    EXPECT_TRUE(server.startAdvertisingWithDomain("", "quill", ""));
    ASSERT_TRUE(Until([&] { return events.notPublished == 1; }));
    EXPECT_FALSE(server.isAdvertising());
    EXPECT_EQ(events.published, 0);
    EXPECT_NE(log.All().find("Failed publishing server: "), std::string::npos);
    CocoaTCPServer closed;
    EXPECT_FALSE(closed.enableBonjourWithDomain("", "_quill._tcp.", "")) << "not listening";

    CocoaBonjourConnection client(CocoaNetService{"local.", "_quill._tcp.", "Poste"});
    client.startResolveWithTimeout(5);
    EXPECT_TRUE(client.isResolving());
    // Waits for the end of the resolution, not for a success: the connection must be left neither
    // resolving nor connected.
    ASSERT_TRUE(Until([&] { return !client.isResolving(); }));
    EXPECT_FALSE(client.isConnected());
    Turn();
    EXPECT_NE(log.All().find("Service Stop Resolve <NetService Poste._quill._tcp.local.>"), std::string::npos);
}

}  // namespace file_cocoa_tcp_server_test
