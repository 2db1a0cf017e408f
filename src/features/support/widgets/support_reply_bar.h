#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace corvanta {

class SupportAttachmentPicker;
class SupportPhotosProvider;
struct AppContext;

// Where a reply is written: a growing text field (Ctrl+Enter sends), the reply's photos when the
// backend takes photos, the characters left near the limit and the send button.
class SupportReplyBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 4000;
    // The characters left show once the reply is longer than this.
    static constexpr int kCountFrom = 3600;

    SupportReplyBar(AppContext &app, SupportPhotosProvider &photos, QWidget *parent = nullptr);

    QString text() const;
    void clearText();
    void setSending(bool sending);
    // Shows the photo picker.
    void offerPhotos();

Q_SIGNALS:
    void sendRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edited();

    AppContext &_app;
    SupportPhotosProvider &_photos;
    QPlainTextEdit *_field;
    QWidget *_pickerSlot;
    SupportAttachmentPicker *_picker = nullptr;
    QLabel *_left;
    QPushButton *_send;
    bool _sending = false;
};

} // namespace corvanta
