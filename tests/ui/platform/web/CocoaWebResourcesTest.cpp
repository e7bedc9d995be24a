// A page served over HTTP by a server of the test's own, on the loopback
// address only: while it loads, the pane's status follows the page itself,
// then each picture or script that loads ("Chargement de" its address) or
// fails ("Erreur lors du chargement de" what went wrong: the server's answer,
// or none), and ends at "Chargement terminé".
#include "ui/platform/web/CocoaWebViewController.h"

#include "tests/ui/platform/web/CocoaWebTestWait.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A 1 x 1 PNG picture.
const unsigned char kPixel[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xFF, 0xFF, 0x3F, 0x00, 0x05, 0xFE, 0x02, 0xFE, 0xA7,
    0x35, 0x81, 0x84, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Serves "/" (its end held back a moment, so that the pictures come while it loads, and
// the extra markup in its body), "/pixel.png" and a 404 for any other path; one request a
// connection.
class LoopbackPages : public QTcpServer {
public:
    QByteArray extra;

    LoopbackPages()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
        });
    }
    std::string Address(const char* path) const
    {
        return "http://127.0.0.1:" + std::to_string(serverPort()) + path;
    }

private:
    void Answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        const QByteArray path = request.split(' ').value(1);
        if (path == "/") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                          "<html><head><title>Relev\xc3\xa9s</title></head><body>"
                          "<img src=\"/pixel.png\"><img src=\"/absent.png\"><script src=\"/absent.js\"></script>" +
                          extra);
            QPointer<QTcpSocket> kept(socket);
            QTimer::singleShot(400, socket, [kept] {
                if (!kept)
                    return;
                kept->write("</body></html>");
                kept->disconnectFromHost();
            });
            return;
        }
        if (path == "/pixel.png") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                          QByteArray::number(int(sizeof kPixel)) + "\r\nConnection: close\r\n\r\n");
            socket->write(reinterpret_cast<const char*>(kPixel), sizeof kPixel);
        } else {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n"
                          "Connection: close\r\n\r\nabsent");
        }
        socket->disconnectFromHost();
    }
};

// Keeps every status the pane takes.
class StatusView : public CPWebView {
public:
    StatusView() : CPWebView(nullptr, nullptr, nullptr, 1, 0, 0, 600, 400, 0) {}
    std::vector<std::string> statuses;
    bool finished = false;

protected:
    void StatusChanged() override
    {
        statuses.push_back(GetStatus());
        finished = GetStatus() == "Chargement terminé";
        CPWebView::StatusChanged();
    }
};

TEST(WebResources, TheStatusFollowsThePicturesWhileThePageLoads)
{
    LoopbackPages pages;
    ASSERT_TRUE(pages.isListening());
    // A port nothing listens on any more.
    quint16 closed = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
        closed = gone.serverPort();
    }
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(closed) + "/gone.png";
    // The same server under another site's name: what it answers is not the page's to read.
    const std::string elsewhere = "http://localhost:" + std::to_string(pages.serverPort()) + "/absent.png";
    pages.extra = QByteArray("<img src=\"") + nowhere.c_str() + "\"><img src=\"" + elsewhere.c_str() + "\">";
    StatusView view;
    view.SetURL(pages.Address("/"));
    ASSERT_TRUE(WaitFor([&] { return view.finished; }));
    const auto has = [&](const std::string& status) {
        return std::find(view.statuses.begin(), view.statuses.end(), status) != view.statuses.end();
    };
    EXPECT_EQ(view.statuses.front(), "Chargement de " + pages.Address("/"));
    EXPECT_TRUE(has("Chargement de " + pages.Address("/pixel.png")));
    // What went wrong, not only where.
    EXPECT_TRUE(has("Erreur lors du chargement de " + pages.Address("/absent.png") +
                    " : le serveur a répondu 404 Not Found"));
    EXPECT_TRUE(has("Erreur lors du chargement de " + pages.Address("/absent.js") +
                    " : le serveur a répondu 404 Not Found"));
    EXPECT_TRUE(has("Erreur lors du chargement de " + nowhere + " : le serveur ne répond pas"));
    EXPECT_TRUE(has("Erreur lors du chargement de " + elsewhere + " : réponse inutilisable"));
    EXPECT_EQ(view.statuses.back(), "Chargement terminé");
    // The pane's reports are not the page's console lines: none reads as a status.
    for (const std::string& status : view.statuses)
        EXPECT_EQ(status.find("qlm-resource"), std::string::npos) << status;
}

} // namespace
