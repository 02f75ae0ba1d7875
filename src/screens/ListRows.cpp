#include "ListRows.h"

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>

#include "app/FrameServices.h"
#include "engine/Engine.h"
#include "screens/ui/Style.h"

namespace rows {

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
