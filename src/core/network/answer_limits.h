#pragma once

#include <QtGlobal>

// How much an answer of the backend may hold. Each bound lies far above any real answer: one that
// goes beyond it is not the backend's own, or the backend is broken, and taking it in would hold
// the till up for seconds or fill the local store with it. A body above its request kind's size
// is refused before it is read to its end; a single text beyond its field's length is refused
// where the answer is read. Either is logged.
namespace corvanta::answer_limits {

// Every request whose kind states no size of its own.
inline constexpr qint64 kBody = 16 * 1024 * 1024;
// A page of the catalogue or of its change feed: about half a million products, since a backend
// may send a large shop's first download as one page.
inline constexpr qint64 kCataloguePageBody = 256 * 1024 * 1024;
// The answer to a sale, purchase or expense sent from the outbox: one receipt.
inline constexpr qint64 kOutboxAnswerBody = 1024 * 1024;

// The receipt number that the backend gives a sent write.
inline constexpr qsizetype kReceiptNumberLength = 64;
// Each text of a product from the change feed (name, SKU, barcode, category, brand, unit, ids,
// dates), and each text of the feed's cursor; the image address has a length of its own.
inline constexpr qsizetype kProductTextLength = 1000;
inline constexpr qsizetype kProductImageUrlLength = 8192;

} // namespace corvanta::answer_limits
