#pragma once

#include <functional>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QTableView;

namespace mendora {

class Dataset;
class DatasetModel;
class GridHook;
class QuestionService;

// The general drop-down list: either a list of texts or one or two columns of a dataset,
// shown at a screen point. Choosing an entry (a click, or Enter) closes the window and then
// hands the list or the dataset, moved to the chosen row, to the caller's handler. Escape,
// clicking elsewhere or leaving the text list with the mouse closes it without a choice.
// The handler is called only while its owner still exists, and only once per showing.
class TListBoxForm : public QWidget
{
    Q_OBJECT

public:
    using TextListHandler = std::function<void(QListWidget* list)>;
    using DatasetListHandler = std::function<void(Dataset* source)>;

    static constexpr int DesignedHeight = 160;

    explicit TListBoxForm(QWidget* parent = nullptr);

    // Where the list opens under `control` (or above it near the bottom of the work area).
    static QPoint PointUnder(const QWidget* control, int width);

    void ShowTextList(QPoint at, const QString& preselected, QObject* owner,
                      TextListHandler handler, const QStringList& texts, int width);
    void ShowDatasetList(QPoint at, QObject* owner, DatasetListHandler handler,
                         const QStringList& fields, Dataset* source, int width);

    // Gives the dataset lists the shared grid keys and wheel: Ctrl+Delete deletes the current
    // row after the administrator check and a question, the wheel moves the current row.
    void UseGridBehaviour(QuestionService* questions, std::function<bool()> isAdministrator);

    QListWidget* textList() const { return m_textList; }
    QTableView* grid() const { return m_grid; }

Q_SIGNALS:
    // The window was hidden, with or without a choice (after a choice, before its handler).
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showAt(QPoint at, int width);
    void chooseText();
    void chooseRow(int row);
    void forgetChoice();

    QListWidget* m_textList;
    QTableView* m_grid;
    DatasetModel* m_model = nullptr;
    QPointer<GridHook> m_gridHook;
    QuestionService* m_questions = nullptr;
    std::function<bool()> m_isAdministrator;
    QPointer<QObject> m_owner;
    QPointer<Dataset> m_source;
    TextListHandler m_textHandler;
    DatasetListHandler m_datasetHandler;
};

} // namespace mendora
