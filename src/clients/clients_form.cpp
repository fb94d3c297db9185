/*
 * A tool window over the clients module's groups and clients datasets. It serves as the client
 * catalogue and as a drop-down that chooses a group, a client or no group into a line edit or into
 * an order. `bind` connects the datasets to models, bound edits and grid hooks. `SetMode` picks
 * the layout and what a choice does, and it must be called before each showing: hiding clears it,
 * and a showing with no mode set falls back to choosing a client. The search box searches the
 * in-memory client directory, which a zero-interval timer rereads in steps while the window is
 * visible, and the current client's orders fill the table below.
 */
#include "clients/clients_form.h"

#include "clients/client_catalogue.h"
#include "clients/client_messages.h"
#include "clients/clients_module.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/widgets/field_binding.h"
#include "data/widgets/grid_hook.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/drop_down_placement.h"
#include "ui/message_dialog.h"
#include "ui/skin_artwork.h"
#include "ui/skin_button.h"
#include "ui/skin_list.h"
#include "ui/skin_palette.h"
#include "ui/window_chrome.h"
#include "ui/window_mover.h"
#include "users/db_user.h"
#include "users/role_masks.h"

#include <algorithm>
#include <QColorDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScopeGuard>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace mendora {

namespace {

// Captions in the base language; registerTexts hands them to the translation catalogue.
constexpr QStringView WindowTitle = u"Клієнти";
constexpr QStringView GroupsCaption = u"Групи клієнтів";
constexpr QStringView ClientsCaption = u"Клієнти групи";
constexpr QStringView SearchCaption = u"Пошук";
constexpr QStringView SearchHint = u"Ім'я або телефон";
constexpr QStringView FoundCaption = u"Знайдені клієнти";
constexpr QStringView NameCaption = u"Ім'я";
constexpr QStringView FullNameCaption = u"Повне ім'я";
constexpr QStringView ContactsCaption = u"Контакти";
constexpr QStringView OrdersCaption = u"Замовлення клієнта";
constexpr QStringView AddGroupCaption = u"Група";
constexpr QStringView AddGroupPurpose = u"Додати групу клієнтів";
constexpr QStringView ColourCaption = u"Колір";
constexpr QStringView ColourPurpose = u"Змінити колір групи";
constexpr QStringView AddClientCaption = u"Додати";
constexpr QStringView DeleteClientCaption = u"Видалити";
constexpr QStringView RefreshCaption = u"Оновити дані";
constexpr QStringView GroupColourTitle = u"Колір";
// The order table's headers in column order. Only the first three columns get fixed widths in
// buildDetails.
constexpr QStringView OrderColumns[] = {u"Номер", u"Дата", u"Пристрій", u"Стан"};

// Positions in m_buttons. The values equal the tags 1 to 5 given to the placeholders in
// buildGroupPanel and buildClientPanel.
enum ButtonIndex
{
    AddGroupIndex = 1,
    ColourIndex,
    AddClientIndex,
    DeleteClientIndex,
    RefreshIndex
};

const QString Id = QStringLiteral("id");
const QString Name = QStringLiteral("name");
const QString Color = QStringLiteral("color");

// A null or empty colour column shows as white. Otherwise the integer is split byte by byte: for
// example 0x00FF80 gives red 0x80, green 0xFF and blue 0.
QColor colourOf(const QVariant& column)
{
    if (column.isNull() || column.toString().isEmpty())
        return Qt::white;
    const qint32 value = column.toInt();
    // Stored with red in the low byte.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of colourOf: QColor(0x80, 0xFF, 0) packs back to 0x00FF80.
qint32 columnOf(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// The group list's first column: the group's colour in a rectangle 1 px inside the cell with
// a white outline, filled 2 px further inside; white for a group without a colour.
class GroupColourDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Columns other than the first are drawn as usual. The painter state is saved and restored so
    // that the pen and brush set here do not carry over into later cells.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        if (index.column() != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        const QRect outline = option.rect.adjusted(1, 1, -2, -2);
        painter->setPen(Qt::white);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(outline);
        painter->fillRect(outline.adjusted(2, 2, -1, -1), colourOf(index.data(Qt::EditRole)));
        painter->restore();
    }
};

// Tables get the skin's table style with the form's row height; any other item view gets the list
// style.
void styleList(QAbstractItemView* list)
{
    if (auto* table = qobject_cast<QTableView*>(list))
        StyleSkinTable(table, TClientsForm::RowHeight, skin::FrameNavy);
    else
        StyleSkinList(list, skin::FrameNavy);
}

// Makes a label at a fixed position with the skin's message text colour; the parent owns it.
QLabel* caption(QWidget* parent, QStringView text, const QRect& geometry)
{
    auto* label = new QLabel(text.toString(), parent);
    label->setGeometry(geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, skin::MessageText);
    label->setPalette(palette);
    return label;
}

} // namespace

TClientsForm::TClientsForm(QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_chrome(new TWindowChrome(this, {WindowMove::Manual, WindowSnap::WorkArea, false})),
      m_platformQuestions(std::make_unique<TPlatformQuestions>(this)),
      m_questions(m_platformQuestions.get())
{
    setObjectName(QStringLiteral("ClientsForm"));
    setWindowTitle(WindowTitle.toString());
    buildGroupPanel();
    buildClientPanel();
    buildDetails();
    // By this point m_editingPlaces must hold all five placeholders, because the buttons made for
    // them are what the accessors below read.
    CreateSkinButtons(m_editingPlaces, 1, SkinCaptionStyle, CommandButtonColors,
                      &skin::CommandButtonImages(), m_buttons);
    addGroupButton()->setPurpose(AddGroupPurpose);
    colourButton()->setPurpose(ColourPurpose);
    connect(addGroupButton(), &TSkinButton::clicked, this, &TClientsForm::addGroup);
    connect(colourButton(), &TSkinButton::clicked, this, &TClientsForm::changeGroupColour);
    connect(addClientButton(), &TSkinButton::clicked, this, &TClientsForm::addClient);
    connect(deleteClientButton(), &TSkinButton::clicked, this, &TClientsForm::deleteClient);
    connect(refreshButton(), &TSkinButton::clicked, this, &TClientsForm::refreshClients);
    // Lays out every widget once. Clearing m_modeSet right after means a showing without its own
    // SetMode call falls back to the client catalogue in showEvent.
    SetMode(ClientMode, ChoosePurpose);
    m_modeSet = false;
    registerTexts();
    RegisterProgramWindow(this);
}

TClientsForm::~TClientsForm() = default;

// Builds the group list, the row under it that stands for no group, and the placeholders of the
// two group buttons. Their geometry is set later in arrange.
void TClientsForm::buildGroupPanel()
{
    m_groupPanel = new QWidget(this);
    m_groupPanel->setObjectName(QStringLiteral("GroupPanel"));
    m_groupList = new QTableView(m_groupPanel);
    m_groupList->setObjectName(QStringLiteral("GroupList"));
    styleList(m_groupList);
    m_groupList->setItemDelegate(new GroupColourDelegate(m_groupList));
    SetAccessibleCaption(m_groupList, GroupsCaption, false);
    connect(m_groupList, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { chooseGroup(index.row()); });

    // The no-group row is a label made focusable and watched by eventFilter, so a click, Enter or
    // Space on it calls chooseNone.
    m_noneRow = new QLabel(clientmessages::DefaultClientGroup.toString(), m_groupPanel);
    m_noneRow->setObjectName(QStringLiteral("NoClientRow"));
    m_noneRow->setFont(skin::MessageFont());
    m_noneRow->setAutoFillBackground(true);
    m_noneRow->setFocusPolicy(Qt::StrongFocus);
    m_noneRow->setIndent(4);
    QPalette palette = m_noneRow->palette();
    palette.setColor(QPalette::Window, skin::TitleNavy);
    palette.setColor(QPalette::WindowText, skin::ActiveTabText);
    m_noneRow->setPalette(palette);
    m_noneRow->installEventFilter(this);
    SetAccessibleCaption(m_noneRow, clientmessages::DefaultClientGroup, false);

    // Placeholders are appended in tag order, and arrange and buildClientPanel address them by
    // position 0 to 4.
    for (const auto& [caption, tag] : {std::pair{AddGroupCaption, 1}, {ColourCaption, 2}}) {
        QWidget* place = SkinButtonPlaceholder(m_groupPanel, caption.toString(), tag);
        m_editingPlaces << place;
    }
}

// Builds the search box above two lists that share one area: the datasets' client list and the
// list of search results. Only one of the two is visible at a time, as search decides.
void TClientsForm::buildClientPanel()
{
    m_clientPanel = new QWidget(this);
    m_clientPanel->setObjectName(QStringLiteral("ClientPanel"));
    const int w = ClientPanelWidth;
    QLabel* searchLabel = caption(m_clientPanel, SearchCaption, QRect(0, 2, 50, 20));
    searchLabel->setObjectName(QStringLiteral("SearchCaption"));
    m_searchBox = new QLineEdit(m_clientPanel);
    m_searchBox->setObjectName(QStringLiteral("ClientSearchBox"));
    m_searchBox->setGeometry(52, 2, w - 54, 20);
    m_searchBox->setClearButtonEnabled(true);
    m_searchBox->setPlaceholderText(SearchHint.toString());
    searchLabel->setBuddy(m_searchBox);
    connect(m_searchBox, &QLineEdit::textChanged, this, &TClientsForm::search);
    m_searchBox->installEventFilter(this);

    // The shared area leaves 26 px above for the search row and 30 px below for the buttons.
    const QRect listArea(0, 26, w, GroupPanelHeight - 26 - 30);
    m_clientList = new QTableView(m_clientPanel);
    m_clientList->setObjectName(QStringLiteral("ClientList"));
    styleList(m_clientList);
    m_clientList->setGeometry(listArea);
    m_clientList->installEventFilter(this);
    SetAccessibleCaption(m_clientList, ClientsCaption, false);
    connect(m_clientList, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { chooseClient(index.row()); });
    // Grey names until the list has the focus.
    QPalette palette = m_clientList->palette();
    palette.setColor(QPalette::Text, skin::FocusGrey);
    m_clientList->setPalette(palette);

    m_foundModel = new QStringListModel(this);
    // With an interval of 0 the timer fires whenever the event loop is idle, so the directory is
    // read one step per pass without blocking the window.
    m_directoryStep = new QTimer(this);
    m_directoryStep->setInterval(0);
    connect(m_directoryStep, &QTimer::timeout, this, &TClientsForm::readDirectoryStep);
    m_foundList = new QListView(m_clientPanel);
    m_foundList->setObjectName(QStringLiteral("FoundList"));
    styleList(m_foundList);
    m_foundList->setModel(m_foundModel);
    m_foundList->setGeometry(listArea);
    m_foundList->hide();
    SetAccessibleCaption(m_foundList, FoundCaption, false);
    // Moving through the results makes the datasets follow, so the details and orders show the
    // highlighted client.
    connect(m_foundList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    showFound(index.row());
            });
    // A double click chooses the client only once the datasets have reached it.
    connect(m_foundList, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (showFound(index.row()) && m_clients)
            chooseClient(m_clients->clients()->currentRow());
    });

    for (const auto& [caption, tag] :
         {std::pair{AddClientCaption, 3}, {DeleteClientCaption, 4}, {RefreshCaption, 5}}) {
        QWidget* place = SkinButtonPlaceholder(m_clientPanel, caption.toString(), tag);
        m_editingPlaces << place;
    }
    // Positions 2 to 4 are the client buttons; the refresh button sits at the panel's right edge.
    m_editingPlaces.at(2)->setGeometry(0, GroupPanelHeight - 26, 76, 23);
    m_editingPlaces.at(3)->setGeometry(80, GroupPanelHeight - 26, 76, 23);
    m_editingPlaces.at(4)->setGeometry(w - 100, GroupPanelHeight - 26, 100, 23);
}

// Builds three bound edits and the order table, as wide as both panels plus the 4 px gap between
// them.
void TClientsForm::buildDetails()
{
    m_detailPanel = new QWidget(this);
    m_detailPanel->setObjectName(QStringLiteral("DetailPanel"));
    const int width = GroupPanelWidth + 4 + ClientPanelWidth;
    // Each row names the member that receives its edit, so the loop fills m_nameEdit,
    // m_fullNameEdit and m_contactsEdit in turn.
    const struct
    {
        QStringView caption;
        const char* name;
        QLineEdit** edit;
    } rows[] = {{NameCaption, "ClientNameEdit", &m_nameEdit},
                {FullNameCaption, "ClientFullNameEdit", &m_fullNameEdit},
                {ContactsCaption, "ClientContactsEdit", &m_contactsEdit}};
    int y = 0;
    for (const auto& row : rows) {
        QLabel* label = caption(m_detailPanel, row.caption, QRect(0, y, 110, 20));
        *row.edit = new QLineEdit(m_detailPanel);
        (*row.edit)->setObjectName(QString::fromLatin1(row.name));
        (*row.edit)->setGeometry(112, y, width - 112, 20);
        label->setBuddy(*row.edit);
        // Rows are 24 px apart: a 20 px edit and a 4 px gap.
        y += 24;
    }
    QLabel* ordersLabel = caption(m_detailPanel, OrdersCaption, QRect(0, y, width, 20));
    ordersLabel->setObjectName(QStringLiteral("OrdersCaption"));
    y += 20;
    m_orderList = new QTableWidget(0, int(std::size(OrderColumns)), m_detailPanel);
    m_orderList->setObjectName(QStringLiteral("ClientOrderList"));
    styleList(m_orderList);
    m_orderList->horizontalHeader()->show();
    m_orderList->setGeometry(0, y, width, 120);
    // The fourth column, the state, keeps the default width.
    const int widths[] = {60, 76, 150};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_orderList->setColumnWidth(c, widths[c]);
    ordersLabel->setBuddy(m_orderList);
    SetAccessibleCaption(m_orderList, OrdersCaption, false);
    connect(m_orderList, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openOrder(row); });
    // The panel's height ends with the 120 px table; arrange reads this height to size the window.
    m_detailPanel->resize(width, y + 120);
}

// Registers every caption for translation, and sets the order headers both now and on each
// language change.
void TClientsForm::registerTexts()
{
    TextRegistration texts;
    texts.windowTitle(this);
    for (QLabel* label : m_clientPanel->findChildren<QLabel*>())
        texts.label(label);
    for (QLabel* label : m_detailPanel->findChildren<QLabel*>())
        texts.label(label);
    texts.label(m_noneRow);
    for (TSkinButton* button : m_buttons) {
        if (button)
            texts.skinnedButton(button);
    }
    texts.caption(
        m_searchBox, [] { return SearchHint.toString(); },
        [this](const QString& text) { m_searchBox->setPlaceholderText(text); });
    for (const QStringView title : OrderColumns)
        texts.message(title);
    texts.messages({GroupsCaption, ClientsCaption, FoundCaption, GroupColourTitle, AddGroupPurpose,
                    ColourPurpose});
    // On a language change the headers are retranslated. Resetting m_ordersOfClient makes
    // showClientOrders rebuild the rows as well.
    texts.onLanguageChange(this, [this] {
        QStringList titles;
        for (const QStringView title : OrderColumns)
            titles << translated(title);
        m_orderList->setHorizontalHeaderLabels(titles);
        m_ordersOfClient = -1;
        showClientOrders();
    });
    // The client messages are registered before the headers are first set from translations.
    RegisterClientMessages();
    QStringList titles;
    for (const QStringView title : OrderColumns)
        titles << translated(title);
    m_orderList->setHorizontalHeaderLabels(titles);
}

// A null service restores the platform dialogs that the form owns.
void TClientsForm::setQuestions(QuestionService* questions)
{
    m_questions = questions ? questions : m_platformQuestions.get();
}

QuestionService& TClientsForm::questions() const
{
    return *m_questions;
}

QString TClientsForm::translated(QStringView text) const
{
    return Locales().TranslateMessage(text);
}

bool TClientsForm::isAdministrator() const
{
    return CurrentUser().HasRole(roles::Administrator);
}

// Connects the form to the module's groups and clients datasets and to the orders dataset that a
// choice writes into. With a null orders dataset, choices are never written into an order.
void TClientsForm::bind(ClientsModule& clients, Dataset* orders)
{
    m_clients = &clients;
    m_orders = orders;
    m_groupModel = new DatasetModel(clients.groups(), this);
    m_groupModel->setFields({Color, Name});
    // Column 0 gets the colour as upper-case hex text, such as #FF8000. The delegate paints a
    // filled rectangle there instead of this text.
    m_groupModel->setShownText([](const QModelIndex& index) -> QString {
        if (index.column() != 0)
            return {};
        return colourOf(index.data(Qt::EditRole)).name(QColor::HexRgb).toUpper();
    });
    m_groupList->setModel(m_groupModel);
    m_groupModel->bindSelection(m_groupList->selectionModel());
    // 18 px for the colour cell; groupPanelWidth counts this width.
    m_groupList->setColumnWidth(0, 18);
    m_groupList->horizontalHeader()->setStretchLastSection(true);

    m_clientModel = new DatasetModel(clients.clients(), this);
    m_clientModel->setFields({Name});
    m_clientList->setModel(m_clientModel);
    m_clientModel->bindSelection(m_clientList->selectionModel());

    // The rights are checked on each call, so a later login changes what the hooks allow.
    const auto administrator = [] { return CurrentUser().HasRole(roles::Administrator); };
    new GridHook(m_groupList, clients.groups(), m_questions, administrator, this);
    new GridHook(m_clientList, clients.clients(), m_questions, administrator, this);

    m_details = new FieldBinding(clients.clients(), this);
    m_details->bind(m_nameEdit, Name);
    m_details->bind(m_fullNameEdit, QStringLiteral("fullname"));
    m_details->bind(m_contactsEdit, QStringLiteral("contacts"));
    // Any move, open or close of the clients refreshes the edits and the orders. showClientOrders
    // skips the read when the client has not changed.
    for (const auto signal : {&Dataset::afterScroll, &Dataset::afterOpen, &Dataset::afterClose}) {
        connect(clients.clients(), signal, this, [this] {
            if (m_details)
                m_details->showRow();
            showClientOrders();
        });
    }
    // A saved client can change what the search must find, so the directory is read again in
    // steps.
    connect(clients.clients(), &Dataset::afterPost, this, [this] {
        readDirectoryAgain();
        showClientOrders();
    });
    // A deleted client must drop out of the search results, so the directory is reread.
    connect(clients.clients(), &Dataset::afterDelete, this, [this] { readDirectoryAgain(); });
    // A group saved under a longer name can need a wider panel. arrange runs only while a mode is
    // set; otherwise showEvent lays the window out on its next showing.
    connect(clients.groups(), &Dataset::afterPost, this, [this] {
        m_groupList->viewport()->update();
        if (m_modeSet)
            arrange(); // a longer name widens the panel
    });
}

// Each accessor returns null when no button was made at that position, as QList::value does for an
// index out of range.
TSkinButton* TClientsForm::addGroupButton() const
{
    return m_buttons.value(AddGroupIndex);
}
TSkinButton* TClientsForm::colourButton() const
{
    return m_buttons.value(ColourIndex);
}
TSkinButton* TClientsForm::addClientButton() const
{
    return m_buttons.value(AddClientIndex);
}
TSkinButton* TClientsForm::deleteClientButton() const
{
    return m_buttons.value(DeleteClientIndex);
}
TSkinButton* TClientsForm::refreshButton() const
{
    return m_buttons.value(RefreshIndex);
}

// Sets the layout and what a choice does. Call it before each showing, since hideEvent clears
// m_modeSet.
void TClientsForm::SetMode(int mode, int purpose)
{
    m_mode = mode;
    m_purpose = purpose;
    m_modeSet = true;
    arrange();
}

// Finds the width that fits the longest group name. For example, an 18 px colour cell, 100 px of
// text, 12 px of margins and a 16 px scroll bar give 146, which is then kept between
// GroupPanelWidth and MaxGroupPanelWidth. Without a bound model only the fixed parts count.
int TClientsForm::groupPanelWidth() const
{
    int widest = 0;
    if (m_groupModel) {
        const QFontMetrics metrics(m_groupList->font());
        for (int row = 0; row < m_groupModel->rowCount(); ++row) {
            const QString name = m_groupModel->index(row, 1).data().toString();
            widest = std::max(widest, metrics.horizontalAdvance(name));
        }
    }
    // The colour cell, the text's margins and room for the scroll bar.
    const int needed = m_groupList->columnWidth(0) + widest + 12 +
                       m_groupList->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return std::clamp(needed, int(GroupPanelWidth), int(MaxGroupPanelWidth));
}

// Lays out the panels for the mode and fixes the window's size to them. In every mode only an
// administrator in client mode sees the buttons and may type in the edits.
void TClientsForm::arrange()
{
    const int top = TitleStripHeight;
    const bool editing = m_mode == ClientMode && isAdministrator();
    const int buttonsHeight = editing ? 28 : 0;
    const int groupWidth = groupPanelWidth();
    switch (m_mode) {
    // Group mode: half the height, with the group list above the no-group row and no clients or
    // details.
    case GroupMode: {
        const int height = GroupPanelHeight / 2;
        setFixedSize(groupWidth + 4, top + height);
        m_groupPanel->setGeometry(2, top, groupWidth, height - 2);
        m_groupList->setGeometry(0, 0, groupWidth, height - 2 - RowHeight);
        m_groupList->show();
        m_noneRow->setGeometry(0, height - 2 - RowHeight, groupWidth, RowHeight);
        m_clientPanel->hide();
        m_detailPanel->hide();
        break;
    }
    // Clear-only mode: just the no-group row, in a window 126 px wide.
    case ClearOnlyMode:
        setFixedSize(126, top + RowHeight + 2);
        m_groupPanel->setGeometry(2, top, 122, RowHeight);
        m_groupList->hide();
        m_noneRow->setGeometry(0, 0, 122, RowHeight);
        m_clientPanel->hide();
        m_detailPanel->hide();
        break;
    // Client mode, and any other value: groups on the left, clients after a 4 px gap, details
    // below, with 2 px margins around them.
    default: {
        const int panelHeight = GroupPanelHeight;
        m_groupPanel->setGeometry(2, top, groupWidth, panelHeight);
        m_groupList->setGeometry(0, 0, groupWidth, panelHeight - RowHeight - 30);
        m_groupList->show();
        m_noneRow->setGeometry(0, panelHeight - RowHeight - 30, groupWidth, RowHeight);
        // The two group buttons sit in the 30 px left under the no-group row.
        m_editingPlaces.at(0)->setGeometry(0, panelHeight - 26, 58, 23);
        m_editingPlaces.at(1)->setGeometry(62, panelHeight - 26, 58, 23);
        m_clientPanel->setGeometry(2 + groupWidth + 4, top, ClientPanelWidth, panelHeight);
        m_clientPanel->show();
        m_detailPanel->move(2, top + panelHeight + 4);
        m_detailPanel->show();
        setFixedSize(2 + groupWidth + 4 + ClientPanelWidth + 2,
                     top + panelHeight + 4 + m_detailPanel->height() + 4);
        break;
    }
    }
    Q_UNUSED(buttonsHeight)
    for (TSkinButton* button : m_buttons) {
        if (button)
            button->setVisible(editing);
    }
    for (QLineEdit* edit : {m_nameEdit, m_fullNameEdit, m_contactsEdit})
        edit->setReadOnly(!editing);
    m_chrome->layout();
}

// Opens as a drop-down at the point that DropDownPointUnder gives for this control and the
// window's size.
void TClientsForm::ShowUnder(const QWidget* control)
{
    move(DropDownPointUnder(control, size()));
    show();
    raise();
    activateWindow();
}

// m_dialogs counts commands in progress, so that a deactivation caused by their dialogs does not
// close the window (see event). The scope guard lowers the count however the command ends,
// including by an exception.
void TClientsForm::run(QStringView whatFailed, const std::function<void()>& command)
{
    ++m_dialogs;
    auto done = qScopeGuard([this] { --m_dialogs; });
    RunReported(questions(), whatFailed, command);
}

// Choosing -------------------------------------------------------------------------------

void TClientsForm::chooseGroup(int row)
{
    // Only group mode chooses a group.
    if (!m_clients || m_mode != GroupMode)
        return;
    Dataset& groups = *m_clients->groups();
    if (!groups.isOpen() || !groups.moveTo(row))
        return;
    const QVariant id = groups.value(Id);
    const QString name = groups.text(Name);
    // For the save-client purpose, the group goes to SaveOrderClient along with the order. The
    // window stays open unless the client was saved.
    if (m_purpose == SaveClientPurpose) {
        if (!m_orders)
            return;
        bool saved = false;
        run(failures::Save, [&] {
            saved = SaveOrderClient(*m_orders, id.toInt(), questions()) == SaveClientResult::Saved;
        });
        if (saved)
            close();
        return;
    }
    // Otherwise the choice is announced and then written into the target box, if there is one. A
    // null id leaves the box's id property as it was.
    Q_EMIT groupChosen(id.toInt(), name);
    QPointer<QLineEdit> target = m_target;
    if (!target)
        return;
    target->setText(name);
    if (!id.isNull())
        target->setProperty(ChosenIdProperty, id.toInt());
    target->setFocus();
    close();
}

void TClientsForm::chooseClient(int row)
{
    // Only client mode chooses a client. The group taken is the groups dataset's current row.
    if (!m_clients || m_mode != ClientMode)
        return;
    Dataset& clients = *m_clients->clients();
    if (!clients.isOpen() || !clients.moveTo(row))
        return;
    const int clientId = clients.value(Id).toInt();
    const QString name = clients.text(Name);
    const int groupId = m_clients->groups()->value(Id).toInt();
    const QString groupName = m_clients->groups()->text(Name);
    QPointer<QLineEdit> target = m_target;
    // With no target box the choice is only announced and the window stays open.
    if (!target) {
        Q_EMIT clientChosen(clientId, name, groupId);
        return;
    }
    // When choosing into an order, the order receives the client's name and group, and the box
    // shows the group's name and id.
    if (m_orderClientField && m_orders) {
        // A client the order could not take leaves the field and the window as they were.
        if (!writeOrderClient(name, groupId))
            return;
        Q_EMIT clientChosen(clientId, name, groupId);
        target->setText(groupName);
        target->setProperty(ChosenIdProperty, groupId);
        m_orderClientField = nullptr;
    } else {
        // When choosing into a plain box, the box gets the client's name and id, and the target is
        // then forgotten.
        Q_EMIT clientChosen(clientId, name, groupId);
        target->setText(name);
        target->setProperty(ChosenIdProperty, clientId);
        target->setFocus();
        m_target = nullptr;
    }
    close();
}

// Writes the name and the group into the current order in a single edit. written stays false
// unless every step ran, and an edit left open is cancelled so the order does not remain in
// editing.
bool TClientsForm::writeOrderClient(const QString& name, int groupId)
{
    Dataset* orders = m_orders;
    bool written = false;
    run(failures::Save, [&] {
        orders->edit();
        orders->setValue(QStringLiteral("client"), name);
        orders->setValue(m_groupColumn, groupId);
        orders->post();
        written = true;
    });
    if (!written && orders->isEditing())
        orders->cancel();
    return written;
}

// Works only outside client mode and only with a target box. For an order field it first writes an
// empty client and group 0; if that write fails, the window and the box stay as they were.
void TClientsForm::chooseNone()
{
    QPointer<QLineEdit> target = m_target;
    if (m_mode == ClientMode || !target)
        return;
    if (m_orderClientField && m_orders && m_orders->isOpen() && !writeOrderClient({}, 0))
        return;
    // The box shows the translated default group name with id 0.
    target->setText(translated(clientmessages::DefaultClientGroup));
    target->setProperty(ChosenIdProperty, 0);
    target->setFocus();
    Q_EMIT choiceCleared();
    forgetFields();
    close();
}

// Forgets both boxes, so that a later choice or Escape does not reach them.
void TClientsForm::forgetFields()
{
    m_target = nullptr;
    m_orderClientField = nullptr;
}

// Editing --------------------------------------------------------------------------------

void TClientsForm::addGroup()
{
    // Administrators only. The question, the name prompt and the save all run under run, so
    // failures are reported and the window stays open meanwhile.
    if (!m_clients || !isAdministrator())
        return;
    run(failures::Save, [this] {
        if (questions().ask(translated(clientmessages::AddGroupQuestion), MessageKind::Confirmation,
                            YesNoButtons) != MessageResult::Yes)
            return;
        const QString caption = translated(clientmessages::NewGroupCaption);
        const QString prompt = translated(clientmessages::NewGroupPrompt);
        std::optional<QString> name;
        // When askText is set it replaces the input dialog; it returns no value to cancel.
        if (askText) {
            name = askText(caption, prompt);
        } else {
            bool ok = false;
            const QString text =
                QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, QString(), &ok);
            if (ok)
                name = text;
        }
        // A cancelled prompt or a name made only of spaces adds nothing; the name is saved
        // trimmed.
        if (!name || name->trimmed().isEmpty())
            return;
        Dataset& groups = *m_clients->groups();
        groups.append();
        groups.setValue(Name, name->trimmed());
        groups.post();
    });
}

void TClientsForm::changeGroupColour()
{
    // Needs a current group. The colour is picked first and then confirmed.
    if (!m_clients || !isAdministrator())
        return;
    Dataset& groups = *m_clients->groups();
    if (!groups.isOpen() || groups.isEmpty())
        return;
    run(failures::Save, [&] {
        const QColor current = colourOf(groups.value(Color));
        std::optional<QColor> chosen;
        // When chooseColour is set it replaces the colour dialog; an empty or invalid result
        // cancels.
        if (chooseColour) {
            chosen = chooseColour(current);
        } else {
            const QColor picked =
                QColorDialog::getColor(current, this, translated(GroupColourTitle));
            if (picked.isValid())
                chosen = picked;
        }
        if (!chosen || !chosen->isValid())
            return;
        if (questions().ask(translated(clientmessages::ChangeColourQuestion),
                            MessageKind::Confirmation, YesNoButtons) != MessageResult::Yes)
            return;
        // The colour is stored in the column's byte order. The group cache is rebuilt so that
        // colours drawn from it follow, and the list is repainted.
        groups.setValue(Color, columnOf(*chosen));
        groups.post();
        m_clients->reloadGroupCache();
        m_groupList->viewport()->update();
    });
}

void TClientsForm::addClient()
{
    // Needs an open groups dataset with at least one group. After a yes, the new client is posted
    // at once with no values set here, and the name edit gets the focus.
    if (!m_clients || !isAdministrator())
        return;
    Dataset& groups = *m_clients->groups();
    if (!groups.isOpen() || groups.isEmpty())
        return;
    run(failures::Save, [this] {
        if (questions().ask(translated(clientmessages::AddClientQuestion),
                            MessageKind::Confirmation, YesNoButtons) != MessageResult::Yes)
            return;
        Dataset& clients = *m_clients->clients();
        clients.append();
        clients.post();
        m_nameEdit->setFocus();
    });
}

void TClientsForm::deleteClient()
{
    // Needs a current client, which is removed only after a yes.
    if (!m_clients || !isAdministrator())
        return;
    Dataset& clients = *m_clients->clients();
    if (!clients.isOpen() || clients.isEmpty())
        return;
    run(failures::Save, [&] {
        if (questions().ask(translated(clientmessages::DeleteClientQuestion),
                            MessageKind::Confirmation, YesNoButtons) != MessageResult::Yes)
            return;
        clients.remove();
    });
}

// Reopens the clients dataset, starts a new directory reading in steps, and repeats a pending
// search at once.
void TClientsForm::refreshClients()
{
    if (!m_clients)
        return;
    run(failures::Read, [this] {
        Dataset& clients = *m_clients->clients();
        clients.close();
        clients.open();
        readDirectoryAgain();
        if (!m_searchBox->text().isEmpty())
            search(m_searchBox->text());
    });
}

// Search and the client's orders ---------------------------------------------------------

void TClientsForm::search(const QString& text)
{
    // A fragment of only spaces counts as empty: the client list comes back and the results are
    // dropped.
    const bool searching = !text.trimmed().isEmpty();
    m_foundList->setVisible(searching);
    m_clientList->setVisible(!searching);
    if (!searching || !m_clients) {
        m_found.clear();
        m_foundModel->setStringList({});
        return;
    }
    ClientDirectory& directory = m_clients->directory();
    // Before the first complete reading, the search waits for one. The reading already begun, or a
    // new one, runs to its end in steps of 20000 rows. If it fails, the failure is reported and
    // the search stops.
    if (!directory.isLoaded()) {
        // Typed before the first reading ended: the rest is read now.
        bool read = false;
        run(failures::Read, [&] {
            if (!directory.isLoading())
                directory.beginLoad();
            while (!directory.loadStep(m_clients->dm().connection(), 20000)) {
            }
            read = true;
        });
        if (!read)
            return;
    }
    // The results are copied, so later readings of the directory do not change the rows shown.
    // Each line is the name, followed by a dash and the contacts when there are any.
    m_found.clear();
    for (const int index : directory.find(text))
        m_found.append(directory.entry(index));
    QStringList lines;
    lines.reserve(m_found.size());
    for (const ClientEntry& entry : std::as_const(m_found)) {
        lines << (entry.contacts.isEmpty() ? entry.name
                                           : entry.name + QStringLiteral(" — ") + entry.contacts);
    }
    m_foundModel->setStringList(lines);
}

void TClientsForm::readDirectoryAgain()
{
    if (!m_clients)
        return;
    // Starts a new reading; the entries read before stay searchable until it completes.
    m_clients->directory().beginLoad();
    m_directoryStep->start();
}

// Runs one step per timer tick. The timer stops when there is no module, no reading in progress or
// the window is hidden, so a hidden window reads nothing.
void TClientsForm::readDirectoryStep()
{
    ClientDirectory* directory = m_clients ? &m_clients->directory() : nullptr;
    if (!directory || !directory->isLoading() || !isVisible()) {
        m_directoryStep->stop();
        return;
    }
    bool done = true;
    try {
        // If a step throws, the directory is cleared and done stays true, which stops the timer
        // below.
        done = directory->loadStep(m_clients->dm().connection());
    } catch (const std::exception&) {
        // Left to the next keystroke, which reads again and tells what fails.
        directory->clear();
    }
    if (!done)
        return;
    m_directoryStep->stop();
    // A pending search is repeated so that its results come from the complete reading.
    if (!m_searchBox->text().trimmed().isEmpty())
        search(m_searchBox->text()); // the same results, now from every client read
}

// The ids of the results shown, in result order.
QList<int> TClientsForm::foundIds() const
{
    QList<int> ids;
    for (const ClientEntry& entry : m_found)
        ids << entry.id;
    return ids;
}

// Moves the datasets to a result: first the group, then the client, opening either dataset if
// needed. Returns false when the row is out of range, the group or the client is not found, or
// reading fails.
bool TClientsForm::showFound(int row)
{
    if (!m_clients || row < 0 || row >= m_found.size())
        return false;
    const ClientEntry entry = m_found.at(row);
    bool shown = false;
    run(failures::Read, [&] {
        Dataset& groups = *m_clients->groups();
        Dataset& clients = *m_clients->clients();
        if (!groups.isOpen())
            groups.open();
        if (!groups.locate(Id, entry.groupId))
            return;
        if (!clients.isOpen())
            clients.open();
        shown = clients.locate(Id, entry.id);
    });
    return shown;
}

// Refills the order table only in client mode, and only when the current client differs from the
// one shown; -1 in m_ordersOfClient forces a refill. With no client, or a client without a name,
// the table stays empty. Orders are looked up by the client's name and its parentid group.
void TClientsForm::showClientOrders()
{
    if (!m_clients)
        return;
    Dataset& clients = *m_clients->clients();
    const bool hasClient = clients.isOpen() && !clients.isEmpty();
    const int clientId = hasClient ? clients.value(Id).toInt() : 0;
    if (m_mode != ClientMode || clientId == m_ordersOfClient)
        return;
    m_ordersOfClient = clientId;
    m_orderList->setRowCount(0);
    m_orderIds.clear();
    if (!hasClient || clients.text(Name).isEmpty())
        return;
    QList<ClientOrder> orders;
    const QString name = clients.text(Name);
    const int groupId = clients.value(QStringLiteral("parentid")).toInt();
    run(failures::Read, [&] { orders = ClientOrders(clients.connection(), name, groupId); });
    m_orderList->setRowCount(int(orders.size()));
    for (int r = 0; r < orders.size(); ++r) {
        const ClientOrder& order = orders.at(r);
        // m_orderIds keeps each row's order id for openOrder.
        m_orderIds << order.id;
        const QString cells[] = {QString::number(order.documentNumber),
                                 order.received.toString(QStringLiteral("dd.MM.yyyy")),
                                 order.device, ClientOrderStateText(order.state)};
        for (int c = 0; c < int(std::size(cells)); ++c)
            m_orderList->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void TClientsForm::openOrder(int row)
{
    if (!m_clients || row < 0 || row >= m_orderIds.size())
        return;
    const int id = m_orderIds.at(row);
    // The window closes before the module is asked to open the order.
    close();
    m_clients->requestOrder(id);
}

// Events ---------------------------------------------------------------------------------

void TClientsForm::showEvent(QShowEvent* event)
{
    // A showing without a SetMode since the last hiding opens as the client catalogue with no
    // target.
    if (!m_modeSet) {
        forgetFields();
        SetMode(ClientMode, ChoosePurpose);
    } else {
        // The rights may have changed since the mode was set (another login).
        arrange();
    }
    // Each showing forces the orders to be read again and starts a new directory reading.
    m_ordersOfClient = -1;
    readDirectoryAgain();
    if (m_details)
        m_details->showRow();
    showClientOrders();
    if (!m_searchBox->text().isEmpty())
        search(m_searchBox->text());
    QWidget::showEvent(event);
}

void TClientsForm::hideEvent(QHideEvent* event)
{
    // Hiding clears the mode and both targets. A client still in editing is posted, and any
    // failure is reported.
    QWidget::hideEvent(event);
    m_modeSet = false;
    forgetFields();
    if (m_clients && m_clients->clients()->isEditing())
        RunReported(questions(), failures::Save, [this] { m_clients->clients()->post(); });
}

bool TClientsForm::event(QEvent* event)
{
    // As a drop-down it closes when another window is clicked; the catalogue opened from the
    // menu stays, and so does the window while one of its own dialogs is open.
    if (event->type() == QEvent::WindowDeactivate && isVisible() && m_dialogs == 0 &&
        (m_target || m_purpose == SaveClientPurpose))
        close();
    return QWidget::event(event);
}

bool TClientsForm::eventFilter(QObject* watched, QEvent* event)
{
    // The no-group row acts as a button.
    if (watched == m_noneRow) {
        if (event->type() == QEvent::MouseButtonRelease) {
            chooseNone();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                chooseNone();
                return true;
            }
        }
    } else if (watched == m_clientList &&
               (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The names are white while the list has the focus, grey otherwise.
        QPalette palette = m_clientList->palette();
        palette.setColor(QPalette::Text,
                         event->type() == QEvent::FocusIn ? skin::ActiveTabText : skin::FocusGrey);
        m_clientList->setPalette(palette);
    } else if (watched == m_searchBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !m_found.isEmpty()) {
            m_foundList->setFocus();
            m_foundList->setCurrentIndex(m_foundModel->index(0));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TClientsForm::keyPressEvent(QKeyEvent* event)
{
    // Escape gives the focus back to the order's client field if one is set, otherwise to the
    // target box.
    if (event->key() == Qt::Key_Escape) {
        // The box that opened the window gets the focus back; opened from the menu, it just
        // closes.
        QPointer<QLineEdit> focus = m_orderClientField ? m_orderClientField : m_target;
        if (focus)
            focus->setFocus();
        close();
        return;
    }
    // Return or Enter acts on whichever list has the focus: it chooses a group (only in group
    // mode), chooses a client, chooses a result once the datasets have reached it, or opens an
    // order.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (m_groupList->hasFocus() && m_mode == GroupMode) {
            chooseGroup(m_groupList->currentIndex().row());
            return;
        }
        if (m_clientList->hasFocus()) {
            chooseClient(m_clientList->currentIndex().row());
            return;
        }
        if (m_foundList->hasFocus() && m_clients) {
            if (showFound(m_foundList->currentIndex().row()))
                chooseClient(m_clients->clients()->currentRow());
            return;
        }
        if (m_orderList->hasFocus()) {
            openOrder(m_orderList->currentRow());
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace mendora
