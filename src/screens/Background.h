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
    // Each picture made (or waited for) only when first shown.
    Background(std::function<QPixmap()> titleSource, std::function<QPixmap()> gameSource)
        : title{std::move(titleSource), {}}, game{std::move(gameSource), {}}
    {
    }

    void ChangeImage(BackgroundType type);
    // Which picture is shown now.
    BackgroundType Current() const { return current; }

private:
    struct Picture {
        std::function<QPixmap()> source;
        QPixmap made;
        const QPixmap& get()
        {
            if (made.isNull() && source) made = source();
            return made;
        }
    };
    Picture title;
    Picture game;
    BackgroundType current = BackgroundType::Title;
};
