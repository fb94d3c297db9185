#pragma once

#include "catalogues/imei_identification.h"

#include <QPointer>
#include <QWidget>

class QStandardItemModel;
class QTableView;

namespace mendora {

class Dataset;
class QuestionService;
class TWindowChrome;

// The small list of the models that an IMEI prefix names, for the order card to choose from
// when several share a prefix. A double-click or Enter writes manufacturer and model into the
// target field (its dataset is put into edit and posted), gives the focus to the target's
// box and forgets the target; Escape only gives the focus back. Either way it closes.
class TImeiPartForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize DesignedSize{166, 82};

    explicit TImeiPartForm(QWidget* parent = nullptr);

    // Where a database error of the write is reported; without one it reaches the caller.
    void setQuestions(QuestionService* questions) { m_questions = questions; }

    // The result of the last look-up, which the list shows.
    void setMatches(const QList<ImeiMatch>& matches);
    const QList<ImeiMatch>& matches() const { return m_matches; }

    // The order's device-name field: a dataset and its field, and the box that shows it.
    void SetTarget(Dataset* dataset, const QString& field, QWidget* box);
    bool hasTarget() const { return !m_dataset.isNull(); }

    // Under a button, or above it near the bottom of the work area.
    void ShowUnder(const QWidget* button);
    // What the IMEI button does: looks up the first six characters of `imei`, whatever they
    // are, sets the target and shows the list under the button.
    void LookUpAndShow(Connection& connection, const QString& imei, const QWidget* button,
                       Dataset* dataset, const QString& field, QWidget* box);

    QTableView* list() const { return m_list; }
    TWindowChrome* chrome() const { return m_chrome; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose();
    void giveBack();
    void forgetTarget();

    TWindowChrome* m_chrome;
    QTableView* m_list;
    QStandardItemModel* m_model;
    QList<ImeiMatch> m_matches;
    QuestionService* m_questions = nullptr;
    QPointer<Dataset> m_dataset;
    QString m_field;
    QPointer<QWidget> m_box;
};

} // namespace mendora
