#pragma once

#include "domain/support_records.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

namespace corvanta {

class SupportImageLoader;

// The picture of one attachment: drawn from its own bytes when it was picked on this device,
// otherwise fetched from its address. A picture that cannot be had shows the broken-image icon.
class SupportAttachmentImage : public QWidget
{
    Q_OBJECT
public:
    enum class Fit { cover, contain };

    struct Options
    {
        Fit fit = Fit::cover;
        int fallbackIconSize = 16;
        std::optional<QColor> fallbackColour = std::nullopt;
        int cornerRadius = 8;
    };

    SupportAttachmentImage(const SupportAttachment &attachment, SupportImageLoader *loader,
                           Options options, QWidget *parent = nullptr);

    bool isBroken() const { return _broken; }
    const QImage &image() const { return _image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> fetch(QString address);

    Options _options;
    QPointer<SupportImageLoader> _loader;
    QImage _image;
    bool _broken = false;
};

} // namespace corvanta
