#pragma once
#include <QString>

#include "engine/Component.h"

// The line under the talk's heading that says what the players look for. It names the
// number of wolves of this game, so that a group with two wolves does not stop at the first;
// with the automatic split the number is drawn in secret, and the line gives none away.
class TalkHint : public engine::Component {
    Q_OBJECT
public:
    static QString Text(int wolves, bool omakase);

protected:
    // The game's split is set before every talk (a new game, a retry, an extra talk).
    void onEnable() override;
};
