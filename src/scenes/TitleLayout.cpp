// The title screen: the name of the game, start, the rules, the two offers and the privacy policy.
#include "ScreenLayout.h"

#include <QBoxLayout>

#include "GameSceneLayout.h"
#include "screens/TitlePresenter.h"
#include "screens/ui/Button.h"
#include "screens/ui/Style.h"
#include "screens/ui/FitLabel.h"

namespace layout {

using ui::button;

// Fills `refs.title` and `refs.privacyPolicyButton` as it builds, so it has to run before the
// sound bindings, which read `refs.title` without a null check.
TitleView* buildTitle(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.title = screenPanel(refs, QStringLiteral("Title"), &v, &p, 14);
    v->setContentsMargins(36, 40, 36, 18);

    // With the top margin of 40 this keeps 190 px above the logo; the mute switch is later placed
    // in that corner, outside this layout.
    v->addSpacing(150);
    auto* logo = new ui::FitLabel(QStringLiteral("Oddword"), 68, 30, p);
    logo->setProperty("role", "logo");
    logo->setFont(ui::font(68, true));
    // The text's own width is ignored, so a narrow window shrinks the type instead of being forced
    // wider; the fixed height keeps the rows below from shifting.
    logo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    logo->setFixedHeight(96);
    v->addWidget(logo);
    auto* tagline = new ui::FitLabel(QStringLiteral("ひとりだけ、お題がちがう。\nみんなで遊ぶ ことばの人狼ゲーム"), 21, 14, p);
    tagline->setProperty("role", "tagline");
    tagline->setFont(ui::font(21));
    tagline->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    tagline->setFixedHeight(72);
    v->addWidget(tagline);
    v->addStretch(3);

    named(bigButton(p, v, QStringLiteral("はじめる"), "primary", 72, refs.title), "StartButton");
    v->addSpacing(6);
    v->addWidget(named(button(p, QStringLiteral("あそびかた"), "secondary"), "HelpButton"));
    auto* offers = new QHBoxLayout;
    offers->setSpacing(12);
    auto* addQuestion = named(button(p, QStringLiteral("お題を追加"), "secondary"), "AddQuestionButton");
    auto* deleteAd = named(button(p, QStringLiteral("広告を消す"), "secondary"), "DeleteAdButton");
    offers->addWidget(addQuestion);
    offers->addWidget(deleteAd);
    v->addLayout(offers);
    // Spare height is split 3 to 1 with the stretch above the start button: 200 px gives 150 there
    // and 50 here.
    v->addStretch(1);
    auto* privacy = button(p, QStringLiteral("プライバシーポリシー"), "quiet");
    privacy->setObjectName(QStringLiteral("PrivacyPolicyButton"));
    v->addWidget(privacy, 0, Qt::AlignHCenter);
    refs.privacyPolicyButton = privacy;

    // The view sits on the panel itself, where the sound bindings' `control()` looks for it.
    return engine::addComponent<TitleView>(refs.title);
}

} // namespace layout
