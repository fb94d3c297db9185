#pragma once

#include <QColor>

class QAbstractItemView;
class QTableView;

namespace mendora {

// A list of the skin: whole rows chosen one at a time, read-only, in the message font, light
// text on `base` with the current row in the skin's colour.
void StyleSkinList(QAbstractItemView* list, const QColor& base);
// The same for a table shown as a list: no titles, no grid lines, rows `rowHeight` high, the
// last column taking the rest of the width.
void StyleSkinTable(QTableView* table, int rowHeight, const QColor& base);

} // namespace mendora
