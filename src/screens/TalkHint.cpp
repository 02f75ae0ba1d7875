/*
 * Chooses one of three hint sentences from the current game settings and puts it on the label
 * whenever the component is enabled.
 */
#include "TalkHint.h"

#include <QLabel>

#include "model/GameSettings.h"

QString TalkHint::Text(int wolves, bool omakase)
{
    // Tested before the count, so even a drawn 1 stays out of the text.
    if (omakase) return QStringLiteral("お題について話して、\n違うお題の「ウルフ」を探そう。");
    if (wolves == 1) return QStringLiteral("お題について話して、\nひとりだけ違うお題の「ウルフ」を探そう。");
    return QStringLiteral("お題について話して、\n違うお題の「ウルフ」%1人を探そう。").arg(wolves);
}

void TalkHint::onEnable()
{
    auto* label = qobject_cast<QLabel*>(object());
    const GameSettings* settings = GameSettings::Instance();
    if (label) label->setText(Text(settings->MinorityPlayerNum(), settings->Omakase()));
}
