/*
 * Applies the skin's look to item views. StyleSkinTable sets the table's headers, grid and row
 * height, then calls StyleSkinList for the selection, editing, font and palette that every list
 * shares.
 */
#include "ui/skin_list.h"

#include "ui/skin_palette.h"

#include <QHeaderView>
#include <QTableView>

namespace mendora {

void StyleSkinList(QAbstractItemView* list, const QColor& base)
{
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFont(skin::MessageFont());
    // Starting from the view's own palette keeps every role except these four as it was.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, skin::MessageText);
    palette.setColor(QPalette::Highlight, skin::CurrentRow);
    palette.setColor(QPalette::HighlightedText, skin::ActiveTabText);
    list->setPalette(palette);
}

void StyleSkinTable(QTableView* table, int rowHeight, const QColor& base)
{
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setShowGrid(false);
    StyleSkinList(table, base);
}

} // namespace mendora
