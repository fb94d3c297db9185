/*
 * Builds the device catalogue window around four lists (types, brands, model letter groups,
 * models), each tied to one of the catalogue's datasets, and serves either as a drop-down picker
 * or as the frame the stock side fills. A vertical splitter holds the upper area (category area
 * and device area) over the lower area (the toggle bar and the stock area); layoutFrame,
 * layoutUpper, layoutLower and layoutDeviceArea place every child by hand, driven by the window's
 * resize events and by filtered resize events of the two areas. SetMode arranges the window and
 * keeps a size per mode, and PopupAt must set the handler only after it, since SetMode clears it.
 * In the picker, a double-click or Enter closes the window and calls the handler; in the stock
 * modes stockDeviceChosen is emitted instead. Deletions run through deleteEntry, whose m_asking
 * flag keeps the question dialog's activation from closing the picker.
 */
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

#include <limits>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

namespace mendora {

namespace {

// The height of each row of delete buttons, under the type list and under the three lists.
constexpr int ButtonRowHeight = 20;
// The row height of every list; leastSize also counts four of these rows for the upper area.
constexpr int RowHeight = 16;
// The gap left and right of a cell's text, used both when painting and when measuring a list's
// width.
constexpr int TextMargin = 3;

// The delete texts are the buttons' captions; the others are registered as messages at the end of
// the constructor and pass through translated() each time they are shown.
constexpr QStringView DeleteTypeText = u"Видалити тип";
constexpr QStringView DeleteBrandText = u"Видалити бренд";
constexpr QStringView DeleteModelText = u"Видалити модель";
constexpr QStringView TypeButtonCaption = u"Тип пристрою";
constexpr QStringView ShowTypesText = u"Показати типи пристроїв";
constexpr QStringView HideTypesText = u"Сховати типи пристроїв";
constexpr QStringView HideUpperText = u"Сховати верхню панель";
constexpr QStringView ShowUpperText = u"Показати верхню панель";
constexpr QStringView CatalogueTitle = u"Каталог пристроїв";
constexpr QStringView StockTitle = u"Склад";

// The catalogue lists draw their own cells in the palette's text and base colours: the
// current row in the highlight colours while the list has the focus, and in a paler highlight
// with the plain text otherwise, so that the list in focus stands out.
class DeviceListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell by hand, with only its DisplayRole text. For a selected row in an unfocused
    // list the fill is the mean of highlight and base, channel by channel: highlight (0,120,215)
    // over a white base gives (127,187,235), with the plain text colour.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // When the painted widget is not an item view, `focused` is false and a selected row gets
        // the paler fill.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const QPalette& palette = option.palette;
        const bool focused = view && view->hasFocus();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        QColor fill = palette.color(QPalette::Base);
        QColor text = palette.color(QPalette::Text);
        if (selected && focused) {
            fill = palette.color(QPalette::Active, QPalette::Highlight);
            text = palette.color(QPalette::Active, QPalette::HighlightedText);
        } else if (selected) {
            const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
            const QColor base = palette.color(QPalette::Base);
            fill =
                QColor((highlight.red() + base.red()) / 2, (highlight.green() + base.green()) / 2,
                       (highlight.blue() + base.blue()) / 2);
        }
        painter->fillRect(option.rect, fill);
        painter->setPen(text);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(TextMargin, 0, -TextMargin, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    }
};

// The main Return key and the keypad's Enter count alike.
bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Looks a registered message up in the current language.
QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

} // namespace

// A Qt::Tool window; its frame and title strip come from the chrome.
TPhonesForm::TPhonesForm(CataloguesModule& catalogues, QuestionService& questions, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_catalogues(catalogues), m_questions(questions)
{
    setObjectName(QStringLiteral("PhonesForm"));
    setWindowTitle(CatalogueTitle.toString());
    resize(PickerWidth, PickerHeight);
    m_chrome = new TWindowChrome(this, {WindowMove::Manual, WindowSnap::Windows, true, true});

    // The areas cannot be dragged down to nothing; the upper area is hidden with setUpperAreaShown
    // instead.
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("StockSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_upper = new QWidget(m_splitter);
    m_upper->setObjectName(QStringLiteral("UpperArea"));
    m_lower = new QWidget(m_splitter);
    // The stock list takes what the window gains.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_upperToggle = new QToolButton(m_lower);
    m_upperToggle->setObjectName(QStringLiteral("UpperAreaToggle"));
    m_upperToggle->setAutoRaise(true);
    m_upperToggle->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A stop of the Tab key, where Space hides or shows; a click leaves the focus where it is.
    m_upperToggle->setFocusPolicy(Qt::TabFocus);
    m_stockArea = new QWidget(m_lower);
    m_stockArea->setObjectName(QStringLiteral("StockArea"));
    m_categoryArea = new QWidget(m_upper);
    m_categoryArea->setObjectName(QStringLiteral("CategoryArea"));
    m_deviceArea = new QWidget(m_upper);
    m_deviceArea->setObjectName(QStringLiteral("DeviceArea"));
    // Resizes of the two areas lay out their children; a layout request from the stock area
    // recomputes the least sizes (see eventFilter).
    m_upper->installEventFilter(this);
    m_lower->installEventFilter(this);
    m_stockArea->installEventFilter(this);
    connect(m_upperToggle, &QToolButton::clicked, this,
            [this] { setUpperAreaShown(!upperAreaShown()); });
    // Only a drag made while the upper area is shown is remembered, so that applyUpperHeight can
    // give the area that height back after it is hidden and shown or after a mode change.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        if (upperAreaShown())
            m_upperHeight = m_upper->height();
    });

    // The type panel: the current type's name with the buttons that show and hide the types.
    m_typePanel = new QWidget(m_deviceArea);
    // Made with no text and no caption; updateTypeName fills in the text, accessible name and
    // tooltip.
    m_typeName = makeButton(QStringLiteral("TypeName"), {}, {});
    m_typeName->setParent(m_typePanel);
    m_typeName->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_typeName->setAutoRaise(true);
    // A stop of the Tab key: Space shows or hides the types.
    m_typeName->setFocusPolicy(Qt::TabFocus);
    m_showTypes = makeButton(QStringLiteral("ShowTypes"), u"▼", ShowTypesText);
    m_showTypes->setParent(m_typePanel);
    m_hideTypes = makeButton(QStringLiteral("HideTypes"), u"▲", HideTypesText);
    m_hideTypes->setParent(m_typePanel);
    // Made inside the device area like the other lists, then moved into the type panel so that it
    // sits under the type name and is placed within the panel.
    m_typeList = makeList(QStringLiteral("TypeList"), u"Типи пристроїв", QStringLiteral("name"));
    m_typeList->setParent(m_typePanel);
    m_deleteType =
        makeButton(QStringLiteral("DeleteType"), DeleteTypeText, u"Видалити тип пристрою");
    m_deleteType->setParent(m_typePanel);
    connect(m_typeName, &QToolButton::clicked, this, [this] { setTypesShown(!m_typesShown); });
    connect(m_showTypes, &QToolButton::clicked, this, [this] { setTypesShown(true); });
    connect(m_hideTypes, &QToolButton::clicked, this, [this] { setTypesShown(false); });

    m_brandList = makeList(QStringLiteral("BrandList"), u"Бренди", QStringLiteral("name"));
    // The letter groups show the `devicebrandgroup` field rather than `name`.
    m_groupList =
        makeList(QStringLiteral("GroupList"), u"Групи моделей", QStringLiteral("devicebrandgroup"));
    m_modelList = makeList(QStringLiteral("ModelList"), u"Моделі", QStringLiteral("name"));
    m_deleteBrand = makeButton(QStringLiteral("DeleteBrand"), DeleteBrandText, DeleteBrandText);
    m_deleteModel = makeButton(QStringLiteral("DeleteModel"), DeleteModelText, DeleteModelText);
    // The button takes the letter group when the letters have the focus; its hint says so.
    TextRegistration().caption(
        m_deleteModel, [] { return QStringLiteral("Видалити групу моделей або модель"); },
        [this](const QString& text) {
            m_deleteModel->setAccessibleDescription(text);
            m_deleteModel->setToolTip(text);
        });
    // The hint and the accessible description share one translated text; the description copies
    // the tooltip.
    m_deleteModel->setToolTip(translated(u"Видалити групу моделей або модель"));
    m_deleteModel->setAccessibleDescription(m_deleteModel->toolTip());
    // Tab goes from list to list.
    setTabOrder(m_typeName, m_typeList);
    setTabOrder(m_typeList, m_brandList);
    setTabOrder(m_brandList, m_groupList);
    setTabOrder(m_groupList, m_modelList);
    setTabOrder(m_modelList, m_upperToggle);

    // Each list gets a model showing just the field stored by makeList in its `field` property,
    // with the list's selection model handed to the model. The GridHook's callback checks the
    // current user's administrator role each time it is called.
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
    // The type name follows the types dataset whenever it opens, moves, is refreshed, closes or
    // has its data changed, so the collapsed panel shows the current type.
    for (const auto signal :
         {&Dataset::afterOpen, &Dataset::afterScroll, &Dataset::afterRefresh, &Dataset::afterClose})
        connect(catalogues.deviceTypes(), signal, this, &TPhonesForm::updateTypeName);
    connect(catalogues.deviceTypes(), &Dataset::dataChanged, this, &TPhonesForm::updateTypeName);
    // New brand or model names can need wider columns: the picker may grow and the columns are
    // placed anew.
    for (QTableView* list : {m_brandList, m_modelList}) {
        connect(list->model(), &QAbstractItemModel::modelReset, this, [this] {
            widenPickerToFit();
            layoutDeviceArea();
        });
    }

    connect(m_deleteType, &QToolButton::clicked, this, [this] { deleteEntry(DeviceLevel::Type); });
    connect(m_deleteBrand, &QToolButton::clicked, this,
            [this] { deleteEntry(DeviceLevel::Brand); });
    connect(m_deleteModel, &QToolButton::clicked, this, &TPhonesForm::deleteFromModelArea);
    // A model double-click hands back the model as well; a brand double-click hands back only type
    // and brand.
    connect(m_modelList, &QTableView::doubleClicked, this, [this] { deviceChosen(true); });
    connect(m_brandList, &QTableView::doubleClicked, this, [this] { deviceChosen(false); });

    // On a language change the title, type name, toggle hints and the widths that depend on the
    // button texts are redone.
    TextRegistration()
        .buttons({m_deleteType, m_deleteBrand, m_deleteModel})
        .messages({TypeButtonCaption, ShowTypesText, HideTypesText, HideUpperText, ShowUpperText,
                   CatalogueTitle, StockTitle})
        .onLanguageChange(this, [this] {
            // The title is the mode's.
            setWindowTitle(translated(m_mode == Mode::Picker ? CatalogueTitle : StockTitle));
            updateTypeName();
            updateUpperToggle();
            layoutDeviceArea();
        });
    RegisterDeviceCatalogueMessages();
    RegisterProgramWindow(this);
    // The starting state: types collapsed, toggle arrow and hint set, then the picker mode. This
    // first SetMode stores no size, since m_arranged is still false.
    setTypesShown(false);
    updateUpperToggle();
    SetMode(Mode::Picker);
    updateTypeName();
}

// The `field` property set here is what bind in the constructor reads to choose the shown column.
QTableView* TPhonesForm::makeList(const QString& name, QStringView caption, const QString& field)
{
    auto* list = new QTableView(m_deviceArea);
    list->setObjectName(name);
    // Known to assistive technology as a list that takes the focus, before anything asks.
    SetAccessibleList(list);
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
    list->setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the list for the next one instead of moving its current row.
    list->setTabKeyNavigation(false);
    list->setFont(skin::MessageFont());
    list->setItemDelegate(new DeviceListDelegate(list));
    // The window's filter repaints the list on focus changes and handles Enter and Delete on key
    // release.
    list->installEventFilter(this);
    SetAccessibleCaption(list, caption, false);
    return list;
}

// With NoFocus, pressing a button leaves the focus on the list, so deleteFromModelArea can tell
// which list the delete under the model area means.
QToolButton* TPhonesForm::makeButton(const QString& name, QStringView text, QStringView purpose)
{
    auto* button = new QToolButton(m_deviceArea);
    button->setObjectName(name);
    button->setText(text.toString());
    // The lists keep the focus, so that the delete under the model area knows which to take.
    button->setFocusPolicy(Qt::NoFocus);
    if (!purpose.isEmpty())
        SetAccessibleCaption(button, purpose);
    return button;
}

// Mode values 1 to 3 index m_modeSizes from 0: Picker 0, Stock 1, OrderStock 2.
void TPhonesForm::SetMode(Mode mode)
{
    // Cleared first, so a handler from an earlier popup is never called in the new mode; PopupAt
    // sets its handler after this call.
    m_handler = nullptr;
    Q_EMIT aboutToChangeMode();
    if (m_arranged)
        m_modeSizes[static_cast<int>(m_mode) - 1] = size();
    m_arranged = true;
    const bool stock = mode != Mode::Picker;
    m_mode = mode;
    setWindowTitle(translated(stock ? StockTitle : CatalogueTitle));
    m_categoryArea->setVisible(stock);
    m_lower->setVisible(stock);
    if (!stock)
        m_upper->show();
    updateLeastSize();
    // A size never stored is the invalid default QSize, so the mode's first size is used: for
    // Stock 491 by 560 (231 + 256 + 4 wide).
    QSize wanted = m_modeSizes[static_cast<int>(mode) - 1];
    if (!wanted.isValid()) {
        wanted = mode == Mode::Picker  ? QSize(PickerWidth, PickerHeight)
                 : mode == Mode::Stock ? QSize(StockWidth, StockHeight)
                                       : QSize(OrderStockWidth, StockHeight);
    }
    // Never below the least size just computed for the new mode.
    resize(wanted.expandedTo(minimumSize()));
    layoutFrame();
    // Only the stock modes use the splitter's split; the picker's upper area fills the content
    // rectangle.
    if (stock)
        applyUpperHeight();
    Q_EMIT modeChanged(mode);
    // The stock side may have changed what it needs for the mode.
    updateLeastSize();
}

// The picker has no least size. In the stock modes a shown upper area needs the collapsed type
// panel, four rows and a button row, 24 + 64 + 20 = 108 pixels, plus the splitter handle.
QSize TPhonesForm::leastSize() const
{
    if (m_mode == Mode::Picker)
        return {0, 0};
    const int upper = upperAreaShown() ? CollapsedTypePanelHeight + 4 * RowHeight +
                                             ButtonRowHeight + m_splitter->handleWidth()
                                       : 0;
    // expandedTo turns an invalid size hint such as (-1, -1) into 0 by 0.
    const QSize stock = m_stockArea->minimumSizeHint().expandedTo(QSize(0, 0));
    return {std::max(StockWidth, stock.width() + 4),
            TitleStripHeight + 2 + upper + UpperToggleHeight + stock.height()};
}

// In the stock modes the lower area's minimum keeps the splitter from shrinking the stock area
// under its hint; in the picker the minimum is lifted.
void TPhonesForm::updateLeastSize()
{
    if (m_mode != Mode::Picker) {
        // The splitter leaves the stock area the room it needs.
        const QSize stock = m_stockArea->minimumSizeHint().expandedTo(QSize(0, 0));
        m_lower->setMinimumSize(stock.width(), UpperToggleHeight + stock.height());
        m_splitter->refresh();
    } else {
        m_lower->setMinimumSize(0, 0);
    }
    setMinimumSize(leastSize());
}

// Restores the remembered upper height within what the splitter allows. With a splitter of 500, a
// handle of 5 and a stock hint of 200: total 495, lower least 210, so m_upperHeight 226 stays 226
// and the lower area gets 269. Neither part goes below 1.
void TPhonesForm::applyUpperHeight()
{
    if (!upperAreaShown())
        return;
    const int total = m_splitter->height() - m_splitter->handleWidth();
    const int lowerLeast = UpperToggleHeight + m_stockArea->minimumSizeHint().height();
    const int upper = std::max(1, std::min(m_upperHeight, total - lowerLeast));
    m_splitter->setSizes({upper, std::max(1, total - upper)});
}

void TPhonesForm::setUpperAreaShown(bool shown)
{
    if (shown == upperAreaShown())
        return;
    // The height is taken before hiding, while the area still has it, so showing it again restores
    // it.
    if (!shown)
        m_upperHeight = m_upper->height();
    m_upper->setVisible(shown);
    updateUpperToggle();
    // In the picker only the visibility changes; SetMode shows the upper area again when it enters
    // the picker mode.
    if (m_mode != Mode::Picker) {
        updateLeastSize();
        m_splitter->refresh();
        applyUpperHeight();
    }
}

// The arrow points up while the upper area is shown, that is, toward what a press hides.
void TPhonesForm::updateUpperToggle()
{
    const bool shown = upperAreaShown();
    m_upperToggle->setArrowType(shown ? Qt::UpArrow : Qt::DownArrow);
    const QString purpose = translated(shown ? HideUpperText : ShowUpperText);
    m_upperToggle->setAccessibleName(purpose);
    m_upperToggle->setToolTip(purpose);
}

// The window is put into the picker mode first, its width fitted to the current names within the
// work area at `at`, and only then placed, so the flip below the work area uses the final size.
// The brand list takes the focus.
void TPhonesForm::PopupAt(QPoint at, DeviceSelectedHandler handler, int flipOffset)
{
    SetMode(Mode::Picker);
    resize(fittingPickerWidth(at), height());
    move(PlacePopupAt(at, size(), flipOffset, WorkAreaAt(at)));
    m_handler = std::move(handler);
    show();
    raise();
    activateWindow();
    m_brandList->setFocus();
}

// `at` is the field's bottom-left corner on screen; with a flip offset of minus the field's height
// the picker's top becomes the field's top minus the picker's height, just above the field.
void TPhonesForm::PopupUnder(const QWidget* field, DeviceSelectedHandler handler)
{
    PopupAt(field->mapToGlobal(QPoint(0, field->height())), std::move(handler), -field->height());
}

// Measures column 0 of every row. With a widest text of 80 and a scroll bar of 17 the width is 80
// + 6 + 2 + 17 = 105; an empty or missing model gives 25.
int TPhonesForm::listWidthFor(const QTableView* list) const
{
    const QFontMetrics metrics(list->font());
    int widest = 0;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        widest =
            std::max(widest, metrics.horizontalAdvance(model->index(row, 0).data().toString()));
    return widest + 2 * TextMargin + 2 + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// The brand column fits its names but stays between 103 and half the device area. At an area of
// 420 the range is 103 to 210: names measuring 105 give 105, names measuring 300 give 210. The
// inner max keeps the lower bound from exceeding the upper one on narrow areas.
int TPhonesForm::brandColumnWidth(int areaWidth) const
{
    return std::clamp(listWidthFor(m_brandList), BrandListWidth,
                      std::max(BrandListWidth, areaWidth / 2));
}

// The group list keeps its fixed 53, so the width needed is 4 + brand + 53 + model names. The
// result is at least 420 and at most the work area's width; with no valid work area there is no
// upper bound.
int TPhonesForm::fittingPickerWidth(QPoint at) const
{
    const int brand = std::max(BrandListWidth, listWidthFor(m_brandList));
    const int needed = 4 + brand + GroupListWidth + listWidthFor(m_modelList);
    const QRect area = WorkAreaAt(at);
    const int most = area.isValid() ? area.width() : std::numeric_limits<int>::max();
    return std::min(std::max(PickerWidth, needed), most);
}

// Only grows the shown picker, keeping its left edge unless the new right edge passes the work
// area, when the window is moved left to end at the work area's right edge.
void TPhonesForm::widenPickerToFit()
{
    if (m_mode != Mode::Picker || !isVisible())
        return;
    const int wanted = fittingPickerWidth(geometry().center());
    if (wanted <= width())
        return;
    const QRect area = WorkAreaAt(geometry().center());
    QRect place(pos(), QSize(wanted, height()));
    if (area.isValid() && place.right() > area.right())
        place.moveRight(area.right());
    setGeometry(place);
}

// The show and hide arrows share one place and only one is visible at a time. The focus moves to
// the type list only while the window is shown.
void TPhonesForm::setTypesShown(bool shown)
{
    m_typesShown = shown;
    m_showTypes->setVisible(!shown);
    m_hideTypes->setVisible(shown);
    m_typeList->setVisible(shown);
    m_deleteType->setVisible(shown);
    layoutDeviceArea();
    updateTypeName();
    if (shown && isVisible())
        m_typeList->setFocus();
}

// Empty when the types dataset is closed or has no rows; the accessible name and tooltip then
// carry just the caption.
void TPhonesForm::updateTypeName()
{
    const Dataset* types = m_catalogues.deviceTypes();
    const QString type =
        types->isOpen() && !types->isEmpty() ? types->text(QStringLiteral("name")) : QString();
    m_typeName->setText(type);
    // The button tells the type it holds and what a press does.
    const QString caption = translated(TypeButtonCaption);
    const QString named = type.isEmpty() ? caption : caption + QStringLiteral(": ") + type;
    m_typeName->setAccessibleName(named);
    m_typeName->setAccessibleDescription(translated(m_typesShown ? HideTypesText : ShowTypesText));
    m_typeName->setToolTip(named);
}

// The content leaves a 2-pixel border left, right and below, and starts under the title strip.
void TPhonesForm::layoutFrame()
{
    m_chrome->layout();
    const QRect content(2, TitleStripHeight, width() - 4, height() - TitleStripHeight - 2);
    m_splitter->setGeometry(content);
    // A hidden window gets its resize events when shown; its areas are placed now all the same.
    if (m_mode == Mode::Picker)
        m_upper->setGeometry(0, 0, content.width(), content.height());
    layoutUpper();
    layoutLower();
}

// In the stock modes the device area is at least 256 wide even if the upper area is narrower, so
// it may run past the upper area's right edge.
void TPhonesForm::layoutUpper()
{
    const int height = m_upper->height();
    if (m_mode == Mode::Picker) {
        m_deviceArea->setGeometry(0, 0, m_upper->width(), height);
    } else {
        m_categoryArea->setGeometry(0, 0, CategoryTreeWidth, height);
        m_deviceArea->setGeometry(CategoryTreeWidth, 0,
                                  std::max(DeviceAreaWidth, m_upper->width() - CategoryTreeWidth),
                                  height);
    }
    layoutDeviceArea();
}

void TPhonesForm::layoutLower()
{
    m_upperToggle->setGeometry(0, 0, m_lower->width(), UpperToggleHeight);
    m_stockArea->setGeometry(0, UpperToggleHeight, m_lower->width(),
                             std::max(0, m_lower->height() - UpperToggleHeight));
}

// The type panel is 113 high when the types are shown and 24 when collapsed; with 113 the type
// list gets 113 − 24 − 20 = 69 pixels.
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
                            std::max(0, panel - CollapsedTypePanelHeight - ButtonRowHeight));
    m_deleteType->setGeometry(0, panel - ButtonRowHeight,
                              std::max(BrandListWidth, m_deleteType->sizeHint().width()),
                              ButtonRowHeight);

    // The columns run brand, group, model from the left; the model list takes what remains. At
    // width 420 with a brand column of 105 the group list spans 105 to 158 and the model list is
    // 262 wide.
    const int brand = brandColumnWidth(width);
    const int listsHeight = std::max(0, height - panel - ButtonRowHeight);
    m_brandList->setGeometry(0, panel, brand, listsHeight);
    m_groupList->setGeometry(brand, panel, GroupListWidth, listsHeight);
    const int modelLeft = brand + GroupListWidth;
    m_modelList->setGeometry(modelLeft, panel, std::max(0, width - modelLeft), listsHeight);
    // Each delete button is at least as wide as its text.
    const int brandButton = std::max(brand, m_deleteBrand->sizeHint().width());
    // The delete row sits directly under the lists, at the bottom of the device area.
    m_deleteBrand->setGeometry(0, panel + listsHeight, brandButton, ButtonRowHeight);
    m_deleteModel->setGeometry(brandButton, panel + listsHeight,
                               std::max(width - brandButton, m_deleteModel->sizeHint().width()),
                               ButtonRowHeight);
}

void TPhonesForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutFrame();
}

// In the picker a double-click without a handler does nothing; Enter goes through choose with
// closeWithoutHandler set, which closes the picker anyway.
void TPhonesForm::deviceChosen(bool withModel)
{
    if (m_mode == Mode::Picker) {
        if (m_handler)
            choose(withModel, false);
        return;
    }
    Q_EMIT stockDeviceChosen(withModel);
}

// Returns without closing when there is no handler and closing was not asked for. A brand choice
// passes an empty model.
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

// Runs the delete through RunReported, which reports a failure as a command error. Afterwards the
// still shown window is raised and activated again, since the question's dialog had taken the
// activation.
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

// With the focus anywhere else, such as the brand or type list, the button does nothing.
void TPhonesForm::deleteFromModelArea()
{
    // The window's focus child: the list that holds the focus, or held it last while the
    // window was active.
    if (focusWidget() == m_groupList)
        deleteEntry(DeviceLevel::Group);
    else if (focusWidget() == m_modelList)
        deleteEntry(DeviceLevel::Model);
}

// Not closed while a delete question is being asked, nor in the stock modes, whose window stays
// open when another one is clicked.
bool TPhonesForm::event(QEvent* event)
{
    // The picker is a drop-down: clicking anywhere else closes it.
    if (event->type() == QEvent::WindowDeactivate && m_mode == Mode::Picker && isVisible() &&
        !m_asking)
        close();
    return QWidget::event(event);
}

// The area widgets are filtered only for their resize and layout requests, since they are not
// table views and fall through to the base filter.
bool TPhonesForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_upper)
        layoutUpper();
    else if (event->type() == QEvent::Resize && watched == m_lower)
        layoutLower();
    // The stock side asks for more or less room (its movements shown or hidden).
    else if (event->type() == QEvent::LayoutRequest && watched == m_stockArea)
        updateLeastSize();
    auto* list = qobject_cast<QTableView*>(watched);
    if (!list)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // The delegate's colours depend on whether the list has the focus, so its cells are repainted
    // when the focus comes or goes.
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        list->viewport()->update();
        break;
    // Acts on release, and auto-repeated releases are skipped, so holding Delete asks only once.
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            break;
        // Only the brand and model lists take Enter; in the picker it closes the window even
        // without a handler.
        if (isEnter(key) && (list == m_brandList || list == m_modelList)) {
            // The picker closes with the current names; the stock filters by them.
            if (m_mode == Mode::Picker)
                choose(true, true);
            else
                Q_EMIT stockDeviceChosen(list == m_modelList);
            return true;
        }
        // Delete with any modifier held is left to the list; without one, the entry at the level
        // of the focused list is deleted, and the key is consumed.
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
