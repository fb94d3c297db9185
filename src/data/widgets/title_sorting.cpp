/*
 * Makes a table's header titles clickable and turns each click into a sort of the dataset behind
 * the model, cycling one field through ascending, then descending, then unsorted. A clicked
 * display column is mapped to its stored field before sorting. paintTitle maps the stored field
 * back to the shown column to colour its title. The sort state itself is held by the dataset; this
 * object keeps only a guarded pointer to the model.
 */
#include "data/widgets/title_sorting.h"

#include "data/dataset.h"
#include "data/dataset_model.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QTableView>

namespace mendora {

namespace {

const QColor normalTitle(0xFF, 0xFF, 0xFF);
const QColor ascendingTitle(0x19, 0x5B, 0xF5);
const QColor descendingTitle(0x06, 0x3E, 0xBD);

} // namespace

TitleSorting::TitleSorting(QTableView* grid, DatasetModel* model, QObject* parent)
    : QObject(parent ? parent : grid), m_model(model)
{
    grid->horizontalHeader()->setSectionsClickable(true);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TitleSorting::titleClicked);
}

void TitleSorting::titleClicked(int column)
{
    if (!m_model)
        return;
    Dataset* dataset = m_model->dataset();
    QString field = m_model->fieldAt(column);
    // The column "visualnotify" sorts by "datelastsms". Any other "visual" column drops its
    // six-letter prefix, so a column "visualname" sorts by "name". A column that still has no
    // field is ignored.
    if (!dataset->hasField(field)) {
        if (field.compare(QStringLiteral("visualnotify"), Qt::CaseInsensitive) == 0)
            field = QStringLiteral("datelastsms");
        else if (field.startsWith(QStringLiteral("visual"), Qt::CaseInsensitive))
            field = field.mid(6);
        if (!dataset->hasField(field))
            return;
    }
    const QString current = dataset->sortField();
    // Fields are compared without case. A click on a different field first takes the colour off
    // the old field's title.
    if (current.compare(field, Qt::CaseInsensitive) != 0) {
        if (!current.isEmpty())
            paintTitle(current, false, false);
        dataset->setSort(field, dataset->isSortDescending());
        paintTitle(field, true, false);
    } else if (dataset->isSortDescending()) {
        // The third click clears the sort field, so no title stays marked.
        dataset->setSort(QString(), false);
        paintTitle(field, false, false);
    } else {
        dataset->setSort(field, true);
        paintTitle(field, true, true);
    }
}

void TitleSorting::paintTitle(const QString& field, bool sorted, bool descending)
{
    // Searched in the reverse order of titleClicked's mapping: the field itself, then its "visual"
    // column, then "visualnotify" for "datelastsms".
    int column = m_model->columnOf(field);
    if (column < 0)
        column = m_model->columnOf(QStringLiteral("visual") + field);
    if (field.compare(QStringLiteral("datelastsms"), Qt::CaseInsensitive) == 0 && column < 0)
        column = m_model->columnOf(QStringLiteral("visualnotify"));
    if (column < 0)
        return;
    const QColor color = !sorted ? normalTitle : descending ? descendingTitle : ascendingTitle;
    m_model->setHeaderData(column, Qt::Horizontal, color, Qt::ForegroundRole);
    // Only an unsorted title gets its font reset; sorted titles keep the font they have.
    if (!sorted)
        m_model->setHeaderData(column, Qt::Horizontal, QFont(), Qt::FontRole);
}

} // namespace mendora
