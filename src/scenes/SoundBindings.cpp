// The game scene's sound: the manager with its clips, the music of each screen, the
// effects of the controls and the mute switch. The presenters know nothing of sound; all
// of it is bound here, as a layout would.
#include <QAbstractButton>
#include <QEvent>

#include "GameSceneLayout.h"
#include "engine/Engine.h"
#include "engine/View.h"
#include "services/Audio.h"
#include "screens/Dialog.h"
#include "screens/TalkPresenter.h"
#include "screens/ui/Button.h"
#include "screens/ui/Style.h"
#include "sound/SoundComponents.h"
#include "sound/SoundManager.h"

namespace {

const char* const kMusic[] = {"title", "game"};
const char* const kEffects[] = {"tap", "decide", "cancel", "reveal", "timeup", "tick", "sting"};

QAbstractButton* control(QWidget* panel, const char* accessor)
{
    auto* view = engine::getComponent<engine::View>(panel);
    return view ? qobject_cast<QAbstractButton*>(view->control(QString::fromLatin1(accessor))) : nullptr;
}

// Keeps a small widget in the top-left corner of its parent, outside the parent's layout
// (the title's moon takes the other corner).
class TopLeftCorner : public QObject {
public:
    TopLeftCorner(QWidget* widget, int margin) : QObject(widget), widget_(widget), margin_(margin)
    {
        widget->parentWidget()->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) place();
        return false;
    }

private:
    void place()
    {
        widget_->adjustSize();
        widget_->move(margin_, margin_);
        widget_->raise();
    }
    QWidget* widget_;
    int margin_;
};

} // namespace

void bindPanelSounds(GameSceneRefs& refs, QWidget* panel)
{
    // Controls with an effect of their own: going on, going back, seeing the word. Bound as
    // the screen is built, before its presenter wires the same buttons.
    struct Click {
        QWidget* panel;
        const char* accessor;
        const char* se;
    };
    const Click clicks[] = {
        {refs.gameSettings, "SettingCompleteButton", "decide"},
        {refs.gameSettings, "BackTitleButton", "cancel"},
        {refs.playerSetting, "OKButton", "decide"},
        {refs.showTheme, "ShowButton", "reveal"},
        {refs.showTheme, "GameStartButton", "decide"},
        {refs.showTheme, "CancelGameStartButton", "cancel"},
        {refs.talk, "TalkFinishButton", "decide"},
        {refs.selectWolf, "OKButton", "decide"},
        {refs.result, "RetryButton", "decide"},
    };
    for (const Click& c : clicks)
        if (c.panel == panel)
            if (QAbstractButton* b = control(c.panel, c.accessor)) bindClickSound(b, QString::fromLatin1(c.se), ClickSoundKind::Own);
    for (Dialog* dialog : panel->findChildren<Dialog*>()) {
        bindClickSound(dialog->YesButton(), QStringLiteral("decide"), ClickSoundKind::Own);
        bindClickSound(dialog->NoButton(), QStringLiteral("cancel"), ClickSoundKind::Own);
    }
    // A screen's own mute switch (the same stored setting as the title's).
    for (QAbstractButton* mute : panel->findChildren<QAbstractButton*>(QStringLiteral("MuteButton")))
        engine::addComponent<MuteSwitch>(mute, mute);
    // Every other button of the screen taps.
    for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
        if (b->objectName() != QLatin1String("MuteButton")) bindClickSound(b, QStringLiteral("tap"));
}

void bindTitleClickSounds(GameSceneRefs& refs)
{
    // Bound before the title's presenter wires its buttons, so each effect starts before
    // what the button does (going on changes the music).
    bindClickSound(control(refs.title, "StartButton"), QStringLiteral("decide"), ClickSoundKind::Own);
    for (QAbstractButton* b : refs.title->findChildren<QAbstractButton*>()) bindClickSound(b, QStringLiteral("tap"));
}

void bindSounds(GameSceneRefs& refs)
{
    // The manager first: the bindings below reach it as soon as the scene wakes.
    QObject* holder = engine::createObject(QStringLiteral("SoundManager"), refs.root);
    auto* sound = engine::addComponent<SoundManager>(holder);
    for (const char* name : kMusic) sound->BGMList.append(platform::AudioClip::load(QString::fromLatin1(name)));
    for (const char* name : kEffects) sound->SEList.append(platform::AudioClip::load(QString::fromLatin1(name)));
    sound->MaxSE = 10;

    // The mute switch, in the title's top-left corner.
    QWidget* titleContent = refs.title->findChild<QWidget*>(QStringLiteral("Content"));
    auto* mute = ui::button(titleContent ? titleContent : refs.title, QStringLiteral("♪ オン"), "quiet");
    mute->setObjectName(QStringLiteral("MuteButton"));
    new TopLeftCorner(mute, 10);
    engine::addComponent<MuteSwitch>(mute, mute);

    // Music: the title's while the title shows, the game's through a game. (The ad offers
    // are reached from the title and keep its music.)
    engine::addComponent<PlayBGMOnEnable>(refs.title, QStringLiteral("title"));
    for (QWidget* screen : {refs.gameSettings, refs.playerSetting, refs.showTheme, refs.talk, refs.selectWolf, refs.result})
        engine::addComponent<PlayBGMOnEnable>(screen, QStringLiteral("game"));

    // The talk ran out by itself (rather than being ended by the players): the wolf
    // selection comes up with no talk time left.
    QPointer<QWidget> talkPanel = refs.talk;
    engine::addComponent<PlaySEOnEnable>(refs.selectWolf, QStringLiteral("timeup"), [talkPanel] {
        auto* talk = talkPanel ? engine::getComponent<TalkPresenter>(talkPanel) : nullptr;
        return talk && talk->TalkTime() <= 0;
    });
    // The screens bind their own controls as they are built (bindPanelSounds); here the
    // dialogs of the other subsystems.
    for (Dialog* dialog : refs.root->findChildren<Dialog*>()) {
        bindClickSound(dialog->YesButton(), QStringLiteral("decide"), ClickSoundKind::Own);
        bindClickSound(dialog->NoButton(), QStringLiteral("cancel"), ClickSoundKind::Own);
    }
    // Every other button taps.
    engine::addComponent<ClickSounds>(refs.root, QStringLiteral("tap"));
}
