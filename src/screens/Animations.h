#pragma once
// The open/close scaling of a panel, the black fade of a dim layer, and the binding that
// plays both whenever a dialog panel is shown.
#include <QPointer>

#include "engine/Component.h"

namespace ui {
class Image;
}

// Scales the panel that carries it (an image) about its centre. The panel starts at scale
// 0, invisible; Open/Close schedule the open and close steps one second later, the steps
// themselves ease the scale to 1 or to 0 in a fraction of a second and then report
// completion. IsClose reads "no animation running": false from Open until OnComplete.
class AppearAnimation : public engine::Component {
    Q_OBJECT
public:
    static constexpr double OpenSeconds = 0.22;
    static constexpr double CloseSeconds = 0.16;

    bool IsClose() const { return isClose; }

    void Open();
    void Close();
    void OpenAnimation();
    void CloseAnimation();
    void SetValue(float s);
    void OnComplete();
    bool IsComplete() const { return isClose; }

    float Value() const;

protected:
    void awake() override;
    void start() override;
    void onDisable() override;

private:
    engine::Routine Tween(float from, float to, double seconds, bool overshoot);
    void play(float to, double seconds, bool overshoot);
    ui::Image* image() const;

    bool isClose = true;
    engine::RoutineRef tween;
};

// Tints the panel's image black with a given opacity: the dim layer behind dialogs.
class FadeAnimation : public engine::Component {
    Q_OBJECT
public:
    // How dark the layer gets when faded in.
    static constexpr float DimAlpha = 0.6f;
    static constexpr double FadeSeconds = 0.2;

    void SetValue(float alpha);
    void FadeIn();
    void FadeOut();

    float Value() const;

protected:
    void onDisable() override;

private:
    engine::Routine Tween(float from, float to, double seconds);
    engine::RoutineRef tween;
};

// Layout binding of a dialog panel: each time the panel is shown, its dim layer fades in
// and its card scales open.
class ShowAnimation : public engine::Component {
    Q_OBJECT
protected:
    void onEnable() override;
};
