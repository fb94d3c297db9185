#pragma once

#include "documents/document_data.h"

#include <functional>
#include <optional>
#include <QString>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace mendora {

class DocumentView;

// The templates editor: a template of the templates folder as HTML text beside the document
// filled from it, the placeholders to insert at the cursor, what the filling would miss, and
// saving with the previous version kept.
class TTemplaroForm : public QWidget
{
    Q_OBJECT

public:
    // Reads an order by its number for the preview; null without a database. It returns
    // nullopt when there is no such order and throws DatabaseError when the server fails.
    using OrderReader = std::function<std::optional<DocumentData>(qint64 documentNumber)>;

    TTemplaroForm(const QString& templatesFolder, OrderReader readOrder, QWidget* parent = nullptr);

    // Opens a template of the folder (its file name); false when it cannot be read.
    bool openTemplate(const QString& fileName);
    bool save();
    // Fills the preview from the order with this number; false when there is none.
    bool showOrder(qint64 documentNumber);
    // Puts `$name ` at the text cursor.
    void insertPlaceholder(const QString& name);

    QComboBox* templateBox() const { return m_templates; }
    QPlainTextEdit* editor() const { return m_editor; }
    QListWidget* placeholderList() const { return m_placeholders; }
    QListWidget* problemList() const { return m_problems; }
    QLineEdit* orderBox() const { return m_orderBox; }
    DocumentView* view() const { return m_view; }
    QLabel* sourceLabel() const { return m_source; }
    bool isModified() const;
    // The last filled document.
    const QString& previewHtml() const { return m_previewHtml; }

Q_SIGNALS:
    void previewShown(bool ok);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void showProblems();
    void updateTitle();
    bool askToSave();

    QString m_folder;
    OrderReader m_readOrder;
    std::optional<DocumentData> m_order;
    QString m_file;
    QComboBox* m_templates;
    QLineEdit* m_orderBox;
    QPushButton* m_showOrder;
    QPushButton* m_save;
    QLabel* m_source;
    QPlainTextEdit* m_editor;
    QListWidget* m_placeholders;
    QListWidget* m_problems;
    DocumentView* m_view;
    QTimer m_refresh;
    QString m_previewHtml;
};

} // namespace mendora
