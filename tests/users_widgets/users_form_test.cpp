/*
 * Tests the users window against a scratch database seeded with three workers: an administrator, a
 * clerk and a user with mixed roles. Before each test, init builds a fresh database, desk data
 * connected to it, a scripted question source and a shown form bound to the workers dataset. The
 * question source hands out queued answers and records what was asked. Tests drive the form
 * through its buttons, tick boxes, keys and title-strip close signal. They then check the stored
 * columns by direct query, the dataset state, the recorded questions and whether logins succeed.
 */
#include "app/desk_data.h"
#include "data/dataset.h"
#include "data/string_hash.h"
#include "locale/locales.h"
#include "support/test_server.h"
#include "ui/image_tab.h"
#include "ui/scripted_questions.h"
#include "ui/skin_button.h"
#include "ui/tab_strip.h"
#include "ui/window_chrome.h"
#include "users/administrator_guard.h"
#include "users/db_user.h"
#include "users/login_check.h"
#include "users/password_change.h"
#include "users/session.h"
#include "users/users_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

using namespace mendora;

namespace {

// Program version handed to CheckLogin by logIn.
const TProgramVersion Program = ProgramVersion();

// Ids of the users the fixture adds, with their roles.
constexpr int AdminId = 1;
constexpr int ClerkId = 2; // 0x10001 | 0x10002 = 65539, no password
constexpr int MixedId = 3; // 0x10001 | 0x20002 = 196611, password "abc"

// Emits clicked directly, so the button's handler runs without a mouse event or a visible,
// laid-out button.
void click(TSkinButton* button)
{
    Q_EMIT button->clicked();
}

} // namespace

class UsersFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    // Desk data whose users.workers dataset the form is bound to; it is connected to the scratch
    // database in init.
    std::unique_ptr<DeskData> desk;
    // Answers must be queued with answer() before the action that asks; unansweredCount then shows
    // whether every queued answer was used.
    std::unique_ptr<ScriptedQuestions> questions;
    std::unique_ptr<TUsersForm> form;

    Dataset& workers() { return *desk->users.workers(); }

    // Reads a column straight from the database, not through the dataset, so it shows only what
    // has been posted; deletingAUserAsksFirst relies on an empty result when the row is gone.
    QString stored(int id, const char* column)
    {
        return QString::fromUtf8(db->connection().queryValue(
            QByteArray("SELECT ") + column + " FROM workers WHERE id = " + QByteArray::number(id)));
    }

    // Checked state of every access box, index 0 to AccessBoxCount - 1, in the order the expected
    // lists in the tests use.
    QList<bool> ticks() const
    {
        QList<bool> shown;
        for (int box = 0; box < AccessBoxCount; ++box)
            shown << form->accessBox(box)->isChecked();
        return shown;
    }

    // Moves the dataset's current row to the given id. A failed locate marks the test failed but
    // returns only from this helper.
    void goTo(int id) { QVERIFY(workers().locate(QStringLiteral("id"), id)); }

    // The user's own click on a box of the matrix.
    void clickBox(int box)
    {
        // The access tab is activated first so the box is on screen and takes the mouse click. A
        // real click, unlike setChecked from code, is what the form stores (see
        // theMatrixShowsTheRowsRoles).
        ActivateTab(form->tabs()->tab(TUsersForm::AccessTab));
        QTest::mouseClick(form->accessBox(box), Qt::LeftButton);
    }

    // Runs the real login check against the scratch database and keeps only its outcome.
    TLoginOutcome logIn(const QString& login, const QString& password)
    {
        return CheckLogin(db->connection(), login, password, Program).Outcome;
    }

private Q_SLOTS:
    void init()
    {
        // Language 1058 is set quietly before the form is made, so the captions and question texts
        // match the strings compared in the tests.
        Locales().SetLanguageQuiet(1058);
        db = std::make_unique<test::ScratchDatabase>(false);
        // hashpassword '0' is what a new user without a password is stored with (see
        // aNewUserHasNoPasswordUntilOneIsSet). The administrator is the only row seeded with role
        // 323584, the value the tests expect for a full administrator.
        db->connection().execute(
            "INSERT INTO workers (id, name, login, hashpassword, rights, active, userrole) VALUES "
            "(1, 'Адмін', 'admin', '5461', 7, 1, 323584), "
            "(2, 'Касир', 'clerk', '0', 0, 1, 65539), "
            "(3, 'Змішаний', 'mixed', '5461', 0, 1, 196611)");
        // The desk is connected before the form binds its workers dataset, so the grid is filled
        // from the seeded rows.
        desk = std::make_unique<DeskData>(CurrentSession());
        desk->dm.Connect(db->params());
        questions = std::make_unique<ScriptedQuestions>();
        form = std::make_unique<TUsersForm>();
        // Every question the form asks is answered from this queue and recorded.
        form->setQuestions(questions.get());
        form->bindWorkers(desk->users.workers());
        form->show();
        // Waits until the window is exposed, so the mouse and key clicks of the tests reach real
        // widgets.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        // Torn down in the reverse order of init, the form first.
        form.reset();
        questions.reset();
        desk.reset();
        db.reset();
        // The current user is global; theLastFullAdministratorStays loads one, and it would
        // otherwise carry into the next test.
        CurrentUser().Clear();
    }

    void theGridShowsTheUsersUnderTheirTitles()
    {
        QAbstractItemModel* model = form->grid()->model();
        // One row for each of the three seeded workers.
        QCOMPARE(model->rowCount(), 3);
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"#", "Профіль", "Права доступу", "Дані користувача"}));
        // Row 1 is the clerk: column 1 holds the login, column 3 the name.
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("clerk"));
        QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("Касир"));
        // The grid's current row is the boxes' row.
        form->grid()->setCurrentIndex(model->index(2, 0));
        // The edits follow the grid's current row, here row 2, the mixed user.
        QCOMPARE(form->loginEdit()->text(), QStringLiteral("mixed"));
        QCOMPARE(form->nameEdit()->text(), QStringLiteral("Змішаний"));
        QVERIFY(form->activeBox()->isChecked());
    }

    // The boxes show the row's roles when the row changes; ticks set by the program store
    // nothing.
    void theMatrixShowsTheRowsRoles()
    {
        goTo(AdminId);
        // The administrator's role ticks box 6 alone. The clerk's 65539 ticks boxes 0 and 1.
        QCOMPARE(ticks(), (QList<bool>{false, false, false, false, false, false, true}));
        goTo(ClerkId);
        QCOMPARE(ticks(), (QList<bool>{true, true, false, false, false, false, false}));
        // The scope bits are the whole mask's, not an area's: 0x10001 | 0x20002 also holds
        // 0x10002 and 0x20001.
        goTo(MixedId);
        QCOMPARE(ticks(), (QList<bool>{true, true, true, true, false, false, false}));

        // Ticks set from code: neither the stored role nor the dataset state changes.
        form->accessBox(6)->setChecked(true);
        form->accessBox(0)->setChecked(false);
        QCOMPARE(stored(MixedId, "userrole"), QStringLiteral("196611"));
        QCOMPARE(workers().state(), DatasetState::Browse);
    }

    void aClickStoresTheRolesOfTheTickedBoxes_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QList<bool>>("shown");
        // Columns: the user, the box clicked, the role text expected in the database, the ticks
        // shown afterwards, and whether the administrator guard refuses the change.
        QTest::addColumn<bool>("refused"); // the last full administrator keeps his role
        // Box 3 takes the place of box 1 in the reception row; box 2 stays.
        QTest::newRow("all orders over personal")
            << ClerkId << 2 << QString::number(0x20001 | 0x10002)
            << QList<bool>{false, true, true, false, false, false, false} << false;
        // Box 6 replaces every other role, so it is shown ticked alone.
        QTest::newRow("full administrator alone")
            << ClerkId << 6 << QStringLiteral("323584")
            << QList<bool>{false, false, false, false, false, false, true} << false;
        // The mixed user is first made an administrator (see the test). Ticking box 5 stores
        // 0x40002 and unticks box 6.
        QTest::newRow("an area role ends the full administrator")
            << MixedId << 5 << QString::number(0x40002)
            << QList<bool>{false, false, false, false, false, true, false} << false;
        // Clicking box 6 on an administrator unticks it, and with no box left the role becomes 0.
        QTest::newRow("unticking the last role stores 0")
            << MixedId << 6 << QStringLiteral("0")
            << QList<bool>{false, false, false, false, false, false, false} << false;
        // The only full administrator: neither an area role nor unticking takes his role away.
        QTest::newRow("the last administrator keeps his role (area role)")
            << AdminId << 5 << QStringLiteral("323584")
            << QList<bool>{false, false, false, false, false, false, true} << true;
        // Refused rows expect the role unchanged, box 6 still ticked, and exactly one question
        // asked.
        QTest::newRow("the last administrator keeps his role (unticked)")
            << AdminId << 6 << QStringLiteral("323584")
            << QList<bool>{false, false, false, false, false, false, true} << true;
    }

    void aClickStoresTheRolesOfTheTickedBoxes()
    {
        QFETCH(int, user);
        QFETCH(int, box);
        QFETCH(QString, role);
        QFETCH(QList<bool>, shown);
        QFETCH(bool, refused);
        // With the mixed user also an administrator, the seeded one is not the last, so the guard
        // lets the change through.
        if (user == MixedId) // first an administrator, with another one left
            db->connection().execute("UPDATE workers SET userrole = 323584 WHERE id = 3");
        // Reloads the dataset so it sees the update made behind its back.
        workers().refresh();
        goTo(user);
        if (refused)
            questions->answer(MessageResult::Ok);
        clickBox(box);
        QCOMPARE(stored(user, "userrole"), role);
        QCOMPARE(ticks(), shown);
        QCOMPARE(workers().state(), DatasetState::Browse);
        QCOMPARE(questions->asked().size(), qsizetype(refused ? 1 : 0));
        if (refused)
            QCOMPARE(questions->asked().last().text, TAdministratorGuard::Reason());
        // A refusal takes its one answer and asks nothing more.
        QCOMPARE(questions->unansweredCount(), 0);
    }

    // The only active full administrator can be neither deleted (button or Ctrl+Delete) nor
    // deactivated, or nobody could manage the users any more; with another one he can.
    void theLastFullAdministratorStays()
    {
        // The administrator's row is loaded as the current user.
        CurrentUser().LoadFromRow({"1", "admin", "Адмін", "7", "323584"});
        const QString reason = TAdministratorGuard::Reason();
        // Requiring that word keeps the comparisons below from passing against an empty reason.
        QVERIFY(reason.contains(QStringLiteral("останній")));
        goTo(AdminId);
        questions->answer(MessageResult::Ok);
        form->DeleteUser();
        QCOMPARE(questions->asked().last().text, reason);

        // Ctrl+Delete on the grid is expected to use both queued answers, the last question being
        // the guard's reason; unansweredCount below checks that none is left over.
        questions->answer(MessageResult::Ok).answer(MessageResult::Ok);
        form->grid()->setFocus();
        QTest::keyClick(form->grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(questions->asked().last().text, reason);
        QCOMPARE(stored(AdminId, "login"), QStringLiteral("admin"));

        // Unticking "Активний" is refused at once; a name typed meanwhile is kept.
        QTest::keyClicks(form->nameEdit(), QStringLiteral("-1"));
        questions->answer(MessageResult::Ok);
        // After the refusal the dataset is back in Browse, yet the typed name is stored: the
        // pending edit was posted, not cancelled.
        QTest::mouseClick(form->activeBox(), Qt::LeftButton, {}, QPoint(6, 10));
        QCOMPARE(questions->asked().last().text, reason);
        QCOMPARE(workers().state(), DatasetState::Browse);
        QVERIFY(form->activeBox()->isChecked());
        QCOMPARE(stored(AdminId, "active"), QStringLiteral("1"));
        QCOMPARE(stored(AdminId, "name"), QStringLiteral("Адмін-1"));
        QCOMPARE(questions->unansweredCount(), 0);

        // An inactive administrator does not count as the other one.
        db->connection().execute("UPDATE workers SET userrole = 323584, active = 0 WHERE id = 3");
        workers().refresh();
        goTo(AdminId);
        questions->answer(MessageResult::Ok);
        form->DeleteUser();
        QCOMPARE(questions->asked().last().text, reason);

        // With another active one, he may go.
        db->connection().execute("UPDATE workers SET active = 1 WHERE id = 3");
        workers().refresh();
        goTo(AdminId);
        // No answer is queued: with another active administrator, unticking asks nothing, and post
        // writes active = 0.
        QTest::mouseClick(form->activeBox(), Qt::LeftButton, {}, QPoint(6, 10));
        workers().post();
        QCOMPARE(stored(AdminId, "active"), QStringLiteral("0"));
        // Now the other one is the last.
        goTo(MixedId);
        questions->answer(MessageResult::Ok);
        form->DeleteUser();
        QCOMPARE(questions->asked().last().text, reason);
        QCOMPARE(stored(MixedId, "login"), QStringLiteral("mixed"));
        QCOMPARE(questions->unansweredCount(), 0);
    }

    // Closing the window with a new user whose password was never set asks what to do with
    // him: Так saves him (he cannot log in until a password is set), Ні discards him, and
    // closing the question without an answer keeps the window open.
    void closingWithANewUserWithoutPasswordAsks()
    {
        // Returns "asked: " plus the question text when the question is not the expected warning.
        // Otherwise it returns the count of newbie rows, so one comparison checks both the
        // question and its outcome.
        const auto addAndClose = [this](MessageResult answer) {
            form->show();
            form->AddUser();
            QTest::keyClicks(form->loginEdit(), QStringLiteral("newbie"));
            questions->answer(answer);
            // The title strip's close signal is emitted directly, the same path its close button
            // takes.
            Q_EMIT form->findChild<TTitleStrip*>()->closeClicked();
            const Question& asked = questions->asked().last();
            if (asked.kind != MessageKind::Warning || asked.buttons != YesNoButtons ||
                !asked.text.contains(QStringLiteral("пароля")))
                return QStringLiteral("asked: ") + asked.text;
            return QString::fromUtf8(
                db->connection().queryValue("SELECT COUNT(*) FROM workers WHERE login = 'newbie'"));
        };
        // Cancel keeps the window open and the row in insert. The row is then cancelled, so the
        // next round starts from Browse.
        QCOMPARE(addAndClose(MessageResult::Cancel), QStringLiteral("0"));
        QVERIFY(form->isVisible());
        QCOMPARE(workers().state(), DatasetState::Insert);
        workers().cancel();

        // No discards the row, so the count is still 0, and closes the window.
        QCOMPARE(addAndClose(MessageResult::No), QStringLiteral("0"));
        QVERIFY(!form->isVisible());
        QCOMPARE(workers().state(), DatasetState::Browse);

        QCOMPARE(addAndClose(MessageResult::Yes), QStringLiteral("1"));
        QVERIFY(!form->isVisible());
        // Saved without a password, the user cannot log in with an empty one.
        QCOMPARE(logIn("newbie", ""), TLoginOutcome::WrongPassword);
        QCOMPARE(questions->unansweredCount(), 0);

        // A user with a password, or no new user at all: nothing to ask.
        const qsizetype asked = questions->asked().size();
        form->show();
        Q_EMIT form->findChild<TTitleStrip*>()->closeClicked();
        QVERIFY(!form->isVisible());
        QCOMPARE(questions->asked().size(), asked);
    }

    void thePasswordButtonSetsThePasswordInTwoClicks()
    {
        goTo(ClerkId);
        QCOMPARE(logIn("clerk", ""), TLoginOutcome::WrongPassword);
        // The first click opens the password box; a second, with Yes answered, saves what it
        // holds.
        click(form->passwordButton());
        QVERIFY(form->passwordBox()->isVisible());
        QCOMPARE(form->passwordBox()->echoMode(), QLineEdit::Password);
        QCOMPARE(form->passwordLabel()->text(), QStringLiteral("Новий пароль"));

        // No keeps the box open with what was typed.
        form->passwordBox()->setText(QStringLiteral("Секрет"));
        // With No, the box stays open with its text and hashpassword stays "0".
        questions->answer(MessageResult::No);
        click(form->passwordButton());
        QCOMPARE(questions->asked().last().text, QStringLiteral("Змінити пароль користувача?"));
        QCOMPARE(questions->asked().last().kind, MessageKind::Warning);
        QCOMPARE(questions->asked().last().buttons, YesNoButtons);
        QVERIFY(form->passwordBox()->isVisible());
        QCOMPARE(form->passwordBox()->text(), QStringLiteral("Секрет"));
        QCOMPARE(stored(ClerkId, "hashpassword"), QStringLiteral("0"));

        questions->answer(MessageResult::Yes);
        click(form->passwordButton());
        // The strong hash alone is kept; the old column holds a marker that matches nothing.
        QCOMPARE(stored(ClerkId, "hashpassword"), StrongHashOnly.toString());
        QVERIFY(stored(ClerkId, "strongpasswordhash").startsWith("$argon2id$"));
        QVERIFY(form->passwordBox()->isHidden());
        QVERIFY(form->passwordBox()->text().isEmpty());
        QCOMPARE(form->passwordLabel()->text(), QStringLiteral("Пароль"));
        // The password was typed as "Секрет" yet logs in as "секрет", so the check does not depend
        // on letter case; the same holds for pw and PW later.
        QCOMPARE(logIn("clerk", QStringLiteral("секрет")), TLoginOutcome::LoggedIn);

        // An empty password is a password: the user logs in with nothing typed.
        click(form->passwordButton());
        questions->answer(MessageResult::Yes);
        click(form->passwordButton());
        QCOMPARE(logIn("clerk", ""), TLoginOutcome::LoggedIn);
        QCOMPARE(logIn("clerk", QStringLiteral("секрет")), TLoginOutcome::WrongPassword);
    }

    // A save the server refuses is told in the window, as what failed and the server's reason,
    // and the row stays in edit to be corrected or given up; nothing else is blocked by it.
    void aRefusedSaveIsToldAndTheRowStays()
    {
        click(form->addButton());
        // The name is 300 characters long, and the server refuses the save. Yes answers the
        // password question, Ok the error message.
        workers().setValue(QStringLiteral("name"), QString(300, u'Я'));
        questions->answer(MessageResult::Yes).answer(MessageResult::Ok);
        click(form->passwordButton());
        const Question told = questions->asked().last();
        QCOMPARE(told.kind, MessageKind::Error);
        QVERIFY2(told.text.startsWith(QStringLiteral("Не вдалося зберегти зміни.\n")),
                 qPrintable(told.text));
        QVERIFY2(told.text.contains(QStringLiteral("name")), qPrintable(told.text));
        QCOMPARE(workers().state(), DatasetState::Insert);
        // Nothing was inserted: the three seeded rows remain.
        QCOMPARE(db->connection().queryValue("SELECT COUNT(*) FROM workers"), QByteArray("3"));

        // Corrected, it saves.
        workers().setValue(QStringLiteral("name"), QStringLiteral("Новий"));
        // Only Yes is queued this time, since a successful save shows no error.
        questions->answer(MessageResult::Yes);
        click(form->passwordButton());
        QCOMPARE(workers().state(), DatasetState::Browse);
        QCOMPARE(db->connection().queryValue(QStringLiteral("SELECT COUNT(*) FROM workers WHERE "
                                                            "name = :name"),
                                             {{QStringLiteral("name"), QStringLiteral("Новий")}}),
                 QByteArray("1"));
    }

    // A post made through the dataset also closes an open password box. The typed "x" is dropped
    // and the stored hash is unchanged.
    void anyPostOfAUserClosesThePasswordBox()
    {
        goTo(MixedId);
        click(form->passwordButton());
        QTest::keyClicks(form->passwordBox(), QStringLiteral("x"));
        QTest::keyClicks(form->nameEdit(), QStringLiteral("-2"));
        workers().post();
        QCOMPARE(stored(MixedId, "name"), QStringLiteral("Змішаний-2"));
        QVERIFY(form->passwordBox()->isHidden());
        QCOMPARE(form->passwordLabel()->text(), QStringLiteral("Пароль"));
        QCOMPARE(stored(MixedId, "hashpassword"), QStringLiteral("5461"));
    }

    void aNewUserHasNoPasswordUntilOneIsSet()
    {
        goTo(AdminId);
        form->AddUser();
        // AddUser opens the password box at once.
        QVERIFY(form->passwordBox()->isVisible());
        QCOMPARE(form->passwordLabel()->text(), QStringLiteral("Новий пароль"));
        // The matrix offers none of the previous row's roles.
        QCOMPARE(ticks(), QList<bool>(AccessBoxCount, false));
        QVERIFY(form->loginEdit()->text().isEmpty());
        QVERIFY(form->activeBox()->isChecked());
        QTest::keyClicks(form->loginEdit(), QStringLiteral("newbie"));
        workers().post();
        // The id is given by the database on post and lies above the seeded ids.
        const int id = workers().value(QStringLiteral("id")).toInt();
        QVERIFY(id > MixedId);
        QCOMPARE(stored(id, "login"), QStringLiteral("newbie"));
        QCOMPARE(stored(id, "hashpassword"), QStringLiteral("0"));
        QCOMPARE(stored(id, "rights"), QStringLiteral("0"));
        QCOMPARE(stored(id, "active"), QStringLiteral("1"));
        QCOMPARE(logIn("newbie", ""), TLoginOutcome::WrongPassword);
        // The stored "0" matches neither an empty password nor the text "0".
        QCOMPARE(logIn("newbie", "0"), TLoginOutcome::WrongPassword);

        click(form->passwordButton());
        QTest::keyClicks(form->passwordBox(), QStringLiteral("pw"));
        questions->answer(MessageResult::Yes);
        click(form->passwordButton());
        QCOMPARE(logIn("newbie", "PW"), TLoginOutcome::LoggedIn);
    }

    // The memo and the tick box write into the row; moving between rows writes nothing.
    void theMemoAndTheActiveBoxWriteIntoTheRow()
    {
        // Moving between rows leaves the dataset in Browse.
        goTo(MixedId);
        goTo(ClerkId);
        QCOMPARE(workers().state(), DatasetState::Browse);
        QTest::keyClicks(form->memoEdit(), QStringLiteral("night shift"));
        QTest::mouseClick(form->activeBox(), Qt::LeftButton, {}, QPoint(6, 10));
        QCOMPARE(workers().state(), DatasetState::Edit);
        workers().post();
        QCOMPARE(stored(ClerkId, "memo"), QStringLiteral("night shift"));
        QCOMPARE(stored(ClerkId, "active"), QStringLiteral("0"));
        // Once inactive, the clerk's login is reported as an unknown profile.
        QCOMPARE(logIn("clerk", ""), TLoginOutcome::UnknownProfile);
        goTo(MixedId);
        // The memo and box show each row's own values, not those last typed.
        QVERIFY(form->memoEdit()->toPlainText().isEmpty());
        QVERIFY(form->activeBox()->isChecked());
        goTo(ClerkId);
        QCOMPARE(form->memoEdit()->toPlainText(), QStringLiteral("night shift"));
        QVERIFY(!form->activeBox()->isChecked());
        // Ticking again and posting stores active = 1.
        QTest::mouseClick(form->activeBox(), Qt::LeftButton, {}, QPoint(6, 10));
        workers().post();
        QCOMPARE(stored(ClerkId, "active"), QStringLiteral("1"));
    }

    void deletingAUserAsksFirst()
    {
        goTo(ClerkId);
        questions->answer(MessageResult::No);
        form->DeleteUser();
        // The first answer is No, so the profile stays.
        QCOMPARE(questions->asked().last().text, QStringLiteral("Видалити профіль користувача?"));
        QCOMPARE(questions->asked().last().kind, MessageKind::Warning);
        QCOMPARE(questions->asked().last().buttons, YesNoButtons);
        QCOMPARE(stored(ClerkId, "login"), QStringLiteral("clerk"));

        questions->answer(MessageResult::Yes);
        form->DeleteUser();
        // After Yes the row is gone, so stored finds no value.
        QVERIFY(stored(ClerkId, "login").isEmpty());
        // The grid drops the deleted row.
        QCOMPARE(form->grid()->model()->rowCount(), 2);
        QCOMPARE(questions->unansweredCount(), 0);
    }

    void aLanguageSwitchRetitlesTheGrid()
    {
        TLocales& locales = Locales();
        // Loads the locale file named by the MENDORA_LOCALE_FILE macro.
        QVERIFY(locales.LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)));
        // The window registers its texts when made; make one after the file is loaded.
        form = std::make_unique<TUsersForm>();
        form->bindWorkers(desk->users.workers());
        // Switching to language 1033 must retitle the existing grid and labels with the English
        // texts checked below.
        locales.SetLanguage(1033);
        QAbstractItemModel* model = form->grid()->model();
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Profile"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Access rights"));
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("User details"));
        QCOMPARE(form->passwordLabel()->text(), QStringLiteral("Password"));
        QCOMPARE(form->activeBox()->text(), QStringLiteral("Active"));
        // No language cuts a caption, and the tabs stand side by side.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // 1058 comes last, so the final header check finds the texts the test began with.
        for (const int lcid : {1049, 1033, 1058}) {
            locales.SetLanguage(lcid);
            QCoreApplication::processEvents();
            // Every label named "caption" must be wide enough for its text's advance in the
            // current font.
            for (QLabel* label : form->findChildren<QLabel*>(QStringLiteral("caption")))
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                         qPrintable(label->text()));
            // The access tab must start at or right of the user tab's right edge.
            QVERIFY(form->tabs()->tab(TUsersForm::AccessTab)->x() >=
                    form->tabs()->tab(TUsersForm::UserTab)->geometry().right());
        }
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Права доступу"));
    }
};

// Builds main so that it runs every private slot as a test, with init and cleanup around each.
QTEST_MAIN(UsersFormTest)
#include "users_form_test.moc"
