/*
 * Builds the stock panel into a device catalogue window and opens that window in its stock modes.
 * HostStockPanel makes one panel, moves its category tree into the window's category area and the
 * panel itself into the stock area, and connects the window's device-chosen and mode-changed
 * signals to the panel. Each time, it reads the current brand and model from the catalogues. The
 * two open functions set the window's mode first, then place the window and bring it to the front.
 */
#include "stock/widgets/stock_window.h"

#include "catalogues/catalogues_module.h"
#include "catalogues/phones_form.h"
#include "data/data_module.h"
#include "orders/orders_module.h"
#include "stock/stock_desk_data.h"
#include "stock/stock_module.h"
#include "stock/widgets/stock_panel.h"
#include "ui/message_dialog.h"
#include "users/session.h"

#include <memory>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mendora {

namespace {

// The window's own questions when none were given; lives as long as the window.
class OwnedQuestions : public QObject
{
public:
    // The window is the QObject parent, so this object dies with the window, and its unique_ptr
    // then deletes the platform questions.
    explicit OwnedQuestions(QWidget* window)
        : QObject(window), questions(std::make_unique<TPlatformQuestions>(window))
    {}
    std::unique_ptr<TPlatformQuestions> questions;
};

void fill(QWidget* area, QWidget* content)
{
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

void show(TPhonesForm& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

TStockPanel* HostStockPanel(TPhonesForm& window, StockDeskData& data, QuestionService* questions)
{
    // Only a raw pointer leaves here; ownership stays with the OwnedQuestions child of the window.
    if (!questions)
        questions = (new OwnedQuestions(&window))->questions.get();
    auto* panel = new TStockPanel(data, *questions, window.stockArea());
    fill(window.categoryArea(), panel->categoryTree());
    fill(window.stockArea(), panel);

    const CataloguesModule& catalogues = data.catalogues;
    // The catalogues are captured by reference, so `data` must outlive the panel and the window's
    // connections.
    panel->setDeviceTexts([&catalogues] {
        const DeviceChoice choice = CurrentDeviceChoice(catalogues);
        return QStringList{choice.brand, choice.model};
    });

    // A double-click or Enter in the brand or model list, in a stock mode.
    QObject::connect(&window, &TPhonesForm::stockDeviceChosen, panel,
                     [panel, &catalogues](bool withModel) {
                         const DeviceChoice choice = CurrentDeviceChoice(catalogues);
                         if (withModel)
                             panel->modelChosen(choice.brand, choice.model);
                         else
                             panel->brandChosen(choice.brand);
                     });
    // Picker mode leaves the panel as it is. OrderStock maps to mode 3, and any other mode maps to
    // mode 2.
    QObject::connect(&window, &TPhonesForm::modeChanged, panel, [panel](TPhonesForm::Mode mode) {
        if (mode != TPhonesForm::Mode::Picker)
            panel->setMode(mode == TPhonesForm::Mode::OrderStock ? TStockPanel::OrderStockMode
                                                                 : TStockPanel::StockMode);
    });
    // The window may already stand in a stock mode.
    if (window.mode() != TPhonesForm::Mode::Picker)
        window.SetMode(window.mode());
    return panel;
}

void OpenStockWindow(TPhonesForm& window)
{
    if (window.isVisible() && window.mode() == TPhonesForm::Mode::Stock)
        return;
    window.SetMode(TPhonesForm::Mode::Stock);
    // With no screen of its own, the window uses the primary screen. With neither, it is shown
    // where it already stands.
    if (const QScreen* screen =
            window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
        // An 800x600 window on a 1920x1040 available area at the origin is centred on (959, 519),
        // which puts its top-left corner at (560, 220).
        QRect place(QPoint(), window.size());
        place.moveCenter(screen->availableGeometry().center());
        window.move(place.topLeft());
    }
    show(window);
}

void OpenOrderStockWindow(TPhonesForm& window, QPoint at)
{
    // As in OpenStockWindow, the mode is set before the window is moved and shown.
    window.SetMode(TPhonesForm::Mode::OrderStock);
    window.move(at);
    show(window);
}

} // namespace mendora
