#include "Background.h"

#include "ui/Widgets.h"

void Background::ChangeImage(BackgroundType type)
{
    auto* image = qobject_cast<ui::Image*>(object());
    if (!image) return;
    if (type == BackgroundType::Game) {
        if (game.isNull() && gameSource) game = gameSource();
        image->setPicture(game);
        current = type;
    } else if (type == BackgroundType::Title) {
        if (title.isNull() && titleSource) title = titleSource();
        image->setPicture(title);
        current = type;
    }
}
