/*
 * Lets a test wait for a LinkChecker as if it were an ordinary call. The checker's signals are
 * collected into a CheckRun while a local event loop runs, and either the finish or the time limit
 * ends that loop.
 */
#include "CheckRun.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

CheckRun runCheck(LinkChecker& checker, const QStringList& addresses, int limitMs) {
    CheckRun run;
    QEventLoop loop;
    // Cuts the connections on return, as a checker that outlasts the limit would otherwise write
    // into a `run` that is gone.
    QObject scope;
    QObject::connect(&checker, &LinkChecker::checked, &scope,
                     [&run](int job, const LinkResult& result) { run.results[job] = result; });
    QObject::connect(&checker, &LinkChecker::progress, &scope,
                     [&run](int done, int left) { run.progress.emplace_back(done, left); });
    QObject::connect(&checker, &LinkChecker::finished, &scope, [&](bool stopped) {
        run.finished = true;
        run.stopped = stopped;
        loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    std::vector<std::string> list;
    for (const QString& address : addresses) {
        list.push_back(address.toStdString());
    }
    checker.start(list);
    // If start() has already finished, quit() came before exec() and had no effect, so entering
    // the loop would wait out the limit.
    if (!run.finished) {
        loop.exec();
    }
    return run;
}

void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
