#pragma once

#include "domain/support_records.h"

#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace corvanta {

class ModalSheet;
class SupportPhotosProvider;
struct AppContext;

// What the user asked for: a topic of the fixed table, the description and the uploaded photos.
struct NewTicketDraft
{
    SupportTopic topic;
    QString body;
    QStringList attachmentIds;
};

// Leads from a category to a topic to a description with optional photos. Photos uploaded here
// and never sent are discarded when the sheet closes.
class NewTicketSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxBody = 4000;
    static constexpr int kMinBody = 10;

    NewTicketSheet(QWidget *context, AppContext &app);

    std::optional<NewTicketDraft> draft() const;
    void chooseCategory(SupportCategory category);
    void chooseTopic(const SupportTopic &topic);
    void back();
    void send();

    QCoro::Task<std::optional<NewTicketDraft>> run();

private:
    QCoro::Task<> askAttachments();
    void showStep();
    QWidget *categoryStep();
    QWidget *subjectStep();
    // Back to the step before.
    QPushButton *backLink();
    QWidget *bodyStep();
    void bodyEdited();

    AppContext &_app;
    ModalSheet *_sheet;
    std::optional<SupportCategory> _category;
    std::optional<SupportTopic> _topic;
    QString _body;
    SupportPhotosProvider *_photos;
    std::optional<bool> _attachmentsEnabled;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_stepColumn = nullptr;
    QWidget *_step = nullptr;
    QPlainTextEdit *_bodyField = nullptr;
    QLabel *_counter = nullptr;
    QLabel *_tooShort = nullptr;
    QPushButton *_send = nullptr;
};

// The draft once the user sends it; none when the sheet was closed any other way.
QCoro::Task<std::optional<NewTicketDraft>> showNewTicketSheet(QWidget *context, AppContext &app);

} // namespace corvanta
