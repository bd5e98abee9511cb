#pragma once

#include "links/LinkResult.h"
#include "links/LinkScheduler.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class LinkJudge;
class QNetworkAccessManager;
class QNetworkReply;

Q_DECLARE_METATYPE(LinkResult)

struct LinkCheckSettings {
    int timeoutMs = 15000; // per request
    LinkLimits firstPass = kFirstPassLimits;
    LinkLimits recheck = kRecheckLimits;
    QByteArray userAgent = defaultUserAgent();
    bool systemProxy = true;

    static QByteArray defaultUserAgent();
};

// Checks addresses over the network, without blocking: HEAD first, GET
// where a server mishandles HEAD, redirects followed one by one, within the
// limits of requests at once, in all and to one server. What fails is checked
// once more after the whole pass, slowly, before its result is given. An
// address met several times is fetched once. Nothing is stored here: each
// result goes out through checked(), for whoever keeps it.
class LinkChecker : public QObject {
    Q_OBJECT

public:
    explicit LinkChecker(LinkCheckSettings settings = {}, QObject* parent = nullptr);
    ~LinkChecker() override;

    // Checks `addresses`; job i is addresses[i]. A check that runs is stopped
    // first.
    void start(const std::vector<std::string>& addresses);
    // No request starts until resume(); those that run finish.
    void pause();
    void resume();
    // Ends the check at once: running requests are cancelled and their
    // addresses get no result.
    void stop();

    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    int done() const { return m_done; }
    int left() const { return m_total - m_done; }

signals:
    // The final result of job `job`.
    void checked(int job, const LinkResult& result);
    void progress(int done, int left);
    // Every job has its result, or the check was stopped.
    void finished(bool stopped);

private:
    struct Target;
    struct Request;

    void fill();
    void send(std::size_t target);
    void advance(std::size_t target);
    static void readHead(Request* request);
    void onMetaData(Request* request);
    void onFinished(Request* request);
    void onTimeout(Request* request);
    void targetDone(std::size_t target);
    void startRecheck();
    void cancelAll();

    LinkCheckSettings m_settings;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::vector<Target> m_targets;
    std::vector<std::size_t> m_failed; // targets for the second pass
    std::vector<std::size_t> m_held;   // next requests held by a pause
    std::vector<std::unique_ptr<Request>> m_requests;
    LinkScheduler m_scheduler;
    bool m_rechecking = false;
    bool m_running = false;
    bool m_paused = false;
    bool m_filling = false;
    int m_total = 0;
    int m_done = 0;
    unsigned m_run = 0;    // tells results of a check from those of one stopped
    QTimer m_restTimer;    // until a server's rest ends
    QElapsedTimer m_clock; // the scheduler's time
};
