#pragma once

#include "core/widgets/page_header.h"

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace corvanta {

class Router;
class WindowSize;
struct AppContext;

// The frame of the administration pages: the header and a body that the page replaces as its
// data changes, centred at most 1280 wide in a column that can always be scrolled and, below a
// large window, pulled to run the header's refresh. Its measures follow the window's width;
// header and body are written anew when the language changes.
class AdminListPage : public QWidget
{
    Q_OBJECT

public:
    // `header` makes the header's options in the current language, its controls included;
    // `reload` serves the header's refresh and the pull.
    AdminListPage(AppContext &app, Router &router, ReloadOperation reload,
                  std::function<PageHeader::Options()> header, QWidget *parent = nullptr);

    // Takes the widget; the previous body goes.
    void setBody(QWidget *body);
    // 3 card columns from a window 1280 wide, 2 from 1024, else 1.
    int cardColumns() const;
    // The cards in rows of `columns` cells of equal width.
    static QWidget *cardGrid(const QList<QWidget *> &cards, int columns);
    // A white panel for a list with nothing in it: the icon in a circle, the title in capitals,
    // the description and a link in capitals that runs `action`.
    static QWidget *emptyState(char16_t icon, const QString &title, const QString &description,
                               const QString &actionLabel, std::function<void()> action);

protected:
    // Draws the body again for the current data and width.
    virtual void render() = 0;
    void changeEvent(QEvent *event) override;

    AppContext &_app;

private:
    void fitToWindow();
    void buildHeader();

    Router &_router;
    ReloadOperation _reload;
    std::function<PageHeader::Options()> _makeHeader;
    PageHeader *_header = nullptr;
    QString _builtLanguage;
    WindowSize *_window;
    QVBoxLayout *_column = nullptr;
    QWidget *_body = nullptr;
    int _renderedColumns = 0;
};

} // namespace corvanta
