#pragma once
// The picture behind every screen: the title picture on the title screen, the game picture
// everywhere else. Only the title presenter switches it.
#include <QPixmap>
#include <functional>

#include "engine/Component.h"

enum class BackgroundType : qint32 { Title = 0, Game = 1 };

class Background : public engine::Component {
    Q_OBJECT
public:
    Background(QPixmap title, QPixmap game) : title(std::move(title)), game(std::move(game)) {}
    // Each picture made (or waited for) only when first shown.
    Background(std::function<QPixmap()> titleSource, std::function<QPixmap()> gameSource)
        : titleSource(std::move(titleSource)), gameSource(std::move(gameSource))
    {
    }

    void ChangeImage(BackgroundType type);
    // Which picture is shown now.
    BackgroundType Current() const { return current; }

private:
    QPixmap title;
    QPixmap game;
    std::function<QPixmap()> titleSource;
    std::function<QPixmap()> gameSource;
    BackgroundType current = BackgroundType::Title;
};
