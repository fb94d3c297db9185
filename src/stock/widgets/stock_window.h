#pragma once

#include <QPoint>

namespace mendora {

struct StockDeskData;
class QuestionService;
class TPhonesForm;
class TStockPanel;

// The stock side of the device catalogue window: one stock panel whose category tree goes
// left of the device lists and whose stock area goes under them. In the two stock modes the
// panel follows the window's mode, and a brand or model chosen in the window's lists (a
// double-click or Enter) filters the stock. Without `questions` the panel asks in the
// platform's standard message box, which the window owns.
TStockPanel* HostStockPanel(TPhonesForm& window, StockDeskData& data,
                            QuestionService* questions = nullptr);

// The stock window from the main menu: centred on the screen in the stock mode; nothing
// happens when it is already showing in that mode.
void OpenStockWindow(TPhonesForm& window);
// The stock window for the current repair order, with its top-left corner at a screen point.
void OpenOrderStockWindow(TPhonesForm& window, QPoint at);

} // namespace mendora
