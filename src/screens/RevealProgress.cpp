/*
 * Each readyShown from the view rewrites the progress labels and the ready card's accessible name.
 */
#include "RevealProgress.h"

#include "model/GameSettings.h"

void RevealProgress::awake()
{
    if (!view) return;
    connect(view, &ShowThemeView::readyShown, this, [this](int playerNo) {
        const QString progress = QStringLiteral("%1 / %2").arg(playerNo).arg(GameSettings::Instance()->PlayerNum());
        for (const auto& label : labels)
            if (label) label->setText(progress);
        // Looked up after the labels are set, so they show progress even without a player.
        const auto player = GameSettings::Instance()->GetPlayer(playerNo);
        if (card && player) card->setAccessibleName(QStringLiteral("%1さんの番（%2）").arg(player->Name(), progress));
    });
}
