#pragma once

#include "core/offline/catalog_query.h"
#include "core/providers/load_status.h"
#include "domain/product.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class CachedProducts;
class CatalogWatch;
class Translator;

// The products of one offline-catalogue question, kept for an editor's list: read again when a
// catalogue refresh applies changes and whenever the catalogue is written; only the newest read's
// answer is kept. A failed read is reported, and shown only while the editor has no row to show.
class CatalogListLoad : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        std::function<CatalogQuery()> query;
        // Whether the editor shows rows of its own beside these.
        std::function<bool()> showsRows;
        // Names the failures in the error log.
        QString context;
    };

    CatalogListLoad(CachedProducts &catalog, const Translator &translator, Config config,
                    QObject *parent = nullptr);
    ~CatalogListLoad() override;

    // The first read, the catalogue refresh and the watch; kept out of the constructor so that
    // the editor holding this is whole when its callbacks first run.
    void start();

    const QList<Product> &items() const { return _items; }
    bool loading() const { return _status.loading(); }
    const std::optional<QString> &error() const { return _status.error(); }

    // Never fails.
    QCoro::Task<> fetch(bool silent = false);
    // Reads again when the catalogue refresh applied changes.
    QCoro::Task<> refreshThenFetch();

Q_SIGNALS:
    void changed();

private:
    CachedProducts &_catalog;
    const Translator &_translator;
    Config _config;
    QList<Product> _items;
    LoadStatus _status;
    std::unique_ptr<CatalogWatch> _watch;
};

} // namespace corvanta
