/*
 * Builds the skin's fonts through one helper that fixes the family, pixel size, boldness and full
 * hinting; caption and button fonts both come out 11-pixel bold.
 */
#include "ui/skin_palette.h"

namespace mendora::skin {

namespace {

QFont skinFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

QFont MessageFont()
{
    return skinFont(12, false);
}

QFont CaptionFont()
{
    return skinFont(11, true);
}

QFont ButtonFont()
{
    return skinFont(11, true);
}

} // namespace mendora::skin
