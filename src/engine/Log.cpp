/*
 * Writes each line to Qt's info log and then passes it to the observers in one list shared by the
 * whole process. A mutex guards that list, because lines may come from several threads. An entry
 * whose owner has died is skipped at once and stays in the list until the next pruning.
 */
#include "Engine.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <mutex>

#include "EnginePrivate.h"

namespace engine {

namespace {
struct LogObserver {
    QPointer<QObject> owner;
    std::function<void(const QString&)> fn;
};
std::vector<LogObserver>& logObservers()
{
    static std::vector<LogObserver> r;
    return r;
}
// The log is written from other threads too (an SDK reporting its events).
std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

void Engine::log(const QString& line)
{
    qInfo().noquote() << line;
    std::vector<LogObserver> observers;
    {
        // Only the copy is made under the lock: the mutex is not recursive, so an observer that
        // logs or registers another would deadlock if called while it was held.
        std::lock_guard<std::mutex> lock(logMutex());
        observers = logObservers();
    }
    for (auto& o : observers)
        if (o.owner) o.fn(line);
}

void Engine::addLogObserver(QObject* owner, std::function<void(const QString&)> observer)
{
    std::lock_guard<std::mutex> lock(logMutex());
    logObservers().push_back({owner, std::move(observer)});
}

void forgetEndedLogObservers()
{
    std::lock_guard<std::mutex> lock(logMutex());
    auto& obs = logObservers();
    obs.erase(std::remove_if(obs.begin(), obs.end(), [](const LogObserver& o) { return !o.owner; }), obs.end());
}

} // namespace engine
