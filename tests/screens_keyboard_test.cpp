// The game played with the keyboard alone: each screen puts the focus on its main button
// (the reveal's ready card on the card itself, whose show button takes a held key), Enter
// presses it, Tab moves on, and a dialog keeps the focus until it is answered.
#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <cmath>

#include "TestRun.h"
#include "engine/SettleGuard.h"
#include "engine/View.h"
#include "model/GameSettings.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/PlayerSettingPresenter.h"
#include "screens/ResultReveal.h"
#include "screens/ui/KeyboardTrap.h"
#include "screens/ui/Button.h"

namespace {

class KeyboardTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        screen.show(); // focus and show events need a shown window
        GameSceneTest::SetUp();
        QCoreApplication::processEvents();
    }
    QWidget* focused() { return screen.focusWidget(); }
    QString focusedCaption()
    {
        auto* b = qobject_cast<QAbstractButton*>(focused());
        return b ? b->text() : QStringLiteral("(none)");
    }
    // A key pressed by someone who has read what the screen shows: what appeared last has
    // settled.
    void key(int k)
    {
        frames(int(std::ceil(engine::SettleGuard::kSettleSeconds * 60)) + 1);
        QWidget* target = focused();
        ASSERT_TRUE(target) << "nothing has the focus";
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QPointer<QWidget> stillThere = target;
        if (stillThere) QCoreApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();
        frames(1);
    }
    // A key held down for `seconds` of frames, with no repeats.
    void holdKey(int k, double seconds)
    {
        frames(int(std::ceil(engine::SettleGuard::kSettleSeconds * 60)) + 1);
        QPointer<QWidget> target = focused();
        ASSERT_TRUE(target) << "nothing has the focus";
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        frames(int(std::ceil(seconds * 60)));
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        if (target) QCoreApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();
        frames(1);
    }
    QString focusedName() { return focused() ? focused()->objectName() : QStringLiteral("(none)"); }
};

} // namespace

TEST_F(KeyboardTest, FromTheTitleToTheTalkWithTheKeyboardAlone)
{
    EXPECT_EQ(focusedCaption(), "はじめる");
    key(Qt::Key_Return);
    EXPECT_EQ(screens(), QStringList{"GameSettings"});
    EXPECT_EQ(focusedCaption(), "設定完了");
    key(Qt::Key_Return);
    for (int seat = 1; seat <= 3; ++seat) {
        // The device has just been handed on: Enter on the card does nothing.
        EXPECT_EQ(focusedName(), "ReadyCard");
        key(Qt::Key_Return);
        EXPECT_EQ(focusedName(), "ReadyCard");
        key(Qt::Key_Tab);
        EXPECT_EQ(focusedCaption(), "長押しで見る");
        holdKey(seat == 2 ? Qt::Key_Space : Qt::Key_Enter, 0.55);
        EXPECT_EQ(focusedCaption(), "覚えた");
        key(Qt::Key_Space);
    }
    EXPECT_EQ(focusedCaption(), "ゲームスタート");
    key(Qt::Key_Return);
    EXPECT_EQ(screens(), QStringList{"Talk"});
    EXPECT_EQ(focusedCaption(), "ストップ");
}

TEST_F(KeyboardTest, TabMovesThroughTheShownControlsAndADialogKeepsTheFocus)
{
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedCaption(), "あそびかた");
    key(Qt::Key_Backtab);
    EXPECT_EQ(focusedCaption(), "はじめる");

    key(Qt::Key_Return);
    key(Qt::Key_Return); // the reveal
    key(Qt::Key_Tab);
    QWidget* before = focused();
    ASSERT_TRUE(before);
    tap("ShowTheme", "ChangeQuestiongButton");
    QCoreApplication::processEvents();
    EXPECT_EQ(focusedCaption(), "いいえ"); // the safe answer
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Tab);
        const QString c = focusedCaption();
        EXPECT_TRUE(c == "はい" || c == "いいえ") << c.toStdString();
    }
    key(Qt::Key_Escape); // means no
    EXPECT_FALSE(dialogOpen("ShowTheme"));
    EXPECT_EQ(screens(), QStringList{"ShowTheme"});
    EXPECT_EQ(focused(), before);
}

// While a layer covers the game (the rules here; an ad over it, as the ads' own layer does),
// a control below cannot be worked from the keyboard, even one that something below gives
// the focus to meanwhile (a screen coming up under an ad focuses its main button): the keys
// stay with the layer on top. Once the layers close, the control below that asked for the
// focus has it.
TEST_F(KeyboardTest, ALayerOverTheGameKeepsTheKeysFromWhatIsBelow)
{
    key(Qt::Key_Return);
    ASSERT_EQ(screens(), QStringList{"GameSettings"});
    auto* complete = qobject_cast<QAbstractButton*>(control("GameSettings", "SettingCompleteButton"));
    auto* rules = panel("GameSettings")->findChild<QAbstractButton*>(QStringLiteral("RulesButton"));
    ASSERT_TRUE(complete && rules);
    rules->click();
    frames(30);
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel("Help")->isVisible());
    EXPECT_EQ(focusedCaption(), "OK");

    auto pressOn = [&](QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();
        frames(1);
    };
    frames(int(std::ceil(engine::SettleGuard::kSettleSeconds * 60)) + 1);
    complete->setFocus(); // something below takes the focus
    QCoreApplication::processEvents();
    EXPECT_EQ(focusedCaption(), "OK");
    pressOn(complete); // a key that was on its way to it
    EXPECT_EQ(screens(), QStringList{"GameSettings"}) << "the reveal opened behind the rules";
    EXPECT_TRUE(panel("Help")->isVisible());

    // An ad over the rules: a layer of its own, with no button yet.
    auto* ad = new QWidget(e().sceneRoot());
    ad->setFocusPolicy(Qt::StrongFocus);
    new ui::KeyboardTrap(ad);
    ad->setGeometry(e().sceneRoot()->rect());
    ad->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), ad);
    pressOn(focused()->parentWidget()->findChild<QAbstractButton*>(QStringLiteral("OKButton")));
    EXPECT_TRUE(panel("Help")->isVisible()) << "the rules closed under the ad";
    ad->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(focusedCaption(), "OK"); // the rules hold the keys again

    key(Qt::Key_Return); // closes the rules
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel("Help")->isVisible());
    EXPECT_EQ(focused(), complete);
    delete ad;
}

// Every control a player can press on the way through a round is at least 48 pixels high
// (and wide), and has an accessible name.
TEST_F(KeyboardTest, ControlsAreLargeEnoughToTouchAndNamed)
{
    auto check = [&](const char* where) {
        QCoreApplication::processEvents();
        for (auto* b : screen.findChildren<QAbstractButton*>())
            if (b->isVisible()) {
                EXPECT_GE(b->height(), 48) << where << ": " << b->text().toStdString();
                EXPECT_GE(b->width(), 48) << where << ": " << b->text().toStdString();
                EXPECT_FALSE(b->accessibleName().isEmpty()) << where << ": " << b->text().toStdString();
            }
    };
    check("title");
    tap("Title", "StartButton");
    check("settings");
    tap("GameSettings", "NameSettingButton");
    check("names");
    tap("PlayerSetting", "OKButton");
    tap("GameSettings", "SettingCompleteButton");
    check("ready");
    tap("ShowTheme", "ShowButton");
    check("learn");
    tap("ShowTheme", "ChangeQuestiongButton");
    frames(30);
    check("reveal dialog");
    answer("ShowTheme", false);
    tap("ShowTheme", "LearnButton");
    revealAll();
    frames(1);
    check("talk");
    tap("Talk", "StopButton");
    check("talk stopped");
    tap("Talk", "TalkFinishButton");
    check("wolf selection");
    tap("SelectWolf", "OKButton");
    check("result");
}

// Japanese players confirm a converted name with Enter: the input method takes the Enter
// that commits, and the next one must go on to the next name, never to a control that
// erases the name just typed.
TEST_F(KeyboardTest, EnterAfterAnInputMethodCommitGoesOnToTheNextName)
{
    tap("Title", "StartButton");
    tap("GameSettings", "NameSettingButton");
    QList<QLineEdit*> fields;
    for (engine::View* v : rows("PlayerSetting")) fields << qobject_cast<InputNameFieldView*>(v)->NameInputField();
    ASSERT_EQ(fields.size(), 3);
    auto composeAndCommit = [&](const QString& reading, const QString& word) {
        for (const QString& preedit : {reading, word}) { // typed, then converted with Space
            QInputMethodEvent composing(preedit, {});
            QCoreApplication::sendEvent(focused(), &composing);
        }
        QInputMethodEvent committed;
        committed.setCommitString(word);
        QCoreApplication::sendEvent(focused(), &committed);
    };
    fields[0]->setFocus();
    composeAndCommit("たろう", "太郎");
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), fields[1]);
    key(Qt::Key_Return); // an empty name: on again
    EXPECT_EQ(focused(), fields[2]);
    composeAndCommit("はなこ", "花子");
    key(Qt::Key_Return);
    EXPECT_EQ(focusedCaption(), "OK");
    EXPECT_EQ(fields[0]->text(), "太郎");
    key(Qt::Key_Return);
    EXPECT_EQ(screens(), QStringList{"GameSettings"});
    EXPECT_EQ(GameSettings::Instance()->players[0]->Name(), "太郎");
    EXPECT_EQ(GameSettings::Instance()->players[1]->Name(), "プレイヤー2");
    EXPECT_EQ(GameSettings::Instance()->players[2]->Name(), "花子");
}

// Tab from a name goes to the next name, from the last to OK, and only then through the
// rows' resets: Tab and then Enter, at any name, never erases one.
TEST_F(KeyboardTest, TabGoesFromNameToNameAndReachesTheResetsAfterOK)
{
    tap("Title", "StartButton");
    tap("GameSettings", "NameSettingButton");
    QList<InputNameFieldView*> row;
    for (engine::View* v : rows("PlayerSetting")) row << qobject_cast<InputNameFieldView*>(v);
    ASSERT_EQ(row.size(), 3);
    for (auto* r : row) r->NameInputField()->setText(QStringLiteral("なまえ"));
    row[0]->NameInputField()->setFocus();
    const QList<QWidget*> expected = {row[1]->NameInputField(), row[2]->NameInputField(), qobject_cast<QWidget*>(control("PlayerSetting", "OKButton")),
                                      row[0]->ResetButton(), row[1]->ResetButton(), row[2]->ResetButton()};
    for (QWidget* next : expected) {
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), next) << (focused() ? focused()->objectName().toStdString() : "none");
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row[i]->NameInputField()->text(), "なまえ") << "Tab alone erases nothing";

    // Backwards from OK: the last name, not a reset.
    qobject_cast<QWidget*>(control("PlayerSetting", "OKButton"))->setFocus();
    key(Qt::Key_Backtab);
    EXPECT_EQ(focused(), row[2]->NameInputField());

    // Tab then Enter from every name: the names stay.
    for (int i = 0; i < 2; ++i) {
        row[i]->NameInputField()->setFocus();
        key(Qt::Key_Tab);
        key(Qt::Key_Return);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row[i]->NameInputField()->text(), "なまえ") << i;
    EXPECT_EQ(screens(), QStringList{"PlayerSetting"});
}

// The result takes a deliberate act to leave: the keyboard starts on its list, Enter there
// shows every row at once (as a tap does) and leaves nothing, and OK and retry take no key
// for a second, dimmed, before they do.
TEST_F(KeyboardTest, TheResultStartsOnItsListAndItsWaysOutWaitASecond)
{
    startRound();
    revealAll();
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    EXPECT_EQ(focusedName(), "WolfCard") << "a second Enter after the end of the talk shows no result";
    tap("SelectWolf", "OKButton");
    ASSERT_EQ(screens(), QStringList{"Result"});
    auto* reveal = engine::getComponentInChildren<ResultReveal>(panel("Result"));
    ASSERT_TRUE(reveal && reveal->IsPlaying());
    auto* retry = qobject_cast<QAbstractButton*>(control("Result", "RetryButton"));
    auto* ok = qobject_cast<QAbstractButton*>(control("Result", "OKButton"));
    EXPECT_TRUE(ui::isIdle(retry) && ui::isIdle(ok));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(focused(), &enter);
    EXPECT_FALSE(reveal->IsPlaying()) << "Enter shows every row at once";
    EXPECT_EQ(screens(), QStringList{"Result"});
    EXPECT_TRUE(qobject_cast<QScrollArea*>(focused())) << focusedName().toStdString();

    // Half a second in, a key on retry is held back; after the second it acts.
    retry->setFocus();
    frames(30);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(retry, &press);
    EXPECT_EQ(screens(), QStringList{"Result"});
    EXPECT_TRUE(ui::isIdle(retry));
    frames(31);
    EXPECT_FALSE(ui::isIdle(retry) || ui::isIdle(ok));
    QCoreApplication::sendEvent(retry, &press);
    EXPECT_EQ(screens(), QStringList{"ShowTheme"});
}

// A word the input method commits belongs to whatever covers the game as a key does: one on
// its way to a name field under a layer (an ad that came up while the player typed) is not
// written into the name. Once the layer closes the field takes words again.
TEST_F(KeyboardTest, AnInputMethodCommitDoesNotReachAFieldUnderALayer)
{
    tap("Title", "StartButton");
    tap("GameSettings", "NameSettingButton");
    QLineEdit* field = qobject_cast<InputNameFieldView*>(rows("PlayerSetting").front())->NameInputField();
    field->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(focused(), field);
    auto commit = [&](const QString& word) {
        QInputMethodEvent composing(word, {});
        QCoreApplication::sendEvent(field, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(word);
        QCoreApplication::sendEvent(field, &committed);
        QCoreApplication::processEvents();
    };

    auto* layer = new QWidget(e().sceneRoot());
    layer->setFocusPolicy(Qt::StrongFocus);
    new ui::KeyboardTrap(layer);
    layer->setGeometry(e().sceneRoot()->rect());
    layer->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), layer);
    commit(QStringLiteral("太郎"));
    EXPECT_EQ(field->text(), QString()) << "the word went into the field under the layer";
    EXPECT_NE(focused(), field);

    layer->hide();
    QCoreApplication::processEvents();
    ASSERT_EQ(focused(), field);
    commit(QStringLiteral("花子"));
    EXPECT_EQ(field->text(), QStringLiteral("花子"));
    delete layer;
}
