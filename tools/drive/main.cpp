// oddword-drive: plays the real game for tests. Commands come on standard input, one a
// line; every command gets exactly one answer line on standard output, "ok[ value]" or
// "error reason". Commands and extension points: Commands.h.
#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

#include "Commands.h"
#include "Launcher.h"

namespace {

// Standard output carries only answers: whatever else the process prints goes to stderr.
FILE* takeStdoutForAnswers()
{
    // Text already buffered has to leave now: flushed after the switch below, it would come out on
    // stderr.
    std::fflush(stdout);
    const int answers = dup(STDOUT_FILENO);
    // From here descriptor 1 leads to stderr, so stray prints from any library land there too. The
    // duplicate taken above is the one way left to the real standard output.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return fdopen(answers, "w");
}

void answer(FILE* out, const QString& line)
{
    QString one = line;
    // CR LF goes first so that a pair becomes one "\n" mark: replacing the single characters first
    // would turn "a\r\nb" into two.
    one.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    one.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    one.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    const QByteArray bytes = one.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    // A pipe is buffered in blocks, so without this flush a caller that waits for its answer
    // before sending the next command would wait forever.
    std::fflush(out);
}

QString execute(drive::Session& session, const QString& line)
{
    // Only the command word is cut out: the rest goes to the handler as typed, so that
    // `type` keeps the spaces of its text.
    qsizetype from = 0;
    while (from < line.size() && line[from].isSpace()) ++from;
    const qsizetype space = line.indexOf(QLatin1Char(' '), from);
    // With no space after the word, the length -1 takes the rest of the line. For "  type P.C  a
    // b", `from` is 2 and `space` is 6: the name is "type" and the arguments are "P.C  a b", inner
    // spaces kept.
    const QString name = line.mid(from, space < 0 ? -1 : space - from).trimmed();
    const QString args = space < 0 ? QString() : line.mid(space + 1);
    if (name.isEmpty()) return QStringLiteral("error empty command");
    const drive::Handler* handler = drive::registry::find(name);
    if (!handler) return QStringLiteral("error unknown command: ") + name;
    try {
        // A handler reports failure by throwing. Both catches turn that into an answer, so a
        // failed command neither ends the session nor leaves the caller without its line.
        const QString value = (*handler)(session, args);
        return value.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok ") + value;
    } catch (const std::exception& e) {
        const QString reason = QString::fromUtf8(e.what());
        return QStringLiteral("error ") + (reason.isEmpty() ? QStringLiteral("failed") : reason);
    } catch (...) {
        return QStringLiteral("error failed");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so this must come before it. A
    // value the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A test tool never makes a sound.
    qputenv("ODDWORD_AUDIO_DEVICE", "null");
    FILE* out = takeStdoutForAnswers();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("oddword"));
    QApplication::setOrganizationName(QStringLiteral("oddword"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays Oddword from commands on standard input, one answer line each."));
    parser.addHelpOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder of the settings store (default: a fresh one, removed at exit)."),
                               QStringLiteral("dir"));
    QCommandLineOption bank(QStringLiteral("bank"), QStringLiteral("Question bank file instead of the built-in one."), QStringLiteral("file"));
    QCommandLineOption startTime(QStringLiteral("start-time"), QStringLiteral("Wall-clock time at start, ISO 8601 (default: now)."),
                                 QStringLiteral("time"));
    QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Size of the screen, WIDTHxHEIGHT (default 540x960, at least 360x640)."),
                            QStringLiteral("WxH"));
    parser.addOptions({dataDir, bank, startTime, size});
    // Options registered elsewhere must be added before process(), which ends the program on an
    // option it does not know. Their values are stored before the launch, so launch hooks can
    // already read them.
    const auto extra = drive::registry::options();
    for (const auto& o : extra) parser.addOption(QCommandLineOption(o.name, o.description, o.valueName));
    parser.process(app);
    for (const auto& o : extra)
        if (parser.isSet(o.name)) drive::registry::setOptionValue(o.name, parser.value(o.name));

    // Declared before the session, so it is destroyed after it: the folder is still there while
    // the game shuts down.
    QTemporaryDir freshDir;
    platform::HeadlessOptions options;
    options.dataDir = parser.isSet(dataDir) ? parser.value(dataDir) : freshDir.path();
    options.game.bankFile = parser.value(bank);
    QDateTime start = QDateTime::currentDateTime();
    if (parser.isSet(startTime)) {
        start = QDateTime::fromString(parser.value(startTime), Qt::ISODate);
        if (!start.isValid()) {
            std::fprintf(stderr, "oddword-drive: bad --start-time %s\n", qPrintable(parser.value(startTime)));
            return 2;
        }
    }

    QSize screenSize = drive::Launcher::kDefaultSize;
    if (parser.isSet(size)) {
        const QStringList wh = parser.value(size).split(QLatin1Char('x'));
        bool okW = false, okH = false;
        // Both flags stay false unless there are exactly two parts, so "540x960x2" is refused
        // below, as is "540x", whose height does not parse.
        if (wh.size() == 2) screenSize = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
        if (!okW || !okH || screenSize.width() < drive::Launcher::kSmallestSize.width() ||
            screenSize.height() < drive::Launcher::kSmallestSize.height() || screenSize.width() > 4096 || screenSize.height() > 4096) {
            std::fprintf(stderr, "oddword-drive: bad --size %s (WIDTHxHEIGHT, from 360x640 to 4096x4096)\n", qPrintable(parser.value(size)));
            return 2;
        }
    }

    int status = 0;
    {
        // The inner block ends the game while the application object, the data folder and the
        // answer stream all still exist.
        drive::Launcher session(options, screenSize);
        try {
            session.launch(start);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "oddword-drive: the game did not start: %s\n", e.what());
            return 2;
        }
        std::string raw;
        // The quit flag is tested before reading, so the command that sets it still gets its
        // answer and no further line is taken. End of input stops the loop as well.
        while (!session.quitRequested() && std::getline(std::cin, raw)) {
            // getline removes only the LF, so input with CR LF endings would leave a CR at the end
            // of the arguments.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            answer(out, execute(session, QString::fromStdString(raw)));
        }
    }
    std::fclose(out);
    return status;
}
