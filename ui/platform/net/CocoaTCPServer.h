// A TCP listener for a conversation between two copies of the program on
// this computer: it listens on 127.0.0.1 on a port the system chooses and
// hands each connection from this computer to its delegate. There is no
// service discovery here, so a publication always ends in its failure
// message. Runs on the thread that made it.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QHostAddress;
class QTcpServer;
class QTcpSocket;
class CocoaTCPServer;

// The listener's errors.
inline constexpr const char* kTCPServerErrorDomain = "TCPServerErrorDomain";
enum : int { kTCPServerCouldNotBind = 1, kTCPServerNoSocket = 3 };

struct CocoaTCPServerError {
    QString domain;
    int code = 0;
    QString description;
};

// Every message has a default that does nothing: a delegate answers only
// those it overrides.
class CocoaTCPServerDelegate {
public:
    virtual ~CocoaTCPServerDelegate() = default;
    // The connection's socket (both directions), now the delegate's.
    virtual void didAcceptConnectionForServer(CocoaTCPServer* server, QTcpSocket* socket);
    virtual void serverDidEnableBonjour(CocoaTCPServer* /*server*/, const QString& /*name*/) {}
    virtual void serverDidNotEnableBonjour(CocoaTCPServer* /*server*/, const CocoaTCPServerError& /*error*/) {}
};

class CocoaTCPServer : public QObject {
public:
    CocoaTCPServer();
    ~CocoaTCPServer() override;

    CocoaTCPServerDelegate* delegate() const { return fDelegate; }
    void setDelegate(CocoaTCPServerDelegate* delegate) { fDelegate = delegate; }
    quint16 port() const { return fPort; }
    bool isListening() const;
    // The address listened on; empty when not listening.
    QString listeningAddress() const;

    bool start(CocoaTCPServerError* error);
    // Withdraws the publication and closes the listener; always true.
    bool stop();
    // False for an empty type or a listener not open; otherwise the
    // publication is asked for and its end reaches the delegate.
    bool enableBonjourWithDomain(const QString& domain, const QString& type, const QString& name);
    void disableBonjour();
    // "_identifier._tcp."; none for an empty identifier.
    static std::optional<QString> bonjourTypeFromIdentifier(const QString& identifier);
    QString description() const;
    void handleNewConnectionFromAddress(const QHostAddress& peer, QTcpSocket* socket);

private:
    void netServiceDidNotPublish(const QString& reason);
    void acceptPending();

    CocoaTCPServerDelegate* fDelegate = nullptr;
    quint16 fPort = 0;
    QTcpServer* fSocket = nullptr;
    bool fPublishing = false;
};
