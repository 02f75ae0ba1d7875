#pragma once
// How the simulated ad network draws its ads over the app window: a full-window
// interstitial marked "広告" whose close button appears after a short delay, a rewarded
// video with a visible countdown that earns the reward when it ends and then offers its
// close button (closing it earlier earns nothing), and a small banner strip.
//
// Lives on the main thread; its public operations may be called from any thread (they are
// carried over to the main thread when needed).
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "SimulatedAdSdk.h"

class QLabel;
class QPushButton;
class QTimer;

namespace platform {

// One full-window ad on screen.
class AdOverlay : public QWidget {
    Q_OBJECT
public:
    AdOverlay(QWidget* host, AdKind kind, const AdNetworkSettings& settings);
    AdKind kind() const { return kind_; }
    // The video's reward has been earned (by its end or by the test driver).
    void rewardEarned();
    QPushButton* closeButton() const { return close_; }
    QPushButton* earlyCloseButton() const { return skip_; } // the video's; none for an interstitial

signals:
    void closeClicked();
    void videoEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void tick();
    void updateTexts();
    QString closeCountdown() const;

    AdKind kind_;
    bool manual_;
    int totalSeconds_;
    int secondsLeft_;
    bool earned_ = false;
    bool closable_ = false;
    int closeLeftMs_ = 0; // the interstitial's wait before it may be closed
    QLabel* status_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* skip_ = nullptr; // the video's early close
    QTimer* timer_ = nullptr;
};

class SimulatedAdViews : public QObject {
    Q_OBJECT
public:
    SimulatedAdViews(QWidget* host, SimulatedAdSdk& sdk, const AdNetworkSettings& settings);
    ~SimulatedAdViews() override;

    void showFullScreen(AdHandle ad, AdKind kind);
    void showBanner(AdHandle ad);
    void rewardEarned(AdHandle ad);
    void remove(AdHandle ad);

    AdOverlay* overlay(AdHandle ad) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class F>
    void onMainThread(F f);
    void layout();

    QPointer<QWidget> host_;
    SimulatedAdSdk& sdk_;
    const AdNetworkSettings settings_;
    QHash<AdHandle, QPointer<QWidget>> shown_; // overlays and banners by ad
};

} // namespace platform
