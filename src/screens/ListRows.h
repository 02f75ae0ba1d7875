#pragma once
// The rows of a scroll list: removed all at once, and added from a template one below the
// other.
#include <QString>
#include <QVector3D>

class QWidget;

namespace rows {

// Removes every row under a list's content object.
void clear(QWidget* content);
// Copies the template at `path` into the scene (through ResourceManager) and adds the copy
// as the content's last row, keeping the template's own size. Null when there is no such
// template.
QWidget* append(QWidget* content, const QString& path);
// The rows, in order.
QList<QWidget*> all(QWidget* content);

} // namespace rows
