#include "Background.h"

#include "screens/ui/Image.h"

void Background::ChangeImage(BackgroundType type)
{
    auto* image = qobject_cast<ui::Image*>(object());
    if (!image) return;
    Picture* picture = type == BackgroundType::Game ? &game : type == BackgroundType::Title ? &title : nullptr;
    if (!picture) return;
    image->setPicture(picture->get());
    current = type;
}
