#pragma once

#include <QStringView>

class QFontMetrics;

namespace mendora {

// The width a control needs to show a caption whole in every language of the translation
// catalogue (the widest of its base text and translations in `metrics`), plus `padding`;
// never less than `minimum`. A control sized so keeps its place when the language changes.
int WidestCaptionWidth(const QFontMetrics& metrics, QStringView baseText, int padding = 0,
                       int minimum = 0);

} // namespace mendora
