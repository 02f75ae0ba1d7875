#pragma once
// A page shown inside the game when no browser opens it: the shipped help page or privacy
// policy in a scrollable view over the whole window, with a close button. Nothing below
// it takes a click or a key while it is up; Escape closes it, as it closes a dialog.
#include <QWidget>

class QTextBrowser;

namespace ui {
class Button;
}

namespace platform {

class PageView : public QWidget {
    Q_OBJECT
public:
    // `page`: a local file (its links to pages beside it are followed in the view), or
    // empty with `address` the page that could not be opened, shown so it can be typed
    // into a browser elsewhere.
    PageView(QWidget* host, const QString& page, const QString& address = {});

    QTextBrowser* text() const { return text_; }
    ui::Button* closeButton() const { return close_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTextBrowser* text_;
    ui::Button* close_;
};

} // namespace platform
