#pragma once

#include <QColor>
#include <QFont>

namespace mendora::skin {

// The colours of the skin. The blue family follows the message dialog's window colour; the
// navy ones frame it.
inline constexpr QColor WindowBlue{0x19, 0x5B, 0xF5};
inline constexpr QColor WindowBlueDeep{0x10, 0x45, 0xCF};
inline constexpr QColor FrameNavy{0x06, 0x20, 0x56};
inline constexpr QColor TitleNavy{0x0B, 0x2E, 0x7E};
inline constexpr QColor TitleNavyLight{0x1A, 0x4C, 0xB8};
inline constexpr QColor MessageText{0xD6, 0xE2, 0xFC};
inline constexpr QColor TitleText{0xD0, 0xE1, 0xEA};
inline constexpr QColor AskText{0x82, 0xA8, 0xF7};
inline constexpr QColor ButtonPlaceholder{0x48, 0x7C, 0xF7};
inline constexpr QColor CurrentRow{0x03, 0x22, 0x63};
inline constexpr QColor ActiveTabText{0xFF, 0xFF, 0xFF};
inline constexpr QColor InactiveTabText{0x0A, 0x51, 0xF5};
inline constexpr QColor InactiveCustomTabText{0x06, 0x3E, 0xBD};
inline constexpr QColor FocusGrey{0x80, 0x80, 0x80};

// Fonts of the skin, by pixel height so that the designed layouts hold at every scale.
QFont MessageFont();
QFont CaptionFont();
QFont ButtonFont();

} // namespace mendora::skin
