#pragma once

#include <QMultiHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace corvanta {

class Translator;
class WindowSize;

// The page controls under a server-paged list: previous, the page numbers with gaps (or, counted,
// "2 OF 5"), next. It holds no page of its own: the screen passes where it stands and hears which
// page is wanted.
class PaginationBar : public QWidget
{
    Q_OBJECT
public:
    enum class Style {
        numbered,
        counted,
    };

    PaginationBar(const Translator &translator, QWidget *parent = nullptr);
    PaginationBar(const Translator &translator, Style style, QWidget *parent = nullptr);

    // Redraws for the screen's last page of results; the bar takes no room for one page or none.
    void setPages(int currentPage, int totalPages);
    // A page is loading: no button reacts.
    void setBusy(bool busy);

Q_SIGNALS:
    void pageChangeRequested(int page);

private:
    // A control of the bar: the key names all that it shows and does; `make` builds it.
    struct Control
    {
        QString key;
        std::function<QWidget *()> make;
    };
    // The dynamic property that holds a control's key.
    static constexpr char kControlKey[] = "paginationControl";

    void rebuild();
    // Adds the control, taken from `old` when one with its key is there.
    void place(QMultiHash<QString, QWidget *> &old, const Control &control);
    Control stepButton(bool forward);
    Control pageButton(int page);
    Control pageCount();

    const Translator &_translator;
    Style _style = Style::numbered;
    QHBoxLayout *_row;
    WindowSize *_window;
    int _currentPage = 1;
    int _totalPages = 0;
    bool _busy = false;
    std::optional<bool> _builtWide;
};

} // namespace corvanta
