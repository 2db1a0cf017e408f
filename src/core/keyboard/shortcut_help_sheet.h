#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class Translator;

// The table of shortcuts, section by section with translated labels and key caps; at the till
// the till's own sections come first.
class ShortcutHelpSheet : public QWidget
{
    Q_OBJECT

public:
    // `country` is the organisation's country, which decides the tenders the till's keys pay with.
    ShortcutHelpSheet(const Translator &translator, const std::optional<QString> &country,
                      bool till, QWidget *parent = nullptr);

    static QStringList sectionsFor(bool till);

    // Opens the sheet over the window of `context`; completes when it closes.
    static QCoro::Task<> open(QWidget *context, const Translator &translator,
                              std::optional<QString> country, bool till);

Q_SIGNALS:
    void closeRequested();
};

} // namespace corvanta
