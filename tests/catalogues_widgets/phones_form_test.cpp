#include "app/desk_data.h"
#include "catalogues/phones_form.h"
#include "data/dataset.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"
#include "users/session.h"

#include <memory>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace mendora;

namespace {

struct Choice
{
    QString type, brand, model;
    bool pickerClosed = false;
};

QModelIndex rowOf(QTableView* list, const QString& text)
{
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString() == text)
            return index;
    }
    return {};
}

void doubleClick(QTableView* list, const QString& text)
{
    const QModelIndex index = rowOf(list, text);
    QVERIFY2(index.isValid(), qPrintable(text));
    const QPoint centre = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

void select(QTableView* list, const QString& text)
{
    const QModelIndex index = rowOf(list, text);
    QVERIFY2(index.isValid(), qPrintable(text));
    list->setFocus();
    list->setCurrentIndex(index);
}

QStringList shown(const QTableView* list)
{
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts << list->model()->index(row, 0).data().toString();
    return texts;
}

} // namespace

// The device picker over a desk's catalogue, handing back what the mouse and the keys choose.
class PhonesFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<Session> session;
    std::unique_ptr<DeskData> desk;
    std::unique_ptr<ScriptedQuestions> questions;
    std::unique_ptr<TPhonesForm> form;
    QList<Choice> choices;

    TPhonesForm::DeviceSelectedHandler recorder()
    {
        return [this](TPhonesForm* picker, const QString& type, const QString& brand,
                      const QString& model) {
            choices.append({type, brand, model, !picker->isVisible()});
        };
    }

private Q_SLOTS:
    void init()
    {
        db = std::make_unique<test::ScratchDatabase>(false);
        db->connection().execute(
            "INSERT INTO devicename (id, idparent, name) VALUES (1, 0, 'Телефон'), "
            "(2, 0, 'Планшет'), (10, 1, 'Nokia'), (11, 1, 'Samsung'), (12, 1, 'Alcatel'), "
            "(20, 10, '6350'), (21, 10, '105'), (22, 10, 'Lumia'), (23, 11, 'Galaxy S9'), "
            "(30, 2, 'iPad')");
        session = std::make_unique<Session>();
        desk = std::make_unique<DeskData>(*session);
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        // The types come in the server's order; the phones are the current type here.
        QVERIFY(desk->catalogues.deviceTypes()->locate(QStringLiteral("name"),
                                                       QStringLiteral("Телефон")));
        questions = std::make_unique<ScriptedQuestions>();
        form = std::make_unique<TPhonesForm>(desk->catalogues, *questions);
        choices.clear();
    }

    void cleanup()
    {
        form.reset();
        questions.reset();
        desk.reset();
        session.reset();
        db.reset();
    }

    void thePickerShowsTheCatalogueListsOfTheCurrentRows()
    {
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        QCOMPARE(form->pos(), QPoint(30, 40));
        QCOMPARE(form->width(), TPhonesForm::PickerWidth);
        QVERIFY(!form->categoryArea()->isVisible());
        QVERIFY(!form->stockArea()->isVisible());
        QCOMPARE(form->typeNameButton()->text(), QStringLiteral("Телефон"));
        QCOMPARE(shown(form->brandList()), (QStringList{"Alcatel", "Nokia", "Samsung"}));
        select(form->brandList(), QStringLiteral("Nokia"));
        QCOMPARE(shown(form->groupList()), (QStringList{"1", "6", "L"}));
        select(form->groupList(), QStringLiteral("6"));
        QCOMPARE(shown(form->modelList()), QStringList{"6350"});
    }

    // Double-clicks hand back a model or a brand alone, after the picker has closed.
    void theMouseHandsBackTheChoice()
    {
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        select(form->brandList(), QStringLiteral("Nokia"));
        select(form->groupList(), QStringLiteral("L"));
        doubleClick(form->modelList(), QStringLiteral("Lumia"));
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices[0].type, QStringLiteral("Телефон"));
        QCOMPARE(choices[0].brand, QStringLiteral("Nokia"));
        QCOMPARE(choices[0].model, QStringLiteral("Lumia"));
        QVERIFY(choices[0].pickerClosed);
        QVERIFY(!form->isVisible());

        form->PopupAt(QPoint(30, 40), recorder(), 0);
        doubleClick(form->brandList(), QStringLiteral("Samsung"));
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[1].brand, QStringLiteral("Samsung"));
        QCOMPARE(choices[1].model, QString());

        // Double-clicks in the type and letter-group lists choose nothing.
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        form->setTypesShown(true);
        doubleClick(form->typeList(), QStringLiteral("Телефон"));
        doubleClick(form->groupList(), QStringLiteral("G"));
        QCOMPARE(choices.size(), 2);
        QVERIFY(form->isVisible());
    }

    // Enter released in the brand or model list closes the picker and hands back the current
    // names; a brand without models gives an empty model; without a handler it only closes.
    void enterHandsBackTheCurrentNames()
    {
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        select(form->brandList(), QStringLiteral("Samsung"));
        QTest::keyRelease(form->brandList(), Qt::Key_Return);
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices[0].model, QStringLiteral("Galaxy S9"));

        form->PopupAt(QPoint(30, 40), recorder(), 0);
        select(form->brandList(), QStringLiteral("Alcatel"));
        QTest::keyRelease(form->brandList(), Qt::Key_Enter);
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[1].brand, QStringLiteral("Alcatel"));
        QCOMPARE(choices[1].model, QString());
        QVERIFY(choices[1].pickerClosed);

        form->PopupAt(QPoint(30, 40), {}, 0);
        select(form->brandList(), QStringLiteral("Samsung"));
        select(form->modelList(), QStringLiteral("Galaxy S9"));
        QTest::keyClick(form->modelList(), Qt::Key_Escape); // no effect
        QVERIFY(form->isVisible());
        QTest::keyRelease(form->modelList(), Qt::Key_Return);
        QVERIFY(!form->isVisible());
        QCOMPARE(choices.size(), 2);
    }

    // The handler lives until the next SetMode.
    void setModeForgetsTheHandler()
    {
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        form->SetMode(TPhonesForm::Mode::Stock);
        QVERIFY(form->categoryArea()->isVisibleTo(form.get()));
        QVERIFY(form->stockArea()->isVisibleTo(form.get()));
        QVERIFY(form->width() >= TPhonesForm::CategoryTreeWidth + TPhonesForm::DeviceAreaWidth);
        form->SetMode(TPhonesForm::Mode::Picker);
        QCOMPARE(form->width(), TPhonesForm::PickerWidth);
        QVERIFY(!form->stockArea()->isVisibleTo(form.get()));
        form->show();
        select(form->brandList(), QStringLiteral("Samsung"));
        doubleClick(form->modelList(), QStringLiteral("Galaxy S9"));
        QVERIFY(choices.isEmpty());
    }

    void theTypePanelShowsAndHidesTheTypes()
    {
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        QVERIFY(!form->typeList()->isVisible());
        QCOMPARE(form->brandList()->y(), TPhonesForm::CollapsedTypePanelHeight);
        form->showTypesButton()->click();
        QVERIFY(form->typeList()->isVisible());
        QVERIFY(form->hideTypesButton()->isVisible());
        QCOMPARE(form->brandList()->y(), TPhonesForm::FirstTypePanelHeight);
        select(form->typeList(), QStringLiteral("Планшет"));
        QCOMPARE(form->typeNameButton()->text(), QStringLiteral("Планшет"));
        QCOMPARE(shown(form->brandList()), QStringList{"iPad"});
        form->typeNameButton()->click();
        QVERIFY(!form->typeList()->isVisible());
        QVERIFY(form->showTypesButton()->isVisible());
    }

    // Delete released in a list deletes its entry after the question; the model area's button
    // takes the group or the model by the list in focus.
    void deletesAskFirst()
    {
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        select(form->brandList(), QStringLiteral("Nokia"));
        select(form->groupList(), QStringLiteral("L"));
        select(form->modelList(), QStringLiteral("Lumia"));
        questions->answer(MessageResult::No);
        QTest::keyRelease(form->modelList(), Qt::Key_Delete);
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(questions->asked()[0].text,
                 QStringLiteral("Видалити модель 'Телефон Nokia Lumia'?"));
        QCOMPARE(shown(form->groupList()), (QStringList{"1", "6", "L"}));

        questions->answer(MessageResult::Yes);
        form->deleteModelButton()->click();
        QCOMPARE(questions->asked().size(), 2);
        QCOMPARE(shown(form->groupList()), (QStringList{"1", "6"}));
        QVERIFY(form->isVisible());

        select(form->groupList(), QStringLiteral("6"));
        questions->answer(MessageResult::Yes);
        form->deleteModelButton()->click();
        QCOMPARE(questions->asked().last().text,
                 QStringLiteral("Видалити групу моделей 'Телефон Nokia 6'?"));
        QCOMPARE(shown(form->groupList()), QStringList{"1"});

        // Ctrl+Delete is the grids' own delete, not the picker's.
        QTest::keyRelease(form->brandList(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(questions->asked().size(), 3);
    }

    // Near the bottom of the work area the picker opens just above its field.
    void popsUpAboveAFieldNearTheBottom()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.setGeometry(area.left() + 10, area.bottom() - 60, 200, 40);
        auto* field = new QWidget(&window);
        field->setGeometry(5, 10, 150, 21);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        form->PopupUnder(field, recorder());
        const QPoint fieldTop = field->mapToGlobal(QPoint(0, 0));
        QCOMPARE(form->pos(), QPoint(fieldTop.x(), fieldTop.y() - form->height()));
        form->close();
        field->move(5, 0);
        window.move(area.left() + 10, area.top() + 10);
        form->PopupUnder(field, recorder());
        QCOMPARE(form->pos(), field->mapToGlobal(QPoint(0, field->height())));
    }
};

QTEST_MAIN(PhonesFormTest)
#include "phones_form_test.moc"
