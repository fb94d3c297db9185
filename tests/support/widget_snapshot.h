#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>
#include <QWidget>

namespace mendora::test {

// Saves a window as <name>.png and <name>@2x.png in `folder`, for review of the artwork at
// 100 % and 200 %; prints each file written.
inline bool SaveWidgetSnapshots(QWidget& widget, const QString& folder, const QString& name)
{
    QApplication::processEvents();
    for (const int scale : {1, 2}) {
        QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        widget.render(&image);
        const QString file = QDir(folder).filePath(
            name + (scale == 1 ? QString() : QStringLiteral("@2x")) + QStringLiteral(".png"));
        if (!image.save(file))
            return false;
        QTextStream(stdout) << file << Qt::endl;
    }
    return true;
}

} // namespace mendora::test
