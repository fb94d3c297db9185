/*
 * Builds the users window, with a grid of the workers dataset on the left and two tabs on the
 * right. One tab holds the bound profile fields and the password box; the other holds a
 * three-by-three access matrix filled by seven boxes. Until bindWorkers sets the dataset, the
 * matrix, add, delete and password-save handlers return without acting. Once bound, the matrix is
 * reloaded whenever the dataset changes outside edit. Box clicks, the password button, add and
 * delete run through RunReported with the save failure kind. Closing asks about a new row that has
 * no password before that row is lost.
 */
#include "users/users_form.h"

#include "data/database_error.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/widgets/field_binding.h"
#include "data/widgets/grid_hook.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/caption_fit.h"
#include "ui/command_errors.h"
#include "ui/image_tab.h"
#include "ui/message_dialog.h"
#include "ui/skin_artwork.h"
#include "ui/skin_button.h"
#include "ui/skin_palette.h"
#include "ui/tab_strip.h"
#include "ui/window_chrome.h"
#include "users/administrator_guard.h"
#include "users/db_user.h"
#include "users/password_change.h"
#include "users/role_masks.h"
#include "users/user_role_edit.h"
#include "users/visual_rights.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>

namespace mendora {

namespace {

// Base texts in the form's own language; those passed to messages() in registerTexts are
// translated through Locales().TranslateMessage when shown.
constexpr QStringView ProfileTitle = u"Профіль";
constexpr QStringView RightsTitle = u"Права доступу";
constexpr QStringView UserDataTitle = u"Дані користувача";
constexpr QStringView PasswordCaption = u"Пароль";
constexpr QStringView NewPasswordCaption = u"Новий пароль";
constexpr QStringView DeleteUserQuestion = u"Видалити профіль користувача?";
constexpr QStringView ChangePasswordQuestion = u"Змінити пароль користувача?";
constexpr QStringView KeepNewUserQuestion =
    u"Новий користувач ще не має пароля. Зберегти його? Увійти під ним можна буде лише тоді, "
    u"коли йому задано пароль. \"Ні\" відкидає нового користувача.";

// The active field holds these texts rather than a boolean; FieldBinding maps the check box to
// them.
const QString ActiveText = QStringLiteral("True");
const QString InactiveText = QStringLiteral("False");

// The grid's columns: field and base title; "visualrights" is drawn from the row's role.
struct GridColumn
{
    const char* field;
    QStringView title;
    int width;
};
// bindWorkers passes these fields to the model in this order and sets column c's width from entry
// c, so columns and widths stay aligned by position.
const GridColumn UserColumns[] = {
    {"Id", u"#", 28},
    {"login", ProfileTitle, 90},
    {"visualrights", RightsTitle, 124},
    {"name", UserDataTitle, 150},
};

// Where each box of the access matrix sits: row (reception, repair, administration) and
// column (personal, all, administrator).
struct MatrixCell
{
    int row;
    int column;
};
// Indexed by the box number of TAccessTicks. Box 0 is reception/personal, and box 6 is the
// administration row's administrator column; the administration row has no other box, so seven
// boxes fill nine cells.
constexpr std::array<MatrixCell, AccessBoxCount> BoxCells = {
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}}};
constexpr QStringView MatrixColumns[] = {u"Персональний", u"Весь", u"Адміністратор"};
constexpr QStringView MatrixRows[] = {u"Прийом", u"Ремонт", u"Адміністратор"};

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Every label made here is named "caption", which is how registerTexts finds it for translation;
// the password label is built separately because its text switches between two messages.
QLabel* caption(const QString& text, QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("caption"));
    label->setGeometry(geometry);
    setTextColour(label, skin::MessageText);
    return label;
}

// Draws the short rights text of a row, which no field holds, 4 px right of the cell's left
// edge and 2 px below its top.
class VisualRightsDelegate : public QStyledItemDelegate
{
public:
    VisualRightsDelegate(Dataset* workers, QObject* parent)
        : QStyledItemDelegate(parent), m_workers(workers)
    {}

    // The rights text of a row, as drawn; empty when the row has none.
    QString shownText(int row) const
    {
        // Returns empty for a row past the end, for a closed or destroyed dataset, or for a
        // dataset lacking either column, so the cell is drawn blank.
        if (!m_workers || !m_workers->isOpen() || row >= m_workers->recordCount())
            return QStringLiteral("");
        const int role = m_workers->fieldIndex(QStringLiteral("userrole"));
        const int hash = m_workers->fieldIndex(QStringLiteral("hashpassword"));
        if (role < 0 || hash < 0)
            return QStringLiteral("");
        return VisualRights(BitSetFromText(m_workers->textAt(row, role)),
                            m_workers->textAt(row, hash));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // The text is cleared so the style draws only the cell's background and selection, and the
        // rights text is drawn over it below.
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QString text = shownText(index.row());
        if (text.isEmpty())
            return;
        painter->save();
        // The pen follows the selection state so the text stays readable on the highlight.
        painter->setPen(option.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
        painter->restore();
    }

private:
    // A QPointer, so a dataset deleted before the grid makes shownText return empty instead of
    // reading a dead object.
    QPointer<Dataset> m_workers;
};

} // namespace

// Every question and error of the form goes through m_questions, which starts as the owned
// platform questions.
TUsersForm::TUsersForm(QWidget* parent)
    : QWidget(parent),
      m_chrome(new TWindowChrome(this, {WindowMove::System, WindowSnap::Windows, false})),
      m_platformQuestions(std::make_unique<TPlatformQuestions>(this)),
      m_questions(m_platformQuestions.get())
{
    setObjectName(QStringLiteral("UsersForm"));
    setWindowTitle(QStringLiteral("Користувачі"));
    // The size is fixed because every child is placed by absolute pixel geometry.
    setFixedSize(840, 420);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("UsersGrid"));
    m_grid->setGeometry(8, 30, 410, 340);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setFont(skin::MessageFont());
    SetAccessibleCaption(m_grid, u"Користувачі", false);

    auto* pages = new QStackedWidget(this);
    pages->setGeometry(426, 52, 406, 318);
    m_tabs = new TTabStrip(pages, this);
    m_tabs->setGeometry(426, 30, 406, 22);
    // buildUserPage creates the password button first, at index 0 of m_buttons. It has to run
    // before the add and delete buttons below take indices 1 and 2, and before m_passwordButton is
    // connected.
    m_tabs->addTab(UserTab, QStringLiteral("Користувач"), buildUserPage());
    m_tabs->addTab(AccessTab, QStringLiteral("Доступ"), buildAccessPage());

    QWidget* addPlace = SkinButtonPlaceholder(this, QStringLiteral("Додати"));
    addPlace->setGeometry(8, 384, 88, 23);
    QWidget* deletePlace = SkinButtonPlaceholder(this, QStringLiteral("Видалити"));
    deletePlace->setGeometry(100, 384, 88, 23);
    CreateSkinButtons({addPlace, deletePlace}, 1, SkinCaptionStyle, CommandButtonColors,
                      &skin::CommandButtonImages(), m_buttons);
    m_addButton = m_buttons.at(1);
    m_deleteButton = m_buttons.at(2);
    // A failed save is told here, and the row stays in edit until it is corrected or given up.
    connect(m_passwordButton, &TSkinButton::clicked, this, [this] {
        RunReported(*m_questions, failures::Save, [this] { PasswordButtonClick(); });
    });
    connect(m_addButton, &TSkinButton::clicked, this,
            [this] { RunReported(*m_questions, failures::Save, [this] { AddUser(); }); });
    connect(m_deleteButton, &TSkinButton::clicked, this,
            [this] { RunReported(*m_questions, failures::Save, [this] { DeleteUser(); }); });
    // The close button asks about a new user first (see ConfirmClose).
    disconnect(m_chrome->titleStrip(), &TTitleStrip::closeClicked, this, &QWidget::close);
    // When ConfirmClose refuses, the click is dropped and the window keeps the new row.
    connect(m_chrome->titleStrip(), &TTitleStrip::closeClicked, this, [this] {
        if (ConfirmClose())
            close();
    });

    // Runs last because it registers the tabs, captions and buttons made above and lays them out
    // with fitCaptions.
    registerTexts();
}

TUsersForm::~TUsersForm() = default;

QWidget* TUsersForm::buildUserPage()
{
    auto* page = new QWidget;
    // These geometries are only a starting point; fitCaptions widens the captions and shifts the
    // boxes after them.
    m_profileCaption = caption(ProfileTitle.toString(), page, QRect(8, 10, 124, 21));
    m_login = new QLineEdit(page);
    m_login->setGeometry(136, 10, 260, 21);
    m_profileCaption->setBuddy(m_login);

    m_passwordLabel = new QLabel(PasswordCaption.toString(), page);
    m_passwordLabel->setGeometry(8, 38, 124, 21);
    setTextColour(m_passwordLabel, skin::MessageText);
    m_passwordBox = new QLineEdit(page);
    m_passwordBox->setGeometry(136, 38, 166, 21);
    m_passwordBox->setEchoMode(QLineEdit::Password);
    m_passwordBox->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Hidden until a password is being entered; whether it is hidden decides what the password
    // button does and which caption the label shows.
    m_passwordBox->hide();
    m_passwordLabel->setBuddy(m_passwordBox);
    QWidget* passwordPlace = SkinButtonPlaceholder(page, QStringLiteral("Змінити"));
    passwordPlace->setGeometry(308, 37, 88, 23);
    CreateSkinButtons({passwordPlace}, 0, SkinCaptionStyle, CommandButtonColors,
                      &skin::CommandButtonImages(), m_buttons);
    m_passwordButton = m_buttons.at(0);

    m_userDataCaption = caption(UserDataTitle.toString(), page, QRect(8, 66, 124, 21));
    m_name = new QLineEdit(page);
    m_name->setGeometry(136, 66, 260, 21);
    m_userDataCaption->setBuddy(m_name);
    QLabel* memoCaption = caption(QStringLiteral("Примітки"), page, QRect(8, 94, 110, 21));
    m_memo = new QPlainTextEdit(page);
    memoCaption->setBuddy(m_memo);
    m_memo->setGeometry(8, 116, 388, 150);
    m_active = new QCheckBox(QStringLiteral("Активний"), page);
    m_active->setGeometry(8, 276, 200, 21);
    setTextColour(m_active, skin::MessageText);
    return page;
}

QWidget* TUsersForm::buildAccessPage()
{
    auto* page = new QWidget;
    for (int c = 0; c < 3; ++c) {
        // Zero width until fitCaptions places each column.
        QLabel* label = caption(MatrixColumns[c].toString(), page, QRect(0, 10, 0, 21));
        label->setAlignment(Qt::AlignCenter);
        m_matrixColumns[c] = label;
    }
    for (int r = 0; r < 3; ++r)
        m_matrixRows[r] = caption(MatrixRows[r].toString(), page, QRect(8, 40 + r * 28, 0, 21));
    for (int box = 0; box < AccessBoxCount; ++box) {
        auto* check = new QCheckBox(page);
        check->setObjectName(QStringLiteral("AccessBox%1").arg(box + 1));
        // Only the user's own clicks count: ticks set by the program emit no click.
        connect(check, &QCheckBox::clicked, this, [this, box] {
            RunReported(*m_questions, failures::Save, [this, box] { accessBoxClicked(box); });
        });
        m_accessBoxes[box] = check;
    }
    // A box has no caption of its own: it is named by its row and its column.
    const auto nameBoxes = [this] {
        for (int box = 0; box < AccessBoxCount; ++box) {
            const MatrixCell cell = BoxCells[box];
            const QString name = Locales().TranslateText(MatrixRows[cell.row].toString()) +
                                 QStringLiteral(": ") +
                                 Locales().TranslateText(MatrixColumns[cell.column].toString());
            m_accessBoxes[box]->setAccessibleName(name);
            m_accessBoxes[box]->setToolTip(name);
        }
    };
    nameBoxes();
    TextRegistration().onLanguageChange(this, nameBoxes);
    return page;
}

void TUsersForm::fitCaptions()
{
    // Each caption gets the room of its longest text in any language, so that no language
    // cuts it; the boxes beside the captions start after the widest.
    const QFontMetrics metrics(m_profileCaption->font());
    int captionWidth = 124;
    for (const QStringView text :
         {ProfileTitle, PasswordCaption, NewPasswordCaption, UserDataTitle})
        captionWidth = std::max(captionWidth, WidestCaptionWidth(metrics, text, 6));
    // With the minimum width of 124, boxLeft is 8+124+4=136, the login and name boxes get
    // 396-136=260 px, and the password box gets 302-136=166. These are the sizes buildUserPage
    // starts with; a wider caption moves the boxes right and narrows them, keeping their right
    // edges.
    const int boxLeft = 8 + captionWidth + 4;
    for (QLabel* label : {m_profileCaption, m_passwordLabel, m_userDataCaption})
        label->resize(captionWidth, label->height());
    for (QLineEdit* box : {m_login, m_name})
        box->setGeometry(boxLeft, box->y(), 396 - boxLeft, box->height());
    m_passwordBox->setGeometry(boxLeft, m_passwordBox->y(), 302 - boxLeft, m_passwordBox->height());

    int rowCaptionWidth = 92;
    for (const QStringView text : MatrixRows)
        rowCaptionWidth = std::max(rowCaptionWidth, WidestCaptionWidth(metrics, text, 6));
    for (QLabel* label : m_matrixRows)
        label->resize(rowCaptionWidth, label->height());
    // Columns are laid left to right from just after the row captions, and each box is centred in
    // its column; with a column starting at 100 and 80 px wide, a box sits at 100+40-8=132.
    int left = 8 + rowCaptionWidth;
    for (int c = 0; c < 3; ++c) {
        QLabel* label = m_matrixColumns[c];
        const int width = WidestCaptionWidth(metrics, MatrixColumns[c], 8, 56);
        label->setGeometry(left, label->y(), width, label->height());
        for (int box = 0; box < AccessBoxCount; ++box) {
            if (BoxCells[box].column == c)
                m_accessBoxes[box]->setGeometry(left + width / 2 - 8, 40 + BoxCells[box].row * 28,
                                                20, 21);
        }
        left += width;
    }
}

void TUsersForm::registerTexts()
{
    TextRegistration registration;
    for (const int number : {UserTab, AccessTab}) {
        QLabel* tabCaption = m_tabs->tab(number)->label();
        registration.caption(
            tabCaption, [tabCaption] { return tabCaption->text(); },
            [this, number, tabCaption](const QString& text) {
                // A translated tab caption can change the tab's width, so the tab is resized to
                // its size hint.
                tabCaption->setText(text);
                TImageTab* tab = m_tabs->tab(number);
                tab->resize(tab->sizeHint().width(), tab->height());
                // The strip places the next tab after the new width.
                tab->updateGeometry();
            });
    }
    // Only labels from caption() carry this name; the password label is handled in the
    // language-change handler instead, because its message depends on the box state.
    for (QLabel* label : findChildren<QLabel*>(QStringLiteral("caption")))
        registration.label(label);
    registration.checkBox(m_active)
        .windowTitle(this)
        .skinnedButton(m_passwordButton)
        .skinnedButton(m_addButton)
        .skinnedButton(m_deleteButton)
        .messages({ProfileTitle, RightsTitle, UserDataTitle, PasswordCaption, NewPasswordCaption,
                   DeleteUserQuestion, ChangePasswordQuestion, KeepNewUserQuestion,
                   administrator_guard_messages::LastAdministrator})
        .onLanguageChange(this, [this] {
            // The message is picked by the box state, so a language change during entry keeps the
            // new-password caption.
            m_passwordLabel->setText(Locales().TranslateMessage(
                m_passwordBox->isHidden() ? PasswordCaption : NewPasswordCaption));
            setGridTitles();
            fitCaptions();
        });
    fitCaptions();
}

void TUsersForm::setGridTitles()
{
    // Before bindWorkers there is no model; the call made after binding sets the titles.
    if (!m_model)
        return;
    for (const GridColumn& column : UserColumns) {
        const int index = m_model->columnOf(QString::fromLatin1(column.field));
        if (index >= 0)
            m_model->setHeaderData(index, Qt::Horizontal,
                                   column.title == u"#" ? column.title.toString()
                                                        : Locales().TranslateMessage(column.title));
    }
}

void TUsersForm::bindWorkers(Dataset* workers)
{
    m_workers = workers;
    // The model and the delegate are children of the grid and are destroyed with it.
    m_model = new DatasetModel(workers, m_grid);
    QStringList fields;
    for (const GridColumn& column : UserColumns)
        fields << QString::fromLatin1(column.field);
    m_model->setFields(fields);
    m_grid->setModel(m_model);
    m_model->bindSelection(m_grid->selectionModel());
    auto* rights = new VisualRightsDelegate(workers, m_grid);
    const int rightsColumn = m_model->columnOf(QStringLiteral("visualrights"));
    m_grid->setItemDelegateForColumn(rightsColumn, rights);
    // For the rights column, the model is given the same text the delegate draws, since no field
    // holds it.
    m_model->setShownText([rights, rightsColumn](const QModelIndex& index) {
        return index.column() == rightsColumn ? rights->shownText(index.row()) : QString();
    });
    for (int c = 0; c < int(std::size(UserColumns)); ++c)
        m_grid->setColumnWidth(c, UserColumns[c].width);
    setGridTitles();
    // The hook gets a check that the logged-in user holds every bit of roles::Administrator
    // (0x4F000); the lambda is evaluated on each call, so it follows later log-ins.
    new GridHook(
        m_grid, workers, m_questions, [] { return CurrentUser().HasRole(roles::Administrator); },
        m_grid);

    m_binding = new FieldBinding(workers, this);
    m_binding->bind(m_login, QStringLiteral("login"));
    m_binding->bind(m_name, QStringLiteral("name"));
    m_binding->bind(m_memo, QStringLiteral("memo"));
    m_binding->bind(m_active, QStringLiteral("active"), ActiveText, InactiveText);

    const auto reload = [this] {
        // Reloads only outside Edit and Insert: while a row is being edited, its matrix stays as
        // the user has set it, and the ticks are reloaded once the state changes after a post or
        // cancel.
        if (m_workers->state() != DatasetState::Edit && m_workers->state() != DatasetState::Insert)
            LoadAccessMatrix();
    };
    connect(workers, &Dataset::dataChanged, this, reload);
    connect(workers, &Dataset::stateChanged, this, reload);
    // A post from any source, including SetUserPassword, ends password entry.
    connect(workers, &Dataset::afterPost, this, [this] {
        if (!m_passwordBox->isHidden())
            closePasswordBox();
    });
    // The last full administrator stays one: a refused change is said and not written.
    new TAdministratorGuard(
        *workers,
        [this](const QString& reason) { m_questions->ask(reason, MessageKind::Warning, OkButton); },
        this);
    // Unticking "Активний" of the last administrator is refused at once, not at the next post.
    connect(m_active, &QCheckBox::clicked, this, [this] {
        if (m_workers && TakesAwayLastAdministrator(*m_workers, false))
            RunReported(*m_questions, failures::Save, [this] { m_workers->post(); });
    });
    // Shows the ticks of the row that is current at binding time.
    LoadAccessMatrix();
}

void TUsersForm::LoadAccessMatrix()
{
    // m_savingAccess is set while StoreAccessTicks posts, so the dataChanged and stateChanged
    // reloads during that post do not overwrite the ticks being stored.
    if (m_savingAccess || !m_workers)
        return;
    showTicks(LoadAccessTicks(*m_workers));
}

void TUsersForm::showTicks(const TAccessTicks& ticks)
{
    for (int box = 0; box < AccessBoxCount; ++box)
        m_accessBoxes[box]->setChecked(ticks[box]);
}

void TUsersForm::accessBoxClicked(int box)
{
    if (!m_workers || !m_workers->isOpen())
        return;
    // The clicked box already shows its new state, so ticks[box] is the value the user asked for;
    // ApplyAccessClick derives the full set from it.
    TAccessTicks ticks{};
    for (int i = 0; i < AccessBoxCount; ++i)
        ticks[i] = m_accessBoxes[i]->isChecked();
    ticks = ApplyAccessClick(ticks, box, ticks[box]);
    showTicks(ticks);
    {
        // The rollback clears the flag even when StoreAccessTicks throws, so later reloads are not
        // blocked.
        const QScopedValueRollback saving(m_savingAccess, true);
        StoreAccessTicks(*m_workers, ticks);
    }
    // A refused change (the last administrator) shows the role the row keeps.
    if (BitSetFromText(m_workers->text(QStringLiteral("userrole"))) != RoleFromTicks(ticks))
        LoadAccessMatrix();
}

void TUsersForm::AddUser()
{
    if (!m_workers || !m_workers->isOpen())
        return;
    // append puts the dataset in Insert. The defaults give no rights, an active user and the "0"
    // hash, which PasswordIsSet rejects, so the user cannot log in until a password is stored.
    m_workers->append();
    m_workers->setValue(QStringLiteral("rights"), 0);
    m_workers->setValue(QStringLiteral("active"), ActiveText);
    m_workers->setValue(QStringLiteral("hashpassword"), NoPasswordHash.toString());
    // The new row holds no role yet; the matrix must not offer the previous row's.
    showTicks(LoadAccessTicks(*m_workers));
    m_binding->showRow();
    ActivateTab(m_tabs->tab(UserTab));
    // The password box opens at once, since the new user cannot log in without a password.
    openPasswordBox();
}

void TUsersForm::DeleteUser()
{
    // An empty list outside edit has no row to delete.
    if (!m_workers || !m_workers->isOpen() || (m_workers->isEmpty() && !m_workers->isEditing()))
        return;
    // The guard check comes before the confirmation, so a refused deletion asks nothing.
    if (TakesAwayLastAdministrator(*m_workers, true)) {
        m_questions->ask(TAdministratorGuard::Reason(), MessageKind::Warning, OkButton);
        return;
    }
    if (m_questions->ask(Locales().TranslateMessage(DeleteUserQuestion), MessageKind::Warning,
                         YesNoButtons) != MessageResult::Yes)
        return;
    // A row not yet posted is discarded with cancel; remove is for stored rows.
    if (m_workers->state() == DatasetState::Insert)
        m_workers->cancel();
    else
        m_workers->remove();
}

bool TUsersForm::ConfirmClose()
{
    // Closing goes ahead when there is no dataset, when the dataset is outside Insert, or when the
    // new row already has a real hash.
    if (!m_workers || !m_workers->isOpen() || m_workers->state() != DatasetState::Insert ||
        PasswordIsSet(m_workers->text(QStringLiteral("hashpassword"))))
        return true;
    switch (m_questions->ask(Locales().TranslateMessage(KeepNewUserQuestion), MessageKind::Warning,
                             YesNoButtons)) {
    case MessageResult::Yes:
        // On a failure the window stays open with the row, so that it can be corrected.
        return RunReported(*m_questions, failures::Save, [this] { m_workers->post(); });
    case MessageResult::No:
        // No discards the unsaved user and lets the window close.
        m_workers->cancel();
        return true;
    default:
        // The question closed without an answer: the window stays with the new user.
        return false;
    }
}

void TUsersForm::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager: ask as the close button does. A close by the program (the
    // logout) keeps a new row, which the logout posts with the rest.
    if (event->spontaneous() && !ConfirmClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TUsersForm::PasswordButtonClick()
{
    // The first click opens the box; the second click asks and stores what was typed.
    if (m_passwordBox->isHidden()) {
        openPasswordBox();
        return;
    }
    if (m_questions->ask(Locales().TranslateMessage(ChangePasswordQuestion), MessageKind::Warning,
                         YesNoButtons) != MessageResult::Yes)
        return;
    if (!m_workers || !m_workers->isOpen())
        return;
    // SetUserPassword returns without posting on an empty list, so the box is closed here as well
    // as by afterPost. If SetUserPassword throws, the box stays open with its text for another
    // try.
    SetUserPassword(*m_workers, m_passwordBox->text());
    closePasswordBox();
}

void TUsersForm::openPasswordBox()
{
    // Cleared so that text left from an earlier entry is not stored.
    m_passwordBox->clear();
    m_passwordBox->show();
    m_passwordBox->setFocus();
    m_passwordLabel->setText(Locales().TranslateMessage(NewPasswordCaption));
}

void TUsersForm::closePasswordBox()
{
    m_passwordBox->clear();
    m_passwordBox->hide();
    m_passwordLabel->setBuddy(m_passwordBox);
    m_passwordLabel->setText(Locales().TranslateMessage(PasswordCaption));
}

} // namespace mendora
