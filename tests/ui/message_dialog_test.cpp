/*
 * Checks the skinned message dialog end to end: its layout for one-line, wide, tall and asking
 * texts, its titles and button sets for each message kind, the answers given by mouse, keys and
 * letters, and the ask box's state across showings. Layout tests call Prepare alone and read the
 * geometry without showing anything. Tests that need the modal loop first queue their actions with
 * whenShown, then call ShowMessageDialog or ask, which block until a button, a key or the fallback
 * done(-1) ends the loop. TPlatformQuestions is checked through QMessageBox against the same
 * captions and answers.
 */
#include "locale/locales.h"
#include "support/type_letter.h"
#include "ui/message_dialog.h"
#include "ui/message_text.h"
#include "ui/skin_button.h"
#include "ui/skin_image.h"
#include "ui/window_chrome.h"

#include <functional>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace mendora;

namespace {

using test::typeLetter;

// Runs `step` once the dialog's modal loop is running. A step that fails or leaves the
// dialog open ends the loop, so that a fault shows as a failure rather than a hang.
void whenShown(TMessageDlgForm& dialog, std::function<void()> step)
{
    // The zero timer fires on the first pass of the event loop, which is the dialog's modal loop
    // once ShowMessageDialog or ask has opened it. With the dialog as context, Qt drops the call
    // if the dialog is destroyed first. The step is copied into the lambda, while the dialog is
    // held by reference.
    QTimer::singleShot(0, &dialog, [&dialog, step] {
        if (dialog.isVisible())
            step();
        // Also reached when a QCOMPARE inside the step fails and returns early. done(-1) leaves -1
        // as the dialog's result, which the answers test reads as "no key answered".
        if (dialog.isVisible())
            dialog.done(-1);
    });
}

// Collects the geometry of the visible buttons' placeholders in the order buttons() gives them.
// Hidden buttons of unused places are skipped, so a one-button set yields one rect.
QList<QRect> shownButtons(const TMessageDlgForm& dialog)
{
    QList<QRect> rects;
    for (TSkinButton* button : dialog.buttons()) {
        if (button->isVisible())
            rects << button->placeholder()->geometry();
    }
    return rects;
}

// Short enough to fit on one line, which the designed-size test relies on.
const QString OneLine = QStringLiteral("Прийняти новий телефон?");

} // namespace

class MessageDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before every test function. Each test therefore starts in the language the
    // expected captions below are written in, even after aLanguageSwitchShowsAtTheNextMessage has
    // switched it.
    void init() { Locales().SetLanguageQuiet(1058); }

    void oneLineKeepsTheDesignedSize_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QList<int>>("lefts");
        // The pair of 88-wide buttons sits side by side at 52 and 140, spanning 52 to 228 with its
        // middle at 140. A lone OK centred on that middle lands at 140 - 44 = 96.
        QTest::newRow("Yes No") << int(YesNoButtons) << QList<int>{52, 140};
        QTest::newRow("OK") << int(OkButton) << QList<int>{96};
        QTest::newRow("OK Cancel") << int(OkCancelButtons) << QList<int>{52, 140};
    }

    void oneLineKeepsTheDesignedSize()
    {
        QFETCH(int, buttons);
        QFETCH(QList<int>, lefts);
        TMessageDlgForm dialog;
        // At 640 the one-line text never wraps, so the width stays at the designed 285.
        dialog.setTextWidthLimit(640);
        dialog.Prepare({OneLine, MessageKind::Confirmation, MessageButtons(buttons)});
        QCOMPARE(dialog.size(), QSize(285, 133));
        const QList<QRect> rects = shownButtons(dialog);
        QCOMPARE(rects.size(), lefts.size());
        for (int i = 0; i < rects.size(); ++i)
            QCOMPARE(rects[i], QRect(lefts[i], 97, 88, 23));
        // The text is centred in the designed width.
        const QSize text = MeasureWrappedText(dialog.messageText()->font(), OneLine, 640);
        // For a 150 by 13 text this gives x = (285 - 170) / 2 + 10 = 67 and y = (65 - 13) / 2 + 26
        // = 52. That is the rect 67, 52, 170, 13 of the layout test's OneLineYesNo case.
        QCOMPARE(dialog.messageText()->geometry(),
                 QRect((285 - text.width() - 20) / 2 + 10, (65 - text.height()) / 2 + 26,
                       text.width() + 20, text.height()));
        // isVisibleTo answers even though the dialog itself is never shown here. Without an ask
        // text the box stays hidden.
        QVERIFY(!dialog.AskCheckBox()->isVisibleTo(&dialog));
    }

    void aWideTextWrapsAtHalfTheScreen()
    {
        TMessageDlgForm dialog;
        // The long text wraps at the 400 limit, and the dialog widens to the text plus 10 on each
        // side, 420.
        dialog.setTextWidthLimit(400);
        const QString text =
            QStringLiteral("Є повідомлення в процесі відправки. Перервати відправку та вийти з "
                           "програми? Усі неотримані повідомлення залишаться в черзі.");
        dialog.Prepare({text, MessageKind::Warning, OkCancelButtons});
        QCOMPARE(dialog.width(), 420);
        QCOMPARE(dialog.messageText()->x(), 10);
        const QSize measured = MeasureWrappedText(dialog.messageText()->font(), text, 400);
        // The wrapped width equals the limit and the height exceeds one line, which shows the text
        // really wrapped.
        QCOMPARE(measured.width(), 400);
        QVERIFY(measured.height() > QFontMetrics(dialog.messageText()->font()).height());
        // The buttons recentre in the wider client: (420 - 176 - 4) / 2 = 120.
        QCOMPARE(shownButtons(dialog).at(0).x(), (420 - 176 - 4) / 2);
    }

    void aTallTextPushesTheButtonsDown()
    {
        TMessageDlgForm dialog;
        dialog.setTextWidthLimit(640);
        // Seven lines are taller than the 65-pixel text area. The text therefore starts right
        // under the title at 26 instead of being centred in that area.
        const QString text = QStringLiteral("Рядок\nРядок\nРядок\nРядок\nРядок\nРядок\nРядок");
        dialog.Prepare({text, MessageKind::Information, OkButton});
        const QRect message = dialog.messageText()->geometry();
        QVERIFY(message.height() > 65);
        QCOMPARE(message.y(), 26);
        const QRect button = shownButtons(dialog).at(0);
        // The buttons follow the text with a 4-pixel gap. The client ends 36 below their top: 23
        // for the button and 13 below it.
        QCOMPARE(button.y(), message.y() + message.height() + 4);
        QCOMPARE(dialog.height(), button.y() + 36);
    }

    void theAskBoxSitsBetweenTextAndButtons()
    {
        TMessageDlgForm dialog;
        dialog.setTextWidthLimit(640);
        // The fourth field is the title, left empty so the kind's own title is used; the fifth is
        // the ask box caption.
        dialog.Prepare({OneLine,
                        MessageKind::Confirmation,
                        YesNoButtons,
                        {},
                        QStringLiteral("Більше не питати")});
        QCheckBox* ask = dialog.AskCheckBox();
        QVERIFY(ask->isVisibleTo(&dialog));
        QCOMPARE(ask->text(), QStringLiteral("Більше не питати"));
        const QRect message = dialog.messageText()->geometry();
        // The ask box takes the place 4 pixels under the text that the buttons would take without
        // it.
        QCOMPARE(ask->y(), message.y() + message.height() + 4);
        // Centred: as much room on the left as on the right, give or take the rounding.
        const int right = dialog.width() - (ask->x() + ask->width());
        QVERIFY(qAbs(ask->x() - right) <= 1);
        // The buttons go 4 pixels under the box, but never above the designed 97. In the layout
        // test's AskBoxUnderTheText case the box sits at 52 + 13 + 4 = 69, and 69 + 17 + 4 = 90 is
        // lifted to 97.
        const int buttonsTop = qMax(ask->y() + ask->height() + 4, 97);
        QCOMPARE(shownButtons(dialog).at(0).y(), buttonsTop);
    }

    void titles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // The kinds 0 to 3 are cast straight to MessageKind. An empty title takes the kind's
        // translated name, while a given title replaces it whatever the kind.
        QTest::newRow("warning") << 0 << QString() << QStringLiteral("Попередження");
        QTest::newRow("error") << 1 << QString() << QStringLiteral("Помилка");
        QTest::newRow("information") << 2 << QString() << QStringLiteral("Інформація");
        QTest::newRow("confirmation") << 3 << QString() << QStringLiteral("Підтвердження");
        QTest::newRow("own title") << 1 << QStringLiteral("Склад") << QStringLiteral("Склад");
    }

    void titles()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        TMessageDlgForm dialog;
        dialog.Prepare({OneLine, MessageKind(kind), OkButton, title});
        // Both the window title and the skinned title strip's label must show it.
        QCOMPARE(dialog.windowTitle(), expected);
        QCOMPARE(dialog.titleStrip()->titleLabel()->text(), expected);
    }

    void buttonSets_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("results");
        // The results are the values the dialog answers with: 6 and 7 for Так and Ні, 1 and 2 for
        // Ок and Скасувати.
        QTest::newRow("Yes No") << int(YesNoButtons)
                                << QStringList{QStringLiteral("Так"), QStringLiteral("Ні")}
                                << QList<int>{6, 7};
        QTest::newRow("OK") << int(OkButton) << QStringList{QStringLiteral("Ок")} << QList<int>{1};
        QTest::newRow("OK Cancel")
            << int(OkCancelButtons)
            << QStringList{QStringLiteral("Ок"), QStringLiteral("Скасувати")} << QList<int>{1, 2};
        // Only two places: the first two kinds in the fixed order.
        QTest::newRow("Yes No Cancel")
            << int(YesNoButtons | MessageButton::Cancel)
            << QStringList{QStringLiteral("Так"), QStringLiteral("Ні")} << QList<int>{6, 7};
    }

    void buttonSets()
    {
        QFETCH(int, buttons);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, results);
        TMessageDlgForm dialog;
        dialog.Prepare({OneLine, MessageKind::Confirmation, MessageButtons(buttons)});
        QStringList shownCaptions;
        QList<int> shownResults;
        // buttons() lists every place, shown or not, in their fixed order, so the hidden ones are
        // filtered out here.
        for (TSkinButton* button : dialog.buttons()) {
            if (button->isVisible()) {
                shownCaptions << button->text();
                shownResults << button->result();
            }
        }
        QCOMPARE(shownCaptions, captions);
        QCOMPARE(shownResults, results);
    }

    void answers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        // Each row names an action that the step in answers performs inside the running dialog.
        // The result is the expected dialog.result(), and -1 means no button answered.
        QTest::newRow("Yes by mouse") << int(YesNoButtons) << "click 0" << 6;
        QTest::newRow("No by mouse") << int(YesNoButtons) << "click 1" << 7;
        QTest::newRow("OK by mouse") << int(OkButton) << "click 0" << 1;
        QTest::newRow("Cancel by mouse") << int(OkCancelButtons) << "click 1" << 2;
        QTest::newRow("first button by Enter") << int(YesNoButtons) << "enter" << 6;
        // Escape and the title strip's close image both give 2, the Cancel result, even with OK
        // alone, where no Cancel button is shown.
        QTest::newRow("Escape") << int(YesNoButtons) << "escape" << 2;
        QTest::newRow("close image") << int(YesNoButtons) << "close" << 2;
        QTest::newRow("close image on OK") << int(OkButton) << "close" << 2;
        // The underlined first letters, alone or with Alt.
        QTest::newRow("No by its letter") << int(YesNoButtons) << "letter Н" << 7;
        QTest::newRow("Yes by its letter") << int(YesNoButtons) << "letter Т" << 6;
        QTest::newRow("No by Alt and its letter") << int(YesNoButtons) << "alt Н" << 7;
        QTest::newRow("OK by its letter") << int(OkButton) << "letter О" << 1;
        QTest::newRow("Cancel by its letter") << int(OkCancelButtons) << "letter С" << 2;
        // Ж is no button's first letter, so the dialog stays open until whenShown's fallback ends
        // it with -1.
        QTest::newRow("a letter of no button") << int(YesNoButtons) << "letter Ж" << -1;
        QTest::newRow("No by Tab and Enter") << int(YesNoButtons) << "tab enter" << 7;
    }

    void answers()
    {
        QFETCH(int, buttons);
        QFETCH(QString, action);
        QFETCH(int, result);
        TMessageDlgForm dialog;
        whenShown(dialog, [&dialog, action] {
            if (action.startsWith(QStringLiteral("click"))) {
                // The place is the action's last character, so only places 0 to 9 can be named.
                const int place = action.back().digitValue();
                QTest::mouseClick(dialog.buttons()[place]->panel(), Qt::LeftButton);
            } else if (action == QStringLiteral("enter")) {
                // The first button holds the focus on showing, so Return here answers with it.
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            } else if (action == QStringLiteral("escape")) {
                // Escape is sent to the first button's panel rather than to the dialog, so the
                // dialog must act on an Escape that reaches it from a child.
                QTest::keyClick(dialog.buttons()[0]->panel(), Qt::Key_Escape);
            } else if (action.startsWith(QStringLiteral("letter"))) {
                typeLetter(dialog.focusWidget(), action.back());
            } else if (action.startsWith(QStringLiteral("alt"))) {
                typeLetter(dialog.focusWidget(), action.back(), Qt::AltModifier);
            } else if (action == QStringLiteral("tab enter")) {
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
                // After Tab the focus is on the second button, so Return answers No, 7.
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            } else {
                // Any other action, as in the two close rows, clicks the close image in the title
                // strip.
                QTest::mouseClick(dialog.titleStrip()->closeImage(), Qt::LeftButton);
            }
        });
        // Blocks in the modal loop until the queued step or the fallback closes the dialog.
        const MessageResult answer =
            dialog.ShowMessageDialog(OneLine, MessageKind::Confirmation, MessageButtons(buttons));
        // -1: the key answered nothing, so the test closed the dialog (which reads as Cancel).
        QCOMPARE(int(answer), result < 0 ? int(MessageResult::Cancel) : result);
        // The raw result keeps -1, even though the returned answer maps it to Cancel.
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }

    // Enter on the ask box answers with the first button and leaves the tick as it was; the
    // captions show their underlined letters in every language.
    void enterOnTheAskBoxAnswersWithTheFirstButton()
    {
        TMessageDlgForm dialog;
        whenShown(dialog, [&dialog] {
            // Space ticks the box. Return on the box must then leave the tick and answer with the
            // first button, Yes.
            dialog.AskCheckBox()->setFocus();
            QTest::keyClick(dialog.AskCheckBox(), Qt::Key_Space);
            QTest::keyClick(dialog.AskCheckBox(), Qt::Key_Return);
        });
        const MessageResult answer =
            dialog.ShowMessageDialog(OneLine, MessageKind::Confirmation, YesNoButtons, {},
                                     QStringLiteral("Більше не питати"));
        QCOMPARE(answer, MessageResult::Yes);
        QVERIFY(dialog.AskCheckBox()->isChecked());
        // The second button's access key comes from its caption's first letter, and its hint names
        // the key with Alt.
        QCOMPARE(dialog.buttons()[1]->accessKey(), QChar(u'Н'));
        QVERIFY(dialog.buttons()[1]->hint().contains(QStringLiteral("Alt+Н")));
    }

    // The dialog never sets or clears the ask box: the user's tick stays for the next time.
    void theAskBoxKeepsItsState()
    {
        TMessageDlgForm dialog;
        // TMessageDialogQuestions asks through this one dialog, so all three questions share the
        // same ask box and its tick.
        TMessageDialogQuestions questions(dialog);
        const QString askText = QStringLiteral("Більше не питати");
        whenShown(dialog, [&dialog] {
            // Ticks the box, then answers Yes.
            QTest::mouseClick(dialog.AskCheckBox(), Qt::LeftButton);
            QTest::mouseClick(dialog.buttons()[0]->panel(), Qt::LeftButton);
        });
        QCOMPARE(questions.ask(OneLine, MessageKind::Confirmation, YesNoButtons, {}, askText),
                 MessageResult::Yes);
        QVERIFY(questions.askBoxChecked());

        whenShown(dialog, [&dialog] {
            // A question without an ask text hides the box, but the dialog leaves its tick alone.
            QVERIFY(!dialog.AskCheckBox()->isVisible());
            QTest::mouseClick(dialog.buttons()[0]->panel(), Qt::LeftButton);
        });
        questions.ask(OneLine, MessageKind::Information, OkButton);

        whenShown(dialog, [&dialog] {
            // The next asking question shows the box again, still ticked. The tick stays after No
            // is answered.
            QVERIFY(dialog.AskCheckBox()->isVisible());
            QVERIFY(dialog.AskCheckBox()->isChecked());
            QTest::mouseClick(dialog.buttons()[1]->panel(), Qt::LeftButton);
        });
        QCOMPARE(questions.ask(OneLine, MessageKind::Confirmation, YesNoButtons, {}, askText),
                 MessageResult::No);
        QVERIFY(questions.askBoxChecked());
    }

    // Titles and captions are translated at every showing, so a language switch shows at the
    // next message.
    void aLanguageSwitchShowsAtTheNextMessage()
    {
        // Loads the translations from the path in MENDORA_LOCALE_FILE; a failed load stops the
        // test here.
        QVERIFY(Locales().LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)));
        TMessageDlgForm dialog;
        Locales().SetLanguage(1033);
        dialog.Prepare({OneLine, MessageKind::Warning, YesNoButtons});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Warning"));
        QCOMPARE(dialog.buttons()[0]->text(), QStringLiteral("Yes"));
        QCOMPARE(dialog.buttons()[1]->text(), QStringLiteral("No"));
        Locales().SetLanguage(1049);
        // The same dialog, prepared again, picks up the new language, so nothing is kept from the
        // first preparation.
        dialog.Prepare({OneLine, MessageKind::Warning, OkButton});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Предупреждение"));
        // Sets the language back for whatever runs after this test.
        Locales().SetLanguage(1058);
    }

    // The windows that use the platform's message box get the same captions and answers.
    void thePlatformMessageBoxAnswers()
    {
        // TPlatformQuestions asks through QMessageBox, so the step finds the box as the active
        // modal widget.
        TPlatformQuestions questions;
        QStringList captions;
        QString title;
        // Without a context object, the lambda runs on the first loop pass, which is the box's
        // modal loop started by ask below.
        QTimer::singleShot(0, [&captions, &title] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            QAbstractButton* no = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                captions << button->text();
                if (button->text() == QStringLiteral("Ні"))
                    no = button;
            }
            QVERIFY(box->checkBox());
            // A tick set in the box's checkbox must come back through askBoxChecked after the box
            // closes.
            box->checkBox()->setChecked(true);
            // If no Ні button is found, the box is rejected, so the loop ends and the comparison
            // of the answer fails rather than hanging.
            if (no)
                no->click();
            else
                box->reject();
        });
        const MessageResult answer = questions.ask(OneLine, MessageKind::Confirmation, YesNoButtons,
                                                   {}, QStringLiteral("Більше не питати"));
        QCOMPARE(answer, MessageResult::No);
        QCOMPARE(title, QStringLiteral("Підтвердження"));
        // Sorted because QMessageBox lays out its buttons in an order set by the platform's style,
        // not by the order they were added.
        captions.sort();
        QCOMPARE(captions, (QStringList{QStringLiteral("Ні"), QStringLiteral("Так")}));
        QVERIFY(questions.askBoxChecked());
    }

    void theCloseImageStaysAtTheRightEnd()
    {
        TMessageDlgForm dialog;
        dialog.setTextWidthLimit(400);
        for (const QString& text : {OneLine, QString(QStringLiteral("слово ")).repeated(60)}) {
            dialog.Prepare({text, MessageKind::Information, OkButton});
            TSkinImage* close = dialog.titleStrip()->closeImage();
            // The close image keeps 1 pixel from the right edge both at the designed width and
            // when the 60-word text widens the window.
            QCOMPARE(close->x(), dialog.width() - close->width() - 1);
        }
    }

    // A question opens over the middle of the window that asks: the active tool window rather
    // than the main window set for the skinned dialog (here hidden elsewhere, as the login
    // window is after a login), the parent of the platform's box.
    void questionsOpenCentredOnTheAskingWindow_data()
    {
        // Runs once with the skinned dialog and once with QMessageBox.
        QTest::addColumn<bool>("platform");
        QTest::newRow("skinned dialog") << false;
        QTest::newRow("platform box") << true;
    }

    void questionsOpenCentredOnTheAskingWindow()
    {
        QFETCH(bool, platform);
        QWidget hiddenMain;
        // The main window set for the skinned dialog is never shown and lies away from the asking
        // window, so centring on it would fail the check.
        hiddenMain.setGeometry(600, 500, 300, 200);
        QWidget asking;
        asking.setGeometry(40, 60, 700, 500);
        asking.show();
        asking.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&asking));
        QPoint shownCentre;
        // Reads the frame centre of whichever modal window is up and closes it with done(0).
        // QMessageBox is a QDialog too, so both paths end here.
        const auto measure = [&shownCentre] {
            QWidget* shown = QApplication::activeModalWidget();
            QVERIFY(shown);
            shownCentre = shown->frameGeometry().center();
            if (auto* dialog = qobject_cast<QDialog*>(shown))
                dialog->done(0);
        };
        TMessageDlgForm dialog;
        if (platform) {
            TPlatformQuestions questions(&asking);
            // The timer is queued before ask, whose modal loop then runs it.
            QTimer::singleShot(10, measure);
            questions.ask(OneLine, MessageKind::Confirmation, YesNoButtons);
        } else {
            dialog.setMainWindow(&hiddenMain);
            QTimer::singleShot(10, measure);
            dialog.ShowMessageDialog(OneLine, MessageKind::Confirmation, YesNoButtons);
        }
        // A total difference of at most 2 pixels allows for rounding when sizes are halved.
        const QPoint off = shownCentre - asking.frameGeometry().center();
        QVERIFY2(off.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2 off the middle").arg(off.x()).arg(off.y())));
    }

    void theInitialFocusIsOnTheFirstButton()
    {
        TMessageDlgForm dialog;
        whenShown(dialog, [&dialog] {
            // The first button's panel, not the button object, takes the focus. done(1) then ends
            // the loop.
            QCOMPARE(dialog.focusWidget(), dialog.buttons()[0]->panel());
            dialog.done(1);
        });
        dialog.ShowMessageDialog(OneLine, MessageKind::Information, OkButton);
    }
};

QTEST_MAIN(MessageDialogTest)
#include "message_dialog_test.moc"
