#include "ListRows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "app/ResourceManager.h"
#include "engine/Engine.h"
#include "screens/ui/Style.h"

namespace rows {

namespace {

// Qt has every widget that shows ask to be repainted, a request of its own for each; a long
// list's rows out of sight would each have theirs weighed against every row beside it as the
// window is painted, for nothing to paint. Their requests are dropped: a row that comes into
// sight is painted by the scrolling that brings it.
class OutOfSight : public QObject {
public:
    explicit OutOfSight(QWidget* content) : QObject(content), content_(content) {}

    static OutOfSight* of(QWidget* content)
    {
        for (QObject* child : content->children())
            if (auto* filter = dynamic_cast<OutOfSight*>(child)) return filter;
        return new OutOfSight(content);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateLater) return false;
        QWidget* row = qobject_cast<QWidget*>(watched);
        while (row && row->parentWidget() != content_) row = row->parentWidget();
        const QWidget* view = content_->parentWidget();
        return row && view && !row->geometry().translated(content_->pos()).intersects(view->rect());
    }

private:
    QWidget* content_;
};

} // namespace

QList<QWidget*> all(QWidget* content)
{
    QList<QWidget*> found;
    if (!content) return found;
    for (QObject* child : content->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) found.append(w);
    return found;
}

QWidget* append(QWidget* content, const QString& path)
{
    if (!content) return nullptr;
    QWidget* row = ResourceManager::Instance()->InstantiateFromTemplate(path, QVector3D(), content);
    if (!row) return nullptr;
    ui::addToList(content, row);
    OutOfSight* outOfSight = OutOfSight::of(content);
    row->installEventFilter(outOfSight);
    for (QWidget* part : row->findChildren<QWidget*>()) part->installEventFilter(outOfSight);
    if (!(row->testAttribute(Qt::WA_WState_ExplicitShowHide) && row->testAttribute(Qt::WA_WState_Hidden))) row->show();
    return row;
}

QList<QWidget*> fit(QWidget* content, const QString& path, int count, int most)
{
    QList<QWidget*> kept = all(content);
    while (kept.size() > count) engine::destroyObject(kept.takeLast());
    for (int made = 0; kept.size() < count && made < most; ++made) {
        QWidget* row = append(content, path);
        if (!row) break;
        kept.append(row);
    }
    return kept;
}

void fillWhenIdle(engine::Component* view, std::function<bool(int newRowsAtMost)> fill)
{
    if (!view) return;
    // A few new rows a frame: making one from its template is what a long list costs.
    constexpr int RowsAFrame = 6;
    // Bounded: a list that cannot be filled (a template missing) must not keep frames coming.
    constexpr int MostPieces = 64;
    QPointer<engine::Component> alive(view);
    engine::Engine::instance().prepareWhenIdle(
        view, [alive, fill = std::move(fill), pieces = 0]() mutable { return !alive || fill(RowsAFrame) || ++pieces >= MostPieces; },
        qobject_cast<QWidget*>(view->object()));
}

} // namespace rows
