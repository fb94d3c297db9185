/*
 * One frameless tool window serves two kinds of drop-down: a list of texts and a table over a
 * dataset. Only one of them shows at a time, and both fill the window. Each Show call stores a
 * handler and its owner, places and activates the window, and focuses the visible list. A choice
 * goes through chooseText or chooseRow, which take the handler out, forget the choice and close
 * the window before calling it. Every way out without a choice calls forgetChoice first, so a
 * later choose call finds no handler and does nothing.
 */
#include "ui/list_box_form.h"

#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/widgets/grid_hook.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/drop_down_placement.h"
#include "ui/skin_palette.h"
#include "ui/window_mover.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTableView>

namespace mendora {

namespace {

// Room kept beside the grid's columns for its scroll bar.
constexpr int ScrollBarRoom = 19;

// The first column in the skin's light text, the second (the detail) in grey.
class ColumnColours : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Column 0 gets the message text colour and every other column grey, also when
        // highlighted, so a selected row changes only its background.
        const QColor colour = index.column() == 0 ? skin::MessageText : skin::FocusGrey;
        option->palette.setColor(QPalette::Text, colour);
        option->palette.setColor(QPalette::HighlightedText, colour);
    }
};

void paintInSkin(QAbstractItemView* view)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, skin::FrameNavy);
    palette.setColor(QPalette::Text, skin::MessageText);
    palette.setColor(QPalette::Highlight, skin::CurrentRow);
    palette.setColor(QPalette::HighlightedText, skin::ActiveTabText);
    view->setPalette(palette);
    view->setFrameShape(QFrame::Box);
}

} // namespace

TListBoxForm::TListBoxForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ListBoxForm"));
    setWindowTitle(QStringLiteral("Список"));
    // The width is provisional; showAt resizes to the caller's width on every showing.
    resize(100, DesignedHeight);

    m_textList = new QListWidget(this);
    m_textList->setObjectName(QStringLiteral("TextList"));
    paintInSkin(m_textList);
    m_textList->setMouseTracking(true);
    // The filter closes the window when the mouse leaves the text list, and handles Escape.
    m_textList->installEventFilter(this);
    // A double-click chooses with its first click; the rest lands on the closed window.
    connect(m_textList, &QListWidget::itemClicked, this, [this] { chooseText(); });
    // Enter on an entry chooses it as a click does.
    connect(m_textList, &QListWidget::activated, this, [this] { chooseText(); });

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DatasetGrid"));
    paintInSkin(m_grid);
    m_grid->setItemDelegate(new ColumnColours(m_grid));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setShowGrid(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid's filter turns the release of Enter into a choice of the current row.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });
    // Hidden until ShowDatasetList; ShowTextList hides it again.
    m_grid->hide();
    for (QWidget* list : {static_cast<QWidget*>(m_textList), static_cast<QWidget*>(m_grid)})
        SetAccessibleCaption(list, u"Список", false);

    TextRegistration().windowTitle(this);
    RegisterProgramWindow(this);
}

QPoint TListBoxForm::PointUnder(const QWidget* control, int width)
{
    return DropDownPointUnder(control, QSize(width, DesignedHeight));
}

void TListBoxForm::UseGridBehaviour(QuestionService* questions,
                                    std::function<bool()> isAdministrator)
{
    m_questions = questions;
    m_isAdministrator = std::move(isAdministrator);
}

void TListBoxForm::ShowTextList(QPoint at, const QString& preselected, QObject* owner,
                                TextListHandler handler, const QStringList& texts, int width)
{
    forgetChoice();
    m_owner = owner;
    m_textHandler = std::move(handler);
    m_grid->hide();
    m_textList->clear();
    m_textList->addItems(texts);
    int preselectedRow = -1;
    // Matches ignoring case, and the first equal text wins. No match leaves row -1, so no entry is
    // current.
    for (int row = 0; row < texts.size() && preselectedRow < 0; ++row)
        if (texts[row].compare(preselected, Qt::CaseInsensitive) == 0)
            preselectedRow = row;
    m_textList->setCurrentRow(preselectedRow);
    m_textList->show();
    showAt(at, width);
    m_textList->setFocus();
}

void TListBoxForm::ShowDatasetList(QPoint at, QObject* owner, DatasetListHandler handler,
                                   const QStringList& fields, Dataset* source, int width)
{
    forgetChoice();
    m_owner = owner;
    m_datasetHandler = std::move(handler);
    m_source = source;
    m_textList->hide();

    auto* model = new DatasetModel(source, this);
    // At most the first two fields become columns.
    QStringList shown = fields.mid(0, 2);
    model->setFields(shown);
    m_grid->setModel(model);
    model->bindSelection(m_grid->selectionModel());
    // The old model is deleted only after the grid has switched to the new one.
    delete m_model;
    m_model = model;
    // The hook follows the dataset shown this time.
    delete m_gridHook;
    // There is no hook without UseGridBehaviour's question service or without a dataset.
    // m_gridHook is a QPointer, so the delete above left it null.
    if (m_questions && source)
        m_gridHook = new GridHook(m_grid, source, m_questions, m_isAdministrator, this);
    // The columns share the width less 19 for the scroll bar: 200 with two fields gives 90 each.
    // With no fields one column is counted, and all model columns past the first are hidden.
    const int columns = std::max<int>(1, static_cast<int>(shown.size()));
    for (int column = 0; column < model->columnCount(); ++column) {
        m_grid->setColumnHidden(column, column >= columns);
        m_grid->setColumnWidth(column, (width - ScrollBarRoom) / columns);
    }
    // The dataset's current row becomes the grid's current index, so the list opens on it.
    if (source && source->currentRow() >= 0)
        m_grid->setCurrentIndex(model->index(source->currentRow(), 0));
    m_grid->show();
    showAt(at, width);
    m_grid->setFocus();
}

void TListBoxForm::showAt(QPoint at, int width)
{
    resize(width, DesignedHeight);
    move(at);
    show();
    raise();
    // Activating the window matters: the WindowDeactivate handled in event closes the list when
    // the user clicks elsewhere.
    activateWindow();
}

void TListBoxForm::chooseText()
{
    if (!isVisible() || !m_textHandler)
        return;
    // The handler is moved out before forgetChoice, so a second click during the same showing
    // finds none and returns early.
    TextListHandler handler = std::move(m_textHandler);
    // Read before forgetChoice clears m_owner.
    const bool ownerAlive = !m_owner.isNull();
    forgetChoice();
    // Closing first means closed() is emitted before the handler runs.
    close();
    // The handler reads the choice from the list, which still holds the clicked item as current
    // after the window is hidden.
    if (ownerAlive)
        handler(m_textList);
}

void TListBoxForm::chooseRow(int row)
{
    if (!isVisible() || !m_datasetHandler)
        return;
    DatasetListHandler handler = std::move(m_datasetHandler);
    const bool ownerAlive = !m_owner.isNull();
    // Copied before forgetChoice and close. m_source is a QPointer, so a deleted dataset gives
    // null and neither the move nor the handler happens.
    Dataset* source = m_source;
    forgetChoice();
    close();
    // Row -1, when Enter finds no current index, skips the move but still hands over the dataset
    // at its old row.
    if (source && row >= 0)
        source->moveTo(row);
    if (ownerAlive && source)
        handler(source);
}

void TListBoxForm::forgetChoice()
{
    m_textHandler = nullptr;
    m_datasetHandler = nullptr;
    m_owner = nullptr;
}

// The isVisible test keeps a deactivation of the already hidden window from closing it again.
bool TListBoxForm::event(QEvent* event)
{
    // Clicking anywhere else closes the list, as a drop-down does.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        forgetChoice();
        close();
    }
    return QWidget::event(event);
}

bool TListBoxForm::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the text list with the mouse ends the showing without a choice; the grid has no such
    // rule.
    if (watched == m_textList && event->type() == QEvent::Leave && isVisible()) {
        forgetChoice();
        close();
    } else if (watched == m_grid && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseRow(m_grid->currentIndex().row());
            return true;
        }
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The window sees Escape before its lists do.
        forgetChoice();
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TListBoxForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT closed();
}

// Escape that reaches the window itself, not through a list's filter, also closes without a
// choice.
void TListBoxForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        forgetChoice();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TListBoxForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both lists always fill the window; only the shown one is visible.
    m_textList->setGeometry(rect());
    m_grid->setGeometry(rect());
}

} // namespace mendora
