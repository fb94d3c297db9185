/*
 * Narrows the orders dataset in two layers: what the server reads and what is shown of it. The
 * server side is an OrderListQuery set by setQuery, which reopens the dataset only when the SQL or
 * a parameter changed. The shown side is a local filter from the state tab and the panel's
 * conditions, plus row matchers for the search box and type-ahead. Every tab, filter and search
 * change runs inside keepingCurrentOrder, which holds back the dataset's controls and afterwards
 * relocates the order that was current. The matchers test raw cell bytes from the RowStore and
 * decode a cell only when the bytes alone cannot decide.
 */
#include "orders/order_list.h"

#include "data/dataset.h"
#include "data/row_store.h"
#include "data/sort_keys.h"
#include "data/text_helpers.h"
#include "locale/locales.h"
#include "orders/order_list_messages.h"

#include <cstring>
#include <QTime>

namespace mendora {

namespace {

// The first characters of a column, without regard to case.
class PrefixMatcher : public LocalFilter::Matcher
{
public:
    // The prefix is encoded once with the connection's codec, and m_ascii chooses the byte fast
    // path in matches.
    PrefixMatcher(const Dataset& rows, int column, const QString& prefix)
        : m_codec(rows.connection().codec()), m_column(column), m_prefix(prefix),
          m_bytes(m_codec.encode(prefix)), m_ascii(isAscii(prefix))
    {}

    bool matches(const RowStore& rows, int record) const override
    {
        // A null cell never matches, so type-ahead skips orders that have no value in the column.
        if (rows.isNull(record, m_column))
            return false;
        const QByteArrayView cell = rows.cell(record, m_column);
        // Example: prefix "ab" and cell bytes "ABC" give head "AB", which is equal ignoring case,
        // so the row matches without decoding; a one-byte cell fails at once. A head with a byte
        // of 0x80 or more falls through to decoding.
        if (m_ascii) {
            // Bytes of ASCII text are the same in every encoding the desks use.
            if (cell.size() < m_bytes.size())
                return false;
            const QByteArrayView head = cell.first(m_bytes.size());
            if (isAscii(head))
                return head.compare(m_bytes, Qt::CaseInsensitive) == 0;
        }
        // Reached for a non-ASCII prefix or head: the whole cell is decoded and compared as text.
        return m_codec.decode(cell).startsWith(m_prefix, Qt::CaseInsensitive);
    }

private:
    // True when every UTF-16 unit is below 0x80; an empty text counts as ASCII.
    static bool isAscii(QStringView text)
    {
        for (const QChar c : text) {
            if (c.unicode() >= 0x80)
                return false;
        }
        return true;
    }
    // The same test on raw bytes, read as unsigned so that bytes from 0x80 up are caught.
    static bool isAscii(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        }
        return true;
    }

    TextCodec m_codec;
    int m_column;
    QString m_prefix;
    // The prefix in the connection's encoding; its length sets how much of each cell's head is
    // compared.
    QByteArray m_bytes;
    bool m_ascii;
};

// The search box: the document number, or a fragment of the IMEI, the contacts (also as
// digits only) or the client's name.
class SearchMatcher : public LocalFilter::Matcher
{
public:
    // A column index below 0 stands for a column the dataset lacks, and every test below checks
    // for it before reading a cell.
    SearchMatcher(const Dataset& rows, const QString& text, bool documentOnly)
        : m_codec(rows.connection().codec()), m_docnum(rows.fieldIndex(QStringLiteral("docnum"))),
          m_imei(rows.fieldIndex(QStringLiteral("imei"))),
          m_contacts(rows.fieldIndex(QStringLiteral("contacts"))),
          m_client(rows.fieldIndex(QStringLiteral("client"))), m_text(text.trimmed()),
          m_bytes(m_codec.encode(m_text)), m_documentOnly(documentOnly)
    {
        // The lowered text is folded once here; it is the needle for the client column under a
        // Unicode codec.
        FoldUtf8(m_text.toLower().toUtf8(), m_foldedBytes);
        // Digits are kept only when the typed text is phone-like. A document number is kept only
        // when those digits are the whole encoded text, e.g. "0501234567" but not "050-123", whose
        // digits "050123" differ from its bytes.
        if (IsPhoneLike(m_text)) {
            m_digits = DigitsOf(m_text).toLatin1();
            if (m_digits == m_bytes)
                m_document = m_digits;
        }
    }

    bool matches(const RowStore& rows, int record) const override
    {
        // A text of blanks only lists every row.
        if (m_text.isEmpty())
            return true;
        // The document number must equal the whole docnum cell byte for byte; a fragment never
        // matches here.
        if (!m_document.isEmpty() && cellIs(rows, record, m_docnum, m_document))
            return true;
        // The first pass of findFirst stops after the number test.
        if (m_documentOnly)
            return false;
        // A plain byte search, so IMEI and contacts fragments match case-sensitively.
        if (contains(rows, record, m_imei, m_bytes) || contains(rows, record, m_contacts, m_bytes))
            return true;
        if (!m_digits.isEmpty() && m_contacts >= 0 && !rows.isNull(record, m_contacts)) {
            // A phone typed without the blanks and dashes it was stored with.
            thread_local QByteArray digits;
            // Example: contacts "050 123-45-67" pack into "0501234567", which holds the typed
            // "1234567".
            const QByteArrayView contacts = rows.cell(record, m_contacts);
            // The thread's buffer is only grown to the cell's size and then reused; its first n
            // bytes hold the digits, and the rest is stale and ignored.
            digits.resize(contacts.size());
            qsizetype n = 0;
            for (const char c : contacts) {
                if (c >= '0' && c <= '9')
                    digits[n++] = c;
            }
            if (contains(QByteArrayView(digits.constData(), n), m_digits))
                return true;
        }
        // The last test is the client's name; a missing or null client column ends with no match.
        if (m_client < 0 || rows.isNull(record, m_client))
            return false;
        if (m_codec.kind() == TextKind::Unicode) {
            // Without regard to case, on the bytes: no text is made for each row.
            thread_local QByteArray folded;
            FoldUtf8(rows.cell(record, m_client), folded);
            return contains(QByteArrayView(folded), m_foldedBytes);
        }
        // Other codecs decode the cell and compare it as text, ignoring case.
        return m_codec.decode(rows.cell(record, m_client)).contains(m_text, Qt::CaseInsensitive);
    }

private:
    // Exact equality of the whole cell; false for a missing column or a null cell.
    static bool cellIs(const RowStore& rows, int record, int column, const QByteArray& bytes)
    {
        return column >= 0 && !rows.isNull(record, column) && rows.cell(record, column) == bytes;
    }
    // A byte substring search with memmem, independent of any text encoding.
    static bool contains(QByteArrayView haystack, const QByteArray& needle)
    {
        return memmem(haystack.data(), size_t(haystack.size()), needle.constData(),
                      size_t(needle.size())) != nullptr;
    }
    static bool contains(const RowStore& rows, int record, int column, const QByteArray& bytes)
    {
        return column >= 0 && !rows.isNull(record, column) &&
               contains(rows.cell(record, column), bytes);
    }

    TextCodec m_codec;
    int m_docnum, m_imei, m_contacts, m_client;
    QString m_text;
    QByteArray m_bytes;
    QByteArray m_digits;
    QByteArray m_document;
    QByteArray m_foldedBytes;
    bool m_documentOnly;
};

} // namespace

// Only a reference is kept, so the dataset must outlive the list.
OrderList::OrderList(Dataset& orders, QObject* parent) : QObject(parent), m_orders(orders) {}

// The id is read only from an open dataset. If change throws, the controls are enabled again and
// the exception passes on, with no relocation. Otherwise, when the current row no longer has the
// old id and locate cannot find it, the first row becomes current. The controls are enabled last,
// so the views see only the final position.
template <typename Change> void OrderList::keepingCurrentOrder(Change change)
{
    const QVariant id = m_orders.isOpen() ? m_orders.value(QStringLiteral("id")) : QVariant();
    m_orders.disableControls();
    try {
        change();
    } catch (...) {
        m_orders.enableControls();
        throw;
    }
    if (m_orders.isOpen() && !id.isNull() && !m_orders.isEmpty() &&
        m_orders.value(QStringLiteral("id")) != id && !m_orders.locate(QStringLiteral("id"), id))
        m_orders.first();
    m_orders.enableControls();
}

// m_query takes the new query even when nothing is reread. The dataset is left alone when its SQL
// text and every new parameter already match, except under longestInStateFirst, which always sets
// the SQL again.
void OrderList::setQuery(const OrderListQuery& query)
{
    SqlParams params;
    const QString sql = query.sql(&params);
    m_query = query;
    if (sql == m_orders.sql() && !query.longestInStateFirst) {
        bool same = true;
        for (const auto& [name, value] : std::as_const(params))
            same = same && m_orders.parameter(name) == value;
        if (same)
            return;
    }
    // A closed dataset only takes the new SQL and parameters and opens with them later.
    const bool wasOpen = m_orders.isOpen();
    m_orders.setSql(sql);
    for (const auto& [name, value] : std::as_const(params))
        m_orders.setParameter(name, value);
    if (wasOpen)
        m_orders.open();
}

// State conditions come first, then the panel's, joined by " And "; the result is empty when
// neither holds a term.
QString OrderList::localFilter() const
{
    QStringList parts;
    for (const OrderConditions* c : {&m_userFilter, &m_stateFilter}) {
        if (!c->isEmpty())
            parts << c->localExpression();
    }
    return parts.join(QStringLiteral(" And "));
}

void OrderList::setLocalFilter()
{
    const QString filter = localFilter();
    // Setting the same filter again is skipped so that the rows are not filtered anew.
    if (filter != m_orders.filter())
        m_orders.setFilter(filter);
}

void OrderList::selectStateTab(int tab)
{
    m_stateTab = tab;
    m_stateFilter = StateTabConditions(tab);
    // Without the server ordering, the state tab is only a local filter.
    if (!m_query.longestInStateFirst) {
        keepingCurrentOrder([this] { setLocalFilter(); });
        return;
    }
    // The server reads the list in that order for the tab now chosen.
    OrderListQuery query = m_query;
    // State conditions come first and the panel's after, the same order as localFilter; the local
    // filter is still set as well.
    query.conditions = m_stateFilter;
    query.conditions.append(m_userFilter);
    keepingCurrentOrder([&] {
        setQuery(query);
        setLocalFilter();
    });
}

// Any flag tab leaves the parts tabs and drops the ordering by time in state along with its server
// conditions, but keeps the user rows of m_query.
void OrderList::selectFlagTab(int tab)
{
    m_flagTab = tab;
    m_partsTab = 0;
    OrderListQuery query = m_query;
    query.flag = FlagOfFlagTab(tab);
    query.partsStatus = -1;
    query.longestInStateFirst = false;
    query.conditions = {};
    keepingCurrentOrder([&] { setQuery(query); });
}

void OrderList::selectPartsTab(int tab)
{
    // A parts tab always stands under the parts flag tab.
    m_flagTab = PartsFlagTab;
    m_partsTab = tab;
    OrderListQuery query = m_query;
    query.flag = FlagOfFlagTab(PartsFlagTab);
    query.partsStatus = PartsStatusOfPartsTab(tab);
    query.longestInStateFirst = false;
    query.conditions = {};
    keepingCurrentOrder([&] { setQuery(query); });
}

void OrderList::applyFilter(const OrderFilterValues& values)
{
    QElapsedTimer timer;
    timer.start();
    // Everything typed is read before anything changes.
    OrderConditions user = UserFilterConditions(values);
    OrderListQuery query = m_query;
    query.acceptedBy = values.acceptedBy.on ? values.acceptedBy.id : 0;
    query.technician = values.technician.on ? values.technician.id : 0;
    if (query.longestInStateFirst) {
        query.conditions = m_stateFilter;
        query.conditions.append(user);
    }
    // m_userFilter changes only after setQuery returns, so a throwing setQuery leaves the local
    // filter as it was.
    keepingCurrentOrder([&] {
        setQuery(query);
        m_userFilter = std::move(user);
        setLocalFilter();
    });
    // The measured time includes reading the panel as well as the reread.
    finishQuery(timer);
}

void OrderList::clearFilter(OrderFilterValues& values, const std::function<bool(qint64)>& hasRole)
{
    // values is changed in place, so the panel can show which rows were unchecked.
    ClearFilterValues(values, hasRole);
    applyFilter(values);
}

void OrderList::sortLongestInStateFirst()
{
    // State conditions and then the panel's go to the server, and the local filter stays set too;
    // no query time is recorded here.
    OrderListQuery query = m_query;
    query.longestInStateFirst = true;
    query.conditions = m_stateFilter;
    query.conditions.append(m_userFilter);
    keepingCurrentOrder([&] {
        // The server's order is shown as it comes.
        m_orders.setSort(QString());
        setQuery(query);
    });
}

void OrderList::finishQuery(const QElapsedTimer& timer)
{
    // Whole seconds, rounded down: 1999 ms gives 1.
    m_lastSeconds = timer.elapsed() / 1000;
    // The time is read from clock, so a test can fix the time shown.
    m_lastTime = clock().toString(QStringLiteral("HH:mm:ss"));
    Q_EMIT queried();
}

void OrderList::refresh(const std::function<void()>& reread)
{
    QElapsedTimer timer;
    timer.start();
    reread();
    finishQuery(timer);
}

QString OrderList::statusText() const
{
    // Empty until a query has finished.
    if (m_lastTime.isEmpty())
        return {};
    // The "%d" in the translated message is replaced by the seconds.
    return u'[' + m_lastTime + QStringLiteral("] ") +
           Locales()
               .TranslateMessage(messages::QueryTook)
               .replace(QStringLiteral("%d"), QString::number(m_lastSeconds));
}

std::optional<QString> OrderList::typeAhead(const QString& column, const QString& typed)
{
    // The current order is not moved while an order is being edited, nor for an empty text.
    if (typed.isEmpty() || !m_orders.isOpen() || m_orders.isEditing())
        return std::nullopt;
    const int field = m_orders.fieldIndex(column);
    if (field < 0)
        return std::nullopt;
    const int row = m_orders.findRow(PrefixMatcher(m_orders, field, typed));
    if (row < 0)
        return std::nullopt;
    m_orders.moveTo(row);
    // Returns the whole value of the found row's cell, so the box can complete it.
    return m_orders.text(field);
}

bool OrderList::findFirst(const QString& text)
{
    // Blank text is refused here; SearchMatcher would otherwise match every row.
    if (text.trimmed().isEmpty() || !m_orders.isOpen())
        return false;
    // A document number wins over the fragments that happen to contain it.
    int row = m_orders.findRow(SearchMatcher(m_orders, text, true));
    // The second pass tries IMEI, contacts, digits and client, and the document number again.
    if (row < 0)
        row = m_orders.findRow(SearchMatcher(m_orders, text, false));
    if (row < 0)
        return false;
    m_orders.moveTo(row);
    return true;
}

void OrderList::showMatches(const QString& text)
{
    keepingCurrentOrder([&] {
        // A blank text removes the matcher, and the dataset shares ownership of a new one.
        m_orders.setRowMatcher(text.trimmed().isEmpty()
                                   ? nullptr
                                   : std::make_shared<SearchMatcher>(m_orders, text, false));
    });
}

bool OrderList::showsMatches() const
{
    return m_orders.hasRowMatcher();
}

} // namespace mendora
