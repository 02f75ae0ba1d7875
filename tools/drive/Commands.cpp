/*
 * Keeps the tables that the static Command, ScreenHook, Option and LaunchHook objects fill as they
 * are constructed, and that the driver reads back through the registry functions. Hooks and option
 * specs are appended, so they come out in registration order, while commands are keyed by name. An
 * Option holds only its name and looks its value up at each call, so until setOptionValue has run
 * for it, isSet answers false and value is empty.
 */
#include "Commands.h"

#include <QHash>
#include <QMap>

namespace drive {
namespace {

// Function-local statics: the registration objects of other files may run first.
QMap<QString, Handler>& commands()
{
    static QMap<QString, Handler> table;
    return table;
}
QList<std::function<QList<Overlay>(Session&)>>& screenHooks()
{
    static QList<std::function<QList<Overlay>(Session&)>> hooks;
    return hooks;
}
QList<LaunchPhases>& launchPhases()
{
    static QList<LaunchPhases> hooks;
    return hooks;
}
QList<registry::OptionSpec>& optionSpecs()
{
    static QList<registry::OptionSpec> specs;
    return specs;
}
QHash<QString, QString>& optionValues()
{
    static QHash<QString, QString> values;
    return values;
}

} // namespace

Command::Command(const QString& name, Handler handler)
{
    // A duplicate name stops a debug build here; where asserts are compiled out, insert replaces
    // the earlier handler.
    Q_ASSERT(!commands().contains(name));
    commands().insert(name, std::move(handler));
}

ScreenHook::ScreenHook(std::function<QList<Overlay>(Session&)> openOverlays) { screenHooks().append(std::move(openOverlays)); }

Option::Option(const QString& name, const QString& valueName, const QString& description) : name_(name)
{
    optionSpecs().append({name, valueName, description});
}
bool Option::isSet() const { return optionValues().contains(name_); }
QString Option::value() const { return optionValues().value(name_); }

LaunchHook::LaunchHook(LaunchPhases phases) { launchPhases().append(std::move(phases)); }

namespace registry {

// The result points into the table itself, and nullptr means an unknown name.
const Handler* find(const QString& name)
{
    auto it = commands().constFind(name);
    return it == commands().constEnd() ? nullptr : &*it;
}

QStringList commandNames() { return commands().keys(); }

QList<Overlay> openOverlays(Session& session)
{
    QList<Overlay> open;
    for (const auto& hook : screenHooks()) open += hook(session);
    return open;
}

QList<LaunchPhases> launchHooks() { return launchPhases(); }
QList<OptionSpec> options() { return optionSpecs(); }
void setOptionValue(const QString& name, const QString& value) { optionValues().insert(name, value); }

} // namespace registry
} // namespace drive
