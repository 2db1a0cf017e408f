/*
 * Marks widgets with a dynamic property and registers an accessibility factory that answers for
 * marked widgets with an interface reporting itself invisible, childless and without text. The
 * factory reads the mark when Qt asks for a widget's interface, so the mark has to be there before
 * that.
 */
#include "core/widgets/screen_reader_hidden.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace corvanta {

namespace {

constexpr char kHidden[] = "screenReaderHidden";

// Invisible to assistive technology and without children, so a reader walking the tree passes
// over the whole branch.
class HiddenAccessible : public QAccessibleWidget
{
public:
    explicit HiddenAccessible(QWidget *widget)
        : QAccessibleWidget(widget)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface *hiddenAccessible(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(kHidden).toBool())
        return new HiddenAccessible(widget);
    // Null passes the object on to Qt's other factories, so unmarked widgets keep their usual
    // interface.
    return nullptr;
}

} // namespace

void hideFromScreenReaders(QWidget *widget)
{
    // A static initialiser runs once, so hiding many widgets still registers one factory.
    static const bool installed = [] {
        QAccessible::installFactory(hiddenAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kHidden, true);
}

} // namespace corvanta
