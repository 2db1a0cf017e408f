/*
 * Builds the sheet that lists the shortcuts. open() makes a ModalSheet, puts this widget in as its
 * body and waits for the sheet's result. The constructor does the rest in one pass: it takes the
 * section names from sectionsFor() and their rows from the shortcut table, translates the labels
 * and turns each section that has rows into a card. The labels are not updated afterwards, so
 * another language or country needs a new sheet.
 */
#include "core/keyboard/shortcut_help_sheet.h"

#include "core/i18n/translator.h"
#include "core/keyboard/key_caps.h"
#include "core/keyboard/shortcut_table.h"
#include "core/shop/money_format.h"
#include "core/shop/tenders.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kSheetWidth = 448;
constexpr int kFullWidthBelow = 640;

struct SectionLook
{
    QRgb accent;
    char16_t icon;
};

// The fallback serves a section missing from the map, and also the sheet's own header, which names
// no section and uses only the muted accent.
SectionLook lookOf(const QString &section)
{
    static const QHash<QString, SectionLook> looks{
        {QStringLiteral("global"), {AppColors::blue500, AppIcons::language}},
        {QStringLiteral("nav"), {AppColors::violet500, AppIcons::navigation}},
        {QStringLiteral("posSearch"), {AppColors::sky500, AppIcons::search}},
        {QStringLiteral("posCart"), {AppColors::emerald500, AppIcons::shoppingCart}},
        {QStringLiteral("posActions"), {AppColors::amber500, AppIcons::bolt}},
        {QStringLiteral("payment"), {AppColors::rose500, AppIcons::creditCard}},
        {QStringLiteral("lists"), {AppColors::indigo500, AppIcons::list}},
    };
    return looks.value(section, SectionLook{AppColors::muted, AppIcons::keyboard});
}

// The quick-pay position a tender row stands for.
std::optional<int> tenderPosition(const QString &id)
{
    // Positions count from 0, so "tender3" is 2. There is no "payTender1": the f1 row of the
    // payment section is "exactCash", which is not in this map and so gets a plain label.
    static const QHash<QString, int> positions{
        {QStringLiteral("tender1"), 0},    {QStringLiteral("tender2"), 1},
        {QStringLiteral("tender3"), 2},    {QStringLiteral("payTender2"), 1},
        {QStringLiteral("payTender3"), 2},
    };
    const auto found = positions.constFind(id);
    return found == positions.constEnd() ? std::nullopt : std::optional<int>(*found);
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("rule", true);
    line->setFixedHeight(1);
    return line;
}

// Expects rows that are already translated and filtered, so the count in the header equals the
// lines below it. With two tenders, "posActions" loses "tender3" and shows 15 instead of 16.
QWidget *sectionCard(const Translator &translator, const QString &section,
                     const QList<std::pair<QString, ShortcutSpec>> &rows)
{
    // Without a parent for now; the card gets one when the constructor adds it to the layout of
    // the scrolled content.
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("shortcutSection"));
    card->setProperty("section", section);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 8);
    column->setSpacing(6);
    const SectionLook look = lookOf(section);
    auto *header = new QHBoxLayout;
    header->addWidget(new IconView(look.icon, 18, QColor::fromRgb(look.accent)));
    auto *title = new QLabel(translator.tr(QStringLiteral("shortcuts.section.") + section));
    title->setProperty("textStyle", QStringLiteral("titleSmall"));
    header->addWidget(title, 1);
    auto *count = new QLabel(
        formatNumber(double(rows.size()), translator.language(), FormatContext::defaultCurrency()));
    count->setObjectName(QStringLiteral("shortcutSectionCount"));
    header->addWidget(count);
    column->addLayout(header);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addWidget(rule(card));
        auto *line = new QHBoxLayout;
        auto *label = new QLabel(rows[i].first);
        label->setObjectName(QStringLiteral("shortcutLabel"));
        label->setProperty("shortcutId", rows[i].second.id);
        label->setWordWrap(true);
        line->addWidget(label, 1);
        line->addWidget(new KeyCaps(rows[i].second.keys, KeyCapSize::sm));
        // The label and caps were made without a parent and become children of the card here, when
        // their layout joins the card's.
        column->addLayout(line);
    }
    return card;
}

} // namespace

// The order of the names is the order of the cards.
QStringList ShortcutHelpSheet::sectionsFor(bool till)
{
    if (till) {
        return {QStringLiteral("posSearch"),  QStringLiteral("posCart"),
                QStringLiteral("posActions"), QStringLiteral("payment"),
                QStringLiteral("global"),     QStringLiteral("nav")};
    }
    return {QStringLiteral("global"), QStringLiteral("nav"), QStringLiteral("lists")};
}

ShortcutHelpSheet::ShortcutHelpSheet(const Translator &translator,
                                     const std::optional<QString> &country, bool till,
                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shortcutHelpSheet"));
    // One list serves both the "tender" and the "payTender" rows, so f2 names the same tender in
    // both sections.
    const QStringList tenders = tendersFor(country, TenderContext::quickPay);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 12, 12, 12);
    header->addWidget(new IconView(AppIcons::keyboard, 22, QColor::fromRgb(lookOf({}).accent)));
    auto *title = new QLabel(translator.tr(QStringLiteral("shortcuts.title")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    header->addWidget(title, 1);
    auto *close = new QPushButton;
    close->setObjectName(QStringLiteral("shortcutHelpClose"));
    close->setProperty("variant", QStringLiteral("text"));
    close->setIcon(IconView::toIcon(AppIcons::close, 20, QColor(AppColors::muted)));
    close->setToolTip(translator.tr(QStringLiteral("common.close")));
    // The widget does not close anything itself; open() connects this signal to the sheet around
    // it.
    connect(close, &QPushButton::clicked, this, &ShortcutHelpSheet::closeRequested);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(rule(this));

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setProperty("surface", QStringLiteral("page"));
    auto *cards = new QVBoxLayout(content);
    cards->setContentsMargins(16, 16, 16, 16);
    cards->setSpacing(12);
    for (const QString &section : sectionsFor(till)) {
        QList<std::pair<QString, ShortcutSpec>> rows;
        for (const ShortcutSpec &spec : shortcutsIn(section)) {
            const QString key = QStringLiteral("shortcuts.") + spec.id;
            const std::optional<int> position = tenderPosition(spec.id);
            if (!position) {
                rows.append({translator.tr(key), spec});
                continue;
            }
            // No tender stands at this position, so the row is dropped. With two tenders, position
            // 1 passes and position 2 does not (2 >= 2); without the check the index below would
            // run past the list.
            if (*position >= tenders.size())
                continue;
            const QString tender = translator.tr(tenderLabelKey(tenders[*position]));
            rows.append({translator.trParams(key, {{QStringLiteral("tender"), tender}}), spec});
        }
        if (!rows.isEmpty())
            cards->addWidget(sectionCard(translator, section, rows));
    }
    auto *hint = new QLabel(translator.tr(QStringLiteral("shortcuts.hint")));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setProperty("muted", true);
    cards->addWidget(hint);
    // Takes up the spare height, so that a few cards stay together at the top.
    cards->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

// `country` is taken by value, so the coroutine holds its own copy. A QCoro task starts at once,
// so everything up to the co_await, the translating included, is done before the caller goes on.
QCoro::Task<> ShortcutHelpSheet::open(QWidget *context, const Translator &translator,
                                      std::optional<QString> country, bool till)
{
    auto *sheet = new ModalSheet(
        context, {kFullWidthBelow, kSheetWidth, 1.0, ModalSheet::Options::Edge::end});
    sheet->setObjectName(QStringLiteral("shortcutHelp"));
    auto *body = new ShortcutHelpSheet(translator, country, till);
    // Closing without a value ends the wait below. With the sheet as context, the connection goes
    // when the sheet does.
    connect(body, &ShortcutHelpSheet::closeRequested, sheet, [sheet] { sheet->closeWith({}); });
    sheet->setBody(body);
    sheet->open();
    co_await sheet->result();
}

} // namespace corvanta
