// The wolf selection: the players point at their suspect together, away from the device.
#include "ScreenLayout.h"

#include <QBoxLayout>

#include "GameSceneLayout.h"
#include "scenes/Dialogs.h"
#include "screens/SelectWolfPresenter.h"
#include "screens/ui/Button.h"
#include "screens/ui/Style.h"
#include "screens/ui/FitLabel.h"
#include "screens/ui/Glyph.h"
#include "screens/ui/Image.h"

namespace layout {


SelectWolfView* buildSelectWolf(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.selectWolf = screenPanel(refs, QStringLiteral("SelectWolf"), &v, &p, 16);
    headingRow(p, v, QStringLiteral("話し合い終了"));
    v->addStretch(1);
    QBoxLayout* cv = nullptr;
    ui::Image* c = glyphCard(p, v, ui::Glyph::Kind::Moon, 96, &cv);
    hideWhenShort(p, c->findChild<ui::Glyph*>(), 800);
    auto* who = new ui::FitLabel(QStringLiteral("ウルフは誰？"), 52, 26, c);
    who->setProperty("role", "word");
    who->setFont(ui::font(52, true));
    who->setMinimumHeight(76);
    who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    cv->addWidget(who);
    // The two ways on lie in the middle, where the talk had its dial: the talk's buttons
    // (the minutes, stop and resume, the end of the talk under the heading) are all
    // elsewhere, so a second press on any of them, or one made as the time ran out, finds
    // neither the result nor another talk (see the rule in ScreenLayout.h).
    named(bigButton(p, v, QStringLiteral("結果を見る"), "primary", 64), "OKButton");
    // The keyboard starts on the card, where Enter does nothing: a second Enter after the
    // end of the talk must not show the result before the players have pointed. Tab goes
    // on to the result.
    c->setObjectName(QStringLiteral("WolfCard"));
    c->setFocusPolicy(Qt::TabFocus);
    c->setAccessibleName(QStringLiteral("ウルフは誰？"));
    ui::focusOnShow(refs.selectWolf, c);
    named(bigButton(p, v, QStringLiteral("延長"), "secondary", 48, nullptr, QStringLiteral("延長（もう一度話し合う）")), "ExtraButton");
    // Where the talk had its minute buttons and stop: only words.
    auto* band = new QWidget(p);
    band->setObjectName(QStringLiteral("TalkButtonsBand"));
    band->setFixedHeight(kTalkButtonsBand);
    auto* bl = new QVBoxLayout(band);
    bl->setContentsMargins(0, 8, 0, 0);
    centred(band, bl, QStringLiteral("「せーの」で、ウルフだと思う人を\nみんなでいっせいに指さしてください。"), "body");
    bl->addStretch(1);
    v->addWidget(band);
    return engine::addComponent<SelectWolfView>(refs.selectWolf);
}

} // namespace layout
