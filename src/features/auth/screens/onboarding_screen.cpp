/*
 * Builds the welcome page, whose buttons lead to sign-in and registration, with a language picker
 * floating over the scrolling content. The constructor creates the widgets without texts, and
 * retranslate() fills them in then and after each language change. The page also registers a key
 * handler that turns the back shortcut into a question about quitting. That handler holds a
 * pointer to the page, so the destructor must take it out again. The context is held by reference
 * and must outlive the page.
 */
#include "features/auth/screens/onboarding_screen.h"

#include "core/i18n/translator.h"
#include "core/keyboard/key_claim_barrier.h"
#include "core/keyboard/key_matcher.h"
#include "core/keyboard/modal_tracker.h"
#include "core/keyboard/shortcut_table.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/exit_confirm_dialog.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/language_picker.h"
#include "features/auth/screens/sign_in_context.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kLogoHeight = 100;
constexpr int kOnboardingPickerInset = 16;

} // namespace

OnboardingScreen::OnboardingScreen(SignInContext &context, QWidget *parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("onboardingScreen"));
    setProperty("surface", QStringLiteral("page"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("onboardingContent"));
    auto *centre = new QVBoxLayout(content);
    centre->setContentsMargins(24, 64, 24, 32);
    // Stretches on both sides let the column take its full width where there is room.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(makeColumn(), 1);
    row->addStretch();
    centre->addStretch(1);
    centre->addLayout(row);
    centre->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("onboardingScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content grows with the viewport, which gives the stretches above and below the column
    // room to centre it. When the window is too low for the content, the page scrolls vertically
    // instead.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The picker is in no layout: it is a direct child of the page, raised above the scroll area
    // and placed by resizeEvent().
    _picker = new LanguagePicker(context.translator, this);
    _picker->raise();
    retranslate();

    // No page lies behind this one: back asks whether to close the program.
    _backHandler = KeyClaimBarrier::instance().addHandler([this](const QKeyEvent &event) {
        // Takes only a press of the back shortcut, and only while this page is in view with no
        // modal open. Without these tests a page kept hidden behind another would still ask about
        // quitting, and the release of the key would count as well as the press.
        if (event.type() != QEvent::KeyPress || !isVisible() || isModalOpen() ||
            !matchesKeys(event, shortcutKeys(QStringLiteral("back"))))
            return false;
        // The returned task is dropped on purpose of the flow: a QCoro coroutine starts at once
        // and runs on without its task, so the handler can answer immediately while the dialog is
        // still open.
        askToLeave();
        return true;
    });
}

OnboardingScreen::~OnboardingScreen()
{
    KeyClaimBarrier::instance().removeHandler(_backHandler);
}

// The page can be destroyed while the dialog waits for its answer; self is then null and the
// answer is ignored.
QCoro::Task<> OnboardingScreen::askToLeave()
{
    QPointer<OnboardingScreen> self(this);
    const bool leave = co_await showExitConfirmDialog(this, _context.translator);
    if (self && leave)
        QCoreApplication::quit();
}

// Returns the column without a parent, for the caller's layout to adopt. It also fills _title,
// _subtitle, _features and both buttons, so it must run before retranslate().
QWidget *OnboardingScreen::makeColumn()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("onboardingColumn"));
    // With the expanding policy the column takes the width it is offered up to this limit, and
    // what is left over goes to the stretches beside it.
    column->setMaximumWidth(kColumnWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *logo = new QLabel(column);
    // Only the height is fixed and the width follows in proportion: an image of 300 by 200 would
    // become 150 by 100.
    logo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png"))
                        .scaledToHeight(kLogoHeight, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);

    _title = new QLabel(column);
    _title->setObjectName(QStringLiteral("onboardingTitle"));
    _subtitle = new QLabel(column);
    _subtitle->setObjectName(QStringLiteral("onboardingSubtitle"));
    for (QLabel *label : {_title, _subtitle}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }

    auto *card = new QFrame(column);
    card->setObjectName(QStringLiteral("onboardingFeatures"));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(20, 18, 20, 18);
    rows->setSpacing(14);
    // The order matters: the label made for each glyph is appended to _features, and retranslate()
    // pairs it with a text by index.
    for (const char16_t glyph : {AppIcons::pointOfSale, AppIcons::inventory, AppIcons::insights}) {
        auto *icon = new IconView(glyph, 20, QColor(AppColors::primary), card);
        QColor tint(AppColors::primary);
        tint.setAlphaF(0.1f);
        icon->setBadge({tint, 36, 10});
        icon->setFixedSize(36, 36);
        auto *text = new QLabel(card);
        text->setObjectName(QStringLiteral("onboardingFeature"));
        text->setWordWrap(true);
        _features.append(text);
        auto *row = new QHBoxLayout;
        row->setSpacing(14);
        row->addWidget(icon);
        row->addWidget(text, 1);
        rows->addLayout(row);
    }

    _getStarted = new QPushButton(column);
    _getStarted->setObjectName(QStringLiteral("onboardingGetStarted"));
    _getStarted->setProperty("authPrimary", true);
    _getStarted->setFixedHeight(52);
    connect(_getStarted, &QPushButton::clicked, this,
            [this] { _context.router.push(QStringLiteral("/login")); });
    _createAccount = new QPushButton(column);
    _createAccount->setObjectName(QStringLiteral("onboardingCreateAccount"));
    _createAccount->setProperty("authLink", true);
    connect(_createAccount, &QPushButton::clicked, this,
            [this] { _context.router.push(QStringLiteral("/register")); });

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(logo);
    layout->addSpacing(28);
    layout->addWidget(_title);
    layout->addSpacing(10);
    layout->addWidget(_subtitle);
    layout->addSpacing(28);
    layout->addWidget(card);
    layout->addSpacing(28);
    layout->addWidget(_getStarted);
    layout->addSpacing(12);
    // The alignment keeps the link at its own width, while the button above it, added without one,
    // fills the column.
    layout->addWidget(_createAccount, 0, Qt::AlignHCenter);
    return column;
}

void OnboardingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width has to be settled before the position is worked out from it. On a page 400 wide, a
    // picker 120 wide goes to x = 400 - 16 - 120 = 264 and y = 16. These are plain coordinates, so
    // it sits at the right edge in right-to-left layouts too.
    _picker->adjustSize();
    _picker->move(width() - kOnboardingPickerInset - _picker->width(), kOnboardingPickerInset);
}

void OnboardingScreen::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void OnboardingScreen::retranslate()
{
    const Translator &t = _context.translator;
    _title->setText(t.tr(QStringLiteral("auth.onboardingTitle")));
    _subtitle->setText(t.tr(QStringLiteral("auth.onboardingSubtitle")));
    // One key for each glyph in makeColumn(), in the same order. A fourth glyph without a fourth
    // key would make keys[i] read past the end of the list.
    const QStringList keys = {QStringLiteral("auth.featureBilling"),
                              QStringLiteral("auth.featureInventory"),
                              QStringLiteral("auth.featureReports")};
    for (int i = 0; i < _features.size(); ++i)
        _features[i]->setText(t.tr(keys[i]));
    _getStarted->setText(t.tr(QStringLiteral("auth.getStarted")).toUpper());
    _createAccount->setText(t.tr(QStringLiteral("auth.noAccount")) + u' ' +
                            t.tr(QStringLiteral("auth.createOne")));
}

} // namespace corvanta
