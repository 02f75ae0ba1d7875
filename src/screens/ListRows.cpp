#include "ListRows.h"

#include <QBoxLayout>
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

} // namespace rows
