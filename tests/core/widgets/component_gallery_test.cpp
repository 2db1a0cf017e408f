// Renders every shared component in its states (data, empty, loading, error), at a desktop and a
// phone width, in English and in right-to-left Arabic; checks that every look shows all of its
// text, keeps each part inside its parent and mirrors in Arabic, and saves the pictures under the
// build folder for a person to look at.

#include "core/i18n/translator.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_exception.h"
#include "core/network/thumbnail_loader.h"
#include "core/theme/app_icons.h"
#include "core/widgets/date_pickers.h"
#include "core/widgets/filter_sheet.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/pending_sync_notice.h"
#include "core/widgets/picker_add_footer.h"
#include "core/widgets/picker_check.h"
#include "core/widgets/product_thumb.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/range_calendar.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/search_field.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/stat_hero.h"
#include "core/widgets/stat_strip.h"
#include "core/widgets/status_pill.h"

#include "fake_backend/fake_backend.h"
#include "fake_reload.h"
#include "support/layout_check.h"
#include "support/manual_clock.h"
#include "support/qt_printers.h"
#include "support/test_output.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

// One way to draw the components. The name goes into the picture's file name, so two looks must
// not share one. Language and direction are separate fields because they travel separately: the
// language builds the Translator of a test, while the direction is set on the window by page().
struct Look
{
    const char *name;
    int width;
    int height;
    const char *language;
    Qt::LayoutDirection direction;
};

// The two widths, 1280 and 390, lie on either side of the 768 that the list tests pass to
// ResponsiveTableOrCards. Each test walks this table from top to bottom, so a new row here adds
// one picture for each call of save().
const Look kLooks[] = {
    {"desktop_en", 1280, 1000, "en", Qt::LeftToRight},
    {"phone_en", 390, 1000, "en", Qt::LeftToRight},
    {"desktop_ar", 1280, 1000, "ar", Qt::RightToLeft},
    {"phone_ar", 390, 1000, "ar", Qt::RightToLeft},
};

// A product card as the product list draws it.
class ProductCardDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height has to hold both text lines: paint() takes 12 pixels off the top and the bottom,
    // which leaves 52 of the 76 for the name at the top edge and the barcode at the bottom edge.
    // Smaller values would let the two lines run into each other.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {300, 76};
    }

    // One index stands for the whole card: the name, barcode and price are read through
    // siblingAtColumn() from columns 0, 1 and 2 of its row, so the result does not depend on which
    // column the view passes in. The column order has to match fillProducts().
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The border pen is one pixel wide and is centred on the path. Moving each edge in by half
        // a pixel puts the stroke on whole pixels, so a card 300 wide has its outline from 0 to 1
        // and from 299 to 300; without this, antialiasing would smear it over two pixels and half
        // of it would fall outside the cell.
        const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QColor(0xE2E8F0));
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(card, 16, 16);
        const QRect text = option.rect.adjusted(24, 12, -24, -12);
        // The sides are chosen by hand from the direction in the option: for right-to-left the
        // start becomes the right and the end becomes the left. The name and barcode use the
        // start, the price uses the end, so the price stays opposite the other two.
        const Qt::Alignment start =
            option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        const Qt::Alignment end =
            option.direction == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight;
        painter->setPen(QColor(0x0F172A));
        painter->drawText(text, start | Qt::AlignTop, index.siblingAtColumn(0).data().toString());
        painter->setPen(QColor(0x64748B));
        painter->drawText(text, start | Qt::AlignBottom,
                          index.siblingAtColumn(1).data().toString());
        painter->setPen(QColor(0x2563EB));
        painter->drawText(text, end | Qt::AlignVCenter, index.siblingAtColumn(2).data().toString());
        painter->restore();
    }
};

// GoogleTest builds a new fixture for each test, so SetUp() always fills an empty product model.
// Within one test the looks share the model, the delegate, the cache and the reload, while the
// window and its widgets are made anew for each look.
class ComponentGallery : public ::testing::Test
{
protected:
    void SetUp() override { fillProducts(); }

    // Fills the three columns in the order that the list headers (Name, Barcode, Price) and
    // ProductCardDelegate expect. The loop bound and the names array belong together: a bound
    // above the number of names would read past the array.
    void fillProducts()
    {
        const char *names[] = {"Basmati rice 5 kg", "Sunflower oil 1 L", "Red lentils",
                               "Black tea 400 g",   "Sugar 1 kg",        "Wheat flour 2 kg",
                               "Salt 1 kg",         "Milk powder 500 g"};
        _products.setColumnCount(3);
        for (int row = 0; row < 8; ++row) {
            // The model takes ownership of the items. The row number is padded to five digits and
            // the price grows by 35 a row, so row 3 becomes "Black tea 400 g", barcode
            // 8901234500003 and price ৳ 225.00. Fixed values keep the pictures the same from run
            // to run.
            _products.appendRow(
                {new QStandardItem(QString::fromLatin1(names[row])),
                 new QStandardItem(QStringLiteral("89012345%1").arg(row, 5, 10, QChar(u'0'))),
                 new QStandardItem(QStringLiteral("৳ %1.00").arg(120 + row * 35))});
        }
    }

    // A window of the look's size holding a column of sections; saved when done.
    struct Page
    {
        // Owns the widgets of the page: whatever is added to the column becomes a child of this
        // window and is deleted with it. The column is only a pointer to the window's own layout,
        // so it must not be deleted separately.
        QWidget window;
        QVBoxLayout *column;
    };

    // Builds the empty window that a test then fills from top to bottom. It is already visible
    // when it is returned, so widgets added afterwards are shown by Qt through queued calls, and
    // they appear only once events are processed, as save() does.
    std::unique_ptr<Page> page(const Look &look)
    {
        auto shown = std::make_unique<Page>();
        // Child widgets inherit the direction from the window, so setting it once here mirrors the
        // sections a test adds later, unless one sets a direction of its own.
        shown->window.setLayoutDirection(look.direction);
        shown->window.setProperty("surface", QStringLiteral("page"));
        // Asks Qt to paint the background that a style sheet gives this plain widget.
        shown->window.setAttribute(Qt::WA_StyledBackground);
        shown->window.resize(look.width, look.height);
        shown->column = new QVBoxLayout(&shown->window);
        shown->column->setContentsMargins(16, 16, 16, 16);
        shown->column->setSpacing(16);
        shown->window.show();
        // A window that is not exposed in time is recorded as a failure, but the function still
        // returns the page, so the rest of the look is drawn and checked as well.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown->window));
        return shown;
    }

    // Headings for the person looking at the pictures. They are not translated, so they stay in
    // English in the Arabic looks too. The label starts without a parent and passes to the window
    // when the layout takes it.
    static void caption(Page &shown, const QString &text)
    {
        auto *label = new QLabel(text);
        label->setProperty("muted", true);
        shown.column->addWidget(label);
    }

    // Lets pending layouts, deferred work and queued signals run, checks the window's layout,
    // then saves it.
    static void save(Page &shown, const Look &look, const char *what)
    {
        // The stretch takes up the spare height at the bottom, so the sections keep their natural
        // heights instead of being spread over 1000 pixels. It also makes this the last step for a
        // page, because a section added later would land below the stretch.
        shown.column->addStretch(1);
        // Handling one event can post another, for example when a shown child asks its parent for
        // a new layout. A single pass could therefore check and save a page that is still moving.
        // The number of rounds is fixed, so work that waits on the network needs its own wait
        // before this call.
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        // Comparing with an empty list, rather than testing for emptiness, puts the faults
        // themselves in the failure message. The check comes before the picture but does not stop
        // the test, so a faulty page is still saved and can be looked at.
        EXPECT_EQ(layoutFaults(shown.window), QStringList()) << what << ' ' << look.name;
        // The test's own label and the look together make the name, for example
        // widgets_list_states_phone_ar.png. A label used twice for the same look would overwrite
        // the earlier picture.
        const QString file =
            outputPath(QStringLiteral("widgets_%1_%2.png")
                           .arg(QString::fromLatin1(what), QString::fromLatin1(look.name)));
        EXPECT_TRUE(shown.window.grab().save(file)) << file.toStdString();
    }

    // Call this once for each header. Every call creates a new actions widget, and since a widget
    // has only one parent, two headers could not share the same options.
    PageHeader::Options headerOptions()
    {
        PageHeader::Options options;
        options.title = QStringLiteral("Products");
        options.subtitle = QStringLiteral("Everything the shop sells, with prices and stock");
        options.backTo = QStringLiteral("/home");
        // The gallery only draws the header: its back goes nowhere.
        options.onBack = [] {};
        options.onRefresh = _reload.operation();
        auto *actions = new QWidget;
        auto *row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        auto *add = new QPushButton(QStringLiteral("Add product"));
        add->setObjectName(QStringLiteral("addProduct"));
        // The trailing underscore is needed because export is a C++ keyword. The button is created
        // second but added to the row first, so it comes before "Add product" in reading order.
        auto *export_ = new QPushButton(QStringLiteral("Export"));
        export_->setObjectName(QStringLiteral("exportProducts"));
        export_->setProperty("variant", QStringLiteral("outlined"));
        row->addWidget(export_);
        row->addWidget(add);
        options.actions = actions;
        return options;
    }

    // Draws a small test picture in memory, so that the test needs no image file. It has an amber
    // upper half and a green lower half, which makes a flipped or badly cropped thumbnail easy to
    // see, and at 120 by 80 it is not square.
    QByteArray pictureBytes()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0xF59E0B));
        painter.fillRect(QRect(0, 40, 120, 40), QColor(0x10B981));
        // Drawing has to be finished before the image is encoded. The painter would otherwise stay
        // active on the image until the end of the function, after the save.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // A fixed moment, noon on 20 March 2025, keeps the header pictures independent of the day the
    // test runs. The clock is declared before the cache because the cache is constructed with it,
    // and members are built in this order and destroyed in reverse.
    ManualClock _clock{Instant(std::chrono::sys_days(std::chrono::year(2025) / 3 / 20)) +
                       std::chrono::hours(12)};
    ApiCacheManager _cache{_clock};
    FakeReload _reload;
    QStandardItemModel _products;
    ProductCardDelegate _cards;
};

TEST_F(ComponentGallery, HeaderSearchAndPaging)
{
    for (const Look &look : kLooks) {
        // Declared before the page so that it is destroyed after it: the widgets on the page are
        // built with this translator. The other tests that use a translator keep the same order.
        Translator translator{QString::fromLatin1(look.language)};
        auto shown = page(look);
        shown->column->addWidget(new PageHeader(translator, _cache, headerOptions()));
        // A second call gives this header its own actions widget. The refresh operation is
        // removed, so together the two headers show the widget with and without one, and the long
        // title checks how a compact header copes with too little room.
        PageHeader::Options compact = headerOptions();
        compact.title =
            QStringLiteral("A compact header whose title is far too long to fit on one line");
        compact.compact = true;
        compact.onRefresh = nullptr;
        shown->column->addWidget(new PageHeader(translator, _cache, compact));
        caption(*shown, QStringLiteral("Search: empty, then with text"));
        shown->column->addWidget(
            new SearchField(translator, {std::nullopt, QStringLiteral("Search products"),
                                         std::chrono::milliseconds(300), 44}));
        auto *typed = new SearchField(translator,
                                      {QStringLiteral("basmati"), QStringLiteral("Search products"),
                                       std::chrono::milliseconds(300), 44});
        shown->column->addWidget(typed);
        caption(*shown, QStringLiteral("Paging: page 5 of 10, then busy on page 1 of 3"));
        auto *paging = new PaginationBar(translator);
        shown->column->addWidget(paging);
        paging->setPages(5, 10);
        auto *busy = new PaginationBar(translator);
        shown->column->addWidget(busy);
        busy->setPages(1, 3);
        busy->setBusy(true);
        save(*shown, look, "header_search_paging");
    }
}

TEST_F(ComponentGallery, ListInItsStates)
{
    for (const Look &look : kLooks) {
        Translator translator{QString::fromLatin1(look.language)};
        auto shown = page(look);
        // Both lists on this page use these options. The delegate is passed by address and stays
        // owned by the fixture, which outlives every page.
        const ResponsiveTableOrCards::Options options{{{QStringLiteral("Name"), 3, false},
                                                       {QStringLiteral("Barcode"), 2, false},
                                                       {QStringLiteral("Price"), 2, true}},
                                                      768,
                                                      &_cards};
        caption(*shown, QStringLiteral("Data, third row active"));
        auto *data = new ResponsiveTableOrCards(&_products, options);
        data->setMinimumHeight(330);
        shown->column->addWidget(data);
        // Rows count from zero, so 2 is the third row, "Red lentils", as the caption says.
        data->setActiveIndex(2);
        caption(*shown, QStringLiteral("Empty"));
        // No rows, but still three columns, to match the three headers in the options.
        QStandardItemModel empty(0, 3);
        auto *none = new ResponsiveTableOrCards(&empty, options);
        none->setFixedHeight(60);
        shown->column->addWidget(none);
        caption(*shown, QStringLiteral("Loading"));
        shown->column->addWidget(new PageLoader(translator, {false, true, std::nullopt, true}));
        save(*shown, look, "list_states");
    }
}

TEST_F(ComponentGallery, ErrorStatesKeepTheOldData)
{
    for (const Look &look : kLooks) {
        Translator translator{QString::fromLatin1(look.language)};
        auto shown = page(look);
        // Wraps the exception without throwing it. An exception_ptr can be copied freely, so the
        // light and the dark banner below show the same error.
        const auto offline =
            std::make_exception_ptr(ApiException(ApiErrorKind::ConnectionError, QString()));
        caption(*shown, QStringLiteral("Banners: offline over the old data, an error, retrying"));
        shown->column->addWidget(new QueryErrorState(
            translator, {[] {}, std::nullopt, offline, QueryErrorVariant::banner, false, false}));
        // The list sits directly under the offline banner to show that data loaded earlier stays
        // readable. Its height is fixed at 200 because eight cards of 76 pixels would take 608 and
        // leave little of the page for the other states.
        auto *old = new ResponsiveTableOrCards(&_products, {{{QStringLiteral("Name"), 3, false},
                                                             {QStringLiteral("Barcode"), 2, false},
                                                             {QStringLiteral("Price"), 2, true}},
                                                            768,
                                                            &_cards});
        old->setFixedHeight(200);
        shown->column->addWidget(old);
        shown->column->addWidget(
            new QueryErrorState(translator, {[] {}, QStringLiteral("Could not load today's sales"),
                                             nullptr, QueryErrorVariant::banner, true, false}));
        auto *dark = new QWidget;
        dark->setAttribute(Qt::WA_StyledBackground);
        dark->setStyleSheet(QStringLiteral("background: #1E40AF; border-radius: 16px;"));
        auto *darkColumn = new QVBoxLayout(dark);
        // Differs from the first banner only in its last flag, so comparing the two shows what
        // that flag changes on a dark background.
        darkColumn->addWidget(new QueryErrorState(
            translator, {[] {}, std::nullopt, offline, QueryErrorVariant::banner, false, true}));
        shown->column->addWidget(dark);
        caption(*shown, QStringLiteral("Page and inline"));
        shown->column->addWidget(
            new QueryErrorState(translator, {[] {}, QStringLiteral("Could not load products"),
                                             nullptr, QueryErrorVariant::page, false, false}));
        // Gets neither a message nor an error, so the text in the picture is what the widget shows
        // by itself.
        shown->column->addWidget(new QueryErrorState(
            translator, {[] {}, std::nullopt, nullptr, QueryErrorVariant::inline_, false, false}));
        save(*shown, look, "error_states");
    }
}

// The only gallery test without a Translator: these cards are handed finished text and their
// constructors take none. The language of a look therefore changes nothing here except the file
// name, and the Arabic looks test the mirroring alone.
TEST_F(ComponentGallery, FigureCards)
{
    for (const Look &look : kLooks) {
        auto shown = page(look);
        shown->column->addWidget(
            new StatHero({AppIcons::storefront,
                          QStringLiteral("Revenue today"),
                          QStringLiteral("৳ 48,250.50"),
                          QStringLiteral("Live"),
                          {{AppIcons::checkCircle, QStringLiteral("Sales"), QStringLiteral("126")},
                           {AppIcons::info, QStringLiteral("Profit"), QStringLiteral("৳ 9,830")},
                           {AppIcons::warning, QStringLiteral("Due"), QStringLiteral("৳ 2,100")}},
                          {}}));
        auto *row = new QHBoxLayout;
        // A card with every part filled in. The meter stands at 14 of 40, which is 35 percent. The
        // hint is a whole sentence, to test wrapping in a narrow card.
        StatCard::Options due;
        due.icon = AppIcons::warningAmber;
        due.tone = StatTone::rose;
        due.label = QStringLiteral("Customers with due");
        due.value = QStringLiteral("14");
        due.unit = QStringLiteral("people");
        due.tag = QStringLiteral("action");
        due.meterValue = 14;
        due.meterMax = 40;
        due.hint = QStringLiteral("Collect before the month ends to keep the books clear.");
        due.tintValue = true;
        row->addWidget(new StatCard(due), 1);
        // Sets no meter value but asks for the meter's space to be kept, next to a card that does
        // have a meter. The long amount tests the width: on the phone two cards share 358 pixels,
        // less the gap between them.
        StatCard::Options clear;
        clear.icon = AppIcons::checkCircle;
        clear.tone = StatTone::emerald;
        clear.label = QStringLiteral("Low stock");
        clear.value = QStringLiteral("৳ 12,34,56,789.50");
        clear.reserveMeterSpace = true;
        row->addWidget(new StatCard(clear), 1);
        // The row has no parent until now. Adding it to the column gives its cards to the window,
        // which then owns them.
        shown->column->addLayout(row);
        shown->column->addWidget(new StatStrip(
            {{AppIcons::storefront, StatTone::blue, QStringLiteral("Orders"), QStringLiteral("42")},
             {AppIcons::info, StatTone::violet, QStringLiteral("Average"), QStringLiteral("৳ 383")},
             {AppIcons::warning, StatTone::amber, QStringLiteral("Voids"), QStringLiteral("2")}}));
        save(*shown, look, "figure_cards");
    }
}

TEST_F(ComponentGallery, SmallElements)
{
    // The backend, the network manager and the loader are created once, ahead of the loop, so they
    // serve all looks and outlive every page whose thumbnails use them.
    fake::FakeBackend backend;
    fake::FakeResponse picture;
    picture.body = pictureBytes();
    picture.contentType = "image/png";
    backend.on("GET", QStringLiteral("/img/p.png"), picture);
    QNetworkAccessManager network;
    ThumbnailLoader loader(network);
    const QString address = backend.baseUrl().toString() + QStringLiteral("/img/p.png");
    QCoreApplication::processEvents();

    for (const Look &look : kLooks) {
        Translator translator{QString::fromLatin1(look.language)};
        auto shown = page(look);
        caption(*shown, QStringLiteral("Status pills"));
        auto *pills = new QHBoxLayout;
        pills->addWidget(new StatusPill(QStringLiteral("active"), QColor(StatTone::rose.accent)));
        pills->addWidget(
            new StatusPill(QStringLiteral("scheduled"), QColor(StatTone::amber.accent)));
        pills->addWidget(new StatusPill(QStringLiteral("expired"), QColor(StatTone::slate.accent)));
        pills->addStretch(1);
        shown->column->addLayout(pills);
        caption(*shown, QStringLiteral("Thumbnails: none, picture, muted picture, broken address"));
        auto *thumbs = new QHBoxLayout;
        thumbs->addWidget(new ProductThumb(&loader, {std::nullopt, 56, 12, false}));
        auto *loaded = new ProductThumb(&loader, {address, 56, 12, false});
        thumbs->addWidget(loaded);
        thumbs->addWidget(new ProductThumb(&loader, {address, 56, 12, true}));
        thumbs->addWidget(
            new ProductThumb(&loader, {QStringLiteral("ftp://x/y.png"), 56, 12, false}));
        thumbs->addStretch(1);
        shown->column->addLayout(thumbs);
        // The picture arrives over HTTP, which the fixed rounds in save() may not be enough for.
        // The wait ends on any state other than loading, so a failed load ends it too and then
        // shows in the saved picture.
        EXPECT_TRUE(
            QTest::qWaitFor([loaded] { return loaded->shown() != ProductThumb::Shown::loading; }));
        caption(*shown, QStringLiteral("Pending sync notice"));
        auto *notice = new PendingSyncNotice(translator, [] {});
        shown->column->addWidget(notice);
        notice->setPendingCount(4);
        caption(*shown, QStringLiteral("Picker parts"));
        auto *checks = new QHBoxLayout;
        checks->addWidget(new PickerCheck(true));
        checks->addWidget(new PickerCheck(false));
        checks->addStretch(1);
        shown->column->addLayout(checks);
        // The two footers cover a count with a callback, and a count of zero without one.
        shown->column->addWidget(new PickerAddFooter(translator, 3, [] {}));
        shown->column->addWidget(new PickerAddFooter(translator, 0, nullptr));
        save(*shown, look, "small_elements");
    }
}

TEST_F(ComponentGallery, SheetsAndCalendars)
{
    for (const Look &look : kLooks) {
        Translator translator{QString::fromLatin1(look.language)};
        {
            // The braces end the first page, with its window, before the second one opens, so the
            // two sheets never share a window.
            auto shown = page(look);
            shown->column->addWidget(new PageHeader(translator, _cache, headerOptions()));
            ModalSheet *sheet = openFilterSheet(
                translator, &shown->window, QStringLiteral("Filter sales"), [](ModalSheet &) {
                    auto *controls = new QWidget;
                    auto *column = new QVBoxLayout(controls);
                    // Seven buttons in one column give the sheet a tall content to fit. The
                    // container is returned without a parent.
                    for (const char *choice : {"Today", "Yesterday", "This week", "This month",
                                               "Cash only", "Card only", "Credit sales"}) {
                        auto *button = new QPushButton(QString::fromLatin1(choice));
                        button->setObjectName(QStringLiteral("filterChoice"));
                        button->setProperty("variant", QStringLiteral("outlined"));
                        column->addWidget(button);
                    }
                    return controls;
                });
            save(*shown, look, "filter_sheet");
            // Closed only after the picture is taken, and while the window it was opened over
            // still exists.
            sheet->closeWith({});
        }
        {
            auto shown = page(look);
            shown->column->addWidget(new PageHeader(translator, _cache, headerOptions()));
            // The chosen span, 5 to 12 March, lies wholly inside the month, so both ends and the
            // days between are in one picture. The last allowed day and today are both given as 20
            // March 2025, so the later days of the month show as not allowed whatever the real
            // date is.
            auto *calendar = new RangeCalendar(
                translator, {DateRange{QDate(2025, 3, 5), QDate(2025, 3, 12)}, kFirstPickableDate,
                             QDate(2025, 3, 20), false, QDate(2025, 3, 20)});
            ModalSheet *sheet = openCalendar(&shown->window, calendar);
            save(*shown, look, "date_range_picker");
            sheet->closeWith({});
        }
    }
}

} // namespace
} // namespace corvanta::test
