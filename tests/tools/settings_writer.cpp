// Writes the settings store in a tight loop, as the game does when it saves unlocks, the
// ad-free day and launch counters: every round sets all keys to the round's number and
// saves. Says "ready" once its first save is on the disk. Used by the durability test, which
// kills it at random moments after that.
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

#include "services/SettingsStore.h"
#include "platform/common/FileSettingsStore.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_writer FILE [ROUNDS]\n");
        return 2;
    }
    platform::FileSettingsStore store(QString::fromLocal8Bit(argv[1]));
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 1 << 30;
    int round = store.getInt(QStringLiteral("addQuestionNum"), 0);
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0));
    bool told = false;
    for (int i = 0; i < rounds; ++i) {
        ++round;
        store.setInt(QStringLiteral("addQuestionNum"), round);
        store.setString(QStringLiteral("deleteAdTime"), base.addSecs(round).toString(Qt::ISODate));
        store.setInt(QStringLiteral("LaunchCountForReview"), round);
        store.setInt(QStringLiteral("HouseAd_LaunchAppKey"), round);
        store.setString(QStringLiteral("HouseAd_BeforeDisplayTimerKey"), QString::number(round));
        const bool saved = store.save();
        // Told once the first save is on the disk: a kill from then on always finds the
        // writer in the midst of saving, whatever the machine's speed.
        if (saved && !told) {
            std::printf("ready\n");
            std::fflush(stdout);
            told = true;
        }
    }
    return 0;
}
