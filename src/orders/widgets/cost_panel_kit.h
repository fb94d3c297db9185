#pragma once

#include <QStringView>

class QLabel;
class QLineEdit;
class QWidget;

namespace mendora::cost_panel_kit {

// The rows of the money panels of the order card: a caption on the left, its box on the right.
inline constexpr int PanelWidth = 250;
inline constexpr int RowHeight = 24;
inline constexpr int CaptionWidth = 140;
inline constexpr int BoxWidth = 100;

// A caption at `y` linked to a new box named `name`; `y` moves to the next row.
QLineEdit* AddBoxRow(QWidget* panel, int& y, const QString& name, QStringView caption);
// The caption of a box (its buddy label).
QLabel* CaptionOf(QWidget* panel, const QLineEdit* box);

} // namespace mendora::cost_panel_kit
