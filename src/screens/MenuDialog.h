#pragma once
#include "engine/Component.h"

// A panel that is laid out visible (so it can be seen and edited in the layout) and hides
// itself on its first frame; showing it later opens it.
class MenuDialog : public engine::Component {
    Q_OBJECT
public:
    // Still as laid out: visible, and hidden at its first frame before anyone sees it.
    bool isLaidOutOpen() const { return !hasStarted(); }

protected:
    void start() override;
};
