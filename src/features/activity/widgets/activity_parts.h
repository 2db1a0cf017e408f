#pragma once

#include "core/i18n/payment_method_label.h"

#include <QColor>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace corvanta {

class Translator;

// The pieces the activity cards and rows are made of.
namespace activity_parts {

// A glyph in `colour` on a faint tile of that colour.
QWidget *iconTile(char16_t glyph, QColor colour, int size = 40);
// An upper-case pill: coloured text on a faint ground of its colour, or neutral without one.
QWidget *pill(const QString &text, std::optional<QColor> colour = std::nullopt);
// A figure in heavy digits, in `colour`, struck through when asked.
QLabel *figure(const QString &text, QColor colour, int pixelSize, bool struck = false);
// A title on one line, cut with an ellipsis; monospaced for receipt numbers.
QLabel *title(const QString &text, bool mono, int pixelSize = 15);
// A small muted line, cut with an ellipsis.
QLabel *muted(const QString &text, int pixelSize = 12, bool italic = false);
// The trailing arrow of links and row actions, mirrored from right to left.
QWidget *arrow(QColor colour, Qt::LayoutDirection direction);
// An upper-case label and an arrow.
QWidget *actionLabel(const QString &text, QColor colour, Qt::LayoutDirection direction);

} // namespace activity_parts

} // namespace corvanta
