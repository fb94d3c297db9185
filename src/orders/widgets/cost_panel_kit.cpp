/*
 * Lays out caption-and-box rows on a money panel at fixed coordinates, and finds a box's caption
 * again by its name.
 */
#include "orders/widgets/cost_panel_kit.h"

#include "orders/widgets/page_kit.h"
#include "ui/skin_palette.h"

#include <QLabel>
#include <QLineEdit>

namespace mendora::cost_panel_kit {

QLineEdit* AddBoxRow(QWidget* panel, int& y, const QString& name, QStringView caption)
{
    QLabel* label = page_kit::MakeCaption(panel, caption, skin::TitleNavy, false);
    label->setObjectName(name + QStringLiteral("Label"));
    // The caption sits 3 lower and is 18 high, against the 21-high box beside it.
    label->setGeometry(0, y + 3, CaptionWidth, 18);
    auto* box = new QLineEdit(panel);
    box->setObjectName(name);
    box->setGeometry(CaptionWidth, y, BoxWidth, 21);
    label->setBuddy(box);
    y += RowHeight;
    return box;
}

QLabel* CaptionOf(QWidget* panel, const QLineEdit* box)
{
    // Relies on the name AddBoxRow gives the label; for a box made elsewhere it yields null.
    return panel->findChild<QLabel*>(box->objectName() + QStringLiteral("Label"));
}

} // namespace mendora::cost_panel_kit
