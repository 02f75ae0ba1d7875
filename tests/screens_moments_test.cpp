// The round's big moments: the talk's dial (share, warning, pulse, ticks, stopped look), the
// reveal's n / N and first speaker, the result's headline and its sequence, Japanese wrapping.
#include <QAbstractButton>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <set>

#include "TestRun.h"
#include "engine/Random.h"
#include "model/GameDataManager.h"
#include "model/GameSettings.h"
#include "services/Audio.h"
#include "services/doubles/SilentAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/FirstSpeaker.h"
#include "screens/ListRows.h"
#include "screens/ResultReveal.h"
#include "screens/RevealProgress.h"
#include "screens/TalkDialLook.h"
#include "screens/TalkPresenter.h"
#include "screens/ui/Characters.h"
#include "screens/ui/Phrases.h"
#include "screens/ui/Style.h"
#include "screens/ui/Characters.h"
#include "screens/ui/Dial.h"

TEST(TalkDialLook, ShareThresholdsAndTicks)
{
    EXPECT_DOUBLE_EQ(talkdial::share(180, 180), 1.0);
    EXPECT_DOUBLE_EQ(talkdial::share(45, 180), 0.25);
    EXPECT_DOUBLE_EQ(talkdial::share(-1, 180), 0.0);
    EXPECT_DOUBLE_EQ(talkdial::share(240, 180), 1.0);
    EXPECT_DOUBLE_EQ(talkdial::share(10, 0), 0.0);

    struct Case {
        float left;
        bool warning, pulsing;
    } looks[] = {{31, false, false}, {30.01f, false, false}, {30, true, false}, {10.5f, true, false}, {10, true, true}, {0, true, true}};
    for (const Case& c : looks) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(talkdial::warning(c.left), c.warning);
        EXPECT_EQ(talkdial::pulsing(c.left), c.pulsing);
    }

    struct Step {
        float before, after;
        bool tick;
    } steps[] = {
        {5.2f, 4.9f, true}, {5.0f, 4.99f, true}, {6.1f, 5.5f, false}, {6.1f, 5.0f, false}, {6.0f, 4.9f, true},
        {4.5f, 4.2f, false}, {1.01f, 0.99f, true}, {0.5f, -0.1f, false}, {4.0f, 4.5f, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.before) + " -> " + std::to_string(s.after));
        EXPECT_EQ(talkdial::ticks(s.before, s.after), s.tick);
    }

    // Minutes added beyond the set time make the ring full at the most there has been.
    talkdial::FullRing full;
    full.reset(180);
    EXPECT_EQ(full.follow(170), 180);
    EXPECT_EQ(full.follow(230), 230);
    EXPECT_EQ(full.follow(100), 230);
    full.reset(60);
    EXPECT_EQ(full.seconds(), 60);
}

TEST(Phrases, JapaneseBreaksFallBetweenWordsNeverInside)
{
    struct Case {
        const char* text;
        QStringList pieces;
    } cases[] = {
        {"設定完了", {"設定完了"}},
        {"ゲーム。", {"ゲーム。"}},
        {"「ウルフ」を探そう。", {"「ウルフ」を", "探そう。"}},
        {"お題について話して、", {"お題について", "話して、"}},
        {"まわりの人に画面が見えないようにして、", {"まわりの", "人に", "画面が", "見えないようにして、"}},
        {"ひとりだけ違うお題の「ウルフ」", {"ひとりだけ", "違うお題の", "「ウルフ」"}},
        {"OK（設定に戻る）", {"OK", "（設定に", "戻る）"}},
        {"「えしりとり」配信中！", {"「えしりとり」", "配信中！"}},
        {"a b", {"a", " ", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ui::phrases(QString::fromUtf8(c.text)), c.pieces);
    }
    // Held together with word joiners, unless a piece is wider than the line.
    const QFontMetricsF fm(ui::font(20));
    const QString joined = ui::phrased(QStringLiteral("ウルフ"), fm, 300);
    EXPECT_EQ(joined, QStringLiteral("ウ\u2060ル\u2060フ"));
    EXPECT_EQ(ui::phrased(QStringLiteral("ウルフ"), fm, 10), QStringLiteral("ウルフ"));
}

// Players put emoji in their names: a joiner or a break between the code points of one
// character draws it apart (👍 and a brown square, a family as three faces, a flag as "J P").
TEST(Phrases, NoBreakOrJoinerFallsInsideACharacter)
{
    struct Case {
        const char* text;
        QStringList characters;
    } cases[] = {
        {"👍🏽けん", {"👍🏽", "け", "ん"}},
        {"👨‍👩‍👧🇯🇵けん", {"👨‍👩‍👧", "🇯🇵", "け", "ん"}},
        {"👧🇯🇵🇺🇸さん", {"👧", "🇯🇵", "🇺🇸", "さ", "ん"}},
        {"☺️ゆうき", {"☺️", "ゆ", "う", "き"}},
        {"か\u3099き", {"か\u3099", "き"}},
        {"𠮷田さん", {"𠮷", "田", "さ", "ん"}},
    };
    const QFontMetricsF fm(ui::font(20));
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ui::characterCount(text), c.characters.size());
        // Held together, whether as a name or by the rules (a kana word with emoji in it).
        EXPECT_EQ(ui::phrased(ui::TextParts{{text, true}}, fm, 1000).split(QChar(0x2060)), c.characters);
        EXPECT_EQ(ui::phrased(text, fm, 1000).split(QChar(0x2060)), c.characters);
    }
    // A lone regional indicator pairs with the next one, not with the one after.
    EXPECT_EQ(ui::characterBoundaries(QString::fromUtf8("👧🇯🇵🇺")), (QList<qsizetype>{0, 2, 6, 8}));
    EXPECT_EQ(ui::characterBoundaries(QString()), QList<qsizetype>{0});
}

// A name is any text, not words the rules know: it is one piece, and the text around it is
// cut as any other.
TEST(Phrases, NamesAreOnePieceAndTheTextAroundThemIsCutByTheRules)
{
    EXPECT_EQ(ui::phrases(QStringLiteral("たなか太郎")), (QStringList{"たなか", "太郎"}));
    EXPECT_EQ(ui::phrases(ui::TextParts{{"たなか太郎", true}, {" (市民)", false}}), (QStringList{"たなか太郎", " ", "(市民)"}));
    const QFontMetricsF fm(ui::font(20));
    // A space inside a name holds too; a name wider than the line is left to break.
    EXPECT_EQ(ui::phrased(ui::TextParts{{"a b", true}}, fm, 1000), QStringLiteral("a\u2060\u00a0\u2060b"));
    EXPECT_EQ(ui::phrased(ui::TextParts{{"たなか", true}}, fm, 10), QStringLiteral("たなか"));
}

namespace {

class MomentsTest : public GameSceneTest {
protected:
    platform::SilentAudio& audio() { return *dynamic_cast<platform::SilentAudio*>(run->services().audio); }
    ui::Dial* dial() { return panel("Talk")->findChild<ui::Dial*>("Dial"); }
    float left() { return presenter<TalkPresenter>("Talk")->TalkTime(); }
    QString labelText(const QString& panelName, const QString& objectName)
    {
        auto* l = panel(panelName)->findChild<QLabel*>(objectName);
        return l ? l->text() : QStringLiteral("<none>");
    }
};

} // namespace

TEST_F(MomentsTest, TheDialEmptiesWarnsDimsAndTicksTheLastSeconds)
{
    startRound();
    revealAll();
    frames(1);
    ASSERT_NE(dial(), nullptr);
    EXPECT_DOUBLE_EQ(dial()->share(), 1.0);
    frames(45 * 4, 0.25); // 45 s: a quarter gone
    EXPECT_NEAR(dial()->share(), 0.75, 1.0 / 180);
    EXPECT_FALSE(dial()->isWarning());

    tap("Talk", "StopButton");
    EXPECT_TRUE(dial()->isStopped());
    EXPECT_EQ(dial()->stoppedCaption(), "一時停止");
    // Stopped, a minute less moves the ring at the next frame all the same.
    press("Talk", "TimeMinusButton");
    frames(1, 0);
    EXPECT_NEAR(dial()->share(), 75.0 / 180, 1.0 / 180);
    press("Talk", "TimePlusButton");
    frames(1, 0);
    EXPECT_NEAR(dial()->share(), 0.75, 1.0 / 180);
    tap("Talk", "TalkResumeButton");
    EXPECT_FALSE(dial()->isStopped());

    // A minute more than the ring holds: full again, emptying from the new time.
    press("Talk", "TimePlusButton");
    press("Talk", "TimePlusButton");
    frames(1);
    EXPECT_DOUBLE_EQ(dial()->share(), 1.0);

    while (left() > 30.5f) frames(1, 0.25);
    EXPECT_FALSE(dial()->isWarning());
    frames(4, 0.25);
    EXPECT_TRUE(dial()->isWarning());
    EXPECT_EQ(dial()->pulse(), 0);
    while (left() > 9.5f) frames(1, 0.25);
    EXPECT_GT(e().wantsFrames(), false) << "the pulse runs at the frame rate";

    audio().takeStarted();
    while (shown("Talk", "StopButton")) frames(1, 0.1);
    EXPECT_EQ(audio().takeStarted(), QStringList({"se:tick", "se:tick", "se:tick", "se:tick", "se:tick", "se:timeup"}));
}

// Any seat can begin the talk, the first and the last included, and none outside the table.
TEST_F(MomentsTest, EverySeatCanBeDrawnAsFirstSpeaker)
{
    tap("Title", "StartButton");
    const int n = GameSettings::Instance()->PlayerNum();
    auto* speaker = engine::getComponent<FirstSpeaker>(panel("ShowTheme"));
    ASSERT_NE(speaker, nullptr);
    std::set<int> drawn;
    for (int seed = 1; seed <= 40; ++seed) {
        engine::Random::initState(seed);
        tap("GameSettings", "SettingCompleteButton");
        for (int i = 1; i <= n; ++i) {
            tap("ShowTheme", "ShowButton");
            tap("ShowTheme", "LearnButton");
        }
        drawn.insert(speaker->FirstSpeakerNo());
        tap("ShowTheme", "CancelGameStartButton");
        answer("ShowTheme", true);
    }
    std::set<int> seats;
    for (int no = 1; no <= n; ++no) seats.insert(no);
    EXPECT_EQ(drawn, seats);
}

TEST_F(MomentsTest, TheRevealShowsWhereItStandsAndNamesAFirstSpeakerDrawnAfterTheLottery)
{
    auto* settings = GameSettings::Instance();
    auto* data = GameDataManager::Instance();
    tap("Title", "StartButton");
    press("GameSettings", "PlayerNumPlusButton");
    press("GameSettings", "PlayerNumPlusButton");
    const int n = settings->PlayerNum();
    ASSERT_EQ(n, 5);

    // What the seed gives without anything else drawing: the roles, the question, and the
    // next draw, which names the first speaker.
    engine::Random::initState(777);
    settings->DevideRole();
    data->DecideQuestion();
    QList<GameSettings::PlayerType> roles;
    for (const auto& p : settings->players) roles << p->PlayerType();
    const auto question = data->CurrentQuestion;
    const int swap = data->SubjectSwap;
    const int first = engine::Random::range(1, n + 1);

    engine::Random::initState(777);
    tap("GameSettings", "SettingCompleteButton");
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(labelText("ShowTheme", "RevealProgress"), QStringLiteral("%1 / %2").arg(i).arg(n));
        tap("ShowTheme", "ShowButton");
        tap("ShowTheme", "LearnButton");
    }
    QList<GameSettings::PlayerType> played;
    for (const auto& p : settings->players) played << p->PlayerType();
    EXPECT_EQ(played, roles);
    EXPECT_EQ(data->CurrentQuestion, question);
    EXPECT_EQ(data->SubjectSwap, swap);
    auto* speaker = engine::getComponent<FirstSpeaker>(panel("ShowTheme"));
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->FirstSpeakerNo(), first);
    EXPECT_EQ(labelText("ShowTheme", "FirstSpeaker"), settings->GetPlayer(first)->Name());

    // Back to the settings from a later player and in again: the count starts at 1 / n.
    tap("ShowTheme", "CancelGameStartButton");
    answer("ShowTheme", true);
    tap("GameSettings", "SettingCompleteButton");
    tap("ShowTheme", "ShowButton");
    tap("ShowTheme", "LearnButton");
    EXPECT_EQ(labelText("ShowTheme", "RevealProgress"), QStringLiteral("2 / %1").arg(n));
    tap("ShowTheme", "ChangeQuestiongButton");
    answer("ShowTheme", true);
    tap("GameSettings", "SettingCompleteButton");
    EXPECT_EQ(labelText("ShowTheme", "RevealProgress"), QStringLiteral("1 / %1").arg(n));
}

TEST_F(MomentsTest, TheResultLeadsWithTheWordsAndTheWolvesThenTheRowsComeInAndATapShowsAll)
{
    auto* settings = GameSettings::Instance();
    auto* data = GameDataManager::Instance();
    startRound();
    revealAll();
    frames(1);
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    frames(120); // the effects of the quick taps so far run out
    audio().takeStarted();
    tap("SelectWolf", "OKButton");
    EXPECT_EQ(audio().takeStarted(), QStringList({"se:decide", "se:sting"}));

    EXPECT_EQ(labelText("Result", "WolfWord"), data->GetSubject(GameSettings::PlayerType::Minority));
    EXPECT_EQ(labelText("Result", "CitizenWord"), data->GetSubject(GameSettings::PlayerType::Majority));
    QStringList wolves;
    for (const auto& p : settings->players)
        if (p->PlayerType() == GameSettings::PlayerType::Minority) wolves << p->Name();
    EXPECT_EQ(labelText("Result", "WolfNames"), wolves.join("、"));

    auto* reveal = engine::getComponent<ResultReveal>(panel("Result"));
    ASSERT_NE(reveal, nullptr);
    const QList<QWidget*> rowWidgets = rows::all(panel("Result")->findChild<QWidget*>("ScrollViewContent"));
    auto hidden = [&] {
        int n = 0;
        for (QWidget* r : rowWidgets)
            if (r->graphicsEffect()) ++n;
        return n;
    };
    ASSERT_EQ(int(rowWidgets.size()), settings->PlayerNum());
    EXPECT_EQ(hidden(), settings->PlayerNum()) << "the rows wait for the headline";
    frames(int(ResultReveal::TotalSeconds * 60));
    EXPECT_FALSE(reveal->IsPlaying());
    EXPECT_EQ(hidden(), 0);

    // Again, with a tap on the screen early on: everything at once.
    tap("Result", "RetryButton");
    revealAll();
    frames(1);
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    tap("SelectWolf", "OKButton");
    EXPECT_TRUE(reveal->IsPlaying());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel("Result")->findChild<QWidget*>("Headline"), &press);
    EXPECT_FALSE(reveal->IsPlaying());
}

// A new result comes in from its first row, even after the last one was scrolled to its end.
TEST_F(MomentsTest, ANewResultStartsAtTheTopOfItsList)
{
    screen.show(); // lists are laid out as they are seen
    auto* settings = GameSettings::Instance();
    auto step = [&](const char* panelName, const char* button) {
        frames(60); // the screen's entrance, which holds taps, is over
        tap(panelName, button);
    };
    step("Title", "StartButton");
    while (settings->PlayerNum() < 30) step("GameSettings", "PlayerNumPlusButton");
    auto* list = qobject_cast<QAbstractScrollArea*>(panel("Result")->findChild<QScrollArea*>());
    ASSERT_NE(list, nullptr);
    for (int game = 0; game < 2; ++game) {
        if (game)
            step("Result", "RetryButton"); // the same players again, straight to the reveal
        else
            step("GameSettings", "SettingCompleteButton");
        while (shown("ShowTheme", "ShowButton")) {
            step("ShowTheme", "ShowButton");
            step("ShowTheme", "LearnButton");
        }
        step("ShowTheme", "GameStartButton");
        step("Talk", "StopButton");
        step("Talk", "TalkFinishButton");
        step("SelectWolf", "OKButton");
        frames(int(ResultReveal::TotalSeconds * 60));
        QCoreApplication::processEvents();
        ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "30 rows scroll";
        EXPECT_EQ(list->verticalScrollBar()->value(), 0) << "game " << game;
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    }
}

namespace {

// What Qt's painting says while a test runs (its warnings go nowhere else).
class PaintWarnings {
public:
    PaintWarnings()
    {
        seen().clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (message.contains(QLatin1String("QPainter")) || message.contains(QLatin1String("QWidgetEffectSource"))) seen() << message;
        });
    }
    ~PaintWarnings() { qInstallMessageHandler(previous); }
    static QStringList& seen()
    {
        static QStringList messages;
        return messages;
    }

private:
    QtMessageHandler previous = nullptr;
};

} // namespace

// The wolves' line fades in inside the headline while the headline still scales in: the
// line is drawn at each step of both, and no two painters meet on one picture.
TEST_F(MomentsTest, TheWolvesLineIsDrawnAtEveryStepOfTheHeadlinesEntrance)
{
    PaintWarnings warnings;
    screen.show(); // drawn as on a display: what changes asks for a repaint
    startRound();
    revealAll();
    frames(1);
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    frames(120);
    tap("SelectWolf", "OKButton");
    auto* names = panel("Result")->findChild<QLabel*>("WolfNames");
    ASSERT_NE(names, nullptr);
    ASSERT_FALSE(names->text().isEmpty());
    // The pixels of the line's text (the card under it is a pale cream).
    auto ink = [&] {
        // The screen is laid out as it is drawn (it is never shown), so where the line is
        // is read after the picture.
        const QImage whole = screen.grab().toImage();
        QWidget* line = names->parentWidget();
        const QImage shot = whole.copy(QRect(line->mapTo(&screen, QPoint(0, 0)), line->size()));
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) n += qGray(shot.pixel(x, y)) < 200;
        return n;
    };
    double t = 0;
    auto until = [&](double at) {
        const int n = int(std::lround((at - t) * 60));
        frames(n);
        t += n / 60.0;
    };
    until(ResultReveal::WolvesAt - 0.05);
    EXPECT_EQ(ink(), 0) << "not before its time";
    until((ResultReveal::WolvesAt + ResultReveal::HeadlineSeconds) / 2);
    const int scaling = ink();
    EXPECT_GT(scaling, 0) << "fading in while the headline scales";
    until(ResultReveal::HeadlineSeconds + 0.05);
    const int fading = ink();
    EXPECT_GT(fading, scaling) << "stronger as it goes, the headline at rest";
    until(ResultReveal::TotalSeconds + 0.1);
    EXPECT_GT(ink(), scaling) << "whole at the end";
    EXPECT_EQ(warnings.seen(), QStringList());
}

TEST_F(MomentsTest, TheMuteSwitchDuringPlayIsTheTitlesSetting)
{
    startRound();
    revealAll();
    frames(1);
    auto* mute = panel("Talk")->findChild<QAbstractButton*>("MuteButton");
    ASSERT_NE(mute, nullptr);
    EXPECT_TRUE(engine::isActiveInHierarchy(mute));
    mute->click();
    EXPECT_TRUE(audio().isMuted());
    EXPECT_EQ(mute->text(), "♪ オフ");
    press("Talk", "FinishButton");
    answer("Talk", true);
    tap("GameSettings", "BackTitleButton");
    auto* titleMute = panel("Title")->findChild<QAbstractButton*>("MuteButton");
    EXPECT_TRUE(titleMute->isChecked());
    EXPECT_EQ(titleMute->text(), "♪ オフ");
    titleMute->click();
    EXPECT_FALSE(audio().isMuted());
}
