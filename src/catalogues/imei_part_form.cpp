/*
 * Shows a small tool window that lists the models an IMEI prefix matches and writes the chosen one
 * into a dataset field. LookUpAndShow fills the list, remembers the target dataset, field and box,
 * writes a single match at once and drops the window under a button. choose then writes and posts
 * the current row. giveBack returns focus to the box and forgets the target; choose calls it after
 * writing, and Escape calls it too. An event filter takes keys and the wheel from the list.
 */
#include "catalogues/imei_part_form.h"

#include "data/dataset.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/drop_down_placement.h"
#include "ui/skin_list.h"
#include "ui/skin_palette.h"
#include "ui/window_chrome.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QWheelEvent>

namespace mendora {

TImeiPartForm::TImeiPartForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("ImeiPartForm"));
    setWindowTitle(QStringLiteral("Моделі за IMEI"));
    resize(DesignedSize);
    m_chrome = new TWindowChrome(this, {WindowMove::Manual, WindowSnap::WorkArea, false});
    m_chrome->layout();

    m_model = new QStandardItemModel(0, 2, this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ImeiMatchList"));
    m_list->setModel(m_model);
    StyleSkinTable(m_list, 16, Qt::black);
    // The list fills the window inside a 2-pixel border, starting below the title strip.
    m_list->setGeometry(2, TitleStripHeight, DesignedSize.width() - 4,
                        DesignedSize.height() - TitleStripHeight - 2);
    m_list->setColumnWidth(0, 105);
    m_list->setColumnWidth(1, 40);
    // Both the view and its viewport are filtered: the key events are caught on the view, the
    // wheel events on its viewport.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    SetAccessibleCaption(m_list, u"Моделі за IMEI", false);
    connect(m_list, &QTableView::doubleClicked, this, &TImeiPartForm::choose);

    TextRegistration().windowTitle(this).message(messages::ImeiCheckDigitWrong);
    RegisterProgramWindow(this);
}

void TImeiPartForm::setMatches(const QList<ImeiMatch>& matches)
{
    m_matches = matches;
    // Old rows are dropped first, so a lookup with no match leaves the list empty; the first match
    // becomes current, so Return chooses it without a click.
    m_model->removeRows(0, m_model->rowCount());
    for (const ImeiMatch& match : matches)
        m_model->appendRow({new QStandardItem(match.manufacturer), new QStandardItem(match.model)});
    if (!matches.isEmpty())
        m_list->setCurrentIndex(m_model->index(0, 0));
}

void TImeiPartForm::SetTarget(Dataset* dataset, const QString& field, QWidget* box)
{
    m_dataset = dataset;
    m_field = field;
    m_box = box;
}

void TImeiPartForm::ShowUnder(const QWidget* button)
{
    move(DropDownPointUnder(button, size()));
    show();
    raise();
    activateWindow();
    m_list->setFocus();
}

void TImeiPartForm::LookUpAndShow(Connection& connection, const QString& imei,
                                  const QWidget* button, Dataset* dataset, const QString& field,
                                  QWidget* box)
{
    const QList<ImeiMatch> found = FindImeiMatches(connection, imei);
    setMatches(found);
    SetTarget(dataset, field, box);
    // One model is the order's at once, as when the IMEI is typed; it is posted with the order.
    if (found.size() == 1 && dataset && dataset->isOpen()) {
        if (!dataset->isEditing())
            dataset->edit();
        dataset->setValue(field, found.first().deviceName());
    }
    ShowUnder(button);
}

void TImeiPartForm::choose()
{
    const int row = m_list->currentIndex().row();
    // With no target or no valid current row, nothing is written, but the window still closes.
    if (!m_matches.isEmpty() && row >= 0 && row < m_matches.size() && m_dataset) {
        Dataset* dataset = m_dataset;
        const QString text = m_matches.at(row).deviceName();
        const auto write = [&] {
            if (!dataset->isEditing())
                dataset->edit();
            dataset->setValue(m_field, text);
            dataset->post();
        };
        if (m_questions)
            RunReported(*m_questions, failures::Save, write);
        else
            write();
        giveBack();
    }
    close();
}

void TImeiPartForm::giveBack()
{
    // The box is copied before forgetTarget clears m_box; a null box gets no focus.
    QPointer<QWidget> box = m_box;
    forgetTarget();
    if (box)
        box->setFocus();
}

void TImeiPartForm::forgetTarget()
{
    m_dataset = nullptr;
    m_field.clear();
    m_box = nullptr;
}

bool TImeiPartForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            choose();
            return true;
        }
    } else if (watched == m_list && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The window sees Escape before its list.
        giveBack();
        close();
        return true;
    } else if (watched == m_list->viewport() && event->type() == QEvent::Wheel) {
        // The wheel moves the current row one step, as in the program's grids.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Wheel up moves one row up. Example with 3 rows: row 0 and wheel up gives -1, clamped to
        // 0; row 2 and wheel down gives 3, clamped to 2. The event is consumed, so the view itself
        // does not scroll.
        const int row = std::clamp(m_list->currentIndex().row() + (delta > 0 ? -1 : 1), 0,
                                   std::max(0, m_model->rowCount() - 1));
        // With no rows the clamp still yields 0, but no index is set.
        if (m_model->rowCount() > 0)
            m_list->setCurrentIndex(m_model->index(row, 0));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TImeiPartForm::keyPressEvent(QKeyEvent* event)
{
    // An Escape that reaches the window itself, not through the list's filter, closes the window
    // the same way.
    if (event->key() == Qt::Key_Escape) {
        giveBack();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mendora
