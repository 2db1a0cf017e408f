#pragma once

#include "core/platform/debouncer.h"

#include <QFrame>
#include <QString>

#include <chrono>
#include <optional>

class QLineEdit;
class QToolButton;

namespace corvanta {

class IconView;
class Translator;

// The search box of list screens and pickers. It tells its owner the text after a pause in
// typing, and at once on Enter or when cleared. It keeps its own text once made, and the page's
// search key puts the focus into it.
class SearchField : public QFrame
{
    Q_OBJECT
public:
    struct Options
    {
        std::optional<QString> initialValue;
        QString hint;
        std::chrono::milliseconds debounce{300};
        int height = 44;
        // A button that empties the field while it holds text.
        bool clearable = true;
    };

    SearchField(const Translator &translator, Options options, QWidget *parent = nullptr);

    QString text() const;

public Q_SLOTS:
    // The page's search key: puts the keyboard focus into the field.
    void focusSearch();

Q_SIGNALS:
    // The owner's search handler.
    void changed(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleEdited(const QString &text);
    void handleSubmitted();
    void handleClear();
    void showFocus(bool focused);

    QLineEdit *_input;
    QToolButton *_clear; // none when not clearable
    IconView *_icon;
    Debouncer _debouncer;
};

} // namespace corvanta
