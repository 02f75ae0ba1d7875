#pragma once
// Steps of a game played through the driver, shared by the end-to-end tests.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DriveClient.h"

// A bank of one word pair, so that every game draws it: the two words are known, only who
// gets which one is left to the draw.
struct OnePairBank {
    OnePairBank()
    {
        path = dir.filePath(QStringLiteral("bank.csv"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << path.toStdString();
        f.write("category,name1,name2,child\n一般,うどん,そば,1\n");
    }
    QStringList args() const { return {QStringLiteral("--bank"), path}; }
    QTemporaryDir dir;
    QString path;
};

// The ready text that names the player on turn (the line break comes back as "\n").
inline QString readyText(const QString& name) { return name + QStringLiteral("が\\nこの画面を見てください"); }

inline QStringList defaultNames(int players)
{
    QStringList names;
    for (int i = 1; i <= players; ++i) names.append(QStringLiteral("プレイヤー%1").arg(i));
    return names;
}

// Passes the device round on the theme reveal: each player in turn is named, sees nothing of
// the word until pressing show, then their word. Returns the words seen, in seat order.
inline QStringList revealAll(DriveClient& game, const QStringList& names)
{
    QStringList words;
    for (const QString& name : names) {
        EXPECT_EQ(game.ok(QStringLiteral("text ShowTheme.PlayerText")), readyText(name));
        EXPECT_EQ(game.ok(QStringLiteral("visible ShowTheme.ThemeText")), QStringLiteral("false")) << name.toStdString();
        game.ok(QStringLiteral("tap ShowTheme.ShowButton"));
        words.append(game.ok(QStringLiteral("text ShowTheme.ThemeText")));
        game.ok(QStringLiteral("tap ShowTheme.LearnButton"));
    }
    return words;
}

// From the game settings screen to the talk timer, everyone having seen their word.
inline QStringList settingsToTalk(DriveClient& game, const QStringList& names)
{
    game.ok(QStringLiteral("tap GameSettings.SettingCompleteButton"));
    const QStringList words = revealAll(game, names);
    game.ok(QStringLiteral("tap ShowTheme.GameStartButton"));
    EXPECT_EQ(game.ok(QStringLiteral("screen")), QStringLiteral("Talk"));
    return words;
}

// From the talk timer (running) to the result, ending the talk early.
inline QStringList talkToResult(DriveClient& game)
{
    game.ok(QStringLiteral("tap Talk.StopButton"));
    game.ok(QStringLiteral("tap Talk.TalkFinishButton"));
    game.ok(QStringLiteral("tap SelectWolf.OKButton"));
    EXPECT_EQ(game.ok(QStringLiteral("screen")), QStringLiteral("Result"));
    return game.ok(QStringLiteral("rows Result")).split(QStringLiteral(" | "));
}

// Leaves the result by its OK or retry button; the interstitial that may come up is closed
// as a player would close it.
inline void leaveResult(DriveClient& game, const char* button)
{
    game.ok(QStringLiteral("tap Result.") + QLatin1String(button));
    if (game.ok(QStringLiteral("screen")).contains(QStringLiteral("Ad.Interstitial"))) game.ok(QStringLiteral("ad close"));
}

// A result row is "name (role) word"; these read its parts.
struct ResultRow {
    QString name, role, word;
    static ResultRow parse(const QString& row)
    {
        const qsizetype open = row.lastIndexOf(QStringLiteral(" ("));
        const qsizetype close = row.indexOf(QStringLiteral(") "), open);
        if (open < 0 || close < 0) return {row, {}, {}};
        return {row.left(open), row.mid(open + 2, close - open - 2), row.mid(close + 2)};
    }
};
