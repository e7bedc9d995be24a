// One end of a conversation between two copies of the program: the server
// end owns a listener and takes the first connection that arrives; the
// client end would resolve a discovered service, which this system cannot
// do, so its resolution always fails. Bytes go both ways through the
// connection's input and output devices; the logs give byte counts only.
#pragma once

#include "ui/platform/net/CocoaTCPServer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QIODevice;
class CocoaBonjourConnection;

// A discovered network service: what would be resolved.
struct CocoaNetService {
    QString domain;
    QString type;
    QString name;
    QString description() const;
};

class CocoaBonjourConnectionDelegate {
public:
    virtual ~CocoaBonjourConnectionDelegate() = default;
    virtual void connectionOpenCompleted(CocoaBonjourConnection* /*connection*/) {}
    virtual void streamHasDataAvailable(CocoaBonjourConnection* /*connection*/) {}
    virtual void connectionClosed(CocoaBonjourConnection* /*connection*/) {}
};

class CocoaBonjourServerDelegate {
public:
    virtual ~CocoaBonjourServerDelegate() = default;
    virtual void didEnableBonjour(CocoaBonjourConnection* /*connection*/, const QString& /*name*/) {}
    virtual void didNotEnableBonjour(CocoaBonjourConnection* /*connection*/, const CocoaTCPServerError& /*error*/) {}
};

enum class CocoaStreamEnd { Input, Output };
enum class CocoaStreamEvent { OpenCompleted, HasBytesAvailable, HasSpaceAvailable, EndEncountered, ErrorOccurred };

class CocoaBonjourConnection : public QObject, public CocoaTCPServerDelegate {
public:
    // The client end of a service.
    explicit CocoaBonjourConnection(const CocoaNetService& service);
    // The server end: its listener is started at once.
    explicit CocoaBonjourConnection(CocoaBonjourServerDelegate* serverDelegate);
    ~CocoaBonjourConnection() override;

    // Client end.
    void startResolveWithTimeout(int seconds);
    void stopResolve();
    void didResolve();
    void didNotResolve();
    bool isResolving() const { return fResolving; }

    // Server end.
    bool startServerWithDelegate(CocoaBonjourServerDelegate* serverDelegate);
    void stopServer();
    bool isServer() const { return fIsServer; }
    bool startAdvertisingWithDomain(const QString& domain, const QString& protocol, const QString& name);
    void stopAdvertising();
    bool isAdvertising() const { return fAdvertising; }
    CocoaTCPServer* server() const { return fServer; }
    QString serverName() const { return fServerName; }

    void serverDidEnableBonjour(CocoaTCPServer* server, const QString& name) override;
    void serverDidNotEnableBonjour(CocoaTCPServer* server, const CocoaTCPServerError& error) override;
    // Taken only from its own listener and while it has no connection.
    void didAcceptConnectionForServer(CocoaTCPServer* server, QTcpSocket* socket) override;

    // Both ends. The devices become the connection's; one device may be both.
    void setStreams(QIODevice* input, QIODevice* output);
    void openStreams();
    void closeStreams();
    bool isConnected() const { return fInStream != nullptr && fOutStream != nullptr; }
    void send(const QByteArray& bytes);
    void sendData();
    // The bytes received and not yet taken; they are taken.
    QByteArray receive();
    void streamHandleEvent(CocoaStreamEnd end, CocoaStreamEvent event);

    CocoaBonjourConnectionDelegate* delegate() const { return fDelegate; }
    void setDelegate(CocoaBonjourConnectionDelegate* delegate) { fDelegate = delegate; }
    bool online() const { return fOnline; }
    void setOnline(bool online) { fOnline = online; }
    const QByteArray& outData() const { return fOutData; }
    const QByteArray& inData() const { return fInData; }
    QByteArray userData() const { return fUserData; }
    void setUserData(const QByteArray& data) { fUserData = data; }

private:
    void Log(const char* serverText, const char* clientText, const QString& detail) const;
    QString ServiceText() const;
    void Queue(CocoaStreamEnd end, CocoaStreamEvent event);
    void ReleaseServer();

    CocoaNetService fService;
    bool fHasService = false;
    bool fOnline = false;
    bool fResolving = false;
    bool fIsServer = false;
    CocoaTCPServer* fServer = nullptr;
    QString fServerName;
    CocoaBonjourServerDelegate* fServerDelegate = nullptr;
    bool fAdvertising = false;
    bool fInReady = false;
    bool fOutReady = false;
    QIODevice* fInStream = nullptr;
    QIODevice* fOutStream = nullptr;
    QByteArray fInData;
    QByteArray fOutData;
    QByteArray fUserData;
    CocoaBonjourConnectionDelegate* fDelegate = nullptr;
};
