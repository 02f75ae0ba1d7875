/*
 * Drives one child process over its standard input and output. Output gathers in a buffer that
 * outlives each call, so commands and answers are paired by order alone. Failures to start or to
 * answer "ok" are recorded in the running test rather than thrown, and a test that goes on gets
 * error text from later commands.
 */
#include "DriveClient.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

QString DriveClient::driverPath() { return QStringLiteral(ODDWORD_DRIVE); }

DriveClient::DriveClient(const QStringList& args, const QStringList& wrapper)
{
    // The driver's diagnostics (game log, Qt warnings) show in the test's output.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With wrapper {"env", "A=1"} the child is env, run with A=1, the driver's path and then args.
    if (wrapper.isEmpty())
        process_.start(driverPath(), args);
    else
        process_.start(wrapper.front(), wrapper.mid(1) + QStringList{driverPath()} + args);
    if (!process_.waitForStarted(10000)) ADD_FAILURE() << "oddword-drive did not start: " << process_.errorString().toStdString();
}

DriveClient::~DriveClient() { close(); }

void DriveClient::close()
{
    // Makes a second call harmless, as when the destructor follows an explicit close.
    if (process_.state() == QProcess::NotRunning) return;
    process_.write("quit\n");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

DriveAnswer DriveClient::send(const QString& command, int timeoutMs)
{
    if (process_.state() != QProcess::Running) return QStringLiteral("error driver: not running");
    process_.write(command.toUtf8() + '\n');
    QElapsedTimer waited;
    waited.start();
    while (!buffer_.contains('\n')) {
        // An exit alone does not end the wait: output still unread is taken first, so a last
        // answer gets through.
        if (process_.state() != QProcess::Running && process_.bytesAvailable() == 0)
            return QStringLiteral("error driver: exited (code %1) after: %2").arg(process_.exitCode()).arg(command);
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0) return QStringLiteral("error driver: no answer within %1 ms to: %2").arg(timeoutMs).arg(command);
        if (process_.bytesAvailable() == 0) {
            QEventLoop loop;
            QObject::connect(&process_, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
            QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
            // Wakes at least every 200 ms to check state and deadline again; with 50 ms left it
            // waits only 50.
            QTimer::singleShot(int(std::min<qint64>(left, 200)), &loop, &QEventLoop::quit);
            loop.exec();
        }
        buffer_ += process_.readAllStandardOutput();
    }
    const qsizetype end = buffer_.indexOf('\n');
    const QString line = QString::fromUtf8(buffer_.left(end));
    buffer_.remove(0, end + 1);
    return line;
}

DriveAnswer DriveClient::ok(const QString& command, int timeoutMs)
{
    const QString answer = send(command, timeoutMs);
    if (answer == QLatin1String("ok")) return {};
    // "ok 3:00" gives "3:00"; the space in the prefix keeps out words that merely begin with ok.
    if (answer.startsWith(QLatin1String("ok "))) return answer.mid(3);
    ADD_FAILURE() << command.toStdString() << " -> " << answer.toStdString();
    return {};
}
