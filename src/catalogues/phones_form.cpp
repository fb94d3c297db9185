#include "catalogues/phones_form.h"

#include "catalogues/catalogues_module.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/widgets/grid_hook.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/date_form_placement.h"
#include "ui/drop_down_placement.h"
#include "ui/skin_palette.h"
#include "ui/window_chrome.h"
#include "users/db_user.h"
#include "users/role_masks.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

namespace mendora {

namespace {

constexpr int ButtonRowHeight = 20;
constexpr int RowHeight = 16;
constexpr QColor FocusedSelection{0x3D, 0x7A, 0xF7};

// The catalogue lists draw their own cells: black, the current row blue while the list has
// the focus and grey otherwise, the text light while the list has the focus and grey otherwise.
class DeviceListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const bool focused = view && view->hasFocus();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(option.rect, selected ? (focused ? FocusedSelection : skin::FocusGrey)
                                                : QColor(Qt::black));
        painter->setPen(focused ? skin::MessageText : skin::FocusGrey);
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop,
                          index.data(Qt::DisplayRole).toString());
    }
};

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TPhonesForm::TPhonesForm(CataloguesModule& catalogues, QuestionService& questions, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_catalogues(catalogues), m_questions(questions)
{
    setObjectName(QStringLiteral("PhonesForm"));
    setWindowTitle(QStringLiteral("Каталог пристроїв"));
    resize(PickerWidth, PickerHeight);
    m_chrome = new TWindowChrome(this, {WindowMove::Manual, WindowSnap::Windows, true, true});

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("StockSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_upper = new QWidget(m_splitter);
    m_stockArea = new QWidget(m_splitter);
    m_stockArea->setObjectName(QStringLiteral("StockArea"));
    m_categoryArea = new QWidget(m_upper);
    m_categoryArea->setObjectName(QStringLiteral("CategoryArea"));
    m_deviceArea = new QWidget(m_upper);
    m_deviceArea->setObjectName(QStringLiteral("DeviceArea"));
    QPalette black = m_deviceArea->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_deviceArea->setPalette(black);
    m_deviceArea->setAutoFillBackground(true);

    // The type panel: the current type's name with the buttons that show and hide the types.
    m_typePanel = new QWidget(m_deviceArea);
    m_typeName = makeButton(QStringLiteral("TypeName"), QString(), u"Тип пристрою");
    m_typeName->setParent(m_typePanel);
    m_typeName->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_typeName->setAutoRaise(true);
    m_typeName->setStyleSheet(QStringLiteral("QToolButton { color: #D6E2FC; text-align: left; }"));
    m_showTypes =
        makeButton(QStringLiteral("ShowTypes"), QStringLiteral("▼"), u"Показати типи пристроїв");
    m_showTypes->setParent(m_typePanel);
    m_hideTypes =
        makeButton(QStringLiteral("HideTypes"), QStringLiteral("▲"), u"Сховати типи пристроїв");
    m_hideTypes->setParent(m_typePanel);
    m_typeList = makeList(QStringLiteral("TypeList"), u"Типи пристроїв", QStringLiteral("name"));
    m_typeList->setParent(m_typePanel);
    m_deleteType = makeButton(QStringLiteral("DeleteType"), QStringLiteral("Видалити"),
                              u"Видалити тип пристрою");
    m_deleteType->setParent(m_typePanel);
    connect(m_typeName, &QToolButton::clicked, this, [this] { setTypesShown(!m_typesShown); });
    connect(m_showTypes, &QToolButton::clicked, this, [this] { setTypesShown(true); });
    connect(m_hideTypes, &QToolButton::clicked, this, [this] { setTypesShown(false); });

    m_brandList = makeList(QStringLiteral("BrandList"), u"Бренди", QStringLiteral("name"));
    m_groupList =
        makeList(QStringLiteral("GroupList"), u"Групи моделей", QStringLiteral("devicebrandgroup"));
    m_modelList = makeList(QStringLiteral("ModelList"), u"Моделі", QStringLiteral("name"));
    m_deleteBrand =
        makeButton(QStringLiteral("DeleteBrand"), QStringLiteral("Видалити"), u"Видалити бренд");
    m_deleteModel = makeButton(QStringLiteral("DeleteModel"), QStringLiteral("Видалити"),
                               u"Видалити групу моделей або модель");

    const auto bind = [this](QTableView* list, Dataset* dataset) {
        auto* model = new DatasetModel(dataset, list);
        model->setFields({list->property("field").toString()});
        list->setModel(model);
        model->bindSelection(list->selectionModel());
        new GridHook(
            list, dataset, &m_questions, [] { return CurrentUser().HasRole(roles::Administrator); },
            list);
    };
    bind(m_typeList, catalogues.deviceTypes());
    bind(m_brandList, catalogues.brands());
    bind(m_groupList, catalogues.modelGroups());
    bind(m_modelList, catalogues.models());
    for (const auto signal :
         {&Dataset::afterOpen, &Dataset::afterScroll, &Dataset::afterRefresh, &Dataset::afterClose})
        connect(catalogues.deviceTypes(), signal, this, &TPhonesForm::updateTypeName);
    connect(catalogues.deviceTypes(), &Dataset::dataChanged, this, &TPhonesForm::updateTypeName);

    connect(m_deleteType, &QToolButton::clicked, this, [this] { deleteEntry(DeviceLevel::Type); });
    connect(m_deleteBrand, &QToolButton::clicked, this,
            [this] { deleteEntry(DeviceLevel::Brand); });
    connect(m_deleteModel, &QToolButton::clicked, this, &TPhonesForm::deleteFromModelArea);
    connect(m_modelList, &QTableView::doubleClicked, this, [this] {
        if (m_handler)
            choose(true, false);
    });
    connect(m_brandList, &QTableView::doubleClicked, this, [this] {
        if (m_handler)
            choose(false, false);
    });

    TextRegistration().windowTitle(this).buttons({m_deleteType, m_deleteBrand, m_deleteModel});
    RegisterDeviceCatalogueMessages();
    RegisterProgramWindow(this);
    setTypesShown(false);
    SetMode(Mode::Picker);
    updateTypeName();
}

QTableView* TPhonesForm::makeList(const QString& name, QStringView caption, const QString& field)
{
    auto* list = new QTableView(m_deviceArea);
    list->setObjectName(name);
    list->setProperty("field", field);
    list->horizontalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(RowHeight);
    list->setShowGrid(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    list->setFont(skin::MessageFont());
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Qt::black);
    list->setPalette(palette);
    list->setItemDelegate(new DeviceListDelegate(list));
    list->installEventFilter(this);
    SetAccessibleCaption(list, caption, false);
    return list;
}

QToolButton* TPhonesForm::makeButton(const QString& name, const QString& text, QStringView purpose)
{
    auto* button = new QToolButton(m_deviceArea);
    button->setObjectName(name);
    button->setText(text);
    // The lists keep the focus, so that the delete under the model area knows which to take.
    button->setFocusPolicy(Qt::NoFocus);
    SetAccessibleCaption(button, purpose);
    return button;
}

void TPhonesForm::SetMode(Mode mode)
{
    m_handler = nullptr;
    Q_EMIT aboutToChangeMode();
    const bool stock = mode != Mode::Picker;
    if (m_mode != Mode::Picker && !stock && m_stockArea->isVisibleTo(this))
        m_upperHeight = m_upper->height();
    m_mode = mode;
    m_categoryArea->setVisible(stock);
    m_stockArea->setVisible(stock);
    if (!stock) {
        resize(PickerWidth, height() > 0 ? height() : PickerHeight);
    } else {
        const int upper = m_upperHeight > 0 ? m_upperHeight : FirstTypePanelHeight * 2;
        m_splitter->setSizes({upper, std::max(1, m_splitter->height() - upper)});
        if (width() < CategoryTreeWidth + DeviceAreaWidth + 4)
            resize(CategoryTreeWidth + DeviceAreaWidth + 4, height());
    }
    layoutFrame();
    Q_EMIT modeChanged(mode);
}

void TPhonesForm::PopupAt(QPoint at, DeviceSelectedHandler handler, int flipOffset)
{
    SetMode(Mode::Picker);
    move(PlacePopupAt(at, size(), flipOffset, WorkAreaAt(at)));
    m_handler = std::move(handler);
    show();
    raise();
    activateWindow();
    m_brandList->setFocus();
}

void TPhonesForm::PopupUnder(const QWidget* field, DeviceSelectedHandler handler)
{
    PopupAt(field->mapToGlobal(QPoint(0, field->height())), std::move(handler), -field->height());
}

void TPhonesForm::setTypesShown(bool shown)
{
    m_typesShown = shown;
    m_showTypes->setVisible(!shown);
    m_hideTypes->setVisible(shown);
    m_typeList->setVisible(shown);
    m_deleteType->setVisible(shown);
    layoutDeviceArea();
    if (shown && isVisible())
        m_typeList->setFocus();
}

void TPhonesForm::updateTypeName()
{
    const Dataset* types = m_catalogues.deviceTypes();
    m_typeName->setText(types->isOpen() && !types->isEmpty() ? types->text(QStringLiteral("name"))
                                                             : QString());
}

void TPhonesForm::layoutFrame()
{
    m_chrome->layout();
    const QRect content(2, TitleStripHeight, width() - 4, height() - TitleStripHeight - 2);
    m_splitter->setGeometry(content);
    if (m_mode == Mode::Picker) {
        m_deviceArea->setGeometry(0, 0, content.width(), content.height());
    } else {
        m_categoryArea->setGeometry(0, 0, CategoryTreeWidth, m_upper->height());
        m_deviceArea->setGeometry(CategoryTreeWidth, 0, DeviceAreaWidth, m_upper->height());
    }
    layoutDeviceArea();
}

void TPhonesForm::layoutDeviceArea()
{
    const int width = m_deviceArea->width();
    const int height = m_deviceArea->height();
    const int panel = m_typesShown ? m_typePanelHeight : CollapsedTypePanelHeight;
    m_typePanel->setGeometry(0, 0, width, panel);
    const int toggle = CollapsedTypePanelHeight;
    m_typeName->setGeometry(0, 0, width - toggle, CollapsedTypePanelHeight);
    m_showTypes->setGeometry(width - toggle, 0, toggle, CollapsedTypePanelHeight);
    m_hideTypes->setGeometry(width - toggle, 0, toggle, CollapsedTypePanelHeight);
    m_typeList->setGeometry(0, CollapsedTypePanelHeight, width,
                            panel - CollapsedTypePanelHeight - ButtonRowHeight);
    m_deleteType->setGeometry(0, panel - ButtonRowHeight, BrandListWidth, ButtonRowHeight);

    const int listsHeight = std::max(0, height - panel - ButtonRowHeight);
    m_brandList->setGeometry(0, panel, BrandListWidth, listsHeight);
    m_groupList->setGeometry(BrandListWidth, panel, GroupListWidth, listsHeight);
    const int modelLeft = BrandListWidth + GroupListWidth;
    m_modelList->setGeometry(modelLeft, panel, std::max(0, width - modelLeft), listsHeight);
    m_deleteBrand->setGeometry(0, panel + listsHeight, BrandListWidth, ButtonRowHeight);
    m_deleteModel->setGeometry(BrandListWidth, panel + listsHeight, width - BrandListWidth,
                               ButtonRowHeight);
}

void TPhonesForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutFrame();
}

void TPhonesForm::choose(bool withModel, bool closeWithoutHandler)
{
    if (!m_handler && !closeWithoutHandler)
        return;
    const DeviceChoice choice = CurrentDeviceChoice(m_catalogues);
    // The handler stays for the next showing; a copy is called, in case it opens us again.
    const DeviceSelectedHandler handler = m_handler;
    close();
    if (handler)
        handler(this, choice.type, choice.brand, withModel ? choice.model : QString());
}

void TPhonesForm::deleteEntry(DeviceLevel level)
{
    // The question's dialog takes the activation; the picker stays open under it.
    m_asking = true;
    RunReported(m_questions, failures::Command,
                [&] { DeleteCurrentDeviceEntry(m_catalogues, level, m_questions); });
    m_asking = false;
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TPhonesForm::deleteFromModelArea()
{
    // The window's focus child: the list that holds the focus, or held it last while the
    // window was active.
    if (focusWidget() == m_groupList)
        deleteEntry(DeviceLevel::Group);
    else if (focusWidget() == m_modelList)
        deleteEntry(DeviceLevel::Model);
}

bool TPhonesForm::event(QEvent* event)
{
    // The picker is a drop-down: clicking anywhere else closes it.
    if (event->type() == QEvent::WindowDeactivate && m_mode == Mode::Picker && isVisible() &&
        !m_asking)
        close();
    return QWidget::event(event);
}

bool TPhonesForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* list = qobject_cast<QTableView*>(watched);
    if (!list)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        list->viewport()->update();
        break;
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            break;
        if (isEnter(key) && (list == m_brandList || list == m_modelList)) {
            choose(true, true);
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            if (list == m_typeList)
                deleteEntry(DeviceLevel::Type);
            else if (list == m_brandList)
                deleteEntry(DeviceLevel::Brand);
            else if (list == m_groupList)
                deleteEntry(DeviceLevel::Group);
            else if (list == m_modelList)
                deleteEntry(DeviceLevel::Model);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mendora
