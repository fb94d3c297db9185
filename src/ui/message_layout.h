#pragma once

#include <optional>
#include <QList>
#include <QRect>
#include <QSize>

namespace mendora {

// The message dialog's geometry as designed: its smallest client area and its buttons.
inline constexpr QSize MessageDialogDesignedSize{285, 133};
inline constexpr QSize MessageDialogButtonSize{88, 23};

// Where the message dialog puts its parts, in client coordinates.
struct MessageDialogLayout
{
    QSize client;
    QRect message;
    std::optional<QRect> askBox;
    QList<QRect> buttons;
};

// Lays the dialog out around a message measured as `text` (width and height of the wrapped
// text), an optional ask box caption measured as `askText`, and `buttonCount` buttons.
MessageDialogLayout LayoutMessageDialog(QSize text, std::optional<QSize> askText, int buttonCount);

} // namespace mendora
