/*
 * Draws and runs an on/off switch with a wrapping caption. A mouse click, or the keyboard through
 * click(), reaches nextCheckState, which flips the checked state and then eases knob_ towards it,
 * while a state set by the program goes through checkStateSet and jumps there. Painting reads only
 * knob_ for the knob's place and the track's colour, so both move together. Measuring and painting
 * share textRect and the same phrase breaking, which keeps the reserved height in step with the
 * lines drawn.
 */
#include "Toggle.h"

#include <QAbstractButton>
#include <QColor>
#include <QKeyEvent>
#include <QPainter>
#include <QString>
#include <QStyle>
#include <QStyleOption>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

#include "Phrases.h"
#include "Style.h"

namespace ui {

namespace {
constexpr int kTrackW = 60;
constexpr int kTrackH = 34;
constexpr int kPad = 4;
constexpr int kMinH = 56;
} // namespace

Toggle::Toggle(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(caption);
}

QRect Toggle::knobTrack() const { return QRect(width() - kPad - kTrackW, (height() - kTrackH) / 2, kTrackW, kTrackH); }

// The three pads are the left edge, the gap before the track and the right edge: at 360 wide the
// caption gets 288, from 4 to 292, and the track starts at 296. The great height lets a measured
// caption wrap freely; paintEvent puts the real height in its place.
QRect Toggle::textRect(int w) const { return QRect(kPad, 0, std::max(40, w - kTrackW - 3 * kPad), 10000); }

int Toggle::heightForWidth(int w) const
{
    const QRect box = textRect(w);
    const QRect bound = QFontMetrics(font()).boundingRect(box, Qt::TextWordWrap, phrased(text(), QFontMetricsF(font()), box.width()));
    return std::max(kMinH, bound.height() + 20);
}

QSize Toggle::sizeHint() const { return QSize(360, heightForWidth(360)); }
QSize Toggle::minimumSizeHint() const { return QSize(kTrackW + 3 * kPad + 80, kMinH); }

void Toggle::checkStateSet()
{
    knob_ = isChecked() ? 1 : 0;
    update();
}

void Toggle::nextCheckState()
{
    QAbstractButton::nextCheckState();
    // Slide the knob over a short moment; the state itself changes at once.
    auto* anim = new QVariantAnimation(this);
    // Qt does not call checkStateSet for a change made within nextCheckState, so knob_ still holds
    // the old position to slide from.
    anim->setStartValue(knob_);
    anim->setEndValue(isChecked() ? 1.0 : 0.0);
    anim->setDuration(140);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        knob_ = v.toReal();
        update();
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void Toggle::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
    QAbstractButton::changeEvent(event);
}

void Toggle::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat is left out so that a held Enter flips the switch once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Toggle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);

    const QColor text = palette().color(QPalette::WindowText);
    p.setPen(isEnabled() ? text : colors::muted);
    p.setFont(font());
    QRect tr = textRect(width());
    // Vertical centring needs the widget's own height here.
    tr.setHeight(height());
    p.drawText(tr, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, phrased(this->text(), QFontMetricsF(font()), tr.width()));

    const QRect track = knobTrack();
    QColor on = colors::accent, off(0xcf, 0xc6, 0xdb);
    QColor fill(int(off.red() + (on.red() - off.red()) * knob_), int(off.green() + (on.green() - off.green()) * knob_),
                int(off.blue() + (on.blue() - off.blue()) * knob_));
    if (!isEnabled()) fill.setAlpha(110);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, kTrackH / 2.0, kTrackH / 2.0);
    const int d = kTrackH - 8;
    // The knob is 26 across and keeps 4 pixels from the track's edge, so its left side travels
    // from 4 (off) to 30 (on).
    const qreal x = track.left() + 4 + (track.width() - 8 - d) * knob_;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 4, d, d));
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colors::accent, 3));
        p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 14, 14);
    }
}

} // namespace ui
