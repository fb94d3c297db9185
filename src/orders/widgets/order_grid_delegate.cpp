/*
 * Turns an order or cycle row's stored columns into the icons, texts and colours of its
 * `visual...` columns, and into their spoken text. The free functions pick icon indices from a
 * state and a flag bitmask with a fixed precedence, and OrderIconNames turns those indices into
 * translated names. shownText computes each cell's text from the Dataset behind a DatasetModel.
 * paint draws the style's background and then icons or coloured text, reusing shownText so that
 * the drawn and spoken text agree. Non-visual date and money cells are restyled, and every other
 * cell is left to QStyledItemDelegate.
 */
#include "orders/widgets/order_grid_delegate.h"

#include "clients/client_group_cache.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/money.h"
#include "data/order_states.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "orders/order_deadline.h"
#include "orders/time_left.h"
#include "ui/skin_artwork.h"

#include <QApplication>
#include <QDate>
#include <QPainter>

namespace mendora {

namespace {

// Maps an order state to its state icon index; any other state gives -1, which draws and names
// nothing.
int stateIcon(int state)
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

int partsIcon(qint64 flags)
{
    // The parts status sits above PartsStatusShift; in-stock wins over ordered, and neither gives
    // the parts-needed icon.
    const qint64 status = flags >> order::flag::PartsStatusShift;
    if (status & order::PartsInStock)
        return skin::FlagPartsInStock;
    if (status & order::PartsOrdered)
        return skin::FlagPartsOrdered;
    return skin::FlagPartsNeeded;
}

// The icons in words, by icon index.
constexpr QStringView StateNames[] = {u"Прийнятий", u"В ремонті", u"Завершений", u"Виданий",
                                      u"Виданий в борг"};
constexpr QStringView FlagNames[] = {
    u"Потрібні запчастини", u"Запчастини замовлені", u"Запчастини на складі", u"Гарантійний",
    u"Нова вартість",       u"Ремонт не виконано",   u"Відмова від ремонту",  u"Переплата"};

// The deadline a row shows the time left to: with flag 64 and both its date and time.
QDateTime rowDeadline(const Dataset& rows, int row)
{
    // A column the dataset lacks reads as a null QVariant, so its flags read 0 and the row has no
    // deadline.
    const auto valueOf = [&](const char* name) {
        const int f = rows.fieldIndex(QString::fromLatin1(name));
        return f >= 0 ? rows.valueAt(row, f) : QVariant();
    };
    if (!(valueOf("stateextended").toLongLong() & order::flag::Deadline))
        return {};
    return DeadlineMoment(valueOf("dateterm"), valueOf("timeterm"));
}

// Colour of the time-left text while the deadline is ahead and the row is not selected;
// DeadlinePassed is used once the deadline is overdue, whether or not the row is selected.
const QColor DeadlineAhead{0x93, 0x5F, 0x2D};
const QColor DeadlinePassed{0xFF, 0x00, 0x00};

// For 0x00FF8040 this gives red 0x40, green 0x80 and blue 0xFF; the top byte is ignored.
QColor rgbFromColumn(qint32 color)
{
    // Stored with red in the low byte.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace

OrderIcons OrderRowIcons(int state, qint64 flags, bool administrator)
{
    OrderIcons icons;
    icons.state = stateIcon(state);
    // Zero or negative flags give the state icon alone.
    if (flags <= 0)
        return icons;
    int flag = -1;
    if (flags & order::flag::Parts)
        flag = partsIcon(flags);
    const std::pair<qint64, int> later[] = {{order::flag::Guarantee, skin::FlagGuarantee},
                                            {order::flag::NewCost, skin::FlagNewCost},
                                            {order::flag::NotDone, skin::FlagNotDone},
                                            {order::flag::Refused, skin::FlagRefused}};
    // Later entries overwrite earlier ones, so precedence runs parts, guarantee, new cost, not
    // done, refused; for example, parts together with refused shows refused.
    for (const auto& [bit, icon] : later) {
        if (flags & bit)
            flag = icon;
    }
    // Overpaid overrides every other flag and is shown only when the caller passes administrator
    // as true.
    const bool overpaid = administrator && (flags & order::flag::Overpaid);
    if (overpaid)
        flag = skin::FlagOverpaid;
    // Issued and on-credit orders hide the flag unless it is overpaid: with state Issued and the
    // guarantee bit, the row shows the state icon alone.
    if (overpaid || (state != order::Issued && state != order::OnCredit))
        icons.flag = flag;
    return icons;
}

OrderIcons CycleRowIcons(int state, qint64 cycleFlags, qint64 orderFlags)
{
    OrderIcons icons;
    icons.state = stateIcon(state);
    // The cycle's own flags are tested from refused down to guarantee with the first match
    // winning, the same precedence as OrderRowIcons; only when none is set does the order's parts
    // status show. Unlike order rows, the state does not hide the flag.
    if (cycleFlags & order::flag::Refused)
        icons.flag = skin::FlagRefused;
    else if (cycleFlags & order::flag::NotDone)
        icons.flag = skin::FlagNotDone;
    else if (cycleFlags & order::flag::NewCost)
        icons.flag = skin::FlagNewCost;
    else if (cycleFlags & order::flag::Guarantee)
        icons.flag = skin::FlagGuarantee;
    else if (orderFlags & order::flag::Parts)
        icons.flag = partsIcon(orderFlags);
    return icons;
}

QString OrderIconNames(const OrderIcons& icons)
{
    QStringList names;
    // Indices outside the name tables are left out, so -1 yields nothing and a row with neither
    // icon gives an empty string.
    if (icons.state >= 0 && icons.state < int(std::size(StateNames)))
        names << Locales().TranslateMessage(StateNames[icons.state]);
    if (icons.flag >= 0 && icons.flag < int(std::size(FlagNames)))
        names << Locales().TranslateMessage(FlagNames[icons.flag]);
    return names.join(QStringLiteral(", "));
}

void RegisterOrderIconNames()
{
    TextRegistration texts;
    for (const QStringView name : StateNames)
        texts.message(name);
    for (const QStringView name : FlagNames)
        texts.message(name);
}

OrderGridDelegate::OrderGridDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    // The static flag makes the first delegate register the icon names and time-left texts; later
    // delegates skip this.
    static bool registered = false;
    if (!registered) {
        RegisterOrderIconNames();
        RegisterTimeLeftTexts(Locales());
        registered = true;
    }
}

QString OrderGridDelegate::shownText(const QModelIndex& index) const
{
    const auto* model = qobject_cast<const DatasetModel*>(index.model());
    const Dataset* rows = model ? model->dataset() : nullptr;
    // Without a DatasetModel there are no row columns to read, so the text is null.
    if (!rows)
        return {};
    const QString field = model->fieldAt(index.column()).toLower();
    const int row = index.row();
    const auto valueOf = [&](const char* name) {
        const int f = rows->fieldIndex(QString::fromLatin1(name));
        return f >= 0 ? rows->valueAt(row, f) : QVariant();
    };
    const auto textOf = [&](const char* name) {
        const int f = rows->fieldIndex(QString::fromLatin1(name));
        return f >= 0 ? rows->textAt(row, f) : QString();
    };
    const auto dateOf = [&](const char* name) {
        return valueOf(name).toDate().toString(QStringLiteral("dd.MM.yyyy"));
    };
    // For non-visual columns, dates and Money values get their display text and anything else gets
    // null, meaning the cell is drawn from its own data.
    if (!field.startsWith(QLatin1String("visual"))) {
        const QVariant value = index.data(Qt::EditRole);
        if (value.metaType().id() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        // Amounts with the user's decimal separator.
        if (value.metaType() == QMetaType::fromType<Money>())
            return moneyText(value.value<Money>());
        return {};
    }
    if (field == QLatin1String("visualstate")) {
        // A row with no statemain has no state at all, so its text is empty rather than null.
        if (valueOf("statemain").isNull())
            return QStringLiteral("");
        // isAdministrator may be unset; then false is passed and the overpaid flag is never named.
        return OrderIconNames(OrderRowIcons(valueOf("statemain").toInt(),
                                            valueOf("stateextended").toLongLong(),
                                            isAdministrator && isAdministrator()));
    }
    if (field == QLatin1String("visualstatemain"))
        return OrderIconNames({stateIcon(valueOf("statemain").toInt()), -1});
    if (field == QLatin1String("visualstateextended")) {
        // The state passed is 0 and its icon is then cleared, so this column names only the flag.
        OrderIcons icons =
            CycleRowIcons(0, valueOf("stateextended").toLongLong(), orderFlags ? orderFlags() : 0);
        icons.state = -1;
        return OrderIconNames(icons);
    }
    // Days spent in the current stage: counted from daterec while the order is accepted or in
    // repair, and from daterep once it is completed. An order accepted three days ago gives "3";
    // other states give an empty text.
    if (field == QLatin1String("visualtherm")) {
        const int state = valueOf("statemain").toInt();
        const QDate from = state == order::Accepted || state == order::InRepair
                               ? valueOf("daterec").toDate()
                           : state == order::Completed ? valueOf("daterep").toDate()
                                                       : QDate();
        return from.isValid() ? QString::number(from.daysTo(QDate::currentDate()))
                              : QStringLiteral("");
    }
    if (field == QLatin1String("visualdaterecieve")) {
        // rowDeadline returns an invalid value when the deadline flag is not set, and the
        // acceptance date is then shown.
        if (const QDateTime deadline = rowDeadline(*rows, row); deadline.isValid())
            return TimeLeftText(deadline, now());
        return dateOf("daterec");
    }
    if (field == QLatin1String("visualimei"))
        return textOf("imei");
    if (field == QLatin1String("visualclient"))
        return textOf("client");
    if (field == QLatin1String("visualnotify"))
        return dateOf("datelastsms");
    // Unknown visual columns get an empty, not null, text, and paint draws nothing but the
    // background for them.
    return QStringLiteral("");
}

void OrderGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const auto* model = qobject_cast<const DatasetModel*>(index.model());
    const Dataset* rows = model ? model->dataset() : nullptr;
    const QString field = model ? model->fieldAt(index.column()).toLower() : QString();
    // Non-visual cells, or any cell outside a DatasetModel, are redrawn here only when they hold a
    // date or Money. shownText's text is put into the style option so the style still draws the
    // background, focus and selection.
    if (!rows || !field.startsWith(QLatin1String("visual"))) {
        const QVariant value = index.data(Qt::EditRole);
        if (value.metaType().id() != QMetaType::QDate &&
            value.metaType() != QMetaType::fromType<Money>()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Dates as the desk writes them, amounts with the user's decimal separator.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.text = shownText(index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    // The background and selection as for any cell, without text.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    // Unlike the branch above, there is no application-style fallback here: without a widget the
    // background is skipped and only the content is drawn.
    QStyle* style = widget ? widget->style() : nullptr;
    if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const int row = index.row();
    const auto valueOf = [&](const char* name) {
        const int f = rows->fieldIndex(QString::fromLatin1(name));
        return f >= 0 ? rows->valueAt(row, f) : QVariant();
    };
    const bool selected = option.state & QStyle::State_Selected;
    const QColor normal = selected ? option.palette.color(QPalette::HighlightedText)
                                   : option.palette.color(QPalette::Text);
    const QRect cell = option.rect;

    // Centres the flag and the state icon as one group with a 2-pixel gap, flag on the left; for
    // example, 16-pixel icons in a 100-pixel cell give a total of 34 and start at x = left + 33.
    const auto drawIcons = [&](const OrderIcons& icons) {
        const TSkinImageList& states = skin::StateIcons();
        const TSkinImageList& flags = skin::FlagIcons();
        const QSize stateSize = states.size(icons.state);
        const QSize flagSize = icons.flag >= 0 ? flags.size(icons.flag) : QSize();
        const int total = stateSize.width() + (icons.flag >= 0 ? flagSize.width() + 2 : 0);
        int x = cell.left() + (cell.width() - total) / 2;
        if (icons.flag >= 0) {
            flags.draw(*painter, QPoint(x, cell.top() + (cell.height() - flagSize.height()) / 2),
                       icons.flag);
            x += flagSize.width() + 2;
        }
        if (icons.state >= 0)
            states.draw(*painter, QPoint(x, cell.top() + (cell.height() - stateSize.height()) / 2),
                        icons.state);
    };
    // Text is inset 4 pixels left and right and 2 from the top and kept top-aligned; the painter
    // state is saved and restored around it.
    const auto drawText = [&](const QString& text, const QColor& colour, Qt::Alignment align) {
        painter->save();
        painter->setPen(colour);
        painter->setFont(option.font);
        painter->drawText(cell.adjusted(4, 2, -4, 0), align | Qt::AlignTop, text);
        painter->restore();
    };

    // A row without statemain draws only the background.
    if (field == QLatin1String("visualstate")) {
        if (!valueOf("statemain").isNull())
            drawIcons(OrderRowIcons(valueOf("statemain").toInt(),
                                    valueOf("stateextended").toLongLong(),
                                    isAdministrator && isAdministrator()));
    } else if (field == QLatin1String("visualstatemain")) {
        drawIcons({stateIcon(valueOf("statemain").toInt()), -1});
    } else if (field == QLatin1String("visualstateextended")) {
        OrderIcons icons =
            CycleRowIcons(0, valueOf("stateextended").toLongLong(), orderFlags ? orderFlags() : 0);
        icons.state = -1;
        // Nothing is drawn when the cycle has no flag.
        if (icons.flag >= 0)
            drawIcons(icons);
    } else if (field == QLatin1String("visualdaterecieve")) {
        const QDateTime deadline = rowDeadline(*rows, row);
        QColor colour = normal;
        // Overdue wins even on a selected row; a pending deadline takes its colour only when the
        // row is not selected, so selected text keeps the palette's highlight colour.
        if (deadline.isValid() && IsOverdue(deadline, now()))
            colour = DeadlinePassed;
        else if (deadline.isValid() && !selected)
            colour = DeadlineAhead;
        drawText(shownText(index), colour, Qt::AlignHCenter);
    } else if (field == QLatin1String("visualtherm") || field == QLatin1String("visualnotify")) {
        drawText(shownText(index), normal, Qt::AlignHCenter);
    } else if (field == QLatin1String("visualimei")) {
        const QString imei = shownText(index);
        // An IMEI shorter than 15 characters, an empty one included, is drawn red.
        drawText(imei, imei.size() < 15 ? QColor(0xFF, 0, 0) : normal, Qt::AlignLeft);
    } else if (field == QLatin1String("visualclient")) {
        // clntstate holds the client's group id; a value of 0, no group cache or a selected row
        // keeps the normal colour.
        const int group = valueOf("clntstate").toInt();
        QColor colour = normal;
        if (group > 0 && m_groups && !selected) {
            const QColor groupColour = rgbFromColumn(ClientGroupColor(*m_groups, group));
            // A white group colour would vanish on the grid's white rows.
            if (groupColour != QColor(Qt::white))
                colour = groupColour;
        }
        drawText(shownText(index), colour, Qt::AlignLeft);
    }
}

} // namespace mendora
