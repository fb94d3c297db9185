#pragma once

#include "data/dataset_model.h"

#include <QObject>
#include <QPointer>

class QTableView;

namespace mendora {

// Sorting a grid by a click on a column title: ascending, then descending, then unsorted.
// A display column (`visual...`) sorts by the stored column it is drawn from.
class TitleSorting : public QObject
{
    Q_OBJECT

public:
    TitleSorting(QTableView* grid, DatasetModel* model, QObject* parent = nullptr);

    void titleClicked(int column);

private:
    void paintTitle(const QString& field, bool sorted, bool descending);

    QPointer<DatasetModel> m_model;
};

} // namespace mendora
