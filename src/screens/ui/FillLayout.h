#pragma once
// A layout that gives every child the whole area: later children lie on top of earlier
// ones. A scene root stacks its background, its screen panels and its dialog layer with it;
// a panel stacks its content and its dialog. A child with a maximum width narrower than
// the area keeps it and is centred.
#include <QLayout>
#include <QList>

namespace ui {

class FillLayout : public QLayout {
public:
    explicit FillLayout(QWidget* parent = nullptr);
    ~FillLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(items_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> items_;
};

// Adds `child` to `parent`'s FillLayout (creating it when `parent` has no layout yet).
void fill(QWidget* parent, QWidget* child);

} // namespace ui
