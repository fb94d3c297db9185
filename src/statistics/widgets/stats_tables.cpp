/*
 * Supplies the models, delegates and builders for the statistics tables: a grid of order counts
 * and sums per state and flag, a grid of returned device models, and small summary tables of
 * issued and completed works. Both table models reset wholly in setRows and answer a sort role
 * that the proxy from MakeStatsGrid sorts by, so columns sort by number rather than text. Summary
 * tables are filled from lists of string rows, where a first cell starting with '&' marks a header
 * row that SummaryDelegate paints light blue. RegisterStatsTableTexts registers the column and
 * summary texts with the catalogue.
 */
#include "statistics/widgets/stats_tables.h"

#include "data/order_states.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "orders/widgets/order_grid_delegate.h"
#include "ui/accessibility.h"
#include "ui/skin_artwork.h"
#include "ui/skin_image_list.h"

#include <QHeaderView>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>

namespace mendora {

namespace {

// headerData indexes this by section, so the order must match StateGridModel's column numbers.
constexpr QStringView StateColumns[] = {u"Статус", u"К-сть", u"Сума роб.", u"Сума запч.", u"Разом"};
constexpr QStringView ReturnedColumns[] = {u"Тип пристр.", u"Модель пристрою", u"К-сть"};
// Header labels keep their leading '&' here, the same strings FillSummaryTable translates before
// removing it.
constexpr QStringView SummaryTexts[] = {u"&Видані роботи, кількість",
                                        u"Без оплати",
                                        u"Оплачені",
                                        u"Разом",
                                        u"%",
                                        u"&Видані роботи, вартість",
                                        u"1 рем.",
                                        u"Роботи",
                                        u"Запчастини",
                                        u"&Виконані роботи, вартість"};

// Black shows as the table background and as the 1 px border around each dark blue data cell.
const QColor TableColour(0, 0, 0);
const QColor HeaderColour(0x49, 0xA7, 0xFF);
const QColor DataColour(0x00, 0x29, 0x4F);

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

QString amountText(Money amount)
{
    return ShortAmountText(amount);
}

// Paints the summary table's cells: header rows light blue, data cells dark blue 1 px in.
class SummaryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Header rows are known by the boolean FillSummaryTable stores under Qt::UserRole. Column 0 of
    // a data row keeps the black fill, so labels sit on black while values sit on dark blue inset
    // by 1 px.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool header = index.data(Qt::UserRole).toBool();
        painter->fillRect(option.rect, TableColour);
        if (header)
            painter->fillRect(option.rect, HeaderColour);
        else if (index.column() > 0)
            painter->fillRect(option.rect.adjusted(1, 1, -1, -1), DataColour);
        painter->setPen(Qt::white);
        const int alignment =
            index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        // Text is inset 2 px on each side; the label column is left-aligned and values are
        // centred.
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), alignment,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
};

} // namespace

// State grid --------------------------------------------------------------------------------

void StateGridModel::setRows(const QList<StatsStateRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int StateGridModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StateGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// A state without its own icon gives -1, which callers treat as no icon.
int StateGridModel::stateIcon(int state)
{
    switch (state) {
    case order::Accepted:
        return skin::StateAccepted;
    case order::InRepair:
        return skin::StateInRepair;
    case order::Completed:
        return skin::StateCompleted;
    case order::Issued:
        return skin::StateIssued;
    case order::OnCredit:
        return skin::StateOnCredit;
    default:
        return -1;
    }
}

int StateGridModel::flagIcon(qint64 flags, bool showsOverpaid)
{
    // The flags are matched as one whole value, so a combination of several flags matches no case
    // and gets no icon.
    switch (flags) {
    case order::flag::Guarantee:
        return skin::FlagGuarantee;
    case order::flag::NewCost:
        return skin::FlagNewCost;
    case order::flag::NotDone:
        return skin::FlagNotDone;
    case order::flag::Refused:
        return skin::FlagRefused;
    case order::flag::Overpaid:
        return showsOverpaid ? skin::FlagOverpaid : -1;
    default:
        return -1;
    }
}

QVariant StateGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StatsStateRow& row = m_rows.at(index.row());
    if (role == StateRole)
        return row.state;
    if (role == FlagsRole)
        return m_showsOverpaid || row.flags != order::flag::Overpaid ? row.flags : 0;
    if (role == Qt::TextAlignmentRole)
        return index.column() == StatusColumn ? int(Qt::AlignCenter)
                                              : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == SortRole) {
        switch (index.column()) {
        case StatusColumn:
            // Status sorts by state first, then flags, e.g. state 2 with flags 5 gives 2005.
            return row.state * 1000 + row.flags;
        case CountColumn:
            return row.works;
        case WorksColumn:
            // Sums sort by kopecks, an integer, so amounts compare exactly.
            return row.worksSum.kopecks();
        case PartsColumn:
            return row.partsSum.kopecks();
        default:
            return row.total().kopecks();
        }
    }
    // Display and accessible text share one set of strings, so a screen reader hears what is
    // shown.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case StatusColumn: {
        const OrderIcons icons{stateIcon(row.state), flagIcon(row.flags, m_showsOverpaid)};
        // With neither icon known the raw state number is shown; otherwise the icon names serve as
        // the text.
        return icons.state < 0 && icons.flag < 0 ? QString::number(row.state)
                                                 : OrderIconNames(icons);
    }
    case CountColumn:
        return QString::number(row.works);
    case WorksColumn:
        return amountText(row.worksSum);
    case PartsColumn:
        return amountText(row.partsSum);
    default:
        return amountText(row.total());
    }
}

QVariant StateGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are translated; every other request goes to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return translated(StateColumns[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Returned models ---------------------------------------------------------------------------

void ReturnedModelsModel::setRows(const QList<ReturnedModel>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int ReturnedModelsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReturnedModelsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::size(ReturnedColumns));
}

QVariant ReturnedModelsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ReturnedModel& row = m_rows.at(index.row());
    // Only the count column has its own sort value and right alignment; for the text columns the
    // sort role falls through to the display text below.
    if (role == SortRole && index.column() == 2)
        return row.count;
    if (role == Qt::TextAlignmentRole && index.column() == 2)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != SortRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case 0:
        return row.type;
    case 1:
        return row.name;
    default:
        return QString::number(row.count);
    }
}

QVariant ReturnedModelsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(std::size(ReturnedColumns)))
        return translated(ReturnedColumns[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Status icons ------------------------------------------------------------------------------

void StateIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    // The item background, with selection and focus, is drawn with its text cleared, so only the
    // icons are painted over it.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter,
                                        option.widget);
    const int state = StateGridModel::stateIcon(index.data(StateGridModel::StateRole).toInt());
    // true is passed because FlagsRole already returns 0 for an overpaid flag that is not shown.
    const int flag =
        StateGridModel::flagIcon(index.data(StateGridModel::FlagsRole).toLongLong(), true);
    const TSkinImageList& states = skin::StateIcons();
    const TSkinImageList& flags = skin::FlagIcons();
    // The size comes from the state icon, or 16 by 16 without one; with both icons the width is
    // two icons plus a 2 px gap, e.g. 16 px icons give 34 px, centred in the cell.
    const QSize size = state >= 0 ? states.size(state) : QSize(16, 16);
    const int width = flag >= 0 && state >= 0 ? 2 * size.width() + 2 : size.width();
    QPoint at(option.rect.x() + (option.rect.width() - width) / 2,
              option.rect.y() + (option.rect.height() - size.height()) / 2);
    // The flag is drawn to the left of the state icon.
    if (flag >= 0) {
        flags.draw(*painter, at, flag);
        at.rx() += size.width() + 2;
    }
    if (state >= 0)
        states.draw(*painter, at, state);
    else if (flag < 0)
        QStyledItemDelegate::paint(painter, option, index);
}

// Building ----------------------------------------------------------------------------------

QTableView* MakeStatsGrid(QAbstractTableModel* model, const QString& name, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    // The proxy is a child of the grid and sorts by StateGridModel::SortRole rather than by
    // display text.
    auto* sorted = new QSortFilterProxyModel(grid);
    sorted->setSourceModel(model);
    sorted->setSortRole(StateGridModel::SortRole);
    grid->setModel(sorted);
    grid->setSortingEnabled(true);
    grid->horizontalHeader()->setSortIndicatorShown(false);
    // Column -1 keeps the model's order until the user clicks a header; the sort indicator stays
    // hidden.
    grid->sortByColumn(-1, Qt::AscendingOrder);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QTableWidget* MakeSummaryTable(const QString& name, QWidget* parent)
{
    auto* table = new QTableWidget(0, 3, parent);
    table->setObjectName(name);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(18);
    table->setColumnWidth(0, 150);
    table->setColumnWidth(1, 56);
    table->setColumnWidth(2, 56);
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setItemDelegate(new SummaryDelegate(table));
    // The fixed width is the three column widths plus the frame on both sides.
    table->setFixedWidth(150 + 56 + 56 + 2 * table->frameWidth());
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, TableColour);
    table->setPalette(palette);
    return table;
}

void FillSummaryTable(QTableWidget* table, const QList<QStringList>& rows)
{
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows.at(r);
        // QStringList::value gives an empty string for a missing cell, so rows may hold fewer than
        // three strings.
        const bool header = cells.value(0).startsWith(u'&');
        for (int c = 0; c < 3; ++c) {
            QString text = cells.value(c);
            // Labels and every cell of a header row are translated, while values in data rows are
            // shown as given; the header's '&' is removed only after translation, because the
            // catalogue text includes it.
            if (c == 0 || header)
                text = translated(text);
            if (c == 0 && header)
                text.remove(0, 1);
            auto* item = new QTableWidgetItem(text);
            item->setData(Qt::UserRole, header);
            table->setItem(r, c, item);
        }
    }
    // The height fits every row at the 18 px default section size plus the frame.
    table->setFixedHeight(int(rows.size()) * 18 + 2 * table->frameWidth());
}

QList<QStringList> IssuedSummaryRows(const std::optional<IssuedSummary>& summary)
{
    // Without a summary every value cell is empty while the labels still show.
    const auto value = [&](auto get) { return summary ? get(*summary) : QString(); };
    const auto perRepair = [&](auto amount) {
        return summary ? summary->perRepairText(amount(*summary)) : QString();
    };
    // The labels match SummaryTexts so they find their translations; "1 рем." sits in a header
    // row, so it is translated as well.
    return {
        {QStringLiteral("&Видані роботи, кількість"), {}, {}},
        {QStringLiteral("Без оплати"),
         value([](const IssuedSummary& s) { return QString::number(s.free); })},
        {QStringLiteral("Оплачені"),
         value([](const IssuedSummary& s) { return QString::number(s.paid); })},
        {QStringLiteral("Разом"),
         value([](const IssuedSummary& s) { return QString::number(s.count()); })},
        {QStringLiteral("%"), value([](const IssuedSummary& s) { return s.paidShareText(); })},
        {QStringLiteral("&Видані роботи, вартість"), {}, QStringLiteral("1 рем.")},
        {QStringLiteral("Роботи"),
         value([](const IssuedSummary& s) { return amountText(s.works); }),
         perRepair([](const IssuedSummary& s) { return s.works; })},
        {QStringLiteral("Запчастини"),
         value([](const IssuedSummary& s) { return amountText(s.parts); }),
         perRepair([](const IssuedSummary& s) { return s.parts; })},
        {QStringLiteral("Разом"),
         value([](const IssuedSummary& s) { return amountText(s.total()); }),
         perRepair([](const IssuedSummary& s) { return s.total(); })},
    };
}

QList<QStringList> CompletedSummaryRows(const std::optional<CompletedTotals>& totals)
{
    // Takes a plain function pointer, which the captureless lambdas below convert to.
    const auto value = [&](Money (*get)(const CompletedTotals&)) {
        return totals ? amountText(get(*totals)) : QString();
    };
    return {
        {QStringLiteral("&Виконані роботи, вартість"), {}, {}},
        {QStringLiteral("Роботи"), value([](const CompletedTotals& t) { return t.works; })},
        {QStringLiteral("Запчастини"), value([](const CompletedTotals& t) { return t.parts; })},
        {QStringLiteral("Разом"), value([](const CompletedTotals& t) { return t.total(); })},
    };
}

// Registers the column and summary texts, plus the order icon names used as status text, with the
// catalogue.
void RegisterStatsTableTexts()
{
    TextRegistration texts;
    for (const QStringView text : StateColumns)
        texts.message(text);
    for (const QStringView text : ReturnedColumns)
        texts.message(text);
    RegisterOrderIconNames();
    for (const QStringView text : SummaryTexts)
        texts.message(text);
}

} // namespace mendora
