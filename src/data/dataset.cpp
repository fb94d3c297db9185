/*
 * Holds the rows of one statement or table read from the server, an ordered view over them and the
 * edit of one row at a time, which it writes back as INSERT, UPDATE or DELETE. `read` fetches the
 * rows into `m_rows`, picks the table that edits go to (`m_writeTable`) and builds `m_view`, the
 * record indexes left after filtering and sorting. Row numbers that callers use are positions in
 * `m_view`, while `record()` gives the stored record behind a position. `edit`, `insert` and
 * `append` work on the copy in `m_buffer`; `post` writes it and reads the row back. An open master
 * supplies parameter and link values, and a change in its values rereads this dataset.
 */
#include "data/dataset.h"

#include "data/connection.h"
#include "data/data_messages.h"
#include "data/database_error.h"
#include "data/sort_keys.h"
#include "data/sql_text.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <mysql.h>
#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <string_view>

namespace mendora {

namespace {

// Field and parameter names are stored and looked up in case-folded form, so "ID" and "id" name
// the same entry.
QString folded(const QString& name)
{
    return name.toCaseFolded();
}

// Doubles every backtick and wraps the result in backticks, so my`tab becomes `my``tab`.
QByteArray quotedName(const QByteArray& name)
{
    QByteArray quoted = name;
    quoted.replace('`', "``");
    return '`' + quoted + '`';
}

// When the text does not begin with a number, from_chars leaves `v` untouched and the result is 0.
// For example "12.5" gives 12.5 and "" gives 0.
double numberOf(QByteArrayView cell)
{
    double v = 0;
    std::from_chars(cell.data(), cell.data() + cell.size(), v);
    return v;
}

} // namespace

Dataset::Dataset(Connection& connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{}

Dataset::~Dataset() = default;

// Closing first means rows read under the old statement never survive it. SQL and table exclude
// each other because effectiveSql prefers the SQL.
void Dataset::setSql(const QString& sql)
{
    close();
    m_sql = sql;
    m_table.clear();
}

void Dataset::setTable(const QString& table)
{
    close();
    m_table = table;
    m_sql.clear();
}

void Dataset::setParameter(const QString& name, const QVariant& value)
{
    m_parameters.insert(folded(name), value);
}

QVariant Dataset::parameter(const QString& name) const
{
    return m_parameters.value(folded(name));
}

// Only the old master's connection is cut, so the dataset follows one master at a time. Every
// dataChanged of the master, row moves included, reaches masterChanged, which rereads only when
// the parameter values differ.
void Dataset::setMaster(Dataset* master, const QList<std::pair<QString, QString>>& links)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_links = links;
    if (master)
        connect(master, &Dataset::dataChanged, this, [this](int) { masterChanged(); });
}

// For a table, each link pair adds a condition that compares the detail column with a parameter
// named after the master column. Links {(OrderId, Id)} on Items give SELECT * FROM `Items` WHERE (
// `OrderId` = :Id ).
QString Dataset::effectiveSql() const
{
    if (!m_sql.isEmpty())
        return m_sql;
    QString sql = QStringLiteral("SELECT * FROM `%1`")
                      .arg(QString(m_table).replace(u'`', QStringLiteral("``")));
    QStringList conditions;
    for (const auto& [column, masterColumn] : m_links)
        conditions.append(QStringLiteral("( `%1` = :%2 )").arg(column, masterColumn));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

QVariant Dataset::parameterValue(const QString& name) const
{
    // An open master gives the values of its columns; otherwise the own values count.
    if (m_master && m_master->isOpen() && m_master->hasField(name))
        return m_master->value(name);
    // A name that is neither a master column nor a set parameter gives an invalid QVariant.
    return m_parameters.value(folded(name));
}

// The values follow the order of the parameters in the statement. `read` stores them and
// masterChanged compares against them.
QVariantList Dataset::masterValues() const
{
    QVariantList values;
    if (!m_master)
        return values;
    for (const QString& name : sqlParameterNames(effectiveSql()))
        values.append(parameterValue(name));
    return values;
}

void Dataset::open()
{
    if (isOpen())
        return;
    // When read throws after the rows are already in place, which happens with a filter error,
    // afterOpen still goes out so listeners see the open dataset before the error travels on.
    try {
        read(-1, {});
    } catch (...) {
        if (isOpen())
            Q_EMIT afterOpen();
        throw;
    }
    Q_EMIT afterOpen();
}

quint64 Dataset::execSql()
{
    // Code 2006 makes the error count as a lost connection for DatabaseError::isConnectionLost.
    if (!m_connection.isOpen())
        throw DatabaseError(DataText(datamessages::NoConnection), 2006);
    return m_connection.execute(
        bindSqlParameters(m_connection, effectiveSql(),
                          [this](const QString& name) { return parameterValue(name); }));
}

// Drops any unposted edit without writing it. Views hear the reset before the state changes, and
// afterClose comes before the final row change.
void Dataset::close()
{
    if (!isOpen())
        return;
    Q_EMIT rowsAboutToReset();
    m_buffer.clear();
    m_modified.clear();
    m_insertRecord = -1;
    m_gone.clear();
    m_rows.clear();
    m_view.clear();
    m_view.shrink_to_fit();
    m_current = -1;
    setState(DatasetState::Inactive);
    Q_EMIT rowsReset();
    Q_EMIT afterClose();
    notifyRowChange();
}

// Posts a pending edit, then reads again from the first row without trying to keep the current
// one.
void Dataset::reread()
{
    requireOpen();
    checkBrowse();
    read(-1, {});
}

// Keeps the place: the row holding the current key if it is still there, otherwise the same row
// number.
void Dataset::refresh()
{
    requireOpen();
    if (isEditing())
        post();
    read(m_current, currentKey());
    Q_EMIT afterRefresh();
}

// The query runs before any state is touched, so a failing statement leaves the old rows, fields
// and position as they were.
void Dataset::read(int keepRow, const QByteArray& keepKey)
{
    if (!m_connection.isOpen())
        throw DatabaseError(DataText(datamessages::NoConnection), 2006);
    const QString sql = effectiveSql();
    if (sql.isEmpty())
        throw DatabaseError(DataText(datamessages::NoQuery));
    m_lastMasterValues = masterValues();
    StoredResult result = m_connection.query(bindSqlParameters(
        m_connection, sql, [this](const QString& name) { return parameterValue(name); }));

    Q_EMIT rowsAboutToReset();
    const unsigned int columns = mysql_num_fields(result.get());
    const MYSQL_FIELD* fields = mysql_fetch_fields(result.get());
    m_fields.clear();
    m_fieldIndex.clear();
    for (unsigned int i = 0; i < columns; ++i) {
        m_fields.append(FieldInfo::fromResult(fields[i], m_connection.codec()));
        m_fieldIndex.insert(folded(m_fields.last().name), static_cast<int>(i));
    }
    // Edits go to the first table that owns a primary key column; failing that, to the table of
    // the first column that has one. A result without table columns stays read-only.
    m_writeTable.clear();
    for (const FieldInfo& field : std::as_const(m_fields)) {
        if (field.primaryKey && !field.table.isEmpty()) {
            m_writeTable = field.table;
            break;
        }
    }
    for (const FieldInfo& field : std::as_const(m_fields)) {
        if (m_writeTable.isEmpty() && !field.table.isEmpty())
            m_writeTable = field.table;
    }

    m_buffer.clear();
    m_modified.clear();
    m_insertRecord = -1;
    m_gone.clear();
    m_rows.reset(std::move(result), static_cast<int>(columns));
    // A filter that no longer fits the columns is reported after the rows are in place.
    std::exception_ptr filterError;
    try {
        rebuildView();
    } catch (...) {
        filterError = std::current_exception();
    }

    // With a row to keep, the key is searched first and the old position is clipped otherwise. For
    // example keepRow 5 with an unknown key and 3 rows gives row 2.
    int row = recordCount() > 0 ? 0 : -1;
    if (keepRow >= 0 && row >= 0) {
        const int found = findKey(keepKey);
        row = found >= 0 ? found : std::min(keepRow, recordCount() - 1);
    }
    m_current = row;
    if (m_state != DatasetState::Browse)
        setState(DatasetState::Browse);
    Q_EMIT rowsReset();
    notifyRowChange();
    Q_EMIT afterScroll();
    // Rethrown only after every signal has gone out, so views already show the new rows when the
    // filter error arrives.
    if (filterError)
        std::rethrow_exception(filterError);
}

void Dataset::rebuildView()
{
    try {
        filterAndSort();
    } catch (...) {
        // A filter that does not fit the columns read shows every row rather than none,
        // so the grid stays consistent while the error is reported.
        m_filter = LocalFilter();
        m_filterText.clear();
        filterAndSort();
        Q_EMIT rowsReset();
        throw;
    }
}

void Dataset::filterAndSort()
{
    m_view.clear();
    // Without a filter or row matcher every stored record that was not removed shows, in stored
    // order.
    if (m_filter.isEmpty() && !m_rowMatcher) {
        m_view.reserve(static_cast<size_t>(m_rows.count()));
        for (int r = 0; r < m_rows.count(); ++r) {
            if (!m_gone.contains(r))
                m_view.push_back(r);
        }
    } else {
        // Binding the filter to the fields just read may throw; rebuildView catches that.
        const auto matcher =
            m_filter.isEmpty()
                ? nullptr
                : m_filter.bind(m_fields, m_connection.codec(),
                                [this](const QString& name) { return fieldIndex(name); });
        m_view.reserve(static_cast<size_t>(m_rows.count()));
        for (int r = 0; r < m_rows.count(); ++r) {
            // The row being inserted is left out here; a row has to pass both the parsed filter
            // and the row matcher.
            if (r != m_insertRecord && !m_gone.contains(r) &&
                (!matcher || matcher->matches(m_rows, r)) &&
                (!m_rowMatcher || m_rowMatcher->matches(m_rows, r)))
                m_view.push_back(r);
        }
    }
    applySort();
}

// An empty or unknown sort field leaves the filtered order unchanged. stable_sort keeps the stored
// order among equal keys.
void Dataset::applySort()
{
    if (m_sortField.isEmpty())
        return;
    const int column = fieldIndex(m_sortField);
    if (column < 0)
        return;
    const FieldInfo& field = m_fields[column];
    const bool descending = m_sortDescending;
    // Two nulls are equal. A null comes before any value when ascending and after it when
    // descending.
    auto byNull = [&](int a, int b, auto compareValues) {
        const bool na = m_rows.isNull(a, column), nb = m_rows.isNull(b, column);
        if (na || nb) {
            if (na == nb)
                return false;
            return descending ? nb : na; // nulls first when ascending
        }
        return descending ? compareValues(b, a) : compareValues(a, b);
    };
    switch (field.kind) {
    case FieldKind::Integer:
    case FieldKind::Float:
    case FieldKind::Boolean: {
        // The keys are indexed by record, not view position, so the vector covers every stored
        // record. Each key is parsed once per row instead of once per comparison.
        std::vector<double> keys(static_cast<size_t>(m_rows.count()));
        for (int r : m_view)
            keys[static_cast<size_t>(r)] =
                m_rows.isNull(r, column) ? 0 : numberOf(m_rows.cell(r, column));
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            return byNull(a, b, [&](int x, int y) { return keys[size_t(x)] < keys[size_t(y)]; });
        });
        break;
    }
    case FieldKind::Text: {
        // Keys made once per row from the table of ranks; the collator's own keys only for
        // texts with characters the table does not hold.
        std::vector<char> cheap;
        std::vector<std::pair<size_t, size_t>> spanOf(static_cast<size_t>(m_rows.count()));
        cheap.reserve(m_view.size() * 24);
        // When the rank table is missing, or a single text holds a character it lacks, the cheap
        // keys built so far are thrown away and the collator sorts all rows.
        bool allCheap = CheapSortKeys::available();
        for (int r : m_view) {
            if (!allCheap)
                break;
            const size_t start = cheap.size();
            allCheap =
                m_rows.isNull(r, column) ||
                (m_connection.codec().kind() == TextKind::Unicode
                     ? CheapSortKeys::appendUtf8(m_rows.cell(r, column), cheap)
                     : CheapSortKeys::append(m_connection.decode(m_rows.cell(r, column)), cheap));
            // Spans hold an offset and a length rather than pointers, because `cheap` may
            // reallocate as it grows.
            spanOf[static_cast<size_t>(r)] = {start, cheap.size() - start};
        }
        if (allCheap) {
            const auto keyOf = [&](int r) {
                const auto [start, length] = spanOf[static_cast<size_t>(r)];
                return std::string_view(cheap.data() + start, length);
            };
            // A null has the empty key: first when ascending, last when descending.
            if (descending)
                std::stable_sort(m_view.begin(), m_view.end(),
                                 [&](int a, int b) { return keyOf(b) < keyOf(a); });
            else
                std::stable_sort(m_view.begin(), m_view.end(),
                                 [&](int a, int b) { return keyOf(a) < keyOf(b); });
            break;
        }
        // A case-insensitive collator for the Ukrainian locale; one sort key is made per view row.
        QCollator collator{QLocale(QLocale::Ukrainian, QLocale::Ukraine)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QCollatorSortKey> keys;
        std::vector<int> keyOf(static_cast<size_t>(m_rows.count()), -1);
        keys.reserve(m_view.size());
        for (int r : m_view) {
            keyOf[static_cast<size_t>(r)] = static_cast<int>(keys.size());
            keys.push_back(collator.sortKey(m_connection.decode(m_rows.cell(r, column))));
        }
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            return byNull(a, b, [&](int x, int y) {
                return keys[size_t(keyOf[size_t(x)])].compare(keys[size_t(keyOf[size_t(y)])]) < 0;
            });
        });
        break;
    }
    default:
        // Dates and times in their fixed-width text order as they are.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            return byNull(a, b, [&](int x, int y) {
                return m_rows.cell(x, column).compare(m_rows.cell(y, column)) < 0;
            });
        });
        break;
    }
}

void Dataset::setFilter(const QString& expression)
{
    // Parsing comes before anything is stored, so an expression that fails to parse leaves the
    // previous filter and its text in place.
    LocalFilter parsed = LocalFilter::parse(expression);
    m_filterText = expression;
    m_filter = std::move(parsed);
    if (isOpen())
        reorderKeepingCurrentRow();
}

void Dataset::setRowMatcher(std::shared_ptr<const LocalFilter::Matcher> matcher)
{
    m_rowMatcher = std::move(matcher);
    if (isOpen())
        reorderKeepingCurrentRow();
}

// Searches view positions from `from` (a negative value counts as 0), skipping the row being
// inserted. It returns a view position, or -1.
int Dataset::findRow(const LocalFilter::Matcher& matcher, int from) const
{
    for (int row = std::max(from, 0); row < recordCount(); ++row) {
        const int r = record(row);
        if (r != m_insertRecord && matcher.matches(m_rows, r))
            return row;
    }
    return -1;
}

// A pending edit is posted first. The current row is then found again by its key; when the key is
// gone or there is none, the first row becomes current.
void Dataset::reorderKeepingCurrentRow()
{
    checkBrowse();
    const QByteArray key = currentKey();
    Q_EMIT rowsAboutToReset();
    rebuildView();
    m_current = recordCount() > 0 ? std::max(0, findKey(key)) : -1;
    Q_EMIT rowsReset();
    notifyRowChange();
    Q_EMIT afterScroll();
}

void Dataset::setSort(const QString& field, bool descending)
{
    m_sortField = field;
    m_sortDescending = descending;
    if (isOpen())
        reorderKeepingCurrentRow();
}

// An out-of-range row returns false and moving to the current row returns true, both without
// posting. Only a real move posts a pending edit first.
bool Dataset::moveTo(int row)
{
    requireOpen();
    if (row < 0 || row >= recordCount())
        return false;
    if (row == m_current)
        return true;
    checkBrowse();
    m_current = row;
    notifyRowChange();
    Q_EMIT afterScroll();
    return true;
}

bool Dataset::next()
{
    return !isLast() && moveTo(m_current + 1);
}

bool Dataset::prior()
{
    return !isFirst() && moveTo(m_current - 1);
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const FieldInfo& field : m_fields)
        names.append(field.name);
    return names;
}

int Dataset::fieldIndex(const QString& name) const
{
    return m_fieldIndex.value(folded(name), -1);
}

QVariant Dataset::value(const QString& field) const
{
    return value(fieldIndex(field));
}

QVariant Dataset::value(int field) const
{
    return valueAt(m_current, field);
}

QString Dataset::text(const QString& field) const
{
    return text(fieldIndex(field));
}

QString Dataset::text(int field) const
{
    return textAt(m_current, field);
}

bool Dataset::isNull(const QString& field) const
{
    return isNullAt(m_current, fieldIndex(field));
}

std::optional<Dataset::StoredCell> Dataset::storedCell(int row, int field) const
{
    // A negative row or field, or a row beyond the view, gives no cell.
    if (row < 0 || field < 0 || field >= fieldCount())
        return std::nullopt;
    // The row being edited (also a new one, not among the rows yet) reads from the buffer.
    if (row == m_current && isEditing())
        return StoredCell{m_buffer[field], m_buffer[field].isNull()};
    if (row >= recordCount())
        return std::nullopt;
    const int r = record(row);
    return StoredCell{m_rows.cell(r, field), m_rows.isNull(r, field)};
}

QVariant Dataset::valueAt(int row, int field) const
{
    const std::optional<StoredCell> cell = storedCell(row, field);
    return cell ? m_fields[field].toValue(cell->bytes, cell->isNull, m_connection.codec())
                : QVariant();
}

QString Dataset::textAt(int row, int field) const
{
    const std::optional<StoredCell> cell = storedCell(row, field);
    return cell ? m_fields[field].toText(cell->bytes, cell->isNull, m_connection.codec())
                : QString();
}

// A position with no cell counts as null.
bool Dataset::isNullAt(int row, int field) const
{
    const std::optional<StoredCell> cell = storedCell(row, field);
    return !cell || cell->isNull;
}

void Dataset::setValue(const QString& field, const QVariant& value)
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DatabaseError(DataText(datamessages::NoField).arg(field));
    setValue(index, value);
}

// The first change starts an edit. A value whose bytes and nullness equal the buffer's changes
// nothing, so the column is not marked and post will not write it. A null cell and an empty one
// differ.
void Dataset::setValue(int field, const QVariant& value)
{
    requireOpen();
    if (!isEditing())
        edit();
    QByteArray cell = m_fields[field].toCell(value, m_connection.codec());
    if (cell.isNull() == m_buffer[field].isNull() && cell == m_buffer[field])
        return;
    m_buffer[field] = std::move(cell);
    m_modified[field] = true;
    Q_EMIT rowUpdated(m_current);
    notifyFieldChange(field);
}

// Editing an empty dataset becomes an append. The buffer is a copy of the stored row, so cancel
// only needs to drop it.
void Dataset::edit()
{
    requireOpen();
    if (isEditing())
        return;
    requireWritable();
    if (isEmpty()) {
        append();
        return;
    }
    m_buffer = m_rows.cells(record(m_current));
    m_modified = QList<bool>(fieldCount(), false);
    setState(DatasetState::Edit);
}

void Dataset::insert()
{
    requireOpen();
    requireWritable();
    checkBrowse();
    // Inserts before the current row, or at row 0 when there is none.
    startInsert(std::max(m_current, 0));
}

void Dataset::append()
{
    requireOpen();
    requireWritable();
    checkBrowse();
    startInsert(recordCount());
}

// The empty record enters `m_rows` and the view straight away so views can show it. The state
// becomes Insert before the link values are set, because setValue would otherwise call edit. Those
// values are marked modified, so post writes them.
void Dataset::startInsert(int row)
{
    RowStore::Cells cells(fieldCount());
    m_insertRecord = m_rows.append(cells);
    Q_EMIT rowAboutToBeInserted(row);
    m_view.insert(m_view.begin() + row, m_insertRecord);
    m_current = row;
    m_buffer = cells;
    m_modified = QList<bool>(fieldCount(), false);
    Q_EMIT rowInserted(row);
    setState(DatasetState::Insert);
    if (m_master && m_master->isOpen()) {
        for (const auto& [column, masterColumn] : std::as_const(m_links))
            setValue(column, m_master->value(masterColumn));
    }
    Q_EMIT newRecord();
    notifyRowChange();
    Q_EMIT afterScroll();
}

void Dataset::post()
{
    requireOpen();
    if (!isEditing())
        return;
    // beforePost handlers may post or cancel the edit themselves, which is why the state is
    // checked again.
    Q_EMIT beforePost();
    if (!isEditing())
        return;
    requireWritable();
    const int key = keyField();
    const QByteArray table = quotedName(m_writeTable);
    QList<int> columns;
    for (int i = 0; i < fieldCount(); ++i) {
        // A column is written when it was modified, belongs to the write table and is a real
        // column. An auto-increment column left null is skipped so the server assigns it.
        if (m_modified[i] && m_fields[i].table == m_writeTable && !m_fields[i].column.isEmpty() &&
            !(m_fields[i].autoIncrement && m_buffer[i].isNull()))
            columns.append(i);
    }
    auto literal = [this](const QByteArray& cell) {
        return cell.isNull() ? QByteArrayLiteral("NULL") : m_connection.quote(cell);
    };
    QByteArray keyValue;
    if (m_state == DatasetState::Insert) {
        QByteArray names, values;
        for (int i : std::as_const(columns)) {
            if (!names.isEmpty()) {
                names += ", ";
                values += ", ";
            }
            names += quotedName(m_fields[i].column);
            values += literal(m_buffer[i]);
        }
        // With no modified columns this inserts "() VALUES ()", a row of the table's defaults.
        m_connection.execute("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ')');
        if (key >= 0) {
            // A null key is filled from the server's last insert id; an assigned id 42 makes the
            // buffer's key "42".
            if (m_buffer[key].isNull())
                m_buffer[key] = QByteArray::number(m_connection.lastInsertId());
            keyValue = m_buffer[key];
        }
    } else {
        // The key comes from the stored row as it was read, so the WHERE still finds the row when
        // the key column itself was edited. The new key is used for the read-back.
        const int r = record(m_current);
        if (key >= 0)
            keyValue = m_rows.cell(r, key).toByteArray();
        if (!columns.isEmpty()) {
            QByteArray assignments;
            for (int i : std::as_const(columns)) {
                if (!assignments.isEmpty())
                    assignments += ", ";
                assignments += quotedName(m_fields[i].column) + " = " + literal(m_buffer[i]);
            }
            const QByteArray where =
                key >= 0 ? quotedName(m_fields[key].column) + " = " + m_connection.quote(keyValue)
                         : whereOriginal();
            // LIMIT 1 keeps a WHERE built without a key from touching more than one row.
            if (m_connection.execute("UPDATE " + table + " SET " + assignments + " WHERE " + where +
                                     " LIMIT 1") == 0)
                throw DatabaseError(DataText(datamessages::RecordGone));
        }
        if (key >= 0 && !m_buffer[key].isNull())
            keyValue = m_buffer[key];
    }
    // Read the row back so it holds what the server stored (defaults, number formats).
    if (!keyValue.isNull()) {
        const QByteArray sql = selectOneRowSql(keyValue);
        if (!sql.isEmpty()) {
            const auto rows = m_connection.queryRows(sql);
            // The read-back row replaces the buffer only when its column count matches.
            if (!rows.isEmpty() && rows.first().size() == fieldCount())
                m_buffer = rows.first();
        }
    }
    m_rows.replace(record(m_current), m_buffer);
    m_buffer.clear();
    m_modified.clear();
    m_insertRecord = -1;
    setState(DatasetState::Browse);
    Q_EMIT rowUpdated(m_current);
    Q_EMIT afterPost();
    notifyRowChange();
}

// Cancelling an insert leaves the empty record in `m_rows` but marks it gone and takes it out of
// the view. With 3 rows plus a new one at position 3, the current row becomes min(3, 2) = 2.
void Dataset::cancel()
{
    if (!isEditing())
        return;
    const int row = m_current;
    const bool inserting = m_state == DatasetState::Insert;
    m_buffer.clear();
    m_modified.clear();
    if (inserting) {
        Q_EMIT rowAboutToBeRemoved(row);
        m_view.erase(m_view.begin() + row);
        m_gone.insert(m_insertRecord);
        m_insertRecord = -1;
        m_current = std::min(row, recordCount() - 1);
        Q_EMIT rowRemoved(row);
    }
    setState(DatasetState::Browse);
    if (!inserting)
        Q_EMIT rowUpdated(row);
    Q_EMIT afterCancel();
    notifyRowChange();
    if (inserting)
        Q_EMIT afterScroll();
}

// Remove during an insert only cancels it, and an empty dataset does nothing. A pending edit is
// dropped, not posted, before the DELETE.
void Dataset::remove()
{
    requireOpen();
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        return;
    requireWritable();
    if (m_state == DatasetState::Edit)
        cancel();
    Q_EMIT beforeDelete();
    const int row = m_current;
    const int key = keyField();
    const QByteArray where =
        key >= 0 ? quotedName(m_fields[key].column) + " = " + m_connection.quote(currentKey())
                 : whereOriginal();
    m_connection.execute("DELETE FROM " + quotedName(m_writeTable) + " WHERE " + where +
                         " LIMIT 1");
    Q_EMIT rowAboutToBeRemoved(row);
    // The stored record stays in `m_rows` and is marked gone, so later filters and sorts skip it.
    m_gone.insert(record(row));
    m_view.erase(m_view.begin() + row);
    m_current = std::min(row, recordCount() - 1);
    Q_EMIT rowRemoved(row);
    Q_EMIT afterDelete();
    notifyRowChange();
    Q_EMIT afterScroll();
}

bool Dataset::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    requireOpen();
    checkBrowse();
    struct Wanted
    {
        int column;
        FieldKind kind;
        bool isNull;
        QByteArray bytes;
        double number;
        QString text;
        bool textMatch;
    };
    std::vector<Wanted> wanted;
    // A field without a matching value (a shorter `values` list) is searched for as null; an
    // unknown field name throws NoField.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int column = fieldIndex(fields[i]);
        if (column < 0)
            throw DatabaseError(DataText(datamessages::NoField).arg(fields[i]));
        const FieldInfo& field = m_fields[column];
        const QVariant value = values.value(i);
        Wanted w{column, field.kind, value.isNull(), {}, 0, {}, false};
        if (!w.isNull) {
            // With any option set, text columns compare as decoded text. Every other case compares
            // the value in its stored cell form.
            if (field.kind == FieldKind::Text && options != LocateOptions{}) {
                w.textMatch = true;
                w.text = value.toString();
            } else {
                w.bytes = field.toCell(value, m_connection.codec());
                // A value that converts to a null cell is looked for as null.
                w.isNull = w.bytes.isNull();
                w.number = numberOf(w.bytes);
            }
        }
        wanted.push_back(std::move(w));
    }
    const Qt::CaseSensitivity cs =
        options.testFlag(CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = 0; row < recordCount(); ++row) {
        const int r = record(row);
        bool all = true;
        for (const Wanted& w : wanted) {
            const bool cellNull = m_rows.isNull(r, w.column);
            // A null matches only a null.
            if (w.isNull || cellNull) {
                all = w.isNull && cellNull;
            } else if (w.textMatch) {
                const QString text = m_connection.decode(m_rows.cell(r, w.column));
                all = options.testFlag(PartialKey) ? text.startsWith(w.text, cs)
                                                   : text.compare(w.text, cs) == 0;
            } else if (w.kind == FieldKind::Float) {
                // Floats compare as numbers, so a stored "1.50" matches 1.5.
                all = numberOf(m_rows.cell(r, w.column)) == w.number;
            } else {
                all = m_rows.cell(r, w.column) == QByteArrayView(w.bytes);
            }
            if (!all)
                break;
        }
        // Moves to the first match. When nothing matches, the current row stays put and the result
        // is false.
        if (all) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

void Dataset::disableControls()
{
    // The calls nest. Row changes made while disabled fold into one dataChanged(-1) at the last
    // enable: two disables then one enable emit nothing, and the second enable emits.
    ++m_disabled;
}

void Dataset::enableControls()
{
    if (m_disabled > 0 && --m_disabled == 0 && m_heldRowChange) {
        m_heldRowChange = false;
        Q_EMIT dataChanged(-1);
    }
}

void Dataset::setState(DatasetState state)
{
    // stateChanged goes out only on a real change.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void Dataset::notifyRowChange()
{
    notifyFieldChange(-1);
}

void Dataset::notifyFieldChange(int field)
{
    // A field of -1 stands for the whole row.
    if (m_disabled > 0) {
        m_heldRowChange = true;
        return;
    }
    Q_EMIT dataChanged(field);
}

void Dataset::checkBrowse()
{
    if (isEditing())
        post();
}

void Dataset::requireOpen() const
{
    if (!isOpen())
        throw DatabaseError(DataText(datamessages::DatasetClosed));
}

void Dataset::requireWritable() const
{
    // Read-only was either requested or follows when `read` found no table to write to.
    if (m_readOnly || m_writeTable.isEmpty())
        throw DatabaseError(DataText(datamessages::ReadOnly));
}

void Dataset::masterChanged()
{
    // The values are compared with those used at the last read, so master row moves that keep the
    // same values cause no reread. A pending edit is posted before the reread.
    if (!isOpen() || masterValues() == m_lastMasterValues)
        return;
    checkBrowse();
    read(-1, {});
}

// The first primary key column of the write table. At -1, updates and deletes find their row
// through whereOriginal.
int Dataset::keyField() const
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_fields[i].primaryKey && m_fields[i].table == m_writeTable)
            return i;
    }
    return -1;
}

// A null result means no key column, no current row or a null key, and findKey never matches a
// null key.
QByteArray Dataset::currentKey() const
{
    const int key = keyField();
    if (key < 0 || m_current < 0 || m_current >= recordCount())
        return {};
    const int r = record(m_current);
    if (m_rows.isNull(r, key))
        return {};
    return m_rows.cell(r, key).toByteArray();
}

int Dataset::findKey(const QByteArray& key) const
{
    const int column = keyField();
    if (column < 0 || key.isNull())
        return -1;
    for (int row = 0; row < recordCount(); ++row) {
        const int r = record(row);
        if (!m_rows.isNull(r, column) && m_rows.cell(r, column) == QByteArrayView(key))
            return row;
    }
    return -1;
}

// The read-back needs every column to be a plain column of the write table; otherwise the result
// is empty and post keeps the buffer it wrote.
QByteArray Dataset::selectOneRowSql(const QByteArray& key) const
{
    const int keyColumn = keyField();
    if (keyColumn < 0)
        return {};
    QByteArray columns;
    for (const FieldInfo& field : m_fields) {
        if (field.table != m_writeTable || field.column.isEmpty())
            return {}; // a joined or computed column: keep what was posted
        if (!columns.isEmpty())
            columns += ", ";
        columns += quotedName(field.column);
    }
    return "SELECT " + columns + " FROM " + quotedName(m_writeTable) + " WHERE " +
           quotedName(m_fields[keyColumn].column) + " = " + m_connection.quote(key);
}

QByteArray Dataset::whereOriginal() const
{
    // A table without a key: the row is the one whose columns hold what was read.
    const int r = record(m_current);
    QByteArray where;
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_fields[i].table != m_writeTable || m_fields[i].column.isEmpty())
            continue;
        if (!where.isEmpty())
            where += " AND ";
        where += quotedName(m_fields[i].column);
        where += m_rows.isNull(r, i) ? QByteArray(" IS NULL")
                                     : " = " + m_connection.quote(m_rows.cell(r, i).toByteArray());
    }
    // With no usable column, "1 = 0" matches nothing: the UPDATE then reports RecordGone and the
    // DELETE removes nothing.
    return where.isEmpty() ? QByteArray("1 = 0") : where;
}

} // namespace mendora
