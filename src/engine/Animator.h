#pragma once
#include <QHash>
#include <QString>
#include <vector>

#include "Component.h"

namespace engine {

// Just enough of an animation controller to wait on: each layer plays one named state for
// a length of time; the normalised time goes from 0 at its start to 1 after one play.
class Animator : public Component {
    Q_OBJECT
public:
    void play(const QString& state, double lengthSeconds, int layer = 0);
    int currentStateHash(int layer) const;
    double normalizedTime(int layer) const;
    static int stateHash(const QString& state);

protected:
    void update() override;

private:
    struct Layer {
        int hash = 0;
        double length = 0;
        double elapsed = 0;
    };
    Layer* layer(int index);
    std::vector<Layer> layers_;
};

} // namespace engine
