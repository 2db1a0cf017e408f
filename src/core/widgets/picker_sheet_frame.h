#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace corvanta {

class ModalSheet;
class SearchField;
class Translator;

// A row of a single-choice picker: a round badge (a flag or an icon), a first line with an
// optional second line under it, and a check badge when it is the chosen value.
class PickerRow : public QPushButton
{
    Q_OBJECT

public:
    struct Badge
    {
        // Either a text such as a flag, or a glyph of the icon font.
        QString text = {};
        std::optional<char16_t> glyph = std::nullopt;
    };

    PickerRow(Badge badge, const QString &firstLine, const QString &secondLine, bool selected,
              QWidget *parent = nullptr);

    bool isSelected() const { return _selected; }

private:
    bool _selected;
};

// The frame that single-choice pickers share: a title, a search field, a divider, then the rows or
// an empty notice. The owner refills the rows on every change of the search text.
class PickerSheetFrame : public QWidget
{
    Q_OBJECT

public:
    PickerSheetFrame(const Translator &translator, const QString &title, const QString &hint,
                     QWidget *parent = nullptr,
                     std::chrono::milliseconds debounce = std::chrono::milliseconds(0),
                     int searchHeight = 44);

    // A round close button at the end of the title row; it asks for closing without a choice.
    void showCloseButton();
    // An icon before the title, in the given colour on a light tint of it.
    void showTitleIcon(char16_t glyph, QColor colour);
    // The list scrolls beyond this height.
    void setListMaximumHeight(int height);

    // Removes every row, header and notice.
    void clearRows();
    // A row, a section label or any part of the list of the owner's own.
    void addRow(QWidget *row);
    // A small muted header in capitals.
    void addHeader(const QString &text);
    // The glyph stands on a round grey badge when `circled`.
    void addEmptyNotice(char16_t glyph, const QString &text, bool circled = false);

    SearchField *search() const { return _search; }
    QWidget *rows() const { return _rows; }

Q_SIGNALS:
    // The search text, lower-cased and trimmed, after every change.
    void searchChanged(const QString &needle);
    void closeRequested();

private:
    const Translator &_translator;
    QHBoxLayout *_titleRow;
    QLabel *_heading;
    SearchField *_search;
    QScrollArea *_scroll = nullptr;
    QWidget *_rows;
    QVBoxLayout *_rowsLayout;
};

// A single-choice picker on a `PickerSheetFrame`: it fills the frame's rows for each search text
// and tells its owner the pick, leaving closing to it.
class PickerSheet : public QWidget
{
    Q_OBJECT

public:
    PickerSheetFrame *frame() const { return _frame; }

    // Shows `picker` as the body of `sheet` and opens it: the picked value, or none when the
    // sheet was dismissed.
    static QCoro::Task<std::optional<QString>> pickIn(ModalSheet *sheet, PickerSheet *picker);

Q_SIGNALS:
    void selected(const QString &value);

protected:
    PickerSheet(const Translator &translator, const QString &title, const QString &hint,
                QWidget *parent);

    // Fills the rows for the search text (lower-cased and trimmed; empty while not searching).
    // Each picker calls it once, with no text, at the end of its constructor.
    virtual void showRows(const QString &needle) = 0;

private:
    PickerSheetFrame *_frame;
};

} // namespace corvanta
