/*
 * Finds the width that fits a caption's widest translation, so a control keeps its size when the
 * language changes.
 */
#include "ui/caption_fit.h"

#include "locale/locales.h"

#include <algorithm>
#include <QFontMetrics>

namespace mendora {

int WidestCaptionWidth(const QFontMetrics& metrics, QStringView baseText, int padding, int minimum)
{
    int widest = 0;
    for (QString text : Locales().AllTranslations(baseText))
        widest = std::max(widest, metrics.horizontalAdvance(text.remove(u'&')));
    return std::max(minimum, widest + padding);
}

} // namespace mendora
