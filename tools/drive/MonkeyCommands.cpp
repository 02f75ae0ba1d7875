// Commands for random play (the monkey test): what a player could touch right now, and
// the facts about the players that must hold after every step.
#include <QAbstractButton>
#include <QLineEdit>
#include <QSet>

#include "Commands.h"
#include "Scene.h"
#include "engine/Engine.h"
#include "engine/View.h"
#include "model/GameSettings.h"
#include "screens/Dialog.h"

namespace {

void addReachable(drive::Session& s, QObject* control, const QString& path, QStringList& out)
{
    QString kind;
    if (qobject_cast<QAbstractButton*>(control))
        kind = QStringLiteral("tap:");
    else if (qobject_cast<QLineEdit*>(control))
        kind = QStringLiteral("type:");
    else
        return;
    try {
        drive::checkReachable(s, control, path);
    } catch (const drive::Error&) {
        return;
    }
    out.append(kind + path);
}

void addViewControls(drive::Session& s, const engine::View* view, const QString& prefix, QStringList& out)
{
    if (!view) return;
    for (const auto& [name, control] : view->controls())
        if (control) addReachable(s, control, prefix + QLatin1Char('.') + name, out);
}

// The buttons and fields under `root` that no view lists but a player can press all the
// same (the title's mute switch): each by its object name, where that name finds it.
void addNamedControls(drive::Session& s, QObject* root, const QString& prefix, QStringList& out, QSet<QObject*>& listed)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (listed.contains(w) || w->objectName().isEmpty()) continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w)) continue;
        const QString path = prefix + QLatin1Char('.') + w->objectName();
        try {
            if (drive::resolve(s, path) != w) continue;
        } catch (const drive::Error&) {
            continue;
        }
        listed.insert(w);
        addReachable(s, w, path, out);
    }
}

// The controls the views list, so that no control is offered twice.
void viewControlsBelow(QObject* root, QSet<QObject*>& listed)
{
    QList<engine::View*> views = root->findChildren<engine::View*>();
    if (auto* own = engine::getComponent<engine::View>(root)) views.append(own);
    for (const engine::View* view : views)
        for (const auto& entry : view->controls())
            if (entry.second) listed.insert(entry.second);
}

// `controls`: every button, toggle and input field a player could reach now, as
// "tap:Panel.Control", "tap:Panel.3.Control" or "type:Panel.3.Control", space-separated.
drive::Command controls("controls", [](drive::Session& s, const QString&) -> QString {
    QStringList out;
    for (const QString& panel : drive::panelNames()) {
        QObject* p = drive::findNamed(s, panel);
        if (!p || !engine::isActiveInHierarchy(p)) continue;
        addViewControls(s, engine::getComponent<engine::View>(p), panel, out);
        const QList<QObject*> rows = drive::rowsOf(p);
        for (int i = 0; i < rows.size(); ++i)
            addViewControls(s, engine::getComponent<engine::View>(rows[i]), panel + QLatin1Char('.') + QString::number(i + 1), out);
        QSet<QObject*> listed;
        viewControlsBelow(p, listed);
        addNamedControls(s, p, panel, out, listed);
    }
    for (const drive::Overlay& o : drive::openOverlays(s)) {
        if (!o.root) continue;
        if (auto* dialog = engine::getComponent<Dialog>(o.root)) {
            addReachable(s, dialog->YesButton(), o.name + QStringLiteral(".Yes"), out);
            addReachable(s, dialog->NoButton(), o.name + QStringLiteral(".No"), out);
        } else {
            addViewControls(s, engine::getComponentInChildren<engine::View>(o.root), o.name, out);
        }
    }
    return out.join(QLatin1Char(' '));
});

// `model`: the settings' player counts and the players list, for invariant checks.
drive::Command model("model", [](drive::Session&, const QString&) -> QString {
    auto* settings = GameSettings::Instance();
    if (!settings) throw drive::Error(QStringLiteral("no game settings"));
    QStringList seats;
    QString roles; // W for a wolf, C for a citizen, seat by seat: what the draws gave
    int wolves = 0;
    for (const auto& p : settings->players) {
        seats.append(QString::number(p->No()));
        const bool wolf = p->PlayerType() == GameSettings::PlayerType::Minority;
        wolves += wolf;
        roles += QLatin1Char(wolf ? 'W' : 'C');
    }
    return QStringLiteral("players=%1 minority=%2 majority=%3 seats=%4 wolfEntries=%5 roles=%6")
        .arg(settings->PlayerNum())
        .arg(settings->MinorityPlayerNum())
        .arg(settings->MajorityPlayerNum())
        .arg(seats.join(QLatin1Char(',')))
        .arg(wolves)
        .arg(roles);
});

} // namespace
