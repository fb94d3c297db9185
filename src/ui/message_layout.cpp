#include "ui/message_layout.h"

#include <algorithm>

namespace mendora {

namespace {

// The designed window leaves room for about five lines of text between the title strip
// and the buttons; a shorter text is centred in that room.
constexpr int MessageAreaTop = 26;
constexpr int MessageAreaHeight = 65;
constexpr int MessageMargin = 10;
constexpr int Gap = 4;
// The buttons never stand higher than in the designed window, and the window ends this far
// under their top.
constexpr int LowestButtonTop = 97;
constexpr int BottomUnderButtons = 36;
constexpr int AskBoxMinimumHeight = 17;
// Room of the check mark and its spacing in front of the ask box's caption.
constexpr int AskBoxMarkWidth = 12;

} // namespace

MessageDialogLayout LayoutMessageDialog(QSize text, std::optional<QSize> askText, int buttonCount)
{
    const int designedWidth = MessageDialogDesignedSize.width();
    MessageDialogLayout layout;

    // A narrow text is centred in the designed width; a wide one widens the window and keeps
    // a margin on either side.
    const int boxWidth = text.width() + 2 * MessageMargin;
    int messageLeft = MessageMargin;
    int clientWidth = boxWidth;
    if (boxWidth <= designedWidth - 1) {
        messageLeft = (designedWidth - boxWidth) / 2 + MessageMargin;
        clientWidth = designedWidth;
    }
    const int messageTop = text.height() > MessageAreaHeight
                               ? MessageAreaTop
                               : (MessageAreaHeight - text.height()) / 2 + MessageAreaTop;
    layout.message = QRect(messageLeft, messageTop, boxWidth, text.height());
    int lastBottom = messageTop + text.height();

    if (askText) {
        const int width = askText->width() + AskBoxMarkWidth;
        const int height = std::max(AskBoxMinimumHeight, askText->height());
        const int left = (clientWidth - (width + 2 * MessageMargin)) / 2 + MessageMargin;
        layout.askBox = QRect(left, lastBottom + Gap, width, height);
        lastBottom = layout.askBox->y() + height;
    }

    const int y = lastBottom + Gap;
    const int buttonTop = y > LowestButtonTop - 1 ? y : LowestButtonTop;
    int x = (clientWidth - MessageDialogButtonSize.width() * buttonCount - Gap) / 2;
    for (int i = 0; i < buttonCount; ++i) {
        layout.buttons << QRect(QPoint(x, buttonTop), MessageDialogButtonSize);
        x += MessageDialogButtonSize.width();
    }
    layout.client =
        QSize(clientWidth, y > LowestButtonTop - 1 ? y + BottomUnderButtons
                                                   : MessageDialogDesignedSize.height());
    return layout;
}

} // namespace mendora
