/*
 * Builds the two faces of the registration page, the form and the code step, on one stack and
 * keeps them in line with the provider that holds the state. Typed values travel from the line
 * edits to the provider through submit() or verify(), and the provider's changed signal runs
 * render(), which picks the face and refreshes messages, buttons and the resend countdown. Its
 * registered and signedIn signals leave the page through the router. retranslate() sets the texts
 * that depend on the language alone and ends in render(), since other texts depend on the
 * provider's state as well. Changes of the window width go to arrange(), which touches the layout
 * and nothing else.
 */
#include "features/auth/screens/register_screen.h"

#include "core/i18n/translator.h"
#include "core/router/router.h"
#include "core/shop/markets.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/country_picker_sheet.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/otp_code_input.h"
#include "core/widgets/window_size.h"
#include "features/auth/providers/register_provider.h"
#include "features/auth/screens/sign_in_context.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_field.h"
#include "features/auth/widgets/auth_gradient_button.h"
#include "features/auth/widgets/auth_heading.h"
#include "features/auth/widgets/auth_layout.h"
#include "features/auth/widgets/auth_switch_prompt.h"
#include "features/auth/widgets/site_links_row.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

namespace corvanta {

namespace {

constexpr int kRingSize = 16;

// A small ring filled clockwise from the top by `fraction`.
QIcon countdownRing(double fraction)
{
    // The pixmap holds two device pixels per logical one, 32 by 32 for a ring of 16, so that it
    // stays sharp on high-density screens. Once the ratio is set, the painter works in logical
    // units.
    const qreal ratio = 2;
    QPixmap pixmap(QSize(kRingSize, kRingSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the pen: the box runs from 2 to 14 and a stroke 2 wide reaches one
    // unit beyond it, from 1 to 15, inside the 16 available.
    const QRectF box(2, 2, kRingSize - 4, kRingSize - 4);
    painter.setPen(QPen(QColor(AppColors::outline), 2));
    painter.drawEllipse(box);
    painter.setPen(QPen(QColor(AppColors::muted), 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. 90 *
    // 16 is therefore the top, and the negative span turns clockwise: a fraction of 0.25 gives
    // -1440, a quarter of the ring.
    painter.drawArc(box, 90 * 16, -int(fraction * 360 * 16));
    return QIcon(pixmap);
}

// The dynamic property marks the label as a group caption, so that one style sheet selector can
// match both captions while their object names stay distinct.
QLabel *caption(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setProperty("authGroupCaption", true);
    return label;
}

// Gives the button no text: render() sets the resend label, which changes with the countdown, and
// retranslate() sets the other one.
QPushButton *linkButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setProperty("authLink", true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The order matters. The provider comes first because makeCodeStep() connects to it, and both
// faces must be built before arrange(), retranslate() or render() runs, since these use their
// widgets without checking for null.
RegisterScreen::RegisterScreen(SignInContext &context, QWidget *parent)
    : QWidget(parent)
    , _context(context)
    , _provider(new RegisterProvider(AuthApiService(context.api), context.auth, context.translator,
                                     context.tickers, this))
{
    setObjectName(QStringLiteral("registerScreen"));
    _faces = new QStackedWidget(this);
    _formFace = new AuthLayout(context, makeForm(), {.wide = true}, _faces);
    _codeFace = new AuthLayout(context, makeCodeStep(), {.hideLogo = true}, _faces);
    _faces->addWidget(_formFace);
    _faces->addWidget(_codeFace);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_faces);

    // The callback reaches into _groups, _divider and _terms, so it is installed only after
    // makeForm() has created them.
    _windowSize = new WindowSize(this, [this](QSize size) { arrange(size.width()); });
    connect(_provider, &AuthFormProvider::changed, this, &RegisterScreen::render);
    connect(_provider, &RegisterProvider::registered, this,
            [this] { _context.router.go(QStringLiteral("/login")); });
    connect(_provider, &RegisterProvider::signedIn, this,
            [this](const QString &landing) { _context.router.go(landing); });
    // A newly sent code makes the digits typed so far pointless, so the input is emptied.
    connect(_provider, &RegisterProvider::codeResent, _codeInput, &OtpCodeInput::clear);
    retranslate();
    // The first arrangement takes the current width instead of waiting for the window to be
    // resized.
    arrange(_windowSize->width());
    render();
}

// The line edits are child widgets, which the QWidget base destroys after this body has run, so
// they can still be used here.
RegisterScreen::~RegisterScreen()
{
    _password->clear();
    _confirm->clear();
}

// Appends a label and its line edit to the column and hands the label back through the out
// parameter, because retranslate() needs both. Return in any of these fields submits the whole
// form.
QLineEdit *RegisterScreen::addField(QBoxLayout *column, const QString &objectName, char16_t icon,
                                    QLabel **label)
{
    // The column must already be installed on a widget, as it is when a QVBoxLayout is constructed
    // with one. Otherwise this is null and the new widgets start without a parent.
    QWidget *parent = column->parentWidget();
    *label = authFieldLabel(objectName + QStringLiteral("Label"), parent);
    QLineEdit *field = makeAuthField(objectName, icon, parent);
    connect(field, &QLineEdit::returnPressed, this, &RegisterScreen::submit);
    column->addWidget(*label);
    column->addSpacing(6);
    column->addWidget(field);
    column->addSpacing(14);
    return field;
}

// Creates the widgets without their translated texts, which retranslate() fills in later, so that
// there is one place to change when a text is added. The account and store groups sit in separate
// widgets, which lets arrange() move them as two blocks.
QWidget *RegisterScreen::makeForm()
{
    auto *form = new QWidget;
    _formHeading = new AuthHeading(form);
    _formBanner = new AuthErrorBanner(form);

    auto *account = new QWidget(form);
    auto *accountColumn = new QVBoxLayout(account);
    accountColumn->setContentsMargins(0, 0, 0, 0);
    accountColumn->setSpacing(0);
    // The two group captions are fixed English texts in every language.
    _accountCaption = caption(QStringLiteral("registerAccountCaption"),
                              QStringLiteral("Account Credentials"), account);
    accountColumn->addWidget(_accountCaption);
    accountColumn->addSpacing(12);
    _name = addField(accountColumn, QStringLiteral("registerName"), AppIcons::person, &_nameLabel);
    _email = addField(accountColumn, QStringLiteral("registerEmail"), AppIcons::mail, &_emailLabel);
    // The hints steer on-screen keyboards and other input methods; they do not check what is
    // typed.
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    _password = addField(accountColumn, QStringLiteral("registerPassword"), AppIcons::lockOutline,
                         &_passwordLabel);
    _confirm = addField(accountColumn, QStringLiteral("registerConfirmPassword"),
                        AppIcons::lockOutline, &_confirmLabel);
    // One eye governs both password fields, so they are shown and hidden together and can be
    // compared by sight.
    _eye = new AuthPasswordEye(_context.translator, {_password, _confirm}, this);
    // The stretch takes up spare height below the fields, so the shorter group stays aligned at
    // the top when the two stand side by side.
    accountColumn->addStretch();

    auto *store = new QWidget(form);
    auto *storeColumn = new QVBoxLayout(store);
    storeColumn->setContentsMargins(0, 0, 0, 0);
    storeColumn->setSpacing(0);
    _storeCaption =
        caption(QStringLiteral("registerStoreCaption"), QStringLiteral("Store Details"), store);
    storeColumn->addWidget(_storeCaption);
    storeColumn->addSpacing(12);
    _business = addField(storeColumn, QStringLiteral("registerBusinessName"), AppIcons::business,
                         &_businessLabel);
    _store =
        addField(storeColumn, QStringLiteral("registerStoreName"), AppIcons::store, &_storeLabel);
    _countryLabel = authFieldLabel(QStringLiteral("registerCountryLabel"), store);
    _country = new QPushButton(store);
    _country->setObjectName(QStringLiteral("registerCountry"));
    _country->setCursor(Qt::PointingHandCursor);
    connect(_country, &QPushButton::clicked, this, &RegisterScreen::pickCountry);
    storeColumn->addWidget(_countryLabel);
    storeColumn->addSpacing(6);
    storeColumn->addWidget(_country);
    storeColumn->addStretch();

    _divider = new QFrame(form);
    _divider->setObjectName(QStringLiteral("registerDivider"));
    _divider->setFixedWidth(1);
    // Starts out stacked, but arrange() sets the real direction before the constructor ends. The
    // equal stretch factors let the groups share the space, while the divider keeps its fixed
    // width of 1.
    _groups = new QBoxLayout(QBoxLayout::TopToBottom);
    _groups->setSpacing(0);
    _groups->addWidget(account, 1);
    _groups->addWidget(_divider);
    _groups->addWidget(store, 1);

    _terms = new QWidget(form);
    _terms->setObjectName(QStringLiteral("registerTerms"));
    _termsText = new QLabel(_terms);
    _termsText->setObjectName(QStringLiteral("registerTermsText"));
    _termsText->setWordWrap(true);
    _termsText->setAlignment(Qt::AlignCenter);
    auto *termsColumn = new QVBoxLayout(_terms);
    termsColumn->setContentsMargins(0, 0, 0, 0);
    termsColumn->addWidget(_termsText);
    termsColumn->addWidget(makeSiteLinksRow(_context, _terms));

    _register = new AuthGradientButton(true, form);
    _register->setObjectName(QStringLiteral("registerSubmit"));
    connect(_register, &QPushButton::clicked, this, &RegisterScreen::submit);
    _switch = new AuthSwitchPrompt(QStringLiteral("registerLogin"), form);
    connect(_switch, &AuthSwitchPrompt::tapped, this,
            [this] { _context.router.go(QStringLiteral("/login")); });

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_formHeading);
    column->addSpacing(24);
    column->addWidget(_formBanner);
    column->addSpacing(8);
    column->addLayout(_groups);
    column->addSpacing(8);
    column->addWidget(_terms);
    column->addSpacing(16);
    column->addWidget(_register);
    column->addSpacing(20);
    column->addWidget(_switch);
    return form;
}

// Builds the second face. The code reaches the provider in two ways, by itself when the last digit
// completes it and by the button, and both end in verify().
QWidget *RegisterScreen::makeCodeStep()
{
    auto *step = new QWidget;
    auto *icon = new IconView(AppIcons::markEmailRead, 30, QColor(AppColors::primary), step);
    QColor tint(AppColors::primary);
    tint.setAlphaF(0.1f);
    icon->setBadge({tint, 64, 20});
    _codeHeading = new AuthHeading(step);
    _codeBanner = new AuthErrorBanner(step);

    _codeInput = new OtpCodeInput(RegisterProvider::kCodeLength, step);
    // Editing the code withdraws the last error, so the message does not stay beside digits it was
    // not about.
    connect(_codeInput, &OtpCodeInput::codeChanged, this,
            [this] { _provider->setError(QString()); });
    connect(_codeInput, &OtpCodeInput::completed, _provider, &RegisterProvider::verify);

    _verify = new AuthGradientButton(true, step);
    _verify->setObjectName(QStringLiteral("registerVerify"));
    // clicked carries a checked flag rather than the code, so the lambda reads the input at the
    // moment of the click.
    connect(_verify, &QPushButton::clicked, this,
            [this] { _provider->verify(_codeInput->code()); });

    _resend = linkButton(QStringLiteral("registerResend"), step);
    connect(_resend, &QPushButton::clicked, _provider, &RegisterProvider::resend);
    _wrongEmail = linkButton(QStringLiteral("registerWrongEmail"), step);
    connect(_wrongEmail, &QPushButton::clicked, _provider, &RegisterProvider::backToForm);

    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(icon, 0, Qt::AlignLeading);
    column->addSpacing(20);
    column->addWidget(_codeHeading);
    column->addSpacing(20);
    column->addWidget(_codeBanner);
    column->addSpacing(8);
    column->addWidget(_codeInput);
    column->addSpacing(24);
    column->addWidget(_verify);
    column->addSpacing(12);
    column->addWidget(_resend, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(_wrongEmail, 0, Qt::AlignHCenter);
    return step;
}

// Runs as a coroutine, so the event loop goes on while the sheet is open. The choice goes into the
// provider and not into the button, whose text render() derives from there.
QCoro::Task<> RegisterScreen::pickCountry()
{
    // The page may be destroyed while the sheet is open. The guarded pointer turns null in that
    // case, and it has to be tested before any member is touched after the await.
    QPointer<RegisterScreen> self(this);
    const QString current = _provider->country();
    const std::optional<QString> picked =
        co_await CountryPickerSheet::pick(this, _context.translator, current);
    // No value means nothing was picked, and the country stays as it was.
    if (self && picked)
        _provider->setCountry(*picked);
}

// Hands over the texts as typed, without trimming or checking them here. The confirmation travels
// as a separate argument because it is not part of the registration data.
void RegisterScreen::submit()
{
    _provider->submit({.name = _name->text(),
                       .email = _email->text(),
                       .password = _password->text(),
                       .organizationName = _business->text(),
                       .storeName = _store->text(),
                       .country = QString()},
                      _confirm->text());
}

// The limit itself counts as narrow: 600 stacks the groups, 601 puts them side by side. The
// spacing applies on both sides of the divider, so in a row the groups stand 28 + 1 + 28 = 57
// apart.
void RegisterScreen::arrange(int windowWidth)
{
    const bool stacked = windowWidth <= kStackedUpTo;
    _groups->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    _groups->setSpacing(stacked ? 0 : 28);
    _divider->setVisible(!stacked);
    _terms->setVisible(stacked);
}

// Derives the whole changing part of the page from the provider and keeps no state of its own, so
// it can be called at any time and any number of times once the widgets exist.
void RegisterScreen::render()
{
    const bool codeStep = _provider->isCodeStep();
    _faces->setCurrentWidget(codeStep ? _codeFace : _formFace);
    // Both faces share one error text. The banner of the face out of sight is emptied, so an old
    // message cannot reappear when the faces change.
    _formBanner->setMessage(codeStep ? QString() : _provider->error());
    _codeBanner->setMessage(codeStep ? _provider->error() : QString());
    _register->setState(_provider->isLoading());
    _verify->setState(_provider->isVerifying());
    // The digits are locked while a check is running, so the code on screen stays the one that was
    // sent.
    _codeInput->setEnabled(!_provider->isVerifying());
    _codeInput->setHasError(!_provider->error().isEmpty());
    // The country may have no known market. The badge then gets an empty code, and the name is
    // still shown.
    const Market *market = findMarket(_provider->country());
    _country->setText(countryBadgeText(market ? market->code : QString()) + QStringLiteral("  ") +
                      _provider->country());

    const Translator &t = _context.translator;
    const int seconds = _provider->secondsLeft();
    _resend->setEnabled(seconds <= 0);
    if (seconds > 0) {
        // The ring fills as the wait runs out: with a quarter of the time left the fraction is
        // 0.75 and the arc covers 270 degrees. The cast keeps the division in floating point.
        _resend->setIcon(countdownRing(1.0 - double(seconds) / RegisterProvider::kResendSeconds));
        _resend->setText(t.trParams(QStringLiteral("auth.resendCodeWait"),
                                    {{QStringLiteral("seconds"), QString::number(seconds)}})
                             .toUpper());
    } else {
        _resend->setIcon(IconView::toIcon(AppIcons::replay, 16, QColor(AppColors::primary)));
        _resend->setText(t.tr(QStringLiteral("auth.resendCode")).toUpper());
    }
    // Set here and not in retranslate() because the heading also shows the address, which comes
    // from the provider.
    _codeHeading->setTexts(t.tr(QStringLiteral("auth.verifyTitle")),
                           t.tr(QStringLiteral("auth.confirmEmailDesc")), _provider->email());
}

void RegisterScreen::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Runs once from the constructor and again on each language change. Typed input survives, since
// only labels, placeholders and button texts are replaced.
void RegisterScreen::retranslate()
{
    const Translator &t = _context.translator;
    const auto tr = [&t](const char *key) { return t.tr(QString::fromLatin1(key)); };
    _formHeading->setTexts(tr("auth.joinTitle"), tr("auth.joinDesc"));
    // Each row ties a label and its field to their two translation keys. A field added to the form
    // needs a row here, or it stays without texts.
    const QList<std::tuple<QLabel *, QLineEdit *, const char *, const char *>> fields = {
        {_nameLabel, _name, "auth.name", "auth.fullNamePlaceholder"},
        {_emailLabel, _email, "auth.email", "auth.emailPlaceholder"},
        {_passwordLabel, _password, "auth.password", "auth.passwordMin"},
        {_confirmLabel, _confirm, "auth.confirmPassword", "auth.retypePasswordPlaceholder"},
        {_businessLabel, _business, "auth.businessName", "auth.businessPlaceholder"},
        {_storeLabel, _store, "auth.storeName", "auth.storePlaceholder"},
    };
    for (const auto &[label, field, labelKey, hintKey] : fields) {
        label->setText(tr(labelKey).toUpper());
        field->setPlaceholderText(tr(hintKey));
    }
    _countryLabel->setText(tr("auth.country").toUpper());
    _eye->retranslate();
    _termsText->setText(tr("auth.termsAgreement"));
    _register->setLabel(tr("auth.registerButton"));
    _switch->setTexts(tr("auth.hasAccount"), tr("auth.login"));
    _verify->setLabel(tr("auth.verifyButton"));
    _wrongEmail->setText(tr("auth.wrongEmail").toUpper());
    // The resend button and the code heading are translated in render(), so without this call they
    // would keep the old language until the provider next changed.
    render();
}

} // namespace corvanta
