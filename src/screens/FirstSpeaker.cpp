/*
 * Each time the view signals gameStartShown, draws a player number and writes that player's name
 * to the label.
 */
#include "FirstSpeaker.h"

#include "engine/Random.h"
#include "model/GameSettings.h"

void FirstSpeaker::awake()
{
    // Without a view nothing is connected and playerNo stays 0.
    if (!view) return;
    connect(view, &ShowThemeView::gameStartShown, this, [this] {
        auto* settings = GameSettings::Instance();
        playerNo = engine::Random::range(1, settings->PlayerNum() + 1);
        const auto player = settings->GetPlayer(playerNo);
        if (name) name->setText(player ? player->Name() : QString());
    });
}
