// The theme reveal: the turn order, what each sub-panel shows, and the way back through the
// dialog.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "TestRun.h"
#include "engine/SettleGuard.h"
#include "model/GameDataManager.h"
#include "model/GameSettings.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/Dialog.h"
#include "screens/ShowThemePresenter.h"
#include "screens/ui/HoldButton.h"
#include "screens/ui/FitLabel.h"

namespace {

// Plays rounds on the real game scene and checks the sub-panel, texts and dialog that players meet
// while the device goes round. A test calls startRound(), taps controls by accessor name, then
// compares the view with the GameSettings and GameDataManager singletons, which hold the roles and
// the words. Each seat goes from "ready" to "learn" by ShowButton and on by LearnButton, until the
// last one leads to "start". A derived fixture then sends raw mouse and key events to ShowButton
// and advances frames itself, because there the length of the press decides the outcome.
class RevealScreenTest : public GameSceneTest {
protected:
    ShowThemeView* themeView() { return engine::getComponent<ShowThemeView>(panel("ShowTheme")); }
    // Which sub-panel shows: "ready", "learn" or "start".
    QString stage()
    {
        // Active panels are joined with '+', so two showing at once give "ready+learn" and none
        // gives an empty string; either one fails a comparison with a single stage name.
        QStringList s;
        if (engine::isActiveInHierarchy(themeView()->Ready())) s << "ready";
        if (engine::isActiveInHierarchy(themeView()->Learn())) s << "learn";
        if (engine::isActiveInHierarchy(themeView()->GameStart())) s << "start";
        return s.join('+');
    }
    // The expected word comes from the seat's role in the model, not from the view, so comparing
    // it with ThemeText is a real check. Seats count from 1, as in the player text.
    QString wordOf(int seat)
    {
        return GameDataManager::Instance()->GetSubject(GameSettings::Instance()->GetPlayer(seat)->PlayerType());
    }
};

} // namespace

TEST_F(RevealScreenTest, EachPlayerInTurnSeesTheirNameThenTheirWord)
{
    startRound();
    for (int seat = 1; seat <= 3; ++seat) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(stage(), "ready");
        EXPECT_EQ(text("ShowTheme", "PlayerText"), QString("プレイヤー%1が\nこの画面を見てください").arg(seat));
        EXPECT_FALSE(shown("ShowTheme", "ThemeText")); // nothing of a word while passing the device
        tap("ShowTheme", "ShowButton");
        EXPECT_EQ(stage(), "learn");
        EXPECT_TRUE(shown("ShowTheme", "ThemeText"));
        EXPECT_EQ(text("ShowTheme", "ThemeText"), wordOf(seat));
        EXPECT_EQ(text("ShowTheme", "PlayerText"), QString("プレイヤー%1が\nこの画面を見てください").arg(seat));
        tap("ShowTheme", "LearnButton");
    }
    // The third LearnButton tap must lead to the start panel, not to a fourth "ready".
    EXPECT_EQ(stage(), "start");
    EXPECT_EQ(text("ShowTheme", "PlayerText"), "");
    EXPECT_TRUE(shown("ShowTheme", "ChangeQuestiongButton"));
    // The button stays in place here but is disabled; the start panel has CancelGameStartButton
    // for going back.
    EXPECT_FALSE(enabled("ShowTheme", "ChangeQuestiongButton"));
    tap("ShowTheme", "GameStartButton");
    EXPECT_EQ(screens(), QStringList{"Talk"});
}

TEST_F(RevealScreenTest, TheWolvesAndCitizensSeeTheTwoWordsOfTheQuestion)
{
    startRound();
    const auto q = GameDataManager::Instance()->CurrentQuestion;
    // Stops the test here, since q is dereferenced below.
    ASSERT_TRUE(q);
    const QString wolves = GameDataManager::Instance()->GetSubject(GameSettings::PlayerType::Minority);
    const QString citizens = GameDataManager::Instance()->GetSubject(GameSettings::PlayerType::Majority);
    EXPECT_NE(wolves, citizens);
    // Either name may fall to the wolves, so both assignments pass. What must hold is that the two
    // sides together use exactly the two names of the current question.
    EXPECT_TRUE((wolves == q->Name1() && citizens == q->Name2()) || (wolves == q->Name2() && citizens == q->Name1()));
}

TEST_F(RevealScreenTest, DialogNoContinuesWhereTheRevealWas)
{
    startRound();
    tap("ShowTheme", "ShowButton");
    tap("ShowTheme", "LearnButton");
    tap("ShowTheme", "ShowButton"); // player 2 sees the word
    // Kept from before the dialog opens, so the check after "no" proves that the same word is
    // still on show.
    const QString word = text("ShowTheme", "ThemeText");
    tap("ShowTheme", "ChangeQuestiongButton");
    EXPECT_TRUE(dialogOpen("ShowTheme"));
    EXPECT_EQ(screens(), QStringList{"ShowTheme"});
    answer("ShowTheme", false);
    EXPECT_FALSE(dialogOpen("ShowTheme"));
    EXPECT_EQ(stage(), "learn");
    EXPECT_EQ(text("ShowTheme", "ThemeText"), word);
    // Of three players only the first has finished. Player 2 is still looking at the word and
    // counts as remaining, so 3 - 1 = 2.
    EXPECT_EQ(presenter<ShowThemePresenter>("ShowTheme")->RemainShowPlayerNum(), 2);
}

TEST_F(RevealScreenTest, DialogYesGoesBackAndTheNextRoundStartsOver)
{
    startRound();
    // Player 1 finishes first, so the round is left at player 2. The check for player 1 in the
    // next round then shows a real restart, not a resume.
    tap("ShowTheme", "ShowButton");
    tap("ShowTheme", "LearnButton");
    tap("ShowTheme", "ChangeQuestiongButton");
    answer("ShowTheme", true);
    EXPECT_EQ(screens(), QStringList{"GameSettings"});
    EXPECT_FALSE(dialogOpen("ShowTheme"));
    EXPECT_EQ(text("GameSettings", "PlayerNumText"), "3"); // the settings stay

    tap("GameSettings", "SettingCompleteButton");
    EXPECT_EQ(stage(), "ready");
    EXPECT_EQ(text("ShowTheme", "PlayerText"), "プレイヤー1が\nこの画面を見てください");
    EXPECT_FALSE(dialogOpen("ShowTheme"));
}

TEST_F(RevealScreenTest, CancelOnTheGameStartPanelAsksTooAndAnewRoundReenablesChangeQuestion)
{
    startRound();
    for (int i = 0; i < 3; ++i) {
        tap("ShowTheme", "ShowButton");
        tap("ShowTheme", "LearnButton");
    }
    tap("ShowTheme", "CancelGameStartButton");
    EXPECT_TRUE(dialogOpen("ShowTheme"));
    // "No" comes first, to show that the start panel survives it; the same button must then open
    // the dialog again for the "yes" that leaves the round.
    answer("ShowTheme", false);
    EXPECT_EQ(stage(), "start");
    tap("ShowTheme", "CancelGameStartButton");
    answer("ShowTheme", true);
    tap("GameSettings", "SettingCompleteButton");
    // The earlier round ended with this button disabled on its start panel, so the new round has
    // to enable it again.
    EXPECT_TRUE(enabled("ShowTheme", "ChangeQuestiongButton"));
}

TEST_F(RevealScreenTest, TheDialogRunsEachHandlerOncePerPress)
{
    startRound();
    Dialog* d = dialog("ShowTheme");
    ASSERT_TRUE(d);
    // One subscriber each: a second one would run the handler twice for a single press.
    EXPECT_EQ(d->YesButtonClickEvent.Count(), 1);
    EXPECT_EQ(d->NoButtonClickEvent.Count(), 1);
    // Entering the screen again does not subscribe again.
    tap("ShowTheme", "ChangeQuestiongButton");
    answer("ShowTheme", true);
    tap("GameSettings", "SettingCompleteButton");
    EXPECT_EQ(d->YesButtonClickEvent.Count(), 1);
}

TEST_F(RevealScreenTest, AWordWithKanjiShowsItsReadingSmallAboveIt)
{
    // One question whose words both have kanji, one with neither, from the shipped bank.
    GameDataManager* data = GameDataManager::Instance();
    // Each pointer keeps the first match in the list. A question with a reading for just one of
    // its words fits neither, because the player's side, and so the word shown, is not known
    // beforehand.
    std::shared_ptr<Question> kanji, kana;
    for (const auto& [key, q] : data->GetQuestionList()) {
        const auto& r = data->ReadingsOf(*q);
        if (!kanji && !r.reading1.isEmpty() && !r.reading2.isEmpty()) kanji = q;
        if (!kana && r.reading1.isEmpty() && r.reading2.isEmpty()) kana = q;
    }
    ASSERT_TRUE(kanji && kana);
    startRound();
    auto* word = qobject_cast<ui::FitLabel*>(control("ShowTheme", "ThemeText"));
    auto* reading = qobject_cast<QLabel*>(control("ShowTheme", "ThemeReadingText"));
    ASSERT_TRUE(word && reading);
    EXPECT_EQ(reading->objectName(), "ThemeReadingText");

    const auto showWordOf = [&](const std::shared_ptr<Question>& q) {
        // The question has to be replaced after startRound() and before the tap, so that the
        // reveal shows the word of this question.
        data->CurrentQuestion = q;
        tap("ShowTheme", "ShowButton");
        word->grab(); // lays the word and its reading out as painting does
    };
    showWordOf(kanji);
    const QRect wordBox = word->geometry();
    const int wordPx = word->fittedPixelSize();
    const QString seen = text("ShowTheme", "ThemeText");
    // Player 1 may be on either side, so the word on screen decides which of the two readings is
    // expected.
    EXPECT_EQ(reading->text(), seen == kanji->Name1() ? data->ReadingsOf(*kanji).reading1 : data->ReadingsOf(*kanji).reading2);
    EXPECT_TRUE(reading->isVisibleTo(word));
    // Above the word's text, inside the word's own box, and smaller than the word.
    const QFontMetricsF wordMetrics([&] { QFont f = word->font(); f.setPixelSize(wordPx); return f; }());
    const QRectF textRect = wordMetrics.boundingRect(QRectF(word->contentsRect()), Qt::AlignCenter | Qt::TextWordWrap, seen);
    // One pixel of tolerance covers the step between the integer geometry and the fractional text
    // metrics.
    EXPECT_LE(reading->geometry().bottom(), textRect.top() + 1);
    EXPECT_GE(reading->geometry().top(), 0);
    EXPECT_LT(reading->font().pixelSize(), wordPx);
    // Moves on to player 2, whose "ready" panel offers ShowButton again for the second question.
    tap("ShowTheme", "LearnButton");

    showWordOf(kana);
    EXPECT_TRUE(reading->text().isEmpty());
    EXPECT_FALSE(reading->isVisibleTo(word));
    EXPECT_EQ(word->geometry(), wordBox); // the reading takes no room from the word
}

// ---------------------------------------------------------------- the hold on the show button

namespace {

enum class HoldBy { Mouse, Space, Enter };

struct HoldCase {
    const char* name;
    HoldBy by;
    double seconds; // how long it is held down
    bool repeats;   // a held key's auto-repeat arrives meanwhile
    bool reveals;
};

class ShowHoldTest : public RevealScreenTest, public ::testing::WithParamInterface<HoldCase> {
protected:
    ui::HoldButton* show() { return qobject_cast<ui::HoldButton*>(control("ShowTheme", "ShowButton")); }
    // Turns the guard's settle time into frames at 60 a second, rounded up, plus one to be clearly
    // past it. A settle time of 0.25 s, for example, would give 15 + 1 = 16 frames.
    void settled() { frames(int(std::ceil(engine::SettleGuard::kSettleSeconds * 60)) + 1); }
    // Callers pass KeyPress or KeyRelease for a mouse too; the mouse branch maps them to button
    // press and release. autoRepeat matters to keys only.
    void send(QEvent::Type type, HoldBy by, bool autoRepeat = false)
    {
        if (by == HoldBy::Mouse) {
            const QPointF at = QRectF(show()->rect()).center();
            // The event's button set describes the state after the event: the left button is in it
            // on a press and gone on a release.
            QMouseEvent e(type == QEvent::KeyPress ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at, show()->mapToGlobal(at),
                          Qt::LeftButton, type == QEvent::KeyPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(show(), &e);
        } else {
            QKeyEvent e(type, by == HoldBy::Space ? Qt::Key_Space : Qt::Key_Return, Qt::NoModifier, QString(), autoRepeat);
            QCoreApplication::sendEvent(show(), &e);
        }
    }
};

} // namespace

TEST_P(ShowHoldTest, TheWordShowsOnlyAfterAHoldLongEnough)
{
    const HoldCase& c = GetParam();
    startRound();
    settled();
    show()->setFocus();
    send(QEvent::KeyPress, c.by);
    // Rounding keeps floating-point error from costing a frame: 0.45 s gives 27 frames, 0.5 s
    // gives 30 and 0.55 s gives 33.
    const int n = int(std::lround(c.seconds * 60));
    for (int i = 0; i < n; ++i) {
        // A hold of 0.8 s runs 48 frames, so release and press pairs go out at i = 30, 32, up to
        // 46. They carry the auto-repeat flag, which sets them apart from the real release after
        // the loop.
        if (c.repeats && i >= 30 && i % 2 == 0) { // after half a second, 30 a second
            send(QEvent::KeyRelease, c.by, true);
            send(QEvent::KeyPress, c.by, true);
        }
        frames(1);
        // At i = 14 fifteen frames have passed, or 0.25 s, which is half of the 0.5 s hold that
        // fills the button. The tolerance of 0.05 is one and a half frames.
        if (i == 14 && c.seconds > 0.3) {
            EXPECT_NEAR(show()->progress(), 0.5, 0.05) << "the button fills as it is held";
        }
    }
    send(QEvent::KeyRelease, c.by);
    frames(2);
    EXPECT_EQ(stage(), c.reveals ? "learn" : "ready");
    if (c.reveals) EXPECT_EQ(text("ShowTheme", "ThemeText"), wordOf(1));
    else EXPECT_EQ(show()->progress(), 0) << "a hold let go too soon leaves the button empty";
}

// The mouse cases at 0.45 s and 0.5 s close in on the threshold from both sides, 27 frames against
// 30. The 2 s case checks that holding on goes no further than "learn". The names become test name
// suffixes, so they must be unique and plain alphanumeric.
INSTANTIATE_TEST_SUITE_P(Holds, ShowHoldTest,
                         ::testing::Values(HoldCase{"MouseTooShort", HoldBy::Mouse, 0.45, false, false},
                                           HoldCase{"MouseLongEnough", HoldBy::Mouse, 0.5, false, true},
                                           HoldCase{"MouseHeldOn", HoldBy::Mouse, 2.0, false, true},
                                           HoldCase{"SpaceTooShort", HoldBy::Space, 0.3, false, false},
                                           HoldCase{"EnterLongEnough", HoldBy::Enter, 0.55, false, true},
                                           HoldCase{"EnterRepeatingTooShort", HoldBy::Enter, 0.45, true, false},
                                           HoldCase{"SpaceRepeatingLongEnough", HoldBy::Space, 0.8, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Taps at any tempo are presses let go at once: none of them fills the button.
TEST_F(ShowHoldTest, TapsAtAnyTempoShowNothing)
{
    startRound();
    // Gaps are in frames, from none at all to a full second. Short ones would expose hold time
    // adding up across taps.
    for (int gap : {0, 3, 10, 27, 42, 60}) {
        settled();
        for (int i = 0; i < 3; ++i) {
            send(QEvent::KeyPress, HoldBy::Mouse);
            send(QEvent::KeyRelease, HoldBy::Mouse);
            frames(gap);
        }
        show()->setFocus();
        send(QEvent::KeyPress, HoldBy::Enter);
        send(QEvent::KeyRelease, HoldBy::Enter);
        // The extra frame lets at least one pass after the key tap even when the gap is 0.
        frames(gap + 1);
    }
    EXPECT_EQ(stage(), "ready");
}

// An accessibility tool's press is deliberate: it shows the word at once.
TEST_F(ShowHoldTest, TheAccessiblePressActionShowsTheWord)
{
    startRound();
    settled();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(show());
    ASSERT_TRUE(accessible && accessible->actionInterface());
    EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(accessible->text(QAccessible::Name), "見る（長押し）");
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is played as a short animated click on Qt's own timer.
    QElapsedTimer waited;
    waited.start();
    // Both kinds of time must move: processEvents() runs Qt's timer behind the animated click, and
    // frames(1) advances the game. The 3 s limit ends the wait if the word never shows, and the
    // check below then fails.
    while (stage() != "learn" && waited.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        frames(1);
    }
    EXPECT_EQ(stage(), "learn");
    EXPECT_EQ(text("ShowTheme", "ThemeText"), wordOf(1));
}
