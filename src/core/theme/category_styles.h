#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace corvanta {

class Translator;

// The shades that one colour name of an expense category is drawn with.
struct CategoryColorStyle
{
    QColor dot;
    QColor tint;
    QColor tintStrong;
    QColor ink;
    QColor icon;
    QColor border;
};

// The colour names in the order the category editor offers them; "slate" first, the fallback.
const QStringList &categoryColorNames();

// The style of exactly that name (case counts); "slate" for any other name or none.
CategoryColorStyle categoryColorStyle(const std::optional<QString> &colorName);

// The round dot of a category's colour.
class CategoryDot : public QWidget
{
public:
    CategoryDot(const QString &colorName, int diameter, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _color;
};

// The dot as an icon, for buttons and list rows that show one.
QIcon categoryDotIcon(const QString &colorName, int diameter = 12);

// A category under its translated name ("category." + slug) when there is one, else its name as
// typed; "—" without a name.
QString categoryDisplayName(const Translator &translator, const std::optional<QString> &name,
                            const std::optional<QString> &slug);

// The label of an expense's payment method.
QString expensePaymentLabel(const Translator &translator, const QString &method);

} // namespace corvanta
