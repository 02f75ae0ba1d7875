#pragma once
// Building blocks for dialogs and focus: the modal layer with its animated card (for the
// game's yes/no dialogs, and for the ad offers' and house-ad dialogs), and the binding that
// puts the keyboard focus on a panel's main control whenever the panel is shown.
#include <QPointer>
#include <QString>

#include "engine/Component.h"

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QWidget;
class Dialog;

namespace ui {

class Image;
class ModalLayer;
class Button;

struct ModalParts {
    ModalLayer* layer = nullptr; // full size, dims what lies below (FadeAnimation)
    Image* card = nullptr;       // the centred card that scales open (AppearAnimation)
    QBoxLayout* body = nullptr;  // the card's vertical layout: put texts here
    QHBoxLayout* buttons = nullptr; // the row of buttons at the card's bottom
};

// A hidden modal layer named `objectName`, stacked over `parent`'s other children (parent
// gets a FillLayout if it has none). Each showing fades the layer in and opens the card.
ModalParts modal(QWidget* parent, const QString& objectName);

// A yes/no dialog object named "Dialog" carrying the Dialog component; hidden.
QWidget* yesNoDialog(QWidget* parent, const QString& caption, const QString& yes, const QString& no);

// Gives `target` the keyboard focus each time the panel carrying this is shown.
class FocusOnShow : public engine::Component {
    Q_OBJECT
public:
    explicit FocusOnShow(QWidget* target) : target(target) {}

protected:
    void onEnable() override;

private:
    QPointer<QWidget> target;
};

void focusOnShow(QWidget* panel, QWidget* target);

} // namespace ui
