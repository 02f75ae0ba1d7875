// The wolf selection: the players point at their suspect together, away from the device.
#include "ScreenLayout.h"

#include <QBoxLayout>

#include "GameSceneLayout.h"
#include "screens/SelectWolfPresenter.h"
#include "screens/ui/Style.h"
#include "screens/ui/Widgets.h"

namespace layout {

// The controls are built first and the view component is added last, on the finished panel.
// "OKButton" is also the name bindPanelSounds asks this view for, so renaming the button here
// silently drops its "decide" sound.
SelectWolfView* buildSelectWolf(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.selectWolf = screenPanel(refs, QStringLiteral("SelectWolf"), &v, &p, 16);
    headingRow(p, v, QStringLiteral("話し合い終了"));
    // This stretch and the equal one after the card share the spare height, so the card floats
    // midway between heading and buttons.
    v->addStretch(1);
    QBoxLayout* cv = nullptr;
    ui::Image* c = glyphCard(p, v, ui::Glyph::Kind::Moon, 110, &cv);
    auto* who = new ui::FitLabel(QStringLiteral("ウルフは誰？"), 52, 26, c);
    who->setProperty("role", "word");
    who->setFont(ui::font(52, true));
    who->setMinimumHeight(76);
    // Ignored lets the layout set the width, whatever the text would ask for.
    who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    cv->addWidget(who);
    centred(c, cv, QStringLiteral("「せーの」で、ウルフだと思う人を\nみんなでいっせいに指さしてください。"), "caption");
    v->addStretch(1);
    named(bigButton(p, v, QStringLiteral("結果を見る"), "primary", 76, refs.selectWolf), "OKButton");
    named(bigButton(p, v, QStringLiteral("延長"), "secondary", 48, nullptr, QStringLiteral("延長（もう一度話し合う）")), "ExtraButton");
    return engine::addComponent<SelectWolfView>(refs.selectWolf);
}

} // namespace layout
