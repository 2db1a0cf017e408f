/*
 * Composes receipts from sample data and inspects the resulting painter instead of any pixels. The
 * painter holds the texts in the order they were placed, each with its box and text layout, and
 * the barcode's bars as rectangles. Some tests compare the plain texts to check which parts appear
 * and in what order; others look into boxes, format ranges and glyph runs for position,
 * strike-through and the font really used. The wording and the language are passed separately, so
 * a test can change one and keep the other.
 */
#include "core/printing/receipt_composer.h"
#include "core/printing/receipt_fonts.h"
#include "support/qt_printers.h"
#include "support/receipt_fixture.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace corvanta {
namespace {

// A rule is ordinary text, one character for each of the 32 columns, so it can be searched for
// like any other part.
const QString kDouble(32, u'=');
const QString kSingle(32, u'-');

// Keeps the painter's order, so an index found here is also valid in receipt.texts(); several
// tests use that to step from an amount to its label.
QStringList textsOf(const ReceiptPainter &receipt)
{
    QStringList texts;
    for (const ReceiptText &text : receipt.texts())
        texts.append(text.text);
    return texts;
}

// Returns the first text that matches exactly, as a reference into the painter, which must outlive
// it. A text that is not there throws and so fails the test with its name, where dereferencing the
// end would be undefined.
const ReceiptText &textNamed(const ReceiptPainter &receipt, const QString &text)
{
    const auto found = std::find_if(receipt.texts().cbegin(), receipt.texts().cend(),
                                    [&](const ReceiptText &t) { return t.text == text; });
    if (found == receipt.texts().cend())
        throw std::runtime_error("no text " + text.toStdString());
    return *found;
}

// The run must stand without a gap: one extra part in between makes the search fail. That is how a
// case shows that a row was left out.
bool containsRun(const QStringList &texts, const QStringList &run)
{
    return std::search(texts.cbegin(), texts.cend(), run.cbegin(), run.cend()) != texts.cend();
}

TEST(ReceiptLayout, ComposesEveryPartInReceiptOrder)
{
    const test::ReceiptWordingFixture en;
    const ReceiptPainter receipt = composeReceipt(test::sampleReceipt(), u"en"_qs, en.wording());
    // A row's label and amount are two texts, label first. The amounts fit together: 2 x 50 = 100
    // and 1 x 180 = 180 give 280; less 10 that is 270, on which 5% is 13.5; the total of 283.5
    // leaves 16.5 of the 300 received. The last text is the number printed with the barcode.
    const QStringList expected = {u"Lakeside Grocers"_qs,
                                  u"12 Lake Road"_qs,
                                  u"Tel: 0171 555 0100"_qs,
                                  u"BIN: 000123"_qs,
                                  kDouble,
                                  u"Receipt: R-1001"_qs,
                                  u"Date: 2026-12-14 10:30"_qs,
                                  kSingle,
                                  u"Rice 5kg"_qs,
                                  u"  2 x ৳50"_qs,
                                  u"৳100"_qs,
                                  u"Mustard oil"_qs,
                                  u"  1 x ৳200 ৳180"_qs,
                                  u"৳180"_qs,
                                  kSingle,
                                  u"Subtotal"_qs,
                                  u"৳280"_qs,
                                  u"Discount"_qs,
                                  u"-৳10"_qs,
                                  u"VAT (5%)"_qs,
                                  u"৳13.5"_qs,
                                  kDouble,
                                  u"TOTAL"_qs,
                                  u"৳283.5"_qs,
                                  kDouble,
                                  u"Payment"_qs,
                                  u"CASH"_qs,
                                  u"Received"_qs,
                                  u"৳300"_qs,
                                  u"Change"_qs,
                                  u"৳16.5"_qs,
                                  kSingle,
                                  u"Thank you for shopping with us!"_qs,
                                  u"R-1001"_qs};
    EXPECT_EQ(textsOf(receipt), expected);
}

TEST(ReceiptLayout, OptionalPartsAppearOnlyWithTheirData)
{
    struct Case
    {
        const char *name;
        std::function<void(ReceiptData &)> change;
        QStringList run;    // must appear, in this order, one after the other
        QStringList absent; // must not appear
    };
    // In the inclusive case the total stays 283.5 although the tax mode changed: the mode moves
    // and renames the tax rows, and the total is not worked out anew.
    const Case cases[] = {
        {"without address, phone and tax id the rule follows the shop name",
         [](ReceiptData &d) {
             d.shopAddress.reset();
             // A null string is set here while its neighbours are removed, so both ways of having
             // no phone or address are covered.
             d.shopPhone = QString();
             d.taxId.reset();
         },
         {u"Lakeside Grocers"_qs, kDouble, u"Receipt: R-1001"_qs},
         {}},
        {"no tax id line and no tax rows while tax is off",
         [](ReceiptData &d) { d.taxMode = TaxMode::none; },
         {u"-৳10"_qs, kDouble, u"TOTAL"_qs},
         {u"BIN: 000123"_qs, u"VAT (5%)"_qs}},
        {"a tax id without its label keeps the separator",
         [](ReceiptData &d) { d.taxIdLabel.reset(); },
         {u": 000123"_qs},
         {}},
        {"inclusive tax rows stand below the total's lower rule",
         [](ReceiptData &d) { d.taxMode = TaxMode::inclusive; },
         {u"TOTAL"_qs, u"৳283.5"_qs, kDouble, u"Incl. VAT (5%)"_qs, u"৳13.5"_qs, u"Payment"_qs},
         {u"VAT (5%)"_qs}},
        {"an unchanged original price shows one price",
         [](ReceiptData &d) { d.items[1].originalUnitPrice = 180; },
         {u"  1 x ৳180"_qs, u"৳180"_qs},
         {}},
        {"a lower original price shows one price",
         [](ReceiptData &d) { d.items[1].originalUnitPrice = 150; },
         {u"  1 x ৳180"_qs},
         {}},
        {"no discount row for a discount of 0",
         [](ReceiptData &d) { d.discount = 0; },
         {u"৳280"_qs, u"VAT (5%)"_qs},
         {u"Discount"_qs}},
        {"a card sale has no received and change rows",
         [](ReceiptData &d) {
             // The run for this case has the rule right after CARD, which leaves no room for cash
             // rows.
             d.paymentMethod = QStringLiteral("CARD");
             d.cashReceived.reset();
             d.change.reset();
         },
         {u"Payment"_qs, u"CARD"_qs, kSingle},
         {u"Received"_qs, u"Change"_qs}},
        {"a cash sale without change prints a change of 0",
         [](ReceiptData &d) { d.change.reset(); },
         {u"Received"_qs, u"৳300"_qs, u"Change"_qs, u"৳0"_qs},
         {}},
        {"an empty receipt number prints no barcode",
         [](ReceiptData &d) { d.receiptNumber.clear(); },
         {u"Thank you for shopping with us!"_qs},
         {u"R-1001"_qs}},
    };
    const test::ReceiptWordingFixture en;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own fresh copy, so no change leaks into the next.
        ReceiptData data = test::sampleReceipt();
        c.change(data);
        const QStringList texts = textsOf(composeReceipt(data, u"en"_qs, en.wording()));
        EXPECT_TRUE(containsRun(texts, c.run)) << texts.join(u'|').toStdString();
        // Whole texts are compared, so "VAT (5%)" counts as absent even where "Incl. VAT (5%)"
        // stands.
        for (const QString &text : c.absent)
            EXPECT_FALSE(texts.contains(text)) << text.toStdString();
    }
}

TEST(ReceiptLayout, OnlyTheHigherOriginalPriceIsStruckThrough)
{
    const test::ReceiptWordingFixture en;
    const ReceiptPainter receipt = composeReceipt(test::sampleReceipt(), u"en"_qs, en.wording());
    // Both prices sit in one text, so the strike-through cannot be a font of the whole text and
    // has to be a format range inside its layout. The layout belongs to the painter, which must
    // stay alive.
    const QTextLayout &label = *textNamed(receipt, u"  1 x ৳200 ৳180"_qs).layout;
    QStringList struck;
    // A range's start and length count characters of the label, so mid() cuts out just the struck
    // part.
    for (const QTextLayout::FormatRange &range : label.formats()) {
        if (range.format.fontStrikeOut())
            struck.append(label.text().mid(range.start, range.length));
    }
    EXPECT_EQ(struck, QStringList{u"৳200"_qs});
}

TEST(ReceiptLayout, AmountsFollowTheLanguageAndQuantitiesStayWestern)
{
    const test::ReceiptWordingFixture fixture;
    struct Case
    {
        QString language;
        QString quantityLabel;
        QString amount;
    };
    // Both cases use the same wording, so the language argument alone turns the price and the
    // amount into Bengali digits while the 2 stays as it is.
    const Case cases[] = {{u"en"_qs, u"  2 x ৳50"_qs, u"৳100"_qs},
                          {u"bn"_qs, u"  2 x ৳৫০"_qs, u"৳১০০"_qs}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        const QStringList texts =
            textsOf(composeReceipt(test::sampleReceipt(), c.language, fixture.wording()));
        EXPECT_TRUE(containsRun(texts, {u"Rice 5kg"_qs, c.quantityLabel, c.amount}))
            << texts.join(u'|').toStdString();
    }
}

TEST(ReceiptLayout, QuantitiesKeepTheCartsThreeDecimals)
{
    const test::ReceiptWordingFixture en;
    struct Case
    {
        double quantity;
        QString label;
        QString amount;
    };
    // Zeros at the end are dropped from quantities and amounts alike: 3 prints as 3, and 0.125 x
    // 100 gives 12.5.
    const Case cases[] = {{0.125, u"  0.125 x ৳100"_qs, u"৳12.5"_qs},
                          {1.5, u"  1.5 x ৳100"_qs, u"৳150"_qs},
                          {3, u"  3 x ৳100"_qs, u"৳300"_qs}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        ReceiptData data = test::sampleReceipt();
        // Without an original price the label shows a single price.
        data.items = {{u"Lentils"_qs, c.quantity, 100, std::nullopt}};
        const QStringList texts = textsOf(composeReceipt(data, u"en"_qs, en.wording()));
        EXPECT_TRUE(containsRun(texts, {u"Lentils"_qs, c.label, c.amount}))
            << texts.join(u'|').toStdString();
    }
}

TEST(ReceiptLayout, RowsPutLabelsAtTheReadingStartAndAmountsAtTheOtherEdge)
{
    const test::ReceiptWordingFixture fixture;
    // The wording is the fixture's default for all three, so the side on which a label stands
    // follows from the language alone.
    for (const QString &language : {u"en"_qs, u"ar"_qs, u"ur"_qs}) {
        SCOPED_TRACE(language.toStdString());
        const ReceiptPainter receipt =
            composeReceipt(test::sampleReceipt(), language, fixture.wording());
        // The payment method is printed as it stands in the data, which makes it a landmark in any
        // language; its label is the text just before it.
        const qsizetype value = textsOf(receipt).indexOf(u"CASH"_qs);
        // Rules out -1 for a text not found, and 0, which would leave no label before it.
        ASSERT_GT(value, 0);
        const QRectF valueBox = receipt.texts().at(value).box;
        const QRectF labelBox = receipt.texts().at(value - 1).box;
        const bool rightToLeft = language != u"en";
        // For right-to-left reading the sides swap: the label ends at the full width and the value
        // starts at 0.
        EXPECT_NEAR(rightToLeft ? labelBox.right() : labelBox.left(),
                    rightToLeft ? receipt.width() : 0, 1e-6);
        EXPECT_NEAR(rightToLeft ? valueBox.left() : valueBox.right(),
                    rightToLeft ? 0 : receipt.width(), 1e-6);
    }
}

TEST(ReceiptLayout, LatinTextsAreSetInTheBundledMonospaceFace)
{
    const test::ReceiptWordingFixture en;
    const ReceiptPainter receipt = composeReceipt(test::sampleReceipt(), u"en"_qs, en.wording());
    const ReceiptText &total = textNamed(receipt, u"CASH"_qs);
    // Glyph runs tell which font the text engine ended up with after any fallback; the font asked
    // for would not show that a substitute was used.
    const QList<QGlyphRun> runs = total.layout->glyphRuns();
    // Without runs the loop would check nothing and the test would still pass.
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun &run : runs)
        EXPECT_EQ(run.rawFont().familyName(), u"Roboto Mono"_qs);
    for (const ReceiptTextStyle style :
         {ReceiptTextStyle::normal, ReceiptTextStyle::bold, ReceiptTextStyle::struck}) {
        // Resolving each style's font to a raw font shows whether the bundled face is really found
        // for it.
        EXPECT_EQ(QRawFont::fromFont(receiptFont(style)).familyName(), u"Roboto Mono"_qs);
    }
}

// The receipt is 32 of the face's columns wide, and its rules fill them on one line each.
TEST(ReceiptLayout, RulesFillTheThirtyTwoColumnsOnOneLine)
{
    const test::ReceiptWordingFixture en;
    const ReceiptPainter receipt = composeReceipt(test::sampleReceipt(), u"en"_qs, en.wording());
    // The text engine measures in 64ths of a unit.
    constexpr qreal measure = 1.0 / 64;
    for (const QString &rule : {kDouble, kSingle}) {
        SCOPED_TRACE(rule.left(1).toStdString());
        const ReceiptText &text = textNamed(receipt, rule);
        // A second line would mean that the rule wrapped; the width below is read from the first
        // line alone.
        ASSERT_EQ(text.layout->lineCount(), 1);
        // The natural width is what the characters take up, not the width the line was given, so a
        // rule that is too short is noticed too.
        EXPECT_NEAR(text.layout->lineAt(0).naturalTextWidth(), receipt.width(), measure);
    }
}

TEST(ReceiptLayout, ArabicLettersAreSetInAFaceThatJoinsThem)
{
    // This time the wording is Arabic as well, since the test needs a label in Arabic letters.
    const test::ReceiptWordingFixture ar(u"ar"_qs);
    const ReceiptPainter receipt = composeReceipt(test::sampleReceipt(), u"ar"_qs, ar.wording());
    const qsizetype value = textsOf(receipt).indexOf(u"CASH"_qs);
    ASSERT_GT(value, 0);
    const ReceiptText &label = receipt.texts().at(value - 1);
    // The font check is worth something only if this label really is Arabic text.
    ASSERT_EQ(label.text, u"الدفع"_qs);
    const QList<QGlyphRun> runs = label.layout->glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun &run : runs)
        EXPECT_TRUE(run.rawFont().familyName().contains(u"Arabic"))
            << run.rawFont().familyName().toStdString();
}

TEST(ReceiptLayout, LongTextsWrapAndLongLabelsAreCutBeforeTheirAmount)
{
    const test::ReceiptWordingFixture en;
    ReceiptData data = test::sampleReceipt();
    // Twelve words of 7 letters and eleven gaps of 3 spaces make 117 characters, far more than the
    // 32 columns, so the name cannot fit on one line.
    data.items[0].name = QStringList(12, u"Basmati"_qs).join(u"   "_qs);
    data.taxLabel = QStringLiteral("Value added tax collected for the city council");
    const ReceiptPainter receipt = composeReceipt(data, u"en"_qs, en.wording());

    // Looking the name up by its full text also shows that its repeated spaces are kept.
    const QRectF name = textNamed(receipt, data.items[0].name).box;
    EXPECT_GE(name.height(), 2 * receiptLineHeight(ReceiptTextStyle::normal));

    const QStringList texts = textsOf(receipt);
    // Found by its beginning, because the end of this 46-character label is expected to be cut
    // off.
    const auto cut = std::find_if(texts.cbegin(), texts.cend(),
                                  [](const QString &t) { return t.startsWith(u"Value added"); });
    ASSERT_NE(cut, texts.cend());
    EXPECT_TRUE(cut->endsWith(u"…")) << cut->toStdString();
    const qsizetype at = cut - texts.cbegin();
    const QRectF label = receipt.texts().at(at).box;
    const QRectF amount = receipt.texts().at(at + 1).box;
    EXPECT_EQ(receipt.texts().at(at + 1).text, u"৳13.5"_qs);
    // At least 4 units stay free between the cut label and its amount.
    EXPECT_LE(label.right() + 4, amount.left());
    // Equal tops show that the two still share one row.
    EXPECT_DOUBLE_EQ(label.top(), amount.top());
}

TEST(ReceiptLayout, BarcodeSpansTheWidthOnlyForTextsCode128Carries)
{
    const test::ReceiptWordingFixture en;
    // Changes nothing but the receipt number, so a difference in height comes from the barcode
    // part alone.
    const auto compose = [&](const QString &number) {
        ReceiptData data = test::sampleReceipt();
        data.receiptNumber = number;
        return composeReceipt(data, u"en"_qs, en.wording());
    };
    const ReceiptPainter withCode = compose(u"R-1001"_qs);
    ASSERT_FALSE(withCode.bars().isEmpty());
    EXPECT_NEAR(withCode.bars().first().left(), 0, 1e-6);
    EXPECT_NEAR(withCode.bars().last().right(), withCode.width(), 1e-6);
    // The 14 units below the bars leave room for the printed number.
    EXPECT_NEAR(withCode.bars().first().bottom(), withCode.height() - 14, 1e-6);
    EXPECT_EQ(withCode.texts().last().text, u"R-1001"_qs);

    const qreal without = compose(QString()).height();
    // The barcode part adds 46 units in all; with 14 of them below the bars, 32 remain for the
    // bars and any space above them.
    EXPECT_NEAR(withCode.height() - without, 46, 1e-6);
    // Spaces could be encoded but count as no number, and Bengali letters lie outside what Code
    // 128 can carry. Neither may leave an empty gap, so the height must equal that of a receipt
    // without a number.
    for (const QString &number : {u"   "_qs, u"রসিদ-১"_qs}) {
        SCOPED_TRACE(number.toStdString());
        const ReceiptPainter receipt = compose(number);
        EXPECT_TRUE(receipt.bars().isEmpty());
        EXPECT_NEAR(receipt.height(), without, 1e-6);
    }
}

} // namespace
} // namespace corvanta
