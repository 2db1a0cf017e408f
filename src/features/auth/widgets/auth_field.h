#pragma once

#include <QAction>
#include <QString>

class QLabel;
class QLineEdit;

namespace corvanta {

class Translator;

// The label above a field of the sign-in pages, in small bold capitals.
QLabel *authFieldLabel(const QString &objectName, QWidget *parent);

// A field of the sign-in pages: a muted icon before the text and a filled background with rounded
// borders that show focus and errors.
QLineEdit *makeAuthField(const QString &objectName, char16_t icon, QWidget *parent);
// The same for an e-mail address.
QLineEdit *makeEmailField(const QString &objectName, QWidget *parent);

// Marks a field as failing its check (red border) or not.
void setAuthFieldError(QLineEdit *field, bool hasError);

// The eye at the end of a password field: shows or hides the typed text.
class AuthPasswordEye : public QAction
{
    Q_OBJECT

public:
    // Adds itself to the end of every field it governs; each starts hidden.
    AuthPasswordEye(const Translator &translator, QList<QLineEdit *> fields, QObject *parent);

    bool isShowing() const { return _showing; }
    void retranslate();

private:
    void toggle();
    void apply();

    const Translator &_translator;
    QList<QLineEdit *> _fields;
    bool _showing = false;
};

} // namespace corvanta
