#pragma once
// Base of the components of which the app keeps exactly one, reached through Instance().
// The lookup: none once the app quits; the cached component if it is alive; otherwise the
// first one found in the loaded scenes (several found: that first one, as they are);
// otherwise a new object "<Class> (singleton)" that survives scene loads.

#include <QPointer>
#include <mutex>

#include "engine/Component.h"

template <class T>
class SingletonComponent : public engine::Component {
public:
    static T* Instance()
    {
        registerRunReset();
        if (applicationIsQuitting) return nullptr;
        if (instance && !instance->isDestroyed()) return instance;
        if (!engine::Engine::exists()) return nullptr;
        auto& e = engine::Engine::instance();
        setInstance(e.template findComponent<T>());
        if (e.template countComponents<T>() >= 2) return instance;
        if (!instance) {
            std::lock_guard<std::mutex> lock(syncObj);
            QObject* object = engine::createObject(className() + QStringLiteral(" (singleton)"));
            T* created = engine::addComponent<T>(object);
            // The creation hook may already have looked the instance up and cached it.
            setInstance(created);
            e.dontDestroyOnLoad(object);
        }
        return instance;
    }

    // Forgets the cached instance; the component stays in the scene.
    void Destroy() { setInstance(nullptr); }

    static QString className()
    {
        QString name = QString::fromLatin1(T::staticMetaObject.className());
        const int colons = name.lastIndexOf(QLatin1String("::"));
        return colons < 0 ? name : name.mid(colons + 2);
    }

protected:
    SingletonComponent()
    {
        registerRunReset();
        // Any destruction of a component of this type clears the cache, even of one that
        // was not the cached instance; the next lookup searches again.
        QObject::connect(this, &engine::Component::destroying, [] { setInstance(nullptr); });
        QObject::connect(this, &engine::Component::quitting, [] { applicationIsQuitting = true; });
    }

private:
    static void setInstance(T* value) { instance = value; }
    static void registerRunReset()
    {
        static const bool registered = [] {
            engine::Engine::onRunEnd([] {
                instance = nullptr;
                applicationIsQuitting = false;
            });
            return true;
        }();
        (void)registered;
    }

    static inline QPointer<T> instance;
    static inline std::mutex syncObj;
    static inline bool applicationIsQuitting = false;
};
