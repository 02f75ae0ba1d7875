#pragma once
#include "engine/Component.h"

// A panel that is laid out visible (so it can be seen and edited in the layout) and hides
// itself on its first frame; showing it later opens it.
class MenuDialog : public engine::Component {
    Q_OBJECT
protected:
    void start() override;
};
