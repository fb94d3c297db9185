/*
 * Adapts a Dataset to Qt's table model. Columns map to dataset field indexes kept in m_columns,
 * and the row count is kept in m_rows rather than asked of the dataset each time. The dataset's
 * row signals drive Qt's begin/end insert, remove and reset pairs; a reset opened by
 * rowsAboutToReset is closed by reset(). When a selection model is bound, m_syncing guards both
 * directions: a dataset move sets the grid's current row, and a user's row change moves the
 * dataset, without either echoing back. Header values set for any role are kept in a hash keyed by
 * section and role.
 */
#include "data/dataset_model.h"

#include "data/dataset.h"

#include <QItemSelectionModel>

namespace mendora {

namespace {

// Puts the section in the high 32 bits and the role in the low 32, so each pair gets its own key;
// for example, section 2 with role 0 gives 0x0000000200000000.
quint64 headerKey(int section, int role)
{
    return (quint64(quint32(section)) << 32) | quint32(role);
}

} // namespace

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset)
{
    // The dataset reports a change after making it; the model keeps its own row count so
    // that every begin/end pair describes the change as it happens.
    connect(dataset, &Dataset::rowsAboutToReset, this, [this] {
        // m_resetting tells reset() that beginResetModel has already run, so it is not called
        // twice. m_syncing stops selection changes during the reset from moving the dataset.
        if (!m_resetting) {
            m_resetting = true;
            m_syncing = true;
            beginResetModel();
        }
    });
    connect(dataset, &Dataset::rowsReset, this, &DatasetModel::reset);
    // While rows come and go the selection shifts its own current row; that is no move of
    // the user's, so the dataset is not moved by it.
    connect(dataset, &Dataset::rowAboutToBeInserted, this, [this](int row) {
        m_syncing = true;
        beginInsertRows({}, row, row);
    });
    connect(dataset, &Dataset::rowInserted, this, [this] {
        // The count grows only once the insert is done, so rowCount reports the old number between
        // the begin and end calls.
        ++m_rows;
        endInsertRows();
        m_syncing = false;
    });
    connect(dataset, &Dataset::rowAboutToBeRemoved, this, [this](int row) {
        m_syncing = true;
        beginRemoveRows({}, row, row);
    });
    connect(dataset, &Dataset::rowRemoved, this, [this] {
        --m_rows;
        endRemoveRows();
        m_syncing = false;
    });
    connect(dataset, &Dataset::rowUpdated, this, [this](int row) {
        // A row outside the model's own count, or a model with no columns, has no valid index to
        // report.
        if (row >= 0 && row < m_rows && !m_columns.isEmpty())
            Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    // After a scroll or a post, the grid's current row follows the dataset's.
    connect(dataset, &Dataset::afterScroll, this, &DatasetModel::followDataset);
    connect(dataset, &Dataset::afterPost, this, &DatasetModel::followDataset);
    reset();
}

void DatasetModel::setFields(const QStringList& fields)
{
    m_chosenFields = fields;
    reset();
}

QString DatasetModel::fieldAt(int column) const
{
    // With a chosen list, the name is the one given, even when the dataset has no such field.
    if (!m_chosenFields.isEmpty())
        return m_chosenFields.value(column);
    const int field = fieldOf(column);
    return field >= 0 ? m_dataset->fieldInfo(field).name : QString();
}

int DatasetModel::columnOf(const QString& field) const
{
    // Case-insensitive linear scan; the first matching column wins.
    for (int c = 0; c < m_columns.size(); ++c) {
        if (fieldAt(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void DatasetModel::bindSelection(QItemSelectionModel* selection)
{
    m_selection = selection;
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Skip changes the model made itself, and any change made while the dataset is
                // closed.
                if (m_syncing || !current.isValid() || !m_dataset || !m_dataset->isOpen())
                    return;
                m_syncing = true;
                // moveTo can throw, for example when posting a pending edit fails. The grid is
                // then put back on the dataset's row and the exception goes on.
                try {
                    m_dataset->moveTo(current.row());
                } catch (...) {
                    m_syncing = false;
                    followDataset();
                    throw;
                }
                m_syncing = false;
            });
    followDataset();
}

void DatasetModel::followDataset()
{
    // Does nothing without a bound selection, or while a change from either side is still running.
    if (!m_selection || m_syncing || !m_dataset)
        return;
    const int row = m_dataset->currentRow();
    // There is nothing to select when the dataset has no current row or the model's count does not
    // cover it yet.
    if (row < 0 || row >= m_rows || m_columns.isEmpty())
        return;
    const QModelIndex current = m_selection->currentIndex();
    // Setting the same row again would send currentRowChanged for no move.
    if (current.isValid() && current.row() == row)
        return;
    m_syncing = true;
    // Keeps the column the user was in and selects the whole row.
    m_selection->setCurrentIndex(index(row, current.isValid() ? current.column() : 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
}

void DatasetModel::reset()
{
    // When called on its own (constructor, setFields, or rowsReset without a prior signal), the
    // reset opens its own begin.
    if (!m_resetting)
        beginResetModel();
    m_resetting = false;
    m_syncing = true;
    m_columns.clear();
    if (m_dataset) {
        if (m_chosenFields.isEmpty()) {
            for (int i = 0; i < m_dataset->fieldCount(); ++i)
                m_columns.append(i);
        } else {
            // A chosen name the dataset lacks gives a -1 column, which shows nothing and cannot be
            // edited.
            for (const QString& name : std::as_const(m_chosenFields))
                m_columns.append(m_dataset->fieldIndex(name));
        }
    }
    m_rows = m_dataset && m_dataset->isOpen() ? m_dataset->recordCount() : 0;
    endResetModel();
    m_syncing = false;
    followDataset();
}

int DatasetModel::fieldOf(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_dataset)
        return {};
    // Painted columns often have no field of their own.
    if (role == Qt::AccessibleTextRole && m_shownText) {
        const QString shown = m_shownText(index);
        if (!shown.isNull())
            return shown;
    }
    // A column with no field of its own (a -1 entry) returns an empty value for every other role.
    const int field = fieldOf(index.column());
    if (field < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_dataset->textAt(index.row(), field);
    case Qt::EditRole:
        // The edit role gives the stored value; the display role gives the dataset's text.
        return m_dataset->valueAt(index.row(), field);
    case Qt::AccessibleTextRole:
        return m_dataset->textAt(index.row(), field);
    default:
        return {};
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || !m_dataset)
        return false;
    const int field = fieldOf(index.column());
    if (field < 0)
        return false;
    // The move comes first, so the dataset posts any edit on another row before setValue puts this
    // row into edit. The new value is posted later, not here.
    m_dataset->moveTo(index.row());
    m_dataset->setValue(field, value);
    return true;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only columns backed by a field, in a writable dataset, can be edited.
    if (index.isValid() && m_dataset && !m_dataset->isReadOnly() && fieldOf(index.column()) >= 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // A stored value comes before the field name, so a set caption replaces the name.
        const auto stored = m_header.constFind(headerKey(section, role));
        if (stored != m_header.constEnd())
            return *stored;
        if (role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return fieldAt(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DatasetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                 int role)
{
    if (orientation != Qt::Horizontal || section < 0)
        return false;
    // The edit role is stored as the display role so that headerData's display lookup finds it.
    m_header.insert(headerKey(section, role == Qt::EditRole ? Qt::DisplayRole : role), value);
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

} // namespace mendora
