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
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mendora {

namespace {

// The stock for an order is a little wider than the stock.
constexpr int OrderStockWidth = 499;
// Room for the stock list under the upper area, at least.
constexpr int StockMinimumHeight = 560;

// The window's own questions when none were given; lives as long as the window.
class OwnedQuestions : public QObject
{
public:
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

void arrange(TPhonesForm& window, TPhonesForm::Mode mode)
{
    window.SetMode(mode);
    if (window.height() < StockMinimumHeight)
        window.resize(window.width(), StockMinimumHeight);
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
    if (!questions)
        questions = (new OwnedQuestions(&window))->questions.get();
    auto* panel = new TStockPanel(data, *questions, window.stockArea());
    fill(window.categoryArea(), panel->categoryTree());
    fill(window.stockArea(), panel);

    const CataloguesModule& catalogues = data.catalogues;
    panel->setDeviceTexts([&catalogues] {
        const DeviceChoice choice = CurrentDeviceChoice(catalogues);
        return QStringList{choice.brand, choice.model};
    });

    // The double-click handlers of the brand and model lists, while a stock mode lasts.
    const auto brandChosen = [panel, &catalogues] {
        panel->brandChosen(CurrentDeviceChoice(catalogues).brand);
    };
    const auto modelChosen = [panel, &catalogues] {
        const DeviceChoice choice = CurrentDeviceChoice(catalogues);
        panel->modelChosen(choice.brand, choice.model);
    };
    auto handlers = std::make_shared<QList<QMetaObject::Connection>>();
    QObject::connect(&window, &TPhonesForm::aboutToChangeMode, panel, [handlers] {
        for (const QMetaObject::Connection& handler : *handlers)
            QObject::disconnect(handler);
        handlers->clear();
    });
    QObject::connect(
        &window, &TPhonesForm::modeChanged, panel, [=, &window](TPhonesForm::Mode mode) {
            if (mode == TPhonesForm::Mode::Picker)
                return;
            const bool forOrder = mode == TPhonesForm::Mode::OrderStock;
            panel->setMode(forOrder ? TStockPanel::OrderStockMode : TStockPanel::StockMode);
            *handlers << QObject::connect(window.brandList(), &QTableView::doubleClicked, panel,
                                          brandChosen)
                      << QObject::connect(window.modelList(), &QTableView::doubleClicked, panel,
                                          modelChosen);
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
    arrange(window, TPhonesForm::Mode::Stock);
    if (const QScreen* screen =
            window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), window.size());
        place.moveCenter(screen->availableGeometry().center());
        window.move(place.topLeft());
    }
    show(window);
}

void OpenOrderStockWindow(TPhonesForm& window, QPoint at)
{
    arrange(window, TPhonesForm::Mode::OrderStock);
    window.resize(OrderStockWidth, window.height());
    window.move(at);
    show(window);
}

} // namespace mendora
