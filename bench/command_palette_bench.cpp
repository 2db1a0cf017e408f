// The command palette over an offline catalogue of 100,000 products: the time from the shortcut
// to a drawn palette, and from a typed two-letter query to its drawn product hits.
#include "core/i18n/translator.h"
#include "core/layout/command_palette.h"
#include "core/offline/catalog_pool.h"
#include "core/shop/money_format.h"
#include "core/widgets/modal_sheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace corvanta;

namespace {

constexpr int kProducts = 100'000;

// Built on the first call and shared afterwards. Both benchmarks call it before their loops, so
// that making the products is not timed.
const CatalogPool &pool()
{
    static const CatalogPool built = [] {
        const QStringList words = {"Rice",  "Tea",   "Sugar", "Salt",  "Flour", "Oil",
                                   "Soap",  "Milk",  "Bread", "Juice", "Chips", "Honey",
                                   "Mango", "Lemon", "Spice", "Water"};
        QList<Product> products;
        products.reserve(kProducts);
        for (int i = 0; i < kProducts; ++i) {
            Product product;
            product.id = QStringLiteral("p-%1").arg(i);
            product.storeId = QStringLiteral("store-1");
            // The second word moves on every seven products, so the pairs vary, and the number
            // keeps each name unique: product 9 takes words 9 and 1 and is "Juice Tea 9".
            product.name = words.at(i % words.size()) + u' ' + words.at(i / 7 % words.size()) +
                           QStringLiteral(" %1").arg(i);
            product.sellingPrice = 10 + i % 300;
            product.isActive = true;
            products.append(product);
        }
        return CatalogPool(products);
    }();
    return built;
}

// The text is taken by value, so the coroutine's frame owns its copy. The search runs in one go,
// with no suspension inside it.
QCoro::Task<QList<Product>> searchPool(QString text)
{
    co_return pool().search(text);
}

QCoro::Task<QList<Customer>> noCustomers(QString)
{
    co_return QList<Customer>{};
}

struct Window
{
    Window()
    {
        host.resize(1280, 720);
        host.show();
        // Handles the events that showing the window has queued, so that they do not fall into the
        // first measurement.
        QCoreApplication::processEvents();
    }
    QWidget host;
    Translator translator;
    FormatContext format;
};

// Opens the palette as the shell does and draws it once.
CommandPalette *openPalette(Window &window, ModalSheet *&sheet)
{
    // Handed back through the reference because the caller must delete the sheet after each
    // iteration.
    sheet = new ModalSheet(&window.host, {0, 520, 1.0});
    auto *palette = new CommandPalette({searchPool, noCustomers}, {QStringLiteral("OWNER")},
                                       window.translator, window.format, [](const QString &) {});
    sheet->setBody(palette);
    sheet->open();
    palette->field()->setFocus();
    // Renders the palette into a pixmap at once, without waiting for a paint event; the picture
    // itself is dropped.
    palette->grab();
    return palette;
}

void BM_OpenPalette(benchmark::State &state)
{
    pool();
    Window window;
    double worstMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ModalSheet *sheet = nullptr;
        openPalette(window, sheet);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // The benchmark reports the mean over its iterations, which would hide a single slow
        // opening, so the slowest one is kept apart.
        worstMs = std::max(worstMs, ms);
        state.PauseTiming();
        delete sheet;
        // Events left by the deleted sheet are handled while the clock is stopped, or the next
        // iteration would pay for them.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_OpenPalette)->Unit(benchmark::kMillisecond);

// Opens a new palette with the clock stopped for each iteration, then times two key presses, one
// pass of the event loop and the drawing. Each query thus starts from an untouched field.
void BM_FirstProductHits(benchmark::State &state)
{
    pool();
    Window window;
    double worstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ModalSheet *sheet = nullptr;
        CommandPalette *palette = openPalette(window, sheet);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (const char letter : {'r', 'i'}) {
            // Qt's letter keys follow one another as the letters do: 'r' is 17 after 'a', which
            // gives Qt::Key_R. The event's text carries the letter to the field.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier,
                            QString(QChar(letter)));
            QApplication::sendEvent(palette->field(), &press);
        }
        // The hits have to arrive within this single pass, since the products are read below
        // without further waiting.
        QCoreApplication::processEvents();
        palette->grab();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        worstMs = std::max(worstMs, ms);
        if (palette->provider().products().isEmpty())
            state.SkipWithError("no product hits");
        state.PauseTiming();
        delete sheet;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_FirstProductHits)->Unit(benchmark::kMillisecond);

} // namespace
