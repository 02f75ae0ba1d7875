// Resources by path: templates copied into the scene and text assets (built in, or
// overridden for a run).
#include "Engine.h"

#include <QFile>

namespace engine {

namespace {
// Created on first use, so a registration made during static initialization elsewhere still finds
// a constructed table.
QHash<QString, Engine::TemplateBuilder>& templateRegistry()
{
    static QHash<QString, Engine::TemplateBuilder> r;
    return r;
}
} // namespace

// A second registration for the same path replaces the first builder.
void Engine::registerTemplate(const QString& path, TemplateBuilder builder) { templateRegistry().insert(path, std::move(builder)); }
bool Engine::hasTemplate(const QString& path) { return templateRegistry().contains(path); }

QWidget* Engine::instantiate(const QString& path, QWidget* parent)
{
    // An unknown path gives nullptr before any build has begun, so beginBuild and endBuild stay
    // paired.
    auto it = templateRegistry().constFind(path);
    if (it == templateRegistry().constEnd()) return nullptr;
    beginBuild();
    QWidget* copy = (*it)(parent);
    endBuild();
    return copy;
}

std::optional<QByteArray> Engine::loadText(const QString& path) const
{
    // An override wins even when its content is empty: the caller then gets an empty array, not
    // nullopt.
    if (auto it = textOverrides_.constFind(path); it != textOverrides_.constEnd()) return *it;
    return loadBuiltInText(path);
}

std::optional<QByteArray> Engine::loadBuiltInText(const QString& path)
{
    // The first file that opens wins, so a .csv hides a .json with the same base path.
    for (const char* ext : {"", ".csv", ".txt", ".json"}) {
        QFile f(QStringLiteral(":/assets/") + path + QLatin1String(ext));
        if (f.exists() && f.open(QIODevice::ReadOnly)) return f.readAll();
    }
    return std::nullopt;
}

void Engine::overrideText(const QString& path, QByteArray content) { textOverrides_.insert(path, std::move(content)); }

} // namespace engine
