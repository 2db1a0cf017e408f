#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace corvanta {

class ProgressRing;
class Translator;
class WindowSize;

// What a screen shows while its first load runs.
class PageLoader : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        // Lay the loader over its parent's whole area under a light veil.
        bool overlay = false;
        // A box of the full width, at least 150 high; otherwise 60 % of the window height.
        bool boxed = true;
        // The caption; "common.loading" when absent.
        std::optional<QString> label;
        bool showLabel = true;
    };

    PageLoader(const Translator &translator, Options options, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QSize window);

    Options _options;
    QVBoxLayout *_column;
    ProgressRing *_ring = nullptr;
    QLabel *_caption = nullptr;
    WindowSize *_window;
};

} // namespace corvanta
