/*
 * Filters a grid's key and wheel events on both the grid and its viewport. Ctrl+Delete, with only
 * Control held, goes through the administrator check and then runs either the set delete command
 * or a confirmed removal of the current row. The wheel steps the current row by one while the
 * dataset is open, and marks the direction in the dataset's tag.
 */
#include "data/widgets/grid_hook.h"

#include "data/database_error.h"
#include "data/dataset.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "ui/question_service.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QWheelEvent>

namespace mendora {

GridHook::GridHook(QAbstractItemView* grid, Dataset* dataset, QuestionService* questions,
                   std::function<bool()> isAdministrator, QObject* parent)
    : QObject(parent ? parent : grid), m_grid(grid), m_dataset(dataset), m_questions(questions),
      m_isAdministrator(std::move(isAdministrator))
{
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
}

bool GridHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            deleteRow();
            // The key is eaten even when the delete is refused, so the grid never acts on it.
            return true;
        }
    } else if (event->type() == QEvent::Wheel && m_dataset && m_dataset->isOpen()) {
        wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        // The wheel is consumed so the view does not scroll as well; with a closed dataset it
        // passes on to the grid.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void GridHook::deleteRow()
{
    // A missing check function counts as no rights.
    if (!m_isAdministrator || !m_isAdministrator()) {
        m_questions->ask(Locales().TranslateMessage(messages::NoAccessRights), MessageKind::Warning,
                         OkButton);
        return;
    }
    if (m_deleteCommand) {
        m_deleteCommand();
        return;
    }
    if (m_questions->ask(Locales().TranslateMessage(messages::DeleteRecordQuestion),
                         MessageKind::Confirmation, OkCancelButtons) != MessageResult::Ok)
        return;
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->isEmpty())
        return;
    try {
        // A database error here is caught and shown as an error question; any other exception goes
        // on up.
        m_dataset->remove();
    } catch (const DatabaseError& error) {
        // A refused delete (the server's, or a rule of the window's data) is said here.
        m_questions->ask(error.message(), MessageKind::Error, OkButton);
    }
}

void GridHook::wheel(int delta)
{
    // The order grid draws by the tag which way the last step went.
    if (delta > 0 && !m_dataset->isFirst()) {
        m_dataset->tag = -1;
        m_dataset->prior();
    } else if (delta < 0 && !m_dataset->isLast()) {
        m_dataset->tag = -2;
        m_dataset->next();
    }
}

} // namespace mendora
