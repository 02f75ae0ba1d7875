// Where each control lies as a round moves on: no control that shows a word, ends the talk,
// starts another talk or leaves the result lies where a control of the screen before it
// was, at the smallest, the usual and a wide window. A person who presses again, at any
// tempo, lands on what took the place of what they pressed.
#include <QRect>
#include <QSize>
#include <gtest/gtest.h>

#include "DriveClient.h"
#include "DriveSteps.h"

namespace {

struct Control {
    QString name;
    QRect rect;
};

QString sizeName(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

class OverlapTest : public ::testing::TestWithParam<QSize> {
protected:
    OverlapTest() : game(bank.args() + QStringList{QStringLiteral("--size"), sizeName(GetParam())}) { game.ok("ad fill off"); }

    QList<Control> controls()
    {
        QList<Control> list;
        const QString all = game.ok("places");
        for (const QString& entry : all.split(QStringLiteral(" | "), Qt::SkipEmptyParts)) {
            const QStringList v = entry.split(' ');
            if (v.size() != 5) {
                ADD_FAILURE() << "bad controls entry: " << entry.toStdString();
                continue;
            }
            list.append({v[0], QRect(v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].toInt())});
        }
        return list;
    }
    QList<Control> only(const QList<Control>& all, const QStringList& names)
    {
        QList<Control> picked;
        for (const Control& c : all)
            if (names.contains(c.name)) picked.append(c);
        EXPECT_EQ(picked.size(), names.size()) << "some of " << names.join(' ').toStdString() << " not pressable";
        return picked;
    }
    QRect rect(const QString& control)
    {
        const QStringList v = game.ok("geometry " + control).split(' ');
        return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
    }
    // Each of `crossing` (paths of the screen now shown) lies clear of every control before.
    void expectClear(const QList<Control>& before, const QStringList& crossing, const char* move)
    {
        ASSERT_FALSE(before.isEmpty()) << move;
        for (const QString& path : crossing) {
            const QRect r = rect(path);
            ASSERT_FALSE(r.isEmpty()) << move << ": " << path.toStdString();
            for (const Control& c : before)
                EXPECT_FALSE(r.intersects(c.rect)) << move << ": " << path.toStdString() << " " << r.x() << "," << r.y() << " " << r.width()
                                                   << "x" << r.height() << " lies under " << c.name.toStdString() << " " << c.rect.x() << ","
                                                   << c.rect.y() << " " << c.rect.width() << "x" << c.rect.height();
        }
    }
    void settle() { game.ok("frames 90"); }

    OnePairBank bank;
    DriveClient game;
};

} // namespace

TEST_P(OverlapTest, NothingThatCrossesARoundLiesUnderWhatWasPressedBefore)
{
    const QStringList show{QStringLiteral("ShowTheme.ShowButton")};
    game.ok("tap Title.StartButton");
    game.ok("tap GameSettings.PlayerNumPlusButton"); // four players: a ready card after a learn button, and the last
    settle();
    // The settings are controls from top to bottom; the press that leaves them is made in
    // their bottom bar.
    QList<Control> before = only(controls(), {QStringLiteral("SettingCompleteButton"), QStringLiteral("NameSettingButton")});
    game.ok("tap GameSettings.SettingCompleteButton");
    settle();
    expectClear(before, show, "settings to the first ready card");

    before = controls();
    game.ok("tap ShowTheme.ChangeQuestiongButton");
    settle();
    expectClear(before, {QStringLiteral("ShowTheme.Dialog.Yes")}, "ready card to its dialog");
    before = controls();
    game.ok("tap ShowTheme.Dialog.No");
    settle();
    expectClear(before, show, "dialog back to the ready card");

    for (int seat = 1; seat <= 4; ++seat) {
        game.ok("tap ShowTheme.ShowButton");
        settle();
        before = controls();
        game.ok("tap ShowTheme.LearnButton");
        settle();
        if (seat < 4) expectClear(before, show, "learn button to the next ready card");
    }
    before = controls();
    game.ok("tap ShowTheme.CancelGameStartButton");
    settle();
    expectClear(before, {QStringLiteral("ShowTheme.Dialog.Yes")}, "game start to its dialog");
    game.ok("tap ShowTheme.Dialog.No");
    settle();
    game.ok("tap ShowTheme.GameStartButton");
    settle();

    const QStringList wolfSelection{QStringLiteral("SelectWolf.OKButton"), QStringLiteral("SelectWolf.ExtraButton")};
    const QStringList talkFinish{QStringLiteral("Talk.TalkFinishButton")};
    const QStringList talkYes{QStringLiteral("Talk.Dialog.Yes")};
    before = controls();
    game.ok("tap Talk.FinishButton");
    settle();
    expectClear(before, talkYes, "running talk to its dialog");
    game.ok("tap Talk.Dialog.No");
    settle();
    before = controls();
    game.ok("tap Talk.StopButton");
    settle();
    expectClear(before, talkFinish, "stop to the stopped talk");
    before = controls();
    game.ok("tap Talk.FinishButton");
    settle();
    expectClear(before, talkYes, "stopped talk to its dialog");
    before = controls();
    game.ok("tap Talk.Dialog.No");
    settle();
    expectClear(before, talkFinish, "dialog back to the stopped talk");
    before = controls();
    game.ok("tap Talk.TalkFinishButton");
    settle();
    expectClear(before, wolfSelection, "end of the talk to the wolf selection");

    // An extra talk, and its time running out while a player reaches for a button.
    game.ok("tap SelectWolf.ExtraButton");
    settle();
    game.ok("frames 177 1");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("Talk"));
    before = controls();
    game.ok("frames 120");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("SelectWolf"));
    expectClear(before, wolfSelection, "time up to the wolf selection");

    before = controls();
    game.ok("tap SelectWolf.OKButton");
    settle();
    expectClear(before, {QStringLiteral("Result.OKButton"), QStringLiteral("Result.RetryButton")}, "wolf selection to the result");
    before = controls();
    game.ok("tap Result.RetryButton");
    settle();
    expectClear(before, show, "retry to the first ready card");
}

INSTANTIATE_TEST_SUITE_P(Sizes, OverlapTest, ::testing::Values(QSize(360, 640), QSize(540, 960), QSize(1280, 720)),
                         [](const auto& info) { return sizeName(info.param).toStdString(); });
