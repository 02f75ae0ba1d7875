#pragma once
// Small services of the application frame: the scene fade, template loading, the holder of
// the background and debug objects, the debug switches and menu, named-child lookup and a
// wait on an animation state.
#include <QImage>
#include <QString>
#include <QVector3D>

#include "engine/SingletonComponent.h"
#include "engine/Animator.h"

// Fades the screen to black, loads a scene and fades back.
class FadeSceneManager : public SingletonComponent<FadeSceneManager> {
    Q_OBJECT
public:
    void LoadLevel(const QString& scene, float interval);

    float FadeAlpha() const { return fadeAlpha; }
    bool IsFading() const { return isFading; }
    const QImage& BlackTexture() const { return blackTexture; }

protected:
    void awake() override;
    void onGui(QPainter& painter, const QSize& size) override;

private:
    engine::Routine PrepareBlackTexture();
    engine::Routine TransScene(QString scene, float interval);

    QImage blackTexture;
    float fadeAlpha = 0.0f;
    bool isFading = false;
};

// Loads template objects from the built-in resources and copies them into the scene.
class ResourceManager : public SingletonComponent<ResourceManager> {
    Q_OBJECT
public:
    // A template path, or empty when there is no such resource.
    QString LoadTemplate(const QString& templatePath);
    QWidget* InstantiateFromTemplate(const QString& templatePath, QVector3D position, QWidget* parent = nullptr);
};

class UIManager : public SingletonComponent<UIManager> {
    Q_OBJECT
public:
    QObject* Background = nullptr;
    QObject* DebugButton = nullptr;
    QObject* DebugMenu = nullptr;
};

class DebugManager : public SingletonComponent<DebugManager> {
    Q_OBJECT
public:
    bool IsAdOff = false;
    bool Debug() const { return debug; }
    void SetDebug(bool value) { debug = value; }

protected:
    void awake() override { IsAdOff = false; }

private:
    bool debug = false;
};

class DebugMenu : public engine::Component {
    Q_OBJECT
public:
    void OnCloseButton();
};

class SceneObjectHelper {
public:
    // The child of `parent` with that name (a path of names joined by '/'), or none; none
    // when there is no parent.
    static QObject* FindSceneObject(QObject* parent, const QString& name);
};

// Keeps a routine waiting while the captured animation state is still playing its first run.
class WaitForAnimation : public engine::YieldInstruction {
public:
    WaitForAnimation() = default;
    WaitForAnimation(engine::Animator* animator, int layerNo);
    void Init(engine::Animator* animator, int layerNo, int hash);
    bool keepWaiting() const override;

private:
    QPointer<engine::Animator> m_animator;
    int m_lastStateHash = 0;
    int m_layerNo = 0;
};
