#pragma once

#include <functional>
#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>

class QItemSelectionModel;

namespace mendora {

class Dataset;

// Shows a dataset in a grid: one row per shown row of the dataset, one column per field
// (or per field of a chosen list). Edits in the grid go to the dataset's current row.
// Bound to a grid's selection, it keeps the grid's current row and the dataset's in step.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    // The fields to show, in order; empty shows every field of the dataset.
    void setFields(const QStringList& fields);
    QString fieldAt(int column) const;
    int columnOf(const QString& field) const;

    void bindSelection(QItemSelectionModel* selection);

    // The text a cell shows when a delegate paints it from other fields of the row (icons,
    // computed columns); the model gives it as Qt::AccessibleTextRole, so that assistive
    // technology reads what the screen shows. A null text leaves the cell's own text.
    using ShownText = std::function<QString(const QModelIndex& index)>;
    void setShownText(ShownText shownText) { m_shownText = std::move(shownText); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Titles keep what is set here for any role (captions, title colours).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    void reset();
    int fieldOf(int column) const;
    void followDataset();

    QPointer<Dataset> m_dataset;
    QStringList m_chosenFields;
    QList<int> m_columns; // field index of each column
    int m_rows = 0;
    QHash<quint64, QVariant> m_header; // (section, role) -> value
    QPointer<QItemSelectionModel> m_selection;
    ShownText m_shownText;
    bool m_syncing = false;
    bool m_resetting = false;
};

} // namespace mendora
