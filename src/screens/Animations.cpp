#include "Animations.h"

#include <QEasingCurve>
#include <algorithm>

#include "engine/Engine.h"
#include "screens/MenuDialog.h"
#include "screens/ui/Image.h"
#include "screens/ui/ModalLayer.h"

// ---------------------------------------------------------------- AppearAnimation

ui::Image* AppearAnimation::image() const { return qobject_cast<ui::Image*>(object()); }

void AppearAnimation::awake() { isClose = true; }

void AppearAnimation::start() { SetValue(0.0f); }

void AppearAnimation::onDisable() { tween.stop(); }

// The flag drops at once, not when the delayed step starts, so IsClose already reads false during
// the wait.
void AppearAnimation::Open()
{
    isClose = false;
    invoke([this] { OpenAnimation(); }, 1.0);
}

void AppearAnimation::Close()
{
    invoke([this] { CloseAnimation(); }, 1.0);
}

void AppearAnimation::OpenAnimation() { play(1.0f, OpenSeconds, true); }
void AppearAnimation::CloseAnimation() { play(0.0f, CloseSeconds, false); }

void AppearAnimation::SetValue(float s)
{
    if (auto* img = image()) img->setScale(s);
}

float AppearAnimation::Value() const { return image() ? image()->scale() : 0.0f; }

void AppearAnimation::OnComplete() { isClose = true; }

// Starts from the present scale, so a panel caught half open closes from there without a jump.
void AppearAnimation::play(float to, double seconds, bool overshoot)
{
    tween.stop();
    tween = startRoutine(Tween(Value(), to, seconds, overshoot));
}

engine::Routine AppearAnimation::Tween(float from, float to, double seconds, bool overshoot)
{
    // A slight overshoot makes a dialog "pop" open; closing just accelerates away.
    QEasingCurve curve(overshoot ? QEasingCurve::OutBack : QEasingCurve::InCubic);
    if (overshoot) curve.setOvershoot(1.2);
    double t = 0;
    // The steps between the ends tell the panel it is moving: it draws its picture once for
    // all of them.
    auto step = [this](float s) {
        if (auto* img = image()) img->setScale(s, true);
    };
    step(from);
    while (t < seconds) {
        co_await engine::nextFrame();
        // Progress follows elapsed time, not a frame count: at 16 ms a frame, the 0.22 s opening
        // takes 14 steps. The cap at 1.0 below keeps a late last frame from running past the end
        // of the curve.
        t += engine::Engine::instance().deltaTime();
        const double k = curve.valueForProgress(std::min(1.0, t / seconds));
        step(float(from + (to - from) * k));
    }
    // Lands exactly on the target and, being set without the moving flag, marks the end of the
    // motion.
    SetValue(to);
    OnComplete();
}

// ---------------------------------------------------------------- FadeAnimation

void FadeAnimation::SetValue(float alpha)
{
    if (auto* img = qobject_cast<ui::Image*>(object())) img->setColor(QColor::fromRgbF(0, 0, 0, std::clamp(alpha, 0.0f, 1.0f)));
}

float FadeAnimation::Value() const
{
    auto* img = qobject_cast<ui::Image*>(object());
    return img ? float(img->color().alphaF()) : 0.0f;
}

void FadeAnimation::onDisable() { tween.stop(); }

void FadeAnimation::FadeIn()
{
    // Fading in starts from clear each time, while FadeOut starts from whatever opacity the layer
    // has.
    tween.stop();
    tween = startRoutine(Tween(0.0f, DimAlpha, FadeSeconds));
}

void FadeAnimation::FadeOut()
{
    tween.stop();
    tween = startRoutine(Tween(Value(), 0.0f, FadeSeconds));
}

engine::Routine FadeAnimation::Tween(float from, float to, double seconds)
{
    double t = 0;
    SetValue(from);
    while (t < seconds) {
        co_await engine::nextFrame();
        t += engine::Engine::instance().deltaTime();
        // OutQuad is quick at first: halfway through the time it gives 0.75, so a fade in to 0.6
        // already stands at 0.45.
        const double k = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(std::min(1.0, t / seconds));
        SetValue(float(from + (to - from) * k));
    }
    SetValue(to);
}

// ---------------------------------------------------------------- ShowAnimation

void ShowAnimation::onEnable()
{
    AppearAnimation* appear = nullptr;
    for (QObject* child : object()->children())
        if ((appear = engine::getComponentInChildren<AppearAnimation>(child))) break;
    if (appear) appear->SetValue(0.0f);
    // A dialog laid out open (the rules, built ahead behind the title) closes itself on its
    // first frame: it opens for nobody, so neither what lies below nor its card is pictured
    // for it (megabytes for a moment, four times as many at a density of 2). Until then it
    // stays as it starts, invisible. The window is still drawn once, as the picture drew it,
    // but into a single pixel: the labels that fit their text do so as they paint, and the
    // result's wolf names have been measured after that drawing (without it a long list of
    // them comes out a pixel short in the small-window check).
    if (auto* menu = getComponent<MenuDialog>(); menu && menu->isLaidOutOpen()) {
        if (auto* w = qobject_cast<QWidget*>(object()); w && w->isVisible()) engine::drawOutOfSight(w->window());
        if (auto* fade = getComponent<FadeAnimation>()) fade->FadeIn();
        return;
    }
    // With the card hidden, what lies below is drawn once: each step of the fade and of the
    // card then costs only that picture, the dim and the card.
    if (auto* layer = qobject_cast<ui::ModalLayer*>(object())) layer->freezeBelow();
    if (auto* fade = getComponent<FadeAnimation>()) fade->FadeIn();
    if (appear) appear->OpenAnimation();
}
