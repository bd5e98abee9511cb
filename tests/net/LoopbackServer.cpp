/*
 * A small HTTP server for tests that runs in the test's own event loop, so it answers only while
 * that loop runs. Bytes are gathered per connection until a request's header is complete; handle()
 * then counts the request and lets its path choose the answer, which respond() writes. Some paths
 * leave out respond() to play a silent or broken server. The counts belong to the server or are
 * shared with others through a pointer.
 */
#include "LoopbackServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <sys/socket.h>

// Counts passed in are not owned and must outlive the server; with null it uses its own.
LoopbackServer::LoopbackServer(ServerCounts* counts)
    : m_counts(counts != nullptr ? counts : &m_ownCounts) {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
    // Port 0 takes any free port, so tests running side by side do not collide.
    if (!m_server.listen(QHostAddress::LocalHost, 0)) {
        qFatal("the test server cannot listen on 127.0.0.1");
    }
}

QString LoopbackServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void LoopbackServer::onConnection() {
    // One signal can stand for several waiting connections, so all of them are taken.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

namespace {

// Whether the bytes so far can be the start of a request this server reads.
bool mayBeRequest(const QByteArray& bytes) {
    for (QByteArray method : {QByteArray("GET "), QByteArray("HEAD ")}) {
        // The second test accepts a beginning that is still too short: "HE" may become "HEAD ". A
        // TLS handshake matches neither way.
        if (bytes.startsWith(method) || method.startsWith(bytes)) {
            return true;
        }
    }
    return false;
}

} // namespace

void LoopbackServer::onReadable(QTcpSocket* socket) {
    // One request at a time per connection: the client sends the next only
    // after the answer.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (!mayBeRequest(buffer)) {
            respond(socket, "GET", 400);
            socket->disconnectFromHost();
            return;
        }
        socket->setProperty("buffer", buffer);
        return;
    }
    // Bytes after the blank line are kept as the start of the next request.
    socket->setProperty("buffer", buffer.mid(end + 4));
    // Lines keep their "\r", hence the trimming below.
    QList<QByteArray> lines = buffer.left(end).split('\n');
    QList<QByteArray> words = lines.value(0).trimmed().split(' ');
    if (words.size() != 3) {
        respond(socket, "GET", 400);
        socket->disconnectFromHost();
        return;
    }
    for (const QByteArray& line : lines) {
        if (line.toLower().startsWith("user-agent:")) {
            m_counts->userAgents.append(line.mid(11).trimmed());
        }
    }
    handle(socket, words[0], words[1]);
}

void LoopbackServer::handle(QTcpSocket* socket, const QByteArray& method,
                            const QByteArray& target) {
    // The host is a dummy that makes the target a full URL, so that path and query can be taken
    // apart.
    QUrl url(QString::fromLatin1("http://x") + QString::fromLatin1(target));
    QByteArray path = url.path().toLatin1();
    ServerCounts& counts = *m_counts;
    ++counts.requests;
    ++counts.byPath[path];
    // Counted with the query, so "/flaky?n=8" and "/flaky?n=22" fail independently.
    int seen = ++counts.byTarget[target];
    ++counts.inFlight;
    counts.maxInFlight = std::max(counts.maxInFlight, counts.inFlight);

    if (path == "/silent") {
        return; // stays in flight
    }
    if (path == "/reset") {
        // Lingering for zero seconds makes the close send a reset in place of an orderly end,
        // which the client sees as a broken connection.
        struct linger hard {
            1, 0
        };
        ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard,
                     sizeof hard);
        --counts.inFlight;
        socket->abort();
        return;
    }
    if (path == "/slow") {
        // The client may give up during the delay and the socket be deleted, which the guarded
        // pointer notices.
        QPointer<QTcpSocket> alive(socket);
        QTimer::singleShot(m_delayMs, this, [this, alive, method] {
            if (alive) {
                respond(alive, method, 200);
            } else {
                // respond() is not reached on this path, so the request is taken off the count
                // here.
                --m_counts->inFlight;
            }
        });
        return;
    }
    if (path == "/nohead") {
        // The large body belongs to the GET; for HEAD only its length is announced.
        respond(socket, method, method == "HEAD" ? 405 : 200, {}, QByteArray(100000, 'x'));
        return;
    }
    if (path == "/flaky") {
        // The first two requests for a target fail, which uses up a HEAD and its GET; the third
        // succeeds.
        respond(socket, method, seen <= 2 ? 500 : 200);
        return;
    }
    if (path == "/loop-a" || path == "/loop-b") {
        respond(socket, method, 302, path == "/loop-a" ? "/loop-b" : "/loop-a");
        return;
    }
    if (path.startsWith("/moved")) {
        QByteArray to = QUrlQuery(url).queryItemValue("to").toLatin1();
        // The code is the rest of the path after "/moved", so "/moved308" answers 308.
        respond(socket, method, path.mid(6).toInt(), to);
        return;
    }
    bool number = false;
    int code = path.mid(1).toInt(&number);
    // "/410" answers 410, and a path that is neither "/ok" nor a number answers 404.
    respond(socket, method, path == "/ok" ? 200 : number ? code : 404);
}

void LoopbackServer::respond(QTcpSocket* socket, const QByteArray& method, int code,
                             const QByteArray& location, const QByteArray& body) {
    --m_counts->inFlight;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(code) + " Status\r\n";
    if (!location.isEmpty()) {
        answer += "Location: " + location + "\r\n";
    }
    // The length lets the client find the end of the answer while the connection stays open for
    // its next request.
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    if (method != "HEAD") {
        answer += body;
    }
    socket->write(answer);
}
