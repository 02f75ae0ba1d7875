#include "SimulatedAdViews.h"

#include <QAccessible>

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "screens/ui/KeyboardTrap.h"
#include "screens/ui/Style.h"

namespace platform {
namespace {

const char* kCloseStyle = "QPushButton { background: rgba(255,255,255,0.92); color: #222; border: none; border-radius: 22px;"
                          " font-size: 22px; font-weight: bold; min-width: 44px; min-height: 44px; padding: 0 14px; }"
                          "QPushButton:focus { background: #ffd86b; }";

// The "広告" mark in the top-left corner of every ad.
void paintAdMark(QPainter& p, const QPoint& at)
{
    QFont f = p.font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    const QRect box(at, QSize(44, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd8, 0x3b));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(QColor(0x22, 0x22, 0x22));
    p.drawText(box, Qt::AlignCenter, QStringLiteral("広告"));
}

// A made-up advertiser's creative.
void paintCreative(QPainter& p, const QRect& area, bool video, double phase)
{
    QLinearGradient g(area.topLeft(), area.bottomRight());
    g.setColorAt(0, QColor(0x12, 0x5d, 0x98));
    g.setColorAt(1, QColor(0x3c, 0xc9, 0xa8));
    QPainterPath card;
    card.addRoundedRect(area, 18, 18);
    p.fillPath(card, g);

    // A few drifting circles, so a video looks like it plays.
    p.save();
    p.setClipPath(card);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const double t = phase + i * 1.3;
        const QPointF c(area.left() + area.width() * (0.15 + 0.7 * (0.5 + 0.5 * std::sin(t * 0.7 + i))),
                        area.top() + area.height() * (0.2 + 0.5 * (0.5 + 0.5 * std::cos(t * 0.5 + i * 2))));
        p.setBrush(QColor(255, 255, 255, 28 + i * 6));
        p.drawEllipse(c, 40.0 + i * 14, 40.0 + i * 14);
    }
    p.restore();

    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    const QRect text = area.adjusted(24, area.height() / 3, -24, 0);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               video ? QStringLiteral("サンプル動画広告") : QStringLiteral("サンプル広告"));
    f.setPixelSize(17);
    f.setBold(false);
    p.setFont(f);
    p.drawText(text.adjusted(0, 56, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("これは開発用の模擬広告です。\n実際の広告は表示されません。"));
}

} // namespace

// ---------------------------------------------------------------- AdOverlay

AdOverlay::AdOverlay(QWidget* host, AdKind kind, const AdNetworkSettings& settings)
    : QWidget(host), kind_(kind), manual_(settings.manual), totalSeconds_(std::max(1, int(std::ceil(settings.videoSeconds)))),
      secondsLeft_(totalSeconds_)
{
    setObjectName(kind == AdKind::Rewarded ? QStringLiteral("Ad.Reward") : QStringLiteral("Ad.Interstitial"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("広告"));
    setProperty("accessibleRole", int(QAccessible::Dialog)); // over the game, as a dialog is
    // The app below gets no keys while the ad covers it, even a screen that comes up under
    // it and focuses its button; that button has the focus once the ad closes.
    new ui::KeyboardTrap(this);
    // The game's typeface, as the screens below have: the window the ad covers has the
    // system's font, from which its words came out of another typeface and opened the
    // system's whole CJK collections, megabytes of them resident for a few words.
    setFont(ui::font(20));

    close_ = new QPushButton(QStringLiteral("×"), this);
    close_->setAccessibleName(QStringLiteral("閉じる"));
    close_->setStyleSheet(QLatin1String(kCloseStyle));
    connect(close_, &QPushButton::clicked, this, &AdOverlay::closeClicked);

    status_ = new QLabel(this);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    status_->setStyleSheet(QStringLiteral("color: white; font-size: 18px;"));

    if (kind == AdKind::Rewarded) {
        close_->setText(QStringLiteral("閉じる"));
        close_->hide();
        skip_ = new QPushButton(QStringLiteral("×"), this);
        skip_->setAccessibleName(QStringLiteral("動画を閉じる（報酬なし）"));
        skip_->setToolTip(QStringLiteral("今閉じると報酬はもらえません"));
        skip_->setStyleSheet(QLatin1String(kCloseStyle));
        connect(skip_, &QPushButton::clicked, this, &AdOverlay::closeClicked);
    } else {
        closable_ = manual_ || settings.closeDelaySeconds <= 0;
        closeLeftMs_ = closable_ ? 0 : int(std::ceil(settings.closeDelaySeconds * 1000));
        close_->setVisible(closable_);
    }

    if (!manual_ && (kind == AdKind::Rewarded || !closable_)) {
        timer_ = new QTimer(this);
        timer_->setSingleShot(kind != AdKind::Rewarded);
        // The interstitial counts down in whole seconds, the first step taking the fraction.
        timer_->setInterval(kind == AdKind::Rewarded ? 1000 : (closeLeftMs_ - 1) % 1000 + 1);
        connect(timer_, &QTimer::timeout, this, &AdOverlay::tick);
        timer_->start();
    }
    // A video's creative moves while it plays; the interstitial's is a still picture, and
    // only its countdown is drawn again, once a second.
    if (!manual_ && kind == AdKind::Rewarded) {
        auto* repaint = new QTimer(this);
        connect(repaint, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        repaint->start(50);
    }

    setGeometry(host->rect());
    updateTexts();
}

void AdOverlay::tick()
{
    if (kind_ != AdKind::Rewarded) {
        closeLeftMs_ -= timer_->interval();
        if (closeLeftMs_ > 0) {
            timer_->start(1000);
            status_->setText(closeCountdown());
            return;
        }
        closable_ = true;
        close_->show();
        close_->setFocus();
        status_->clear();
        return;
    }
    if (earned_) return;
    if (--secondsLeft_ <= 0) {
        timer_->stop();
        emit videoEnded(); // the SDK reports the reward and calls rewardEarned()
        return;
    }
    updateTexts();
}

void AdOverlay::rewardEarned()
{
    earned_ = true;
    if (timer_) timer_->stop();
    if (skip_) skip_->hide();
    close_->show();
    close_->setFocus();
    updateTexts();
}

void AdOverlay::updateTexts()
{
    const int w = width();
    const int h = height();
    close_->adjustSize();
    if (kind_ == AdKind::Rewarded) {
        if (earned_)
            status_->setText(QStringLiteral("報酬を獲得しました"));
        else if (manual_)
            status_->setText(QStringLiteral("動画を再生中…"));
        else
            status_->setText(QStringLiteral("あと %1 秒で報酬を獲得").arg(secondsLeft_));
        skip_->adjustSize();
        skip_->move(w - skip_->width() - 16, 16);
        close_->move((w - close_->width()) / 2, h - close_->height() - 40);
    } else {
        status_->setText(closable_ ? QString() : closeCountdown());
        close_->move(w - close_->width() - 16, 16);
    }
    status_->setGeometry(16, h - 150, w - 32, 48);
    update();
}

QString AdOverlay::closeCountdown() const
{
    return QStringLiteral("あと %1 秒で閉じられます").arg((closeLeftMs_ + 999) / 1000);
}

void AdOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x0c, 0x0c, 0x12));
    const QRect creative = rect().adjusted(24, 72, -24, -190);
    const double phase = kind_ == AdKind::Rewarded ? QTime::currentTime().msecsSinceStartOfDay() / 1000.0 : 0.0;
    paintCreative(p, creative, kind_ == AdKind::Rewarded, phase);
    paintAdMark(p, QPoint(16, 16));
    if (kind_ == AdKind::Rewarded && !manual_) {
        // How much of the video has played, under the creative.
        const QRect bar(creative.left(), creative.bottom() + 12, creative.width(), 6);
        p.fillRect(bar, QColor(255, 255, 255, 40));
        const double played = earned_ ? 1.0 : double(totalSeconds_ - secondsLeft_) / totalSeconds_;
        p.fillRect(QRect(bar.topLeft(), QSize(int(bar.width() * played), bar.height())), QColor(0xff, 0xd8, 0x3b));
    }
}

void AdOverlay::resizeEvent(QResizeEvent*) { updateTexts(); }

void AdOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); } // nothing reaches the app below

void AdOverlay::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button, as Space does; the app below gets no keys.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focused && focused->isVisible()) focused->click();
    event->accept();
}

bool AdOverlay::focusNextPrevChild(bool next)
{
    // Tab stays among the ad's own buttons.
    QWidget* w = focusWidget();
    QList<QWidget*> order;
    for (QWidget* b : {static_cast<QWidget*>(skip_), static_cast<QWidget*>(close_)})
        if (b && b->isVisible()) order.append(b);
    if (order.isEmpty()) return true;
    const int at = int(order.indexOf(w));
    const int n = int(order.size());
    order[((at < 0 ? 0 : at + (next ? 1 : -1)) % n + n) % n]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// ---------------------------------------------------------------- SimulatedAdViews

SimulatedAdViews::SimulatedAdViews(QWidget* host, SimulatedAdSdk& sdk, const AdNetworkSettings& settings)
    : host_(host), sdk_(sdk), settings_(settings)
{
    host->installEventFilter(this);
}

SimulatedAdViews::~SimulatedAdViews()
{
    if (host_) host_->removeEventFilter(this);
    for (const auto& w : std::as_const(shown_)) delete w.data();
}

template <class F>
void SimulatedAdViews::onMainThread(F f)
{
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void SimulatedAdViews::showFullScreen(AdHandle ad, AdKind kind)
{
    onMainThread([this, ad, kind] {
        if (!host_) return;
        auto* overlay = new AdOverlay(host_, kind, settings_);
        connect(overlay, &AdOverlay::closeClicked, this, [this] { sdk_.closeShown(); });
        connect(overlay, &AdOverlay::videoEnded, this, [this] { sdk_.earnReward(); });
        shown_.insert(ad, overlay);
        overlay->show();
        overlay->raise();
        overlay->setFocus();
    });
}

void SimulatedAdViews::rewardEarned(AdHandle ad)
{
    onMainThread([this, ad] {
        if (AdOverlay* o = overlay(ad)) o->rewardEarned();
    });
}

void SimulatedAdViews::showBanner(AdHandle ad)
{
    onMainThread([this, ad] {
        if (!host_ || shown_.contains(ad)) return;
        // A full-window layer that only the strip itself covers, so the app stays usable.
        auto* layer = new QWidget(host_);
        layer->setObjectName(QStringLiteral("Ad.Banner"));
        layer->setFont(ui::font(13)); // the game's typeface, as the overlays have
        auto* strip = new QLabel(QStringLiteral("広告  サンプルバナー ― 開発用の模擬広告です"), layer);
        strip->setObjectName(QStringLiteral("strip"));
        strip->setAlignment(Qt::AlignCenter);
        strip->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #125d98, stop:1 #3cc9a8);"
                                            " color: white; font-size: 13px; border-top: 1px solid rgba(0,0,0,0.3);"));
        strip->setAccessibleName(QStringLiteral("広告バナー"));
        shown_.insert(ad, layer);
        layout();
        layer->show();
        layer->raise();
    });
}

void SimulatedAdViews::remove(AdHandle ad)
{
    onMainThread([this, ad] {
        if (QPointer<QWidget> w = shown_.take(ad)) {
            // Off the screen at once; deleted once control is back in the event loop.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
    });
}

AdOverlay* SimulatedAdViews::overlay(AdHandle ad) const { return qobject_cast<AdOverlay*>(shown_.value(ad).data()); }

void SimulatedAdViews::layout()
{
    if (!host_) return;
    const QRect all = host_->rect();
    for (const auto& w : std::as_const(shown_)) {
        if (!w) continue;
        w->setGeometry(all);
        if (auto* strip = w->findChild<QLabel*>(QStringLiteral("strip"))) {
            // The standard banner is 320x50; the strip spans the width at the bottom.
            const QRect band(0, all.height() - 50, all.width(), 50);
            strip->setGeometry(band);
            w->setMask(QRegion(band));
        }
        if (auto* o = qobject_cast<AdOverlay*>(w.data())) o->raise();
    }
}

bool SimulatedAdViews::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_ && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        QTimer::singleShot(0, this, [this] { layout(); }); // after the host has placed its own children
    return QObject::eventFilter(watched, event);
}

} // namespace platform
