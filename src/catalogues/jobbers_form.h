#pragma once

#include <functional>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace mendora {

class Dataset;
class DatasetModel;
class TWindowChrome;

// The drop-down list of active technicians, by name. A double-click on a name either hands
// the technician to a handler (while its owner exists) or writes a column of the row into a
// text field and attaches the technician's id to that field. Either way the choice is
// forgotten afterwards, and the list goes back to its own dataset and the `name` column.
// It closes when another window is clicked.
class TJobbersForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize DesignedSize{155, 141};
    // The property of a target field that receives the chosen technician's id.
    static constexpr const char* WorkerIdProperty = "workerId";

    // The id is 0 when the row's id is not a number.
    using TechnicianChosenHandler = std::function<void(int id, const QString& name)>;

    explicit TJobbersForm(QWidget* parent = nullptr);

    // The list's own dataset: the active users.
    void setDataSource(Dataset* activeUsers);

    void ShowForHandler(QPoint at, QObject* owner, TechnicianChosenHandler handler);
    // `column` is copied into the field; `source` replaces the list's dataset for this showing.
    void ShowForField(QPoint at, QLineEdit* target, const QString& column = QStringLiteral("name"),
                      Dataset* source = nullptr);
    // Under a button, or above it when the list would not fit the work area below.
    QPoint PointUnder(const QWidget* button) const;

    QTableView* list() const { return m_list; }
    TWindowChrome* chrome() const { return m_chrome; }

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showList(QPoint at, Dataset* source, const QString& column);
    void choose(int row);
    void forgetChoice();

    TWindowChrome* m_chrome;
    QTableView* m_list;
    DatasetModel* m_model = nullptr;
    QPointer<Dataset> m_ownSource;
    QPointer<Dataset> m_source;
    QString m_column;
    QPointer<QObject> m_owner;
    TechnicianChosenHandler m_handler;
    QPointer<QLineEdit> m_target;
};

} // namespace mendora
