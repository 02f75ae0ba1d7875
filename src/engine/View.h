#pragma once
// A screen's view: owns references to its controls and names each by its accessor, so that
// tools (the test driver, accessibility) can reach a control as "Panel.Accessor".
#include <QList>
#include <QPair>
#include <QString>

#include "Component.h"

namespace engine {

class View : public Component {
    Q_OBJECT
public:
    // Accessor name and control, in the view's field order.
    virtual QList<QPair<QString, QObject*>> controls() const = 0;

    QObject* control(const QString& accessor) const
    {
        for (const auto& [name, object] : controls())
            if (name == accessor) return object;
        return nullptr;
    }
};

} // namespace engine
