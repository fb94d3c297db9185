/*
 * Qt Test suite that drives a TPhonesForm device picker against a scratch database seeded with a
 * small devicename tree: types have idparent 0, brands hang under types and models under brands.
 * Qt Test runs every private slot on one PhonesFormTest instance. init therefore builds a fresh
 * database, session, desk, scripted questions and form before each slot, and cleanup destroys them
 * after it. Tests open the picker with a recording handler and work its lists through helpers that
 * find rows by their first-column text. They then check the captured choices, visibility,
 * geometry, painted contrast and accessibility answers.
 */
#include "app/desk_data.h"
#include "catalogues/phones_form.h"
#include "data/dataset.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"
#include "users/session.h"

#include <cmath>
#include <functional>
#include <memory>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace mendora;

namespace {

// One call of the picker's device-selected handler as the recorder captured it; pickerClosed is
// true when the picker was already hidden at the moment the handler ran.
struct Choice
{
    QString type, brand, model;
    bool pickerClosed = false;
};

// Scans column 0 from the top and compares the display text exactly, so the first of two equal
// names wins; no match gives an invalid index, which the callers turn into a failure.
QModelIndex rowOf(QTableView* list, const QString& text)
{
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString() == text)
            return index;
    }
    return {};
}

// The plain click makes the row current before the double-click arrives. If the row is missing,
// QVERIFY2 records the failure and returns from this helper only, so the calling test carries on.
void doubleClick(QTableView* list, const QString& text)
{
    const QModelIndex index = rowOf(list, text);
    QVERIFY2(index.isValid(), qPrintable(text));
    const QPoint centre = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// Works without mouse events. Focus is given first because the form decides some actions by the
// focused list: in deletesAskFirst the delete button takes a group or a model depending on which
// list has focus.
void select(QTableView* list, const QString& text)
{
    const QModelIndex index = rowOf(list, text);
    QVERIFY2(index.isValid(), qPrintable(text));
    list->setFocus();
    list->setCurrentIndex(index);
}

// The contrast ratio of two colours, as the web's accessibility guidelines reckon it.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each sRGB channel in 0..1 is linearised, with 0.03928 as the bend
    // between the linear and the power part, and the channels are then weighted by 0.2126, 0.7152
    // and 0.0722.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a painted row: its fill, taken at the row's right end, against the pixel of
// the row that stands out from it most (the strokes of the text).
double rowContrast(QTableView* list, int row)
{
    // visualRect is given in viewport coordinates, the same frame as the grabbed viewport image,
    // so rect can index the image directly.
    const QImage image = list->viewport()->grab().toImage();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    const QColor fill = image.pixelColor(rect.right() - 1, rect.center().y());
    // Starts at 1, the ratio of a colour with itself, so a row whose pixels all match the fill
    // yields 1.
    double most = 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // x stops short of rect.right(), so the sampled fill column is included but the row's last
        // column is not.
        for (int x = rect.left(); x < rect.right(); ++x)
            most = std::max(most, contrast(fill, image.pixelColor(x, y)));
    }
    return most;
}

// Column-0 texts in model order; tests compare them against exact lists, so both order and count
// matter.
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
    // Recorded calls, cleared in init because the one test object outlives each slot.
    QList<Choice> choices;

    // The lambda captures this and appends to choices. It reads the picker's visibility inside the
    // call, which lets tests prove the picker hid itself before handing back the choice.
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
        // Two types: 1 is phones, 2 is tablets. Type 1 has brands 10, 11 and 12; type 2 has only
        // 30 (iPad). Nokia (10) has three models, whose first characters give the letter groups
        // "6", "1" and "L". Samsung (11) has one model, and Alcatel (12) has none, which is the
        // case used for a brand without models.
        db->connection().execute(
            "INSERT INTO devicename (id, idparent, name) VALUES (1, 0, 'Телефон'), "
            "(2, 0, 'Планшет'), (10, 1, 'Nokia'), (11, 1, 'Samsung'), (12, 1, 'Alcatel'), "
            "(20, 10, '6350'), (21, 10, '105'), (22, 10, 'Lumia'), (23, 11, 'Galaxy S9'), "
            "(30, 2, 'iPad')");
        session = std::make_unique<Session>();
        desk = std::make_unique<DeskData>(*session);
        // Connect first, then open the datasets; the catalogue lookup below needs both.
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        // The types come in the server's order; the phones are the current type here.
        QVERIFY(desk->catalogues.deviceTypes()->locate(QStringLiteral("name"),
                                                       QStringLiteral("Телефон")));
        questions = std::make_unique<ScriptedQuestions>();
        // Built only after the types dataset has been moved to the phones row.
        form = std::make_unique<TPhonesForm>(desk->catalogues, *questions);
        choices.clear();
    }

    // Resets run in the reverse of init's order, so each object goes before the ones it was built
    // from.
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
        // The popup lands exactly at the given global point at the fixed picker width, with the
        // category and stock areas hidden.
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        QCOMPARE(form->pos(), QPoint(30, 40));
        QCOMPARE(form->width(), TPhonesForm::PickerWidth);
        QVERIFY(!form->categoryArea()->isVisible());
        QVERIFY(!form->stockArea()->isVisible());
        QCOMPARE(form->typeNameButton()->text(), QStringLiteral("Телефон"));
        // Brands come sorted by name, not by insertion order (Nokia, Samsung, Alcatel were
        // inserted).
        QCOMPARE(shown(form->brandList()), (QStringList{"Alcatel", "Nokia", "Samsung"}));
        select(form->brandList(), QStringLiteral("Nokia"));
        // The group list holds the first characters of Nokia's models, sorted: 105 gives "1", 6350
        // gives "6", Lumia gives "L". Choosing "6" below leaves only 6350.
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
        // A model double-click yields type, brand and model together, and the recorder sees the
        // picker already hidden.
        doubleClick(form->modelList(), QStringLiteral("Lumia"));
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices[0].type, QStringLiteral("Телефон"));
        QCOMPARE(choices[0].brand, QStringLiteral("Nokia"));
        QCOMPARE(choices[0].model, QStringLiteral("Lumia"));
        QVERIFY(choices[0].pickerClosed);
        QVERIFY(!form->isVisible());

        form->PopupAt(QPoint(30, 40), recorder(), 0);
        // A brand double-click hands back the brand with a null model.
        doubleClick(form->brandList(), QStringLiteral("Samsung"));
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[1].brand, QStringLiteral("Samsung"));
        QCOMPARE(choices[1].model, QString());

        // Double-clicks in the type and letter-group lists choose nothing.
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        // The type list starts hidden and has to be shown before it can be clicked.
        form->setTypesShown(true);
        doubleClick(form->typeList(), QStringLiteral("Телефон"));
        // "G" is present because Samsung, whose only model is Galaxy S9, stayed the current brand
        // from the previous popup.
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
        // The form acts on the key's release; with Samsung current, the model handed back is its
        // only model, Galaxy S9.
        QTest::keyRelease(form->brandList(), Qt::Key_Return);
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices[0].model, QStringLiteral("Galaxy S9"));

        form->PopupAt(QPoint(30, 40), recorder(), 0);
        select(form->brandList(), QStringLiteral("Alcatel"));
        // Key_Enter, the keypad key, is handled like Return.
        QTest::keyRelease(form->brandList(), Qt::Key_Enter);
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[1].brand, QStringLiteral("Alcatel"));
        // Alcatel has no models, so the model comes back null and the picker is closed first.
        QCOMPARE(choices[1].model, QString());
        QVERIFY(choices[1].pickerClosed);

        // An empty handler: Return still closes the picker, and choices stays at two.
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
        // Stock mode shows both extra areas and widens the form to at least the category tree plus
        // the device area. isVisibleTo checks them relative to the form itself.
        form->SetMode(TPhonesForm::Mode::Stock);
        QVERIFY(form->categoryArea()->isVisibleTo(form.get()));
        QVERIFY(form->stockArea()->isVisibleTo(form.get()));
        QVERIFY(form->width() >= TPhonesForm::CategoryTreeWidth + TPhonesForm::DeviceAreaWidth);
        form->SetMode(TPhonesForm::Mode::Picker);
        QCOMPARE(form->width(), TPhonesForm::PickerWidth);
        QVERIFY(!form->stockArea()->isVisibleTo(form.get()));
        // show() instead of PopupAt passes no handler, so the double-click proves the earlier
        // handler was dropped by SetMode.
        form->show();
        select(form->brandList(), QStringLiteral("Samsung"));
        doubleClick(form->modelList(), QStringLiteral("Galaxy S9"));
        QVERIFY(choices.isEmpty());
    }

    void theTypePanelShowsAndHidesTheTypes()
    {
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        QVERIFY(!form->typeList()->isVisible());
        // The brand list sits directly under the type panel, so its y equals the panel's collapsed
        // or expanded height.
        QCOMPARE(form->brandList()->y(), TPhonesForm::CollapsedTypePanelHeight);
        form->showTypesButton()->click();
        QVERIFY(form->typeList()->isVisible());
        QVERIFY(form->hideTypesButton()->isVisible());
        QCOMPARE(form->brandList()->y(), TPhonesForm::FirstTypePanelHeight);
        // Choosing a type updates the type button and reloads the brands: tablets have only iPad.
        select(form->typeList(), QStringLiteral("Планшет"));
        QCOMPARE(form->typeNameButton()->text(), QStringLiteral("Планшет"));
        QCOMPARE(shown(form->brandList()), QStringList{"iPad"});
        // The type button toggles the panel; pressed while the types show, it hides them.
        form->typeNameButton()->click();
        QVERIFY(!form->typeList()->isVisible());
        QVERIFY(form->showTypesButton()->isVisible());
    }

    // The types come in the table's order, not by name; the type chosen in the list stays
    // chosen (the same row of the table) when the list is hidden and shown again, whichever
    // way it is hidden.
    void hidingTheTypesKeepsTheChosenType()
    {
        // Id 3 sorts last by id. By name the Cyrillic order would be Годинник, Планшет, Телефон,
        // so the comparison below tells table order from name order.
        db->connection().execute(
            "INSERT INTO devicename (id, idparent, name) VALUES (3, 0, 'Годинник')");
        // The types dataset holds what it loaded at login, so the new row appears only after a
        // refresh.
        desk->catalogues.deviceTypes()->refresh();
        // Each route pairs a way to hide the type list with a way to show it again; the loop runs
        // the same checks for all three.
        struct Route
        {
            const char* name;
            std::function<void()> hide;
            std::function<void()> show;
        };
        const QList<Route> routes{
            {"the arrows", [this] { QTest::mouseClick(form->hideTypesButton(), Qt::LeftButton); },
             [this] { QTest::mouseClick(form->showTypesButton(), Qt::LeftButton); }},
            {"the type button",
             [this] { QTest::mouseClick(form->typeNameButton(), Qt::LeftButton); },
             [this] { QTest::mouseClick(form->typeNameButton(), Qt::LeftButton); }},
            // Shift+Tab from the list reaches the type button, where Space hides and shows.
            {"the keys",
             [this] {
                 // Backtab from the type list must land on the type button before Space is pressed
                 // there.
                 QTest::keyClick(form->typeList(), Qt::Key_Backtab, Qt::ShiftModifier);
                 QCOMPARE(QApplication::focusWidget(), form->typeNameButton());
                 QTest::keyClick(form->typeNameButton(), Qt::Key_Space);
             },
             [this] { QTest::keyClick(form->typeNameButton(), Qt::Key_Space); }},
        };
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        // Keyboard focus and Backtab need an active window.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        const QString name = QStringLiteral("name");
        Dataset* types = desk->catalogues.deviceTypes();
        for (const Route& route : routes) {
            // Each route starts with the types shown and ends with them hidden, so the routes do
            // not depend on each other.
            form->setTypesShown(true);
            QCOMPARE(shown(form->typeList()), (QStringList{"Телефон", "Планшет", "Годинник"}));
            const QModelIndex tablet = rowOf(form->typeList(), QStringLiteral("Планшет"));
            // A real mouse click, so the row is chosen through the list's own input handling
            // rather than setCurrentIndex.
            QTest::mouseClick(form->typeList()->viewport(), Qt::LeftButton, {},
                              form->typeList()->visualRect(tablet).center());
            QCOMPARE(types->text(name), QStringLiteral("Планшет"));
            route.hide();
            QVERIFY2(!form->typesShown(), route.name);
            QVERIFY2(types->text(name) == QStringLiteral("Планшет"), route.name);
            QCOMPARE(form->typeNameButton()->text(), QStringLiteral("Планшет"));
            route.show();
            QVERIFY2(form->typesShown(), route.name);
            QVERIFY2(types->text(name) == QStringLiteral("Планшет"), route.name);
            // The list must be back on the same row, not just show the same text in the button.
            QCOMPARE(form->typeList()->currentIndex().row(), tablet.row());
            form->setTypesShown(false);
        }
    }

    // The picker is wide enough for the names of its lists, up to the width of the work area.
    void theListsFitTheirNames()
    {
        // A long brand name and a long Samsung model name, to make the lists need more than the
        // default width.
        db->connection().execute(
            "INSERT INTO devicename (id, idparent, name) VALUES (13, 1, 'Sony Ericsson'), "
            "(24, 11, 'Galaxy S9 Plus Duos Enterprise Edition')");
        desk->catalogues.brands()->refresh();
        // Samsung becomes the current brand, so the model list shows the long model.
        QVERIFY(
            desk->catalogues.brands()->locate(QStringLiteral("name"), QStringLiteral("Samsung")));
        form->PopupAt(QPoint(0, 40), recorder(), 0);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(form->width() >= TPhonesForm::PickerWidth);
        QVERIFY(form->width() <= area.width());
        const auto fits = [](QTableView* list) {
            const QFontMetrics metrics(list->font());
            for (const QString& text : shown(list)) {
                // 6 pixels are kept free for the cell's margins; the first name that does not fit
                // is returned, and an empty string means all fit.
                if (metrics.horizontalAdvance(text) > list->viewport()->width() - 6)
                    return text;
            }
            return QString();
        };
        QCOMPARE(fits(form->brandList()), QString());
        QCOMPARE(fits(form->modelList()), QString());
        form->close();

        // A name longer than the screen is wide: the picker takes the work area's width.
        db->connection().execute("UPDATE devicename SET name = REPEAT('G', 100) WHERE id = 24");
        // Only models is refreshed here, since the renamed row is a model.
        desk->catalogues.models()->refresh();
        form->PopupAt(QPoint(0, 40), recorder(), 0);
        QCOMPARE(form->width(), area.width());
    }

    // The lists are drawn in readable colours: the palette's text on its base, and the
    // current row in the highlight, whether the list has the focus or not.
    void theListsAreReadable()
    {
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        // An active window is needed so that hasFocus reflects real focus, and with it the focused
        // drawing of the current row.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        select(form->brandList(), QStringLiteral("Nokia"));
        QVERIFY(form->brandList()->hasFocus());
        const int current = rowOf(form->brandList(), QStringLiteral("Nokia")).row();
        const int other = rowOf(form->brandList(), QStringLiteral("Samsung")).row();
        struct Case
        {
            const char* what;
            int row;
            double least;
        };
        // Plain rows as well as body text should be; the current row as a control's text.
        const Case focused[] = {{"focused, current row", current, 3.0},
                                {"focused, other row", other, 7.0}};
        // Each row is judged from a fresh grab of the viewport, taking the strongest stroke
        // against the row's fill.
        for (const Case& c : focused) {
            const double found = rowContrast(form->brandList(), c.row);
            QVERIFY2(found >= c.least, qPrintable(QStringLiteral("%1: %2").arg(c.what).arg(found)));
        }
        // Moving focus to the model list makes the brand list draw its current row without focus;
        // that case is held to 4.5 rather than 3.0.
        form->modelList()->setFocus();
        QVERIFY(!form->brandList()->hasFocus());
        const Case unfocused[] = {{"unfocused, current row", current, 4.5},
                                  {"unfocused, other row", other, 7.0}};
        for (const Case& c : unfocused) {
            const double found = rowContrast(form->brandList(), c.row);
            QVERIFY2(found >= c.least, qPrintable(QStringLiteral("%1: %2").arg(c.what).arg(found)));
        }
    }

    // Each delete button says what it deletes, on its face, in its hint and to assistive
    // technology.
    void theDeleteButtonsSayWhatTheyDelete()
    {
        struct Case
        {
            QToolButton* button;
            const char* text;
        };
        // Texts are UTF-8 literals converted below with fromUtf8.
        const Case cases[] = {{form->deleteTypeButton(), "Видалити тип"},
                              {form->deleteBrandButton(), "Видалити бренд"},
                              {form->deleteModelButton(), "Видалити модель"}};
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        // The types are shown so the type area, with its delete button, is laid out too.
        form->setTypesShown(true);
        for (const Case& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            QCOMPARE(c.button->text(), text);
            QVERIFY2(c.button->accessibleName().startsWith(text), c.text);
            // section(' ', 1) keeps what follows the first space: "Видалити тип" gives "тип", so
            // the hint must name the thing being deleted.
            QVERIFY2(c.button->toolTip().contains(text.section(u' ', 1)), c.text);
            // The whole text shows.
            QVERIFY2(c.button->width() >= c.button->sizeHint().width(), c.text);
        }
    }

    // Assistive technology finds the lists by their names, can put the focus into them and
    // reads their rows; Tab goes from list to list and leaves the rows as they are; the type
    // button says the type it holds.
    void theListsServeTheKeyboardAndAssistiveTechnology()
    {
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Nokia and group "6" leave exactly one model, 6350, which the expectations below rely on.
        select(form->brandList(), QStringLiteral("Nokia"));
        select(form->groupList(), QStringLiteral("6"));
        const struct
        {
            QTableView* list;
            const char* name;
            QStringList rows;
        } lists[] = {{form->brandList(), "Бренди", {"Alcatel", "Nokia", "Samsung"}},
                     {form->modelList(), "Моделі", {"6350"}}};
        for (const auto& l : lists) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(l.list);
            QVERIFY(node);
            QCOMPARE(node->text(QAccessible::Name), QString::fromUtf8(l.name));
            QCOMPARE(node->role(), QAccessible::List);
            QVERIFY2(node->state().focusable, l.name);
            // Every row must appear as a child, and each child's name must match the row's text in
            // the same order.
            QCOMPARE(node->childCount(), l.rows.size());
            for (int row = 0; row < l.rows.size(); ++row)
                QCOMPARE(node->child(row)->text(QAccessible::Name), l.rows[row]);
            // Focus goes elsewhere first, so the set-focus action has a visible effect to check.
            form->typeNameButton()->setFocus();
            QVERIFY(node->actionInterface());
            node->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
            QVERIFY2(l.list->hasFocus(), l.name);
            QVERIFY2(node->state().focused, l.name);
        }

        // Tab: brands, letters, models; the current rows stay.
        form->brandList()->setFocus();
        // Tab order runs brand list, group list, model list. The dataset checks after it show that
        // moving focus does not change the current brand or group.
        QTest::keyClick(form->brandList(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->groupList());
        QTest::keyClick(form->groupList(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->modelList());
        QCOMPARE(desk->catalogues.brands()->text(QStringLiteral("name")), QStringLiteral("Nokia"));
        QCOMPARE(desk->catalogues.modelGroups()->text(QStringLiteral("devicebrandgroup")),
                 QStringLiteral("6"));

        // The type button's accessible name carries the current type. Its description tells what a
        // press would do, switching between show and hide with the panel's state.
        QAccessibleInterface* type = QAccessible::queryAccessibleInterface(form->typeNameButton());
        QCOMPARE(form->typeNameButton()->text(), QStringLiteral("Телефон"));
        QCOMPARE(type->text(QAccessible::Name), QStringLiteral("Тип пристрою: Телефон"));
        QCOMPARE(type->text(QAccessible::Description), QStringLiteral("Показати типи пристроїв"));
        form->setTypesShown(true);
        select(form->typeList(), QStringLiteral("Планшет"));
        QCOMPARE(type->text(QAccessible::Name), QStringLiteral("Тип пристрою: Планшет"));
        QCOMPARE(type->text(QAccessible::Description), QStringLiteral("Сховати типи пристроїв"));
    }

    // Delete released in a list deletes its entry after the question; the model area's button
    // takes the group or the model by the list in focus.
    void deletesAskFirst()
    {
        form->PopupAt(QPoint(30, 40), recorder(), 0);
        select(form->brandList(), QStringLiteral("Nokia"));
        select(form->groupList(), QStringLiteral("L"));
        select(form->modelList(), QStringLiteral("Lumia"));
        // The first question is answered No: the model stays, and so does its group "L".
        questions->answer(MessageResult::No);
        // The question names the full path, type, brand and model, of what is deleted.
        QTest::keyRelease(form->modelList(), Qt::Key_Delete);
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(questions->asked()[0].text,
                 QStringLiteral("Видалити модель 'Телефон Nokia Lumia'?"));
        QCOMPARE(shown(form->groupList()), (QStringList{"1", "6", "L"}));

        questions->answer(MessageResult::Yes);
        // The model list still has focus from select, so the button deletes the model. Lumia was
        // the only "L" model, so group L disappears while the picker stays open.
        form->deleteModelButton()->click();
        QCOMPARE(questions->asked().size(), 2);
        QCOMPARE(shown(form->groupList()), (QStringList{"1", "6"}));
        QVERIFY(form->isVisible());

        // Focusing the group list makes the same button delete the whole group "6", leaving only
        // "1".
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
        // The window sits 60 pixels above the work area's bottom; with the field at y 10, the
        // picker has no room below it.
        window.setGeometry(area.left() + 10, area.bottom() - 60, 200, 40);
        auto* field = new QWidget(&window);
        field->setGeometry(5, 10, 150, 21);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        form->PopupUnder(field, recorder());
        const QPoint fieldTop = field->mapToGlobal(QPoint(0, 0));
        // Above means the picker's bottom edge meets the field's top: y is the field's global top
        // minus the picker's height.
        QCOMPARE(form->pos(), QPoint(fieldTop.x(), fieldTop.y() - form->height()));
        form->close();
        // Moved near the top of the work area, the picker opens below the field, at its
        // bottom-left corner.
        field->move(5, 0);
        window.move(area.left() + 10, area.top() + 10);
        form->PopupUnder(field, recorder());
        QCOMPARE(form->pos(), field->mapToGlobal(QPoint(0, field->height())));
    }
};

// Generates main, which runs every private slot in order, each wrapped in init and cleanup.
QTEST_MAIN(PhonesFormTest)
#include "phones_form_test.moc"
