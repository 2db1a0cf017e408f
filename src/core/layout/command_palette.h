#pragma once

#include "core/layout/command_palette_provider.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QScrollArea;

namespace corvanta {

class Router;
class Translator;
struct AppContext;
struct FormatContext;

// One search box over the offline products, the backend's customers, the pages the roles may
// open and six fixed actions; the keyboard moves a highlight and Enter goes there.
class CommandPalette : public QWidget
{
    Q_OBJECT

public:
    struct Row
    {
        char16_t icon = 0;
        QString title;
        std::optional<QString> subtitle;
        QString target;
    };
    struct Group
    {
        QString title;
        QList<Row> rows;
    };

    CommandPalette(CommandPaletteProvider::Sources sources, QStringList roles,
                   const Translator &translator, const FormatContext &format,
                   std::function<void(const QString &location)> go, QWidget *parent = nullptr);

    CommandPaletteProvider &provider() const { return *_provider; }
    QLineEdit *field() const { return _field; }
    QList<Group> groups() const;
    // Closes the palette, then goes there.
    void run(const Row &row);

    // Opens the palette over the window of `context`; completes when it closes.
    static QCoro::Task<> open(QWidget *context, AppContext &app, Router &router);

Q_SIGNALS:
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    void highlight();
    QList<Row> flatRows() const;

    CommandPaletteProvider *_provider;
    const Translator &_translator;
    const FormatContext &_format;
    std::function<void(const QString &)> _go;
    QLineEdit *_field;
    QScrollArea *_scroll;
    QWidget *_list = nullptr;
};

} // namespace corvanta
