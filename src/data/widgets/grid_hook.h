#pragma once

#include "data/dataset.h"

#include <functional>
#include <QObject>
#include <QPointer>

class QAbstractItemView;

namespace mendora {

class QuestionService;

// Sits in front of a grid: Ctrl+Delete deletes the current row after the administrator
// check and a confirmation; the mouse wheel moves the dataset's current row one step.
class GridHook : public QObject
{
    Q_OBJECT

public:
    // `isAdministrator` tells whether the logged-in user holds the administrator mask.
    GridHook(QAbstractItemView* grid, Dataset* dataset, QuestionService* questions,
             std::function<bool()> isAdministrator, QObject* parent = nullptr);

    // What Ctrl+Delete runs in place of the confirmation and the removal of the row (after
    // the administrator check): a command that names the row and deletes what hangs on it.
    void setDeleteCommand(std::function<void()> command) { m_deleteCommand = std::move(command); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deleteRow();
    void wheel(int delta);

    QPointer<QAbstractItemView> m_grid;
    QPointer<Dataset> m_dataset;
    QuestionService* m_questions;
    std::function<bool()> m_isAdministrator;
    std::function<void()> m_deleteCommand;
};

} // namespace mendora
