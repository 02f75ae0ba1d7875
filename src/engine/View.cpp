/*
 * Binds a view's accessors to the controls of its layout by name when the view is attached. Qt's
 * meta-object data supplies the accessor names and return types, one walk of the object tree
 * gathers the candidates, and an accessor left without exactly one match of its type makes
 * attaching throw. Later lookups read the resulting list, whose weak pointers turn null once a
 * control is destroyed.
 */
#include "View.h"

#include <QHash>
#include <QMetaMethod>
#include <QSet>
#include <stdexcept>

#include "Engine.h"

namespace engine {
namespace {

// The objects below `root` (and `root` itself) that carry one of `names`, leaving out the
// subtrees of other views (a list's rows): their controls are theirs, not this view's.
void collectNamed(QObject* object, const QObject* root, const QSet<QString>& names, QMultiHash<QString, QObject*>& into)
{
    // A nested view's own object is left out along with its children, so a row named like an
    // accessor is no duplicate. The root is exempt because this view sits on it.
    if (object != root && getComponent<View>(object)) return;
    if (names.contains(object->objectName())) into.insert(object->objectName(), object);
    for (QObject* child : object->children())
        if (!qobject_cast<Component*>(child)) collectNamed(child, root, names, into);
}

std::string describe(const View& view, const QString& rest)
{
    const QObject* on = view.object();
    return (QString::fromLatin1(view.metaObject()->className()) + QStringLiteral(" on ")
            + (on ? on->objectName() : QStringLiteral("nothing")) + QStringLiteral(": ") + rest)
        .toStdString();
}

} // namespace

QList<QPair<QString, QObject*>> View::controls() const
{
    QList<QPair<QString, QObject*>> list;
    list.reserve(found_.size());
    for (const Found& f : found_) list.append({f.accessor, f.control.data()});
    return list;
}

QObject* View::control(const QString& accessor) const
{
    // Goes through the virtual controls(), so a subclass that overrides it, as HouseAdView does,
    // is searched by its own list.
    for (const auto& [name, object] : controls())
        if (name == accessor) return object;
    return nullptr;
}

QObject* View::found(QStringView accessor) const
{
    for (const Found& f : found_)
        if (f.accessor == accessor) return f.control.data();
    // Also reached when an accessor is called before attached() has filled the list. A control
    // destroyed since then returns null above instead of throwing.
    throw std::logic_error(describe(*this, QStringLiteral("no accessor ") + accessor.toString()));
}

void View::attached()
{
    // The accessors: the subclasses' invokable methods without arguments that return a
    // pointer to an object, in the order they are declared.
    struct Accessor {
        QString name;
        const QMetaObject* type;
    };
    QList<Accessor> accessors;
    QSet<QString> names;
    const QMetaObject* meta = metaObject();
    // Starting at View's own method count skips everything inherited up to View; base classes come
    // first in the index, so their accessors precede a subclass's.
    for (int i = staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Method || method.parameterCount() != 0) continue;
        const QMetaType returned = method.returnMetaType();
        if (!(returned.flags() & QMetaType::PointerToQObject)) continue;
        accessors.append({QString::fromLatin1(method.name()), returned.metaObject()});
        names.insert(accessors.last().name);
    }

    QMultiHash<QString, QObject*> named;
    if (object()) collectNamed(object(), object(), names, named);
    for (const Accessor& a : accessors) {
        const QList<QObject*> candidates = named.values(a.name);
        if (candidates.isEmpty())
            throw std::logic_error(describe(*this, QStringLiteral("the layout has no control named ") + a.name));
        if (candidates.size() > 1)
            throw std::logic_error(describe(*this, QStringLiteral("the layout names %1 controls %2").arg(candidates.size()).arg(a.name)));
        QObject* control = candidates.first();
        // inherits() accepts subclasses: a QPushButton satisfies an accessor returning
        // QAbstractButton*. The unchecked static_cast in get() depends on this test.
        if (a.type && !control->metaObject()->inherits(a.type))
            throw std::logic_error(describe(*this, QStringLiteral("%1 is a %2, not a %3")
                                                       .arg(a.name, QLatin1String(control->metaObject()->className()),
                                                            QLatin1String(a.type->className()))));
        found_.append({a.name, control});
    }
}

} // namespace engine
