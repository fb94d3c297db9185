/*
 * Builds the administrators' prefix-import window and runs importImeiPrefixes on a BackgroundTask
 * thread. startImport checks the role and the file, replaces the Shared block and clears
 * m_lastResult. It then starts a task that writes progress into Shared's atomics and the outcome
 * into m_lastResult, while a 100 ms timer copies the atomics to the progress bar. When the task's
 * finished signal arrives, the timer stops, the buttons are restored, and the window shows the
 * error, the cancel or the counts before emitting importEnded. Cancel, Escape, closing and
 * destruction set Shared's cancel flag; closing and destruction also wait for the task.
 */
#include "catalogues/imei_prefix_import_form.h"

#include "data/background_task.h"
#include "data/connection.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/program_messages.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/question_service.h"
#include "users/db_user.h"
#include "users/role_masks.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mendora {

namespace {

// Texts of the window, all registered with TextRegistration in the constructor. Messages go
// through translated() when shown, and their %s marks are filled in order by FormatMessage.
constexpr QStringView Title = u"Імпорт префіксів IMEI";
constexpr QStringView FileFormat =
    u"Файл CSV у кодуванні UTF-8: у кожному рядку префікс IMEI із шести цифр, виробник і "
    u"модель через кому або крапку з комою, наприклад 351234;Nokia;3310. Перший рядок може "
    u"бути заголовком; назву з комою беруть у лапки.";
constexpr QStringView FileCaption = u"Файл:";
constexpr QStringView Browse = u"Обрати…";
constexpr QStringView Import = u"Імпортувати";
constexpr QStringView Cancel = u"Скасувати";
constexpr QStringView Close = u"Закрити";
constexpr QStringView ProgressCaption = u"Хід імпорту";
constexpr QStringView FileFilter = u"Файли CSV (*.csv *.txt);;Усі файли (*)";
constexpr QStringView NoFile = u"Оберіть файл префіксів";
constexpr QStringView CannotOpen = u"Не вдалося відкрити файл %s: %s";
constexpr QStringView Imported =
    u"Додано префіксів: %s (нових виробників: %s, нових моделей: %s). Уже відомих префіксів "
    u"пропущено: %s. Відхилено рядків: %s.";
constexpr QStringView RefusedLines = u"Відхилені рядки: %s";
constexpr QStringView Cancelled = u"Імпорт скасовано; нічого не записано";
constexpr QStringView Failed = u"Імпорт не виконано; нічого не записано: %s";

// The line numbers refused, the first twenty of them.
QString lineNumbers(const QList<int>& lines)
{
    // Lists at most twenty numbers and adds an ellipsis when there are more. With 25 refused
    // lines, the first 20 are listed, followed by ", …".
    QStringList numbers;
    for (qsizetype i = 0; i < lines.size() && i < 20; ++i)
        numbers << QString::number(lines.at(i));
    return numbers.join(QStringLiteral(", ")) + (lines.size() > 20 ? QStringLiteral(", …") : "");
}

} // namespace

// m_shared exists from the start, so cancelImport, closeEvent and the destructor can set its flag
// before any import has run.
TImeiPrefixImportForm::TImeiPrefixImportForm(std::function<ConnectionParams()> server,
                                             QuestionService& questions, QWidget* parent)
    : QWidget(parent, Qt::Window), m_server(std::move(server)), m_questions(questions),
      m_task(new BackgroundTask(m_server, this)), m_shared(std::make_shared<Shared>())
{
    setObjectName(QStringLiteral("ImeiPrefixImportForm"));
    setWindowTitle(Title.toString());
    auto* format = new QLabel(FileFormat.toString(), this);
    format->setWordWrap(true);
    format->setObjectName(QStringLiteral("FileFormatLabel"));
    auto* fileCaption = new QLabel(FileCaption.toString(), this);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("FileBox"));
    fileCaption->setBuddy(m_file);
    m_browse = new QPushButton(Browse.toString(), this);
    m_browse->setObjectName(QStringLiteral("BrowseButton"));
    m_import = new QPushButton(Import.toString(), this);
    m_import->setObjectName(QStringLiteral("ImportButton"));
    m_import->setDefault(true);
    m_cancel = new QPushButton(Cancel.toString(), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_close = new QPushButton(Close.toString(), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ImportProgress"));
    // A range of 0 to 1 at 0 shows an empty, idle bar rather than the busy animation that a 0 to 0
    // range gives.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("ResultLabel"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Focusable so that keyboard users can reach the result and select its text.
    m_result->setFocusPolicy(Qt::StrongFocus);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileCaption);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_import);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(format);
    layout->addLayout(fileRow);
    layout->addWidget(m_progress);
    layout->addWidget(m_result, 1);
    layout->addLayout(buttons);
    resize(560, 260);

    connect(m_browse, &QPushButton::clicked, this, &TImeiPrefixImportForm::browse);
    connect(m_import, &QPushButton::clicked, this, &TImeiPrefixImportForm::startImport);
    connect(m_file, &QLineEdit::returnPressed, this, &TImeiPrefixImportForm::startImport);
    connect(m_cancel, &QPushButton::clicked, this, &TImeiPrefixImportForm::cancelImport);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    m_poll = new QTimer(this);
    m_poll->setInterval(100);
    // The atomics are written by the import thread. max(1, total) keeps a real range while total
    // is still 0, so the bar does not fall back to busy mode.
    connect(m_poll, &QTimer::timeout, this, [this] {
        m_progress->setRange(0, std::max(1, m_shared->total.load()));
        m_progress->setValue(m_shared->done.load());
    });
    // Runs on the window's thread after the task has ended, the only point at which m_lastResult
    // is read. An error text wins over the result, and a cancel shows no counts.
    connect(m_task, &BackgroundTask::finished, this, [this](qint64, const QString& error) {
        m_poll->stop();
        setRunning(false);
        if (!error.isEmpty()) {
            m_result->setText(FormatMessage(translated(Failed), {error}));
            m_questions.ask(m_result->text(), MessageKind::Error, OkButton);
        } else if (m_lastResult.cancelled) {
            m_result->setText(translated(Cancelled));
        } else {
            showResult(m_lastResult);
        }
        Q_EMIT importEnded();
    });

    SetAccessibleCaption(m_progress, ProgressCaption, false);
    SetAccessibleCaption(m_result, Title, false);
    TextRegistration()
        .windowTitle(this)
        .labels({format, fileCaption})
        .buttons({m_browse, m_import, m_cancel, m_close})
        .messages({ProgressCaption, FileFilter, NoFile, CannotOpen, Imported, RefusedLines,
                   Cancelled, Failed});
    setRunning(false);
}

TImeiPrefixImportForm::~TImeiPrefixImportForm()
{
    // The flag makes a running import throw at its next progress call and roll back. Waiting keeps
    // the thread from writing into m_lastResult after the window is gone.
    m_shared->cancel = true;
    m_task->wait();
}

bool TImeiPrefixImportForm::isRunning() const
{
    return m_task->isRunning();
}

QString TImeiPrefixImportForm::translated(QStringView text) const
{
    return Locales().TranslateMessage(text);
}

void TImeiPrefixImportForm::browse()
{
    // chooseFile, when set, replaces the system dialog. An empty answer, such as a cancelled
    // dialog, leaves the box unchanged.
    const QString chosen = chooseFile
                               ? chooseFile()
                               : QFileDialog::getOpenFileName(this, windowTitle(), m_file->text(),
                                                              translated(FileFilter));
    if (!chosen.isEmpty())
        m_file->setText(chosen);
    m_file->setFocus();
}

bool TImeiPrefixImportForm::startImport()
{
    // A second start while one runs is refused without a message; the other refusals say why
    // first.
    if (isRunning())
        return false;
    if (!CurrentUser().HasRole(roles::Administrator)) {
        m_questions.ask(translated(messages::NoAccessRights), MessageKind::Error, OkButton);
        return false;
    }
    const QString path = m_file->text().trimmed();
    if (path.isEmpty()) {
        m_questions.ask(translated(NoFile), MessageKind::Warning, OkButton);
        m_file->setFocus();
        return false;
    }
    // Held by a shared_ptr so the file lives as long as the task's copy of the lambda, not just
    // this call.
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        m_questions.ask(FormatMessage(translated(CannotOpen), {path, file->errorString()}),
                        MessageKind::Error, OkButton);
        return false;
    }
    // Each import gets a new Shared, so a cancel flag left set by an earlier import cannot stop
    // this one.
    m_shared = std::make_shared<Shared>();
    m_lastResult = {};
    m_result->clear();
    const std::shared_ptr<Shared> shared = m_shared;
    // Points into the form. The destructor and closeEvent wait for the task, so the pointer
    // outlives every write through it.
    ImeiPrefixImportResult* result = &m_lastResult;
    const bool started = m_task->start(
        [shared, file, result](Connection& connection) {
            ImeiPrefixImportOptions options;
            // A bad line is listed by number instead of stopping the whole import.
            options.refuseBadLines = true;
            options.progress = [shared](int done, int total) {
                shared->done = done;
                shared->total = total;
                // Once cancel is set, returning false makes the import throw and roll back.
                return !shared->cancel.load();
            };
            // Read on the starting thread only after the task has ended.
            *result = importImeiPrefixes(connection, *file, options);
        },
        {});
    // If the task does not start, the window stays idle and the timer is not started.
    if (!started)
        return false;
    setRunning(true);
    m_poll->start();
    return true;
}

void TImeiPrefixImportForm::cancelImport()
{
    m_shared->cancel = true;
}

void TImeiPrefixImportForm::setRunning(bool running)
{
    m_import->setEnabled(!running);
    m_browse->setEnabled(!running);
    m_file->setReadOnly(running);
    m_cancel->setEnabled(running);
    if (running) {
        m_progress->setRange(0, 0); // busy until the lines are counted
        m_cancel->setFocus();
    } else {
        m_progress->setRange(0, 1);
        // When idle, the bar shows full after an import that was not cancelled, and empty after a
        // cancel or before any import.
        m_progress->setValue(m_lastResult.cancelled ? 0 : 1);
    }
}

void TImeiPrefixImportForm::showResult(const ImeiPrefixImportResult& result)
{
    QString text = FormatMessage(
        translated(Imported),
        {QString::number(result.prefixesAdded), QString::number(result.manufacturersAdded),
         QString::number(result.modelsAdded), QString::number(result.prefixesKnown),
         QString::number(result.refusedLines.size())});
    if (!result.refusedLines.isEmpty())
        text += u'\n' + FormatMessage(translated(RefusedLines), {lineNumbers(result.refusedLines)});
    m_result->setText(text);
    // Also set as the accessible description, so screen readers announce the counts.
    m_result->setAccessibleDescription(text);
}

void TImeiPrefixImportForm::keyPressEvent(QKeyEvent* event)
{
    // Esc cancels a running import, or closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape is taken only without modifiers; other keys reach QWidget.
        if (isRunning())
            cancelImport();
        else
            close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TImeiPrefixImportForm::closeEvent(QCloseEvent* event)
{
    // Closing cancels a running import; nothing of it is written.
    if (isRunning()) {
        // The wait blocks until the task has seen the flag and rolled back. The buttons are reset
        // here, before the window closes.
        m_shared->cancel = true;
        m_task->wait();
        setRunning(false);
    }
    QWidget::closeEvent(event);
}

} // namespace mendora
