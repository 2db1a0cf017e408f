#pragma once

#include "core/widgets/scanner/barcode_scanner_overlay.h"
#include "core/widgets/scanner/scan_session_item.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace corvanta {

class ElidedLabel;
class ScanSessionRow;
class Translator;
struct AppContext;

// The outlined "done" button of a scan session's bottom bar, which closes the scanner.
QPushButton *scanDoneButton(const Translator &translator, const QString &objectName,
                            std::function<void()> onClose);

// A full-screen page for scanning many items in a row: the camera in the upper part with a title
// bar and a chip naming the item just added, and below it a sheet with the running list of items
// and the opener's bottom bar. The page keeps no business data: the opener turns each code into a
// change of its own data and gives the page the new list. The item whose quantity rose for any
// reason other than this page's own controls (a scan, in practice) is highlighted for a while,
// scrolled into view and named in the chip.
class ScanSessionPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kHighlightTime{1600};
    static constexpr std::chrono::milliseconds kScrollTime{250};

    struct Inputs
    {
        QString title;
        std::function<void(const QString &code)> onDetect;
        std::function<void()> onClose;
        bool paused = false;
    };

    // `footer` goes into the bottom bar; the page takes it over.
    ScanSessionPage(AppContext &app, Inputs inputs, QList<ScanSessionItem> items, QWidget *footer,
                    QWidget *parent = nullptr);
    ~ScanSessionPage() override;

    void setItems(QList<ScanSessionItem> items);
    void setPaused(bool paused);

    const QList<ScanSessionItem> &items() const { return _items; }
    BarcodeScannerOverlay &camera() const { return *_camera; }
    const std::optional<QString> &highlightId() const { return _highlightId; }
    const std::optional<QString> &recentName() const { return _recentName; }
    int recentSerial() const { return _recentSerial; }
    ScanSessionRow *rowFor(const QString &id) const;
    QScrollArea *list() const { return _list; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildChips();
    QWidget *buildSheet(QWidget *footer);
    void place();
    void rebuildRows();
    void dropRow(ScanSessionRow *row);
    void showChip();
    void endHighlight();
    void scrollToHighlight();
    void byHand(const QString &id, const std::function<void()> &change);
    int cameraHeight() const;
    BarcodeScannerOverlay::Inputs cameraInputs() const;

    AppContext &_app;
    Inputs _inputs;
    QList<ScanSessionItem> _items;
    QHash<QString, double> _seen;
    QSet<QString> _byHandIds;
    QHash<QString, QPointer<ScanSessionRow>> _rowKeys;
    std::optional<QString> _highlightId;
    std::optional<QString> _recentName;
    int _recentSerial = 0;
    QTimer _highlightTimer;

    QWidget *_cameraArea = nullptr;
    BarcodeScannerOverlay *_camera = nullptr;
    QWidget *_topBar = nullptr;
    QWidget *_recentChip = nullptr;
    ElidedLabel *_recentLabel = nullptr;
    QWidget *_hintChip = nullptr;
    QWidget *_sheet = nullptr;
    QLabel *_countBadge = nullptr;
    QScrollArea *_list = nullptr;
    QWidget *_rowsHost = nullptr;
    QVBoxLayout *_rows = nullptr;
    QWidget *_emptyList = nullptr;
};

} // namespace corvanta
