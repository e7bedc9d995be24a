/*
 * Listens on a loopback port and passes each accepted socket, without a parent, to the delegate,
 * which must then dispose of it. A publication request only posts its own failure, and fPublishing
 * tells whether that message is still wanted. The delegate may call stop from inside the accept
 * loop, so the loop and stop are written to allow it.
 */
#include "ui/platform/net/CocoaTCPServer.h"

#include "core/CPPlatformUtils.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

void CocoaTCPServerDelegate::didAcceptConnectionForServer(CocoaTCPServer*, QTcpSocket* socket)
{
    // The socket has no parent when it gets here, so without this it would leak.
    socket->deleteLater();
}

CocoaTCPServer::CocoaTCPServer() = default;

CocoaTCPServer::~CocoaTCPServer() { stop(); }

bool CocoaTCPServer::isListening() const { return fSocket != nullptr && fSocket->isListening(); }

QString CocoaTCPServer::listeningAddress() const
{
    return isListening() ? fSocket->serverAddress().toString() : QString();
}

bool CocoaTCPServer::start(CocoaTCPServerError* error)
{
    // The error is optional: a null pointer just loses the details.
    auto fail = [error](int code, const QString& text) {
        if (error != nullptr)
            *error = {QString::fromLatin1(kTCPServerErrorDomain), code, text};
        return false;
    };
    if (fSocket != nullptr)
        stop();
    fSocket = new QTcpServer(this);
    // Only this computer: the conversation is between two copies of the
    // program, and nothing checks who is on the other end otherwise.
    if (!fSocket->listen(QHostAddress::LocalHost, 0)) {
        const QString text = fSocket->errorString();
        // Deleted at once, as nothing is connected to it yet and none of its signals is running.
        delete fSocket;
        fSocket = nullptr;
        return fail(kTCPServerCouldNotBind, text);
    }
    // Port 0 was asked for, so the real number is known only after listen succeeds.
    fPort = fSocket->serverPort();
    connect(fSocket, &QTcpServer::newConnection, this, &CocoaTCPServer::acceptPending);
    return true;
}

bool CocoaTCPServer::stop()
{
    disableBonjour();
    if (fSocket != nullptr) {
        fSocket->close();
        // Deferred because stop may be reached from a handler of this socket's own newConnection
        // signal.
        fSocket->deleteLater();
        fSocket = nullptr;
    }
    return true;
}

bool CocoaTCPServer::enableBonjourWithDomain(const QString&, const QString& type, const QString&)
{
    if (type.isEmpty() || !isListening())
        return false;
    fPublishing = true;
    // The failure comes after this call has returned true. disableBonjour before then cancels it,
    // and two requests in one turn give one message, as the first clears the flag.
    QTimer::singleShot(0, this, [this] {
        if (fPublishing)
            netServiceDidNotPublish(QStringLiteral("no service discovery on this system"));
    });
    return true;
}

void CocoaTCPServer::disableBonjour() { fPublishing = false; }

std::optional<QString> CocoaTCPServer::bonjourTypeFromIdentifier(const QString& identifier)
{
    if (identifier.isEmpty())
        return std::nullopt;
    // An identifier abc gives _abc._tcp. with the closing dot.
    return QStringLiteral("_%1._tcp.").arg(identifier);
}

QString CocoaTCPServer::description() const
{
    // Only the low 32 bits of the object's address are shown.
    return QString::asprintf("<CocoaTCPServer = 0x%08X | port %d | netService = (null)>",
                             unsigned(quintptr(this) & 0xFFFFFFFFu), int(fPort));
}

void CocoaTCPServer::handleNewConnectionFromAddress(const QHostAddress&, QTcpSocket* socket)
{
    if (fDelegate != nullptr)
        fDelegate->didAcceptConnectionForServer(this, socket);
    else
        socket->deleteLater();
}

void CocoaTCPServer::netServiceDidNotPublish(const QString& reason)
{
    // Cleared before the delegate is called, so it may ask for a new publication from there.
    fPublishing = false;
    CPGetPlatformServices().Log("Failed publishing server: " + reason.toStdString());
    if (fDelegate != nullptr)
        fDelegate->serverDidNotEnableBonjour(this, {QString::fromLatin1(kTCPServerErrorDomain), 0, reason});
}

void CocoaTCPServer::acceptPending()
{
    // fSocket is read again on each turn because the delegate may have stopped the listener, which
    // sets it to null and ends the loop.
    while (fSocket != nullptr && fSocket->hasPendingConnections()) {
        QTcpSocket* socket = fSocket->nextPendingConnection();
        if (socket == nullptr)
            break;
        // Qt makes the socket a child of its QTcpServer; left so, it would be deleted along with
        // the listener.
        socket->setParent(nullptr);
        const QHostAddress peer = socket->peerAddress();
        if (!peer.isLoopback()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        handleNewConnectionFromAddress(peer, socket);
    }
}
