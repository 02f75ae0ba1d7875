#pragma once
// Plays the game in a child process through the test driver (oddword-drive): one command
// line in, one answer line out.
//
//   DriveClient game;                                  // fresh data directory
//   game.ok("tap Title.StartButton");                  // fails the test unless "ok"
//   EXPECT_EQ(game.ok("text Talk.TimeText"), "3:00");  // the value after "ok "
//   EXPECT_EQ(game.send("tap Talk.StopButton"), "error Talk.StopButton is hidden");
#include <QProcess>
#include <QString>
#include <QStringList>
#include <ostream>

// An answer (or its value): a QString that a failed expectation prints as text. (QString
// itself cannot get a printer here: every test file would have to see the same one.)
class DriveAnswer : public QString {
public:
    DriveAnswer() = default;
    DriveAnswer(const QString& s) : QString(s) {}
};
inline void PrintTo(const DriveAnswer& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class DriveClient {
public:
    // `args` are the driver's options (e.g. {"--data-dir", dir, "--bank", file}). `wrapper`,
    // when given, is a command that runs the driver: its program and arguments, to which the
    // driver's path and `args` are appended; it must end by exec'ing the driver.
    explicit DriveClient(const QStringList& args = {}, const QStringList& wrapper = {});
    ~DriveClient();
    DriveClient(const DriveClient&) = delete;
    DriveClient& operator=(const DriveClient&) = delete;

    // Sends one command and returns its whole answer line ("ok …" or "error …"). While it
    // waits, this process's own event loop keeps running (so a server inside the test can
    // answer the game). A dead or silent driver gives "error driver: …".
    DriveAnswer send(const QString& command, int timeoutMs = 20000);

    // Sends a command that must succeed (the test fails otherwise) and returns its value:
    // what follows "ok " (empty for a bare "ok").
    DriveAnswer ok(const QString& command, int timeoutMs = 20000);

    // Ends the driver (quit, then a kill if it does not go).
    void close();

    static QString driverPath();
    qint64 processId() const { return process_.processId(); }

private:
    QProcess process_;
    QByteArray buffer_;
};
