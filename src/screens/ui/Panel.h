#pragma once
#include <QWidget>

namespace ui {

// A panel drawn by the style sheet (a list row, by its role).
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ui
