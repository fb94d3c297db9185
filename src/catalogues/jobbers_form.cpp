/*
 * A tool-window drop-down list showing one column of a dataset, from which a technician is picked
 * either for a handler or into a line edit. ShowForHandler and ShowForField first clear any
 * earlier choice, then showList builds a DatasetModel over the given source and column and shows
 * the window at a point. A double-click calls choose, which reads the current row, closes the
 * window, and then fills the target or calls the handler. Every hide clears the choice and puts
 * back the window's own dataset and name column if a caller had changed them.
 */
#include "catalogues/jobbers_form.h"

#include "data/dataset.h"
#include "data/dataset_model.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/drop_down_placement.h"
#include "ui/skin_list.h"
#include "ui/skin_palette.h"
#include "ui/window_chrome.h"
#include "ui/window_mover.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace mendora {

namespace {

const QString NameColumn = QStringLiteral("name");

} // namespace

TJobbersForm::TJobbersForm(QWidget* parent) : QWidget(parent, Qt::Tool), m_column(NameColumn)
{
    setObjectName(QStringLiteral("JobbersForm"));
    setWindowTitle(QStringLiteral("Майстри"));
    resize(DesignedSize);
    m_chrome = new TWindowChrome(this, {WindowMove::Manual, WindowSnap::WorkArea, false});
    m_chrome->layout();

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("JobbersList"));
    StyleSkinTable(m_list, 18, skin::FrameNavy);
    // The list sits under the title strip, inset 2 pixels from the frame on the sides and bottom.
    m_list->setGeometry(2, TitleStripHeight, DesignedSize.width() - 4,
                        DesignedSize.height() - TitleStripHeight - 2);
    SetAccessibleCaption(m_list, u"Майстри", false);
    connect(m_list, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { choose(index.row()); });

    TextRegistration().windowTitle(this);
    RegisterProgramWindow(this);
}

void TJobbersForm::setDataSource(Dataset* activeUsers)
{
    m_ownSource = activeUsers;
}

void TJobbersForm::ShowForHandler(QPoint at, QObject* owner, TechnicianChosenHandler handler)
{
    forgetChoice();
    m_owner = owner;
    m_handler = std::move(handler);
    showList(at, m_ownSource, NameColumn);
}

void TJobbersForm::ShowForField(QPoint at, QLineEdit* target, const QString& column,
                                Dataset* source)
{
    forgetChoice();
    m_target = target;
    // Without a given source, the list uses the window's own dataset.
    showList(at, source ? source : m_ownSource.data(), column);
}

QPoint TJobbersForm::PointUnder(const QWidget* button) const
{
    return DropDownPointUnder(button, size());
}

void TJobbersForm::showList(QPoint at, Dataset* source, const QString& column)
{
    m_source = source;
    m_column = column;
    // The view is switched to the new model before the old one is deleted.
    auto* model = new DatasetModel(source, this);
    model->setFields({column});
    m_list->setModel(model);
    model->bindSelection(m_list->selectionModel());
    delete m_model;
    m_model = model;
    move(at);
    show();
    raise();
    activateWindow();
    m_list->setFocus();
}

void TJobbersForm::choose(int row)
{
    Dataset* source = m_source;
    // Nothing happens when the window is hidden, has no source, or cannot reach the row. An id
    // that is not a number becomes 0.
    if (!isVisible() || !source || !source->moveTo(row))
        return;
    bool isNumber = false;
    int id = source->text(QStringLiteral("id")).toInt(&isNumber);
    if (!isNumber)
        id = 0;
    const QString name = source->text(NameColumn);
    const QString value = source->text(m_column);
    // The handler, owner state and target are taken before close(), because hiding calls
    // forgetChoice, which clears them.
    TechnicianChosenHandler handler = std::move(m_handler);
    const bool ownerAlive = !m_owner.isNull();
    QPointer<QLineEdit> target = m_target;
    close();
    // A field target takes precedence over the handler. After filling it, the own dataset is moved
    // back to its first row.
    if (target) {
        target->setText(value);
        target->setProperty(WorkerIdProperty, id);
        if (m_ownSource && m_ownSource->isOpen())
            m_ownSource->first();
    } else if (handler && ownerAlive) {
        // The handler is called only while the owner that set it is still alive.
        handler(id, name);
    }
}

void TJobbersForm::forgetChoice()
{
    m_handler = nullptr;
    m_owner = nullptr;
    m_target = nullptr;
    m_column = NameColumn;
    m_source = m_ownSource;
}

bool TJobbersForm::event(QEvent* event)
{
    // Clicking anywhere else closes the list, as a drop-down does.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}

void TJobbersForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    forgetChoice();
    // The model is rebuilt only when a caller had switched the dataset or the column.
    if (m_model &&
        (m_model->dataset() != m_ownSource.data() || m_model->fieldAt(0) != NameColumn)) {
        // The list shows its own dataset and names again once a caller changed them.
        auto* model = new DatasetModel(m_ownSource, this);
        model->setFields({NameColumn});
        m_list->setModel(model);
        model->bindSelection(m_list->selectionModel());
        delete m_model;
        m_model = model;
    }
}

void TJobbersForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mendora
