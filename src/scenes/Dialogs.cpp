#include "Dialogs.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <optional>

#include "screens/ui/Button.h"
#include "screens/ui/FillLayout.h"
#include "screens/ui/Image.h"
#include "screens/ui/ModalLayer.h"
#include "screens/ui/Style.h"
#include "engine/Engine.h"
#include "engine/SettleGuard.h"
#include "screens/Animations.h"
#include "screens/Dialog.h"

namespace ui {

namespace {

// A window narrower than this is a small phone's: a dialog's card takes nearly its whole
// width and its texts a size smaller, so that each line of its question stays whole rather
// than running to four lines of five characters.
constexpr int kNarrowWidth = 440;

class NarrowDialog : public QObject {
public:
    NarrowDialog(QWidget* layer, QBoxLayout* outer, QBoxLayout* body) : QObject(layer), outer_(outer), body_(body)
    {
        layer->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize) return false;
        auto* layer = static_cast<QWidget*>(watched);
        const bool narrow = layer->width() < kNarrowWidth;
        if (narrow == narrow_) return false;
        narrow_ = narrow;
        outer_->setContentsMargins(narrow ? QMargins(10, 16, 10, 16) : QMargins(28, 28, 28, 28));
        body_->setContentsMargins(narrow ? QMargins(18, 24, 18, 20) : QMargins(26, 28, 26, 24));
        for (QLabel* caption : layer->findChildren<QLabel*>())
            if (const QString role = caption->property("role").toString();
                role == QLatin1String("dialogCaption") || role == QLatin1String("caption")) {
                caption->setProperty("narrow", narrow);
                caption->style()->unpolish(caption);
                caption->style()->polish(caption);
                caption->updateGeometry();
            }
        return false;
    }

private:
    QBoxLayout* outer_;
    QBoxLayout* body_;
    std::optional<bool> narrow_;
};

} // namespace

// A dialog takes no answer until it is open: its controls have only just appeared for as long
// as it opens.
static_assert(AppearAnimation::OpenSeconds <= engine::SettleGuard::kSettleSeconds && FadeAnimation::FadeSeconds <= engine::SettleGuard::kSettleSeconds);

ModalParts modal(QWidget* parent, const QString& objectName)
{
    ModalParts parts;
    parts.layer = new ModalLayer(parent);
    parts.layer->setObjectName(objectName);
    parts.layer->setColor(QColor(0, 0, 0, int(255 * FadeAnimation::DimAlpha)));
    fill(parent, parts.layer);

    auto* outer = new QVBoxLayout(parts.layer);
    outer->setContentsMargins(28, 28, 28, 28);
    outer->addStretch(1);
    QBoxLayout* body = nullptr;
    parts.card = card(parts.layer, &body, 18);
    parts.card->setObjectName(QStringLiteral("Card"));
    parts.card->setMaximumWidth(480);
    body->setContentsMargins(26, 28, 26, 24);
    // Centred by stretches, not by an alignment: a layout item with an alignment gets its
    // size hint's height, not the height its wrapped caption needs at the width it is given
    // (the caption was cut off at its top and bottom).
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(parts.card, 1000);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    parts.card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    parts.body = body;
    parts.buttons = new QHBoxLayout;
    parts.buttons->setSpacing(14);
    body->addSpacing(6);
    body->addLayout(parts.buttons);

    new NarrowDialog(parts.layer, outer, body);

    engine::addComponent<FadeAnimation>(parts.layer);
    engine::addComponent<ShowAnimation>(parts.layer);
    engine::addComponent<AppearAnimation>(parts.card);
    engine::setActive(parts.layer, false);
    return parts;
}

QWidget* yesNoDialog(QWidget* parent, const QString& caption, const QString& yes, const QString& no)
{
    ModalParts parts = modal(parent, QStringLiteral("Dialog"));
    QLabel* text = label(parts.card, caption, "dialogCaption");
    text->setObjectName(QStringLiteral("Caption"));
    text->setAlignment(Qt::AlignCenter);
    parts.body->insertWidget(0, text);
    // Going on is the safe answer, and looks it: the highlighted button.
    Button* noButton = button(parts.card, no, "primary");
    noButton->setObjectName(QStringLiteral("No"));
    Button* yesButton = button(parts.card, yes, "onCard");
    yesButton->setObjectName(QStringLiteral("Yes"));
    parts.buttons->addWidget(noButton, 1);
    parts.buttons->addWidget(yesButton, 1);
    // It also has the focus, and Escape means it.
    parts.layer->setDefaultButton(noButton);
    parts.layer->setCancelButton(noButton);
    parts.layer->setAccessibleName(caption);
    engine::addComponent<Dialog>(parts.layer, text, yesButton, noButton);
    return parts.layer;
}

void FocusOnShow::onEnable()
{
    if (target && target->isEnabled()) target->setFocus(Qt::OtherFocusReason);
}

void focusOnShow(QWidget* panel, QWidget* target) { engine::addComponent<FocusOnShow>(panel, target); }

} // namespace ui
