#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// What a test server was asked, shared by servers that count together.
struct ServerCounts {
    int requests = 0;
    int inFlight = 0;                // asked and not yet answered
    int maxInFlight = 0;             // the most at once
    QHash<QByteArray, int> byPath;   // requests per path, HEAD and GET alike
    QHash<QByteArray, int> byTarget; // per path and query
    QList<QByteArray> userAgents;
};

// A small HTTP/1.1 server on 127.0.0.1 only, for the link checker's tests.
// The path says how it answers:
//   /ok /401 /404 /410 /429 /500 ...  that status ("/204" and the like too)
//   /nohead         405 to HEAD, 200 to GET (with a body that is never read)
//   /moved301?to=P  301 (or 302, 303, 307, 308) to the path P
//   /loop-a /loop-b 302 to each other
//   /flaky          500 to the first two requests of its path and query, then 200
//   /slow           200 after the delay set by setDelay
//   /silent         nothing, ever
//   /reset          the connection is reset
// Anything that is not a request gets 400, as a plain server answers a TLS
// handshake.
class LoopbackServer : public QObject {
public:
    explicit LoopbackServer(ServerCounts* counts = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString& path) const;
    void setDelay(int ms) { m_delayMs = ms; }
    ServerCounts& counts() { return *m_counts; }

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const QByteArray& method, const QByteArray& target);
    void respond(QTcpSocket* socket, const QByteArray& method, int code,
                 const QByteArray& location = {}, const QByteArray& body = "ok\n");

    QTcpServer m_server;
    ServerCounts m_ownCounts;
    ServerCounts* m_counts;
    int m_delayMs = 50;
};
