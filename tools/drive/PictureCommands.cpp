// `picture P.C`: what a picture control shows, as "WIDTHxHEIGHT MD5" of its pixels (RGBA,
// row by row), or "none". Two servers that send the same picture give the same answer.
#include <QCryptographicHash>
#include <QImage>

#include "Commands.h"
#include "Scene.h"
#include "screens/ui/Image.h"

namespace drive {
namespace {

QString pictureDigest(const QImage& picture)
{
    if (picture.isNull()) return QStringLiteral("none");
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QCryptographicHash md5(QCryptographicHash::Md5);
    for (int y = 0; y < rgba.height(); ++y) md5.addData(QByteArrayView(rgba.constScanLine(y), rgba.width() * 4));
    return QStringLiteral("%1x%2 %3").arg(rgba.width()).arg(rgba.height()).arg(QString::fromLatin1(md5.result().toHex()));
}

Command picture(QStringLiteral("picture"), [](Session& s, const QString& args) {
    const QString path = args.trimmed();
    if (path.isEmpty() || path.contains(QLatin1Char(' '))) throw Error(QStringLiteral("usage: picture P.C"));
    auto* image = qobject_cast<ui::Image*>(resolve(s, path));
    if (!image) throw Error(path + QStringLiteral(" is not a picture"));
    return pictureDigest(image->picture().toImage());
});

} // namespace
} // namespace drive
