// Saves pictures of the window kit for review: the message dialog in its three button sets
// (and with the ask box), and a sheet of the skin's buttons, tabs and icons, each at 100 % and
// 200 % scale.
//
//     mendora_screenshots <folder>

#include "locale/locales.h"
#include "locale/program_messages.h"
#include "support/widget_snapshot.h"
#include "ui/custom_tab_control.h"
#include "ui/date_form.h"
#include "ui/image_tab.h"
#include "ui/message_dialog.h"
#include "ui/skin_artwork.h"
#include "ui/skin_button.h"
#include "ui/skin_image.h"
#include "ui/skin_palette.h"
#include "ui/tab_strip.h"
#include "ui/window_chrome.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTextStream>

using namespace mendora;

namespace {

// The kit's windows are shown only while their picture is taken.
bool save(QWidget& widget, const QString& folder, const QString& name)
{
    widget.show();
    // Takes the pictures under one base name in the given folder and passes on whether that
    // worked; main decides what a failure means.
    const bool saved = test::SaveWidgetSnapshots(widget, folder, name);
    widget.hide();
    return saved;
}

// Every image of the skin on one sheet.
class SkinSheet : public QWidget
{
public:
    SkinSheet()
    {
        // At 420 by 250 the sheet holds the title strip, which runs from x 8 to 412, and the icon
        // rows below it.
        resize(420, 250);
        QList<QWidget*> places;
        const QStringList captions{QStringLiteral("Прийняти"), QStringLiteral("Ремонтувати"),
                                   QStringLiteral("Завершити")};
        // Three caption buttons side by side at x = 12 + 100 * i, so 12, 112 and 212. Each is 96
        // wide, which leaves four pixels between them, and the login button at 312 keeps the same
        // step.
        for (int i = 0; i < captions.size(); ++i) {
            QWidget* place = SkinButtonPlaceholder(this, captions[i]);
            place->setGeometry(12 + 100 * i, 12, 96, 23);
            places << place;
        }
        QWidget* login = SkinButtonPlaceholder(this, QStringLiteral("Вхід"));
        login->setGeometry(312, 12, 88, 23);
        // The arrow has an empty caption because it is made in SkinImageStyle below and drawn from
        // a single image.
        QWidget* arrow = SkinButtonPlaceholder(this, QString());
        arrow->setGeometry(12, 44, 14, 23);
        // The second argument is the slot in m_buttons where the new buttons start. The values 0,
        // 3 and 4 follow on from one another, so the command buttons take m_buttons[0] to [2], the
        // login button [3] and the arrow [4].
        CreateSkinButtons(places, 0, SkinCaptionStyle, CommandButtonColors,
                          &skin::CommandButtonImages(), m_buttons);
        CreateSkinButtons({login}, 3, SkinCaptionStyle, LoginButtonColors,
                          &skin::LoginButtonImages(), m_buttons);
        CreateSkinButtons({arrow}, 4, SkinImageStyle, CommandButtonColors,
                          &skin::DropDownButtonImages(), m_buttons);
        // m_buttons[1] is the 'Ремонтувати' button; disabling it puts the disabled look on the
        // sheet beside the enabled ones.
        m_buttons[1]->setEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xEE, 0xF2, 0xFB));
        // The blue band covers the top 76 pixels, behind both button rows (y 12 to 35 and 44 to
        // 67), so the buttons sit on blue as in KitWindow's button row.
        p.fillRect(QRect(0, 0, width(), 76), skin::WindowBlue);
        // Pressed look, painted straight from the images.
        const TSkinImageList& buttons = skin::CommandButtonImages();
        // Images 3, 4 and 5 form a left cap, a stretched middle and a right cap: 6 + 84 + 6 = 96
        // pixels from x 40 to 136, the width of the live caption buttons.
        buttons.draw(p, QRect(40, 44, 6, 23), 3);
        buttons.draw(p, QRect(46, 44, 84, 23), 4);
        buttons.draw(p, QRect(130, 44, 6, 23), 5);
        p.setFont(skin::ButtonFont());
        p.setPen(CommandButtonColors.Pressed);
        // The caption is centred over the whole 96-pixel run, not over the middle image alone.
        p.drawText(QRect(40, 44, 96, 23), Qt::AlignCenter, QStringLiteral("Натиснута"));

        // The loop below indexes states by icon number, so skin::TabIconCount must not exceed
        // these eight captions.
        const QStringList states{QStringLiteral("Всі"),       QStringLiteral("Прийняті"),
                                 QStringLiteral("В ремонті"), QStringLiteral("Завершені"),
                                 QStringLiteral("Видані"),    QStringLiteral("Гарантійні"),
                                 QStringLiteral("Борг"),      QStringLiteral("Термінові")};
        p.setFont(skin::CaptionFont());
        int x = 8;
        for (int icon = 0; icon < skin::TabIconCount; ++icon) {
            // Only tab 2 is drawn with the active images and text colour, so both looks appear on
            // one sheet.
            const bool active = icon == 2;
            const TSkinImageList& tabs =
                active ? skin::ActiveTabImages() : skin::InactiveTabImages();
            // Each tab is as wide as its caption plus 16 pixels, which leaves room for the two
            // 7-pixel caps.
            const int w = QFontMetrics(p.font()).horizontalAdvance(states[icon]) + 16;
            // Tabs 0 to 3 go on the row at y 90 and the rest on the row at y 120; x returns to 8
            // when tab 4 starts the second row.
            const int row = icon < 4 ? 90 : 120;
            if (icon == 4)
                x = 8;
            // Every tab icon owns three images: left at icon * 3, middle at icon * 3 + 1 and right
            // at icon * 3 + 2. For icon 2 these are 6, 7 and 8, with the middle stretched to w -
            // 14.
            tabs.draw(p, QRect(x, row, 7, 22), icon * 3);
            tabs.draw(p, QRect(x + 7, row, w - 14, 22), icon * 3 + 1);
            tabs.draw(p, QRect(x + w - 7, row, 7, 22), icon * 3 + 2);
            p.setPen(active ? skin::ActiveTabText : skin::InactiveCustomTabText);
            p.drawText(QRect(x, row + 2, w, 20), Qt::AlignCenter, states[icon]);
            x += w + 2;
        }
        // A 3-pixel blue line under the tab rows, like the line KitWindow puts under its state
        // tabs.
        p.fillRect(QRect(0, 142, width(), 3), skin::WindowBlue);

        const TSkinImageList& title = skin::TitleStripImages();
        // Caps of 4 pixels at x 8 and 408 with a 396-pixel middle make a strip 404 pixels wide.
        title.draw(p, QRect(8, 156, 4, 22), skin::TitleLeft);
        title.draw(p, QRect(12, 156, 396, 22), skin::TitleMiddle);
        title.draw(p, QRect(408, 156, 4, 22), skin::TitleRight);
        title.draw(p, QPoint(13, 159), skin::TitleIcon);
        // The four title buttons start at 408 - 84 = 324 and step 21 pixels to 345, 366 and 387,
        // so four steps end at x 408, where the right cap begins.
        int cx = 408 - 4 * 21;
        for (const int image :
             {skin::TitleMinimise, skin::TitleMaximise, skin::TitleRestore, skin::TitleClose}) {
            title.draw(p, QPoint(cx, 156), image);
            cx += 21;
        }
        p.setPen(skin::TitleText);
        // The title text starts at x 34, to the right of the icon drawn at x 13.
        p.drawText(QRect(34, 156, 200, 22), Qt::AlignVCenter, QStringLiteral("Mendora"));

        // Every image of the state and flag lists is drawn, whatever their count, 22 pixels apart
        // on the rows at y 192 and 218.
        for (int i = 0; i < skin::StateIcons().count(); ++i)
            skin::StateIcons().draw(p, QPoint(12 + 22 * i, 192), i);
        for (int i = 0; i < skin::FlagIcons().count(); ++i)
            skin::FlagIcons().draw(p, QPoint(12 + 22 * i, 218), i);
        // The current row of the order list with a flag and a state icon side by side.
        p.fillRect(QRect(200, 188, 200, 24), skin::CurrentRow);
        skin::FlagIcons().draw(p, QPoint(210, 192), skin::FlagNewCost);
        skin::StateIcons().draw(p, QPoint(228, 192), skin::StateCompleted);
        p.setPen(Qt::white);
        p.setFont(skin::MessageFont());
        p.drawText(QRect(252, 188, 150, 24), Qt::AlignVCenter, QStringLiteral("Samsung A52"));
    }

private:
    QList<TSkinButton*> m_buttons;
};

// A skinned window as the main window will use the kit: title strip, page tabs, the state
// tabs of the order list and a row of order buttons.
class KitWindow : public QWidget
{
public:
    KitWindow()
    {
        setWindowTitle(QStringLiteral("Mendora"));
        resize(640, 300);
        auto* chrome =
            new TWindowChrome(this, {WindowMove::System, WindowSnap::Windows, true, true});
        Q_UNUSED(chrome);

        // The pages begin at y 52, just under the page strip, which runs from y 28 to 50.
        auto* pages = new QStackedWidget(this);
        pages->setGeometry(4, 52, 632, 244);
        // The strip switches the stacked widget it is given. As the strip tests check, the first
        // tab added starts active and shows page 0.
        auto* strip = new TTabStrip(pages, this);
        strip->setGeometry(6, 28, 400, 22);
        auto* list = new QWidget;
        list->setAutoFillBackground(true);
        // This palette copy is reused: first it gives the list page its light background, and
        // later, with its Window colour changed, it colours the line and the button row.
        QPalette palette = list->palette();
        palette.setColor(QPalette::Window, QColor(0xF4, 0xF7, 0xFE));
        list->setPalette(palette);
        strip->addTab(101, QStringLiteral("База даних"), list);
        strip->addTab(102, QStringLiteral("Телефон"), new QWidget);

        auto* statePanel = new QWidget(list);
        statePanel->setGeometry(6, 8, 620, 22);
        const QStringList states{QStringLiteral("Всі"),       QStringLiteral("Прийняті"),
                                 QStringLiteral("В ремонті"), QStringLiteral("Завершені"),
                                 QStringLiteral("Борг"),      QStringLiteral("Видані")};
        int x = 0;
        for (int i = 0; i < states.size(); ++i) {
            auto* tab = new TImageTab(states[i], statePanel);
            // The object names StateTab0 to StateTab5 put the tabs in the order of states, because
            // the tab control orders the tabs it finds by name, as the flag-tab test shows.
            tab->setObjectName(QStringLiteral("StateTab%1").arg(i));
            tab->setCaptionColor(skin::InactiveCustomTabText);
            tab->setGeometry(x, 0, tab->sizeHint().width(), 22);
            x += tab->width() + 1;
        }
        // The control is built after the tabs exist, as in the tests, where it is built over a
        // panel that already holds its tabs.
        auto* tabs =
            new TCustomTabControl(statePanel, &skin::ActiveTabImages(), &skin::InactiveTabImages());
        // Tabs start with the icon of their own index. Here 'Борг' at 4 takes icon 6 and 'Видані'
        // at 5 takes icon 4, the icons the skin sheet shows under those captions.
        tabs->setIcon(4, 6);
        tabs->setIcon(5, 4);
        // 'В ремонті' is made current, just as tab 2 is active on the skin sheet.
        tabs->setCurrentIndex(2);
        auto* line = new QWidget(list);
        // The line lies at y 30, right under the 22-pixel state tabs that start at y 8.
        line->setGeometry(0, 30, 632, 3);
        line->setAutoFillBackground(true);
        palette.setColor(QPalette::Window, skin::WindowBlue);
        line->setPalette(palette);

        auto* buttonRow = new QWidget(list);
        // The button row fills the bottom 44 pixels of the 244-pixel page, from y 200.
        buttonRow->setGeometry(0, 200, 632, 44);
        buttonRow->setAutoFillBackground(true);
        buttonRow->setPalette(palette);
        QList<QWidget*> places;
        int left = 8;
        for (const QString& caption : {QStringLiteral("Прийняти"), QStringLiteral("Ремонтувати"),
                                       QStringLiteral("Завершити"), QStringLiteral("Видати")}) {
            // The buttons are 100 wide and 104 apart, at x 8, 112, 216 and 320.
            QWidget* place = SkinButtonPlaceholder(buttonRow, caption);
            place->setGeometry(left, 10, 100, 23);
            places << place;
            left += 104;
        }
        CreateSkinButtons(places, 0, SkinCaptionStyle, CommandButtonColors,
                          &skin::CommandButtonImages(), m_buttons);
        // The last button, 'Видати', is shown disabled.
        m_buttons[3]->setEnabled(false);
    }

private:
    QList<TSkinButton*> m_buttons;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Exit code 2 marks a usage error, 1 a picture that failed to save and 0 success.
    if (argc < 2) {
        QTextStream(stderr) << "usage: mendora_screenshots <folder>" << Qt::endl;
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also makes any missing parent folders; its result is not checked here.
    QDir().mkpath(folder);
    Locales().SetLanguageQuiet(1058);
    // The messages are registered before the shot list below asks for the translation of
    // NotEnoughRights.
    RegisterProgramMessages(Locales());

    // One dialog serves every shot, and Prepare loads each question into it in turn.
    TMessageDlgForm dialog;
    struct Shot
    {
        QString name;
        Question question;
    };
    // Each question gives its text, kind and buttons. The ask-box shot also leaves the fourth
    // field empty and sets askText.
    const QList<Shot> shots{
        {QStringLiteral("message_yes_no"),
         {QStringLiteral("Прийняти новий телефон?"), MessageKind::Confirmation, YesNoButtons}},
        {QStringLiteral("message_ok"),
         {Locales().TranslateMessage(messages::NotEnoughRights), MessageKind::Warning, OkButton}},
        {QStringLiteral("message_ok_cancel"),
         {QStringLiteral("Є повідомлення в процесі відправки. \nПерервати відправку та вийти з "
                         "програми?"),
          MessageKind::Warning, OkCancelButtons}},
        {QStringLiteral("message_ask_box"),
         {QStringLiteral("Документ не заповнено до кінця. Все одно надрукувати?"),
          MessageKind::Confirmation,
          YesNoButtons,
          {},
          QStringLiteral("Більше не питати")}},
    };
    bool ok = true;
    for (const Shot& shot : shots) {
        dialog.Prepare(shot.question);
        // Show the ask box ticked, the state a reviewer cannot see otherwise.
        dialog.AskCheckBox()->setChecked(!shot.question.askText.isEmpty());
        // save comes first in the && so every picture is still taken after one fails; ok && save
        // would skip the rest.
        ok = save(dialog, folder, shot.name) && ok;
    }
    KitWindow window;
    ok = save(window, folder, QStringLiteral("kit_window")) && ok;
    TDateForm calendar;
    // As a Ukrainian desk shows it, whatever the locale of the machine taking the picture.
    calendar.calendar()->setLocale(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    // A fixed date keeps the calendar picture the same from run to run.
    calendar.calendar()->setSelectedDate(QDate(2024, 3, 15));
    ok = save(calendar, folder, QStringLiteral("date_form")) && ok;
    SkinSheet sheet;
    ok = save(sheet, folder, QStringLiteral("skin_sheet")) && ok;
    return ok ? 0 : 1;
}
