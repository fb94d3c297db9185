#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace mendora {

class TextRegistration;

// The strip under the order grid: apply and clear the filter, the number of listed orders,
// refresh, the progress of a report export (hidden otherwise), the status line with the time
// of the last query and the connection's state.
class OrderListStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Height = 26;

    explicit OrderListStrip(QWidget* parent = nullptr);

    void registerTexts(TextRegistration& texts);
    void setRowCount(int count);
    // The time of the last query, and the state of the connection beside it.
    void setStatus(const QString& text);
    void setConnection(const QString& text);
    QProgressBar* progress() const { return m_progress; }
    // Cancels the report export the progress bar follows; shown with it.
    QToolButton* cancelExport() const { return m_cancelExport; }
    QLabel* rowCount() const { return m_rowCount; }
    QLabel* statusLine() const { return m_status; }

Q_SIGNALS:
    void applyClicked();
    void clearClicked();
    void refreshClicked();

private:
    QToolButton* addButton(const QString& name, QStringView caption);
    void languageChanged();

    QToolButton *m_apply, *m_clear, *m_refresh, *m_cancelExport;
    QLabel* m_rowCount;
    QProgressBar* m_progress;
    QLabel* m_status;
    QLabel* m_connection;
    int m_count = 0;
};

} // namespace mendora
