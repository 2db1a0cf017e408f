#pragma once

#include "core/platform/debouncer.h"
#include "domain/customer.h"

#include <QList>
#include <QWidget>

#include <chrono>

class QLineEdit;
class QVBoxLayout;

namespace corvanta {

class ApiClient;
class CustomerSearchProvider;
class Translator;
struct FormatContext;

// Search-as-you-type over the store's customers, largest debts first, for a payment to be taken
// from one of them. Only the answer of the newest search is shown: a slow older answer never
// replaces it, so the row tapped is always a customer of what was typed last.
class CustomerPicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDelay{300};
    static constexpr int kMinSearchLength = 2;
    static constexpr int kMaxListHeight = 320;

    CustomerPicker(ApiClient &client, const Translator &translator, const FormatContext &format,
                   QWidget *parent = nullptr);

    const QList<Customer> &results() const;
    bool isLoading() const;
    QLineEdit *searchInput() const { return _input; }

Q_SIGNALS:
    void chosen(const Customer &customer);
    void resultsShown();

private:
    void onEdited();
    void onChanged();
    void render();

    CustomerSearchProvider *_provider;
    const Translator &_translator;
    const FormatContext &_format;
    QLineEdit *_input;
    QVBoxLayout *_rows;
    Debouncer _delay{kSearchDelay};
};

} // namespace corvanta
