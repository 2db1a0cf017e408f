#pragma once

#include "core/printing/printer_profile.h"
#include "core/widgets/settings_cards.h"

#include <QCoroTask>

class QLabel;
class QVBoxLayout;

namespace corvanta {

struct AppContext;
class PrintersCardProvider;

// The printers of this device: each with its default mark, a test print and its actions, and a
// button that adds one through the set-up wizard.
class PrintersCard : public SettingsSurface
{
    Q_OBJECT

public:
    PrintersCard(AppContext &app, bool wide, QWidget *parent = nullptr);

    PrintersCardProvider &state() const { return *_state; }

private:
    void render();
    QWidget *emptyState();
    QWidget *row(const PrinterProfile &profile);
    void openMenu(QWidget *anchor, const PrinterProfile &profile);
    QCoro::Task<> add();
    QCoro::Task<> edit(PrinterProfile profile);
    QCoro::Task<> remove(PrinterProfile profile);
    QCoro::Task<> testPrint(PrinterProfile profile);
    QString text(const char *key) const;

    AppContext &_app;
    PrintersCardProvider *_state;
    QVBoxLayout *_rows;
    QLabel *_footnote;
};

} // namespace corvanta
