#pragma once
#include "engine/Component.h"

// The debug menu: its close button hides it.
class DebugMenu : public engine::Component {
    Q_OBJECT
public:
    void OnCloseButton();
};
