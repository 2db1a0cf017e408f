/*
 * Walks the user through category, topic and description inside a modal sheet. The current step is
 * not stored: showStep derives it from whether `_topic` and `_category` are set, so each
 * transition changes those and then calls showStep, which builds the step anew. The text and the
 * photos live in members outside the step widgets and so survive a rebuild. The run method opens
 * the sheet and waits; send closes it with a draft, and the close button closes it with an empty
 * value, which becomes no draft.
 */
#include "features/support/widgets/new_ticket_sheet.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "features/support/providers/support_photos_provider.h"
#include "features/support/widgets/support_attachment_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace corvanta {

namespace {

// A bottom sheet at every width, never a dialog.
constexpr ModalSheet::Options kSheet{.dialogFrom = std::numeric_limits<int>::max()};
// These two bound the minimum height of the scroll area that holds the steps.
constexpr int kTallestStep = 480;
constexpr int kShortestStep = 200;
constexpr int kSheetChrome = 110;
// The tiles of the first step appear in this order.
constexpr std::array kCategories = {SupportCategory::bug, SupportCategory::issue,
                                    SupportCategory::howto, SupportCategory::feature,
                                    SupportCategory::other};

QLabel *stepLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("newTicketStepLabel"));
    label->setWordWrap(true);
    return label;
}

// A push button cannot wrap its own text, so a label laid out inside it carries the words. The
// button's text stays empty, which is why the accessible name is set separately.
QPushButton *optionTile(const QString &text, const QString &objectName, bool rightToLeft)
{
    auto *tile = new QPushButton;
    tile->setObjectName(objectName);
    tile->setProperty("supportOption", true);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setAccessibleName(text);
    tile->setMinimumHeight(48);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 8, 10, 8);
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    // Mouse events pass through the label, and through the chevron below, to the button, so the
    // whole tile acts as one target.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    // The chevron points onward in reading direction, which is left in a right-to-left layout.
    auto *chevron = new IconView(rightToLeft ? AppIcons::chevronLeft : AppIcons::chevronRight, 18,
                                 QColor(AppColors::faint));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    return tile;
}

} // namespace

// Builds the frame that stays the same for all steps, shows the first one and asks whether photos
// are offered. Nothing opens until run is called. `app` is kept by reference and must outlive the
// sheet.
NewTicketSheet::NewTicketSheet(QWidget *context, AppContext &app)
    : _app(app)
    , _sheet(new ModalSheet(context, kSheet))
    , _photos(new SupportPhotosProvider(*app.api, *app.translator, this))
{
    setObjectName(QStringLiteral("newTicketSheet"));
    const Translator &translator = *app.translator;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(translator.tr(QStringLiteral("support.newTicket")));
    title->setObjectName(QStringLiteral("newTicketTitle"));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("newTicketClose"));
    close->setToolTip(translator.tr(QStringLiteral("common.close")));
    close->setAccessibleName(close->toolTip());
    close->setIcon(IconView::toIcon(AppIcons::close, 20, QColor(AppColors::muted)));
    close->setCursor(Qt::PointingHandCursor);
    // An empty QVariant stands for closing without a draft; run turns it into nullopt.
    connect(close, &QToolButton::clicked, this, [this] { _sheet->closeWith({}); });
    titleRow->addWidget(title, 1);
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    _scroll = new QScrollArea;
    auto *scroll = _scroll;
    scroll->setObjectName(QStringLiteral("newTicketScroll"));
    // The host follows the width of the viewport, so labels wrap to fit. That matters because
    // horizontal scrolling is off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This host stays for the sheet's whole life; showStep only swaps the step inside it.
    auto *stepHost = new QWidget;
    _stepColumn = new QVBoxLayout(stepHost);
    _stepColumn->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(stepHost);
    column->addWidget(scroll, 1);
    // One height for every step, so that the sheet does not jump between them; the title row
    // and the margins take the rest of what the window lends a sheet.
    const int lent = int(context->window()->height() * 0.9) - kSheetChrome;
    // A window 600 px high lends 540 - 110 = 430, used as it is. One of 1000 px would give 790 and
    // is held to 480; one of 300 px would give 160 and is raised to 200.
    scroll->setMinimumHeight(std::clamp(lent, kShortestStep, kTallestStep));
    _sheet->setBody(this);
    showStep();
    askAttachments();
}

// Asks once whether photos can be attached. Until the answer arrives `_attachmentsEnabled` is
// empty, which bodyStep treats as no.
QCoro::Task<> NewTicketSheet::askAttachments()
{
    // The sheet may be closed and destroyed during the wait, so no member may be touched
    // afterwards before this pointer is checked.
    QPointer self(this);
    const bool enabled = co_await _photos->offered();
    if (!self)
        co_return;
    _attachmentsEnabled = enabled;
    // Only an open description step has to be rebuilt to gain the picker; steps built later read
    // the stored answer. Text typed so far is kept, since bodyEdited mirrors it into `_body`.
    if (_topic && enabled)
        showStep();
}

// showStep looks at the topic first, so this leads to the topic list only while no topic is set,
// as is the case when a category tile is clicked.
void NewTicketSheet::chooseCategory(SupportCategory category)
{
    _category = category;
    showStep();
}

// Starts the description from the topic's translated template, replacing whatever text was held
// before.
void NewTicketSheet::chooseTopic(const SupportTopic &topic)
{
    _topic = topic;
    _body = _app.translator->tr(topic.templateKey());
    showStep();
}

// Undoes one choice at a time. Leaving the description drops the topic and its text but keeps the
// category, so the topic list returns; a second call clears the category as well.
void NewTicketSheet::back()
{
    if (_topic) {
        _topic.reset();
        _body.clear();
    } else {
        _category.reset();
    }
    showStep();
}

// Gives a draft only with a topic chosen and at least kMinBody characters left after trimming.
// Nine letters followed by three spaces count as 9 and give nullopt. The draft carries the trimmed
// text, not the raw one.
std::optional<NewTicketDraft> NewTicketSheet::draft() const
{
    const QString body = _body.trimmed();
    if (!_topic || body.size() < kMinBody)
        return std::nullopt;
    return NewTicketDraft{*_topic, body, _photos->ids()};
}

// Checks the draft itself, as it can be called without the button. The hold has to come before
// closing, because photos that were not sent are discarded when the sheet closes.
void NewTicketSheet::send()
{
    const std::optional<NewTicketDraft> ready = draft();
    if (!ready)
        return;
    // The photos go with the draft; the support screen sees to them from here.
    _photos->hold(true);
    _sheet->closeWith(QVariant::fromValue(*ready));
}

void NewTicketSheet::showStep()
{
    // The call often comes from a button inside the old step, so that step must outlive its own
    // click handler: it is hidden now and deleted once control is back in the event loop.
    if (_step) {
        _step->hide();
        _step->deleteLater();
    }
    // These pointed into the old step. Only bodyStep sets them again, so they are null in the
    // other two steps, and the focus check below relies on that.
    _bodyField = nullptr;
    _counter = nullptr;
    _tooShort = nullptr;
    _send = nullptr;
    // The topic is tested before the category, because both are set during the description step.
    _step = _topic ? bodyStep() : _category ? subjectStep() : categoryStep();
    _stepColumn->addWidget(_step);
    _step->show();
    if (_bodyField)
        _bodyField->setFocus();
}

QWidget *NewTicketSheet::categoryStep()
{
    const Translator &translator = *_app.translator;
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(stepLabel(translator.tr(QStringLiteral("support.step1"))));
    for (const SupportCategory category : kCategories) {
        auto *tile = optionTile(translator.tr(labelKey(category)),
                                QStringLiteral("newTicketCategory"), isRightToLeft());
        tile->setProperty("category", wire(category));
        // The category is captured by value, since the loop variable is gone by the time of a
        // click.
        connect(tile, &QPushButton::clicked, this, [this, category] { chooseCategory(category); });
        column->addWidget(tile);
    }
    // The stretch takes the spare height, keeping the tiles together at the top.
    column->addStretch();
    return step;
}

// Makes a new button for each step, since it is deleted along with the step that holds it. Its
// chevron points the opposite way to those of the option tiles.
QPushButton *NewTicketSheet::backLink()
{
    auto *link = new QPushButton(IconView::toIcon(layoutDirection() == Qt::RightToLeft
                                                      ? AppIcons::chevronRight
                                                      : AppIcons::chevronLeft,
                                                  18, QColor(AppColors::primary)),
                                 _app.translator->tr(QStringLiteral("support.back")));
    link->setObjectName(QStringLiteral("newTicketBack"));
    link->setProperty("variant", QStringLiteral("text"));
    connect(link, &QPushButton::clicked, this, &NewTicketSheet::back);
    return link;
}

// Dereferences `_category`, so it may be called only once a category is set; showStep ensures
// that.
QWidget *NewTicketSheet::subjectStep()
{
    const Translator &translator = *_app.translator;
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(backLink(), 0, Qt::AlignLeading);
    column->addWidget(stepLabel(translator.tr(QStringLiteral("support.step2"))));
    for (const SupportTopic &topic : topicsForCategory(*_category)) {
        auto *tile = optionTile(translator.tr(topic.subjectKey()), QStringLiteral("newTicketTopic"),
                                isRightToLeft());
        tile->setProperty("topicId", QString(topic.id));
        // The handler keeps its own copy of the topic, because the list looped over does not last
        // until the click.
        connect(tile, &QPushButton::clicked, this, [this, topic] { chooseTopic(topic); });
        column->addWidget(tile);
    }
    column->addStretch();
    return step;
}

// Needs `_topic` to be set. Builds the field, counter, hint and send button first and calls
// bodyEdited last, since that method uses all four.
QWidget *NewTicketSheet::bodyStep()
{
    const Translator &translator = *_app.translator;
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(backLink(), 0, Qt::AlignLeading);

    auto *subject = new QLabel(translator.tr(_topic->subjectKey()));
    subject->setObjectName(QStringLiteral("newTicketSubject"));
    subject->setWordWrap(true);
    column->addWidget(subject);
    column->addWidget(stepLabel(translator.tr(QStringLiteral("support.step3"))));

    _bodyField = new QPlainTextEdit;
    _bodyField->setObjectName(QStringLiteral("newTicketBody"));
    _bodyField->setPlaceholderText(translator.tr(QStringLiteral("support.bodyPlaceholder")));
    // Filled before textChanged is connected; otherwise bodyEdited would run while the counter,
    // hint and button are still null.
    _bodyField->setPlainText(_body);
    const int lineHeight = _bodyField->fontMetrics().lineSpacing();
    // The height follows the font: a line spacing of 16 px gives 9 * 16 + 24 = 168 px.
    _bodyField->setFixedHeight(lineHeight * 9 + 24);
    connect(_bodyField, &QPlainTextEdit::textChanged, this, &NewTicketSheet::bodyEdited);
    column->addWidget(_bodyField);
    _counter = new QLabel;
    _counter->setObjectName(QStringLiteral("newTicketCounter"));
    _counter->setProperty("muted", true);
    _counter->setAlignment(Qt::AlignTrailing);
    column->addWidget(_counter);
    _tooShort = new QLabel(translator.tr(QStringLiteral("support.bodyTooShort")));
    _tooShort->setObjectName(QStringLiteral("newTicketTooShort"));
    _tooShort->setProperty("tone", QStringLiteral("warning"));
    _tooShort->setWordWrap(true);
    column->addWidget(_tooShort);

    // The picker works on the sheet's own photo provider, which outlives the step, so rebuilding
    // the step does not replace the provider.
    if (_attachmentsEnabled.value_or(false)) {
        column->addWidget(new SupportAttachmentPicker(*_photos, _app.fileSelector, translator, {}));
    }

    auto *info = new QFrame;
    info->setObjectName(QStringLiteral("newTicketDiagnostics"));
    auto *infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(12, 10, 12, 10);
    infoRow->setSpacing(10);
    infoRow->addWidget(new IconView(AppIcons::info, 18, QColor(AppColors::primary)), 0,
                       Qt::AlignTop);
    auto *infoText = new QLabel(translator.tr(QStringLiteral("support.diagnosticsDesc")));
    infoText->setWordWrap(true);
    infoRow->addWidget(infoText, 1);
    column->addWidget(info);

    _send = new QPushButton(translator.tr(QStringLiteral("support.send")));
    _send->setObjectName(QStringLiteral("newTicketSend"));
    _send->setCursor(Qt::PointingHandCursor);
    connect(_send, &QPushButton::clicked, this, &NewTicketSheet::send);
    column->addWidget(_send);
    column->addStretch();
    // Sets the counter, the hint and the button for the prefilled template, for which no signal
    // was handled.
    bodyEdited();
    return step;
}

// Copies the field into `_body` and refreshes what depends on it. The counter shows the raw length
// but readiness uses the trimmed one: eight letters and four spaces read 12/4000 and still leave
// the button disabled.
void NewTicketSheet::bodyEdited()
{
    QString text = _bodyField->toPlainText();
    if (text.size() > kMaxBody) {
        // Typing or pasting past the limit keeps its first part.
        text.truncate(kMaxBody);
        // Without the blocker, setPlainText would emit textChanged and enter this method again.
        const QSignalBlocker quiet(_bodyField);
        _bodyField->setPlainText(text);
        // Replacing the text puts the cursor at the start, so it is moved back to the end for
        // typing to go on.
        _bodyField->moveCursor(QTextCursor::End);
    }
    _body = text;
    _counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kMaxBody));
    const bool ready = text.trimmed().size() >= kMinBody;
    _tooShort->setVisible(!ready);
    _send->setEnabled(ready);
}

QCoro::Task<std::optional<NewTicketDraft>> NewTicketSheet::run()
{
    // The result is requested before the sheet opens, so the wait is set up before the user can
    // close it.
    QCoro::Task<QVariant> closed = _sheet->result();
    _sheet->open();
    const QVariant value = co_await std::move(closed);
    // The empty value of a plain close cannot be converted, which yields nullopt. From here on
    // only locals are used, so the sheet need not exist any more.
    if (!value.canConvert<NewTicketDraft>())
        co_return std::nullopt;
    const NewTicketDraft ready = value.value<NewTicketDraft>();
    co_return ready;
}

QCoro::Task<std::optional<NewTicketDraft>> showNewTicketSheet(QWidget *context, AppContext &app)
{
    // The constructor hands the widget to its ModalSheet as the body; it is not deleted here, nor
    // touched after the wait.
    auto *sheet = new NewTicketSheet(context, app);
    const std::optional<NewTicketDraft> draft = co_await sheet->run();
    co_return draft;
}

} // namespace corvanta
