#pragma once

#include "domain/json_list.h"
#include "domain/product.h"

#include <QByteArrayView>

#include <memory>

namespace corvanta {

// Reads one product from its JSON text without building the JSON model first. It gives the very
// product that Product::fromJson gives for the decoded text, and fails the same way:
// JsonSyntaxError for a text that is not JSON, MalformedResponseException for one that is not an
// object or holds a field Product::fromJson refuses.
Product productFromJsonText(QByteArrayView text);

// Texts that repeat across the products of one catalogue (the store, units, categories, brands),
// made once and shared by the products read with it: a catalogue read product by product then
// holds one copy of each, and allocates none that it drops again.
class SharedProductTexts
{
public:
    SharedProductTexts();
    ~SharedProductTexts();
    SharedProductTexts(const SharedProductTexts &) = delete;
    SharedProductTexts &operator=(const SharedProductTexts &) = delete;

private:
    friend Product productFromJsonText(QByteArrayView text, SharedProductTexts &shared);
    struct Texts;
    std::unique_ptr<Texts> _texts;
};

// The same, with the repeated texts shared.
Product productFromJsonText(QByteArrayView text, SharedProductTexts &shared);

// The products of the array `key` of a JSON object text, in one pass over it, with the texts that
// repeat from product to product shared. The products are those that Product::fromJson gives for
// the array's objects, and the first one it refuses fails the whole list the same way. Nothing when
// the text is JSON but no object; JsonSyntaxError when it is not JSON.
std::optional<JsonList<Product>> productListFromJsonText(QByteArrayView text, std::string_view key);

} // namespace corvanta
