#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

namespace corvanta {

// The look of the whole application: one light theme of colours, fonts and one style sheet.
// Widgets choose their part of the style sheet through properties: `surface` ("page", "white"),
// `card`, `textStyle` (the heading and body styles), `muted`, `appBar`, `error` on input fields,
// `variant` on buttons ("outlined", "text", "destructive"); screens style their own parts by
// object name.
class AppTheme
{
public:
    // `systemTextScale` is the system's text size factor, bounded by AppTextScaling.
    static AppTheme lightTheme(double systemTextScale = 1.0);

    // Loads the bundled fonts and installs the style, palette, font and style sheet, with the
    // toolkit's animations turned off.
    void install(QApplication &app) const;

    QPalette palette;
    QFont font;
    QString styleSheet;
    double textScale = 1.0;
};

} // namespace corvanta
