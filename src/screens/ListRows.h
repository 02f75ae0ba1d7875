#pragma once
// The rows of a scroll list, added from a template one below the other and kept for the
// next time the list is filled.
#include <QString>
#include <QVector3D>
#include <functional>
#include <limits>

class QWidget;

namespace engine {
class Component;
}

namespace rows {

// Copies the template at `path` into the scene (through ResourceManager) and adds the copy
// as the content's last row, keeping the template's own size. Null when there is no such
// template.
QWidget* append(QWidget* content, const QString& path);
// The rows, in order.
QList<QWidget*> all(QWidget* content);
// Makes the list hold `count` rows made from the template at `path` and returns them in
// order: the rows already there are kept (the caller fills them anew), missing ones are
// added from the template, and those beyond `count` removed. Copying a template is what a
// long list costs; a list shown again with as many rows or fewer copies none. `most` bounds
// the copies made in this call (work spread over frames): the list may then come back
// shorter than `count`.
QList<QWidget*> fit(QWidget* content, const QString& path, int count, int most = std::numeric_limits<int>::max());
// Has the view of a hidden screen fill its list ahead, in the engine's still frames (see
// Engine::prepareWhenIdle), and lays the screen out once it is full: `fill` is given how
// many rows it may make in one frame and says whether the list is full. The view fills it
// again as the screen shows, which then finds it as it should be.
void fillWhenIdle(engine::Component* view, std::function<bool(int newRowsAtMost)> fill);

} // namespace rows
