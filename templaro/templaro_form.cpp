/*
 * Shows a template's HTML text beside the document filled from it, with the placeholders to insert
 * and the problems the check finds. Each edit restarts a 400 ms single-shot timer that calls
 * refresh, so the preview is rebuilt once typing pauses, while the problem list is rebuilt on
 * every change. refresh fills the text from the order last read by showOrder, or from example
 * data, and hands the HTML to the view. The editor document's modified flag drives the star in the
 * title and the question askToSave asks before another template is opened or the window closes.
 */
#include "templaro/templaro_form.h"

#include "data/database_error.h"
#include "documents/company_file.h"
#include "documents/document_fill.h"
#include "documents/placeholders.h"
#include "documents/template_check.h"
#include "documents/template_file.h"
#include "documents/widgets/document_view.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/text_registration.h"
#include "templaro/templaro_messages.h"
#include "ui/accessibility.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>

namespace mendora {

namespace {

QString translated(QStringView text)
{
    // Messages are looked up on each use, so a message shown after a language change is in the new
    // language.
    return Locales().TranslateMessage(text);
}

// A caption linked to its box.
QLabel* captionFor(QWidget* box, QStringView text, QWidget* parent)
{
    // Qt names a box by its buddy label, so the caption becomes the box's accessible name and its
    // mnemonic moves focus to the box.
    auto* label = new QLabel(text.toString(), parent);
    label->setBuddy(box);
    return label;
}

} // namespace

TTemplaroForm::TTemplaroForm(const QString& templatesFolder, OrderReader readOrder, QWidget* parent)
    : QWidget(parent), m_folder(templatesFolder), m_readOrder(std::move(readOrder))
{
    using namespace templaro_messages;
    setObjectName(QStringLiteral("TemplaroForm"));
    setWindowTitle(QStringLiteral("Templaro"));
    resize(1200, 800);

    m_templates = new QComboBox(this);
    m_templates->setObjectName(QStringLiteral("TemplateBox"));
    // Only files directly in the folder ending in .html or .htm, in name order; the first of them
    // is opened at the end of the constructor.
    const QStringList files = QDir(m_folder).entryList(
        {QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    m_templates->addItems(files);
    m_orderBox = new QLineEdit(this);
    m_orderBox->setObjectName(QStringLiteral("OrderBox"));
    m_orderBox->setMaximumWidth(120);
    m_showOrder = new QPushButton(ShowOrder.toString(), this);
    m_showOrder->setObjectName(QStringLiteral("ShowOrderButton"));
    // Without an order reader the order box and its button stay disabled, and the preview can only
    // show example values.
    m_showOrder->setEnabled(bool(m_readOrder));
    m_orderBox->setEnabled(bool(m_readOrder));
    m_save = new QPushButton(Save.toString(), this);
    m_save->setObjectName(QStringLiteral("SaveButton"));
    m_source = new QLabel(this);
    m_source->setObjectName(QStringLiteral("SourceLabel"));

    QLabel* templateCaption = captionFor(m_templates, TemplateCaption, this);
    QLabel* orderCaption = captionFor(m_orderBox, OrderCaption, this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(templateCaption);
    bar->addWidget(m_templates, 1);
    bar->addSpacing(16);
    bar->addWidget(orderCaption);
    bar->addWidget(m_orderBox);
    bar->addWidget(m_showOrder);
    bar->addWidget(m_source, 1);
    bar->addWidget(m_save);

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("TemplateText"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    m_placeholders = new QListWidget(this);
    m_placeholders->setObjectName(QStringLiteral("PlaceholderList"));
    // Each item keeps the bare name in UserRole for insertion; its visible text is set later by
    // row, so the list's order must match Placeholders().
    for (const PlaceholderInfo& info : Placeholders()) {
        auto* item = new QListWidgetItem(m_placeholders);
        item->setData(Qt::UserRole, info.name.toString());
    }
    m_problems = new QListWidget(this);
    m_problems->setObjectName(QStringLiteral("ProblemList"));
    m_view = new DocumentView(this);
    m_view->setObjectName(QStringLiteral("PreviewView"));

    QLabel* textCaption = captionFor(m_editor, TextCaption, this);
    QLabel* placeholdersCaption = captionFor(m_placeholders, PlaceholdersCaption, this);
    QLabel* problemsCaption = captionFor(m_problems, ProblemsCaption, this);
    auto* left = new QWidget(this);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(textCaption);
    leftColumn->addWidget(m_editor, 5);
    leftColumn->addWidget(problemsCaption);
    leftColumn->addWidget(m_problems, 1);
    auto* middle = new QWidget(this);
    auto* middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    middleColumn->addWidget(placeholdersCaption);
    middleColumn->addWidget(m_placeholders);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(middle);
    splitter->addWidget(m_view);
    splitter->setSizes({480, 220, 500});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);
    SetAccessibleCaption(m_view, PreviewCaption, false);

    // Single-shot and restarted by every textChanged, so refresh runs 400 ms after the last
    // keystroke rather than once per keystroke.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(400);
    connect(&m_refresh, &QTimer::timeout, this, &TTemplaroForm::refresh);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_refresh.start();
        showProblems();
    });
    connect(m_editor->document(), &QTextDocument::modificationChanged, this,
            &TTemplaroForm::updateTitle);
    connect(m_templates, &QComboBox::textActivated, this, [this](const QString& file) {
        // Another file is opened only when askToSave agrees; on Cancel, on a failed save or for
        // the file already open, the box is put back to the open file.
        if (file != m_file && askToSave())
            openTemplate(file);
        else
            m_templates->setCurrentText(m_file);
    });
    connect(m_placeholders, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        insertPlaceholder(item->data(Qt::UserRole).toString());
    });
    connect(m_problems, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QTextBlock block =
            m_editor->document()->findBlockByNumber(item->data(Qt::UserRole).toInt() - 1);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                            item->data(Qt::UserRole + 1).toInt() - 1);
        m_editor->setTextCursor(cursor);
        m_editor->setFocus();
    });
    const auto showTyped = [this] {
        bool ok = false;
        // Only a whole number after trimming is accepted: " 42 " shows order 42, while "42a" or an
        // empty box gives a warning quoting the typed text.
        const qint64 number = m_orderBox->text().trimmed().toLongLong(&ok);
        if (ok)
            showOrder(number);
        else
            QMessageBox::warning(this, windowTitle(),
                                 FormatMessage(translated(NotANumber), {m_orderBox->text()}));
    };
    connect(m_showOrder, &QPushButton::clicked, this, showTyped);
    connect(m_orderBox, &QLineEdit::returnPressed, this, showTyped);
    connect(m_save, &QPushButton::clicked, this, &TTemplaroForm::save);
    m_save->setShortcut(QKeySequence::Save);

    // Registers the captions, buttons, messages and placeholder meanings for translation; the
    // callback redoes everything whose text depends on the language: placeholder texts, title,
    // problem list and preview.
    TextRegistration texts;
    texts.labels({templateCaption, orderCaption, textCaption, placeholdersCaption, problemsCaption})
        .buttons({m_showOrder, m_save});
    for (QStringView text : TemplaroMessages())
        texts.message(text);
    for (const PlaceholderInfo& info : Placeholders())
        texts.message(info.meaning);
    texts.onLanguageChange(this, [this] {
        for (int row = 0; row < m_placeholders->count(); ++row) {
            QListWidgetItem* item = m_placeholders->item(row);
            const PlaceholderInfo& info = Placeholders().at(row);
            item->setText(u'$' + info.name.toString() + QStringLiteral(" — ") +
                          translated(info.meaning));
        }
        updateTitle();
        showProblems();
        refresh();
    });
    // Sets the placeholder texts for the current language at construction, as the callback above
    // does on a language change.
    for (int row = 0; row < m_placeholders->count(); ++row) {
        const PlaceholderInfo& info = Placeholders().at(row);
        m_placeholders->item(row)->setText(u'$' + info.name.toString() + QStringLiteral(" — ") +
                                           translated(info.meaning));
    }
    // With no template in the folder nothing is opened, m_file stays empty and save does nothing.
    if (!files.isEmpty())
        openTemplate(files.first());
    updateTitle();
}

bool TTemplaroForm::openTemplate(const QString& fileName)
{
    const std::optional<QString> text = ReadTemplateText(QDir(m_folder).filePath(fileName));
    // On a read failure the form keeps the template and text it already had, because nothing is
    // changed before this return.
    if (!text) {
        QMessageBox::warning(this, windowTitle(),
                             FormatMessage(translated(templaro_messages::CannotRead),
                                           {QDir(m_folder).filePath(fileName)}));
        return false;
    }
    m_file = fileName;
    // A name that is not in the folder listing, such as one passed in from outside, is added so
    // that the box and the open file agree.
    if (m_templates->findText(fileName) < 0)
        m_templates->addItem(fileName);
    m_templates->setCurrentText(fileName);
    m_editor->setPlainText(*text);
    // The loaded text becomes the unmodified state, so the title shows no star and askToSave does
    // not ask about a file just opened.
    m_editor->document()->setModified(false);
    // Refreshed at once rather than through the timer that loading the text started; refresh stops
    // that timer.
    refresh();
    updateTitle();
    return true;
}

bool TTemplaroForm::isModified() const
{
    return m_editor->document()->isModified();
}

bool TTemplaroForm::save()
{
    // With no file open there is nothing to write; the false result makes a Save answer in
    // askToSave keep the window open.
    if (m_file.isEmpty())
        return false;
    const QString path = QDir(m_folder).filePath(m_file);
    // SaveTemplateText returns the failure text, or nullopt on success; the modified flag is
    // cleared only on success, so a failed save still counts as unsaved.
    if (const std::optional<QString> failure = SaveTemplateText(path, m_editor->toPlainText())) {
        QMessageBox::critical(
            this, windowTitle(),
            FormatMessage(translated(templaro_messages::CannotSave), {path, *failure}));
        return false;
    }
    m_editor->document()->setModified(false);
    return true;
}

bool TTemplaroForm::showOrder(qint64 documentNumber)
{
    if (!m_readOrder)
        return false;
    // The reader may open the connection and run queries; on a DatabaseError the message is shown
    // and the order already in use, or the example, stays in the preview.
    try {
        std::optional<DocumentData> order = m_readOrder(documentNumber);
        if (!order) {
            QMessageBox::warning(this, windowTitle(),
                                 FormatMessage(translated(templaro_messages::NoOrder),
                                               {QString::number(documentNumber)}));
            return false;
        }
        // Kept so that later refreshes (typing, a language change) go on filling from this order
        // instead of the example.
        m_order = std::move(order);
    } catch (const DatabaseError& error) {
        QMessageBox::critical(this, windowTitle(), error.message());
        return false;
    }
    refresh();
    return true;
}

void TTemplaroForm::insertPlaceholder(const QString& name)
{
    // With a space after it, so that what is typed next never joins the name.
    m_editor->textCursor().insertText(u'$' + name + u' ');
    m_editor->setFocus();
}

void TTemplaroForm::refresh()
{
    // A direct call also cancels a pending timed refresh, so the same text is not filled twice.
    m_refresh.stop();
    DocumentContext context;
    context.templatesFolder = m_folder;
    // The company details are read from the company file located from the parent of the templates
    // folder, on every refresh, so changes to that file show at the next refresh.
    context.company =
        ReadCompanyInformation(CompanyFilePath(QDir(m_folder).filePath(QStringLiteral(".."))));
    const DocumentData data = m_order ? *m_order : ExampleDocumentData();
    // The order is named by its docnum cell; when the order has no such cell the number is left
    // empty.
    m_source->setText(
        m_order
            ? FormatMessage(translated(templaro_messages::FromOrder),
                            {m_order->order.cell(QStringLiteral("docnum"))
                                 ? m_order->order.cell(QStringLiteral("docnum"))->value.toString()
                                 : QString()})
            : translated(templaro_messages::FromExample));
    m_previewHtml = FillDocument(m_editor->toPlainText(), data, context);
    m_view->documentPage()->showDocument(m_previewHtml, m_folder);
}

void TTemplaroForm::showProblems()
{
    using namespace templaro_messages;
    m_problems->clear();
    for (const TemplateProblem& problem : CheckTemplate(m_editor->toPlainText())) {
        // Any kind other than an unknown name or glued punctuation reads as the lone-dollar
        // message; each item keeps its line and column in UserRole and UserRole + 1 for the jump
        // to the text.
        const QStringView text = problem.kind == TemplateProblem::UnknownName        ? UnknownName
                                 : problem.kind == TemplateProblem::GluedPunctuation ? GluedName
                                                                                     : LoneDollar;
        auto* item = new QListWidgetItem(
            FormatMessage(translated(text), {QString::number(problem.line), problem.name}),
            m_problems);
        item->setData(Qt::UserRole, problem.line);
        item->setData(Qt::UserRole + 1, problem.column);
    }
}

void TTemplaroForm::updateTitle()
{
    // Example: "act.html" with unsaved changes gives "Templaro — act.html *".
    setWindowTitle(QStringLiteral("Templaro — ") + (m_file.isEmpty() ? QString() : m_file) +
                   (isModified() ? QStringLiteral(" *") : QString()));
}

bool TTemplaroForm::askToSave()
{
    if (!isModified())
        return true;
    const auto answer = QMessageBox::question(
        this, windowTitle(), FormatMessage(translated(templaro_messages::SaveChanges), {m_file}),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    // Discard goes on without saving; Save goes on only when the write succeeds, so a failed write
    // keeps the user on the current template or window.
    return answer == QMessageBox::Discard || save();
}

void TTemplaroForm::closeEvent(QCloseEvent* event)
{
    if (askToSave())
        event->accept();
    else
        event->ignore();
}

} // namespace mendora
