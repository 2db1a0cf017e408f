/*
 * Drives the support screens as a user would, in a started program whose backend is a demo support
 * desk, and checks both what is shown and what was sent. The fixture signs in, opens the list or a
 * thread and waits until its provider has loaded; a fake file selector supplies the photos. Tests
 * reach widgets by object name, so renaming one breaks its lookup here. Several tests compare
 * lists of widget pointers before and after a reload: the same pointer means that the part was
 * kept and not built again. Some steps also save pictures of the screens for checking.
 */
#include "features/support/data/support_api_service.h"
#include "features/support/providers/support_photos_provider.h"
#include "features/support/providers/support_provider.h"
#include "features/support/providers/support_ticket_provider.h"
#include "features/support/screens/support_screen.h"
#include "features/support/screens/support_ticket_screen.h"
#include "features/support/widgets/message_bubble.h"
#include "features/support/widgets/new_ticket_sheet.h"
#include "features/support/widgets/support_attachment_image.h"
#include "features/support/widgets/support_attachment_picker.h"
#include "features/support/widgets/support_reply_bar.h"

#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/modal_sheet.h"
#include "demo_support.h"
#include "support/checked_picture.h"
#include "support/fake_file_selector.h"
#include "support/settled_layout.h"
#include "support/startup_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::RecordedRequest;

// Turns the tests' fixed clock into UTC, cut to whole seconds. The desk and the messages that
// tests add use the same time, so an added message counts as written now.
QDateTime testNow()
{
    return QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(kNow.time_since_epoch()).count(),
        QTimeZone::utc());
}

// A body that is no JSON object gives an empty object, and the checks on its fields then fail.
QJsonObject requestBody(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// The program signed in as the demo owner, against the dev server's support desk, with photos
// chosen through a file selector that the test answers.
class SupportScreensTest : public StartupTest
{
protected:
    SupportScreensTest()
    {
        forgetSupportAttachmentsConfig();
        auto selector = std::make_unique<FakeFileSelector>();
        // The raw pointer is taken before the move, which leaves selector null. The plugin
        // registry owns the object from then on, and files only borrows it.
        files = selector.get();
        plugins.add(QString(FileSelector::kPluginName), std::move(selector));
        desk.install(backend);
    }

    // The session is saved before the start so that the program comes up signed in; the language
    // is set afterwards, through the started program's translator.
    void startIn(const QString &language)
    {
        saveOwnerSession();
        start();
        context().translator->setLanguage(language);
    }

    // Starts the program itself, so a test calls either this or startIn() before it opens a
    // ticket. The reference stays valid until list is reset or replaced.
    SupportScreen &openList(QSize size, const QString &language = QStringLiteral("en"))
    {
        startIn(language);
        list = std::make_unique<SupportScreen>(context(), app().router());
        list->resize(size);
        list->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !list->provider().loading(); }, 5000));
        // Lets the events that the load has posted, such as layout requests, run before a test
        // looks at the widgets.
        QCoreApplication::processEvents();
        return *list;
    }

    // Needs a started program. Pass replyBar as false for a closed ticket: it has no photo picker,
    // and waiting for one would fail after three seconds. The reference ends with the next
    // openTicket() or thread.reset().
    SupportTicketScreen &openTicket(const QString &id, QSize size, bool replyBar = true)
    {
        thread = std::make_unique<SupportTicketScreen>(context(), app().router(), id);
        thread->resize(size);
        thread->show();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return thread->provider().detail().has_value(); }, 5000));
        // Photos are offered once the backend said so.
        if (replyBar) {
            EXPECT_TRUE(QTest::qWaitFor(
                [this] { return thread->findChild<SupportAttachmentPicker *>() != nullptr; },
                3000));
        }
        QCoreApplication::processEvents();
        return *thread;
    }

    // A photo file of the given size in the test's folder.
    QString photoFile(const QString &name, QSize size)
    {
        // Writes a real JPEG, so the picker reads and uploads it as it would a user's file. The
        // temporary folder is removed together with the fixture.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    // Waits up to three seconds for a visible child with this name. Hidden ones are passed over,
    // since a widget can exist before it is shown. On a timeout it records a failure with the name
    // and returns null, so check the result before using it.
    template <typename Widget>
    Widget *waitFor(QWidget &inside, const QString &name)
    {
        Widget *found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (Widget *each : inside.findChildren<Widget *>(name)) {
                    if (each->isVisible()) {
                        found = each;
                        return true;
                    }
                }
                return false;
            },
            3000))
            << name.toStdString();
        return found;
    }

    // Changes the thread of the ticket on show on the backend and lets the screen reload it.
    void editMessages(SupportTicketScreen &ticket, const std::function<void(QJsonArray &)> &edit)
    {
        // Qt's JSON types are values: each level read here is a copy and has to be written back,
        // the messages into the ticket, the ticket into the list, and the list into the state.
        QJsonObject state = desk.state();
        QJsonArray tickets = state["tickets"].toArray();
        for (QJsonValueRef entry : tickets) {
            QJsonObject each = entry.toObject();
            if (each["id"].toString() != ticket.provider().ticketId())
                continue;
            QJsonArray messages = each["messages"].toArray();
            edit(messages);
            each["messages"] = messages;
            entry = each;
        }
        state["tickets"] = tickets;
        desk.restore(state);
        // Otherwise the refresh could be answered from the cache and miss the edit.
        context().api->cache().markAllStale();
        // Awaited, so the provider has taken the new thread when this returns.
        await(ticket.provider().refreshNow());
    }

    fake::DemoSupport desk{testNow()};
    FakeFileSelector *files = nullptr;
    QTemporaryDir folder;
    // Members are destroyed in reverse order, so the thread and the list go before the desk, and
    // all of them before the base fixture with the program they were built on.
    std::unique_ptr<SupportScreen> list;
    std::unique_ptr<SupportTicketScreen> thread;
};

// Follows one ticket from the sheet to its thread: category, topic, text and photo, then the
// request that was sent, the stored photo on show, and a reply.
TEST_F(SupportScreensTest, OpensATicketWithAPhotoRepliesAndShowsTheThread)
{
    SupportScreen &screen = openList({1280, 720});
    // The demo desk starts with three tickets.
    ASSERT_EQ(screen.findChildren<QWidget *>(QStringLiteral("ticketCard")).size(), 3);

    screen.compose();
    NewTicketSheet *sheet = waitFor<NewTicketSheet>(screen, QStringLiteral("newTicketSheet"));
    ASSERT_TRUE(sheet);
    // The five categories, then the topics of one, then the description.
    const auto categories = sheet->findChildren<QPushButton *>(QStringLiteral("newTicketCategory"));
    ASSERT_EQ(categories.size(), 5);
    QTest::mouseClick(categories[0], Qt::LeftButton);
    // The topic buttons appear after the category is clicked. The wait ends once the printer topic
    // is there and visible, so the click below hits a button that is on show.
    QPushButton *printer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QPushButton *topic :
             sheet->findChildren<QPushButton *>(QStringLiteral("newTicketTopic"))) {
            if (topic->isVisible() && topic->property("topicId").toString() == u"bug.printer")
                printer = topic;
        }
        return printer != nullptr;
    }));
    QTest::mouseClick(printer, Qt::LeftButton);
    auto *body = waitFor<QPlainTextEdit>(*sheet, QStringLiteral("newTicketBody"));
    ASSERT_TRUE(body);
    // Choosing a topic fills the description with that topic's template.
    EXPECT_EQ(body->toPlainText(),
              context().translator->tr(QStringLiteral("support.template.bugPrinter")));
    auto *send = sheet->findChild<QPushButton *>(QStringLiteral("newTicketSend"));
    // Without the blanks around it the text has 9 characters, with them 12, and it may not be
    // sent. The 34 characters of the next one are enough.
    body->setPlainText(QStringLiteral("  too short "));
    EXPECT_FALSE(send->isEnabled());
    body->setPlainText(QStringLiteral("The printer prints blank receipts."));
    EXPECT_TRUE(send->isEnabled());

    // Set before addPhotos(), which gets these files as the user's choice from the fake selector.
    files->nextFiles = {photoFile(QStringLiteral("receipt.jpg"), {800, 600})};
    auto *picker =
        waitFor<SupportAttachmentPicker>(*sheet, QStringLiteral("supportAttachmentPicker"));
    ASSERT_TRUE(picker);
    picker->addPhotos();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->attachments().size() == 1; }, 5000));
    saveCheckedPicture(screen, QStringLiteral("support-new-ticket-1280-en.png"));
    // The step was laid out again once photos were offered.
    send = waitFor<QPushButton>(*sheet, QStringLiteral("newTicketSend"));
    QTest::mouseClick(send, Qt::LeftButton);

    // The ticket carries its topic, the translated subject, the photo and where it came from.
    ASSERT_TRUE(QTest::qWaitFor([this] { return location().startsWith(u"/support/tkt-"); }, 5000));
    const auto created = backend.requestsTo("POST", "/support");
    // One click creates one ticket.
    ASSERT_EQ(created.size(), 1);
    const QJsonObject sent = requestBody(created.first());
    EXPECT_EQ(sent["topicId"].toString(), QStringLiteral("bug.printer"));
    EXPECT_EQ(sent["subject"].toString(), QStringLiteral("The printer does not print"));
    EXPECT_EQ(sent["body"].toString(), QStringLiteral("The printer prints blank receipts."));
    EXPECT_EQ(sent["attachmentIds"].toArray().size(), 1);
    EXPECT_EQ(sent["context"].toObject()["route"].toString(), QStringLiteral("/support"));
    // Once the ticket is created the photo belongs to it, so closing the sheet must not discard
    // it.
    EXPECT_TRUE(backend.requestsTo("POST", "/support/attachments/discard").isEmpty());

    // Cuts the 9 characters of /support/ and keeps the id, with which the test builds its own
    // thread screen.
    const QString id = location().mid(QStringLiteral("/support/").size());
    SupportTicketScreen &ticket = openTicket(id, {1280, 720});
    ASSERT_EQ(ticket.provider().detail()->messages.size(), 1);
    EXPECT_EQ(ticket.provider().detail()->messages[0].attachments.size(), 1);
    // The photo comes back from the backend's own address and shows.
    auto *photo = waitFor<SupportAttachmentImage>(ticket, QStringLiteral("supportAttachmentImage"));
    ASSERT_TRUE(photo);
    // The tile exists before its picture has arrived; until then image() is null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !photo->image().isNull(); }, 5000));
    // A tap shows it over the whole window.
    QTest::mouseClick(ticket.findChild<QPushButton *>(QStringLiteral("supportPhotoTile")),
                      Qt::LeftButton);
    auto *viewer = waitFor<QWidget>(ticket, QStringLiteral("supportPhotoViewer"));
    ASSERT_TRUE(viewer);
    // The picture is taken after the layout has come to rest, so that it does not catch a
    // half-placed viewer.
    waitForSettledLayout(ticket);
    saveCheckedPicture(ticket, QStringLiteral("support-photo-viewer-1280-en.png"));
    QTest::keyClick(viewer, Qt::Key_Escape);

    auto *field = ticket.findChild<QPlainTextEdit *>(QStringLiteral("supportReplyField"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Here is the test page."));
    // Ctrl+Enter twice sends one reply.
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    // The second press comes before the test waits for the first one's answer. A second reply
    // would show in the request count below.
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    // The ticket's own text is the first message, the reply the second.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ticket.provider().detail()->messages.size() == 2; }, 5000));
    EXPECT_EQ(backend.requestsTo("POST", "/support/" + id + "/messages").size(), 1);
    EXPECT_TRUE(field->toPlainText().isEmpty());
    EXPECT_EQ(ticket.findChildren<MessageBubble *>(QStringLiteral("supportMessage")).size(), 2);
    waitForSettledLayout(ticket);
    saveCheckedPicture(ticket, QStringLiteral("support-thread-after-reply-1280-en.png"));
}

TEST_F(SupportScreensTest, ShowsEachScreenInEnglishArabicAndBengaliAtBothSizes)
{
    for (const auto &[width, height, language] :
         {std::tuple{1280, 720, "en"}, std::tuple{400, 800, "en"}, std::tuple{1280, 720, "ar"},
          std::tuple{400, 800, "ar"}, std::tuple{1280, 720, "bn"}, std::tuple{400, 800, "bn"}}) {
        // Names the run in a failure, for example 1280en or 400bn.
        SCOPED_TRACE(std::to_string(width) + language);
        // The screens are destroyed before root, since they were built on the program it holds.
        // openList() then starts a new one in the next language.
        thread.reset();
        list.reset();
        root.reset();
        const QString lang = QString::fromLatin1(language);
        // Gives for example 1280-en.png, and so support-list-1280-en.png for the first picture.
        const QString suffix = QStringLiteral("%1-%2.png").arg(width).arg(lang);
        SupportScreen &screen = openList({width, height}, lang);
        // Below 640 the new-ticket button is a bare plus.
        auto *add = screen.findChild<QPushButton *>(QStringLiteral("supportNewTicket"));
        // At width 400 the text must be missing, at 1280 it must be there.
        EXPECT_EQ(add->text().isEmpty(), width < 640);
        saveCheckedPicture(screen, QStringLiteral("support-list-") + suffix);

        SupportTicketScreen &ticket = openTicket(QStringLiteral("tkt-1001"), {width, height});
        const auto bubbles = ticket.findChildren<MessageBubble *>(QStringLiteral("supportMessage"));
        // Ticket tkt-1001 of the demo desk has four messages.
        ASSERT_EQ(bubbles.size(), 4);
        // Two groups: the user's two messages 90 s apart, the team's two a minute apart.
        EXPECT_EQ(ticket.findChildren<QLabel *>(QStringLiteral("supportAuthor")).size(), 2);
        // A ticket's subject is what its writer sent, in the writer's language.
        const auto subjectOf = [](const QWidget &shown) {
            return QStringList{
                shown.findChild<QLabel *>(QStringLiteral("supportTicketTitle"))->text()};
        };
        saveCheckedPicture(ticket, QStringLiteral("support-thread-") + suffix, subjectOf(ticket));

        thread.reset();
        // This ticket is closed, so there is no reply bar and no picker to wait for.
        openTicket(QStringLiteral("tkt-1003"), {width, height}, false);
        EXPECT_TRUE(thread->findChild<QWidget *>(QStringLiteral("supportClosedNotice")));
        EXPECT_FALSE(thread->findChild<QToolButton *>(QStringLiteral("supportTicketClose")));
        saveCheckedPicture(*thread, QStringLiteral("support-closed-") + suffix, subjectOf(*thread));

        // The sheet belongs to the list screen, which is still alive behind the threads opened
        // since.
        screen.compose();
        NewTicketSheet *sheet = waitFor<NewTicketSheet>(screen, QStringLiteral("newTicketSheet"));
        ASSERT_TRUE(sheet);
        // A bottom sheet at every width.
        QWidget *holder = sheet;
        // The sheet lies somewhere inside its ModalSheet, so the search climbs the parents. It
        // ends with null if there is none, which the assertion below catches.
        while (holder && !qobject_cast<ModalSheet *>(holder))
            holder = holder->parentWidget();
        ASSERT_TRUE(holder);
        // The loop stopped on a successful qobject_cast, so the static_cast is sound.
        EXPECT_FALSE(static_cast<ModalSheet *>(holder)->isDialog());
        saveCheckedPicture(screen, QStringLiteral("support-sheet-categories-") + suffix);
        sheet->chooseCategory(SupportCategory::issue);
        saveCheckedPicture(screen, QStringLiteral("support-sheet-topics-") + suffix);
        // Topics are picked by their position in kSupportTopics, and the position has to fit the
        // category chosen before. Reordering that table changes what is drawn here.
        sheet->chooseTopic(kSupportTopics[7]);
        // The picker is added only once photos are offered, and the picture should include it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sheet->findChild<SupportAttachmentPicker *>() != nullptr; }, 3000));
        saveCheckedPicture(screen, QStringLiteral("support-sheet-body-") + suffix);
        QTest::mouseClick(sheet->findChild<QToolButton *>(QStringLiteral("newTicketClose")),
                          Qt::LeftButton);
    }
}

// Goes through three ways of not sending: leaving a thread, closing the sheet, and a create that
// fails. The first two discard the photos, the third must not.
TEST_F(SupportScreensTest, PhotosNeverSentAreDiscardedButAFailedTicketKeepsItsPhotos)
{
    SupportScreen &screen = openList({1280, 720});
    files->nextFiles = {photoFile(QStringLiteral("a.jpg"), {640, 480}),
                        photoFile(QStringLiteral("b.jpg"), {480, 640})};
    // Leaving a thread with two photos added and not sent discards both.
    SupportTicketScreen &ticket = openTicket(QStringLiteral("tkt-1001"), {1280, 720});
    auto *picker = ticket.findChild<SupportAttachmentPicker *>();
    picker->addPhotos();
    // Both uploads must have ended before the thread is closed, so that there are two ids to
    // discard.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticket.attachments().size() == 2; }, 5000));
    thread.reset();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !backend.requestsTo("POST", "/support/attachments/discard").isEmpty(); },
        3000));
    // Both ids travel in one request, so looking at the first is enough.
    EXPECT_EQ(requestBody(backend.requestsTo("POST", "/support/attachments/discard").first())["ids"]
                  .toArray()
                  .size(),
              2);
    // Cleared so that the wait further down is not satisfied by this discard.
    backend.clearRequests();

    // Closing the sheet after adding a photo discards it.
    files->nextFiles = {photoFile(QStringLiteral("d.jpg"), {640, 480})};
    screen.compose();
    NewTicketSheet *closing = waitFor<NewTicketSheet>(screen, QStringLiteral("newTicketSheet"));
    closing->chooseCategory(SupportCategory::howto);
    closing->chooseTopic(kSupportTopics[17]);
    auto *closingPicker =
        waitFor<SupportAttachmentPicker>(*closing, QStringLiteral("supportAttachmentPicker"));
    closingPicker->addPhotos();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closingPicker->attachments().size() == 1; }, 5000));
    // Copied now, because closing the sheet takes the picker and its attachments away.
    const QString unsent = closingPicker->attachments().first().id;
    QTest::mouseClick(closing->findChild<QToolButton *>(QStringLiteral("newTicketClose")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !backend.requestsTo("POST", "/support/attachments/discard").isEmpty(); },
        3000));
    EXPECT_EQ(requestBody(backend.requestsTo("POST", "/support/attachments/discard").first())["ids"]
                  .toArray(),
              QJsonArray({unsent}));
    // Closing the sheet creates no ticket.
    EXPECT_TRUE(backend.requestsTo("POST", "/support").isEmpty());
    backend.clearRequests();

    // A ticket the backend refuses keeps its photo: it may have been stored with its answer lost.
    backend.fault("POST", "/support",
                  fake::Fault::answer(fake::FakeResponse::error(500, "X", "down")).once());
    files->nextFiles = {photoFile(QStringLiteral("c.jpg"), {640, 480})};
    screen.compose();
    NewTicketSheet *sheet = waitFor<NewTicketSheet>(screen, QStringLiteral("newTicketSheet"));
    sheet->chooseCategory(SupportCategory::bug);
    sheet->chooseTopic(kSupportTopics[0]);
    auto *sheetPicker =
        waitFor<SupportAttachmentPicker>(*sheet, QStringLiteral("supportAttachmentPicker"));
    sheetPicker->addPhotos();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetPicker->attachments().size() == 1; }, 5000));
    // Nothing is typed: the text that the sheet filled in itself is sent.
    sheet->send();
    QLabel *snack = nullptr;
    // The single equals sign is meant: the lambda stores the label it finds and ends the wait once
    // that is not null.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (snack = screen.findChild<QLabel *>(QStringLiteral("supportSnackBar"))); },
        5000));
    // The user sees the translated general text, not the server's own word "down".
    EXPECT_EQ(snack->text(), context().translator->tr(QStringLiteral("support.sendFailed")));
    EXPECT_FALSE(location().startsWith(u"/support/"));
    // A discard would have been requested before the marker, so none is still on its way when the
    // list is checked.
    sendMarkerRequest(*context().api);
    EXPECT_TRUE(backend.requestsTo("POST", "/support/attachments/discard").isEmpty());
}

TEST_F(SupportScreensTest, ANewOrChangedMessageRedrawsOnlyItsOwnRowAndTheThreadFollowsTheBottom)
{
    startIn(QStringLiteral("en"));
    // The window is kept small so that four messages do not fit and the thread has to scroll.
    SupportTicketScreen &ticket = openTicket(QStringLiteral("tkt-1001"), {400, 520});
    // The bubbles shown, top to bottom.
    const auto shown = [&ticket] {
        // The order below depends on positions, which are final only after the layout has settled.
        waitForSettledLayout(ticket);
        QList<MessageBubble *> bubbles;
        for (MessageBubble *bubble :
             ticket.findChildren<MessageBubble *>(QStringLiteral("supportMessage"))) {
            if (bubble->isVisible())
                bubbles.append(bubble);
        }
        // findChildren() follows the object tree, where a row built later can stand behind older
        // ones. Sorting by the top edge gives the order the user sees; global coordinates make
        // bubbles with different parents comparable.
        std::sort(bubbles.begin(), bubbles.end(), [](const QWidget *above, const QWidget *below) {
            return above->mapToGlobal(QPoint()).y() < below->mapToGlobal(QPoint()).y();
        });
        return bubbles;
    };
    const auto bodyOf = [](const MessageBubble *bubble) {
        return bubble->findChild<QLabel *>(QStringLiteral("supportMessageBody"))->text();
    };
    const auto editThread = [&](const std::function<void(QJsonArray &)> &edit) {
        editMessages(ticket, edit);
    };
    // The photos are in: a thread that grows later follows the bottom by its own rule.
    const auto photos =
        ticket.findChildren<SupportAttachmentImage *>(QStringLiteral("supportAttachmentImage"));
    ASSERT_FALSE(photos.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::none_of(
                photos.begin(), photos.end(),
                [](const SupportAttachmentImage *photo) { return photo->image().isNull(); });
        },
        5000));
    // These pointers are the reference for the reloads below: a row that is drawn again gets
    // another bubble.
    const QList<MessageBubble *> first = shown();
    ASSERT_EQ(first.size(), 4);
    QScrollBar *bar =
        ticket.findChild<QScrollArea *>(QStringLiteral("supportThread"))->verticalScrollBar();
    // Without something to scroll, value and maximum would both be 0 and the checks on the bottom
    // would pass for nothing.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // A reload that changes nothing draws nothing anew.
    editThread([](QJsonArray &) {});
    // The thread was fetched again, yet each row still has the same bubble in the same place.
    EXPECT_EQ(shown(), first);

    // The user reads further up when the team answers: one row more, the others as they were,
    // and the newest in view.
    bar->setValue(0);
    editThread([](QJsonArray &messages) {
        messages.append(QJsonObject{{"id", "msg-new"},
                                    {"authorKind", "SUPPORT"},
                                    {"body", "A new driver fixes it."},
                                    {"createdAt", testNow().toString(Qt::ISODateWithMs)},
                                    {"attachmentIds", QJsonArray()}});
    });
    // Four old rows and the new one. The new message carries the current time and comes last.
    const QList<MessageBubble *> grown = shown();
    ASSERT_EQ(grown.size(), 5);
    EXPECT_EQ(grown.first(4), first);
    EXPECT_EQ(bodyOf(grown[4]), QStringLiteral("A new driver fixes it."));
    // The bar stood at 0 before the reload, so it has moved to the new maximum by itself.
    EXPECT_EQ(bar->value(), bar->maximum());

    // One message changes: only its row is drawn again.
    editThread([](QJsonArray &messages) {
        // toObject() returns a copy, so the changed message is put back at its index. Its id stays
        // the same, which makes this an edit and not a new message.
        QJsonObject second = messages[1].toObject();
        second["body"] = "It is connected over Wi-Fi.";
        messages[1] = second;
    });
    const QList<MessageBubble *> edited = shown();
    ASSERT_EQ(edited.size(), 5);
    // Rows 0, 2, 3 and 4 keep their bubbles; row 1 alone must have a new one.
    for (const int kept : {0, 2, 3, 4})
        EXPECT_EQ(edited[kept], grown[kept]) << kept;
    EXPECT_NE(edited[1], grown[1]);
    EXPECT_EQ(bodyOf(edited[1]), QStringLiteral("It is connected over Wi-Fi."));
}

TEST_F(SupportScreensTest, AChangeKeepsTheHeaderAndThePhotosOfTheReplyInPlace)
{
    startIn(QStringLiteral("en"));
    SupportTicketScreen &ticket = openTicket(QStringLiteral("tkt-1001"), {1280, 720});
    auto *picker = ticket.findChild<SupportAttachmentPicker *>();
    files->nextFiles = {photoFile(QStringLiteral("1.jpg"), {300, 200})};
    picker->addPhotos();
    // Waits for the upload count to reach zero as well, so that the tile is in its final state
    // before its pointer is noted.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return picker->attachments().size() == 1 && picker->uploading() == 0; }, 5000));
    QCoreApplication::processEvents();
    // The header's parts and the reply's photo, as shown.
    const auto shown = [&ticket] {
        QList<QWidget *> widgets;
        // The thumbnails come last on purpose: a photo added later can then only extend the list
        // at its end.
        for (const char *name :
             {"supportTicketTitle", "supportTicketMeta", "ticketStatusBadge",
              "supportTicketRefresh", "supportTicketClose", "supportPhotoThumb"}) {
            for (QWidget *each : ticket.findChildren<QWidget *>(QLatin1String(name))) {
                // isVisibleTo() asks whether the widget is shown as far as the ticket screen is
                // concerned, whatever the state of the window above it.
                if (each->isVisibleTo(&ticket))
                    widgets.append(each);
            }
        }
        return widgets;
    };
    const QList<QWidget *> before = shown();
    // Five parts of the header and one thumbnail.
    ASSERT_EQ(before.size(), 6);
    auto *meta = ticket.findChild<QLabel *>(QStringLiteral("supportTicketMeta"));
    // Kept to prove later that the reload did reach the header.
    const QString metaBefore = meta->text();

    // The team answers: the ticket is read again with one message more.
    editMessages(ticket, [](QJsonArray &messages) {
        messages.append(QJsonObject{{"id", "msg-new"},
                                    {"authorKind", "SUPPORT"},
                                    {"body", "A new driver fixes it."},
                                    {"createdAt", testNow().toString(Qt::ISODateWithMs)},
                                    {"attachmentIds", QJsonArray()}});
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), before);
    // The label is the same widget with a new text. Had the text stayed, the pointer check above
    // would say nothing about an update.
    EXPECT_NE(meta->text(), metaBefore);

    // A second photo joins the first, whose tile stays.
    files->nextFiles = {photoFile(QStringLiteral("2.jpg"), {300, 200})};
    picker->addPhotos();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return picker->attachments().size() == 2 && picker->uploading() == 0; }, 5000));
    QCoreApplication::processEvents();
    const QList<QWidget *> grown = shown();
    ASSERT_EQ(grown.size(), 7);
    // The first six are the header and the first photo's tile, untouched; the seventh is the tile
    // of the second photo.
    EXPECT_EQ(grown.first(6), before);
}

TEST_F(SupportScreensTest, ClosingATicketAsksFirstAndTurnsTheReplyBarIntoTheNotice)
{
    startIn(QStringLiteral("en"));
    SupportTicketScreen &ticket = openTicket(QStringLiteral("tkt-1002"), {1280, 720});
    ASSERT_TRUE(ticket.findChild<QWidget *>(QStringLiteral("supportReplyBar")));
    // Set before closeTicket(), whose confirmation takes this answer instead of waiting for a
    // user.
    ConfirmationDialog::setNextAnswer(false);
    ticket.closeTicket();
    // A close request would have gone out before the marker, so an empty list after it means that
    // declining sent nothing.
    sendMarkerRequest(*context().api);
    EXPECT_TRUE(backend.requestsTo("POST", "/support/tkt-1002/close").isEmpty());
    ConfirmationDialog::setNextAnswer(true);
    ticket.closeTicket();
    // The notice appears only after the backend has accepted the close and the thread shows its
    // new state.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ticket.findChild<QWidget *>(QStringLiteral("supportClosedNotice")); }, 5000));
    EXPECT_EQ(ticket.provider().detail()->status, TicketStatus::closed);
}

TEST_F(SupportScreensTest, TheReplyCountsDownNearItsLimitAndThePickerKeepsToThreePhotos)
{
    startIn(QStringLiteral("en"));
    // Declared before the bar, which refers to it, and so destroyed after it. No ticket screen is
    // involved in this test.
    SupportPhotosProvider photos(*context().api, *context().translator);
    SupportReplyBar bar(context(), photos);
    // Called by hand here, so the picker exists without waiting for the backend to offer photos.
    bar.offerPhotos();
    // isVisible() is false for children of a window that is not shown, so the checks on the
    // countdown need this.
    bar.show();
    auto *field = bar.findChild<QPlainTextEdit *>(QStringLiteral("supportReplyField"));
    auto *left = bar.findChild<QLabel *>(QStringLiteral("supportReplyLeft"));
    // The limit is 4000: 3600 characters leave 400 and show nothing, 3601 leave 399 and bring up
    // the countdown.
    for (const auto &[length, shown] : {std::pair{3600, false}, std::pair{3601, true}}) {
        field->setPlainText(QString(length, u'a'));
        EXPECT_EQ(left->isVisible(), shown) << length;
    }
    EXPECT_EQ(left->text(), QStringLiteral("399"));
    // The 100 characters beyond the limit are cut off, not refused as a whole.
    field->setPlainText(QString(4100, u'a'));
    EXPECT_EQ(bar.text().size(), 4000);

    // With two photos one more may be picked; with three the add tile is gone.
    auto *picker = bar.findChild<SupportAttachmentPicker *>();
    files->nextFiles = {photoFile(QStringLiteral("1.jpg"), {300, 200}),
                        photoFile(QStringLiteral("2.jpg"), {300, 200})};
    picker->addPhotos();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->attachments().size() == 2; }, 5000));
    // Two files are chosen but only one place is left: 3.jpg is taken and 4.jpg is dropped before
    // any upload, so the backend sees three uploads and not four.
    files->nextFiles = {photoFile(QStringLiteral("3.jpg"), {300, 200}),
                        photoFile(QStringLiteral("4.jpg"), {300, 200})};
    picker->addPhotos();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->uploading() == 0; }, 5000));
    EXPECT_EQ(picker->attachments().size(), 3);
    EXPECT_EQ(backend.requestsTo("POST", "/support/attachments").size(), 3);
    QCoreApplication::processEvents();
    QList<QToolButton *> adds;
    // The add button may still exist while hidden, so only visible ones count.
    for (QToolButton *add : picker->findChildren<QToolButton *>(QStringLiteral("supportPhotoAdd")))
        if (add->isVisible())
            adds.append(add);
    EXPECT_TRUE(adds.isEmpty());
    // Removing one discards it on the backend at once.
    const QString removed = picker->attachments().first().id;
    picker->removePhoto(removed);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !backend.requestsTo("POST", "/support/attachments/discard").isEmpty(); },
        3000));
    // The discard names the removed photo alone; the two that remain stay in the draft.
    EXPECT_EQ(requestBody(backend.requestsTo("POST", "/support/attachments/discard").first())["ids"]
                  .toArray(),
              QJsonArray({removed}));
}

} // namespace
