// The rules of the game, opened from the settings screen.
#include "ScreenLayout.h"

#include <QLabel>
#include <QScrollArea>

#include "GameSceneLayout.h"
#include "engine/Engine.h"
#include "scenes/Dialogs.h"
#include "screens/HelpPresenter.h"
#include "screens/MenuDialog.h"
#include "screens/ui/Button.h"
#include "screens/ui/ModalLayer.h"
#include "screens/ui/Style.h"
#include "screens/ui/Text.h"

namespace layout {

using ui::button;
using ui::label;

void buildHelp(GameSceneRefs& refs, QAbstractButton* rulesButton)
{
    ui::ModalParts parts = ui::modal(refs.root, QStringLiteral("Help"));
    refs.help = parts.layer;
    QLabel* heading = label(parts.card, QStringLiteral("あそびかた"), "dialogCaption");
    heading->setAlignment(Qt::AlignCenter);
    parts.body->insertWidget(0, heading);
    QWidget* content = nullptr;
    QScrollArea* scroll = ui::contentScrollList(parts.card, &content, 10);
    scroll->setMinimumHeight(420);
    // What a newcomer needs: the steps, that nobody is told their role, who wins, and the
    // one rule of talking.
    const QStringList steps = {
        QStringLiteral("1. 人数と話し合いの時間を決めて「設定完了」。"),
        QStringLiteral("2. 画面に名前が出た人だけが「長押しで見る」を押し続けて、自分のお題を覚えます。"
                       "ほとんどの人は同じお題、ウルフだけが少し違うお題です。"
                       "自分がどちらなのかは、だれにも知らされません。"),
        QStringLiteral("3. 全員が見たら「ゲームスタート」。お題について話し合い、"
                       "自分と違うお題の人を探します。みんなの話とずれていたら、ウルフは自分かもしれません。"),
        QStringLiteral("4. 時間になったら、ウルフだと思う人をいっせいに指さします。"),
        QStringLiteral("5. 「結果を見る」で全員の役とお題がわかります。"
                       "ウルフを見つけられたら市民の勝ち、最後まで見つからなければウルフの勝ちです。"),
        QStringLiteral("コツ：お題そのものは言わないこと。ヒントはぼんやりと。"
                       "自分がウルフだと気づいたら、みんなに話を合わせて正体をかくしましょう。"),
    };
    for (const QString& s : steps) {
        QLabel* l = label(content, s, "caption");
        // Running text: lines filled to the width, not a column of short phrases.
        if (auto* text = qobject_cast<ui::Text*>(l)) text->setFullLines(true);
        ui::addToList(content, l);
    }
    parts.body->insertWidget(1, scroll, 1);
    auto* ok = named(button(parts.card, QStringLiteral("OK"), "primary"), "OKButton");
    parts.buttons->addWidget(ok);
    parts.layer->setDefaultButton(ok);
    parts.layer->setCancelButton(ok);
    auto* view = engine::addComponent<HelpView>(refs.help);
    engine::addComponent<HelpPresenter>(refs.help, refs.help, view);
    // The layout's own bindings: OK closes the panel, the settings screen's link opens it.
    QWidget* help = refs.help;
    QObject::connect(ok, &QAbstractButton::clicked, help, [help] { engine::setActive(help, false); });
    QObject::connect(rulesButton, &QAbstractButton::clicked, help, [help] { engine::setActive(help, true); });
    // Laid out open; it closes itself on the first frame.
    engine::setActive(help, true);
    engine::addComponent<MenuDialog>(help);
}

} // namespace layout
