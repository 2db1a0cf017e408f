#pragma once

#include <QWidget>

namespace corvanta {

// The round check mark of a row in a multi-select picker: filled blue with a white tick when
// selected, an empty grey ring otherwise.
class PickerCheck : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSide = 22;

    explicit PickerCheck(bool selected = false, QWidget *parent = nullptr);

    bool isSelected() const { return _selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _selected;
};

} // namespace corvanta
