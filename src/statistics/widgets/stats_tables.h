#pragma once

#include "statistics/technician_stats.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

class QTableView;
class QTableWidget;

namespace mendora {

// The rows of a state grid: "Статус" (drawn as the order list's state and flag icons, read
// out as their names), "К-сть", "Сума роб.", "Сума запч." and "Разом". The sort role gives
// numbers, so that a title click sorts amounts as amounts.
class StateGridModel : public QAbstractTableModel
{
public:
    enum Column
    {
        StatusColumn,
        CountColumn,
        WorksColumn,
        PartsColumn,
        TotalColumn,
        ColumnCount
    };
    static constexpr int StateRole = Qt::UserRole + 1; // statemain
    static constexpr int FlagsRole = Qt::UserRole + 2; // stateextended
    static constexpr int SortRole = Qt::UserRole + 3;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<StatsStateRow>& rows);
    const QList<StatsStateRow>& rows() const { return m_rows; }
    // Whether the overpaid flag is shown (for the full administrator role only).
    void setShowsOverpaid(bool shows) { m_showsOverpaid = shows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The state and flag icons of a row (-1 for none).
    static int stateIcon(int state);
    static int flagIcon(qint64 flags, bool showsOverpaid);

private:
    QList<StatsStateRow> m_rows;
    bool m_showsOverpaid = false;
};

// The list of models returned without repair: "Тип пристр.", "Модель пристрою", "К-сть".
class ReturnedModelsModel : public QAbstractTableModel
{
public:
    static constexpr int SortRole = Qt::UserRole + 3;
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<ReturnedModel>& rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ReturnedModel> m_rows;
};

// Draws the status cell of a state grid: the flag icon left of the state icon, the pair (or
// the one icon) centred.
class StateIconDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// A grid of the statistics window: read-only, rows selected whole, sorted by a title click.
QTableView* MakeStatsGrid(QAbstractTableModel* model, const QString& name, QWidget* parent);

// A summary table of three columns: rows whose first cell starts with "&" are header rows
// (shown without the "&"), the others data rows; white text on the dark skin.
QTableWidget* MakeSummaryTable(const QString& name, QWidget* parent);
// Fills it with rows of up to three cells; first cells are translated.
void FillSummaryTable(QTableWidget* table, const QList<QStringList>& rows);

// The rows of the summary tables for a result.
QList<QStringList> IssuedSummaryRows(const std::optional<IssuedSummary>& summary);
QList<QStringList> CompletedSummaryRows(const std::optional<CompletedTotals>& totals);

// The texts of the grids and tables, registered with the catalogue.
void RegisterStatsTableTexts();

} // namespace mendora
