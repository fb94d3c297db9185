/*
 * Shows the stock as one hand-laid panel: a category tree, filter chips, three tabs, the stock
 * grid, a toolbar with the record count, an optional movement journal and a bottom button bar. The
 * tree leaf, the chips and the tabs all change m_filter. applyFilters then passes the filter text
 * to the stock-list dataset and redraws the chips and the count. Commands that change stock go
 * through the single receive dialog, which runDialog prepares with the current category and device
 * texts before opening it; Ctrl+Delete uses the dialog's commands. Every geometry is set in
 * layOut, which runs after each change of text, visibility or size.
 */
#include "stock/widgets/stock_panel.h"

#include "catalogues/catalogues_module.h"
#include "catalogues/widgets/catalog_tree_binding.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/widgets/title_sorting.h"
#include "locale/date_locale.h"
#include "locale/program_messages.h"
#include "locale/text_registration.h"
#include "orders/orders_module.h"
#include "stock/receive_sparepart_form.h"
#include "stock/stock_desk_data.h"
#include "stock/stock_messages.h"
#include "stock/stock_module.h"
#include "stock/stock_operations.h"
#include "ui/accessibility.h"
#include "ui/question_service.h"
#include "ui/skin_palette.h"
#include "users/role_masks.h"
#include "users/session.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace mendora {

namespace {

// The state column shows the count field as an icon and a state text.
constexpr int StateColumn = 0;
constexpr int ChipsHeight = 22;
constexpr int TabsHeight = 22;
constexpr int ToolbarHeight = 26;
constexpr int ButtonBarHeight = 30;
constexpr int MovementsHeight = 120;
// The designed widths of the stock list's columns: state, name, count, price.
constexpr int ColumnWidths[] = {50, 300, 50, 50};
// The stock list shows its titles and a few lines at least.
constexpr int LeastGridHeight = 90;

const QColor ListText(0xD6, 0xE2, 0xFC);

// Base-language captions. Each is translated when shown, through the button registration or
// translated().
constexpr QStringView InStockText = u"В наявності";
constexpr QStringView AbsentText = u"Немає в наявності";
constexpr QStringView AllText = u"Всі";
constexpr QStringView StateTitle = u"Статус";
constexpr QStringView NameTitle = u"Назва запчастини";
constexpr QStringView CountTitle = u"Кількість";
constexpr QStringView PriceTitle = u"Ціна";
constexpr QStringView InStockState = u"Є на складі";
constexpr QStringView AbsentState = u"Немає на складі";
constexpr QStringView MovementTitles[] = {u"Дата",      u"Рух",  u"Хто",
                                          u"Кількість", u"Ціна", u"Документ №"};

// The state icon over the state cell: filled for a line in stock, hollow for an absent one,
// horizontally centred at the top of the cell.
class StateDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base paint runs with the text cleared, so the background and selection stay and the icon
    // is drawn over them.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        QStyledItemDelegate::paint(painter, plain, index);
        const bool inStock = IsInStockCount(index.data(Qt::DisplayRole).toString());
        const int size = 10;
        // A 10-pixel circle, centred across the cell and 3 pixels below its top.
        const QRect icon(option.rect.center().x() - size / 2, option.rect.top() + 3, size, size);
        // Saved and restored so the pen, brush and antialiasing do not carry over into the next
        // cells.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(inStock ? QColor(0x3C, 0xC8, 0x50) : QColor(0x80, 0x80, 0x80), 2));
        painter->setBrush(inStock ? QColor(0x3C, 0xC8, 0x50) : Qt::NoBrush);
        painter->drawEllipse(icon);
        painter->restore();
    }
};

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

} // namespace

TStockPanel::TStockPanel(StockDeskData& data, QuestionService& questions, QWidget* parent)
    : QWidget(parent), m_data(data), m_questions(questions)
{
    setObjectName(QStringLiteral("StockPanel"));
    StockModule& stock = data.stock;

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("SparepartCategories"));
    m_tree->setHeaderHidden(true);
    SetAccessibleCaption(m_tree, u"Категорії запчастин", false);
    // Node texts white while the tree has the focus, grey otherwise.
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget { background: black; color: #808080; }"
                                         " QTreeWidget:focus { color: white; }"));
    // The binding fills the tree from the categories and subcategories and reports a chosen leaf;
    // it is also given the orders list.
    m_binding = new CatalogTreeBinding(m_tree, stock.subcategories(), stock.categories(),
                                       data.orders.list());
    // Parented to the panel, so it is destroyed with it.
    m_binding->setParent(this);
    // Once the orders are open the categories are too: the tree is read then.
    connect(stock.categories(), &Dataset::afterOpen, m_binding, [this] {
        if (m_data.orders.list()->isOpen())
            m_binding->Reload();
    });
    // A chosen leaf's text becomes the category chip.
    connect(m_binding, &CatalogTreeBinding::leafChosen, this,
            [this](QTreeWidgetItem* leaf) { categoryChosen(leaf->text(0)); });

    // The chips.
    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("StockChips"));
    const QStringView chipPurposes[] = {u"Категорія", u"Бренд", u"Модель"};
    // One label and one close button per chip. Closing a chip hides it and reapplies the filters
    // at once.
    for (int chip = 0; chip < StockFilter::ChipCount; ++chip) {
        m_chipText[chip] = new QLabel(m_chips);
        m_chipText[chip]->setObjectName(QStringLiteral("ChipText%1").arg(chip));
        m_chipText[chip]->setAutoFillBackground(true);
        m_chipClose[chip] = new QToolButton(m_chips);
        m_chipClose[chip]->setObjectName(QStringLiteral("ChipClose%1").arg(chip));
        m_chipClose[chip]->setText(QStringLiteral("×"));
        SetAccessibleCaption(m_chipClose[chip], chipPurposes[chip]);
        connect(m_chipClose[chip], &QToolButton::clicked, this, [this, chip] {
            m_filter.hideChip(static_cast<StockFilter::Chip>(chip));
            applyFilters();
        });
    }

    // The tabs: one of three pressed at a time.
    m_tabs = new QButtonGroup(this);
    // The button ids 0 to 2 are cast to StockTab on a click and back to an index in selectTab, so
    // the caption order must follow StockTab's values.
    const QStringView tabCaptions[] = {AllText, AbsentText, InStockText};
    for (int tab = 0; tab < 3; ++tab) {
        m_tabButtons[tab] = makeButton(QStringLiteral("StockTab%1").arg(tab), tabCaptions[tab]);
        m_tabButtons[tab]->setCheckable(true);
        m_tabs->addButton(m_tabButtons[tab], tab);
    }
    // The first tab, All, starts pressed.
    m_tabButtons[0]->setChecked(true);
    connect(m_tabs, &QButtonGroup::idClicked, this,
            [this](int tab) { selectTab(static_cast<StockTab>(tab)); });

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("StockGrid"));
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(false);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, ListText);
    m_grid->setPalette(palette);
    SetAccessibleCaption(m_grid, u"Склад", false);
    // The model reads the stock-list dataset. count appears twice, as the state column and as the
    // count column.
    m_model = new DatasetModel(stock.stockList(), m_grid);
    m_model->setFields({QStringLiteral("count"), QStringLiteral("name"), QStringLiteral("count"),
                        QStringLiteral("costrepair")});
    m_grid->setModel(m_model);
    m_model->bindSelection(m_grid->selectionModel());
    m_grid->setItemDelegateForColumn(StateColumn, new StateDelegate(m_grid));
    // Only column 0 gets a shown text, the state derived from its count; every other column
    // returns an empty string.
    m_model->setShownText([](const QModelIndex& index) {
        return index.column() == StateColumn ? StateText(index.data().toString()) : QString();
    });
    const QStringView titles[] = {StateTitle, NameTitle, CountTitle, PriceTitle};
    for (int column = 0; column < 4; ++column)
        m_model->setHeaderData(column, Qt::Horizontal, titles[column].toString());
    new TitleSorting(m_grid, m_model, m_grid);
    // The panel sees the grid's key presses, so eventFilter can catch Ctrl+Delete.
    m_grid->installEventFilter(this);
    // Opens the line as the Open button does, except that a user without the right gets no
    // warning.
    connect(m_grid, &QTableView::doubleClicked, this, [this] { openCurrentLine(true); });
    // The count label follows both a change of the list's rows and a model reset.
    connect(&stock, &StockModule::stockCountChanged, this, [this] { updateCount(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { updateCount(); });
    // Moving to another line refills the journal, but only while the journal is shown.
    connect(stock.stockList(), &Dataset::afterScroll, this, [this] {
        if (!m_movements->isHidden())
            fillMovements();
    });

    m_open = makeButton(QStringLiteral("StockOpen"), u"Відкрити");
    m_writeOff = makeButton(QStringLiteral("StockWriteOff"), u"Списати");
    m_apply = makeButton(QStringLiteral("StockApplyFilters"), u"Застосувати фільтри");
    m_clear = makeButton(QStringLiteral("StockClearFilters"), u"Очистити фільтри");
    m_refresh = makeButton(QStringLiteral("StockRefresh"), u"Оновити дані");
    m_movementsButton = makeButton(QStringLiteral("StockMovements"), u"Рух товару");
    // Checkable, so its checked state is the journal's visibility.
    m_movementsButton->setCheckable(true);
    connect(m_open, &QToolButton::clicked, this, [this] { openCurrentLine(false); });
    connect(m_writeOff, &QToolButton::clicked, this, [this] { writeOffCurrentLine(); });
    connect(m_apply, &QToolButton::clicked, this, [this] { applyFilters(); });
    connect(m_clear, &QToolButton::clicked, this, [this] { clearFilters(); });
    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    connect(m_movementsButton, &QToolButton::toggled, this,
            [this](bool shown) { showMovements(shown); });
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("StockCount"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // One column per title in MovementTitles; hidden until the movements button is checked.
    m_movements = new QTableWidget(0, int(std::size(MovementTitles)), this);
    m_movements->setObjectName(QStringLiteral("StockMovementsList"));
    m_movements->verticalHeader()->hide();
    m_movements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_movements->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_movements->horizontalHeader()->setStretchLastSection(true);
    SetAccessibleCaption(m_movements, u"Рух товару", false);
    m_movements->hide();

    m_receive = makeButton(QStringLiteral("StockReceive"), u"Прийняти");
    m_fit = makeButton(QStringLiteral("StockFit"), u"В ремонт");
    connect(m_receive, &QToolButton::clicked, this, [this] { receive(); });
    connect(m_fit, &QToolButton::clicked, this, [this] { fitToOrder(); });

    // One dialog for every stock command, prepared anew by runDialog before each opening.
    m_dialog = new TReceiveSparepartForm(data, questions, this);

    // Registers the buttons, grid column titles and texts for translation, and calls
    // languageChanged whenever the language changes.
    TextRegistration texts;
    texts.buttons(
        {m_open, m_writeOff, m_apply, m_clear, m_refresh, m_movementsButton, m_receive, m_fit});
    texts.buttons({m_tabButtons[0], m_tabButtons[1], m_tabButtons[2]});
    for (int column = 0; column < 4; ++column)
        texts.gridColumn(m_model, column);
    texts.messages({InStockState, AbsentState, u"Записів: %d", u"Категорії запчастин", u"Категорія",
                    u"Бренд", u"Модель"});
    for (const QStringView title : MovementTitles)
        texts.message(title);
    texts.onLanguageChange(this, [this] { languageChanged(); });
    // Run once now, so titles, widths and the count are set before the first show.
    languageChanged();
    // Starts in StockMode, where Receive is shown only to administrators and workshop users.
    setMode(StockMode);
    showChips();
    updateCount();
}

TStockPanel::~TStockPanel() = default;

QToolButton* TStockPanel::makeButton(const QString& name, QStringView caption)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption.toString());
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QString TStockPanel::StateText(const QString& countText)
{
    return translated(IsInStockCount(countText) ? InStockState : AbsentState);
}

void TStockPanel::languageChanged()
{
    QStringList titles;
    for (const QStringView title : MovementTitles)
        titles << translated(title);
    m_movements->setHorizontalHeaderLabels(titles);
    // Each column at least as wide as its title.
    const QFontMetrics metrics(m_grid->horizontalHeader()->font());
    // The designed width is kept unless the title plus 16 pixels is wider: a 60-pixel title gives
    // the 50-pixel count column 76 pixels.
    for (int column = 0; column < int(std::size(ColumnWidths)); ++column) {
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        m_grid->setColumnWidth(
            column, std::max(ColumnWidths[column], metrics.horizontalAdvance(title) + 16));
    }
    // The count text and, when shown, the journal's kind captions are translated again.
    updateCount();
    if (!m_movements->isHidden())
        fillMovements();
    // The button texts changed, so their widths and the toolbar rows are measured again.
    layOut();
}

bool TStockPanel::isAdministrator() const
{
    return m_data.session.user().HasRole(roles::Administrator);
}

void TStockPanel::setMode(int mode)
{
    m_mode = mode;
    const TCurrentUser& user = m_data.session.user();
    // Receive appears only in StockMode, and then only to administrators or users with the
    // WorkshopArea role bit. Fit appears only in OrderStockMode.
    m_receive->setVisible(mode == StockMode && (user.HasRole(roles::Administrator) ||
                                                (user.UserRole & roles::WorkshopArea) != 0));
    m_fit->setVisible(mode == OrderStockMode);
    layOut();
}

QString TStockPanel::currentCategory() const
{
    // Empty when no node is current or the current node is a placeholder.
    const QTreeWidgetItem* node = m_tree->currentItem();
    return node && !CatalogTreeBinding::isPlaceholder(node) ? node->text(0) : QString();
}

void TStockPanel::categoryChosen(const QString& category)
{
    m_filter.setChip(StockFilter::CategoryChip, category);
    applyFilters();
}

void TStockPanel::brandChosen(const QString& brand)
{
    m_filter.setChip(StockFilter::BrandChip, brand);
    applyFilters();
}

void TStockPanel::modelChosen(const QString& brand, const QString& model)
{
    // Sets both chips before a single filter pass.
    m_filter.setChip(StockFilter::BrandChip, brand);
    m_filter.setChip(StockFilter::ModelChip, model);
    applyFilters();
}

void TStockPanel::applyFilters()
{
    Dataset* list = m_data.stock.stockList();
    // The filter text combines the shown chips and the selected tab.
    list->setFilter(m_filter.filterText());
    showChips();
    updateCount();
}

void TStockPanel::clearFilters()
{
    m_filter.clearChips();
    applyFilters();
}

void TStockPanel::selectTab(StockTab tab)
{
    m_filter.setTab(tab);
    // Also presses the tab's button, so a call from code keeps the buttons in step.
    m_tabButtons[static_cast<int>(tab)]->setChecked(true);
    applyFilters();
}

void TStockPanel::refresh()
{
    Dataset* list = m_data.stock.stockList();
    // A closed list is not refreshed, and its count shows 0.
    if (list->isOpen())
        list->refresh();
    updateCount();
}

void TStockPanel::openCurrentLine(bool fromDoubleClick)
{
    if (!isAdministrator()) {
        // A double-click without the right is ignored; the button says why nothing happens.
        if (!fromDoubleClick)
            m_questions.ask(translated(stock_messages::NoAccess), MessageKind::Warning, OkButton);
        return;
    }
    const Dataset* list = m_data.stock.stockList();
    // Nothing to open on a closed or empty list.
    if (!list->isOpen() || list->isEmpty())
        return;
    // In OrderStockMode the line opens for fitting; otherwise it opens for adding units.
    runDialog(m_mode == OrderStockMode ? StockCommands::Fit : StockCommands::AddQuantity);
}

void TStockPanel::writeOffCurrentLine()
{
    if (!isAdministrator()) {
        m_questions.ask(translated(stock_messages::NoAccess), MessageKind::Warning, OkButton);
        return;
    }
    // Nothing to write off from.
    const Dataset* list = m_data.stock.stockList();
    // A closed or empty list gives nothing to write off, so no dialog opens.
    if (!list || !list->isOpen() || list->isEmpty())
        return;
    runDialog(StockCommands::WriteOff);
}

void TStockPanel::receive()
{
    // No right check here; setMode shows the Receive button only to users allowed to receive.
    runDialog(StockCommands::Receive);
}

void TStockPanel::fitToOrder()
{
    runDialog(StockCommands::Fit);
}

void TStockPanel::runDialog(int mode)
{
    // The dialog gets the current category first (empty when none is chosen), then the device
    // texts when a provider is set.
    QStringList nameParts{currentCategory()};
    if (m_deviceTexts)
        nameParts << m_deviceTexts();
    m_dialog->PrepareStockDialog(mode, nameParts);
    m_dialog->open();
}

void TStockPanel::showChips()
{
    // Shown chips go left to right: each label, then its 18-pixel close button 2 pixels after it,
    // and the next chip 24 pixels after the button's left edge.
    int x = 0;
    for (int chip = 0; chip < StockFilter::ChipCount; ++chip) {
        const auto which = static_cast<StockFilter::Chip>(chip);
        const bool shown = m_filter.isChipShown(which);
        m_chipText[chip]->setVisible(shown);
        m_chipClose[chip]->setVisible(shown);
        if (!shown)
            continue;
        m_chipText[chip]->setText(m_filter.chipText(which));
        m_chipText[chip]->adjustSize();
        m_chipText[chip]->move(x, 2);
        x += m_chipText[chip]->width() + 2;
        m_chipClose[chip]->setGeometry(x, 2, 18, 18);
        x += 24;
    }
    layOut();
}

void TStockPanel::updateCount()
{
    const Dataset* list = m_data.stock.stockList();
    // A closed list counts 0 records.
    const int count = list->isOpen() ? list->recordCount() : 0;
    // The translated text with the number in place of %d, so 12 records put 12 where %d stood.
    m_count->setText(
        translated(u"Записів: %d").replace(QStringLiteral("%d"), QString::number(count)));
}

void TStockPanel::showMovements(bool shown)
{
    // Sets the button only when it differs, as on a call from code; setting it emits toggled,
    // which calls this again with the same value.
    if (m_movementsButton->isChecked() != shown)
        m_movementsButton->setChecked(shown);
    m_movements->setVisible(shown);
    if (shown)
        fillMovements();
    layOut();
}

void TStockPanel::fillMovements()
{
    // Cleared first, so a closed or empty list shows no rows.
    m_movements->setRowCount(0);
    const Dataset* list = m_data.stock.stockList();
    if (!list->isOpen() || list->isEmpty())
        return;
    // Read from the server for the current line's part name, newest first.
    const QList<StockMovement> movements = ReadStockMovements(
        m_data.dm.connection(), list->value(QStringLiteral("idsparepartname")).toLongLong());
    static constexpr QStringView kinds[] = {
        stock_messages::MoveReceive, stock_messages::MoveFit, stock_messages::MoveReturn,
        stock_messages::MoveWriteOff, stock_messages::MoveLineDeleted};
    m_movements->setRowCount(static_cast<int>(movements.size()));
    const QLocale locale;
    for (int row = 0; row < movements.size(); ++row) {
        const StockMovement& m = movements.at(row);
        // Kinds 1 to 5 map to captions 0 to 4, and any other stored value is clamped to the
        // nearest: 7 shows as a deleted line.
        const int kind = std::clamp(static_cast<int>(m.kind) - 1, 0, 4);
        // A positive change gets a leading plus, such as +3; negatives carry their own minus, and
        // 0 shows bare.
        const QStringList cells{DatesLocale().toString(m.moment, QLocale::ShortFormat),
                                translated(kinds[kind]),
                                m.worker,
                                (m.count > 0 ? QStringLiteral("+") : QString()) +
                                    QString::number(m.count),
                                m.cost ? moneyText(*m.cost, locale) : QString(),
                                m.documentNumber ? QString::number(*m.documentNumber) : QString()};
        for (int column = 0; column < cells.size(); ++column)
            m_movements->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
}

bool TStockPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl with Delete and no other modifier is caught, and the key is consumed whether
        // or not the user may delete.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            // The shared grid deletion: administrators only, after a question; the deletion
            // and its journal row are one transaction.
            if (!isAdministrator())
                m_questions.ask(translated(messages::NoAccessRights), MessageKind::Warning,
                                OkButton);
            else
                m_dialog->commands().deleteCurrentLine();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TStockPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The grid and the toolbar rows depend on the new width and height.
    layOut();
}

void TStockPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The buttons measure their texts in the font they are shown with.
    layOut();
}

QList<QToolButton*> TStockPanel::toolbarButtons() const
{
    return {m_open, m_writeOff, m_apply, m_clear, m_refresh, m_movementsButton};
}

TStockPanel::ToolbarPlaces TStockPanel::placeToolbar(int width) const
{
    // The buttons in rows as wide as the panel, each as wide as its text; the record count
    // after the last one, or on a row of its own when it does not fit beside it.
    ToolbarPlaces places;
    int x = 0;
    int y = 0;
    for (const QToolButton* button : toolbarButtons()) {
        const int w = button->sizeHint().width();
        // A button moves to a new row when it would overflow, but the first button of a row stays
        // even when it is wider than the panel.
        if (x > 0 && x + w > width) {
            x = 0;
            y += ToolbarHeight;
        }
        // Each button sits 2 pixels below its row's top and is 4 pixels shorter than the row.
        places.buttons << QRect(x, y + 2, w, ToolbarHeight - 4);
        x += w + 2;
    }
    const int count = m_count->sizeHint().width() + 4;
    // The count wraps like a button, needing its text width plus 4 pixels.
    if (x > 0 && x + count > width) {
        x = 0;
        y += ToolbarHeight;
    }
    // The count fills the rest of its row, but never less than its own width: at panel width 400
    // with x at 300, its place is 96 pixels wide.
    places.count = QRect(x, y, std::max(count, width - x - 4), ToolbarHeight);
    places.height = y + ToolbarHeight;
    return places;
}

int TStockPanel::chipsHeight() const
{
    // The chips take one row when any chip is shown, and no room otherwise.
    for (int chip = 0; chip < StockFilter::ChipCount; ++chip) {
        if (m_filter.isChipShown(static_cast<StockFilter::Chip>(chip)))
            return ChipsHeight;
    }
    return 0;
}

int TStockPanel::buttonBarHeight() const
{
    // The bottom bar takes room only while Receive or Fit is shown.
    return m_receive->isHidden() && m_fit->isHidden() ? 0 : ButtonBarHeight;
}

QSize TStockPanel::minimumSizeHint() const
{
    // Wide enough for the widest toolbar button, for all the tabs in a row, or for either bottom
    // button.
    int width = 0;
    for (const QToolButton* button : toolbarButtons())
        width = std::max(width, button->sizeHint().width());
    int tabs = 0;
    for (const QToolButton* tab : m_tabButtons)
        tabs += tab->sizeHint().width() + 10;
    width =
        std::max({width, tabs, m_receive->sizeHint().width() + 4, m_fit->sizeHint().width() + 4});
    const int movements = m_movements->isHidden() ? 0 : MovementsHeight;
    // The toolbar is measured at the current width when that is wider, since its rows depend on
    // how its buttons wrap.
    return {width, chipsHeight() + TabsHeight + LeastGridHeight +
                       placeToolbar(std::max(width, this->width())).height + movements +
                       buttonBarHeight()};
}

void TStockPanel::layOut()
{
    const int w = width();
    int y = 0;
    const int chips = chipsHeight();
    m_chips->setGeometry(0, y, w, chips);
    y += chips;
    // Tabs go left to right, each 8 pixels wider than its text, with 2 pixels between them.
    int tabX = 0;
    for (QToolButton* tab : m_tabButtons) {
        const int tabWidth = tab->sizeHint().width() + 8;
        tab->setGeometry(tabX, y, tabWidth, TabsHeight);
        tabX += tabWidth + 2;
    }
    y += TabsHeight;
    const ToolbarPlaces toolbar = placeToolbar(w);
    const int movements = m_movements->isHidden() ? 0 : MovementsHeight;
    const int bar = buttonBarHeight();
    // The list takes what the rest leaves.
    const int gridHeight =
        std::max(LeastGridHeight, height() - y - toolbar.height - movements - bar);
    // Never below LeastGridHeight: on a panel too short for everything, the parts below the grid
    // run past its bottom edge.
    m_grid->setGeometry(0, y, w, gridHeight);
    y += gridHeight;
    const QList<QToolButton*> buttons = toolbarButtons();
    // The toolbar places are relative to its own top, so they are shifted to just below the grid;
    // the places follow toolbarButtons' order.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(toolbar.buttons[i].translated(0, y));
    m_count->setGeometry(toolbar.count.translated(0, y));
    y += toolbar.height;
    if (movements) {
        m_movements->setGeometry(0, y, w, movements);
        y += movements;
    }
    // Receive and Fit share the right edge of the bar, and setMode shows at most one of them.
    for (QToolButton* button : {m_receive, m_fit}) {
        const int buttonWidth = button->sizeHint().width();
        button->setGeometry(w - buttonWidth - 4, y + 3, buttonWidth, ButtonBarHeight - 6);
    }
    // Tells the parent that minimumSizeHint may have changed.
    updateGeometry();
}

} // namespace mendora
