// Saves pictures of the SMS windows for review, in each language of the locale file, at
// 100 % and 200 % scale.
//
//     mendora_sms_screenshots <folder>

#include "data/connection.h"
#include "locale/locales.h"
#include "sms/send_sms_form.h"
#include "sms/sms_module.h"
#include "sms/sms_settings_form.h"
#include "support/review_languages.h"
#include "support/widget_snapshot.h"
#include "ui/scripted_questions.h"
#include "users/session.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextStream>

using namespace mendora;

int main(int argc, char** argv)
{
    // The application must exist before any form below is built.
    QApplication application(argc, argv);
    // A missing folder argument returns 2, which keeps it apart from a failed locale load or
    // snapshot save, which return 1.
    if (argc < 2) {
        QTextStream(stderr) << "usage: mendora_sms_screenshots <folder>" << Qt::endl;
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The language is chosen before the locale file loads, and a file that cannot be read stops
    // the program before any window exists.
    Locales().SetLanguageQuiet(1058);
    if (!Locales().LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)))
        return 1;
    ScriptedQuestions questions;
    Connection connection;
    Session session;
    SmsModule sms(connection, session);
    TSendSmsForm send(sms, questions);
    TSmsOrderTarget order;
    order.id = QStringLiteral("1");
    order.contacts = QStringLiteral("+380501234567");
    order.lastNotified = QStringLiteral("01.12.2026");
    // The form is filled from a sample order at a fixed position, and sample message text replaces
    // what the form put there.
    send.ShowForNumber(order, order.contacts, QPoint(40, 40));
    send.messageBox()->setPlainText(QStringLiteral("Vash Smartfon Nokia 3310 gotovyi, 300 grn"));

    SmsAccount account;
    account.userName = QStringLiteral("dealer");
    account.senderNumber = QStringLiteral("MyShop");
    TNotificationTemplates templates;
    templates.messages[0] = QStringLiteral("Vash $devicetype $devicename gotovyi, $costrepair grn");
    templates.messages[2] = QStringLiteral("Nova vartist remontu $costconfirm grn");
    // Two of the callbacks hand out the sample account and templates captured by value; the other
    // two accept any save by returning true.
    TSmsSettingsForm settings(
        {[account] { return account; }, [](const SmsAccount&) { return true; },
         [templates] { return templates; }, [](const TNotificationTemplates&) { return true; }},
        questions);

    // The lambda runs once for each review language and gets a file-name suffix; because &= does
    // not short-circuit, a failed save does not skip the other window's pictures, yet it still
    // makes the program return 1.
    const bool saved = test::ForEachReviewLanguage([&](const QString& suffix) {
        bool done = true;
        send.show();
        done &= test::SaveWidgetSnapshots(send, folder, QStringLiteral("send-sms") + suffix);
        settings.show();
        done &=
            test::SaveWidgetSnapshots(settings, folder, QStringLiteral("sms-settings") + suffix);
        settings.hide();
        return done;
    });
    return saved ? 0 : 1;
}
