#pragma once
// The keyboard belongs to whatever covers the game: a dialog, an ad, the house ad.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

// Keeps the keyboard inside a layer that covers the game while the layer is shown. A key
// meant for a control below it is not delivered, so Enter pressed under an ad cannot show
// the next player's word; a control below that takes the focus meanwhile (a screen that
// appears under an ad focuses its first button) gives it back to the layer, and is
// remembered. When the layer hides, that control gets the focus, or else the one that had
// it when the layer came, if it can still take it. Layers over layers nest: the one on top
// holds the keyboard (the last shown, or one raised over it since) until it hides.
//
// Made a child of the layer it guards; from then on it follows the layer's showing and
// hiding by itself.
class KeyboardTrap : public QObject {
    Q_OBJECT
public:
    explicit KeyboardTrap(QWidget* layer);
    ~KeyboardTrap() override;

    // The layer holding the keyboard now, if any.
    static QWidget* holder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    void close();
    bool below(QObject* receiver) const;
    void focusInside();
    static void restoreFocus(QWidget* wanted, QWidget* had);

    QPointer<QWidget> layer_;
    QPointer<QWidget> had_;    // had the focus when the layer opened
    QPointer<QWidget> wanted_; // took the focus below while the layer was open
    bool open_ = false;
};

} // namespace ui
