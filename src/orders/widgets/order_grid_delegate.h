#pragma once

#include <functional>
#include <QDateTime>
#include <QStyledItemDelegate>

namespace mendora {

struct ClientGroupCache;

// Draws the display columns of the order list and the cycle list (`visual...`) from the
// stored columns of the row: state and flag icons, days in the state, the acceptance date,
// the IMEI in red when short, the client in its group's colour. Dates are written dd.MM.yyyy.
// An order with a deadline shows the time left to it instead of its acceptance date, in red
// once it has passed; the text follows the clock (`now`) at every repaint, so the view only
// needs repainting to keep it current (see MinuteRepaint).
class OrderGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OrderGridDelegate(QObject* parent = nullptr);

    // The client groups whose colours the client column takes, and whether the user holds
    // the administrator mask (the overpaid icon is theirs alone).
    void setClientGroups(const ClientGroupCache* groups) { m_groups = groups; }
    std::function<bool()> isAdministrator;
    // The flags of the order a cycle grid belongs to: its parts status shows on the cycles.
    std::function<qint64()> orderFlags;
    // The clock the time left is counted from.
    std::function<QDateTime()> now = &QDateTime::currentDateTime;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // What a cell shows, in words: the drawn text, and for the icon columns the names of the
    // state and the flag, in the current language. Null for a cell drawn as its own text.
    QString shownText(const QModelIndex& index) const;

private:
    const ClientGroupCache* m_groups = nullptr;
};

// The icons of an order or a cycle: the state icon's index (-1 for none) and the flag
// icon's index (-1 for none).
struct OrderIcons
{
    int state = -1;
    int flag = -1;
};
// For an order row: its statemain and stateextended.
OrderIcons OrderRowIcons(int state, qint64 flags, bool administrator);
// For a cycle row: the cycle's statemain and flags and the order's flags.
OrderIcons CycleRowIcons(int state, qint64 cycleFlags, qint64 orderFlags);

// The names of the state and flag icons, registered with the translation catalogue.
// The icons in words, in the current language ("Виданий, Гарантійний").
QString OrderIconNames(const OrderIcons& icons);
void RegisterOrderIconNames();

} // namespace mendora
