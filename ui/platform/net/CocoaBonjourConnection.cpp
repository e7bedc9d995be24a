/*
 * Carries bytes both ways over one connection, with a listener in front for the server end. An
 * accepted socket serves as input and output stream at once; openStreams turns the devices'
 * signals and a few posted events into calls of streamHandleEvent, which fills fInData, drains
 * fOutData and tells fDelegate. Sending waits in fOutData until the output stream has reported
 * itself open. The listener is dropped once a connection is taken, so ReleaseServer can run inside
 * one of the listener's own calls.
 */
#include "ui/platform/net/CocoaBonjourConnection.h"

#include "core/CPPlatformUtils.h"

#include <QIODevice>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr qint64 kReadChunk = 1024;

QString Count(qsizetype bytes) { return QStringLiteral("(%1 bytes)").arg(bytes); }
} // namespace

QString CocoaNetService::description() const
{
    // No separator stands between type and domain because a type ends in a dot: name A, type
    // _x._tcp. and domain local. give <NetService A._x._tcp.local.>.
    return QStringLiteral("<NetService %1.%2%3>").arg(name, type, domain);
}

CocoaBonjourConnection::CocoaBonjourConnection(const CocoaNetService& service) : fService(service), fHasService(true)
{
}

CocoaBonjourConnection::CocoaBonjourConnection(CocoaBonjourServerDelegate* serverDelegate) : fIsServer(true)
{
    startServerWithDelegate(serverDelegate);
}

CocoaBonjourConnection::~CocoaBonjourConnection()
{
    // Stopping a resolution logs the service, so it is done only when one is under way.
    if (fResolving)
        stopResolve();
    if (fAdvertising)
        stopAdvertising();
    fUserData.clear();
    closeStreams();
    ReleaseServer();
}

QString CocoaBonjourConnection::ServiceText() const
{
    return fHasService ? fService.description() : QStringLiteral("(null)");
}

void CocoaBonjourConnection::Log(const char* serverText, const char* clientText, const QString& detail) const
{
    CPGetPlatformServices().Log(std::string(fIsServer ? serverText : clientText) + " " + detail.toStdString());
}

void CocoaBonjourConnection::startResolveWithTimeout(int)
{
    CPGetPlatformServices().Log("Service Start Resolve " + ServiceText().toStdString());
    // The posted call tests this flag again, so a stopResolve before the event loop turns cancels
    // the failure.
    fResolving = true;
    // No service discovery here: the resolution fails once the event loop turns.
    QTimer::singleShot(0, this, [this] {
        if (fResolving)
            didNotResolve();
    });
}

void CocoaBonjourConnection::stopResolve()
{
    CPGetPlatformServices().Log("Service Stop Resolve " + ServiceText().toStdString());
    fResolving = false;
}

void CocoaBonjourConnection::didResolve()
{
    // Old streams are let go before a new connection would replace them.
    closeStreams();
    // A resolved service would give its two streams; none can be had here.
    CPGetPlatformServices().Log("Failed connecting to server");
}

void CocoaBonjourConnection::didNotResolve() { stopResolve(); }

bool CocoaBonjourConnection::startServerWithDelegate(CocoaBonjourServerDelegate* serverDelegate)
{
    // A listener from an earlier start is released first, so at most one is held.
    ReleaseServer();
    fServer = new CocoaTCPServer();
    fServer->setDelegate(this);
    fServerDelegate = serverDelegate;
    CocoaTCPServerError error;
    // After a failed start fServer stays set but is not listening, so startAdvertisingWithDomain
    // then returns false.
    if (!fServer->start(&error)) {
        CPGetPlatformServices().Log("Failed creating server: " + error.description.toStdString());
        return false;
    }
    CPGetPlatformServices().Log("Server " + fServerName.toStdString() + " Started");
    return true;
}

void CocoaBonjourConnection::ReleaseServer()
{
    if (fServer != nullptr) {
        // The delegate is taken away first, so nothing the listener still does reaches this
        // object.
        fServer->setDelegate(nullptr);
        fServer->stop();
        // Deletion is deferred because this can run from didAcceptConnectionForServer, while the
        // listener's accept loop is still on the stack.
        fServer->deleteLater();
        fServer = nullptr;
    }
}

void CocoaBonjourConnection::stopServer()
{
    ReleaseServer();
    fAdvertising = false;
}

bool CocoaBonjourConnection::startAdvertisingWithDomain(const QString& domain, const QString& protocol,
                                                        const QString& name)
{
    if (fServer == nullptr)
        return false;
    const std::optional<QString> type = CocoaTCPServer::bonjourTypeFromIdentifier(protocol);
    if (!type || !fServer->enableBonjourWithDomain(domain, *type, name))
        return false;
    fAdvertising = true;
    return true;
}

void CocoaBonjourConnection::stopAdvertising()
{
    // This closes the listener too, not just the publication; a new startServerWithDelegate is
    // needed before advertising again.
    if (fServer != nullptr)
        fServer->stop();
    fAdvertising = false;
}

void CocoaBonjourConnection::serverDidEnableBonjour(CocoaTCPServer*, const QString& name)
{
    fServerName = name;
    CPGetPlatformServices().Log("Server Published " + name.toStdString());
    if (fServerDelegate != nullptr)
        fServerDelegate->didEnableBonjour(this, name);
}

void CocoaBonjourConnection::serverDidNotEnableBonjour(CocoaTCPServer*, const CocoaTCPServerError& error)
{
    // Only the publication has ended: the listener stays open and can still take a connection on
    // its port.
    fAdvertising = false;
    if (fServerDelegate != nullptr)
        fServerDelegate->didNotEnableBonjour(this, error);
}

void CocoaBonjourConnection::didAcceptConnectionForServer(CocoaTCPServer* server, QTcpSocket* socket)
{
    // A refused socket is this object's to dispose of, since the listener has already given up its
    // ownership.
    if (fInStream != nullptr || fOutStream != nullptr || server != fServer) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // One connection a server end: the listener goes, and with it the publication.
    ReleaseServer();
    fAdvertising = false;
    // The socket has no parent here, so it outlives the released listener; openStreams makes it a
    // child of this object.
    setStreams(socket, socket);
    openStreams();
}

void CocoaBonjourConnection::setStreams(QIODevice* input, QIODevice* output)
{
    // The devices held before are scheduled for deletion here, so the new ones must not be among
    // them.
    closeStreams();
    fInStream = input;
    fOutStream = output;
}

void CocoaBonjourConnection::Queue(CocoaStreamEnd end, CocoaStreamEvent event)
{
    // Events are posted so that the delegate is not called from inside openStreams or a read. With
    // this object as context, a posted event is dropped if the object goes first.
    QTimer::singleShot(0, this, [this, end, event] { streamHandleEvent(end, event); });
}

void CocoaBonjourConnection::openStreams()
{
    if (fInStream != nullptr) {
        fInStream->setParent(this);
        connect(fInStream, &QIODevice::readyRead, this,
                [this] { streamHandleEvent(CocoaStreamEnd::Input, CocoaStreamEvent::HasBytesAvailable); });
        connect(fInStream, &QIODevice::readChannelFinished, this,
                [this] { streamHandleEvent(CocoaStreamEnd::Input, CocoaStreamEvent::EndEncountered); });
        // A socket can report its end twice, by readChannelFinished and by disconnected. The first
        // report closes the streams, and the second then finds none and does nothing.
        if (auto* socket = qobject_cast<QTcpSocket*>(fInStream))
            connect(socket, &QTcpSocket::disconnected, this,
                    [this] { streamHandleEvent(CocoaStreamEnd::Input, CocoaStreamEvent::EndEncountered); });
        Queue(CocoaStreamEnd::Input, CocoaStreamEvent::OpenCompleted);
        // Bytes that arrived before the connect above will not raise readyRead again by
        // themselves, so an event is posted for them.
        if (fInStream->bytesAvailable() > 0)
            Queue(CocoaStreamEnd::Input, CocoaStreamEvent::HasBytesAvailable);
    }
    if (fOutStream != nullptr) {
        fOutStream->setParent(this);
        connect(fOutStream, &QIODevice::bytesWritten, this,
                [this] { streamHandleEvent(CocoaStreamEnd::Output, CocoaStreamEvent::HasSpaceAvailable); });
        Queue(CocoaStreamEnd::Output, CocoaStreamEvent::OpenCompleted);
        // Posted after OpenCompleted, so fOutReady is set when sendData runs and anything given to
        // send before the opening goes out now.
        Queue(CocoaStreamEnd::Output, CocoaStreamEvent::HasSpaceAvailable);
    }
}

void CocoaBonjourConnection::closeStreams()
{
    for (QIODevice* stream : {fInStream, fOutStream}) {
        if (stream == nullptr)
            continue;
        // Signals are cut before the deferred deletion, or a dying device could still report
        // events to this object.
        disconnect(stream, nullptr, this, nullptr);
    }
    if (fInStream != nullptr)
        fInStream->deleteLater();
    // One device may be both streams, as with a socket, and must be scheduled only once.
    if (fOutStream != nullptr && fOutStream != fInStream)
        fOutStream->deleteLater();
    fInStream = fOutStream = nullptr;
    // Only the stream state is reset: bytes in fInData can still be taken with receive after the
    // close.
    fInReady = fOutReady = false;
}

void CocoaBonjourConnection::streamHandleEvent(CocoaStreamEnd end, CocoaStreamEvent event)
{
    switch (event) {
    case CocoaStreamEvent::OpenCompleted:
        // The event was posted, and the streams may have been closed since.
        if ((end == CocoaStreamEnd::Input ? fInStream : fOutStream) == nullptr)
            return;
        ReleaseServer();
        (end == CocoaStreamEnd::Input ? fInReady : fOutReady) = true;
        // Each end reports its own opening, so the delegate hears of the connection on the second
        // one: input sets fInReady, then output sets fOutReady and the test passes.
        if (fInReady && fOutReady) {
            Log("Server Connected", "Client Connected", ServiceText());
            if (fDelegate != nullptr)
                fDelegate->connectionOpenCompleted(this);
        }
        return;
    case CocoaStreamEvent::HasBytesAvailable: {
        if (end != CocoaStreamEnd::Input || fInStream == nullptr)
            return;
        // At most 1024 bytes are taken per event. With 2500 waiting and no more arriving, three
        // events read 1024, 1024 and 452, and the delegate is called after each.
        const QByteArray bytes = fInStream->read(kReadChunk);
        if (!bytes.isEmpty()) {
            fInData.append(bytes);
            Log("Server received Data", "Client received Data", Count(bytes.size()));
            if (fDelegate != nullptr)
                fDelegate->streamHasDataAvailable(this);
            // The device says nothing more of bytes it already holds.
            if (fInStream != nullptr && fInStream->bytesAvailable() > 0)
                Queue(CocoaStreamEnd::Input, CocoaStreamEvent::HasBytesAvailable);
        } else if (!fInStream->atEnd()) {
            Log("Server failed reading data from peer", "Client failed reading data from peer", ServiceText());
        }
        return;
    }
    case CocoaStreamEvent::HasSpaceAvailable: sendData(); return;
    case CocoaStreamEvent::EndEncountered: {
        if (fInStream == nullptr && fOutStream == nullptr)
            return;
        Log("Server Disconnected", "Client Disconnected", ServiceText());
        // Closed before the delegate is told, so isConnected is already false inside
        // connectionClosed.
        closeStreams();
        if (fDelegate != nullptr)
            fDelegate->connectionClosed(this);
        return;
    }
    case CocoaStreamEvent::ErrorOccurred: return;
    }
}

void CocoaBonjourConnection::send(const QByteArray& bytes)
{
    // Bytes join the end of the queue even when the stream is not ready, which keeps them in the
    // order of the calls.
    fOutData.append(bytes);
    sendData();
}

void CocoaBonjourConnection::sendData()
{
    if (fOutData.isEmpty())
        return;
    // Nothing is lost here: the queue is kept, and the next HasSpaceAvailable event or send tries
    // again.
    if (fOutStream == nullptr || !fOutReady || !fOutStream->isWritable()) {
        Log("Server cant send Data", "Client cant send Data", ServiceText() + " " + Count(fOutData.size()));
        return;
    }
    const qint64 written = fOutStream->write(fOutData);
    if (written < 0) {
        Log("Server failed sending data to peer", "Client failed sending data to peer",
            ServiceText() + " " + Count(fOutData.size()));
        return;
    }
    Log("Server sent Data", "Client send Data", ServiceText() + " " + Count(written));
    // Only what the device took is removed. If 3000 bytes are queued and 1000 are taken, 2000 stay
    // for the next bytesWritten.
    fOutData.remove(0, qsizetype(written));
}

QByteArray CocoaBonjourConnection::receive()
{
    QByteArray bytes = fInData;
    fInData.clear();
    return bytes;
}
