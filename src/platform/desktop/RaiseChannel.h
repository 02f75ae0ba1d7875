#pragma once
// A second launch on a data folder that another launch holds asks that one to come to the
// front and ends quietly, as single-instance desktop programs do. The two speak through a
// local (Unix-domain) socket beside the folder's lock: the second sends "raise", the first
// brings its window up and answers "raised". Plain sockets on Qt's event loop: the program
// links no network library for two lines.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace platform {

// The running launch's end. Listens while it lives; `raise` runs on the main thread for
// each request.
class RaiseListener : public QObject {
    Q_OBJECT
public:
    // Only the launch holding the folder's lock may make one: it removes the socket a
    // crashed launch left behind.
    RaiseListener(const QString& dataDir, std::function<void()> raise, QObject* parent = nullptr);
    ~RaiseListener() override;

    // False where no socket could be made (a folder that cannot be written, a path too long
    // for a socket): a second launch then finds no answer and says the game is running.
    bool isListening() const;

    static QString socketPath(const QString& dataDir);

private:
    void answer();

    int fd_ = -1; // the listening socket
    QByteArray path_;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> raise_;
};

// The second launch's end: whether the launch holding `dataDir` answered within `timeoutMs`.
bool askRunningLaunchToRaise(const QString& dataDir, int timeoutMs = 3000);

} // namespace platform
