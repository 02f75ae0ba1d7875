#pragma once
#include "engine/Component.h"

// A panel that is laid out visible (so it can be seen and edited in the layout) and hides
// itself on its first frame; showing it later opens it.
class MenuDialog : public engine::Component {
    Q_OBJECT
public:
    // Until its first frame the panel is open only to be laid out: nobody sees it.
    bool LaidOutOnly() const { return !hidden; }

protected:
    void start() override;

private:
    bool hidden = false;
};
