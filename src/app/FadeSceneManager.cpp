#include "FadeSceneManager.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "engine/Engine.h"

void FadeSceneManager::awake()
{
    if (Instance() != this) {
        engine::destroy(this);
        return;
    }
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
