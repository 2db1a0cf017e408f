#pragma once

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QPushButton;

namespace corvanta {

class Translator;
class WindowSize;

// The page controls under a server-paged list: previous, the page numbers with gaps, next. It
// holds no page of its own: the screen passes where it stands and hears which page is wanted.
class PaginationBar : public QWidget
{
    Q_OBJECT
public:
    PaginationBar(const Translator &translator, QWidget *parent = nullptr);

    // Redraws for the screen's last page of results; the bar takes no room for one page or none.
    void setPages(int currentPage, int totalPages);
    // A page is loading: no button reacts.
    void setBusy(bool busy);

Q_SIGNALS:
    void pageChangeRequested(int page);

private:
    void rebuild();
    QPushButton *stepButton(bool forward);
    QPushButton *pageButton(int page);

    const Translator &_translator;
    QHBoxLayout *_row;
    WindowSize *_window;
    int _currentPage = 1;
    int _totalPages = 0;
    bool _busy = false;
    std::optional<bool> _builtWide;
};

} // namespace corvanta
