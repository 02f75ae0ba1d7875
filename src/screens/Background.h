#pragma once
// The picture behind every screen: the title picture on the title screen, the game picture
// everywhere else. Only the title presenter switches it.
#include <QtGlobal>

#include "engine/Component.h"

enum class BackgroundType : qint32 { Title = 0, Game = 1 };

class Background : public engine::Component {
    Q_OBJECT
public:
    void ChangeImage(BackgroundType type);
    // Which picture is shown now.
    BackgroundType Current() const { return current; }

private:
    BackgroundType current = BackgroundType::Title;
};
