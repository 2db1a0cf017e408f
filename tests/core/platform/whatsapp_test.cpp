/*
 * Checks the path from a hand-typed phone number and a message to the chat link that is opened.
 * Number clean-up, link encoding and message wording are each checked alone with exact strings,
 * and the last test runs number and text together through a launcher that records what it is
 * given. A phone that yields no usable number gives an empty optional, and a link can also be
 * built without a number.
 */
#include "core/platform/whatsapp.h"

#include "support/qt_printers.h"
#include "support/recording_url_launcher.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

const std::optional<QString> none;

} // namespace

// Punctuation goes first, then the prefix decides. In BD, 01712 345678 swaps its leading 0 for
// 880, and 1712345678 gets 880 put in front. A leading + or 00 marks an international number, so
// 0044 7911 123456 becomes 447911123456 whatever the market. With an unknown or absent market,
// 01712345678 keeps its 0, as there is no dial code to replace it.
TEST(WhatsApp, PhoneNumbersTakeTheMarketDialCode)
{
    const struct
    {
        std::optional<QString> phone;
        std::optional<QString> market;
        std::optional<QString> number;
    } cases[] = {
        {"01712 345678", "BD", "8801712345678"},
        {"+44 20 7946 0958", "BD", "442079460958"},
        {"8801712345678", "BD", "8801712345678"},
        {"1712345678", "BD", "8801712345678"},
        {"(017) 12-345-678", "bangladesh", "8801712345678"},
        {"12345", "BD", none},
        {"0", "BD", "880"},
        {"0088 01712345678", "BD", "8801712345678"},
        {"0044 7911 123456", "BD", "447911123456"},
        {"00", "BD", none},
        {"00 12345", "BD", none},
        {"0044 7911 123456", "XX", "447911123456"},
        {" +1 234", "BD", none},
        {"+1 202 555 0123", none, "12025550123"},
        {"07123 456789", "GB", "447123456789"},
        {"01712345678", "XX", "01712345678"},
        {"01712345678", none, "01712345678"},
        {"1234567", "XX", none},
        {none, "BD", none},
        {"", "BD", none},
        {"   ", "BD", none},
        {"call me", "BD", none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.phone.value_or("<none>").toStdString() << " in "
                                        << c.market.value_or("<none>").toStdString());
        EXPECT_EQ(toWhatsAppNumber(c.phone, c.market), c.number);
    }
}

TEST(WhatsApp, LinksEncodeTheMessageAsOneQueryValue)
{
    EXPECT_EQ(whatsappLink("Hi there\nBye", "8801712345678"),
              "https://wa.me/8801712345678?text=Hi%20there%0ABye");
    // Without a number the path stays empty and only the text is carried.
    EXPECT_EQ(whatsappLink("Total: 5", none), "https://wa.me/?text=Total%3A%205");
    // Characters that would end the value or start another parameter stay inside it.
    EXPECT_EQ(whatsappLink("a&b=c+d#e?f/%", none),
              "https://wa.me/?text=a%26b%3Dc%2Bd%23e%3Ff%2F%25");
    // Bengali text is escaped byte by byte as UTF-8, so the one character ৳ becomes %E0%A7%B3.
    EXPECT_EQ(whatsappLink(QString::fromUtf8("মোট ৳"), none),
              "https://wa.me/?text=%E0%A6%AE%E0%A7%8B%E0%A6%9F%20%E0%A7%B3");
}

TEST(WhatsApp, MessagesCarryTheFormattedAmountInTheirLanguage)
{
    const FormatContext english{"en", "BDT"};
    const FormatContext bengali{"bn", "BDT"};
    const FormatContext singapore{"en-SG", "SGD"};

    EXPECT_EQ(receiptMessage(english, "R-1001", "Rahim Store", 1250.5),
              QString::fromUtf8("Rahim Store\nReceipt: R-1001\nTotal: ৳1,250.5\n\n"
                                "Thank you for your purchase!"));
    EXPECT_EQ(receiptMessage(singapore, "R-7", "Kopi", 12.5),
              "Kopi\nReceipt: R-7\nTotal: $12.5 SGD\n\nThank you for your purchase!");
    // Digits follow the language too, so 1250.5 reads ১,২৫০.৫, while the receipt number and store
    // name stay as given.
    EXPECT_EQ(receiptMessage(bengali, "R-1001", "Rahim Store", 1250.5),
              QString::fromUtf8("Rahim Store\nরসিদ: R-1001\nমোট: ৳১,২৫০.৫\n\n"
                                "ধন্যবাদ! আবার আসবেন।"));

    EXPECT_EQ(reminderMessage("Karim", english, "Rahim Store", 300),
              QString::fromUtf8("Hello Karim,\n\nYour outstanding balance at Rahim Store is ৳300."
                                "\n\nPlease settle it whenever convenient. Thank you."));
    EXPECT_EQ(reminderMessage("Karim", bengali, "Rahim Store", 300),
              QString::fromUtf8("আসসালামু আলাইকুম Karim,\n\nRahim Store-এ আপনার বাকি ৳৩০০।\n\n"
                                "সুবিধামতো পরিশোধ করলে ভালো হয়। ধন্যবাদ।"));
}

TEST(WhatsApp, OpenWhatsAppHandsTheChatLinkToTheSystem)
{
    test::RecordingUrlLauncher launcher;
    EXPECT_TRUE(openWhatsApp(&launcher, QString("BD"), "Total: 5", QString("01712 345678")));
    EXPECT_TRUE(openWhatsApp(&launcher, std::nullopt, "Hi there"));
    // Must stop the test here on a mismatch, since the entries are indexed next.
    ASSERT_EQ(launcher.opened.size(), 2);
    // The default toString would show %20 as a space and hide the encoding under test.
    EXPECT_EQ(launcher.opened[0].toString(QUrl::FullyEncoded),
              "https://wa.me/8801712345678?text=Total%3A%205");
    EXPECT_EQ(launcher.opened[1].toString(QUrl::FullyEncoded), "https://wa.me/?text=Hi%20there");

    // The launcher's refusal must reach the caller, and a null launcher counts as a failure too.
    launcher.result = false;
    EXPECT_FALSE(openWhatsApp(&launcher, QString("BD"), "Total: 5"));
    EXPECT_FALSE(openWhatsApp(nullptr, QString("BD"), "Total: 5"));
}
