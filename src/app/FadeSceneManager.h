/*
 * Runs a scene change as a routine that raises fadeAlpha to 1, loads the scene, then lowers it
 * again, while onGui paints black at that opacity.
 */
#pragma once
#include <QImage>
#include <QString>

#include "engine/SingletonComponent.h"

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
    // The name is held by value, since the routine outlives the LoadLevel call.
    engine::Routine TransScene(QString scene, float interval);

    QImage blackTexture;
    float fadeAlpha = 0.0f;
    bool isFading = false;
};
