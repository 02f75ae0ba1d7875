/*
 * Runs the scene fade, copies templates into the scene, finds children by path and lets routines
 * wait on an animation. The fade routine sets fadeAlpha and isFading and asks for a repaint; onGui
 * then turns the two into a black sheet over the screen.
 */
#include "FrameServices.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

// ---------------------------------------------------------------- FadeSceneManager

void FadeSceneManager::awake()
{
    if (Instance() != this) {
        engine::destroy(this);
        return;
    }
    // TransScene runs on this component and goes on after loadSceneNow, so the object has to
    // survive the change of scene: a component's routines end with it.
    engine::Engine::instance().dontDestroyOnLoad(object());
    setDrawsOverlay(true);
    startRoutine(PrepareBlackTexture());
}

engine::Routine FadeSceneManager::PrepareBlackTexture()
{
    blackTexture = QImage(32, 32, QImage::Format_RGB888);
    blackTexture.fill(Qt::black);
    co_await engine::endOfFrame();
    // Only the tint matters when drawing; the pixels come from the screen's corner so the
    // texture is a real picture of the right kind.
    if (QWidget* screen = engine::Engine::instance().screen()) {
        const QImage grabbed = screen->grab(QRect(0, 0, 32, 32)).toImage().convertToFormat(QImage::Format_RGB888);
        if (!grabbed.isNull()) blackTexture = grabbed.copy(0, 0, 32, 32);
    }
    blackTexture.setPixelColor(0, 0, Qt::white);
}

void FadeSceneManager::LoadLevel(const QString& scene, float interval) { startRoutine(TransScene(scene, interval)); }

// The scene name is taken by value because the coroutine can outlive the caller's string. With
// interval 0.5 and frames of 0.25 s, fadeAlpha goes 0, 0.5, 1, the scene loads, then it goes 1,
// 0.5, 0.
engine::Routine FadeSceneManager::TransScene(QString scene, float interval)
{
    auto& e = engine::Engine::instance();
    isFading = true;
    float t = 0;
    while (t <= interval) {
        fadeAlpha = std::clamp(t / interval, 0.0f, 1.0f);
        requestOverlayRepaint();
        t += float(e.deltaTime());
        co_await engine::nextFrame();
    }
    e.loadSceneNow(scene);
    t = 0;
    while (t <= interval) {
        fadeAlpha = 1.0f - std::clamp(t / interval, 0.0f, 1.0f);
        requestOverlayRepaint();
        t += float(e.deltaTime());
        co_await engine::nextFrame();
    }
    isFading = false;
    // With isFading off, this last repaint has onGui draw nothing, which clears the sheet.
    requestOverlayRepaint();
}

void FadeSceneManager::onGui(QPainter& painter, const QSize& size)
{
    if (!isFading) return;
    // The black tint makes the overlay solid black at the fade's opacity, whatever the
    // texture holds.
    painter.setOpacity(fadeAlpha);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
}

// ---------------------------------------------------------------- ResourceManager

QString ResourceManager::LoadTemplate(const QString& templatePath)
{
    return engine::Engine::hasTemplate(templatePath) ? templatePath : QString();
}

QWidget* ResourceManager::InstantiateFromTemplate(const QString& templatePath, QVector3D position, QWidget* parent)
{
    if (LoadTemplate(templatePath).isEmpty()) return nullptr;
    QWidget* copy = engine::Engine::instance().instantiate(templatePath, parent);
    // Fractions are cut off and z is ignored: (12.7, 5.2, 9) moves the copy to (12, 5).
    if (copy) copy->move(int(position.x()), int(position.y()));
    return copy;
}

// ---------------------------------------------------------------- debug menu, lookup

void DebugMenu::OnCloseButton()
{
    if (auto* ui = UIManager::Instance()) engine::setActive(ui->DebugMenu, false);
}

// Each part is matched against direct children, and the first match is kept with no going back.
// Empty parts are skipped, so "/A//B" equals "A/B"; an empty name finds none.
QObject* SceneObjectHelper::FindSceneObject(QObject* parent, const QString& name)
{
    if (!parent) return nullptr;
    QObject* at = parent;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QObject* next = nullptr;
        for (QObject* child : at->children())
            if (child->objectName() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == parent ? nullptr : at;
}

// ---------------------------------------------------------------- WaitForAnimation

WaitForAnimation::WaitForAnimation(engine::Animator* animator, int layerNo)
    : m_animator(animator), m_lastStateHash(animator ? animator->currentStateHash(layerNo) : 0), m_layerNo(layerNo)
{
}

void WaitForAnimation::Init(engine::Animator* animator, int layerNo, int hash)
{
    m_animator = animator;
    m_layerNo = layerNo;
    m_lastStateHash = hash;
}

// The wait ends when the layer changes state, when the animator is gone, or after one play: 0.5 s
// into a 2 s state is 0.25 and waits, 2 s is 1 and ends.
bool WaitForAnimation::keepWaiting() const
{
    if (!m_animator) return false;
    return m_animator->currentStateHash(m_layerNo) == m_lastStateHash && m_animator->normalizedTime(m_layerNo) < 1.0;
}
