#pragma once

#include "data/field_info.h"
#include "data/local_filter.h"
#include "data/row_store.h"

#include <memory>
#include <optional>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace mendora {

class Connection;

enum class DatasetState
{
    Inactive,
    Browse,
    Edit,
    Insert
};

// The rows of one query or table, with a current row that the windows browse, edit and
// insert through. Texts are read from the kept result only when asked for.
//
// Writing goes back to the table the result's key comes from: an insert posts the columns
// that were set and reads the new key back; an update posts the changed columns by key.
// Moving to another row while editing posts the edit first.
class Dataset : public QObject
{
    Q_OBJECT

public:
    enum LocateOption
    {
        CaseInsensitive = 0x1,
        PartialKey = 0x2
    };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit Dataset(Connection& connection, QObject* parent = nullptr);
    ~Dataset() override;

    Connection& connection() const { return m_connection; }

    // What to read: a statement with `:name` parameters, or a whole table.
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    void setTable(const QString& table);
    void setParameter(const QString& name, const QVariant& value);
    QVariant parameter(const QString& name) const;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // A detail re-read whenever the master's current row changes. Each parameter of the
    // statement takes the value of the master's column of the same name. For a table,
    // `links` pairs a column of this table with the master's column; new rows get the
    // master's value in that column.
    void setMaster(Dataset* master, const QList<std::pair<QString, QString>>& links = {});
    Dataset* master() const { return m_master; }

    void open();
    void close();
    // Runs the statement (with its parameters) for its effect, not for rows; returns the
    // number of rows it changed. The general query runs single statements this way.
    quint64 execSql();
    // Reads the rows again and goes to the first one.
    void reread();
    // Posts a pending edit, reads again and returns to the same row (by key) when it still
    // exists; otherwise stays at the same position.
    void refresh();
    bool isOpen() const { return m_state != DatasetState::Inactive; }
    DatasetState state() const { return m_state; }
    bool isEditing() const
    {
        return m_state == DatasetState::Edit || m_state == DatasetState::Insert;
    }

    // Rows as shown: after the local filter and the sort.
    int recordCount() const { return static_cast<int>(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    int currentRow() const { return m_current; }
    bool moveTo(int row);
    bool first() { return moveTo(0); }
    bool last() { return moveTo(recordCount() - 1); }
    bool next();
    bool prior();
    bool isFirst() const { return m_current <= 0; }
    bool isLast() const { return m_current >= recordCount() - 1; }

    // Fields, found by name without regard to case.
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const FieldInfo& fieldInfo(int index) const { return m_fields[index]; }
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // The current row (the edit buffer while editing).
    QVariant value(const QString& field) const;
    QVariant value(int field) const;
    QString text(const QString& field) const;
    QString text(int field) const;
    bool isNull(const QString& field) const;
    // Any row as shown, without moving.
    QVariant valueAt(int row, int field) const;
    QString textAt(int row, int field) const;
    bool isNullAt(int row, int field) const;

    // Puts the current row into edit (when browsing) and sets a field.
    void setValue(const QString& field, const QVariant& value);
    void setValue(int field, const QVariant& value);
    void edit();
    // Inserts a new row before the current one; `append` adds it at the end.
    void insert();
    void append();
    void post();
    void cancel();
    void remove();

    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {})
    {
        return locate(QStringList{field}, QVariantList{value}, options);
    }

    // The local filter (terms joined by " And ", see LocalFilter); empty shows every row.
    void setFilter(const QString& expression);
    const QString& filter() const { return m_filterText; }
    // A further test of the rows, and-ed with the local filter (a search over several columns
    // at once, which the filter's terms cannot say); null shows what the local filter shows.
    void setRowMatcher(std::shared_ptr<const LocalFilter::Matcher> matcher);
    bool hasRowMatcher() const { return m_rowMatcher != nullptr; }
    // The first row as shown, from `from` on, that the matcher accepts; -1 when none does.
    int findRow(const LocalFilter::Matcher& matcher, int from = 0) const;
    void setSort(const QString& field, bool descending = false);
    const QString& sortField() const { return m_sortField; }
    bool isSortDescending() const { return m_sortDescending; }

    // While controls are disabled, dataChanged and detail re-reads wait; enabling sends
    // what was held back.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // A free number for the windows (the order grid keeps the id of the painted row here).
    int tag = 0;

Q_SIGNALS:
    void afterOpen();
    void afterClose();
    void afterScroll();
    void beforePost();
    void afterPost();
    void afterCancel();
    void beforeDelete();
    void afterDelete();
    void afterRefresh();
    // Right after a new row is made: the place to give it its defaults.
    void newRecord();
    void stateChanged();
    // The current row or its data changed; field is -1 for the whole row.
    void dataChanged(int field);

    // For item models: the shape of the rows is about to change / changed.
    void rowsAboutToReset();
    void rowsReset();
    void rowAboutToBeInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowUpdated(int row);

private:
    // A cell as stored: the row's bytes, or the edit buffer's for the row being edited.
    struct StoredCell
    {
        QByteArrayView bytes;
        bool isNull;
    };
    std::optional<StoredCell> storedCell(int row, int field) const;
    // After a new filter or sort: the view is made again and the current row stays current.
    void reorderKeepingCurrentRow();

    QString effectiveSql() const;
    void read(int keepRow, const QByteArray& keepKey);
    void rebuildView();
    void filterAndSort();
    void applySort();
    void setState(DatasetState state);
    void notifyRowChange();
    void notifyFieldChange(int field);
    void checkBrowse();
    void requireOpen() const;
    void requireWritable() const;
    void startInsert(int row);
    void masterChanged();
    QVariant parameterValue(const QString& name) const;
    QVariantList masterValues() const;
    int record(int row) const { return m_view[static_cast<size_t>(row)]; }
    int keyField() const;
    QByteArray currentKey() const;
    int findKey(const QByteArray& key) const;
    QByteArray selectOneRowSql(const QByteArray& key) const;
    QByteArray whereOriginal() const;

    Connection& m_connection;
    QString m_sql;
    QString m_table;
    bool m_readOnly = false;
    QHash<QString, QVariant> m_parameters; // by case-folded name

    QPointer<Dataset> m_master;
    QList<std::pair<QString, QString>> m_links;
    QVariantList m_lastMasterValues;

    DatasetState m_state = DatasetState::Inactive;
    QList<FieldInfo> m_fields;
    QHash<QString, int> m_fieldIndex; // by case-folded name
    QByteArray m_writeTable;
    RowStore m_rows;
    std::vector<int> m_view;
    int m_current = -1;

    RowStore::Cells m_buffer;
    QList<bool> m_modified;
    int m_insertRecord = -1;
    // Records deleted or given up since the last read: no filter or sort shows them again.
    QSet<int> m_gone;

    QString m_filterText;
    LocalFilter m_filter;
    std::shared_ptr<const LocalFilter::Matcher> m_rowMatcher;
    QString m_sortField;
    bool m_sortDescending = false;

    int m_disabled = 0;
    bool m_heldRowChange = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dataset::LocateOptions)

} // namespace mendora
