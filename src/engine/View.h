#pragma once
// A screen's view: holds its screen's controls and exposes each through a read-only accessor.
// The accessors are the one list of the controls: each is declared Q_INVOKABLE and returns
// get<Type>(its own name); when the view is attached to its object, it finds below that
// object the one control the layout named after each accessor. A control the layout lacks,
// names twice or makes of another type fails the scene's build, instead of reading as null
// at the first tap. Tools (the test driver, accessibility) reach a control as
// "Panel.Accessor".
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include "Component.h"

namespace engine {

class View : public Component {
    Q_OBJECT
public:
    // Accessor name and control, in the order the accessors are declared.
    virtual QList<QPair<QString, QObject*>> controls() const;

    // The control of that accessor, or null when the view has none of that name.
    QObject* control(const QString& accessor) const;

protected:
    // What an accessor returns: the control found for it (its type was checked then).
    template <class T>
    T* get(QStringView accessor) const
    {
        return static_cast<T*>(found(accessor));
    }

    void attached() override;

private:
    QObject* found(QStringView accessor) const;

    struct Found {
        QString accessor;
        QPointer<QObject> control;
    };
    QList<Found> found_;
};

} // namespace engine
