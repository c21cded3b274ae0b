/*
 * Each accepted connection gets its own socket, whose bytes collect in a per-socket buffer until
 * the blank line that ends the header arrives. Only then is the request line split, the query
 * dropped from the path and the path logged. One answer is written and the socket closes. Tests
 * fill the page and redirect tables before requests come, and read the log afterwards. url builds
 * addresses from the port that listen chose.
 */
#pragma once
// A small HTTP server on the loopback interface for the web window's tests: it serves the pages it
// was given (path -> HTML), sends the redirects it was given and answers 404 for everything else.
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class Webserver : public QTcpServer
{
public:
    QHash<QString, QByteArray> seiten;
    QHash<QString, QByteArray> umleitungen;   // path -> the address a 302 answer sends to
    QStringList anfragen;   // the paths asked for, in order

    // Port 0 lets the system pick a free port, which serverPort then reports.
    bool starten() { return listen(QHostAddress::LocalHost, 0); }
    QUrl url(const QString &pfad) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(pfad));
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *s = new QTcpSocket(this);
        s->setSocketDescriptor(handle);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            QByteArray &puffer = m_puffer[s];
            puffer += s->readAll();
            if (!puffer.contains("\r\n\r\n"))
                return;
            // The request line is split on spaces, so its second word is the path; a line with
            // fewer words gives an empty path through value(1).
            const QList<QByteArray> erste = puffer.left(puffer.indexOf("\r\n")).split(' ');
            // The buffer is removed before answering, so any body bytes after the blank line are
            // dropped.
            m_puffer.remove(s);
            const QString pfad = QString::fromUtf8(erste.value(1)).section(QLatin1Char('?'), 0, 0);
            anfragen << pfad;
            if (umleitungen.contains(pfad)) {
                s->write("HTTP/1.1 302 Found\r\nLocation: " + umleitungen.value(pfad)
                         + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                s->disconnectFromHost();
                return;
            }
            const bool da = seiten.contains(pfad);
            // Unknown paths still get an HTML body, so Content-Length matches what is sent.
            const QByteArray rumpf = da ? seiten.value(pfad) : QByteArrayLiteral("<html><body>Nicht gefunden</body></html>");
            s->write((da ? QByteArrayLiteral("HTTP/1.1 200 OK\r\n") : QByteArrayLiteral("HTTP/1.1 404 Not Found\r\n"))
                     + "Content-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(rumpf.size())
                     + "\r\nConnection: close\r\n\r\n" + rumpf);
            s->disconnectFromHost();
        });
    }

private:
    QHash<QTcpSocket *, QByteArray> m_puffer;
};

// German pages the tests use.
namespace seiten {
inline const QByteArray Wetter = QByteArrayLiteral(
    "<html><head><title>Wetter für Köln</title></head><body>"
    "<h1>Wetter in Köln</h1>"
    "<p id=\"p1\">Morgen wird es sonnig und warm.</p>"
    "<p id=\"p2\">Am Wochenende regnet es über der Stadt.</p>"
    "<p><a id=\"neu\" href=\"/ziel.html\" target=\"_blank\" style=\"font-size:40px\">Im neuen Fenster öffnen</a></p>"
    "</body></html>");
inline const QByteArray Leer = QByteArrayLiteral("<html><head><title>Leer</title></head><body></body></html>");
inline const QByteArray Ziel = QByteArrayLiteral(
    "<html><head><title>Ziel</title></head><body><p>Hier ist das Ziel.</p></body></html>");
} // namespace seiten
