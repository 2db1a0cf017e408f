#pragma once

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QPushButton;

namespace corvanta {

class Translator;

// How a failed load is shown: a page-sized card, a small block, or a one-line banner.
enum class QueryErrorVariant { page, inline_, banner };

// The state of a screen whose load failed, with a retry control. It never throws: any error value
// is worded, and without a message or an error the common error text shows.
class QueryErrorState : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        std::function<void()> onRetry;
        // Wins over `error`.
        std::optional<QString> message;
        std::exception_ptr error;
        QueryErrorVariant variant = QueryErrorVariant::page;
        // A retry is running: the banner's pill waits and ignores taps.
        bool retrying = false;
        // The banner sits on a dark, coloured card.
        bool onDark = false;
    };

    QueryErrorState(const Translator &translator, Options options, QWidget *parent = nullptr);

    // The text shown for the failure (the banner's first line when offline).
    QString text() const { return _text; }
    // A banner for a failure that got no answer: the device seems to be offline.
    bool isOffline() const { return _offline; }

private:
    void buildBlock(const Translator &translator, bool card);
    void buildBanner(const Translator &translator);
    QPushButton *retryButton(const Translator &translator, bool compact);

    Options _options;
    QString _text;
    bool _offline = false;
};

} // namespace corvanta
